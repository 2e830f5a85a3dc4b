#include <vapplication.h>
#include <vdrawutil.h>
#include <vfontmetrics.h>
#include <vimage.h>
#include <vpainter.h>
#include <vpalette.h>
#include <vpixmap.h>
#include <vwidget.h>
#include <vwindowsstyle.h>

#include "vkernel_p.h"
#include "vtest.h"

#include <doctest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace {

// Every role its own colour, so that a pixel names the role that drew it.
enum : VRgb {
    Fg = 0x101010,
    Btn = 0xc0c0c0,
    Lt = 0xf0f0f0,
    Mlt = 0xe0e0e0,
    Dk = 0x808080,
    Md = 0xa0a0a0,
    Txt = 0x200000,
    BtnTxt = 0x002000,
    Bse = 0xffffe0,
    Bg = 0xd0d0d0,
    Shd = 0x404040,
    Hl = 0x000080,
    HlTxt = 0x00ffff,
    Paper = 0x123456,
};

VColorGroup distinctGroup()
{
    VColorGroup g;
    const std::pair<VColorGroup::ColorRole, VRgb> roles[] = {{VColorGroup::Foreground, Fg},
                                                             {VColorGroup::Button, Btn},
                                                             {VColorGroup::Light, Lt},
                                                             {VColorGroup::Midlight, Mlt},
                                                             {VColorGroup::Dark, Dk},
                                                             {VColorGroup::Mid, Md},
                                                             {VColorGroup::Text, Txt},
                                                             {VColorGroup::ButtonText, BtnTxt},
                                                             {VColorGroup::Base, Bse},
                                                             {VColorGroup::Background, Bg},
                                                             {VColorGroup::Shadow, Shd},
                                                             {VColorGroup::Highlight, Hl},
                                                             {VColorGroup::HighlightedText, HlTxt}};
    for (const auto& [role, rgb] : roles)
        g.setColor(role, VColor(rgb, 0xffffffff));
    return g;
}

// A pixmap filled with Paper to draw on, read back as an image.
class Canvas {
public:
    Canvas(int w, int h) : m_pixmap(w, h)
    {
        m_pixmap.fill(VColor(Paper, 0xffffffff));
        m_painter.begin(&m_pixmap);
    }
    VPainter* painter() { return &m_painter; }
    VRgb at(int x, int y)
    {
        finish();
        return reinterpret_cast<const VRgb*>(m_image.scanLine(y))[x] & 0xffffffu;
    }
    /// How many pixels are not Paper.
    int inked()
    {
        finish();
        int n = 0;
        for (int y = 0; y < m_image.height(); ++y)
            for (int x = 0; x < m_image.width(); ++x)
                n += at(x, y) != Paper;
        return n;
    }

private:
    void finish()
    {
        if (!m_painter.isActive())
            return;
        m_painter.end();
        m_image = m_pixmap.convertToImage().convertDepth(32);
    }
    VPixmap m_pixmap;
    VPainter m_painter;
    VImage m_image;
};

VWindowsStyle& windowsStyle()
{
    static VWindowsStyle style;
    return style;
}

} // namespace

TEST_CASE("the application's default style is the Windows look, made by name")
{
    vtest::application();
    VStyle& style = VApplication::style();
    CHECK(style.inherits("VWindowsStyle"));
    CHECK(style.inherits("VCommonStyle"));
    CHECK(std::string(style.className()) == "VWindowsStyle");
    CHECK(style.guiStyle() == WindowsStyle);
    CHECK(style.defaultButtonIndicatorWidth() == 1);

    std::unique_ptr<VStyle> made(velto_create_style("windows"));
    REQUIRE(made);
    CHECK(made->inherits("VWindowsStyle"));
    // The other looks are not part of the library: the application keeps the style it has.
    CHECK(velto_create_style("motif") == nullptr);
    CHECK(velto_create_style("cde") == nullptr);
    CHECK(velto_create_style("platinum") == nullptr);
    CHECK(velto_create_style("nonsense") == nullptr);
}

