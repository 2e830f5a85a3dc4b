/*
 * Converts colours between RGB, HSV and names, and derives the Windows pixel value from the RGB
 * value. HSV arithmetic is all in integers, and making a colour lighter or darker goes through HSV
 * and back. Looking up a name leaves the colour dirty, and its pixel is worked out later by
 * alloc() or pixel(). Name lookup and pixel values depend on one shared flag, so initialize() has
 * to run before either is used.
 */
#include <vcolor.h>

#include <vchar.h>
#include <vcstring.h>
#include <vstring.h>

#include "vcolor_p.h"

#include <cstdlib>

namespace {

bool colorSystemInitialized = false;

// Red goes into the lowest byte, the reverse of the packed RGB order: 0x123456 becomes 0x563412.
constexpr uint colorRefOf(VRgb rgb) { return uint(vRed(rgb)) | uint(vGreen(rgb)) << 8 | uint(vBlue(rgb)) << 16; }

int hexDigitValue(VChar c)
{
    const int decimal = c.digitValue();
    if (decimal >= 0)
        return decimal;
    const ushort code = c.code();
    if (code >= 'a' && code <= 'f')
        return code - 'a' + 10;
    if (code >= 'A' && code <= 'F')
        return code - 'A' + 10;
    // A character that is no hexadecimal digit counts as 0, so a malformed component gives a
    // colour instead of an error.
    return 0;
}

// The value of the two hexadecimal digits at \a position, or of one digit times 16 when \a single.
int hexComponent(const VString& name, int position, bool single)
{
    const VChar* text = name.unicode();
    if (single)
        return hexDigitValue(text[position]) * 16;
    return hexDigitValue(text[position]) * 16 + hexDigitValue(text[position + 1]);
}

// bsearch passes the key first and the table entry second, so the two arguments have different
// types and cannot be swapped.
int compareColorNames(const void* key, const void* entry)
{
    return vstricmp(static_cast<const char*>(key), static_cast<const VColorName*>(entry)->name);
}

} // namespace

VColor::VColor(int x, int y, int z, Spec spec)
{
    if (spec == Hsv)
        setHsv(x, y, z);
    else
        setRgb(x, y, z);
}

VColor::VColor(const VString& name) { setNamedColor(name); }

VColor::VColor(const char* name) { setNamedColor(VString(name)); }

void VColor::warnRgbOutOfRange() { vWarning("VColor::setRgb: RGB parameter(s) out of range"); }

void VColor::rgb(int* r, int* g, int* b) const
{
    *r = red();
    *g = green();
    *b = blue();
}

// Adding half the divisor before each division rounds to the nearest integer. For (200, 100, 50)
// delta is 150, so s = 76700 / 400 = 191, h = 6150 / 300 = 20 and v = 200.
void VColor::hsv(int* h, int* s, int* v) const
{
    enum Channel { RedChannel, GreenChannel, BlueChannel };
    const int r = red();
    const int g = green();
    const int b = blue();

    int max = r;
    Channel channel = RedChannel;
    // The strict comparisons settle ties in favour of red, then green, so equal maxima give one
    // defined hue sector.
    if (g > max) {
        max = g;
        channel = GreenChannel;
    }
    if (b > max) {
        max = b;
        channel = BlueChannel;
    }
    const int min = vMin(r, vMin(g, b));
    const int delta = max - min;

    *v = max;
    *s = max == 0 ? 0 : (510 * delta + max) / (2 * max);
    // A saturation of 0 means a delta of 0, since any larger delta rounds to at least 1. Returning
    // here with hue -1 for grey also keeps the divisor below from being 0.
    if (*s == 0) {
        *h = -1;
        return;
    }
    const int d = 2 * delta;
    switch (channel) {
    case RedChannel:
        *h = g >= b ? ((g - b) * 120 + delta) / d : ((delta + g - b) * 120 + delta) / d + 300;
        break;
    case GreenChannel:
        *h = r >= b ? ((delta + b - r) * 120 + delta) / d + 60 : ((b - r) * 120 + delta) / d + 120;
        break;
    case BlueChannel:
        *h = g >= r ? ((delta + r - g) * 120 + delta) / d + 180 : ((r - g) * 120 + delta) / d + 240;
        break;
    }
}

