/*
 * Checks the text codecs against character tables taken from iconv, and records the places where
 * their mappings differ from it. Most decoding checks take two paths, the codec's own conversion
 * of a whole text and a new decoder fed one byte at a time, since only the second shows what is
 * kept between calls. The table-driven cases collect codes and expected characters and hand them
 * to shared helpers, which decode everything as one text and then encode character by character.
 * All cases share the codec registry, which searches the newest codec first, so a case that adds a
 * codec must remove it again. The Japanese codecs also depend on an environment variable that is
 * read when they are set up.
 */
#include <doctest.h>

#include "cjk_reference_generated.h"
#include "codec_reference_generated.h"
#include "messagelog.h"
#include "../../tools/codecs/vjpunicode_p.h"

#include <vbytearray.h>
#include <vchar.h>
#include <vcstring.h>
#include <vstring.h>
#include <vtextcodec.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

// Without exceptions doctest has no REQUIRE.
#define CHECK_OR_RETURN(x)                                                                                             \
    do {                                                                                                               \
        CHECK(x);                                                                                                      \
        if (!(x))                                                                                                      \
            return;                                                                                                    \
    } while (false)

namespace {

// Compares as plain numbers, 0 characters included. A null string and an empty one both give an
// empty vector, so a check that cares about the difference has to ask isNull itself.
std::vector<ushort> codes(const VString& s)
{
    std::vector<ushort> result;
    for (uint i = 0; i < s.length(); ++i)
        result.push_back(s.at(i).code());
    return result;
}

// The text as Latin-1 bytes; characters above U+00FF show as '#'.
std::string asLatin1(const VString& s)
{
    std::string result;
    for (uint i = 0; i < s.length(); ++i)
        result += s.at(i).code() > 0xFF ? '#' : char(s.at(i).code());
    return result;
}

// The length is passed along with the characters, so a 0 among the codes does not end the string.
VString fromCodes(const std::vector<ushort>& codes)
{
    std::vector<VChar> chars(codes.begin(), codes.end());
    return VString(chars.data(), uint(chars.size()));
}

// The caller answers for len: it must not exceed what the string holds. Many checks pass the
// encoded length plus one to see the terminating 0 as well. Null data gives an empty vector
// instead of a read.
std::vector<uchar> bytes(const VCString& s, int len)
{
    const uchar* p = reinterpret_cast<const uchar*>(s.data());
    return p ? std::vector<uchar>(p, p + len) : std::vector<uchar>();
}

// Text fed to a new decoder of the codec one byte at a time.
std::vector<ushort> decodeBytewise(const VTextCodec* codec, const std::vector<uchar>& in)
{
    // The caller owns the decoder. It lives for the whole loop, because a lead byte from one call
    // must still be there when its trail byte arrives in the next. Nothing tells it that the text
    // has ended, so a character left incomplete at the end shows up nowhere in the result, while
    // decodeWhole reports it as U+FFFD in most codecs.
    const std::unique_ptr<VTextDecoder> decoder(codec->makeDecoder());
    std::vector<ushort> out;
    for (const uchar byte : in) {
        // A single char with no 0 after it, so the decoder has to go by the length.
        const char c = char(byte);
        const std::vector<ushort> piece = codes(decoder->toUnicode(&c, 1));
        out.insert(out.end(), piece.begin(), piece.end());
    }
    return out;
}

std::vector<ushort> decodeWhole(const VTextCodec* codec, const std::vector<uchar>& in)
{
    return codes(codec->toUnicode(reinterpret_cast<const char*>(in.data()), int(in.size())));
}

// The codec of exactly that name; a missing one fails the test, which goes on with ISO 8859-1.
VTextCodec* byName(const char* name)
{
    // Lookup goes by score and can settle for a similar name, as "koi8-ru" finds KOI8-R further
    // down. The comparison of the names below is what makes a missing codec visible in that case.
    VTextCodec* codec = VTextCodec::codecForName(name);
    CHECK(codec != nullptr);
    if (!codec)
        return VTextCodec::codecForMib(4);
    CHECK(std::strcmp(codec->name(), name) == 0);
    return codec;
}

// The character given for what cannot be decoded. The reference tables use the same value for
// undefined codes, so the two can be compared directly.
constexpr ushort Replacement = 0xFFFD;

} // namespace

TEST_CASE("single-byte codecs decode and encode every byte as iconv does")
{
    struct Row {
        const char* name;
        const unsigned short* reference;
        bool iso;
    };
    // Each table holds 128 characters, for the bytes 0x80 to 0xFF; the lower half is the same in
    // all of these codecs and is built in the loop. The flag marks the codecs that leave 0x80 to
    // 0x9F undefined.
    const Row rows[] = {
        {"KOI8-R", iconv_koi8r_high, false},          {"ISO 8859-1", iconv_iso8859_1_high, true},
        {"ISO 8859-2", iconv_iso8859_2_high, true},   {"ISO 8859-3", iconv_iso8859_3_high, true},
        {"ISO 8859-4", iconv_iso8859_4_high, true},   {"ISO 8859-5", iconv_iso8859_5_high, true},
        {"ISO 8859-6-I", iconv_iso8859_6_high, true}, {"ISO 8859-7", iconv_iso8859_7_high, true},
        {"ISO 8859-8-I", iconv_iso8859_8_high, true}, {"ISO 8859-15", iconv_iso8859_15_high, true},
        {"ISO 8859-9", iconv_iso8859_9_high, true},
    };
    for (const Row& row : rows) {
        CAPTURE(row.name);
        VTextCodec* codec = byName(row.name);
        std::vector<ushort> expected(row.reference, row.reference + 128);
        // The ISO codecs leave the C1 controls unmapped, and two keep their older editions.
        if (row.iso)
            std::fill(expected.begin(), expected.begin() + 0x20, Replacement);
        // The index is the byte less 0x80, so 0x21 stands for byte 0xA1 and 0x2A for byte 0xAA.
        // This codec gives U+02BD and U+02BC for 0xA1 and 0xA2, and leaves 0xA4, 0xA5 and 0xAA
        // undefined.
        if (std::strcmp(row.name, "ISO 8859-7") == 0) {
            expected[0x21] = 0x02BD;
            expected[0x22] = 0x02BC;
            expected[0x24] = expected[0x25] = expected[0x2A] = Replacement;
        }
        // Byte 0xAF is the overline U+203E here, and the bytes 0xFD and 0xFE, which iconv takes
        // for direction marks, are undefined.
        if (std::strcmp(row.name, "ISO 8859-8-I") == 0) {
            expected[0x2F] = 0x203E;
            expected[0x7D] = expected[0x7E] = Replacement;
        }

        // Starts at 1 because these codecs end a whole text at a 0 byte; with 0 in front, nothing
        // would be left to compare.
        std::vector<uchar> all;
        for (int b = 1; b < 0x100; ++b)
            all.push_back(uchar(b));
        std::vector<ushort> want;
        for (int b = 1; b < 0x80; ++b)
            want.push_back(ushort(b));
        want.insert(want.end(), expected.begin(), expected.end());
        CHECK(decodeWhole(codec, all) == want);
        CHECK(decodeBytewise(codec, all) == want);

        for (int b = 0x80; b < 0x100; ++b) {
            const ushort code = expected[size_t(b - 0x80)];
            // An undefined byte has no character to encode, and encoding U+FFFD itself would not
            // lead back to it.
            if (code == Replacement)
                continue;
            CAPTURE(b);
            // The length goes in as a number of characters and comes back as a number of bytes.
            // For the single-byte codecs a negative length means the whole string; the UTF-8 and
            // double-byte codecs encode nothing for it.
            int len = -1;
            const VCString encoded = codec->fromUnicode(VString(VChar(code)), len);
            // Leaves the test case on a wrong length, because the next line reads the first byte.
            CHECK_OR_RETURN(len == 1);
            CHECK(uchar(encoded.data()[0]) == b);
        }
    }
}

TEST_CASE("single-byte codecs stop at a 0 byte and write '?' for what they cannot encode")
{
    VTextCodec* latin1 = VTextCodec::codecForMib(4);
    CHECK_OR_RETURN(latin1 != nullptr);
    // The length says five bytes, but the conversion ends at the 0 and gives two characters. A
    // length of 0 gives a null string, not an empty one.
    CHECK(asLatin1(latin1->toUnicode("ab\0cd", 5)) == std::string("ab"));
    CHECK(latin1->toUnicode("abc", 0).isNull());

    const VString euro = fromCodes({'a', 0x20AC, 'b'});
    int len = -1;
    VCString encoded = latin1->fromUnicode(euro, len);
    CHECK(len == 3);
    CHECK(bytes(encoded, 4) == std::vector<uchar>{'a', '?', 'b', 0});
    // A length below the string's cuts it: one character is encoded, and the size of 2 counts its
    // byte and the terminator. A length beyond the string, such as 99, is reduced to its three
    // characters.
    len = 1;
    encoded = latin1->fromUnicode(euro, len);
    CHECK(len == 1);
    CHECK(encoded.size() == 2);
    len = 99;
    latin1->fromUnicode(euro, len);
    CHECK(len == 3);

    // Encoding with another codec and back again rebuilds the shared map correctly.
    VTextCodec* koi8 = byName("KOI8-R");
    len = 1;
    CHECK(uchar(koi8->fromUnicode(VString(VChar(ushort(0x042A))), len).data()[0]) == 0xFF);
    len = 1;
    CHECK(uchar(latin1->fromUnicode(VString(VChar(ushort(0xE9))), len).data()[0]) == 0xE9);
}

TEST_CASE("UTF-8 and UTF-16 convert a text of the whole 16-bit range as iconv does")
{
    // The four sample arrays hold one text as character codes, UTF-8, and UTF-16 in both byte
    // orders, so any of them can check a conversion of the others.
    const std::vector<ushort> text(sample_codes, sample_codes + sizeof(sample_codes) / sizeof(sample_codes[0]));
    const std::vector<uchar> utf8(sample_utf8, sample_utf8 + sizeof(sample_utf8));
    const std::vector<uchar> utf16le(sample_utf16le, sample_utf16le + sizeof(sample_utf16le));
    const std::vector<uchar> utf16be(sample_utf16be, sample_utf16be + sizeof(sample_utf16be));
    const VString string = fromCodes(text);

    SUBCASE("UTF-8")
    {
        VTextCodec* codec = VTextCodec::codecForMib(106);
        CHECK_OR_RETURN(codec != nullptr);
        CHECK(decodeWhole(codec, utf8) == text);
        CHECK(decodeBytewise(codec, utf8) == text);
        // In go characters, out come bytes: the same variable is compared with the size of the
        // UTF-8 sample after the call.
        int len = int(string.length());
        const VCString encoded = codec->fromUnicode(string, len);
        CHECK(len == int(utf8.size()));
        CHECK(bytes(encoded, len) == utf8);
        CHECK(codec->canEncode(string));
    }
    SUBCASE("UTF-16")
    {
        VTextCodec* codec = VTextCodec::codecForMib(1000);
        CHECK_OR_RETURN(codec != nullptr);
        // The codec writes little-endian text behind the mark FF FE, so the expected bytes are
        // that mark followed by the unmarked sample.
        std::vector<uchar> marked{0xFF, 0xFE};
        marked.insert(marked.end(), utf16le.begin(), utf16le.end());
        // The UTF-16 codec does not use the incoming length as a limit: it is 0 here and the whole
        // text is still encoded. The size equals the length exactly, so unlike the UTF-8 result
        // there is no terminator to count on.
        int len = 0;
        const VCString encoded = codec->fromUnicode(string, len);
        CHECK(len == int(marked.size()));
        CHECK(encoded.size() == marked.size());
        CHECK(bytes(encoded, len) == marked);

        CHECK(decodeWhole(codec, marked) == text);
        CHECK(decodeBytewise(codec, marked) == text);
        // Text without a mark is read high byte first, so the big-endian sample decodes with or
        // without FE FF in front. Little-endian text needs its mark, as the "marked" checks above
        // supply.
        CHECK(decodeWhole(codec, utf16be) == text);
        CHECK(decodeBytewise(codec, utf16be) == text);
        std::vector<uchar> markedBigEndian{0xFE, 0xFF};
        markedBigEndian.insert(markedBigEndian.end(), utf16be.begin(), utf16be.end());
        CHECK(decodeBytewise(codec, markedBigEndian) == text);
        CHECK(codec->canEncode(string));
    }
}

