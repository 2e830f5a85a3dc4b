#ifndef VARRAY_H
#define VARRAY_H

#include <vgarray.h>

#include <climits>

/// Typed explicitly shared array: sizes and indexes count elements of \a T, a plain type that is copied
/// bytewise. Sharing is that of VGArray: copies share the block until detach() or duplicate().
template <typename T>
class VArray : public VGArray {
public:
    using Iterator = T*;
    using ConstIterator = const T*;

    VArray() = default;
    /// An array of \a size uninitialised elements; a negative size warns and gives an empty array.
    explicit VArray(int size) : VGArray(size < 0 ? size : 0)
    {
        if (size <= 0)
            return;
        // A count whose byte size cannot be held is as unsatisfiable as a failed allocation.
        if (VUInt64(size) * sizeof(T) > UINT_MAX)
            velto_check_allocation(true, "tools\\vgarray", __LINE__);
        else
            resize(uint(size));
    }
    VArray(const VArray& other) : VGArray(other) {}
    ~VArray() override = default;

    VArray& operator=(const VArray& other) { return assign(other); }
    VArray& assign(const VArray& other)
    {
        VGArray::assign(other);
        return *this;
    }

    T* data() const { return reinterpret_cast<T*>(VGArray::data()); }
    /// Number of elements.
    uint size() const { return VGArray::size() / uint(sizeof(T)); }
    uint count() const { return size(); }
    bool isEmpty() const { return size() == 0; }
    bool isNull() const { return size() == 0; }
    operator const T*() const { return data(); }

    /// Resizes the shared block to \a size elements in place (every sharer sees it); added elements are
    /// uninitialised. False when the bytes cannot be allocated or the size cannot be held.
    bool resize(uint size)
    {
        const VUInt64 bytes = VUInt64(size) * sizeof(T);
        if (bytes > UINT_MAX)
            return false;
        return VGArray::resize(uint(bytes));
    }

    VArray& duplicate(const VArray& other)
    {
        VGArray::duplicate(other);
        return *this;
    }
    /// A private copy of \a count elements; an unholdable count leaves the array unchanged.
    VArray& duplicate(const T* elements, uint count)
    {
        const VUInt64 bytes = VUInt64(count) * sizeof(T);
        if (bytes <= UINT_MAX)
            VGArray::duplicate(reinterpret_cast<const char*>(elements), uint(bytes));
        return *this;
    }
    /// A deep copy of this array.
    VArray copy() const
    {
        VArray result;
        result.duplicate(*this);
        return result;
    }

    VArray& setRawData(const T* elements, uint count)
    {
        const VUInt64 bytes = VUInt64(count) * sizeof(T);
        if (bytes <= UINT_MAX)
            VGArray::setRawData(reinterpret_cast<const char*>(elements), uint(bytes));
        return *this;
    }
    void resetRawData(const T* elements, uint count)
    {
        const VUInt64 bytes = VUInt64(count) * sizeof(T);
        VGArray::resetRawData(reinterpret_cast<const char*>(elements), bytes <= UINT_MAX ? uint(bytes) : 0);
    }

    /// The element at \a index. Out of range warns with the byte offset and yields element 0 (or, with
    /// no element at all, a zeroed stand-in), never reading outside the block.
    T& at(uint index) const
    {
        const VUInt64 offset = VUInt64(index) * sizeof(T);
        if (offset >= VGArray::size()) {
            warnIndexOutOfRange(offset);
            return fallback();
        }
        return data()[index];
    }
    T& operator[](int index) const { return at(uint(index)); }
    T& operator[](uint index) const { return at(index); }

    Iterator begin() { return data(); }
    Iterator end() { return data() + size(); }
    ConstIterator begin() const { return data(); }
    ConstIterator end() const { return data() + size(); }

protected:
    /// For derived arrays that supply their own block.
    explicit VArray(NoBlock none) : VGArray(none) {}

private:
    T& fallback() const
    {
        if (size() > 0)
            return data()[0];
        static T standIn;
        standIn = T();
        return standIn;
    }
};

#endif
