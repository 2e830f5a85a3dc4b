/*
 * Implements a doubly linked list of untyped item pointers, with iterators that survive changes to
 * the list. The list carries a cursor, m_current with m_currentIndex, which inserting, searching
 * and indexed access move and at which unlinkCurrent() removes; both must change together, null
 * going with -1. Items are stored through newItem() and disposed of through deleteItem(), except
 * that the take functions hand them to the caller. Iterators register in m_iterators so that
 * removals and the destructor can reach them.
 */
#include <vglist.h>

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

constexpr const char* SourceName = "tools\\vglist";

} // namespace

VGList::VGList(const VGList& other) : VCollection(other) { appendAll(other); }

VGList::~VGList()
{
    // Virtual calls from a destructor stop at this class, so a subclass with its own deleteItem()
    // has to clear the list in its own destructor.
    clear();
    // Iterators may outlive the list; with m_list null, their detach() no longer reaches for the
    // m_iterators that is about to go.
    for (VGListIterator* it : m_iterators) {
        it->m_list = nullptr;
        it->m_node = nullptr;
    }
}

VGList& VGList::operator=(const VGList& other)
{
    if (&other == this)
        return *this;
    clear();
    appendAll(other);
    if (m_first) {
        m_current = m_first;
        m_currentIndex = 0;
    }
    return *this;
}

void VGList::appendAll(const VGList& other)
{
    for (const VLNode* n = other.m_first; n; n = n->m_next)
        append(n->m_data);
}

// Puts node in front of before, or at the end when before is null. The cursor isn't touched, so
// callers set it themselves.
void VGList::linkBefore(VLNode* node, VLNode* before)
{
    node->m_next = before;
    node->m_prev = before ? before->m_prev : m_last;
    if (node->m_prev)
        node->m_prev->m_next = node;
    else
        m_first = node;
    if (before)
        before->m_prev = node;
    else
        m_last = node;
    ++m_count;
}

void VGList::append(Item item)
{
    VLNode* node = new (std::nothrow) VLNode(newItem(item));
    velto_check_allocation(node == nullptr, SourceName, __LINE__);
    if (!node)
        return;
    linkBefore(node, nullptr);
    m_current = node;
    m_currentIndex = int(m_count - 1);
}

void VGList::prepend(Item item)
{
    VLNode* node = new (std::nothrow) VLNode(newItem(item));
    velto_check_allocation(node == nullptr, SourceName, __LINE__);
    if (!node)
        return;
    linkBefore(node, m_first);
    m_current = node;
    m_currentIndex = 0;
}

bool VGList::insertAt(uint index, Item item)
{
    if (index == 0) {
        prepend(item);
        return true;
    }
    if (index == m_count) {
        append(item);
        return true;
    }
    VLNode* before = locate(index);
    if (!before)
        return false;
    VLNode* node = new (std::nothrow) VLNode(newItem(item));
    velto_check_allocation(node == nullptr, SourceName, __LINE__);
    if (!node)
        return false;
    linkBefore(node, before);
    // locate() has already set m_currentIndex to index, and the new node now holds that place, so
    // only the pointer changes.
    m_current = node;
    return true;
}

// Stops at the first item that doesn't compare below the new one, so the new item goes in front of
// its equals: adding 5 to 3, 5, 8 stops at index 1. The list must already be in order.
void VGList::insertSorted(Item item)
{
    uint index = 0;
    for (VLNode* n = m_first; n && compareItems(n->m_data, item) < 0; n = n->m_next)
        ++index;
    insertAt(index, item);
}

// Moves the cursor to index and returns its node, walking from the cursor or from one of the ends,
// whichever is near. An index out of range gives a warning and null.
VLNode* VGList::locate(uint index)
{
    if (m_current && int(index) == m_currentIndex && index < m_count)
        return m_current;
    if (!m_current && m_first) {
        m_current = m_first;
        m_currentIndex = 0;
    }
    if (index >= m_count) {
        vWarning("VGList::locate: Index %d out of range", int(index));
        return nullptr;
    }
    const uint current = uint(m_currentIndex);
    const uint distance = index > current ? index - current : current - index;
    VLNode* node;
    // With 10 nodes and the cursor at 6, index 5 is one step from the cursor. With the cursor at
    // 0, index 8 is reached from the last node in 10 - 8 - 1 = 1 step.
    if (distance < index && distance < m_count - index) {
        node = m_current;
        if (index > current) {
            for (uint i = 0; i < distance; ++i)
                node = node->m_next;
        } else {
            for (uint i = 0; i < distance; ++i)
                node = node->m_prev;
        }
    } else if (index < m_count - index) {
        node = m_first;
        for (uint i = 0; i < index; ++i)
            node = node->m_next;
    } else {
        node = m_last;
        for (uint i = m_count - index - 1; i > 0; --i)
            node = node->m_prev;
    }
    m_current = node;
    m_currentIndex = int(index);
    return node;
}

VCollection::Item VGList::at(uint index)
{
    VLNode* node = locate(index);
    return node ? node->m_data : nullptr;
}

