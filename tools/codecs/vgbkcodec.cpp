/*
 * Converts GBK byte pairs through a table of 192 entries per lead byte and encodes through an
 * inverse index made on first use. VDoubleByteCodec runs the text loops around these pair methods.
 * Recognition rests on the charset name, since the content score is constant.
 */
#include "vgbkcodec_p.h"

#include <vstring.h>

#include <cstring>

namespace {

constexpr int TrailsPerLead = 192;

} // namespace

const char* VGbkCodec::name() const { return "GBK"; }

int VGbkCodec::mibEnum() const { return 2027; }

bool VGbkCodec::isLead(uchar byte) const { return byte >= 0x81 && byte <= 0xFE; }

bool VGbkCodec::isTrail(uchar byte) const { return byte >= 0x40 && byte <= 0xFE && byte != 0x7F; }

VUInt16 VGbkCodec::decodePair(uchar lead, uchar trail) const
{
    if (!isLead(lead) || !isTrail(trail))
        return 0;
    // The trail byte 0x7F is refused above but keeps its column in the table, so the offset needs
    // no correction for the gap.
    return velto_gbk_pairs[(lead - 0x81) * TrailsPerLead + (trail - 0x40)];
}

VUInt16 VGbkCodec::encodePair(VUInt16 code) const
{
    static const VCodeIndex index = [] {
        VCodeIndex all;
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            for (int trail = 0x40; trail <= 0xFF; ++trail) {
                const VUInt16 value = velto_gbk_pairs[(lead - 0x81) * TrailsPerLead + (trail - 0x40)];
                if (value)
                    all.add(value, VUInt16((lead << 8) | trail));
            }
        }
        all.finish();
        return all;
    }();
    return index.find(code);
}

// Neither supports nor rules out GBK, whatever the bytes.
int VGbkCodec::heuristicContentMatch(const char*, int) const { return 0; }

int VGbkCodec::heuristicNameMatch(const char* hint) const
{
    if (!hint)
        return 0;
    int bonus = 0;
    const char* part = hint;
    // "zh_CN" alone gives 10, "zh_CN.GBK" 14 and "zh_CN.GB2312" 12.
    if (velto_starts_with_no_case(hint, "zh_CN")) {
        const char* dot = std::strchr(hint, '.');
        if (!dot)
            return 10;
        part = dot + 1;
        bonus = 10;
    }
    if (velto_equals_no_case(part, "GBK"))
        return bonus + 4;
    if (velto_equals_no_case(part, "GB2312"))
        return bonus + 2;
    return simpleNameMatch(name(), part);
}
