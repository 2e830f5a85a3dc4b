// The least of the pixmap cache that painting needs: pictures under string keys within a cost limit, the least
// recently used dropped first. It does not shrink over time.

#include <vpixmap.h>
#include <vpixmapcache.h>
#include <vstring.h>

#include "../application/vapplication_p.h"

#include <list>
#include <memory>
#include <string>
#include <unordered_map>

namespace {

constexpr int CacheLimitBytes = 1024 * 1024;

struct Entry {
    std::u16string key;
    std::unique_ptr<VPixmap> pixmap;
    VInt64 cost;
};

struct Cache {
    std::list<Entry> entries; // most recently used first
    std::unordered_map<std::u16string, std::list<Entry>::iterator> index;
    VInt64 total = 0;
};

Cache* cache = nullptr;

std::u16string keyOf(const VString& key)
{
    return std::u16string(reinterpret_cast<const char16_t*>(key.unicode()), key.length());
}

void deleteCache()
{
    delete cache;
    cache = nullptr;
}

} // namespace

VPixmap* VPixmapCache::find(const VString& key)
{
    if (!cache)
        return nullptr;
    const auto found = cache->index.find(keyOf(key));
    if (found == cache->index.end())
        return nullptr;
    cache->entries.splice(cache->entries.begin(), cache->entries, found->second);
    return found->second->pixmap.get();
}

bool VPixmapCache::insert(const VString& key, VPixmap* pixmap)
{
    const VInt64 itemCost = cost(*pixmap);
    if (itemCost > CacheLimitBytes)
        return false;
    if (!cache) {
        cache = new Cache;
        V_CHECK_PTR(cache);
        vAddPostRoutine(deleteCache);
    }
    const std::u16string k = keyOf(key);
    if (const auto old = cache->index.find(k); old != cache->index.end()) {
        cache->total -= old->second->cost;
        cache->entries.erase(old->second);
        cache->index.erase(old);
    }
    while (!cache->entries.empty() && cache->total + itemCost > CacheLimitBytes) {
        cache->total -= cache->entries.back().cost;
        cache->index.erase(cache->entries.back().key);
        cache->entries.pop_back();
    }
    cache->entries.push_front(Entry{k, std::unique_ptr<VPixmap>(pixmap), itemCost});
    cache->index[k] = cache->entries.begin();
    cache->total += itemCost;
    return true;
}

void VPixmapCache::clear()
{
    if (!cache)
        return;
    cache->entries.clear();
    cache->index.clear();
    cache->total = 0;
}

int VPixmapCache::cacheLimit() { return CacheLimitBytes; }

VInt64 VPixmapCache::cost(const VPixmap& pixmap)
{
    // Wide, so that huge pictures are refused rather than counted wrong.
    return VInt64(pixmap.width()) * pixmap.height() * pixmap.depth() / 8;
}