TEST_CASE("UTF-8 turns every malformed sequence into U+FFFD and keeps the bytes after it")
{
    struct Case {
        std::vector<uchar> in;
        std::vector<ushort> out;
    };
    // A byte that cannot continue a sequence ends it with one U+FFFD and is then read as the start
    // of something new. In E2 82 C3 A9 the C3 breaks off the three-byte sequence, which becomes
    // one replacement, and C3 A9 then gives (3 << 6) | 0x29, which is U+00E9. A sequence that is
    // complete but not allowed, overlong or of four bytes, also gives one replacement for all its
    // bytes. Bytes that cannot start a sequence, such as F8 or FF, count one by one.
    const Case cases[] = {
        {{0xC3, 0xA9}, {0xE9}},
        {{0xC3, 0x41}, {Replacement, 'A'}}, // a sequence cut short: the byte is read afresh
        {{0xE2, 0x82, 0xC3, 0xA9}, {Replacement, 0xE9}},
        {{0x80, 0x41}, {Replacement, 'A'}}, // a stray continuation byte
        {{0x80, 0xBF, 0x80}, {Replacement, Replacement, Replacement}},
        {{0xF0, 0x9F, 0x98, 0x80, 0x41}, {Replacement, 'A'}}, // four bytes, one replacement
        {{0xF0, 0x9F, 0x41}, {Replacement, 'A'}},
        {{0xF8, 0xFF, 0xFE}, {Replacement, Replacement, Replacement}},
        {{0xC0, 0xAF}, {Replacement}},       // overlong '/'
        {{0xC0, 0x80}, {Replacement}},       // overlong U+0000
        {{0xE0, 0x80, 0xAF}, {Replacement}}, // overlong, three bytes
        {{0xE0, 0xA0, 0x80}, {0x800}},
        {{0x61, 0x00, 0x62}, {'a', 0, 'b'}},
        {{0xE2, 0x82}, {Replacement}}, // cut off by the end of the text
    };
    VTextCodec* codec = VTextCodec::codecForMib(106);
    CHECK_OR_RETURN(codec != nullptr);
    for (const Case& c : cases) {
        CAPTURE(c.in.size());
        CAPTURE(c.in[0]);
        // Only the whole conversion is checked: the last case depends on knowing where the text
        // ends, which a decoder does not.
        CHECK(decodeWhole(codec, c.in) == c.out);
    }

    // A decoder keeps a partial character until the next call.
    const std::unique_ptr<VTextDecoder> decoder(codec->makeDecoder());
    // The lead byte alone must give no character yet, and above all no U+FFFD; the second call
    // completes U+00E9 from the byte kept.
    CHECK(decoder->toUnicode("\xC3", 1).isEmpty());
    CHECK(codes(decoder->toUnicode("\xA9", 1)) == std::vector<ushort>{0xE9});
}

TEST_CASE("decoders survive arbitrary bytes, whole or fed one at a time")
{
    // The fixed seed, with a generator whose sequence the C++ standard prescribes, makes each run
    // use the same bytes, so a failure can be repeated.
    std::mt19937 random(7);
    const char* names[] = {"utf8", "utf16", "KOI8-R", "ISO 8859-7"};
    for (const char* name : names) {
        CAPTURE(name);
        VTextCodec* codec = byName(name);
        for (int round = 0; round < 200; ++round) {
            // Lengths run from 0 to 39 and bytes from 0x70 to 0xFF. Mostly high bytes means that
            // broken and cut sequences come up often, with some ASCII between them.
            std::vector<uchar> in(size_t(random() % 40));
            for (uchar& b : in)
                b = uchar(0x70 + random() % 0x90);
            const std::vector<ushort> bytewise = decodeBytewise(codec, in);
            // One byte can yield at most one character; the one extra leaves room for a
            // replacement of something kept from before.
            CHECK(bytewise.size() <= in.size() + 1);
            // UTF-8 is left out of this comparison because a sequence cut off by the end gives
            // U+FFFD in the whole conversion, while the decoder still waits for the rest. With
            // UTF-16 an odd last byte gives nothing on either path, so the two agree.
            if (std::strcmp(name, "utf8") != 0) {
                // Single-byte codecs stop at a 0 byte only when given the text whole.
                if (std::find(in.begin(), in.end(), 0) == in.end())
                    CHECK(decodeWhole(codec, in) == bytewise);
            }
        }
    }
}

TEST_CASE("UTF-8 encodes up to three bytes a character and leaves no undefined bytes")
{
    VTextCodec* codec = VTextCodec::codecForMib(106);
    CHECK_OR_RETURN(codec != nullptr);
    // Three characters go in and 1 + 2 + 3 = 6 bytes come out.
    int len = 3;
    VCString encoded = codec->fromUnicode(fromCodes({0x41, 0xE9, 0x20AC}), len);
    CHECK(len == 6);
    CHECK(bytes(encoded, 6) == std::vector<uchar>{0x41, 0xC3, 0xA9, 0xE2, 0x82, 0xAC});
    // Room for three bytes a character; everything after the text is 0.
    CHECK_OR_RETURN(encoded.size() == 10);
    // Three characters with room for three bytes each, plus a terminator, make the size of 10. Six
    // bytes are text, so the last four must be 0. The size is checked first because this line
    // reads all ten.
    CHECK(bytes(encoded, 10) == std::vector<uchar>{0x41, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0, 0, 0, 0});

    // The limit counts characters, not bytes: one of the two is encoded, and it takes two bytes.
    len = 1;
    encoded = codec->fromUnicode(fromCodes({0xE9, 0xE9}), len);
    CHECK(len == 2);
    // For UTF-8 a negative length encodes nothing and comes back as 0. The single-byte codecs take
    // the same value to mean the whole string, so it cannot be used alike for all codecs.
    len = -1;
    encoded = codec->fromUnicode(VString("abc"), len);
    CHECK(len == 0);
}

TEST_CASE("UTF-16 writes a byte-order mark once per encoder and reads either byte order")
{
    VTextCodec* codec = VTextCodec::codecForMib(1000);
    CHECK_OR_RETURN(codec != nullptr);
    const std::unique_ptr<VTextEncoder> encoder(codec->makeEncoder());
    // The first call gives two bytes of mark and twice two bytes of text, 6 in all. The second
    // gives only 4: that the mark has been written is remembered in the encoder, not in the codec,
    // so each new encoder starts with a mark again. The incoming length plays no part, since 0 and
    // then 6 both lead to the whole text.
    int len = 0;
    VCString encoded = encoder->fromUnicode(VString("ab"), len);
    CHECK(len == 6);
    CHECK(bytes(encoded, 6) == std::vector<uchar>{0xFF, 0xFE, 0x61, 0x00, 0x62, 0x00});
    encoded = encoder->fromUnicode(VString("ab"), len);
    CHECK(len == 4);
    CHECK(encoded.size() == 4);
    CHECK(bytes(encoded, 4) == std::vector<uchar>{0x61, 0x00, 0x62, 0x00});

    struct Case {
        std::vector<uchar> in;
        std::vector<ushort> out;
    };
    // Without a mark the high byte comes first, so 61 00 is U+6100 and not 'a'. A mark counts only
    // at the very start: in 00 61 FE FF the first pair has settled the order, and the later one is
    // the character U+FEFF. An odd byte at the end gives nothing, not even a replacement, also in
    // the whole conversion.
    const Case cases[] = {
        {{0xFF, 0xFE, 0x61, 0x00}, {'a'}}, {{0xFE, 0xFF, 0x00, 0x61}, {'a'}},         {{0x00, 0x61}, {'a'}},
        {{0x61, 0x00}, {0x6100}},          {{0x00, 0x61, 0xFE, 0xFF}, {'a', 0xFEFF}}, // a later mark is a character
        {{0x00, 0x61, 0x00}, {'a'}},                                                  // the odd byte waits
    };
    for (const Case& c : cases) {
        CAPTURE(c.in[0]);
        CHECK(decodeWhole(codec, c.in) == c.out);
    }
}

TEST_CASE("codecs are found by MIB number and by name, newest first")
{
    VTextCodec* latin1 = VTextCodec::codecForMib(4);
    CHECK_OR_RETURN(latin1 != nullptr);
    CHECK(std::strcmp(latin1->name(), "ISO 8859-1") == 0);
    CHECK(VTextCodec::codecForMib(3) == nullptr);
    CHECK(std::strcmp(VTextCodec::codecForMib(106)->name(), "utf8") == 0);
    CHECK(std::strcmp(VTextCodec::codecForMib(1000)->name(), "utf16") == 0);
    CHECK(std::strcmp(VTextCodec::codecForMib(2084)->name(), "KOI8-R") == 0);
    // The number 0 does not identify a codec. The locale codec has it too, and a search for 0
    // finds that one once it has been made, so this codec has to be looked up by name.
    CHECK(byName("ISO 8859-15")->mibEnum() == 0);
    CHECK(byName("ISO 8859-8-I")->mibEnum() == 85);

    CHECK(VTextCodec::codecForName("iso8859-1") == latin1);
    // The three spellings of one name are graded: 10 for the name itself, 9 where only the
    // punctuation differs, and 8 where the space is missing as well.
    CHECK(latin1->heuristicNameMatch("iso8859-1") == 8);
    CHECK(latin1->heuristicNameMatch("ISO 8859-1") == 10);
    CHECK(latin1->heuristicNameMatch("ISO_8859_1") == 9);
    VTextCodec* koi8 = VTextCodec::codecForName("koi8-ru");
    CHECK_OR_RETURN(koi8 != nullptr);
    CHECK(std::strcmp(koi8->name(), "KOI8-R") == 0);
    CHECK(koi8->heuristicNameMatch("koi8-ru") == 4);
    CHECK(koi8->heuristicNameMatch("koi8-1") == 4);
    // The second argument is a score to be beaten, not merely reached: this name scores exactly 8
    // and so finds nothing, though it is found above without the argument.
    CHECK(VTextCodec::codecForName("iso8859-1", 8) == nullptr);
    CHECK(VTextCodec::codecForName("no such thing") == nullptr);

    // A null hint scores nothing anywhere.
    CHECK(VTextCodec::codecForName(nullptr) == nullptr);
    CHECK(latin1->heuristicNameMatch(nullptr) == 0);
    CHECK(koi8->heuristicNameMatch(nullptr) == 0);
    CHECK(VTextCodec::simpleNameMatch(nullptr, "a") == 0);

    // Names are brought to one form before they are compared: lower case, with each run of other
    // characters turned into a single space and none left at the ends. A step from lower to upper
    // case also splits, so "eucJP" becomes "euc jp", the same as "euc-jp" would.
    CHECK(asLatin1(VTextCodec::lettersAndNumbers("ISO 8859-1")) == std::string("iso 8859 1"));
    CHECK(asLatin1(VTextCodec::lettersAndNumbers("ISO_8859_1")) == std::string("iso 8859 1"));
    CHECK(asLatin1(VTextCodec::lettersAndNumbers("eucJP")) == std::string("euc jp"));
    CHECK(asLatin1(VTextCodec::lettersAndNumbers("  utf-8 ")) == std::string("utf 8"));
}

namespace {

// Has the same name and number as the built-in ISO 8859-1 codec, so a lookup can tell the two
// apart only by their order in the registry.
class ShadowLatin1 : public VTextCodec {
public:
    const char* name() const override { return "ISO 8859-1"; }
    int mibEnum() const override { return 4; }
    VString toUnicode(const char* chars, int len) const override
    {
        VString text;
        text.setLatin1(chars, len);
        return text;
    }
    // Encodes the whole string whatever length comes in, and reports the number of characters,
    // which in Latin-1 is also the number of bytes.
    VCString fromUnicode(const VString& uc, int& lenInOut) const override
    {
        lenInOut = int(uc.length());
        return VCString(uc.toLatin1());
    }
    // Claims no content, so this codec does not compete when encodings are judged by their text.
    int heuristicContentMatch(const char*, int) const override { return 0; }
};

} // namespace

