#ifndef VASCIIDICT_H
#define VASCIIDICT_H

#include <vgdict.h>

/// Hash table of pointers to \a T under zero-terminated 8-bit keys (see VGDict). With auto-delete on,
/// removed, replaced and cleared items are deleted as \a T. Inserting a null item warns and stores it.
template <typename T>
class VAsciiDict : public VTypedDict<T> {
public:
    /// With \a copyKeys the dictionary keeps copies of the keys; otherwise they must outlive their entries.
    explicit VAsciiDict(uint size = 17, bool caseSensitive = true, bool copyKeys = true)
        : VTypedDict<T>(size, VGDict::AsciiKey, caseSensitive, copyKeys)
    {}
    VAsciiDict(const VAsciiDict& other) : VTypedDict<T>(other) {}
    VAsciiDict& operator=(const VAsciiDict& other)
    {
        VTypedDict<T>::operator=(other);
        return *this;
    }

    void insert(const char* key, const T* item) { this->lookAscii(key, this->toItem(item), VGDict::Insert); }
    void replace(const char* key, const T* item) { this->lookAscii(key, this->toItem(item), VGDict::Replace); }
    bool remove(const char* key) { return this->removeAscii(key); }
    T* take(const char* key) { return static_cast<T*>(this->takeAscii(key)); }
    T* find(const char* key) const { return static_cast<T*>(this->self()->lookAscii(key, nullptr, VGDict::Find)); }
    T* operator[](const char* key) const { return find(key); }
};

/// Walks the items of a VAsciiDict in table order; currentKey() is the key of the current item.
template <typename T>
class VAsciiDictIterator : public VTypedDictIterator<T> {
public:
    explicit VAsciiDictIterator(const VAsciiDict<T>& dict) : VTypedDictIterator<T>(dict) {}

    const char* currentKey() const { return this->currentKeyAscii(); }
};

#endif
