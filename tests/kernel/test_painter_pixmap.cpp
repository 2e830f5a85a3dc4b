/*
 * Paints pixmaps, bitmaps, pattern brushes, items and turned text onto a small in-memory surface,
 * then checks the result by counting pixels of one colour, reading single pixels or taking the
 * bounding rectangle of everything that differs from the background. Each case builds its own
 * surface and usually refills it with white between steps, so a count covers just the latest
 * drawing. Painters on pixmaps sit in inner blocks, because they have to end before the pixmap is
 * used as a source. Later cases compare the number of live GDI objects before and after, and
 * replace the surface with a device that records the commands it gets.
 */
#include <doctest.h>
#include <vbitmap.h>
#include <vdrawutil.h>
#include <vpainter.h>
#include <vpixmap.h>
#include <vpixmapcache.h>
#include <vtest.h>

#include "paintsurface.h"

namespace {

// Colours are written as 0xRRGGBB, the form in which the surface takes its fill and reports its
// pixels.
constexpr unsigned White = 0xffffff;
constexpr unsigned Black = 0x000000;
constexpr unsigned Red = 0xff0000;
constexpr unsigned Blue = 0x0000ff;

// A red pixmap whose left half is opaque.
VPixmap halfMasked(int w, int h)
{
    VPixmap pm(w, h);
    pm.fill(VColor(255, 0, 0));
    // The bitmap starts cleared to color0, which means transparent in a mask; the painter then
    // sets the first w / 2 columns to color1. An odd width rounds down, so a width of 5 gives 2
    // opaque columns.
    VBitmap mask(w, h, true);
    {
        VPainter p(&mask);
        p.fillRect(0, 0, w / 2, h, VBrush(color1));
    }
    pm.setMask(mask);
    return pm;
}

} // namespace

TEST_CASE_FIXTURE(PaintSystem, "masked pixmaps copy only their opaque pixels, also through the copy of Windows 95")
{
    for (int version : {0, 2}) {
        CAPTURE(version);
        // Declared inside the loop, so an override ends with its round. Round 0 makes none and
        // runs on the system's real version.
        std::unique_ptr<vtest::WindowsVersionOverride> override;
        if (version)
            override = std::make_unique<vtest::WindowsVersionOverride>(version);
        const VPixmap pm = halfMasked(10, 10);
        PaintSurface s(20, 20);
        bitBlt(&s, 2, 3, &pm);
        // Columns 0 to 4 of the pixmap are opaque, so at (2, 3) the ink is 5 wide and 10 high: 50
        // pixels.
        CHECK(s.inked() == VRect(2, 3, 5, 10));
        CHECK(s.count(Red) == 50);
        s.fill(White);
        // The size -1, -1 takes the whole pixmap, and the final true ignores the mask, so the
        // transparent half arrives too: 10 * 10 = 100 red pixels.
        bitBlt(&s, 0, 0, &pm, 0, 0, -1, -1, CopyROP, true);
        CHECK(s.count(Red) == 100);
        // A part of the pixmap keeps its mask.
        s.fill(White);
        // Source columns 3 to 6 are copied, but just 3 and 4 are opaque. The mask has to be read
        // from the same offset as the pixels for the ink to be 2 wide.
        bitBlt(&s, 0, 0, &pm, 3, 0, 4, 10);
        CHECK(s.inked() == VRect(0, 0, 2, 10));
    }
}

