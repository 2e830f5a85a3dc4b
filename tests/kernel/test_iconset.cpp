/*
 * Checks which pictures an icon set returns for each size and mode, and how it makes the ones it
 * was not given. Missing pictures are made on request from what is there, so the order of pixmap
 * calls can change a result, and several tests rely on that. The last two tests go down to single
 * pixels and mask bits of disabled pictures. Each test declares its PaintSystem first, so that it
 * outlives the pixmaps and icon sets created after it.
 */
#include <doctest.h>
#include <vapplication.h>
#include <vbitmap.h>
#include <viconset.h>
#include <vimage.h>
#include <vpalette.h>

#include "paintsurface.h"
#include "vtest.h"

namespace {

VPixmap square(int side, const VColor& color)
{
    VPixmap pm(side, side);
    pm.fill(color);
    return pm;
}

// The colour of a pixel, without the alpha byte.
VRgb pixelOf(const VPixmap& pm, int x, int y)
{
    // Conversion to 32 bits lets a line be read as an array of VRgb, whatever depth the pixmap
    // had.
    const VImage image = pm.convertToImage().convertDepth(32);
    return reinterpret_cast<const VRgb*>(image.scanLine(y))[x] & 0xffffffu;
}

// Reads the leftmost pixel from the top bit of a byte. For x = 12 that is byte 1, shifted right by
// 3.
bool maskBit(const VBitmap& mask, int x, int y)
{
    const VImage image = mask.convertToImage();
    return (image.scanLine(y)[x >> 3] >> (7 - (x & 7))) & 1;
}

} // namespace

TEST_CASE("icon sets make the other size by scaling and keep what was given")
{
    const PaintSystem system;
    // No size is named here, so the set judges by the picture: 16 pixels count as small, while 32
    // below count as large.
    const VIconSet small(square(16, VColor(200, 0, 0)));
    CHECK(small.pixmap(VIconSet::Small, VIconSet::Normal).size() == VSize(16, 16));
    // Small to large scales by 3/2: 16 becomes 24.
    CHECK(small.pixmap(VIconSet::Large, VIconSet::Normal).size() == VSize(24, 24));
    CHECK(small.pixmap(VIconSet::Large, VIconSet::Normal).mask() != nullptr);
    CHECK(small.pixmap().size() == VSize(16, 16));

    const VIconSet large(square(32, VColor(0, 0, 200)));
    // Large to small scales by 2/3, and 32 * 2 / 3 truncates to 21.
    CHECK(large.pixmap(VIconSet::Small, VIconSet::Normal).size() == VSize(21, 21));
    CHECK(large.pixmap(VIconSet::Large, VIconSet::Active).size() == VSize(32, 32));

    // The disabled picture is embossed, one pixel larger, with a mask.
    const VIconSet big(square(24, VColor(0, 120, 0)), VIconSet::Large);
    const VPixmap disabled = big.pixmap(VIconSet::Large, VIconSet::Disabled);
    CHECK(disabled.size() == VSize(25, 25));
    CHECK(disabled.mask() != nullptr);

    {
        const vtest::ExpectWarning warning("ASSERT: \"pm\"");
        // A mode outside the enumeration is reported and answered with a null pixmap.
        CHECK(small.pixmap(VIconSet::Small, VIconSet::Mode(7)).isNull());
    }
    CHECK(VIconSet().isNull());
    CHECK(VIconSet().pixmap(VIconSet::Small, VIconSet::Normal).isNull());
}

TEST_CASE("an icon set given only a disabled picture makes no normal one from nothing")
{
    const PaintSystem system;
    VIconSet set;
    set.setPixmap(square(16, VColor(1, 2, 3)), VIconSet::Small, VIconSet::Disabled);
    // A disabled picture alone makes the set non-null, yet normal and active ones stay null, since
    // nothing is derived backwards from it.
    CHECK_FALSE(set.isNull());
    CHECK(set.pixmap(VIconSet::Large, VIconSet::Normal).isNull());
    CHECK(set.pixmap(VIconSet::Large, VIconSet::Active).isNull());
    CHECK(set.pixmap(VIconSet::Small, VIconSet::Disabled).size() == VSize(16, 16));
}

TEST_CASE("setting a picture drops the made ones and leaves copies of the set alone")
{
    const PaintSystem system;
    VIconSet set(square(16, VColor(255, 0, 0)));
    set.setPixmap(square(16, VColor(0, 0, 255)), VIconSet::Small, VIconSet::Disabled);
    // With the large normal picture made, the large disabled one scales the given small one.
    CHECK(set.pixmap(VIconSet::Large, VIconSet::Normal).size() == VSize(24, 24));
    // Size 24 shows the given picture was scaled; embossing would have made it 25.
    CHECK(set.pixmap(VIconSet::Large, VIconSet::Disabled).size() == VSize(24, 24));

    const VIconSet copy = set;
    // Serial numbers tell whether a pixmap is still the same one, which sizes cannot show as all
    // the pictures here are 16 pixels wide.
    const int before = copy.pixmap(VIconSet::Small, VIconSet::Normal).serialNumber();
    set.setPixmap(square(16, VColor(0, 255, 0)), VIconSet::Small, VIconSet::Normal);
    CHECK(copy.pixmap(VIconSet::Small, VIconSet::Normal).serialNumber() == before);
    CHECK(set.pixmap(VIconSet::Small, VIconSet::Normal).serialNumber() != before);

    {
        const vtest::ExpectWarning warning("VIconSet::setPixmap: invalid size passed");
        // Automatic may be used when constructing a set but does not name a slot to store a
        // picture in.
        set.setPixmap(square(16, white), VIconSet::Automatic, VIconSet::Normal);
    }
    // Requested first, the large disabled picture is embossed from the large normal shape.
    VIconSet fresh(square(16, VColor(255, 0, 0)));
    fresh.setPixmap(square(16, VColor(0, 0, 255)), VIconSet::Small, VIconSet::Disabled);
    // Unlike the set above, no large normal picture was requested beforehand, hence 25 instead of
    // 24.
    CHECK(fresh.pixmap(VIconSet::Large, VIconSet::Disabled).size() == VSize(25, 25));
}

