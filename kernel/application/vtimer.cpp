// Timer objects and single shots.

#include "vapplication_p.h"
#include "vdeferral_p.h"

#include <vapplication.h>
#include <vevent.h>
#include <vsignal.h>
#include <vtimer.h>

#include <vector>

// A deferral's expiry: posted to its timer, which knows it while it waits, so that stopping the timer (or its
// Windows timer coming first) takes it out of the queue. It is not a timer event, which a program may send itself.
class VDeferredTimeout : public VEvent {
public:
    static constexpr VEvent::Type Type = VEvent::Type(VEvent::User - 1);

    explicit VDeferredTimeout(VTimer* timer) : VEvent(Type), m_timer(timer) {}
    /// The queue deletes an expiry it drops at the application's end; the timer forgets it then.
    ~VDeferredTimeout() override { forget(); }

    void forget();

private:
    VTimer* m_timer;
};

struct VTimerAccess {
    static VEvent*& deferral(VTimer* timer) { return timer->m_deferral; }
};

void VDeferredTimeout::forget()
{
    if (m_timer)
        VTimerAccess::deferral(m_timer) = nullptr;
    m_timer = nullptr;
}

VTimer::VTimer(VObject* parent, const char* name) : VObject(parent, name) {}

VTimer::~VTimer() { stop(); }

int VTimer::start(int msec, bool singleShot)
{
    // Only a timer already running at 0 ms may stay as it is: any other interval is a real change.
    if (isActive() && msec == 0 && m_interval == 0 && singleShot == m_singleShot)
        return m_id;
    stop();
    m_singleShot = singleShot;
    m_interval = msec;
    const int id = startTimer(msec);
    // A timer Windows refused is not running.
    m_id = id == 0 ? -1 : id;
    return id;
}

void VTimer::changeInterval(int msec)
{
    if (!isActive()) {
        start(msec, false);
        return;
    }
    const bool singleShot = m_singleShot;
    stop();
    start(msec, singleShot);
}

void VTimer::stop()
{
    if (!isActive())
        return;
    killTimer(m_id);
    m_id = -1;
    if (!m_deferral)
        return;
    // Deleting a posted event takes it out of the queue. One out of it is being delivered (an event filter stops
    // the timer as it sees it), and the queue deletes it when delivery ends: the timer only lets go of it.
    if (m_deferral->isPosted())
        delete m_deferral;
    else
        static_cast<VDeferredTimeout*>(m_deferral)->forget();
}

bool VTimer::event(VEvent* event)
{
    if (event->type() == VDeferredTimeout::Type) {
        // Being delivered, the expiry is the queue's to delete.
        if (event != m_deferral)
            return true;
        static_cast<VDeferredTimeout*>(event)->forget();
    } else if (event->type() != VEvent::Timer) {
        return false;
    }
    if (m_singleShot)
        stop();
    timeout();
    return true;
}

V_META_OBJECT(VTimer, V_SIGNAL(timeout, ()))

void velto_defer(VTimer* timer, int msec)
{
    if (timer->isActive())
        return;
    timer->start(msec, true);
    if (!timer->isActive())
        return;
    VEvent*& deferral = VTimerAccess::deferral(timer);
    deferral = new VDeferredTimeout(timer);
    VApplication::postEvent(timer, deferral);
}

// ---- Single shots ----

namespace {

// Calls one member once, after its timer's first expiry; idle relays wait in a pool for the next single shot.
class VSingleShotTimer : public VObject {
public:
    VSingleShotTimer() = default;

    /// With \a deferred the call is also made at the end of the current turn of the loop (velto_defer_call).
    bool start(int msec, VObject* receiver, const char* member, bool deferred);

protected:
    void timerEvent(VTimerEvent* event) override;

private:
    VSignal m_signal;
    int m_timerId = 0;
};

std::vector<VSingleShotTimer*>* pool = nullptr;

void deletePool()
{
    std::vector<VSingleShotTimer*>* idle = pool;
    pool = nullptr;
    for (VSingleShotTimer* relay : *idle)
        delete relay;
    delete idle;
}

// The pool's front is its last element, so that the relay that fired last is the next one used.
void putBack(VSingleShotTimer* relay)
{
    if (!pool) {
        delete relay;
        return;
    }
    pool->push_back(relay);
}

bool VSingleShotTimer::start(int msec, VObject* receiver, const char* member, bool deferred)
{
    m_timerId = 0;
    if (!m_signal.connect(receiver, member))
        return false;
    m_timerId = startTimer(msec);
    if (m_timerId == 0) {
        m_signal.disconnect(nullptr, nullptr);
        return false;
    }
    if (deferred)
        VApplication::postEvent(this, new VTimerEvent(m_timerId));
    return true;
}

void VSingleShotTimer::timerEvent(VTimerEvent*)
{
    // The second of a deferred call's two expiries finds the call made.
    if (m_timerId == 0)
        return;
    killTimer(m_timerId);
    m_timerId = 0;
    // Nor may it reach the relay once the pool has given it to another single shot.
    VApplication::removePostedEvents(this);
    // The member may run a nested loop that fires other single shots; this relay is not in the pool meanwhile.
    m_signal.activate();
    m_signal.disconnect(nullptr, nullptr);
    putBack(this);
}

// A relay from the pool, or a new one.
VSingleShotTimer* takeRelay()
{
    if (!pool) {
        pool = new std::vector<VSingleShotTimer*>;
        vAddPostRoutine(deletePool);
    }
    if (pool->empty())
        return new VSingleShotTimer;
    VSingleShotTimer* relay = pool->back();
    pool->pop_back();
    return relay;
}

} // namespace

void VTimer::singleShot(int msec, VObject* receiver, const char* member)
{
    VSingleShotTimer* relay = takeRelay();
    if (!relay->start(msec, receiver, member, false))
        putBack(relay);
}

void velto_defer_call(VObject* receiver, const char* member)
{
    VSingleShotTimer* relay = takeRelay();
    if (!relay->start(0, receiver, member, true))
        putBack(relay);
}
