#ifndef VGDICT_H
#define VGDICT_H

#include <vcollection.h>

#include <cstdint>
#include <vector>

class VString;
class VGDictIterator;

/// Untyped hash table of item pointers under keys of one kind: VString, zero-terminated 8-bit text,
/// integer or pointer. The bucket count is fixed at construction (there is no rehash). Inserting never
/// searches: an entry under a key already present hides the older one until it is removed. Iteration goes
/// bucket by bucket, each chain newest first.
class VGDict : public VCollection {
public:
    enum KeyKind { StringKey = 0, AsciiKey = 1, IntKey = 2, PtrKey = 3 };
    enum LookUp { Find = 0, Insert = 1, Replace = 2 };
    /// Integer keys are as wide as a pointer, so that window handles fit.
    using IntKeyType = std::intptr_t;

    /// A table of \a size buckets (0 gives one bucket). Case sensitivity applies to the two string
    /// kinds; \a copyKeys only to 8-bit keys, which are otherwise the caller's and must outlive the entry.
    VGDict(uint size, KeyKind kind, bool caseSensitive, bool copyKeys);
    /// Same size and flags; the entries in the same order, equal keys included.
    VGDict(const VGDict& other);
    ~VGDict() override;
    /// Replaces the entries with those of \a other, equal keys kept in order. Self-assignment changes nothing.
    VGDict& operator=(const VGDict& other);

    uint count() const override { return m_count; }
    uint size() const { return uint(m_buckets.size()); }
    bool isEmpty() const { return m_count == 0; }
    void clear() override;

    /// Find returns the item of the newest entry under the key (or null); Insert adds an entry and returns
    /// the stored item; Replace first removes the newest entry under the key, then inserts.
    Item lookString(const VString& key, Item item, LookUp op);
    Item lookAscii(const char* key, Item item, LookUp op);
    Item lookInt(IntKeyType key, Item item, LookUp op);
    Item lookPtr(void* key, Item item, LookUp op);

    /// Removes the newest entry under the key (holding \a item, when that is not null) and disposes of
    /// its item. False when there is none.
    bool removeString(const VString& key, Item item = nullptr);
    bool removeAscii(const char* key, Item item = nullptr);
    bool removeInt(IntKeyType key, Item item = nullptr);
    bool removePtr(void* key, Item item = nullptr);

    /// Unlinks the newest entry under the key and returns its item without disposing of it.
    Item takeString(const VString& key);
    Item takeAscii(const char* key);
    Item takeInt(IntKeyType key);
    Item takePtr(void* key);

    /// Stream hooks of derived dictionaries: the base reads a null item and writes nothing.
    virtual VDataStream& read(VDataStream& stream, Item& item);
    virtual VDataStream& write(VDataStream& stream, Item item) const;

private:
    friend class VGDictIterator;
    struct Entry;
    struct Key;

    uint bucketOf(const Key& key) const;
    bool matches(const Entry& entry, const Key& key) const;
    Item look(const Key& key, Item item, LookUp op);
    static constexpr uint NoBucket = ~0u;
    Entry* findEntry(const Key& key, Item item, Entry*** link, uint bucket = NoBucket) const;
    void unlinkEntry(Entry* entry, Entry** link);
    void freeEntry(Entry* entry, bool dispose);
    bool removeKey(const Key& key, Item item);
    Item takeKey(const Key& key);
    void copyEntries(const VGDict& other);
    void warnNullItem() const;

    std::vector<Entry*> m_buckets;
    uint m_count = 0;
    KeyKind m_kind;
    bool m_caseSensitive;
    bool m_copyKeys;
    std::vector<VGDictIterator*> m_iterators;
};

/// Iterator over a VGDict in bucket order that registers with the dictionary: it moves on when its entry
/// is removed, loses its entry on clear(), and answers null once the dictionary is destroyed.
class VGDictIterator {
public:
    explicit VGDictIterator(const VGDict& dict);
    VGDictIterator(const VGDictIterator& other);
    VGDictIterator& operator=(const VGDictIterator& other);
    ~VGDictIterator();

    VCollection::Item toFirst();
    VCollection::Item current() const;
    /// Steps to the next entry and returns its item (null past the end).
    VCollection::Item operator++();

    /// The key of the current entry, by the dictionary's kind; null (or 0) without a current entry.
    VString currentKeyString() const;
    const char* currentKeyAscii() const;
    VGDict::IntKeyType currentKeyInt() const;
    void* currentKeyPtr() const;

private:
    friend class VGDict;
    void attach(VGDict* dict);
    void detach();

    VGDict* m_dict = nullptr;
    VGDict::Entry* m_entry = nullptr;
    uint m_bucket = 0;
};

/// What the typed dictionaries share: items are pointers to \a T and are deleted as \a T.
template <typename T>
class VTypedDict : public VGDict {
public:
    uint count() const override { return VGDict::count(); }
    void clear() override { VGDict::clear(); }

protected:
    using VGDict::VGDict;
    VTypedDict(const VTypedDict& other) : VGDict(other) {}
    ~VTypedDict() override { clear(); }
    VTypedDict& operator=(const VTypedDict& other)
    {
        VGDict::operator=(other);
        return *this;
    }

    void deleteItem(Item item) override
    {
        if (m_autoDelete && item)
            delete static_cast<T*>(item);
    }
    static Item toItem(const T* item) { return const_cast<T*>(item); }
    VGDict* self() const { return const_cast<VTypedDict*>(this); }
};

/// What the typed dictionary iterators share.
template <typename T>
class VTypedDictIterator : public VGDictIterator {
public:
    explicit VTypedDictIterator(const VGDict& dict) : VGDictIterator(dict) {}

    T* toFirst() { return static_cast<T*>(VGDictIterator::toFirst()); }
    T* current() const { return static_cast<T*>(VGDictIterator::current()); }
    operator T*() const { return current(); }
    T* operator++() { return static_cast<T*>(VGDictIterator::operator++()); }
};

#endif
