/*
 * Checks the image class from allocation and sharing up to depth conversion, dithering, masks and
 * smooth scaling. Small images are built from a function of the coordinates, converted, and then
 * read back through raw line pointers. Expected values are mostly exact; diffused dithering is
 * checked by counts within bounds, because single pixels depend on the error carried from others.
 * Calls expected to warn sit in a block of their own with an ExpectWarning object.
 */
#include <doctest.h>
#include <vimage.h>

#include <set>

#include "vtest.h"

namespace {

using vtest::ExpectWarning;

// Gives a writable reference even for a const image. The image must be 32 bits deep and y within
// it, since scanLine returns null for a line outside.
VRgb& pixel32(const VImage& image, int x, int y) { return reinterpret_cast<VRgb*>(image.scanLine(y))[x]; }

// Only for images in BigEndian bit order, where pixel 0 is the top bit: x = 9 is byte 1, shifted
// right by 6. LittleEndian images need the bits counted from the other end.
bool bitOf(const VImage& image, int x, int y) { return (image.scanLine(y)[x >> 3] >> (7 - (x & 7))) & 1; }

// A 32-bit image whose pixel (x, y) is f(x, y).
template <class F>
VImage imageOf(int w, int h, F f, bool alpha = false)
{
    VImage image(w, h, 32);
    image.setAlpha(alpha);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixel32(image, x, y) = f(x, y);
    return image;
}

// Opaque grey; v has to stay within 0 to 255.
VRgb grayOf(int v) { return vRgba(v, v, v, 255); }

} // namespace

TEST_CASE("images are made with zeroed, aligned lines and refuse what they cannot hold")
{
    VImage mono;
    REQUIRE(mono.create(10, 3, 1, 2, VImage::LittleEndian));
    CHECK(mono.bytesPerLine() == 4);
    CHECK(mono.byteCount() == 12);
    for (int y = 0; y < 3; ++y)
        for (int i = 0; i < 4; ++i)
            CHECK(mono.scanLine(y)[i] == 0);
    CHECK(mono.lineTable()[2] == mono.pixelData() + 8);

    VImage image;
    {
        ExpectWarning warning("24-bpp images no longer supported");
        CHECK_FALSE(image.create(5, 5, 24, 0, 0));
    }
    {
        ExpectWarning warning("Bit order is required for 1 bpp images");
        CHECK_FALSE(image.create(8, 8, 1, 2, 0));
    }
    CHECK(image.create(8, 8, 8, 0, 1));
    // Bit order has no meaning at 8 bits, so the value passed in is dropped and not stored.
    CHECK(image.bitOrder() == 0);

    // Sizes whose block would not fit an int, including ones whose 32-bit product wraps to a small number.
    struct Case {
        int w, h, depth;
    };
    // In the first case a line takes 262144 bytes, and 65536 of them make 2^34, which is 0 in 32
    // bits. The third has lines of 268435456 bytes, and nine of them pass INT_MAX. 46341 is the
    // smallest side whose square does. The last two cases have a negative width and a zero height.
    for (const Case& c : {Case{65536, 65536, 32}, Case{0x40000000, 4, 32}, Case{0x7fffffff, 9, 1},
                          Case{46341, 46341, 8}, Case{-1, 5, 8}, Case{5, 0, 8}}) {
        CAPTURE(c.w);
        CHECK_FALSE(image.create(c.w, c.h, c.depth, 0, VImage::BigEndian));
        // The image held 8 by 8 pixels before the loop, so this also shows that a failed create
        // drops the old contents.
        CHECK(image.isNull());
        CHECK(image.bytesPerLine() == 0);
    }
    // The number of colours is checked as well as the size: both a negative and a huge one are
    // refused.
    CHECK_FALSE(image.create(4, 4, 8, -1));
    CHECK_FALSE(image.create(4, 4, 8, 0x7fffffff));
    CHECK(image.colorCount() == 0);
}

