/*
 * Translates between Big5 byte pairs and Unicode through one table, velto_big5_pairs, and scores
 * how well bytes or a charset name fit Big5. Decoding reads the table directly, while encoding
 * searches an inverse index built from it on the first call. The loops over whole texts live in
 * VDoubleByteCodec, which calls the pair methods here.
 */
#include "vbig5codec_p.h"

namespace {

constexpr int TrailsPerLead = 191;

} // namespace

const char* VBig5Codec::name() const { return "Big5"; }

int VBig5Codec::mibEnum() const { return 2026; }

bool VBig5Codec::isLead(uchar byte) const { return byte >= 0x81 && byte <= 0xFE; }

bool VBig5Codec::isTrail(uchar byte) const { return byte >= 0x40 && byte <= 0xFE; }

VUInt16 VBig5Codec::decodePair(uchar lead, uchar trail) const
{
    if (!isLead(lead) || !isTrail(trail))
        return 0;
    // Each lead byte owns 191 consecutive entries: 0xA4 0x40 reads entry 35 * 191 + 0 = 6685. The
    // range check above keeps the index inside the table.
    return velto_big5_pairs[(lead - 0x81) * TrailsPerLead + (trail - 0x40)];
}

VUInt16 VBig5Codec::encodePair(VUInt16 code) const
{
    // Ideographs past the last one Big5 knows all take the last code.
    if (code >= 0x9FA6 && code <= 0x9FFF)
        return 0xF9FE;
    static const VCodeIndex index = [] {
        VCodeIndex all;
        // Codes are added in ascending order and the first one added for a character wins, so a
        // lower duplicate would hide a higher code unless it is skipped.
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            for (int trail = 0x40; trail <= 0xFE; ++trail) {
                const VUInt16 code = VUInt16((lead << 8) | trail);
                // The numerals ten and thirty of the symbol rows are written as the ideographs.
                if (code == 0xA2CC || code == 0xA2CE)
                    continue;
                const VUInt16 value = velto_big5_pairs[(lead - 0x81) * TrailsPerLead + (trail - 0x40)];
                if (value)
                    all.add(value, code);
            }
        }
        all.finish();
        return all;
    }();
    return index.find(code);
}

int VBig5Codec::heuristicContentMatch(const char* chars, int len) const
{
    if (!chars || len < 0)
        return -1;
    int score = 0;
    for (int i = 0; i < len; ++i) {
        const uchar byte = uchar(chars[i]);
        if (byte == 0 || byte == 0x80 || byte == 0xFF)
            return -1;
        if (byte == '\t' || byte == '\n' || byte == '\r' || (byte >= 0x20 && byte <= 0x7F)) {
            ++score;
        } else if (byte >= 0x81) {
            // A lead byte cut off by the end of the sample still counts, so a block that stops
            // inside a character is not rejected.
            if (i + 1 == len) {
                ++score;
                break;
            }
            const uchar trail = uchar(chars[i + 1]);
            if (trail < 0x40 || trail == 0xFF)
                return -1;
            score += 3;
            ++i;
        } else if (score > 0) {
            --score;
        }
    }
    return score;
}

int VBig5Codec::heuristicNameMatch(const char* hint) const
{
    if (!hint)
        return 0;
    // Both tests are prefix tests, so a longer name that starts with "Big5" scores 4 too.
    if (velto_starts_with_no_case(hint, "zh_TW.Big5"))
        return 10;
    if (velto_starts_with_no_case(hint, "Big5"))
        return 4;
    return simpleNameMatch(name(), hint);
}
