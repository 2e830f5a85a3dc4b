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

int VFocusEvent::reason()
{
    return focusReason;
}

void VFocusEvent::setReason(int reason)
{
    previousFocusReason = focusReason;
    focusReason = reason;
}

void VFocusEvent::resetReason()
{
    focusReason = previousFocusReason;
}
