#ifndef VGBKCODEC_P_H
#define VGBKCODEC_P_H

#include "vdoublebytecodec_p.h"

/// Unicode values of the lead bytes 0x81-0xFE with the trail bytes 0x40-0xFF; 0 = unmapped.
extern const VUInt16 velto_gbk_pairs[126 * 192];

/// Simplified Chinese in GBK, which extends GB 2312.
class VGbkCodec : public VDoubleByteCodec {
    VELTO_DOUBLE_BYTE_CODEC
};

#endif
