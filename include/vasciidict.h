#ifndef VASCIIDICT_H
#define VASCIIDICT_H

#include <vgdict.h>

/// Hash table of pointers to \a T under zero-terminated 8-bit keys (see VGDict). With auto-delete on,
/// removed, replaced and cleared items are deleted as \a T. Inserting a null item warns and stores it.
template <typename T>
class VAsciiDict : public VGDict {
public:
    /// With \a copyKeys the dictionary keeps copies of the keys; otherwise they must outlive their entries.
    explicit VAsciiDict(uint size = 17, bool caseSensitive = true, bool copyKeys = true)
        : VGDict(size, AsciiKey, caseSensitive, copyKeys)
    {
    }
    VAsciiDict(const VAsciiDict& other) : VGDict(other) {}
    ~VAsciiDict() override { clear(); }
    VAsciiDict& operator=(const VAsciiDict& other)
    {
        VGDict::operator=(other);
        return *this;
    }

    uint count() const override { return VGDict::count(); }
    void clear() override { VGDict::clear(); }

    void insert(const char* key, const T* item) { lookAscii(key, toItem(item), Insert); }
    void replace(const char* key, const T* item) { lookAscii(key, toItem(item), Replace); }
    bool remove(const char* key) { return removeAscii(key); }
    T* take(const char* key) { return static_cast<T*>(takeAscii(key)); }
    T* find(const char* key) const { return static_cast<T*>(self()->lookAscii(key, nullptr, Find)); }
    T* operator[](const char* key) const { return find(key); }

protected:
    void deleteItem(Item item) override
    {
        if (m_autoDelete && item)
            delete static_cast<T*>(item);
    }

private:
    static Item toItem(const T* item) { return const_cast<T*>(item); }
    VGDict* self() const { return const_cast<VAsciiDict*>(this); }
};

template <typename T>
class VAsciiDictIterator : public VGDictIterator {
public:
    explicit VAsciiDictIterator(const VAsciiDict<T>& dict) : VGDictIterator(dict) {}

    T* toFirst() { return static_cast<T*>(VGDictIterator::toFirst()); }
    T* current() const { return static_cast<T*>(VGDictIterator::current()); }
    operator T*() const { return current(); }
    T* operator++() { return static_cast<T*>(VGDictIterator::operator++()); }
    const char* currentKey() const { return currentKeyAscii(); }
};

#endif