TEST_CASE(
    "the disabled picture is the icon's shape embossed in the disabled colours, masked to the shape and its shadow")
{
    const PaintSystem system;
    // Three distinct colours, so that a sampled pixel shows which palette role painted it.
    constexpr VRgb Ink = 0x102030, Relief = 0xf0e0d0, Ground = 0x406080;
    const VPalette saved = VApplication::palette();
    VPalette palette = saved;
    palette.setColor(VPalette::Disabled, VColorGroup::Foreground, VColor(Ink, 0xffffffff));
    palette.setColor(VPalette::Disabled, VColorGroup::Base, VColor(Relief, 0xffffffff));
    palette.setColor(VPalette::Disabled, VColorGroup::Background, VColor(Ground, 0xffffffff));
    // The palette belongs to the whole application. It has to be in place before the disabled
    // picture is requested, because that is when the picture is made.
    VApplication::setPalette(palette);

    // A red square from (4, 4) to (11, 11) on white: the white corner colour is left out of the shape.
    VPixmap icon = square(16, white);
    {
        VPixmap red = square(8, VColor(255, 0, 0));
        bitBlt(&icon, 4, 4, &red);
    }
    const VIconSet set(icon, VIconSet::Small);
    const VPixmap disabled = set.pixmap(VIconSet::Small, VIconSet::Disabled);
    // Restored ahead of the first REQUIRE: a failing REQUIRE leaves the test at once and would
    // keep the test colours in place for the tests after it.
    VApplication::setPalette(saved);

    REQUIRE(disabled.size() == VSize(17, 17));
    CHECK(pixelOf(disabled, 4, 4) == Ink);
    CHECK(pixelOf(disabled, 11, 11) == Ink);
    CHECK(pixelOf(disabled, 12, 12) == Relief);
    // The shadow is the shape moved by (1, 1), so it covers 5 to 12 on both axes. Column 12 is
    // therefore shadow from row 5 on.
    CHECK(pixelOf(disabled, 12, 5) == Relief);
    CHECK(pixelOf(disabled, 2, 2) == Ground);
    REQUIRE(disabled.mask() != nullptr);
    const VBitmap& mask = *disabled.mask();
    CHECK(maskBit(mask, 4, 4));
    CHECK(maskBit(mask, 12, 12));
    // Row 4 of column 12 lies just above the shadow and outside the shape.
    CHECK_FALSE(maskBit(mask, 12, 4));
    CHECK_FALSE(maskBit(mask, 3, 3));
    CHECK_FALSE(maskBit(mask, 0, 16));
}

TEST_CASE("a disabled picture scaled from the other size is masked to its shape and the shape's shadow")
{
    const PaintSystem system;
    const auto framedSquare = [](const VColor& color) {
        VPixmap pm = square(16, white);
        VPixmap inner = square(8, color);
        bitBlt(&pm, 4, 4, &inner);
        return pm;
    };
    VIconSet set(framedSquare(VColor(255, 0, 0)), VIconSet::Small);
    set.setPixmap(framedSquare(VColor(0, 0, 255)), VIconSet::Small, VIconSet::Disabled);
    // Has to come before the disabled request, so that the given blue picture is scaled rather
    // than the normal one embossed.
    REQUIRE(set.pixmap(VIconSet::Large, VIconSet::Normal).size() == VSize(24, 24));
    const VPixmap disabled = set.pixmap(VIconSet::Large, VIconSet::Disabled);
    REQUIRE(disabled.size() == VSize(24, 24));
    REQUIRE(disabled.mask() != nullptr);
    // The expected shape is found again from the scaled picture itself, so the check does not
    // depend on how scaling places the edges.
    const VBitmap shape = disabled.createHeuristicMask(true);
    int shadowOnly = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            CAPTURE(x);
            CAPTURE(y);
            const bool inShape = maskBit(shape, x, y);
            // A pixel is in shadow when its upper left neighbour is in the shape. The tests for x
            // and y come first to keep the lookup inside the mask.
            const bool inShadow = x > 0 && y > 0 && maskBit(shape, x - 1, y - 1);
            CHECK(maskBit(*disabled.mask(), x, y) == (inShape || inShadow));
            shadowOnly += inShadow && !inShape;
        }
    // Without at least one pixel of pure shadow, the loop would also pass for a mask that had no
    // shadow.
    CHECK(shadowOnly > 0);
}
