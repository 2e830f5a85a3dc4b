#ifndef VDATASTREAM_H
#define VDATASTREAM_H

/// Binary values over an I/O device in a chosen byte order.

#include <viodevice.h>

/// Writes and reads 16- and 32-bit integers, 8-bit strings and raw bytes. The format has no headers: an
/// integer is its bytes in the stream's order; a string is a 32-bit length L followed by L bytes, the text
/// and its 0 (a null string is L = 0). Device errors are left in the device's status; a value that could
/// not be read whole is 0.
class VDataStream {
public:
    enum ByteOrder { ByteOrderBigEndian = 0, ByteOrderLittleEndian = 1 };

    /// A big-endian stream of version 3 over a device that stays the caller's.
    explicit VDataStream(VIODevice* device);
    virtual ~VDataStream();
    VDataStream(const VDataStream&) = delete;
    VDataStream& operator=(const VDataStream&) = delete;

    int byteOrder() const { return m_byteOrder; }
    void setByteOrder(int order);
    /// A format version number for callers; the stream itself does not look at it.
    int version() const { return m_version; }
    void setVersion(int version) { m_version = version; }

    /// The device's end; true without a device.
    bool atEnd() const;
    /// The device the stream works on; null without one.
    VIODevice* device() const { return m_device; }

    VDataStream& operator>>(short& value);
    VDataStream& operator>>(int& value);
    /// An 8-bit string as readBytes gives it.
    VDataStream& operator>>(char*& text);
    /// Reads an 8-bit string: \a length receives L, \a data a block of L bytes followed by a 0, which the
    /// caller deletes with delete[]. \a data is null for L = 0, at the end of the device, and when fewer
    /// than L bytes arrive.
    VDataStream& readBytes(char*& data, uint& length);
    VDataStream& readRawBytes(char* data, uint length);

    VDataStream& operator<<(short value);
    VDataStream& operator<<(int value);
    /// Writes an 8-bit string with its terminating 0; a null pointer as the length 0.
    VDataStream& operator<<(const char* text);
    VDataStream& writeRawBytes(const char* data, uint length);

private:
    bool hasDevice() const;
    void readInteger(void* value, uint size);
    void writeInteger(const void* value, uint size);

    VIODevice* m_device;
    int m_byteOrder = ByteOrderBigEndian;
    bool m_noSwap = false;
    int m_version = 3;
};

#endif
