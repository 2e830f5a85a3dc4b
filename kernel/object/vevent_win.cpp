#include <vevent.h>

#include <windows.h>

namespace {

// The mouse events of the kernel report where the cursor is when they are made, as the cursor class does.
VPoint cursorPosition()
{
    POINT point{0, 0};
    GetCursorPos(&point);
    return VPoint(int(point.x), int(point.y));
}

} // namespace

VMouseEvent::VMouseEvent(int type, const VPoint& position, int button, int state)
    : VEvent(type)
    , m_pos(position)
    , m_globalPos(cursorPosition())
    , m_button(button)
    , m_state(ushort(state))
{}

VWheelEvent::VWheelEvent(const VPoint& position, int delta, int state)
    : VEvent(Wheel)
    , m_pos(position)
    , m_globalPos(cursorPosition())
    , m_delta(delta)
    , m_state(ushort(state))
{}
