#include "veightbitcodec_p.h"

#include "vtextcodec_p.h"

#include <vchar.h>

#include <cstring>

namespace {

constexpr VUInt16 Unmapped = 0xFFFD;
// ISO 8859-1 wins a tie of content scores: text that fits every single-byte codec is most likely Latin-1.
constexpr int Latin1Mib = 4;

// Encoding goes through a map from character codes to bytes, kept for the codec that encoded last:
// text is usually encoded many times in a row with one codec.
std::vector<uchar> reverseMap;
const VEightBitCodec* reverseMapOwner = nullptr;

} // namespace

VEightBitCodec::VEightBitCodec(int row) : m_row(velto_eight_bit_rows[row]) {}

VEightBitCodec::~VEightBitCodec()
{
    if (reverseMapOwner == this) {
        reverseMap.clear();
        reverseMapOwner = nullptr;
    }
}

const char* VEightBitCodec::name() const { return m_row.name; }

int VEightBitCodec::mibEnum() const { return m_row.mib; }

VString VEightBitCodec::toUnicode(const char* chars, int len) const
{
    if (!chars || len <= 0)
        return VString();
    VCharSink text(len);
    for (int i = 0; i < len && chars[i]; ++i) {
        const uchar byte = uchar(chars[i]);
        text.append(byte < 0x80 ? byte : m_row.values[byte - 0x80]);
    }
    return text.toString();
}

void VEightBitCodec::buildReverseMap() const
{
    VUInt16 largest = 0x7F;
    for (const VUInt16 value : m_row.values) {
        if (value != Unmapped && value > largest)
            largest = value;
    }
    reverseMap.assign(size_t(largest) + 1, uchar('?'));
    for (int c = 0; c < 0x80; ++c)
        reverseMap[size_t(c)] = uchar(c);
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        const VUInt16 value = m_row.values[byte - 0x80];
        if (value != Unmapped)
            reverseMap[value] = uchar(byte);
    }
    reverseMapOwner = this;
}

VCString VEightBitCodec::fromUnicode(const VString& uc, int& lenInOut) const
{
    if (reverseMapOwner != this)
        buildReverseMap();
    const int length = int(uc.length());
    if (lenInOut < 0 || lenInOut > length)
        lenInOut = length;
    VCString result(lenInOut + 1);
    char* out = result.data();
    for (int i = 0; i < lenInOut; ++i) {
        const VUInt16 code = uc.at(uint(i)).code();
        out[i] = char(code < reverseMap.size() ? reverseMap[code] : uchar('?'));
    }
    out[lenInOut] = 0;
    return result;
}

int VEightBitCodec::heuristicContentMatch(const char* chars, int len) const
{
    if (!chars || len <= 0)
        return -1;
    int score = 0;
    for (int i = 0; i < len && chars[i]; ++i) {
        const uchar byte = uchar(chars[i]);
        if (byte >= 0x80) {
            if (m_row.values[byte - 0x80] == Unmapped)
                return -1;
        } else if ((byte >= 0x20 && byte <= 0x7E) || byte == '\t' || byte == '\n' || byte == '\r') {
            ++score;
        }
    }
    if (m_row.mib == Latin1Mib)
        ++score;
    return score;
}

int VEightBitCodec::heuristicNameMatch(const char* hint) const
{
    // koi8-1 and koi8-ru are names that KOI8-R text has been sent under.
    if (hint && hint[0] == 'k' && (std::strcmp(hint, "koi8-1") == 0 || std::strcmp(hint, "koi8-ru") == 0))
        return simpleNameMatch(name(), "koi8-r") - 1;
    return VTextCodec::heuristicNameMatch(hint);
}
