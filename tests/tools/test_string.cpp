/*
 * Checks VString from construction and sharing through editing, searching and number conversion to
 * sprintf and replacement with a VRegExp. Two themes run through the cases: a null string differs
 * from an empty one, so results are often tested for both, and the text passed in may lie inside
 * the very string being changed. Equal unicode() pointers show that two strings share their
 * characters. Cases that expect a reported error create a MessageRecorder first, which routes
 * messages into the variables below until it goes out of scope.
 */
#include <doctest.h>
#include <vbytearray.h>
#include <vcstring.h>
#include <vregexp.h>
#include <vstring.h>

#include <cstring>
#include <string>

namespace {

// The handler is a plain function, so what it receives reaches the tests through these variables.
// A case that counts messages in several steps sets messageCount back to 0 itself.
std::string lastMessage;
int lastType = 0;
int messageCount = 0;

// Returns normally even for VFatalMsg, so a test can go on and check that the string is unchanged
// after an out-of-memory report.
void recordMessage(int type, const char* text)
{
    lastType = type;
    lastMessage = text;
    ++messageCount;
}

// Records messages for the lifetime of a test, so that a reported failure can be checked.
struct MessageRecorder {
    MessageRecorder()
    {
        previous = vInstallMessageHandler(recordMessage);
        // Cleared so that a message from an earlier case cannot satisfy a check in this one.
        lastType = 0;
        messageCount = 0;
        lastMessage.clear();
    }
    ~MessageRecorder() { vInstallMessageHandler(previous); }
    VMsgHandler previous;
};

std::string latin1(const VString& s)
{
    std::string out;
    for (uint i = 0; i < s.length(); ++i)
        out += s.at(i).toLatin1();
    return out;
}

} // namespace

TEST_CASE("a default string is null and one made from empty text is empty but not null")
{
    CHECK(VString().isNull());
    CHECK(VString(static_cast<const char*>(nullptr)).isNull());
    CHECK_FALSE(VString("").isNull());
    CHECK(VString("").isEmpty());
    CHECK(VString::null.isNull());
    CHECK(VString(nullptr, 0).isNull());
    CHECK(VString(0, true).isNull());

    // A null pointer with a count reserves room: the string has length 0 but is no longer null.
    const VString reserved(nullptr, 10);
    CHECK_FALSE(reserved.isNull());
    CHECK(reserved.length() == 0);

    // Null and empty compare unequal although both have length 0. A null char pointer equals the
    // first but not the second.
    CHECK(VString() != VString(""));
    CHECK(VString() == VString());
    CHECK(VString() == static_cast<const char*>(nullptr));
    CHECK(VString("") != static_cast<const char*>(nullptr));
    CHECK(VString("") == "");
}

TEST_CASE("copies share their characters until one of them is written")
{
    VString a("hello");
    const VString b(a);
    CHECK(a.unicode() == b.unicode());
    // The write has to give a its own buffer first, or b would read "jello" too.
    a[0] = 'j';
    CHECK(a == "jello");
    CHECK(b == "hello");
    CHECK(a.unicode() != b.unicode());

    VString c(b);
    c = c; // self-assignment keeps the text
    CHECK(c == "hello");
    VString moved(std::move(c));
    CHECK(moved == "hello");
    CHECK(c.isNull());
}

TEST_CASE("appending one character at a time grows the buffer by doubling")
{
    VString s;
    std::string expected;
    const VChar* buffer = nullptr;
    int reallocations = 0;
    for (int i = 0; i < 4096; ++i) {
        s += char('a' + i % 26);
        expected += char('a' + i % 26);
        // A new address counts as a new buffer. The first append is included, because buffer
        // starts as null.
        if (s.unicode() != buffer) {
            buffer = s.unicode();
            ++reallocations;
        }
    }
    CHECK(latin1(s) == expected);
    // 4, 8, 16, ... 4096: eleven buffers.
    CHECK(reallocations == 11);
}

