#include <vbrush.h>

struct VBrush::Data {
    int count = 1;
    BrushStyle style = NoBrush;
    VColor color;
};

VBrush::VBrush() : VBrush(black, NoBrush) {}

VBrush::VBrush(const VColor& color, BrushStyle style) : d(new Data)
{
    V_CHECK_PTR(d);
    d->style = style;
    d->color = color;
}

VBrush::VBrush(const VBrush& brush) : d(brush.d) { ++d->count; }

VBrush& VBrush::operator=(const VBrush& brush)
{
    ++brush.d->count;
    if (--d->count == 0)
        delete d;
    d = brush.d;
    return *this;
}

VBrush::~VBrush()
{
    if (--d->count == 0)
        delete d;
}

void VBrush::detach()
{
    if (d->count == 1)
        return;
    *this = VBrush(d->color, d->style);
}

BrushStyle VBrush::style() const { return d->style; }

void VBrush::setStyle(BrushStyle style)
{
    detach();
    d->style = style;
}

const VColor& VBrush::color() const { return d->color; }

void VBrush::setColor(const VColor& color)
{
    detach();
    d->color = color;
}

bool VBrush::operator==(const VBrush& brush) const
{
    return d == brush.d || (d->style == brush.d->style && d->color == brush.d->color);
}

const uchar* velto_dense_pattern(BrushStyle style)
{
    static const uchar patterns[][8] = {
        {0x00, 0x44, 0x00, 0x00, 0x00, 0x44, 0x00, 0x00}, {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},
        {0xaa, 0x44, 0xaa, 0x11, 0xaa, 0x44, 0xaa, 0x11}, {0x55, 0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55, 0xaa},
        {0x55, 0xbb, 0x55, 0xee, 0x55, 0xbb, 0x55, 0xee}, {0x77, 0xff, 0xdd, 0xff, 0x77, 0xff, 0xdd, 0xff},
        {0xff, 0xbb, 0xff, 0xff, 0xff, 0xbb, 0xff, 0xff},
    };
    if (style < Dense1Pattern || style > Dense7Pattern)
        return nullptr;
    return patterns[style - Dense1Pattern];
}
