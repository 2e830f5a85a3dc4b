#ifndef VAPPLICATION_P_H
#define VAPPLICATION_P_H

// What the object model needs of the application object, its posted-event queue and its timers.
//
// VObject calls only these. kernel/application/vapplication_objects.cpp gives the least that objects need while
// there is no application class: velto_app stays null and velto_notify sends nothing; a plain queue of posted
// events (no merging) that velto_send_posted_events delivers straight to each receiver's event(); no timers
// (vStartTimer gives 0); a list of clean-up routines that velto_run_post_routines runs; and velto_translate
// (vmetaobject.h), which gives the text itself. The application's own files replace those bodies with
// VApplication::notify, postEvent, sendPostedEvents, removePostedEvents and removePostedEvent, the timers and
// vAddPostRoutine; the names below stay, so VObject does not change. The object model's side of the application's
// destructor is in kernel/object/vobject_p.h: VObjectAccess::deleteChildren and dropConnections, then
// velto_delete_meta_objects.

#include <vevent.h>
#include <vwindowdefs.h>

class VObject;
class VApplication;

// Lets the queue mark the events it holds.
struct VEventAccess {
    static void setPosted(VEvent* event, bool posted) { event->m_posted = posted; }
};

/// The one application object, or null.
extern VApplication* velto_app;

/// Sends \a event to \a receiver at once through the application object's notify. Without an application object
/// nothing is sent and the result is false.
bool velto_notify(VObject* receiver, VEvent* event);

/// VApplication::postEvent: the queue takes \a event, a heap event, and delivers it later. A null receiver is
/// refused with the warning "VApplication::postEvent: Unexpected null receiver" and the event deleted.
void velto_post_event(VObject* receiver, VEvent* event);
/// VApplication::sendPostedEvents: delivers the queue, first to last.
void velto_send_posted_events();
/// VApplication::removePostedEvents: deletes every posted event of \a receiver (called when an object dies).
void velto_remove_posted_events(VObject* receiver);
/// VApplication::removePostedEvent: takes \a event's record out of the queue (called by the event's destructor).
void velto_remove_posted_event(VEvent* event);

/// Timers of objects: the timer id, or 0 when none was started; each expiry is a timer event to \a object.
int vStartTimer(int interval, VObject* object);
bool vKillTimer(int id);
/// Stops every timer of \a object.
bool vKillTimers(VObject* object);

using VCleanUpFunction = void (*)();
/// Registers a routine that the application's destructor runs, the last registered first.
void vAddPostRoutine(VCleanUpFunction routine);
/// Runs and forgets the registered routines, the last registered first; one registered while they run runs too.
void velto_run_post_routines();

// ---- What the widget kernel needs of the application: kept with the window procedure and the event loop ----

class VColor;
class VPixmap;
class VWidget;

/// Makes \a widget the application's focus widget, sending no events (null: none).
void velto_set_focus_widget(VWidget* widget);
/// Forgets \a widget as the active window and as the target of a mouse press; when a window is hidden or destroyed.
void velto_deactivate_widget_cleanup(VWidget* widget);
/// The window class for a widget with \a flags, registered on first use.
const char* velto_register_window_class(int flags);
/// A modal widget is shown or hidden.
void velto_enter_modal(VWidget* widget);
void velto_leave_modal(VWidget* widget);
/// Queues a geometry request (kind 2: x, y, w, h) for \a window, made while Windows delivers it a move or size
/// message; the event loop replays it through VWidget::setGeometry after the message.
void velto_add_configure_request(HWND window, int kind, int x, int y, int w, int h);
/// Fills a rectangle of \a dc with \a color, or with \a pixmap tiled from (\a ox, \a oy) when there is one.
void velto_erase_background(HDC dc, int x, int y, int w, int h, const VColor& color, const VPixmap* pixmap, int ox,
                            int oy);

// ---- Input: keyboard, mouse and wheel translation, cursors, the end of the session ----
// The window procedure hands its input messages to these, and keeps the shared state below up to date.

class VPoint;
class VString;
struct tagMSG;

/// Turns a key message (WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_IME_CHAR, WM_IME_KEYDOWN) for
/// \a widget into key events, offering each press to the top-level widget as an accelerator event first. True when
/// the message was used (the window procedure then returns 0). \a grab is always false here.
bool velto_translate_key_event(VWidget* widget, const tagMSG& message, bool grab);
/// The key code of a Windows virtual key; 0 for letters and digits, whose code comes from their character, and for
/// keys without a code.
int velto_translate_key_code(int virtualKey);
/// Sends a key event (\a type KeyPress or KeyRelease) to \a widget, a press first as an accelerator event to its
/// top-level widget; true when it was accepted.
bool velto_send_key_event(VWidget* widget, int type, int key, int ascii, int state, bool grab, const VString& text,
                          bool autoRepeat);

/// Turns a mouse message (WM_MOUSEMOVE to WM_MBUTTONDBLCLK) for \a widget into mouse, enter and leave events;
/// false for another message.
bool velto_translate_mouse_event(VWidget* widget, const tagMSG& message);
/// Turns WM_MOUSEWHEEL into wheel events for the widget under the cursor and its parents, then the focus widget
/// and its parents. Always true.
bool velto_translate_wheel_event(VWidget* widget, const tagMSG& message);
/// The button and modifier state (ButtonState) before a mouse event, from the message's key flags.
int velto_mouse_button_state(int keyFlags, int type, int button);
/// The deepest visible child widget of \a widget at \a p (in \a widget's coordinates), or null.
VWidget* velto_child_at(VWidget* widget, const VPoint& p);
/// True when an active modal widget keeps input away from \a widget.
bool velto_is_blocked_by_modal(VWidget* widget);
/// Captures the mouse for \a window, releasing an earlier capture of ours.
void velto_set_auto_capture(HWND window);
/// Releases the mouse capture made by velto_set_auto_capture, if any.
void velto_release_auto_capture();
/// Forgets the widget that the held buttons belong to and releases the capture (after a drop).
void velto_clear_button_down();
/// The toolkit window the mouse is over, for enter and leave events; null when none.
HWND velto_cursor_window();
void velto_set_cursor_window(HWND window);
/// Set when a popup closes with the cursor outside it: the press that closed it goes on to the widget below.
void velto_set_replay_popup_mouse(bool replay);

/// WM_QUERYENDSESSION: asks the application's commitData; the answer for Windows (true: the session may end). A
/// question asked while one is being answered is answered true.
bool velto_query_end_session();
/// WM_ENDSESSION: the question is over; when \a ending, the application quits.
void velto_end_session(bool ending);
/// True while the session-end question runs and input is to be ignored.
bool velto_session_query_in_progress();

#endif
