// The application object's own life: options, a second application, clean-up routines and the settings it
// keeps. What makes or destroys an application object runs in a child process (one application per process).

#include <doctest.h>

#include "application/vapplication_p.h"
#include "tools/win/vwinsystem_p.h"
#include "vtest.h"
#include "widgetready.h"

#include <vapplication.h>
#include <vcolor.h>
#include <vcursor.h>
#include <vevent.h>
#include <vfont.h>
#include <vguardedptr.h>
#include <vpalette.h>
#include <vstyle.h>
#include <vwidget.h>

#include <objbase.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Called with the argc and argv that the VApplication constructor has already edited, so one
// comparison covers the number, the text and the order of what is left.
std::vector<std::string> arguments(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

// Counts from the moment countWarnings is installed. Each child test runs in its own process, so
// it starts from zero there.
int warnings = 0;

void countWarnings(int type, const char*)
{
    if (type == VWarningMsg)
        ++warnings;
}

// A global, because the routines add to it while the VApplication is being destroyed and the test
// reads it after that.
std::string cleanupOrder;

void first() { cleanupOrder += "first "; }
void again() { cleanupOrder += "again "; }
// Registers another routine while the routines are already running, which is the case the test is
// after.
void second()
{
    cleanupOrder += "second ";
    vAddPostRoutine(again);
}

} // namespace

// Twelve arguments shrink to five. Gone are "-style motif", "-vdebug", "-STYLE=WINDOWS",
// "-session" with its empty value, and "-vdevel". The mixed-case "-Style" is not taken as an
// option, so it stays with its "motif", and the last "-session" stays because no value follows it.
VTEST_CHILD("application options")
{
    char a0[] = "prog", a1[] = "-style", a2[] = "motif", a3[] = "file", a4[] = "-vdebug", a5[] = "-STYLE=WINDOWS",
         a6[] = "-Style", a7[] = "motif", a8[] = "-session", a9[] = "", a10[] = "-vdevel", a11[] = "-session";
    char* argv[] = {a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, nullptr};
    int argc = 12;
    VApplication app(argc, argv);
    const std::vector<std::string> expected{"prog", "file", "-Style", "motif", "-session"};
    if (arguments(argc, argv) != expected)
        return 1;
    // The session id that was taken is the empty string, so the application must not count as
    // restored. app.argc() has to agree with the shortened count in the caller's variable.
    if (app.argc() != argc || app.isSessionRestored() || !app.sessionId().isEmpty())
        return 2;
    return 0;
}

namespace {

// Makes the application from "prog", \a option, \a name (unless null) and "file": the look the option names is
// installed, and only the file stays.
int styleOption(const char* option, const char* name, const char* expectedClass)
{
    std::vector<std::string> texts{"prog", option};
    if (name)
        texts.emplace_back(name);
    texts.emplace_back("file");
    // The pointers are collected only once texts is complete: a later emplace_back could move the
    // strings and leave argv pointing at freed memory.
    std::vector<char*> argv;
    for (std::string& text : texts)
        argv.push_back(text.data());
    // Counted before the terminating null is added: "prog", "-style", "Motif" and "file" give 4,
    // and argv[4] is the null.
    int argc = int(argv.size());
    argv.push_back(nullptr);
    VApplication app(argc, argv.data());
    if (arguments(argc, argv.data()) != std::vector<std::string>{"prog", "file"})
        return 1;
    // The parent test shows this output when the child fails. Exit code 1 means wrong arguments
    // left over, 2 the wrong style class.
    std::printf("%s\n", VApplication::style().className());
    return std::strcmp(VApplication::style().className(), expectedClass) == 0 ? 0 : 2;
}

} // namespace

// Here the value is an argument of its own; the next two children join it to the option with '='.
// Between them the three also vary the case of option and value.
VTEST_CHILD("style option motif") { return styleOption("-style", "Motif", "VMotifStyle"); }