TEST_CASE("a new codec goes in front of the built-in ones, and a deleted one leaves the registry")
{
    // Must be fetched before the new codec exists, since afterwards the same lookup gives the new
    // one.
    VTextCodec* builtIn = VTextCodec::codecForMib(4);
    // Constructing a codec is enough to register it; there is no separate call. The registry holds
    // the pointer from then on.
    auto* shadow = new ShadowLatin1;
    CHECK(VTextCodec::codecForMib(4) == shadow);
    CHECK(VTextCodec::codecForName("ISO 8859-1") == shadow);
    {
        // The log takes the messages while it is in scope. Deleting a codec by hand is reported,
        // and comparing the full list also shows that nothing else was said.
        MessageLog log;
        delete shadow;
        CHECK(log.messages() == std::vector<std::string>{"VTextCodec::~VTextCodec() called by application"});
    }
    // The destructor has to take the codec out of the registry. If it stayed there, these lookups
    // would go through a deleted object.
    CHECK(VTextCodec::codecForMib(4) == builtIn);
    CHECK(VTextCodec::codecForName("ISO 8859-1") == builtIn);
}

TEST_CASE("content scores tell the encodings apart")
{
    VTextCodec* latin1 = byName("ISO 8859-1");
    VTextCodec* latin2 = byName("ISO 8859-2");
    VTextCodec* utf8 = byName("utf8");
    VTextCodec* utf16 = byName("utf16");
    // Plain ASCII fits many codecs alike. Latin-1 gets one point more than Latin-2 for the same
    // five bytes, so it wins when nothing else decides.
    CHECK(latin2->heuristicContentMatch("Hello", 5) == 5);
    CHECK(latin1->heuristicContentMatch("Hello", 5) == 6);
    // A score of -1 rules a codec out. The byte 0x85 lies in the range 0x80 to 0x9F that the ISO
    // codecs leave undefined, so a single one is enough, whatever comes before it. No text at all
    // is ruled out as well.
    CHECK(latin1->heuristicContentMatch("a\x85", 2) == -1);
    CHECK(byName("ISO 8859-9")->heuristicContentMatch("\x85", 1) == -1);
    CHECK(latin1->heuristicContentMatch("", 0) == -1);
    CHECK(latin1->heuristicContentMatch("a\tb\xE9", 4) == 4);

    CHECK(utf8->heuristicContentMatch("abc", 3) == 3);
    // A valid sequence does not simply score its length: two bytes give 3 here, and three bytes
    // give 2. A 0 byte or a lead byte without its continuation rules UTF-8 out.
    CHECK(utf8->heuristicContentMatch("\xC3\xA9", 2) == 3);
    CHECK(utf8->heuristicContentMatch("\xE2\x82\xAC", 3) == 2);
    CHECK(utf8->heuristicContentMatch("a\0b", 3) == -1);
    CHECK(utf8->heuristicContentMatch("\xC3\x41", 2) == -1);

    // The mark is what speaks for UTF-16. The same letter without it scores 0, which is neither a
    // claim nor a refusal.
    CHECK(utf16->heuristicContentMatch("\xFF\xFE\x61\x00", 4) == 4);
    CHECK(utf16->heuristicContentMatch("\x61\x00", 2) == 0);
}

TEST_CASE("canEncode judges only the bytes produced")
{
    const VString a("a");
    // Goes through both overloads, for a string and for a single character.
    for (const char* name : {"utf8", "utf16", "ISO 8859-1", "KOI8-R"}) {
        CAPTURE(name);
        CHECK(byName(name)->canEncode(a));
        CHECK(byName(name)->canEncode(VChar('a')));
    }
    const VChar euro(ushort(0x20AC));
    CHECK_FALSE(byName("ISO 8859-1")->canEncode(euro));
    CHECK(byName("ISO 8859-15")->canEncode(euro));
    CHECK(byName("utf8")->canEncode(euro));
    // One character without a code is enough to refuse the whole string, even next to an 'a' that
    // could be encoded.
    CHECK_FALSE(byName("KOI8-R")->canEncode(VString("a\xE9")));
}

TEST_CASE("the convenience conversions never read beyond what they are given")
{
    VTextCodec* utf8 = byName("utf8");
    const VCString abc("abc");
    // The string's size is 4 with its terminator. A length of 100 is cut to that size and not to
    // the visible text, so the terminator is decoded too and a 0 character follows 'c'. The
    // overload without a length does the same two lines below.
    CHECK(codes(utf8->toUnicode(abc, 100)) == std::vector<ushort>{'a', 'b', 'c', 0});
    CHECK(codes(utf8->toUnicode(abc, 2)) == std::vector<ushort>{'a', 'b'});
    CHECK(codes(utf8->toUnicode(abc)) == std::vector<ushort>{'a', 'b', 'c', 0});
    // The cast picks the overload for plain characters, which accepts null and gives a null
    // string. That overload ends at the terminator, so its result has no 0 character at the end.
    CHECK(utf8->toUnicode(static_cast<const char*>(nullptr)).isNull());
    CHECK(asLatin1(utf8->toUnicode("h\xC3\xA9")) == std::string("h\xE9"));
    const VCString whole = utf8->fromUnicode(VString("h\xE9"));
    CHECK(std::strcmp(whole.data(), "h\xC3\xA9") == 0);
}

TEST_CASE("the locale codec is made once and converts the ANSI code page")
{
    VTextCodec* locale = VTextCodec::codecForLocale();
    CHECK_OR_RETURN(locale != nullptr);
    // The same pointer again shows that the codec is kept and not made anew; callers must not
    // delete it.
    CHECK(VTextCodec::codecForLocale() == locale);
    CHECK(std::strcmp(locale->name(), "System") == 0);
    CHECK(VTextCodec::codecForMib(0) == locale);

    CHECK(asLatin1(locale->toUnicode("abc", 3)) == std::string("abc"));
    // The whole conversion ends at the 0 byte although four bytes are given, and a length of -1
    // measures the text by its terminator.
    CHECK(asLatin1(locale->toUnicode("ab\0c", 4)) == std::string("ab"));
    CHECK(asLatin1(locale->toUnicode("abc", -1)) == std::string("abc"));
    int len = -1;
    const VCString encoded = locale->fromUnicode(VString("hello"), len);
    CHECK(len == 5);
    CHECK(std::strcmp(encoded.data(), "hello") == 0);
    // Cut to the two characters there are, so a caller may pass more than the length of the
    // string.
    len = 99;
    locale->fromUnicode(VString("ab"), len);
    CHECK(len == 2);
    CHECK(locale->heuristicContentMatch("hello", 5) == 5);

    // Fed a byte at a time, 0 bytes included, the decoder loses nothing.
    const std::vector<uchar> text{'a', 0, 'b'};
    // Unlike the whole conversion, the decoder passes a 0 byte on as a character: in a stream it
    // need not be the end of the text.
    CHECK(decodeBytewise(locale, text) == std::vector<ushort>{'a', 0, 'b'});
}

#ifdef _WIN32
TEST_CASE("under a double-byte code page the locale decoder keeps a lead byte for its trail byte")
{
    // CTest runs this case once more under code page 932, and says so in the environment.
    if (std::getenv("VELTO_EXPECT_CP932"))
        CHECK(GetACP() == 932);
    // Under any other code page the case passes without checking anything, because these bytes
    // would mean other characters there.
    if (GetACP() != 932)
        return;
    VTextCodec* locale = VTextCodec::codecForLocale();
    // U+3042 HIRAGANA A is 82 A0; U+30A2 KATAKANA A is 83 41, whose trail byte is an 'A'.
    const std::vector<uchar> text{'x', 0x82, 0xA0, 0x83, 0x41, 'y'};
    // Six bytes make four characters. In the bytewise run both pairs are split between calls, so
    // 0x82 and 0x83 must be held back, and the 0x41 that follows must not come out as the letter
    // 'A'.
    const std::vector<ushort> expected{'x', 0x3042, 0x30A2, 'y'};
    CHECK(decodeWhole(locale, text) == expected);
    CHECK(decodeBytewise(locale, text) == expected);
    int len = -1;
    const VCString encoded = locale->fromUnicode(fromCodes(expected), len);
    CHECK(len == 6);
    CHECK(bytes(encoded, 6) == text);

    // A byte below any trail byte after a lead byte stands for itself; a lead byte at the very end of
    // a text is undecodable.
    const std::vector<uchar> broken{0x82, '\n', 'a', 0x82};
    // The newline after 0x82 cannot be a trail byte, so the lead byte becomes U+FFFD and the
    // newline survives. The last 0x82 shows the difference between the two paths: the whole
    // conversion knows that nothing follows and gives a fourth character, while the decoder still
    // waits and gives three.
    CHECK(decodeWhole(locale, broken) == std::vector<ushort>{Replacement, '\n', 'a', Replacement});
    CHECK(decodeBytewise(locale, broken) == std::vector<ushort>{Replacement, '\n', 'a'});
    const std::vector<uchar> withZero{0x82, 0, 'a'};
    // Only the decoder is tried here, because the whole conversion would stop at the 0 byte.
    CHECK(decodeBytewise(locale, withZero) == std::vector<ushort>{Replacement, 0, 'a'});
}
#endif

TEST_CASE("the visual Hebrew and Arabic codecs map every byte as iconv does")
{
    struct Row {
        const char* name;
        int mib;
        const unsigned short* reference;
    };
    // The tables for 0x80 to 0xFF are those used for the logical codecs above. Visual and logical
    // variants assign the same characters to the bytes and differ in the order in which they store
    // a text.
    const Row rows[] = {{"ISO 8859-8", 11, iconv_iso8859_8_high}, {"ISO 8859-6", 9, iconv_iso8859_6_high}};
    for (const Row& row : rows) {
        CAPTURE(row.name);
        VTextCodec* codec = byName(row.name);
        CHECK(VTextCodec::codecForMib(row.mib) == codec);
        std::vector<ushort> expected(row.reference, row.reference + 128);
        std::fill(expected.begin(), expected.begin() + 0x20, Replacement);
        if (row.mib == 11) {
            // The older edition's overline, and no direction marks: FE and FF are direction bytes.
            expected[0x2F] = 0x203E;
            // The entries 0x7D and 0x7E belong to the bytes 0xFD and 0xFE. The second FE of the
            // text FE FE is therefore an undefined byte and no longer a direction.
            expected[0x7D] = expected[0x7E] = Replacement;
        }
        // Ends before 0xFF, which gives a direction and no character, so there would be nothing to
        // compare.
        for (int b = 0x80; b < 0xFF; ++b) {
            CAPTURE(b);
            // After FE a text is left-to-right and a single character stays as it is.
            const std::vector<ushort> decoded = decodeWhole(codec, {0xFE, uchar(b)});
            CHECK(decoded == std::vector<ushort>{expected[size_t(b - 0x80)]});
            // An undefined byte has no way back. The test of the size comes first, so that an
            // unexpected empty result is not indexed.
            if (decoded.size() != 1 || decoded[0] == Replacement)
                continue;
            int len = -1;
            const VCString encoded = codec->fromUnicode(fromCodes(decoded), len);
            // The Arabic vowel signs are marks, which are dropped.
            const uchar want = VChar(decoded[0]).isMark() ? uchar('?') : uchar(b);
            // Reads one byte beyond the length, so the comparison covers the terminator too.
            CHECK(bytes(encoded, len + 1) == std::vector<uchar>{want, 0});
        }
    }
}

