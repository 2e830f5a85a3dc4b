#include "vpixmapcache_p.h"

#include <vcache.h>
#include <vevent.h>
#include <vobject.h>
#include <vpixmap.h>

#include "../application/vapplication_p.h"

namespace {

constexpr int CacheLimitBytes = 1024 * 1024;
constexpr uint CacheBuckets = 149;
constexpr int BusyIntervalMs = 30000;
constexpr int IdleIntervalMs = 10000;

} // namespace

// The cache and the timer that shrinks it while nothing new arrives.
class VPixmapCacheObject : public VObject, public VCache<VPixmap> {
    V_OBJECT(VPixmapCacheObject, VObject)
public:
    VPixmapCacheObject() : VObject(nullptr, "global pixmap cache"), VCache<VPixmap>(CacheLimitBytes, CacheBuckets, true)
    {
        setAutoDelete(true);
    }
    ~VPixmapCacheObject() override { VCache<VPixmap>::clear(); }

    /// Starts the shrinking timer after an insertion when none runs.
    void inserted()
    {
        if (m_timerId)
            return;
        m_timerId = startTimer(BusyIntervalMs);
        m_interval = m_timerId ? BusyIntervalMs : 0;
        m_shortInterval = false;
    }
    int interval() const { return m_interval; }

protected:
    void timerEvent(VTimerEvent*) override
    {
        const int max = maxCost();
        const bool idle = totalCost() == m_previousTotal;
        // Busy: drop at least the least recently used picture; idle: a quarter of what is there.
        setMaxCost(idle ? totalCost() * 3 / 4 : totalCost() - 1);
        setMaxCost(max);
        m_previousTotal = totalCost();
        if (count() == 0) {
            killTimer(m_timerId);
            m_timerId = 0;
            m_interval = 0;
        } else if (idle != m_shortInterval) {
            killTimer(m_timerId);
            m_interval = idle ? IdleIntervalMs : BusyIntervalMs;
            m_timerId = startTimer(m_interval);
            m_shortInterval = idle;
        }
    }

private:
    int m_timerId = 0;
    int m_previousTotal = 0;
    bool m_shortInterval = false;
    int m_interval = 0;
};

V_META_OBJECT(VPixmapCacheObject)

namespace {

VPixmapCacheObject* cache = nullptr;

void deleteCache()
{
    delete cache;
    cache = nullptr;
}

} // namespace

VPixmap* VPixmapCache::find(const VString& key) { return cache ? cache->find(key, true) : nullptr; }

bool VPixmapCache::insert(const VString& key, VPixmap* pixmap)
{
    if (!cache) {
        cache = new VPixmapCacheObject;
        velto_check_allocation(cache == nullptr, "kernel\\vpixmapcache", __LINE__);
        vAddPostRoutine(deleteCache);
    }
    // The cost is computed wide: a huge picture must not wrap into a small cost and be taken.
    const VInt64 c = cost(*pixmap);
    if (c > CacheLimitBytes)
        return false;
    if (!cache->insert(key, pixmap, int(c), 0))
        return false;
    cache->inserted();
    return true;
}

void VPixmapCache::clear()
{
    if (cache)
        cache->VCache<VPixmap>::clear();
}

int VPixmapCache::cacheLimit() { return CacheLimitBytes; }

VInt64 VPixmapCache::cost(const VPixmap& pixmap)
{
    return VInt64(pixmap.height()) * pixmap.depth() * pixmap.width() / 8;
}

VObject* velto_pixmap_cache_object() { return cache; }

int velto_pixmap_cache_total() { return cache ? cache->totalCost() : 0; }

int velto_pixmap_cache_interval() { return cache ? cache->interval() : 0; }
