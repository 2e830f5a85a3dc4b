/*
 * Holds the part of font metrics that needs no Windows calls: which font an object measures, and
 * the layout of formatted text. Like font info, an object either keeps a loaded record with its
 * generation or follows a painter through the list of bound objects. Formatted text is measured by
 * running the text formatter without drawing, and size() builds on that rectangle.
 */
#include <vfontmetrics.h>

#include <vpainter.h>

#include "../paint/vpainter_p.h"
#include "vfont_p.h"

VFontMetrics::VFontMetrics(const VFont& font)
    : m_record(nullptr)
    , m_painter(nullptr)
    , m_flags((font.underline() ? Underline : 0) | (font.strikeOut() ? StrikeOut : 0))
    , m_generation(0)
{
    // Loads the font, so that there is a record to fetch.
    font.handle();
    m_record = VFontAccess::record(font);
    m_generation = velto_font_generation();
}

VFontMetrics::VFontMetrics(const VPainter* painter) : m_record(nullptr), m_painter(painter), m_flags(0), m_generation(0)
{
    // Only a warning: construction goes on, and the object is bound all the same.
    if (!velto_painter_is_active(painter))
        vWarning("VFontMetrics: Get font metrics between VPainter::begin() and VPainter::end()");
    const VFont font = velto_painter_font(painter);
    font.handle();
    m_record = VFontAccess::record(font);
    m_generation = velto_font_generation();
    bind();
}

VFontMetrics::VFontMetrics(const VFontMetrics& fm)
    : m_record(fm.m_record)
    , m_painter(fm.m_painter)
    , m_flags(fm.m_flags)
    , m_generation(fm.m_generation)
{
    if (bound())
        bind();
}

// Unbinds while the old painter is still set and binds after copying, so the list always matches
// the object's state.
VFontMetrics& VFontMetrics::operator=(const VFontMetrics& fm)
{
    if (this == &fm)
        return *this;
    if (bound())
        unbind();
    m_record = fm.m_record;
    m_painter = fm.m_painter;
    m_flags = fm.m_flags;
    m_generation = fm.m_generation;
    if (bound())
        bind();
    return *this;
}

VFontMetrics::~VFontMetrics()
{
    if (bound())
        unbind();
}

void VFontMetrics::bind() { VPainterBoundList<VFontMetrics>::add(this); }

void VFontMetrics::unbind()
{
    if (!VPainterBoundList<VFontMetrics>::remove(this))
        vWarning("VFontMetrics::~VFontMetrics: Internal error");
}

void VFontMetrics::reset(const VPainter* painter)
{
    VPainterBoundList<VFontMetrics>::removeBoundTo(painter, [](VFontMetrics* object, const VPainter* p) {
        if (object->m_painter != p)
            return false;
        // From here on the object measures with the record it took at construction.
        object->m_painter = nullptr;
        return true;
    });
}

// A third of the line width, rounded, but at least one pixel: a width of 5 gives 13 / 6 = 2, and a
// width of 1 gives 5 / 6 = 0, raised to 1.
int VFontMetrics::underlinePos() const { return vMax((2 * lineWidth() + 3) / 6, 1); }

VRect VFontMetrics::boundingRect(VChar ch) const { return boundingRect(VString(&ch, 1), 1); }

VRect VFontMetrics::boundingRect(int x, int y, int w, int h, int flags, const VString& text, int len, int tabStops,
                                 int* tabArray, char** internal) const
{
    if (len < 0 || len > int(text.length()))
        len = int(text.length());
    int tabArrayLength = 0;
    // The caller's tab array ends with a 0, so a tab stop at 0 cannot be expressed.
    while (tabArray && tabArray[tabArrayLength])
        ++tabArrayLength;
    VRect r;
    // Starts as an empty rectangle, its right and bottom edges one less than its left and top.
    r.setCoords(0, 0, -1, -1);
    velto_format_text(*this, x, y, w, h, flags | DontPrint, text, len, &r, tabStops, tabArray, tabArrayLength, internal,
                      nullptr);
    return r;
}

VSize VFontMetrics::size(int flags, const VString& text, int len, int tabStops, int* tabArray, char** internal) const
{
    const VRect r = boundingRect(0, 0, 1, 1, flags, text, len, tabStops, tabArray, internal);
    // The edges are inclusive: left 0 and right 9 make a width of 10.
    return VSize(r.right() - r.left() + 1, r.bottom() - r.top() + 1);
}