TEST_CASE("image colour tables grow zeroed and warn on indexes beyond them")
{
    VImage image(4, 4, 8, 2);
    image.setColor(0, 0xff112233u);
    image.setColor(1, 0xff445566u);
    image.setColorCount(4);
    CHECK(image.color(0) == 0xff112233u);
    CHECK(image.color(1) == 0xff445566u);
    CHECK(image.color(2) == 0);
    CHECK(image.color(3) == 0);
    {
        ExpectWarning warning("VImage::color: Index 5 out of range");
        image.color(5);
    }
    {
        ExpectWarning warning("VImage::setColor: Index 4 out of range");
        image.setColor(4, 1);
    }
    {
        ExpectWarning warning("VImage::scanLine: Index 4 out of range");
        CHECK(image.scanLine(4) == nullptr);
    }
    image.setColorCount(0);
    // With no table at all, the answer is all ones and comes without a warning, unlike an index
    // beyond an existing table.
    CHECK(image.color(0) == 0xffffffffu);
}

TEST_CASE("changing a shared image leaves its other copies alone")
{
    VImage original(3, 2, 8, 2);
    original.setColor(1, 0xff00ff00u);
    original.setText("Title", "en", "first");
    original.setResolutionX(3780);
    original.setOffset(VPoint(2, 3));

    // Seven handles to the same data, one for each kind of change below. The original is inspected
    // only after all of them, so one change reaching the shared data shows up there.
    VImage copies[7] = {original, original, original, original, original, original, original};
    copies[0].fill(1);
    copies[1].invert(false);
    copies[2].setColor(1, 0xffff0000u);
    copies[3].setColorCount(5);
    copies[4].setText("Title", "en", "second");
    copies[5].create(1, 1, 32);
    // Writing through a line pointer is not a call the image can act on, so the handle is
    // separated explicitly beforehand.
    copies[6].detach();
    copies[6].scanLine(0)[0] = 7;

    CHECK(original.scanLine(0)[0] == 0);
    CHECK(original.color(1) == 0xff00ff00u);
    CHECK(original.colorCount() == 2);
    CHECK(original.width() == 3);
    CHECK(original.text(VImageTextKey("Title", "en")) == VString("first"));
    CHECK(copies[4].text(VImageTextKey("Title", "en")) == VString("second"));
    CHECK(copies[0].scanLine(1)[2] == 1);
    CHECK(copies[1].scanLine(0)[0] == 0xff);

    const VImage deep = original.copy();
    CHECK(deep.resolutionX() == 3780);
    CHECK(deep.offset() == VPoint(2, 3));
    CHECK(deep.text(VImageTextKey("Title", "en")) == VString("first"));
    CHECK(deep.textKeys().count() == 1);
    // A text is found by keyword and language together; the same keyword in another language gives
    // a null string.
    CHECK(deep.text(VImageTextKey("Title", "de")).isNull());
    CHECK(VImage().copy().isNull());
}

TEST_CASE("filling and inverting images")
{
    VImage mono(9, 2, 1, 2, VImage::BigEndian);
    mono.fill(1);
    // Runs over whole lines, so the padding after the ninth pixel must be set too.
    for (int i = 0; i < mono.byteCount(); ++i)
        CHECK(mono.pixelData()[i] == 0xff);

    VImage alpha = imageOf(
        3, 2, [](int x, int) { return vRgba(0, 0, 0, 40 * x); }, true);
    alpha.fill(0x80ff0000u);
    // Filling an image with alpha replaces the colour and keeps each pixel's own alpha. The 0x80
    // in the fill value is ignored, and pixel 2 keeps 80, which is 0x50.
    CHECK(pixel32(alpha, 0, 0) == 0x00ff0000u);
    CHECK(pixel32(alpha, 2, 1) == 0x50ff0000u);
    alpha.invert(true);
    // With true the alpha byte stays at 0x50 and only the colour is inverted; with false below,
    // 0x50 turns into 0xaf.
    CHECK(pixel32(alpha, 2, 1) == 0x5000ffffu);
    alpha.invert(false);
    CHECK(pixel32(alpha, 2, 1) == 0xafff0000u);

    VImage bytes(2, 1, 8, 256);
    bytes.scanLine(0)[0] = 0x0f;
    bytes.invert(true);
    // At 8 bits the index itself is inverted whatever the flag, 0x0f to 0xf0.
    CHECK(bytes.scanLine(0)[0] == 0xf0);
    CHECK(bytes.scanLine(0)[1] == 0xff);
}

