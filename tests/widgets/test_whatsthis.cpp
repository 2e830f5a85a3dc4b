// "What's This" help under real input: Shift+F1, the mode entered by program or by the button, clicks with and
// without help, keys in the mode, the popup's placement, wrapping and drawing, and windows that go away.

#include <vaccel.h>
#include <vapplication.h>
#include <vfontmetrics.h>
#include <vkeycode.h>
#include <vpalette.h>
#include <vsimplerichtext.h>
#include <vtoolbutton.h>
#include <vwhatsthis.h>
#include <vwidget.h>

#include "vsignalrecorder.h"
#include "vtest.h"

#include <doctest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The popup's width includes this strip of shadow at its right. The placement checks take it off
// first, because the box without its shadow is what gets centred on the point or lined up with a
// widget's edge.
constexpr int ShadowWidth = 6;

// Looks the popup up by name on each call, so no test keeps a pointer from an earlier one. It
// returns a hidden popup too, which is why popupShown() also asks for visibility, and null when
// there is none. The list is the caller's to free, hence the unique_ptr; the widgets in it are
// not.
VWidget* popup()
{
    const std::unique_ptr<VWidgetList> list{VApplication::topLevelWidgets()};
    for (VWidget* w = list->first(); w; w = list->next()) {
        if (std::strcmp(w->name(), "automatic what's this? widget") == 0)
            return w;
    }
    return nullptr;
}

bool popupShown()
{
    const VWidget* p = popup();
    return p && p->isVisible();
}

void closePopup()
{
    if (VWidget* p = popup())
        p->hide();
}

// A widget that records the keys and presses it gets.
class Recorder : public VWidget {
public:
    Recorder(VWidget* parent, const char* name) : VWidget(parent, name) {}
    // Key codes in order of arrival. The handler doesn't call the base class, so a key recorded
    // here gets no further treatment from VWidget.
    std::vector<int> keys;
    int presses = 0;

protected:
    void keyPressEvent(VKeyEvent* e) override { keys.push_back(e->key()); }
    void mousePressEvent(VMouseEvent*) override { ++presses; }
};

struct HelpWindow {
    // The window must be on screen before it is activated, and active before the field takes the
    // focus, since Shift+F1 asks for the focus widget's help. The child lies inside the panel and
    // gets no help of its own, so a click on it tests the search through its parents.
    HelpWindow()
    {
        vtest::application();
        window.setGeometry(150, 150, 360, 160);
        field = new Recorder(&window, "field");
        field->setGeometry(20, 20, 120, 30);
        field->setFocusPolicy(VWidget::StrongFocus);
        panel = new Recorder(&window, "panel");
        panel->setGeometry(20, 70, 220, 60);
        child = new Recorder(panel, "child");
        child->setGeometry(100, 10, 60, 30);
        other = new Recorder(&window, "other");
        other->setGeometry(260, 20, 60, 60);
        window.show();
        vtest::waitUntil([&] { return vtest::shownOnScreen(window.winId()); });
        window.setActiveWindow();
        field->setFocus();
        vtest::waitUntil([&] { return field->hasFocus(); });
        vtest::processEvents();
    }
    // The mode and the popup belong to the whole program, not to this window. A failed REQUIRE
    // throws, and this destructor still runs then, so the next test starts out of the mode and
    // with no popup showing.
    ~HelpWindow()
    {
        if (VWhatsThis::inWhatsThisMode())
            VWhatsThis::leaveWhatsThisMode();
        closePopup();
    }
    // Members are built in the order they are declared, so this line has to stay above the window:
    // a widget needs the application object to exist.
    VApplication& app = vtest::application(); // before the window
    VWidget window{nullptr, "help"};
    Recorder* field;
    Recorder* panel;
    Recorder* child;
    Recorder* other;
};

// Writes the picture when VELTO_SCREENSHOTS names a directory and does nothing otherwise. The
// result of saving is not checked, so it can't fail a test.
void saveShot(const vtest::Grab& grab, const char* name)
{
    if (const char* dir = std::getenv("VELTO_SCREENSHOTS"))
        grab.savePpm(std::string(dir) + "\\" + name + ".ppm");
}

} // namespace