VTEST_CHILD("style option cde") { return styleOption("-STYLE=CDE", nullptr, "VCDEStyle"); }

VTEST_CHILD("style option platinum") { return styleOption("-style=platinum", nullptr, "VPlatinumStyle"); }

VTEST_CHILD("application session option")
{
    char a0[] = "prog", a1[] = "-session", a2[] = "abc123";
    char* argv[] = {a0, a1, a2, nullptr};
    int argc = 3;
    VApplication app(argc, argv);
    // Both the option and its value are taken, so only "prog" is left and argc drops from 3 to 1.
    if (argc != 1 || !app.isSessionRestored() || app.sessionId() != VString::fromLatin1("abc123"))
        return 1;
    return 0;
}

VTEST_CHILD("second application object")
{
    // Installed before the first object is made, so that the check for no warnings covers the
    // first constructor too.
    vInstallMessageHandler(countWarnings);
    // Both stay: the process ends with them.
    int argc = 0;
    VApplication* one = new VApplication(argc, nullptr);
    if (warnings != 0 || velto_app != one)
        return 1;
    // The second constructor must add exactly one warning and still make velto_app point to the
    // new object.
    VApplication* two = new VApplication(argc, nullptr);
    if (warnings != 1 || velto_app != two)
        return 2;
    return 0;
}

VTEST_CHILD("clean-up routines")
{
    {
        // The inner block ends the application before the order is read, as the routines run
        // during its destruction. A count of 0 with a null argv is accepted here.
        int argc = 0;
        VApplication app(argc, nullptr);
        vAddPostRoutine(first);
        // Registered last, so it runs first. It registers again, which is then the latest and runs
        // next, and first comes at the end: "second again first ".
        vAddPostRoutine(second);
    }
    std::fputs(cleanupOrder.c_str(), stdout);
    // After the end no application is recorded, and closingDown() is false again rather than
    // staying true for the rest of the process.
    if (velto_app || VApplication::closingDown())
        return 1;
    return cleanupOrder == "second again first " ? 0 : 2;
}

// A thread that has chosen the multithreaded apartment cannot take OLE.
VTEST_CHILD("failed OLE start")
{
    // S_OK means that this call initialised COM on the thread. Any other result would make the
    // check at the end meaningless. OLE needs a single-threaded apartment, so the application's
    // own start must fail after this.
    if (CoInitializeEx(nullptr, COINIT_MULTITHREADED) != S_OK)
        return 1;
    vInstallMessageHandler(countWarnings);
    {
        int argc = 0;
        VApplication app(argc, nullptr);
        if (warnings != 1)
            return 2;
    }
    // The application balanced no OLE start of its own, so the apartment chosen here is still there.
    const HRESULT again = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // S_FALSE says COM was already initialised in this mode. Had the application released a start
    // it never got, the count would have dropped to zero and this call would return S_OK.
    return again == S_FALSE ? 0 : 3;
}

TEST_CASE("a failed OLE start warns, and the end of the application leaves the thread's apartment alone")
{
    const vtest::ProcessResult result = vtest::runChild("failed OLE start");
    INFO(result.out);
    CHECK(result.exitCode == 0);
}

TEST_CASE("the toolkit's options leave the argument vector, the rest stays in order")
{
    const vtest::ProcessResult options = vtest::runChild("application options");
    CHECK(options.exitCode == 0);
    const vtest::ProcessResult session = vtest::runChild("application session option");
    CHECK(session.exitCode == 0);
    for (const char* child : {"style option motif", "style option cde", "style option platinum"}) {
        const vtest::ProcessResult result = vtest::runChild(child);
        INFO(child, " ", result.out);
        CHECK(result.exitCode == 0);
    }
}

VTEST_CHILD("override cursors at the end")
{
    {
        // Two cursors are set and none is restored, so the end of the application finds both still
        // there. Afterwards overrideCursor() must be null and not point to a freed cursor.
        int argc = 0;
        VApplication app(argc, nullptr);
        VApplication::setOverrideCursor(waitCursor);
        VApplication::setOverrideCursor(ibeamCursor);
    }
    return VApplication::overrideCursor() == nullptr ? 0 : 1;
}

