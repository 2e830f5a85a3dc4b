#ifndef VMAP_H
#define VMAP_H

#include <vglobal.h>

#include <map>

/// Position in a VMap, in key order; valid until its entry is removed.
template <typename K, typename T>
class VMapIterator {
public:
    using Base = typename std::map<K, T>::iterator;

    VMapIterator() = default;
    explicit VMapIterator(Base it) : m_it(it) {}

    const K& key() const { return m_it->first; }
    T& data() const { return m_it->second; }
    T& operator*() const { return m_it->second; }
    T* operator->() const { return &m_it->second; }
    bool operator==(const VMapIterator& other) const { return m_it == other.m_it; }
    bool operator!=(const VMapIterator& other) const { return m_it != other.m_it; }
    VMapIterator& operator++()
    {
        ++m_it;
        return *this;
    }
    VMapIterator operator++(int) { return VMapIterator(m_it++); }
    VMapIterator& operator--()
    {
        --m_it;
        return *this;
    }
    VMapIterator operator--(int) { return VMapIterator(m_it--); }

    Base base() const { return m_it; }

private:
    Base m_it{};
};

/// Read-only position in a VMap.
template <typename K, typename T>
class VMapConstIterator {
public:
    using Base = typename std::map<K, T>::const_iterator;

    VMapConstIterator() = default;
    explicit VMapConstIterator(Base it) : m_it(it) {}
    VMapConstIterator(const VMapIterator<K, T>& it) : m_it(it.base()) {}

    const K& key() const { return m_it->first; }
    const T& data() const { return m_it->second; }
    const T& operator*() const { return m_it->second; }
    const T* operator->() const { return &m_it->second; }
    bool operator==(const VMapConstIterator& other) const { return m_it == other.m_it; }
    bool operator!=(const VMapConstIterator& other) const { return m_it != other.m_it; }
    VMapConstIterator& operator++()
    {
        ++m_it;
        return *this;
    }
    VMapConstIterator operator++(int) { return VMapConstIterator(m_it++); }
    VMapConstIterator& operator--()
    {
        --m_it;
        return *this;
    }
    VMapConstIterator operator--(int) { return VMapConstIterator(m_it--); }

private:
    Base m_it{};
};

/// Implicitly shared map from unique keys to values, ordered by the key type's less-than (keys are equal
/// when neither is less). Copies share one body; every operation that may change the map, non-const
/// find() and iterators included, first takes a private copy when the body is shared.
template <typename K, typename T>
class VMap {
public:
    using Iterator = VMapIterator<K, T>;
    using ConstIterator = VMapConstIterator<K, T>;

    VMap() : m_body(new Body) {}
    VMap(const VMap& other) : m_body(other.m_body) { ++m_body->count; }
    ~VMap() { release(); }
    VMap& operator=(const VMap& other)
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
        return Iterator(m_body->map.begin());
    }
    Iterator end()
    {
        detach();
        return Iterator(m_body->map.end());
    }
    ConstIterator begin() const { return ConstIterator(m_body->map.begin()); }
    ConstIterator end() const { return ConstIterator(m_body->map.end()); }

    uint count() const { return uint(m_body->map.size()); }
    bool isEmpty() const { return m_body->map.empty(); }

    Iterator find(const K& key)
    {
        detach();
        return Iterator(m_body->map.find(key));
    }
    ConstIterator find(const K& key) const { return ConstIterator(m_body->map.find(key)); }
    bool contains(const K& key) const { return m_body->map.find(key) != m_body->map.end(); }

    /// The value under \a key, inserting a default-constructed one when the key is missing.
    T& operator[](const K& key)
    {
        detach();
        return m_body->map[key];
    }

    /// Stores \a value under \a key in a fresh entry, replacing an existing one.
    Iterator insert(const K& key, const T& value)
    {
        // The arguments may refer into the entry that is about to go.
        const K keyCopy = key;
        const T valueCopy = value;
        detach();
        m_body->map.erase(keyCopy);
        return Iterator(m_body->map.emplace(keyCopy, valueCopy).first);
    }

    void remove(const K& key)
    {
        const K keyCopy = key;
        detach();
        m_body->map.erase(keyCopy);
    }

    void clear()
    {
        if (m_body->count == 1) {
            m_body->map.clear();
            return;
        }
        --m_body->count;
        m_body = new Body;
    }

private:
    struct Body {
        uint count = 1;
        std::map<K, T> map;

        Body() = default;
        Body(const Body& other) : map(other.map) {}
    };

    void release()
    {
        if (--m_body->count == 0)
            delete m_body;
    }

    Body* m_body;
};

#endif