TEST_CASE("writing past the end pads with null characters, and an unholdable index writes nothing")
{
    VString s("abc");
    // Assigning at index 7 of a 3-character string makes the length 8: positions 3 to 6 are filled
    // in and 7 takes the x.
    s[7] = 'x';
    CHECK(s.length() == 8);
    for (uint i = 3; i < 7; ++i)
        CHECK(s.at(i) == VChar::null);
    CHECK(s.at(7) == 'x');
    CHECK(s.at(8) == VChar::null);
    CHECK(s[100] == VChar::null);

    MessageRecorder recorder;
    VString t("abc");
    t[-1] = 'y';
    CHECK(t == "abc");
    CHECK(lastType == VFatalMsg);
    CHECK(lastMessage.find("Out of memory") != std::string::npos);

    // The pointer that writableAt returns must be writable even on failure, since the assignment
    // goes ahead regardless. The text stays "abc" and one message is reported.
    messageCount = 0;
    *t.writableAt(0x7fffffff) = 'z';
    CHECK(t == "abc");
    CHECK(messageCount == 1);
}

TEST_CASE("sizes beyond what a string can hold are reported as out of memory and change nothing")
{
    MessageRecorder recorder;
    VString s("abc");
    s.setLength(0xffffffffu);
    CHECK(s == "abc");
    CHECK(lastType == VFatalMsg);

    messageCount = 0;
    // Inserting no characters is not an error, so nothing may be reported.
    s.insert(2, VString::null.unicode(), 0);
    CHECK(messageCount == 0);
    const VChar c('x');
    // The index alone makes the string too long: padding up to it and adding one character would
    // need 4294967281.
    s.insert(0xfffffff0u, &c, 1);
    CHECK(s == "abc");
    CHECK(messageCount == 1);

    // The pointer leads to a single character while the count claims billions, so the size has to
    // be refused before the source is read.
    s.insert(1, &c, 0xfffffff0u);
    CHECK(s == "abc");
    CHECK(messageCount == 2);
}

TEST_CASE("the Latin-1 copy ends at a character above U+00FF and follows changes")
{
    VString s("a");
    s += VChar(ushort(0x100));
    s += 'b';
    CHECK(std::strcmp(s.toLatin1(), "a") == 0);
    CHECK(VString().toLatin1() == nullptr);

    VString t("abc");
    // Calling toLatin1 before the write matters: the string then already has a Latin-1 copy, and
    // the next check shows that the write does not leave an outdated one behind.
    CHECK(std::strcmp(t.toLatin1(), "abc") == 0);
    t[0] = 'x';
    CHECK(std::strcmp(t.toLatin1(), "xbc") == 0);
    CHECK(std::strcmp(static_cast<const char*>(t), "xbc") == 0);
    CHECK(VString(VChar(ushort(0xe9))).toLatin1()[0] == char(0xe9));
}

TEST_CASE("setLatin1 and setUnicode may take their text from the string itself")
{
    // The source lies in the string's own Latin-1 copy or buffer, and the string must grow.
    VString s("abcdefghij");
    const char* own = s.toLatin1();
    s.setLatin1(own + 2, 8);
    CHECK(s == "cdefghij");

    VString grow("abcd");
    grow.setLatin1(grow.toLatin1(), 4);
    CHECK(grow == "abcd");

    VString u("abcdefgh");
    // Source and destination overlap, shifted by one character, so the copy must not overwrite
    // characters it has yet to read.
    u.setUnicode(u.unicode() + 1, 7);
    CHECK(u == "bcdefgh");

    VString shared("0123456789");
    const VString other(shared);
    // The source lies in a buffer that other still uses: shared must end up with its own
    // characters while other keeps all ten digits.
    shared.setUnicode(shared.unicode() + 5, 5);
    CHECK(shared == "56789");
    CHECK(other == "0123456789");

    VString n("abc");
    // The pointer, not the length, decides between null and empty: a null pointer gives a null
    // string, while "xyz" with length 0 gives an empty one.
    n.setUnicode(nullptr, 0);
    CHECK(n.isNull());
    n.setLatin1("xyz", 0);
    CHECK(n.isEmpty());
    CHECK_FALSE(n.isNull());
    n.setLatin1(nullptr);
    CHECK(n.isNull());
}

