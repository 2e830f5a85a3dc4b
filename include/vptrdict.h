#ifndef VPTRDICT_H
#define VPTRDICT_H

#include <vgdict.h>

/// Hash table of pointers to \a T under pointer keys (see VGDict). With auto-delete on,
/// removed, replaced and cleared items are deleted as \a T. Inserting a null item warns and stores it.
template <typename T>
class VPtrDict : public VGDict {
public:
    explicit VPtrDict(uint size = 17) : VGDict(size, PtrKey, false, false) {}
    VPtrDict(const VPtrDict& other) : VGDict(other) {}
    ~VPtrDict() override { clear(); }
    VPtrDict& operator=(const VPtrDict& other)
    {
        VGDict::operator=(other);
        return *this;
    }

    uint count() const override { return VGDict::count(); }
    void clear() override { VGDict::clear(); }

    void insert(void* key, const T* item) { lookPtr(key, toItem(item), Insert); }
    void replace(void* key, const T* item) { lookPtr(key, toItem(item), Replace); }
    bool remove(void* key) { return removePtr(key); }
    T* take(void* key) { return static_cast<T*>(takePtr(key)); }
    T* find(void* key) const { return static_cast<T*>(self()->lookPtr(key, nullptr, Find)); }
    T* operator[](void* key) const { return find(key); }

protected:
    void deleteItem(Item item) override
    {
        if (m_autoDelete && item)
            delete static_cast<T*>(item);
    }

private:
    static Item toItem(const T* item) { return const_cast<T*>(item); }
    VGDict* self() const { return const_cast<VPtrDict*>(this); }
};

template <typename T>
class VPtrDictIterator : public VGDictIterator {
public:
    explicit VPtrDictIterator(const VPtrDict<T>& dict) : VGDictIterator(dict) {}

    T* toFirst() { return static_cast<T*>(VGDictIterator::toFirst()); }
    T* current() const { return static_cast<T*>(VGDictIterator::current()); }
    operator T*() const { return current(); }
    T* operator++() { return static_cast<T*>(VGDictIterator::operator++()); }
    void* currentKey() const { return currentKeyPtr(); }
};

#endif
