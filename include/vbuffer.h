#ifndef VBUFFER_H
#define VBUFFER_H

/// An I/O device over a byte array in memory.

#include <vbytearray.h>
#include <viodevice.h>

/// Reads and writes the bytes of a byte array that it shares with the caller, so writes show in the caller's
/// array. Writing grows the array's storage in steps that double; the array's size is the end of the data.
class VBuffer : public VIODevice {
public:
    explicit VBuffer(VByteArray array);
    ~VBuffer() override;

    /// IoModeTruncate empties the shared array itself, so every sharer sees the writes that follow.
    bool open(int mode) override;
    void close() override;
    void flush() override;

    uint size() const override;
    /// Any position up to the storage is accepted, also beyond the end of the data.
    bool at(int position) override;
    int at() const override;
    bool atEnd() const override;

    /// Returns the bytes read; -1 at or beyond the end, with status 1.
    int readBlock(char* data, uint length) override;
    /// A write beyond the end of the data fills the gap with zeros. Fails with status 4 when the storage
    /// cannot grow.
    int writeBlock(const char* data, uint length) override;
    /// Returns the bytes stored without the terminating 0.
    int readLine(char* data, uint maximum) override;

    int getch() override;
    int putch(int byte) override;
    /// Moves back one byte; the data is not changed.
    int ungetch(int byte) override;

private:
    void noticeOutsideChanges();
    bool grow(VUInt64 end);
    void setDataEnd(uint end);

    VByteArray m_array;
    uint m_allocated = 0;
    uint m_growthStep = 0;
    // What this buffer last left in the shared array, to notice when a sharer resized it meanwhile.
    const char* m_seenData = nullptr;
    uint m_seenSize = 0;
};

#endif
