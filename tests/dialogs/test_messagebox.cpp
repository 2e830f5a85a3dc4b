// The message box: its buttons from codes, answered by mouse, Return, Escape, mnemonics and the title bar; the
// one-call boxes; the layout; the three icons and the About logo.

#include <vapplication.h>
#include <vimage.h>
#include <vlabel.h>
#include <vmessagebox.h>
#include <vobjectlist.h>
#include <vpalette.h>
#include <vpushbutton.h>
#include <vsimplerichtext.h>
#include <vfontmetrics.h>
#include <vcommonstyle.h>
#include <vstyle.h>
#include <vwindowsstyle.h>

#include "laterfixture.h"
#include "messageboxready.h"
#include "vtest.h"

#include <doctest.h>

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The buttons come in the order queryList returns them, which the tests use as button numbers:
// index 2 is the third button. The unique_ptr frees the list, while the buttons stay with the box.
std::vector<VPushButton*> buttonsOf(const VWidget* box)
{
    std::vector<VPushButton*> buttons;
    const std::unique_ptr<VObjectList> list{box->queryList("VPushButton")};
    for (VObject* o = list->first(); o; o = list->next())
        buttons.push_back(static_cast<VPushButton*>(o));
    return buttons;
}

std::string textOf(const VPushButton* b) { return b->text().toLatin1(); }

// Finds a box that a one-call function has made and keeps to itself. Name, visibility and class
// must all match, so a hidden box of the same name is passed over. Null means that none is up yet.
VMessageBox* shownBox(const char* name)
{
    const std::unique_ptr<VWidgetList> list{VApplication::topLevelWidgets()};
    for (VWidget* w = list->first(); w; w = list->next()) {
        if (std::strcmp(w->name(), name) == 0 && w->isVisible() && w->inherits("VMessageBox"))
            return static_cast<VMessageBox*>(w);
    }
    return nullptr;
}

// Runs \a answer on the box named \a name once it shows, from inside its loop.
struct Answer {
    // Has to be made before the one-call function, which does not return until the box is
    // answered; the poll then runs from the box's own loop. The callbacks hold this, so the object
    // must outlive that call. m_later is declared after the name and the answer, so both are ready
    // when it is set up.
    Answer(const char* name, std::function<void(VMessageBox*)> answer)
        : m_name(name)
        , m_answer(std::move(answer))
        , m_later(10, [this] { poll(); })
    {}
    bool answered = false;

private:
    void poll()
    {
        VMessageBox* box = shownBox(m_name);
        // Keys sent to an inactive window could be lost, so the box must be active as well as
        // visible. If either fails, another poll is scheduled and the answer is put off.
        if (!box || !vtest::waitUntil([&] { return box->isActiveWindow(); }, 2000)) {
            m_again = std::make_unique<Later>(20, [this] { poll(); });
            return;
        }
        // Set before the answer runs, because the answer usually closes the box. The tests read it
        // afterwards to be sure that their answer was what ended the call.
        answered = true;
        m_answer(box);
    }
    const char* m_name;
    std::function<void(VMessageBox*)> m_answer;
    Later m_later;
    std::unique_ptr<Later> m_again;
};

// Key messages go to the native window of the widget with the focus, usually a button. With no
// focus widget the box itself gets them.
HWND keyTarget(VMessageBox* box)
{
    VWidget* focus = box->focusWidget();
    return focus ? focus->winId() : box->winId();
}

// Works on a 32-bit copy, where a scan line holds one VRgb per pixel, and drops the alpha byte so
// that results compare with plain 0xRRGGBB values. The point must lie inside the pixmap, as it is
// not checked.
VRgb pixelOf(const VPixmap* pixmap, int x, int y)
{
    const VImage image = pixmap->convertToImage().convertDepth(32);
    return reinterpret_cast<const VRgb*>(image.scanLine(y))[x] & 0xffffff;
}

