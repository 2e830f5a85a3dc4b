/*
 * Draws with VPainter on off-screen surfaces and checks the resulting pixels, the painter's state,
 * its warnings and the number of GDI objects. A typical test fills a PaintSurface with one colour,
 * draws and asks which pixels changed, so a fill separates one check from the next. Tests about
 * ownership compare two liveGdiObjects() counts or watch for the deletion of objects still
 * selected in a context. A device takes one painter at a time, so painters are often confined to a
 * block that ends them. The window test needs a shown widget, and the test without an application
 * object runs in a child process.
 */
#include <doctest.h>
#include <vapplication.h>
#include <vdrawutil.h>
#include <vfontinfo.h>
#include <vfontmetrics.h>
#include <vpainter.h>
#include <vpixmap.h>
#include <vtest.h>

#include "paintsurface.h"
#include "widgetready.h"

#include <algorithm>
#include <memory>

namespace {

// Pixels are compared as 0xRRGGBB, the order in which VColor(255, 0, 0) reads back as Red. A GDI
// COLORREF has red in its low byte instead.
constexpr unsigned White = 0xffffff;
constexpr unsigned Black = 0x000000;
constexpr unsigned Red = 0xff0000;
constexpr unsigned Blue = 0x0000ff;

// Every role in a colour of its own.
VColorGroup testGroup()
{
    // The drawing tests recognise roles by these pixel values: 0xc0c0c0 is the background, white
    // the light, 0x808080 the dark, 0xa0a0a0 the mid and 0x000040 the shadow colour.
    VColorGroup g(black, VColor(192, 192, 192), white, VColor(128, 128, 128), VColor(160, 160, 160), black, white);
    g.setColor(VColorGroup::Shadow, VColor(0, 0, 64));
    g.setColor(VColorGroup::Midlight, VColor(224, 224, 224));
    g.setColor(VColorGroup::Text, VColor(0, 64, 0));
    return g;
}

} // namespace

TEST_CASE_FIXTURE(PaintSystem, "lines include their last pixel and rectangles lie inside their size")
{
    PaintSurface s(40, 40);
    VPainter p(&s);
    REQUIRE(p.isActive());

    // Both ends are the same point and the last pixel belongs to the line, so exactly one pixel is
    // drawn; excluding the end would draw none.
    p.drawLine(0, 0, 0, 0);
    CHECK(s.count(Black) == 1);
    CHECK(s.pixel(0, 0) == Black);

    s.fill(White);
    p.drawLine(2, 5, 9, 5);
    CHECK(s.inked() == VRect(VPoint(2, 5), VPoint(9, 5)));
    s.fill(White);
    // Drawn upwards, so the inclusive end is the top pixel at y = 2; the rectangle covered is the
    // same as for a line drawn downwards.
    p.drawLine(5, 9, 5, 2);
    CHECK(s.inked() == VRect(VPoint(5, 2), VPoint(5, 9)));
    s.fill(White);
    p.drawLine(1, 1, 8, 4);
    CHECK(s.pixel(8, 4) == Black);
    CHECK(s.inked() == VRect(VPoint(1, 1), VPoint(8, 4)));

    s.fill(White);
    // A negative size extends to the left and up from the given corner, which stays included: five
    // pixels from 10 back to 10 - 5 + 1 = 6 on each axis. The centre stays white because no brush
    // has been set yet.
    p.drawRect(10, 10, -5, -5);
    CHECK(s.inked() == VRect(VPoint(6, 6), VPoint(10, 10)));
    CHECK(s.pixel(8, 8) == White);

    s.fill(White);
    // A zero width or height draws nothing, not even an outline of one pixel, so all 1600 pixels
    // stay white.
    p.drawRect(3, 3, 0, 10);
    p.drawEllipse(3, 3, 10, 0);
    CHECK(s.count(White) == 40 * 40);

    p.setPen(NoPen);
    p.setBrush(VColor(255, 0, 0));
    // Without a pen the brush fills the whole rectangle, 7 * 3 = 21 pixels, with no row or column
    // lost to the missing outline.
    p.drawRect(4, 5, 7, 3);
    CHECK(s.count(Red) == 21);
    CHECK(s.inked() == VRect(4, 5, 7, 3));

    s.fill(White);
    p.drawEllipse(0, 0, 20, 10);
    // The outline may touch the box's right and bottom edge (this GDI's ellipses are one pixel fuller).
    const VRect e = s.inked();
    CHECK(e.topLeft() == VPoint(0, 0));
    CHECK(e.width() >= 20);
    CHECK(e.width() <= 21);
    CHECK(e.height() >= 10);
    CHECK(e.height() <= 11);

    s.fill(White);
    VPointArray a;
    // The first number is the count of points and the rest are x, y pairs: (2, 2), (12, 2) and
    // (12, 9). The final pixel at (12, 9) must be drawn as for a single line.
    a.setPoints(3, 2, 2, 12, 2, 12, 9);
    p.setPen(VColor(0, 0, 255));
    p.drawPolyline(a);
    CHECK(s.inked() == VRect(VPoint(2, 2), VPoint(12, 9)));
    CHECK(s.pixel(12, 9) == Blue);

    s.fill(White);
    p.setBrush(VColor(255, 0, 0));
    p.setPen(NoPen);
    VPointArray triangle;
    // The right angle lies at the origin and the long side runs along x + y = 20. So (2, 2) is
    // inside with a sum of 4, and (18, 18) is outside with 36.
    triangle.setPoints(3, 0, 0, 20, 0, 0, 20);
    p.drawPolygon(triangle);
    CHECK(s.pixel(2, 2) == Red);
    CHECK(s.pixel(18, 18) == White);

    s.fill(White);
    p.setPen(black);
    p.drawPoint(7, 8);
    VPointArray points;
    points.setPoints(2, 1, 1, 3, 3);
    p.drawPoints(points);
    CHECK(s.count(Black) == 3);
    CHECK(s.pixel(3, 3) == Black);
}

TEST_CASE_FIXTURE(PaintSystem, "segments of a wide pen are one pixel longer than its lines")
{
    PaintSurface s(40, 40);
    VPainter p(&s);
    p.setPen(VPen(black, 1));
    p.drawLine(5, 5, 5, 15);
    const VRect line = s.inked();
    s.fill(White);
    VPointArray a;
    a.setPoints(2, 5, 5, 5, 15);
    p.drawLineSegments(a);
    // Before NT a pen of width 1 counts as thin, whose lines include their last pixel as segments do.
    const bool thin = VApplication::windowsVersion() < 16;
    // The segments repeat the line's coordinates, so only the difference in height matters: one
    // more pixel where the pen counts as wide, none where it counts as thin.
    CHECK(s.inked().height() == line.height() + (thin ? 0 : 1));
}

