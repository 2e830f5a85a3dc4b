// Posted events, the event loop and timers, with the test program's one application object and real Windows
// timers and messages.

#include <doctest.h>

#include "application/vapplication_p.h"
#include "application/vdeferral_p.h"
#include "object/vobject_p.h"
#include "vtest.h"

#include <vapplication.h>
#include <vevent.h>
#include <vtimer.h>

#include <windows.h>

#include <functional>
#include <vector>

namespace {

// Records the events it receives; a hook may act on each.
class Recorder : public VObject {
public:
    explicit Recorder(VObject* parent = nullptr) : VObject(parent) {}
    std::vector<int> types;
    std::vector<VSize> sizes; // resize: new size, old size
    std::vector<VObject*> children;
    std::function<void(VEvent*)> hook;
    std::vector<int> filtered; // events of watched objects

    bool eventFilter(VObject*, VEvent* e) override
    {
        filtered.push_back(e->type());
        return false;
    }

    bool event(VEvent* e) override
    {
        types.push_back(e->type());
        if (e->type() == VEvent::Resize) {
            sizes.push_back(static_cast<VResizeEvent*>(e)->size());
            sizes.push_back(static_cast<VResizeEvent*>(e)->oldSize());
        }
        if (e->type() == VEvent::ChildInserted || e->type() == VEvent::ChildRemoved)
            children.push_back(static_cast<VChildEvent*>(e)->child());
        if (hook)
            hook(e);
        return true;
    }
};

// An event that reports its own deletion.
struct CountedEvent : VEvent {
    explicit CountedEvent(int* deleted) : VEvent(VEvent::User), m_deleted(deleted) {}
    ~CountedEvent() override { ++*m_deleted; }
    int* m_deleted;
};

// Runs the application's own loop (not the test support's pump) until \a condition holds or the time is up.
bool turnUntil(const std::function<bool()>& condition, int timeoutMs = vtest::DefaultWaitMs)
{
    const DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start >= DWORD(timeoutMs))
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        vtest::application().processEvents(50);
    }
    return true;
}

// Runs the application's loop for a 40 ms timer's expiry: long enough for any timer of 0 or 1 ms to have fired.
void turnAWhile()
{
    Recorder idle;
    const int probe = idle.startTimer(40);
    turnUntil([&] { return !idle.types.empty(); });
    idle.killTimer(probe);
}

// Runs an action from the event loop after a delay (start), or when one of its slots is called (run). The timer
// stops with the object, so nothing outlives a test case.
class Later : public VObject {
    V_OBJECT(Later, VObject)
public:
    std::function<void()> action;
    VTimer timer;

    Later() { connect(&timer, SIGNAL(timeout()), this, SLOT(run())); }
    void start(int msec, std::function<void()> then)
    {
        action = std::move(then);
        timer.start(msec, true);
    }
    void run()
    {
        if (action)
            action();
    }
};

V_META_OBJECT(Later, V_SLOT(run, ()))

// A timer whose timeouts are counted.
struct CountedTimer {
    VTimer timer;
    int timeouts = 0;
    Later counter;

    CountedTimer()
    {
        counter.action = [this] { ++timeouts; };
        VObject::connect(&timer, SIGNAL(timeout()), &counter, SLOT(run()));
    }
};

int appMessages = 0;
int windowTimers = 0;
int threadTimers = 0;

LRESULT CALLBACK countingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_APP)
        ++appMessages;
    if (message == WM_TIMER)
        ++windowTimers;
    return DefWindowProcW(window, message, wParam, lParam);
}

void CALLBACK threadTimerProc(HWND, UINT, UINT_PTR, DWORD) { ++threadTimers; }

// A plain window of other code, with a procedure of its own.
HWND foreignWindow()
{
    const HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    SetWindowLongPtrW(window, GWLP_WNDPROC, LONG_PTR(countingProc));
    return window;
}

} // namespace

TEST_CASE("posted resize events for one receiver arrive as one, from the first old size to the last new one")
{
    vtest::application();
    Recorder r;
    VApplication::postEvent(&r, new VResizeEvent(VSize(110, 110), VSize(100, 100)));
    VApplication::postEvent(&r, new VResizeEvent(VSize(120, 120), VSize(110, 110)));
    VApplication::postEvent(&r, new VResizeEvent(VSize(130, 130), VSize(120, 120)));
    VApplication::sendPostedEvents();
    REQUIRE(r.types == std::vector<int>{VEvent::Resize});
    CHECK(r.sizes[0] == VSize(130, 130));
    CHECK(r.sizes[1] == VSize(100, 100));
    CHECK(velto_posted_event_count() == 0);
}

