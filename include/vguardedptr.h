#ifndef VGUARDEDPTR_H
#define VGUARDEDPTR_H

/// VGuardedPtr: a pointer to an object that becomes null by itself when the object is destroyed.
/// For a guard that lives only on the stack, VLifeGuard (vobject.h) is cheaper.

#include <vobject.h>

/// The shared part of guarded pointers to one object: a parentless object that hears the object's destroyed().
class VGuardedPtrPrivate : public VObject {
    V_OBJECT(VGuardedPtrPrivate, VObject)
public:
    explicit VGuardedPtrPrivate(VObject* object);

    VObject* object() const { return m_object; }
    void ref() { ++m_count; }
    /// Drops one reference; true when none is left and the caller is to delete this.
    bool deref() { return --m_count == 0; }

private:
    // Slots
    void objectDestroyed();

    int m_count = 1;
    VObject* m_object;
};

/// A guarded pointer to a \a T, a VObject class. Copies share one VGuardedPtrPrivate.
template <class T>
class VGuardedPtr {
public:
    VGuardedPtr() : d(new VGuardedPtrPrivate(nullptr)) {}
    VGuardedPtr(T* object) : d(new VGuardedPtrPrivate(object)) {}
    VGuardedPtr(const VGuardedPtr& other) : d(other.d) { d->ref(); }
    ~VGuardedPtr() { drop(); }

    VGuardedPtr& operator=(const VGuardedPtr& other)
    {
        other.d->ref();
        drop();
        d = other.d;
        return *this;
    }
    /// Guards \a object from now on.
    VGuardedPtr& operator=(T* object)
    {
        drop();
        d = new VGuardedPtrPrivate(object);
        return *this;
    }

    /// The object, or null once it is gone.
    T* get() const { return static_cast<T*>(d->object()); }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    bool isNull() const { return !d->object(); }

private:
    void drop()
    {
        if (d->deref())
            delete d;
    }

    VGuardedPtrPrivate* d;
};

#endif
