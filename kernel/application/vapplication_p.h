#ifndef VAPPLICATION_P_H
#define VAPPLICATION_P_H

// The application's internals that the rest of the kernel reaches: the posted-event queue and the timers that
// VObject uses, the state that the widget, keyboard and mouse code shares with the window procedure, and the
// platform's start-up and shut-down. Nothing here includes <windows.h>; vwinapp_p.h has what needs it.

#include <vapplication.h>
#include <vevent.h>
#include <vwindowdefs.h>
#include <vwidget.h>

#include <deque>

class VColor;
class VObject;
class VPalette;
class VPixmap;
class VRegion;
class VStyle;
class VWidget;

// Lets the queue mark the events it holds.
struct VEventAccess {
    static void setPosted(VEvent* event, bool posted) { event->m_posted = posted; }
};

// ---- Events (vpostedevents.cpp) ----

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
/// How many events wait in the queue.
int velto_posted_event_count();
/// The widget half of delivery: true when \a event, a mouse event, ends at \a receiver, a disabled widget or one
/// that does not track the mouse, with notify's result in \a result.
bool velto_gate_mouse_event(VObject* receiver, VEvent* event, bool* result);

// ---- Widgets ----

/// Every widget of the widget mapper, or every top-level one, each with a guard, so that a walk over them can
/// skip those that handlers deleted meanwhile.
class VWidgetSnapshot {
public:
    explicit VWidgetSnapshot(bool topLevelOnly);

    template <class F>
    void forEach(F visit) const
    {
        for (const VLifeGuard& guard : m_guards) {
            if (guard)
                visit(static_cast<VWidget*>(guard.object()));
        }
    }

private:
    std::deque<VLifeGuard> m_guards;
};

/// Tells every polished widget of the new style after setStyle replaced \a old.
void velto_style_changed(VStyle* old, VStyle* style);
/// Repaints a widget's merged posted paint events: \a erase with erasing, then \a noErase without, when the widget
/// is visible.
void velto_repaint_posted(VObject* receiver, const VRegion& erase, const VRegion& noErase);
/// The desktop widget once VApplication::desktop() made it; the application's destructor deletes it.
extern VWidget* velto_desktop_widget;

// ---- Timers (vtimers_win.cpp) ----

/// Timers of objects: the timer id (1 and up), or 0 when none was started; each expiry is a timer event to
/// \a object. A null owner starts nothing.
int vStartTimer(int interval, VObject* object);
/// False when \a id names no running timer.
bool vKillTimer(int id);
/// Stops every timer of \a object; true when any timer was ever started.
bool vKillTimers(VObject* object);
/// The number of slots of the timer table (0 before the first timer).
int velto_timer_slots();

// ---- Clean-up routines (vapplication.cpp) ----

/// Runs and forgets the registered routines, the last registered first; one registered while they run runs too.
void velto_run_post_routines();

// ---- State shared with the widget, keyboard and mouse code ----

/// The widget with the keyboard focus; written by the widget's focus code.
extern VWidget* velto_focus_widget;
/// The active top-level widget; written by VApplication::setActiveWindow only.
extern VWidget* velto_active_window;
/// True while a modal widget is shown (the modal stack exists).
extern bool velto_modal_active;

/// Makes \a widget the application's focus widget, sending no events (null: none).
void velto_set_focus_widget(VWidget* widget);
/// Forgets \a widget as the active window (and as the target of a mouse press), when it is hidden or destroyed.
void velto_deactivate_widget_cleanup(VWidget* widget);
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

/// Shift, Control and Alt (ButtonState bits) as the keyboard state has them now.
int velto_modifier_state();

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
/// Forgets \a widget as the widget the held buttons belong to, when it is that widget (it is hidden or dying).
void velto_forget_press_target(VWidget* widget);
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

/// Called by VWidget::show and hide for modal widgets.
void velto_enter_modal(VWidget* widget);
void velto_leave_modal(VWidget* widget);

/// Queues a geometry request for a widget that is handling WM_MOVE or WM_SIZE; the event loop carries it out
/// after the message. \a kind is always 2 (position and size).
void velto_add_configure_request(HWND window, int kind, int x, int y, int width, int height);
void velto_replay_configure_requests();
/// True when geometry requests wait.
bool velto_has_configure_requests();

// ---- Platform (vplatform_win.cpp) ----

/// Starts the platform for the application object: called first by its constructor.
void velto_init(int* argc, char** argv);
/// Stops it again, last thing of the destructor but the meta-objects: runs the clean-up routines first.
void velto_cleanup();
/// Reads the desktop's fonts and colours into the application and class fonts and palettes.
void velto_set_windows_resources();
/// Builds the built-in grey palette as the standard palette.
void velto_create_standard_palette();
/// Registers the tool-tip palette for the class "VTipLabel".
void velto_fix_tooltip_palette();
/// The window class for widgets with the flags \a widgetFlags ("VWidget" or "VPopup"), registered once.
const char* velto_register_window_class(int widgetFlags);
void velto_unregister_window_classes();
/// The standard palette, or null before it is built; replaced by velto_set_standard_palette.
VPalette* velto_standard_palette();
void velto_set_standard_palette(const VPalette& palette);
/// Forgets the window that was active before the first popup opened (platform clean-up).
void velto_forget_popup_opener();

#endif
