/*
 * Converts single codes between Unicode and the Japanese sets, with 0 standing for "no mapping" in
 * both directions. Decoding indexes the row and cell tables directly, while encoding searches
 * reverse indexes that are built from those tables on first use and then shared by the converters.
 * The base class holds the standard mapping and the flag-dependent ranges; a derived class
 * consults short lists of exceptions before falling back to it. Shift_JIS goes through the virtual
 * JIS steps, so a rule's exceptions apply there too. The factory picks the rule from its argument
 * or from the environment.
 */
#include "vjpunicode_p.h"

#include "vdoublebytecodec_p.h"

#include <vcstring.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr uint Cells = 94;

// The range check must come before the indexing, since both subtractions would wrap below 0x21.
// For 0x2140 the result is entry 31 of the block that rows[0] selects.
uint lookup(const uchar* rows, const VUInt16* cells, uint h, uint l)
{
    if (h < 0x21 || h > 0x7E || l < 0x21 || l > 0x7E)
        return 0;
    const uchar row = rows[h - 0x21];
    return row == 0xFF ? 0 : cells[row * Cells + (l - 0x21)];
}

// The codes of a table by character. Where a character occurs twice, the first position in JIS order
// wins: the standard one before a vendor's repetition.
VCodeIndex reverse(const uchar* rows, const VUInt16* cells)
{
    VCodeIndex index;
    // Rows and cells are walked in ascending order, which puts the first JIS position of a
    // repeated character into the index first.
    for (uint h = 0x21; h <= 0x7E; ++h) {
        for (uint l = 0x21; l <= 0x7E; ++l) {
            if (const uint value = lookup(rows, cells, h, l))
                index.add(VUInt16(value), VUInt16((h << 8) | l));
        }
    }
    index.finish();
    return index;
}

const VCodeIndex& jisx0208Codes()
{
    // Built on the first call and kept for the life of the program. It is independent of rule and
    // flags, so callers must filter the result themselves.
    static const VCodeIndex index = reverse(velto_jisx0208_rows, velto_jisx0208_cells);
    return index;
}

const VCodeIndex& jisx0212Codes()
{
    static const VCodeIndex index = reverse(velto_jisx0212_rows, velto_jisx0212_cells);
    return index;
}

// The user-defined rows 0x75-0x7E of both sets hold the private-use characters, JIS X 0208 first.
constexpr uint UdcFirstRow = 0x75;
constexpr uint UdcLastRow = 0x7E;
// 10 rows of 94 cells make 940 characters: JIS X 0208 takes U+E000-U+E3AB and JIS X 0212 follows
// with U+E3AC-U+E757.
constexpr uint UdcCount = (UdcLastRow - UdcFirstRow + 1) * Cells;

uint udcToUnicode(uint h, uint l, uint base)
{
    if (h < UdcFirstRow || h > UdcLastRow || l < 0x21 || l > 0x7E)
        return 0;
    // With base 0xE000, 0x7521 gives U+E000 and 0x7621, one row later, gives U+E05E.
    return base + (h - UdcFirstRow) * Cells + (l - 0x21);
}

uint unicodeToUdc(uint code, uint base)
{
    if (code < base || code >= base + UdcCount)
        return 0;
    const uint n = code - base;
    // Undoes udcToUnicode: U+E05E with base 0xE000 has n = 94, hence row 0x76 and cell 0x21.
    return ((UdcFirstRow + n / Cells) << 8) | (0x21 + n % Cells);
}

// One change a rule makes: the code that \a from gives becomes \a to (0 for none).
struct Swap {
    uint from;
    uint to;
};

// What a rule changes of the base mapping. The lists end with {0, 0}.
struct Rule {
    bool romanIsAscii; // JIS X 0201 Roman reads and writes as ASCII
    bool asciiIsRoman; // ASCII reads and writes as JIS X 0201 Roman
    const Swap* toAscii;
    const Swap* from0208;
    const Swap* from0212;
    const Swap* to0208;
    const Swap* to0212;
};

// The return value tells "listed" from "not listed", because a listed code may have 0 as its
// target. For the same reason the loop ends only where both fields are 0: an entry such as
// {0x005C, 0} blocks a mapping and does not end the list.
bool swapped(const Swap* list, uint from, uint& to)
{
    for (; list && (list->from || list->to); ++list) {
        if (list->from == from) {
            to = list->to;
            return true;
        }
    }
    return false;
}

