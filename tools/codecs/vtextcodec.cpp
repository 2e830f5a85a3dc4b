/*
 * Keeps the process-wide list of codecs, finds one by MIB number, name or locale, and supplies the
 * conversions that codecs share. The first look-up or codec construction fills the list, and each
 * codec adds itself from the base constructor. Whole-string conversions go through a short-lived
 * decoder or encoder unless a codec overrides them. The convenience overloads only work out a
 * length and then call those.
 */
#include "vtextcodec_p.h"

#include "vbig5codec_p.h"
#include "veightbitcodec_p.h"
#include "veuckrcodec_p.h"
#include "vgbkcodec_p.h"
#include "vjpcodecs_p.h"
#include "vutfcodec_p.h"
#include "vvisualcodec_p.h"

#include <vbytearray.h>
#include <vchar.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace {

// The registry, in order of creation; look-ups walk it from the back, newest first. It owns its
// codecs and lives until the process ends.
std::vector<VTextCodec*>* registry = nullptr;
VTextCodec* localeCodec = nullptr;

void fillRegistry()
{
    // The list must exist before the first codec is built: each constructor calls
    // ensureRegistry(), which would start filling again if the pointer were still null.
    registry = new std::vector<VTextCodec*>;
    // Each constructor registers itself. The order fixes the search order and must not change.
    for (int row = 0; row < velto_eight_bit_row_count; ++row)
        new VEightBitCodec(row);
    new VEucJpCodec;
    new VSjisCodec;
    new VJis7Codec;
    new VEucKrCodec;
    new VGbkCodec;
    new VBig5Codec;
    new VUtf8Codec;
    new VUtf16Codec;
    new VHebrewCodec;
    new VArabicCodec;
}

void ensureRegistry()
{
    if (!registry)
        fillRegistry();
}

bool sameCharacters(const VString& a, const VString& b)
{
    if (a.length() != b.length())
        return false;
    for (uint i = 0; i < a.length(); ++i) {
        if (a.at(i) != b.at(i))
            return false;
    }
    return true;
}

} // namespace

VTextDecoder::~VTextDecoder() = default;
VTextEncoder::~VTextEncoder() = default;

VString VStatelessDecoder::toUnicode(const char* chars, int len) { return m_codec->toUnicode(chars, len); }

VCString VStatelessEncoder::fromUnicode(const VString& uc, int& lenInOut) { return m_codec->fromUnicode(uc, lenInOut); }

VTextCodec::VTextCodec()
{
    ensureRegistry();
    registry->push_back(this);
}

VTextCodec::~VTextCodec()
{
    vWarning("VTextCodec::~VTextCodec() called by application");
    // Only taken out: the registry must not delete a codec that is already being destroyed.
    if (registry)
        registry->erase(std::remove(registry->begin(), registry->end(), this), registry->end());
    // Clearing the cached pointer lets the next codecForLocale() build a new codec instead of
    // returning a destroyed one.
    if (localeCodec == this)
        localeCodec = nullptr;
}

// The default decoder calls the codec's toUnicode(), whose default in turn calls makeDecoder(). A
// codec must therefore override at least one of the two, or the calls recurse without end;
// makeEncoder() and fromUnicode() are tied in the same way. The caller owns the returned object,
// which keeps a plain pointer to the codec.
VTextDecoder* VTextCodec::makeDecoder() const { return new VStatelessDecoder(this); }

VTextEncoder* VTextCodec::makeEncoder() const { return new VStatelessEncoder(this); }

VString VTextCodec::toUnicode(const char* chars, int len) const
{
    const std::unique_ptr<VTextDecoder> decoder(makeDecoder());
    return decoder->toUnicode(chars, len);
}

VCString VTextCodec::fromUnicode(const VString& uc, int& lenInOut) const
{
    const std::unique_ptr<VTextEncoder> encoder(makeEncoder());
    return encoder->fromUnicode(uc, lenInOut);
}

