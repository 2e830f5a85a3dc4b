#ifndef VBLOCKPOOL_P_H
#define VBLOCKPOOL_P_H

// Blocks of one size for objects that are made and dropped by the hundred thousand (the items of a list). The
// system heap spends 150 ns or more on each small block under Wine, more than the rest of making a list item; a
// pool carves its blocks from 64 KB slabs, each block led by a pointer to its slab, and gives a slab back once
// its last block comes back (but for one, kept for the next block asked for). A block of another size comes from
// the heap, led by a null pointer, so that a block goes back without its size. Not for use from several threads.

#include <cstddef>
#include <new>

class VBlockPool {
public:
    /// Blocks of \a size bytes, aligned as a pointer is: for objects that need no stricter alignment. A pool of
    /// size 0 hands every block to the heap.
    explicit VBlockPool(std::size_t size);
    /// Gives back the slabs that have room; every block must be back by then.
    ~VBlockPool();
    VBlockPool(const VBlockPool&) = delete;
    VBlockPool& operator=(const VBlockPool&) = delete;

    /// A block of \a size bytes, out of memory reported as operator new reports it: from the pool when the size
    /// is the pool's, else from the heap (for a class's own operator new, which its subclasses inherit).
    void* allocate(std::size_t size);
    /// The same, but null when memory runs out.
    void* tryAllocate(std::size_t size) noexcept;
    /// Gives back a block that allocate() or tryAllocate() returned; nothing for null.
    void release(void* block) noexcept;

private:
    struct Slab;
    void* take(std::size_t size, bool mayFail);
    Slab* newSlab(bool mayFail);
    void link(Slab* slab);
    void unlink(Slab* slab);

    std::size_t m_size;
    std::size_t m_stride;   // a block with its slab pointer, in whole pointers
    std::size_t m_perSlab;  // blocks in one slab
    Slab* m_room = nullptr; // the slabs that have a free block, the last one to get one first
};

/// The pool for objects of type \a T, made when first asked for and never destroyed: objects may outlive every
/// static one. In a checked build it hands every block to the heap, whose checks (the test programs' guard
/// zones, poison and quarantine) then see a stale pointer to such an object too.
template <typename T>
VBlockPool& velto_pool_of()
{
    static_assert(alignof(T) <= alignof(void*));
#ifdef VELTO_CHECKED
    constexpr std::size_t pooled = 0; // no object's size
#else
    constexpr std::size_t pooled = sizeof(T);
#endif
    static VBlockPool* const pool = new VBlockPool(pooled);
    return *pool;
}

/// The members that V_POOLED declares in \a Class, in the class's own source file.
#define V_POOLED_MEMBERS(Class)                                                                                        \
    void* Class::operator new(std::size_t size) { return velto_pool_of<Class>().allocate(size); }                      \
    void* Class::operator new(std::size_t size, const std::nothrow_t&) noexcept                                        \
    {                                                                                                                  \
        return velto_pool_of<Class>().tryAllocate(size);                                                               \
    }                                                                                                                  \
    void Class::operator delete(void* block) noexcept { velto_pool_of<Class>().release(block); }

#endif
