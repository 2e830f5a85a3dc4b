#ifndef VDOUBLEBYTECODEC_P_H
#define VDOUBLEBYTECODEC_P_H

#include <vtextcodec.h>

#include <utility>
#include <vector>

/// The shape of the double-byte encodings: ASCII bytes stand for themselves, and a lead byte with a
/// trail byte makes one character through the encoding's table.
class VDoubleByteCodec : public VTextCodec {
public:
    using VTextCodec::fromUnicode;
    using VTextCodec::toUnicode;

    VTextDecoder* makeDecoder() const override;
    /// A lead byte at the end, or followed by a byte that cannot trail it, gives U+FFFD and only the
    /// lead byte is consumed.
    VString toUnicode(const char* chars, int len) const override;
    /// Writes '?' for a character without a code; the bytes after the text are 0.
    VCString fromUnicode(const VString& uc, int& lenInOut) const override;

    virtual bool isLead(uchar byte) const = 0;
    virtual bool isTrail(uchar byte) const = 0;
    /// The character of a lead and a trail byte; 0 when the pair is unmapped.
    virtual VUInt16 decodePair(uchar lead, uchar trail) const = 0;
    /// The two-byte code of \a code (a character of U+0080 or above), lead byte high; 0 when none.
    virtual VUInt16 encodePair(VUInt16 code) const = 0;
};

/// Declares, in a class derived from VDoubleByteCodec, the members that every double-byte encoding gives:
/// its names and heuristics, which bytes lead and trail, and its pair tables.
#define VELTO_DOUBLE_BYTE_CODEC                                                                                        \
public:                                                                                                                \
    const char* name() const override;                                                                                 \
    int mibEnum() const override;                                                                                      \
    int heuristicContentMatch(const char* chars, int len) const override;                                              \
    int heuristicNameMatch(const char* hint) const override;                                                           \
    bool isLead(uchar byte) const override;                                                                            \
    bool isTrail(uchar byte) const override;                                                                           \
    VUInt16 decodePair(uchar lead, uchar trail) const override;                                                        \
    VUInt16 encodePair(VUInt16 code) const override;

/// The stateful decoder of a double-byte codec: a lead byte at the end of one call waits for the
/// next. A byte that cannot trail the lead byte gives U+FFFD, and an ASCII one is then read afresh.
class VDoubleByteDecoder : public VTextDecoder {
public:
    explicit VDoubleByteDecoder(const VDoubleByteCodec* codec) : m_codec(codec) {}
    VString toUnicode(const char* chars, int len) override;

private:
    const VDoubleByteCodec* m_codec;
    uchar m_lead = 0;
    bool m_pending = false;
};

/// The two-byte codes of characters, searched by character: the inverse of a decoding table.
class VCodeIndex {
public:
    void add(VUInt16 value, VUInt16 code) { m_entries.emplace_back(value, code); }
    /// Sorts by character; where two codes give one character, the first added wins.
    void finish();
    /// The code of \a value, or 0.
    VUInt16 find(VUInt16 value) const;

private:
    std::vector<std::pair<VUInt16, VUInt16>> m_entries;
};

/// Whether \a text begins with \a prefix, ignoring ASCII case.
bool velto_starts_with_no_case(const char* text, const char* prefix);
/// Whether \a a equals \a b, ignoring ASCII case.
bool velto_equals_no_case(const char* a, const char* b);

#endif
