#ifndef VPOOLED_H
#define VPOOLED_H

/// V_POOLED: said inside a class, gives its objects blocks from a pool of their own, for objects made and dropped
/// by the hundred thousand; objects of a subclass of another size come from the heap. Every form of new and delete
/// stays usable, the nothrow form (null when memory runs out) and placement new among them, as a class's own
/// operator new would otherwise hide the global ones.
///
///     class Row {
///     public:
///         V_POOLED
///         ...
///     };
///     Row* row = new (std::nothrow) Row;

#include <cstddef>
#include <new>

#define V_POOLED                                                                                                       \
    static void* operator new(std::size_t size);                                                                       \
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;                                       \
    static void* operator new(std::size_t, void* place) noexcept { return place; }                                     \
    static void operator delete(void* block) noexcept;                                                                 \
    static void operator delete(void* block, const std::nothrow_t&) noexcept { operator delete(block); }               \
    static void operator delete(void*, void*) noexcept {}

#endif
