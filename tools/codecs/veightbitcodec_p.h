#ifndef VEIGHTBITCODEC_P_H
#define VEIGHTBITCODEC_P_H

#include <vtextcodec.h>

/// One single-byte encoding: the Unicode values of the bytes 0x80 to 0xFF (0xFFFD where a byte is
/// unmapped). Bytes below 0x80 are ASCII in every row.
struct VEightBitRow {
    const char* name;
    int mib;
    VUInt16 values[128];
};

extern const VEightBitRow velto_eight_bit_rows[];
extern const int velto_eight_bit_row_count;

/// A codec over one row of the single-byte table.
class VEightBitCodec : public VTextCodec {
public:
    explicit VEightBitCodec(int row);
    ~VEightBitCodec() override;

    using VTextCodec::fromUnicode;
    using VTextCodec::toUnicode;

    const char* name() const override;
    int mibEnum() const override;
    VString toUnicode(const char* chars, int len) const override;
    VCString fromUnicode(const VString& uc, int& lenInOut) const override;
    int heuristicContentMatch(const char* chars, int len) const override;
    int heuristicNameMatch(const char* hint) const override;

private:
    void buildReverseMap() const;

    const VEightBitRow& m_row;
};

#endif
