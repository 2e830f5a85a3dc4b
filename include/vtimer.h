#ifndef VTIMER_H
#define VTIMER_H

/// VTimer: a timer object that emits timeout() after its interval, once or repeatedly. Every timer is a Windows
/// timer, so it keeps firing inside Windows' own modal loops (native dialogs, moving a window).
///
///     VTimer* blink = new VTimer(this);
///     connect(blink, SIGNAL(timeout()), this, SLOT(blinkCursor()));
///     blink->start(500);
///
///     VTimer::singleShot(0, this, SLOT(layoutLater()));   // at the next turn of the event loop

#include <vobject.h>

class VTimer : public VObject {
    V_OBJECT(VTimer, VObject)
public:
    /// An inactive timer.
    explicit VTimer(VObject* parent = nullptr, const char* name = nullptr);
    /// Stops an active timer.
    ~VTimer() override;

    bool isActive() const { return m_id != -1; }
    /// Starts the timer with an interval of \a msec milliseconds (0: at every turn of the event loop), stopping
    /// it first when it runs; with \a singleShot it stops after one timeout(). The timer id, or 0 when Windows
    /// refused a timer (the timer is then inactive).
    int start(int msec, bool singleShot = false);
    /// Restarts a running timer with the new interval, keeping its single-shot flag, or starts a repeating one.
    void changeInterval(int msec);
    void stop();

    /// Calls \a member (a SLOT() or SIGNAL() text) of \a receiver once after \a msec milliseconds. Nothing is
    /// started when the member cannot be connected.
    static void singleShot(int msec, VObject* receiver, const char* member);

    // Signals
    void timeout();

protected:
    bool event(VEvent* event) override;

private:
    friend struct VTimerAccess;

    int m_id = -1;
    int m_interval = 0;
    bool m_singleShot = false;
    // The expiry that a deferral has posted, while it waits in the posted-event queue.
    VEvent* m_deferral = nullptr;
};

#endif