TEST_CASE("style measurements")
{
    vtest::application();
    VWindowsStyle& style = windowsStyle();
    CHECK(style.buttonRect(0, 0, 10, 10) == VRect(VPoint(2, 2), VPoint(7, 7)));
    CHECK(style.toolButtonRect(5, 5, 10, 10) == VRect(VPoint(7, 7), VPoint(12, 12)));
    CHECK(style.scrollBarExtent() == VSize(16, 16));
    CHECK(style.toolBarHandleExtent() == 11);
    CHECK(style.exclusiveIndicatorSize() == VSize(12, 12));
    CHECK(style.indicatorSize() == VSize(13, 13));
    CHECK(style.sliderLength() == 11);
    CHECK(style.maximumSliderDragDistance() == 20);
    CHECK(style.splitterWidth() == 6);
    CHECK(style.defaultFrameWidth() == 2);
    int dx = 0, dy = 0;
    style.getButtonShift(dx, dy);
    CHECK((dx == 1 && dy == 1));
    CHECK(style.comboButtonRect(10, 0, 100, 20) == VRect(VPoint(12, 2), VPoint(91, 17)));
    CHECK(style.comboButtonFocusRect(10, 0, 100, 20) == VRect(VPoint(13, 3), VPoint(90, 16)));
    const VFontMetrics fm(VApplication::font());
    CHECK(style.popupSubmenuIndicatorWidth(fm) == fm.ascent() + 6);

    const struct {
        int height, width;
    } indicator[] = {{-10, 12}, {0, 12}, {20, 12}, {42, 12}, {43, 13}, {45, 13}, {46, 14}};
    for (const auto& c : indicator) {
        CAPTURE(c.height);
        CHECK(style.menuButtonIndicatorWidth(c.height) == c.width);
    }
}

TEST_CASE("a style's own record goes with it")
{
    vtest::application();
    auto* first = new VWindowsStyle;
    first->setDefaultButtonIndicatorWidth(7);
    CHECK(first->defaultButtonIndicatorWidth() == 7);
    delete first;
    // Whether or not it lands at the same address, a new style starts from its constructor's values.
    for (int i = 0; i < 4; ++i) {
        std::unique_ptr<VWindowsStyle> next(new VWindowsStyle);
        CHECK(next->defaultButtonIndicatorWidth() == 1);
        CHECK(next->scrollBarExtent() == VSize(16, 16));
    }
}

TEST_CASE("the shaded panel checks its size")
{
    vtest::application();
    const VColorGroup g = distinctGroup();
    VWindowsStyle& style = windowsStyle();
    {
        Canvas c(20, 20);
        style.VStyle::drawPanel(c.painter(), 2, 2, 0, 10, g, false, 1);
        style.VStyle::drawPanel(c.painter(), 2, 2, 10, 0, g, false, 1);
        CHECK(c.inked() == 0);
    }
    {
        Canvas c(20, 20);
        const vtest::ExpectWarning warning("ASSERT: \"w > 0 && h > 0 && lineWidth >= 0\" in kernel/vstyle (449)");
        style.VStyle::drawPanel(c.painter(), 2, 2, 10, 10, g, false, -1);
        CHECK(c.inked() == 0);
    }
    {
        // One line of light above and left, dark below and right; two lines for width 2 other than the
        // Windows bevel.
        Canvas c(20, 20);
        const VBrush fill(VColor(Bse, 0xffffffff));
        style.drawPanel(c.painter(), 2, 2, 10, 10, g, false, 1, &fill);
        CHECK(c.at(2, 2) == Lt);
        CHECK(c.at(10, 2) == Lt);
        CHECK(c.at(2, 10) == Lt);
        CHECK(c.at(11, 2) == Dk);
        CHECK(c.at(2, 11) == Dk);
        CHECK(c.at(11, 11) == Dk);
        CHECK(c.at(3, 3) == Bse);
        CHECK(c.at(10, 10) == Bse);
        CHECK(c.at(12, 12) == Paper);
    }
}