// A style with the Motif GUI code that draws as the Windows one: the message box reads only the code.
class MotifCode : public VCommonStyle {
public:
    // The base class gets the Motif code, while the drawing and the sizes are forwarded to the
    // Windows style below. A difference seen under this style therefore comes from the code and
    // not from other button or frame sizes.
    MotifCode() : VCommonStyle(MotifStyle) {}
    // clang-format off
    void drawButton(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool sunken, const VBrush* fill) override { m_look.drawButton(p, x, y, w, h, g, sunken, fill); }
    void drawBevelButton(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool sunken, const VBrush* fill) override { m_look.drawBevelButton(p, x, y, w, h, g, sunken, fill); }
    void drawArrow(VPainter* p, int type, bool down, int x, int y, int w, int h, const VColorGroup& g, bool enabled, const VBrush* fill) override { m_look.drawArrow(p, type, down, x, y, w, h, g, enabled, fill); }
    VSize exclusiveIndicatorSize() const override { return m_look.exclusiveIndicatorSize(); }
    void drawExclusiveIndicator(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool on, bool down, bool enabled) override { m_look.drawExclusiveIndicator(p, x, y, w, h, g, on, down, enabled); }
    VSize indicatorSize() const override { return m_look.indicatorSize(); }
    void drawIndicator(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, int state, bool down, bool enabled) override { m_look.drawIndicator(p, x, y, w, h, g, state, down, enabled); }
    void drawFocusRect(VPainter* p, const VRect& r, const VColorGroup& g, const VColor* background, bool atBorder) override { m_look.drawFocusRect(p, r, g, background, atBorder); }
    void drawComboButton(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool sunken, bool editable, bool enabled, const VBrush* fill) override { m_look.drawComboButton(p, x, y, w, h, g, sunken, editable, enabled, fill); }
    VRect comboButtonRect(int x, int y, int w, int h) override { return m_look.comboButtonRect(x, y, w, h); }
    VRect comboButtonFocusRect(int x, int y, int w, int h) override { return m_look.comboButtonFocusRect(x, y, w, h); }
    void drawComboButtonMask(VPainter* p, int x, int y, int w, int h) override { m_look.drawComboButtonMask(p, x, y, w, h); }
    void drawPushButton(VPushButton* button, VPainter* p) override { m_look.drawPushButton(button, p); }
    void drawPushButtonLabel(VPushButton* button, VPainter* p) override { m_look.drawPushButtonLabel(button, p); }
    void getButtonShift(int& dx, int& dy) override { m_look.getButtonShift(dx, dy); }
    int defaultFrameWidth() const override { return m_look.defaultFrameWidth(); }
    void tabbarMetrics(const VTabBar* bar, int& horizontalFrame, int& verticalFrame, int& overlap) override { m_look.tabbarMetrics(bar, horizontalFrame, verticalFrame, overlap); }
    void drawTab(VPainter* p, const VTabBar* bar, VTab* tab, bool selected) override { m_look.drawTab(p, bar, tab, selected); }
    void drawTabMask(VPainter* p, const VTabBar* bar, VTab* tab, bool selected) override { m_look.drawTabMask(p, bar, tab, selected); }
    void scrollBarMetrics(const VScrollBar* bar, int& sliderMin, int& sliderMax, int& sliderLength, int& buttonSize) override { m_look.scrollBarMetrics(bar, sliderMin, sliderMax, sliderLength, buttonSize); }
    void drawScrollBarControls(VPainter* p, const VScrollBar* bar, int sliderStart, uint controls, uint activeControl) override { m_look.drawScrollBarControls(p, bar, sliderStart, controls, activeControl); }
    ScrollControl scrollBarPointOver(const VScrollBar* bar, int sliderStart, const VPoint& point) override { return m_look.scrollBarPointOver(bar, sliderStart, point); }
    int sliderLength() const override { return m_look.sliderLength(); }
    void drawSlider(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, Orientation orientation, bool tickAbove, bool tickBelow) override { m_look.drawSlider(p, x, y, w, h, g, orientation, tickAbove, tickBelow); }
    void drawSliderMask(VPainter* p, int x, int y, int w, int h, Orientation orientation, bool tickAbove, bool tickBelow) override { m_look.drawSliderMask(p, x, y, w, h, orientation, tickAbove, tickBelow); }
    void drawSliderGroove(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, int c, Orientation orientation) override { m_look.drawSliderGroove(p, x, y, w, h, g, c, orientation); }
    void drawSliderGrooveMask(VPainter* p, int x, int y, int w, int h, int c, Orientation orientation) override { m_look.drawSliderGrooveMask(p, x, y, w, h, c, orientation); }
    int maximumSliderDragDistance() const override { return m_look.maximumSliderDragDistance(); }
    int splitterWidth() const override { return m_look.splitterWidth(); }
    void drawSplitter(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, Orientation orientation) override { m_look.drawSplitter(p, x, y, w, h, g, orientation); }
    void drawCheckMark(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool active, bool disabled) override { m_look.drawCheckMark(p, x, y, w, h, g, active, disabled); }
    void polishPopupMenu(VPopupMenu* menu) override { m_look.polishPopupMenu(menu); }
    int extraPopupMenuItemWidth(bool checkable, int maxpmw, VMenuItem* item, const VFontMetrics& fm) override { return m_look.extraPopupMenuItemWidth(checkable, maxpmw, item, fm); }
    int popupSubmenuIndicatorWidth(const VFontMetrics& fm) override { return m_look.popupSubmenuIndicatorWidth(fm); }
    int popupMenuItemHeight(bool checkable, VMenuItem* item, const VFontMetrics& fm) override { return m_look.popupMenuItemHeight(checkable, item, fm); }
    void drawPopupMenuItem(VPainter* p, bool checkable, int maxpmw, int tab, VMenuItem* item, const VPalette& palette, bool active, bool enabled, int x, int y, int w, int h) override { m_look.drawPopupMenuItem(p, checkable, maxpmw, tab, item, palette, active, enabled, x, y, w, h); }
    // clang-format on

private:
    // Held by value, so it lives exactly as long as the style that forwards to it. A function
    // added to the style interface has to be forwarded here too if it is to keep the Windows look.
    VWindowsStyle m_look;
};