TEST_CASE("grey tests, bit order and the byte order of the machine")
{
    CHECK(imageOf(2, 2, [](int x, int) { return grayOf(x * 100); }).isGrayscale());
    CHECK_FALSE(imageOf(2, 2, [](int x, int) { return x ? 0xff010000u : 0; }).isGrayscale());
    VImage table(1, 1, 8, 2);
    table.setColor(1, 0xff808081u);
    // The only pixel uses entry 0, so the table alone decides here: one entry that is off by a
    // single step of blue is enough.
    CHECK_FALSE(table.isGrayscale());
    CHECK(velto_is_gray(0x12343435u) == false);
    CHECK(velto_is_gray(0x00343434u));
    CHECK(VImage::machineByteOrder() == VImage::LittleEndian);

    VImage mono(10, 1, 1, 2, VImage::LittleEndian);
    mono.scanLine(0)[0] = 0x01;
    mono.scanLine(0)[1] = 0x02;
    mono.setColor(1, 0xff123456u);
    const VImage big = mono.toBitOrder(VImage::BigEndian);
    CHECK(big.bitOrder() == VImage::BigEndian);
    // Pixel 0 moves from the lowest to the highest bit of its byte. Pixel 9, bit 1 of the second
    // byte, becomes 0x40.
    CHECK(big.scanLine(0)[0] == 0x80);
    CHECK(big.scanLine(0)[1] == 0x40);
    CHECK(big.color(1) == 0xff123456u);
    // Asking for the order the image already has returns the same data without a copy.
    CHECK(mono.toBitOrder(VImage::LittleEndian).pixelData() == mono.pixelData());
    // An unknown bit order gives a null image, and so does a source that is not 1 bit deep.
    CHECK(mono.toBitOrder(3).isNull());
    CHECK(VImage(2, 2, 8).toBitOrder(VImage::BigEndian).isNull());
    CHECK(velto_bit_flip_table()[0x01] == 0x80);
    // 0x36 is 00110110, which read backwards is 01101100, or 0x6c.
    CHECK(velto_bit_flip_table()[0x36] == 0x6c);
}

TEST_CASE("widening images takes colours from the table")
{
    // The table has a single entry, but pixels can still have value 1. The conversion must supply
    // the second colour, which is opaque black.
    VImage mono(10, 2, 1, 1, VImage::LittleEndian);
    mono.setColor(0, 0xff0000ffu);
    mono.scanLine(1)[1] = 0x02; // pixel 9 of line 1
    const VImage eight = mono.convertDepth(8);
    REQUIRE(eight.colorCount() == 2);
    CHECK(eight.color(0) == 0xff0000ffu);
    CHECK(eight.color(1) == 0xff000000u);
    CHECK(eight.scanLine(1)[9] == 1);
    CHECK(eight.scanLine(1)[8] == 0);

    VImage bare(3, 1, 1, 0, VImage::BigEndian);
    bare.scanLine(0)[0] = 0x40;
    const VImage bareEight = bare.convertDepth(8);
    // Without any table, 0 stands for white and 1 for black.
    CHECK(bareEight.color(0) == 0xffffffffu);
    CHECK(bareEight.color(1) == 0xff000000u);
    CHECK(bareEight.scanLine(0)[1] == 1);

    VImage indexed(3, 1, 8, 2);
    indexed.setColor(0, 0x80102030u);
    indexed.setColor(1, 0xff405060u);
    indexed.setAlpha(true);
    indexed.scanLine(0)[1] = 1;
    // Index 9 lies beyond the two entries; the pixel is expected to warn and become 0.
    indexed.scanLine(0)[2] = 9;
    VImage wide;
    {
        ExpectWarning warning("VImage::color: Index 9 out of range");
        wide = indexed.convertDepth(32);
    }
    CHECK(wide.hasAlpha());
    CHECK(pixel32(wide, 0, 0) == 0x80102030u);
    CHECK(pixel32(wide, 1, 0) == 0xff405060u);
    CHECK(pixel32(wide, 2, 0) == 0);

    // Converting to the depth the image already has shares the data.
    CHECK(wide.convertDepth(32).pixelData() == wide.pixelData());
    {
        ExpectWarning warning("VImage::convertDepth: Depth 4 not supported");
        CHECK(wide.convertDepth(4).isNull());
    }
    {
        ExpectWarning warning("VImage::convertDepth: Image is a null image");
        CHECK(VImage().convertDepth(8).isNull());
    }
}

