#ifndef VDRAGEVENT_H
#define VDRAGEVENT_H

/// The drag-and-drop events a widget receives while data is dragged over it (DragEnter, DragMove, DragLeave)
/// and when it is dropped (Drop), and the answer the drag's source receives when it ends (DragResponse). The
/// drop and drag-move events are MIME sources: they read the data being dragged, from this program or another.

#include <vevent.h>
#include <vmime.h>
#include <vpoint.h>
#include <vrect.h>

class VWidget;

/// Data was dropped at pos() (type Drop); the base of the drag move and enter events.
class VDropEvent : public VEvent, public VMimeSource {
public:
    /// What the receiver does with the data: copies it, links to it or moves it (the source then deletes it).
    enum Action { Copy = 0, Link = 1, Move = 2 };

    explicit VDropEvent(const VPoint& position, int type = Drop) : VEvent(type), m_pos(position) {}

    /// The position in the receiver's coordinates.
    const VPoint& pos() const { return m_pos; }
    /// Whether the receiver takes the data (or carries out the action itself).
    bool isAccepted() const { return m_accepted || m_actionAccepted; }
    void accept(bool yes = true) { m_accepted = yes; }
    void ignore() { m_accepted = false; }
    /// The action the drag's source allows and the key state asks for.
    Action action() const { return m_action; }
    void setAction(Action action) { m_action = action; }
    /// Says that the receiver carried out action() itself: a moving source then keeps its copy.
    void acceptAction(bool yes = true) { m_actionAccepted = yes; }
    bool isActionAccepted() const { return m_actionAccepted; }
    void setPoint(const VPoint& position) { m_pos = position; }

    /// The widget the drag started from, or null when it came from another program.
    static VWidget* source();

    /// The types the dragged data offers, read from whoever drags it; null without a drag in progress. The
    /// text returned stays valid until the next call.
    const char* format(int n = 0) const override;
    bool provides(const char* mimeType) const override;
    VByteArray encodedData(const char* mimeType) const override;

private:
    VPoint m_pos;
    Action m_action = Copy;
    bool m_accepted = false;
    bool m_actionAccepted = false;
};

/// The drag moved over the widget (type DragMove).
class VDragMoveEvent : public VDropEvent {
public:
    explicit VDragMoveEvent(const VPoint& position, int type = DragMove)
        : VDropEvent(position, type)
        , m_rect(position, VSize(1, 1))
    {}

    /// The area the answer holds for (the 1 x 1 rectangle at pos() at first).
    VRect answerRect() const { return m_rect; }
    void accept(bool yes = true) { VDropEvent::accept(yes); }
    void accept(const VRect& area)
    {
        VDropEvent::accept();
        m_rect = area;
    }
    void ignore() { VDropEvent::ignore(); }
    void ignore(const VRect& area)
    {
        VDropEvent::ignore();
        m_rect = area;
    }

private:
    VRect m_rect;
};

/// The drag entered the widget (type DragEnter).
class VDragEnterEvent : public VDragMoveEvent {
public:
    explicit VDragEnterEvent(const VPoint& position) : VDragMoveEvent(position, DragEnter) {}
};

/// The drag left the widget (type DragLeave).
class VDragLeaveEvent : public VEvent {
public:
    VDragLeaveEvent() : VEvent(DragLeave) {}
};

/// Sent to the drag's source when the drag ended (type DragResponse).
class VDragResponseEvent : public VEvent {
public:
    explicit VDragResponseEvent(bool dropped) : VEvent(DragResponse), m_dropped(dropped) {}
    /// Whether the data was dropped somewhere.
    bool dragAccepted() const { return m_dropped; }

private:
    bool m_dropped;
};

#endif