void saveShot(const vtest::Grab& grab, const char* name)
{
    // Pictures are written only when the variable names a directory. Two shots with the same name
    // end in one file, the later replacing the earlier.
    if (const char* dir = std::getenv("VELTO_SCREENSHOTS"))
        grab.savePpm(std::string(dir) + "\\" + name + ".ppm");
}

} // namespace

TEST_CASE("button codes are repaired with a warning, and a box has at least an OK button")
{
    messageBoxReady();
    struct Case {
        const char* name;
        // A code is a button, optionally joined with a Default or Escape flag; 0 stands for no
        // button.
        int b0, b1, b2;
        const char* warning;
        std::vector<std::string> texts;
        int defaultIndex;
    };
    using B = VMessageBox;
    // A gap or a flag without a button cuts the row: with Ok, 0 and Cancel only OK remains.
    // Doubled flags keep their buttons, and with two defaults the first wins, hence index 0. An
    // index of -1 means that no button is marked as default.
    const Case cases[] = {
        {"no codes", 0, 0, 0, nullptr, {"OK"}, -1},
        {"a gap", B::Ok, 0, B::Cancel, "VMessageBox: Inconsistent button parameters", {"OK"}, -1},
        {"two defaults", B::Yes | B::Default, B::No | B::Default, 0, "at most one default button", {"Yes", "No"}, 0},
        {"two escapes",
         B::Abort | B::Escape,
         B::Retry,
         B::Ignore | B::Escape,
         "at most one escape button",
         {"Abort", "Retry", "Ignore"},
         -1},
        {"a flag without a button", B::Ok, B::Default, B::Cancel, "button 3 defined but not button 2", {"OK"}, -1},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        // The expectation has to exist before the box is constructed, as the codes are checked
        // there. It lasts to the end of the round. Cases without a warning text set up none.
        std::unique_ptr<vtest::ExpectWarning> expected;
        if (c.warning)
            expected = std::make_unique<vtest::ExpectWarning>(c.warning);
        VMessageBox box("Caption", "Text", VMessageBox::NoIcon, c.b0, c.b1, c.b2, nullptr, "codes", false);
        const std::vector<VPushButton*> buttons = buttonsOf(&box);
        // Required rather than checked, because the loop below uses the same index for both lists.
        REQUIRE(buttons.size() == c.texts.size());
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            CHECK(textOf(buttons[i]) == c.texts[i]);
            CHECK(std::strcmp(buttons[i]->name(), ("button" + std::to_string(i + 1)).c_str()) == 0);
            // With a defaultIndex of -1 the right side is false for each index, so the same line
            // also checks that no button is the default.
            CHECK(buttons[i]->isDefault() == (int(i) == c.defaultIndex));
        }
    }
}

