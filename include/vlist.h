/*
 * Puts a typed face on the untyped list and iterator of vglist.h: each call forwards to the base
 * class, with pointers converted on the way in and cast back to T on the way out. The list
 * structure and the current item stay in the base, so the templates add no data of their own. The
 * one piece of behaviour added is deletion, which needs the real type.
 */
#ifndef VLIST_H
#define VLIST_H

#include <vglist.h>

/// Doubly linked list of pointers to \a T with a current item (see VGList). With auto-delete on, removed
/// and cleared items are deleted as \a T.
template <typename T>
class VList : public VGList {
public:
    VList() = default;
    VList(const VList& other) : VGList(other) {}
    // Clearing has to happen here: once the base destructor runs, virtual calls no longer reach
    // this class's deleteItem(), so the items could not be deleted as T. For the same reason, a
    // subclass's own deleteItem() is not used by this call.
    ~VList() override { clear(); }
    VList& operator=(const VList& other)
    {
        VGList::operator=(other);
        return *this;
    }

    uint count() const override { return VGList::count(); }
    // The qualified call bypasses virtual dispatch; a plain clear() would call itself without end.
    void clear() override { VGList::clear(); }

    void append(const T* item) { VGList::append(toItem(item)); }
    void prepend(const T* item) { VGList::prepend(toItem(item)); }
    bool insertAt(uint index, const T* item) { return VGList::insertAt(index, toItem(item)); }
    void insertSorted(const T* item) { VGList::insertSorted(toItem(item)); }

    bool remove(const T* item = nullptr) { return VGList::remove(toItem(item)); }
    bool removeRef(const T* item) { return VGList::removeRef(toItem(item)); }
    bool removeAt(uint index) { return VGList::removeAt(index); }
    T* take() { return static_cast<T*>(VGList::take()); }
    T* takeAt(uint index) { return static_cast<T*>(VGList::takeAt(index)); }
    T* takeFirst() { return static_cast<T*>(VGList::takeFirst()); }

    T* at(uint index) { return static_cast<T*>(VGList::at(index)); }
    int at() const { return VGList::at(); }
    T* current() const { return static_cast<T*>(VGList::current()); }
    T* first() { return static_cast<T*>(VGList::first()); }
    T* last() { return static_cast<T*>(VGList::last()); }
    T* next() { return static_cast<T*>(VGList::next()); }
    T* prev() { return static_cast<T*>(VGList::prev()); }

    int findRef(const T* item, bool fromStart = true) { return VGList::findRef(toItem(item), fromStart); }
    int find(const T* item, bool fromStart = true) { return VGList::find(toItem(item), fromStart); }
    uint containsRef(const T* item) const { return VGList::containsRef(toItem(item)); }
    uint contains(const T* item) const { return VGList::contains(toItem(item)); }

protected:
    void deleteItem(Item item) override
    {
        // Deletes through T, so T must be a complete type here, and needs a virtual destructor if
        // the list holds objects of classes derived from it.
        if (m_autoDelete && item)
            delete static_cast<T*>(item);
    }

    // Drops const, so an item passed in as const comes back out modifiable and may be deleted by
    // the list.
    static Item toItem(const T* item) { return const_cast<T*>(item); }
};

/// Iterator over a VList<T> that survives removals from the list (see VGListIterator).
template <typename T>
class VListIterator : public VGListIterator {
public:
    explicit VListIterator(const VList<T>& list) : VGListIterator(list) {}

    T* toFirst() { return static_cast<T*>(VGListIterator::toFirst()); }
    T* toLast() { return static_cast<T*>(VGListIterator::toLast()); }
    T* current() const { return static_cast<T*>(VGListIterator::current()); }
    // Lets the iterator itself be tested or passed as a T*, as in while (it).
    operator T*() const { return current(); }
    T* operator++() { return static_cast<T*>(VGListIterator::operator++()); }
    T* operator--() { return static_cast<T*>(VGListIterator::operator--()); }
};

#endif
