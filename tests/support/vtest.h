#ifndef VTEST_H
#define VTEST_H

/// Support shared by every Velto test program. Linking velto_test_support gives a program a doctest main
/// that also:
/// - poisons freed memory and holds it back, and checks both ends of every block, so that a use after free
///   or an overrun fails the test case that did it;
/// - fails a test case on any warning or fatal message it did not declare with ExpectMessage;
/// - names the test case when the program crashes, traps or hangs, and never waits on a crash dialog. A test
///   case may run 60 seconds, or what doctest::timeout(seconds) gives it, or VELTO_TEST_CASE_TIMEOUT says;
/// - ends the program at a failed REQUIRE, which without exceptions cannot leave its test case: prefer
///   CHECK, and REQUIRE only what the rest of the test case cannot do without.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <vglobal.h>

struct HDC__;
struct HWND__;
class VApplication;

namespace vtest {

// ---- Messages ---------------------------------------------------------------------------------------

/// Declares, for its lifetime, a warning or fatal message that the code under test is to give: every
/// message of type \a type whose text contains \a fragment counts against it, up to \a times of them
/// (AnyNumber: one or more). When it goes out of scope having seen fewer, the test case fails at the
/// place it was declared. Messages that no expectation claims fail the test case at once.
class ExpectMessage {
public:
    static constexpr int AnyNumber = -1;
    /// Any number of them, none included.
    static constexpr int AnyNumberOrNone = -2;

    ExpectMessage(int type, std::string_view fragment, int times = 1, const char* file = __builtin_FILE(),
                  int line = __builtin_LINE());
    ~ExpectMessage();
    ExpectMessage(const ExpectMessage&) = delete;
    ExpectMessage& operator=(const ExpectMessage&) = delete;

    /// How many messages this expectation has claimed so far.
    int seen() const { return m_seen; }
    /// The text of the last message claimed.
    const std::string& lastText() const { return m_lastText; }

    /// Offers a message; true when this expectation claims it. Used by the message handler.
    bool claim(int type, const char* text);

private:
    friend void messageHandler(int type, const char* text);

    int m_type;
    std::string m_fragment;
    int m_times;
    int m_seen = 0;
    std::string m_lastText;
    const char* m_file;
    int m_line;
    ExpectMessage* m_outer;
};

/// An expected warning (see ExpectMessage).
struct ExpectWarning : ExpectMessage {
    explicit ExpectWarning(std::string_view fragment, int times = 1, const char* file = __builtin_FILE(),
                           int line = __builtin_LINE())
        : ExpectMessage(VWarningMsg, fragment, times, file, line)
    {}
};

/// An expected fatal message (see ExpectMessage). Under the test handler vFatal returns to its caller.
struct ExpectFatal : ExpectMessage {
    explicit ExpectFatal(std::string_view fragment, int times = 1, const char* file = __builtin_FILE(),
                         int line = __builtin_LINE())
        : ExpectMessage(VFatalMsg, fragment, times, file, line)
    {}
};

/// The message handler the test programs install; a test that installs its own restores this one.
void messageHandler(int type, const char* text);

// ---- The application object -------------------------------------------------------------------------

/// The one application object of a test program, made on first use (arguments: the program's name) and kept for
/// the rest of the run: a process has one application object, so tests never make their own, except in a child
/// scenario (runChild). Tests that need the event loop, timers, posted-event delivery or widgets call it first.
VApplication& application();

// ---- Time -------------------------------------------------------------------------------------------

constexpr int DefaultWaitMs = 5000;

/// Delivers the Windows messages waiting for this thread, then the toolkit's posted events.
void processEvents();

/// Processes events until \a condition holds or \a timeoutMs have passed; returns the last result of
/// \a condition, so a test writes CHECK(waitUntil(...)).
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = DefaultWaitMs);

// ---- Memory -----------------------------------------------------------------------------------------

