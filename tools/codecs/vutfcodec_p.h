#ifndef VUTFCODEC_P_H
#define VUTFCODEC_P_H

#include <vtextcodec.h>

/// UTF-8 of the 16-bit characters: sequences of up to three bytes.
class VUtf8Codec : public VTextCodec {
public:
    using VTextCodec::fromUnicode;
    using VTextCodec::toUnicode;

    const char* name() const override;
    int mibEnum() const override;
    VTextDecoder* makeDecoder() const override;
    VString toUnicode(const char* chars, int len) const override;
    VCString fromUnicode(const VString& uc, int& lenInOut) const override;
    int heuristicContentMatch(const char* chars, int len) const override;
};

/// UTF-16: written little-endian after a byte-order mark, read in either order (big-endian when
/// unmarked).
class VUtf16Codec : public VTextCodec {
public:
    const char* name() const override;
    int mibEnum() const override;
    VTextDecoder* makeDecoder() const override;
    VTextEncoder* makeEncoder() const override;
    int heuristicContentMatch(const char* chars, int len) const override;
};

#endif
