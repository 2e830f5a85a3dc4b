// The least of the application that objects need while there is no application class: see vapplication_p.h.

#include "vapplication_p.h"

#include "../object/vobject_p.h"

#include <vevent.h>
#include <vobject.h>

#include <vmetaobject.h>

#include <deque>
#include <unordered_map>
#include <vector>

VApplication* velto_app = nullptr;

namespace {

struct PostedEvent {
    VObject* receiver;
    VEvent* event; // null once taken out of turn; the record is then skipped
};

// The queue, and how many live records each receiver has in it, so that an object without posted events dies
// without a search.
struct PostedEvents {
    std::deque<PostedEvent> records;
    std::unordered_map<VObject*, int> pending;

    // Drops the records taken out of turn at either end, so that the queue does not keep growing.
    void trim()
    {
        while (!records.empty() && !records.front().event)
            records.pop_front();
        while (!records.empty() && !records.back().event)
            records.pop_back();
    }

    void forget(VObject* receiver)
    {
        const auto it = pending.find(receiver);
        if (it != pending.end() && --it->second == 0)
            pending.erase(it);
    }
};

PostedEvents& postedEvents()
{
    static PostedEvents* queue = new PostedEvents;
    return *queue;
}

std::vector<VCleanUpFunction>& postRoutines()
{
    static std::vector<VCleanUpFunction>* routines = new std::vector<VCleanUpFunction>;
    return *routines;
}

} // namespace

bool velto_notify(VObject* receiver, VEvent* event)
{
    // Delivery through the application object arrives with the application class.
    (void)receiver;
    (void)event;
    return false;
}

void velto_post_event(VObject* receiver, VEvent* event)
{
    if (!receiver) {
        vWarning("VApplication::postEvent: Unexpected null receiver");
        delete event;
        return;
    }
    PostedEvents& queue = postedEvents();
    VObjectAccess::setMayHavePostedEvents(receiver, true);
    VEventAccess::setPosted(event, true);
    queue.records.push_back({receiver, event});
    ++queue.pending[receiver];
}

void velto_send_posted_events()
{
    PostedEvents& queue = postedEvents();
    while (!queue.records.empty()) {
        const PostedEvent record = queue.records.front();
        queue.records.pop_front();
        if (!record.event)
            continue;
        queue.forget(record.receiver);
        VEventAccess::setPosted(record.event, false);
        if (velto_app)
            velto_notify(record.receiver, record.event);
        else
            record.receiver->event(record.event);
        delete record.event;
    }
}

void velto_remove_posted_events(VObject* receiver)
{
    PostedEvents& queue = postedEvents();
    VObjectAccess::setMayHavePostedEvents(receiver, false);
    if (!queue.pending.count(receiver))
        return;
    for (PostedEvent& record : queue.records) {
        if (record.receiver != receiver || !record.event)
            continue;
        VEvent* event = record.event;
        record.event = nullptr;
        VEventAccess::setPosted(event, false);
        delete event;
    }
    queue.pending.erase(receiver);
    queue.trim();
}

void velto_remove_posted_event(VEvent* event)
{
    PostedEvents& queue = postedEvents();
    for (PostedEvent& record : queue.records) {
        if (record.event == event) {
            record.event = nullptr;
            queue.forget(record.receiver);
            break;
        }
    }
    queue.trim();
    VEventAccess::setPosted(event, false);
}

int vStartTimer(int, VObject*) { return 0; }

bool vKillTimer(int) { return false; }

bool vKillTimers(VObject*) { return false; }

void vAddPostRoutine(VCleanUpFunction routine)
{
    if (routine)
        postRoutines().push_back(routine);
}

void velto_run_post_routines()
{
    std::vector<VCleanUpFunction>& routines = postRoutines();
    while (!routines.empty()) {
        // Taken out before the call, so that a routine that registers another runs once, and the new one too.
        const VCleanUpFunction routine = routines.back();
        routines.pop_back();
        routine();
    }
}

VString velto_translate(const char*, const char* text)
{
    if (!text)
        return VString();
    return VString::fromLatin1(text);
}
