#ifndef VGLIST_H
#define VGLIST_H

#include <vcollection.h>

#include <vector>

class VGListIterator;

/// One node of a VGList.
class VLNode {
public:
    VCollection::Item getData() const { return m_data; }

private:
    friend class VGList;
    friend class VGListIterator;
    explicit VLNode(VCollection::Item data) : m_data(data) {}

    VCollection::Item m_data;
    VLNode* m_prev = nullptr;
    VLNode* m_next = nullptr;
};

/// Untyped doubly linked list of item pointers with a current item. Index access starts from whichever
/// of the first, last or current node is nearest and makes the reached node current, so an ascending
/// loop costs one step per item. Iterators register with the list and survive removals.
class VGList : public VCollection {
public:
    VGList() = default;
    /// A list of its own holding every item of \a other, in order; auto-delete off.
    VGList(const VGList& other);
    ~VGList() override;
    /// Replaces the items with those of \a other; the first becomes current. Self-assignment changes nothing.
    VGList& operator=(const VGList& other);

    uint count() const override { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    void clear() override;

    /// The new last item becomes current.
    void append(Item item);
    /// The new first item becomes current.
    void prepend(Item item);
    /// Inserts before the item at \a index (0 prepends, count() appends); the new item becomes current.
    /// False when the index is out of range.
    bool insertAt(uint index, Item item);
    /// Inserts after every smaller item and before every equal one, by compareItems().
    void insertSorted(Item item);

    /// Removes the first item equal to \a item by compareItems(), or the current item when \a item is
    /// null. False when there is nothing to remove.
    bool remove(Item item = nullptr);
    /// Removes the first occurrence of the pointer \a item.
    bool removeRef(Item item);
    bool removeAt(uint index);
    /// Unlinks \a node (which must be in this list) and disposes of its item.
    void removeNode(VLNode* node);
    /// Unlinks the current item without disposing of it; the next item (at the end the previous) becomes current.
    Item take();
    Item takeAt(uint index);
    Item takeFirst();
    /// Moves \a node (which must be in this list) to the front; it becomes current.
    void relinkFirst(VLNode* node);

    /// Makes the node at \a index current; warns and returns null when out of range.
    VLNode* locate(uint index);
    Item at(uint index);
    /// Index of the current item, or -1.
    int at() const { return m_currentIndex; }
    Item current() const { return m_current ? m_current->m_data : nullptr; }
    VLNode* currentNode() const { return m_current; }
    Item first();
    Item last();
    Item next();
    Item prev();

    /// Index of the pointer \a item from the start or from the current item (which it then becomes), or -1.
    int findRef(Item item, bool fromStart = true);
    /// The same by compareItems().
    int find(Item item, bool fromStart = true);
    uint containsRef(Item item) const;
    uint contains(Item item) const;

    /// Sorts the items by compareItems(); only the item pointers move.
    void sort();

    /// Stream hooks of derived lists: the base reads a null item and writes nothing.
    virtual VDataStream& read(VDataStream& stream, Item& item);
    virtual VDataStream& write(VDataStream& stream, Item item) const;

protected:
    /// 0 when the items are equal; the base compares pointers (0 or 1). Sorting lists give a three-way result.
    virtual int compareItems(Item a, Item b);
    /// Appends every item of \a other in order, each through newItem().
    void appendAll(const VGList& other);

private:
    friend class VGListIterator;

    void linkBefore(VLNode* node, VLNode* before);
    void unlink(VLNode* node);
    Item unlinkCurrent();

    VLNode* m_first = nullptr;
    VLNode* m_last = nullptr;
    VLNode* m_current = nullptr;
    int m_currentIndex = -1;
    uint m_count = 0;
    std::vector<VGListIterator*> m_iterators;
};

/// Iterator over a VGList that registers with the list: it is moved when its node is removed, has no
/// current item after clear(), and answers null once the list is destroyed.
class VGListIterator {
public:
    explicit VGListIterator(const VGList& list);
    VGListIterator(const VGListIterator& other);
    VGListIterator& operator=(const VGListIterator& other);
    ~VGListIterator();

    /// The list's first item, which becomes current; null for an empty or destroyed list.
    VCollection::Item toFirst();
    VCollection::Item toLast();
    VCollection::Item current() const { return m_node ? m_node->m_data : nullptr; }
    bool atFirst() const { return m_list && m_node == m_list->m_first; }
    bool atLast() const { return m_list && m_node == m_list->m_last; }
    /// Steps forward and returns the new current item (null past the end).
    VCollection::Item operator++();
    VCollection::Item operator--();

private:
    friend class VGList;
    void attach(VGList* list);
    void detach();

    VGList* m_list = nullptr;
    VLNode* m_node = nullptr;
};

#endif