TEST_CASE_FIXTURE(PaintSystem, "a bitmap that is its own mask is drawn in the pen colour of the destination's painter")
{
    VBitmap shape(4, 4, true);
    {
        VPainter p(&shape);
        p.fillRect(1, 1, 2, 2, VBrush(color1));
    }
    shape.setMask(shape);
    REQUIRE(shape.selfMask());
    PaintSurface s(10, 10);
    // No painter is open on the surface yet, so the ink comes out in black.
    bitBlt(&s, 0, 0, &shape);
    CHECK(s.count(Black) == 4);
    CHECK(s.inked() == VRect(1, 1, 2, 2));
    s.fill(White);
    VPainter p(&s);
    p.setPen(VColor(0, 0, 255));
    // The same call now finds an active painter on its destination and takes the blue pen from it.
    bitBlt(&s, 0, 0, &shape);
    CHECK(s.count(Blue) == 4);
    // The moved copy covers (5, 5) to (6, 6), clear of the first at (1, 1) to (2, 2), so the blue
    // pixels add up to 8.
    p.translate(4, 4);
    p.drawPixmap(0, 0, shape);
    CHECK(s.count(Blue) == 8);
    CHECK(s.pixel(5, 5) == Blue);
    // Scaled, its ink is still the pen's.
    s.fill(White);
    // Drops the translation first; otherwise the block would not land at exactly twice its own
    // position.
    p.setWorldMatrix(VWMatrix());
    p.scale(2, 2);
    p.setPen(VColor(255, 0, 0));
    p.drawPixmap(0, 0, shape);
    CHECK(s.count(Red) == 16);
    CHECK(s.inked() == VRect(2, 2, 4, 4));
}

TEST_CASE_FIXTURE(PaintSystem, "drawPixmap takes parts, moves for negative offsets and scales")
{
    VPixmap pm(10, 10);
    pm.fill(VColor(255, 0, 0));
    PaintSurface s(40, 40);
    VPainter p(&s);
    // Source columns -5 to 4 are asked for. The five that do not exist are cut off and the target
    // moves right by as much, which leaves columns 0 to 4 at x = 5.
    p.drawPixmap(0, 0, pm, -5, 0, 10, 10);
    CHECK(s.inked() == VRect(5, 0, 5, 10));
    s.fill(White);
    // A height of -1 means the rest of the pixmap below the offset: 10 - 3 = 7 rows.
    p.drawPixmap(0, 0, pm, 2, 3, 4, -1);
    CHECK(s.inked() == VRect(0, 0, 4, 7));
    s.fill(White);
    p.scale(2, 2);
    p.drawPixmap(1, 1, pm, 0, 0, 4, 4);
    CHECK(s.inked() == VRect(2, 2, 8, 8));
    // Scaled with a mask, through a transformed copy.
    s.fill(White);
    p.drawPixmap(0, 0, halfMasked(10, 10));
    // The scale of 2 still holds, so the opaque half becomes 10 by 20, or 200 pixels. The margin
    // of 10 is less than one column of 20, so the mask's edge may be ragged but not a whole column
    // off.
    CHECK(s.count(Red) >= 190);
    CHECK(s.count(Red) <= 210);
    CHECK(s.pixel(15, 10) == White);
}

TEST_CASE_FIXTURE(PaintSystem, "tiled pixmaps repeat from their offset")
{
    VPixmap tile(4, 4);
    tile.fill(white);
    {
        VPainter p(&tile);
        p.fillRect(0, 0, 2, 2, VBrush(black));
    }
    PaintSurface s(100, 20);
    VPainter p(&s);
    p.drawTiledPixmap(0, 0, 100, 20, tile);
    for (int x : {0, 4, 40, 96})
        CHECK(s.pixel(x, 0) == Black);
    CHECK(s.pixel(2, 0) == White);
    CHECK(s.pixel(97, 17) == Black);
    // A quarter of each tile is black, and 100 and 20 are both multiples of 4, so no tile is cut
    // and the count is exact.
    CHECK(s.count(Black) == 100 * 20 / 4);
    s.fill(White);
    // Pixel (x, y) shows tile pixel (x + 1, y - 1), wrapped at 4. So (0, 0) shows (1, 3), which is
    // white, (0, 1) shows (1, 0) and (3, 1) shows (0, 0), both black.
    p.drawTiledPixmap(VRect(0, 0, 100, 20), tile, VPoint(1, -1));
    CHECK(s.pixel(0, 0) == White);
    CHECK(s.pixel(0, 1) == Black);
    CHECK(s.pixel(3, 1) == Black);
    CHECK(s.count(Black) == 100 * 20 / 4);
}