TEST_CASE("fill, truncate and the reserving and byte-array constructors")
{
    VString s("abc");
    s.fill('x');
    CHECK(s == "xxx");
    s.fill('y', 0);
    CHECK(s.isEmpty());
    CHECK_FALSE(s.isNull());
    s.fill('z', 5);
    CHECK(s == "zzzzz");
    s.truncate(10);
    CHECK(s == "zzzzz");
    s.truncate(2);
    CHECK(s == "zz");

    VByteArray bytes(5);
    std::memcpy(bytes.data(), "ab\0cd", 5);
    // The text ends at the first 0 byte, or at the end of the array if there is none, so the two
    // unterminated bytes below must not be read past.
    CHECK(VString(bytes) == "ab");
    VByteArray unterminated(2);
    std::memcpy(unterminated.data(), "xy", 2);
    CHECK(VString(unterminated) == "xy");
    CHECK(VString(VByteArray()).isNull());

    VString fromC;
    fromC = VCString("text");
    CHECK(fromC == "text");
    fromC = VCString();
    CHECK(fromC.isNull());
}

TEST_CASE("fromLatin1 stops at a 0 byte and takes null as null")
{
    CHECK(VString::fromLatin1("ab\0cd", 5) == "ab");
    CHECK(VString::fromLatin1("abcdef", 3) == "abc");
    CHECK(VString::fromLatin1(nullptr, 5).isNull());
    CHECK(VString::fromLatin1("", -1).isEmpty());
    CHECK_FALSE(VString::fromLatin1("", -1).isNull());
    CHECK(VString::fromLatin1("\xe9").at(0) == VChar(ushort(0xe9)));
}

TEST_CASE("searching forwards and backwards, with and without case")
{
    const VString abc("abc");
    CHECK(abc.find("") == 0);
    // An empty pattern is found at 0 in "abc", but not in an empty string.
    CHECK(VString("").find("") == -1);
    CHECK(abc.find('c') == 2);
    CHECK(abc.find('C') == -1);
    CHECK(abc.find('C', 0, false) == 2);
    CHECK(abc.find('a', 3) == -1);
    // A negative index finds nothing when searching forwards; it does not count from the end.
    CHECK(abc.find('a', -1) == -1);
    CHECK(VString("xAbCab").find("abc", 0, false) == 1);
    CHECK(VString("abcabc").find("bc", 2) == 4);
    CHECK(abc.find("abcd") == -1);

    // Index 3 lies beyond the last place where two characters fit, yet the search goes back from
    // there and finds "bc" at 1.
    CHECK(abc.findRev("bc", 3) == 1);
    // Searching backwards, -1 stands for the last character, here index 5.
    CHECK(VString("abcabc").findRev('c', -1) == 5);
    CHECK(abc.findRev('x', 4) == -1);
    CHECK(abc.findRev("", -7) == -7);
    CHECK(abc.findRev("abcd") == -1);
    CHECK(VString("abcABC").findRev("abc", -1, false) == 3);

    // Occurrences may overlap: "aa" is counted at 0, 1 and 2. An empty pattern counts once per
    // character.
    CHECK(VString("aaaa").count("aa") == 3);
    CHECK(abc.count("") == 3);
    CHECK(VString().count("x") == 0);
    CHECK(VString("aAa").count('a', false) == 3);
    CHECK(VString("aAa").count('a') == 2);
}