TEST_CASE("32-bit images get an exact palette of up to 256 colours, else the colour cube")
{
    // 16 by 16 pixels of different colours fill the table to its limit of 256. One more, as in the
    // next image, no longer fits.
    const VImage exact = imageOf(16, 16, [](int x, int y) { return vRgba(x, y, 7, 255); });
    const VImage e8 = exact.convertDepth(8);
    CHECK(e8.colorCount() == 256);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            CHECK((e8.color(e8.scanLine(y)[x]) & 0xffffffu) == vRgb(x, y, 7));

    // 257 colours: the cube.
    const VImage many = imageOf(257, 1, [](int x, int) { return grayOf(x & 0xff) + (x == 256 ? 0x10000u : 0); });
    const VImage m8 = many.convertDepth(8);
    CHECK(m8.colorCount() == 256);
    // The cube has six levels a channel, 51 apart, at index 36 * red + 6 * green + blue. 215 is
    // level 5 in all three, and 43 = 36 + 6 + 1 is level 1 in all three.
    CHECK(m8.color(215) == 0xffffffffu);
    CHECK(m8.color(43) == vRgba(51, 51, 51, 255));

    // Opaque white among colours with alpha must find its own slot, not one taken for empty.
    const VImage white = imageOf(
        3, 1, [](int x, int) { return x == 1 ? 0xffffffffu : 0x00000000u; }, true);
    const VImage w8 = white.convertDepth(8);
    REQUIRE(w8.colorCount() == 2);
    CHECK(w8.color(w8.scanLine(0)[1]) == 0xffffffffu);
    CHECK(w8.color(w8.scanLine(0)[0]) == 0);
    CHECK(w8.hasAlpha());

    const VImage two = imageOf(2, 1, [](int x, int) { return x ? 0xffff0000u : 0xff000000u; });
    // Two colours would fit an exact palette; the flag forces the cube all the same.
    const VImage always = two.convertDepth(8, VImage::ColorDitherAlways | VImage::ColorDitherThreshold);
    CHECK(always.colorCount() == 256);
    // Full red is level 5, so 5 * 36 = 180.
    CHECK(always.scanLine(0)[1] == 180);
    CHECK(always.scanLine(0)[0] == 0);
}

TEST_CASE("the colour cube is reached by threshold, ordered and diffused dithering")
{
    const VImage mid = imageOf(16, 16, [](int, int) { return grayOf(128); });
    const int flags = VImage::ColorDitherAlways;

    std::set<int> ordered;
    const VImage o = mid.convertDepth(8, flags | VImage::ColorDitherOrdered);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ordered.insert(o.scanLine(y)[x]);
    // Equality of the sets demands that both neighbouring levels occur and that no other index
    // does.
    CHECK(ordered == std::set<int>{2 * 43, 3 * 43});

    // Diffusion keeps the mean: 128 lies between levels 2 (102) and 3 (153), about half way.
    const VImage f = mid.convertDepth(8, flags | VImage::ColorDitherDiffuse);
    int high = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const int i = f.scanLine(y)[x];
            CHECK((i == 2 * 43 || i == 3 * 43));
            high += i == 3 * 43;
        }
    }
    // The exact share is (128 - 102) / 51, about 130 of the 256 pixels. The bounds leave room for
    // errors lost at the edges.
    CHECK(high > 100);
    CHECK(high < 156);

    // With alpha, transparent pixels take the extra transparent entry.
    const VImage alpha = imageOf(
        300, 1, [](int x, int) { return x == 0 ? 0u : vRgba(x % 256, x / 2, 0, 255); }, true);
    const VImage a8 = alpha.convertDepth(8);
    // The cube takes indexes 0 to 215, so the transparent entry comes right after it.
    CHECK(a8.scanLine(0)[0] == 216);
    CHECK(a8.color(216) == 0);
    CHECK(a8.scanLine(0)[5] != 216);
}

