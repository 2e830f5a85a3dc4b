#ifndef VEUCKRCODEC_P_H
#define VEUCKRCODEC_P_H

#include "vdoublebytecodec_p.h"

/// Unicode values of the KS X 1001 rows 0xA1-0xAF and 0xC9-0xFE, 94 cells each; 0 = unmapped.
extern const VUInt16 velto_ksc_symbol_rows[69 * 94];
/// Johab codes of the 2350 Hangul syllables of rows 0xB0-0xC8, in KS order (and so sorted).
extern const VUInt16 velto_ksc_syllable_johab[2350];

/// Korean in EUC-KR: KS X 1001 with the high bit set on both bytes.
class VEucKrCodec : public VDoubleByteCodec {
    VELTO_DOUBLE_BYTE_CODEC
};

#endif
