/*
 * Checks a frame widget from three sides: the widths and rectangles it computes, the pixels and
 * window shape it produces, and what its meta object publishes. ProbeFrame gives the palette roles
 * that draw lines distinct colours, so a pixel tells which role drew it, and it counts the paint
 * calls. Drawing is tested in two ways: shownFrame puts a frame on the screen for a grab, while
 * framePicture and pictureOf paint off screen and firstDifference compares the results. Setting a
 * shape without a shadow, or the reverse, makes the frame warn, so such calls run under an
 * ExpectWarning.
 */
#include <vapplication.h>
#include <vbitmap.h>
#include <vdrawutil.h>
#include <vframe.h>
#include <vimage.h>
#include <vmetaobject.h>
#include <vpixmap.h>
#include <vstyle.h>
#include <vpainter.h>
#include <vpalette.h>
#include <vsizepolicy.h>

#include "vtest.h"

#include <doctest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>

namespace {

constexpr VRgb FrameFg = 0x101080, FrameLt = 0xf0f0f0, FrameMlt = 0xe0e0e0, FrameDk = 0x808000, FrameMd = 0xa0a0a0,
               FrameShd = 0x400040, FrameBg = 0x20c020;

// A frame that counts its paintings and fills its contents with base.
class ProbeFrame : public VFrame {
public:
    explicit ProbeFrame(VWidget* parent = nullptr) : VFrame(parent, "probe")
    {
        VColorGroup g;
        g.setColor(VColorGroup::Foreground, VColor(FrameFg, 0xffffffff));
        g.setColor(VColorGroup::Light, VColor(FrameLt, 0xffffffff));
        g.setColor(VColorGroup::Midlight, VColor(FrameMlt, 0xffffffff));
        g.setColor(VColorGroup::Dark, VColor(FrameDk, 0xffffffff));
        g.setColor(VColorGroup::Mid, VColor(FrameMd, 0xffffffff));
        g.setColor(VColorGroup::Shadow, VColor(FrameShd, 0xffffffff));
        g.setColor(VColorGroup::Background, VColor(FrameBg, 0xffffffff));
        g.setColor(VColorGroup::Button, VColor(FrameBg, 0xffffffff));
        // One group serves all three states, so that an inactive or disabled frame has the same
        // colours as an active one.
        setPalette(VPalette(g, g, g));
        setBackgroundColor(VColor(FrameBg, 0xffffffff));
    }
    int frames = 0;
    int contents = 0;
    int changes = 0;
    // Filled into the mask after the frame when set: the contents' part of an automatic mask.
    VRect contentsMask;

    /// What drawFrame paints, on a picture of the frame's size in the background colour.
    VImage framePicture()
    {
        // Calling drawFrame directly means that no window need be shown and no paint event
        // awaited; frames still goes up by one. The conversion to 32 bits lets firstDifference
        // read whole VRgb values.
        VPixmap pm(size());
        pm.fill(VColor(FrameBg, 0xffffffff));
        VPainter p(&pm, this);
        drawFrame(&p);
        p.end();
        return pm.convertToImage().convertDepth(32);
    }

protected:
    void drawFrame(VPainter* p) override
    {
        ++frames;
        VFrame::drawFrame(p);
    }
    void drawContents(VPainter*) override { ++contents; }
    void drawContentsMask(VPainter* p) override
    {
        // color1 sets the pixels in a mask, adding them to the window's shape. An unset rectangle
        // is invalid, and then the contents add nothing.
        if (contentsMask.isValid())
            p->fillRect(contentsMask, VBrush(color1));
    }
    void frameChanged() override
    {
        ++changes;
        VFrame::frameChanged();
    }
};

// Shown and painted, at 120 x 30 (a captioned window is at least about 104 wide).
std::unique_ptr<ProbeFrame> shownFrame(int style, int lineWidth = 1, int midLineWidth = 0)
{
    // The size puts the last pixel at (119, 29) and the middle at (60, 15), the numbers the pixel
    // checks use.
    auto frame = std::make_unique<ProbeFrame>();
    frame->setFrameStyle(style);
    frame->setLineWidth(lineWidth);
    frame->setMidLineWidth(midLineWidth);
    frame->setGeometry(100, 100, 120, 30);
    frame->show();
    // Either count will do, since a line frame paints no contents.
    vtest::waitUntil([&] { return frame->frames > 0 || frame->contents > 0; });
    vtest::processEvents();
    return frame;
}

// A picture of \a size in the frame's background colour with \a draw's strokes on it.
VImage pictureOf(const VSize& size, const std::function<void(VPainter*)>& draw)
{
    // Prepared in the same way as framePicture, with the same background and conversion, so that a
    // difference points at the strokes.
    VPixmap pm(size);
    pm.fill(VColor(FrameBg, 0xffffffff));
    VPainter p(&pm);
    draw(&p);
    p.end();
    return pm.convertToImage().convertDepth(32);
}

// The first pixel where two pictures differ, or (-1, -1).
VPoint firstDifference(const VImage& a, const VImage& b)
{
    // Scans row by row from the top left, over the size of a; b must be at least as large. The top
    // byte of the VRgb is masked off, so just red, green and blue count.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const VRgb pa = reinterpret_cast<const VRgb*>(a.scanLine(y))[x] & 0xffffffu;
            const VRgb pb = reinterpret_cast<const VRgb*>(b.scanLine(y))[x] & 0xffffffu;
            if (pa != pb)
                return VPoint(x, y);
        }
    return VPoint(-1, -1);
}