TEST_CASE("Shift+F1 shows the focus widget's help below its middle, framed and shadowed, without the mode")
{
    HelpWindow f;
    VWhatsThis::add(f.field, "Type the name here.");
    vtest::keyPress(f.field->winId(), VK_F1, vtest::ShiftModifier);
    vtest::keyRelease(f.field->winId(), VK_F1, vtest::ShiftModifier);
    REQUIRE(vtest::waitUntil(popupShown));
    CHECK(!VWhatsThis::inWhatsThisMode());
    VWidget* p = popup();
    // The field is 120 x 30, so (60, 15) is its middle. With a popup 206 wide the box is 200, and
    // the popup's left edge must be 100 pixels left of that middle and its top 2 below it.
    const VPoint middle = f.field->mapToGlobal(VPoint(60, 15));
    const int boxW = p->width() - ShadowWidth;
    CHECK(vtest::waitUntil([&] { return p->geometry().topLeft() == VPoint(middle.x() - boxW / 2, middle.y() + 2); }));

    const vtest::Grab grab = vtest::grabWindow(p->winId());
    saveShot(grab, "whatsthis");
    const VColorGroup& g = p->colorGroup();
    // Three probes from the corner inwards: the outer frame line, the lighter line inside it, and
    // the plain background.
    CHECK(grab.pixel(0, 0) == g.foreground().rgb());
    CHECK(grab.pixel(1, 1) == g.mid().rgb());
    CHECK(grab.pixel(4, 4) == g.background().rgb());
    // The shadow is hatched: every other pixel along its rows and columns.
    CHECK(grab.pixel(p->width() - 1, 6) == g.shadow().rgb());
    // Counts shadow pixels in a row that lies below the box. With a box 200 wide the loop visits
    // 188 columns; half of them is 94, and one is let off, so 93 will do whichever column the
    // hatching starts on.
    int hatched = 0;
    for (int x = 12; x < boxW; ++x)
        hatched += grab.pixel(x, p->height() - 3) == g.shadow().rgb();
    CHECK(hatched >= (boxW - 12) / 2 - 1);

    // A press on the popup closes it and goes no further.
    vtest::mousePress(p->winId(), vtest::LeftButton, 5, 5);
    // Checked between press and release, so it is the press that has to close the popup. The
    // release then uses p again, which relies on closing to hide the popup and not delete it.
    CHECK(!popupShown());
    vtest::mouseRelease(p->winId(), vtest::LeftButton, 5, 5);
}

TEST_CASE("in the mode a click shows the help of the nearest widget with help, where the click was")
{
    HelpWindow f;
    VWhatsThis::add(f.panel, "The panel holds the details.");
    VWhatsThis::enterWhatsThisMode();
    CHECK(VWhatsThis::inWhatsThisMode());

    // The right button passes and keeps the mode.
    vtest::mouseClick(f.child->winId(), vtest::RightButton, 5, 5);
    CHECK(VWhatsThis::inWhatsThisMode());
    CHECK(f.child->presses == 1);

    vtest::mousePress(f.child->winId(), vtest::LeftButton, 5, 5);
    vtest::mouseRelease(f.child->winId(), vtest::LeftButton, 5, 5);
    CHECK(!VWhatsThis::inWhatsThisMode());
    // Still the one press from the right click above: the mode took the left one, so the child
    // never saw it.
    CHECK(f.child->presses == 1);
    REQUIRE(vtest::waitUntil(popupShown));
    VWidget* p = popup();
    // The point is where the click fell in the child, although the text comes from the panel
    // around it.
    const VPoint click = f.child->mapToGlobal(VPoint(5, 5));
    CHECK(vtest::waitUntil(
        [&] { return p->geometry().topLeft() == VPoint(click.x() - (p->width() - ShadowWidth) / 2, click.y() + 2); }));
    closePopup();

    // A widget without help ends the mode and shows nothing.
    VWhatsThis::enterWhatsThisMode();
    vtest::mouseClick(f.other->winId(), vtest::LeftButton, 5, 5);
    CHECK(!VWhatsThis::inWhatsThisMode());
    CHECK(!popupShown());
    CHECK(f.other->presses == 0);
}

