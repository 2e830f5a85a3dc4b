#ifndef VINTDICT_H
#define VINTDICT_H

#include <vgdict.h>

/// Hash table of pointers to \a T under integer keys as wide as a pointer (see VGDict). With auto-delete on,
/// removed, replaced and cleared items are deleted as \a T. Inserting a null item warns and stores it.
template <typename T>
class VIntDict : public VTypedDict<T> {
public:
    explicit VIntDict(uint size = 17) : VTypedDict<T>(size, VGDict::IntKey, false, false) {}
    VIntDict(const VIntDict& other) : VTypedDict<T>(other) {}
    VIntDict& operator=(const VIntDict& other)
    {
        VTypedDict<T>::operator=(other);
        return *this;
    }

    void insert(VGDict::IntKeyType key, const T* item) { this->lookInt(key, this->toItem(item), VGDict::Insert); }
    void replace(VGDict::IntKeyType key, const T* item) { this->lookInt(key, this->toItem(item), VGDict::Replace); }
    bool remove(VGDict::IntKeyType key) { return this->removeInt(key); }
    T* take(VGDict::IntKeyType key) { return static_cast<T*>(this->takeInt(key)); }
    T* find(VGDict::IntKeyType key) const { return static_cast<T*>(this->self()->lookInt(key, nullptr, VGDict::Find)); }
    T* operator[](VGDict::IntKeyType key) const { return find(key); }
};

/// Walks the items of a VIntDict in table order; currentKey() is the key of the current item.
template <typename T>
class VIntDictIterator : public VTypedDictIterator<T> {
public:
    explicit VIntDictIterator(const VIntDict<T>& dict) : VTypedDictIterator<T>(dict) {}

    VGDict::IntKeyType currentKey() const { return this->currentKeyInt(); }
};

#endif