// Whether the point lies in the window's shape.
bool inWindowShape(const VWidget& w, int x, int y)
{
    // GetWindowRgn copies into a region that must exist already, so an empty one is made first and
    // deleted at the end. It answers ERROR for a window without a region, which counts as outside,
    // so a true result also proves that a shape was set.
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    const bool shaped = GetWindowRgn(w.winId(), rgn) != ERROR;
    const bool inside = shaped && PtInRegion(rgn, x, y);
    DeleteObject(rgn);
    return inside;
}

} // namespace

TEST_CASE("a frame's width follows its shape, shadow and widths")
{
    vtest::application();
    VWidget host;
    {
        VFrame frame(&host);
        frame.resize(50, 40);
        CHECK(frame.frameWidth() == 0);
        CHECK(frame.frameRect() == VRect(0, 0, 50, 40));
        CHECK(frame.contentsRect() == VRect(0, 0, 50, 40));
        CHECK(frame.lineWidth() == 1);
    }
    // The expected width is the lines plus the margin. A raised or sunken box or line takes the
    // line width twice and the middle line once: 2 * 2 + 1 = 5, with margin 4 that is 9, and HLine
    // with 1 and 2 gives 4. The plain box, Panel, StyledPanel and PopupPanel take the line width
    // once. A WinPanel has two pixels whatever the line width, so 2 + 3 = 5. Shape 8 and shadow
    // 0x40 are unknown and add no lines, which leaves the margin: 2 and 0.
    const struct {
        int style, lineWidth, midLineWidth, margin, width;
    } cases[] = {
        {VFrame::WinPanel | VFrame::Sunken, 5, 0, 3, 5},
        {VFrame::Box | VFrame::Raised, 2, 1, 0, 5},
        {VFrame::Box | VFrame::Raised, 2, 1, 4, 9},
        {VFrame::Box | VFrame::Plain, 2, 1, 0, 2},
        {VFrame::HLine | VFrame::Sunken, 1, 2, 0, 4},
        {VFrame::Panel | VFrame::Plain, 3, 0, 0, 3},
        {VFrame::StyledPanel | VFrame::Raised, 3, 5, 0, 3},
        {VFrame::PopupPanel | VFrame::Sunken, 2, 0, 1, 3},
        {VFrame::NoFrame | VFrame::Sunken, 3, 0, 0, 0},
        {8 | VFrame::Sunken, 3, 0, 2, 2},
        {VFrame::Box | 0x40, 3, 0, 0, 0},
    };
    for (const auto& c : cases) {
        CAPTURE(c.style);
        VFrame frame(&host);
        frame.resize(50, 40);
        {
            // A shadow without a shape is incomplete, and warns.
            const vtest::ExpectWarning warning("Incomplete frame style", (c.style & VFrame::MShape) ? 0 : 1);
            frame.setFrameStyle(c.style);
        }
        frame.setLineWidth(c.lineWidth);
        frame.setMidLineWidth(c.midLineWidth);
        frame.setMargin(c.margin);
        CHECK(frame.frameWidth() == c.width);
        CHECK(frame.contentsRect() == VRect(c.width, c.width, 50 - 2 * c.width, 40 - 2 * c.width));
    }
    {
        VFrame frame(&host);
        const vtest::ExpectWarning warning("Incomplete frame style");
        frame.setFrameShape(VFrame::Panel);
        CHECK(frame.frameShape() == VFrame::Panel);
        CHECK(frame.frameShadow() == 0);
    }
}