TEST_CASE("in the mode modifier keys keep it, Escape leaves it, and any other key leaves it and goes on")
{
    HelpWindow f;
    VWhatsThis::enterWhatsThisMode();
    // On a keyboard Ctrl goes down before the S of Ctrl+S. If a modifier alone ended the mode, an
    // accelerator could not be asked for its help.
    vtest::keyPress(f.field->winId(), VK_SHIFT);
    vtest::keyRelease(f.field->winId(), VK_SHIFT);
    vtest::keyPress(f.field->winId(), VK_CONTROL);
    vtest::keyRelease(f.field->winId(), VK_CONTROL);
    CHECK(VWhatsThis::inWhatsThisMode());
    vtest::keyClick(f.field->winId(), 'A');
    CHECK(!VWhatsThis::inWhatsThisMode());
    // Exactly one: the key that ends the mode must be neither swallowed nor delivered twice.
    CHECK(std::count(f.field->keys.begin(), f.field->keys.end(), int('A')) == 1);

    VWhatsThis::enterWhatsThisMode();
    vtest::keyClick(f.field->winId(), VK_ESCAPE);
    CHECK(!VWhatsThis::inWhatsThisMode());
    CHECK(std::count(f.field->keys.begin(), f.field->keys.end(), int(Key_Escape)) == 0);
}

TEST_CASE("leaving the mode with a text shows it at the point; plain text wraps at a third of the desktop")
{
    HelpWindow f;
    VWhatsThis::enterWhatsThisMode();
    const VPoint at(300, 300);
    VWhatsThis::leaveWhatsThisMode("Short.", at);
    REQUIRE(vtest::waitUntil(popupShown));
    CHECK(vtest::waitUntil([&] {
        return popup()->geometry().topLeft() == VPoint(at.x() - (popup()->width() - ShadowWidth) / 2, at.y() + 2);
    }));
    closePopup();

    // Out of the mode nothing is shown.
    VWhatsThis::leaveWhatsThisMode("Nothing.", at);
    CHECK(!popupShown());

    // Sixty words of nine characters with their spaces, 540 in all, far too long for one line at
    // the widths allowed below.
    std::string words;
    for (int i = 0; i < 60; ++i)
        words += "wrapping ";
    VWhatsThis::enterWhatsThisMode();
    VWhatsThis::leaveWhatsThisMode(VString(words.c_str()), at);
    REQUIRE(vtest::waitUntil(popupShown));
    // A third of the desktop, held between 200 and 300: a desktop 1920 wide gives 640 and so 300,
    // one 800 wide gives 266. The popup is 30 wider than its text, 6 for the shadow and 24 for the
    // margins.
    const int limit = std::clamp(VApplication::desktop()->width() / 3, 200, 300);
    const int textWidth = popup()->width() - 30;
    CHECK(textWidth <= limit);
    // Lines break between words, so the widest may end short of the limit. For a limit of 300 the
    // text must be from 221 to 300 wide.
    CHECK(textWidth > limit - 80);
    CHECK(popup()->height() > 3 * popup()->fontMetrics().height());
}

