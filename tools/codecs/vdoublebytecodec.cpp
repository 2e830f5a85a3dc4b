/*
 * Carries the text loops that the double-byte codecs share, while the derived codec supplies
 * isLead, isTrail, decodePair and encodePair. Whole texts are converted by VDoubleByteCodec, which
 * keeps nothing between calls; VDoubleByteDecoder does the same for text arriving in blocks and
 * remembers a lead byte across them. VCodeIndex serves the encoding direction: fill it with add,
 * call finish once, then call find.
 */
#include "vdoublebytecodec_p.h"

#include "vtextcodec_p.h"

#include <vchar.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

constexpr VUInt16 Replacement = 0xFFFD;

// A table can mark a gap with 0 or with U+FFFD; both come out as U+FFFD, so no NUL character slips
// into the text.
VUInt16 pairOrReplacement(VUInt16 code) { return code == 0 || code == Replacement ? Replacement : code; }

} // namespace

// The decoder keeps a plain pointer to this codec, so the codec has to outlive it.
VTextDecoder* VDoubleByteCodec::makeDecoder() const { return new VDoubleByteDecoder(this); }

VString VDoubleByteCodec::toUnicode(const char* chars, int len) const
{
    if (!chars || len <= 0)
        return VString();
    const uchar* bytes = reinterpret_cast<const uchar*>(chars);
    VCharSink text(len);
    for (int i = 0; i < len; ++i) {
        const uchar byte = bytes[i];
        if (byte < 0x80) {
            text.append(byte);
        } else if (!isLead(byte)) {
            text.append(Replacement);
        } else if (i + 1 < len && isTrail(bytes[i + 1])) {
            text.append(pairOrReplacement(decodePair(byte, bytes[i + 1])));
            ++i;
        } else {
            text.append(Replacement);
        }
    }
    return text.toString();
}

VCString VDoubleByteCodec::fromUnicode(const VString& uc, int& lenInOut) const
{
    // A negative length encodes nothing, and one beyond the string is cut to its length. Two bytes
    // per character plus a final 0 is the largest result.
    const int n = lenInOut < 0 ? 0 : vMin(lenInOut, int(uc.length()));
    VCString result(2 * n + 1);
    char* bytes = result.data();
    if (!bytes) {
        lenInOut = 0;
        return result;
    }
    std::memset(bytes, 0, size_t(2 * n + 1));
    char* out = bytes;
    for (int i = 0; i < n; ++i) {
        const VUInt16 c = uc.at(uint(i)).code();
        if (c < 0x80) {
            *out++ = char(c);
            continue;
        }
        const VUInt16 code = encodePair(c);
        if (code) {
            *out++ = char(code >> 8);
            *out++ = char(code & 0xFF);
        } else {
            *out++ = '?';
        }
    }
    lenInOut = int(out - bytes);
    return result;
}

VString VDoubleByteDecoder::toUnicode(const char* chars, int len)
{
    if (!chars || len <= 0)
        return VString();
    const uchar* bytes = reinterpret_cast<const uchar*>(chars);
    // One more than len, because a waiting lead byte followed by "A" gives two characters, U+FFFD
    // and "A", for a single byte.
    VCharSink text(len + 1);
    for (int i = 0; i < len; ++i) {
        const uchar byte = bytes[i];
        if (m_pending) {
            // Cleared before the byte is judged, so a broken pair cannot leave the decoder
            // waiting.
            m_pending = false;
            if (m_codec->isTrail(byte)) {
                text.append(pairOrReplacement(m_codec->decodePair(m_lead, byte)));
                continue;
            }
            text.append(Replacement);
            // A line feed or a letter after a broken pair is text of its own.
            if (byte >= 0x80)
                continue;
        }
        if (byte < 0x80) {
            text.append(byte);
        } else if (m_codec->isLead(byte)) {
            m_lead = byte;
            m_pending = true;
        } else {
            text.append(Replacement);
        }
    }
    return text.toString();
}

void VCodeIndex::finish()
{
    // The sort has to be stable: equal characters keep the order of their add calls, and find
    // stops at the first of them.
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

VUInt16 VCodeIndex::find(VUInt16 value) const
{
    // Binary search, valid only once finish has sorted the entries.
    const auto at =
        std::lower_bound(m_entries.begin(), m_entries.end(), value,
                         [](const std::pair<VUInt16, VUInt16>& entry, VUInt16 v) { return entry.first < v; });
    return at != m_entries.end() && at->first == value ? at->second : 0;
}

bool velto_starts_with_no_case(const char* text, const char* prefix)
{
    for (; *prefix; ++text, ++prefix) {
        // Text shorter than the prefix fails at its terminator. The cast matters because
        // std::tolower is undefined for negative char values.
        if (!*text || std::tolower(uchar(*text)) != std::tolower(uchar(*prefix)))
            return false;
    }
    return true;
}

bool velto_equals_no_case(const char* a, const char* b)
{
    return std::strlen(a) == std::strlen(b) && velto_starts_with_no_case(a, b);
}
