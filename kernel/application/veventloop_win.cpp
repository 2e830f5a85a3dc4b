// The event loop: posted events, then one Windows message, then the geometry requests and posted events that the
// message gave rise to. Loops nest (modal dialogs, popup menus); exitLoop ends the innermost, exit all of them.

#include "vwinapp_p.h"

#include <vapplication.h>

#include <vector>

namespace {

constexpr int DefaultProcessEventsMs = 3000;

int runningLoops = 0;
bool quitNow = false; // ends the innermost running loop after its current turn
// Loops asked to end while loops inside them still ran, by level (index 0 unused): each ends when it is the
// innermost again.
std::vector<bool> endRequested;

} // namespace

bool velto_win_event_filter(MSG* message) { return velto_app && velto_app->winEventFilter(message); }

bool VApplication::processNextEvent(bool canWait)
{
    guiThreadAwake();
    velto_send_posted_events();
    MSG message;
    if (canWait) {
        // -1 (an invalid window) counts as no message: the loop then ends rather than spinning on the error.
        if (VWin::getMessage(&message, nullptr, 0, 0) <= 0) {
            quit();
            return false;
        }
    } else {
        if (!VWin::peekMessage(&message, nullptr, 0, 0, PM_REMOVE))
            return false;
        // A quit request taken here must end the loop as it would in a waiting turn.
        if (message.message == WM_QUIT) {
            quit();
            return false;
        }
    }
    // Our own timers go straight to their owners; a timer of other code on this thread (with a window, or an id
    // we did not make) is dispatched as Windows would, to its window or procedure.
    if (message.message == WM_TIMER && !message.hwnd && velto_is_toolkit_timer(message.wParam)) {
        velto_activate_timer(message.wParam, &message);
        return true;
    }
    TranslateMessage(&message);
    VWin::dispatchMessage(&message);
    if (velto_has_configure_requests())
        velto_replay_configure_requests();
    velto_send_posted_events();
    return true;
}

int VApplication::enterLoop()
{
    ++runningLoops;
    if (endRequested.size() <= std::size_t(runningLoops))
        endRequested.resize(std::size_t(runningLoops) + 1);
    endRequested[std::size_t(runningLoops)] = false;
    const bool outerQuitNow = quitNow;
    quitNow = false;
    while (!quitNow)
        processNextEvent(true);
    // exit() ends the enclosing loops too; exitLoop() only this one.
    --runningLoops;
    quitNow = outerQuitNow || (velto_app && velto_app->m_quit) ||
              (runningLoops > 0 && endRequested[std::size_t(runningLoops)]);
    if (quitNow && runningLoops == 0) {
        aboutToQuit();
        // No loop is left to end: a processEvents after exec returned must still handle events.
        quitNow = false;
    }
    return 0;
}

void VApplication::exitLoop() { quitNow = true; }

void VApplication::exitLoop(int level)
{
    if (level < 1 || level > runningLoops)
        return;
    if (level == runningLoops)
        quitNow = true;
    else
        endRequested[std::size_t(level)] = true;
}

int VApplication::loopLevel() { return runningLoops; }

void VApplication::exit(int code)
{
    if (!velto_app || velto_app->m_quit)
        return;
    velto_app->m_returnCode = code;
    velto_app->m_quit = true;
    quitNow = true;
}

void VApplication::quit() { exit(0); }

int VApplication::exec()
{
    m_quit = false;
    m_returnCode = 0;
    enterLoop();
    return m_returnCode;
}

void VApplication::processEvents(int maxTime)
{
    const DWORD start = GetTickCount();
    while (!quitNow) {
        if (!processNextEvent(false))
            return;
        if (GetTickCount() - start > DWORD(maxTime < 0 ? 0 : maxTime))
            return;
    }
}

void VApplication::processEvents() { processEvents(DefaultProcessEventsMs); }
