#ifndef VGARRAY_H
#define VGARRAY_H

#include <vglobal.h>

/// Untyped base of the explicitly shared arrays: a reference-counted block of bytes. Copies share the block,
/// a change made through one sharer (writing bytes, resizing) is seen by all, and only detach() or
/// duplicate() gives an array a block of its own. The bytes come from malloc and friends.
class VGArray {
public:
    /// The shared block. Derived arrays may use a larger block through newData() and deleteData().
    struct Data {
        uint count = 1;       ///< number of arrays using the block
        char* data = nullptr; ///< the bytes, or null when empty
        uint size = 0;        ///< number of bytes
        uint storage = 0;     ///< bytes allocated; at least size
    };

    /// An empty array with a block of its own.
    VGArray();
    /// An array of \a size uninitialised bytes; a negative size warns and gives an empty array.
    explicit VGArray(int size);
    /// Shares the other array's block.
    VGArray(const VGArray& other);
    virtual ~VGArray();

    VGArray& operator=(const VGArray& other) { return assign(other); }
    /// Shares the other array's block; assigning an array to itself is safe.
    VGArray& assign(const VGArray& other);

    /// Gives the array a private copy of its block when the block is shared.
    virtual void detach() { duplicate(*this); }

    /// Makes this array a deep copy of \a other (a private block unless it already has one).
    VGArray& duplicate(const VGArray& other);
    /// Makes this array a private copy of \a length raw bytes; null or 0 gives an empty array.
    VGArray& duplicate(const char* data, uint length);

    /// Resizes the block in place, shared or not, so every sharer sees the new size. Added bytes are
    /// uninitialised. Returns false, changing nothing, when the bytes cannot be allocated.
    bool resize(uint size);

    /// Empties the array, then lets it point at the caller's bytes without copying; the caller keeps
    /// ownership and must call resetRawData() with the same arguments before the array is resized,
    /// detached or destroyed.
    VGArray& setRawData(const char* data, uint length);
    /// Forgets bytes lent with setRawData(); warns and changes nothing when the arguments differ.
    void resetRawData(const char* data, uint length);

    /// Sets the byte size of the shared block without reallocating or clearing. The caller guarantees
    /// that the storage holds at least \a size bytes (the buffer device keeps spare storage this way).
    void setSizeInStorage(uint size);
    /// Bytes allocated for the block; above size() only after setSizeInStorage().
    uint storage() const { return m_shared ? m_shared->storage : 0; }

    char* data() const { return m_shared ? m_shared->data : nullptr; }
    /// Size in bytes.
    uint size() const { return m_shared ? m_shared->size : 0; }
    bool isNull() const { return size() == 0; }
    bool isEmpty() const { return size() == 0; }

    /// Prints the out-of-range warning of element access for a byte offset.
    void warnIndexOutOfRange(VUInt64 offset) const;

protected:
    struct NoBlock {};
    /// For derived classes that supply their own block in their constructor.
    explicit VGArray(NoBlock) : m_shared(nullptr) {}

    /// Makes a fresh block {1, null, 0}; null when the allocation fails.
    virtual Data* newData();
    /// Frees a block record made by newData() (not its bytes).
    virtual void deleteData(Data* block);

    /// Drops this array's reference; the last user frees the bytes and the block.
    void releaseBlock();

    Data* m_shared;
};

#endif
