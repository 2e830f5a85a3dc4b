// The sizes of text in a list box's font, kept between layouts (see vlistbox_p.h).

#include "vlistbox_p.h"

#include "../../kernel/font/vfont_p.h"

#include <algorithm>

namespace {

// Characters that GDI lays out one after another without shaping, fallback or invisible forms: printable ASCII
// and Latin-1, and the Latin Extended letters, which are precomposed. Combining marks, complex scripts, the
// soft hyphen and control characters are measured with their text.
constexpr ushort FirstPlain = 0x20;
constexpr ushort EndOfAscii = 0x7f;
constexpr ushort FirstLatin1 = 0xa0;
constexpr ushort SoftHyphen = 0xad;
constexpr ushort EndOfPlain = 0x250;
// What the table of advances holds for a character not measured yet, and for one measured with its text.
constexpr int Unmeasured = -1;
constexpr int NotPlain = -2;

bool isPlain(ushort code)
{
    if (code < FirstPlain || code >= EndOfPlain)
        return false;
    return code < EndOfAscii || (code >= FirstLatin1 && code != SoftHyphen);
}

// Texts that try whether a font's widths add up: pairs that kern in most fonts, capitals, digits and accents.
constexpr const char* const Probes[] = {"AV To Wa LT yo", "Entry 0123456789", "\xc0\xe9\xee\xf5\xfc \xdf\xe6\xf8"};

} // namespace

// Shared by every list box of the process whose font resolves the same, until the font system is set up again.
struct VListBoxTextSizes::FontTable {
    int lineSpacing = 0;
    bool additive = false;
    // What a text loses against the sum of its characters measured alone, for each character after the first: the
    // overhang of a synthesized raster font, counted once in a text and once in each lone character.
    int overlap = 0;
    // Advances by character code up to the end of the plain ranges, and one entry for every code past them:
    // negative until measured, or not plain.
    std::vector<int> advances;
};

namespace {

// The fonts' tables by font key (two fonts with one key resolve to the same font), for the font system's current
// set-up. A list box's first layout in a font would otherwise measure each of its kerning pairs again.
struct FontTables {
    int generation = 0;
    std::vector<std::pair<VString, std::shared_ptr<VListBoxTextSizes::FontTable>>> tables;
};

FontTables& fontTables()
{
    static FontTables* const tables = new FontTables;
    return *tables;
}

} // namespace

void VListBoxTextSizes::follow(const VFont& font)
{
    if (m_font && *m_font == font)
        return;
    m_font = font;
    m_metrics.emplace(font);
    FontTables& shared = fontTables();
    if (shared.generation != velto_font_generation()) {
        shared.generation = velto_font_generation();
        shared.tables.clear();
    }
    const VString key = font.key();
    for (const auto& [tableKey, table] : shared.tables) {
        if (tableKey == key) {
            m_table = table;
            return;
        }
    }
    m_table = std::make_shared<FontTable>();
    shared.tables.emplace_back(key, m_table);
    FontTable& table = *m_table;
    const VFontMetrics& fm = *m_metrics;
    table.lineSpacing = fm.lineSpacing();
    table.advances.resize(EndOfPlain + 1);
    for (ushort code = 0; code <= EndOfPlain; ++code)
        table.advances[code] = isPlain(code) ? Unmeasured : NotPlain;
    table.overlap = fm.width(VChar('a')) + fm.width(VChar('b')) - fm.width(VString("ab"));
    table.additive = true;
    for (const char* probe : Probes) {
        const VString text = VString::fromLatin1(probe);
        if (widthApart(text) != fm.width(text)) {
            table.additive = false;
            return;
        }
    }
    // Kerning comes in pairs, all of which the font names: a device that kerns measures one of them short.
    for (const VKerningPair& pair : velto_font_kerning_pairs(fm)) {
        if (pair.amount == 0 || !isPlain(pair.first.code()) || !isPlain(pair.second.code()))
            continue;
        const VChar chars[] = {pair.first, pair.second};
        const VString text(chars, 2);
        if (widthApart(text) != fm.width(text)) {
            table.additive = false;
            return;
        }
    }
}

// The width of \a text as the sum of its characters' advances, or -1 when a character is not plain.
int VListBoxTextSizes::widthApart(const VString& text)
{
    const VChar* chars = text.unicode();
    const uint length = text.length();
    const int* advances = m_table->advances.data();
    // Most texts hold only characters measured before: their advances are added up without a branch, any other
    // code reading the entry past the plain ones, which is negative like those not measured yet.
    int sum = 0;
    int marks = 0;
    for (uint i = 0; i < length; ++i) {
        const int advance = advances[std::min<uint>(chars[i].code(), EndOfPlain)];
        marks |= advance;
        sum += advance;
    }
    if (marks < 0) {
        sum = 0;
        for (uint i = 0; i < length; ++i) {
            const int advance = measuredAdvance(chars[i]);
            if (advance < 0)
                return -1;
            sum += advance;
        }
    }
    return sum - int(length - 1) * m_table->overlap;
}

// The advance of \a c, measured now when it has not been; NotPlain for a character that is not plain.
int VListBoxTextSizes::measuredAdvance(VChar c)
{
    const ushort code = c.code();
    if (code >= EndOfPlain)
        return NotPlain;
    int& advance = m_table->advances[code];
    if (advance == Unmeasured)
        advance = m_metrics->width(c);
    return advance;
}

int VListBoxTextSizes::lineSpacing(const VFont& font)
{
    follow(font);
    return m_table->lineSpacing;
}

int VListBoxTextSizes::width(const VFont& font, const VString& text)
{
    follow(font);
    if (text.isEmpty())
        return 0;
    const int apart = m_table->additive ? widthApart(text) : -1;
    return apart >= 0 ? apart : m_metrics->width(text);
}
