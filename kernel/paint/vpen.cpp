/*
 * Implements a pen as a handle to reference-counted data holding width, colour and one word that
 * packs line style, cap and join. Copies share the data, and each setter calls detach before it
 * writes, so other pens keep their values.
 */
#include <vpen.h>

namespace {

// The three masks do not overlap, and the enum values are stored unshifted: a word of 0x52 splits
// into style 0x02, cap 0x10 and join 0x40.
constexpr int PenStyleMask = 0x0f;
constexpr int CapStyleMask = 0x30;
constexpr int JoinStyleMask = 0xc0;

} // namespace

struct VPen::Data {
    int count = 1;
    uint width = 0;
    VColor color;
    ushort styleWord = SolidLine;

    PenStyle style() const { return PenStyle(styleWord & PenStyleMask); }
};

VPen::VPen() : VPen(black, 0, SolidLine) {}

VPen::VPen(PenStyle style) : VPen(black, 0, style) {}

VPen::VPen(const VColor& color, uint width, PenStyle style) : VPen(color, width, style, FlatCap, MiterJoin) {}

VPen::VPen(const VColor& color, uint width, PenStyle style, PenCapStyle cap, PenJoinStyle join) : d(new Data)
{
    V_CHECK_PTR(d);
    d->width = width;
    d->color = color;
    // Only the style is masked, so cap and join must carry no bits outside their own masks.
    d->styleWord = ushort((style & PenStyleMask) | cap | join);
}

VPen::VPen(const VPen& pen) : d(pen.d) { ++d->count; }

VPen& VPen::operator=(const VPen& pen)
{
    // Incrementing first keeps the data alive when a pen is assigned to itself.
    ++pen.d->count;
    if (--d->count == 0)
        delete d;
    d = pen.d;
    return *this;
}

VPen::~VPen()
{
    if (--d->count == 0)
        delete d;
}

void VPen::detach()
{
    // A sole owner writes in place. Otherwise the assignment below takes over a fresh Data, whose
    // count returns to 1 when the temporary pen dies.
    if (d->count == 1)
        return;
    *this = VPen(d->color, d->width, d->style(), capStyle(), joinStyle());
}

PenStyle VPen::style() const { return d->style(); }

void VPen::setStyle(PenStyle style)
{
    detach();
    d->styleWord = ushort((d->styleWord & ~PenStyleMask) | (style & PenStyleMask));
}

uint VPen::width() const { return d->width; }

void VPen::setWidth(uint width)
{
    detach();
    d->width = width;
}

const VColor& VPen::color() const { return d->color; }

void VPen::setColor(const VColor& color)
{
    detach();
    d->color = color;
}

PenCapStyle VPen::capStyle() const { return PenCapStyle(d->styleWord & CapStyleMask); }

void VPen::setCapStyle(PenCapStyle cap)
{
    detach();
    d->styleWord = ushort((d->styleWord & ~CapStyleMask) | cap);
}

PenJoinStyle VPen::joinStyle() const { return PenJoinStyle(d->styleWord & JoinStyleMask); }

void VPen::setJoinStyle(PenJoinStyle join)
{
    detach();
    d->styleWord = ushort((d->styleWord & ~JoinStyleMask) | join);
}

bool VPen::operator==(const VPen& pen) const
{
    // Pens sharing one Data are equal without comparing fields.
    return d == pen.d || (d->styleWord == pen.d->styleWord && d->width == pen.d->width && d->color == pen.d->color);
}
