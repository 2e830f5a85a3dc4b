#ifndef VPTRDICT_H
#define VPTRDICT_H

#include <vgdict.h>

/// Hash table of pointers to \a T under pointer keys (see VGDict). With auto-delete on,
/// removed, replaced and cleared items are deleted as \a T. Inserting a null item warns and stores it.
template <typename T>
class VPtrDict : public VTypedDict<T> {
public:
    explicit VPtrDict(uint size = 17) : VTypedDict<T>(size, VGDict::PtrKey, false, false) {}
    VPtrDict(const VPtrDict& other) : VTypedDict<T>(other) {}
    VPtrDict& operator=(const VPtrDict& other)
    {
        VTypedDict<T>::operator=(other);
        return *this;
    }

    void insert(void* key, const T* item) { this->lookPtr(key, this->toItem(item), VGDict::Insert); }
    void replace(void* key, const T* item) { this->lookPtr(key, this->toItem(item), VGDict::Replace); }
    bool remove(void* key) { return this->removePtr(key); }
    T* take(void* key) { return static_cast<T*>(this->takePtr(key)); }
    T* find(void* key) const { return static_cast<T*>(this->self()->lookPtr(key, nullptr, VGDict::Find)); }
    T* operator[](void* key) const { return find(key); }
};

/// Walks the items of a VPtrDict in table order; currentKey() is the key of the current item.
template <typename T>
class VPtrDictIterator : public VTypedDictIterator<T> {
public:
    explicit VPtrDictIterator(const VPtrDict<T>& dict) : VTypedDictIterator<T>(dict) {}

    void* currentKey() const { return this->currentKeyPtr(); }
};

#endif