TEST_CASE("a three-button box answers the mouse, Return, Escape and the title bar with the button's number")
{
    messageBoxReady();
    struct Case {
        const char* name;
        std::function<void(VMessageBox*)> answer;
        int result;
    };
    // The box below gets 0 as its default and 1 as its escape button, which explains the first two
    // results. Closing by the title bar gives -1 even though an escape button exists. WM_CLOSE is
    // posted, not sent, so the answer returns before the box handles it.
    const Case cases[] = {
        {"Return clicks the default", [](VMessageBox* b) { vtest::keyClick(keyTarget(b), VK_RETURN); }, 0},
        {"Escape clicks the escape button", [](VMessageBox* b) { vtest::keyClick(keyTarget(b), VK_ESCAPE); }, 1},
        {"a click on the third",
         [](VMessageBox* b) { vtest::mouseClick(buttonsOf(b)[2]->winId(), vtest::LeftButton, 5, 5); }, 2},
        {"the title bar's close", [](VMessageBox* b) { PostMessageW(b->winId(), WM_CLOSE, 0, 0); }, -1},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        std::vector<std::string> texts;
        // The button texts are collected before the answer, as the box belongs to the one-call
        // function and is out of reach once it has returned.
        Answer answer("information", [&](VMessageBox* box) {
            for (VPushButton* b : buttonsOf(box))
                texts.push_back(textOf(b));
            c.answer(box);
        });
        CHECK(VMessageBox::information(nullptr, "Velto Application Example",
                                       "The document has been changed since the last save.", "Save Now", "Cancel",
                                       "Leave Anyway", 0, 1) == c.result);
        CHECK(answer.answered);
        CHECK(texts == std::vector<std::string>{"Save Now", "Cancel", "Leave Anyway"});
    }
}

TEST_CASE("mnemonics click their buttons, an empty first text reads OK, and Escape without escape button rejects")
{
    messageBoxReady();
    {
        // Alt with the letter after '&' clicks the button: "&No" is the second, so the result is
        // 1. The box is looked up as "information" here and for critical() too, since the one-call
        // functions share that name. The null third text leaves two buttons.
        Answer answer("information", [](VMessageBox* b) { vtest::keyClick(keyTarget(b), 'N', vtest::AltModifier); });
        CHECK(VMessageBox::warning(nullptr, "Delete", "Delete the file?", "&Yes", "&No", VString(), 1, -1) == 1);
    }
    {
        std::string first;
        Answer answer("information", [&](VMessageBox* b) {
            first = textOf(buttonsOf(b)[0]);
            vtest::mouseClick(buttonsOf(b)[0]->winId(), vtest::LeftButton, 5, 5);
        });
        // No button texts are passed, yet the box needs one button to be answered. Its text must
        // read OK and its number is 0.
        CHECK(VMessageBox::critical(nullptr, "Error", "It failed.") == 0);
        CHECK(first == "OK");
    }
    {
        // The last argument, -1, names no escape button. Escape still ends the box, with -1 as for
        // a closed window.
        Answer answer("information", [](VMessageBox* b) { vtest::keyClick(keyTarget(b), VK_ESCAPE); });
        CHECK(VMessageBox::warning(nullptr, "Warning", "Two buttons, no escape.", "A", "B", VString(), 0, -1) == -1);
    }
}

