#ifndef VOBJECT_H
#define VOBJECT_H

/// VObject: the base of every object with a name, a place in an object tree, signals and slots, properties, event
/// handling, event filters or timers.
///
/// Any handler may delete anything. After emitting a signal, sending an event or running a nested loop, `this`, the
/// receiver or the child being visited may be gone. Two tools cover this, and every class uses them:
///
///     const VLifeGuard guard(this);       // cheap; allocates nothing
///     released();
///     if (!guard)
///         return;                         // a slot of released() deleted us
///     clicked();
///
///     for (VObject* child : children())   // a handler may delete any child, or this object
///         child->doSomething();

#include <vconnection.h>
#include <vlinklist.h>
#include <vmetaobject.h>
#include <vobjectdefs.h>

class VEvent;
class VTimerEvent;
class VChildEvent;
class VObjectList;
class VLifeGuard;
class VObjectFilter;
class VSignalDict;

class VObject {
public:
    /// Makes an object that is the last child of \a parent, or, without a parent, the first of the parentless objects.
    /// The name is copied; null stays null.
    explicit VObject(VObject* parent = nullptr, const char* name = nullptr);
    /// Emits destroyed(), stops the object's timers, drops its posted events, leaves its parent, removes every
    /// connection to and from it and then deletes its children, first to last.
    virtual ~VObject();
    VObject(const VObject&) = delete;
    VObject& operator=(const VObject&) = delete;

    // ---- Run-time class information ----

    virtual const char* className() const; ///< "VObject" here; every V_OBJECT class gives its own
    virtual VMetaObject* metaObject() const;
    static VMetaObject* staticMetaObject();
    /// The translation of \a text in the context of the class; see velto_translate.
    static VString tr(const char* text);
    /// The object's meta-object, built on demand; null, with a warning, for a class without one.
    VMetaObject* queryMetaObject() const;
    /// True when the object's class or one of its superclasses is named \a className.
    bool inherits(const char* className) const;
    bool isWidgetType() const { return m_flags & IsWidget; }
    /// Prints the warning for a class whose superclass lacks V_OBJECT.
    static void badSuperclassWarning(const char* className, const char* superclassName);

    // ---- Names and the object tree ----

    /// The name, or "unnamed" without one.
    const char* name() const;
    /// The name, or \a defaultName without one.
    const char* name(const char* defaultName) const;
    /// Replaces the name with a copy of \a name (null stays null); passing the current name is safe.
    virtual void setName(const char* name);

    VObject* parent() const { return m_parent; }

    class Children;
    /// The children, first to last, as a walk that survives any change of the tree: handlers may delete the child
    /// being visited, any other child or this object, and a child added during the walk is not visited.
    Children children() const;
    /// The same, last to first (the last child is the topmost).
    Children childrenBackward() const;
    int childCount() const { return m_children.count(); }
    VObject* firstChild() const { return m_children.first(); }
    VObject* lastChild() const { return m_children.last(); }
    /// The child after \a child in its parent's children (or, for a parentless object, the next parentless one).
    /// A plain step: when handlers may run, walk with children() instead.
    static VObject* nextSiblingOf(const VObject* child) { return Siblings::next(child); }

    /// Appends \a child to this object's children and posts this object a child-inserted event. A child with
    /// another parent is taken from it first (with a warning for widgets, which reparent instead).
    virtual void insertChild(VObject* child);
    /// Takes \a child out of this object's children (nothing when it is not one) and sends a child-removed event.
    virtual void removeChild(VObject* child);

    /// A new list, owned by the caller, of the descendants (direct children only unless \a recursive) that inherit
    /// \a inheritsClass (any with null) and whose names equal \a objectName or, with \a regexpMatch, contain a match
    /// of it (any with null); in pre-order. The object itself is never in it. Null when the list cannot be allocated.
    VObjectList* queryList(const char* inheritsClass = nullptr, const char* objectName = nullptr,
                           bool regexpMatch = true, bool recursive = true) const;

    // ---- Events ----

    /// Handles \a event: the event filters first, then timer and child events. True when handled.
    virtual bool event(VEvent* event);
    /// Called for every event of an object this one filters; true consumes it. The default gives false.
    virtual bool eventFilter(VObject* watched, VEvent* event);
    /// Lets \a filter see this object's events first; the filter installed last is asked first. Installing a filter
    /// twice asks it twice. The filter is removed when it is destroyed.
    void installEventFilter(const VObject* filter);
    /// Removes one installation of \a filter.
    void removeEventFilter(const VObject* filter);
    /// Asks the filters about \a event; true when one of them took it.
    bool activateFilters(VEvent* event);

    // ---- Timers ----

    /// Starts a timer of \a interval milliseconds whose expiries arrive as timer events; the timer id, or 0 when
    /// none could be started.
    int startTimer(int interval);
    void killTimer(int id);

    // ---- Signals and slots ----

    /// Connects \a signal, a SIGNAL() text of \a sender, to \a member, a SLOT() or SIGNAL() text of \a receiver.
    /// Emitting the signal then calls the member at once, after the members connected before. Warns and gives false
    /// when a text is malformed or names no member. A member whose arguments do not fit the signal's is connected
    /// after a warning, and the connection then never calls it.
    static bool connect(const VObject* sender, const char* signal, const VObject* receiver, const char* member);
    /// Removes the connections of \a sender that match: a null \a signal, \a receiver or \a member matches all.
    /// True when the request was valid, whether or not anything matched.
    static bool disconnect(const VObject* sender, const char* signal = nullptr, const VObject* receiver = nullptr,
                           const char* member = nullptr);
    /// The connections of \a signal (a SIGNAL() text, or a signature without code); null when it has never had any.
    VConnectionList* receivers(const char* signal) const;

