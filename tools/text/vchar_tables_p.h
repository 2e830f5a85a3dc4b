#ifndef VCHAR_TABLES_P_H
#define VCHAR_TABLES_P_H

// The character property tables, indexed by row (high byte) and then by cell (low byte). Rows of the
// case and digit tables are null where the row has no cased letter or no digit.

#include <vglobal.h>

namespace VCharTables {

extern const VUInt8* const categoryRows[256];
// Low 5 bits: direction; bits 5-6: joining type; bit 7: mirrored.
extern const VUInt8* const directionRows[256];
extern const VUInt16* const caseRows[256];
extern const VInt8* const digitRows[256];
// Index into decompositionWords of {tag, character, decomposition..., 0}; 0 means none.
extern const VUInt16* const decompositionRows[256];
extern const VUInt16 decompositionWords[];

} // namespace VCharTables

#endif
