#ifndef VINTDICT_H
#define VINTDICT_H

#include <vgdict.h>

/// Hash table of pointers to \a T under integer keys as wide as a pointer (see VGDict). With auto-delete on,
/// removed, replaced and cleared items are deleted as \a T. Inserting a null item warns and stores it.
template <typename T>
class VIntDict : public VGDict {
public:
    explicit VIntDict(uint size = 17) : VGDict(size, IntKey, false, false) {}
    VIntDict(const VIntDict& other) : VGDict(other) {}
    ~VIntDict() override { clear(); }
    VIntDict& operator=(const VIntDict& other)
    {
        VGDict::operator=(other);
        return *this;
    }

    uint count() const override { return VGDict::count(); }
    void clear() override { VGDict::clear(); }

    void insert(IntKeyType key, const T* item) { lookInt(key, toItem(item), Insert); }
    void replace(IntKeyType key, const T* item) { lookInt(key, toItem(item), Replace); }
    bool remove(IntKeyType key) { return removeInt(key); }
    T* take(IntKeyType key) { return static_cast<T*>(takeInt(key)); }
    T* find(IntKeyType key) const { return static_cast<T*>(self()->lookInt(key, nullptr, Find)); }
    T* operator[](IntKeyType key) const { return find(key); }

protected:
    void deleteItem(Item item) override
    {
        if (m_autoDelete && item)
            delete static_cast<T*>(item);
    }

private:
    static Item toItem(const T* item) { return const_cast<T*>(item); }
    VGDict* self() const { return const_cast<VIntDict*>(this); }
};

template <typename T>
class VIntDictIterator : public VGDictIterator {
public:
    explicit VIntDictIterator(const VIntDict<T>& dict) : VGDictIterator(dict) {}

    T* toFirst() { return static_cast<T*>(VGDictIterator::toFirst()); }
    T* current() const { return static_cast<T*>(VGDictIterator::current()); }
    operator T*() const { return current(); }
    T* operator++() { return static_cast<T*>(VGDictIterator::operator++()); }
    VGDict::IntKeyType currentKey() const { return currentKeyInt(); }
};

#endif
