// A pool of blocks of one size (see vblockpool_p.h).

#include "vblockpool_p.h"

#include <new>

namespace {

constexpr std::size_t SlabBytes = 64 * 1024;
// What leads a heap block: as much as keeps the block aligned as the heap aligns it, its last pointer null.
constexpr std::size_t HeapLead = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

static_assert(HeapLead >= sizeof(void*));

std::size_t inPointers(std::size_t bytes) { return (bytes + sizeof(void*) - 1) / sizeof(void*) * sizeof(void*); }

} // namespace

// A slab's blocks follow its header. Each block starts with the slab's address; a free block holds the next free
// one after that. Blocks past `carved` have never been handed out.
struct VBlockPool::Slab {
    Slab* prev;
    Slab* next;
    void* free;
    std::size_t used;
    std::size_t carved;

    char* block(std::size_t i, std::size_t stride)
    {
        return reinterpret_cast<char*>(this) + inPointers(sizeof(Slab)) + i * stride;
    }
};

VBlockPool::VBlockPool(std::size_t size)
    : m_size(size)
    , m_stride(sizeof(void*) + inPointers(size > 0 ? size : 1))
    , m_perSlab((SlabBytes - inPointers(sizeof(Slab))) / m_stride)
{}

VBlockPool::~VBlockPool()
{
    while (Slab* slab = m_room) {
        unlink(slab);
        ::operator delete(slab);
    }
}

VBlockPool::Slab* VBlockPool::newSlab(bool mayFail)
{
    Slab* slab = static_cast<Slab*>(mayFail ? ::operator new(SlabBytes, std::nothrow) : ::operator new(SlabBytes));
    if (!slab)
        return nullptr;
    slab->prev = slab->next = nullptr;
    slab->free = nullptr;
    slab->used = slab->carved = 0;
    link(slab);
    return slab;
}

void VBlockPool::link(Slab* slab)
{
    slab->prev = nullptr;
    slab->next = m_room;
    if (m_room)
        m_room->prev = slab;
    m_room = slab;
}

void VBlockPool::unlink(Slab* slab)
{
    if (slab->prev)
        slab->prev->next = slab->next;
    else
        m_room = slab->next;
    if (slab->next)
        slab->next->prev = slab->prev;
    slab->prev = slab->next = nullptr;
}

void* VBlockPool::allocate(std::size_t size) { return take(size, false); }

void* VBlockPool::tryAllocate(std::size_t size) noexcept { return take(size, true); }

void* VBlockPool::take(std::size_t size, bool mayFail)
{
    if (size != m_size) {
        // An object's size, far from the largest one.
        const std::size_t bytes = size + HeapLead;
        char* base = static_cast<char*>(mayFail ? ::operator new(bytes, std::nothrow) : ::operator new(bytes));
        if (!base)
            return nullptr;
        char* payload = base + HeapLead;
        *reinterpret_cast<Slab**>(payload - sizeof(void*)) = nullptr;
        return payload;
    }
    Slab* slab = m_room ? m_room : newSlab(mayFail);
    if (!slab)
        return nullptr;
    void* payload;
    if (slab->free) {
        payload = slab->free;
        slab->free = *static_cast<void**>(payload);
    } else {
        char* block = slab->block(slab->carved++, m_stride);
        *reinterpret_cast<Slab**>(block) = slab;
        payload = block + sizeof(void*);
    }
    ++slab->used;
    if (!slab->free && slab->carved == m_perSlab)
        unlink(slab);
    return payload;
}

void VBlockPool::release(void* payload) noexcept
{
    if (!payload)
        return;
    Slab* slab = *reinterpret_cast<Slab**>(static_cast<char*>(payload) - sizeof(void*));
    if (!slab) {
        ::operator delete(static_cast<char*>(payload) - HeapLead);
        return;
    }
    const bool full = !slab->free && slab->carved == m_perSlab;
    *static_cast<void**>(payload) = slab->free;
    slab->free = payload;
    --slab->used;
    if (full)
        link(slab);
    // An empty slab goes back unless it is the only one with room, which the next block would need again.
    if (slab->used == 0 && (slab != m_room || slab->next)) {
        unlink(slab);
        ::operator delete(slab);
    }
}