constexpr Swap None[] = {{0, 0}};

// Backslash and tilde of the sets are the full-width forms.
constexpr Swap Fullwidth0208[] = {{0x2140, 0xFF3C}, {0, 0}};
constexpr Swap Fullwidth0212[] = {{0x2237, 0xFF5E}, {0, 0}};
// Blocking U+005C keeps the ASCII backslash out of JIS X 0208, while U+FF3C takes 0x2140, the code
// that decodes to it.
constexpr Swap ToFullwidth0208[] = {{0x005C, 0}, {0xFF3C, 0x2140}, {0, 0}};
constexpr Swap ToFullwidth0212[] = {{0x007E, 0}, {0xFF5E, 0x2237}, {0, 0}};
constexpr Rule UnicodeAscii = {false, false, None, Fullwidth0208, Fullwidth0212, ToFullwidth0208, ToFullwidth0212};

constexpr Swap EmDash0208[] = {{0x213D, 0x2014}, {0, 0}};
// U+2014 replaces U+2015 at 0x213D in both directions, so the displaced character has to be
// blocked here.
constexpr Swap ToEmDash0208[] = {{0x2015, 0}, {0x2014, 0x213D}, {0, 0}};
constexpr Rule Jisx0221 = {false, true, None, EmDash0208, None, ToEmDash0208, None};

// Roman reads as ASCII under this rule, so 0x5C and 0x7E cannot stand for yen and overline; those
// get the two-byte codes 0x216F and 0x2131 instead.
constexpr Swap OpenAscii0208[] = {{0x2131, 0x203E}, {0x213D, 0x2014}, {0x2140, 0xFF3C}, {0x216F, 0x00A5}, {0, 0}};
constexpr Swap ToOpenAscii0208[] = {{0x005C, 0},      {0x2015, 0},      {0xFFE3, 0},      {0xFFE5, 0}, {0x2014, 0x213D},
                                    {0x203E, 0x2131}, {0x00A5, 0x216F}, {0xFF3C, 0x2140}, {0, 0}};
constexpr Rule OpenAscii = {true, false, None, OpenAscii0208, Fullwidth0212, ToOpenAscii0208, ToFullwidth0212};

// These go one way: unicodeToAscii turns U+00A5 into 0x5C, but 0x5C decodes as a backslash.
constexpr Swap JdkToAscii[] = {{0x00A5, 0x5C}, {0x203E, 0x7E}, {0, 0}};
constexpr Swap ToJdk0208[] = {{0x00A5, 0}, {0x203E, 0}, {0xFF3C, 0x2140}, {0, 0}};
constexpr Rule Jdk117 = {true, false, JdkToAscii, Fullwidth0208, Fullwidth0212, ToJdk0208, ToFullwidth0212};

constexpr Swap Ms0208[] = {{0x2140, 0xFF3C}, {0x2141, 0xFF5E}, {0x2142, 0x2225}, {0x215D, 0xFF0D},
                           {0x2171, 0xFFE0}, {0x2172, 0xFFE1}, {0x224C, 0xFFE2}, {0, 0}};
constexpr Swap Ms0212[] = {{0x2237, 0xFF5E}, {0x2243, 0xFFE4}, {0, 0}};
// Each pair of Ms0208 appears here reversed, and the characters it displaces are blocked. A change
// to one list needs the matching change in the other, or text no longer survives a round trip.
constexpr Swap ToMs0208[] = {{0x005C, 0},      {0x00A2, 0},      {0x00A3, 0},      {0x00AC, 0},      {0x2016, 0},
                             {0x2212, 0},      {0x301C, 0},      {0x2225, 0x2142}, {0xFF0D, 0x215D}, {0xFF3C, 0x2140},
                             {0xFF5E, 0x2141}, {0xFFE0, 0x2171}, {0xFFE1, 0x2172}, {0xFFE2, 0x224C}, {0, 0}};
