#ifndef VPIXMAPCACHE_H
#define VPIXMAPCACHE_H

/// VPixmapCache: the process-wide cache of pixmaps under string keys, for pictures that are expensive to make
/// and drawn often. It holds at most 1024 kilobytes of pictures, drops the least recently used ones first,
/// and shrinks over time while nothing new arrives.

#include <vglobal.h>

class VPixmap;
class VString;

class VPixmapCache {
public:
    /// The pixmap cached under \a key, or null; it stays the cache's.
    static VPixmap* find(const VString& key);
    /// Caches \a pixmap, which the cache then owns; false when it does not fit, and the caller keeps it.
    static bool insert(const VString& key, VPixmap* pixmap);
    /// Deletes every cached pixmap.
    static void clear();
    /// The size limit of the cache in bytes.
    static int cacheLimit();
    /// What \a pixmap costs in the cache: its size in bytes.
    static VInt64 cost(const VPixmap& pixmap);
};

#endif
