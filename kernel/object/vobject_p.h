#ifndef VOBJECT_P_H
#define VOBJECT_P_H

// The object model's internals that the rest of the kernel may reach: the parentless objects, the order of children
// (raise and lower), the posted-events flag and the meta-object dictionary's end.

#include "../vcheckednew_p.h"

#include <vobject.h>

#include <cstring>
#include <vector>

// The source name under which the object model reports a failed allocation of its lists and connections.
inline constexpr char ObjectSourceName[] = "kernel\\vobject";

// The connection lists of one object, by signal. Few signals of an object are ever connected, so a short vector
// searched by the name's address (the meta-object's text) and then by its characters beats a hash.
class VSignalDict {
public:
    VSignalDict() = default;
    VSignalDict(const VSignalDict&) = delete;
    VSignalDict& operator=(const VSignalDict&) = delete;
    // Deletes the lists, and with them the connections.
    ~VSignalDict();

    VConnectionList* find(const char* signal) const
    {
        for (VConnectionList* list : m_lists) {
            if (list->m_signal == signal)
                return list;
        }
        for (VConnectionList* list : m_lists) {
            if (std::strcmp(list->m_signal, signal) == 0)
                return list;
        }
        return nullptr;
    }
    VConnectionList* findOrCreate(const char* signal);
    // Deletes \a list with its connections.
    void remove(VConnectionList* list);
    const std::vector<VConnectionList*>& lists() const { return m_lists; }

private:
    std::vector<VConnectionList*> m_lists;
};

// One installation of an event filter.
struct VFilterEntry {
    VObject* filter;
    VLinks<VFilterEntry> links;
};

class VObjectFilter {
public:
    VLinkList<VFilterEntry, &VFilterEntry::links> entries;
    ~VObjectFilter();
};

struct VObjectAccess {
    using Siblings = VObject::Siblings;
    using Senders = VLinkList<VConnection, &VConnection::m_inReceiver>;

    // Every object without a parent, newest first.
    static Siblings& parentless();
    static VObject* firstParentless() { return parentless().first(); }
    static VObject* nextSibling(const VObject* object) { return Siblings::next(object); }

    // Moves \a child to the end (raise) or the front (lower) of its parent's children.
    static void moveToEnd(VObject* child);
    static void moveToFront(VObject* child);

    static bool mayHavePostedEvents(const VObject* object) { return object->m_flags & VObject::MayHavePostedEvents; }
    static void setMayHavePostedEvents(VObject* object, bool on)
    {
        object->setObjectFlag(VObject::MayHavePostedEvents, on);
    }
    static bool isBeingDestroyed(const VObject* object) { return object->m_flags & VObject::BeingDestroyed; }
    static void setSignalObject(VObject* object) { object->setObjectFlag(VObject::IsSignalObject); }

    // What an object's destructor does last, done early: the application object's destructor takes its children and
    // connections down before it frees the meta-objects that their disconnection reads.
    static void deleteChildren(VObject* object) { object->deleteChildren(); }
    static void dropConnections(VObject* object)
    {
        object->disconnectAllSenders();
        object->dropOutgoingConnections();
    }
};

// Deletes every meta-object and the class dictionary, and resets each class's pointer to its meta-object, so that
// a meta-object asked for later is built afresh. Called by the application's destructor.
void velto_delete_meta_objects();

#endif