TEST_CASE("the end of the application frees the override cursors still set, once")
{
    const vtest::ProcessResult result = vtest::runChild("override cursors at the end");
    INFO(result.out);
    CHECK(result.exitCode == 0);
}

VTEST_CHILD("guarded application")
{
    // Declared outside the block so that it outlives the application it points to.
    VGuardedPtr<VApplication> guarded;
    {
        int argc = 0;
        VApplication app(argc, nullptr);
        guarded = &app;
        // With signals blocked, the guard cannot depend on an ordinary signal to learn that its
        // object is gone.
        app.blockSignals(true);
    }
    return guarded.isNull() ? 0 : 1;
}

TEST_CASE("a guarded pointer to the application turns null when it ends, even with its signals blocked")
{
    const vtest::ProcessResult result = vtest::runChild("guarded application");
    INFO(result.out);
    CHECK(result.exitCode == 0);
}

// The blink time is the desktop's: a process of its own changes it and puts it back.
VTEST_CHILD("no caret blinking")
{
    // Kept so that the setting can be put back. If the change below fails, nothing has to be
    // undone.
    const UINT blink = GetCaretBlinkTime();
    if (!SetCaretBlinkTime(INFINITE))
        return 1;
    // With blinking off, GetCaretBlinkTime returns INFINITE, 0xffffffff, which is -1 as a signed
    // int. Arithmetic on it would give a negative flash time.
    const int flash = VApplication::cursorFlashTime();
    // Put back before the result is judged, so that a wrong flash time does not leave the desktop
    // changed.
    SetCaretBlinkTime(blink);
    return flash == 0 ? 0 : 2;
}

TEST_CASE("a desktop that does not blink the caret gives a flash time of 0, not a negative one")
{
    const vtest::ProcessResult result = vtest::runChild("no caret blinking");
    INFO(result.out);
    CHECK(result.exitCode == 0);
}

TEST_CASE("a second application object warns and becomes the application")
{
    CHECK(vtest::runChild("second application object").exitCode == 0);
}

TEST_CASE("clean-up routines run the last registered first, and one registered meanwhile runs too")
{
    const vtest::ProcessResult result = vtest::runChild("clean-up routines");
    INFO(result.out);
    CHECK(result.exitCode == 0);
}

namespace {

// A subclass of no registered class of its own, and one named as the tool tips are.
class Panel : public VWidget {
    V_OBJECT(Panel, VWidget)
};

class VTipLabel : public VWidget {
    V_OBJECT(VTipLabel, VWidget)
};

V_META_OBJECT(Panel)
V_META_OBJECT(VTipLabel)

} // namespace

TEST_CASE("class palettes go to widgets of that class and its subclasses, until the application palette is set")
{
    widgetsReady();
    const VPalette original = VApplication::palette();
    VWidget plain;
    Panel panel;
    VTipLabel tip;
    VPalette special = original.copy();
    special.setColor(VPalette::Active, VColorGroup::Base, VColor(1, 2, 3));
    // Panel has no palette registered under its own name, so the one for its base class VWidget
    // must reach it as well.
    VApplication::setPalette(special, false, "VWidget");
    CHECK(VApplication::palette(&plain).active().base() == VColor(1, 2, 3));
    CHECK(VApplication::palette(&panel).active().base() == VColor(1, 2, 3));
    // Setting the application palette without a class name drops the one registered for VWidget,
    // so both widgets fall back to the original. It also leaves the palette as the other tests
    // expect it.
    VApplication::setPalette(original);
    CHECK(VApplication::palette(&plain).active().base() == original.active().base());
    CHECK(VApplication::palette(&panel).active().base() == original.active().base());
    // The tool tips' palette is registered again each time.
    CHECK(VApplication::palette(&tip).active().background() == VColor(255, 255, 220));
    CHECK(VApplication::palette(nullptr) == original);
}