TEST_CASE("the visual codecs turn visual order into logical order and back")
{
    VTextCodec* hebrew = byName("ISO 8859-8");
    VTextCodec* arabic = byName("ISO 8859-6");
    const ushort alef = 0x05D0, bet = 0x05D1, gimel = 0x05D2;

    // Visual text is stored as it stands on the screen from left to right. Hebrew is read from the
    // right, so the byte stored last, bet, is the first character of the logical text. Latin
    // letters keep their order.
    CHECK(decodeWhole(hebrew, {0xE0, 0xE1}) == std::vector<ushort>{bet, alef});
    CHECK(asLatin1(hebrew->toUnicode("abc", 3)) == "abc");
    // A leading 0xFF or 0xFE sets the direction of the text and is not part of it. Neither changes
    // the order within a word: "ab" stays as it is after 0xFF, and the Hebrew pair is still turned
    // round after 0xFE.
    CHECK(decodeWhole(hebrew, {0xFF, 'a', 'b'}) == std::vector<ushort>{'a', 'b'});
    CHECK(decodeWhole(hebrew, {0xFE, 0xE0, 0xE1}) == std::vector<ushort>{bet, alef});
    // A text of only a direction byte is empty but not null, while no bytes at all give a null
    // string.
    const VString marker = hebrew->toUnicode("\xFE", 1);
    CHECK((!marker.isNull() && marker.isEmpty()));
    CHECK(hebrew->toUnicode("", 0).isNull());
    // The visual codecs decode past a 0 byte even in a whole text, where the other single-byte
    // codecs stop.
    CHECK(decodeWhole(hebrew, {'a', 0, 'b'}) == std::vector<ushort>{'a', 0, 'b'});
    CHECK(decodeWhole(hebrew, {0x80, 'x'}) == std::vector<ushort>{Replacement, 'x'});

    // Logical text that comes back unchanged: the Arabic letters are right-to-left both ways.
    const std::vector<std::vector<ushort>> texts = {
        {alef, bet, ' ', gimel},
        {alef, bet, ' ', '1', '2'},
        {alef, ' ', 'c', 'd', ' ', gimel},
        {0x0627, 0x0628, ' ', 0x062A},
        {0x0627, ' ', 'a', 'b', 0x060C, ' ', 0x0628},
    };
    for (const std::vector<ushort>& logical : texts) {
        // The first character chooses the codec: alef is U+05D0, below 0x0600, and the Arabic
        // texts start with U+0627. A new text must therefore begin with a letter of its own
        // script.
        VTextCodec* codec = logical[0] < 0x0600 ? hebrew : arabic;
        CAPTURE(codec->name());
        int len = -1;
        const VCString encoded = codec->fromUnicode(fromCodes(logical), len);
        // One byte for each character, as no text here contains a mark that would be dropped.
        CHECK(len == int(logical.size()));
        CHECK(encoded.data()[len] == 0);
        // The round trip alone would also pass if neither direction reordered anything; the checks
        // of fixed bytes before and after this loop rule that out.
        CHECK(codes(codec->toUnicode(encoded.data(), len)) == logical);
        CHECK(codec->canEncode(fromCodes(logical)));
    }

    int len = -1;
    // The counterpart of the first check in this case: logical alef, bet is stored as bet, alef,
    // E1 E0.
    VCString encoded = hebrew->fromUnicode(fromCodes({alef, bet}), len);
    CHECK(bytes(encoded, len) == std::vector<uchar>{0xE1, 0xE0});
}

TEST_CASE("the visual codecs drop marks, encode decompositions and score only high bytes")
{
    VTextCodec* hebrew = byName("ISO 8859-8");
    VTextCodec* arabic = byName("ISO 8859-6");
    struct Case {
        VTextCodec* codec;
        std::vector<ushort> text;
        std::vector<uchar> bytes;
    };
    // Where a character has no byte of its own, its decomposition is tried: U+FB2E is alef with a
    // point, the point is dropped as a mark, and the letter gives 0xE0. If dropping marks leaves
    // nothing of the text, a single '?' is written, so U+05B0 alone gives '?' but 'a' with U+05B0
    // gives just 'a'. An empty text stays empty.
    const Case cases[] = {
        {hebrew, {0x05B0}, {'?'}},      // a point alone leaves nothing, so '?'
        {hebrew, {'a', 0x05B0}, {'a'}}, // a point is dropped
        {hebrew, {0x05F0}, {'?'}},      // a Hebrew ligature without a byte
        {hebrew, {0xFB2E}, {0xE0}},     // alef with a point: its letter
        {hebrew, {0x4E00}, {'?'}},          {hebrew, {}, {}},
        {arabic, {0xFE8D}, {0xC7}},                                    // the isolated alef form: its letter
        {arabic, {0x064B, 0x0627}, {0xC7}},                            // a vowel sign is dropped
        {arabic, {0x00A4}, {0xA4}},         {arabic, {0x0660}, {'?'}}, // an Arabic digit
        {arabic, {0x0630}, {0xD0}},         {arabic, {0x0650}, {}}, // a mark with other text around would leave nothing
    };
    for (const Case& c : cases) {
        CAPTURE(c.codec->name());
        CAPTURE(c.text.size() ? c.text[0] : 0);
        // One character with no bytes expected is a signal to this loop: the mark is tested behind
        // an 'a' and must vanish. The empty Hebrew text has no character at all and takes the
        // ordinary path below.
        if (c.text.size() == 1 && c.bytes.empty()) {
            // Two characters go in, and the length must come back as 1 because the mark leaves no
            // byte.
            int len = 2;
            const VCString encoded = c.codec->fromUnicode(fromCodes({'a', c.text[0]}), len);
            CHECK(bytes(encoded, len) == std::vector<uchar>{'a'});
            continue;
        }
        int len = -1;
        const VCString encoded = c.codec->fromUnicode(fromCodes(c.text), len);
        CHECK(bytes(encoded, len) == c.bytes);
        CHECK(encoded.data()[len] == 0);
    }

    // ASCII alone is refused, since it says nothing about Hebrew or Arabic. The high bytes score
    // one point each, and an undefined one rules the codec out: 0xFD or 0x80 for Hebrew, 0xA1 for
    // Arabic.
    CHECK(hebrew->heuristicContentMatch("abc", 3) == -1);
    CHECK(hebrew->heuristicContentMatch("\xE0\xE1", 2) == 2);
    CHECK(hebrew->heuristicContentMatch("\xE0\xFD", 2) == -1);
    CHECK(hebrew->heuristicContentMatch("\xE0\x80", 2) == -1);
    CHECK(arabic->heuristicContentMatch("\xC7\xC8", 2) == 2);
    CHECK(arabic->heuristicContentMatch("\xC7\xE0\xA1", 3) == -1);
}

namespace {

// Every code decoded, whole and byte by byte, to the character \a want gives it; every character the
// codec decodes encodes to its code, unless \a encodesElsewhere says it has another. A code of
// U+FFFD gives just that one character.
void checkCodes(const char* name, const std::vector<std::vector<uchar>>& codes, const std::vector<ushort>& want,
                bool (*encodesElsewhere)(int code, ushort value))
{
    CAPTURE(name);
    VTextCodec* codec = byName(name);
    // All codes are joined into one text. This also proves that the decoder is back in its
    // starting state after each code; a byte too many or too few would shift everything behind it.
    std::vector<uchar> all;
    for (const std::vector<uchar>& code : codes)
        all.insert(all.end(), code.begin(), code.end());
    CHECK(decodeWhole(codec, all) == want);
    CHECK(decodeBytewise(codec, all) == want);
    for (size_t i = 0; i < want.size(); ++i) {
        if (want[i] == Replacement)
            continue;
        // The last three bytes name the code.
        int code = 0;
        for (const uchar byte : codes[i])
            code = ((code << 8) | byte) & 0xFFFFFF;
        // A null function means that there are no exceptions. The decoding of such a code has been
        // checked above; only the way back is left out.
        if (encodesElsewhere && encodesElsewhere(code, want[i]))
            continue;
        CAPTURE(code);
        // One character goes in, and the length comes back as the number of bytes in its code.
        int len = 1;
        const VCString encoded = codec->fromUnicode(fromCodes({want[i]}), len);
        std::vector<uchar> terminated = codes[i];
        terminated.push_back(0);
        // The added 0 checks the terminator as well. The first mismatch ends the loop, so a
        // failure says nothing about the codes after it.
        CHECK_OR_RETURN(bytes(encoded, len + 1) == terminated);
    }
}

// All four bounds are inclusive. The table must hold a full row of trail bytes for each lead byte,
// gaps included, because positions are worked out from the bounds.
struct PairRange {
    const char* name;
    const unsigned short* reference;
    int firstLead, lastLead, firstTrail, lastTrail;
};

// checkCodes over every lead and trail byte of the ranges, \a reference giving the characters row by row.
void checkPairs(const PairRange& range, bool (*encodesElsewhere)(int code, ushort value))
{
    std::vector<std::vector<uchar>> codes;
    std::vector<ushort> want;
    // The count includes the column of 0x7F although that byte is skipped below, so the rows stay
    // aligned. For GBK a row has 0xFE - 0x40 + 1 = 191 entries, and B0 A1 is found at (0xB0 -
    // 0x81) * 191 + 0xA1 - 0x40 = 9074.
    const int trails = range.lastTrail - range.firstTrail + 1;
    for (int lead = range.firstLead; lead <= range.lastLead; ++lead) {
        for (int trail = range.firstTrail; trail <= range.lastTrail; ++trail) {
            // DEL trails no lead byte: it stands for itself (see the broken pairs below).
            if (trail == 0x7F)
                continue;
            codes.push_back({uchar(lead), uchar(trail)});
            want.push_back(range.reference[(lead - range.firstLead) * trails + trail - range.firstTrail]);
        }
    }
    checkCodes(range.name, codes, want, encodesElsewhere);
}

} // namespace

TEST_CASE("EUC-KR decodes and encodes every KS X 1001 code as iconv does")
{
    // Lead and trail bytes have the same range, 94 rows of 94 codes.
    checkPairs({"eucKR", iconv_euckr, 0xA1, 0xFE, 0xA1, 0xFE}, nullptr);
    VTextCodec* korean = byName("eucKR");
    CHECK(VTextCodec::codecForMib(38) == korean);
    CHECK(decodeWhole(korean, {0xB0, 0xA1, 0xA1, 0xA1, 'a'}) == std::vector<ushort>{0xAC00, 0x3000, 'a'});
    // A syllable that KS X 1001 lacks, and a character of no Korean set.
    int len = 3;
    const VCString encoded = korean->fromUnicode(fromCodes({0xD7A3, 0x0100, 0xAC00}), len);
    // A character without a code becomes a single '?', not two, so three characters give 1 + 1 + 2
    // = 4 bytes and then the terminator.
    CHECK(bytes(encoded, len + 1) == std::vector<uchar>{'?', '?', 0xB0, 0xA1, 0});
}

TEST_CASE("GBK decodes and encodes every code as iconv does, but for its own few")
{
    // A copy, because the entries in which this codec differs are overwritten before the
    // comparison. It has 126 lead bytes of 191 trail bytes each.
    std::vector<ushort> reference(iconv_gbk, iconv_gbk + 126 * 191);
    // The older order of the two dashes, and private-use characters for codes iconv leaves undefined.
    struct Range {
        int first, last;
        ushort value;
    };
    // A range counts its values upwards from the first: A989 is U+E7E7, so A995, twelve further,
    // is U+E7F3. The row of FE is split in two because 0x7F is no trail byte. FE7E ends at U+E843
    // and FE80 goes on with U+E844, so one range across the gap would be off by one.
    const Range own[] = {
        {0xA1AA, 0xA1AA, 0x2015}, {0xA844, 0xA844, 0x2014}, {0xA8BC, 0xA8BC, 0xE7C7}, {0xA8BF, 0xA8BF, 0xE7C8},
        {0xA989, 0xA995, 0xE7E7}, {0xFE50, 0xFE7E, 0xE815}, {0xFE80, 0xFEA0, 0xE844},
    };
    for (const Range& r : own) {
        for (int code = r.first; code <= r.last; ++code)
            reference[size_t(((code >> 8) - 0x81) * 191 + (code & 0xFF) - 0x40)] = ushort(r.value + code - r.first);
    }
    checkPairs({"GBK", reference.data(), 0x81, 0xFE, 0x40, 0xFE}, nullptr);

    VTextCodec* gbk = byName("GBK");
    CHECK(VTextCodec::codecForMib(2027) == gbk);
    // B0 A1 is a character and 0x80 can start none. 0x81 could, but 0x7F is no trail byte, so the
    // lead byte is replaced and the DEL stays.
    CHECK(decodeWhole(gbk, {0xB0, 0xA1, 0x80, 0x81, 0x7F}) ==
          std::vector<ushort>{0x554A, Replacement, Replacement, 0x7F});
    int len = 1;
    const VCString encoded = gbk->fromUnicode(fromCodes({0x2014}), len);
    CHECK(bytes(encoded, len) == std::vector<uchar>{0xA8, 0x44});

    struct Case {
        const char* hint;
        int score;
    };
    // Locale and encoding add up: "zh_CN" is worth 10, GBK 4 and GB2312 2, which gives 14 and 12
    // for the full names. A locale that names a different encoding scores 0, so it does not fall
    // back on the 10 of its language.
    const Case names[] = {{"zh_CN.GB2312", 12}, {"zh_CN.GBK", 14}, {"zh_CN", 10}, {"zh_CN.utf8", 0},
                          {"gbk", 4},           {"GB2312", 2},     {"GBK", 4},    {nullptr, 0}};
    for (const Case& c : names) {
        CAPTURE(c.hint ? c.hint : "(null)");
        CHECK(gbk->heuristicNameMatch(c.hint) == c.score);
    }
    // Even a correct pair scores 0, so the content of a text never rules this codec out here, nor
    // does it favour it.
    CHECK(gbk->heuristicContentMatch("\xB0\xA1", 2) == 0);
}