TEST_CASE("sendPostedEvents for one type leaves the receiver's other events queued")
{
    vtest::application();
    Recorder r;
    VApplication::postEvent(&r, new VEvent(VEvent::User));
    VApplication::postEvent(&r, new VEvent(VEvent::LayoutHint));
    VApplication::postEvent(&r, new VEvent(VEvent::LayoutHint));
    VApplication::sendPostedEvents(&r, VEvent::LayoutHint);
    CHECK(r.types == std::vector<int>{VEvent::LayoutHint});
    CHECK(velto_posted_event_count() == 1);
    VApplication::sendPostedEvents();
    CHECK(r.types == std::vector<int>{VEvent::LayoutHint, VEvent::User});
}

TEST_CASE("a child added and deleted before its insertion is delivered reaches neither handler, but the filters "
          "hear of the removal")
{
    vtest::application();
    Recorder parent;
    Recorder filter;
    parent.installEventFilter(&filter);
    VObject* child = new VObject(&parent);
    delete child;
    CHECK(parent.types.empty());
    CHECK(filter.filtered == std::vector<int>{VEvent::ChildRemoved});
    VApplication::sendPostedEvents();
    CHECK(parent.types.empty());

    // Once delivered, the insertion is no longer cancelled.
    VObject* kept = new VObject(&parent);
    VApplication::sendPostedEvents();
    delete kept;
    CHECK(parent.types == std::vector<int>{VEvent::ChildInserted, VEvent::ChildRemoved});
}

TEST_CASE("a receiver deleted by its handler loses its remaining posted events, and delivery goes on")
{
    vtest::application();
    int deleted = 0;
    Recorder* victim = new Recorder;
    Recorder other;
    victim->hook = [&](VEvent*) { delete victim; };
    VApplication::postEvent(victim, new VEvent(VEvent::ChildInserted));
    VApplication::postEvent(victim, new VEvent(VEvent::ChildInserted));
    VApplication::postEvent(victim, new CountedEvent(&deleted));
    VApplication::postEvent(&other, new VEvent(VEvent::User));
    VApplication::sendPostedEvents();
    CHECK(deleted == 1);
    CHECK(other.types == std::vector<int>{VEvent::User});
    CHECK(velto_posted_event_count() == 0);
}

TEST_CASE("an object that posts itself an event for every event it gets cannot hold sendPostedEvents")
{
    vtest::application();
    Recorder r;
    r.hook = [&](VEvent*) { VApplication::postEvent(&r, new VEvent(VEvent::User)); };
    VApplication::postEvent(&r, new VEvent(VEvent::User));
    VApplication::sendPostedEvents();
    // One record at entry: at most 16 x 1 + 1 are handled in this call.
    CHECK(r.types.size() == 17);
    CHECK(velto_posted_event_count() == 1);
    VApplication::removePostedEvents(&r);
    CHECK(velto_posted_event_count() == 0);
}

TEST_CASE("posting to no receiver warns and deletes the event; deleting a posted event takes it out of the queue")
{
    vtest::application();
    // What making the application posted is delivered first, so that only this test's event is counted.
    VApplication::sendPostedEvents();
    int deleted = 0;
    {
        vtest::ExpectWarning warning("VApplication::postEvent: Unexpected null receiver");
        VApplication::postEvent(nullptr, new CountedEvent(&deleted));
    }
    CHECK(deleted == 1);
    {
        vtest::ExpectWarning warning("VApplication::sendPostedEvents: Unexpected null receiver");
        VApplication::sendPostedEvents(nullptr, VEvent::Resize);
    }

    Recorder r;
    VEvent* event = new VEvent(VEvent::User);
    VApplication::postEvent(&r, event);
    CHECK(event->isPosted());
    {
        // A copy is not what the queue holds: it is not posted, and its end leaves the queue alone.
        const VEvent copy(*event);
        CHECK_FALSE(copy.isPosted());
        VEvent assigned(VEvent::User + 1);
        assigned = *event;
        CHECK_FALSE(assigned.isPosted());
    }
    CHECK(velto_posted_event_count() == 1);
    delete event;
    CHECK(velto_posted_event_count() == 0);
    VApplication::sendPostedEvents();
    CHECK(r.types.empty());
}

