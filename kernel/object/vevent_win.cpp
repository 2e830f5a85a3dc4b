/*
 * Builds mouse and wheel events; their global position is read from the cursor at construction,
 * not derived from the local position.
 */
#include <vcursor.h>
#include <vevent.h>

VMouseEvent::VMouseEvent(int type, const VPoint& position, int button, int state)
    : VEvent(type)
    , m_pos(position)
    , m_globalPos(VCursor::pos())
    , m_button(button)
    , m_state(ushort(state))
{}

VWheelEvent::VWheelEvent(const VPoint& position, int delta, int state)
    : VEvent(Wheel)
    , m_pos(position)
    , m_globalPos(VCursor::pos())
    , m_delta(delta)
    , m_state(ushort(state))
{}
