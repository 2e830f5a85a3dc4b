/*
 * Measures text and characters through GDI. Each query first asks for a source, which loads the
 * font again if necessary and yields a record, its text metrics and a context with the font
 * selected; without one, the numeric queries answer 0. Character bearings come from the best
 * source the font and system offer, and the minimum over a whole font is computed once and kept in
 * its record. The text rectangle combines the width with the bearings at both ends.
 */
#include <vcstring.h>
#include <vfontmetrics.h>

#include "../../tools/win/vntgdi_p.h"
#include "../../tools/win/vwincalls_p.h"
#include "../../tools/win/vwinsystem_p.h"
#include "vplatformfont_p.h"

#include <vector>

static_assert(sizeof(VChar) == sizeof(wchar_t), "text goes to GDI as it is stored");

namespace {

const wchar_t* wide(const VString& text) { return reinterpret_cast<const wchar_t*>(text.unicode()); }

bool isTrueType(const TEXTMETRICW& tm) { return (tm.tmPitchAndFamily & TMPF_TRUETYPE) != 0; }

// Where a metrics object measures: a record with its text metrics and a context holding its font.
struct Source {
    VPlatformFont* record = nullptr;
    TEXTMETRICW tm = {};
    HDC dc = nullptr;

    // The context is filled in last, so having one means that the record and the metrics are there
    // too.
    explicit operator bool() const { return dc != nullptr; }
};

// A negative or too large length means the whole text.
int clampedLength(const VString& text, int len)
{
    const int length = int(text.length());
    return len < 0 || len > length ? length : len;
}

// The A or C width of one character; \a left chooses A.
int bearing(const Source& s, VChar ch, bool left)
{
    // TrueType fonts report whole ABC widths. Other fonts give fractional ones where the system
    // can, cut to whole pixels here; failing that, only the overhang is known and counts as a
    // negative right bearing.
    if (isTrueType(s.tm)) {
        ABC abc = {};
        VWin::charABCWidths(s.dc, ch, &abc);
        return left ? abc.abcA : abc.abcC;
    }
    if (VWin::hasFractionalCharWidths()) {
        ABCFLOAT abc = {};
        velto_gdi_char_abc_widths_float(s.dc, ch.code(), ch.code(), &abc);
        return int(left ? abc.abcfA : abc.abcfC);
    }
    return left ? 0 : -s.tm.tmOverhang;
}

// Fills in both minimums in one pass, so asking for either bearing settles the other. If GDI
// reports no widths, 0 is stored and the question is not asked again.
void computeMinimumBearings(const Source& s, VFontDef* def)
{
    const uint first = s.tm.tmFirstChar;
    const uint last = s.tm.tmLastChar;
    int minLeft = 0;
    int minRight = 0;
    if (isTrueType(s.tm)) {
        // Both ends count: characters 32 to 255 need 224 entries. There is at least one entry,
        // because widths[0] is read below.
        std::vector<ABC> widths(last >= first ? last - first + 1 : 1);
        if (VWin::charABCWidths(s.dc, first, last, widths.data())) {
            minLeft = widths[0].abcA;
            minRight = widths[0].abcC;
            for (const ABC& abc : widths) {
                minLeft = vMin(minLeft, abc.abcA);
                minRight = vMin(minRight, int(abc.abcC));
            }
        }
    } else if (VWin::hasFractionalCharWidths()) {
        std::vector<ABCFLOAT> widths(last >= first ? last - first + 1 : 1);
        if (velto_gdi_char_abc_widths_float(s.dc, first, last, widths.data())) {
            float minA = widths[0].abcfA;
            float minC = widths[0].abcfC;
            for (const ABCFLOAT& abc : widths) {
                minA = vMin(minA, abc.abcfA);
                minC = vMin(minC, abc.abcfC);
            }
            // The conversion to int cuts towards zero, so nearly 1 is subtracted first to round
            // negative values down: -1.25 becomes -2.2499 and then -2, while an exact -2 stays -2.
            minLeft = int(minA - 0.9999f);
            minRight = int(minC - 0.9999f);
        }
    } else {
        minRight = -s.tm.tmOverhang;
    }
    def->minLeftBearing = short(minLeft);
    def->minRightBearing = short(minRight);
}

} // namespace

struct VFontMetricsAccess {
    // Finds where to measure, anew for each query, since the painter's font may have changed or
    // the cache may have dropped the record's font. An empty source means that no font could be
    // had.
    static Source source(const VFontMetrics& fm)
    {
        Source s;
        if (fm.m_painter) {
            const VFont font = velto_painter_font(fm.m_painter);
            font.handle();
            s.record = VFontAccess::record(font);
            if (!s.record)
                return {};
            s.dc = velto_painter_font_dc(fm.m_painter);
            if (s.dc) {
                // Read from the painter's own context, whose resolution may differ from the one
                // the record was measured at.
                VWin::textMetrics(s.dc, &s.tm);
                return s;
            }
        } else {
            // Must come before any use of the record, which is freed when the font system goes.
            if (!velto_font_record_alive(fm.m_record, fm.m_generation))
                return {};
            s.record = fm.m_record;
        }
        // The cache may have dropped the record's font since: load it again.
        if (!velto_font_reload(s.record))
            return {};
        // Needs the reload above: on systems with the shared context, the record must have a font
        // to select.
        s.dc = velto_font_measuring_dc(s.record);
        s.tm = s.record->tm;
        return s;
    }
};

int VFontMetrics::ascent() const
{
    const Source s = VFontMetricsAccess::source(*this);
    return s ? s.tm.tmAscent : 0;
}

