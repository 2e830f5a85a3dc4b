#ifndef VCOLLECTION_H
#define VCOLLECTION_H

#include <vglobal.h>

class VDataStream;

/// Base of the pointer collections (lists, dictionaries, vectors, caches). Collections hold untyped item
/// pointers; with auto-delete on, an item that leaves the collection without being handed back (removed,
/// replaced, cleared) is deleted. Auto-delete is off after construction and after copying.
class VCollection {
public:
    using Item = void*;

    bool autoDelete() const { return m_autoDelete; }
    void setAutoDelete(bool enable) { m_autoDelete = enable; }

    /// Number of items.
    virtual uint count() const = 0;
    /// Removes every item.
    virtual void clear() = 0;

protected:
    VCollection() = default;
    VCollection(const VCollection&) {}
    VCollection& operator=(const VCollection&) { return *this; }
    virtual ~VCollection() = default;

    /// What is stored when \a item is inserted; the base stores the pointer itself.
    virtual Item newItem(Item item) { return item; }
    /// Disposes of an item leaving the collection. The base frees its memory, without running any
    /// destructor, when auto-delete is on; the typed templates destroy it as their type.
    virtual void deleteItem(Item item);

    bool m_autoDelete = false;
};

#endif
