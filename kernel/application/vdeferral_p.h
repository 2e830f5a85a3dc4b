#ifndef VDEFERRAL_P_H
#define VDEFERRAL_P_H

// Work that a widget puts off until the event loop comes round: a repaint that gathers every change made in one
// go, scrolling to an item that has just become current. A timer of 0 ms would do it, but Windows raises every
// timer to its minimum of about 10 ms, so the work would wait that long after the loop has nothing else to do.

class VObject;
class VTimer;

/// Starts \a timer, unless it runs already, as a single shot of \a msec milliseconds that also goes off at the
/// end of the current turn of the event loop, from the posted-event queue: whichever comes first stops it and
/// emits its timeout(). The Windows timer is still needed inside Windows' own modal loops (moving or sizing a
/// window, a native menu), which deliver timers but no posted events.
void velto_defer(VTimer* timer, int msec = 0);
/// VTimer::singleShot(0, receiver, member), delivered in the same way: at the end of the current turn of the loop,
/// or by its Windows timer inside a modal loop of Windows' own, once.
void velto_defer_call(VObject* receiver, const char* member);

#endif