TEST_CASE("double-byte decoders give U+FFFD for a broken pair and keep the text after it")
{
    struct Case {
        const char* codec;
        std::vector<uchar> in;
        std::vector<ushort> whole;    // the codec's own conversion
        std::vector<ushort> bytewise; // a decoder fed one byte at a time
    };
    // The two paths differ in two places. A lead byte at the end gives U+FFFD in the whole
    // conversion and nothing from the decoder, which waits. After B0 the byte FF is read afresh by
    // the whole conversion and gives a second U+FFFD, while the decoder takes it as the other half
    // of the broken pair and gives one. A newline or DEL survives on both paths. A pair of valid
    // form without a character, such as C9 A1, counts as one.
    const Case cases[] = {
        {"eucKR", {0xB0, '\n', 'a'}, {Replacement, '\n', 'a'}, {Replacement, '\n', 'a'}},
        {"eucKR", {0xB0, 0xFF, 'a'}, {Replacement, Replacement, 'a'}, {Replacement, 'a'}},
        {"eucKR", {0x80, 0xA0, 'a'}, {Replacement, Replacement, 'a'}, {Replacement, Replacement, 'a'}},
        {"eucKR", {'a', 0xB0}, {'a', Replacement}, {'a'}},
        {"eucKR", {0xC9, 0xA1}, {Replacement}, {Replacement}},
        {"GBK", {0xB0, '\n', 0xB0, 0xA1}, {Replacement, '\n', 0x554A}, {Replacement, '\n', 0x554A}},
        {"GBK", {0xB0, 0x7F, 'a'}, {Replacement, 0x7F, 'a'}, {Replacement, 0x7F, 'a'}},
        {"GBK", {0xB0, 0xFF, 'a'}, {Replacement, Replacement, 'a'}, {Replacement, 'a'}},
        {"GBK", {0xFE, 0xA1}, {Replacement}, {Replacement}},
        {"Big5", {0xA4, '\n', 'a'}, {Replacement, '\n', 'a'}, {Replacement, '\n', 'a'}},
        {"Big5", {0xA4, 0x40, 0xA4, 0xFF, 'a'}, {0x4E00, Replacement, Replacement, 'a'}, {0x4E00, Replacement, 'a'}},
        {"Big5",
         {0xA4, 0x7F, 0x80, 0xFF},
         {Replacement, Replacement, Replacement},
         {Replacement, Replacement, Replacement}},
        {"Big5", {'a', 0xA4}, {'a', Replacement}, {'a'}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.codec);
        CAPTURE(c.in.size());
        VTextCodec* codec = byName(c.codec);
        CHECK(decodeWhole(codec, c.in) == c.whole);
        CHECK(decodeBytewise(codec, c.in) == c.bytewise);
    }
    // A lead byte left at the end of one piece waits for its trail byte in the next.
    const std::unique_ptr<VTextDecoder> decoder(byName("eucKR")->makeDecoder());
    // The first piece must give only the 'a'; B0 is kept and joins with A1 to make U+AC00 in the
    // next.
    CHECK(codes(decoder->toUnicode("a\xB0", 2)) == std::vector<ushort>{'a'});
    CHECK(codes(decoder->toUnicode("\xA1", 1)) == std::vector<ushort>{0xAC00});
}

TEST_CASE("double-byte encoders zero what follows the text and encode nothing for a negative length")
{
    struct Case {
        const char* name;
        int length; // of 'a' and U+4E00
    };
    // One byte for 'a' and two for the ideograph make 3. JIS7 needs 1 + 3 + 2 + 3 = 9, as an
    // escape sequence of three bytes selects the ideographs and another returns to ASCII at the
    // end.
    const Case cases[] = {{"eucKR", 3}, {"GBK", 3}, {"Big5", 3}, {"eucJP", 3}, {"SJIS", 3}, {"JIS7", 9}};
    for (const Case& c : cases) {
        CAPTURE(c.name);
        VTextCodec* codec = byName(c.name);
        // Two of the three characters, so the 'b' must not appear in the result, not even behind
        // the reported length.
        int len = 2;
        const VCString encoded = codec->fromUnicode(fromCodes({'a', 0x4E00, 'b'}), len);
        CHECK(len == c.length);
        // At least one byte must follow the text. This also keeps the position used two lines
        // below inside the vector.
        CHECK_OR_RETURN(int(encoded.size()) > len);
        const std::vector<uchar> all = bytes(encoded, int(encoded.size()));
        CHECK(std::all_of(all.begin() + len, all.end(), [](uchar b) { return b == 0; }));
        len = -1;
        const VCString none = codec->fromUnicode(VString("abc"), len);
        CHECK(len == 0);
        // No bytes are encoded, but the result still has a terminator that can be read; it is not
        // null.
        CHECK(bytes(none, 1) == std::vector<uchar>{0});
    }
}

TEST_CASE("the Korean codec scores names and content")
{
    VTextCodec* korean = byName("eucKR");
    struct Case {
        const char* hint;
        int score;
    };
    // The points add up here too: "ko_KR" gives 3, "ko" gives 2 and the encoding gives 4, so
    // "ko_KR.eucKR" has 7 and "ko.EUCKR" has 6. The encoding's name alone gives 4 in another case
    // and 5 when it matches with punctuation in between. Another language gives 0.
    const Case names[] = {
        {"ko_KR.eucKR", 7}, {"ko_KR", 3}, {"korean", 3}, {"ko_KR.euc", 7}, {"ko.EUCKR", 6}, {"ko", 2},
        {"euc", 1},         {"EUCkr", 4}, {"euc-kr", 5}, {"ja_JP", 0},     {nullptr, 0},
    };
    for (const Case& c : names) {
        CAPTURE(c.hint ? c.hint : "(null)");
        CHECK(korean->heuristicNameMatch(c.hint) == c.score);
    }
    CHECK(VTextCodec::codecForName("ko_KR.eucKR") == korean);

    // ASCII and the newline add nothing, and a pair adds 2. A lead byte at the end still adds 1,
    // since the sample may have been cut there: "a" with a pair and a lone B0 gives 3. A control
    // character takes 1 away. A broken pair, an impossible lead byte or a 0 rules the codec out.
    CHECK(korean->heuristicContentMatch("ab\n", 3) == 0);
    CHECK(korean->heuristicContentMatch("\xB0\xA1", 2) == 2);
    CHECK(korean->heuristicContentMatch("a\xB0\xA1\xB0", 4) == 3);
    CHECK(korean->heuristicContentMatch("\xB0\xA1\x01", 3) == 1);
    CHECK(korean->heuristicContentMatch("\xB0\n", 2) == -1);
    CHECK(korean->heuristicContentMatch("\x90", 1) == -1);
    CHECK(korean->heuristicContentMatch("a\0b", 3) == -1);
}

namespace {

bool isIdeograph(ushort c) { return c >= 0x4E00 && c <= 0x9FA5; }

// Big5 characters that encode to another code than their own: the second code of each.
bool big5EncodesElsewhere(int code, ushort)
{
    // These codes decode to a character that has another code as well, and encoding gives that
    // other one. C94A decodes to U+5140, for example, which is written as A4 61; DDFC gives
    // U+55C0, written as DC D1. The round trip in checkCodes has to pass over them.
    static const int second[] = {0xA2CC, 0xA2CD, 0xA2CE, 0xC94A, 0xDDFC, 0xF9E9, 0xF9EA,
                                 0xF9EB, 0xF9FA, 0xF9FB, 0xF9FC, 0xF9FD, 0xF9FE};
    return std::find(std::begin(second), std::end(second), code) != std::end(second);
}

} // namespace

TEST_CASE("Big5 decodes and encodes every code as iconv does, but for its own")
{
    VTextCodec* big5 = byName("Big5");
    CHECK_OR_RETURN(VTextCodec::codecForMib(2026) == big5);
    const int trails = 0xFE - 0x40 + 1;
    // Gives the position of a code in the table: 0x8140 is at 0, and 0xA156 at 32 * 191 + 0x16 =
    // 6134. The code must have a trail byte from 0x40 to 0xFE, or the position falls into a
    // neighbouring row.
    const auto at = [&](int code) { return size_t(((code >> 8) - 0x81) * trails + (code & 0xFF) - 0x40); };
    std::vector<ushort> reference(iconv_big5, iconv_big5 + 126 * trails);

    // Where Big5 differs from iconv's: older assignments, and its own blocks. A value of 0 stands for
    // an ideograph that iconv's Big5 lacks; a range takes consecutive values.
    struct Own {
        int first, last;
        ushort value;
    };
    // Some sequences are split where the trail bytes have a gap, and their values go on behind it:
    // C77E is U+30A4 and C7A1 is U+30A5. A range must not run across such a gap, as each step of
    // the code also takes one character.
    const Own own[] = {
        {0xA156, 0xA156, 0x2015}, {0xA1C2, 0xA1C2, 0x203E}, {0xA2A4, 0xA2A4, 0x2501}, {0xA3C0, 0xA3DF, 0x2400},
        {0xA3E0, 0xA3E0, 0x2421}, {0xA3E1, 0xA3E1, 0x532C}, {0xA3E2, 0xA3FE, 0},      {0xC255, 0xC255, 0x5F5E},
        {0xC6A1, 0xC6AA, 0x2460}, {0xC6AB, 0xC6B4, 0x2474}, {0xC6B5, 0xC6BE, 0x2170}, {0xC6BF, 0xC6D8, 0},
        {0xC6D9, 0xC6D9, 0x02C6}, {0xC6DA, 0xC6DB, 0x30FD}, {0xC6DC, 0xC6DD, 0x309D}, {0xC6DE, 0xC6DF, 0x309B},
        {0xC6E0, 0xC6E2, 0x3005}, {0xC6E3, 0xC6E3, 0x30FC}, {0xC6E4, 0xC6E4, 0xFF3B}, {0xC6E5, 0xC6E5, 0xFF3D},
        {0xC6E6, 0xC6E6, 0x273D}, {0xC6E7, 0xC6FE, 0x3041}, {0xC740, 0xC77A, 0x3059}, {0xC77B, 0xC77E, 0x30A1},
        {0xC7A1, 0xC7F2, 0x30A5}, {0xC7F3, 0xC7FE, 0},      {0xC840, 0xC87E, 0},      {0xC8A1, 0xC8FE, 0},
        {0xC94A, 0xC94A, 0x5140}, {0xDDFC, 0xDDFC, 0x55C0}, {0xF9FA, 0xF9FA, 0x2554}, {0xF9FB, 0xF9FB, 0x2557},
        {0xF9FC, 0xF9FC, 0x255A}, {0xF9FD, 0xF9FD, 0x255D}, {0xF9FE, 0xF9FE, 0x2588}, {0x8140, 0x8140, 0x8488},
        {0x818F, 0x818F, 0x5344},
    };
    // Has to be filled before the table is changed below, because it records which characters
    // iconv's own table holds. Filled later, it would contain this codec's additions, and the
    // check for new ideographs would fail on them.
    std::vector<bool> known(0x10000, false);
    for (const ushort value : reference)
        known[value] = true;
    // C255 holds U+5F5E, so the ideograph iconv has there needs a code of its own.
    known[0x5F5D] = false;
    std::vector<bool> taken(0x10000, false);
    // For codes whose ideograph is not listed here. The codec is asked for it, and the answer must
    // be an ideograph, unknown to iconv's table and not yet given by another code. It is then
    // entered in the reference, so the full comparison later checks that it also decodes bytewise
    // and encodes back to this code. A wrong ideograph that meets all three conditions would not
    // be noticed.
    const auto ownIdeograph = [&](int code) {
        CAPTURE(code);
        const ushort value = decodeWhole(big5, {uchar(code >> 8), uchar(code)}).at(0);
        CHECK(isIdeograph(value));
        CHECK_FALSE(known[value]);
        CHECK_FALSE(taken[value]);
        taken[value] = true;
        reference[at(code)] = value;
    };
    for (const Own& o : own) {
        // Works on two-byte numbers. The ranges stay within one lead byte, so counting up changes
        // only the trail byte.
        for (int code = o.first; code <= o.last; ++code) {
            if (o.value)
                reference[at(code)] = ushort(o.value + code - o.first);
            else
                ownIdeograph(code);
        }
    }
    // The extension area: lead bytes 0x81-0xA0, and trail bytes 0x80-0xA0 under the others. It holds
    // nothing that iconv knows, and the ideographs that nothing else holds.
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            const int code = (lead << 8) | trail;
            // With lead byte 0x81 any trail byte but 0x7F belongs to the area; with 0xA4 it is
            // 0x80 to 0xA0, so A480 is inside and A440 is not. The two codes left out on the next
            // line already have their characters from the list above.
            const bool extension = lead <= 0xA0 ? trail != 0x7F : trail >= 0x80 && trail <= 0xA0;
            if (!extension || code == 0x8140 || code == 0x818F)
                continue;
            // Comes before the entry is filled in: iconv's table must be blank here, or its
            // character would be overwritten without notice.
            CHECK(reference[at(code)] == Replacement);
            if (decodeWhole(big5, {uchar(lead), uchar(trail)}).at(0) != Replacement)
                ownIdeograph(code);
        }
    }
    // By now the reference holds iconv's table with the listed changes and the ideographs found,
    // so this single call covers the whole code range.
    checkPairs({"Big5", reference.data(), 0x81, 0xFE, 0x40, 0xFE}, big5EncodesElsewhere);

    // Every ideograph has a code that gives it back; those past the last one take F9FE.
    std::vector<ushort> ideographs;
    // Runs to 0x9FFF, beyond the last ideograph with a code, U+9FA5, to see what becomes of the
    // rest.
    for (ushort c = 0x4E00; c <= 0x9FFF; ++c)
        ideographs.push_back(c);
    int len = int(ideographs.size());
    const VCString encoded = big5->fromUnicode(fromCodes(ideographs), len);
    // Two bytes for each of the 20992 characters. A single '?' among them would make the result
    // shorter and shift the pairs behind it.
    CHECK_OR_RETURN(len == 2 * int(ideographs.size()));
    std::vector<ushort> back = codes(big5->toUnicode(encoded.data(), len));
    CHECK_OR_RETURN(back.size() == ideographs.size());
    // The first 0x9FA6 - 0x4E00 = 20902 characters come back unchanged. The other 90 are all
    // written as F9FE, which decodes to U+2588.
    CHECK(std::equal(ideographs.begin(), ideographs.begin() + (0x9FA6 - 0x4E00), back.begin()));
    CHECK(std::all_of(back.begin() + (0x9FA6 - 0x4E00), back.end(), [](ushort c) { return c == 0x2588; }));

    // Doubled characters, and iconv's characters that Big5 has elsewhere or not at all.
    struct Encoded {
        ushort value;
        std::vector<uchar> bytes;
    };
    // Doubled characters show which of their codes is preferred. U+2588 is written as A2 69
    // although F9FE decodes to it as well, and the box corners take their codes from F9DD on, not
    // those at the end of the row. The entries with '?' are characters that iconv's table may
    // place but this codec does not encode.
    const Encoded encodings[] = {
        {0x5341, {0xA4, 0x51}}, {0x5344, {0x81, 0x8F}}, {0x5345, {0xA4, 0xCA}}, {0x5140, {0xA4, 0x61}},
        {0x55C0, {0xDC, 0xD1}}, {0x2554, {0xF9, 0xDD}}, {0x2557, {0xF9, 0xDF}}, {0x255A, {0xF9, 0xE3}},
        {0x255D, {0xF9, 0xE5}}, {0x2588, {0xA2, 0x69}}, {0x2550, {0xF9, 0xF9}}, {0x9FA6, {0xF9, 0xFE}},
        {0x2013, {'?'}},        {0x00AF, {'?'}},        {0x20AC, {'?'}},        {0x2593, {'?'}},
        {0xFA0C, {'?'}},        {0x0410, {'?'}},
    };
    for (const Encoded& e : encodings) {
        CAPTURE(e.value);
        int one = 1;
        const VCString bytesOut = big5->fromUnicode(fromCodes({e.value}), one);
        CHECK(bytes(bytesOut, one) == e.bytes);
    }
    int one = 1;
    const VCString older = big5->fromUnicode(fromCodes({0x5F5D}), one);
    // The code itself is not laid down here, only that there is one of two bytes and that it leads
    // back to the same ideograph.
    CHECK(one == 2);
    CHECK(codes(big5->toUnicode(older.data(), 2)) == std::vector<ushort>{0x5F5D});
}

