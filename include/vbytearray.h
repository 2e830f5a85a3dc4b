#ifndef VBYTEARRAY_H
#define VBYTEARRAY_H

#include <varray.h>

/// Explicitly shared array of bytes.
class VByteArray : public VArray<char> {
public:
    VByteArray() = default;
    explicit VByteArray(int size) : VArray<char>(size) {}
    VByteArray(const VArray<char>& other) : VArray<char>(other) {}
    VByteArray(const VByteArray& other) : VArray<char>(other) {}
    ~VByteArray() override = default;

    VByteArray& operator=(const VByteArray& other)
    {
        assign(other);
        return *this;
    }

protected:
    /// For derived arrays that supply their own block.
    explicit VByteArray(NoBlock none) : VArray<char>(none) {}
};

#endif