TEST_CASE_FIXTURE(PaintSystem, "before NT a pen of width 1 still draws its last pixel")
{
    // Declared before the surface and the painter, so the pretended version holds for the whole
    // life of both, including their destruction.
    const vtest::WindowsVersionOverride windows95(2);
    PaintSurface s(20, 20);
    VPainter p(&s);
    p.setPen(VPen(black, 1));
    p.drawLine(2, 5, 9, 5);
    CHECK(s.inked() == VRect(VPoint(2, 5), VPoint(9, 5)));
}

TEST_CASE_FIXTURE(PaintSystem, "the sixteen raster operations combine source and destination")
{
    // D = destination, S = source (pen or copied pixels); every operation bit by bit on 24 bits.
    constexpr unsigned D = 0x3c5a0f;
    constexpr unsigned S = 0x66f0a5;
    // Indexed by the numeric value of the RasterOp, so the order of entries must follow the
    // enumeration. Index 2 is exclusive or, for example: 0x66f0a5 ^ 0x3c5a0f = 0x5aaaaa.
    const unsigned expected[16] = {S,  S | D, S ^ D, D & ~S, ~S,     D | ~S, ~(S ^ D), S & D,
                                   ~D, 0,     ~0u,   D,      S & ~D, S | ~D, ~(S & D), ~(S | D)};
    for (int rop = 0; rop <= LastROP; ++rop) {
        CAPTURE(rop);
        PaintSurface s(4, 4, D);
        PaintSurface source(4, 4, S);
        bitBlt(&s, 0, 0, &source, 0, 0, -1, -1, RasterOp(rop));
        // The complements also set the eight bits above the colour, as in ~0u, while a surface
        // pixel has only 24 bits; the mask removes them before comparing.
        CHECK(s.pixel(1, 1) == (expected[rop] & 0xffffff));

        // The block copy has changed the whole surface, so the destination colour is put back
        // before the same operation is tried with a pen.
        s.fill(D);
        VPainter p(&s);
        p.setRasterOp(RasterOp(rop));
        p.setPen(VColor(vRed(S), vGreen(S), vBlue(S)));
        p.drawLine(0, 2, 3, 2);
        p.end();
        CHECK(s.pixel(1, 2) == (expected[rop] & 0xffffff));
        // The row above the line must keep the plain destination colour, which shows that the
        // operation touched only what was drawn.
        CHECK(s.pixel(1, 1) == D);
    }
}

TEST_CASE_FIXTURE(PaintSystem, "block copies reach the source's edges and refuse bad requests")
{
    PaintSurface s(30, 30);
    PaintSurface source(20, 20, Blue);
    // A size of -1 means as far as the source reaches: starting at 10 in a source of 20, that
    // leaves a block of 10 by 10.
    bitBlt(&s, 0, 0, &source, 10, 10, -1, -1);
    CHECK(s.inked() == VRect(0, 0, 10, 10));

    s.fill(White);
    // Zero is a real size, unlike -1, and copies nothing.
    bitBlt(&s, 0, 0, &source, 0, 0, 0, 5);
    CHECK(s.count(White) == 900);
    {
        const vtest::ExpectWarning invalid("bitBlt: Invalid ROP code");
        // The valid codes run from 0 to LastROP, which is 15, so 16 is the first one outside.
        bitBlt(&s, 0, 0, &source, 0, 0, -1, -1, RasterOp(16));
    }
    {
        const vtest::ExpectWarning assertion("\"src != 0\" in kernel\\vpaintdevice_win");
        bitBlt(&s, 0, 0, nullptr);
    }
    CHECK(s.count(White) == 900);
}

TEST_CASE_FIXTURE(PaintSystem, "clipping keeps drawing inside the region, and ends with the painter")
{
    PaintSurface s(30, 30);
    {
        VPainter p(&s);
        p.setClipRect(VRect(5, 5, 10, 10));
        CHECK(p.hasClipping());
        p.fillRect(0, 0, 30, 30, VBrush(black));
        CHECK(s.inked() == VRect(5, 5, 10, 10));
        p.setClipping(false);
        p.drawPoint(20, 20);
        CHECK(s.pixel(20, 20) == Black);
        // Clip regions are in device coordinates.
        p.translate(10, 0);
        p.setClipRect(VRect(0, 0, 3, 3));
        s.fill(White);
        // The translation moves logical -10 to device 0, so the fill covers the whole surface and
        // only the clip limits the ink. Had the clip rectangle been translated too, the ink would
        // start at x = 10.
        p.fillRect(-10, 0, 30, 30, VBrush(black));
        CHECK(s.inked() == VRect(0, 0, 3, 3));
    }
    s.fill(White);
    // The previous painter ended with its block, which frees the device for this one. The clip
    // must have gone with it, so the fill reaches all 30 * 30 pixels.
    VPainter next(&s);
    next.fillRect(0, 0, 30, 30, VBrush(black));
    CHECK(s.count(Black) == 900);
}

TEST_CASE_FIXTURE(PaintSystem, "a paint event's region clips every painter on its device")
{
    PaintSurface s(30, 30);
    // Set by a free function outside any painter, so the clip stays in force beyond the painter's
    // end and has to be cleared explicitly below.
    velto_set_paint_event_clipping(&s, VRegion(0, 0, 10, 10));
    {
        VPainter p(&s);
        p.fillRect(0, 0, 30, 30, VBrush(black));
        CHECK(s.inked() == VRect(0, 0, 10, 10));
        s.fill(White);
        p.setClipRect(VRect(5, 5, 20, 20));
        p.fillRect(0, 0, 30, 30, VBrush(black));
        // The painter's own clip is cut with the event's region and cannot widen it: 5 to 24 and 0
        // to 9 have 5 to 9 in common, five pixels on each axis.
        CHECK(s.inked() == VRect(5, 5, 5, 5));
    }
    velto_clear_paint_event_clipping();
}