TEST_CASE("application filters see every event first and may take it")
{
    VApplication& app = vtest::application();
    struct Filter : VObject {
        std::vector<VObject*> seen;
        bool take = false;
        bool eventFilter(VObject* watched, VEvent*) override
        {
            seen.push_back(watched);
            return take;
        }
    } filter;
    app.installEventFilter(&filter);
    Recorder r;
    VEvent event(VEvent::User);
    CHECK(app.notify(&r, &event));
    filter.take = true;
    CHECK(app.notify(&r, &event));
    app.removeEventFilter(&filter);
    CHECK(filter.seen == std::vector<VObject*>{&r, &r});
    CHECK(r.types.size() == 1);

    vtest::ExpectWarning warning("VApplication::notify: Unexpected null receiver");
    CHECK_FALSE(app.notify(nullptr, &event));
}

// ---- The loop ----

TEST_CASE("exit in a nested loop ends it and exec, with the first code; aboutToQuit comes once")
{
    VApplication& app = vtest::application();
    Later step;
    Later inner;
    int nestedReturned = 0;
    int aboutToQuit = 0;
    Later counter;
    counter.action = [&] { ++aboutToQuit; };
    VObject::connect(&app, SIGNAL(aboutToQuit()), &counter, SLOT(run()));
    step.start(0, [&] {
        inner.start(0, [&] {
            VApplication::exit(3);
            VApplication::exit(5);
        });
        app.enterLoop();
        ++nestedReturned;
    });
    CHECK(app.exec() == 3);
    CHECK(nestedReturned == 1);
    CHECK(aboutToQuit == 1);
    VObject::disconnect(&app, SIGNAL(aboutToQuit()), &counter, SLOT(run()));
}

TEST_CASE("exitLoop ends only the innermost loop")
{
    VApplication& app = vtest::application();
    Later step;
    Later inner;
    Later last;
    int aboutToQuit = 0;
    Later counter;
    counter.action = [&] { ++aboutToQuit; };
    VObject::connect(&app, SIGNAL(aboutToQuit()), &counter, SLOT(run()));
    bool outerStillRan = false;
    step.start(0, [&] {
        inner.start(0, [&] { app.exitLoop(); });
        app.enterLoop();
        CHECK(aboutToQuit == 0);
        last.start(0, [&] {
            outerStillRan = true;
            VApplication::exit(7);
        });
    });
    CHECK(app.exec() == 7);
    CHECK(outerStillRan);
    CHECK(aboutToQuit == 1);
}

TEST_CASE("exitLoop of an outer level ends that loop once the loops inside it have returned")
{
    VApplication& app = vtest::application();
    Later outer;
    Later middle;
    Later stop;
    Later watchdog;
    std::vector<int> returned;
    int outerLevel = 0;
    outer.start(0, [&] {
        outerLevel = VApplication::loopLevel();
        middle.start(0, [&] {
            const int middleLevel = VApplication::loopLevel();
            CHECK(middleLevel == outerLevel + 1);
            stop.start(20, [&] {
                // The loop below this one is to end: it waits until this innermost one has returned.
                app.exitLoop(middleLevel);
                app.exitLoop(middleLevel + 5); // no such loop: nothing
                CHECK(VApplication::loopLevel() == middleLevel + 1);
                app.exitLoop();
            });
            app.enterLoop();
            returned.push_back(2);
        });
        app.enterLoop();
        returned.push_back(1);
        VApplication::exit(4);
    });
    watchdog.start(3000, [] { VApplication::exit(99); });
    CHECK(app.exec() == 4);
    CHECK(outerLevel == 1);
    CHECK(VApplication::loopLevel() == 0);
    CHECK(returned == std::vector<int>{2, 1});
}

TEST_CASE("a quit request found by a turn that does not wait ends the loop")
{
    VApplication& app = vtest::application();
    Later step;
    Later guard;
    step.start(0, [&] {
        PostQuitMessage(0);
        app.processEvents();
    });
    // Should the request be lost, this ends the loop with another code.
    guard.start(3000, [] { VApplication::exit(99); });
    CHECK(app.exec() == 0);
}

TEST_CASE("processEvents with no time at all still handles a waiting message")
{
    VApplication& app = vtest::application();
    const HWND window = foreignWindow();
    REQUIRE(window);
    appMessages = 0;
    PostMessageW(window, WM_APP, 0, 0);
    app.processEvents(0);
    CHECK(appMessages == 1);
    DestroyWindow(window);
}

// ---- Timers ----