TEST_CASE("comparison goes by codes, then length, and a null string sorts last")
{
    CHECK(VString().compare(VString("")) > 0);
    CHECK(VString("").compare(VString()) < 0);
    // Null sorts after any text, even "zzz", and also after the empty string.
    CHECK(VString().compare(VString("zzz")) > 0);
    CHECK(VString().compare(VString()) == 0);
    CHECK(VString("abc").compare(VString("abd")) < 0);
    CHECK(VString("ab").compare(VString("abc")) < 0);
    // The first differing character decides, so the shorter "b" comes after "abc"; length matters
    // only when one text begins with the other.
    CHECK(VString("b").compare(VString("abc")) > 0);
    CHECK(VString("abc") < VString("abd"));
    CHECK(VString("abc") <= VString("abc"));
    CHECK(VString() > VString("z"));
    CHECK(VString("a") == "a");
    CHECK("a" == VString("a"));
    CHECK(VString("a") != "b");
}

TEST_CASE("sub-strings, justification and case mapping")
{
    const VString abc("abc");
    CHECK(abc.mid(5, 2).isNull());
    // A cut that covers the whole string returns the same buffer instead of a copy; left(9) does
    // so as well.
    CHECK(abc.mid(0, 3).unicode() == abc.unicode());
    CHECK(abc.mid(1) == "bc");
    CHECK(abc.mid(1, 1) == "b");
    CHECK(abc.mid(1, 0).isEmpty());
    CHECK_FALSE(abc.mid(1, 0).isNull());
    CHECK(abc.left(0).isEmpty());
    CHECK_FALSE(abc.left(0).isNull());
    CHECK(abc.left(2) == "ab");
    CHECK(abc.left(9).unicode() == abc.unicode());
    CHECK(abc.right(2) == "bc");
    CHECK(abc.right(9) == "abc");
    // Cutting an empty string gives null, unlike left(0) of "abc", which gives an empty one. Code
    // that tests the result with isNull() has to expect both.
    CHECK(VString("").left(3).isNull());
    CHECK(VString("").right(3).isNull());

    CHECK(abc.leftJustify(5, '.') == "abc..");
    CHECK(abc.rightJustify(5, '.') == "..abc");
    CHECK(abc.leftJustify(2) == "abc");
    CHECK(abc.leftJustify(2, ' ', true) == "ab");
    // Cutting to the width keeps the left part even when justifying to the right: "ab", not "bc".
    CHECK(abc.rightJustify(2, ' ', true) == "ab");

    // The mapping covers Latin-1 letters beyond A to Z: 0xe9 becomes 0xc9.
    CHECK(VString("aBc\xe9").upper() == "ABC\xc9");
    CHECK(VString("AbC\xc9").lower() == "abc\xe9");
    CHECK(VString().upper().isNull());
}

TEST_CASE("trimming and collapsing white space")
{
    const VString spaces("  ");
    CHECK(spaces.trimWhiteSpace().isEmpty());
    CHECK_FALSE(spaces.trimWhiteSpace().isNull());
    const VString ab("a b");
    CHECK(ab.trimWhiteSpace().unicode() == ab.unicode());
    CHECK(VString(" \t a b \n").trimWhiteSpace() == "a b");
    CHECK(VString().trimWhiteSpace().isNull());

    CHECK(VString("  a \t b\n").collapseWhiteSpace() == "a b");
    CHECK(VString("word").collapseWhiteSpace() == "word");
    // 0xa0, the no-break space, counts as white space too.
    CHECK(VString(" \xa0 ").collapseWhiteSpace().isEmpty());
    CHECK_FALSE(VString(" \xa0 ").collapseWhiteSpace().isNull());
}