// U+FF5E is also in ToMs0208, as 0x2141, so the set that a caller tries first decides which code
// it gets.
constexpr Swap ToMs0212[] = {{0x007E, 0}, {0x00A6, 0}, {0xFF5E, 0x2237}, {0xFFE4, 0x2243}, {0, 0}};
constexpr Rule OpenMs = {true, false, None, Ms0208, Ms0212, ToMs0208, ToMs0212};

// A rule other than the base one: its changes first, then the base mapping.
class VJpRuleConv : public VJpUnicodeConv {
public:
    VJpRuleConv(int word, const Rule& rule) : VJpUnicodeConv(word), m_r(rule) {}

    uint asciiToUnicode(uint h, uint l) const override
    {
        // The Roman call is virtual and the ASCII one is qualified, so the two overrides cannot
        // call each other endlessly.
        return m_r.asciiIsRoman ? jisx0201LatinToUnicode(h, l) : VJpUnicodeConv::asciiToUnicode(h, l);
    }
    uint jisx0201LatinToUnicode(uint h, uint l) const override
    {
        return m_r.romanIsAscii ? VJpUnicodeConv::asciiToUnicode(h, l) : VJpUnicodeConv::jisx0201LatinToUnicode(h, l);
    }
    uint jisx0208ToUnicode(uint h, uint l) const override
    {
        uint to = 0;
        // A listed target is returned even when it is 0, and the list is consulted before the flag
        // checks of the base class.
        return swapped(m_r.from0208, (h << 8) | l, to) ? to : VJpUnicodeConv::jisx0208ToUnicode(h, l);
    }
    uint jisx0212ToUnicode(uint h, uint l) const override
    {
        uint to = 0;
        return swapped(m_r.from0212, (h << 8) | l, to) ? to : VJpUnicodeConv::jisx0212ToUnicode(h, l);
    }
    uint unicodeToAscii(uint h, uint l) const override
    {
        uint to = 0;
        if (swapped(m_r.toAscii, (h << 8) | l, to))
            return to;
        return m_r.asciiIsRoman ? unicodeToJisx0201Latin(h, l) : VJpUnicodeConv::unicodeToAscii(h, l);
    }
    uint unicodeToJisx0201Latin(uint h, uint l) const override
    {
        return m_r.romanIsAscii ? VJpUnicodeConv::unicodeToAscii(h, l) : VJpUnicodeConv::unicodeToJisx0201Latin(h, l);
    }
    uint unicodeToJisx0208(uint h, uint l) const override
    {
        uint to = 0;
        return swapped(m_r.to0208, (h << 8) | l, to) ? to : VJpUnicodeConv::unicodeToJisx0208(h, l);
    }
    uint unicodeToJisx0212(uint h, uint l) const override
    {
        uint to = 0;
        return swapped(m_r.to0212, (h << 8) | l, to) ? to : VJpUnicodeConv::unicodeToJisx0212(h, l);
    }

private:
    // Held by reference, so the rule must outlive the converter; newConverter passes constants of
    // namespace scope.
    const Rule& m_r;
};

// The tokens of UNICODEMAP_JP.
struct Token {
    const char* name;
    int rule; // the rule number, or 0 for a flag
    int flag;
};

// Rule numbers must agree with the switch in newConverter, where 2 is handled by the default case.
// Flags lie above the low byte and so never disturb the number.
constexpr Token Tokens[] = {
    {"unicode-0.9", 1, 0},
    {"unicode-0201", 1, 0},
    {"unicode-ascii", 2, 0},
    {"jisx0221-1995", 3, 0},
    {"open-0201", 3, 0},
    {"open-19970715-0201", 3, 0},
    {"open-ascii", 4, 0},
    {"open-19970715-ascii", 4, 0},
    {"jdk1.1.7", 5, 0},
    {"open-ms", 6, 0},
    {"open-19970715-ms", 6, 0},
    {"cp932", 6, 0},
    {"nec-vdc", 0, VJpUnicodeConv::NecVdc},
    {"udc", 0, VJpUnicodeConv::Udc},
    {"ibm-vdc", 0, VJpUnicodeConv::IbmVdc},
};

