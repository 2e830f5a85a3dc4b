/*
 * Keeps objects in a tree of parents and children, with a separate list for those without a
 * parent, and passes events through filters to handlers. A connection sits in two lists at once,
 * the sender's list for its signal and the receiver's m_senders, so it is unlinked from both
 * before it is deleted. The destructor works in a fixed order: life guards are cleared first,
 * destroyed() runs while tree and connections still stand, and then the links to parent, senders,
 * receivers and children go. Event filters rely on this, since each installation is tied to the
 * filter's destroyed() signal.
 */
#include "vobject_p.h"

#include "../application/vapplication_p.h"

#include <vevent.h>
#include <vobject.h>

#include <cstring>

namespace {

// The caller owns the copy and frees it with delete[]. A null name stays null, which lets name()
// tell an unnamed object from one named with an empty string.
char* copyName(const char* name)
{
    if (!name)
        return nullptr;
    const std::size_t length = std::strlen(name);
    char* copy = new char[length + 1];
    // The extra byte is the terminator: "timer" has length 5, so 6 bytes are allocated and copied.
    std::memcpy(copy, name, length + 1);
    return copy;
}

} // namespace

VObjectAccess::Siblings& VObjectAccess::parentless()
{
    // Objects may outlive every clean-up routine (a static object, say) and still unlink themselves, so the list
    // is never freed.
    static Siblings* list = new Siblings;
    return *list;
}

void VObjectAccess::moveToEnd(VObject* child)
{
    VObject* parent = child->m_parent;
    // Parentless objects are not reordered.
    if (!parent)
        return;
    parent->m_children.moveToEnd(child);
}

void VObjectAccess::moveToFront(VObject* child)
{
    VObject* parent = child->m_parent;
    if (!parent)
        return;
    parent->m_children.moveToFront(child);
}

VObjectFilter::~VObjectFilter()
{
    // Unlinking the entry before deleting it lets first() move on, so the loop ends with an empty
    // list. The filter objects themselves are not owned here.
    while (VFilterEntry* entry = entries.first()) {
        entries.remove(entry);
        delete entry;
    }
}

VObject::VObject(VObject* parent, const char* name)
{
    if (!velto_metaObject)
        VObject::initMetaObject();
    m_name = copyName(name);
    // m_parentless is set just while the object is on the parentless list; insertChild and the
    // destructor read it to know whether to unlink the object there.
    if (parent) {
        parent->insertChild(this);
    } else {
        VObjectAccess::parentless().prepend(this);
        m_parentless = true;
    }
}

VObject::~VObject()
{
    if (m_flags & BeingDestroyed)
        return;
    m_flags |= BeingDestroyed;
    // The list runs through the guards themselves, so the next one is read before the links are
    // cleared. From here on a guard held further up the call stack tests false, even while
    // destroyed() handlers still run.
    for (VLifeGuard* guard = m_guards; guard;) {
        VLifeGuard* next = guard->m_next;
        guard->m_object = nullptr;
        guard->m_prev = nullptr;
        guard->m_next = nullptr;
        guard = next;
    }
    m_guards = nullptr;

    // Guarded pointers and the filter lists this object is in hear of its end only through destroyed(): blocked
    // signals would leave them pointing at freed memory.
    m_flags &= ~uint(SignalsBlocked);
    destroyed();

    delete[] m_name;
    m_name = nullptr;
    if (m_flags & HasTimers)
        vKillTimers(this);
    if (m_flags & MayHavePostedEvents)
        velto_remove_posted_events(this);
    if (m_parent) {
        // BeingDestroyed is already set, so VObject::removeChild unlinks this object without
        // putting it on the parentless list.
        m_parent->removeChild(this);
        // A parent whose removeChild did not take us out must not keep a dangling child.
        if (m_parent) {
            m_parent->m_children.remove(this);
            m_parent = nullptr;
        }
    }
    if (m_parentless) {
        VObjectAccess::parentless().remove(this);
        m_parentless = false;
    }
    disconnectAllSenders();
    dropOutgoingConnections();
    // disconnectAllSenders has already removed the connections to cleanupEventFilter, so the
    // entries can go without disconnecting each filter.
    delete m_filters;
    m_filters = nullptr;
    deleteChildren();
    // Handlers run above (destroyed(), a child's destruction) may have connected to this object again.
    disconnectAllSenders();
    dropOutgoingConnections();
}

