#include <doctest.h>
#include <vcolor.h>
#include <vstring.h>

#include "vtest.h"

namespace {

// Named colours and pixels exist only while the colour system is up, as under an application.
struct ColorSystem {
    ColorSystem() { VColor::initialize(); }
    ~ColorSystem() { VColor::cleanup(); }
};

void checkRgb(const VColor& c, int r, int g, int b)
{
    CHECK(c.red() == r);
    CHECK(c.green() == g);
    CHECK(c.blue() == b);
}

} // namespace

TEST_CASE("colours are parsed from hexadecimal forms and database names")
{
    const ColorSystem colors;
    checkRgb(VColor("#123456789"), 0x12, 0x45, 0x78);
    checkRgb(VColor("#fff"), 240, 240, 240);
    checkRgb(VColor("#0a0B0c"), 10, 11, 12);
    checkRgb(VColor("#123412341234"), 0x12, 0x12, 0x12);
    CHECK(VColor("#12345").rgb() == 0);
    CHECK(VColor("#12345").isValid());
    CHECK(VColor("").rgb() == 0);

    checkRgb(VColor("LightGreen"), 144, 238, 144);
    checkRgb(VColor("lightgreen"), 144, 238, 144);
    checkRgb(VColor(VString("gray100")), 255, 255, 255);
    CHECK_FALSE(VColor("light green").isValid());
    CHECK_FALSE(VColor("nosuchcolour").isValid());
}

TEST_CASE("a colour name cannot be looked up without the colour system")
{
    const vtest::ExpectWarning warning(
        "VColor::setSystemNamedColor: Cannot perform this operation because VApplication does not exist");
    const VColor c("red");
    CHECK(c.isValid());
    CHECK(c.rgb() == 0);
}

TEST_CASE("RGB components out of range warn and keep their low 8 bits")
{
    const vtest::ExpectWarning warning("VColor::setRgb: RGB parameter(s) out of range");
    checkRgb(VColor(300, 0, 0), 44, 0, 0);
}

TEST_CASE("colours convert to and from HSV")
{
    struct Case {
        int r, g, b, h, s, v;
    };
    const Case cases[] = {
        {255, 0, 0, 0, 255, 255},   {128, 128, 128, -1, 0, 128}, {100, 50, 0, 30, 255, 100},
        {0, 0, 255, 240, 255, 255}, {0, 255, 0, 120, 255, 255},
    };
    for (const Case& c : cases) {
        CAPTURE(c.r);
        CAPTURE(c.g);
        CAPTURE(c.b);
        int h, s, v;
        VColor(c.r, c.g, c.b).hsv(&h, &s, &v);
        CHECK(h == c.h);
        CHECK(s == c.s);
        CHECK(v == c.v);
        checkRgb(VColor(c.h, c.s, c.v, VColor::Hsv), c.r, c.g, c.b);
    }

    const vtest::ExpectWarning warning("VColor::setHsv: HSV parameters out of range");
    VColor unchanged(1, 2, 3);
    unchanged.setHsv(10, 256, 0);
    checkRgb(unchanged, 1, 2, 3);
}

TEST_CASE("lighter and darker shades scale the value")
{
    const VColor brown(100, 50, 0);
    checkRgb(brown.light(150), 150, 75, 0);
    checkRgb(brown.dark(200), 50, 25, 0);
    checkRgb(brown.light(50), 50, 25, 0);
    CHECK(brown.light(0) == brown);
    // A huge factor saturates instead of overflowing.
    checkRgb(brown.light(INT_MAX), 255, 255, 255);
}

TEST_CASE("pixels are COLORREF values computed on first use")
{
    {
        const ColorSystem colors;
        VColor c(1, 2, 3);
        CHECK(c.pixel() == 0x030201u);
        CHECK(c.alloc() == 0x030201u);
        CHECK(red.pixel() == 0x0000ffu);
        CHECK(color0.pixel() == 0xffffffu);
        CHECK(color1.pixel() == 0u);
    }
    VColor outside(1, 2, 3);
    CHECK(outside.alloc() == 0);
    CHECK(outside.isValid());
    CHECK(outside.rgb() == 0);
}

TEST_CASE("a direct colour equals only direct colours of the same pixel")
{
    const VColor direct(0x102030, 7);
    const VColor computed(0x102030, 0xffffffff);
    CHECK(direct.pixel() == 7);
    CHECK(direct != computed);
    CHECK(direct == VColor(0x102030, 7));
    CHECK(direct != VColor(0x102030, 8));
    CHECK(computed == VColor(0x10, 0x20, 0x30));
    CHECK(VColor() == VColor());
    CHECK(VColor() != black);
    CHECK(vGray(0xffffff) == 255);
    CHECK(vGray(0x00ff00) == 127);
}