TEST_CASE("a popup that would pass the desktop's right edge ends at its widget's right edge")
{
    HelpWindow f;
    const VWidget* desktop = VApplication::desktop();
    // On a desktop 1920 wide the window goes to 1540 and ends near 1900. The widget is then put
    // 320 into it and is 30 wide, so its right edge is near 1890, and a popup centred on it would
    // run past the desktop.
    f.window.move(desktop->width() - 380, 150);
    REQUIRE(vtest::waitUntil([&] { return f.window.geometry().right() > desktop->width() - 40; }));
    f.other->setGeometry(320, 20, 30, 30);
    f.other->setFocusPolicy(VWidget::StrongFocus);
    f.other->setFocus();
    REQUIRE(vtest::waitUntil([&] { return f.other->hasFocus(); }));
    VWhatsThis::add(f.other, "This help is wider than its widget.");
    vtest::keyPress(f.other->winId(), VK_F1, vtest::ShiftModifier);
    vtest::keyRelease(f.other->winId(), VK_F1, vtest::ShiftModifier);
    // One past the widget's last pixel, as the popup's x plus its width is one past its own. The
    // two can be compared directly once the shadow is taken off.
    const int widgetRight = f.other->mapToGlobal(VPoint(f.other->width(), 0)).x();
    REQUIRE(widgetRight <= desktop->width());
    const bool placed = vtest::waitUntil([&] {
        const VWidget* p = popup();
        return popupShown() && p->geometry().x() + p->width() - ShadowWidth == widgetRight;
    });
    // Looked up again for the message, and null if no popup was made. INFO must come before the
    // CHECK, since doctest prints it with the assertions that follow it.
    const VWidget* p = popup();
    INFO("popup shown: ", popupShown(), ", left ", p ? p->geometry().x() : -1, ", width ", p ? p->width() : -1,
         "; the widget's right edge ", widgetRight, ", the focus widget ",
         VApplication::focusWidget() ? VApplication::focusWidget()->name() : "none");
    CHECK(placed);
}

TEST_CASE("the what's-this button enters the mode and is switched off when help is shown")
{
    HelpWindow f;
    VWhatsThis::add(f.panel, "The panel holds the details.");
    VToolButton* button = VWhatsThis::whatsThisButton(&f.window);
    button->setGeometry(300, 100, 30, 30);
    button->show();
    REQUIRE(vtest::waitUntil([&] { return button->isVisible(); }));
    CHECK(std::strcmp(button->name(), "automatic what's this? button") == 0);
    vtest::mouseClick(button->winId(), vtest::LeftButton, 10, 10);
    CHECK(button->isOn());
    CHECK(VWhatsThis::inWhatsThisMode());
    vtest::mouseClick(f.panel->winId(), vtest::LeftButton, 10, 10);
    CHECK(!VWhatsThis::inWhatsThisMode());
    // Nobody clicked the button a second time: the end of the mode has to switch it off.
    CHECK(!button->isOn());
    CHECK(vtest::waitUntil(popupShown));
}

TEST_CASE("help of destroyed windows is forgotten, and a new window gets Shift+F1")
{
    vtest::application();
    {
        // Dies at the end of this block and takes its child with it. The child was given help
        // twice, so neither the replaced text nor the current one may leave an entry that points
        // to a dead widget.
        VWidget gone(nullptr, "gone");
        auto* w = new VWidget(&gone, "w");
        VWhatsThis::add(w, "first");
        VWhatsThis::add(w, "second");
        VWhatsThis::add(&gone, "the window");
    }
    HelpWindow f;
    VWhatsThis::add(f.field, "Still here.");
    VWhatsThis::remove(f.panel); // no help: nothing to remove
    vtest::keyPress(f.field->winId(), VK_F1, vtest::ShiftModifier);
    vtest::keyRelease(f.field->winId(), VK_F1, vtest::ShiftModifier);
    CHECK(vtest::waitUntil(popupShown));
    // Needed before the last check, which would otherwise find this popup still showing. That
    // check waits out its time limit, because only time can tell that no popup comes.
    closePopup();
    VWhatsThis::remove(f.field);
    vtest::keyPress(f.field->winId(), VK_F1, vtest::ShiftModifier);
    vtest::keyRelease(f.field->winId(), VK_F1, vtest::ShiftModifier);
    CHECK_FALSE(vtest::waitUntil(popupShown, 300));
}