    /// Emits a signal by name (without code character) with no argument, one bool or one int. A member that takes
    /// an argument is called only when the signal's own first argument is of that type.
    void activateSignal(const char* signal);
    void activateSignal(const char* signal, bool value);
    void activateSignal(const char* signal, int value);

    /// While blocked, no signal of this object reaches any receiver; only the destroyed() of its end always does.
    void blockSignals(bool block);
    bool signalsBlocked() const { return m_flags & SignalsBlocked; }

    // Signals
    void destroyed();

    /// The object whose signal is being delivered to this one. It stays set after the call.
    VObject* sender() const { return m_sender; }

protected:
    virtual void initMetaObject();
    virtual void timerEvent(VTimerEvent* event);
    virtual void childEvent(VChildEvent* event);
    /// Called with the normalised signal text, code included, after a connection of one of this object's signals.
    virtual void connectNotify(const char* signal);
    /// Called after a disconnection of one signal with its text, or with null after one over all signals.
    virtual void disconnectNotify(const char* signal);
    /// Whether a member with \a member's arguments may take \a signal's: the member's arguments must be the
    /// signal's or a leading part of them. Both names are normalised and without code character.
    virtual bool checkConnectArgs(const char* signal, const VObject* receiver, const char* member);

    /// Object flags; the low six bits are the object model's.
    enum ObjectFlag {
        IsSignalObject = 0x01,
        IsWidget = 0x02,
        HasTimers = 0x04,
        MayHavePostedEvents = 0x08,
        SignalsBlocked = 0x10,
        BeingDestroyed = 0x20
    };
    bool testObjectFlag(ObjectFlag flag) const { return m_flags & flag; }
    void setObjectFlag(ObjectFlag flag, bool on = true)
    {
        if (on)
            m_flags |= flag;
        else
            m_flags &= ~uint(flag);
    }

    /// Emits the signal at \a entry of a V_META_OBJECT list with its argument addresses. Used by signal functions.
    static void velto_emit(VObject* sender, VMetaObject* (*meta)(), int entry, void** arguments);

private:
    // Slots
    void cleanupEventFilter();

    void emitSignal(const char* signal, void** arguments, int argumentLimit);
    void activateByName(const char* signal, void* argument, const char* argumentType);
    void disconnectAllSenders();
    void dropOutgoingConnections();
    void deleteChildren();
    static void removeConnection(VConnection* connection);

    static VMetaObject* velto_metaObject;

    friend class VLifeGuard;
    friend class VApplication;
    friend class VConnectionList;
    friend struct VObjectAccess;
    friend class VMetaObject;

    uint m_flags = 0;
    char* m_name = nullptr;
    VObject* m_parent = nullptr;
    VLinks<VObject> m_siblings; // in the parent's children, or among the parentless objects
    using Siblings = VLinkList<VObject, &VObject::m_siblings>;
    Siblings m_children;
    VSignalDict* m_connections = nullptr;                                    // outgoing, by signal
    VLinkList<VConnection, &VConnection::m_inReceiver>* m_senders = nullptr; // incoming, one per connection
    VObjectFilter* m_filters = nullptr;                                      // newest first
    VObject* m_sender = nullptr;
    VLifeGuard* m_guards = nullptr;
    bool m_parentless = false; // listed among the parentless objects
};

/// A walk over an object's children; see VObject::children(). Use it in a range-based for, or call next().
class VObject::Children {
public:
    Children(const Children&) = delete;
    Children& operator=(const Children&) = delete;

    /// The next child, null at the end.
    VObject* next() { return m_walk.take(); }
    bool isEmpty() { return !m_walk.peek(); }

    struct Iterator {
        Children* walk;
        VObject* current;
        VObject* operator*() const { return current; }
        Iterator& operator++()
        {
            current = walk->next();
            return *this;
        }
        bool operator!=(const Iterator& other) const { return current != other.current; }
    };
    Iterator begin() { return {this, next()}; }
    Iterator end() { return {this, nullptr}; }

private:
    friend class VObject;
    using Walk = VLinkWalk<VObject, &VObject::m_siblings>;
    Children(const VObject* object, Walk::Direction direction) : m_walk(&object->m_children, direction) {}
    Walk m_walk;
};

inline VObject::Children VObject::children() const { return Children(this, Children::Walk::Forward); }

inline VObject::Children VObject::childrenBackward() const { return Children(this, Children::Walk::Backward); }

/// Tells whether an object still lives. Make one on the stack before code that may delete the object; it becomes
/// false when the object's VObject part is destroyed (after the destructors of its subclasses have run).
class VLifeGuard {
public:
    explicit VLifeGuard(const VObject* object) : m_object(const_cast<VObject*>(object))
    {
        if (!m_object)
            return;
        m_next = m_object->m_guards;
        if (m_next)
            m_next->m_prev = this;
        V_STACK_REGISTRATION_BEGIN
        m_object->m_guards = this;
        V_STACK_REGISTRATION_END
    }
    ~VLifeGuard()
    {
        if (!m_object)
            return;
        if (m_prev)
            m_prev->m_next = m_next;
        else
            m_object->m_guards = m_next;
        if (m_next)
            m_next->m_prev = m_prev;
    }
    VLifeGuard(const VLifeGuard&) = delete;
    VLifeGuard& operator=(const VLifeGuard&) = delete;

    explicit operator bool() const { return m_object != nullptr; }
    bool isAlive() const { return m_object != nullptr; }
    /// The guarded object, or null once it is gone.
    VObject* object() const { return m_object; }

private:
    friend class VObject;
    VObject* m_object;
    VLifeGuard* m_prev = nullptr;
    VLifeGuard* m_next = nullptr;
};

#endif