VCollection::Item VGList::first()
{
    if (!m_first)
        return nullptr;
    m_current = m_first;
    m_currentIndex = 0;
    return m_current->m_data;
}

VCollection::Item VGList::last()
{
    if (!m_last)
        return nullptr;
    m_current = m_last;
    m_currentIndex = int(m_count - 1);
    return m_current->m_data;
}

VCollection::Item VGList::next()
{
    if (!m_current)
        return nullptr;
    m_current = m_current->m_next;
    m_currentIndex = m_current ? m_currentIndex + 1 : -1;
    return m_current ? m_current->m_data : nullptr;
}

VCollection::Item VGList::prev()
{
    if (!m_current)
        return nullptr;
    m_current = m_current->m_prev;
    m_currentIndex = m_current ? m_currentIndex - 1 : -1;
    return m_current ? m_current->m_data : nullptr;
}

// Compares pointers, starting at the cursor's own node when fromStart is false, so a repeated
// search must step on first or it finds the same node again. A miss leaves no cursor and returns
// -1.
int VGList::findRef(Item item, bool fromStart)
{
    VLNode* node = fromStart ? m_first : m_current;
    int index = fromStart ? 0 : m_currentIndex;
    while (node && node->m_data != item) {
        node = node->m_next;
        ++index;
    }
    m_current = node;
    m_currentIndex = node ? index : -1;
    return m_currentIndex;
}

int VGList::find(Item item, bool fromStart)
{
    VLNode* node = fromStart ? m_first : m_current;
    int index = fromStart ? 0 : m_currentIndex;
    while (node && compareItems(node->m_data, item) != 0) {
        node = node->m_next;
        ++index;
    }
    m_current = node;
    m_currentIndex = node ? index : -1;
    return m_currentIndex;
}

uint VGList::containsRef(Item item) const
{
    uint found = 0;
    for (const VLNode* n = m_first; n; n = n->m_next) {
        if (n->m_data == item)
            ++found;
    }
    return found;
}

uint VGList::contains(Item item) const
{
    uint found = 0;
    VGList* self = const_cast<VGList*>(this);
    for (const VLNode* n = m_first; n; n = n->m_next) {
        if (self->compareItems(n->m_data, item) == 0)
            ++found;
    }
    return found;
}

void VGList::unlink(VLNode* node)
{
    if (node->m_prev)
        node->m_prev->m_next = node->m_next;
    else
        m_first = node->m_next;
    if (node->m_next)
        node->m_next->m_prev = node->m_prev;
    else
        m_last = node->m_prev;
    --m_count;
}

// Takes out the cursor's node and returns its item without disposing of it. The cursor goes to the
// following node, which inherits the index, or at the end to the previous one: in a list of three,
// removing index 1 or index 2 leaves the index at 1.
VCollection::Item VGList::unlinkCurrent()
{
    VLNode* node = m_current;
    if (!node)
        return nullptr;
    if (node->m_next) {
        m_current = node->m_next;
    } else {
        m_current = node->m_prev;
        --m_currentIndex;
    }
    unlink(node);
    if (!m_current)
        m_currentIndex = -1;
    // Iterators standing on the node would otherwise point to freed memory, so they follow the
    // cursor, which is null once the list is empty.
    for (VGListIterator* it : m_iterators) {
        if (it->m_node == node)
            it->m_node = m_current;
    }
    Item item = node->m_data;
    delete node;
    return item;
}

// A null item means the cursor's node; otherwise find() leaves the cursor on the first match,
// which is then removed.
bool VGList::remove(Item item)
{
    if (item && find(item) < 0)
        return false;
    if (!m_current)
        return false;
    deleteItem(unlinkCurrent());
    return true;
}

bool VGList::removeRef(Item item)
{
    if (findRef(item) < 0)
        return false;
    deleteItem(unlinkCurrent());
    return true;
}

bool VGList::removeAt(uint index)
{
    if (!locate(index))
        return false;
    deleteItem(unlinkCurrent());
    return true;
}

void VGList::removeNode(VLNode* node)
{
    if (node != m_current) {
        // Finding the node's index keeps the current index true.
        int index = 0;
        for (VLNode* n = m_first; n && n != node; n = n->m_next)
            ++index;
        m_current = node;
        m_currentIndex = index;
    }
    deleteItem(unlinkCurrent());
}

VCollection::Item VGList::take() { return unlinkCurrent(); }

VCollection::Item VGList::takeAt(uint index)
{
    if (!locate(index))
        return nullptr;
    return unlinkCurrent();
}

VCollection::Item VGList::takeFirst()
{
    if (!first())
        return nullptr;
    return unlinkCurrent();
}

void VGList::relinkFirst(VLNode* node)
{
    if (node != m_first) {
        // The node has to be out before m_first is read as the target. The count drops and rises
        // again, ending unchanged.
        unlink(node);
        linkBefore(node, m_first);
    }
    m_current = node;
    m_currentIndex = 0;
}

