/*
 * Runs VDataStream over a VBuffer on a VByteArray, so that the tests can compare stored bytes with
 * literals or feed the stream bytes made by hand. Data passes from the stream through the opened
 * buffer into the array, and moving the buffer back to 0 lets the same stream read what it wrote.
 * Strings travel as a 4-byte length, closing 0 included, followed by their characters.
 */
#include "messagelog.h"

#include <doctest.h>
#include <vbuffer.h>
#include <vbytearray.h>
#include <vdatastream.h>

#include <cstring>
#include <string>

namespace {

std::string contents(const VByteArray& array) { return std::string(array.data() ? array.data() : "", array.size()); }

// N counts the literal's own closing 0, so N - 1 leaves just the bytes written out: raw("\0\0")
// holds two.
template <size_t N>
std::string raw(const char (&text)[N])
{
    return std::string(text, N - 1);
}

VByteArray bytes(const std::string& text)
{
    VByteArray array;
    array.duplicate(text.data(), uint(text.size()));
    return array;
}

} // namespace

TEST_CASE("a data stream writes integers and strings in its byte order, and reads them back")
{
    for (const int order : {VDataStream::ByteOrderBigEndian, VDataStream::ByteOrderLittleEndian}) {
        VByteArray array;
        VBuffer buffer(array);
        buffer.open(IoModeReadWrite);
        VDataStream stream(&buffer);
        CHECK(stream.byteOrder() == VDataStream::ByteOrderBigEndian);
        CHECK(stream.version() == 3);
        stream.setByteOrder(order);
        // 16909060 is 0x01020304, so each byte shows its place. "abc" is stored with length 4, the
        // null string as length 0 alone and "" as length 1 with its 0: 4 + 2 + 8 + 4 + 5 = 23
        // bytes.
        stream << 16909060 << short(0x0506) << "abc" << static_cast<const char*>(nullptr) << "";
        const bool big = order == VDataStream::ByteOrderBigEndian;
        CHECK(contents(array) == (big ? raw("\1\2\3\4\5\6\0\0\0\4abc\0\0\0\0\0\0\0\0\1\0")
                                      : raw("\4\3\2\1\6\5\4\0\0\0abc\0\0\0\0\0\1\0\0\0\0")));

        buffer.at(0);
        int i = 0;
        short s = 0;
        char* text = nullptr;
        // Starting from a non-null value proves that reading length 0 sets the pointer to null.
        char* none = reinterpret_cast<char*>(1);
        char* empty = nullptr;
        stream >> i >> s >> text >> none >> empty;
        CHECK(i == 16909060);
        CHECK(s == 0x0506);
        CHECK(std::string(text) == "abc");
        CHECK(none == nullptr);
        CHECK(std::string(empty).empty());
        // The stream allocates the strings it reads with new[] and leaves them to the caller.
        delete[] text;
        delete[] empty;
        CHECK(stream.atEnd());
    }
}

TEST_CASE("truncated input reads as 0 and null, and a claimed length allocates no more than arrives")
{
    struct Case {
        const char* name;
        std::string data;
    };
    // Literals are split after a hex escape, which would otherwise take a following a or b as
    // another digit.
    const Case cases[] = {
        {"integer cut short", raw("\0\0")},
        {"string cut short", raw("\0\0\0\x05"
                                 "ab")},
        {"huge claimed length", raw("\x7f\xff\xff\xf0"
                                    "abc")},
        {"largest length", raw("\xff\xff\xff\xff"
                               "abc")},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        VByteArray array = bytes(c.data);
        VBuffer buffer(array);
        buffer.open(IoModeRead);
        VDataStream stream(&buffer);
        int value = 99;
        short small = 99;
        char* text = reinterpret_cast<char*>(1);
        uint length = 0;
        if (c.data.size() < 4) {
            stream >> value >> small;
            CHECK(value == 0);
            CHECK(small == 0);
        } else {
            stream.readBytes(text, length);
            CHECK(text == nullptr);
            // 5 claimed with 2 bytes present still reports length 5 beside the null string. The
            // uchar casts keep 0xff from becoming -1 before the shift.
            CHECK(length ==
                  (uchar(c.data[0]) << 24 | uchar(c.data[1]) << 16 | uchar(c.data[2]) << 8 | uchar(c.data[3])));
        }
    }

    // At the end of the device the string is null and the length the one that was read.
    VByteArray array = bytes(raw("\0\0\0\x03"));
    VBuffer buffer(array);
    buffer.open(IoModeRead);
    VDataStream stream(&buffer);
    char* text = reinterpret_cast<char*>(1);
    uint length = 0;
    stream.readBytes(text, length);
    CHECK(text == nullptr);
    CHECK(length == 3);
}

TEST_CASE("a string read from data without its 0 still ends in one")
{
    VByteArray array = bytes(raw("\0\0\0\x03xyz"));
    VBuffer buffer(array);
    buffer.open(IoModeRead);
    VDataStream stream(&buffer);
    char* text = nullptr;
    stream >> text;
    CHECK(text != nullptr);
    if (text)
        CHECK(std::string(text) == "xyz");
    delete[] text;
}

TEST_CASE("raw bytes pass unchanged, and without a device every operation warns and changes nothing")
{
    VByteArray array;
    VBuffer buffer(array);
    buffer.open(IoModeReadWrite);
    VDataStream stream(&buffer);
    stream.writeRawBytes("\x01\x02", 2);
    buffer.at(0);
    char back[2] = {};
    stream.readRawBytes(back, 2);
    CHECK(std::memcmp(back, "\x01\x02", 2) == 0);

    MessageLog log;
    VDataStream none(nullptr);
    int value = 7;
    // The operators apply from left to right, one read and two writes, hence three warnings; value
    // keeps its 7.
    none >> value << 5 << "x";
    CHECK(value == 7);
    CHECK(log.count() == 3);
    CHECK(log.last() == "VDataStream: No device");
    CHECK(none.atEnd());
}
