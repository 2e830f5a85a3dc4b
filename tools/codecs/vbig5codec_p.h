#ifndef VBIG5CODEC_P_H
#define VBIG5CODEC_P_H

#include "vdoublebytecodec_p.h"

/// Unicode values of the lead bytes 0x81-0xFE with the trail bytes 0x40-0xFE; 0 = unmapped.
extern const VUInt16 velto_big5_pairs[126 * 191];

/// Traditional Chinese in Big5, with the ideographs that Big5 lacks in the trail bytes it leaves unused.
class VBig5Codec : public VDoubleByteCodec {
    VELTO_DOUBLE_BYTE_CODEC
};

#endif