TEST_CASE("the Big5 codec scores names and content")
{
    VTextCodec* big5 = byName("Big5");
    struct Case {
        const char* hint;
        int score;
    };
    // A locale with the encoding scores 10 and the encoding alone 4; an ending such as "hkscs"
    // changes neither. Unlike the Chinese locale with GBK, "zh_TW" without an encoding gives
    // nothing.
    const Case names[] = {
        {"zh_TW.Big5", 10}, {"zh_tw.big5-hkscs", 10}, {"Big5", 4}, {"big5hkscs", 4}, {"BIG-5", 4}, {"zh_TW", 0},
        {nullptr, 0}};
    for (const Case& c : names) {
        CAPTURE(c.hint ? c.hint : "(null)");
        CHECK(big5->heuristicNameMatch(c.hint) == c.score);
    }
    CHECK(VTextCodec::codecForName("zh_TW.Big5") == big5);

    // ASCII counts here, one point a byte, and a pair gives 3. A lead byte at the end gives 1, so
    // "a" and A4 make 2. The control character takes one of the two points of "ab" away.
    CHECK(big5->heuristicContentMatch("ab", 2) == 2);
    CHECK(big5->heuristicContentMatch("\xA4\x40", 2) == 3);
    CHECK(big5->heuristicContentMatch("\xA4\x0A", 2) == -1);
    CHECK(big5->heuristicContentMatch("a\xA4", 2) == 2);
    CHECK(big5->heuristicContentMatch("ab\x01", 3) == 1);
    CHECK(big5->heuristicContentMatch("\x80", 1) == -1);
    CHECK(big5->heuristicContentMatch("\xA4\xFF", 2) == -1);
    CHECK(big5->heuristicContentMatch("a\0b", 3) == -1);
}

namespace {

// The codes of JIS X 0208 (after 0x8F: JIS X 0212) in EUC form, row by row, with iconv's characters.
void addEucCodes(std::vector<std::vector<uchar>>& codes, std::vector<ushort>& want, const unsigned short* reference,
                 bool jisx0212)
{
    // Both bytes run over 94 values and the table is stored row by row: B0 A1 is at (0xB0 - 0xA1)
    // * 94 = 1410.
    for (int row = 0xA1; row <= 0xFE; ++row) {
        for (int cell = 0xA1; cell <= 0xFE; ++cell) {
            std::vector<uchar> code{uchar(row), uchar(cell)};
            // Only EUC needs the 0x8F in front to name the second set. The JIS7 case passes false
            // even with the table of JIS X 0212, because an escape sequence names the set there.
            if (jisx0212)
                code.insert(code.begin(), 0x8F);
            codes.push_back(code);
            want.push_back(reference[(row - 0xA1) * 94 + cell - 0xA1]);
        }
    }
}

} // namespace

TEST_CASE("EUC-JP decodes and encodes every JIS X 0208, JIS X 0212 and katakana code as iconv does")
{
    CHECK(VTextCodec::codecForMib(18) == byName("eucJP"));
    std::vector<std::vector<uchar>> codes;
    std::vector<ushort> want;
    addEucCodes(codes, want, iconv_eucjp_jisx0208, false);
    addEucCodes(codes, want, iconv_eucjp_jisx0212, true);
    // The half-width katakana are single bytes of their set, and in EUC each follows an 0x8E.
    for (int byte = 0xA1; byte <= 0xDF; ++byte) {
        codes.push_back({0x8E, uchar(byte)});
        want.push_back(iconv_eucjp_kana[byte - 0xA1]);
    }
    // No exceptions are passed, so each character must encode to the very code it came from, also
    // where three sets stand side by side.
    checkCodes("eucJP", codes, want, nullptr);
}

TEST_CASE("Shift_JIS decodes and encodes every code as iconv does")
{
    VTextCodec* sjis = byName("SJIS");
    CHECK(VTextCodec::codecForMib(17) == sjis);
    std::vector<std::vector<uchar>> codes;
    std::vector<ushort> want;
    for (int byte = 0; byte <= 0xFF; ++byte) {
        // These bytes start a pair. All others are characters or undefined bytes of their own, 0
        // included, which does not end a text in this codec.
        const bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
        if (lead) {
            // A lead byte alone is a broken character.
            CHECK(decodeWhole(sjis, {uchar(byte)}) == std::vector<ushort>{Replacement});
            CHECK(iconv_sjis_bytes[byte] == Replacement);
            continue;
        }
        codes.push_back({uchar(byte)});
        want.push_back(iconv_sjis_bytes[byte]);
    }
    // The index counts through the table instead of being worked out. It must also advance for the
    // trail byte 0x7F, which has a place in the table; the continue below does not prevent that,
    // as the loop header increments it. The lead bytes 0xA0 to 0xDF have no rows, so they are
    // passed over before the index moves.
    int index = 0;
    for (int lead = 0x81; lead <= 0xEF; ++lead) {
        if (lead > 0x9F && lead < 0xE0)
            continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail, ++index) {
            if (trail == 0x7F)
                continue;
            codes.push_back({uchar(lead), uchar(trail)});
            want.push_back(iconv_sjis_pairs[index]);
        }
    }
    checkCodes("SJIS", codes, want, nullptr);
}

TEST_CASE("JIS7 decodes and encodes every JIS X 0208, JIS X 0212 and katakana code")
{
    CHECK(VTextCodec::codecForMib(16) == byName("JIS7"));
    // Each character alone is written in its set and ends in ASCII again.
    const auto wrap = [](std::vector<std::vector<uchar>>& codes, size_t from, const char* escape) {
        // Starts at the position given, so codes that were wrapped for another set before are not
        // wrapped again.
        for (size_t i = from; i < codes.size(); ++i) {
            std::vector<uchar> code(escape, escape + std::strlen(escape));
            // JIS7 uses the codes of EUC without the high bit: B0 A1 becomes 30 21, and with its
            // escape sequences the whole code is 1B 24 42 30 21 1B 28 42.
            for (const uchar byte : codes[i])
                code.push_back(byte & 0x7F);
            code.insert(code.end(), {0x1B, '(', 'B'});
            codes[i] = code;
        }
    };
    std::vector<std::vector<uchar>> codes;
    std::vector<ushort> want;
    addEucCodes(codes, want, iconv_eucjp_jisx0208, false);
    wrap(codes, 0, "\033$B");
    // Marks where the codes of the next set begin; it must be taken before they are added.
    const size_t jisx0212 = codes.size();
    addEucCodes(codes, want, iconv_eucjp_jisx0212, false);
    wrap(codes, jisx0212, "\033$(D");
    const size_t kana = codes.size();
    for (int byte = 0xA1; byte <= 0xDF; ++byte) {
        codes.push_back({uchar(byte)});
        want.push_back(iconv_eucjp_kana[byte - 0xA1]);
    }
    wrap(codes, kana, "\033(I");
    checkCodes("JIS7", codes, want, nullptr);

    // A set stays selected from one character to the next.
    std::vector<uchar> run{0x1B, '$', 'B'};
    std::vector<ushort> runWant;
    // One row of 94 characters after a single escape sequence, with no return to ASCII at the end.
    // A decoder that dropped the set after a character would give ASCII from the second pair on.
    for (int cell = 0x21; cell <= 0x7E; ++cell) {
        run.insert(run.end(), {0x30, uchar(cell)});
        runWant.push_back(iconv_eucjp_jisx0208[(0x30 - 0x21) * 94 + cell - 0x21]);
    }
    CHECK(decodeWhole(byName("JIS7"), run) == runWant);
    CHECK(decodeBytewise(byName("JIS7"), run) == runWant);
}