TEST_CASE("the Windows bevels by their colour roles")
{
    vtest::application();
    const VColorGroup g = distinctGroup();
    VWindowsStyle& style = windowsStyle();
    // outer top-left, outer bottom-right, inner top-left, inner bottom-right, inside.
    struct Expected {
        VRgb c1, c2, c3, c4, inside;
    };
    const VBrush base(VColor(Bse, 0xffffffff));
    const struct {
        const char* name;
        std::function<void(VPainter*)> draw;
        Expected expected;
    } cases[] = {
        {"raised button", [&](VPainter* p) { style.drawButton(p, 2, 2, 12, 10, g, false); }, {Lt, Shd, Btn, Dk, Btn}},
        {"sunken button",
         [&](VPainter* p) { style.drawButton(p, 2, 2, 12, 10, g, true, &base); },
         {Shd, Lt, Dk, Btn, Bse}},
        {"bevel button",
         [&](VPainter* p) { style.drawBevelButton(p, 2, 2, 12, 10, g, false); },
         {Lt, Shd, Btn, Dk, Btn}},
        {"raised panel",
         [&](VPainter* p) { style.drawPanel(p, 2, 2, 12, 10, g, false, 2, &base); },
         {Lt, Shd, Mlt, Dk, Bse}},
        {"sunken panel",
         [&](VPainter* p) { style.drawPanel(p, 2, 2, 12, 10, g, true, 2, &base); },
         {Dk, Lt, Shd, Mlt, Bse}},
        {"popup panel",
         [&](VPainter* p) { style.drawPopupPanel(p, 2, 2, 12, 10, g, 1, &base); },
         {Mlt, Shd, Lt, Dk, Bse}},
        {"splitter", [&](VPainter* p) { style.drawSplitter(p, 2, 2, 12, 10, g, Vertical); }, {Mlt, Shd, Lt, Dk, Paper}},
    };
    for (const auto& k : cases) {
        CAPTURE(k.name);
        Canvas c(20, 20);
        k.draw(c.painter());
        // (2, 2, 12, 10): right edge 13, bottom edge 11.
        CHECK(c.at(2, 2) == k.expected.c1);
        CHECK(c.at(12, 2) == k.expected.c1);
        CHECK(c.at(2, 10) == k.expected.c1);
        CHECK(c.at(13, 2) == k.expected.c2);
        CHECK(c.at(2, 11) == k.expected.c2);
        CHECK(c.at(13, 11) == k.expected.c2);
        CHECK(c.at(3, 3) == k.expected.c3);
        CHECK(c.at(11, 3) == k.expected.c3);
        CHECK(c.at(3, 9) == k.expected.c3);
        CHECK(c.at(12, 3) == k.expected.c4);
        CHECK(c.at(3, 10) == k.expected.c4);
        CHECK(c.at(4, 4) == k.expected.inside);
        CHECK(c.at(11, 9) == k.expected.inside);
        CHECK(c.at(14, 12) == Paper);
        CHECK(c.at(1, 1) == Paper);
    }
}

TEST_CASE("Windows arrows, enabled and disabled")
{
    vtest::application();
    const VColorGroup g = distinctGroup();
    VWindowsStyle& style = windowsStyle();
    {
        // Centre (10, 10): the down arrow's rows are 7, 5, 3 wide and a tip below.
        Canvas c(20, 20);
        style.drawArrow(c.painter(), DownArrow, false, 5, 5, 10, 10, g, true);
        CHECK(c.at(6, 8) == BtnTxt);
        CHECK(c.at(12, 8) == BtnTxt);
        CHECK(c.at(13, 8) == Paper);
        CHECK(c.at(7, 9) == BtnTxt);
        CHECK(c.at(11, 9) == BtnTxt);
        CHECK(c.at(6, 9) == Paper);
        CHECK(c.at(9, 11) == BtnTxt);
        CHECK(c.at(9, 12) == Paper);
        CHECK(c.inked() == 7 + 5 + 3 + 1);
    }
    {
        Canvas c(20, 20);
        style.drawArrow(c.painter(), DownArrow, false, 5, 5, 10, 10, g, false);
        CHECK(c.at(9, 11) == Md);
        CHECK(c.at(10, 12) == Lt);
    }
    {
        // Pressed: one pixel right and down, over the fill.
        Canvas c(20, 20);
        const VBrush fill(VColor(Bse, 0xffffffff));
        style.drawArrow(c.painter(), UpArrow, true, 5, 5, 10, 10, g, true, &fill);
        CHECK(c.at(6, 6) == Bse);
        CHECK(c.at(10, 9) == BtnTxt);
        CHECK(c.at(7, 12) == BtnTxt);
        CHECK(c.at(13, 12) == BtnTxt);
    }
    {
        Canvas c(20, 20);
        const VBrush fill(VColor(Bse, 0xffffffff));
        style.drawArrow(c.painter(), 4, false, 5, 5, 10, 10, g, true, &fill);
        style.drawArrow(c.painter(), -1, false, 5, 5, 10, 10, g, true, &fill);
        CHECK(c.inked() == 0);
    }
}