// Tests by a round trip: a character replaced by '?' comes back different, so the comparison
// fails. The variable len goes in as a character count and comes back as a byte count.
bool VTextCodec::canEncode(const VString& s) const
{
    int len = int(s.length());
    const VCString bytes = fromUnicode(s, len);
    // Only the bytes produced count: a terminator or an undefined tail would decode to more text.
    len = vMax(0, vMin(len, int(bytes.size())));
    return sameCharacters(toUnicode(bytes.data(), len), s);
}

bool VTextCodec::canEncode(VChar c) const { return canEncode(VString(c)); }

int VTextCodec::heuristicNameMatch(const char* hint) const { return simpleNameMatch(name(), hint); }

VCString VTextCodec::fromUnicode(const VString& uc) const
{
    int len = int(uc.length());
    return fromUnicode(uc, len);
}

VString VTextCodec::toUnicode(const VByteArray& a, int len) const
{
    return toUnicode(a.data(), vMin(len, int(a.size())));
}

VString VTextCodec::toUnicode(const VByteArray& a) const { return toUnicode(a.data(), int(a.size())); }

VString VTextCodec::toUnicode(const char* chars) const
{
    if (!chars)
        return VString();
    return toUnicode(chars, int(std::strlen(chars)));
}

VTextCodec* VTextCodec::codecForMib(int mib)
{
    ensureRegistry();
    for (auto it = registry->rbegin(); it != registry->rend(); ++it) {
        if ((*it)->mibEnum() == mib)
            return *it;
    }
    return nullptr;
}

// Only a score strictly above accuracy counts, and on a tie the codec registered last wins because
// it is met first. Null is returned when nothing scores high enough.
VTextCodec* VTextCodec::codecForName(const char* hint, int accuracy)
{
    ensureRegistry();
    if (!hint)
        return nullptr;
    VTextCodec* best = nullptr;
    int bestScore = accuracy;
    for (auto it = registry->rbegin(); it != registry->rend(); ++it) {
        const int score = (*it)->heuristicNameMatch(hint);
        if (score > bestScore) {
            best = *it;
            bestScore = score;
        }
    }
    return best;
}

VTextCodec* VTextCodec::codecForLocale()
{
    if (!localeCodec) {
        ensureRegistry();
        localeCodec = velto_make_system_codec();
    }
    return localeCodec;
}

// An exact match scores the length of the hint, a match after normalising one less. Against the
// name "utf8", the hint "utf8" scores 4, "UTF8" scores 3 and "UTF-8" scores 4.
int VTextCodec::simpleNameMatch(const char* name, const char* hint)
{
    if (!name || !hint)
        return 0;
    const int hintLength = int(std::strlen(hint));
    if (std::strcmp(name, hint) == 0)
        return hintLength;
    if (sameCharacters(lettersAndNumbers(hint), lettersAndNumbers(name)))
        return hintLength - 1;
    return 0;
}

// Lower-cases letters, keeps numbers and puts one space where the character category changes or a
// lower-case letter meets an upper-case one. "UTF-8" and "utf8" both become "utf 8", and "eucKR"
// becomes "euc kr".
VString VTextCodec::lettersAndNumbers(const char* text)
{
    // Every byte is a Latin-1 character, and so is its lower-case form: the result stays 8-bit.
    std::string result;
    for (const char* p = text; p && *p; ++p) {
        const VChar c(*p);
        if (c.isLetter() || c.isNumber())
            result += c.lower().toLatin1();
        if (!p[1])
            break;
        const VChar next(p[1]);
        bool gap = false;
        if (c.isLetter() && next.isLetter())
            gap = c == c.lower() && next == next.upper();
        else
            gap = c.category() != next.category();
        // Gaps collapse: never two spaces in a row, none at the start.
        if (gap && !result.empty() && result.back() != ' ')
            result += ' ';
    }
    // Trailing punctuation leaves a space behind, as in "utf8-", which must go before names are
    // compared.
    if (!result.empty() && result.back() == ' ')
        result.pop_back();
    return VString(result.c_str());
}