TEST_CASE("the buttons sit together in the middle of a wide box, 7 pixels apart, at least 75 wide")
{
    messageBoxReady();
    VMessageBox box("Layout", "Text", VMessageBox::Warning, VMessageBox::Ok, VMessageBox::Cancel, 0, nullptr, "layout",
                    false);
    box.adjustSize();
    // Once adjusted, the box cannot be made smaller than its contents need. It can grow, and the
    // 400 pixels set next leave room to see where the spare width goes.
    CHECK(box.minimumSize() == box.size());
    box.resize(400, box.height());
    box.show();
    REQUIRE(vtest::waitUntil([&] { return box.isVisible() && box.width() == 400; }));
    const std::vector<VPushButton*> b = buttonsOf(&box);
    REQUIRE(b.size() == 2);
    CHECK(b[0]->width() >= 75);
    CHECK(b[0]->size() == b[1]->size());
    CHECK(b[1]->x() - (b[0]->x() + b[0]->width()) == 7);
    // The two margins may differ by one pixel when the rest is odd. Two buttons of 75 with 7
    // between them take 157, leaving 243 of 400: 121 on one side and 122 on the other.
    CHECK(std::abs(b[0]->x() - (400 - (b[1]->x() + b[1]->width()))) <= 1);
    CHECK(b[0]->y() == b[1]->y());
}

TEST_CASE("each standard icon is drawn beside the text")
{
    messageBoxReady();
    struct Case {
        VMessageBox::Icon icon;
        const char* name;
        // The point is relative to the top-left corner of the icon, not of the box.
        VPoint at;
        VRgb colour;
    };
    // Each icon is probed at two points of different colour, so a plain square of one colour would
    // not pass, nor would the wrong icon.
    const Case cases[] = {
        {VMessageBox::Information, "information", {15, 15}, 0x0000ff},
        {VMessageBox::Information, "information", {5, 15}, 0xffffff},
        {VMessageBox::Warning, "warning", {20, 20}, 0xffff00},
        {VMessageBox::Warning, "warning", {15, 12}, 0x000000},
        {VMessageBox::Critical, "critical", {15, 15}, 0xffffff},
        {VMessageBox::Critical, "critical", {4, 15}, 0xff0000},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        VMessageBox box("Icons", "A message beside its icon.", c.icon, VMessageBox::Ok, 0, 0, nullptr, "icons", false);
        CHECK(box.icon() == c.icon);
        box.show();
        REQUIRE(vtest::waitUntil([&] { return box.isVisible(); }));
        vtest::processEvents();
        // The icon is a label named "icon", found by class and name, so its place need not be
        // written into the test.
        const std::unique_ptr<VObjectList> labels{box.queryList("VLabel", "icon", false, false)};
        const auto* icon = static_cast<const VLabel*>(labels->first());
        REQUIRE(icon);
        const vtest::Grab grab = vtest::grabWindow(box.winId());
        saveShot(grab, c.name);
        // The grab shows the box, so the label's position in the box is added to the point within
        // the icon.
        CHECK(grab.pixel(icon->x() + c.at.x(), icon->y() + c.at.y()) == c.colour);
    }
    VMessageBox box(nullptr, "plain");
    // A pixmap set by hand does not change the icon kind: icon() still says NoIcon though a
    // picture is shown, even one taken from the standard icons.
    box.setIconPixmap(VMessageBox::standardIcon(VMessageBox::Critical, WindowsStyle));
    CHECK(box.icon() == VMessageBox::NoIcon);
    CHECK(box.iconPixmap());
    CHECK(VMessageBox::standardIcon(VMessageBox::NoIcon, WindowsStyle).isNull());
}

