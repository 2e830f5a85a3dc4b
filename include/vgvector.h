#ifndef VGVECTOR_H
#define VGVECTOR_H

#include <vcollection.h>

/// Untyped vector of item pointers in a fixed number of slots, which may be empty (null); count() is the
/// number of filled slots, size() the number of slots.
class VGVector : public VCollection {
public:
    VGVector() = default;
    explicit VGVector(uint size);
    ~VGVector() override;

    uint size() const { return m_size; }
    uint count() const override { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    /// Disposes of every item in index order and frees the slots: size 0.
    void clear() override;

    /// Stores \a item at \a index, disposing of the item stored there before (unless it is the same one);
    /// a null item empties the slot. Warns and returns false for an index out of range.
    bool insert(uint index, Item item);
    /// Empties the slot, disposing of its item. Warns and returns false for an index out of range.
    bool remove(uint index);
    /// Empties the slot and returns its item without disposing of it; out of range warns and gives null.
    Item take(uint index);
    /// The item at \a index; out of range warns and gives null.
    Item at(uint index) const;
    /// Changes the number of slots; items in cut slots are disposed of, added slots are empty.
    bool resize(uint size);
    /// First index from \a start holding the pointer \a item, or -1; a start out of range warns.
    int findRef(Item item, uint start = 0) const;

    void warnIndexOutOfRange(uint index) const;

    virtual VDataStream& read(VDataStream& stream, Item& item);
    virtual VDataStream& write(VDataStream& stream, Item item) const;

protected:
    virtual int compareItems(Item a, Item b);

private:
    VGVector(const VGVector&) = delete;
    VGVector& operator=(const VGVector&) = delete;

    Item* m_slots = nullptr;
    uint m_size = 0;
    uint m_count = 0;
};

#endif