TEST_CASE("an incomplete frame style warns and is kept")
{
    vtest::application();
    VFrame frame(nullptr, "half");
    {
        // The name passed to the constructor appears in brackets in the message; a frame without
        // one is called unnamed.
        const vtest::ExpectWarning warning("VFrame::setFrameStyle: (half) Incomplete frame style");
        frame.setFrameStyle(VFrame::Box);
    }
    CHECK(frame.frameStyle() == VFrame::Box);
    // Without a shadow the kept style takes no room, although such a box is still painted, as the
    // shading test shows.
    CHECK(frame.frameWidth() == 0);
    {
        VFrame unnamed;
        const vtest::ExpectWarning warning("VFrame::setFrameStyle: (unnamed) Incomplete frame style");
        unnamed.setFrameStyle(VFrame::Sunken);
    }
    // With shape and shadow both missing the style counts as complete, so there is no warning to
    // expect here.
    frame.setFrameStyle(0);
    frame.setFrameStyle(VFrame::Panel | VFrame::Sunken);
    CHECK(frame.frameShape() == VFrame::Panel);
    CHECK(frame.frameShadow() == VFrame::Sunken);
    frame.setFrameShadow(VFrame::Raised);
    CHECK(frame.frameStyle() == (VFrame::Panel | VFrame::Raised));
}

TEST_CASE("an explicit frame rectangle follows resizes")
{
    vtest::application();
    VWidget host;
    VFrame frame(&host);
    frame.setGeometry(0, 0, 60, 40);
    // The resize event of an unshown widget comes through the event loop.
    vtest::processEvents();
    frame.setFrameRect(VRect(5, 5, 20, 10));
    CHECK(frame.frameRect() == VRect(5, 5, 20, 10));
    frame.setFrameRect(VRect());
    CHECK(frame.frameRect() == VRect(0, 0, 60, 40));
    frame.setLineWidth(2);
    frame.setFrameStyle(VFrame::Panel | VFrame::Sunken);
    frame.resize(80, 50);
    vtest::processEvents();
    CHECK(frame.frameRect() == VRect(0, 0, 80, 50));
    // Line width 2 on both sides: 80 - 4 = 76 and 50 - 4 = 46.
    CHECK(frame.contentsRect() == VRect(2, 2, 76, 46));
}

TEST_CASE("line frames measure as lines")
{
    vtest::application();
    VFrame frame;
    frame.setFrameStyle(VFrame::HLine | VFrame::Sunken);
    // A line width of 4 is set to show that the hint does not depend on it: a line asks for 3
    // pixels across, and -1 leaves its length open. The policy agrees, Fixed across and Minimum
    // along the line.
    frame.setLineWidth(4);
    CHECK(frame.sizeHint() == VSize(-1, 3));
    CHECK(frame.sizePolicy().horData() == VSizePolicy::Minimum);
    CHECK(frame.sizePolicy().verData() == VSizePolicy::Fixed);
    frame.setFrameStyle(VFrame::VLine | VFrame::Sunken);
    CHECK(frame.sizeHint() == VSize(3, -1));
    CHECK(frame.sizePolicy().horData() == VSizePolicy::Fixed);
    CHECK(frame.sizePolicy().verData() == VSizePolicy::Minimum);
}

