#ifndef VDRAGEVENT_H
#define VDRAGEVENT_H

/// The drag-and-drop events a widget receives while data is dragged over it (DragEnter, DragMove, DragLeave)
/// and when it is dropped (Drop).

#include <vevent.h>
#include <vpoint.h>
#include <vrect.h>

/// Data was dropped at pos() (type Drop); the base of the drag move and enter events.
class VDropEvent : public VEvent {
public:
    explicit VDropEvent(const VPoint& position, int type = Drop) : VEvent(type), m_pos(position) {}
    /// The position in the receiver's coordinates.
    const VPoint& pos() const { return m_pos; }
    bool isAccepted() const { return m_accepted; }
    void accept(bool yes = true) { m_accepted = yes; }
    void ignore() { m_accepted = false; }

private:
    VPoint m_pos;
    bool m_accepted = false;
};

/// The drag moved over the widget (type DragMove).
class VDragMoveEvent : public VDropEvent {
public:
    explicit VDragMoveEvent(const VPoint& position, int type = DragMove) : VDropEvent(position, type) {}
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

#endif