TEST_CASE("black and white by threshold, ordered and diffused dithering")
{
    const VImage grays = imageOf(2, 1, [](int x, int) { return grayOf(127 + x); });
    const VImage t = grays.convertDepth(1, VImage::ColorDitherThreshold);
    CHECK(t.bitOrder() == VImage::BigEndian);
    CHECK(t.color(0) == 0xffffffffu);
    CHECK(t.color(1) == 0xff000000u);
    // A set bit means black. The threshold lies between 127, which turns black, and 128, which
    // turns white.
    CHECK(bitOf(t, 0, 0));
    CHECK_FALSE(bitOf(t, 1, 0));
    CHECK_FALSE(t.hasAlpha());

    // Full black must not pick up white specks from the dither pattern. A width of 33 leaves one
    // pixel in a fifth byte, so a partly used byte is covered as well.
    const VImage black = imageOf(33, 33, [](int, int) { return grayOf(0); });
    const VImage ob = black.convertDepth(1, VImage::ColorDitherOrdered);
    for (int y = 0; y < 33; ++y)
        for (int x = 0; x < 33; ++x)
            CHECK(bitOf(ob, x, y));

    const VImage white = imageOf(20, 20, [](int, int) { return grayOf(255); });
    const VImage ow = white.convertDepth(1, VImage::ColorDitherOrdered);
    const VImage dw = white.convertDepth(1);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            CHECK_FALSE(bitOf(ow, x, y));
            CHECK_FALSE(bitOf(dw, x, y));
        }
    }

    // Diffused mid-grey is about half black.
    const VImage mid = imageOf(32, 32, [](int, int) { return grayOf(128); });
    const VImage d = mid.convertDepth(1);
    int set = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            set += bitOf(d, x, y);
    // Of 1024 pixels about 512 should be set; the bounds allow 112 either way.
    CHECK(set > 400);
    CHECK(set < 624);

    // 8-bit sources go through their table.
    VImage indexed(2, 1, 8, 2);
    indexed.setColor(0, 0xff000000u);
    indexed.setColor(1, 0xffffffffu);
    indexed.scanLine(0)[1] = 1;
    const VImage i1 = indexed.convertDepth(1, VImage::ColorDitherThreshold);
    // Index 0 is black and gives a set bit, index 1 is white and gives a clear one. Copying the
    // indexes as bits would fail both checks.
    CHECK(bitOf(i1, 0, 0));
    CHECK_FALSE(bitOf(i1, 1, 0));
}

TEST_CASE("alpha masks mark the opaque pixels")
{
    const VImage alpha = imageOf(
        4, 1, [](int x, int) { return vRgba(0, 0, 0, x * 80); }, true);
    const VImage mask = alpha.alphaMask();
    // The alpha values are 0, 80, 160 and 240, so the default cut falls between 80 and 160.
    CHECK_FALSE(bitOf(mask, 0, 0));
    CHECK_FALSE(bitOf(mask, 1, 0));
    CHECK(bitOf(mask, 2, 0));
    CHECK(bitOf(mask, 3, 0));
    const VImage ordered = alpha.alphaMask(VImage::AlphaDitherOrdered);
    // Ordered dithering may go either way for the middle values, so only the two ends are checked.
    CHECK_FALSE(bitOf(ordered, 0, 0));
    CHECK(bitOf(ordered, 3, 0));
    // An image not marked as having alpha gives a null mask, even though its pixels hold alpha 0.
    CHECK(imageOf(2, 2, [](int, int) { return 0u; }).alphaMask().isNull());

    // A 1-bit image goes through 8 bits; its transparent colour is cleared in the mask.
    VImage mono(9, 1, 1, 2, VImage::LittleEndian);
    mono.setColor(0, 0x00ffffffu);
    mono.setColor(1, 0xff000000u);
    mono.setAlpha(true);
    mono.scanLine(0)[1] = 0x01; // pixel 8
    const VImage monoMask = mono.alphaMask(1);
    REQUIRE(monoMask.width() == 9);
    // Pixel 0 uses the entry with alpha 0. Pixel 8, alone in the second byte, uses the opaque one.
    CHECK_FALSE(bitOf(monoMask, 0, 0));
    CHECK(bitOf(monoMask, 8, 0));
}