TEST_CASE_FIXTURE(PaintSystem, "translations truncate while scaling rounds")
{
    PaintSurface s(60, 60);
    VPainter p(&s);
    // An offset of 0.7 is cut to 0, where rounding would give 1. The next translation adds up to
    // 10.7 and 5.7 and lands on (10, 5).
    p.translate(0.7, 0.7);
    p.drawPoint(0, 0);
    CHECK(s.pixel(0, 0) == Black);
    p.translate(10.0, 5.0);
    s.fill(White);
    p.drawPoint(0, 0);
    CHECK(s.pixel(10, 5) == Black);

    s.fill(White);
    // Setting an identity matrix turns the transformation off, which clears the fractions left by
    // the translations before the scaling is tested.
    p.setWorldMatrix(VWMatrix());
    CHECK(!p.hasWorldXForm());
    p.scale(1.5, 1.5);
    // 3 * 1.5 = 4.5 rounds up to 5, whereas the same fraction in a translation would be cut off.
    p.drawPoint(3, 3);
    CHECK(s.pixel(5, 5) == Black);
    p.setPen(NoPen);
    p.setBrush(black);
    s.fill(White);
    p.drawRect(2, 2, 4, 4); // (3, 3) and round(6) wide
    CHECK(s.inked() == VRect(3, 3, 6, 6));

    s.fill(White);
    p.setWorldXForm(false);
    // A window of 100 units shown in a viewport of 200 pixels doubles coordinates, so the point at
    // 10 appears at 20.
    p.setWindow(0, 0, 100, 100);
    p.setViewport(0, 0, 200, 200);
    p.setPen(black);
    p.drawPoint(10, 10);
    CHECK(s.pixel(20, 20) == Black);

    // A window without width leaves that axis alone.
    s.fill(White);
    p.setWindow(0, 0, 0, 100);
    p.drawPoint(10, 10);
    CHECK(s.pixel(10, 20) == Black);
}

TEST_CASE_FIXTURE(PaintSystem, "a mirroring matrix draws rectangles and ellipses as polygons")
{
    PaintSurface s(40, 40);
    VPainter p(&s);
    // Maps x to 30 - x and keeps y, so a rectangle from 0 to 10 lands between 20 and 30. The
    // checks leave one pixel of room on the left for how the polygon's edge is filled.
    p.setWorldMatrix(VWMatrix(-1, 0, 0, 1, 30, 0));
    p.setPen(NoPen);
    p.setBrush(black);
    p.drawRect(0, 0, 10, 10);
    const VRect r = s.inked();
    CHECK(r.right() <= 30);
    CHECK(r.left() >= 19);
    s.fill(White);
    VWMatrix turn;
    // Translating before rotating puts the logical origin, and so the ellipse's centre, at (20,
    // 20). The point (2, 2) is about 25 pixels away, well outside the radius of 10.
    turn.translate(20, 20);
    turn.rotate(45);
    p.setWorldMatrix(turn);
    p.drawEllipse(-10, -10, 20, 20);
    CHECK(s.pixel(20, 20) == Black);
    CHECK(s.pixel(2, 2) == White);
}

TEST_CASE_FIXTURE(PaintSystem, "restore brings back the saved state")
{
    PaintSurface s(10, 10);
    VPainter p(&s);
    // A tab array ends with a zero. The two arrays differ in length and content, so the checks
    // after restore() can tell whose stops came back.
    int tabs[] = {30, 60, 0};
    int other[] = {5, 0};
    p.setTabArray(tabs);
    p.setBrushOrigin(1, 2);
    p.setPen(VColor(255, 0, 0));
    p.setRasterOp(XorROP);
    p.translate(3, 4);
    p.setClipRect(VRect(1, 1, 5, 5));
    // Each setting made above is changed between here and restore(), so any of them left out of
    // the saved state would show its later value in the checks.
    p.save();
    p.setBrushOrigin(5, 5);
    p.setTabArray(other);
    p.setPen(black);
    p.setRasterOp(CopyROP);
    p.setWorldMatrix(VWMatrix());
    p.setClipping(false);
    p.restore();
    CHECK(p.brushOrigin() == VPoint(1, 2));
    REQUIRE(p.tabArray());
    CHECK(p.tabArray()[0] == 30);
    CHECK(p.tabArray()[1] == 60);
    CHECK(p.tabArray()[2] == 0);
    CHECK(p.pen().color() == VColor(255, 0, 0));
    CHECK(p.rasterOp() == XorROP);
    CHECK(p.worldMatrix().dx() == 3.0);
    CHECK(p.hasWorldXForm());
    CHECK(p.hasClipping());
    {
        const vtest::ExpectWarning empty("VPainter::restore: Empty stack error");
        // There was one save(), so this second restore() finds nothing, warns and must leave the
        // state as it is; the brush origin is checked again for that.
        p.restore();
    }
    CHECK(p.brushOrigin() == VPoint(1, 2));
    // World matrices have a stack of their own. The translation takes dx from 3 to 13, restoring
    // brings back 3, and a second restore finds the stack empty.
    p.saveWorldMatrix();
    p.translate(10, 10);
    p.restoreWorldMatrix();
    CHECK(p.worldMatrix().dx() == 3.0);
    const vtest::ExpectWarning emptyMatrices("VPainter::restoreWorldMatrix: Empty stack error");
    p.restoreWorldMatrix();
}

TEST_CASE_FIXTURE(PaintSystem, "begin refuses a second painter, a null device and an active painter")
{
    PaintSurface s(10, 10);
    VPainter first(&s);
    VPainter second;
    {
        const vtest::ExpectWarning busy("Another VPainter is already painting this device");
        // A refused begin() must harm neither side: first can go on painting, and second is still
        // able to begin at the end of the test, once first has released the surface.
        CHECK(!second.begin(&s));
    }
    {
        const vtest::ExpectWarning null("VPainter::begin: Paint device cannot be null");
        CHECK(!second.begin(nullptr));
    }
    {
        const vtest::ExpectWarning active("VPainter::begin: Painter is already active");
        CHECK(!first.begin(&s));
    }
    CHECK(first.isActive());
    first.drawPoint(1, 1);
    CHECK(s.pixel(1, 1) == Black);
    {
        const vtest::ExpectWarning rop("VPainter::setRasterOp: Invalid ROP code");
        first.setRasterOp(RasterOp(16));
    }
    // The invalid code is rejected rather than stored, so the default copy operation stays in
    // force.
    CHECK(first.rasterOp() == CopyROP);
    CHECK(first.end());
    {
        const vtest::ExpectWarning missing("VPainter::end: Missing begin() or begin() failed");
        CHECK(!first.end());
    }
    const vtest::ExpectWarning first1("VPainter::setPen: Will be reset by begin()");
    const vtest::ExpectWarning first2("VPainter::setBackgroundColor: Call begin() first");
    // Setting a pen without an active painter is warned of, as begin() will reset it; the
    // background colour needs begin() first.
    first.setPen(VColor(255, 0, 0));
    first.setBackgroundColor(black);
    CHECK(second.begin(&s));
}

