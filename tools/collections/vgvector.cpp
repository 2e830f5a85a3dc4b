/*
 * Implements an array of item pointers in which null marks an empty slot and the length changes
 * only through resize() and clear(). m_count holds the number of filled slots, so each path that
 * fills or empties one adjusts it. Slots are emptied before deleteItem() runs, so the vector never
 * shows an item that is being disposed of; take() hands the item to the caller instead.
 */
#include <vgvector.h>

#include <cstdlib>

namespace {

constexpr const char* SourceName = "tools\\vgvector";

} // namespace

VGVector::VGVector(uint size) { resize(size); }

VGVector::~VGVector() { clear(); }

void VGVector::clear()
{
    if (!m_slots)
        return;
    Item* slots = m_slots;
    const uint size = m_size;
    m_slots = nullptr;
    m_size = 0;
    m_count = 0;
    for (uint i = 0; i < size; ++i) {
        if (slots[i])
            deleteItem(slots[i]);
    }
    std::free(slots);
}

// A null item just empties the slot. The result is false if index is outside the vector or
// newItem() yields null, and in the second case the old item is already gone.
bool VGVector::insert(uint index, Item item)
{
    if (index >= m_size) {
        vWarning("VGVector::insert: Index %d out of range", int(index));
        return false;
    }
    Item& slot = m_slots[index];
    if (slot) {
        Item old = slot;
        slot = nullptr;
        --m_count;
        // Storing the item that is already there again must not dispose of it.
        if (old != item)
            deleteItem(old);
    }
    if (!item)
        return true;
    slot = newItem(item);
    if (!slot)
        return false;
    ++m_count;
    return true;
}

bool VGVector::remove(uint index)
{
    if (index >= m_size) {
        vWarning("VGVector::remove: Index %d out of range", int(index));
        return false;
    }
    if (Item old = m_slots[index]) {
        m_slots[index] = nullptr;
        --m_count;
        deleteItem(old);
    }
    return true;
}

VCollection::Item VGVector::take(uint index)
{
    if (index >= m_size) {
        warnIndexOutOfRange(index);
        return nullptr;
    }
    Item item = m_slots[index];
    if (item) {
        m_slots[index] = nullptr;
        --m_count;
    }
    return item;
}

VCollection::Item VGVector::at(uint index) const
{
    if (index >= m_size) {
        warnIndexOutOfRange(index);
        return nullptr;
    }
    return m_slots[index];
}

bool VGVector::resize(uint size)
{
    if (size == m_size)
        return true;
    if (m_slots) {
        // Items in the cut slots are disposed of first, since their pointers would be lost with
        // the end of the array.
        for (uint i = size; i < m_size; ++i) {
            if (Item old = m_slots[i]) {
                m_slots[i] = nullptr;
                --m_count;
                deleteItem(old);
            }
        }
        if (size == 0) {
            std::free(m_slots);
            m_slots = nullptr;
            m_size = 0;
            m_count = 0;
            return true;
        }
    }
    const VUInt64 bytes = VUInt64(size) * sizeof(Item);
    // The byte count is formed in 64 bits and capped: with 8-byte pointers, 536870911 slots are
    // still tried and 536870912 are refused. A failed realloc() leaves the old block valid.
    Item* slots = bytes <= 0xffffffffu ? static_cast<Item*>(std::realloc(m_slots, bytes)) : nullptr;
    if (!slots) {
        velto_check_allocation(true, SourceName, __LINE__);
        // The cut slots are already empty; the vector keeps its old array and size.
        return false;
    }
    for (uint i = m_size; i < size; ++i)
        slots[i] = nullptr;
    m_slots = slots;
    m_size = size;
    return true;
}

// Compares pointers, so a null item finds the first empty slot from start on. In an empty vector
// even start 0 is out of range and gives -1.
int VGVector::findRef(Item item, uint start) const
{
    if (start >= m_size) {
        vWarning("VGVector::findRef: Index %d out of range", int(start));
        return -1;
    }
    for (uint i = start; i < m_size; ++i) {
        if (m_slots[i] == item)
            return int(i);
    }
    return -1;
}

void VGVector::warnIndexOutOfRange(uint index) const
{
    vWarning("VGVector::operator[]: Index %d out of range", int(index));
}

int VGVector::compareItems(Item a, Item b) { return a != b; }

VDataStream& VGVector::read(VDataStream& stream, Item& item)
{
    item = nullptr;
    return stream;
}

VDataStream& VGVector::write(VDataStream& stream, Item) const { return stream; }
