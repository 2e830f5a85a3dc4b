/*
 * Converts Korean EUC-KR pairs to and from Unicode by two routes. Symbols and hanja come from a
 * table of Unicode values, with an inverse index for encoding; Hangul syllables are stored as
 * Johab codes and computed to and from Unicode. symbolRow decides the route when decoding, and the
 * range U+AC00 to U+D7A3 decides it when encoding. The remaining methods score sample bytes and
 * charset names.
 */
#include "veuckrcodec_p.h"

#include <vstring.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr int Cells = 94;
constexpr uchar FirstSyllableRow = 0xB0;
constexpr uchar LastSyllableRow = 0xC8;
constexpr VUInt16 FirstSyllable = 0xAC00;
constexpr VUInt16 LastSyllable = 0xD7A3;

bool inKsRange(uchar byte) { return byte >= 0xA1 && byte <= 0xFE; }

// The position of a row among the rows of symbols and hanja; -1 for a row of syllables.
int symbolRow(uchar row)
{
    if (row < FirstSyllableRow)
        return row - 0xA1;
    // The syllable rows are left out of the symbol table, so the rows after them close up: 0xAF is
    // row 14, 0xC9 is row 15 and 0xFE is row 68, the last.
    if (row > LastSyllableRow)
        return row - 0xC9 + (FirstSyllableRow - 0xA1);
    return -1;
}

VUInt16 johabToUnicode(VUInt16 johab)
{
    // Below the top bit, a Johab code holds three 5-bit fields: initial, medial and final. The
    // fields start above 0 and skip some values, hence the stepped offsets. 0x8861 has the fields
    // 2, 3 and 1, which become 0, 0 and 0, giving U+AC00.
    const int initial = (johab >> 10) & 0x1F;
    const int medial = (johab >> 5) & 0x1F;
    const int final = johab & 0x1F;
    const int l = initial - 2;
    const int v = medial - (medial <= 9 ? 3 : medial <= 17 ? 5 : medial <= 25 ? 7 : 9);
    const int t = final - (final <= 18 ? 1 : 2);
    return VUInt16(FirstSyllable + (l * 21 + v) * 28 + t);
}

VUInt16 unicodeToJohab(VUInt16 code)
{
    const int s = code - FirstSyllable;
    // One initial covers 21 medials * 28 finals = 588 syllables. U+D7A3 is offset 11171, which
    // splits into 18, 20 and 27; the fields become 20, 29 and 29, and the code 0xD3BD.
    const int l = s / 588;
    const int v = (s % 588) / 28;
    const int t = s % 28;
    const int initial = l + 2;
    const int medial = v + (v <= 4 ? 3 : v <= 10 ? 5 : v <= 16 ? 7 : 9);
    const int final = t + (t <= 16 ? 1 : 2);
    return VUInt16(0x8000 | (initial << 10) | (medial << 5) | final);
}

// The KS codes of the symbols and hanja, by character; made on first use.
const VCodeIndex& symbolCodes()
{
    static const VCodeIndex codes = [] {
        VCodeIndex all;
        for (int row = 0xA1; row <= 0xFE; ++row) {
            const int index = symbolRow(uchar(row));
            if (index < 0)
                continue;
            for (int cell = 0; cell < Cells; ++cell) {
                const VUInt16 value = velto_ksc_symbol_rows[index * Cells + cell];
                if (value)
                    all.add(value, VUInt16((row << 8) | (0xA1 + cell)));
            }
        }
        all.finish();
        return all;
    }();
    return codes;
}

} // namespace

const char* VEucKrCodec::name() const { return "eucKR"; }

int VEucKrCodec::mibEnum() const { return 38; }

bool VEucKrCodec::isLead(uchar byte) const { return inKsRange(byte); }

bool VEucKrCodec::isTrail(uchar byte) const { return inKsRange(byte); }

VUInt16 VEucKrCodec::decodePair(uchar lead, uchar trail) const
{
    if (!inKsRange(lead) || !inKsRange(trail))
        return 0;
    const int cell = trail - 0xA1;
    const int index = symbolRow(lead);
    if (index >= 0)
        return velto_ksc_symbol_rows[index * Cells + cell];
    // Rows 0xB0 to 0xC8 are 25 rows of 94 cells, exactly the 2350 entries of the table.
    return johabToUnicode(velto_ksc_syllable_johab[(lead - FirstSyllableRow) * Cells + cell]);
}

VUInt16 VEucKrCodec::encodePair(VUInt16 code) const
{
    if (code >= FirstSyllable && code <= LastSyllable) {
        const VUInt16 johab = unicodeToJohab(code);
        const VUInt16* begin = velto_ksc_syllable_johab;
        const VUInt16* end = begin + 2350;
        // The table is sorted by Johab code, so a position found here is also the KS position. A
        // syllable outside the 2350 ends with 0 and is not looked up among the symbols.
        const VUInt16* at = std::lower_bound(begin, end, johab);
        if (at == end || *at != johab)
            return 0;
        const int p = int(at - begin);
        // Position 95 is row 0xB0 + 1 and cell 0xA1 + 1, so the code is 0xB1A2.
        return VUInt16(((FirstSyllableRow + p / Cells) << 8) | (0xA1 + p % Cells));
    }
    return symbolCodes().find(code);
}

int VEucKrCodec::heuristicContentMatch(const char* chars, int len) const
{
    if (!chars || len < 0)
        return -1;
    int score = 0;
    for (int i = 0; i < len; ++i) {
        const uchar byte = uchar(chars[i]);
        if (byte == 0)
            return -1;
        // ASCII is neutral here; only Korean pairs raise the score.
        if (byte == '\t' || byte == '\n' || byte == '\r' || (byte >= 0x20 && byte <= 0x7F))
            continue;
        if (byte >= 0x80) {
            if (!inKsRange(byte))
                return -1;
            if (i + 1 == len) {
                score += 1;
                break;
            }
            if (!inKsRange(uchar(chars[i + 1])))
                return -1;
            score += 2;
            ++i;
        } else if (score > 0) {
            --score;
        }
    }
    return score;
}

int VEucKrCodec::heuristicNameMatch(const char* hint) const
{
    if (!hint)
        return 0;
    int base = 0;
    bool dotted = false;
    const char* part = hint;
    const char* dot = std::strchr(hint, '.');
    if (velto_starts_with_no_case(hint, "ko_KR") || velto_starts_with_no_case(hint, "korea"))
        base = 3;
    else if (velto_starts_with_no_case(hint, "ko"))
        base = 2;
    // Only a Korean locale prefix makes the part after the dot count by itself: "ko_KR.euc" gives
    // 3 + 4 = 7, "ko" gives 2, and a bare "euc" gives 1.
    if (base > 0) {
        if (!dot)
            return base;
        part = dot + 1;
        dotted = true;
    }
    if (velto_equals_no_case(part, "eucKR"))
        return base + 4;
    if (velto_equals_no_case(part, "euc"))
        return dotted ? base + 4 : 1;
    return simpleNameMatch(name(), part);
}
