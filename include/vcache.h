#ifndef VCACHE_H
#define VCACHE_H

#include <vgcache.h>

/// Cost-limited cache of pointers to \a T under VString keys (see VGCache). With auto-delete on, evicted
/// and cleared items are deleted as \a T; a subclass may dispose of them otherwise through deleteItem().
template <typename T>
class VCache : public VGCache {
public:
    explicit VCache(int maxCost = 100, uint size = 17, bool caseSensitive = true)
        : VGCache(maxCost, size, VGDict::StringKey, caseSensitive, false)
    {}
    ~VCache() override { clear(); }

    uint count() const override { return VGCache::count(); }
    void clear() override { VGCache::clear(); }

    bool insert(const VString& key, const T* item, int cost = 1, int priority = 0)
    {
        return VGCache::insert(key, const_cast<T*>(item), cost, priority);
    }
    T* find(const VString& key, bool reference = true) { return static_cast<T*>(VGCache::find(key, reference)); }
    T* operator[](const VString& key) { return find(key); }

protected:
    void deleteItem(Item item) override
    {
        if (m_autoDelete && item)
            delete static_cast<T*>(item);
    }
};

#endif