TEST_CASE("the Japanese decoders give U+FFFD for a broken character and keep the text after it")
{
    struct Case {
        const char* codec;
        std::vector<uchar> in;
        std::vector<ushort> whole;    // the codec's own conversion
        std::vector<ushort> bytewise; // a decoder fed one byte at a time
    };
    // In EUC a byte without the high bit is kept after a broken character, so 8E 41 gives U+FFFD
    // and 'A'. A high byte is used up with it: B0 FF gives one replacement on both paths, unlike
    // in the Korean codec. In JIS7 shift-out (0E) selects katakana until shift-in (0F) brings back
    // the earlier set, which may be Roman. An unfinished escape sequence vanishes without a
    // character. After an unknown one, bytes give U+FFFD until a known sequence follows: 'a' and
    // 'b' are lost in the last case, 'c' is not.
    const Case cases[] = {
        {"eucJP", {0xB0, 0xA1, 0x8E, 0xB1, 0x8F, 0xB0, 0xA1}, {0x4E9C, 0xFF71, 0x4E02}, {0x4E9C, 0xFF71, 0x4E02}},
        {"eucJP", {0x8E, 0x41}, {Replacement, 'A'}, {Replacement, 'A'}},
        {"eucJP", {0xB0, '\n', 'a'}, {Replacement, '\n', 'a'}, {Replacement, '\n', 'a'}},
        {"eucJP", {0x8F, 0xB0, '\n'}, {Replacement, '\n'}, {Replacement, '\n'}},
        {"eucJP", {0xB0, 0xFF, 'a'}, {Replacement, 'a'}, {Replacement, 'a'}},
        {"eucJP",
         {0x8E, 0xE0, 0x80, 0xAD, 0xA1},
         {Replacement, Replacement, Replacement},
         {Replacement, Replacement, Replacement}},
        {"eucJP", {'a', 0x8F, 0xB0}, {'a', Replacement}, {'a'}},
        {"SJIS",
         {0x88, 0x9F, 0x5C, 0x7E, 0xB1, 0x00},
         {0x4E9C, 0x00A5, 0x203E, 0xFF71, 0},
         {0x4E9C, 0x00A5, 0x203E, 0xFF71, 0}},
        {"SJIS", {0x88, '\n', 'a'}, {Replacement, '\n', 'a'}, {Replacement, '\n', 'a'}},
        {"SJIS", {0x88, 0x7F}, {Replacement, 0x7F}, {Replacement, 0x7F}},
        {"SJIS",
         {0x88, 0xFD, 0xF0, 0x40, 0x80, 0xA0},
         {Replacement, Replacement, Replacement, Replacement},
         {Replacement, Replacement, Replacement, Replacement}},
        {"SJIS", {'a', 0x88}, {'a', Replacement}, {'a'}},
        {"JIS7", {0x1B, '$', 'B', 0x30, 0x21, 0x1B, '(', 'B', 'a'}, {0x4E9C, 'a'}, {0x4E9C, 'a'}},
        {"JIS7", {0x1B, '$', '(', 'D', 0x30, 0x21}, {0x4E02}, {0x4E02}},
        {"JIS7", {0x1B, '$', '@', 0x30, 0x21}, {0x4E9C}, {0x4E9C}},
        {"JIS7", {0x1B, '(', 'J', 0x5C, 0x7E, 'a'}, {0x00A5, 0x203E, 'a'}, {0x00A5, 0x203E, 'a'}},
        {"JIS7",
         {0x1B, '(', 'I', 0x31, 0x0E, 0x32, 0x0F, 'a', 0xB1},
         {0xFF71, 0xFF72, 'a', 0xFF71},
         {0xFF71, 0xFF72, 'a', 0xFF71}},
        {"JIS7", {0x1B, '(', 'J', 0x0E, 0x31, 0x0F, 0x5C}, {0xFF71, 0x00A5}, {0xFF71, 0x00A5}},
        {"JIS7", {0x1B, '$', 'B', 0x30, '\n', 0x21, 0x21}, {Replacement, '\n', 0x3000}, {Replacement, '\n', 0x3000}},
        {"JIS7", {0x1B, '$', 'B', 0x30, 0x1B, '(', 'B', 'a'}, {Replacement, 'a'}, {Replacement, 'a'}},
        {"JIS7", {0x1B, '$', 'B', 0x30}, {Replacement}, {}},
        {"JIS7", {0x1B, '$', 0x1B, '$', 'B', 0x30, 0x21}, {0x4E9C}, {0x4E9C}},
        {"JIS7",
         {0x1B, '(', 'Z', 'a', 0x1B, '$', 'A', 'b', 0x1B, '(', 'B', 'c'},
         {Replacement, Replacement, 'c'},
         {Replacement, Replacement, 'c'}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.codec);
        CAPTURE(c.in.size());
        VTextCodec* codec = byName(c.codec);
        CHECK(decodeWhole(codec, c.in) == c.whole);
        CHECK(decodeBytewise(codec, c.in) == c.bytewise);
    }
}

TEST_CASE("the Japanese encoders choose the set of each character")
{
    struct Case {
        const char* codec;
        std::vector<ushort> text;
        std::vector<uchar> bytes;
    };
    // One text shows the differences: U+4E02 exists only in JIS X 0212, so EUC writes it with 8F,
    // while Shift_JIS, which cannot reach that set, writes 81 A0. The yen sign becomes 5C in both,
    // and a character of no set becomes '?'. JIS7 writes an escape sequence only when the set
    // changes and ends in ASCII; for a '?' it selects ASCII explicitly, even when that is the set
    // already.
    const Case cases[] = {
        {"eucJP",
         {'a', 0x4E9C, 0xFF71, 0x4E02, 0x00A5, 0x0E01},
         {'a', 0xB0, 0xA1, 0x8E, 0xB1, 0x8F, 0xB0, 0xA1, 0x5C, '?'}},
        {"SJIS", {'a', 0x4E9C, 0xFF71, 0x4E02, 0x00A5, 0x0E01}, {'a', 0x88, 0x9F, 0xB1, 0x81, 0xA0, 0x5C, '?'}},
        {"JIS7", {'a', 0x4E9C, 'b'}, {'a', 0x1B, '$', 'B', 0x30, 0x21, 0x1B, '(', 'B', 'b'}},
        {"JIS7", {0x00A5}, {0x1B, '(', 'J', 0x5C, 0x1B, '(', 'B'}},
        // As iconv writes it: Roman stays selected for ASCII but for the backslash and the tilde.
        {"JIS7",
         {'a', 0x00A5, 'b', 0x4E9C, '~', '\\'},
         {'a', 0x1B, '(', 'J', 0x5C, 'b', 0x1B, '$', 'B', 0x30, 0x21, 0x1B, '(', 'B', '~', '\\'}},
        {"JIS7", {0xFF71, 0x4E02}, {0x1B, '(', 'I', 0x31, 0x1B, '$', '(', 'D', 0x30, 0x21, 0x1B, '(', 'B'}},
        {"JIS7", {0x0E01, 'a'}, {0x1B, '(', 'B', '?', 0x1B, '(', 'B', 'a'}},
        {"JIS7", {0x0E01}, {0x1B, '(', 'B', '?', 0x1B, '(', 'B'}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.codec);
        CAPTURE(c.text.size());
        // Characters in, bytes out; the second use of the variable, in reading the result, relies
        // on the call having changed it.
        int len = int(c.text.size());
        const VCString encoded = byName(c.codec)->fromUnicode(fromCodes(c.text), len);
        const std::vector<uchar> got = bytes(encoded, len);
        CAPTURE(std::string(got.begin(), got.end()));
        CHECK(got == c.bytes);
    }
}

namespace {

// Lets a row of the tables below name a conversion. The names that end in To lead from a set to
// Unicode, those that begin with To lead from Unicode to a set.
enum JpOp { AsciiTo, LatinTo, Jisx0208To, Jisx0212To, ToAsciiOp, ToLatin, ToJisx0208, ToJisx0212, SjisTo, ToSjis };

// The converter takes high and low byte separately; a single-byte code has 0 as its high byte, so
// 0x5C is passed as 0 and 0x5C. A result of 0 means that there is no such character.
uint convert(const VJpUnicodeConv& conv, JpOp op, uint code)
{
    const uint h = code >> 8;
    const uint l = code & 0xFF;
    switch (op) {
    case AsciiTo:
        return conv.asciiToUnicode(h, l);
    case LatinTo:
        return conv.jisx0201LatinToUnicode(h, l);
    case Jisx0208To:
        return conv.jisx0208ToUnicode(h, l);
    case Jisx0212To:
        return conv.jisx0212ToUnicode(h, l);
    case ToAsciiOp:
        return conv.unicodeToAscii(h, l);
    case ToLatin:
        return conv.unicodeToJisx0201Latin(h, l);
    case ToJisx0208:
        return conv.unicodeToJisx0208(h, l);
    case ToJisx0212:
        return conv.unicodeToJisx0212(h, l);
    case SjisTo:
        return conv.sjisToUnicode(h, l);
    case ToSjis:
        return conv.unicodeToSjis(h, l);
    }
    return 0;
}

void setUnicodeMap(const char* value)
{
    // In the Microsoft runtime an assignment with nothing after the equals sign removes the
    // variable, so null unsets it on either platform.
    std::string assignment = std::string("UNICODEMAP_JP=") + (value ? value : "");
#ifdef _WIN32
    _putenv(assignment.c_str());
#else
    if (value)
        setenv("UNICODEMAP_JP", value, 1);
    else
        unsetenv("UNICODEMAP_JP");
#endif
}

} // namespace