TEST_CASE_FIXTURE(PaintSystem, "a device destroyed while painted leaves its painter inactive")
{
    VPainter p;
    {
        // Declared before the surface and thus destroyed after it, so the expectation is still
        // there when the surface's destructor gives the warning.
        const vtest::ExpectWarning destroyed("Cannot destroy paint device that is being painted.  Be sure to");
        PaintSurface s(10, 10);
        REQUIRE(p.begin(&s));
    }
    CHECK(!p.isActive());
    // The device has to clear the painter's pointer as it goes, or the painter, which outlives it,
    // would later end on a dead device.
    CHECK(p.device() == nullptr);
    const vtest::ExpectWarning missing("VPainter::end: Missing begin()");
    CHECK(!p.end());
}

TEST_CASE_FIXTURE(PaintSystem, "solid pens and brushes come from the caches")
{
    PaintSurface s(10, 10);
    { // Warm the cache for this colour.
        VPainter p(&s);
        p.setPen(VColor(1, 2, 3));
        p.setBrush(VColor(1, 2, 3));
    }
    // Counted after the first painter has filled the cache. The twenty painters below then find
    // their pen and brush there and give them back, so the count must not move.
    const int before = vtest::liveGdiObjects();
    for (int i = 0; i < 20; ++i) {
        VPainter p(&s);
        p.setPen(VColor(1, 2, 3));
        p.setBrush(VColor(1, 2, 3));
        p.drawRect(0, 0, 5, 5);
    }
    CHECK(vtest::liveGdiObjects() == before);
}

TEST_CASE_FIXTURE(PaintSystem, "a full bucket in use makes a private pen, deleted when replaced")
{
    // Cleaning up and initialising again empties the caches, so the bucket used below starts
    // without entries from earlier tests. The same is done at the end to leave no trace of these
    // colours.
    velto_painter_cleanup();
    velto_painter_init();
    PaintSurface s(10, 10);
    // Five colours of one bucket (values 29 apart); four painters hold the first four.
    std::vector<std::unique_ptr<PaintSurface>> surfaces;
    // Declared after the surfaces, so that the painters would be destroyed first, before the
    // devices they paint on.
    std::vector<std::unique_ptr<VPainter>> painters;
    for (int i = 0; i < 4; ++i) {
        surfaces.push_back(std::make_unique<PaintSurface>(4, 4));
        painters.push_back(std::make_unique<VPainter>(surfaces.back().get()));
        painters.back()->setPen(VColor(VRgb(0x010000 + 29 * i), 0xffffffff));
    }
    const int before = vtest::liveGdiObjects();
    VPainter p(&s);
    p.setPen(VColor(VRgb(0x010000 + 29 * 4), 0xffffffff));
    // The four slots are held by active painters and none can be given up, so the fifth colour
    // gets a pen outside the cache, seen as one more GDI object.
    CHECK(vtest::liveGdiObjects() == before + 1);
    p.drawPoint(1, 1);
    p.setPen(black);
    // The private pen must be gone now. The limit still allows one object more, because the black
    // pen may itself have been created for the cache.
    CHECK(vtest::liveGdiObjects() <= before + 1);
    p.end();
    // The painters still hold cached pens and must end before the cache is emptied.
    painters.clear();
    velto_painter_cleanup();
    velto_painter_init();
}

TEST_CASE_FIXTURE(PaintSystem, "a pen or brush that makes room in the cache is no longer selected when deleted")
{
    velto_painter_cleanup();
    velto_painter_init();
    PaintSurface s(10, 10);
    VPainter p(&s);
    // Watches the painter's context and counts deletions of objects that are still selected in it.
    // GDI does not delete a pen or brush that is selected, so such a deletion would leak the
    // object.
    const vtest::SelectedObjectDeletions deletions(p.handle());
    const int before = vtest::liveGdiObjects();
    // Six colours of one bucket through one painter: from the fifth on, each takes the last slot, whose object
    // the painter has just given back and still has selected.
    for (int i = 0; i < 6; ++i) {
        const VColor color(VRgb(0x010000 + 29 * i), 0xffffffff);
        p.setPen(color);
        p.setBrush(color);
        p.drawRect(0, 0, 5, 5);
    }
    CHECK(deletions.count() == 0);
    // Pen and brush have the same colour, so outline and inside together give 5 * 5 = 25 pixels of
    // the last colour, index 5. The painting thus still works after the evictions.
    CHECK(s.count(0x010000 + 29 * 5) == 25);
    p.end();
    // Four pens and four brushes of that bucket stay cached.
    CHECK(vtest::liveGdiObjects() == before + 8);
    velto_painter_cleanup();
    velto_painter_init();
}

TEST_CASE_FIXTURE(PaintSystem, "a font that leaves the font cache while a painter has it selected is deselected first")
{
    PaintSurface s(40, 20);
    VPainter p(&s);
    const vtest::SelectedObjectDeletions deletions(p.handle());
    p.setFont(VFont("Arial", 9));
    p.drawText(1, 15, "x");
    // More fonts than the cache keeps push the painter's out of it.
    for (int size = 10; size < 140; ++size)
        (void)VFont("Arial", size).handle();
    CHECK(deletions.count() == 0);
    s.fill(White);
    // The painter was set to a font that has left the cache, so it has to get a usable one again
    // before drawing; any ink at all shows that it did.
    p.drawText(1, 15, "x");
    CHECK(s.inked().isValid());
}

