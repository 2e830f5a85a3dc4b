#include <vdatastream.h>

#include <cstring>
#include <new>

namespace {

// Asked of the system once, by the first stream.
struct HostOrder {
    bool known = false;
    bool bigEndian = false;
};
HostOrder hostOrder;

// A length read from the data is believed only as far as bytes arrive: the block grows from this size.
constexpr VUInt64 FirstStringBlock = 4096;

bool hostIsBigEndian()
{
    if (!hostOrder.known) {
        int wordSize = 0;
        vSysInfo(&wordSize, &hostOrder.bigEndian);
        hostOrder.known = true;
    }
    return hostOrder.bigEndian;
}

void reverse(unsigned char* bytes, uint size)
{
    for (uint i = 0; i < size / 2; ++i) {
        const unsigned char t = bytes[i];
        bytes[i] = bytes[size - 1 - i];
        bytes[size - 1 - i] = t;
    }
}

char* allocate(VUInt64 size)
{
    char* block = new (std::nothrow) char[size];
    velto_check_allocation(block == nullptr, "tools\\vdatastream", __LINE__);
    return block;
}

} // namespace

VDataStream::VDataStream(VIODevice* device) : m_device(device) { setByteOrder(ByteOrderBigEndian); }

VDataStream::~VDataStream() = default;

void VDataStream::setByteOrder(int order)
{
    m_byteOrder = order;
    m_noSwap = hostIsBigEndian() ? order == ByteOrderBigEndian : order == ByteOrderLittleEndian;
}

bool VDataStream::atEnd() const { return m_device ? m_device->atEnd() : true; }

bool VDataStream::hasDevice() const
{
    if (m_device)
        return true;
    vWarning("VDataStream: No device");
    return false;
}

void VDataStream::readInteger(void* value, uint size)
{
    unsigned char bytes[4] = {};
    if (m_device->readBlock(reinterpret_cast<char*>(bytes), size) != int(size))
        std::memset(bytes, 0, sizeof bytes);
    else if (!m_noSwap)
        reverse(bytes, size);
    std::memcpy(value, bytes, size);
}

void VDataStream::writeInteger(const void* value, uint size)
{
    unsigned char bytes[4];
    std::memcpy(bytes, value, size);
    if (!m_noSwap)
        reverse(bytes, size);
    m_device->writeBlock(reinterpret_cast<const char*>(bytes), size);
}

VDataStream& VDataStream::operator>>(short& value)
{
    if (hasDevice())
        readInteger(&value, sizeof value);
    return *this;
}

VDataStream& VDataStream::operator>>(int& value)
{
    if (hasDevice())
        readInteger(&value, sizeof value);
    return *this;
}

VDataStream& VDataStream::operator>>(char*& text)
{
    uint length = 0;
    return readBytes(text, length);
}

VDataStream& VDataStream::readBytes(char*& data, uint& length)
{
    if (!hasDevice())
        return *this;
    int claimed = 0;
    readInteger(&claimed, sizeof claimed);
    length = uint(claimed);
    data = nullptr;
    if (length == 0 || m_device->atEnd())
        return *this;
    // Room for one more byte, so that the text always ends in a 0 even when the data lacks it.
    const VUInt64 wanted = VUInt64(length) + 1;
    VUInt64 capacity = vMin(wanted, FirstStringBlock);
    char* block = allocate(capacity);
    if (!block)
        return *this;
    VUInt64 have = 0;
    while (have < length) {
        if (have == capacity) {
            const VUInt64 larger = vMin(wanted, capacity * 2);
            char* grown = allocate(larger);
            if (!grown) {
                delete[] block;
                return *this;
            }
            std::memcpy(grown, block, have);
            delete[] block;
            block = grown;
            capacity = larger;
        }
        const uint ask = uint(vMin(capacity, VUInt64(length)) - have);
        const int got = m_device->readBlock(block + have, ask);
        if (got <= 0) {
            delete[] block;
            return *this;
        }
        have += uint(got);
    }
    block[length] = '\0';
    data = block;
    return *this;
}

VDataStream& VDataStream::readRawBytes(char* data, uint length)
{
    if (hasDevice())
        m_device->readBlock(data, length);
    return *this;
}

VDataStream& VDataStream::operator<<(short value)
{
    if (hasDevice())
        writeInteger(&value, sizeof value);
    return *this;
}

VDataStream& VDataStream::operator<<(int value)
{
    if (hasDevice())
        writeInteger(&value, sizeof value);
    return *this;
}

VDataStream& VDataStream::operator<<(const char* text)
{
    if (!hasDevice())
        return *this;
    if (!text) {
        const int none = 0;
        writeInteger(&none, sizeof none);
        return *this;
    }
    const int length = int(std::strlen(text) + 1);
    writeInteger(&length, sizeof length);
    m_device->writeBlock(text, uint(length));
    return *this;
}

VDataStream& VDataStream::writeRawBytes(const char* data, uint length)
{
    if (hasDevice())
        m_device->writeBlock(data, length);
    return *this;
}
