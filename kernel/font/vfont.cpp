#include "vfont_p.h"

VFont::VFont()
    : d(new Data)
{
}

VFont::VFont(const VString& family, int pointSize, int weight, bool italic)
    : d(new Data)
{
    d->family = family;
    d->pointSize = short(pointSize * 10);
    d->weight = uchar(weight);
    d->italic = italic;
}

VFont::VFont(const VFont& font)
    : d(font.d)
{
    ++d->count;
}

VFont& VFont::operator=(const VFont& font)
{
    ++font.d->count;
    this->~VFont();
    d = font.d;
    return *this;
}

VFont::~VFont()
{
    if (--d->count != 0)
        return;
    if (d->handle)
        velto_release_font_handle(d->handle);
    delete d;
}

VString VFont::family() const
{
    return d->family;
}

int VFont::pointSize() const
{
    return d->pointSize / 10;
}

int VFont::weight() const
{
    return d->weight;
}

bool VFont::italic() const
{
    return d->italic;
}

bool VFont::operator==(const VFont& font) const
{
    return d == font.d || (d->family == font.d->family && d->pointSize == font.d->pointSize &&
                           d->weight == font.d->weight && d->italic == font.d->italic);
}