// The rule word that UNICODEMAP_JP names: the last rule token wins, and flags add up.
int ruleFromEnvironment()
{
    const char* value = std::getenv("UNICODEMAP_JP");
    if (!value)
        return 0;
    int word = 0;
    const char* start = value;
    for (;;) {
        const char* end = std::strchr(start, ',');
        const uint length = uint(end ? end - start : int(std::strlen(start)));
        const VCString token = VCString(start, length + 1).trimWhiteSpace();
        // A token without data is compared as an empty string, which matches no name; unknown
        // tokens are likewise skipped.
        const char* text = token.data() ? token.data() : "";
        for (const Token& t : Tokens) {
            if (!velto_equals_no_case(text, t.name))
                continue;
            if (t.rule)
                word = (word & ~0xFF) | t.rule;
            word |= t.flag;
        }
        if (!end)
            break;
        start = end + 1;
    }
    return word;
}

} // namespace

uint VJpUnicodeConv::asciiToUnicode(uint h, uint l) const { return h == 0 && l < 0x80 ? l : 0; }

uint VJpUnicodeConv::jisx0201LatinToUnicode(uint h, uint l) const
{
    if (h != 0 || l >= 0x80)
        return 0;
    if (l == 0x5C)
        return 0x00A5;
    if (l == 0x7E)
        return 0x203E;
    return l;
}

uint VJpUnicodeConv::jisx0208ToUnicode(uint h, uint l) const
{
    // The private-use rows are tried before the table, so with Udc set they win over whatever the
    // table holds in rows 0x75-0x7E.
    if (hasFlag(Udc)) {
        if (const uint code = udcToUnicode(h, l, 0xE000))
            return code;
    }
    if (!hasFlag(NecVdc) && h == 0x2D)
        return 0;
    return lookup(velto_jisx0208_rows, velto_jisx0208_cells, h, l);
}

uint VJpUnicodeConv::jisx0212ToUnicode(uint h, uint l) const
{
    if (hasFlag(Udc)) {
        if (const uint code = udcToUnicode(h, l, 0xE000 + UdcCount))
            return code;
    }
    // Without IbmVdc the cells 0x7373-0x737E and the whole row 0x74 count as empty.
    // unicodeToJisx0212 hides the same range, and the two must stay in step.
    if (!hasFlag(IbmVdc) && ((h == 0x73 && l >= 0x73 && l <= 0x7E) || h == 0x74))
        return 0;
    return lookup(velto_jisx0212_rows, velto_jisx0212_cells, h, l);
}

uint VJpUnicodeConv::unicodeToAscii(uint h, uint l) const { return h == 0 && l < 0x80 ? l : 0; }

uint VJpUnicodeConv::unicodeToJisx0201Latin(uint h, uint l) const
{
    const uint code = (h << 8) | l;
    // Backslash and tilde have no place in JIS X 0201 Roman, whose bytes 0x5C and 0x7E mean yen
    // and overline, so they fall through to 0.
    if (code < 0x80 && code != 0x5C && code != 0x7E)
        return code;
    if (code == 0x00A5)
        return 0x5C;
    if (code == 0x203E)
        return 0x7E;
    return 0;
}

uint VJpUnicodeConv::unicodeToJisx0208(uint h, uint l) const
{
    const uint code = (h << 8) | l;
    if (hasFlag(Udc)) {
        if (const uint jis = unicodeToUdc(code, 0xE000))
            return jis;
    }
    const uint jis = jisx0208Codes().find(VUInt16(code));
    // The shared index includes row 0x2D regardless of the flag, so the row is filtered after the
    // search.
    if (!hasFlag(NecVdc) && jis >= 0x2D21 && jis <= 0x2D7C)
        return 0;
    return jis;
}

uint VJpUnicodeConv::unicodeToJisx0212(uint h, uint l) const
{
    const uint code = (h << 8) | l;
    if (hasFlag(Udc)) {
        if (const uint jis = unicodeToUdc(code, 0xE000 + UdcCount))
            return jis;
    }
    const uint jis = jisx0212Codes().find(VUInt16(code));
    if (!hasFlag(IbmVdc) && ((jis >= 0x7373 && jis <= 0x737E) || (jis >= 0x7421 && jis <= 0x747E)))
        return 0;
    return jis;
}

