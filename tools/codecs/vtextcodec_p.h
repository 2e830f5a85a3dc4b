#ifndef VTEXTCODEC_P_H
#define VTEXTCODEC_P_H

#include <vtextcodec.h>

#include <vcstring.h>
#include <vstring.h>

#include <vector>

/// Forwards each call to the codec's own toUnicode.
class VStatelessDecoder : public VTextDecoder {
public:
    explicit VStatelessDecoder(const VTextCodec* codec) : m_codec(codec) {}
    VString toUnicode(const char* chars, int len) override;

private:
    const VTextCodec* m_codec;
};

/// Forwards each call to the codec's own fromUnicode.
class VStatelessEncoder : public VTextEncoder {
public:
    explicit VStatelessEncoder(const VTextCodec* codec) : m_codec(codec) {}
    VCString fromUnicode(const VString& uc, int& lenInOut) override;

private:
    const VTextCodec* m_codec;
};

/// Collects decoded characters and makes one string of them at the end.
class VCharSink {
public:
    explicit VCharSink(int expected) { m_chars.reserve(expected > 0 ? size_t(expected) : 0); }
    void append(VUInt16 code) { m_chars.push_back(VChar(code)); }
    bool isEmpty() const { return m_chars.empty(); }
    /// The null string when nothing was appended.
    VString toString() const { return m_chars.empty() ? VString() : VString(m_chars.data(), uint(m_chars.size())); }

private:
    std::vector<VChar> m_chars;
};

/// The system's locale codec; its decoder keeps the lead byte of a double-byte character until the
/// trail byte arrives.
VTextCodec* velto_make_system_codec();

#endif