TEST_CASE("the About box shows the logo, recoloured on a dark palette")
{
    messageBoxReady();
    auto logoCorner = [](VString caption) {
        // A value that none of the expected colours has, so an answer that never ran shows up as a
        // mismatch.
        VRgb corner = 0x123456, blue = 0x123456;
        std::string title;
        Answer answer("about velto", [&](VMessageBox* box) {
            title = box->caption().toLatin1();
            // A heading and two paragraphs: what Velto is, then where its documentation is.
            const VString text = box->text();
            // find() returns a negative position when nothing is found. The heading must start at
            // 0 and be followed by exactly two paragraphs, so a third search has to fail.
            const int first = text.find("<p>");
            const int second = text.find("<p>", first + 1);
            CHECK(text.find("<h3>About Velto</h3>") == 0);
            CHECK(first > 0);
            CHECK(second > first);
            CHECK(text.find("<p>", second + 1) < 0);
            REQUIRE(box->iconPixmap());
            // One point lies in the corner and one in the blue part, the two colours that depend
            // on the palette.
            corner = pixelOf(box->iconPixmap(), 1, 1);
            blue = pixelOf(box->iconPixmap(), 20, 20);
            vtest::keyClick(keyTarget(box), VK_RETURN);
        });
        VMessageBox::aboutVelto(nullptr, caption);
        CHECK(answer.answered);
        return std::make_tuple(title, corner, blue);
    };
    // A null caption makes the box use its own title, while the dark run below passes one and must
    // get it back.
    CHECK(logoCorner(VString()) == std::make_tuple(std::string("About Velto"), VRgb(0x000000), VRgb(0x3333cc)));

    const VPalette light = VApplication::palette();
    // The colours are changed on a copy, so that light keeps the values to be restored at the end.
    VPalette dark = light.copy();
    for (VPalette::ColorGroup group : {VPalette::Active, VPalette::Inactive, VPalette::Disabled}) {
        dark.setColor(group, VColorGroup::Base, VColor(0x202020, 0xffffffff));
        dark.setColor(group, VColorGroup::Text, VColor(0xe0e0e0, 0xffffffff));
    }
    VApplication::setPalette(dark);
    // On the dark base the corner turns from black to white and the blue gets brighter, from
    // 0x3333cc to 0x3333ff.
    CHECK(logoCorner("Dark") == std::make_tuple(std::string("Dark"), VRgb(0xffffff), VRgb(0x3333ff)));
    // The palette holds for the whole application, so it is put back before other tests compare
    // colours.
    VApplication::setPalette(light);
}

TEST_CASE("the simple About box takes its parent's window icon")
{
    messageBoxReady();
    VWidget window(nullptr, "owner");
    // The critical icon is white at (15, 15), as the icon test shows, so that one pixel tells
    // whether the window's icon reached the box. The variable centre starts at black and cannot
    // match by accident.
    const VPixmap icon = VMessageBox::standardIcon(VMessageBox::Critical, WindowsStyle);
    window.setIcon(icon);
    VRgb centre = 0;
    Answer answer("simple about box", [&](VMessageBox* box) {
        REQUIRE(box->iconPixmap());
        centre = pixelOf(box->iconPixmap(), 15, 15);
        // Unlike the other About box, which is answered with Return, this one is closed with
        // Escape.
        vtest::keyClick(keyTarget(box), VK_ESCAPE);
    });
    VMessageBox::about(&window, "About", "A small program.");
    CHECK(answer.answered);
    CHECK(centre == 0xffffff);
}

