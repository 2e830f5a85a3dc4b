// The test programs' operator new and delete. Each block carries a header and a guard zone behind it;
// a freed block is filled with a poison byte and held back in a quarantine for a while before it goes
// back to the C library, so that reads through a stale pointer see garbage (pointers read from it are
// not canonical and fault) and writes to it are found when it leaves the quarantine. A broken block
// traps at once, and the test program's crash report names the test case.

#include "vtest.h"
#include "vtest_p.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Funnels the forms of operator new into allocate and those of delete into deallocate, which
// differ only in the Kind and in whether a failure may be returned. A block from malloc holds
// padding, a Header, the user's bytes and the guard, in that order, so deallocate finds the Header
// directly before the pointer whatever the alignment. Deleted blocks enter a ring shared by all
// threads under one spin lock and leave it oldest first. FailingAllocations makes the nothrow
// forms run dry on purpose.
constexpr std::uint64_t LiveMagic = 0x5645'4c54'4f4c'4956;
constexpr std::uint64_t FreedMagic = 0x5645'4c54'4f44'4544;
constexpr unsigned char FreshByte = 0xcd;  // new memory: reads of it before a write stand out
constexpr unsigned char PoisonByte = 0xdd; // freed memory
constexpr unsigned char GuardByte = 0xfd;  // behind every block
constexpr std::size_t GuardSize = 16;
constexpr std::size_t QuarantineSlots = 16384;
constexpr std::size_t QuarantineBytes = std::size_t(16) << 20;

// Kept in the header so that deallocate can tell a delete that does not match its new.
enum class Kind : std::uint32_t { Single = 1, Array = 2 };

struct alignas(16) Header {
    std::uint64_t magic;
    std::size_t size;
    void* base;
    Kind kind;
    std::uint32_t align;
};

struct Quarantine {
    Header* blocks[QuarantineSlots];
    std::size_t head = 0;
    std::size_t count = 0;
    std::size_t bytes = 0;
};

// Plain data with a constant initialiser: usable by allocations made before any constructor ran.
constinit Quarantine quarantine{};
// Guards the quarantine. It is not recursive: a function called with the lock held would spin
// forever if it made another Locker.
constinit std::atomic_flag lock = ATOMIC_FLAG_INIT;

// How many vtest::FailingAllocations are alive, and how many allocations they still let through.
constinit std::atomic<int> failingScopes{0};
constinit std::atomic<int> grantedAllocations{0};

struct Locker {
    Locker()
    {
        while (lock.test_and_set(std::memory_order_acquire)) {}
    }
    ~Locker() { lock.clear(std::memory_order_release); }
};

// Takes a null header where none can be believed or none exists yet, and then prints size 0 and a
// null address. The trap ends the program without running destructors.
[[noreturn]] void heapFault(const char* what, const Header* header)
{
    std::fprintf(stderr, "heap check: %s (block of %zu bytes at %p)\n", what, header ? header->size : 0,
                 header ? static_cast<const void*>(header + 1) : nullptr);
    std::fflush(stderr);
    __builtin_trap();
}

unsigned char* userData(Header* header) { return reinterpret_cast<unsigned char*>(header + 1); }

bool allBytes(const unsigned char* p, std::size_t n, unsigned char value)
{
    for (std::size_t i = 0; i < n; ++i) {
        if (p[i] != value)
            return false;
    }
    return true;
}

void checkGuard(Header* header)
{
    if (!allBytes(userData(header) + header->size, GuardSize, GuardByte))
        heapFault("write past the end of a block", header);
}

void checkPoison(Header* header)
{
    if (!allBytes(userData(header), header->size, PoisonByte))
        heapFault("write to a block after it was deleted", header);
}

void release(Header* header)
{
    checkPoison(header);
    checkGuard(header);
    std::free(header->base);
}

// The block held back longest goes back to the C library. The caller holds the lock.
void releaseOldest()
{
    // The head is the next slot to fill, so the oldest block lies count slots behind it. Adding
    // QuarantineSlots first keeps the unsigned difference from wrapping: head 2 and count 5 give
    // slot 16381.
    const std::size_t oldest = (quarantine.head + QuarantineSlots - quarantine.count) % QuarantineSlots;
    Header* old = quarantine.blocks[oldest];
    --quarantine.count;
    quarantine.bytes -= old->size;
    release(old);
}