TEST_CASE("smooth scaling averages with rounding, repeats pixels and keeps grey pictures 8-bit")
{
    const VImage four = imageOf(2, 2, [](int x, int y) { return vRgba(x * 255, y * 100, 1 + x + y, 255); });
    const VImage one = four.smoothScaled(1, 1);
    REQUIRE(one.size() == VSize(1, 1));
    // Each column is averaged and rounded before the row. For blue, 1.5 and 2.5 become 2 and 3,
    // then 2.5 becomes 3; averaging all four at once would give 2.
    CHECK(pixel32(one, 0, 0) == vRgba(128, 50, 3, 255));            // 1, 2, 2, 3: columns 2 and 3 first
    CHECK(four.smoothScaled(2, 2).pixelData() == four.pixelData()); // the same size is a shared copy

    const VImage dot = imageOf(1, 1, [](int, int) { return vRgba(9, 8, 7, 255); });
    const VImage nine = dot.smoothScaled(3, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            CHECK(pixel32(nine, x, y) == vRgba(9, 8, 7, 255));

    VImage grey(4, 1, 8, 2);
    grey.setColor(0, grayOf(0));
    grey.setColor(1, grayOf(200));
    grey.scanLine(0)[1] = grey.scanLine(0)[3] = 1;
    const VImage halved = grey.smoothScaled(2, 1);
    REQUIRE(halved.depth() == 8);
    // Each pair averages 0 and 200. Entries of the grey table made by scaling carry no alpha,
    // hence the mask on the expected value.
    CHECK(halved.color(halved.scanLine(0)[0]) == (grayOf(100) & 0xffffffu));
    grey.setColor(1, vRgba(200, 0, 0, 255));
    // One coloured table entry is enough to give up 8 bits, as the averages might not be in any
    // table.
    CHECK(grey.smoothScaled(2, 1).depth() == 32);

    CHECK(VImage().smoothScaled(2, 2).isNull());
    CHECK(four.smoothScaled(0, 3).isNull());
    CHECK(four.smoothScaled(3, -1).isNull());
}

TEST_CASE("transparent pixels stay transparent when scaled and do not darken their neighbours")
{
    const VImage image = imageOf(
        4, 2, [](int x, int) { return x < 2 ? vRgba(0, 0, 0, 0) : vRgba(200, 100, 50, 255); }, true);
    const VImage half = image.smoothScaled(2, 1);
    REQUIRE(half.hasAlpha());
    CHECK(vAlpha(pixel32(half, 0, 0)) == 0);
    // The right half averages opaque pixels only, so colour and alpha come out unchanged.
    CHECK(pixel32(half, 1, 0) == vRgba(200, 100, 50, 255));
    const VImage mixed =
        imageOf(
            2, 1, [](int x, int) { return x == 0 ? vRgba(0, 0, 0, 0) : vRgba(200, 100, 50, 255); }, true)
            .smoothScaled(1, 1);
    // Alpha is the plain average, 127.5 rounded to 128. The colour is weighted by alpha, so the
    // transparent black adds nothing; unweighted it would have been 100, 50, 25.
    CHECK(pixel32(mixed, 0, 0) == vRgba(200, 100, 50, 128));
}

TEST_CASE("extreme shrinking and enlarging reach the target size and complete every pixel")
{
    // Factors that truncate to 0, or fall short by several target pixels.
    const VImage tall = imageOf(1, 9000, [](int, int y) { return grayOf(y % 2 ? 255 : 0) | 0xff000000u; });
    const VImage row = tall.smoothScaled(1, 1);
    REQUIRE(row.size() == VSize(1, 1));
    const VImage wide = imageOf(10000, 1, [](int, int) { return vRgba(10, 20, 30, 255); });
    const VImage shrunk = wide.smoothScaled(3000, 1);
    REQUIRE(shrunk.width() == 3000);
    // The last columns are the ones left unfinished if rounded steps add up to less than the full
    // width.
    for (int x : {0, 1500, 2998, 2999})
        CHECK(pixel32(shrunk, x, 0) == vRgba(10, 20, 30, 255));
    const VImage tiny = wide.smoothScaled(1, 1);
    CHECK(pixel32(tiny, 0, 0) == vRgba(10, 20, 30, 255));

    // Enlarging more than half a million times: each source pixel still covers its half of the target.
    const VImage pair = imageOf(2, 1, [](int x, int) { return x ? vRgba(0, 0, 255, 255) : vRgba(255, 0, 0, 255); });
    const int far = 1 << 20;
    const VImage stretched = pair.smoothScaled(2 * far, 1);
    REQUIRE(stretched.width() == 2 * far);
    CHECK(pixel32(stretched, 0, 0) == vRgba(255, 0, 0, 255));
    // The last red pixel and the first blue one meet exactly in the middle, with no blended pixel
    // and no drift over a million steps.
    CHECK(pixel32(stretched, far - 1, 0) == vRgba(255, 0, 0, 255));
    CHECK(pixel32(stretched, far, 0) == vRgba(0, 0, 255, 255));
}

TEST_CASE("the background mask takes the corner colour that reaches the border and can grow the rest")
{
    // . background, # object, with a hole of background colour inside the object.
    const char* rows[] = {".....", ".###.", ".#.#.", ".###.", "....."};
    const VImage image = imageOf(5, 5, [&](int x, int y) { return rows[y][x] == '#' ? 0xff000000u : 0xffffffffu; });
    const VImage mask = image.backgroundMask(true);
    REQUIRE(mask.depth() == 1);
    CHECK(mask.bitOrder() == VImage::LittleEndian);
    CHECK(mask.color(0) == 0x00ffffffu);
    CHECK(mask.color(1) == 0x00000000u);
    // Masks made here have LittleEndian bit order, so pixel 0 is the lowest bit and bitOf would
    // read them wrongly.
    auto bit = [&](const VImage& m, int x, int y) { return (m.scanLine(y)[x >> 3] >> (x & 7)) & 1; };
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            CHECK(bit(mask, x, y) == (rows[y][x] == '#' || (x == 2 && y == 2)));
    const VImage grown = image.backgroundMask(false);
    // Passing false adds the direct neighbours of the object. The corner (0, 0) touches it only
    // diagonally and stays clear.
    CHECK(bit(grown, 0, 1) == 1);
    CHECK(bit(grown, 1, 0) == 1);
    CHECK(bit(grown, 0, 0) == 0);

    // Corner colours: all four differ -> top right, unless the bottom two agree -> bottom right.
    struct Case {
        VRgb tl, tr, bl, br, background;
    };
    const Case cases[] = {
        {1, 1, 2, 3, 1}, {1, 2, 1, 3, 1}, {1, 2, 3, 4, 2}, {1, 2, 3, 3, 3}, {1, 2, 2, 3, 2},
    };
    for (const Case& c : cases) {
        CAPTURE(c.background);
        const VImage corners =
            imageOf(2, 2, [&](int x, int y) { return 0xff000000u | (y ? (x ? c.br : c.bl) : (x ? c.tr : c.tl)); });
        const VImage m = corners.backgroundMask(true);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                CHECK(bit(m, x, y) == ((y ? (x ? c.br : c.bl) : (x ? c.tr : c.tl)) != c.background));
    }
    CHECK(VImage().backgroundMask().isNull());
}
