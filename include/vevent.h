#ifndef VEVENT_H
#define VEVENT_H

/// Events: small objects with a type number that tell the receiver what happened. Most are made on the stack and
/// sent at once; posted events are made with new and belong to the posted-event queue until they are delivered.

#include <vglobal.h>
#include <vpoint.h>
#include <vrect.h>
#include <vregion.h>
#include <vsize.h>
#include <vstring.h>

class VObject;

/// The base of every event.
class VEvent {
public:
    /// Event type numbers. Numbers from User on are the program's own.
    enum Type {
        None = 0,
        Timer = 1,
        MouseButtonPress = 2,
        MouseButtonRelease = 3,
        MouseButtonDblClick = 4,
        MouseMove = 5,
        KeyPress = 6,
        KeyRelease = 7,
        FocusIn = 8,
        FocusOut = 9,
        Enter = 10,
        Leave = 11,
        Paint = 12,
        Move = 13,
        Resize = 14,
        Show = 17,
        Hide = 18,
        Close = 19,
        Reparent = 21, ///< also sent after showing maximised
        ShowMinimized = 22,
        ShowNormal = 23,
        WindowActivate = 24,
        WindowDeactivate = 25,
        Accel = 30, ///< a key press offered to the top-level window before the focus widget
        Wheel = 31,
        CaptionChange = 33,
        IconChange = 34,
        FontChange = 35, ///< the widget's own font changed
        ApplicationFontChange = 36,
        PaletteChange = 37, ///< the widget's own palette changed
        ApplicationPaletteChange = 38,
        Clipboard = 40, ///< data: the Windows message
        DragEnter = 60,
        DragMove = 61,
        DragLeave = 62,
        Drop = 63,
        DragResponse = 64,
        ChildInserted = 70,
        ChildRemoved = 71,
        LayoutHint = 72, ///< a widget's size hint or layout changed
        User = 1000
    };

    explicit VEvent(int type) : m_type(type) {}
    /// A posted event deleted before its delivery leaves the queue.
    virtual ~VEvent();
    /// A copy is an event of its own, outside the posted-event queue whatever the original is.
    VEvent(const VEvent& other) : m_type(other.m_type) {}
    /// Takes \a other's type; this event stays in the queue, or out of it, as it was.
    VEvent& operator=(const VEvent& other)
    {
        m_type = other.m_type;
        return *this;
    }

    int type() const { return m_type; }
    /// True while the event waits in the posted-event queue.
    bool isPosted() const { return m_posted; }

private:
    friend class VApplication;
    friend struct VEventAccess;
    int m_type;
    bool m_posted = false;
};

/// Mouse buttons and modifier keys, as mouse, wheel and key events report them.
enum ButtonState {
    NoButton = 0x00,
    LeftButton = 0x01,
    RightButton = 0x02,
    MidButton = 0x04,
    MouseButtonMask = 0x07,
    ShiftButton = 0x08,
    ControlButton = 0x10,
    AltButton = 0x20,
    KeyButtonMask = 0x38
};

/// A mouse button pressed, released or double-clicked, or the mouse moved (types 2 to 5).
class VMouseEvent : public VEvent {
public:
    /// \a position is in the receiver's coordinates; the global position is read from the cursor now.
    /// \a button is the button that changed (none for a move); \a state the buttons and keys held before the event.
    VMouseEvent(int type, const VPoint& position, int button, int state);

    const VPoint& pos() const { return m_pos; }
    const VPoint& globalPos() const { return m_globalPos; }
    int x() const { return m_pos.x(); }
    int y() const { return m_pos.y(); }
    int globalX() const { return m_globalPos.x(); }
    int globalY() const { return m_globalPos.y(); }
    int button() const { return m_button; }
    int state() const { return m_state; }

private:
    VPoint m_pos;
    VPoint m_globalPos;
    int m_button;
    ushort m_state;
};

/// The wheel turned (type Wheel): 120 per notch, positive away from the user. Accepted at first; an ignored wheel
/// event goes on to the parent widget.
class VWheelEvent : public VEvent {
public:
    /// The global position is read from the cursor now.
    VWheelEvent(const VPoint& position, int delta, int state);

    const VPoint& pos() const { return m_pos; }
    const VPoint& globalPos() const { return m_globalPos; }
    int x() const { return m_pos.x(); }
    int y() const { return m_pos.y(); }
    int globalX() const { return m_globalPos.x(); }
    int globalY() const { return m_globalPos.y(); }
    int delta() const { return m_delta; }
    int state() const { return m_state; }
    bool isAccepted() const { return m_accepted; }
    void accept() { m_accepted = true; }
    void ignore() { m_accepted = false; }

private:
    VPoint m_pos;
    VPoint m_globalPos;
    int m_delta;
    ushort m_state;
    bool m_accepted = true;
};

/// A key pressed or released (KeyPress, KeyRelease), or offered as an accelerator first (Accel). Accepted at first;
/// an ignored key press goes on to the parent widget.
class VKeyEvent : public VEvent {
public:
    /// \a key is a key code, \a ascii the 8-bit character (0 for none), \a state the modifiers held before the
    /// event, \a text the characters the key produced; \a count keys stand for one event.
    VKeyEvent(int type, int key, int ascii, int state, const VString& text = VString(), bool autoRepeat = false,
              ushort count = 1);

