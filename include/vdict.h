#ifndef VDICT_H
#define VDICT_H

#include <vgdict.h>
#include <vstring.h>

/// Hash table of pointers to \a T under VString keys (see VGDict). With auto-delete on, removed, replaced
/// and cleared items are deleted as \a T. Inserting a null item warns and stores it all the same.
template <typename T>
class VDict : public VGDict {
public:
    explicit VDict(uint size = 17, bool caseSensitive = true) : VGDict(size, StringKey, caseSensitive, false) {}
    VDict(const VDict& other) : VGDict(other) {}
    ~VDict() override { clear(); }
    VDict& operator=(const VDict& other)
    {
        VGDict::operator=(other);
        return *this;
    }

    uint count() const override { return VGDict::count(); }
    void clear() override { VGDict::clear(); }

    void insert(const VString& key, const T* item) { lookString(key, toItem(item), Insert); }
    void replace(const VString& key, const T* item) { lookString(key, toItem(item), Replace); }
    bool remove(const VString& key) { return removeString(key); }
    T* take(const VString& key) { return static_cast<T*>(takeString(key)); }
    T* find(const VString& key) const { return static_cast<T*>(self()->lookString(key, nullptr, Find)); }
    T* operator[](const VString& key) const { return find(key); }

protected:
    void deleteItem(Item item) override
    {
        if (m_autoDelete && item)
            delete static_cast<T*>(item);
    }

private:
    static Item toItem(const T* item) { return const_cast<T*>(item); }
    VGDict* self() const { return const_cast<VDict*>(this); }
};

template <typename T>
class VDictIterator : public VGDictIterator {
public:
    explicit VDictIterator(const VDict<T>& dict) : VGDictIterator(dict) {}

    T* toFirst() { return static_cast<T*>(VGDictIterator::toFirst()); }
    T* current() const { return static_cast<T*>(VGDictIterator::current()); }
    operator T*() const { return current(); }
    T* operator++() { return static_cast<T*>(VGDictIterator::operator++()); }
    VString currentKey() const { return currentKeyString(); }
};

#endif
