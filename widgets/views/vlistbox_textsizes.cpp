// The sizes of text in a list box's font, kept between layouts (see vlistbox_p.h).

#include "vlistbox_p.h"

#include "../../kernel/font/vfont_p.h"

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

void VListBoxTextSizes::follow(const VFont& font)
{
    if (m_font && *m_font == font)
        return;
    m_font = font;
    m_metrics.emplace(font);
    m_lineSpacing = m_metrics->lineSpacing();
    m_advances.resize(EndOfPlain);
    for (ushort code = 0; code < EndOfPlain; ++code)
        m_advances[code] = isPlain(code) ? Unmeasured : NotPlain;
    const VFontMetrics& fm = *m_metrics;
    m_overlap = fm.width(VChar('a')) + fm.width(VChar('b')) - fm.width(VString("ab"));
    m_additive = true;
    for (const char* probe : Probes) {
        const VString text = VString::fromLatin1(probe);
        if (widthApart(text) != fm.width(text)) {
            m_additive = false;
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
            m_additive = false;
            return;
        }
    }
}

// The width of \a text as the sum of its characters' advances, or -1 when a character is not plain.
int VListBoxTextSizes::widthApart(const VString& text)
{
    const VChar* chars = text.unicode();
    const uint length = text.length();
    int* advances = m_advances.data();
    int sum = 0;
    for (uint i = 0; i < length; ++i) {
        const ushort code = chars[i].code();
        if (code >= EndOfPlain)
            return -1;
        int advance = advances[code];
        if (advance < 0) {
            if (advance == NotPlain)
                return -1;
            advance = advances[code] = m_metrics->width(chars[i]);
        }
        sum += advance;
    }
    return sum - int(length - 1) * m_overlap;
}

int VListBoxTextSizes::lineSpacing(const VFont& font)
{
    follow(font);
    return m_lineSpacing;
}

int VListBoxTextSizes::width(const VFont& font, const VString& text)
{
    follow(font);
    if (text.isEmpty())
        return 0;
    const int apart = m_additive ? widthApart(text) : -1;
    return apart >= 0 ? apart : m_metrics->width(text);
}
