#ifndef VGCACHE_H
#define VGCACHE_H

#include <vgdict.h>

class VGList;

/// Untyped cache of items under keys, kept below a maximum total cost. Each item has a cost and a
/// priority; when an insertion would pass the maximum, the least recently used items are evicted, but
/// only while their priority does not exceed the new item's. Finding with \a reference marks an item as
/// recently used. Insertion and look-up take VString keys.
class VGCache : public VCollection {
public:
    /// \a size is the bucket count of the key index. Keys are VStrings: \a kind must be VGDict::StringKey,
    /// and \a copyKeys (which concerns 8-bit keys) has no effect.
    VGCache(int maxCost, uint size, VGDict::KeyKind kind, bool caseSensitive, bool copyKeys);
    ~VGCache() override;

    uint count() const override;
    /// Disposes of every item, most recently used first.
    void clear() override;

    /// Stores \a item under \a key with a cost and a priority (clamped to 16 bits); false, storing nothing,
    /// when no room can be made (the caller keeps the item). An older entry under the key stays, hidden.
    bool insert(const VString& key, Item item, int cost, int priority);
    /// The newest item under \a key, or null; with \a reference it becomes the most recently used.
    Item find(const VString& key, bool reference = true);

    int maxCost() const { return m_maxCost; }
    int totalCost() const { return m_totalCost; }
    /// Lowers or raises the maximum, evicting least recently used items of any priority to fit; when
    /// that is not possible nothing changes.
    void setMaxCost(int maxCost);

    /// One cached item with its key, cost and priorities; private to the cache.
    struct Entry;

private:
    VGCache(const VGCache&) = delete;
    VGCache& operator=(const VGCache&) = delete;

    bool makeRoomFor(VInt64 amount, int priority);
    void evict(Entry* entry);

    VGList* m_recency;
    VGDict* m_index;
    int m_maxCost;
    int m_totalCost = 0;
};

#endif
