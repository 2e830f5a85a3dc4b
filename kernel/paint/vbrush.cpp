/*
 * Implements a brush as a handle to reference-counted data that copies share until one of them is
 * changed. Copying and destroying only move the count; the setters first call detach(), so a
 * change never shows in another brush. The last handle to let go deletes the data, and with it the
 * pattern pixmap.
 */
#include <vbrush.h>
#include <vpixmap.h>

#include <memory>

struct VBrush::Data {
    int count = 1;
    BrushStyle style = NoBrush;
    VColor color;
    VPixmap* pixmap = nullptr; // owned; only with CustomPattern

    ~Data() { delete pixmap; }
};

VBrush::VBrush() : VBrush(black, NoBrush) {}

VBrush::VBrush(const VColor& color, BrushStyle style) : d(new Data)
{
    V_CHECK_PTR(d);
    d->style = style;
    d->color = color;
}

VBrush::VBrush(const VColor& color, const VPixmap& pixmap) : VBrush(color, CustomPattern) { setPixmap(pixmap); }

VBrush::VBrush(const VBrush& brush) : d(brush.d) { ++d->count; }

VBrush& VBrush::operator=(const VBrush& brush)
{
    // Counting the new data up before the old down keeps self-assignment alive: a count of 1 goes
    // to 2 and back to 1, never 0.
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
    // A pattern brush without its pattern copies as its style alone.
    if (d->style == CustomPattern && d->pixmap)
        *this = VBrush(d->color, *d->pixmap);
    else
        *this = VBrush(d->color, d->style);
}

VPixmap* VBrush::pixmap() const { return d->pixmap; }

void VBrush::setPixmap(const VPixmap& pixmap)
{
    detach();
    // Copy before letting the old pattern go: it may be the pixmap given.
    std::unique_ptr<VPixmap> pattern;
    if (!pixmap.isNull()) {
        pattern = std::make_unique<VPixmap>(pixmap);
        if (pattern->optimization() == VPixmap::MemoryOptim)
            pattern->setOptimization(VPixmap::NormalOptim);
    }
    delete d->pixmap;
    d->pixmap = pattern.release();
    // A null pixmap leaves no pattern, and the style then becomes NoBrush even if the constructor
    // had set CustomPattern.
    d->style = d->pixmap ? CustomPattern : NoBrush;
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
    // Patterns compare by pointer: copies sharing data are equal, but two brushes built separately
    // from one pixmap are not.
    return d == brush.d || (d->style == brush.d->style && d->color == brush.d->color && d->pixmap == brush.d->pixmap);
}

const uchar* velto_dense_pattern(BrushStyle style)
{
    static const uchar patterns[][8] = {
        {0x00, 0x44, 0x00, 0x00, 0x00, 0x44, 0x00, 0x00}, {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},
        {0xaa, 0x44, 0xaa, 0x11, 0xaa, 0x44, 0xaa, 0x11}, {0x55, 0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55, 0xaa},
        {0x55, 0xbb, 0x55, 0xee, 0x55, 0xbb, 0x55, 0xee}, {0x77, 0xff, 0xdd, 0xff, 0x77, 0xff, 0xdd, 0xff},
        {0xff, 0xbb, 0xff, 0xff, 0xff, 0xbb, 0xff, 0xff},
    };
    // The range check guards the table index. The result points to eight static bytes that the
    // caller must not free.
    if (style < Dense1Pattern || style > Dense7Pattern)
        return nullptr;
    return patterns[style - Dense1Pattern];
}