TEST_CASE_FIXTURE(PaintSystem, "text breaks at blanks, expands tabs and underlines mnemonics")
{
    PaintSurface s(400, 300);
    VPainter p(&s);
    const VFontMetrics fm = p.fontMetrics();
    const int lh = fm.height();

    // Too narrow for "ab cd" by one pixel: two lines, the first one's width includes the blank.
    const int all = fm.width(VString("ab cd"));
    VRect r = p.boundingRect(0, 0, all - 1, 100, WordBreak, "ab cd");
    CHECK(r.height() == 2 * lh);
    // Widths of drawn text are compared with two pixels of tolerance here and below, as its bounds
    // need not equal the sum of the advances exactly.
    CHECK(r.width() >= fm.width(VString("ab ")) - 2);
    r = p.boundingRect(0, 0, all + 50, 100, WordBreak, "ab cd");
    CHECK(r.height() == lh);

    // A word wider than the rectangle breaks between characters, one or more per line.
    const VString word(VString("w").leftJustify(150, 'w'));
    // One pixel is narrower than any letter, yet at least one goes on each line, so the 150
    // letters give 150 lines. The result may exceed the height of 10 that was passed in.
    r = p.boundingRect(0, 0, 1, 10, WordBreak, word);
    CHECK(r.height() == 150 * lh);
    // A character whose low byte is that of a line feed starts its own line like any other.
    for (ushort code : {ushort('C'), ushort(0x010a), ushort(0x300a)}) {
        CAPTURE(code);
        // The rectangle is exactly one character wide, so the four copies need four lines. A test
        // for a line feed that looked at the low byte alone would take 0x010a and 0x300a for
        // breaks.
        const VString four = VString(VChar(code)) + VChar(code) + VChar(code) + VChar(code);
        CHECK(p.boundingRect(0, 0, fm.width(VChar(code)), 10, WordBreak, four).height() == 4 * lh);
    }
    // Text that only a control character separates from it stays on its own line.
    const VString glued = VString("x ab") + VChar(1) + "wwwwwwwwwwww";
    r = p.boundingRect(0, 0, fm.width(VString("wwww")), 10, WordBreak, glued);
    // "x" and "ab" take one line each, and the twelve letters, at four to a line, at least three
    // more, which makes five.
    CHECK(r.height() >= 5 * lh);
    s.fill(White);
    p.drawText(0, 0, fm.width(VString("wwww")), 10 * lh, WordBreak, glued);
    // "ab" keeps a line of its own, drawn, between "x" and the broken word.
    bool inkOnSecondLine = false;
    // Scans the rows of the second line over the width of "ab". The height alone would not show
    // whether the word was really drawn there.
    for (int y = lh; y < 2 * lh; ++y)
        for (int x = 0; x < fm.width(VString("ab")); ++x)
            inkOnSecondLine = inkOnSecondLine || s.pixel(x, y) != White;
    CHECK(inkOnSecondLine);

    // Tabs.
    p.setTabStops(40);
    const int wa = fm.width(VChar('a'));
    const int wb = fm.width(VChar('b'));
    r = p.boundingRect(0, 0, 400, 100, ExpandTabs, "a\tb");
    // The letter after the tab starts at the stop at 40, whatever the width of the one before, so
    // the width is 40 plus that of "b".
    CHECK(r.width() >= 40 + wb - 2);
    CHECK(r.width() <= 40 + wb + 2);
    int tabs[] = {30, 60, 0};
    p.setTabArray(tabs);
    const int wc = fm.width(VChar('c'));
    r = p.boundingRect(0, 0, 400, 100, ExpandTabs, "a\tb\tc\td");
    // The array places "b" at 30 and "c" at 60 and then ends. The third tab falls back on the
    // regular stops of 40, and the next multiple after 60 plus the width of "c" is 80.
    CHECK(r.width() >= 80 + fm.width(VChar('d')) - 2);
    CHECK(r.width() <= 80 + fm.width(VChar('d')) + 2);
    (void)wa;
    (void)wc;
    p.setTabArray(nullptr);

    // Mnemonics: '&&' shows one ampersand; "a& b" shows a, ampersand, b.
    CHECK(p.boundingRect(0, 0, 400, 100, ShowPrefix, "&&").width() == p.boundingRect(0, 0, 400, 100, 0, "&").width());
    CHECK(p.boundingRect(0, 0, 400, 100, ShowPrefix, "a& b").width() ==
          p.boundingRect(0, 0, 400, 100, 0, "a&b").width());
    s.fill(White);
    p.drawText(10, 10, 300, 100, ShowPrefix, "&F");
    const VRect withLine = s.inked();
    s.fill(White);
    p.drawText(10, 10, 300, 100, 0, "F");
    // The letter F has no descender, so the underline is the lowest ink: the top at 10, down by
    // the ascent to the baseline, then by the underline's offset and thickness, less one for an
    // inclusive edge.
    CHECK(withLine.bottom() == 10 + fm.ascent() + fm.underlinePos() + fm.lineWidth() - 1);
    CHECK(s.inked().bottom() < withLine.bottom());

    // A line feed with the single-line flag is a blank; a length past the end is the whole text.
    CHECK(p.boundingRect(0, 0, 400, 100, SingleLine, "a\nb").width() ==
          p.boundingRect(0, 0, 400, 100, 0, "a b").width());
    CHECK(p.boundingRect(0, 0, 400, 100, 0, "a\nb").height() == 2 * lh);
    CHECK(p.boundingRect(0, 0, 400, 100, 0, "abc", 99) == p.boundingRect(0, 0, 400, 100, 0, "abc"));
    // Empty text gives a rectangle of zero size that still sits at the given corner.
    CHECK(p.boundingRect(3, 4, 100, 100, 0, "") == VRect(3, 4, 0, 0));

    // Alignment.
    r = p.boundingRect(0, 0, 400, 300, AlignRight | AlignBottom, "x");
    // The rectangle is 400 by 300, so its last row is 299 and its last column 399. The bottom
    // comes from the line height and is exact, while the right edge has the usual tolerance.
    CHECK(r.bottom() == 299);
    CHECK(std::abs(r.right() - 399) <= 2);
}

TEST_CASE_FIXTURE(PaintSystem, "a layout block is reused only for the rectangle it was made for")
{
    PaintSurface s(200, 100);
    VPainter p(&s);
    char* block = nullptr;
    VRect first;
    // With a null block pointer the text is laid out and the result handed back through it. The
    // caller owns that array, hence the delete[] at the end.
    p.drawText(0, 0, 200, 100, WordBreak, "one two three", -1, &first, &block);
    REQUIRE(block);
    s.fill(White);
    VRect again;
    p.drawText(0, 0, 200, 100, WordBreak, "one two three", -1, &again, &block);
    CHECK(again == first);
    CHECK(s.count(White) < 200 * 100);
    s.fill(White);
    {
        const vtest::ExpectWarning invalid("VPainter::drawText: Internal text info is invalid");
        VRect untouched(1, 2, 3, 4);
        // The width of 150 differs from the 200 the block was made for, so the call gives up
        // before drawing and leaves the bounding rectangle as it was passed in.
        p.drawText(0, 0, 150, 100, WordBreak, "one two three", -1, &untouched, &block);
        CHECK(untouched == VRect(1, 2, 3, 4));
    }
    CHECK(s.count(White) == 200 * 100);
    delete[] block;
}

