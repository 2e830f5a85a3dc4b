// Event delivery and the posted-event queue.
//
// The queue is one list in posting order, and each receiver keeps its own list of the same records, so that
// delivering, merging or dropping one receiver's events costs what that receiver has queued, not what the whole
// queue holds: a thousand new widgets post three thousand events, and each of them would otherwise walk them all.

#include "vapplication_p.h"

#include "../object/vobject_p.h"

#include <vapplication.h>
#include <vevent.h>
#include <vlinklist.h>
#include <vobject.h>
#include <vregion.h>
#include <vwidget.h>

#include <memory>
#include <unordered_map>

namespace {

struct PostedEvent {
    VObject* receiver;
    VEvent* event;
    VLinks<PostedEvent> inQueue;
    VLinks<PostedEvent> inReceiver;
};

using Queue = VLinkList<PostedEvent, &PostedEvent::inQueue>;
using ReceiverQueue = VLinkList<PostedEvent, &PostedEvent::inReceiver>;

struct PostedEvents {
    Queue queue;
    std::unordered_map<VObject*, std::unique_ptr<ReceiverQueue>> byReceiver;
    std::unordered_map<VEvent*, PostedEvent*> byEvent;
    // Child-inserted events still waiting, by the child they announce, for the cancellation in notify.
    std::unordered_multimap<VObject*, PostedEvent*> insertedChildren;

    ~PostedEvents()
    {
        while (PostedEvent* record = queue.first())
            discard(record, true);
    }

    void add(VObject* receiver, VEvent* event)
    {
        PostedEvent* record = new PostedEvent{receiver, event, {}, {}};
        queue.append(record);
        std::unique_ptr<ReceiverQueue>& own = byReceiver[receiver];
        if (!own)
            own = std::make_unique<ReceiverQueue>();
        own->append(record);
        byEvent[event] = record;
        if (event->type() == VEvent::ChildInserted)
            insertedChildren.emplace(static_cast<VChildEvent*>(event)->child(), record);
    }

    ReceiverQueue* of(const VObject* receiver) const
    {
        const auto it = byReceiver.find(const_cast<VObject*>(receiver));
        return it == byReceiver.end() ? nullptr : it->second.get();
    }

    // Takes \a record out of every list and frees it, with its event when \a deleteEvent. The receiver's list goes
    // when it empties, which ends any walk over it.
    void discard(PostedEvent* record, bool deleteEvent)
    {
        VEvent* event = record->event;
        queue.remove(record);
        const auto own = byReceiver.find(record->receiver);
        own->second->remove(record);
        if (own->second->isEmpty()) {
            VObjectAccess::setMayHavePostedEvents(record->receiver, false);
            byReceiver.erase(own);
        }
        byEvent.erase(event);
        if (event->type() == VEvent::ChildInserted) {
            const auto range = insertedChildren.equal_range(static_cast<VChildEvent*>(event)->child());
            for (auto it = range.first; it != range.second; ++it) {
                if (it->second == record) {
                    insertedChildren.erase(it);
                    break;
                }
            }
        }
        delete record;
        VEventAccess::setPosted(event, false);
        if (deleteEvent)
            delete event;
    }
};

PostedEvents* posted = nullptr;

void deletePostedEvents()
{
    PostedEvents* queue = posted;
    posted = nullptr;
    delete queue;
}

bool mergesOnDelivery(int type)
{
    switch (type) {
    case VEvent::Paint:
    case VEvent::Move:
    case VEvent::Resize:
    case VEvent::ChildInserted:
    case VEvent::LayoutHint:
        return true;
    default:
        return false;
    }
}

// What the merging delivery gathered from one receiver's events of one type.
struct Merged {
    bool any = false;
    VRegion erase;
    VRegion noErase;
    VPoint oldPos;
    VPoint newPos;
    VSize oldSize;
    VSize newSize;
};

void gather(Merged& merged, const VEvent* event)
{
    const bool first = !merged.any;
    merged.any = true;
    switch (event->type()) {
    case VEvent::Paint: {
        const auto* paint = static_cast<const VPaintEvent*>(event);
        VRegion& target = paint->erased() ? merged.erase : merged.noErase;
        target = target.unite(paint->region());
        break;
    }
    case VEvent::Move: {
        const auto* move = static_cast<const VMoveEvent*>(event);
        if (first)
            merged.oldPos = move->oldPos();
        merged.newPos = move->pos();
        break;
    }
    case VEvent::Resize: {
        const auto* resize = static_cast<const VResizeEvent*>(event);
        if (first)
            merged.oldSize = resize->oldSize();
        merged.newSize = resize->size();
        break;
    }
    default:
        break;
    }
}

// Delivers the merged result of one receiver's events of \a type; a paint goes to the widget's repaint.
void deliverMerged(VObject* receiver, int type, const Merged& merged)
{
    switch (type) {
    case VEvent::LayoutHint: {
        VEvent hint(VEvent::LayoutHint);
        velto_notify(receiver, &hint);
        break;
    }
    case VEvent::Move: {
        VMoveEvent move(merged.newPos, merged.oldPos);
        velto_notify(receiver, &move);
        break;
    }
    case VEvent::Resize: {
        VResizeEvent resize(merged.newSize, merged.oldSize);
        velto_notify(receiver, &resize);
        break;
    }
    case VEvent::Paint:
        velto_repaint_posted(receiver, merged.erase, merged.noErase);
        break;
    default:
        break;
    }
}

// Delivers \a receiver's events of \a type, merging paint, move, resize and layout-hint events into one; the
// number of records taken. Stops when a handler deletes the receiver, whose remaining records its destructor drops.
int sendPostedEventsOf(VObject* receiver, int type)
{
    if (!posted)
        return 0;
    ReceiverQueue* own = posted->of(receiver);
    if (!own)
        return 0;
    const VLifeGuard guard(receiver);
    Merged merged;
    int taken = 0;
    ReceiverQueue::Walk walk(own);
    while (PostedEvent* record = walk.take()) {
        if (record->event->type() != type)
            continue;
        VEvent* event = record->event;
        ++taken;
        posted->discard(record, false);
        const std::unique_ptr<VEvent> owned(event);
        if (mergesOnDelivery(type) && type != VEvent::ChildInserted) {
            gather(merged, event);
            continue;
        }
        velto_notify(receiver, event);
        if (!guard || !posted)
            return taken;
    }
    if (merged.any)
        deliverMerged(receiver, type, merged);
    return taken;
}

} // namespace

