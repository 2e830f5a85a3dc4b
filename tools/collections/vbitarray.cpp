/*
 * Stores an array of bits in the bytes of the base array, with the exact bit count kept in an
 * extended data block. Bit i lies in byte i / 8, lowest bit first, so bit 10 is bit 2 of byte 1.
 * Unused bits of the last byte are kept at 0. Copies share one counted block.
 */
#include <vbitarray.h>

#include <cstring>
#include <new>

namespace {

constexpr const char* SourceName = "tools\\vbitarray";

// The 64-bit sum keeps bit counts near the top of the 32-bit range from wrapping when 7 is added.
VUInt64 bytesFor(VUInt64 bits) { return (bits + 7) / 8; }

} // namespace

struct VBitArray::BitData : VGArray::Data {
    uint bits = 0;
};

// The base constructors and destructor cannot reach our newData() and deleteData(), so the block is
// made and released here.
VBitArray::VBitArray() : VByteArray(NoBlock{})
{
    m_shared = newData();
    velto_check_allocation(m_shared == nullptr, SourceName, __LINE__);
}

VBitArray::VBitArray(uint size) : VBitArray()
{
    if (resize(size))
        fill(false);
}

// Shares the block instead of copying it. setBit() and clearBit() do not call detach(), so a
// caller wanting separate bits must detach or use copy() first.
VBitArray::VBitArray(const VBitArray& other) : VByteArray(NoBlock{})
{
    m_shared = other.m_shared;
    if (m_shared)
        ++m_shared->count;
}

VBitArray::~VBitArray() { releaseBlock(); }

VGArray::Data* VBitArray::newData() { return new (std::nothrow) BitData; }

// The block has to be deleted as the type that newData() created.
void VBitArray::deleteData(Data* block) { delete static_cast<BitData*>(block); }

uint VBitArray::size() const { return m_shared ? static_cast<const BitData*>(m_shared)->bits : 0; }

void VBitArray::setBitCount(uint bits)
{
    if (m_shared)
        static_cast<BitData*>(m_shared)->bits = bits;
}

void VBitArray::pad0()
{
    const uint bits = size();
    // For 10 bits the mask is (1 << 2) - 1 = 3, keeping two bits of byte 1. A multiple of 8 has no
    // spare bits.
    if (bits % 8 != 0)
        data()[bits / 8] &= char((1 << (bits % 8)) - 1);
}

bool VBitArray::resize(uint bits)
{
    const uint oldBytes = VGArray::size();
    const VUInt64 bytes = bytesFor(bits);
    if (!VGArray::resize(uint(bytes)))
        return false;
    // The new count must be set before pad0(), which reads it.
    setBitCount(bits);
    if (bytes > oldBytes)
        std::memset(data() + oldBytes, 0, bytes - oldBytes);
    // Bits left above the count by an earlier shrink must not come back.
    pad0();
    return true;
}

bool VBitArray::fill(bool value, int bits)
{
    // A negative count keeps the present size.
    if (bits >= 0 && !resize(uint(bits)))
        return false;
    if (VGArray::size() > 0)
        std::memset(data(), value ? 0xff : 0, VGArray::size());
    if (value)
        pad0();
    return true;
}

bool VBitArray::testBit(uint index) const
{
    if (index >= size()) {
        vWarning("VBitArray::testBit: Index %d out of range", int(index));
        return false;
    }
    return (uchar(data()[index / 8]) >> (index % 8)) & 1;
}

void VBitArray::setBit(uint index)
{
    if (index >= size()) {
        vWarning("VBitArray::setBit: Index %d out of range", int(index));
        return;
    }
    data()[index / 8] |= char(1 << (index % 8));
}

void VBitArray::clearBit(uint index)
{
    if (index >= size()) {
        vWarning("VBitArray::clearBit: Index %d out of range", int(index));
        return;
    }
    data()[index / 8] &= char(~(1 << (index % 8)));
}

void VBitArray::detach()
{
    // A new block starts with a count of 0, so the count is saved first and written back
    // afterwards.
    const uint bits = size();
    VGArray::detach();
    setBitCount(bits);
}

VBitArray VBitArray::copy() const
{
    VBitArray result;
    result.duplicate(*this);
    result.setBitCount(size());
    return result;
}
