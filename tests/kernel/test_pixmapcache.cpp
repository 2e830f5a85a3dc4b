/*
 * Drives the shared pixmap cache through inserts, lookups and hand-made timer ticks, and checks
 * its cost accounting, its size limit and how it empties when left alone. The ticks go straight to
 * the cache object's event handler, so the test waits for no real time. The steps build on each
 * other: totals measured early are the base of later comparisons.
 */
#include <doctest.h>
#include <vevent.h>
#include <vobject.h>
#include <vpixmap.h>
#include <vpixmapcache.h>

#include "paint/vpixmapcache_p.h"
#include "paintsurface.h"
#include "vtest.h"

namespace {

void tick()
{
    VTimerEvent event(1);
    velto_pixmap_cache_object()->event(&event);
}

} // namespace

TEST_CASE("the pixmap cache holds a megabyte of pictures and shrinks while left alone")
{
    const PaintSystem system;
    CHECK(VPixmapCache::find("nothing") == nullptr);
    // One bit per pixel: 32 * 32 / 8 = 128 bytes.
    CHECK(VPixmapCache::cost(VPixmap(32, 32, 1)) == 128);
    CHECK(VPixmapCache::cost(VPixmap(32, 32)) == 32 * 32 * VPixmap::defaultDepth() / 8);

    auto* big = new VPixmap(600, 600, 1);
    CHECK(VPixmapCache::insert("big", big));
    CHECK(VPixmapCache::find("big") == big);

    // At depth 32 the side is 80000 / 32 / 100 = 25.
    const int depth = VPixmap::defaultDepth();
    // Pictures of 10000 bytes each.
    const int side = 10000 * 8 / depth / 100;
    auto* oversized = new VPixmap(1024, 1024);
    CHECK_FALSE(VPixmapCache::insert("oversized", oversized));
    // A refused picture still belongs to the caller; accepted ones are left to the cache.
    delete oversized;

    VPixmapCache::clear();
    CHECK(VPixmapCache::find("big") == nullptr);
    for (int i = 0; i < 10; ++i)
        CHECK(VPixmapCache::insert(VString::number(i), new VPixmap(100, side)));
    const int total = velto_pixmap_cache_total();
    CHECK(total == 10 * int(VPixmapCache::cost(VPixmap(100, side))));

    // A tick after a burst drops at least the least recently used picture.
    VPixmapCache::find("0");
    tick();
    CHECK(velto_pixmap_cache_total() < total);
    CHECK(VPixmapCache::find("0") != nullptr);
    CHECK(VPixmapCache::find("1") == nullptr);

    // Left alone, it keeps three quarters at most at each tick, until it is empty.
    const int settled = velto_pixmap_cache_total();
    tick();
    CHECK(velto_pixmap_cache_total() <= settled * 3 / 4);
    CHECK(velto_pixmap_cache_interval() == 10000);
    for (int i = 0; i < 30 && velto_pixmap_cache_total() > 0; ++i)
        tick();
    CHECK(velto_pixmap_cache_total() == 0);
    CHECK(velto_pixmap_cache_interval() == 0);
}
