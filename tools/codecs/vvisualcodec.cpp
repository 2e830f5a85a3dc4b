/*
 * Converts Hebrew and Arabic between logical order and single bytes stored in display order.
 * Decoding maps bytes through a table, settles the base direction, reverses right-to-left text as
 * a whole and then repairs the runs that this turned the wrong way. Encoding lets VString produce
 * the visual order and then encodes character by character. The base class does the ordering and
 * the derived codecs supply the character mapping through encodeInto(), where true with nothing
 * appended means that the character was dropped on purpose.
 */
#include "vvisualcodec_p.h"

#include "veightbitcodec_p.h"
#include "vtextcodec_p.h"

#include <vchar.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr VUInt16 Unmapped = 0xFFFD;
constexpr uchar ForcedLeftToRight = 0xFE;
constexpr uchar ForcedRightToLeft = 0xFF;

// Left (0), right (1) or neither (-1); Arabic letters count as right-to-left.
int strongDirection(VChar c)
{
    const int dir = c.direction();
    if (dir == VChar::DirL)
        return 0;
    if (dir == VChar::DirR || dir == VChar::DirAL)
        return 1;
    return -1;
}

// Separators and terminators count as well as digits, so that a number such as "1.5" is turned as
// one unit.
bool continuesNumber(int dir)
{
    return dir == VChar::DirEN || dir == VChar::DirES || dir == VChar::DirET || dir == VChar::DirCS ||
           dir == VChar::DirAN;
}

// Turns the visual run [begin, end) of context direction dir into logical order: each run of the
// opposite direction, and each number, is reversed and then scanned the same way.
void toLogical(std::vector<VChar>& text, int begin, int end, int dir)
{
    for (int i = begin; i < end;) {
        const VChar c = text[size_t(i)];
        const int strong = strongDirection(c);
        if (strong >= 0 && strong != dir) {
            // The run ends at its last strong character, leaving neutrals before the next run in
            // place. With capitals for Hebrew, "ab CBA de" in a left-to-right context reverses
            // only "CBA".
            int last = i;
            int j = i + 1;
            for (; j < end; ++j) {
                const int s = strongDirection(text[size_t(j)]);
                if (s == dir)
                    break;
                if (s >= 0)
                    last = j;
            }
            std::reverse(text.begin() + i, text.begin() + last + 1);
            // All strong characters in this range now match the new direction, so the nested scan
            // only has numbers left to turn and goes no deeper.
            toLogical(text, i, last + 1, 1 - dir);
            i = last + 1;
        } else if ((dir == 1 && c.direction() == VChar::DirEN) || c.direction() == VChar::DirAN) {
            int j = i + 1;
            while (j < end && continuesNumber(text[size_t(j)].direction()))
                ++j;
            // A number holds no strong characters: once turned, it is in order.
            std::reverse(text.begin() + i, text.begin() + j);
            i = j;
        } else {
            ++i;
        }
    }
}

// Needs an exact row name. The constructor stores the result unchecked, and a null table would
// break decoding of bytes from 0x80 up.
const VUInt16* rowValues(const char* rowName)
{
    for (int row = 0; row < velto_eight_bit_row_count; ++row) {
        if (std::strcmp(velto_eight_bit_rows[row].name, rowName) == 0)
            return velto_eight_bit_rows[row].values;
    }
    return nullptr;
}

} // namespace

VVisualCodec::VVisualCodec(const char* rowName) : m_values(rowValues(rowName)) {}

VString VVisualCodec::toUnicode(const char* chars, int len) const
{
    if (!chars || len <= 0)
        return VString();
    const uchar* bytes = reinterpret_cast<const uchar*>(chars);
    int dir = -1;
    // A leading FE or FF byte fixes the direction and is not part of the text. If FE is followed
    // by FF, both are removed and right-to-left holds.
    if (len > 0 && bytes[0] == ForcedLeftToRight) {
        dir = 0;
        ++bytes;
        --len;
    }
    if (len > 0 && bytes[0] == ForcedRightToLeft) {
        dir = 1;
        ++bytes;
        --len;
    }
    if (len == 0)
        return VString("");

    std::vector<VChar> text(static_cast<size_t>(len));
    for (int i = 0; i < len; ++i)
        text[size_t(i)] = VChar(bytes[i] < 0x80 ? VUInt16(bytes[i]) : m_values[bytes[i] - 0x80]);

    if (dir < 0) {
        int first = -1;
        int last = -1;
        for (const VChar c : text) {
            const int strong = strongDirection(c);
            if (strong >= 0) {
                if (first < 0)
                    first = strong;
                last = strong;
            }
        }
        // Without strong characters the text is left-to-right; if the first and last agree, their
        // direction is taken; if they differ, it is right-to-left.
        dir = first < 0 ? 0 : first == last ? first : 1;
    }
    // With capitals for Hebrew, "ab CBA" becomes "ABC ba" here, and toLogical() then restores the
    // Latin run to give "ABC ab".
    if (dir == 1)
        std::reverse(text.begin(), text.end());
    toLogical(text, 0, len, dir);
    return VString(text.data(), uint(len));
}

