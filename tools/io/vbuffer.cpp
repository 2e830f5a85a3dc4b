/*
 * Provides file-like reading and writing at a position in a byte array held in memory. The array's
 * size marks the end of the data, while m_allocated is the room that writes may use without
 * resizing. Other holders can change the array, so positioning and writing first call
 * noticeOutsideChanges(), and setDataEnd() records the buffer's own changes so that they aren't
 * taken for foreign ones. Writes that need more room go through grow().
 */
#include <vbuffer.h>

#include <climits>
#include <cstring>

namespace {

constexpr uint FirstGrowthStep = 16;
constexpr uint LargestFirstGrowthStep = 512;
// Positions are ints, so the data can never end beyond this.
constexpr VUInt64 LargestEnd = INT_MAX;

} // namespace

VBuffer::VBuffer(VByteArray array) : m_array(array)
{
    setFlags(IoTypeDirect);
    m_allocated = m_array.size();
    m_growthStep = vMin(vMax(m_array.size(), FirstGrowthStep), LargestFirstGrowthStep);
    m_seenData = m_array.data();
    m_seenSize = m_array.size();
}

VBuffer::~VBuffer() = default;

void VBuffer::noticeOutsideChanges()
{
    // A sharer that resized the array may have given its storage back; from then on only its size is ours.
    // A shrink and a regrow to the old size can keep the pointer and the size, so the storage is asked too.
    if (m_array.data() == m_seenData && m_array.size() == m_seenSize && m_array.storage() >= m_allocated)
        return;
    m_allocated = m_array.size();
    m_seenData = m_array.data();
    m_seenSize = m_array.size();
}

void VBuffer::setDataEnd(uint end)
{
    m_array.setSizeInStorage(end);
    m_seenData = m_array.data();
    m_seenSize = end;
}

bool VBuffer::open(int mode)
{
    if (isOpen()) {
        vWarning("VBuffer::open: Buffer already open");
        return false;
    }
    noticeOutsideChanges();
    setMode(mode);
    if (mode & IoModeTruncate) {
        // In place: resizing to 0 would detach the shared block, and the caller would never see the writes.
        setDataEnd(0);
        m_allocated = 0;
    }
    // Append only picks the starting position; later writes go wherever the position then is.
    m_position = (mode & IoModeAppend) ? int(m_array.size()) : 0;
    m_growthStep = FirstGrowthStep;
    setState(IoStateOpen);
    setStatus(IoStatusOk);
    return true;
}

void VBuffer::close()
{
    if (!isOpen())
        return;
    m_position = 0;
    setFlags(IoTypeDirect);
    m_growthStep = FirstGrowthStep;
}

void VBuffer::flush() {}

uint VBuffer::size() const { return m_array.size(); }

bool VBuffer::at(int position)
{
    if (!isOpen()) {
        vWarning("VBuffer::at: Buffer is not open");
        return false;
    }
    noticeOutsideChanges();
    // Positions past the data but inside the allocated room are accepted, and writeBlock() fills
    // the gap. A negative position becomes a huge unsigned value and is refused.
    if (uint(position) > m_allocated) {
        vWarning("VBuffer::at: Index %d out of range", position);
        return false;
    }
    m_position = position;
    return true;
}

int VBuffer::at() const { return m_position; }

bool VBuffer::atEnd() const { return VIODevice::atEnd(); }

int VBuffer::readBlock(char* data, uint length)
{
    if (!data) {
        velto_check_allocation(true, "tools\\vbuffer", __LINE__);
        return -1;
    }
    if (!checkAccess("VBuffer", "Buffer", "readBlock", IoModeRead))
        return -1;
    const uint end = m_array.size();
    // With 10 bytes and position 7, a request for 5 is cut to 3. Right at the end, a request for
    // one byte or more fails, while a request for 0 returns 0.
    if (VUInt64(uint(m_position)) + length > end) {
        if (uint(m_position) >= end) {
            setStatus(IoStatusReadFailed);
            return -1;
        }
        length = end - uint(m_position);
    }
    if (length > 0)
        std::memcpy(data, m_array.data() + m_position, length);
    m_position += int(length);
    return int(length);
}