TEST_CASE("the title bar's help button enters the mode, and an accelerator in the mode shows its help instead")
{
    HelpWindow f;
    // SendMessageW returns after the window has handled the message, so the mode can be checked at
    // once. SC_CONTEXTHELP is the command Windows sends for the question mark in a title bar.
    SendMessageW(f.window.winId(), WM_SYSCOMMAND, SC_CONTEXTHELP, 0);
    CHECK(VWhatsThis::inWhatsThisMode());

    VAccel accel(&f.window);
    const int id = accel.insertItem(AccelControl | Key_S);
    accel.setWhatsThisText(id, "Saves the document.");
    vtest::SignalRecorder activated(&accel, SIGNAL(activated(int)));
    vtest::keyClick(f.field->winId(), 'S', vtest::ControlModifier);
    CHECK(!VWhatsThis::inWhatsThisMode());
    // In the mode the shortcut is used up by showing its help, so the action behind it must not
    // run.
    CHECK(activated.count() == 0);
    CHECK(vtest::waitUntil(popupShown));
}

TEST_CASE("markup help is laid out as rich text in a shape of its own")
{
    HelpWindow f;
    VWhatsThis::enterWhatsThisMode();
    VWhatsThis::leaveWhatsThisMode("<b>Bold</b> help with <i>some</i> words in it", VPoint(300, 300));
    REQUIRE(vtest::waitUntil(popupShown));
    // Lays the same text out in the popup's font to learn the size to expect. A layout of 200 x 40
    // means a popup of 230 x 62: margins of 12 at the sides and 8 above and below, plus 6 of
    // shadow each way.
    VSimpleRichText expected("<b>Bold</b> help with <i>some</i> words in it", popup()->font());
    expected.adjustSize();
    CHECK(popup()->width() == expected.width() + 30);
    CHECK(popup()->height() == expected.height() + 22);
    vtest::processEvents();
    const vtest::Grab grab = vtest::grabWindow(popup()->winId());
    saveShot(grab, "whatsthis-rich");
    const VColorGroup& g = popup()->colorGroup();
    // Counts pixels of exactly the foreground colour where the text lies, leaving out blended
    // edges. The low bound shows that text was drawn without depending on the font.
    int ink = 0;
    for (int y = 8; y < 8 + expected.height(); ++y)
        for (int x = 12; x < 12 + expected.width(); ++x)
            ink += grab.pixel(x, y) == g.foreground().rgb();
    CHECK(ink > 20);
}

// A program whose only help is an accelerator's text: nothing else has made the popup part of the program.
VTEST_CHILD("accelerator help alone")
{
    // Runs in a process of its own with its own application object, so HelpWindow, which uses the
    // shared one, can't serve here. It returns 1 if the mode was not entered, 2 if no popup came,
    // and 0 on success.
    int argc = 0;
    VApplication app(argc, nullptr);
    VWidget window(nullptr, "window");
    window.setGeometry(150, 150, 300, 120);
    auto* field = new Recorder(&window, "field");
    field->setGeometry(20, 20, 120, 30);
    field->setFocusPolicy(VWidget::StrongFocus);
    window.show();
    vtest::waitUntil([&] { return vtest::shownOnScreen(window.winId()); });
    window.setActiveWindow();
    field->setFocus();
    vtest::waitUntil([&] { return field->hasFocus(); });
    VAccel accel(&window);
    const int id = accel.insertItem(AccelControl | Key_S);
    accel.setWhatsThisText(id, "Saves the document.");
    SendMessageW(window.winId(), WM_SYSCOMMAND, SC_CONTEXTHELP, 0);
    if (!VWhatsThis::inWhatsThisMode())
        return 1;
    vtest::keyClick(field->winId(), 'S', vtest::ControlModifier);
    return vtest::waitUntil(popupShown) ? 0 : 2;
}

TEST_CASE("an accelerator's help is shown in a program that gives help no other text")
{
    // The name must match the one given to VTEST_CHILD above.
    const vtest::ProcessResult result = vtest::runChild("accelerator help alone");
    INFO(result.err);
    CHECK(result.exitCode == 0);
}
