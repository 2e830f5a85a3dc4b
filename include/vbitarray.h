#ifndef VBITARRAY_H
#define VBITARRAY_H

#include <vbytearray.h>

/// Explicitly shared array of bits: copies share the bits until detach(). Bit i lives in byte i / 8 under
/// the mask 1 << (i % 8); the bits of the last byte above the bit count are kept at 0.
class VBitArray : public VByteArray {
public:
    VBitArray();
    /// \a size bits, all clear.
    explicit VBitArray(uint size);
    VBitArray(const VBitArray& other);
    ~VBitArray() override;
    VBitArray& operator=(const VBitArray& other)
    {
        assign(other);
        return *this;
    }

    /// Number of bits.
    uint size() const;
    bool isEmpty() const { return size() == 0; }
    /// Resizes the shared bits in place (every sharer sees it); added bits are clear. False when the
    /// bytes cannot be allocated.
    bool resize(uint size);
    /// Sets every bit to \a value, resizing to \a size bits first unless it is negative.
    bool fill(bool value, int size = -1);

    /// The bit at \a index; out of range warns and gives false.
    bool testBit(uint index) const;
    /// Sets or clears a bit in place, seen by every sharer; out of range warns and changes nothing.
    void setBit(uint index);
    void clearBit(uint index);

    /// A private copy of the bits when they are shared; the bit count goes with them.
    void detach() override;
    /// A deep copy.
    VBitArray copy() const;

protected:
    Data* newData() override;
    void deleteData(Data* block) override;

private:
    struct BitData;
    void setBitCount(uint bits);
    void pad0();
};

#endif