// Handles one sender per round: its entries are counted, disconnected in one call, and the missing
// notifications made up. With three connections from one sender, disconnect announces once and the
// loop twice more. m_senders is tested afresh each round because the calls in between may change
// it.
void VObject::disconnectAllSenders()
{
    while (m_senders && !m_senders->isEmpty()) {
        VConnection* first = m_senders->first();
        VObject* sender = first->m_sender;
        int entries = 0;
        for (VConnection* c = first; c; c = VObjectAccess::Senders::next(c)) {
            if (c->m_sender == sender)
                ++entries;
        }
        // disconnectNotify may delete the sender; the guard then stops the loop below before it
        // calls through a freed pointer.
        const VLifeGuard guard(sender);
        disconnect(sender, nullptr, this, nullptr);
        // Every entry of a sender asks it once; the later requests find nothing left but are still announced.
        for (int i = 1; i < entries && guard; ++i)
            sender->disconnectNotify(nullptr);
        // disconnect returns early if the sender has already detached its m_connections, as
        // dropOutgoingConnections does. The entry is then still first and is removed directly, or
        // this loop would not end.
        if (m_senders && m_senders->first() == first)
            removeConnection(first);
    }
    delete m_senders;
    m_senders = nullptr;
}

void VObject::dropOutgoingConnections()
{
    // Clearing the member first means that anything looking at m_connections during the delete
    // finds null, not a dictionary being torn down.
    VSignalDict* connections = m_connections;
    m_connections = nullptr;
    delete connections;
}

void VObject::deleteChildren()
{
    // With m_parent cleared first, the child's destructor does not call back into removeChild, and
    // no ChildRemoved event is sent. Asking for first() each round copes with a child whose
    // destruction removes its siblings.
    while (VObject* child = m_children.first()) {
        m_children.remove(child);
        child->m_parent = nullptr;
        delete child;
    }
}

// The sender's list stays in the dictionary even when this was its last connection. The receiver's
// m_senders can be null, so it is tested first.
void VObject::removeConnection(VConnection* connection)
{
    connection->m_list->m_links.remove(connection);
    if (connection->m_receiver->m_senders)
        connection->m_receiver->m_senders->remove(connection);
    delete connection;
}

VConnectionList::~VConnectionList()
{
    while (VConnection* connection = m_links.first()) {
        m_links.remove(connection);
        if (connection->m_receiver->m_senders)
            connection->m_receiver->m_senders->remove(connection);
        delete connection;
    }
}

VSignalDict::~VSignalDict()
{
    for (VConnectionList* list : m_lists)
        delete list;
}

// Returns null when the allocation fails, so the caller must test the result.
VConnectionList* VSignalDict::findOrCreate(const char* signal)
{
    if (VConnectionList* list = find(signal))
        return list;
    VConnectionList* list = new (std::nothrow) VConnectionList(signal);
    velto_check_allocation(list == nullptr, ObjectSourceName, __LINE__);
    if (list)
        m_lists.push_back(list);
    return list;
}

void VSignalDict::remove(VConnectionList* list)
{
    for (auto it = m_lists.begin(); it != m_lists.end(); ++it) {
        if (*it == list) {
            // Erasing invalidates the iterator, hence the return straight after. A list that is
            // not in the dictionary is left alone.
            m_lists.erase(it);
            delete list;
            return;
        }
    }
}

// ---- Names and classes ----

const char* VObject::name() const { return m_name ? m_name : "unnamed"; }

const char* VObject::name(const char* defaultName) const { return m_name ? m_name : defaultName; }

void VObject::setName(const char* name)
{
    // The copy is made before the old name is freed, so setName(name()) works.
    char* copy = copyName(name);
    delete[] m_name;
    m_name = copy;
}