int VFontMetrics::descent() const
{
    const Source s = VFontMetricsAccess::source(*this);
    return s ? s.tm.tmDescent : 0;
}

int VFontMetrics::height() const
{
    const Source s = VFontMetricsAccess::source(*this);
    return s ? s.tm.tmHeight : 0;
}

int VFontMetrics::leading() const
{
    const Source s = VFontMetricsAccess::source(*this);
    return s ? s.tm.tmExternalLeading : 0;
}

int VFontMetrics::lineSpacing() const
{
    const Source s = VFontMetricsAccess::source(*this);
    return s ? s.tm.tmHeight + s.tm.tmExternalLeading : 0;
}

int VFontMetrics::maxWidth() const
{
    const Source s = VFontMetricsAccess::source(*this);
    return s ? s.tm.tmMaxCharWidth : 0;
}

int VFontMetrics::width(const VString& text, int len) const
{
    len = clampedLength(text, len);
    // Empty text needs no font, so none is loaded for it.
    if (len == 0)
        return 0;
    const Source s = VFontMetricsAccess::source(*this);
    if (!s)
        return 0;
    SIZE size = {};
    GetTextExtentPoint32W(s.dc, wide(text), len, &size);
    // Where the system adds the overhang to the extent, it is taken off again: 50 with an overhang
    // of 1 gives 49.
    return VWin::countsOverhangInTextExtents() ? size.cx - s.tm.tmOverhang : size.cx;
}

int VFontMetrics::width(VChar ch) const { return width(VString(&ch, 1), 1); }

std::vector<VKerningPair> velto_font_kerning_pairs(const VFontMetrics& fm)
{
    const Source s = VFontMetricsAccess::source(fm);
    if (!s)
        return {};
    bool wide = false;
    // The first call passes no table and gets the number of pairs, which becomes the size of the
    // vector.
    std::vector<KERNINGPAIR> table(VWin::kerningPairs(s.dc, 0, nullptr, &wide));
    if (table.empty())
        return {};
    const DWORD count = VWin::kerningPairs(s.dc, DWORD(table.size()), table.data(), &wide);
    // The second call may deliver fewer pairs than announced; the unfilled entries are cut off.
    table.resize(vMin(size_t(count), table.size()));
    // Copies the value of wide, so it must stay after both calls. Codes that are not wide are
    // bytes in the local code page and are converted; a byte that does not give exactly one
    // character becomes character 0.
    const auto character = [wide](WORD code) {
        if (wide || code > 0xff)
            return VChar(ushort(code));
        const char byte = char(code);
        const VString text = VString::fromLocal8Bit(&byte, 1);
        return text.length() == 1 ? text.unicode()[0] : VChar(ushort(0));
    };
    std::vector<VKerningPair> pairs;
    pairs.reserve(table.size());
    for (const KERNINGPAIR& pair : table)
        pairs.push_back({character(pair.wFirst), character(pair.wSecond), pair.iKernAmount});
    return pairs;
}

int VFontMetrics::leftBearing(VChar ch) const
{
    const Source s = VFontMetricsAccess::source(*this);
    return s ? bearing(s, ch, true) : 0;
}

int VFontMetrics::rightBearing(VChar ch) const
{
    const Source s = VFontMetricsAccess::source(*this);
    return s ? bearing(s, ch, false) : 0;
}

int VFontMetrics::minLeftBearing() const
{
    const Source s = VFontMetricsAccess::source(*this);
    if (!s)
        return 0;
    // Computed on first need and kept in the record, so every metrics object using that record
    // shares the result.
    if (s.record->actual.minLeftBearing == VFontDef::NotComputed)
        computeMinimumBearings(s, &s.record->actual);
    return s.record->actual.minLeftBearing;
}

int VFontMetrics::minRightBearing() const
{
    const Source s = VFontMetricsAccess::source(*this);
    if (!s)
        return 0;
    if (s.record->actual.minRightBearing == VFontDef::NotComputed)
        computeMinimumBearings(s, &s.record->actual);
    return s.record->actual.minRightBearing;
}

// The origin is the left end of the baseline. Ascent 12 and descent 3 give rows -12 to 2, which
// are 15 in all. Empty text has no width but keeps the full height.
VRect VFontMetrics::boundingRect(const VString& text, int len) const
{
    len = clampedLength(text, len);
    const Source s = VFontMetricsAccess::source(*this);
    if (!s)
        return VRect(0, 0, 0, 0);
    const int w = width(text, len);
    int lb = 0;
    int rb = 0;
    if (len > 0) {
        const VChar* chars = text.unicode();
        lb = bearing(s, chars[0], true);
        // The sign is turned because a negative right bearing sticks out past the end: a bearing
        // of -2 on text 30 wide puts the right edge at 2 + 30 - 1 = 31.
        rb = -bearing(s, chars[len - 1], false);
        if (len > 1) {
            // The second character can reach further left than the first: after a first one 10
            // wide, a left bearing of -12 starts at -2. The next line does the same for the last
            // two characters on the right.
            lb = vMin(lb, width(chars[0]) + bearing(s, chars[1], true));
            rb = vMax(rb, -(width(chars[len - 1]) + bearing(s, chars[len - 2], false)));
        }
    }
    VRect r;
    r.setCoords(lb, -int(s.tm.tmAscent), rb + w - 1, int(s.tm.tmDescent) - 1);
    return r;
}

int VFontMetrics::lineWidth() const
{
    const Source s = VFontMetricsAccess::source(*this);
    return s ? s.record->lineWidth : 0;
}
