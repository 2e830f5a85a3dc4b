#ifndef VPIXMAPCACHE_P_H
#define VPIXMAPCACHE_P_H

#include <vpixmapcache.h>

class VObject;

/// Test seam: the cache's object, which shrinks the cache on its timer; null before the first insertion.
VObject* velto_pixmap_cache_object();
/// Test seam: the total cost of the cached pixmaps.
int velto_pixmap_cache_total();
/// Test seam: the interval of the cache's timer in milliseconds, or 0 when none runs.
int velto_pixmap_cache_interval();

#endif