TEST_CASE("Windows indicators")
{
    vtest::application();
    const VColorGroup g = distinctGroup();
    VWindowsStyle& style = windowsStyle();
    {
        Canvas c(20, 20);
        style.drawIndicator(c.painter(), 0, 0, 13, 13, g, 2);
        CHECK(c.at(0, 0) == Dk);
        CHECK(c.at(12, 12) == Lt);
        CHECK(c.at(1, 1) == Shd);
        CHECK(c.at(2, 2) == Bse);
        // The mark: columns 3 to 5 from rows 5 to 7 going down, 6 to 9 going up.
        CHECK(c.at(3, 5) == Txt);
        CHECK(c.at(3, 7) == Txt);
        CHECK(c.at(3, 8) == Bse);
        CHECK(c.at(5, 9) == Txt);
        CHECK(c.at(9, 3) == Txt);
        CHECK(c.at(9, 5) == Txt);
        CHECK(c.at(9, 6) == Bse);
    }
    {
        Canvas c(20, 20);
        style.drawIndicator(c.painter(), 0, 0, 13, 13, g, 0, true);
        CHECK(c.at(2, 2) == Btn);
        CHECK(c.at(3, 5) == Btn);
    }
    {
        Canvas c(20, 20);
        style.drawIndicator(c.painter(), 0, 0, 13, 13, g, 1);
        CHECK(c.at(3, 5) == Dk);
    }
    {
        Canvas c(20, 20);
        c.painter()->setBackgroundColor(VColor(Bg, 0xffffffff));
        style.drawExclusiveIndicator(c.painter(), 2, 2, 12, 12, g, true);
        CHECK(c.at(2, 2) == Bg);
        CHECK(c.at(2 + 4, 2 + 0) == Dk);
        CHECK(c.at(2 + 4, 2 + 1) == Shd);
        CHECK(c.at(2 + 11, 2 + 5) == Lt);
        CHECK(c.at(2 + 10, 2 + 5) == Mlt);
        CHECK(c.at(2 + 3, 2 + 5) == Bse);
        CHECK(c.at(2 + 5, 2 + 4) == Txt);
        CHECK(c.at(2 + 6, 2 + 7) == Txt);
        CHECK(c.at(2 + 4, 2 + 5) == Txt);
        CHECK(c.at(2 + 4, 2 + 4) == Bse);
    }
}

TEST_CASE("Windows combo button and slider")
{
    vtest::application();
    const VColorGroup g = distinctGroup();
    VWindowsStyle& style = windowsStyle();
    {
        // Drawn at x = 10, the arrow button still sits w - 18 from the left edge.
        Canvas c(60, 20);
        style.drawComboButton(c.painter(), 10, 0, 40, 20, g, false);
        CHECK(c.at(10, 0) == Mlt);
        CHECK(c.at(13, 3) == Bse);
        CHECK(c.at(22, 2) == Mlt);
        CHECK(c.at(23, 3) == Lt);
        CHECK(c.at(36, 3) == Dk);
        CHECK(c.at(37, 3) == Shd);
        CHECK(c.at(24, 4) == Btn);
    }
    {
        Canvas c(30, 30);
        style.drawSlider(c.painter(), 2, 2, 11, 20, g, Horizontal, false, false);
        CHECK(c.at(2, 2) == Lt);
        CHECK(c.at(12, 21) == Shd);
        CHECK(c.at(5, 5) == Btn);
    }
    {
        // Ticks below: the handle points down, its tip at the middle of the bottom.
        Canvas c(30, 30);
        style.drawSlider(c.painter(), 2, 2, 11, 20, g, Horizontal, false, true);
        CHECK(c.at(2, 2) == Lt);
        CHECK(c.at(7, 21) != Bg);
        CHECK(c.at(2, 21) == Bg);
        CHECK(c.at(12, 21) == Bg);
    }
    {
        Canvas c(30, 30);
        style.drawSliderGroove(c.painter(), 2, 2, 20, 20, g, 10, Horizontal);
        CHECK(c.at(2, 10) == Dk);
        CHECK(c.at(5, 11) == Shd);
        CHECK(c.at(5, 13) == Lt);
    }
}