TEST_CASE_FIXTURE(PaintSystem, "pattern brushes fill with their pixmap, and without one fill nothing")
{
    VPixmap pattern(8, 8);
    pattern.fill(VColor(0, 0, 255));
    VBrush brush(black, pattern);
    CHECK(brush.style() == CustomPattern);
    // The argument is the pixmap the brush already holds, so it has to survive being replaced by
    // itself.
    brush.setPixmap(*brush.pixmap());
    CHECK(brush.pixmap()->width() == 8);
    const VBrush other(black, pattern);
    // Brushes built separately from one pixmap and colour differ; a copy of a brush equals it.
    CHECK(brush != other);
    CHECK(VBrush(brush) == brush);

    PaintSurface s(20, 20);
    VPainter p(&s);
    p.fillRect(0, 0, 16, 16, brush);
    CHECK(s.count(Blue) == 256);
    s.fill(White);
    const VBrush empty(black, CustomPattern);
    // Changing the colour of a copy must cope with a CustomPattern brush that has no pixmap to
    // carry along.
    VBrush copy = empty;
    copy.setColor(VColor(255, 0, 0));
    p.fillRect(0, 0, 16, 16, copy);
    CHECK(s.count(White) == 400);

    VBrush solid(black);
    // A null pixmap does not leave the old solid style in place but turns the brush into NoBrush.
    solid.setPixmap(VPixmap());
    CHECK(solid.style() == NoBrush);
}

TEST_CASE_FIXTURE(PaintSystem, "a pattern on a bitmap paints its brush bits in exactly its rectangle")
{
    // Dense1Pattern has 60 brush bits in 64; the other 4 leave the bitmap alone.
    for (bool set : {true, false}) {
        // Both directions are tried: color1 on a cleared bitmap, and color0 on one filled with
        // color1.
        CAPTURE(set);
        VBitmap bm(20, 20, true);
        if (!set)
            bm.fill(color1);
        {
            VPainter p(&bm);
            // Without a pen there is no outline, so the brush alone accounts for the full 8 by 8
            // rectangle.
            p.setPen(NoPen);
            p.setBrush(VBrush(set ? color1 : color0, Dense1Pattern));
            p.drawRect(2, 2, 8, 8);
        }
        // Starting from red shows that the copy writes both bitmap colours; a red pixel left over
        // would widen the inked rectangle.
        PaintSurface s(20, 20, Red);
        bitBlt(&s, 0, 0, &bm);
        const unsigned painted = set ? Black : White;
        CHECK(s.inked(set ? White : Black) == VRect(2, 2, 8, 8));
        CHECK(s.count(painted) == 60);
    }
}

TEST_CASE_FIXTURE(PaintSystem, "a painter's clip and brush origin do not stay with the pixmap it painted")
{
    VPixmap pm(10, 10);
    pm.fill(white);
    {
        VPainter p(&pm);
        p.setClipRect(VRect(0, 0, 2, 2));
        p.setBrushOrigin(3, 3);
        p.fillRect(0, 0, 10, 10, VBrush(black));
    }
    {
        VPainter p(&pm);
        p.fillRect(0, 0, 10, 10, VBrush(VColor(0, 0, 255)));
    }
    PaintSurface s(10, 10);
    bitBlt(&s, 0, 0, &pm);
    // Had the 2 by 2 clip stayed with the pixmap, just 4 pixels would be blue.
    CHECK(s.count(Blue) == 100);
    // The next painter's patterns start at the pixmap's corner: Dense1Pattern leaves (1, 1) and every fourth
    // pixel from it in both directions to the background.
    {
        VPainter p(&pm);
        p.setBrushOrigin(3, 3);
    }
    {
        VPainter p(&pm);
        p.fillRect(0, 0, 10, 10, VBrush(VColor(0, 0, 255), Dense1Pattern));
    }
    bitBlt(&s, 0, 0, &pm);
    // Gaps lie at 1, 5 and 9 in each direction, so 3 * 3 = 9 pixels are missing from 100. The
    // pixmap was blue all over before, so they show up because the fill also paints the gaps, in
    // another colour.
    CHECK(s.count(Blue) == 91);
    CHECK(s.pixel(1, 1) != Blue);
    CHECK(s.pixel(5, 5) != Blue);
    // An origin left at (3, 3) would shift the gaps to 0, 4 and 8. The count would still be 91, so
    // it takes these single pixels to tell the two apart.
    CHECK(s.pixel(4, 4) == Blue);
}