void* allocate(std::size_t size, std::size_t align, Kind kind, bool mayFail)
{
    // Only nothrow allocations use up the grant, and only while a scope is alive. With 2 granted,
    // fetch_sub returns 2, then 1, and both pass; the third gets 0 and fails. The store then puts
    // the counter back to 0, so that repeated failures do not drive it ever lower.
    if (mayFail && failingScopes.load(std::memory_order_relaxed) > 0 &&
        grantedAllocations.fetch_sub(1, std::memory_order_relaxed) <= 0) {
        grantedAllocations.store(0, std::memory_order_relaxed);
        return nullptr;
    }
    // The ordinary forms pass 0, which would turn the rounding mask below into zero. At least 16
    // also keeps the Header in front of the user's bytes aligned.
    if (align < alignof(Header))
        align = alignof(Header);
    const std::size_t total = sizeof(Header) + align + size + GuardSize;
    // An unsigned sum that wrapped is smaller than its parts.
    if (size > total) {
        if (mayFail)
            return nullptr;
        heapFault("allocation size overflows", nullptr);
    }
    void* base = std::malloc(total);
    if (!base) {
        if (mayFail)
            return nullptr;
        heapFault("out of memory", nullptr);
    }
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(base) + sizeof(Header);
    // Rounds up to the alignment, with room for the Header kept in front. For a base of 0x1008 and
    // an alignment of 16, first is 0x1028, the user's bytes start at 0x1030 and the 32-byte Header
    // at 0x1010. The extra align bytes in total cover this shift.
    const std::uintptr_t user = (first + align - 1) & ~std::uintptr_t(align - 1);
    Header* header = reinterpret_cast<Header*>(user) - 1;
    header->magic = LiveMagic;
    header->size = size;
    header->base = base;
    header->kind = kind;
    header->align = std::uint32_t(align);
    std::memset(userData(header), FreshByte, size);
    std::memset(userData(header) + size, GuardByte, GuardSize);
    return userData(header);
}

void deallocate(void* p, Kind kind)
{
    if (!p)
        return;
    Header* header = static_cast<Header*>(p) - 1;
    // Asked before the live check, so that a second delete of a block still held back gets its own
    // message.
    if (header->magic == FreedMagic)
        heapFault("block deleted twice", header);
    if (header->magic != LiveMagic)
        heapFault("delete of a pointer that new did not give, or a write before the start of a block", nullptr);
    if (header->kind != kind)
        heapFault(kind == Kind::Array ? "delete[] of a block made by new" : "delete of a block made by new[]", header);
    checkGuard(header);
    header->magic = FreedMagic;
    std::memset(p, PoisonByte, header->size);

    const Locker locker;
    // Makes room by slots and by bytes. A block larger than QuarantineBytes empties the ring and
    // is still held back, until the next delete pushes it out.
    while (quarantine.count == QuarantineSlots ||
           (quarantine.count && quarantine.bytes + header->size > QuarantineBytes)) {
        releaseOldest();
    }
    quarantine.blocks[quarantine.head] = header;
    quarantine.head = (quarantine.head + 1) % QuarantineSlots;
    ++quarantine.count;
    quarantine.bytes += header->size;
}

} // namespace

// A nested scope replaces the grant of the outer one, and its end does not bring the old number
// back.
vtest::FailingAllocations::FailingAllocations(int granted)
{
    grantedAllocations.store(granted, std::memory_order_relaxed);
    failingScopes.fetch_add(1, std::memory_order_relaxed);
}

vtest::FailingAllocations::~FailingAllocations()
{
    if (failingScopes.fetch_sub(1, std::memory_order_relaxed) == 1)
        grantedAllocations.store(0, std::memory_order_relaxed);
}

void vtest::releaseHeldBackMemory()
{
    const Locker locker;
    while (quarantine.count) {
        releaseOldest();
    }
}

// Walks from the newest block to the oldest and leaves them all in the quarantine, unlike
// releaseHeldBackMemory.
void vtest::checkHeldBackMemory()
{
    const Locker locker;
    for (std::size_t i = 0; i < quarantine.count; ++i) {
        Header* header = quarantine.blocks[(quarantine.head + QuarantineSlots - 1 - i) % QuarantineSlots];
        checkPoison(header);
        checkGuard(header);
    }
}

void* operator new(std::size_t size) { return allocate(size, 0, Kind::Single, false); }
void* operator new[](std::size_t size) { return allocate(size, 0, Kind::Array, false); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size, 0, Kind::Single, true); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size, 0, Kind::Array, true); }
void* operator new(std::size_t size, std::align_val_t align)
{
    return allocate(size, std::size_t(align), Kind::Single, false);
}
void* operator new[](std::size_t size, std::align_val_t align)
{
    return allocate(size, std::size_t(align), Kind::Array, false);
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept
{
    return allocate(size, std::size_t(align), Kind::Single, true);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept
{
    return allocate(size, std::size_t(align), Kind::Array, true);
}

void operator delete(void* p) noexcept { deallocate(p, Kind::Single); }
void operator delete[](void* p) noexcept { deallocate(p, Kind::Array); }
void operator delete(void* p, std::size_t) noexcept { deallocate(p, Kind::Single); }
void operator delete[](void* p, std::size_t) noexcept { deallocate(p, Kind::Array); }
void operator delete(void* p, const std::nothrow_t&) noexcept { deallocate(p, Kind::Single); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { deallocate(p, Kind::Array); }
void operator delete(void* p, std::align_val_t) noexcept { deallocate(p, Kind::Single); }
void operator delete[](void* p, std::align_val_t) noexcept { deallocate(p, Kind::Array); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { deallocate(p, Kind::Single); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { deallocate(p, Kind::Array); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { deallocate(p, Kind::Single); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { deallocate(p, Kind::Array); }