void VColor::setHsv(int h, int s, int v)
{
    // The casts to uint turn negative values into huge ones, so one comparison checks both ends of
    // 0 to 255. On failure the colour stays unchanged.
    if (h < -1 || uint(s) > 255 || uint(v) > 255) {
        vWarning("VColor::setHsv: HSV parameters out of range");
        return;
    }
    if (s == 0 || h == -1) {
        setRgb(v, v, v);
        return;
    }
    h %= 360;
    const int sextant = h / 60;
    const int f = h % 60;
    // With 15300 = 255 * 60, these are rounded fractions of v. For h = 20, s = 191, v = 200 the
    // sextant is 0 and f is 20, giving p = 50 and t = 100, so the colour is (200, 100, 50).
    const int p = (2 * v * (255 - s) + 255) / 510;
    const int q = (2 * v * (15300 - s * f) + 15300) / 30600;
    const int t = (2 * v * (15300 - s * (60 - f)) + 15300) / 30600;
    switch (sextant) {
    case 0:
        setRgb(v, t, p);
        break;
    case 1:
        setRgb(q, v, p);
        break;
    case 2:
        setRgb(p, v, t);
        break;
    case 3:
        setRgb(p, q, v);
        break;
    case 4:
        setRgb(t, p, v);
        break;
    default:
        setRgb(v, p, q);
        break;
    }
}

VColor VColor::light(int factor) const
{
    if (factor <= 0)
        return *this;
    // A factor from 1 to 99 inverts to at least 101, so light() and dark() cannot call each other
    // endlessly.
    if (factor < 100)
        return dark(10000 / factor);
    int h, s, v;
    hsv(&h, &s, &v);
    // In 64 bits: a large factor saturates the value instead of overflowing it.
    const VInt64 value = VInt64(factor) * v / 100;
    v = int(vMin<VInt64>(value, 255));
    // What v cannot take is removed from the saturation, moving the colour towards white: v = 200
    // at factor 150 gives 300, so v becomes 255 and s drops by 45.
    if (value > 255)
        s = int(vMax<VInt64>(0, s - (value - 255)));
    VColor c;
    c.setHsv(h, s, v);
    return c;
}

VColor VColor::dark(int factor) const
{
    if (factor <= 0)
        return *this;
    if (factor < 100)
        return light(10000 / factor);
    int h, s, v;
    hsv(&h, &s, &v);
    v = v * 100 / factor;
    VColor c;
    c.setHsv(h, s, v);
    return c;
}

void VColor::setNamedColor(const VString& name)
{
    if (name.isEmpty()) {
        setRgb(0, 0, 0);
        return;
    }
    if (name.unicode()[0] != VChar('#')) {
        setSystemNamedColor(name);
        return;
    }
    // The first digits of each component count; "#rgb" has one digit each, scaled by 16.
    int step;
    switch (name.length()) {
    case 4:
        step = 1;
        break;
    case 7:
        step = 2;
        break;
    case 10:
        step = 3;
        break;
    case 13:
        step = 4;
        break;
    default:
        setRgb(0, 0, 0);
        return;
    }
    const bool single = step == 1;
    // "#f80" gives (240, 128, 0). "#123456789" has three digits per component and reads 0x12, 0x45
    // and 0x78, ignoring the third digit of each.
    setRgb(hexComponent(name, 1, single), hexComponent(name, 1 + step, single),
           hexComponent(name, 1 + 2 * step, single));
}

void VColor::setSystemNamedColor(const VString& name)
{
    if (!colorSystemInitialized) {
        vWarning("VColor::setSystemNamedColor: Cannot perform this operation because VApplication does not exist");
        // Without the colour system alloc() resets the colour to 0 with no flags.
        alloc();
        return;
    }
    // The binary search needs the table sorted in the case-insensitive order that
    // compareColorNames uses; an entry out of place could be missed.
    const auto* found = static_cast<const VColorName*>(std::bsearch(
        name.toLatin1(), velto_color_names, velto_color_name_count, sizeof(VColorName), compareColorNames));
    m_rgb = (found ? found->rgb : InvalidFlag) | DirtyFlag;
    m_pixel = 0;
}

uint VColor::pixel() const
{
    if ((m_rgb & DirtyFlag) == 0)
        return m_pixel;
    // This method is const, so the work is done on a copy: the colour itself stays dirty and the
    // pixel is computed again on each call.
    return VColor(*this).alloc();
}

uint VColor::alloc()
{
    if (!isValid() || !colorSystemInitialized) {
        m_rgb = 0;
        m_pixel = 0;
        return 0;
    }
    m_rgb &= RgbMask;
    m_pixel = colorRefOf(m_rgb);
    return m_pixel;
}

bool VColor::operator==(const VColor& c) const
{
    if (((m_rgb ^ c.m_rgb) & InvalidFlag) != 0 || rgb() != c.rgb())
        return false;
    const bool direct = (m_rgb & DirectFlag) != 0;
    const bool otherDirect = (c.m_rgb & DirectFlag) != 0;
    if (direct != otherDirect)
        return false;
    // The stored pixel matters only when both colours are direct; for others it may be stale or
    // not yet computed.
    return !direct || m_pixel == c.m_pixel;
}

void VColor::initialize() { colorSystemInitialized = true; }

void VColor::cleanup() { colorSystemInitialized = false; }

bool VColor::isInitialized() { return colorSystemInitialized; }
