// The least of the application that objects need while there is no application class: see vapplication_p.h.

#include "vapplication_p.h"

#include "../object/vobject_p.h"

#include <vevent.h>
#include <vobject.h>

#include <vmetaobject.h>

#include <vector>

VApplication* velto_app = nullptr;

namespace {

struct PostedEvent {
    VObject* receiver;
    VEvent* event;
};

std::vector<PostedEvent>& postedEvents()
{
    static std::vector<PostedEvent>* queue = new std::vector<PostedEvent>;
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
    VObjectAccess::setMayHavePostedEvents(receiver, true);
    VEventAccess::setPosted(event, true);
    postedEvents().push_back({receiver, event});
}

void velto_send_posted_events()
{
    std::vector<PostedEvent>& queue = postedEvents();
    while (!queue.empty()) {
        const PostedEvent record = queue.front();
        queue.erase(queue.begin());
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
    std::vector<PostedEvent>& queue = postedEvents();
    for (std::size_t i = 0; i < queue.size();) {
        if (queue[i].receiver != receiver) {
            ++i;
            continue;
        }
        VEvent* event = queue[i].event;
        queue.erase(queue.begin() + long(i));
        VEventAccess::setPosted(event, false);
        delete event;
    }
    VObjectAccess::setMayHavePostedEvents(receiver, false);
}

void velto_remove_posted_event(VEvent* event)
{
    std::vector<PostedEvent>& queue = postedEvents();
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (it->event == event) {
            queue.erase(it);
            break;
        }
    }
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