TEST_CASE("insert pads past the end and copes with its own characters")
{
    VString s("ab");
    // Positions 2 to 4 are filled with blanks here, whereas writing past the end through [] pads
    // with null characters.
    s.insert(5, 'x');
    CHECK(s == "ab   x");

    VString own("abcdef");
    VString separate("abcdef");
    own.insert(1, own.mid(2, 3));
    separate.insert(1, VString("cde"));
    CHECK(own == separate);
    CHECK(own == "acdebcdef");

    VString self("xy");
    // The text is both source and target: x, then the whole "xy", then y.
    self.insert(1, self);
    CHECK(self == "xxyy");

    // Characters taken straight from the buffer that the insertion reallocates.
    VString raw("abcd");
    // The source "cd" is part of the tail that the insertion moves, so it has to be read from its
    // old place: a, cd, bcd.
    raw.insert(1, raw.unicode() + 2, 2);
    CHECK(raw == "acdbcd");
    VString past("ab");
    past.insert(4, past.unicode(), 2);
    CHECK(past == "ab  ab");

    VString n;
    n.insert(0, VString("a"));
    CHECK(n == "a");
}

TEST_CASE("remove and replace clip their ranges")
{
    struct Case {
        const char* text;
        uint index;
        uint n;
        const char* expected;
    };
    // A count of 0xffffffff added to index 1 wraps round to 0 in 32 bits, so the count has to be
    // clipped to the 2 remaining characters before any sum is formed.
    const Case removals[] = {
        {"abc", 1, 10, "a"},      {"abc", 3, 1, "abc"},           {"abc", 1, 0xffffffffu, "a"},
        {"abcdef", 1, 2, "adef"}, {"abc", 0xffffffffu, 2, "abc"},
    };
    for (const Case& c : removals) {
        CAPTURE(c.text);
        CAPTURE(c.index);
        VString s(c.text);
        s.remove(c.index, c.n);
        CHECK(s == c.expected);
    }

    VString r("abcdef");
    r.replace(1, 2, VString("XYZ"));
    CHECK(r == "aXYZdef");
    r.replace(1, 0xffffffffu, VString("!"));
    CHECK(r == "a!");

    // Equal-length replacement in place, with the text taken from the string itself while shared.
    VString own("abcdef");
    const VString copy(own);
    own.replace(0, 3, own.unicode() + 3, 3);
    CHECK(own == "defdef");
    CHECK(copy == "abcdef");
}

TEST_CASE("appending and concatenation keep null and empty apart")
{
    VString n;
    // Appending an empty string to a null one makes it empty, while appending null leaves it null.
    n += VString("");
    CHECK(n.isEmpty());
    CHECK_FALSE(n.isNull());
    VString m;
    m += VString();
    CHECK(m.isNull());

    VString s("ab");
    // Appending a string to itself may move the buffer being read, and its length changes on the
    // way, so both must be settled before the copy.
    s += s;
    CHECK(s == "abab");
    CHECK(VString("a") + "b" == "ab");
    CHECK("a" + VString("b") == "ab");
    CHECK(VString("a") + VChar('b') == "ab");
    CHECK(VChar('a') + VString("b") == "ab");
    CHECK(VString("a") + VString("b") == "ab");
    CHECK((VString() + "").isEmpty());
}

TEST_CASE("arg replaces the lowest marker and pads to the field width")
{
    // The marker with the lowest number goes first, wherever it stands, and only its first
    // occurrence is replaced. A marker has one digit, so "%10" is "%1" followed by a 0.
    CHECK(VString("x%2y%1").arg(VString("A")) == "x%2yA");
    CHECK(VString("x%1%1").arg(VString("A")) == "xA%1");
    CHECK(VString("%10").arg(VString("A")) == "A0");
    // A positive width pads on the left and a negative one on the right; a width smaller than the
    // text cuts nothing.
    CHECK(VString("%1").arg(VString("ab"), 5) == "   ab");
    CHECK(VString("%1").arg(VString("ab"), -5) == "ab   ");
    CHECK(VString("%1").arg(VString("ab"), 1) == "ab");
    CHECK(VString("%1 of %2").arg(3).arg(255L, 0, 16) == "3 of ff");

    MessageRecorder recorder;
    // Without a marker the argument is not lost: it is added after a blank and a warning is
    // reported.
    CHECK(VString("abc").arg(VString("d")) == "abc d");
    CHECK(lastType == VWarningMsg);
    CHECK(lastMessage == "VString::arg(): Argument missing: abc, d");
}