TEST_CASE_FIXTURE(PaintSystem, "text that does not fit its rectangle is clipped to it")
{
    PaintSurface s(200, 60);
    VPainter p(&s);
    p.drawText(10, 10, 20, 40, 0, "WWWWWWWWWW");
    const VRect r = s.inked();
    CHECK(r.left() >= 10);
    // Starting at 10 with a width of 20, the last column allowed is 29.
    CHECK(r.right() <= 29);
    // The clip used for the overflowing text is the call's own and must not remain set on the
    // painter.
    CHECK(!p.hasClipping());
}

TEST_CASE_FIXTURE(PaintSystem, "shaded rectangles, panels and bevels use their roles' colours")
{
    const VColorGroup g = testGroup();
    PaintSurface s(20, 20, 0x123456);
    VPainter p(&s);
    // Raised, with lines of width 1 and no mid line: a light ring on the top and left with a dark
    // one inside it, and the reverse at the bottom right. Without a fill the inside keeps the
    // surface's colour.
    vDrawShadeRect(&p, 0, 0, 10, 10, g, false, 1, 0);
    CHECK(s.pixel(5, 0) == White);    // outer top: light
    CHECK(s.pixel(0, 5) == White);    // outer left
    CHECK(s.pixel(5, 1) == 0x808080); // inner top: dark
    CHECK(s.pixel(5, 9) == 0x808080); // outer bottom: dark
    CHECK(s.pixel(5, 8) == White);    // inner bottom: light
    CHECK(s.pixel(5, 5) == 0x123456);

    s.fill(0x123456);
    const VBrush fill(VColor(255, 0, 0));
    // A button of 4 by 4 has no room for a filled inside, so no red appears and even the pixel at
    // (1, 1) keeps the old colour; the outer corners still show light and shadow.
    vDrawWinButton(&p, 0, 0, 4, 4, g, false, &fill);
    CHECK(s.count(Red) == 0);
    CHECK(s.pixel(0, 0) == White);
    CHECK(s.pixel(3, 3) == 0x000040);
    CHECK(s.pixel(1, 1) == 0x123456);
    s.fill(0x123456);
    vDrawWinPanel(&p, 0, 0, 10, 10, g, true, &fill);
    // A border of two pixels on each side leaves 6 by 6 of the 10 by 10 panel, 36 pixels of fill.
    CHECK(s.count(Red) == 36);
    CHECK(s.pixel(0, 0) == 0x808080);

    s.fill(0x123456);
    vDrawShadePanel(&p, 0, 0, 10, 10, g, true, 2, &fill);
    CHECK(s.pixel(5, 0) == 0x808080);
    CHECK(s.pixel(5, 9) == White);
    CHECK(s.count(Red) == 36);
    {
        // A negative line width warns, draws no lines and fills with the width given.
        const vtest::ExpectWarning invalid("vDrawShadePanel() Invalid parameters.");
        s.fill(0x123456);
        vDrawShadePanel(&p, 5, 5, 10, 10, g, true, -1, &fill);
        // Taking -1 off each side enlarges the inside: it starts at 5 - 1 = 4 and measures 10 + 2
        // = 12, so the fill covers 144 pixels and reaches beyond the panel.
        CHECK(s.inked(0x123456) == VRect(4, 4, 12, 12));
        CHECK(s.count(Red) == 144);
    }

    s.fill(0x123456);
    vDrawPlainRect(&p, 1, 1, 8, 8, VColor(0, 0, 255), 2, &fill);
    CHECK(s.pixel(1, 1) == Blue);
    CHECK(s.pixel(2, 5) == Blue);
    // Two pixels of frame on each side of 8 leave 4 by 4 for the fill.
    CHECK(s.count(Red) == 16);
    // The function must hand the painter back with the pen and brush it came with, not with the
    // blue and red it used.
    CHECK(p.pen().color() == black);
    CHECK(p.brush().style() == NoBrush);

    s.fill(0x123456);
    vDrawShadeLine(&p, 10, 5, 0, 5, g, true, 1, 1);
    // The first call goes from right to left; the second, from left to right, has to cover exactly
    // the same pixels, as the ends are put in order first.
    const VRect backward = s.inked(0x123456);
    s.fill(0x123456);
    vDrawShadeLine(&p, 0, 5, 10, 5, g, true, 1, 1);
    CHECK(s.inked(0x123456) == backward);
    CHECK(s.pixel(3, 5) == 0xa0a0a0); // the mid line
    s.fill(0x123456);
    // Neither horizontal nor vertical, so nothing is drawn and all 400 pixels keep their colour.
    vDrawShadeLine(&p, 0, 0, 10, 5, g);
    CHECK(s.count(0x123456) == 400);
    const vtest::ExpectWarning bad("vDrawShadeLine invalid parameters.");
    vDrawShadeLine(&p, 0, 0, 10, 0, g, true, -1);
}

TEST_CASE_FIXTURE(PaintSystem, "arrows in both GUI styles")
{
    const VColorGroup g = testGroup();
    PaintSurface s(30, 30, 0x123456);
    VPainter p(&s);
    // The centre of a 15 by 15 box is (7, 7). The last argument asks for the enabled look, whose
    // arrow is black; the pixel at (1, 1) shows the button colour around it.
    vDrawArrow(&p, DownArrow, WindowsStyle, false, 0, 0, 15, 15, g, true);
    CHECK(s.pixel(7, 9) == Black); // the tip, two below the centre
    CHECK(s.pixel(1, 1) == 0xc0c0c0);

    for (int d : {6, 7, 8}) {
        CAPTURE(d);
        s.fill(0x123456);
        vDrawArrow(&p, RightArrow, MotifStyle, false, 0, 0, d, d, g, true);
        CHECK(s.count(0x123456) < 900);
        const bool filled = s.count(0xc0c0c0) > 0;
        // The smallest size, 6, has an outline but no inside to fill, so the button colour appears
        // only from 7 on.
        CHECK(filled == (d > 6));
    }
    // Drawing the arrows must not leave a transformation behind on the caller's painter.
    CHECK(!p.hasWorldXForm());
    const vtest::ExpectWarning unsupported("vDrawArrow: Requested GUI style not supported");
    s.fill(0x123456);
    vDrawArrow(&p, UpArrow, 2, false, 0, 0, 10, 10, g, true);
    CHECK(s.count(0x123456) == 900);
}

