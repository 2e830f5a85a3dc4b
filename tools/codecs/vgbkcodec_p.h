#ifndef VGBKCODEC_P_H
#define VGBKCODEC_P_H

#include "vdoublebytecodec_p.h"

/// Unicode values of the lead bytes 0x81-0xFE with the trail bytes 0x40-0xFF; 0 = unmapped.
extern const VUInt16 velto_gbk_pairs[126 * 192];

/// Simplified Chinese in GBK, which extends GB 2312.
class VGbkCodec : public VDoubleByteCodec {
public:
    const char* name() const override;
    int mibEnum() const override;
    int heuristicContentMatch(const char* chars, int len) const override;
    int heuristicNameMatch(const char* hint) const override;

    bool isLead(uchar byte) const override;
    bool isTrail(uchar byte) const override;
    VUInt16 decodePair(uchar lead, uchar trail) const override;
    VUInt16 encodePair(VUInt16 code) const override;
};

#endif
