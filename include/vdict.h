#ifndef VDICT_H
#define VDICT_H

#include <vgdict.h>
#include <vstring.h>

/// Hash table of pointers to \a T under VString keys (see VGDict). With auto-delete on, removed, replaced
/// and cleared items are deleted as \a T. Inserting a null item warns and stores it all the same.
template <typename T>
class VDict : public VTypedDict<T> {
public:
    explicit VDict(uint size = 17, bool caseSensitive = true)
        : VTypedDict<T>(size, VGDict::StringKey, caseSensitive, false)
    {}
    VDict(const VDict& other) : VTypedDict<T>(other) {}
    VDict& operator=(const VDict& other)
    {
        VTypedDict<T>::operator=(other);
        return *this;
    }

    void insert(const VString& key, const T* item) { this->lookString(key, this->toItem(item), VGDict::Insert); }
    void replace(const VString& key, const T* item) { this->lookString(key, this->toItem(item), VGDict::Replace); }
    bool remove(const VString& key) { return this->removeString(key); }
    T* take(const VString& key) { return static_cast<T*>(this->takeString(key)); }
    T* find(const VString& key) const { return static_cast<T*>(this->self()->lookString(key, nullptr, VGDict::Find)); }
    T* operator[](const VString& key) const { return find(key); }
};

/// Walks the items of a VDict in table order; currentKey() is the key of the current item.
template <typename T>
class VDictIterator : public VTypedDictIterator<T> {
public:
    explicit VDictIterator(const VDict<T>& dict) : VTypedDictIterator<T>(dict) {}

    VString currentKey() const { return this->currentKeyString(); }
};

#endif
