/*
 * Drives VBuffer and the algorithms that VIODevice supplies itself, comparing return values,
 * status and logged messages with what is expected. FailingDevice stands in where the base class
 * alone is on trial: its reads break off before the size it reports. The VBuffer cases write
 * through a buffer into a caller's VByteArray and then look at that array, since both work on the
 * same shared data. Position, end of data and end of storage are three separate things here: a
 * position may lie beyond the data, but not beyond the storage.
 */
#include "messagelog.h"

#include <doctest.h>
#include <vbuffer.h>
#include <vbytearray.h>
#include <vfile.h>
#include <vtextstream.h>

#include <climits>
#include <cstring>
#include <string>

namespace {

// Passing the size keeps zero bytes inside the array, which the gap tests compare. An array
// without data becomes an empty string, so no null pointer reaches std::string.
std::string contents(const VByteArray& array) { return std::string(array.data() ? array.data() : "", array.size()); }

VByteArray bytes(const char* text)
{
    // strlen leaves out the terminator, so "abc" gives an array of 3 bytes and the sizes checked
    // later count text alone.
    VByteArray array;
    array.duplicate(text, uint(std::strlen(text)));
    return array;
}

// A direct device whose reads fail after a given number of bytes, for the base class's own algorithms.
class FailingDevice : public VIODevice {
public:
    // The two numbers are independent: with size 10 and goodBytes 3, reads fail at position 3
    // while the device still claims 7 more bytes.
    FailingDevice(uint size, uint goodBytes) : m_size(size), m_good(goodBytes) { setFlags(IoTypeDirect); }
    bool open(int mode) override
    {
        // This override has to record mode and state itself; the checks on mode() and isOpen()
        // read them back through the base class.
        setMode(mode);
        setState(IoStateOpen);
        return true;
    }
    void close() override {}
    void flush() override {}
    uint size() const override { return m_size; }
    // Hands out one byte per call whatever length asks for, so a caller has to loop. Failure
    // depends on the position, not on a count of calls: moving to m_good or beyond with at() makes
    // the next read fail too.
    int readBlock(char* data, uint length) override
    {
        if (length == 0 || uint(m_position) >= m_good)
            return -1;
        *data = 'x';
        ++m_position;
        return 1;
    }
    int writeBlock(const char*, uint) override { return -1; }
    int getch() override { return -1; }
    int putch(int) override { return -1; }
    int ungetch(int) override { return -1; }

private:
    uint m_size;
    uint m_good;
};

} // namespace

TEST_CASE("the base device keeps positions within the size and reports the end at or beyond it")
{
    MessageLog log;
    FailingDevice device(4, 4);
    device.open(IoModeRead);
    // The qualified call picks the base class's version whatever an override might do. With a size
    // of 4, position 4 is the end and still valid; 5 is refused and leaves the position at 4.
    CHECK(device.VIODevice::at(4));
    CHECK_FALSE(device.VIODevice::at(5));
    CHECK(log.last() == "VIODevice::at: Index 5 out of range");
    CHECK(device.at() == 4);
    CHECK(device.atEnd());

    // 0x140 is 0x100 plus 0x40. The message is a report and not a refusal: the stray 0x100 stays
    // in the flags, while mode() masks it off and returns 0x40.
    device.setMode(0x140);
    CHECK(log.last() == "VIODevice::setMode: Specified mode out of range");
    CHECK((device.flags() & 0x100) != 0);
    CHECK(device.mode() == 0x40);
    // As with the mode, the part of the value that is in range still takes effect, so the device
    // counts as open.
    device.setState(0x10000 | IoStateOpen);
    CHECK(log.last() == "VIODevice::setState: Specified state out of range");
    CHECK(device.isOpen());
}

TEST_CASE("devices tell their access type: files and buffers direct, a string device none until closed")
{
    CHECK(VFile().type() == IoTypeDirect);
    VByteArray array;
    VBuffer buffer(array);
    CHECK(buffer.type() == IoTypeDirect);
    buffer.open(IoModeWrite);
    CHECK(buffer.type() == IoTypeDirect);

    VString text;
    VStringBuffer device(&text);
    CHECK(device.type() == 0);
    device.open(IoModeRead);
    CHECK(device.type() == 0);
    CHECK_FALSE(device.isDirectAccess());
    device.close();
    CHECK(device.type() == IoTypeDirect);
    CHECK(device.isDirectAccess());

    // Bits of a mode outside its byte land in the word all the same, here in the type bits.
    MessageLog log;
    VString other;
    VStringBuffer merged(&other);
    // A string device starts with no type bits, so the type read back below is exactly what this
    // mode carried in.
    merged.setMode(IoModeRead | IoTypeSequential);
    CHECK(log.count() == 1);
    CHECK(merged.type() == IoTypeSequential);
    CHECK(merged.mode() == IoModeRead);
}

