// The endurance driver: starts a program and sends it a seeded stream of random key and mouse input, the way
// a user's hands would (SendInput, aimed at the program's foremost window), checking after each event that
// the program still answers. A crash, a failed check (an exit with an error code) or a hang stops the run,
// and the driver prints the seed and the last events sent. When the input itself ends the program cleanly
// (its Quit, or closing its last window), the driver starts it again and goes on with the same stream.
//
// endure_driver SEED EVENTS PROGRAM [ARGUMENT...]

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// splitmix64: the same stream for the same seed on every machine.
struct Random {
    std::uint64_t state;
    std::uint64_t next()
    {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    int below(int n) { return int(next() % std::uint64_t(n)); }
};

// How long the program may take to answer after one event before it counts as hung.
constexpr DWORD answerLimitMs = 20000;
// How long a program started (or started again) may take to show a window.
constexpr DWORD windowLimitMs = 30000;
// The events kept for the report of a failure.
constexpr std::size_t eventsKept = 40;

std::vector<std::string> lastEvents;

void remember(const std::string& text)
{
    if (lastEvents.size() == eventsKept)
        lastEvents.erase(lastEvents.begin());
    lastEvents.push_back(text);
}

struct Target {
    PROCESS_INFORMATION process{};
    std::string commandLine;
};

bool start(Target& target)
{
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    std::vector<char> line(target.commandLine.begin(), target.commandLine.end());
    line.push_back('\0');
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &target.process))
        return false;
    WaitForInputIdle(target.process.hProcess, windowLimitMs);
    return true;
}

struct Search {
    DWORD pid;
    HWND found;
};

// EnumWindows' callback: stops at the first shown window of the process searched for.
BOOL CALLBACK findShownWindow(HWND window, LPARAM data)
{
    auto* s = reinterpret_cast<Search*>(data);
    DWORD windowPid = 0;
    GetWindowThreadProcessId(window, &windowPid);
    RECT r;
    if (windowPid == s->pid && IsWindowVisible(window) && GetWindowRect(window, &r) && r.right > r.left &&
        r.bottom > r.top) {
        s->found = window;
        return FALSE;
    }
    return TRUE;
}