TEST_CASE_FIXTURE(PaintSystem, "items draw pixmaps aligned and disabled in their shape, keeping the caller's clip")
{
    VColorGroup g(black, VColor(192, 192, 192), white, VColor(128, 128, 128), VColor(160, 160, 160), black, white);
    // Blue occurs nowhere else in this group, so a blue pixel can be traced to the text colour.
    g.setColor(VColorGroup::Text, VColor(0, 0, 255));
    VPixmap pm(6, 6);
    pm.fill(VColor(255, 0, 0));
    PaintSurface s(40, 40);
    VPainter p(&s);
    // Centred, the 6 by 6 pixmap has (20 - 6) / 2 = 7 pixels on each side.
    CHECK(vItemRect(&p, WindowsStyle, 0, 0, 20, 20, AlignCenter, true, &pm, VString()) == VRect(7, 7, 6, 6));
    // With neither a pixmap nor a string, the given rectangle comes back unchanged.
    CHECK(vItemRect(&p, WindowsStyle, 5, 5, 20, 20, 0, true, nullptr, VString()) == VRect(5, 5, 20, 20));
    CHECK(vItemRect(&p, WindowsStyle, 5, 5, 20, 20, 0, true, nullptr, VString("")) == VRect(5, 5, 0, 0));
    const VRect text = vItemRect(&p, WindowsStyle, 0, 0, 40, 40, 0, true, nullptr, "x");
    CHECK(vItemRect(&p, WindowsStyle, 0, 0, 40, 40, 0, false, nullptr, "x").width() == text.width() + 1);

    p.setClipRect(VRect(0, 0, 40, 20));
    // The pixmap is larger than its 4 by 4 rectangle and must be cut to it. That needs a clip
    // inside the call, and the caller's own has to be back afterwards.
    vDrawItem(&p, WindowsStyle, 10, 15, 4, 4, AlignLeft | AlignTop, g, true, &pm, VString());
    CHECK(s.inked() == VRect(10, 15, 4, 4));
    CHECK(p.hasClipping());
    CHECK(p.clipRegion().boundingRect() == VRect(0, 0, 40, 20));

    // Disabled: a heuristic shape from the corner colour, made once, light below the text colour.
    s.fill(White);
    p.setClipping(false);
    // The white frame gives the heuristic mask its corner colour, so the shape is the red 4 by 4
    // square.
    VPixmap framed(6, 6);
    framed.fill(white);
    {
        VPainter fp(&framed);
        fp.fillRect(1, 1, 4, 4, VBrush(VColor(255, 0, 0)));
    }
    vDrawItem(&p, WindowsStyle, 0, 0, 20, 20, 0, g, false, &framed, VString());
    CHECK(s.pixel(2, 2) == Blue);
    char key[40];
    // The key must match the one vDrawItem builds, with the serial number in hexadecimal, or the
    // lookup finds nothing.
    std::snprintf(key, sizeof key, "$velto-drawitem-%x", unsigned(framed.serialNumber()));
    const VPixmap* shape = VPixmapCache::find(key);
    REQUIRE(shape);
    vDrawItem(&p, WindowsStyle, 0, 0, 20, 20, 0, g, false, &framed, VString());
    // The same pointer after a second drawing shows that the cached shape was reused rather than
    // made again.
    CHECK(VPixmapCache::find(key) == shape);
    CHECK(!p.hasClipping());
}

