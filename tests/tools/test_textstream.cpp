/*
 * Checks a text stream from outside, by the bytes it leaves in a device and the lines it takes
 * from one. Reading cases go through readBoth, which runs the same data over a direct and a
 * sequential device, demands equal results and hands one of them back for comparison with the
 * expected lines and positions. Writing cases mostly pass a small lambda to written, which
 * collects the output in a byte array. The encoding is set before the first character moves, since
 * it decides how bytes are grouped and whether a byte-order mark is written. The later tests use
 * files, strings, a missing device and a double-byte code page instead.
 */
#include "iofixture.h"
#include "messagelog.h"

#include <doctest.h>
#include <vbuffer.h>
#include <vbytearray.h>
#include <vfile.h>
#include <vtextstream.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The length is passed explicitly, so 0 bytes inside the text are copied too and do not end it.
VByteArray bytes(const std::string& text)
{
    VByteArray array;
    array.duplicate(text.data(), uint(text.size()));
    return array;
}

// A std::string must not be built from a null pointer, so an array without data gives "" instead.
std::string contents(const VByteArray& array) { return std::string(array.data() ? array.data() : "", array.size()); }

// A byte array as a sequential device: the end is found by reading, so text streams read it byte by byte.
class SequentialDevice : public VBuffer {
public:
    explicit SequentialDevice(const VByteArray& array) : VBuffer(array) {}
    bool open(int mode) override
    {
        const bool opened = VBuffer::open(mode);
        // Set after the base class has opened, so nothing that VBuffer::open does to the type can
        // undo it.
        setType(IoTypeSequential);
        return opened;
    }
};

// Every line until the end, with "<null>" for the null string that marks it, and the device position after
// each line.
struct Reading {
    std::vector<std::string> lines;
    // Runs parallel to lines: entry i is the device position right after line i was read, the
    // "<null>" entry included.
    std::vector<int> positions;
};

Reading readAll(VIODevice& device, int encoding)
{
    Reading result;
    VTextStream stream(&device);
    stream.setEncoding(encoding);
    // The bound keeps a stream that never reports its end from hanging the test. Such a stream
    // gives 100 lines and no "<null>", which then fails the comparison.
    for (int guard = 0; guard < 100; ++guard) {
        const VString line = stream.readLine();
        // Taken before the null check, so the read that finds the end is recorded as well. Asking
        // the device, not the stream, shows whether bytes beyond the line have been consumed.
        result.positions.push_back(device.at());
        if (line.isNull()) {
            result.lines.push_back("<null>");
            break;
        }
        std::string text;
        for (uint i = 0; i < line.length(); ++i) {
            const ushort code = line.at(i).code();
            // Codes below 0x80 stand for themselves, 0 included. Higher ones become decimal
            // numbers in angle brackets, so 0xE9 turns into "<233>" and the expected lines need no
            // characters outside ASCII.
            if (code < 0x80) {
                text += char(code);
            } else {
                text += '<';
                text += std::to_string(code);
                text += '>';
            }
        }
        result.lines.push_back(text);
    }
    return result;
}

// The two devices must agree on lines and positions. That is why one result is enough for the
// caller, whose checks then hold for both ways of reading.
Reading readBoth(const std::string& data, int encoding)
{
    VByteArray array = bytes(data);
    VBuffer direct(array);
    direct.open(IoModeRead);
    const Reading fromDirect = readAll(direct, encoding);
    SequentialDevice sequential(array);
    sequential.open(IoModeRead);
    const Reading fromSequential = readAll(sequential, encoding);
    CHECK(fromDirect.lines == fromSequential.lines);
    CHECK(fromDirect.positions == fromSequential.positions);
    return fromDirect;
}

using Lines = std::vector<std::string>;

// The bytes of a literal, 0 bytes included.
template <size_t N>
std::string raw(const char (&text)[N])
{
    // N counts the zero that the compiler puts after the literal, and N - 1 leaves it out:
    // raw("\xff\xfe") has an N of 3 and gives 2 bytes.
    return std::string(text, N - 1);
}

// Takes a plain function pointer, so only lambdas without captures fit. The array is read while
// stream and buffer still exist, so the output must have reached it by the time write returns.
std::string written(int encoding, void (*write)(VTextStream&))
{
    VByteArray array;
    VBuffer buffer(array);
    buffer.open(IoModeWrite);
    VTextStream stream(&buffer);
    stream.setEncoding(encoding);
    write(stream);
    return contents(array);
}

} // namespace