namespace {

// Writes down the application font and palette changes it is told of.
class Listener : public VWidget {
    // Notes the two kinds of change in the order they arrive, then hands each event on to VWidget,
    // so that listening does not alter how the widget reacts.
    V_OBJECT(Listener, VWidget)
public:
    using VWidget::VWidget;
    std::vector<int> told;

    bool event(VEvent* e) override
    {
        if (e->type() == VEvent::ApplicationFontChange || e->type() == VEvent::ApplicationPaletteChange)
            told.push_back(e->type());
        return VWidget::event(e);
    }
};

// Adds nothing but a class name, so that settings for "Marked" reach one of the three widgets and
// pass the others by.
class Marked : public Listener {
    V_OBJECT(Marked, Listener)
public:
    using Listener::Listener;
};

V_META_OBJECT(Listener)
V_META_OBJECT(Marked)

} // namespace

TEST_CASE("new application and class settings reach the top-level widgets, the class's widgets, or all once class "
          "settings were dropped")
{
    widgetsReady();
    const VFont originalFont = VApplication::font();
    const VPalette originalPalette = VApplication::palette();
    VApplication::setFont(originalFont); // no class fonts from here on
    // top and marked have no parent and so are top-level widgets; child lies inside top. Each
    // expected row below lists them in the order top, child, marked.
    Listener top;
    Listener child(&top);
    Marked marked;
    Listener* all[] = {&top, &child, &marked};
    // Returns what each widget was told since the last call and clears the records, so each check
    // sees the effect of a single setting.
    const auto told = [&] {
        std::vector<std::vector<int>> result;
        for (Listener* w : all) {
            result.push_back(w->told);
            w->told.clear();
        }
        return result;
    };
    constexpr int Font = VEvent::ApplicationFontChange;
    constexpr int Palette = VEvent::ApplicationPaletteChange;
    using Told = std::vector<std::vector<int>>;

    const VFont big(VString::fromLatin1("Arial"), 20);
    // No class settings exist at this point, so only the top-level widgets are told and child's
    // list stays empty.
    VApplication::setFont(big, true);
    CHECK(told() == Told{{Font}, {}, {Font}});
    const VFont small(VString::fromLatin1("Arial"), 7);
    VApplication::setFont(small, true, "Marked");
    CHECK(told() == Told{{}, {}, {Font}});
    CHECK(VApplication::font(&marked).pointSize() == 7);
    CHECK(VApplication::font(&top).pointSize() == 20);
    // This drops the font set for "Marked". Any widget may have depended on a class setting, so
    // now all three are told, child included.
    VApplication::setFont(big, true);
    CHECK(told() == Told{{Font}, {Font}, {Font}});
    CHECK(VApplication::font(&marked).pointSize() == 20);
    // With false as the second argument the font changes without any widget being told.
    VApplication::setFont(originalFont, false);
    CHECK(told() == Told{{}, {}, {}});

    VPalette special = originalPalette.copy();
    special.setColor(VPalette::Active, VColorGroup::Base, VColor(1, 2, 3));
    VApplication::setPalette(special, true, "Marked");
    CHECK(told() == Told{{}, {}, {Palette}});
    // The tool tips' class palette is always there, so setting the application palette drops a class table.
    VApplication::setPalette(originalPalette, true);
    CHECK(told() == Told{{Palette}, {Palette}, {Palette}});
}

namespace {

// A window that counts its close requests and accepts them only when told to.
class Closable : public VWidget {
public:
    bool accepting = false;
    int requests = 0;

protected:
    void closeEvent(VCloseEvent* event) override
    {
        // Counted before the decision, so refused requests count too.
        ++requests;
        if (accepting)
            event->accept();
        else
            event->ignore();
    }
};

} // namespace