TEST_CASE("the tool bar handle of the Windows code")
{
    vtest::application();
    const VColorGroup g = distinctGroup();
    VWindowsStyle& style = windowsStyle();
    Canvas c(30, 30);
    style.drawToolBarHandle(c.painter(), VRect(5, 5, 20, 11), Vertical, false, g);
    // Two raised one-pixel panels across the strip at rows 4 and 7.
    CHECK(c.at(5 + 2, 5 + 4) == Lt);
    CHECK(c.at(5 + 2, 5 + 6) == Dk);
    CHECK(c.at(5 + 2, 5 + 7) == Lt);
    CHECK(c.at(5 + 2, 5 + 9) == Dk);
    CHECK(c.at(5 + 0, 5 + 4) == Paper);
}

namespace {

// The names of the recording styles alive, by address.
std::map<const VStyle*, std::string> styleTags;

// A Windows look that writes down what it is asked to do to the application and to one widget.
class RecordingStyle : public VWindowsStyle {
public:
    RecordingStyle(std::vector<std::string>* journal, std::string tag, const VWidget* watched)
        : m_journal(journal)
        , m_tag(std::move(tag))
        , m_watched(watched)
    {
        styleTags[this] = m_tag;
    }
    ~RecordingStyle() override
    {
        note("deleted");
        styleTags.erase(this);
    }

    void polish(VPalette& palette) override
    {
        note("polish palette");
        VWindowsStyle::polish(palette);
    }
    void polish(VApplication* application) override
    {
        note("polish application");
        VWindowsStyle::polish(application);
    }
    void unPolish(VApplication* application) override
    {
        note("unpolish application");
        VWindowsStyle::unPolish(application);
    }
    void polish(VWidget* widget) override
    {
        if (widget == m_watched)
            note("polish widget");
        VWindowsStyle::polish(widget);
    }
    void unPolish(VWidget* widget) override
    {
        if (widget == m_watched)
            note("unpolish widget");
        VWindowsStyle::unPolish(widget);
    }

private:
    void note(const char* what) { m_journal->push_back(m_tag + " " + what); }
    std::vector<std::string>* m_journal;
    std::string m_tag;
    const VWidget* m_watched;
};

class StyleWatcher : public VWidget {
public:
    std::vector<std::string>* journal = nullptr;

protected:
    void styleChange(VStyle& old) override
    {
        const auto tag = styleTags.find(&old);
        journal->push_back("style change from " + (tag != styleTags.end() ? tag->second : std::string("windows")));
        VWidget::styleChange(old);
    }
};

} // namespace

TEST_CASE("a new style unpolishes with the old one, polishes the palette, application and widgets, tells each "
          "widget, and then deletes the old style")
{
    vtest::application();
    std::vector<std::string> journal;
    StyleWatcher widget;
    widget.journal = &journal;
    widget.show();
    REQUIRE(vtest::waitUntil([&] { return widget.testWState(VWidget::StatePolished); }));

    VApplication::setStyle(new RecordingStyle(&journal, "A", &widget));
    CHECK(journal == std::vector<std::string>{"A polish palette", "A polish application", "A polish widget",
                                              "style change from windows"});
    journal.clear();
    VApplication::setStyle(new RecordingStyle(&journal, "B", &widget));
    CHECK(journal == std::vector<std::string>{"A unpolish widget", "A unpolish application", "B polish palette",
                                              "B polish application", "B polish widget", "style change from A",
                                              "A deleted"});
    journal.clear();
    VApplication::setStyle(new VWindowsStyle);
    CHECK(journal ==
          std::vector<std::string>{"B unpolish widget", "B unpolish application", "style change from B", "B deleted"});
}