TEST_CASE("frames paint their shapes")
{
    vtest::application();
    {
        const auto frame = shownFrame(VFrame::WinPanel | VFrame::Sunken);
        const vtest::Grab grab = vtest::grabWindow(frame->winId());
        REQUIRE(!grab.isNull());
        // Two rings: the outer is Dark at the top left and Light at the bottom right, the inner
        // Shadow and Midlight. Pixel (2, 2) is the first inside them, so it shows the background.
        CHECK(grab.pixel(0, 0) == FrameDk);
        CHECK(grab.pixel(119, 29) == FrameLt);
        CHECK(grab.pixel(1, 1) == FrameShd);
        CHECK(grab.pixel(118, 28) == FrameMlt);
        CHECK(grab.pixel(2, 2) == FrameBg);
    }
    {
        const auto frame = shownFrame(VFrame::Box | VFrame::Plain, 2);
        const vtest::Grab grab = vtest::grabWindow(frame->winId());
        CHECK(grab.pixel(0, 0) == FrameFg);
        CHECK(grab.pixel(1, 15) == FrameFg);
        CHECK(grab.pixel(118, 28) == FrameFg);
        CHECK(grab.pixel(2, 2) == FrameBg);
    }
    {
        // A plain horizontal line across the middle, from the widget's top; no contents.
        const auto frame = shownFrame(VFrame::HLine | VFrame::Plain);
        const vtest::Grab grab = vtest::grabWindow(frame->winId());
        // Half of the height of 30 is 15; the rows on both sides must stay background, so the line
        // is one pixel thick.
        CHECK(grab.pixel(0, 15) == FrameFg);
        CHECK(grab.pixel(119, 15) == FrameFg);
        CHECK(grab.pixel(20, 14) == FrameBg);
        CHECK(grab.pixel(20, 16) == FrameBg);
        CHECK(frame->contents == 0);
    }
    {
        const auto frame = shownFrame(VFrame::VLine | VFrame::Sunken);
        const vtest::Grab grab = vtest::grabWindow(frame->winId());
        // The middle of 120 falls between columns 59 and 60, and the sunken line puts its dark
        // half left of it and its light half right.
        CHECK(grab.pixel(59, 5) == FrameDk);
        CHECK(grab.pixel(60, 5) == FrameLt);
        CHECK(grab.pixel(50, 5) == FrameBg);
    }
    {
        // Styled panels go through the style: the Windows panel of width 2.
        const auto frame = shownFrame(VFrame::StyledPanel | VFrame::Sunken, 2);
        const vtest::Grab grab = vtest::grabWindow(frame->winId());
        CHECK(grab.pixel(0, 0) == FrameDk);
        CHECK(grab.pixel(1, 1) == FrameShd);
        CHECK(grab.pixel(119, 29) == FrameLt);
    }
}

TEST_CASE("a paint event paints only the parts it touches")
{
    vtest::application();
    const auto frame = shownFrame(VFrame::Panel | VFrame::Sunken, 3);
    CHECK(frame->frames > 0);
    CHECK(frame->contents > 0);
    frame->frames = frame->contents = 0;
    frame->repaint(10, 10, 5, 5, false);
    CHECK(frame->frames == 0);
    CHECK(frame->contents == 1);
    frame->repaint(0, 0, 3, 3, false);
    CHECK(frame->frames == 1);
    CHECK(frame->contents == 1);
    frame->repaint(1, 1, 10, 10, false);
    CHECK(frame->frames == 2);
    CHECK(frame->contents == 2);
}