TEST_CASE_FIXTURE(PaintSystem, "a thousand rounds of painting leave the count of GDI objects level")
{
    PaintSurface s(64, 64);
    auto round = [&](int i) {
        VPainter p(&s);
        // Few colours, so that the caches fill up during the first rounds.
        p.setPen(VPen(VColor((i % 8) * 32, 7, 3), uint(i % 3), PenStyle(1 + i % 5)));
        p.setBrush(VBrush(VColor(9, (i % 8) * 32, 9), BrushStyle(i % 15)));
        p.setFont(VFont("Arial", 8 + i % 5));
        p.setClipRegion(VRegion(i % 20, 0, 30, 30, i % 2 ? VRegion::Ellipse : VRegion::Rectangle));
        p.drawRect(0, 0, 40, 40);
        p.drawEllipse(2, 2, 30, 20);
        p.drawText(5, 30, "text");
        p.drawText(0, 0, 60, 60, WordBreak | ShowPrefix, "some &text here");
        p.scale(1.5, 2);
        p.drawText(5, 10, "scaled");
    };
    // The settings repeat every 120 rounds, the least common multiple of 8, 3, 5, 15 and 20, so
    // 300 rounds go through each combination at least twice before counting. Whatever the next
    // thousand add is a leak, not a cache filling up.
    for (int i = 0; i < 300; ++i)
        round(i);
    const int before = vtest::liveGdiObjects();
    for (int i = 0; i < 1000; ++i)
        round(i);
    CHECK(vtest::liveGdiObjects() == before);
}

namespace {

// A window that fills a corner in its paint events.
class Canvas : public VWidget {
public:
    using VWidget::VWidget;
    bool painted = false;
    // Tells whether the painter in the paint event drew on the context that the widget's handle()
    // gave at that time. It is noted there because the handle is null again once the event is
    // over.
    bool eventContext = false;

protected:
    void paintEvent(VPaintEvent*) override
    {
        VPainter p(this);
        p.fillRect(0, 0, 10, 10, VBrush(VColor(255, 0, 0)));
        eventContext = p.handle() && p.handle() == handle();
        painted = true;
    }
};

} // namespace

TEST_CASE_FIXTURE(PaintSystem, "painters on a window use its paint event's context, or borrow one")
{
    widgetsReady();
    Canvas w;
    w.resize(60, 40);
    w.show();
    // Showing the window does not by itself mean that it has been painted, so the test waits for
    // the flag. Without it the checks below would have nothing to go on, hence REQUIRE.
    REQUIRE(vtest::waitUntil([&] { return w.painted; }));
    CHECK(w.eventContext);
    CHECK(w.handle() == nullptr);
    vtest::Grab g = vtest::grabWindow(w.winId());
    REQUIRE(!g.isNull());
    CHECK(g.pixel(5, 5) == Red);
    CHECK(g.pixel(20, 20) != Red);
    {
        // Outside a paint event the widget has no context to share, so the painter borrows one and
        // must give it back: handle() is null again after the block. Window, pen and background
        // colour come from the widget.
        VPainter p(&w);
        CHECK(p.window() == VRect(0, 0, w.width(), w.height()));
        CHECK(p.pen().color() == w.foregroundColor());
        CHECK(p.backgroundColor() == w.backgroundColor());
        p.setPen(VColor(0, 0, 255));
        p.drawLine(20, 20, 30, 20);
    }
    CHECK(w.handle() == nullptr);
    // The first grab is a copy of the earlier state, so the window is read again to see the blue
    // line, including its last pixel at x = 30.
    g = vtest::grabWindow(w.winId());
    CHECK(g.pixel(20, 20) == Blue);
    CHECK(g.pixel(30, 20) == Blue);
}

namespace {

// A device that draws on a context it borrows, which lives on after the device.
class BorrowedContext : public VPaintDevice {
public:
    // The surface must outlive the device, which keeps a reference to it and takes over its
    // context handle without owning it.
    explicit BorrowedContext(const PaintSurface& surface) : VPaintDevice(VPaintDevice::System), m_surface(surface)
    {
        m_hdc = surface.handle();
    }
    int metric(int m) const override { return m_surface.metric(m); }

private:
    const PaintSurface& m_surface;
};

// Draws on \a p with a wide pen and a pattern brush, which are the painter's own, not the caches', and a font.
void drawWithOwnObjects(VPainter& p)
{
    p.setPen(VPen(VColor(1, 2, 3), 3));
    p.setBrush(VBrush(black, Dense3Pattern));
    p.setFont(VFont("Arial", 9));
    p.drawRect(0, 0, 10, 10);
    p.drawText(1, 25, "x");
}

// Checks that \a dc holds the stock pen, brush and font again. The font stays the font cache's, which must not find it
// selected when it deletes it.
void checkStockObjects(HDC dc)
{
    // Comparing handles is enough, since GetStockObject() gives the same one each time. The pen
    // and brush expected are the null ones, not the black pen and white brush that a new GDI
    // context starts with.
    CHECK(GetCurrentObject(dc, OBJ_PEN) == GetStockObject(NULL_PEN));
    CHECK(GetCurrentObject(dc, OBJ_BRUSH) == GetStockObject(NULL_BRUSH));
    CHECK(GetCurrentObject(dc, OBJ_FONT) == GetStockObject(SYSTEM_FONT));
}

} // namespace

TEST_CASE_FIXTURE(PaintSystem,
                  "a device destroyed while painted gets the stock objects back before the painter's own go")
{
    // The context belongs to this surface, which outlives the device, so it can still be examined
    // after the device has gone.
    const PaintSurface s(40, 30);
    VPainter p;
    const vtest::SelectedObjectDeletions deletions(s.handle());
    {
        const vtest::ExpectWarning destroyed("VPaintDevice: Cannot destroy paint device that is being painted.");
        // Destroyed at the end of the block while the painter is still active. The painter's own
        // pen and brush must be deselected before they are deleted, which the count of zero
        // confirms.
        BorrowedContext device(s);
        REQUIRE(p.begin(&device));
        drawWithOwnObjects(p);
    }
    CHECK(!p.isActive());
    CHECK(deletions.count() == 0);
    checkStockObjects(s.handle());
}