TEST_CASE("toolkit timer ids start at 1, are reused, and the table grows fourfold")
{
    vtest::application();
    Recorder owner;
    const int first = vStartTimer(1000, &owner);
    CHECK(first == 1);
    CHECK(vKillTimer(first));
    CHECK(vStartTimer(1000, &owner) == 1);
    std::vector<int> ids{1};
    for (int i = 2; i <= 129; ++i)
        ids.push_back(vStartTimer(1000, &owner));
    CHECK(ids.back() == 129);
    CHECK(velto_timer_slots() == 512);
    CHECK_FALSE(vKillTimer(0));
    CHECK_FALSE(vKillTimer(513));
    CHECK(vStartTimer(10, nullptr) == 0);
    CHECK(vKillTimers(&owner));
    CHECK_FALSE(vKillTimer(5));
}

TEST_CASE("an object's timer sends it timer events until it is killed, also through Windows' own dispatch")
{
    vtest::application();
    Recorder owner;
    const int id = owner.startTimer(10);
    REQUIRE(id > 0);
    CHECK(turnUntil([&] { return owner.types.size() >= 2; }));
    // The test support's pump dispatches as a foreign modal loop would: the timer procedure still fires.
    const std::size_t before = owner.types.size();
    CHECK(vtest::waitUntil([&] { return owner.types.size() > before; }));
    owner.killTimer(id);
    for (int type : owner.types)
        CHECK(type == VEvent::Timer);
}

TEST_CASE("timers of other code on the thread fire in the toolkit's loop, not ours of the same id")
{
    vtest::application();
    Recorder owner;
    const int id = owner.startTimer(60000);
    REQUIRE(id > 0);
    threadTimers = windowTimers = 0;
    const UINT_PTR threadTimer = SetTimer(nullptr, 0, 10, threadTimerProc);
    const HWND window = foreignWindow();
    REQUIRE(window);
    SetTimer(window, UINT_PTR(id), 10, nullptr);
    CHECK(turnUntil([] { return threadTimers > 0 && windowTimers > 0; }));
    CHECK(owner.types.empty());
    KillTimer(nullptr, threadTimer);
    DestroyWindow(window);
}

TEST_CASE("a single-shot VTimer times out once and is then inactive")
{
    vtest::application();
    CountedTimer counted;
    VTimer& timer = counted.timer;
    CHECK_FALSE(timer.isActive());
    CHECK(timer.start(10, true) > 0);
    CHECK(timer.isActive());
    CHECK(turnUntil([&] { return counted.timeouts == 1; }));
    CHECK_FALSE(timer.isActive());
    turnAWhile();
    CHECK(counted.timeouts == 1);
}

TEST_CASE("VTimer::start keeps a running 0 ms timer only for the same interval and kind")
{
    vtest::application();
    VTimer timer;
    const int zero = timer.start(0, false);
    CHECK(timer.start(0, false) == zero);
    timer.start(5000, false);
    const int slow = timer.start(0, false);
    CHECK(timer.isActive());
    // The 5000 ms timer was replaced: a 0 ms timer fires soon.
    int timeouts = 0;
    Later counter;
    counter.action = [&] { ++timeouts; };
    VObject::connect(&timer, SIGNAL(timeout()), &counter, SLOT(run()));
    CHECK(slow > 0);
    CHECK(turnUntil([&] { return timeouts > 0; }, 2000));
    timer.changeInterval(10);
    CHECK(timer.isActive());
    timer.stop();
    CHECK_FALSE(timer.isActive());
}

TEST_CASE("a deferred timer goes off once, at the end of the turn or from its Windows timer where no posted "
          "events run")
{
    vtest::application();
    CountedTimer counted;
    VTimer& timer = counted.timer;
    // One turn that finds no message left is enough, long before Windows' minimum interval.
    velto_defer(&timer);
    CHECK(timer.isActive());
    vtest::application().processEvents(0);
    CHECK(counted.timeouts == 1);
    CHECK_FALSE(timer.isActive());
    // Stopped before the loop comes round, it stays quiet.
    velto_defer(&timer);
    timer.stop();
    vtest::application().processEvents(0);
    // The test support's pump dispatches as a foreign modal loop would: the Windows timer ends the deferral, and the
    // posted expiry that the loop delivers later finds it done.
    velto_defer(&timer);
    CHECK(vtest::waitUntil([&] { return counted.timeouts == 2; }));
    vtest::application().processEvents(0);
    // A timer that runs already keeps its own interval, and so does one started again after a deferral.
    timer.start(60000, true);
    velto_defer(&timer);
    vtest::application().processEvents(0);
    CHECK(timer.isActive());
    timer.stop();
    velto_defer(&timer);
    timer.start(60000, true);
    vtest::application().processEvents(0);
    CHECK(timer.isActive());
    turnAWhile();
    CHECK(counted.timeouts == 2);
    // A timer event sent to the stopped timer is an expiry all the same.
    timer.stop();
    VTimerEvent expiry(1);
    vtest::application().notify(&timer, &expiry);
    CHECK(counted.timeouts == 3);
}

