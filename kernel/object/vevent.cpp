#include "../application/vapplication_p.h"

#include <vevent.h>

namespace {

int focusReason = VFocusEvent::Other;
int previousFocusReason = VFocusEvent::Other;

} // namespace

VEvent::~VEvent()
{
    if (m_posted)
        velto_remove_posted_event(this);
}

int VFocusEvent::reason() { return focusReason; }

void VFocusEvent::setReason(int reason)
{
    previousFocusReason = focusReason;
    focusReason = reason;
}

void VFocusEvent::resetReason() { focusReason = previousFocusReason; }

VKeyEvent::VKeyEvent(int type, int key, int ascii, int state, const VString& text, bool autoRepeat, ushort count)
    : VEvent(type)
    , m_text(text)
    , m_key(ushort(key))
    , m_state(ushort(state))
    , m_ascii(uchar(ascii))
    , m_autoRepeat(autoRepeat)
    , m_count(count)
{}

int VKeyEvent::stateAfterKey() const
{
    // The key codes of Shift, Control and Alt.
    constexpr int KeyShift = 0x1020;
    constexpr int KeyControl = 0x1021;
    constexpr int KeyAlt = 0x1023;
    switch (m_key) {
    case KeyShift:
        return m_state ^ ShiftButton;
    case KeyControl:
        return m_state ^ ControlButton;
    case KeyAlt:
        return m_state ^ AltButton;
    default:
        return m_state;
    }
}
