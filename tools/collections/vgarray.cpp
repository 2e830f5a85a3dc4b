/*
 * Byte arrays that share a counted block holding the bytes, their size and the storage behind
 * them. Copying and assign() only add a reference, while duplicate() gives the array bytes of its
 * own. resize() changes the block in place, so arrays that share it see the change unless they
 * were separated first. Bytes come from malloc because resize() uses realloc, and releaseBlock()
 * frees them with the last reference.
 */
#include <vgarray.h>

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr const char* SourceName = "tools\\vgarray";

// Allocates and fills a copy of \a length bytes; null (after the out-of-memory report) on failure.
char* copyBytes(const char* source, uint length)
{
    // The length must not be 0, for which malloc may return null and look like a failure; callers
    // test for that.
    char* bytes = static_cast<char*>(std::malloc(length));
    if (!bytes) {
        velto_check_allocation(true, SourceName, __LINE__);
        return nullptr;
    }
    std::memcpy(bytes, source, length);
    return bytes;
}

} // namespace

VGArray::VGArray() : m_shared(newData()) { velto_check_allocation(m_shared == nullptr, SourceName, __LINE__); }

VGArray::VGArray(int size) : m_shared(newData())
{
    velto_check_allocation(m_shared == nullptr, SourceName, __LINE__);
    if (size < 0) {
        vWarning("VGArray: Cannot allocate array with negative length");
        return;
    }
    if (size == 0 || !m_shared)
        return;
    m_shared->data = static_cast<char*>(std::malloc(uint(size)));
    if (!m_shared->data) {
        velto_check_allocation(true, SourceName, __LINE__);
        return;
    }
    // Set only once the bytes exist, so a failed allocation leaves an array of size 0.
    m_shared->size = uint(size);
    m_shared->storage = uint(size);
}

VGArray::VGArray(const VGArray& other) : m_shared(other.m_shared)
{
    if (m_shared)
        ++m_shared->count;
}

VGArray::~VGArray() { releaseBlock(); }

// Gives up this array's reference and leaves it without a block, so a new one must be set before
// the block is used again.
void VGArray::releaseBlock()
{
    if (!m_shared)
        return;
    if (--m_shared->count == 0) {
        std::free(m_shared->data);
        deleteData(m_shared);
    }
    m_shared = nullptr;
}

// A new block counts as referenced once, by the array that stores it; callers add no reference
// themselves.
VGArray::Data* VGArray::newData() { return new (std::nothrow) Data; }

void VGArray::deleteData(Data* block) { delete block; }

VGArray& VGArray::assign(const VGArray& other)
{
    // Taking the new reference first keeps self-assignment from freeing the block.
    Data* incoming = other.m_shared;
    if (incoming)
        ++incoming->count;
    releaseBlock();
    m_shared = incoming;
    return *this;
}

VGArray& VGArray::duplicate(const VGArray& other)
{
    Data* source = other.m_shared;
    if (source && source == m_shared) {
        // Both arrays point at one block with a single reference, so they are the same array and
        // its bytes are already its own.
        if (m_shared->count == 1)
            return *this;
        Data* fresh = newData();
        if (!fresh) {
            velto_check_allocation(true, SourceName, __LINE__);
            return *this;
        }
        if (source->size > 0) {
            fresh->data = copyBytes(source->data, source->size);
            if (!fresh->data) {
                deleteData(fresh);
                return *this;
            }
            fresh->size = source->size;
            fresh->storage = source->size;
        }
        // The count was above 1, so it cannot reach 0 here and the other sharers keep the block.
        --m_shared->count;
        m_shared = fresh;
        return *this;
    }
    return duplicate(source ? source->data : nullptr, source ? source->size : 0);
}

VGArray& VGArray::duplicate(const char* bytes, uint length)
{
    if (!bytes || length == 0) {
        bytes = nullptr;
        length = 0;
    }
    // A sole owner of the right size keeps its buffer. The source may overlap it, hence memmove.
    if (m_shared && m_shared->count == 1 && m_shared->size == length) {
        if (length > 0)
            std::memmove(m_shared->data, bytes, length);
        return *this;
    }
    // The new bytes are complete before anything is given up, so the source may live in our own block.
    char* fresh = nullptr;
    if (length > 0) {
        fresh = copyBytes(bytes, length);
        if (!fresh)
            return *this;
    }
    // A shared block stays with its other owners and this array moves to a new one; a sole owner
    // keeps the block and swaps only the bytes.
    if (!m_shared || m_shared->count > 1) {
        Data* block = newData();
        if (!block) {
            velto_check_allocation(true, SourceName, __LINE__);
            std::free(fresh);
            return *this;
        }
        if (m_shared)
            --m_shared->count;
        m_shared = block;
    } else {
        std::free(m_shared->data);
    }
    m_shared->data = fresh;
    m_shared->size = length;
    m_shared->storage = length;
    return *this;
}

bool VGArray::resize(uint size)
{
    if (!m_shared) {
        m_shared = newData();
        if (!m_shared) {
            velto_check_allocation(true, SourceName, __LINE__);
            return false;
        }
    }
    if (size == m_shared->size)
        return true;
    if (size == 0) {
        // Not left to realloc, whose result for size 0 may be null. A shared array gets an empty
        // block of its own here, and the sharers keep their bytes.
        duplicate(nullptr, 0);
        return true;
    }
    // On failure realloc leaves the old bytes valid, so the block is updated only after the test.
    // Bytes gained by growing are not set.
    char* bytes = static_cast<char*>(std::realloc(m_shared->data, size));
    if (!bytes) {
        velto_check_allocation(true, SourceName, __LINE__);
        return false;
    }
    m_shared->data = bytes;
    m_shared->size = size;
    m_shared->storage = size;
    return true;
}

// The array borrows the bytes without copying them. resetRawData() with the same pointer and
// length must come before the array is resized or dropped, as both would hand the borrowed bytes
// to the heap.
VGArray& VGArray::setRawData(const char* bytes, uint length)
{
    // Frees the array's own bytes, or leaves a shared block to its other owners, before the
    // pointer is replaced.
    duplicate(nullptr, 0);
    if (m_shared) {
        m_shared->data = const_cast<char*>(bytes);
        m_shared->size = bytes ? length : 0;
        m_shared->storage = m_shared->size;
    }
    return *this;
}

void VGArray::resetRawData(const char* bytes, uint length)
{
    if (!m_shared || bytes != m_shared->data || length != m_shared->size) {
        vWarning("VGArray::resetRawData: Inconsistent arguments");
        return;
    }
    // Forgets the borrowed bytes without freeing them; they remain the lender's.
    m_shared->data = nullptr;
    m_shared->size = 0;
    m_shared->storage = 0;
}

// Only the size changes, so an array can shrink and grow again without reallocation: with storage
// 100, asking for 40 and then 200 gives 40 and then 100.
void VGArray::setSizeInStorage(uint size)
{
    // Never beyond the storage, whatever the caller believes.
    if (m_shared)
        m_shared->size = vMin(size, m_shared->storage);
}

void VGArray::warnIndexOutOfRange(VUInt64 offset) const
{
    // %d reads an int, so the 64-bit offset has to be converted first.
    vWarning("VGArray::at: Absolute index %d out of range", int(offset));
}
