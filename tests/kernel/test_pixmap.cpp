/*
 * Runs pixmaps and bitmaps through creation, sharing, masks, image conversion, transformation,
 * painting and loading, and reads the results back mostly as pixels of a converted image. Each
 * case first sets up the paint system, through a ColorSystem object or, for the widget,
 * vtest::application(). Cases about memory-optimised pictures also override the Windows version
 * for their own scope, since that decides whether a picture goes into a shared cell pixmap. The
 * cell lists outlive single pixmaps, so the counts and free bands checked there rely on earlier
 * cases having destroyed their stored pictures.
 */
#include <doctest.h>
#include <vbitmap.h>
#include <vfontmetrics.h>
#include <vimage.h>
#include <vimageio.h>
#include <vpainter.h>
#include <vpixmap.h>
#include <vregion.h>
#include <vwidget.h>
#include <vwmatrix.h>

#include "paintsurface.h"
#include "paint/vpixmap_p.h"
#include "vtest.h"

#include <vector>

namespace {

using ColorSystem = PaintSystem;

// The colour of a pixel of a pixmap, without the alpha byte GDI may leave.
VRgb pixelOf(const VPixmap& pm, int x, int y)
{
    // The whole pixmap is converted again for each pixel asked for, which is acceptable only
    // because the pictures here are small. The answer is 0xRRGGBB at any depth, so callers compare
    // it without an alpha byte.
    const VImage image = pm.convertToImage();
    REQUIRE(!image.isNull());
    // The bit is an index into the colour table, not a colour. For x = 10 the byte is 10 >> 3 = 1
    // and the shift is 7 - 2 = 5, the third bit from the top.
    if (image.depth() == 1)
        return image.color((image.scanLine(y)[x >> 3] >> (7 - (x & 7))) & 1) & 0xffffffu;
    if (image.depth() == 8)
        return image.color(image.scanLine(y)[x]) & 0xffffffu;
    return reinterpret_cast<const VRgb*>(image.scanLine(y))[x] & 0xffffffu;
}

// Gives the raw index, where 1 stands for color1, and ignores the colour table. It reads the most
// significant bit first, so callers require a depth of 1 before they use it.
bool bitOf(const VImage& image, int x, int y) { return (image.scanLine(y)[x >> 3] >> (7 - (x & 7))) & 1; }

VPixmap filled(int w, int h, const VColor& c)
{
    VPixmap pm(w, h);
    pm.fill(c);
    return pm;
}

// A 32-bit image whose pixel (x, y) is the colour \a f(x, y).
template <class F>
VImage imageOf(int w, int h, F f)
{
    // The top byte of f's result is stored as given; a caller who wants it to count as alpha calls
    // setAlpha(true) afterwards.
    VImage image(w, h, 32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            reinterpret_cast<VRgb*>(image.scanLine(y))[x] = f(x, y);
    return image;
}

// Both constants carry a full alpha byte, so they must be masked with 0xffffff before they are
// compared with pixelOf().
constexpr VRgb Red = 0xffff0000u;
constexpr VRgb Blue = 0xff0000ffu;

} // namespace

TEST_CASE("pixmaps are made in the display's depth or as bitmaps, and refuse other parameters")
{
    const ColorSystem colors;
    // An empty size gives a null pixmap with no warning expected, whereas the negative width below
    // has to warn.
    CHECK(VPixmap(0, 5).isNull());
    // Picks a depth that is neither 1 nor the display's own: 8 on most displays, 16 on one that is
    // itself 8 bits deep.
    const int other = VPixmap::defaultDepth() == 8 ? 16 : 8;
    {
        // The second argument is the number of times the message is expected, one for each refused
        // pixmap in this scope.
        const vtest::ExpectWarning warning("VPixmap: Invalid pixmap parameters", 2);
        CHECK(VPixmap(10, 10, other).isNull());
        CHECK(VPixmap(-1, 5).isNull());
    }
    {
        // Far more than any system gives one bitmap.
        const vtest::ExpectWarning warning("VPixmap: Pixmap allocation failed", 2);
        CHECK(VPixmap(1 << 20, 1 << 20).isNull());
        // Even at one bit a pixel this is 2^40 bits, or 128 GiB, so the monochrome request has to
        // fail as well.
        CHECK(VPixmap(1 << 20, 1 << 20, 1).isNull());
    }
    const VPixmap pm(7, 3);
    CHECK(pm.size() == VSize(7, 3));
    CHECK(pm.depth() == VPixmap::defaultDepth());
    CHECK(pm.optimization() == VPixmap::NormalOptim);
    CHECK(VPixmap(2, 2, 1).depth() == 1);

    const VPaintDeviceMetrics metrics(&pm);
    CHECK(metrics.width() == 7);
    CHECK(metrics.depth() == pm.depth());
    CHECK(metrics.logicalDpiY() > 0);
    const VPixmap null;
    const VPaintDeviceMetrics nullMetrics(&null);
    // A null pixmap must still answer metric queries, with zero.
    CHECK(nullMetrics.widthMM() == 0);
    CHECK(nullMetrics.heightMM() == 0);
    const vtest::ExpectWarning warning("VPixmap::metric: Invalid metric command");
    // Probe passes a plain number on to metric(), so that a command which does not exist can be
    // asked for; the answer is 0 along with the warning.
    struct Probe : VPixmap {
        Probe() : VPixmap(2, 2) {}
        int ask(int m) const { return metric(m); }
    };
    CHECK(Probe().ask(9) == 0);
}

TEST_CASE("copies share a picture until one is drawn on")
{
    const ColorSystem colors;
    VPixmap a(4, 4);
    VPixmap b = a;
    b.detach();
    // Never drawn: there is nothing to keep apart.
    CHECK(a.serialNumber() == b.serialNumber());
    a.fill(VColor(255, 0, 0));
    VPixmap c = a;
    CHECK(c.serialNumber() == a.serialNumber());
    // c still shares a's picture here, so fill() has to give c its own before it draws, or a would
    // turn blue too.
    c.fill(VColor(0, 0, 255));
    CHECK(c.serialNumber() != a.serialNumber());
    CHECK(pixelOf(a, 1, 1) == 0xff0000u);
    CHECK(pixelOf(c, 1, 1) == 0x0000ffu);
    CHECK(pixelOf(filled(2, 2, black), 0, 0) == 0);
    CHECK(pixelOf(filled(2, 2, white), 1, 1) == 0xffffffu);
    // Unlike the assignment above, copy() makes a separate picture at once, which is why the
    // serial numbers differ before anything is drawn.
    const VPixmap d = c.copy();
    CHECK(d.serialNumber() != c.serialNumber());
    CHECK(pixelOf(d, 3, 3) == 0x0000ffu);
}

TEST_CASE("resizing keeps the top-left picture and resizes the mask")
{
    const ColorSystem colors;
    VPixmap pm = filled(4, 4, VColor(0, 128, 0));
    VBitmap mask(4, 4, true);
    // The mask is all color0 and so hides the whole picture; pixelOf() still sees the green
    // because it drops the alpha byte.
    pm.setMask(mask);
    pm.resize(6, 3);
    CHECK(pm.size() == VSize(6, 3));
    // (3, 2) is the last pixel common to both sizes: the last column of the old 4 x 4 and the last
    // row of the new 6 x 3. Columns 4 and 5 are new, and nothing is claimed about them.
    CHECK(pixelOf(pm, 3, 2) == 0x008000u);
    REQUIRE(pm.mask() != nullptr);
    CHECK(pm.mask()->size() == VSize(6, 3));
    pm.resize(0, 3);
    CHECK(pm.isNull());

    // A picture made by a transformation counts as drawn: resizing keeps it.
    VPixmap scaled = filled(2, 2, VColor(0, 0, 255)).xForm(VWMatrix(2, 0, 0, 2, 0, 0));
    // The scaled picture is 4 x 4, so (3, 3) below is its last pixel, and it has to survive the
    // growth to 5 x 5.
    scaled.resize(5, 5);
    CHECK(pixelOf(scaled, 3, 3) == 0x0000ffu);
}

TEST_CASE("masks are copied first, checked for size and removed by a null bitmap")
{
    const ColorSystem colors;
    VPixmap pm = filled(4, 4, white);
    {
        const vtest::ExpectWarning warning("VPixmap::setMask: The pixmap and the mask must have the same size");
        pm.setMask(VBitmap(3, 3, true));
    }
    // A mask of the wrong size is refused whole; it is neither cropped nor stretched to fit.
    CHECK(pm.mask() == nullptr);
    VBitmap mask(4, 4, true);
    mask.detach();
    pm.setMask(mask);
    REQUIRE(pm.mask() != nullptr);
    // The mask given may be the pixmap's own: it is copied before the old one goes.
    pm.setMask(*pm.mask());
    REQUIRE(pm.mask() != nullptr);
    CHECK(pm.mask()->size() == VSize(4, 4));
    pm.setMask(VBitmap());
    CHECK(pm.mask() == nullptr);

    VBitmap self(3, 3, true);
    // A bitmap can serve as its own mask, and selfMask() reports that state.
    self.setMask(self);
    CHECK(self.selfMask());
}

TEST_CASE("pictures convert to images and back")
{
    const ColorSystem colors;
    const VImage source = imageOf(5, 3, [](int x, int) { return x < 2 ? Red : Blue; });
    VPixmap pm;
    CHECK(pm.convertFromImage(source));
    CHECK(pm.size() == VSize(5, 3));
    CHECK(pixelOf(pm, 0, 2) == 0xff0000u);
    CHECK(pixelOf(pm, 4, 0) == 0x0000ffu);
    const VImage back = pm.convertToImage();
    CHECK(back.depth() == 32);
    CHECK_FALSE(back.hasAlpha());

    // Transparent pixels become the mask, and the mask comes back as alpha.
    VImage alpha = imageOf(4, 2, [](int x, int) { return x == 0 ? 0x00ffffffu : Red; });
    alpha.setAlpha(true);
    VPixmap masked;
    CHECK(masked.convertFromImage(alpha));
    REQUIRE(masked.mask() != nullptr);
    const VImage withAlpha = masked.convertToImage();
    CHECK(withAlpha.hasAlpha());
    CHECK(vAlpha(reinterpret_cast<const VRgb*>(withAlpha.scanLine(1))[0]) == 0);
    CHECK(vAlpha(reinterpret_cast<const VRgb*>(withAlpha.scanLine(1))[2]) == 255);

    // A black-and-white 1-bit image stays monochrome unless colour is asked for.
    VImage mono(9, 2, 1, 2, VImage::LittleEndian);
    mono.setColor(0, 0xffffffffu);
    mono.setColor(1, 0xff000000u);
    mono.fill(0);
    // Read from the other end, 0x01 would blacken pixel 7 and leave pixel 0 white, so the two
    // pixel checks below catch a lost bit order.
    mono.scanLine(0)[0] = 0x01; // pixel 0, least significant bit first
    VPixmap monoPm;
    CHECK(monoPm.convertFromImage(mono));
    CHECK(monoPm.depth() == 1);
    CHECK(pixelOf(monoPm, 0, 0) == 0);
    CHECK(pixelOf(monoPm, 1, 0) == 0xffffffu);
    // The same image with Color asked for takes the display's depth, even though two colours would
    // fit in one bit.
    CHECK(monoPm.convertFromImage(mono, VPixmap::Color));
    CHECK(monoPm.depth() == VPixmap::defaultDepth());
    CHECK(pixelOf(monoPm, 0, 0) == 0);

    // GDI reads a full table for 8 bits: an image without colours draws index 0 as black, not garbage.
    VImage noColors(3, 3, 8, 0);
    noColors.fill(0);
    VPixmap fromIndexes;
    CHECK(fromIndexes.convertFromImage(noColors, VImage::ColorOnly));
    CHECK(pixelOf(fromIndexes, 1, 1) == 0);

    // A masked bitmap comes out in 8 bits: the pixels its mask leaves out share an index with alpha 0.
    const uchar ink[] = {0xc0, 0x00};
    const uchar firstColumn[] = {0x80, 0x80};
    // ink sets pixels 0 and 1 of row 0, and the mask keeps pixel 0 of both rows. So (0, 0) comes
    // out opaque black and (0, 1) opaque white, while (1, 0) is inked but left out and gets alpha
    // 0.
    VBitmap inked(8, 2, ink);
    inked.setMask(VBitmap(8, 2, firstColumn));
    const VImage inkImage = inked.convertToImage();
    REQUIRE(inkImage.depth() == 8);
    CHECK(inkImage.hasAlpha());
    const auto inkAt = [&](int x, int y) { return inkImage.color(inkImage.scanLine(y)[x]); };
    CHECK(inkAt(0, 0) == 0xff000000u);
    CHECK(inkAt(0, 1) == 0xffffffffu);
    CHECK(vAlpha(inkAt(1, 0)) == 0);
    // (1, 0) is set in the bitmap and (7, 1) is clear, yet both lie outside the mask and so must
    // use the same index.
    CHECK(inkImage.scanLine(0)[1] == inkImage.scanLine(1)[7]);

    const vtest::ExpectWarning nullImage("VPixmap::convertFromImage: Cannot convert a null image");
    CHECK_FALSE(pm.convertFromImage(VImage()));
    const vtest::ExpectWarning nullPixmap("VPixmap::convertToImage: Cannot convert a null pixmap");
    CHECK(VPixmap().convertToImage().isNull());
}

TEST_CASE("a pixmap being painted is copied rather than shared, and cannot be assigned to")
{
    const ColorSystem colors;
    VPixmap pm = filled(6, 6, VColor(255, 0, 0));
    pm.setMask(VBitmap(6, 6, true));
    VPainter p(&pm);
    // The painter is active on pm from its construction until end(). A copy that shared the
    // picture would change with every later stroke, so both the copy constructor and operator=
    // have to duplicate it, mask included.
    const VPixmap copied(pm);
    VPixmap assigned;
    assigned = pm;
    CHECK(copied.serialNumber() != pm.serialNumber());
    CHECK(assigned.serialNumber() != pm.serialNumber());
    CHECK(assigned.mask() != nullptr);
    // Drawn after the two copies were taken: they must stay red while pm turns blue.
    p.fillRect(0, 0, 6, 6, VBrush(VColor(0, 0, 255)));
    {
        const vtest::ExpectWarning warning("VPixmap::operator=: Cannot assign to pixmap during painting");
        // Replacing the picture would pull it away from under the active painter. The assignment
        // is refused, and pm keeps its 6 x 6 size.
        pm = filled(2, 2, black);
    }
    CHECK(pm.size() == VSize(6, 6));
    p.end();
    CHECK(pixelOf(copied, 3, 3) == 0xff0000u);
    CHECK(pixelOf(assigned, 3, 3) == 0xff0000u);
    CHECK(pixelOf(pm, 3, 3) == 0x0000ffu);
}

TEST_CASE("bitmaps come from packed bits and give the region of their set bits")
{
    const ColorSystem colors;
    // 16 x 2, bits 3 to 5 of row 0 set, most significant bit first.
    const uchar bits[] = {0x1c, 0x00, 0x00, 0x00};
    // Each 16-pixel row takes two bytes, so the last two zeros are row 1. That row is empty, which
    // is why the region is one pixel high.
    const VBitmap bm(16, 2, bits);
    CHECK(bm.depth() == 1);
    const VImage image = bm.convertToImage();
    REQUIRE(image.depth() == 1);
    CHECK(bitOf(image, 3, 0));
    CHECK(bitOf(image, 5, 0));
    CHECK_FALSE(bitOf(image, 2, 0));
    CHECK_FALSE(bitOf(image, 6, 0));
    // Bit 1 is color1, drawn black.
    CHECK((image.color(1) & 0xffffffu) == 0);

    const VRegion region(bm);
    CHECK(region.boundingRect() == VRect(3, 0, 3, 1));
    CHECK(region == VRegion(3, 0, 3, 1));

    // X bitmap order reads the least significant bit first.
    const uchar xbits[] = {0x38, 0x00, 0x00, 0x00};
    // 0x38 has bits 3 to 5 set counted from the low end. Read from the high end it would mean
    // pixels 2 to 4, so a wrong order would shift the region by one.
    CHECK(VRegion(VBitmap(16, 2, xbits, true)) == VRegion(3, 0, 3, 1));

    // The region ignores the bitmap's own mask.
    VBitmap masked(16, 2, bits);
    // This mask is all clear; a region that respected it would come out empty.
    masked.setMask(VBitmap(16, 2, true));
    CHECK(VRegion(masked) == VRegion(3, 0, 3, 1));
    CHECK(VRegion(VBitmap()).isEmpty());

    // More runs than one block of rectangles holds: every block reaches the region, to its last row.
    constexpr int Rows = 600;
    // Two bytes a row with two separate runs in each make 1200 runs in all. The expected region is
    // just two columns, each one pixel wide and 600 high, so a lost or repeated block shows as a
    // difference.
    std::vector<uchar> stripes(2 * Rows);
    for (int y = 0; y < Rows; ++y)
        stripes[size_t(2 * y)] = 0xa0; // pixels 0 and 2
    const VRegion striped(VBitmap(16, Rows, stripes.data()));
    CHECK(striped == VRegion(0, 0, 1, Rows).unite(VRegion(2, 0, 1, Rows)));
}

TEST_CASE("bitmaps clear to color0 and take pixmaps in monochrome")
{
    const ColorSystem colors;
    const VImage cleared = VBitmap(10, 3, true).convertToImage();
    REQUIRE(cleared.depth() == 1);
    bool anySet = false;
    // The loops stop at the picture's own width of 10; the bits that pad a row to its end are not
    // looked at.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 10; ++x)
            anySet = anySet || bitOf(cleared, x, y);
    CHECK_FALSE(anySet);

    VBitmap fromColour;
    fromColour = filled(6, 4, black);
    CHECK(fromColour.depth() == 1);
    CHECK(fromColour.size() == VSize(6, 4));
    // Black turns into color1, a set bit, when a colour picture is reduced to one bit.
    CHECK(bitOf(fromColour.convertToImage(), 2, 2));

    // A depth-1 pixmap that is no bitmap is copied through its mask; what the mask leaves out is color0.
    VPixmap plain(8, 2, 1);
    plain.fill(color1);
    const uchar leftHalf[] = {0xf0, 0xf0};
    // The mask keeps pixels 0 to 3 of each row. Every pixel of plain is set, so after the
    // assignment (1, 1) is still set and (6, 1), outside the mask, is clear.
    plain.setMask(VBitmap(8, 2, leftHalf));
    VBitmap through;
    through = plain;
    // bitOf() needs one bit a pixel, and a masked bitmap converts to 8 bits, so the picture is
    // taken through copy(true) first.
    const VImage result = through.copy(true).convertToImage();
    REQUIRE(result.depth() == 1);
    CHECK(bitOf(result, 1, 1));
    CHECK_FALSE(bitOf(result, 6, 1));
}

TEST_CASE("transformations scale, turn and refuse sizes beyond any buffer")
{
    const ColorSystem colors;
    const VPixmap pm = filled(3, 2, VColor(0, 0, 255));
    // A matrix that only moves does nothing to a pixmap: the shift by (5, 7) is ignored and the
    // result shares the source's picture, serial number included.
    CHECK(pm.xForm(VWMatrix(1, 0, 0, 1, 5, 7)).serialNumber() == pm.serialNumber());
    // The axes scale separately: 3 * 2 = 6 wide and 2 * 0.5 = 1 high.
    CHECK(pm.xForm(VWMatrix(2, 0, 0, 0.5, 0, 0)).size() == VSize(6, 1));

    // A 90 degree turn: the left column becomes the top row.
    VImage marked = imageOf(3, 2, [](int x, int y) { return x == 0 && y == 0 ? Red : Blue; });
    VPixmap source;
    REQUIRE(source.convertFromImage(marked));
    VWMatrix turn;
    turn.rotate(90);
    const VPixmap turned = source.xForm(turn);
    CHECK(turned.size() == VSize(2, 3));
    // In a source two rows high the turn sends (x, y) to (1 - y, x). The red pixel (0, 0)
    // therefore lands on (1, 0), and blue (2, 1) lands on (0, 2).
    CHECK(pixelOf(turned, 1, 0) == 0xff0000u);
    CHECK(pixelOf(turned, 0, 2) == 0x0000ffu);
    // The rotation alone leaves the origin at 0 and puts the picture partly at negative x.
    // trueMatrix() adds the shift that moves it back into view, so the origin maps to x = 1, the
    // column where the red pixel was found.
    const VWMatrix t = VPixmap::trueMatrix(turn, 3, 2);
    double x = 0;
    double y = 0;
    t.map(0.0, 0.0, &x, &y);
    CHECK(x == doctest::Approx(1).epsilon(0.01));

    const VBitmap bm(4, 4, true);
    const VBitmap turnedBitmap = bm.xForm(turn);
    CHECK(turnedBitmap.depth() == 1);
    CHECK(turnedBitmap.size() == VSize(4, 4));

    // The monochrome turn moves single bits: the top-left one goes to the top right.
    const uchar corner[] = {0x80, 0x00};
    const VImage turnedBits = VBitmap(8, 2, corner).xForm(turn).convertToImage();
    REQUIRE(turnedBits.depth() == 1);
    CHECK(turnedBits.size() == VSize(2, 8));
    int set = 0;
    for (int ty = 0; ty < 8; ++ty)
        for (int tx = 0; tx < 2; ++tx)
            set += bitOf(turnedBits, tx, ty);
    // Counting the set bits as well as testing the expected one catches a turn that smears or
    // doubles the pixel.
    CHECK(set == 1);
    CHECK(bitOf(turnedBits, 1, 0));

    CHECK(pm.xForm(VWMatrix(1e6, 0, 0, 1e6, 0, 0)).isNull());
    // A turned matrix is tried as well as the plain scaling above, so the size limit is checked
    // for both kinds.
    VWMatrix huge;
    huge.rotate(30);
    huge.scale(1e5, 1e5);
    CHECK(pm.xForm(huge).isNull());
    // An all-zero matrix collapses the picture to nothing, which gives a null pixmap and not an
    // error.
    CHECK(pm.xForm(VWMatrix(0, 0, 0, 0, 0, 0)).isNull());
}

TEST_CASE("on Windows 95 memory-optimised pictures share cell pixmaps in bands")
{
    const ColorSystem colors;
    // Declared before the pixmaps, so it is still in force when they are destroyed and their bands
    // are given back.
    const vtest::WindowsVersionOverride windows95(2);
    const int colourList = 1; // widths 17 to 32
    short starts[4] = {};
    short sizes[4] = {};
    {
        VPixmap first(20, 10, -1, VPixmap::MemoryOptim);
        VPixmap second(20, 10, -1, VPixmap::MemoryOptim);
        CHECK(first.isMultiCell());
        // A stored picture has no handle of its own. It is reached through the context of the cell
        // pixmap, which both pictures share, together with its row offset there.
        CHECK(first.handle() == nullptr);
        CHECK(first.multiCellOffset() == 0);
        CHECK(second.multiCellOffset() == 10);
        CHECK(first.multiCellContext() == second.multiCellContext());
        // The pictures take rows 0 to 9 and 10 to 19 of the one cell pixmap, which leaves a single
        // free band starting at row 20.
        CHECK(velto_multicell_free_bands(colourList, 0, starts, sizes, 4) == 1);
        CHECK(starts[0] == 20);

        // Stored pictures are drawn and read in their band.
        first.fill(VColor(255, 0, 0));
        second.fill(VColor(0, 0, 255));
        // Row 9 of first and row 0 of second are neighbours in the cell pixmap, rows 9 and 10, so
        // a fill that ran over its band would show in one of these two checks.
        CHECK(pixelOf(first, 5, 9) == 0xff0000u);
        CHECK(pixelOf(second, 5, 0) == 0x0000ffu);
        CHECK(second.isMultiCell());

        // Copies see the picture leave and return: the context lives in the shared record.
        VPixmap copy = first;
        first.setOptimization(VPixmap::NormalOptim);
        CHECK_FALSE(first.isMultiCell());
        CHECK(first.handle() != nullptr);
        CHECK(pixelOf(first, 0, 0) == 0xff0000u);
        CHECK(copy.isMultiCell());
        CHECK(pixelOf(copy, 0, 0) == 0xff0000u);
    }
    // All the pictures are gone by here. Their bands must have joined up again into one free band
    // of the full 2048 rows, not three pieces side by side.
    CHECK(velto_multicell_free_bands(colourList, 0, starts, sizes, 4) == 1);
    CHECK(starts[0] == 0);
    CHECK(sizes[0] == 2048);

    // One pixel wider than the widest list takes, which ends at 128, so it gets a bitmap of its
    // own in spite of MemoryOptim.
    const VPixmap wide(129, 4, -1, VPixmap::MemoryOptim);
    CHECK_FALSE(wide.isMultiCell());
    CHECK(wide.handle() != nullptr);

    const int narrowList = 0; // widths up to 16
    const VPixmap tall(16, 200, -1, VPixmap::MemoryOptim);
    CHECK(tall.isMultiCell());
    CHECK(velto_multicell_cell_height(narrowList, 0) == 256);
}

TEST_CASE("an emptied cell pixmap goes when its list keeps another")
{
    const ColorSystem colors;
    const vtest::WindowsVersionOverride windows95(2);
    const int narrowList = 0;
    // Takes all 2048 rows of its cell pixmap, so the next picture cannot fit beside it and has to
    // open a second one, at offset 0.
    const VPixmap full(16, 2048, -1, VPixmap::MemoryOptim);
    REQUIRE(full.isMultiCell());
    CHECK(velto_multicell_cells(narrowList) == 1);
    CHECK(velto_multicell_cell_height(narrowList, 0) == 2048);
    {
        VPixmap more(16, 10, -1, VPixmap::MemoryOptim);
        more.fill(VColor(0, 0, 255));
        CHECK(velto_multicell_cells(narrowList) == 2);
        CHECK(more.multiCellOffset() == 0);
        CHECK(pixelOf(more, 15, 9) == 0x0000ffu);
    }
    // With more destroyed, its cell pixmap is empty while the list still holds the one used by
    // full, so the count falls from 2 to 1.
    CHECK(velto_multicell_cells(narrowList) == 1);
}

TEST_CASE("a cell pixmap that grows keeps the pictures already in it")
{
    const ColorSystem colors;
    const vtest::WindowsVersionOverride windows95(2);
    const int wideList = 3; // widths 65 to 128, in cells 512 rows high at first
    VPixmap first(100, 10, -1, VPixmap::MemoryOptim);
    first.fill(VColor(255, 0, 0));
    REQUIRE(first.isMultiCell());
    REQUIRE(velto_multicell_cells(wideList) == 1);
    REQUIRE(velto_multicell_cell_height(wideList, 0) == 512);
    // After the 10 rows of first only 502 of 512 are left, too few for 600. The cell pixmap grows
    // to 1024 rows, which hold the 610 needed, and no second one is opened.
    const VPixmap second(100, 600, -1, VPixmap::MemoryOptim);
    REQUIRE(second.isMultiCell());
    CHECK(velto_multicell_cell_height(wideList, 0) == 1024);
    // Growing moves the stored picture to a larger bitmap; the first and last pixels show that all
    // of its band came along.
    CHECK(pixelOf(first, 0, 0) == 0xff0000u);
    CHECK(pixelOf(first, 99, 9) == 0xff0000u);
}

TEST_CASE("on NT a memory-optimised pixmap has a bitmap of its own")
{
    const ColorSystem colors;
    // Windows 95 and 98 put it in the shared cells instead (above).
    const vtest::WindowsVersionOverride nt(32);
    const VPixmap pm(20, 10, -1, VPixmap::MemoryOptim);
    CHECK_FALSE(pm.isMultiCell());
    CHECK(pm.handle() != nullptr);
    CHECK(pm.hbm() != nullptr);
}

TEST_CASE("pixmaps give back every GDI object they make")
{
    const ColorSystem colors;
    // Counted after the paint system is set up, so the objects it holds are in both totals.
    const int before = vtest::liveGdiObjects();
    // Each round destroys its objects before the next starts, so even one lost object a round
    // would leave the total 50 too high at the end.
    for (int round = 0; round < 50; ++round) {
        VPixmap pm = filled(8, 8, VColor(round, 10, 20));
        pm.setMask(VBitmap(8, 8, true));
        VPixmap copy = pm;
        // copy shares pm's picture until this call, so the resize has to split them, and both
        // pictures must be freed afterwards.
        copy.resize(9, 9);
        VWMatrix turn;
        turn.rotate(45);
        const VPixmap turned = pm.xForm(turn);
        VPixmap back;
        back.convertFromImage(turned.convertToImage());
        VBitmap bm;
        bm = back;
        const VRegion region(bm);
        (void)region;
    }
    CHECK(vtest::liveGdiObjects() == before);
}

TEST_CASE("painters draw on pixmaps, also on pictures kept in shared storage")
{
    const ColorSystem system;
    VPixmap pm = filled(10, 10, white);
    const VPixmap before = pm;
    {
        VPainter p(&pm);
        // Covers pixels 2 to 4 both ways, so (3, 3) lies inside it and (6, 6) outside.
        p.fillRect(2, 2, 3, 3, VBrush(VColor(255, 0, 0)));
    }
    CHECK(pixelOf(pm, 3, 3) == 0xff0000u);
    CHECK(pixelOf(pm, 6, 6) == 0xffffffu);
    // The copy taken before kept the old picture.
    CHECK(pixelOf(before, 3, 3) == 0xffffffu);

    const vtest::WindowsVersionOverride windows95(2);
    VPixmap stored(12, 6, -1, VPixmap::MemoryOptim);
    stored.fill(white);
    REQUIRE(stored.isMultiCell());
    {
        // A stored picture leaves the shared cells while a painter is open on it and goes back
        // when the painter closes. Both the picture drawn before and the new strokes have to
        // survive the two moves.
        VPainter p(&stored);
        CHECK_FALSE(stored.isMultiCell());
        p.fillRect(0, 0, 2, 2, VBrush(VColor(0, 0, 255)));
    }
    CHECK(stored.isMultiCell());
    CHECK(pixelOf(stored, 1, 1) == 0x0000ffu);
    CHECK(pixelOf(stored, 5, 5) == 0xffffffu);
}

TEST_CASE("metrics bound to a painter keep answering after it ends")
{
    const ColorSystem system;
    VPixmap pm(20, 20);
    VPainter p(&pm);
    p.setFont(VFont("Arial", 20));
    // Taken while the painter is active, which is the only time fontMetrics() may be bound to it.
    const VFontMetrics bound = p.fontMetrics();
    const int height = bound.height();
    CHECK(height == VFontMetrics(VFont("Arial", 20)).height());
    p.end();
    CHECK(bound.height() == height);
    // This width was not asked for before end(), so the metrics must still be able to measure and
    // not merely repeat an earlier answer.
    CHECK(bound.width("abc") == VFontMetrics(VFont("Arial", 20)).width("abc"));
    {
        const vtest::ExpectWarning warning(
            "VFontMetrics: Get font metrics between VPainter::begin() and VPainter::end()");
        // Binding to a painter that has already ended is refused with a warning, unlike using
        // metrics bound in time.
        const VFontMetrics late(&p);
        (void)late;
    }
}

TEST_CASE("a pixmap filled from a widget takes its background colour or tiles its background pixmap")
{
    // The widget needs the application object, so this has to come first.
    vtest::application();
    VWidget widget;
    widget.setBackgroundColor(VColor(0, 128, 255));
    VPixmap pm(6, 6);
    pm.fill(&widget, 0, 0);
    CHECK(pixelOf(pm, 5, 5) == 0x0080ffu);

    // A 2 x 2 tile, red on the left column, laid as if the pixmap started at x = 1 in the widget.
    VImage tileImage = imageOf(2, 2, [](int x, int) { return x == 0 ? Red : Blue; });
    VPixmap tile;
    REQUIRE(tile.convertFromImage(tileImage));
    widget.setBackgroundPixmap(tile);
    pm.fill(&widget, 1, 0);
    // Pixel x of the pixmap stands at x + 1 in the widget, and even widget columns are red. So
    // pixel 0 falls on column 1 and is blue, while pixels 1 and 5 fall on columns 2 and 6 and are
    // red.
    CHECK(pixelOf(pm, 0, 0) == 0x0000ffu);
    CHECK(pixelOf(pm, 1, 3) == 0xff0000u);
    CHECK(pixelOf(pm, 5, 5) == 0xff0000u);
}

TEST_CASE("pixmaps load image files and compiled XPM text, with transparent pixels as the mask")
{
    const ColorSystem colors;
    // The header gives 3 columns, 2 rows, 2 colours and 1 character a pixel. The dots have the
    // colour None and so become the pixels left out by the mask.
    static const char* const xpm[] = {"3 2 2 1", "r c #FF0000", ". c None", "r.r", ".r."};
    const VPixmap fromText(xpm);
    REQUIRE(!fromText.isNull());
    CHECK(fromText.size() == VSize(3, 2));
    CHECK(pixelOf(fromText, 0, 0) == (Red & 0xffffffu));
    REQUIRE(fromText.mask());
    CHECK(pixelOf(*fromText.mask(), 0, 0) != pixelOf(*fromText.mask(), 1, 0));
    // The same text with 0 characters a pixel cannot be decoded, and the result is a null pixmap.
    static const char* broken[] = {"3 2 2 0", "r c #FF0000", ". c None", "r.r", ".r."};
    CHECK(VPixmap(broken).isNull());

    const vtest::TempDir dir;
    const VString path(dir.filePath("blue.bmp").c_str());
    VImageIO out(path, "BMP");
    out.setImage(imageOf(4, 3, [](int, int) { return Blue; }));
    REQUIRE(out.write());
    VPixmap pm = filled(2, 2, VColor(0, 255, 0));
    // Shares pm's green picture, to show that load() gives pm a new one without drawing over the
    // old.
    const VPixmap shared = pm;
    CHECK(pm.load(path));
    CHECK(pm.size() == VSize(4, 3));
    CHECK(pixelOf(pm, 3, 2) == (Blue & 0xffffffu));
    CHECK(shared.size() == VSize(2, 2)); // the copy keeps its picture
    // Mono forces one bit a pixel, and this state, depth 1 and 4 x 3, is what the failed loads
    // below must leave in place.
    CHECK(pm.load(path, "BMP", VPixmap::Mono));
    CHECK(pm.depth() == 1);

    // Formats without a reader of their own come through incremental decoding.
    VPixmap animation;
    CHECK(animation.load(VELTO_TEST_DATA "/anim.gif"));
    CHECK(animation.size() == VSize(8, 6));
    CHECK(pixelOf(animation, 0, 0) == 0xff0000u);

    CHECK_FALSE(pm.load(VString(dir.filePath("missing.bmp").c_str())));
    // The file is there but holds a BMP, so naming another format has to fail and not fall back to
    // the right reader.
    CHECK_FALSE(pm.load(path, "XBM"));
    CHECK(pm.depth() == 1); // a failed load changes nothing
    CHECK(pm.size() == VSize(4, 3));

    VImage image;
    // A pixmap can be assigned straight to an image, which converts it.
    image = shared;
    CHECK(image.size() == VSize(2, 2));
}