VCString VVisualCodec::fromUnicode(const VString& uc, int& lenInOut) const
{
    const int length = int(uc.length());
    // Zero as well as a negative length means the whole string.
    const int n = lenInOut < 1 ? length : vMin(lenInOut, length);
    std::string bytes;
    if (n == 1) {
        if (!encodeInto(uc.at(0), bytes))
            bytes += '?';
    } else if (n > 1) {
        const VString shown = uc.left(uint(n)).visual();
        bytes.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            if (!encodeInto(shown.at(uint(i)), bytes))
                bytes += '?';
        }
    }
    // Text made up only of dropped characters still yields one '?'.
    if (n > 0 && bytes.empty())
        bytes.push_back('?');
    // The byte count can differ from the character count, since marks vanish and a ligature may
    // decompose into several letters. It excludes the extra byte allocated below.
    lenInOut = int(bytes.size());
    VCString result(lenInOut + 1);
    if (lenInOut > 0)
        std::memcpy(result.data(), bytes.data(), bytes.size());
    return result;
}

int VVisualCodec::heuristicContentMatch(const char* chars, int len) const
{
    if (!chars || len < 0)
        return -1;
    for (int i = 0; i < len; ++i) {
        const uchar byte = uchar(chars[i]);
        if (byte <= 0x80 || m_values[byte - 0x80] == Unmapped)
            return -1;
    }
    return len;
}

bool VVisualCodec::encodeChar(VChar c, VCString& out) const
{
    std::string bytes;
    const bool encoded = encodeInto(c, bytes);
    for (const char byte : bytes)
        out += byte;
    return encoded;
}

// One encodable part is enough for success, and the parts that fail are left out silently. With no
// parts the result is false, and fromUnicode() writes '?'.
bool VVisualCodec::encodeDecomposition(VChar c, std::string& out) const
{
    const VString parts = c.decomposition();
    bool any = false;
    for (uint i = 0; i < parts.length(); ++i) {
        if (encodeInto(parts.at(i), out))
            any = true;
    }
    return any;
}

// The search starts at 0xA0, so 0 is free to mean "not found". U+FFFD is refused because it marks
// the holes in the table.
uchar VVisualCodec::tableByte(VChar c) const
{
    for (int byte = 0xA0; byte <= 0xFF; ++byte) {
        if (m_values[byte - 0x80] == c.code() && c.code() != Unmapped)
            return uchar(byte);
    }
    return 0;
}

VHebrewCodec::VHebrewCodec() : VVisualCodec("ISO 8859-8-I") {}

const char* VHebrewCodec::name() const { return "ISO 8859-8"; }

int VHebrewCodec::mibEnum() const { return 11; }

bool VHebrewCodec::encodeInto(VChar c, std::string& out) const
{
    // A mark is dropped yet reported as encoded, which keeps fromUnicode() from writing '?' for
    // it.
    if (c.isMark())
        return true;
    const VUInt16 code = c.code();
    if (code < 0x80) {
        out += char(code);
        return true;
    }
    // The table must be asked before the range tests below, which would turn every letter into
    // '?'.
    if (const uchar byte = tableByte(c)) {
        out += char(byte);
        return true;
    }
    // Points and cantillation marks are dropped; unassigned letters of the block become '?'.
    if (code >= 0x0592 && code <= 0x05CF)
        return true;
    if (code >= 0x05D0 && code <= 0x05FF) {
        out += '?';
        return true;
    }
    return encodeDecomposition(c, out);
}

VArabicCodec::VArabicCodec() : VVisualCodec("ISO 8859-6-I") {}

const char* VArabicCodec::name() const { return "ISO 8859-6"; }

int VArabicCodec::mibEnum() const { return 9; }

bool VArabicCodec::encodeInto(VChar c, std::string& out) const
{
    if (c.isMark())
        return true;
    const VUInt16 code = c.code();
    if (code < 0x80 || code == 0x00A0 || code == 0x00A4 || code == 0x00AD) {
        out += char(code);
        return true;
    }
    // Letters are computed, not looked up: U+0628 is 7 past U+0621 and gives 0xC1 + 7 = 0xC8.
    // Other codes of this range without a byte become '?'.
    if (code >= 0x0600 && code <= 0x065F) {
        char byte = '?';
        if (code == 0x060C)
            byte = char(0xAC);
        else if (code == 0x061B)
            byte = char(0xBB);
        else if (code == 0x061F)
            byte = char(0xBF);
        else if (code >= 0x0621 && code <= 0x063A)
            byte = char(0xC1 + (code - 0x0621));
        else if (code >= 0x0640 && code <= 0x0652)
            byte = char(0xE0 + (code - 0x0640));
        out += byte;
        return true;
    }
    return encodeDecomposition(c, out);
}
