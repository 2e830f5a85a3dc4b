#ifndef VWINAPP_P_H
#define VWINAPP_P_H

// The application's internals that speak in Windows types: the message functions, the timer procedure, the
// window procedure and modality, for the kernel's _win.cpp files.

#include "vapplication_p.h"
#include "../../tools/win/vwincalls_p.h"
#include "../../tools/win/vwinsystem_p.h"

#include <windows.h>

class VColor;
class VPixmap;

// ---- Timers (vtimers_win.cpp) ----

/// The procedure of every toolkit timer, and of the system timer.
void CALLBACK velto_timer_proc(HWND window, UINT message, UINT_PTR windowsId, DWORD time);
/// One expiry of the Windows timer \a windowsId; \a message is the WM_TIMER the event loop took, or null when the
/// timer procedure was called.
void velto_activate_timer(UINT_PTR windowsId, MSG* message);
/// Sends the timer event of the toolkit timer behind \a windowsId; false when there is none.
bool velto_dispatch_timer(UINT_PTR windowsId);
/// True when \a windowsId is the system timer or a toolkit timer.
bool velto_is_toolkit_timer(UINT_PTR windowsId);
/// Starts and stops the 200 ms timer that notices the mouse leaving the application's windows.
void velto_start_system_timer();
void velto_stop_system_timer();
/// What the system timer does at each expiry: a leave event when the mouse left the toolkit's windows.
void velto_system_timer_expired();
/// Stops every toolkit timer and drops their queued messages.
void velto_cleanup_timers();

// ---- The window procedure (vwindowproc_win.cpp) ----

LRESULT CALLBACK velto_window_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
/// The application's winEventFilter; true when it consumed the message.
bool velto_win_event_filter(MSG* message);
/// Whether \a message to \a widget may pass while a modal widget is shown; when not, \a result is what the window
/// procedure returns.
bool velto_try_modal(VWidget* widget, MSG* message, LRESULT& result);

void velto_fill_tiled(HDC dc, int x, int y, int w, int h, const VPixmap* pixmap, int ox, int oy);

#endif
