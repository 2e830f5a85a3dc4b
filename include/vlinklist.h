#ifndef VLINKLIST_H
#define VLINKLIST_H

/// Intrusive lists that may be walked while handlers change them.
///
/// The object model keeps children, event filters and connections in these lists. A node carries its own links, so
/// inserting and removing cost O(1) and allocate nothing. A walk registers with its list for as long as it lives:
/// when a handler removes the node the walk would visit next, the walk moves on to that node's successor; when the list
/// itself is destroyed, the walk ends. A walk meets only nodes that were in the list when it started, each at most
/// once, so a node appended, or taken out and put back, during the walk is not met again.
///
///     for (VObject* child : children())   // VObject::children() is such a walk
///         child->doSomething();           // which may delete any child, or the list's owner

#include <vglobal.h>

/// The links a node keeps for one list it can be in. A node that can be in two lists at once has two of these.
template <class Node>
struct VLinks {
    Node* prev = nullptr;
    Node* next = nullptr;
    VUInt64 serial = 0; ///< when the node was put into its list; walks skip nodes newer than themselves
};

/// Serial numbers shared by every list, so that a walk can tell the nodes it started with from later ones.
inline VUInt64 velto_link_serial = 0;

template <class Node, VLinks<Node> Node::*L>
class VLinkWalk;

/// An intrusive doubly linked list of nodes that keep their links in the member \a L. The list owns no node.
template <class Node, VLinks<Node> Node::*L>
class VLinkList {
public:
    VLinkList() = default;
    VLinkList(const VLinkList&) = delete;
    VLinkList& operator=(const VLinkList&) = delete;
    /// Ends every walk still registered; the nodes are left as they are.
    ~VLinkList()
    {
        for (Walk* walk = m_walks; walk; walk = walk->m_outer) {
            walk->m_list = nullptr;
            walk->m_next = nullptr;
        }
    }

    Node* first() const { return m_first; }
    Node* last() const { return m_last; }
    int count() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }

    static Node* next(const Node* node) { return (node->*L).next; }
    static Node* prev(const Node* node) { return (node->*L).prev; }

    /// Links \a node, which must be in no list of this kind, at the end.
    void append(Node* node)
    {
        VLinks<Node>& links = node->*L;
        links.prev = m_last;
        links.next = nullptr;
        links.serial = ++velto_link_serial;
        if (m_last)
            (m_last->*L).next = node;
        else
            m_first = node;
        m_last = node;
        ++m_count;
    }

    /// Links \a node, which must be in no list of this kind, at the front.
    void prepend(Node* node)
    {
        VLinks<Node>& links = node->*L;
        links.prev = nullptr;
        links.next = m_first;
        links.serial = ++velto_link_serial;
        if (m_first)
            (m_first->*L).prev = node;
        else
            m_last = node;
        m_first = node;
        ++m_count;
    }

    /// Unlinks \a node, which must be in this list. Walks that were about to visit it move past it.
    void remove(Node* node)
    {
        VLinks<Node>& links = node->*L;
        for (Walk* walk = m_walks; walk; walk = walk->m_outer) {
            if (walk->m_next == node)
                walk->m_next = walk->m_backward ? links.prev : links.next;
        }
        if (links.prev)
            (links.prev->*L).next = links.next;
        else
            m_first = links.next;
        if (links.next)
            (links.next->*L).prev = links.prev;
        else
            m_last = links.prev;
        links.prev = nullptr;
        links.next = nullptr;
        --m_count;
    }

    /// Moves \a node, which must be in this list, to the end (or the front). A walk that has not yet met it meets
    /// it where it now stands; one that has met it already does not meet it again.
    void moveToEnd(Node* node) { move(node, true); }
    void moveToFront(Node* node) { move(node, false); }

    /// The first node, from the front, for which \a test holds; null when none does.
    template <class Test>
    Node* findFirst(Test test) const
    {
        for (Node* node = m_first; node; node = (node->*L).next) {
            if (test(node))
                return node;
        }
        return nullptr;
    }

    using Walk = VLinkWalk<Node, L>;

private:
    friend class VLinkWalk<Node, L>;

    void move(Node* node, bool toEnd)
    {
        // Moves are rare (raising or lowering a window), so finding out whether a walk has passed the node may
        // cost a scan.
        bool passed = false;
        for (Walk* walk = m_walks; walk && !passed; walk = walk->m_outer)
            passed = !walk->isAhead(node);
        const VUInt64 serial = (node->*L).serial;
        remove(node);
        if (toEnd)
            append(node);
        else
            prepend(node);
        if (!passed)
            (node->*L).serial = serial;
    }

    Node* m_first = nullptr;
    Node* m_last = nullptr;
    int m_count = 0;
    Walk* m_walks = nullptr; // innermost first
};

/// A walk over a VLinkList that survives any change of the list, including its destruction. Make it on the stack
/// (it can be neither copied nor moved) and call take() until it gives null.
template <class Node, VLinks<Node> Node::*L>
class VLinkWalk {
public:
    enum Direction { Forward, Backward };

    /// Starts at the first node (or the last, walking backward) of \a list, which may be null for an empty walk.
    explicit VLinkWalk(const VLinkList<Node, L>* list, Direction direction = Forward)
        : m_list(const_cast<VLinkList<Node, L>*>(list))
        , m_backward(direction == Backward)
    {
        if (!m_list)
            return;
        m_next = m_backward ? m_list->m_last : m_list->m_first;
        m_limit = velto_link_serial;
        m_outer = m_list->m_walks;
        V_STACK_REGISTRATION_BEGIN
        m_list->m_walks = this;
        V_STACK_REGISTRATION_END
    }
    VLinkWalk(const VLinkWalk&) = delete;
    VLinkWalk& operator=(const VLinkWalk&) = delete;
    ~VLinkWalk()
    {
        if (!m_list)
            return;
        // Walks on the stack end innermost first, so this is almost always the head.
        VLinkWalk** link = &m_list->m_walks;
        while (*link && *link != this)
            link = &(*link)->m_outer;
        if (*link)
            *link = m_outer;
    }

    /// The next node, which stays valid only until a handler may have deleted it; null at the end.
    Node* take()
    {
        while (m_next && (m_next->*L).serial > m_limit)
            m_next = step(m_next);
        Node* node = m_next;
        if (node)
            m_next = step(node);
        return node;
    }

    /// The node take() would give next, without taking it.
    Node* peek()
    {
        while (m_next && (m_next->*L).serial > m_limit)
            m_next = step(m_next);
        return m_next;
    }

private:
    friend class VLinkList<Node, L>;
    Node* step(const Node* node) const { return m_backward ? (node->*L).prev : (node->*L).next; }
    bool isAhead(const Node* node) const
    {
        for (const Node* n = m_next; n; n = step(n)) {
            if (n == node)
                return true;
        }
        return false;
    }

    VLinkList<Node, L>* m_list;
    VLinkWalk* m_outer = nullptr;
    Node* m_next = nullptr;
    VUInt64 m_limit = 0;
    bool m_backward;
};

#endif
