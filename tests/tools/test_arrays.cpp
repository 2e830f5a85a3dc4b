/*
 * Checks the toolkit's byte arrays, typed arrays and 8-bit strings for who shares a block, how
 * sizes count, and what happens at limits. Two helpers turn plain text into an array and back, and
 * each test case builds its own values. Where a call is meant to warn, a MessageLog takes the
 * message, which would otherwise fail the test case.
 */
#include "messagelog.h"

#include <doctest.h>
#include <varray.h>
#include <vcstring.h>

#include <cstring>
#include <string>

namespace {

// The terminator is left out, so "abcd" gives an array of size 4.
VByteArray bytesOf(const char* text)
{
    VByteArray array;
    array.duplicate(text, uint(std::strlen(text)));
    return array;
}

// A null array has no data pointer, so an empty literal takes its place with size 0.
std::string textOf(const VGArray& array) { return std::string(array.data() ? array.data() : "", array.size()); }

} // namespace

TEST_CASE("copies of an array share its bytes until one detaches")
{
    VByteArray a = bytesOf("abcd");
    VByteArray b = a;
    // Sharing is explicit: resizing or writing through b also changes a, and only detach()
    // separates them.
    b.resize(10);
    CHECK(a.size() == 10);
    b[0] = 'x';
    CHECK(a[0] == 'x');

    VByteArray c = a;
    c.detach();
    c.resize(2);
    c[1] = 'y';
    CHECK(a.size() == 10);
    CHECK(a[1] == 'b');
    CHECK(textOf(c) == "xy");

    // Resizing to 0 makes b null and lets go of the shared block, while a keeps its 10 bytes.
    b.resize(0);
    CHECK(b.isNull());
    CHECK(a.size() == 10);

    a = a;
    CHECK(a.size() == 10);
    CHECK(a[0] == 'x');
}

TEST_CASE("duplicate makes a private deep copy")
{
    VByteArray a = bytesOf("abc");
    const char* own = a.data();
    // An array that is the sole owner of its block keeps it when duplicated from itself; once
    // shared, as below, it must move to a new one.
    a.duplicate(a);
    CHECK(a.data() == own);

    VByteArray shared = a;
    a.duplicate(a);
    CHECK(a.data() != shared.data());
    CHECK(textOf(a) == "abc");
    CHECK(textOf(shared) == "abc");

    VByteArray empty;
    a.duplicate(empty);
    CHECK(a.data() == nullptr);
    CHECK(a.size() == 0);

    VByteArray copy = shared.copy();
    copy[0] = 'z';
    CHECK(textOf(shared) == "abc");
}

TEST_CASE("raw data is lent without copying and forgotten only with matching arguments")
{
    static const char lent[] = "lent";
    VByteArray a;
    a.setRawData(lent, 4);
    CHECK(a.data() == lent);
    {
        // The log ends before the matching call, so a warning from that one would reach the
        // program's handler and fail the test case.
        MessageLog log;
        a.resetRawData(lent, 3);
        CHECK(log.last() == "VGArray::resetRawData: Inconsistent arguments");
    }
    a.resetRawData(lent, 4);
    CHECK(a.isNull());
}

TEST_CASE("sizes and indexes are checked in 64 bits")
{
    MessageLog log;
    VGArray negative(-5);
    CHECK(log.last() == "VGArray: Cannot allocate array with negative length");
    CHECK(negative.size() == 0);

    VArray<int> ints(3);
    ints[0] = 7;
    ints[1] = 8;
    log.clear();
    // Three four-byte elements fill bytes 0 to 11, so index 3 is byte 12, the number in the
    // message. The call falls back to the first element, 7.
    CHECK(ints.at(3) == 7);
    CHECK(log.last() == "VGArray::at: Absolute index 12 out of range");

    // 0x40000000 four-byte elements wrap to byte offset 0 in 32 bits.
    log.clear();
    CHECK(ints.at(0x40000000) == 7);
    // An offset wrapped to 0 would also read 7, so only the message shows that the index was
    // refused.
    CHECK(log.count() == 1);

    CHECK_FALSE(ints.resize(0x40000000));
    CHECK(ints.size() == 3);
    CHECK(ints[1] == 8);

    VArray<int> empty;
    log.clear();
    CHECK(empty.at(2) == 0);
    CHECK(log.count() == 1);

    log.clear();
    // 0x20000000 eight-byte elements need exactly 2^32 bytes, which wraps to 0 in 32 bits.
    VArray<double> huge(0x20000000);
    CHECK(huge.isEmpty());
    CHECK(log.last().find("Out of memory") != std::string::npos);

    VArray<int> copied;
    // The source holds only 12 bytes, so the length must be refused before anything is copied.
    copied.duplicate(ints.data(), 0x40000000);
    CHECK(copied.isEmpty());
}

