#ifndef VVISUALCODEC_P_H
#define VVISUALCODEC_P_H

#include <vtextcodec.h>

#include <string>

/// A single-byte codec for text stored in visual order (as displayed, left to right). Decoding
/// turns the visual order into logical order; encoding puts text into visual order first.
class VVisualCodec : public VTextCodec {
public:
    using VTextCodec::fromUnicode;
    using VTextCodec::toUnicode;

    VString toUnicode(const char* chars, int len) const override;
    VCString fromUnicode(const VString& uc, int& lenInOut) const override;
    int heuristicContentMatch(const char* chars, int len) const override;

    /// Appends the bytes of \a c to \a out; false when \a c cannot be encoded.
    virtual bool encodeChar(VChar c, VCString& out) const;

protected:
    /// \a rowName names the single-byte table whose bytes 0x80 to 0xFF this codec decodes with.
    explicit VVisualCodec(const char* rowName);
    /// The bytes of \a c appended to \a out; false when \a c cannot be encoded.
    virtual bool encodeInto(VChar c, std::string& out) const = 0;
    /// Encodes each character of the decomposition of \a c; true when any of them was encoded.
    bool encodeDecomposition(VChar c, std::string& out) const;
    /// The byte 0xA0 to 0xFF that decodes to \a c, or 0.
    uchar tableByte(VChar c) const;

    const VUInt16* m_values;
};

/// ISO 8859-8 Hebrew in visual order.
class VHebrewCodec : public VVisualCodec {
public:
    VHebrewCodec();
    const char* name() const override;
    int mibEnum() const override;

protected:
    bool encodeInto(VChar c, std::string& out) const override;
};

/// ISO 8859-6 Arabic in visual order.
class VArabicCodec : public VVisualCodec {
public:
    VArabicCodec();
    const char* name() const override;
    int mibEnum() const override;

protected:
    bool encodeInto(VChar c, std::string& out) const override;
};

#endif
