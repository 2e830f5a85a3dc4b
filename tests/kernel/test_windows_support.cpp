// The test support's Windows side on a bare window: input arrives as the messages Windows sends, pixels
// can be read back, GDI objects counted.

#include <doctest.h>
#include <vevent.h>
#include <vobject.h>
#include <vtest.h>

#include "application/vapplication_p.h"
#include "tools/win/vwinsystem_p.h"

#include <windows.h>

#include <vector>

namespace {

// Shows what reaches a plain window when the vtest helpers type, use the mouse and read pixels.
// The window procedure appends input messages to one file-wide list, and the test cases compare
// its order, parameters and length. Constructing the test window empties that list, so a case
// creates the window first and clears the list again between steps. The last cases need no window:
// they cover the GDI object count, the version override and posted events.
struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool shiftDown;
    bool controlDown;
};
std::vector<Received> received;

// Recorded messages end here with 0 and do not reach DefWindowProcW, so Alt+F does not go on into
// menu handling. Painting and erasing take the default course, which fills the client area with
// the class brush.
LRESULT CALLBACK recordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MOUSEWHEEL:
        // The modifiers are read while the message is handled, because keyClick has let go of them
        // by the time it returns. GetKeyState sets the top bit of its SHORT for a key that is
        // down, hence the test for a negative value.
        received.push_back({message, wParam, lParam, GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0});
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

// A shown top-level window of 200 by 100 client pixels, painted pure red.
class TestWindow {
public:
    TestWindow()
    {
        static ATOM windowClass = 0;
        // The first window registers the class and later ones reuse it, since a second
        // registration under the same name would fail. The brush belongs to the class from then
        // on.
        if (!windowClass) {
            WNDCLASSW description = {};
            // Without this style Windows sends a second plain WM_LBUTTONDOWN in place of
            // WM_LBUTTONDBLCLK.
            description.style = CS_DBLCLKS;
            description.lpfnWndProc = recordingProcedure;
            description.hInstance = GetModuleHandleW(nullptr);
            description.hbrBackground = CreateSolidBrush(RGB(255, 0, 0));
            description.lpszClassName = L"VeltoTestSupportWindow";
            windowClass = RegisterClassW(&description);
        }
        RECT frame = {0, 0, 200, 100};
        // Turns the client size into the outer one and moves left and top below zero: with borders
        // of 8 and a caption of 23, the frame becomes -8, -31, 208, 108 and the window 216 by 139.
        AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
        m_window =
            CreateWindowW(L"VeltoTestSupportWindow", L"test", WS_OVERLAPPEDWINDOW, 50, 50, frame.right - frame.left,
                          frame.bottom - frame.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ShowWindow(m_window, SW_SHOWNORMAL);
        UpdateWindow(m_window);
        // Showing the window can already bring mouse moves if the cursor is over it; those must
        // not count.
        received.clear();
    }
    ~TestWindow() { DestroyWindow(m_window); }
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    HWND handle() const { return m_window; }

private:
    HWND m_window;
};

} // namespace

TEST_CASE("key input arrives as key and character messages with the modifiers held")
{
    const TestWindow window;
    vtest::keyClick(window.handle(), 'A', vtest::ShiftModifier);
    REQUIRE(received.size() == 3);
    CHECK(received[0].message == WM_KEYDOWN);
    CHECK(received[0].wParam == 'A');
    CHECK(received[0].shiftDown);
    CHECK((received[0].lParam & 0xffff) == 1);
    CHECK(received[1].message == WM_CHAR);
    CHECK(received[1].wParam == 'A');
    CHECK(received[2].message == WM_KEYUP);
    // Bits 30 and 31 are both set in a release: the key was down before and is going up.
    CHECK(((received[2].lParam >> 30) & 3) == 3);
    CHECK(GetKeyState(VK_SHIFT) >= 0);

    received.clear();
    vtest::keyClick(window.handle(), 'A');
    REQUIRE(received.size() == 3);
    CHECK(received[1].wParam == 'a');
    CHECK_FALSE(received[1].shiftDown);

    received.clear();
    vtest::keyClick(window.handle(), 'F', vtest::AltModifier);
    REQUIRE(received.size() >= 2);
    CHECK(received.front().message == WM_SYSKEYDOWN);
    CHECK(received.back().message == WM_SYSKEYUP);

    received.clear();
    vtest::typeText(window.handle(), u"\u00e9t\u00e9");
    REQUIRE(received.size() == 3);
    CHECK(received[0].wParam == 0xe9);
}