TEST_CASE("the base line reader counts its terminator and stops at a read that delivers nothing")
{
    FailingDevice device(10, 3);
    device.open(IoModeRead);
    char line[16];
    // The filler shows that the terminator is really written: with room for 1 byte nothing is
    // read, and the count of 1 is the terminator alone.
    std::memset(line, '?', sizeof line);
    CHECK(device.readLine(line, 1) == 1);
    CHECK(line[0] == '\0');
    // Three bytes arrive, the fourth read fails: nothing beyond what was delivered is handed out.
    CHECK(device.readLine(line, sizeof line) == 4);
    CHECK(std::string(line) == "xxx");
    // At the end the result is 0, whereas a line without characters would still count 1 for its
    // terminator. That difference lets a caller's loop stop.
    device.VIODevice::at(10);
    CHECK(device.readLine(line, sizeof line) == 0);
}

TEST_CASE("a buffer grows its storage in doubling steps and keeps the data's end as the array's size")
{
    MessageLog log;
    VByteArray array;
    VBuffer buffer(array);
    CHECK(buffer.open(IoModeWrite));
    CHECK(buffer.writeBlock("0123456789abcdefghij", 20) == 20);
    CHECK(array.size() == 20);
    CHECK(contents(array) == "0123456789abcdefghij");
    // 16 x (20 / 16 + 1) bytes of storage: positions up to 32 are accepted, also beyond the data.
    CHECK(buffer.at(32));
    CHECK_FALSE(buffer.at(33));
    CHECK(log.last() == "VBuffer::at: Index 33 out of range");

    struct Case {
        uint size;
        int lastPosition;
    };
    // Each open starts again with a step of 16 bytes beyond the end of the first write.
    for (const Case c : {Case{3, 19}, Case{1000, 1016}}) {
        VByteArray start(int(c.size));
        std::memset(start.data(), 'a', c.size);
        VBuffer grown(start);
        grown.open(IoModeWrite | IoModeAppend);
        // One byte is needed beyond the old storage, so 16 x (1 / 16 + 1) = 16 bytes are added: 3
        // + 16 = 19 is the last position accepted, and 1000 + 16 = 1016 for the larger array.
        grown.putch('b');
        CHECK(grown.at(c.lastPosition));
        CHECK_FALSE(grown.at(c.lastPosition + 1));
    }
}

TEST_CASE("a buffer reads up to the end of its data and then reports failure")
{
    VByteArray array = bytes("abcdef");
    VBuffer buffer(array);
    buffer.open(IoModeRead | IoModeWrite);
    char block[16] = {};
    buffer.at(2);
    // A short read is a success: 6 - 2 = 4 bytes are delivered. Failure is reported by the next
    // call, which finds nothing left.
    CHECK(buffer.readBlock(block, 10) == 4);
    CHECK(std::string(block) == "cdef");
    CHECK(buffer.atEnd());
    CHECK(buffer.readBlock(block, 10) == -1);
    CHECK(buffer.status() == IoStatusReadFailed);

    buffer.at(0);
    // Unlike the base line reader, this one leaves the terminator out of its count: a limit of 5
    // gives 4 characters and returns 4.
    CHECK(buffer.readLine(block, 5) == 4);
    CHECK(std::string(block) == "abcd");
    // Pushing back steps from position 4 to 3, where the 'd' already stands, so getch returns it
    // again.
    CHECK(buffer.ungetch('d') == 'd');
    CHECK(buffer.getch() == 'd');

    // Within the storage but beyond the data: nothing to read, and the end has been passed.
    buffer.writeBlock("ghijklmnopq", 11);
    // The write went from position 4 to 15, so the array now has 15 bytes. Position 17 is accepted
    // because the storage grew past the data.
    buffer.at(int(array.size()) + 2);
    CHECK(buffer.atEnd());
    CHECK(buffer.getch() == -1);
    CHECK(buffer.status() == IoStatusReadFailed);

    // putch stores the low byte and returns its argument.
    buffer.at(0);
    // Here -1 is also the value of a successful call, so the stored byte has to show that the
    // write took place.
    CHECK(buffer.putch(-1) == -1);
    CHECK(uchar(array.data()[0]) == 0xff);
}

TEST_CASE("a truncating open empties the caller's own array, so the caller sees what is written")
{
    VByteArray array = bytes("old contents");
    // This copy shares its data with the array. Truncating must change the shared block in place;
    // if the buffer detached first, neither the caller nor this sharer would see "new".
    const VByteArray sharer = array;
    VBuffer buffer(array);
    CHECK(buffer.open(IoModeWrite | IoModeTruncate));
    CHECK(array.size() == 0);
    buffer.writeBlock("new", 3);
    CHECK(contents(array) == "new");
    CHECK(contents(sharer) == "new");
}