// ---- Delivery ----

bool velto_notify(VObject* receiver, VEvent* event) { return velto_app ? velto_app->notify(receiver, event) : false; }

bool VApplication::notify(VObject* receiver, VEvent* event)
{
    if (closingDown())
        return false;
    if (!receiver) {
        vWarning("VApplication::notify: Unexpected null receiver");
        return false;
    }
    if (event->type() == VEvent::ChildRemoved && posted && VObjectAccess::mayHavePostedEvents(receiver)) {
        // A child that comes and goes before its insertion is delivered is announced to neither handler. The
        // receiver's filters (a layout among them) still hear of the removal, so that nothing they hold of the
        // child from elsewhere dangles.
        VObject* child = static_cast<VChildEvent*>(event)->child();
        const auto range = posted->insertedChildren.equal_range(child);
        for (auto it = range.first; it != range.second; ++it) {
            if (it->second->receiver == receiver) {
                posted->discard(it->second, true);
                receiver->activateFilters(event);
                return true;
            }
        }
    }
    if (m_filters) {
        // The walk ends by itself when a filter deletes the application object, and with it the list.
        VLinkWalk<VFilterEntry, &VFilterEntry::links> walk(&m_filters->entries);
        while (VFilterEntry* entry = walk.take()) {
            if (entry->filter->eventFilter(receiver, event))
                return true;
        }
    }
    bool gated = false;
    if (velto_gate_mouse_event(receiver, event, &gated))
        return gated;
    return receiver->event(event);
}

bool velto_gate_mouse_event(VObject* receiver, VEvent* event, bool* result)
{
    const int type = event->type();
    if (type < VEvent::MouseButtonPress || type > VEvent::MouseMove || !receiver->isWidgetType())
        return false;
    const VWidget* widget = static_cast<const VWidget*>(receiver);
    if (widget->testWState(VWidget::StateDisabled)) {
        *result = false;
        return true;
    }
    if (type == VEvent::MouseMove && !(static_cast<const VMouseEvent*>(event)->state() & MouseButtonMask) &&
        !widget->testWState(VWidget::StateMouseTracking)) {
        *result = true;
        return true;
    }
    return false;
}

// ---- The queue ----

void velto_post_event(VObject* receiver, VEvent* event)
{
    if (!receiver) {
        // The queue was given the event to own; dropping it would leak it.
        vWarning("VApplication::postEvent: Unexpected null receiver");
        delete event;
        return;
    }
    if (!event)
        return;
    if (!posted) {
        posted = new PostedEvents;
        vAddPostRoutine(deletePostedEvents);
    }
    VObjectAccess::setMayHavePostedEvents(receiver, true);
    VEventAccess::setPosted(event, true);
    posted->add(receiver, event);
}

void velto_send_posted_events()
{
    if (!posted)
        return;
    // Events that post events for themselves cannot hold the loop here for ever: the rest wait for the next call.
    const VInt64 limit = 16 * VInt64(posted->queue.count()) + 1;
    VInt64 handled = 0;
    while (posted && handled < limit) {
        PostedEvent* record = posted->queue.first();
        if (!record)
            break;
        const int type = record->event->type();
        if (mergesOnDelivery(type)) {
            handled += sendPostedEventsOf(record->receiver, type);
            continue;
        }
        VObject* receiver = record->receiver;
        VEvent* event = record->event;
        posted->discard(record, false);
        const std::unique_ptr<VEvent> owned(event);
        velto_notify(receiver, event);
        ++handled;
    }
}

void velto_remove_posted_events(VObject* receiver)
{
    if (posted) {
        if (ReceiverQueue* own = posted->of(receiver)) {
            // Discarding the last record frees the list, so count before.
            for (int left = own->count(); left > 0; --left)
                posted->discard(own->first(), true);
        }
    }
    VObjectAccess::setMayHavePostedEvents(receiver, false);
}

void velto_remove_posted_event(VEvent* event)
{
    if (!event || !event->isPosted() || !posted)
        return;
    const auto it = posted->byEvent.find(event);
    if (it != posted->byEvent.end())
        posted->discard(it->second, false);
    VEventAccess::setPosted(event, false);
}

int velto_posted_event_count() { return posted ? posted->queue.count() : 0; }

void VApplication::postEvent(VObject* receiver, VEvent* event) { velto_post_event(receiver, event); }

void VApplication::sendPostedEvents() { velto_send_posted_events(); }

void VApplication::sendPostedEvents(VObject* receiver, int type)
{
    if (!receiver) {
        vWarning("VApplication::sendPostedEvents: Unexpected null receiver");
        return;
    }
    sendPostedEventsOf(receiver, type);
}

void VApplication::removePostedEvents(VObject* receiver)
{
    if (receiver)
        velto_remove_posted_events(receiver);
}

void VApplication::removePostedEvent(VEvent* event) { velto_remove_posted_event(event); }
