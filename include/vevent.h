#ifndef VEVENT_H
#define VEVENT_H

/// Events: small objects with a type number that tell the receiver what happened. Most are made on the stack and
/// sent at once; posted events are made with new and belong to the posted-event queue until they are delivered.

#include <vglobal.h>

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
        FontChange = 35,              ///< the widget's own font changed
        ApplicationFontChange = 36,
        PaletteChange = 37,           ///< the widget's own palette changed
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

    explicit VEvent(int type)
        : m_type(type)
    {
    }
    /// A posted event deleted before its delivery leaves the queue.
    virtual ~VEvent();
    VEvent(const VEvent&) = default;
    VEvent& operator=(const VEvent&) = default;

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

/// A timer's expiry (type Timer).
class VTimerEvent : public VEvent {
public:
    explicit VTimerEvent(int timerId)
        : VEvent(Timer)
        , m_id(timerId)
    {
    }
    int timerId() const { return m_id; }

private:
    int m_id;
};

/// Keyboard focus gained (FocusIn) or lost (FocusOut). Why it moved is one process-wide value.
class VFocusEvent : public VEvent {
public:
    enum Reason { Mouse = 0, Tab = 1, ActiveWindow = 2, Popup = 3, Other = 5 };

    explicit VFocusEvent(int type)
        : VEvent(type)
    {
    }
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
    VCloseEvent()
        : VEvent(Close)
    {
    }
    bool isAccepted() const { return m_accepted; }
    void accept() { m_accepted = true; }
    void ignore() { m_accepted = false; }

private:
    bool m_accepted = false;
};

/// The widget was shown (type Show); spontaneous when Windows caused it, such as by restoring a window.
class VShowEvent : public VEvent {
public:
    explicit VShowEvent(bool spontaneous)
        : VEvent(Show)
        , m_spontaneous(spontaneous)
    {
    }
    bool spontaneous() const { return m_spontaneous; }

private:
    bool m_spontaneous;
};

/// The widget was hidden (type Hide); spontaneous when Windows caused it, such as by minimising a window.
class VHideEvent : public VEvent {
public:
    explicit VHideEvent(bool spontaneous)
        : VEvent(Hide)
        , m_spontaneous(spontaneous)
    {
    }
    bool spontaneous() const { return m_spontaneous; }

private:
    bool m_spontaneous;
};

/// A child was inserted (ChildInserted) or removed (ChildRemoved).
class VChildEvent : public VEvent {
public:
    VChildEvent(int type, VObject* child)
        : VEvent(type)
        , m_child(child)
    {
    }
    VObject* child() const { return m_child; }
    bool inserted() const { return type() == ChildInserted; }
    bool removed() const { return type() == ChildRemoved; }

private:
    VObject* m_child;
};

/// An event with one untyped data pointer, null unless its type says otherwise.
class VDataEvent : public VEvent {
public:
    explicit VDataEvent(int type, void* data = nullptr)
        : VEvent(type)
        , m_data(data)
    {
    }
    void* data() const { return m_data; }

private:
    void* m_data;
};

#endif