TEST_CASE("a buffer takes in a size that the caller changed and fills gaps it leaves with zeros")
{
    VByteArray array = bytes("0123456789");
    VBuffer buffer(array);
    buffer.open(IoModeWrite);
    buffer.at(10);
    buffer.writeBlock("abcdefghijklmnopqrstuvwxyz", 26);
    // The caller shrinks the shared array; the buffer's spare storage is gone with it.
    array.resize(4);
    buffer.at(2);
    buffer.writeBlock("XYZ", 3);
    CHECK(contents(array) == "01XYZ");

    // The caller shrinks and regrows the array to the size the buffer left: the storage is smaller all the same.
    VByteArray regrown = bytes("0123456789");
    VBuffer appender(regrown);
    appender.open(IoModeWrite | IoModeAppend);
    appender.writeBlock("ab", 2);
    regrown.resize(4);
    // The size is 10 + 2 = 12 again, just what the buffer last saw, so comparing sizes cannot
    // reveal the change. Relying on the remembered storage would let the next write run past the
    // real block.
    regrown.resize(12);
    appender.writeBlock("cdef", 4);
    CHECK(regrown.size() == 16);
    CHECK(regrown.storage() >= regrown.size());
    // Bytes 4 to 11 are left out of the comparison, because growing the array again is not
    // expected to bring their old values back.
    CHECK(contents(regrown).substr(0, 4) == "0123");
    CHECK(contents(regrown).substr(12) == "cdef");

    VByteArray gap;
    VBuffer sparse(gap);
    sparse.open(IoModeWrite);
    sparse.writeBlock("ab", 2);
    sparse.at(6);
    sparse.writeBlock("z", 1);
    // The data ended at 2 and the write starts at 6, so bytes 2 to 5 become zero. The explicit
    // length 7 is needed because the literal itself contains zeros.
    CHECK(contents(gap) == std::string("ab\0\0\0\0z", 7));
    sparse.at(9);
    sparse.putch('y');
    CHECK(contents(gap) == std::string("ab\0\0\0\0z\0\0y", 10));

    // A write that has to grow the storage fills its gap too: truncating leaves old bytes in the storage.
    VByteArray stale = bytes("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx");
    VBuffer grown(stale);
    grown.open(IoModeWrite | IoModeTruncate);
    grown.writeBlock("ab", 2);
    // Position 16 is the end of the storage, so writing one byte there forces it to grow. Bytes 2
    // to 15 must come out as 14 zeros and not as the old 'x'.
    CHECK(grown.at(16));
    grown.writeBlock("z", 1);
    CHECK(contents(stale) == std::string("ab\0\0\0\0\0\0\0\0\0\0\0\0\0\0z", 17));
}

TEST_CASE("a buffer computes ends beyond 32 bits without wrapping: reads are cut and writes refused")
{
    MessageLog log;
    VByteArray array = bytes("abcdefghijklmnopqrstuvwxyz");
    VBuffer buffer(array);
    buffer.open(IoModeRead | IoModeWrite);
    buffer.at(20);
    char block[8] = {};
    // In 32 bits 20 + UINT_MAX wraps to 19, an end before the start. Computed wider, the end is
    // cut to the array's 26 bytes, which leaves 6.
    CHECK(buffer.readBlock(block, UINT_MAX) == 6);
    CHECK(std::string(block) == "uvwxyz");
    buffer.at(20);
    // This end would wrap to 11 and seem to fit into the 26 bytes. The refusal has to come before
    // any copying, since the source holds far fewer bytes than the length claims.
    CHECK(buffer.writeBlock("x", UINT_MAX - 8) == -1);
    CHECK(buffer.status() == IoStatusNoResources);
    CHECK(contents(array) == "abcdefghijklmnopqrstuvwxyz");
}

TEST_CASE("buffer operations are refused when closed, in the wrong mode or given no data")
{
    MessageLog log;
    VByteArray array = bytes("abc");
    VBuffer buffer(array);
    char block[4];
    CHECK(buffer.readBlock(block, 1) == -1);
    CHECK(log.last() == "VBuffer::readBlock: Buffer not open");
    buffer.open(IoModeRead);
    // The refused second open leaves the first in force: the buffer stays open for reading, which
    // is why the writes below fail on their mode and not on a closed buffer.
    CHECK_FALSE(buffer.open(IoModeRead));
    CHECK(log.last() == "VBuffer::open: Buffer already open");
    CHECK(buffer.writeBlock("x", 1) == -1);
    CHECK(log.last() == "VBuffer::writeBlock: Write operation not permitted");
    CHECK(buffer.putch('x') == -1);
    CHECK(log.last() == "VBuffer::putch: Write operation not permitted");
    // Closing is needed to change the mode. The null pointer is reported just when writing is
    // permitted, so the buffer must be open for writing to get that far.
    buffer.close();
    buffer.open(IoModeWrite);
    CHECK(buffer.writeBlock(nullptr, 2) == -1);
    CHECK(log.last() == "VBuffer::writeBlock: Null pointer error");
    CHECK(buffer.getch() == -1);
    CHECK(log.last() == "VBuffer::getch: Read operation not permitted");
}
