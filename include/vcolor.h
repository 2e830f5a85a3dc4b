#ifndef VCOLOR_H
#define VCOLOR_H

#include <vglobal.h>

class VString;

/// A packed colour 0xAARRGGBB; colour operations use the low 24 bits.
using VRgb = uint;

constexpr int vRed(VRgb rgb) { return int((rgb >> 16) & 0xff); }
constexpr int vGreen(VRgb rgb) { return int((rgb >> 8) & 0xff); }
constexpr int vBlue(VRgb rgb) { return int(rgb & 0xff); }
constexpr int vAlpha(VRgb rgb) { return int((rgb >> 24) & 0xff); }
constexpr VRgb vRgb(int r, int g, int b) { return (uint(r & 0xff) << 16) | (uint(g & 0xff) << 8) | uint(b & 0xff); }
constexpr VRgb vRgba(int r, int g, int b, int a) { return (uint(a & 0xff) << 24) | vRgb(r, g, b); }
/// The grey level (11 red + 16 green + 5 blue) / 32.
constexpr int vGray(int r, int g, int b) { return (r * 11 + g * 16 + b * 5) / 32; }
constexpr int vGray(VRgb rgb) { return vGray(vRed(rgb), vGreen(rgb), vBlue(rgb)); }

/// A colour: an RGB value and the device pixel that drawing uses, computed on first use.
/// The default colour is invalid.
class VColor {
public:
    /// How the three numbers of VColor(int, int, int, Spec) are read.
    enum Spec { Rgb, Hsv };

    constexpr VColor() = default;
    constexpr VColor(int r, int g, int b) { setRgb(r, g, b); }
    /// A \a pixel of 0xFFFFFFFF means "compute it"; any other pixel is taken as given ("direct").
    constexpr VColor(VRgb rgb, uint pixel) : m_pixel(pixel), m_rgb((rgb & RgbMask) | DirectFlag)
    {
        if (pixel == 0xffffffff) {
            m_pixel = 0;
            m_rgb = (rgb & RgbMask) | DirtyFlag;
        }
    }
    VColor(int x, int y, int z, Spec spec);
    /// A "#rgb", "#rrggbb", "#rrrgggbbb" or "#rrrrggggbbbb" value, or a name of the X Window System
    /// colour database without blanks, in any case. Unknown names give an invalid colour.
    VColor(const VString& name);
    VColor(const char* name);

    constexpr bool isValid() const { return (m_rgb & InvalidFlag) == 0; }

    /// The packed 0xRRGGBB value.
    constexpr VRgb rgb() const { return m_rgb & RgbMask; }
    void rgb(int* r, int* g, int* b) const;
    constexpr int red() const { return vRed(m_rgb); }
    constexpr int green() const { return vGreen(m_rgb); }
    constexpr int blue() const { return vBlue(m_rgb); }

    /// Out-of-range components warn and are cut to their low 8 bits.
    constexpr void setRgb(int r, int g, int b)
    {
        if ((r | g | b) & ~0xff)
            warnRgbOutOfRange();
        setRgb(vRgb(r, g, b));
    }
    constexpr void setRgb(VRgb rgb)
    {
        m_rgb = (rgb & RgbMask) | DirtyFlag;
        m_pixel = 0;
    }

    /// Hue 0-359 (-1 for greys), saturation and value 0-255.
    void hsv(int* h, int* s, int* v) const;
    /// Out-of-range values warn and change nothing.
    void setHsv(int h, int s, int v);

    /// A lighter colour: \a factor 150 gives 50% more brightness. Below 100 it darkens.
    VColor light(int factor = 150) const;
    /// A darker colour: \a factor 300 gives a third of the brightness. Below 100 it lightens.
    VColor dark(int factor = 200) const;

    void setNamedColor(const VString& name);
    /// Looks \a name up in the colour database; needs the colour system (the application) to exist.
    void setSystemNamedColor(const VString& name);

    /// The device pixel (a Windows COLORREF), computing it first when needed.
    uint pixel() const;
    /// Computes and stores the device pixel. An invalid colour, or any colour while no application
    /// exists, becomes a valid black with pixel 0.
    uint alloc();

    bool operator==(const VColor& c) const;
    bool operator!=(const VColor& c) const { return !(*this == c); }

    /// Called by the platform start-up and shut-down: colours are computed and looked up only between them.
    static void initialize();
    static void cleanup();
    static bool isInitialized();

private:
    friend constexpr VColor velto_bitmap_color(VRgb rgb, uint pixel);
    static void warnRgbOutOfRange();

    static constexpr uint RgbMask = 0x00ffffff;
    static constexpr uint DirtyFlag = 0x80000000;
    static constexpr uint InvalidFlag = 0x40000000;
    static constexpr uint DirectFlag = 0x20000000;

    uint m_pixel = 0;
    uint m_rgb = InvalidFlag;
};

/// A colour with a given pixel and no flags: what monochrome bitmaps clear and draw with.
constexpr VColor velto_bitmap_color(VRgb rgb, uint pixel)
{
    VColor c;
    c.m_rgb = rgb & VColor::RgbMask;
    c.m_pixel = pixel;
    return c;
}

/// The colours that clear (0) and draw (1) on monochrome bitmaps and masks.
inline constexpr VColor color0 = velto_bitmap_color(0xffffff, 0xffffff);
inline constexpr VColor color1 = velto_bitmap_color(0x000000, 0);
inline constexpr VColor black = VColor(0, 0, 0);
inline constexpr VColor white = VColor(255, 255, 255);
inline constexpr VColor darkGray = VColor(128, 128, 128);
inline constexpr VColor gray = VColor(160, 160, 164);
inline constexpr VColor lightGray = VColor(192, 192, 192);
inline constexpr VColor red = VColor(255, 0, 0);
inline constexpr VColor green = VColor(0, 255, 0);
inline constexpr VColor blue = VColor(0, 0, 255);
inline constexpr VColor cyan = VColor(0, 255, 255);
inline constexpr VColor magenta = VColor(255, 0, 255);
inline constexpr VColor yellow = VColor(255, 255, 0);
inline constexpr VColor darkRed = VColor(128, 0, 0);
inline constexpr VColor darkGreen = VColor(0, 128, 0);
inline constexpr VColor darkBlue = VColor(0, 0, 128);
inline constexpr VColor darkCyan = VColor(0, 128, 128);
inline constexpr VColor darkMagenta = VColor(128, 0, 128);
inline constexpr VColor darkYellow = VColor(128, 128, 0);

#endif