TEST_CASE("integers become text in any base from 2 to 36")
{
    CHECK(VString::number(255, 16) == "ff");
    CHECK(VString::number(-5, 2) == "-101");
    CHECK(VString::number(0) == "0");
    CHECK(VString::number(35, 36) == "z");
    CHECK(VString::number(4294967295u) == "4294967295");
    // The lowest 32-bit value has a magnitude of 2147483648, one more than a 32-bit int holds, so
    // the digits cannot come from simply negating an int. It is written as a subtraction because
    // that literal would not fit an int either.
    CHECK(VString::number(long(-2147483647 - 1), 16) == "-80000000");
    CHECK(VString::number(long(-2147483647 - 1)) == "-2147483648");
    CHECK(VString::number(long(-2147483647 - 1), 2) == "-10000000000000000000000000000000");

    MessageRecorder recorder;
    VString s;
    // An invalid base is reported and the number is then written in base 10.
    s.setNum(42, 1);
    CHECK(s == "42");
    CHECK(lastMessage == "VString::setNum: Invalid base 1");
}

TEST_CASE("floating-point numbers follow the printf conventions")
{
    VString s;
    CHECK(s.setNum(1.5) == "1.5");
    CHECK(s.setNum(1.5, 'f', 2) == "1.50");
    CHECK(s.setNum(1e10, 'e', 2) == "1.00e+10");
    // 0.25 lies exactly between 0.2 and 0.3 and is rounded to the even digit.
    CHECK(s.setNum(0.25, 'F', 1) == "0.2");
    CHECK(s.setNum(1234567.0, 'G', 3) == "1.23E+06");
    // A precision of -1 gives the usual 6 decimals. A precision of 150 is cut to 99: with "0." in
    // front that makes 101 characters.
    CHECK(s.setNum(1.0 / 3, 'f', -1) == "0.333333");
    CHECK(s.setNum(1.0 / 3, 'f', 150).length() == 101);

    // A large number needs far more than a fixed buffer's worth of digits.
    CHECK(s.setNum(1e300, 'f', 2).length() == 304);

    MessageRecorder recorder;
    // An unknown format character is reported and the number is written as with 'f'.
    CHECK(s.setNum(1.5, 'x', 2) == "1.50");
    CHECK(lastMessage == "VString::setNum: Invalid format char 'x'");
}

