/*
 * Covers the cleanup of posted events, the focus reason and key events; the focus reason is shared
 * by all focus events, not stored in each.
 */
#include "../application/vapplication_p.h"

#include <vevent.h>
#include <vkeycode.h>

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
    // Only one level is saved: after reasons A, B and C, a reset gives B and a second reset
    // changes nothing.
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

// XOR flips the modifier's own bit, so Shift sets a clear bit and clears a set one.
int VKeyEvent::stateAfterKey() const
{
    switch (m_key) {
    case Key_Shift:
        return m_state ^ ShiftButton;
    case Key_Control:
        return m_state ^ ControlButton;
    case Key_Alt:
        return m_state ^ AltButton;
    default:
        return m_state;
    }
}