// The members are reset before any item is disposed of, so a deleteItem() that looks at the list
// finds it empty. Iterators lose their node but stay registered.
void VGList::clear()
{
    VLNode* node = m_first;
    m_first = m_last = m_current = nullptr;
    m_currentIndex = -1;
    m_count = 0;
    for (VGListIterator* it : m_iterators)
        it->m_node = nullptr;
    while (node) {
        VLNode* following = node->m_next;
        Item item = node->m_data;
        delete node;
        deleteItem(item);
        node = following;
    }
}

// Heap sort that rewrites the items and leaves the nodes in place, so the cursor and iterators
// keep their positions but may see other items. Equal items may change order. If the heap can't be
// allocated, the list stays as it was.
void VGList::sort()
{
    const uint n = m_count;
    if (n < 2)
        return;
    // A heap in slots 1..n, smallest at the top.
    Item* heap = static_cast<Item*>(std::malloc((VUInt64(n) + 1) * sizeof(Item)));
    velto_check_allocation(heap == nullptr, SourceName, __LINE__);
    if (!heap)
        return;
    uint size = 0;
    for (VLNode* node = m_first; node; node = node->m_next) {
        uint child = ++size;
        heap[child] = node->m_data;
        while (child > 1 && compareItems(heap[child], heap[child / 2]) < 0) {
            std::swap(heap[child], heap[child / 2]);
            child /= 2;
        }
    }
    // Restores the heap below slot r, whose children are 2r and 2r + 1, by swapping with the
    // smaller child. When last equals 2r there is only one child, and slot 2r + 1 is no longer
    // part of the heap.
    auto pushDown = [this, heap](uint r, uint last) {
        while (r <= last / 2) {
            if (last == 2 * r) {
                if (compareItems(heap[r], heap[2 * r]) > 0)
                    std::swap(heap[r], heap[2 * r]);
                return;
            }
            const uint left = 2 * r;
            const uint right = left + 1;
            if (compareItems(heap[r], heap[left]) > 0 && compareItems(heap[left], heap[right]) <= 0) {
                std::swap(heap[r], heap[left]);
                r = left;
            } else if (compareItems(heap[r], heap[right]) > 0 && compareItems(heap[right], heap[left]) < 0) {
                std::swap(heap[r], heap[right]);
                r = right;
            } else {
                return;
            }
        }
    };
    VLNode* node = m_first;
    // The top goes to the next node, the last slot refills the top, and the heap shrinks by one:
    // 3, 1, 2 builds the heap 1, 3, 2 and comes out as 1, 2, 3.
    for (uint i = n; i >= 1; --i) {
        node->m_data = heap[1];
        node = node->m_next;
        if (i > 1) {
            heap[1] = heap[i];
            pushDown(1, i - 1);
        }
    }
    std::free(heap);
}

// Tells only equal (0) from different (1) and never returns a negative value, so insertSorted()
// and sort() need a subclass that defines an order.
int VGList::compareItems(Item a, Item b) { return a != b; }

VDataStream& VGList::read(VDataStream& stream, Item& item)
{
    item = nullptr;
    return stream;
}

VDataStream& VGList::write(VDataStream& stream, Item) const { return stream; }

// ---- VGListIterator ---------------------------------------------------------------------------------

VGListIterator::VGListIterator(const VGList& list)
{
    attach(const_cast<VGList*>(&list));
    m_node = list.m_first;
}

VGListIterator::VGListIterator(const VGListIterator& other)
{
    attach(other.m_list);
    m_node = other.m_node;
}

VGListIterator& VGListIterator::operator=(const VGListIterator& other)
{
    if (&other == this)
        return *this;
    detach();
    attach(other.m_list);
    m_node = other.m_node;
    return *this;
}

VGListIterator::~VGListIterator() { detach(); }

void VGListIterator::attach(VGList* list)
{
    m_list = list;
    if (m_list)
        m_list->m_iterators.push_back(this);
}

// The search relies on an earlier attach() having registered this iterator. m_node is left as it
// is, for the caller to set.
void VGListIterator::detach()
{
    if (!m_list)
        return;
    auto& registered = m_list->m_iterators;
    registered.erase(std::find(registered.begin(), registered.end(), this));
    m_list = nullptr;
}

VCollection::Item VGListIterator::toFirst()
{
    if (!m_list) {
        vWarning("VGListIterator::toFirst: List has been deleted");
        return nullptr;
    }
    if (!m_list->m_first)
        return nullptr;
    m_node = m_list->m_first;
    return m_node->m_data;
}

VCollection::Item VGListIterator::toLast()
{
    if (!m_list) {
        vWarning("VGListIterator::toLast: List has been deleted");
        return nullptr;
    }
    if (!m_list->m_last)
        return nullptr;
    m_node = m_list->m_last;
    return m_node->m_data;
}

// Steps first and returns the new item, or null past the end. From there neither step operator
// moves again; toFirst() or toLast() has to place the iterator.
VCollection::Item VGListIterator::operator++()
{
    if (!m_node)
        return nullptr;
    m_node = m_node->m_next;
    return m_node ? m_node->m_data : nullptr;
}

VCollection::Item VGListIterator::operator--()
{
    if (!m_node)
        return nullptr;
    m_node = m_node->m_prev;
    return m_node ? m_node->m_data : nullptr;
}
