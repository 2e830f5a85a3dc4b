// Times the object model: building and tearing down large object trees and posting and delivering many events must
// stay linear, and emitting a connected signal must allocate nothing. Prints what it measured; exits with 1 when a
// bound is broken.

#include <vapplication.h>
#include <vevent.h>
#include <vobject.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

long allocations = 0;

} // namespace

void* operator new(std::size_t size)
{
    ++allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    std::abort();
}

void operator delete(void* p) noexcept { std::free(p); }

void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

class Emitter : public VObject {
    V_OBJECT(Emitter, VObject)
public:
    // Signals
    void valueChanged(int value);
};

class Sink : public VObject {
    V_OBJECT(Sink, VObject)
public:
    long total = 0;
    void take(int value) { total += value; }
};

// A virtual call of the same shape as a slot call, for comparison.
struct Base {
    virtual ~Base() = default;
    virtual void take(int value) = 0;
};
struct Derived : Base {
    long total = 0;
    void take(int value) override { total += value; }
};

} // namespace

// clang-format off
V_META_OBJECT(Emitter,
    V_SIGNAL(valueChanged, (int)))
V_META_OBJECT(Sink,
    V_SLOT(take, (int)))
// clang-format on

namespace {

using Clock = std::chrono::steady_clock;

template <class F>
double bestOfThree(F work)
{
    double best = 1e300;
    for (int round = 0; round < 3; ++round) {
        const Clock::time_point start = Clock::now();
        work();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (seconds < best)
            best = seconds;
    }
    return best;
}

// Children made under one parent, then the parent deleted.
void treeByParent(int count)
{
    VObject* parent = new VObject;
    for (int i = 0; i < count; ++i)
        new VObject(parent);
    delete parent;
}

// Children made under one parent, then deleted one by one, the newest first.
void treeByChild(int count)
{
    VObject parent;
    for (int i = 0; i < count; ++i)
        new VObject(&parent);
    while (VObject* child = parent.lastChild())
        delete child;
}

// Parentless objects, deleted the oldest first: the far end of their list, newest first.
void parentless(int count)
{
    std::vector<VObject*> objects;
    objects.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        objects.push_back(new VObject);
    for (VObject* object : objects)
        delete object;
}

// The allocator alone: the blocks a child and its child-inserted event take, made and freed. Printed beside the
// object figures, so that a ratio above 10 can be told apart: the allocator's own cost grows faster than the count
// once the blocks no longer fit in the caches, while a search per object would show as a ratio near 100.
void allocatorAlone(int count)
{
    std::vector<void*> blocks;
    blocks.reserve(2 * std::size_t(count));
    for (int i = 0; i < count; ++i) {
        blocks.push_back(std::malloc(sizeof(VObject)));
        blocks.push_back(std::malloc(sizeof(VChildEvent)));
    }
    for (void* block : blocks)
        std::free(block);
}

// The posted-event cases run with the application object, so that delivery goes through notify.

// One event posted to each of many receivers, then the queue delivered.
void postToMany(int count)
{
    std::vector<VObject*> receivers;
    receivers.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        receivers.push_back(new VObject);
    for (VObject* receiver : receivers)
        VApplication::postEvent(receiver, new VEvent(VEvent::User));
    VApplication::sendPostedEvents();
    for (VObject* receiver : receivers)
        delete receiver;
}

// Many events posted to one receiver, moves among them (merged into one), then the queue delivered.
void postToOne(int count)
{
    VObject receiver;
    for (int i = 0; i < count; ++i) {
        if (i % 4 == 0)
            VApplication::postEvent(&receiver, new VMoveEvent(VPoint(i, i), VPoint(0, 0)));
        else
            VApplication::postEvent(&receiver, new VEvent(VEvent::User));
    }
    VApplication::sendPostedEvents();
}

// Children made under one parent and deleted before their insertion is delivered: each removal finds and
// cancels its own insertion.
void childrenCancelled(int count)
{
    VObject parent;
    std::vector<VObject*> children;
    children.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        children.push_back(new VObject(&parent));
    for (VObject* child : children)
        delete child;
}

double ratioOf(void (*work)(int), double* small, double* large)
{
    *small = bestOfThree([&] { work(10000); });
    *large = bestOfThree([&] { work(100000); });
    return *large / (*small > 0 ? *small : 1e-9);
}

// The most that 100,000 may cost against 10,000.
constexpr double Allowed = 15.0;

bool checkLinear(const char* what, void (*work)(int))
{
    double small = 0;
    double large = 0;
    const double ratio = ratioOf(work, &small, &large);
    const bool ok = ratio <= Allowed;
    std::printf("%-70s 10,000: %7.2f ms  100,000: %7.2f ms  ratio %5.1f (at most %.0f)%s\n", what, small * 1e3,
                large * 1e3, ratio, Allowed, ok ? "" : "  SHORT");
    return ok;
}

} // namespace

int main(int, char**)
{
    double small = 0;
    double large = 0;
    const double allocator = ratioOf(allocatorAlone, &small, &large);
    std::printf("%-70s 10,000: %7.2f ms  100,000: %7.2f ms  ratio %5.1f\n", "the allocator alone", small * 1e3,
                large * 1e3, allocator);
    bool ok = true;
    ok &= checkLinear("creating 100,000 children, then deleting the parent", treeByParent);
    ok &= checkLinear("creating 100,000 children, then deleting each, newest first", treeByChild);
    ok &= checkLinear("creating 100,000 parentless objects, then deleting each, oldest first", parentless);

    Emitter emitter;
    Sink sink;
    VObject::connect(&emitter, SIGNAL(valueChanged(int)), &sink, SLOT(take(int)));
    constexpr int Emissions = 2000000;
    emitter.valueChanged(0); // builds the meta-objects
    const long before = allocations;
    const double emitting = bestOfThree([&] {
        for (int i = 0; i < Emissions; ++i)
            emitter.valueChanged(i & 7);
    });
    const long allocated = allocations - before;

    Derived derived;
    Base* volatile base = &derived;
    const double calling = bestOfThree([&] {
        for (int i = 0; i < Emissions; ++i)
            base->take(i & 7);
    });
    std::printf("emitting a signal with one connection: %.1f ns, %.1f times a virtual call (%.1f ns); "
                "%ld allocations\n",
                emitting / Emissions * 1e9, emitting / (calling > 0 ? calling : 1e-12), calling / Emissions * 1e9,
                allocated);
    ok &= allocated == 0;

    int argc = 1;
    char name[] = "object_benchmarks";
    char* argv[] = {name, nullptr};
    VApplication application(argc, argv);
    ok &= checkLinear("posting one event to each of 100,000 objects, then delivering them", postToMany);
    ok &= checkLinear("posting 100,000 events to one object, then delivering them", postToOne);
    ok &= checkLinear("creating 100,000 children, then deleting each before its insertion is delivered",
                      childrenCancelled);
    return ok ? 0 : 1;
}