/// For its lifetime, every allocation made with new (std::nothrow), the kind whose failure the library checks
/// and reports as out of memory, fails, after the first \a granted of them; the other allocations go on as usual.
/// Raising \a granted one by one runs out of memory at each allocation of an operation in turn.
class FailingAllocations {
public:
    explicit FailingAllocations(int granted = 0);
    ~FailingAllocations();
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;
};

// ---- Files and processes ----------------------------------------------------------------------------

/// A fresh, empty folder under the system's temporary folder, removed with everything in it when the
/// object goes. Paths use backslashes and have no trailing one.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    /// The path of \a name inside the folder (name may hold subfolders, separated by backslashes).
    std::string filePath(std::string_view name) const;
    /// Writes \a bytes to the file \a name, creating the folders on the way; false on failure.
    bool write(std::string_view name, std::string_view bytes) const;
    /// The whole content of the file \a name; empty when it cannot be read.
    std::string read(std::string_view name) const;

private:
    std::string m_path;
};

/// What a finished child process left behind.
struct ProcessResult {
    bool started = false;
    bool timedOut = false;
    int exitCode = -1; ///< -1 when it was not started (err says why)
    std::string out;   ///< everything it wrote to standard output
    std::string err;   ///< everything it wrote to standard error
};

/// The full path of the running test program.
std::string programPath();

/// Runs \a program with the command line \a commandLine exactly as given (Windows passes it on as one
/// text; it normally starts with the program's name) and waits at most \a timeoutMs, ending the process
/// if it takes longer.
ProcessResult runProgram(const std::string& program, const std::string& commandLine, int timeoutMs = 30000);

/// Runs this test program again, running only the scenario registered under \a name with VTEST_CHILD
/// instead of the tests. For behaviour that ends the process.
ProcessResult runChild(const char* name, int timeoutMs = 30000);

/// Registers a scenario for runChild. Its function's return value becomes the exit code.
struct ChildScenario {
    ChildScenario(const char* name, int (*function)());
};

#define VTEST_CONCAT2(a, b) a##b
#define VTEST_CONCAT(a, b) VTEST_CONCAT2(a, b)
/// VTEST_CHILD("name") { ...; return code; } defines a child scenario.
#define VTEST_CHILD(name) VTEST_CHILD_IMPL(name, VTEST_CONCAT(vtestChild, __LINE__))
#define VTEST_CHILD_IMPL(name, function)                                                                               \
    static int function();                                                                                             \
    static const ::vtest::ChildScenario VTEST_CONCAT(function, Registration)(name, function);                          \
    static int function()

/// Runs the child scenario named on the command line, if any. The test main calls it first.
bool runRequestedChild(int argc, char** argv, int* exitCode);

// ---- Platform seams ---------------------------------------------------------------------------------

/// Makes the toolkit see another Windows version code (1 Win32s, 2 Windows 95, 3 Windows 98, 16 NT 4,
/// 32 NT 5 and later) while the object lives. Create it before the application object: the choice
/// between the ANSI and the wide functions is made when the platform starts.
class WindowsVersionOverride {
public:
    explicit WindowsVersionOverride(int code);
    ~WindowsVersionOverride();
    WindowsVersionOverride(const WindowsVersionOverride&) = delete;
    WindowsVersionOverride& operator=(const WindowsVersionOverride&) = delete;

private:
    int m_previous;
};

/// \a wide where file names are wide (NT); on Windows 95 and 98, which name files in the ANSI code page, \a ansi,
/// a stand-in made of that code page's letters for a name it cannot spell.
const char* spelledName(const char* wide, const char* ansi);

/// The number of GDI objects this process holds now. Compare two counts to find a leak.
int liveGdiObjects();
/// The bytes of every heap of the process now in use, blocks held back after delete not counted.
std::size_t heapBytesInUse();