TEST_CASE("mouse input arrives as button, move and wheel messages at client positions")
{
    const TestWindow window;
    vtest::mouseClick(window.handle(), vtest::LeftButton, 10, 20, vtest::ControlModifier);
    REQUIRE(received.size() == 3);
    CHECK(received[0].message == WM_MOUSEMOVE);
    CHECK(received[1].message == WM_LBUTTONDOWN);
    // The button's own flag is part of the press but gone from the release below, where MK_CONTROL
    // stands alone.
    CHECK(received[1].wParam == (MK_LBUTTON | MK_CONTROL));
    CHECK(LOWORD(received[1].lParam) == 10);
    CHECK(HIWORD(received[1].lParam) == 20);
    CHECK(received[1].controlDown);
    CHECK(received[2].message == WM_LBUTTONUP);
    CHECK(received[2].wParam == MK_CONTROL);
    POINT cursor;
    GetCursorPos(&cursor);
    ScreenToClient(window.handle(), &cursor);
    CHECK(cursor.x == 10);
    CHECK(cursor.y == 20);

    received.clear();
    vtest::mouseDoubleClick(window.handle(), vtest::LeftButton, 5, 5);
    REQUIRE(received.size() == 5);
    CHECK(received[3].message == WM_LBUTTONDBLCLK);

    received.clear();
    vtest::mouseWheel(window.handle(), -120, 30, 40);
    REQUIRE(received.size() == 1);
    CHECK(received[0].message == WM_MOUSEWHEEL);
    CHECK(GET_WHEEL_DELTA_WPARAM(received[0].wParam) == -120);
}

// These two run in this order: a button left held by one test case is not held in the next.
TEST_CASE("a button pressed and never released is reported held by the moves after it")
{
    const TestWindow window;
    vtest::mousePress(window.handle(), vtest::LeftButton, 10, 10);
    vtest::mouseMove(window.handle(), 20, 20);
    REQUIRE(received.size() == 2);
    CHECK(received[1].message == WM_MOUSEMOVE);
    CHECK(received[1].wParam == MK_LBUTTON);
}

TEST_CASE("a new test case starts with no button held")
{
    const TestWindow window;
    vtest::mouseMove(window.handle(), 20, 20);
    REQUIRE(received.size() == 1);
    CHECK(received[0].wParam == 0);
}

TEST_CASE("a grab gives the window's pixels as shown")
{
    const TestWindow window;
    vtest::Grab grab;
    // Grabs again until the red is on the screen, and the reference capture leaves the last
    // picture for the checks below. Pixels read as 0xRRGGBB, while RGB(255, 0, 0) is 0x0000ff.
    CHECK(vtest::waitUntil([&] {
        grab = vtest::grabWindow(window.handle());
        return !grab.isNull() && grab.pixel(100, 50) == 0xff0000;
    }));
    CHECK(grab.width == 200);
    CHECK(grab.height == 100);
    CHECK(grab.pixel(0, 0) == 0xff0000);
    CHECK(grab.pixel(199, 99) == 0xff0000);
}

TEST_CASE("the count of live GDI objects follows their creation and deletion")
{
    const int before = vtest::liveGdiObjects();
    CHECK(before > 0);
    HBRUSH brushes[5];
    for (HBRUSH& brush : brushes)
        brush = CreateSolidBrush(RGB(1, 2, 3));
    CHECK(vtest::liveGdiObjects() == before + 5);
    for (HBRUSH brush : brushes)
        DeleteObject(brush);
    CHECK(vtest::liveGdiObjects() == before);
}

TEST_CASE("a Windows version override holds for its scope")
{
    // The system read the way Windows tells it: the top bit for Windows 95 and 98 (minor version 10 for 98),
    // then the major version of NT.
    const DWORD version = GetVersion();
    const int major = LOBYTE(LOWORD(version));
    const int minor = HIBYTE(LOWORD(version));
    // With the top bit set, 4.10 gives Windows98 and 4.0 Windows95. With it clear, 5.1 gives NT5
    // and 4.0 gives NT.
    const int told = version & 0x80000000u ? (minor >= 10 ? VWinVersion::Windows98 : VWinVersion::Windows95)
                                           : (major >= 5 ? VWinVersion::NT5 : VWinVersion::NT);
    const int real = velto_windows_version();
    CHECK(real == told);
    {
        const vtest::WindowsVersionOverride windows95(VWinVersion::Windows95);
        CHECK(velto_windows_version() == VWinVersion::Windows95);
        CHECK_FALSE(VWin::isNT());
    }
    CHECK(velto_windows_version() == real);
}

TEST_CASE("waiting delivers posted events")
{
    struct Counter : VObject {
        int events = 0;
        bool event(VEvent*) override
        {
            ++events;
            return true;
        }
    };
    Counter counter;
    velto_post_event(&counter, new VEvent(VEvent::User));
    // Posting only queues the event, so nothing is counted until waitUntil lets the queue run.
    CHECK(counter.events == 0);
    CHECK(vtest::waitUntil([&] { return counter.events == 1; }));
}