TEST_CASE_FIXTURE(PaintSystem, "a pixmap destroyed while painted gives the stock objects back into the context its "
                               "copy keeps")
{
    // Copies of a picture never drawn stay shared when a painter begins on one of them.
    auto painted = std::make_unique<VPixmap>(40, 30);
    const VPixmap copy(*painted);
    VPainter p;
    const vtest::SelectedObjectDeletions deletions(copy.handle());
    {
        const vtest::ExpectWarning destroyed("VPaintDevice: Cannot destroy paint device that is being painted.");
        REQUIRE(p.begin(painted.get()));
        // The test rests on both pixmaps sharing one context; if begin() had detached the painted
        // one, checking the copy afterwards would prove nothing.
        REQUIRE(painted->handle() == copy.handle());
        drawWithOwnObjects(p);
        painted.reset();
    }
    CHECK(!p.isActive());
    CHECK(deletions.count() == 0);
    checkStockObjects(copy.handle());
}

VTEST_CHILD("paint device before the application")
{
    const vtest::ExpectFatal fatal("VPaintDevice: Must construct a VApplication before a VPaintDevice");
    const PaintSurface s(2, 2);
    // The message must come exactly once; the exit code passes that on to the parent process.
    return fatal.seen() == 1 ? 0 : 1;
}

TEST_CASE("a paint device needs an application object")
{
    const vtest::ProcessResult result = vtest::runChild("paint device before the application");
    CHECK(result.started);
    CHECK(result.exitCode == 0);
}

TEST_CASE_FIXTURE(PaintSystem, "disabled text items: offset in light under the Windows style, plain under Motif")
{
    VColorGroup g = testGroup();
    // Light and text get colours found nowhere else in this drawing, so a count of each shows
    // which passes were made.
    g.setColor(VColorGroup::Light, VColor(255, 0, 0));
    g.setColor(VColorGroup::Text, VColor(0, 0, 255));
    PaintSurface s(80, 40);
    VPainter p(&s);
    p.setPen(VColor(1, 2, 3));
    vDrawItem(&p, WindowsStyle, 0, 0, 80, 40, 0, g, false, nullptr, "I");
    CHECK(s.count(Red) > 0);
    // The Windows style draws the text twice, in light and in the text colour, so both appear. The
    // pen set before must be back afterwards.
    CHECK(s.count(Blue) > 0);
    CHECK(p.pen().color() == VColor(1, 2, 3));
    s.fill(White);
    const VColor green(0, 255, 0);
    // The colour passed as the last argument takes the place of the group's text colour, and
    // without the light copy no red is left.
    vDrawItem(&p, MotifStyle, 0, 0, 80, 40, 0, g, false, nullptr, "I", -1, &green);
    CHECK(s.count(Red) == 0);
    CHECK(s.count(0x00ff00) > 0);
    {
        const vtest::ExpectWarning invalid("VPainter::setBackgroundMode: Invalid mode");
        p.setBackgroundMode(BGMode(2));
    }
    CHECK(p.backgroundMode() == TransparentMode);
}

namespace {

// A device with neither commands nor metrics of its own.
class BareDevice : public VPaintDevice {
public:
    BareDevice() : VPaintDevice(VPaintDevice::System | VPaintDevice::ExternalDevice) {}
};

} // namespace

TEST_CASE_FIXTURE(PaintSystem, "misused painting is reported and draws nothing wrong")
{
    {
        BareDevice bare;
        const vtest::ExpectWarning noCommands("VPaintDevice::cmd: Device has no command interface");
        const vtest::ExpectWarning noMetrics("VPaintDevice::metrics: Device has no metric information");
        // The base class answers for a device that overrides nothing: commands fail and metrics
        // read as zero, each with a warning.
        CHECK_FALSE(bare.cmd(VPaintDevice::CmdBegin, nullptr, nullptr));
        CHECK(VPaintDeviceMetrics(&bare).width() == 0);
    }
    {
        VPainter idle;
        const vtest::ExpectWarning info("VFontInfo: Get font info between VPainter::begin() and VPainter::end()");
        // Constructing it is the whole check, as the warning comes for a painter that has not
        // begun.
        const VFontInfo unbound(&idle);
    }

    PaintSurface s(60, 30);
    VPainter p(&s);
    {
        const vtest::ExpectWarning style("VPainter::updatePen: Invalid pen style");
        p.setPen(VPen(VColor(0, 0, 255), 1, PenStyle(7)));
    }
    // An unknown style still draws solid.
    p.drawLine(0, 1, 9, 1);
    CHECK(s.pixel(5, 1) == Blue);
    // Puts a valid style back before the drawing that follows.
    p.setPen(VColor(0, 0, 255));

    {
        // The line feed and tabs are part of the expected message text, so they must stay as they
        // are. The flags conflict on both axes, and one call gives a warning for each.
        const vtest::ExpectWarning across("VPainter::drawText: More than one of AlignRight, AlignLeft\n\t\t    and "
                                          "AlignHCenter set in the tf parameter.");
        const vtest::ExpectWarning down("VPainter::drawText: More than one of AlignTop, AlignBottom\n\t\t    and "
                                        "AlignVCenter set in the tf parameter.");
        p.drawText(0, 0, 60, 30, AlignLeft | AlignRight | AlignTop | AlignBottom, "x");
    }

    const VColorGroup g = testGroup();
    s.fill(White);
    {
        // Two warnings are expected, one for the null painter and one for the negative line width.
        // Both calls, and the rectangle of width -4 after them, draw nothing, so all 1800 pixels
        // stay white.
        const vtest::ExpectWarning line("vDrawShadeLine invalid parameters.", 2);
        vDrawShadeLine(nullptr, 0, 5, 10, 5, g);
        vDrawShadeLine(&p, 0, 5, 10, 5, g, true, -1);
        const vtest::ExpectWarning rect("vDrawShadeRect() Invalid parameters.");
        vDrawShadeRect(&p, 0, 0, -4, 10, g);
    }
    CHECK(s.count(White) == 60 * 30);
    {
        // These two go on with the values given.
        const vtest::ExpectWarning panel("vDrawShadePanel() Invalid parameters.");
        vDrawShadePanel(&p, 0, 0, 10, -3, g);
        const vtest::ExpectWarning plain("vDrawPlainRect() Invalid parameters.");
        vDrawPlainRect(&p, 20, 0, 10, 10, VColor(0, 0, 255), -1);
    }
}