VMetaObject* VObject::queryMetaObject() const
{
    // The meta-object is built on demand if the class has none yet. If there is still none the
    // result is null, which inherits() treats as no match and connect() as failure.
    VMetaObject* meta = metaObject();
    if (!meta) {
        const_cast<VObject*>(this)->initMetaObject();
        meta = metaObject();
    }
    if (!meta)
        vWarning("VObject: Object %s::%s has no meta object", className(), name());
    return meta;
}

bool VObject::inherits(const char* className) const
{
    const VMetaObject* meta = queryMetaObject();
    return meta && meta->inherits(className);
}

void VObject::badSuperclassWarning(const char* className, const char* superclassName)
{
    vWarning("%s::initMetaObject(): Warning:\n"
             "    The class \"%s\" contains the V_OBJECT macro, but inherits from the\n"
             "    \"%s\" class, which does not contain the V_OBJECT macro.\n"
             "    Signal/slot behavior is undefined.\n",
             className, className, superclassName);
}

void VObject::initMetaObject()
{
    if (velto_metaObject)
        return;
    staticMetaObject();
}

// ---- The object tree ----

void VObject::insertChild(VObject* child)
{
    if (!child)
        return;
    // A parentless child leaves that list, a child of another parent is released by that parent
    // first, and a child already here falls through to the warning.
    if (!child->m_parent) {
        if (child->m_parentless) {
            VObjectAccess::parentless().remove(child);
            child->m_parentless = false;
        }
    } else if (child->m_parent != this) {
        if (child->isWidgetType())
            vWarning("VObject::insertChild: Cannot reparent a widget, use VWidget::reparent() instead");
        // removeChild sends ChildRemoved at once, and a handler may delete this object or the
        // child; the guards tell before either is touched again.
        const VLifeGuard self(this);
        const VLifeGuard guard(child);
        child->m_parent->removeChild(child);
        if (!self || !guard)
            return;
        // The old parent's removeChild listed the child among the parentless objects; it is ours now.
        if (child->m_parentless) {
            VObjectAccess::parentless().remove(child);
            child->m_parentless = false;
        }
        if (child->m_parent && child->m_parent != this)
            return; // the old parent kept it
    }
    if (child->m_parent == this) {
        vWarning("VObject::insertChild: Object %s::%s already in list", child->className(), child->name());
        return;
    }
    child->m_parent = this;
    m_children.append(child);
    // The posted event holds the child's pointer while it waits. The flag makes the child's
    // destructor call velto_remove_posted_events.
    child->m_flags |= MayHavePostedEvents;
    // Posted, not sent: the VObject constructor calls insertChild, when the derived parts of the
    // child do not exist yet.
    velto_post_event(this, new VChildEvent(VEvent::ChildInserted, child));
}

void VObject::removeChild(VObject* child)
{
    if (!child || child->m_parent != this)
        return;
    m_children.remove(child);
    child->m_parent = nullptr;
    // A dying child is never listed: nothing would take it out again.
    if (!(m_flags & BeingDestroyed) && !(child->m_flags & BeingDestroyed)) {
        VObjectAccess::parentless().prepend(child);
        child->m_parentless = true;
    }
    // This event is delivered at once and lives on the stack, so a handler must not keep it. When
    // the child is being destroyed its name is already freed, and name() gives "unnamed".
    if (velto_app) {
        VChildEvent event(VEvent::ChildRemoved, child);
        velto_notify(this, &event);
    }
}

// ---- Events ----

bool VObject::event(VEvent* event)
{
    if (!event) {
        vWarning("VObject::event: Null events are not permitted");
        return false;
    }
    if (m_filters) {
        // A filter may delete the object; then no handler of it runs.
        const VLifeGuard guard(this);
        if (activateFilters(event) || !guard)
            return true;
    }
    switch (event->type()) {
    case VEvent::Timer:
        timerEvent(static_cast<VTimerEvent*>(event));
        return true;
    case VEvent::ChildInserted:
    case VEvent::ChildRemoved:
        childEvent(static_cast<VChildEvent*>(event));
        return true;
    default:
        return false;
    }
}