TEST_CASE("lines end at a line feed, lose one carriage return before it, and the end is the null string")
{
    struct Case {
        const char* name;
        std::string data;
        int encoding;
        Lines lines;
        std::vector<int> positions;
    };
    // Positions count bytes, not characters. In "mark, little-endian" the mark, 'a' and the line
    // feed take 2 bytes each, so the first line ends at 6; 3B 01 is then 0x013B, or 315, and ends
    // at 8. In "odd last byte" the lone 'd' makes no character, yet it is consumed, so the
    // position is 3. Literals are split after a hex escape where the next letter would otherwise
    // be read as another hex digit.
    const std::vector<Case> cases = {
        {"crlf", "a\r\nb\n", VTextStream::EncodingLatin1, {"a", "b", "<null>"}, {3, 5, 5}},
        {"two carriage returns", "x\r\r\n", VTextStream::EncodingLatin1, {"x\r", "<null>"}, {4, 4}},
        {"empty lines", "\n\nz", VTextStream::EncodingLatin1, {"", "", "z", "<null>"}, {1, 2, 3, 3}},
        {"empty input", "", VTextStream::EncodingLatin1, {"<null>"}, {0}},
        {"latin-1", "\xe9t\xe9\n", VTextStream::EncodingLatin1, {"<233>t<233>", "<null>"}, {4, 4}},
        {"0 bytes", std::string("a\0b\n", 4), VTextStream::EncodingLatin1, {std::string("a\0b", 3), "<null>"}, {4, 4}},
        {"mark, little-endian",
         raw("\xff\xfe"
             "a\0\n\0\x3b\x01"),
         VTextStream::EncodingLocale,
         {"a", "<315>", "<null>"},
         {6, 8, 8}},
        {"mark, big-endian",
         raw("\xfe\xff\0a\0\n\x01\x3b"),
         VTextStream::EncodingLocale,
         {"a", "<315>", "<null>"},
         {6, 8, 8}},
        {"no mark in the default encoding",
         "\xfe"
         "a\n",
         VTextStream::EncodingLocale,
         {"<254>a", "<null>"},
         {3, 3}},
        {"a mark overrides the chosen order",
         raw("\xfe\xff\0a"),
         VTextStream::EncodingUnicodeLittleEndian,
         {"a", "<null>"},
         {4, 4}},
        {"raw little-endian", std::string("b\0\n\0", 4), VTextStream::EncodingRawUnicode, {"b", "<null>"}, {4, 4}},
        // A 0x0A byte inside another character does not end the line.
        {"line feed byte inside a character",
         raw("\x0a\x01\x0a\0"),
         VTextStream::EncodingRawUnicode,
         {"<266>", "<null>"},
         {4, 4}},
        {"odd last byte", std::string("c\0d", 3), VTextStream::EncodingRawUnicode, {"c", "<null>"}, {3, 3}},
        // U+FFFF reads as the end: it ends its line, and the text after it is read next.
        {"end character",
         std::string("e\0\xff\xff"
                     "f\0\n\0",
                     8),
         VTextStream::EncodingRawUnicode,
         {"e", "f", "<null>"},
         {4, 8, 8}},
        {"end character first",
         std::string("\xff\xff"
                     "f\0",
                     4),
         VTextStream::EncodingRawUnicode,
         {"<null>"},
         {2}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        const Reading reading = readBoth(c.data, c.encoding);
        CHECK(reading.lines == c.lines);
        CHECK(reading.positions == c.positions);
    }
}

TEST_CASE("lines longer than one device read come back whole")
{
    // The last line has no line feed and is ended by the end of the data alone. Expected lines are
    // written out here, while positions are only compared between the two devices.
    std::string data(10000, 'q');
    data += "\nshort\n";
    data += std::string(5000, 'r');
    const Reading reading = readBoth(data, VTextStream::EncodingLatin1);
    CHECK(reading.lines == Lines{std::string(10000, 'q'), "short", std::string(5000, 'r'), "<null>"});
}

TEST_CASE("a text stream over a file reads it line by line until the file reports its end")
{
    TempFolder folder;
    const VString name = folder.file("document.txt");
    writeFile(name, "first\r\nsecond\n\nlast");
    VFile file(name);
    CHECK(file.open(IoModeRead));
    VTextStream stream(&file);
    Lines lines;
    std::vector<int> positions;
    // Here atEnd ends the loop, unlike in readAll, so it must turn true right after "last": one
    // step later and a null line would join the list.
    while (!stream.atEnd()) {
        lines.push_back(latin1(stream.readLine()));
        positions.push_back(file.at());
    }
    CHECK(lines == Lines{"first", "second", "", "last"});
    CHECK(positions == std::vector<int>{7, 14, 15, 19});
    CHECK(stream.readLine().isNull());
    // Reading past the end shows as a failed read, so this status alone does not tell a fault from
    // the ordinary end.
    CHECK(file.status() == IoStatusReadFailed);

    // Raw files, read byte by byte, give the same lines.
    file.close();
    CHECK(file.open(IoModeRead | IoModeRaw));
    VTextStream rawStream(&file);
    Lines rawLines;
    while (!rawStream.atEnd())
        rawLines.push_back(latin1(rawStream.readLine()));
    CHECK(rawLines == lines);
}

TEST_CASE("a text stream writes characters in the chosen encoding, with a byte-order mark first")
{
    const auto text = [](VTextStream& s) { s << VString("ab"); };
    // Six bytes are the 2-byte mark and two characters of 2 bytes each. The raw encoding below
    // writes the same characters without the mark and so gives 4.
    CHECK(written(VTextStream::EncodingUnicode, text) == std::string("\xff\xfe"
                                                                     "a\0b\0",
                                                                     6));
    CHECK(written(VTextStream::EncodingUnicodeBigEndian, text) == std::string("\xfe\xff\0a\0b", 6));
    CHECK(written(VTextStream::EncodingUnicodeLittleEndian, text) == std::string("\xff\xfe"
                                                                                 "a\0b\0",
                                                                                 6));
    CHECK(written(VTextStream::EncodingRawUnicode, text) == std::string("a\0b\0", 4));
    CHECK(written(VTextStream::EncodingLatin1, text) == "ab");

    // Latin-1 has no room for U+0100, which becomes '?'.
    const auto wide = [](VTextStream& s) { s << VString(VChar(ushort(0xe9))) << VString(VChar(ushort(0x100))); };
    CHECK(written(VTextStream::EncodingLatin1, wide) == "\xe9?");
    CHECK(written(VTextStream::EncodingLocale, wide) == "\xe9?");

    // 8-bit text, characters and numbers are widened the same way, and the mark comes once.
    const auto mixed = [](VTextStream& s) { s << "x" << 'y' << 7 << endl; };
    // The literal is split before the 7 because "\07" would be read as a single octal escape. The
    // 10 bytes are one mark and four characters: x, y, 7 and the line feed.
    CHECK(written(VTextStream::EncodingUnicodeBigEndian, mixed) == std::string("\xfe\xff\0x\0y\0"
                                                                               "7\0\n",
                                                                               10));
    CHECK(written(VTextStream::EncodingLatin1, mixed) == "xy7\n");
}

TEST_CASE("numbers are written in the base, sign and width that the format asks for")
{
    struct Case {
        int flags;
        int width;
        int fill;
        long long value; // int when it fits, otherwise unsigned int
        const char* expected;
    };
    using T = VTextStream;
    // Negative values in another base show their 32-bit pattern: -1 in octal is a 3 and ten 7s,
    // after the 0 of the base. Two bases at once fall back to decimal, so 17 stays "17". Internal
    // padding goes between sign and digits, -255 in width 6 giving "-00255", but left alignment
    // wins when both are set.
    const std::vector<Case> cases = {
        {0, 0, ' ', -42, "-42"},
        {T::FormatShowPlus, 0, ' ', 42, "+42"},
        {T::FormatOctal | T::FormatShowBase, 0, ' ', -1, "037777777777"},
        {T::FormatHex, 0, ' ', -1, "ffffffff"},
        {T::FormatHex | T::FormatShowBase | T::FormatUppercase, 0, ' ', 255, "0XFF"},
        {T::FormatBinary | T::FormatShowBase, 0, ' ', 5, "0b101"},
        {T::FormatBinary, 0, ' ', 0, "0"},
        {T::FormatHex | T::FormatOctal, 0, ' ', 17, "17"},
        {T::FormatInternal, 6, '0', -255, "-00255"},
        {T::FormatInternal | T::FormatLeft, 6, '.', -255, "-255.."},
        {0, 6, '*', -255, "**-255"},
        {T::FormatLeft, 6, '*', 12, "12****"},
        {0, 2, '*', 12345, "12345"},
        {0, 0, ' ', 4000000000LL, "4000000000"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.expected);
        VByteArray array;
        VBuffer buffer(array);
        buffer.open(IoModeWrite);
        VTextStream stream(&buffer);
        stream.setFlags(c.flags);
        stream.setWidth(c.width);
        stream.setFill(c.fill);
        // Chooses the operator under test: 4000000000 does not fit an int, whose largest value is
        // 2147483647, but does fit an unsigned int.
        if (c.value > 0x7fffffffLL)
            stream << uint(c.value);
        else
            stream << int(c.value);
        CHECK(contents(array) == c.expected);
        CHECK(stream.width() == 0);
    }
}

TEST_CASE("text is padded to the field width, which then goes back to 0")
{
    // The width holds for one item: "ab" gets three spaces to reach 5, and "cd" follows without
    // any.
    const auto right = [](VTextStream& s) {
        s.setWidth(5);
        s << VString("ab") << VString("cd");
    };
    CHECK(written(VTextStream::EncodingLatin1, right) == "   abcd");
    // Only the width is used up. Alignment stays, so the second setWidth still pads on the right,
    // now with '-', and "z" comes out bare.
    const auto left = [](VTextStream& s) {
        s.setWidth(5);
        s.setFlags(VTextStream::FormatLeft);
        s << VString("ab");
        s.setWidth(4);
        s.setFill('-');
        s << "xy"
          << "z";
    };
    CHECK(written(VTextStream::EncodingLatin1, left) == "ab   xy--z");
    // A width is a minimum and cuts nothing off. A null pointer counts as empty text and is still
    // padded, here to 60 spaces.
    const auto longer = [](VTextStream& s) {
        s.setWidth(2);
        s << "abcdef";
        s.setWidth(60);
        s << (const char*)nullptr;
    };
    CHECK(written(VTextStream::EncodingLatin1, longer) == "abcdef" + std::string(60, ' '));
}

TEST_CASE("a text stream over a string reads and writes its characters")
{
    MessageLog log;
    VString text("one\ntwo");
    VTextStream reader(&text, IoModeRead);
    CHECK(latin1(reader.readLine()) == "one");
    CHECK(latin1(reader.readLine()) == "two");
    CHECK(reader.atEnd());
    CHECK(reader.readLine().isNull());

    VString target("xyz");
    VTextStream writer(&target, IoModeWrite | IoModeAppend);
    writer << VString(VChar(ushort(0x3b1))) << "b" << 12;
    // Appending keeps "xyz": 3 characters, then the alpha, "b" and the two digits of 12 make 7.
    CHECK(target.length() == 7);
    CHECK(target.at(3).code() == 0x3b1);
    CHECK(latin1(target.mid(4)) == "b12");

    VString scratch;
    VStringBuffer device(&scratch);
    device.open(IoModeWrite | IoModeTruncate);
    // The string device counts in bytes but stores 2-byte characters, so a single byte is refused.
    CHECK(device.putch('a') == -1);
    CHECK(log.last() == "VStringBuffer::writeBlock: non-even length - non Unicode");
    device.writeBlock("a\0", 2);
    CHECK_FALSE(device.at(2));
    CHECK(log.last() == "VStringBuffer::at: Index 2 out of range");
    // Moves to the middle of the one character written, which is allowed. The next write fails
    // because it would start at an odd index.
    CHECK(device.at(1));
    CHECK(device.writeBlock("b\0", 2) == -1);
    CHECK(log.last() == "VStringBuffer::writeBlock: non-even index - non Unicode");
    // The index is still odd here, yet the null pointer is what gets reported, so that check comes
    // first.
    CHECK(device.writeBlock(nullptr, 2) == -1);
    CHECK(log.last() == "VStringBuffer::writeBlock: Null pointer error");
}

TEST_CASE("a text stream without a device warns and does nothing")
{
    MessageLog log;
    VTextStream stream(static_cast<VIODevice*>(nullptr));
    CHECK(stream.readLine().isNull());
    CHECK(log.last() == "VTextStream::readLine: No device");
    stream << "text" << 5;
    CHECK(log.last() == "VTextStream: No device");
    // One message for the read and one for each of the two items written.
    CHECK(log.count() == 3);
    // Without a device the end is never reported, so a loop that waits for atEnd needs a device to
    // stop.
    CHECK_FALSE(stream.atEnd());
}

TEST_CASE("under a double-byte code page a text stream decodes whole characters in the locale encoding")
{
    // With the variable set, a run meant for code page 932 fails if it gets another one. Without
    // it the test ends early and checks nothing.
    if (std::getenv("VELTO_EXPECT_CP932"))
        CHECK(GetACP() == 932);
    if (GetACP() != 932)
        return;
    // U+3042 is 82 A0; U+30A2 is 83 41, whose trail byte is an 'A'; a 0 byte is a character too.
    const std::string data = raw("x\x82\xa0\x83\x41\0y\r\n\x83\x41");
    const Reading reading = readBoth(data, VTextStream::EncodingLocale);
    CHECK(reading.lines == Lines{raw("x<12354><12450>\0y"), "<12450>", "<null>"});
    // The first line takes 1 + 2 + 2 + 1 + 1 bytes and its two end bytes, which makes 9. The last
    // character adds 2.
    CHECK(reading.positions == std::vector<int>{9, 11, 11});

    const auto kana = [](VTextStream& s) { s << VString(VChar(ushort(0x30a2))) << "A"; };
    CHECK(written(VTextStream::EncodingLocale, kana) == "\x83\x41"
                                                        "A");
}