TEST_CASE("each frame shape is drawn by its shading routine, or by the style for the styled ones")
{
    vtest::application();
    using Draw = std::function<void(VPainter*, const VColorGroup&, const VRect&, VStyle&)>;
    const VColor fg(FrameFg, 0xffffffff);
    const struct {
        const char* name;
        int style, lineWidth, midLineWidth;
        VRect frameRect; // null: the whole widget
        Draw expected;
    } cases[] = {
        {"raised box", VFrame::Box | VFrame::Raised, 2, 1, VRect(),
         [](VPainter* p, const VColorGroup& g, const VRect& r, VStyle&) { vDrawShadeRect(p, r, g, false, 2, 1); }},
        {"box without a shadow draws raised", VFrame::Box, 1, 0, VRect(),
         [](VPainter* p, const VColorGroup& g, const VRect& r, VStyle&) { vDrawShadeRect(p, r, g, false, 1, 0); }},
        {"sunken box in its own rectangle", VFrame::Box | VFrame::Sunken, 1, 1, VRect(10, 5, 60, 20),
         [](VPainter* p, const VColorGroup& g, const VRect&, VStyle&) {
             vDrawShadeRect(p, VRect(10, 5, 60, 20), g, true, 1, 1);
         }},
        {"plain box", VFrame::Box | VFrame::Plain, 3, 1, VRect(),
         [fg](VPainter* p, const VColorGroup&, const VRect& r, VStyle&) { vDrawPlainRect(p, r, fg, 3); }},
        {"raised panel", VFrame::Panel | VFrame::Raised, 3, 0, VRect(),
         [](VPainter* p, const VColorGroup& g, const VRect& r, VStyle&) { vDrawShadePanel(p, r, g, false, 3); }},
        {"raised Windows panel", VFrame::WinPanel | VFrame::Raised, 5, 0, VRect(),
         [](VPainter* p, const VColorGroup& g, const VRect& r, VStyle&) { vDrawWinPanel(p, r, g, false); }},
        {"plain Windows panel is two wide", VFrame::WinPanel | VFrame::Plain, 5, 0, VRect(),
         [fg](VPainter* p, const VColorGroup&, const VRect& r, VStyle&) { vDrawPlainRect(p, r, fg, 2); }},
        {"sunken line placed from the widget's top", VFrame::HLine | VFrame::Sunken, 1, 1, VRect(0, 12, 120, 10),
         [](VPainter* p, const VColorGroup& g, const VRect&, VStyle&) {
             // The frame rectangle is 10 high, half of which is 5. The line is drawn at y 5 and
             // not at 12 + 5 = 17, because the rectangle's top is left out.
             vDrawShadeLine(p, VPoint(0, 5), VPoint(120, 5), g, true, 1, 1);
         }},
        {"plain vertical line", VFrame::VLine | VFrame::Plain, 3, 0, VRect(),
         [fg](VPainter* p, const VColorGroup&, const VRect&, VStyle&) {
             p->setPen(VPen(fg, 3));
             p->drawLine(60, 0, 60, 30);
         }},
        {"raised styled panel", VFrame::StyledPanel | VFrame::Raised, 2, 0, VRect(),
         [](VPainter* p, const VColorGroup& g, const VRect& r, VStyle& s) {
             s.drawPanel(p, r.x(), r.y(), r.width(), r.height(), g, false, 2);
         }},
        {"popup panel", VFrame::PopupPanel | VFrame::Sunken, 2, 0, VRect(),
         [](VPainter* p, const VColorGroup& g, const VRect& r, VStyle& s) {
             s.drawPopupPanel(p, r.x(), r.y(), r.width(), r.height(), g, 2);
         }},
        {"shadow without a shape draws nothing", VFrame::Sunken, 2, 0, VRect(),
         [](VPainter*, const VColorGroup&, const VRect&, VStyle&) {}},
        {"an unknown shape draws nothing", 9 | VFrame::Raised, 2, 0, VRect(),
         [](VPainter*, const VColorGroup&, const VRect&, VStyle&) {}},
    };
    for (const auto& c : cases) {
        CAPTURE(c.name);
        ProbeFrame frame;
        frame.resize(120, 30);
        {
            // Incomplete is one part without the other, hence the inequality: Sunken alone warns,
            // 9 with Raised does not, as the mask sees some shape.
            const bool incomplete = ((c.style & VFrame::MShape) == 0) != ((c.style & VFrame::MShadow) == 0);
            const vtest::ExpectWarning warning("Incomplete frame style", incomplete ? 1 : 0);
            frame.setFrameStyle(c.style);
        }
        frame.setLineWidth(c.lineWidth);
        frame.setMidLineWidth(c.midLineWidth);
        if (c.frameRect.isValid())
            frame.setFrameRect(c.frameRect);
        const VImage drawn = frame.framePicture();
        const VImage expected = pictureOf(
            VSize(120, 30), [&](VPainter* p) { c.expected(p, frame.colorGroup(), frame.frameRect(), frame.style()); });
        CHECK(firstDifference(drawn, expected) == VPoint(-1, -1));
    }
}

