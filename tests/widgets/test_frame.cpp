#include <vapplication.h>
#include <vframe.h>
#include <vpainter.h>
#include <vpalette.h>
#include <vsizepolicy.h>

#include "vtest.h"

#include <doctest.h>

#include <memory>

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
        setPalette(VPalette(g, g, g));
        setBackgroundColor(VColor(FrameBg, 0xffffffff));
    }
    int frames = 0;
    int contents = 0;
    int changes = 0;

protected:
    void drawFrame(VPainter* p) override
    {
        ++frames;
        VFrame::drawFrame(p);
    }
    void drawContents(VPainter*) override { ++contents; }
    void frameChanged() override
    {
        ++changes;
        VFrame::frameChanged();
    }
};

// Shown and painted, at 120 x 30 (a captioned window is at least about 104 wide).
std::unique_ptr<ProbeFrame> shownFrame(int style, int lineWidth = 1, int midLineWidth = 0)
{
    auto frame = std::make_unique<ProbeFrame>();
    frame->setFrameStyle(style);
    frame->setLineWidth(lineWidth);
    frame->setMidLineWidth(midLineWidth);
    frame->setGeometry(100, 100, 120, 30);
    frame->show();
    vtest::waitUntil([&] { return frame->frames > 0 || frame->contents > 0; });
    vtest::processEvents();
    return frame;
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
        const vtest::ExpectWarning warning("VFrame::setFrameStyle: (half) Incomplete frame style");
        frame.setFrameStyle(VFrame::Box);
    }
    CHECK(frame.frameStyle() == VFrame::Box);
    CHECK(frame.frameWidth() == 0);
    {
        VFrame unnamed;
        const vtest::ExpectWarning warning("VFrame::setFrameStyle: (unnamed) Incomplete frame style");
        unnamed.setFrameStyle(VFrame::Sunken);
    }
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
    CHECK(frame.contentsRect() == VRect(2, 2, 76, 46));
}

TEST_CASE("line frames measure as lines")
{
    vtest::application();
    VFrame frame;
    frame.setFrameStyle(VFrame::HLine | VFrame::Sunken);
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
        CHECK(grab.pixel(0, 15) == FrameFg);
        CHECK(grab.pixel(119, 15) == FrameFg);
        CHECK(grab.pixel(20, 14) == FrameBg);
        CHECK(grab.pixel(20, 16) == FrameBg);
        CHECK(frame->contents == 0);
    }
    {
        const auto frame = shownFrame(VFrame::VLine | VFrame::Sunken);
        const vtest::Grab grab = vtest::grabWindow(frame->winId());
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
