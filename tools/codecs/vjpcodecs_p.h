#ifndef VJPCODECS_P_H
#define VJPCODECS_P_H

#include <vtextcodec.h>

#include <memory>

class VJpDecoder;
class VJpUnicodeConv;

/// What the Japanese codecs share: the conversion object of the rule that UNICODEMAP_JP names, read
/// once when the codec is made.
class VJpCodec : public VTextCodec {
public:
    using VTextCodec::fromUnicode;
    using VTextCodec::toUnicode;

    VJpCodec();
    ~VJpCodec() override;

    VTextDecoder* makeDecoder() const override;
    /// The decoder's rules within one call; a sequence cut at the end gives U+FFFD.
    VString toUnicode(const char* chars, int len) const override;

protected:
    virtual VJpDecoder* newDecoder() const = 0;

    std::unique_ptr<VJpUnicodeConv> m_conv;
};

/// Declares, in a class derived from VJpCodec, the members that every Japanese encoding gives: its names,
/// its encoder, its heuristics and its decoder.
#define VELTO_JP_CODEC                                                                                                 \
public:                                                                                                                \
    const char* name() const override;                                                                                 \
    int mibEnum() const override;                                                                                      \
    VCString fromUnicode(const VString& uc, int& lenInOut) const override;                                             \
    int heuristicContentMatch(const char* chars, int len) const override;                                              \
    int heuristicNameMatch(const char* hint) const override;                                                           \
                                                                                                                       \
protected:                                                                                                             \
    VJpDecoder* newDecoder() const override;

/// EUC-JP: JIS X 0208 with the high bit on both bytes, half-width katakana after 0x8E and JIS X 0212
/// after 0x8F.
class VEucJpCodec : public VJpCodec {
    VELTO_JP_CODEC
};

/// Shift_JIS: JIS X 0201 in single bytes and JIS X 0208 in lead and trail bytes around them.
class VSjisCodec : public VJpCodec {
    VELTO_JP_CODEC
};

/// The 7-bit form with escape sequences that switch between the sets.
class VJis7Codec : public VJpCodec {
    VELTO_JP_CODEC
};

#endif