// Expects end to be at least m_allocated, or the unsigned subtraction would wrap. Rounds up in
// whole steps to more than end, short of the INT_MAX cap: with nothing allocated, end 20 and step
// 16 give 16 * (20 / 16 + 1) = 32. The step doubles each time, so many small writes cause few
// resizes.
bool VBuffer::grow(VUInt64 end)
{
    const VUInt64 step = m_growthStep;
    VUInt64 allocated = m_allocated + step * ((end - m_allocated) / step + 1);
    if (allocated > LargestEnd)
        allocated = LargestEnd;
    const uint dataEnd = m_array.size();
    if (!m_array.resize(uint(allocated))) {
        vWarning("VBuffer::writeBlock: Memory allocation error");
        setStatus(IoStatusNoResources);
        m_seenData = m_array.data();
        m_seenSize = m_array.size();
        return false;
    }
    m_growthStep = uint(vMin(VUInt64(m_growthStep) * 2, LargestEnd / 2));
    m_allocated = uint(allocated);
    // The resize made the array as long as the allocation; this pulls its size back to the real
    // data.
    setDataEnd(vMax(dataEnd, uint(end)));
    return true;
}

int VBuffer::writeBlock(const char* data, uint length)
{
    if (!data && length > 0) {
        vWarning("VBuffer::writeBlock: Null pointer error");
        return -1;
    }
    if (!checkAccess("VBuffer", "Buffer", "writeBlock", IoModeWrite))
        return -1;
    noticeOutsideChanges();
    const VUInt64 end = VUInt64(uint(m_position)) + length;
    if (end > LargestEnd) {
        setStatus(IoStatusNoResources);
        return -1;
    }
    // Taken before growing, which moves the end of the data to the end of this write.
    const uint dataEnd = m_array.size();
    if (end >= m_allocated && !grow(end))
        return -1;
    // Fetched after growing, since a resize can move the bytes.
    char* bytes = m_array.data();
    // Bytes between the old end of the data and a position set beyond it would otherwise be whatever the
    // heap held.
    if (uint(m_position) > dataEnd)
        std::memset(bytes + dataEnd, 0, uint(m_position) - dataEnd);
    if (length > 0)
        std::memcpy(bytes + m_position, data, length);
    m_position = int(end);
    if (dataEnd < end)
        setDataEnd(uint(end));
    return int(length);
}

// Reads through the next line feed, which is kept, but at most maximum - 1 bytes, to leave room
// for the closing zero. With maximum 10 and a line feed as the third of 5 bytes, count drops from
// 5 to 3. At the end of the data it stores an empty string and returns 0, not -1.
int VBuffer::readLine(char* data, uint maximum)
{
    if (!data) {
        velto_check_allocation(true, "tools\\vbuffer", __LINE__);
        return -1;
    }
    if (!checkAccess("VBuffer", "Buffer", "readLine", IoModeRead))
        return -1;
    if (maximum == 0)
        return 0;
    const uint end = m_array.size();
    const uint left = uint(m_position) < end ? end - uint(m_position) : 0;
    uint count = vMin(maximum - 1, left);
    const char* from = m_array.data() + (left > 0 ? m_position : 0);
    if (count > 0) {
        if (const void* lineFeed = std::memchr(from, '\n', count))
            count = uint(static_cast<const char*>(lineFeed) - from) + 1;
        std::memcpy(data, from, count);
    }
    data[count] = '\0';
    m_position += int(count);
    return int(count);
}

int VBuffer::getch()
{
    if (!checkAccess("VBuffer", "Buffer", "getch", IoModeRead))
        return -1;
    if (uint(m_position) >= m_array.size()) {
        setStatus(IoStatusReadFailed);
        return -1;
    }
    // Unsigned, so that a byte of 0xff comes back as 255 and can't be mistaken for the -1 of a
    // failure.
    return uchar(m_array.data()[m_position++]);
}

int VBuffer::putch(int byte)
{
    if (!checkAccess("VBuffer", "Buffer", "putch", IoModeWrite))
        return -1;
    noticeOutsideChanges();
    const uint dataEnd = m_array.size();
    // Shortcut for a byte that fits and leaves no gap; other cases need the growing or zero
    // filling in writeBlock().
    if (VUInt64(uint(m_position)) + 1 < m_allocated && uint(m_position) <= dataEnd) {
        m_array.data()[m_position++] = char(byte);
        if (uint(m_position) > dataEnd)
            setDataEnd(uint(m_position));
        return byte;
    }
    const char c = char(byte);
    return writeBlock(&c, 1) == 1 ? byte : -1;
}

// Only steps the position back; the byte is returned but not written into the array.
int VBuffer::ungetch(int byte)
{
    if (!checkAccess("VBuffer", "Buffer", "ungetch", IoModeRead))
        return -1;
    if (byte == -1 || m_position == 0)
        return -1;
    --m_position;
    return byte;
}
