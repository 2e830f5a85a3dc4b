#ifndef VSTRING_P_H
#define VSTRING_P_H

// Record handling shared by the string's source files.

#include <vstring.h>

struct VStringPrivate {
    // The largest length a record can take: capacities double from 4 and must fit the 30-bit field.
    static constexpr uint MaxLength = 1u << 29;

    static VStringData* sharedNull();
    static VStringData* data(const VString& s) { return s.d; }
    static VString adopt(VStringData* d) { return VString(d); }

    /// A new record of \a length characters in a buffer of \a capacity; null (after reporting) when
    /// the memory cannot be had.
    static VStringData* newRecord(uint capacity, uint length, int line);
    static void release(VStringData* d);
    /// Replaces the record of \a s, releasing the old one.
    static void install(VString& s, VStringData* d);
    /// Reports a size that cannot be held, or failed allocation, as out of memory.
    static void outOfMemory(int line);
    /// The capacity the growth rule gives for \a n characters.
    static uint grownCapacity(uint n);
    /// Whether the growth rule lets \a d keep its buffer for \a n characters.
    static bool canReuse(const VStringData* d, uint n);
};

#endif
