#ifndef VVALUELIST_H
#define VVALUELIST_H

#include <vglobal.h>

template <typename T>
class VValueList;

/// One node of a VValueList: the nodes form a ring through a sentinel that marks the end.
template <typename T>
struct VValueListNode {
    VValueListNode* next = this;
    VValueListNode* prev = this;
    T data{};
};

/// Position in a VValueList; valid until its node is removed.
template <typename T>
class VValueListIterator {
public:
    using Node = VValueListNode<T>;

    VValueListIterator() = default;
    explicit VValueListIterator(Node* n) : node(n) {}

    T& operator*() const { return node->data; }
    T* operator->() const { return &node->data; }
    bool operator==(const VValueListIterator& other) const { return node == other.node; }
    bool operator!=(const VValueListIterator& other) const { return node != other.node; }
    VValueListIterator& operator++()
    {
        node = node->next;
        return *this;
    }
    VValueListIterator operator++(int)
    {
        VValueListIterator before = *this;
        node = node->next;
        return before;
    }
    VValueListIterator& operator--()
    {
        node = node->prev;
        return *this;
    }
    VValueListIterator operator--(int)
    {
        VValueListIterator before = *this;
        node = node->prev;
        return before;
    }

    Node* node = nullptr;
};

/// Read-only position in a VValueList.
template <typename T>
class VValueListConstIterator {
public:
    using Node = VValueListNode<T>;

    VValueListConstIterator() = default;
    explicit VValueListConstIterator(const Node* n) : node(n) {}
    VValueListConstIterator(const VValueListIterator<T>& it) : node(it.node) {}

    const T& operator*() const { return node->data; }
    const T* operator->() const { return &node->data; }
    bool operator==(const VValueListConstIterator& other) const { return node == other.node; }
    bool operator!=(const VValueListConstIterator& other) const { return node != other.node; }
    VValueListConstIterator& operator++()
    {
        node = node->next;
        return *this;
    }
    VValueListConstIterator operator++(int)
    {
        VValueListConstIterator before = *this;
        node = node->next;
        return before;
    }
    VValueListConstIterator& operator--()
    {
        node = node->prev;
        return *this;
    }
    VValueListConstIterator operator--(int)
    {
        VValueListConstIterator before = *this;
        node = node->prev;
        return before;
    }

    const Node* node = nullptr;
};

/// Implicitly shared doubly linked list of values: copies share one body, and every operation that may
/// change the list (non-const iterators included) first takes a private copy when the body is shared.
template <typename T>
class VValueList {
public:
    using Iterator = VValueListIterator<T>;
    using ConstIterator = VValueListConstIterator<T>;
    using Node = VValueListNode<T>;

    VValueList() : m_body(new Body) {}
    VValueList(const VValueList& other) : m_body(other.m_body) { ++m_body->count; }
    ~VValueList() { release(); }
    VValueList& operator=(const VValueList& other)
    {
        ++other.m_body->count;
        release();
        m_body = other.m_body;
        return *this;
    }

    /// Takes a private copy of the body when it is shared.
    void detach()
    {
        if (m_body->count > 1) {
            --m_body->count;
            m_body = new Body(*m_body);
        }
    }

    Iterator begin()
    {
        detach();
        return Iterator(m_body->sentinel.next);
    }
    Iterator end()
    {
        detach();
        return Iterator(&m_body->sentinel);
    }
    /// The last value's position (end() when empty).
    Iterator fromLast()
    {
        detach();
        return Iterator(m_body->sentinel.prev);
    }
    ConstIterator begin() const { return ConstIterator(m_body->sentinel.next); }
    ConstIterator end() const { return ConstIterator(&m_body->sentinel); }
    ConstIterator fromLast() const { return ConstIterator(m_body->sentinel.prev); }

    uint count() const { return m_body->nodes; }
    bool isEmpty() const { return m_body->nodes == 0; }

    Iterator append(const T& value)
    {
        detach();
        return Iterator(m_body->linkBefore(&m_body->sentinel, value));
    }
    /// Inserts before \a it (end() appends) and returns the new value's position.
    Iterator insert(Iterator it, const T& value)
    {
        const T copy = value;
        Node* at = privateNode(it.node);
        return Iterator(m_body->linkBefore(at, copy));
    }
    /// Removes the value at \a it and returns the following position; the end cannot be removed.
    Iterator remove(Iterator it)
    {
        Node* at = privateNode(it.node);
        if (at == &m_body->sentinel) {
            velto_assert_failed("it.node != node", __FILE__, __LINE__);
            return Iterator(at);
        }
        return Iterator(m_body->unlink(at));
    }
    /// Removes every value equal to \a value.
    void remove(const T& value)
    {
        const T copy = value;
        detach();
        Node* end = &m_body->sentinel;
        for (Node* n = end->next; n != end;)
            n = n->data == copy ? m_body->unlink(n) : n->next;
    }
    /// Number of values equal to \a value.
    uint contains(const T& value) const
    {
        uint found = 0;
        for (const Node* n = m_body->sentinel.next; n != &m_body->sentinel; n = n->next) {
            if (n->data == value)
                ++found;
        }
        return found;
    }

    /// The position \a index steps from the first value; count() gives end(). A larger index warns and
    /// goes on round the ring, the end counting as one position.
    Iterator at(uint index)
    {
        detach();
        return Iterator(m_body->walk(index));
    }
    ConstIterator at(uint index) const { return ConstIterator(m_body->walk(index)); }
    T& operator[](uint index) { return *at(index); }
    const T& operator[](uint index) const { return *at(index); }

    void clear()
    {
        if (m_body->count == 1) {
            m_body->clear();
            return;
        }
        --m_body->count;
        m_body = new Body;
    }

private:
    struct Body {
        Body() = default;
        Body(const Body& other)
        {
            for (const Node* n = other.sentinel.next; n != &other.sentinel; n = n->next)
                linkBefore(&sentinel, n->data);
        }
        ~Body() { clear(); }

        Node* linkBefore(Node* before, const T& value)
        {
            Node* n = new Node;
            n->data = value;
            n->next = before;
            n->prev = before->prev;
            before->prev->next = n;
            before->prev = n;
            ++nodes;
            return n;
        }
        Node* unlink(Node* n)
        {
            Node* following = n->next;
            n->prev->next = following;
            following->prev = n->prev;
            delete n;
            --nodes;
            return following;
        }
        Node* walk(uint index) const
        {
            if (index > nodes)
                velto_assert_failed("i <= nodes", __FILE__, __LINE__);
            const Node* n = sentinel.next;
            for (uint steps = index % (nodes + 1); steps > 0; --steps)
                n = n->next;
            return const_cast<Node*>(n);
        }
        void clear()
        {
            for (Node* n = sentinel.next; n != &sentinel;) {
                Node* following = n->next;
                delete n;
                n = following;
            }
            sentinel.next = sentinel.prev = &sentinel;
            nodes = 0;
        }

        uint count = 1;
        Node sentinel;
        uint nodes = 0;
    };

    // Detaches, and returns the node of the private body at the position \a n had in the shared one.
    Node* privateNode(Node* n)
    {
        if (m_body->count == 1)
            return n;
        uint index = 0;
        for (const Node* p = m_body->sentinel.next; p != n && p != &m_body->sentinel; p = p->next)
            ++index;
        detach();
        return m_body->walk(index);
    }

    void release()
    {
        if (--m_body->count == 0)
            delete m_body;
    }

    Body* m_body;
};

#endif