TEST_CASE_FIXTURE(PaintSystem, "scaled and turned text, through the world transformation or cached bitmaps")
{
    for (int version : {0, 2}) {
        CAPTURE(version);
        std::unique_ptr<vtest::WindowsVersionOverride> override;
        if (version)
            override = std::make_unique<vtest::WindowsVersionOverride>(version);
        PaintSurface s(300, 300);
        VPainter p(&s);
        p.drawText(10, 40, "Wide");
        const VRect plain = s.inked();
        REQUIRE(plain.isValid());

        s.fill(White);
        p.scale(2, 2);
        // Doubled, (5, 20) falls on (10, 40), where the plain text began. Glyphs of a larger font
        // need not be exactly twice as wide, hence the range from 1.5 to 2.5 times.
        p.drawText(5, 20, "Wide");
        const VRect scaled = s.inked();
        CHECK(scaled.width() >= plain.width() * 3 / 2);
        CHECK(scaled.width() <= plain.width() * 5 / 2);
        CHECK(scaled.left() >= 8);

        s.fill(White);
        p.setWorldMatrix(VWMatrix());
        VWMatrix turn;
        // Translating before rotating puts the pivot in the middle of the surface, so the turned
        // text has 150 pixels of room whichever way it runs.
        turn.translate(150, 150);
        turn.rotate(90);
        p.setWorldMatrix(turn);
        p.drawText(0, 0, "Wide");
        const VRect turned = s.inked();
        CHECK(turned.height() > turned.width());
        CHECK(turned.height() >= plain.width() - 2);
        // The same text again draws the same pixels (before NT from the cached bitmap).
        s.fill(White);
        p.drawText(0, 0, "Wide");
        CHECK(s.inked() == turned);
        // The painter ends before the font system is shut down and started again, so none is
        // active across the change.
        p.end();
        // The fonts measured as on Windows 95 go with that version.
        velto_font_cleanup();
        velto_font_init();
    }
}

TEST_CASE_FIXTURE(PaintSystem, "a thousand rounds with pixmaps and pattern brushes leave the GDI objects level")
{
    PaintSurface s(64, 64);
    const VPixmap masked = halfMasked(12, 12);
    VPixmap pattern(8, 8);
    pattern.fill(VColor(0, 128, 0));
    // The sizes, clip and offsets vary with i, so the rounds do not all ask for the same objects.
    auto round = [&](int i) {
        VPixmap canvas(16 + i % 4, 16);
        canvas.fill(VColor(i % 256, 0, 0));
        {
            VPainter p(&canvas);
            p.setBrush(VBrush(black, pattern));
            p.drawRect(0, 0, 10, 10);
            p.drawPixmap(2, 2, masked);
        }
        VPainter p(&s);
        p.setClipRegion(VRegion(0, 0, 40 + i % 8, 40));
        p.drawPixmap(i % 30, 0, canvas);
        p.drawTiledPixmap(0, 20, 60, 30, masked, i % 5, 0);
        p.scale(1.5, 1.5);
        p.drawPixmap(0, 0, masked);
    };
    // Fifty rounds first let caches and shared objects fill up, so that the count taken next
    // already includes them.
    for (int i = 0; i < 50; ++i)
        round(i);
    const int before = vtest::liveGdiObjects();
    for (int i = 0; i < 1000; ++i)
        round(i);
    CHECK(vtest::liveGdiObjects() == before);
}

namespace {

// An external device without a context: it records the commands it is sent.
class RecordingDevice : public VPaintDevice {
public:
    RecordingDevice() : VPaintDevice(VPaintDevice::System | VPaintDevice::ExternalDevice) {}
    bool cmd(int command, VPainter*, VPaintCommandParam* params) override
    {
        commands.push_back(command);
        if (command == CmdDrawPixmap) {
            // The pixmap or string is in params[1]. It is copied, because the checks read it after
            // the command has returned.
            pixmapSize = params[1].pixmap->size();
            picture = *params[1].pixmap;
        }
        if (command == CmdDrawText)
            text = *params[1].str;
        return true;
    }
    // The painter takes its window from these two sizes; every other metric is 0.
    int metric(int m) const override { return m == MetricWidth ? 100 : m == MetricHeight ? 50 : 0; }