TEST_CASE("under the Motif GUI code the buttons spread with equal gaps and the icons take the palette's colours")
{
    messageBoxReady();
    // The style applies to the whole application. The box lives in an inner block, so it is gone
    // before the Windows style is put back at the end of the test.
    VApplication::setStyle(new MotifCode);
    {
        VMessageBox box("Layout", "Text", VMessageBox::Information, VMessageBox::Ok, VMessageBox::Cancel, 0, nullptr,
                        "motif", false);
        box.adjustSize();
        box.resize(400, box.height());
        box.show();
        REQUIRE(vtest::waitUntil([&] { return box.isVisible() && box.width() == 400; }));
        const std::vector<VPushButton*> b = buttonsOf(&box);
        REQUIRE(b.size() == 2);
        // The left margin, the gap and the right margin should share the spare width. With buttons
        // of 75, 400 - 150 leaves 250, or 83, 83 and 84, hence the tolerance of one. Under the
        // Windows code the gap would be 7.
        const int left = b[0]->x();
        const int middle = b[1]->x() - (b[0]->x() + b[0]->width());
        const int right = 400 - (b[1]->x() + b[1]->width());
        CHECK(std::abs(left - middle) <= 1);
        CHECK(std::abs(left - right) <= 1);

        const VColorGroup& g = VApplication::palette().normal();
        const VPixmap icon = VMessageBox::standardIcon(VMessageBox::Information, MotifStyle);
        // The same two points are blue and white under the Windows code. Here they must follow the
        // palette's text and base colours.
        CHECK(pixelOf(&icon, 15, 15) == g.text().rgb());
        CHECK(pixelOf(&icon, 5, 15) == g.base().rgb());
    }
    VApplication::setStyle(new VWindowsStyle);
}

TEST_CASE("a message box lays out a markup text as rich text")
{
    messageBoxReady();
    const VString markup("<h3>Heading</h3><p>A paragraph of text.</p>");
    VMessageBox box("Rich", markup, VMessageBox::NoIcon, VMessageBox::Ok, 0, 0, nullptr, "rich", false);
    const std::unique_ptr<VObjectList> labels{box.queryList("VLabel", "text", false, false)};
    const auto* label = static_cast<const VLabel*>(labels->first());
    REQUIRE(label);
    // The expected size comes from laying out the same markup in the label's own font. Another
    // font would give other line widths, and the hints could not be compared.
    VSimpleRichText expected(markup, label->font());
    expected.adjustSize();
    CHECK(label->sizeHint() == VSize(expected.widthUsed(), expected.height()));
    box.setTextFormat(PlainText);
    box.setText("<b>plain</b>");
    // As plain text the tags are ordinary characters, so the hint is as wide as the whole string,
    // "<b>" and "</b>" included. The format is set first, so the new text is not taken for markup.
    CHECK(label->sizeHint().width() == label->fontMetrics().width("<b>plain</b>"));
}

TEST_CASE("a one-call box that cannot be made reports it and answers as if escaped, without a window")
{
    messageBoxReady();
    // topLevelWidgets() returns a new list that the caller has to free, which the unique_ptr does
    // once the count is taken.
    const auto windows = [] { return std::unique_ptr<VList<VWidget>>(VApplication::topLevelWidgets())->count(); };
    const auto windowsBefore = windows();
    // The texts are made first: strings, too, report a failed allocation.
    const VString caption("Note");
    const VString text("Not shown.");
    const VString none;
    {
        // Three messages are expected, one for each of the calls below. The failing allocations
        // are declared after this, so they end first, and memory can be had again when the
        // expectation is closed.
        const vtest::ExpectFatal fatal("vmessagebox, line ", 3);
        const vtest::FailingAllocations failing;
        // With no box to ask, the caller gets -1, the same as when a box is closed without a
        // button. The About calls return nothing, so their part is just to report and come back.
        CHECK(VMessageBox::information(nullptr, caption, text, none, none, none) == -1);
        VMessageBox::about(nullptr, caption, text);
        VMessageBox::aboutVelto(nullptr, caption);
    }
    // Counted outside the block, because listing the windows needs an allocation itself. An equal
    // count shows that no half-made box stayed behind.
    CHECK(windows() == windowsBefore);
}