TEST_CASE("toInt reads an integer with white space and a sign around it")
{
    struct Case {
        const char* text;
        int base;
        int value;
        bool ok;
    };
    // One sign and surrounding white space are allowed, and each failure gives 0. The negative
    // range reaches one further than the positive one, so "-2147483648" is accepted while the same
    // digits without the minus are refused; the range check must know the sign.
    const Case cases[] = {
        {" 42 ", 10, 42, true},
        {"42x", 10, 0, false},
        {"+-1", 10, 0, false},
        {"", 10, 0, false},
        {"-", 10, 0, false},
        {"ff", 16, 255, true},
        {"FF", 16, 255, true},
        {"fg", 16, 0, false},
        {"2147483647", 10, 2147483647, true},
        {"2147483648", 10, 0, false},
        {"-2147483648", 10, -2147483647 - 1, true},
        {"-2147483649", 10, 0, false},
        {"+7", 10, 7, true},
        {"101", 2, 5, true},
        {"12", 2, 0, false},
        {"\t-z\n", 36, -35, true},
        {"99999999999", 10, 0, false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        // Starts as the opposite of the expected flag, so a call that never writes it fails the
        // check below.
        bool ok = !c.ok;
        CHECK(VString(c.text).toInt(&ok, c.base) == c.value);
        CHECK(ok == c.ok);
    }
    bool ok = true;
    CHECK(VString().toInt(&ok) == 0);
    CHECK_FALSE(ok);
    CHECK(VString("12").toInt() == 12);

    // Digits of other scripts count in bases up to 10.
    VString arabicIndic;
    arabicIndic += VChar(ushort(0x0664));
    arabicIndic += VChar(ushort(0x0662));
    CHECK(arabicIndic.toInt(&ok) == 42);
    CHECK(ok);
}

TEST_CASE("UTF-8 conversion goes through the codec")
{
    const char eAcute[] = "\xc3\xa9";
    const VString e = VString::fromUtf8(eAcute);
    CHECK(e.length() == 1);
    CHECK(e.at(0) == VChar(ushort(0xe9)));
    // The limit counts bytes, not characters: 5 bytes cover "abc" and the two bytes of one
    // accented letter, hence length 4.
    CHECK(VString::fromUtf8("abc\xc3\xa9xyz", 5).length() == 4);
    CHECK(VString::fromUtf8(nullptr).isEmpty());
    const VCString euro = VString(VChar(ushort(0x20ac))).toUtf8();
    CHECK(euro == "\xe2\x82\xac");
    CHECK(VString("plain").toUtf8() == "plain");
}

TEST_CASE("sprintf formats strings, characters and numbers")
{
    VString s;
    CHECK(s.sprintf("%5s|%-5s|%c", "ab", "cd", 65) == "   ab|cd   |A");
    CHECK(s.sprintf("%d%%", 42) == "42%");
    // The precision cuts the text to "ab" first, then the width pads it to 5.
    CHECK(s.sprintf("%5.2s", "abcdef") == "   ab");
    CHECK(s.sprintf("%.3s", "abcdef") == "abc");
    // A negative width taken from a star pads on the right, like a '-' flag.
    CHECK(s.sprintf("[%*s]", -4, "ab") == "[ab  ]");
    // The argument of %s is read as UTF-8, so these two bytes become one character; %S takes a
    // single character code.
    CHECK(s.sprintf("%s", "\xc3\xa9").at(0) == VChar(ushort(0xe9)));
    CHECK(s.sprintf("%S", 0x20ac).at(0) == VChar(ushort(0x20ac)));
    CHECK(s.sprintf("%05d|%x|%X|%o|%u", 42, 255, 255, 8, 7u) == "00042|ff|FF|10|7");
    CHECK(s.sprintf("%*d|%-*.*f", 4, 7, 6, 2, 1.5) == "   7|1.50  ");
    CHECK(s.sprintf("%.2e", 12345.0) == "1.23e+04");
    CHECK(s.sprintf("no conversions") == "no conversions");
    CHECK(s.sprintf("trailing %") == "trailing ");
    CHECK(s.sprintf("[%s]", static_cast<const char*>(nullptr)) == "[]");

    // %n writes no text but stores the number of characters produced before it, here the 3 of
    // "abc".
    int written = -1;
    CHECK(s.sprintf("abc%n-%d", &written, 5) == "abc-5");
    CHECK(written == 3);

    CHECK(s.sprintf(nullptr).isEmpty());
    CHECK_FALSE(s.isNull());
    CHECK(s.sprintf("").isEmpty());
    CHECK_FALSE(s.isNull());
    CHECK_FALSE(s.sprintf("%s", "").isNull());
}

TEST_CASE("sprintf takes the argument that each conversion and modifier names")
{
    // A trailing %s shows whether the conversion before it took exactly its own argument: read
    // with the wrong type, the text pointer would be fetched from the wrong place.
    VString s;
    // G and F take their double, so the conversions after them read the right arguments.
    CHECK(s.sprintf("%G %s", 0.5, "x") == "0.5 x");
    CHECK(s.sprintf("%.1F %s", 2.25, "y") == "2.2 y");
    CHECK(s.sprintf("%qd %s", 1LL << 40, "z") == "1099511627776 z");
    CHECK(s.sprintf("%Lf %s", 1.5L, "w") == "1.500000 w");
    CHECK(s.sprintf("%Zu %s", std::size_t(7), "v") == "7 v");
    CHECK(s.sprintf("%ld %lu", -3L, 4UL) == "-3 4");
    // The h modifier keeps the low 16 bits, and 65537 is 65536 + 1.
    CHECK(s.sprintf("%hd", 65537) == "1");
    // Stars repeated or mixed with digits take their values, and the formatter asks for no more.
    CHECK(s.sprintf("%**d|%s", 3, 4, 5, "x") == "  5|x");
    // The star's 3 wins over the digit 2 as the width.
    CHECK(s.sprintf("%2*d|%s", 3, 5, "y") == "  5|y");
    // The first star sets the precision to 1. The 7 must still be taken from the arguments, or the
    // conversion would not reach 0.25.
    CHECK(s.sprintf("%.**f|%s", 1, 7, 0.25, "z") == "0.2|z");
    CHECK(s.sprintf("%0*d", 3, 5) == "005");
    // Long conversions and specifications are not cut.
    CHECK(s.sprintf("%300d", 1).length() == 300);
    // The digit, the point and 250 decimals make 252 characters.
    CHECK(s.sprintf("%.250f", 1.0).length() == 252);
    std::string longSpec = "%";
    // The 70 zeros only repeat the zero flag; the width is the 8 that follows.
    longSpec += std::string(70, '0');
    longSpec += "8d";
    CHECK(s.sprintf(longSpec.c_str(), 42) == "00000042");
}

TEST_CASE("replacing with a regular expression scans on after each replacement")
{
    struct Case {
        const char* text;
        const char* pattern;
        const char* with;
        const char* expected;
    };
    // The scan resumes behind the inserted text, so replacing "a" by "aa" in "aaa" ends with 6
    // characters instead of finding its own output again. In "ab ab" only the last b is at the
    // end, so "b$" leaves the first one alone.
    const Case cases[] = {
        {"a.b.c", "\\.", "/", "a/b/c"},
        {"aaa", "a", "aa", "aaaaaa"},
        {"aab", "a", "", "b"},
        // An anchored expression is replaced once, even when the replacement is empty.
        {"aab", "^a", "", "ab"},
        {"aab", "^a", "x", "xab"},
        // A match of length 0 receives the replacement and ends the scan.
        {"abc", "x*", "-", "-abc"},
        {"one two", "\\<t", "T", "one Two"},
        // Each removal leaves a new word start behind, as replacing in place would.
        {"tt tt", "\\<t", "", " "},
        {"ab ab", "b$", "B", "ab aB"},
        {"", "a", "b", ""},
    };
    for (const Case& c : cases) {
        VString s(c.text);
        s.replace(VRegExp(c.pattern), VString(c.with));
        const std::string got = latin1(s);
        CHECK(got == c.expected);
        CHECK(s == c.expected);
    }
    VString n;
    n.replace(VRegExp("a"), VString("b"));
    CHECK(n.isNull());

    // Many matches in a long text cost one pass, not one move of the tail each.
    VString many;
    many.fill('a', 200000);
    many.replace(VRegExp("a"), VString("bc"));
    // Each of the 200000 characters becomes two, and the last one written is c.
    CHECK(many.length() == 400000);
    CHECK(many.at(399999) == 'c');

    // A replacement that changes whether the character before the scan is part of a word.
    VString words;
    for (int i = 0; i < 100000; ++i)
        words += "a ";
    // The 100000 blanks are replaced one for one, so the length stays at 200000.
    words.replace(VRegExp(" "), VString("_"));
    CHECK(words.length() == 200000);
    CHECK(words.find(' ') == -1);
    // The same check the other way round: letters give way to '-' instead of blanks to '_'.
    VString marks;
    marks.fill('a', 100000);
    marks.replace(VRegExp("a"), VString("-"));
    CHECK(marks.length() == 100000);
    CHECK(marks.find('a') == -1);
}