    std::vector<int> commands;
    VSize pixmapSize;
    VPixmap picture;
    VString text;
};

} // namespace

TEST_CASE_FIXTURE(PaintSystem, "an external device receives every operation as a command")
{
    RecordingDevice device;
    VPainter p(&device);
    REQUIRE(p.isActive());
    CHECK(p.window() == VRect(0, 0, 100, 50));
    using D = VPaintDevice;
    // Beginning sends the painter's starting state. The font is not part of it: CmdSetFont comes
    // later, just before the first text.
    CHECK(device.commands == std::vector<int>{D::CmdBegin, D::CmdSetBackgroundColor, D::CmdSetBackgroundMode,
                                              D::CmdSetRasterOp, D::CmdSetPen, D::CmdSetBrush});
    device.commands.clear();
    p.drawLine(0, 0, 5, 5);
    p.drawRect(0, 0, 5, 5);
    p.drawText(1, 2, "hello", 3);
    p.save();
    p.restore();
    CHECK(device.commands ==
          std::vector<int>{D::CmdDrawLine, D::CmdDrawRect, D::CmdSetFont, D::CmdDrawText, D::CmdSave, D::CmdRestore});
    CHECK(device.text == "hel");

    const VPixmap pm = halfMasked(10, 10);
    // Source columns 2 to 5 are sent, of which 2 to 4 are opaque. In the part, column 2 is thus
    // the last red one and column 3 is transparent.
    bitBlt(&device, 0, 0, &pm, 2, 2, 4, 5);
    CHECK(device.commands.back() == D::CmdDrawPixmap);
    CHECK(device.pixmapSize == VSize(4, 5));
    // The part goes as a pixmap of its own: opaque pixels red, transparent ones white.
    PaintSurface s(4, 5, Blue);
    bitBlt(&s, 0, 0, &device.picture);
    CHECK(s.pixel(2, 0) == Red);
    CHECK(s.pixel(3, 4) == White);
    device.commands.clear();
    CHECK(p.end());
    CHECK(device.commands == std::vector<int>{D::CmdEnd});
    // With its painter ended the device has nothing to pass the command through, so the copy is
    // refused. The expectation has to exist before the call that warns.
    const vtest::ExpectWarning refused("bitBlt: Cannot bitBlt to device");
    bitBlt(&device, 0, 0, &pm);
}

TEST_CASE_FIXTURE(PaintSystem, "a null pixmap cannot be painted, and a pixmap destroyed while painted is freed")
{
    VPainter p;
    VPixmap null;
    {
        const vtest::ExpectWarning refused("VPainter::begin: Cannot paint null pixmap");
        CHECK(!p.begin(&null));
    }
    CHECK(!p.isActive());
    VPixmap pm(8, 8);
    CHECK(p.begin(&pm));
    p.end();

    // Counted after a painter has already run once, so that whatever its first use sets up is not
    // taken for a leak.
    const int before = vtest::liveGdiObjects();
    {
        const vtest::ExpectWarning destroyed("VPaintDevice: Cannot destroy paint device that is being painted.");
        auto doomed = std::make_unique<VPixmap>(20, 20);
        REQUIRE(p.begin(doomed.get()));
        // A wide pen and a pattern brush are in use when the pixmap goes, so its destruction has
        // to release them along with the pixmap's own objects.
        p.setPen(VPen(VColor(1, 2, 3), 3));
        p.setBrush(VBrush(black, Dense3Pattern));
        p.drawRect(0, 0, 10, 10);
        doomed.reset();
    }
    // Destroying the pixmap also ended the painter, although end() was not called.
    CHECK(!p.isActive());
    CHECK(vtest::liveGdiObjects() == before);
}