/// The base of the two seams below: while one lives, a call that the program imports from Windows goes to a
/// stand-in of the test support's. One of each kind at a time.
class ImportedCallStandIn {
public:
    ImportedCallStandIn(const ImportedCallStandIn&) = delete;
    ImportedCallStandIn& operator=(const ImportedCallStandIn&) = delete;

protected:
    enum Call { DeleteObjectCall, CreateCursorCall };
    explicit ImportedCallStandIn(Call call);
    ~ImportedCallStandIn();
    /// Whether the stand-in took the call's place.
    bool active() const { return m_active; }

private:
    Call m_call;
    bool m_active = false;
};

/// For its lifetime, counts the objects that the program hands to DeleteObject while they are still selected
/// into \a dc as its pen, brush or font. Windows refuses to delete a selected object, which then leaks; Wine
/// quietly puts the deletion off until the object is replaced, so that only watching the call shows the fault.
class SelectedObjectDeletions : public ImportedCallStandIn {
public:
    explicit SelectedObjectDeletions(HDC__* dc);
    int count() const;
};

/// For its lifetime, every cursor the program makes with CreateCursor fails to be made, as when the system has
/// no room for one.
class FailingCursorCreation : public ImportedCallStandIn {
public:
    FailingCursorCreation();
    /// How many cursors were asked for meanwhile.
    int calls() const;
};

// ---- Input as Windows messages ----------------------------------------------------------------------

enum Modifier { NoModifier = 0, ShiftModifier = 1, ControlModifier = 2, AltModifier = 4 };
enum MouseButton { LeftButton, RightButton, MiddleButton };

/// Each sends the messages Windows would send for the input to \a window, synchronously, with the
/// keyboard state of the thread showing \a modifiers (and the pressed mouse buttons) while they are
/// handled. Key codes are virtual-key codes; mouse positions are in client coordinates.
void keyPress(HWND__* window, int virtualKey, int modifiers = NoModifier);
void keyRelease(HWND__* window, int virtualKey, int modifiers = NoModifier);
/// keyPress, the character messages the key gives (if any), keyRelease. As with TranslateMessage, the character
/// messages wait in the queue while the press is handled; those left there are delivered before the release.
void keyClick(HWND__* window, int virtualKey, int modifiers = NoModifier);
/// Sends the character messages for \a text, as typed.
void typeText(HWND__* window, std::u16string_view text);

void mouseMove(HWND__* window, int x, int y, int modifiers = NoModifier);
void mousePress(HWND__* window, MouseButton button, int x, int y, int modifiers = NoModifier);
void mouseRelease(HWND__* window, MouseButton button, int x, int y, int modifiers = NoModifier);
/// A move to the point, then press and release.
void mouseClick(HWND__* window, MouseButton button, int x, int y, int modifiers = NoModifier);
/// The sequence Windows gives for a double click: press, release, double-click message, release.
void mouseDoubleClick(HWND__* window, MouseButton button, int x, int y, int modifiers = NoModifier);
/// A wheel turn by \a delta (120 is one notch away from the user) over the client point.
void mouseWheel(HWND__* window, int delta, int x, int y, int modifiers = NoModifier);

// ---- Pixels -----------------------------------------------------------------------------------------

/// Pixels copied from the screen, 0xRRGGBB each, rows from the top.
struct Grab {
    int width = 0;
    int height = 0;
    std::vector<unsigned> pixels;

    bool isNull() const { return pixels.empty(); }
    unsigned pixel(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    /// Writes the pixels as a binary PPM file, for looking at a failure.
    bool savePpm(const std::string& path) const;
};

/// Copies the client area of \a window (the whole window when \a clientOnly is false) as it is shown.
Grab grabWindow(HWND__* window, bool clientOnly = true);

/// True when the screen shows the client area of \a window exactly as the window has drawn it. A window the
/// window manager is still taking in may stand for a moment at a place other than the one it is given, and the
/// toolkit reports that place; once the screen shows the window where the toolkit says it is, that is over. A test
/// that reads or aims at the window's place on the screen waits for this after showing it (the window must not be
/// covered, and must not be black all over, which the bare screen is too).
bool shownOnScreen(HWND__* window);

} // namespace vtest

#endif
