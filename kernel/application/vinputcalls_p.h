#ifndef VINPUTCALLS_P_H
#define VINPUTCALLS_P_H

// What the window procedure and modality call in the keyboard, mouse and cursor code. See vkernelcalls_p.h for
// VELTO_DEFINED_ELSEWHERE: until a translator is in the library, its messages go to the default window procedure.

#include "vkernelcalls_p.h"

#include <windows.h>

class VWidget;

/// Turns a mouse message into mouse events for \a widget; false when nothing was sent.
bool velto_translate_mouse_event(VWidget* widget, const MSG& message) VELTO_DEFINED_ELSEWHERE;
/// Turns a wheel message into wheel events, starting at the widget under the cursor.
bool velto_translate_wheel_event(VWidget* widget, const MSG& message) VELTO_DEFINED_ELSEWHERE;
/// Turns a key or character message into key events for \a widget; false when it is left to Windows.
bool velto_translate_key_event(VWidget* widget, const MSG& message, bool grab) VELTO_DEFINED_ELSEWHERE;
/// The capture the toolkit takes while a button is held or a popup is open.
void velto_set_auto_capture(HWND window) VELTO_DEFINED_ELSEWHERE;
void velto_release_auto_capture() VELTO_DEFINED_ELSEWHERE;

#endif