uint VJpUnicodeConv::jisx0201ToUnicode(uint h, uint l) const
{
    if (h != 0)
        return 0;
    if (l < 0x80)
        return jisx0201LatinToUnicode(0, l);
    // A constant offset links the ranges: 0xA1 + 0xFEC0 is U+FF61 and 0xDF + 0xFEC0 is U+FF9F.
    if (l >= 0xA1 && l <= 0xDF)
        return l + 0xFEC0;
    return 0;
}

uint VJpUnicodeConv::unicodeToJisx0201(uint h, uint l) const
{
    if (const uint roman = unicodeToJisx0201Latin(h, l))
        return roman;
    const uint code = (h << 8) | l;
    if (code >= 0xFF61 && code <= 0xFF9F)
        return code - 0xFEC0;
    return 0;
}

uint VJpUnicodeConv::sjisToUnicode(uint h, uint l) const
{
    if (h == 0)
        return jisx0201ToUnicode(0, l);
    const bool lead = (h >= 0x81 && h <= 0x9F) || (h >= 0xE0 && h <= 0xFC);
    const bool trail = (l >= 0x40 && l <= 0x7E) || (l >= 0x80 && l <= 0xFC);
    if (!lead || !trail)
        return 0;
    const uint jis = sjisToJisx0208(h, l);
    return jis ? jisx0208ToUnicode(jis >> 8, jis & 0xFF) : 0;
}

uint VJpUnicodeConv::unicodeToSjis(uint h, uint l) const
{
    // Single bytes come first, so U+FF71 becomes the byte 0xB1 and JIS X 0208 is not searched.
    if (const uint byte = unicodeToJisx0201(h, l))
        return byte;
    const uint jis = unicodeToJisx0208(h, l);
    return jis ? jisx0208ToSjis(jis >> 8, jis & 0xFF) : 0;
}

uint VJpUnicodeConv::jisx0208ToSjis(uint h, uint l)
{
    if (h < 0x21 || h > 0x7E || l < 0x21 || l > 0x7E)
        return 0;
    // Two JIS rows share a lead byte: 0x21 and 0x22 both give 0x81. From row 0x5F the larger
    // offset jumps from 0x9F to 0xE0, past the half-width katakana bytes.
    const uint lead = ((h + 1) >> 1) + (h < 0x5F ? 0x70 : 0xB0);
    uint trail;
    // Odd rows use trails 0x40-0x9E, stepping over 0x7F, and even rows use 0x9F-0xFC. Thus 0x2422
    // becomes 0x82A0.
    if (h & 1)
        trail = l + (l < 0x60 ? 0x1F : 0x20);
    else
        trail = l + 0x7E;
    return (lead << 8) | trail;
}

uint VJpUnicodeConv::sjisToJisx0208(uint h, uint l)
{
    if (!((h >= 0x81 && h <= 0x9F) || (h >= 0xE0 && h <= 0xEF)))
        return 0;
    // This is the odd row of the pair; a trail from 0x9F up moves to the even one below. For
    // 0x82A0 the row goes from 0x23 to 0x24 and the cell is 0x22. Lead 0xEF reaches row 0x7E, the
    // last valid one.
    uint row = ((h - (h < 0xA0 ? 0x70 : 0xB0)) << 1) - 1;
    uint cell;
    if (l >= 0x40 && l <= 0x7E)
        cell = l - 0x1F;
    else if (l >= 0x80 && l <= 0x9E)
        cell = l - 0x20;
    else if (l >= 0x9F && l <= 0xFC)
        cell = l - 0x7E;
    else
        return 0;
    if (l >= 0x9F)
        ++row;
    return (row << 8) | cell;
}

VJpUnicodeConv* VJpUnicodeConv::newConverter(int rule)
{
    // A non-zero word is used as it stands, and the environment is then not read. The caller owns
    // the returned object.
    const int word = rule ? rule : ruleFromEnvironment();
    switch (word & 0xFF) {
    case 1:
        return new VJpUnicodeConv(word);
    case 3:
        return new VJpRuleConv(word, Jisx0221);
    case 4:
        return new VJpRuleConv(word, OpenAscii);
    case 5:
        return new VJpRuleConv(word, Jdk117);
    case 6:
        return new VJpRuleConv(word, OpenMs);
    // Also taken when the variable is unset or names only flags; the flags still reach the
    // converter through word.
    default:
        return new VJpRuleConv(word, UnicodeAscii);
    }
}