TEST_CASE("an event filter that stops a deferred timer as its expiry arrives leaves it stopped and quiet")
{
    VApplication& app = vtest::application();
    // Stops the timer at the first event for it that is not a timer event: the deferral's expiry.
    struct Stopper : VObject {
        VTimer* timer = nullptr;
        bool take = false;
        int stops = 0;
        bool eventFilter(VObject* watched, VEvent* e) override
        {
            if (watched != timer || e->type() == VEvent::Timer || !timer->isActive())
                return false;
            ++stops;
            timer->stop();
            return take;
        }
    };
    for (const bool take : {false, true}) {
        CAPTURE(take);
        CountedTimer counted;
        VTimer& timer = counted.timer;
        Stopper stopper;
        stopper.timer = &timer;
        stopper.take = take;
        app.installEventFilter(&stopper);
        velto_defer(&timer);
        app.processEvents(0);
        CHECK(stopper.stops == 1);
        CHECK_FALSE(timer.isActive());
        CHECK(counted.timeouts == 0);
        // The timer defers again as before.
        stopper.timer = nullptr;
        velto_defer(&timer);
        app.processEvents(0);
        CHECK(counted.timeouts == 1);
        app.removeEventFilter(&stopper);
    }
}

TEST_CASE("a deferred call is made once, and its relay sets off no later single shot early")
{
    vtest::application();
    int calls = 0;
    Later target;
    target.action = [&] { ++calls; };
    velto_defer_call(&target, SLOT(run()));
    vtest::application().processEvents(0);
    CHECK(calls == 1);
    // The Windows timer first, as in a modal loop of Windows' own; the posted expiry left behind must not reach the
    // relay when the next single shot has taken it from the pool.
    velto_defer_call(&target, SLOT(run()));
    CHECK(vtest::waitUntil([&] { return calls == 2; }));
    VTimer::singleShot(300, &target, SLOT(run()));
    vtest::application().processEvents(0);
    turnAWhile();
    CHECK(calls == 2);
    CHECK(turnUntil([&] { return calls == 3; }));
}

TEST_CASE("changeInterval restarts a single-shot timer as a single shot, and starts an idle one repeating")
{
    vtest::application();
    CountedTimer counted;
    VTimer& timer = counted.timer;
    timer.start(60000, true);
    timer.changeInterval(10);
    CHECK(turnUntil([&] { return counted.timeouts == 1; }));
    CHECK_FALSE(timer.isActive());
    counted.timeouts = 0;
    timer.changeInterval(10);
    CHECK(turnUntil([&] { return counted.timeouts >= 2; }));
    CHECK(timer.isActive());
}

TEST_CASE("a single shot calls its member once; one that cannot be connected starts nothing")
{
    vtest::application();
    Later target;
    int calls = 0;
    target.action = [&] { ++calls; };
    VTimer::singleShot(0, &target, SLOT(run()));
    VTimer::singleShot(0, &target, SLOT(run()));
    CHECK(turnUntil([&] { return calls == 2; }));
    {
        vtest::ExpectWarning warning("VObject::connect", vtest::ExpectMessage::AnyNumber);
        VTimer::singleShot(0, &target, SLOT(missing()));
    }
    turnAWhile();
    CHECK(calls == 2);
}

TEST_CASE("single shots reuse their relays, after firing and after a member that could not be connected")
{
    vtest::application();
    Later target;
    int calls = 0;
    target.action = [&] { ++calls; };
    const auto parentless = [] { return VObjectAccess::parentless().count(); };
    VTimer::singleShot(0, &target, SLOT(run()));
    CHECK(turnUntil([&] { return calls == 1; }));
    const int objects = parentless();
    for (int round = 2; round <= 4; ++round) {
        VTimer::singleShot(0, &target, SLOT(run()));
        CHECK(turnUntil([&] { return calls == round; }));
        CHECK(parentless() == objects);
    }
    vtest::ExpectWarning warning("VObject::connect", vtest::ExpectMessage::AnyNumber);
    for (int round = 0; round < 3; ++round) {
        VTimer::singleShot(0, &target, SLOT(missing()));
        CHECK(parentless() == objects);
    }
}