TEST_CASE("an 8-bit string counts its terminator in its size")
{
    const VCString abc("abc");
    CHECK(abc.size() == 4);
    CHECK(abc.length() == 3);
    CHECK(VCString(static_cast<const char*>(nullptr)).isNull());
    const VCString empty("");
    CHECK(empty.size() == 1);
    CHECK(empty.isEmpty());
    CHECK_FALSE(empty.isNull());
    // The second argument is a size with the terminator: 4 leaves three characters, while 0 sets
    // no limit.
    CHECK(VCString("abcdef", 4) == "abc");
    CHECK(VCString("abcdef", 0) == "abcdef");

    VCString sized(5);
    CHECK(sized.size() == 5);
    CHECK(sized.isEmpty());

    VCString grown;
    CHECK(grown.resize(8));
    CHECK(grown.length() == 0);

    CHECK(abc == "abc");
    CHECK(abc != "abd");
    // A null string equals a null pointer but not "", although both have length 0.
    CHECK(VCString() == static_cast<const char*>(nullptr));
    CHECK(VCString() != "");
    CHECK(VCString("x") == VCString("x"));
}

TEST_CASE("8-bit string extraction and search")
{
    const VCString abc("abc");
    CHECK(abc.left(0).size() == 1);
    CHECK(abc.left(2) == "ab");
    CHECK(VCString("").left(3).isNull());
    const VCString bc = abc.mid(1, 100);
    CHECK(bc == "bc");
    // The size follows the 100 characters asked for plus the terminator, not the two that were
    // found.
    CHECK(bc.size() == 101);
    CHECK(abc.mid(3).isNull());
    CHECK(abc.mid(1) == "bc");

    // The terminator can be found at index 3, the length; a search starting beyond it, at 4, gives
    // -1.
    CHECK(abc.find('\0') == 3);
    CHECK(abc.find("") == 0);
    CHECK(abc.find("", 2) == 2);
    CHECK(abc.find('a', 4) == -1);
    CHECK(abc.find("c", 4) == -1);
    CHECK(abc.find("BC", 0, false) == 1);
    CHECK(abc.find("BC") == -1);
    CHECK(abc.find('B', 0, false) == 1);
    CHECK(VCString("aAbA").contains('a', false) == 3);
    CHECK(VCString("aAbA").contains('a') == 1);

    CHECK(VCString("Hello, World").lower() == "hello, world");
    CHECK(VCString("Hello\xe9").upper() == "HELLO\xe9");
    CHECK(VCString("  a b  \t").trimWhiteSpace() == "a b");
    CHECK(VCString(" \n ").trimWhiteSpace().size() == 1);
    CHECK(VCString("  a \t b\n c ").collapseWhiteSpace() == "a b c");
}

TEST_CASE("8-bit string edits detach and stay inside the text")
{
    VCString a("ab");
    VCString shared = a;
    // Inserting past the end pads with spaces: index 5 in "ab" needs three. The edit detaches
    // first, so shared stays as it was.
    a.insert(5, "x");
    CHECK(a == "ab   x");
    CHECK(shared == "ab");

    VCString b("abc");
    b.insert(1, "XY");
    CHECK(b == "aXYbc");
    b.insert(0, 'z');
    CHECK(b == "zaXYbc");

    VCString c("abc");
    c.remove(1, 10);
    CHECK(c == "a");
    c = "abc";
    c.remove(3, 1);
    CHECK(c == "abc");
    // 1 + 0xffffffff wraps to 0 in 32 bits; the count must still mean everything up to the end.
    c.remove(1, 0xffffffff);
    CHECK(c == "a");
    c = "abcdef";
    c.remove(1, 2);
    CHECK(c == "adef");
    c.replace(1, 2, "XYZ");
    CHECK(c == "aXYZf");

    VCString d("ab");
    d.insert(0xffffffff, "x");
    CHECK(d == "ab");

    VCString e("ab");
    e += "cd";
    e += 'e';
    CHECK(e == "abcde");
    e += static_cast<const char*>(nullptr);
    CHECK(e == "abcde");
}