TEST_CASE("each Japanese conversion rule maps its own way")
{
    // A rule is a small number and the flags are bits that can be combined with it, as in 6 | Udc.
    constexpr int Default = 2, Nec = VJpUnicodeConv::NecVdc, Udc = VJpUnicodeConv::Udc, Ibm = VJpUnicodeConv::IbmVdc;
    struct Case {
        int word;
        JpOp op;
        uint code;
        uint want;
    };
    // A want of 0 says that the conversion must fail, and many rows come in pairs to show that a
    // character taken from one code is given to another. The user-defined rows follow from
    // counting: ten rows of 94 are 940 codes, so 0x7521 to 0x7E7E in JIS X 0208 take U+E000 to
    // U+E3AB, and the same rows of JIS X 0212 go on from U+E3AC to U+E757. A vendor code may
    // decode to a character without being its code: 2D70 gives U+2252, which is written as 2262.
    const Case cases[] = {
        // The default: the backslash and the tilde of the sets are the full-width forms; JIS X 0201
        // Roman has the yen sign and the overline.
        {Default, Jisx0208To, 0x2140, 0xFF3C},
        {Default, ToJisx0208, 0x005C, 0},
        {Default, ToJisx0208, 0xFF3C, 0x2140},
        {Default, Jisx0212To, 0x2237, 0xFF5E},
        {Default, ToJisx0212, 0x007E, 0},
        {Default, ToJisx0212, 0xFF5E, 0x2237},
        {Default, LatinTo, 0x5C, 0x00A5},
        {Default, LatinTo, 0x7E, 0x203E},
        {Default, ToLatin, 0x005C, 0},
        {Default, ToLatin, 0x00A5, 0x5C},
        {Default, AsciiTo, 0x5C, 0x5C},
        {Default, ToAsciiOp, 0x00A5, 0},
        {Default, Jisx0208To, 0x3021, 0x4E9C},
        {Default, Jisx0208To, 0x2D21, 0},
        {Default, ToJisx0208, 0x2460, 0},
        {Default, Jisx0208To, 0x7521, 0},
        {Default, Jisx0212To, 0x7373, 0},
        {Default, ToJisx0212, 0x2170, 0},
        {Default, Jisx0212To, 0x3021, 0x4E02},
        {Default, ToJisx0212, 0x2116, 0x2271},
        {Default, SjisTo, 0x889F, 0x4E9C},
        {Default, SjisTo, 0x00B1, 0xFF71},
        {Default, SjisTo, 0x005C, 0x00A5},
        {Default, SjisTo, 0xF040, 0},
        {Default, SjisTo, 0x8830, 0},
        {Default, ToSjis, 0x4E9C, 0x889F},
        {Default, ToSjis, 0xFF71, 0xB1},
        {Default, ToSjis, 0x3000, 0x8140},
        {Default, ToSjis, 0x4E02, 0},
        // unicode-0.9: the sets as the standard has them.
        {1, Jisx0208To, 0x2140, 0x005C},
        {1, ToJisx0208, 0x005C, 0x2140},
        {1, Jisx0212To, 0x2237, 0x007E},
        {1, ToJisx0212, 0x007E, 0x2237},
        {1, ToJisx0208, 0xFF3C, 0},
        // jisx0221-1995: ASCII is JIS X 0201 Roman, and 0x213D the em dash.
        {3, AsciiTo, 0x5C, 0x00A5},
        {3, ToAsciiOp, 0x00A5, 0x5C},
        {3, ToAsciiOp, 0x005C, 0},
        {3, Jisx0208To, 0x213D, 0x2014},
        {3, ToJisx0208, 0x2015, 0},
        {3, ToJisx0208, 0x2014, 0x213D},
        {3, Jisx0208To, 0x2140, 0x005C},
        // open-ascii: JIS X 0201 Roman is ASCII, and JIS X 0208 has the yen sign and the overline.
        {4, LatinTo, 0x5C, 0x5C},
        {4, ToLatin, 0x00A5, 0},
        {4, ToLatin, 0x5C, 0x5C},
        {4, Jisx0208To, 0x2131, 0x203E},
        {4, Jisx0208To, 0x216F, 0x00A5},
        {4, Jisx0208To, 0x2140, 0xFF3C},
        {4, ToJisx0208, 0x00A5, 0x216F},
        {4, ToJisx0208, 0x203E, 0x2131},
        {4, ToJisx0208, 0xFFE5, 0},
        {4, ToJisx0208, 0xFFE3, 0},
        {4, ToJisx0208, 0x2014, 0x213D},
        {4, Jisx0212To, 0x2237, 0xFF5E},
        {4, SjisTo, 0x005C, 0x005C},
        // jdk1.1.7: the yen sign and the overline are written as ASCII.
        {5, ToAsciiOp, 0x00A5, 0x5C},
        {5, ToAsciiOp, 0x203E, 0x7E},
        {5, LatinTo, 0x7E, 0x7E},
        {5, ToJisx0208, 0x00A5, 0},
        {5, ToJisx0208, 0xFF3C, 0x2140},
        {5, Jisx0208To, 0x2140, 0xFF3C},
        // cp932: the full-width forms of the vendor.
        {6, Jisx0208To, 0x2141, 0xFF5E},
        {6, Jisx0208To, 0x2142, 0x2225},
        {6, Jisx0208To, 0x215D, 0xFF0D},
        {6, Jisx0208To, 0x2171, 0xFFE0},
        {6, Jisx0208To, 0x224C, 0xFFE2},
        {6, ToJisx0208, 0x301C, 0},
        {6, ToJisx0208, 0x2212, 0},
        {6, ToJisx0208, 0xFF5E, 0x2141},
        {6, ToJisx0208, 0xFFE2, 0x224C},
        {6, Jisx0212To, 0x2243, 0xFFE4},
        {6, ToJisx0212, 0xFFE4, 0x2243},
        {6, ToJisx0212, 0x00A6, 0},
        {6, ToJisx0212, 0xFF5E, 0x2237},
        {6, LatinTo, 0x5C, 0x5C},
        // The flags: user-defined rows, and the vendors' rows, whose repetitions map to the standard codes.
        {6 | Udc, ToJisx0208, 0xE000, 0x7521},
        {Udc, Jisx0208To, 0x7E7E, 0xE3AB},
        {Udc, ToJisx0208, 0xE3AC, 0},
        {Udc, Jisx0212To, 0x7521, 0xE3AC},
        {Udc, ToJisx0212, 0xE757, 0x7E7E},
        {Udc, SjisTo, 0xEB40, 0xE000},
        {Udc, SjisTo, 0xF040, 0},
        {Udc, ToSjis, 0xE000, 0xEB40},
        {Nec, Jisx0208To, 0x2D21, 0x2460},
        {Nec, ToJisx0208, 0x2460, 0x2D21},
        {Nec, ToJisx0208, 0x2252, 0x2262},
        {Nec, ToJisx0208, 0x2116, 0x2D62},
        {Nec, Jisx0208To, 0x2D70, 0x2252},
        {Ibm, Jisx0212To, 0x7373, 0x2170},
        {Ibm, ToJisx0212, 0x2170, 0x7373},
        {Ibm, Jisx0212To, 0x742C, 0x2116},
        {Ibm, ToJisx0212, 0x2116, 0x2271},
        {Ibm, Jisx0208To, 0x2D21, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.word);
        CAPTURE(int(c.op));
        CAPTURE(c.code);
        // The caller owns the converter. Each row makes its own, so no rule carries over to the
        // next.
        const std::unique_ptr<VJpUnicodeConv> conv(VJpUnicodeConv::newConverter(c.word));
        CHECK(convert(*conv, c.op, c.code) == c.want);
    }
}

TEST_CASE("UNICODEMAP_JP names the rule: the last rule token wins and the flags add up")
{
    struct Case {
        const char* value;
        JpOp op;
        uint code;
        uint want;
    };
    // The codecs have read the variable already; what follows changes only new converters.
    CHECK(VTextCodec::codecForMib(17) != nullptr);
    // Spaces round a name and the case of its letters do not matter, and empty or unknown names
    // are passed over. In " open-ascii ,nec-vdc, unicode-0.9" the last rule decides, so 0x2140 is
    // the plain backslash, while the flag between the two rules still counts and 0x2D21 gives
    // U+2460. Flags are not undone by a rule that follows: "udc,JDK1.1.7" keeps the user-defined
    // rows.
    const Case cases[] = {
        {nullptr, Jisx0208To, 0x2140, 0xFF3C},
        {" open-ascii ,nec-vdc, unicode-0.9", Jisx0208To, 0x2140, 0x005C},
        {" open-ascii ,nec-vdc, unicode-0.9", Jisx0208To, 0x2D21, 0x2460},
        {"cp932, udc", ToJisx0208, 0xE000, 0x7521},
        {"cp932, udc", Jisx0208To, 0x2141, 0xFF5E},
        {"CP932", Jisx0208To, 0x2141, 0xFF5E},
        {"udc,JDK1.1.7", ToAsciiOp, 0x00A5, 0x5C},
        {"udc,JDK1.1.7", Jisx0212To, 0x7521, 0xE3AC},
        {"ibm-vdc,open-19970715-0201", AsciiTo, 0x5C, 0x00A5},
        {"ibm-vdc,open-19970715-0201", Jisx0212To, 0x7373, 0x2170},
        {"nonsense,,unicode-ascii", Jisx0208To, 0x2140, 0xFF3C},
        {"open-ms,unicode-ascii", Jisx0208To, 0x2141, 0x301C},
    };
    for (const Case& c : cases) {
        CAPTURE(c.value ? c.value : "(unset)");
        CAPTURE(c.code);
        // Must come before the converter is made: the rule word 0 leaves the choice to the
        // variable, which is read at that point.
        setUnicodeMap(c.value);
        const std::unique_ptr<VJpUnicodeConv> conv(VJpUnicodeConv::newConverter(0));
        CHECK(convert(*conv, c.op, c.code) == c.want);
    }
    // A rule word of its own ignores the variable.
    setUnicodeMap("unicode-0.9");
    const std::unique_ptr<VJpUnicodeConv> own(VJpUnicodeConv::newConverter(6));
    CHECK(own->jisx0208ToUnicode(0x21, 0x41) == 0xFF5E);
    setUnicodeMap(nullptr);
}

TEST_CASE("the Japanese codecs keep the rule that UNICODEMAP_JP named when the registry was set up")
{
    // The test program runs once more with UNICODEMAP_JP=cp932.
    const char* map = std::getenv("UNICODEMAP_JP");
    const bool cp932 = map && std::strcmp(map, "cp932") == 0;
    CAPTURE(cp932);
    // The first value is for the byte 5C, the second for the wave dash at cell 0x2141 of JIS X
    // 0208. That cell is 81 60 in Shift_JIS, A1 C1 in EUC and 21 41 in JIS7, so all three codecs
    // must agree on it.
    const std::vector<ushort> yen = cp932 ? std::vector<ushort>{'\\', 0xFF5E} : std::vector<ushort>{0x00A5, 0x301C};
    CHECK(decodeWhole(byName("SJIS"), {0x5C, 0x81, 0x60}) == yen);
    CHECK(decodeWhole(byName("eucJP"), {0xA1, 0xC1}) == std::vector<ushort>{yen[1]});
    CHECK(decodeWhole(byName("JIS7"), {0x1B, '$', 'B', 0x21, 0x41}) == std::vector<ushort>{yen[1]});
}

TEST_CASE("the Japanese codecs score names and content")
{
    VTextCodec* euc = byName("eucJP");
    VTextCodec* sjis = byName("SJIS");
    VTextCodec* jis7 = byName("JIS7");
    struct Case {
        VTextCodec* codec;
        const char* hint;
        int score;
    };
    // A bare "ja_JP" gives EUC 3 points, Shift_JIS 2 and JIS7 1, so the order is settled by score
    // and not by the registry. With an encoding the right codec has 7. A locale that names another
    // encoding gives 0, so EUC does not win "ja_JP.SJIS" by its language alone.
    const Case names[] = {
        {euc, "ja_JP.eucJP", 7},  {euc, "ja_JP", 3},        {euc, "japanese", 3},    {euc, "ja_JP.ujis", 7},
        {euc, "ja_JP.euc", 7},    {euc, "ja.AJEC", 6},      {euc, "ja", 2},          {euc, "euc", 1},
        {euc, "EUCJP", 4},        {euc, "euc-jp", 5},       {euc, "ja_JP.SJIS", 0},  {euc, nullptr, 0},
        {sjis, "ja_JP", 2},       {sjis, "ja_JP.SJIS", 7},  {sjis, "ja.PCK", 6},     {sjis, "ja", 1},
        {sjis, "ShiftJIS", 4},    {sjis, "mscode", 4},      {sjis, "sjis", 4},       {sjis, nullptr, 0},
        {jis7, "ja_JP", 1},       {jis7, "ja", 0},          {jis7, "ja_JP.JIS7", 7}, {jis7, "ja.jis", 6},
        {jis7, "ISO-2022-JP", 4}, {jis7, "iso-2022-jp", 4}, {jis7, nullptr, 0},
    };
    for (const Case& c : names) {
        CAPTURE(c.codec->name());
        CAPTURE(c.hint ? c.hint : "(null)");
        CHECK(c.codec->heuristicNameMatch(c.hint) == c.score);
    }
    CHECK(VTextCodec::codecForName("ja_JP") == euc);
    CHECK(VTextCodec::codecForName("ja_JP.SJIS") == sjis);
    CHECK(VTextCodec::codecForName("ISO-2022-JP") == jis7);
    // Korean came after the Japanese codecs, so it wins a tie.
    CHECK(VTextCodec::codecForName("euc") == byName("eucKR"));

    // The bytes are a standard string because some samples contain a 0, which a plain literal
    // could not carry with its length.
    struct Content {
        VTextCodec* codec;
        std::string bytes;
        int score;
    };
    // In EUC a complete character scores one more than its bytes: 3 for a pair, 4 with 8F in
    // front. When the end cuts it short, the bytes present still count. Shift_JIS gives no such
    // extra, so pairs favour EUC. JIS7 gives plain ASCII nothing and lives on its escape
    // sequences: the sample with ESC $ B, one pair and ESC ( B scores 8. A sequence that is cut
    // off or not accepted rules it out, and so does a newline inside a pair, while a pair cut by
    // the end does not.
    const Content contents[] = {
        {euc, "ab", 2},
        {euc, "\xB0\xA1", 3},
        {euc, "\x8E\xB1", 3},
        {euc, "\x8F\xB0\xA1", 4},
        {euc, "\x8F\xB0", 3},
        {euc, "a\xB0", 2},
        {euc, "ab\x01", 1},
        {euc, "\x1B", -1},
        {euc, "\x80", -1},
        {euc, "\xB0\x41", -1},
        {euc, "\x8E\xA0", -1},
        {euc, "\x8F\xB0\x41", -1},
        {euc, std::string("a\0b", 3), -1},
        {sjis, "ab", 2},
        {sjis, "\x88\x9F", 2},
        {sjis, "\xB1", 1},
        {sjis, "a\x88", 2},
        {sjis, "\x88\x0A", -1},
        {sjis, "\x80", -1},
        {sjis, "\xA0", -1},
        {sjis, "\x1B", -1},
        {sjis, "ab\x01", 1},
        {jis7, "ab\n", 0},
        {jis7, "\x1B$B\x30\x21\x1B(B", 8},
        {jis7, "\x1B$(D\x30\x21", -1},
        {jis7, "\x1B(", -1},
        {jis7, "\x0E\x31\x0F", 2},
        {jis7, "\x0E\x0A", -1},
        {jis7, "\x1B$B\x30", 4},
        {jis7, "\x1B$B\x30\x0A", -1},
        {jis7, "\x1B(Ja\x01", 2},
        {jis7, std::string("\0", 1), -1},
    };
    for (const Content& c : contents) {
        CAPTURE(c.codec->name());
        CAPTURE(c.bytes);
        CHECK(c.codec->heuristicContentMatch(c.bytes.data(), int(c.bytes.size())) == c.score);
    }
}