    int key() const { return m_key; }
    int ascii() const { return m_ascii; }
    int state() const { return m_state; }
    /// The state with the event's own modifier key (Shift, Control or Alt) toggled.
    int stateAfterKey() const;
    const VString& text() const { return m_text; }
    bool isAutoRepeat() const { return m_autoRepeat; }
    int count() const { return m_count; }
    bool isAccepted() const { return m_accepted; }
    void accept() { m_accepted = true; }
    void ignore() { m_accepted = false; }

private:
    VString m_text;
    ushort m_key;
    ushort m_state;
    uchar m_ascii;
    bool m_accepted = true;
    bool m_autoRepeat;
    ushort m_count;
};

/// A part of a widget is to be painted (type Paint): the region and its bounding rectangle, and whether the
/// background is to be erased first.
class VPaintEvent : public VEvent {
public:
    VPaintEvent(const VRegion& region, bool erase = true)
        : VEvent(Paint)
        , m_rect(region.boundingRect())
        , m_region(region)
        , m_erase(erase)
    {}

    const VRect& rect() const { return m_rect; }
    const VRegion& region() const { return m_region; }
    bool erased() const { return m_erase; }

private:
    VRect m_rect;
    VRegion m_region;
    bool m_erase;
};

/// The widget moved (type Move): positions of the client area's top-left corner in the parent (on the screen for
/// top-level widgets).
class VMoveEvent : public VEvent {
public:
    VMoveEvent(const VPoint& position, const VPoint& oldPosition) : VEvent(Move), m_pos(position), m_oldPos(oldPosition)
    {}
    const VPoint& pos() const { return m_pos; }
    const VPoint& oldPos() const { return m_oldPos; }

private:
    VPoint m_pos;
    VPoint m_oldPos;
};

/// The widget's size changed (type Resize).
class VResizeEvent : public VEvent {
public:
    VResizeEvent(const VSize& size, const VSize& oldSize) : VEvent(Resize), m_size(size), m_oldSize(oldSize) {}
    const VSize& size() const { return m_size; }
    const VSize& oldSize() const { return m_oldSize; }

private:
    VSize m_size;
    VSize m_oldSize;
};

/// A timer's expiry (type Timer).
class VTimerEvent : public VEvent {
public:
    explicit VTimerEvent(int timerId) : VEvent(Timer), m_id(timerId) {}
    int timerId() const { return m_id; }

private:
    int m_id;
};

/// Keyboard focus gained (FocusIn) or lost (FocusOut). Why it moved is one process-wide value.
class VFocusEvent : public VEvent {
public:
    enum Reason { Mouse = 0, Tab = 1, ActiveWindow = 2, Popup = 3, Other = 5 };

    explicit VFocusEvent(int type) : VEvent(type) {}
    bool gotFocus() const { return type() == FocusIn; }
    bool lostFocus() const { return type() == FocusOut; }

    /// The reason of the focus change in progress; Other at first.
    static int reason();
    /// Remembers the current reason (one level only) and makes \a reason current.
    static void setReason(int reason);
    /// Makes the remembered reason current again.
    static void resetReason();
};

/// A request to close (type Close). The receiver accepts it to agree; it starts refused.
class VCloseEvent : public VEvent {
public:
    VCloseEvent() : VEvent(Close) {}
    bool isAccepted() const { return m_accepted; }
    void accept() { m_accepted = true; }
    void ignore() { m_accepted = false; }

private:
    bool m_accepted = false;
};

/// The widget was shown (type Show); spontaneous when Windows caused it, such as by restoring a window.
class VShowEvent : public VEvent {
public:
    explicit VShowEvent(bool spontaneous) : VEvent(Show), m_spontaneous(spontaneous) {}
    bool spontaneous() const { return m_spontaneous; }

private:
    bool m_spontaneous;
};

/// The widget was hidden (type Hide); spontaneous when Windows caused it, such as by minimising a window.
class VHideEvent : public VEvent {
public:
    explicit VHideEvent(bool spontaneous) : VEvent(Hide), m_spontaneous(spontaneous) {}
    bool spontaneous() const { return m_spontaneous; }

private:
    bool m_spontaneous;
};

/// A child was inserted (ChildInserted) or removed (ChildRemoved).
class VChildEvent : public VEvent {
public:
    VChildEvent(int type, VObject* child) : VEvent(type), m_child(child) {}
    VObject* child() const { return m_child; }
    bool inserted() const { return type() == ChildInserted; }
    bool removed() const { return type() == ChildRemoved; }

private:
    VObject* m_child;
};

/// An event with one untyped data pointer, null unless its type says otherwise.
class VDataEvent : public VEvent {
public:
    explicit VDataEvent(int type, void* data = nullptr) : VEvent(type), m_data(data) {}
    void* data() const { return m_data; }

private:
    void* m_data;
};

#endif