TEST_CASE("8-bit string edits read arguments that point into the string itself")
{
    VCString s("abc");
    s += s;
    CHECK(s == "abcabc");
    // The argument is the string's own tail "bc", which must be read before the edit moves or
    // overwrites it: "a" + "bc" + "bcabc".
    s.insert(1, s.data() + 4);
    CHECK(s == "abcbcabc");
    // Offset 5 is the last "abc", and it replaces the first "abc", so a correct result looks
    // unchanged.
    s.replace(0, 3, s.data() + 5);
    CHECK(s == "abcbcabc");

    VCString f("xy");
    f.sprintf("%s-%s", f.data(), f.data());
    CHECK(f == "xy-xy");

    const std::string longText(1000, 'q');
    VCString g;
    g.sprintf("<%s>", longText.c_str());
    CHECK(g.length() == 1002);
    CHECK(g.size() == 1003);
}

TEST_CASE("text operations never scan past the end of an unterminated string")
{
    VCString raw;
    // Three bytes without a terminator: size and length are both 3, and each operation below must
    // stop at the size instead of looking for a zero byte.
    raw.duplicate("abc", 3);
    CHECK(raw.length() == 3);
    CHECK(raw.find('x') == -1);
    CHECK(raw.find("bc") == 1);
    CHECK(raw.contains('c') == 1);
    CHECK(raw == "abc");
    CHECK(raw.toInt() == 0);
    raw += "d";
    CHECK(raw == "abcd");
}

TEST_CASE("decimal conversion of 8-bit text")
{
    struct Case {
        const char* text;
        long value;
        bool ok;
    };
    // The cases sit on both edges of a 32-bit long. The lowest value is written as a subtraction
    // because 2147483648 does not fit that type as a literal.
    const Case cases[] = {
        {" -2147483648 ", -2147483647L - 1, true},
        {"2147483647", 2147483647L, true},
        {"2147483648", 0, false},
        {"-2147483649", 0, false},
        {"+12", 12, true},
        {"12a", 0, false},
        {"", 0, false},
        {"-", 0, false},
        {" 7\t", 7, true},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected result, so a conversion that never sets the flag
        // fails the check.
        bool ok = !c.ok;
        CHECK_MESSAGE(VCString(c.text).toLong(&ok) == c.value, c.text);
        CHECK_MESSAGE(ok == c.ok, c.text);
    }
    bool ok = true;
    CHECK(VCString().toInt(&ok) == 0);
    CHECK_FALSE(ok);
}

TEST_CASE("case-insensitive comparison of plain texts")
{
    CHECK(vstricmp("abc", "ABC") == 0);
    CHECK(vstricmp("abc", "abd") < 0);
    // Null handling differs between the two functions: vstricmp calls null equal to "x", while
    // vstrnicmp sorts null after a text and finds two nulls equal.
    CHECK(vstricmp(nullptr, "x") == 0);
    CHECK(vstrnicmp("abcx", "ABCy", 3) == 0);
    CHECK(vstrnicmp("abcx", "ABCy", 4) < 0);
    CHECK(vstrnicmp(nullptr, "x", 1) > 0);
    CHECK(vstrnicmp("x", nullptr, 1) < 0);
    CHECK(vstrnicmp(nullptr, nullptr, 1) == 0);
    CHECK(vstrnicmp("a", "b", 0) == 0);

    char* copy = vstrdup("text");
    CHECK(std::strcmp(copy, "text") == 0);
    // The copy belongs to the caller and is freed with delete[], not free().
    delete[] copy;
    CHECK(vstrdup(nullptr) == nullptr);
}