// In a process of its own, so that no window of another test takes part.
VTEST_CHILD("close all windows")
{
    int argc = 0;
    VApplication app(argc, nullptr);
    // The three windows start out refusing. The hidden one accepts but is never shown, so any
    // request it gets shows up in its count.
    Closable windows[3];
    Closable hidden;
    hidden.accepting = true;
    for (Closable& w : windows)
        w.show();
    app.closeAllWindows();
    int requests = 0;
    for (const Closable& w : windows) {
        requests += w.requests;
        if (!w.isVisible())
            return 1;
    }
    // The first window asked refuses and that ends the round: one request in all, whichever window
    // it was, and all three still visible.
    if (requests != 1 || hidden.requests != 0)
        return 2;

    // The second round must hide every window, and by way of closeEvent: a window hidden without
    // having been asked would have a count of 0.
    for (Closable& w : windows)
        w.accepting = true;
    app.closeAllWindows();
    for (const Closable& w : windows) {
        if (w.isVisible() || w.requests == 0)
            return 3;
    }
    return hidden.requests == 0 ? 0 : 4;
}

TEST_CASE("closeAllWindows closes the shown windows in turn, stops at the first refusal and passes hidden ones by")
{
    const vtest::ProcessResult result = vtest::runChild("close all windows");
    INFO(result.out);
    CHECK(result.exitCode == 0);
}

TEST_CASE("installing the style already installed, or none, changes nothing")
{
    vtest::application();
    VStyle* current = &VApplication::style();
    // Passing the installed style must not delete it as the one being replaced: current is used
    // again right below.
    VApplication::setStyle(current);
    CHECK(&VApplication::style() == current);
    CHECK(current->guiStyle() == WindowsStyle);
    // No style at all would leave every widget without one: the request is ignored too.
    VApplication::setStyle(nullptr);
    CHECK(&VApplication::style() == current);
}

TEST_CASE("translate gives the key as Latin-1 text, and null for null")
{
    VApplication& app = vtest::application();
    // A lone 0xe9 is not valid UTF-8, so getting the same letter back shows that the key was read
    // as Latin-1.
    CHECK(app.translate("Ctx", "Open\xe9") == VString::fromLatin1("Open\xe9"));
    CHECK(app.translate("Ctx", nullptr).isNull());
}

namespace {

// Named as the list box is, so that the class palettes for lists reach it.
class VListBox : public VWidget {
    V_OBJECT(VListBox, VWidget)
};

V_META_OBJECT(VListBox)

} // namespace

TEST_CASE("desktop settings: disabled text is the mean of text and button; lists keep their selection colours when "
          "inactive only before Windows 98 and 2000")
{
    widgetsReady();
    VListBox list;
    for (const int version : {VWinVersion::Windows95, VWinVersion::NT, VWinVersion::Windows98, VWinVersion::NT5}) {
        INFO(version);
        // Must come before the call below, which works out the palettes for the version in force.
        // The override ends with each pass of the loop.
        const vtest::WindowsVersionOverride override(version);
        velto_set_windows_resources();
        const VPalette palette = VApplication::palette(&list);
        const VColorGroup& active = palette.active();
        const VColor& disabled = palette.disabled().foreground();
        // Integer division rounds down: a text red of 0 and a button red of 192 give 96.
        CHECK(disabled.red() == (active.foreground().red() + active.button().red()) / 2);
        CHECK(disabled.blue() == (active.foreground().blue() + active.button().blue()) / 2);
        // On these two versions an inactive list marks its selection in the window background
        // colour. Where that equals the base colour the mark would be invisible, so the active
        // highlight is kept.
        const bool windowColours = version == VWinVersion::Windows98 || version == VWinVersion::NT5;
        if (active.background() == active.base() || !windowColours)
            CHECK(palette.inactive().highlight() == active.highlight());
        else
            CHECK(palette.inactive().highlight() == active.background());
    }
    // The last override is gone by now, so this brings back the palettes for the real system for
    // the tests that follow.
    velto_set_windows_resources();
}