bool VObject::eventFilter(VObject*, VEvent*) { return false; }

void VObject::timerEvent(VTimerEvent*) {}

void VObject::childEvent(VChildEvent*) {}

void VObject::installEventFilter(const VObject* filter)
{
    if (!filter)
        return;
    if (!m_filters)
        m_filters = velto_checked_new<VObjectFilter>(ObjectSourceName, __LINE__);
    VFilterEntry* entry = m_filters ? velto_checked_new<VFilterEntry>(ObjectSourceName, __LINE__) : nullptr;
    if (!entry) {
        // Dropping an empty list keeps the rule that a non-null m_filters holds at least one
        // entry.
        if (m_filters && m_filters->entries.isEmpty()) {
            delete m_filters;
            m_filters = nullptr;
        }
        return;
    }
    entry->filter = const_cast<VObject*>(filter);
    // The newest filter goes to the front of the list.
    m_filters->entries.prepend(entry);
    connect(filter, SIGNAL(destroyed()), this, SLOT(cleanupEventFilter()));
}

void VObject::removeEventFilter(const VObject* filter)
{
    if (!m_filters || !filter)
        return;
    VFilterEntry* entry = m_filters->entries.findFirst([filter](const VFilterEntry* e) { return e->filter == filter; });
    if (!entry)
        return;
    m_filters->entries.remove(entry);
    delete entry;
    // This must be worked out before m_filters may be deleted below. For a filter installed twice,
    // the first removal leaves both connections, and the second removes both with one disconnect.
    const bool stillInstalled =
        m_filters->entries.findFirst([filter](const VFilterEntry* e) { return e->filter == filter; });
    if (m_filters->entries.isEmpty()) {
        delete m_filters;
        m_filters = nullptr;
    }
    // A filter installed twice keeps its clean-up connection until its last installation goes.
    if (!stillInstalled)
        disconnect(filter, SIGNAL(destroyed()), this, SLOT(cleanupEventFilter()));
}

void VObject::cleanupEventFilter()
{
    // The sender is the dying filter, so its pointer is compared but not followed. All its entries
    // go in the first call; a second call for a filter installed twice finds nothing.
    VObject* filter = sender();
    while (m_filters) {
        VFilterEntry* entry =
            m_filters->entries.findFirst([filter](const VFilterEntry* e) { return e->filter == filter; });
        if (!entry)
            break;
        m_filters->entries.remove(entry);
        delete entry;
        if (m_filters->entries.isEmpty()) {
            delete m_filters;
            m_filters = nullptr;
        }
    }
}

// False can also mean that a filter deleted this object, which is why event() tests its guard as
// well.
bool VObject::activateFilters(VEvent* event)
{
    if (!m_filters)
        return false;
    // The walk ends by itself when a filter deletes this object, and with it the list.
    VLinkWalk<VFilterEntry, &VFilterEntry::links> walk(&m_filters->entries);
    while (VFilterEntry* entry = walk.take()) {
        if (entry->filter->eventFilter(this, event))
            return true;
    }
    return false;
}

// ---- Timers ----

int VObject::startTimer(int interval)
{
    // killTimer leaves this flag set, so the destructor may call vKillTimers with no timer left.
    m_flags |= HasTimers;
    return vStartTimer(interval, this);
}

void VObject::killTimer(int id) { vKillTimer(id); }

void VObject::blockSignals(bool block) { setObjectFlag(SignalsBlocked, block); }

// The object model's own meta-object.
// clang-format off
V_META_OBJECT_IMPL(VObject, nullptr, "",
    V_SLOT(cleanupEventFilter, ()),
    V_SIGNAL(destroyed, ()),
    V_PROPERTY(VCString, name, name, setName),
    V_SET(Alignment, AlignLeft, AlignRight, AlignHCenter, AlignTop, AlignBottom, AlignVCenter, AlignCenter, WordBreak),
    V_ENUM(Orientation, Horizontal, Vertical),
    V_ENUM(TextFormat, PlainText, RichText, AutoText))
// clang-format on