TEST_CASE("an automatic mask is the frame's lines and what the contents add, and follows resizes")
{
    vtest::application();
    VWidget host;
    host.resize(200, 100);
    ProbeFrame* frame = new ProbeFrame(&host);
    frame->setGeometry(10, 10, 40, 30);
    frame->setFrameStyle(VFrame::Box | VFrame::Plain);
    frame->setLineWidth(2);
    // Covers pixels 10 to 14 both ways, apart from the frame's lines, so (12, 12) is in the shape
    // through drawContentsMask.
    frame->contentsMask = VRect(10, 10, 5, 5);
    frame->setAutoMask(true);
    // The 2 pixel lines leave the inside open: (1, 15) is on the left line and (39, 29) is the far
    // corner, while (2, 2) and (20, 20) are neither line nor contents.
    CHECK(inWindowShape(*frame, 0, 0));
    CHECK(inWindowShape(*frame, 1, 15));
    CHECK(inWindowShape(*frame, 39, 29));
    CHECK_FALSE(inWindowShape(*frame, 2, 2));
    CHECK_FALSE(inWindowShape(*frame, 20, 20));
    CHECK(inWindowShape(*frame, 12, 12));

    frame->resize(60, 30);
    // The new mask follows the resize, so the test waits for the right line to reach column 59.
    // The old line at column 39 must then be gone.
    CHECK(vtest::waitUntil([&] { return inWindowShape(*frame, 59, 15); }));
    CHECK_FALSE(inWindowShape(*frame, 39, 15));

    // Styled shapes leave the mask to the contents.
    frame->setFrameStyle(VFrame::StyledPanel | VFrame::Sunken);
    frame->setAutoMask(true);
    CHECK_FALSE(inWindowShape(*frame, 0, 0));
    CHECK(inWindowShape(*frame, 12, 12));
}

TEST_CASE("the frame publishes its shapes, its shadows and eight properties, the shape and shadow writable apart")
{
    vtest::application();
    const VMetaObject* meta = VFrame::staticMetaObject();
    CHECK(std::string(meta->className()) == "VFrame");
    CHECK(std::string(meta->superClassName()) == "VWidget");
    CHECK(meta->numSlots() == 0);
    CHECK(meta->numSignals() == 0);
    const char* const names[] = {"frameWidth", "contentsRect", "frameShape",   "frameShadow",
                                 "lineWidth",  "margin",       "midLineWidth", "frameRect"};
    // A REQUIRE, because the loop reads eight entries by index. The names must come in this order,
    // with the two computed, read-only properties first.
    REQUIRE(meta->numProperties() == 8);
    for (int i = 0; i < 8; ++i) {
        CAPTURE(i);
        CHECK(std::string(meta->propertyAt(i)->name) == names[i]);
        CHECK(meta->propertyAt(i)->isWritable() == (i >= 2));
    }

    // MShape 15 covers the low four bits and MShadow 0xf0 the next four, which is why one shape
    // and one shadow can be combined with |, Panel and Raised giving 0x22. Order and count are
    // compared too, so an added value breaks the check.
    const struct {
        const char* name;
        std::vector<std::pair<std::string, int>> items;
    } enums[] = {
        {"Shape",
         {{"NoFrame", 0},
          {"Box", 1},
          {"Panel", 2},
          {"WinPanel", 3},
          {"HLine", 4},
          {"VLine", 5},
          {"StyledPanel", 6},
          {"PopupPanel", 7},
          {"MShape", 15}}},
        {"Shadow", {{"Plain", 0x10}, {"Raised", 0x20}, {"Sunken", 0x30}, {"MShadow", 0xf0}}},
    };
    for (const auto& e : enums) {
        CAPTURE(e.name);
        const VMetaEnum* data = meta->enumerator(e.name);
        REQUIRE(data != nullptr);
        std::vector<std::pair<std::string, int>> items;
        for (int i = 0; i < data->count; ++i)
            items.emplace_back(data->items[i].key, data->items[i].value);
        CHECK(items == e.items);
    }

    VWidget host;
    VFrame frame(&host);
    frame.setFrameStyle(VFrame::Box | VFrame::Sunken);
    CHECK(meta->property("frameShape")->write(&frame, VFrame::Panel));
    CHECK(frame.frameStyle() == (VFrame::Panel | VFrame::Sunken));
    CHECK(meta->property("frameShadow")->write(&frame, VFrame::Raised));
    CHECK(frame.frameStyle() == (VFrame::Panel | VFrame::Raised));
    frame.setLineWidth(3);
    int width = 0;
    CHECK(meta->property("frameWidth")->read(&frame, &width));
    // A raised Panel takes its line width once, and the margin is 0, so the property reads 3.
    CHECK(width == 3);
}