// The program's foremost visible top-level window: the active one if it is the program's, else the first of
// its windows in the stacking order.
HWND foremostWindow(DWORD pid)
{
    HWND active = GetForegroundWindow();
    DWORD owner = 0;
    if (active && IsWindowVisible(active) && GetWindowThreadProcessId(active, &owner) && owner == pid)
        return active;
    Search search{pid, nullptr};
    EnumWindows(findShownWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void sendMouse(DWORD flags, int x, int y, DWORD data = 0)
{
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = LONG((x * 65535LL) / (width - 1));
    in.mi.dy = LONG((y * 65535LL) / (height - 1));
    in.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    in.mi.mouseData = data;
    SendInput(1, &in, sizeof in);
}

void sendKey(WORD key, bool up)
{
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = key;
    in.ki.wScan = WORD(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &in, sizeof in);
}

// Keys a user reaches for besides the letters: moving, editing, the function keys, Tab, Return and Escape.
constexpr WORD namedKeys[] = {VK_LEFT,  VK_RIGHT, VK_UP,     VK_DOWN,   VK_HOME, VK_END,    VK_PRIOR,
                              VK_NEXT,  VK_TAB,   VK_RETURN, VK_ESCAPE, VK_BACK, VK_DELETE, VK_INSERT,
                              VK_SPACE, VK_F1,    VK_F2,     VK_F3,     VK_F5,   VK_F10,    VK_APPS};
constexpr char printable[] = "abcdefghijklmnopqrstuvwxyz0123456789.,-/";

// Sends one random event to the window and says what it was.
// A dialog of the system's common dialog library rather than one of the program's own windows.
bool isSystemDialog(HWND window)
{
    char name[16] = {};
    return GetClassNameA(window, name, sizeof name) > 0 && std::strcmp(name, "#32770") == 0;
}

std::string sendRandomEvent(Random& random, HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    const int x = r.left + random.below(width), y = r.top + random.below(height);
    char text[160];
    const int kind = random.below(100);
    if (kind < 35) {
        const bool right = random.below(8) == 0;
        sendMouse(right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN, x, y);
        sendMouse(right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP, x, y);
        std::snprintf(text, sizeof text, "%s click at %d,%d", right ? "right" : "left", x, y);
    } else if (kind < 40) {
        for (int i = 0; i < 2; ++i) {
            sendMouse(MOUSEEVENTF_LEFTDOWN, x, y);
            sendMouse(MOUSEEVENTF_LEFTUP, x, y);
        }
        std::snprintf(text, sizeof text, "double click at %d,%d", x, y);
    } else if (kind < 50) {
        const int toX = r.left + random.below(width), toY = r.top + random.below(height);
        sendMouse(MOUSEEVENTF_LEFTDOWN, x, y);
        sendMouse(0, (x + toX) / 2, (y + toY) / 2);
        sendMouse(MOUSEEVENTF_LEFTUP, toX, toY);
        std::snprintf(text, sizeof text, "drag from %d,%d to %d,%d", x, y, toX, toY);
    } else if (kind < 55) {
        const int delta = (random.below(2) ? 1 : -1) * WHEEL_DELTA * (1 + random.below(3));
        sendMouse(MOUSEEVENTF_WHEEL, x, y, DWORD(delta));
        std::snprintf(text, sizeof text, "wheel %d at %d,%d", delta, x, y);
    } else if (kind < 60) {
        sendMouse(0, x, y);
        std::snprintf(text, sizeof text, "move to %d,%d", x, y);
    } else {
        WORD key;
        if (kind < 80)
            key = WORD(VkKeyScanA(printable[random.below(int(sizeof printable) - 1)]) & 0xff);
        else
            key = namedKeys[random.below(int(std::size(namedKeys)))];
        // Now and then with Shift, Control or Alt held; never Alt with F4, which only closes the window.
        const int modifier = random.below(10);
        const WORD held = modifier == 0 ? VK_SHIFT : modifier == 1 ? VK_CONTROL : modifier == 2 ? VK_MENU : 0;
        if (held)
            sendKey(held, false);
        sendKey(key, false);
        sendKey(key, true);
        if (held)
            sendKey(held, true);
        std::snprintf(text, sizeof text, "key 0x%02x%s", key,
                      held == VK_SHIFT     ? " with Shift"
                      : held == VK_CONTROL ? " with Control"
                      : held == VK_MENU    ? " with Alt"
                                           : "");
    }
    return text;
}

void reportFailure(std::uint64_t seed, long event, const char* what)
{
    std::fprintf(stderr, "endurance: %s at event %ld of the run with seed %llu\n", what, event,
                 static_cast<unsigned long long>(seed));
    std::fprintf(stderr, "endurance: the last events sent:\n");
    for (const std::string& e : lastEvents)
        std::fprintf(stderr, "  %s\n", e.c_str());
    std::fflush(stderr);
}

// Waits until the program has handled what it was sent; false if it did not answer in time or has ended.
bool waitForAnswer(const Target& target, HWND window)
{
    WaitForInputIdle(target.process.hProcess, answerLimitMs);
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, answerLimitMs, &result))
        return IsWindow(window) == FALSE || GetLastError() != ERROR_TIMEOUT;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: endure_driver SEED EVENTS PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    const std::uint64_t seed = std::strtoull(argv[1], nullptr, 10);
    const long events = std::strtol(argv[2], nullptr, 10);
    Target target;
    for (int i = 3; i < argc; ++i) {
        if (i > 3)
            target.commandLine += ' ';
        target.commandLine += '"';
        target.commandLine += argv[i];
        target.commandLine += '"';
    }
    std::printf("endurance: %ld events with seed %llu on %s\n", events, static_cast<unsigned long long>(seed),
                target.commandLine.c_str());
    std::fflush(stdout);
    if (!start(target)) {
        std::fprintf(stderr, "endurance: cannot start %s\n", target.commandLine.c_str());
        return 1;
    }
    Random random{seed};
    int restarts = 0;
    for (long event = 1; event <= events; ++event) {
        HWND window = nullptr;
        const DWORD since = GetTickCount();
        while (!(window = foremostWindow(target.process.dwProcessId))) {
            DWORD code = STILL_ACTIVE;
            GetExitCodeProcess(target.process.hProcess, &code);
            if (code == 0) {
                // The input ended the program the way a user may: start it again.
                CloseHandle(target.process.hProcess);
                CloseHandle(target.process.hThread);
                remember("(the program ended by itself and was started again)");
                ++restarts;
                if (!start(target)) {
                    reportFailure(seed, event, "the program could not be started again");
                    return 1;
                }
                continue;
            }
            if (code != STILL_ACTIVE) {
                char what[80];
                std::snprintf(what, sizeof what, "the program ended with code 0x%lx", code);
                reportFailure(seed, event, what);
                return 1;
            }
            if (GetTickCount() - since > windowLimitMs) {
                reportFailure(seed, event, "the program shows no window and does not end (hung)");
                return 1;
            }
            Sleep(20);
        }
        char number[24];
        std::snprintf(number, sizeof number, "%ld: ", event);
        if (isSystemDialog(window)) {
            // The system's own dialogs (the Windows look's open, save and print dialogs) are not the toolkit's
            // code, and this Wine's save dialog reads through a null pointer when random clicks reach its tool
            // bar: the run cancels them as a user would and goes on with the program's own windows.
            PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
            remember(number + std::string("(a system dialog was shown and cancelled)"));
        } else {
            remember(number + sendRandomEvent(random, window));
        }
        if (!waitForAnswer(target, window)) {
            reportFailure(seed, event, "the program stopped answering (hung)");
            TerminateProcess(target.process.hProcess, 3);
            return 1;
        }
    }
    // The run is over: the program must still be alive and answering, and end when told to.
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(target.process.hProcess, &code);
    if (code != STILL_ACTIVE && code != 0) {
        char what[80];
        std::snprintf(what, sizeof what, "the program ended with code 0x%lx", code);
        reportFailure(seed, events, what);
        return 1;
    }
    TerminateProcess(target.process.hProcess, 0);
    std::printf("endurance: %ld events with seed %llu sent; the program was started again %d times\n", events,
                static_cast<unsigned long long>(seed), restarts);
    return 0;
}
