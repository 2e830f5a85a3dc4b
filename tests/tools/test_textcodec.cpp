#include <doctest.h>

#include "cjk_reference_generated.h"
#include "codec_reference_generated.h"
#include "messagelog.h"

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

VString fromCodes(const std::vector<ushort>& codes)
{
    std::vector<VChar> chars(codes.begin(), codes.end());
    return VString(chars.data(), uint(chars.size()));
}

std::vector<uchar> bytes(const VCString& s, int len)
{
    const uchar* p = reinterpret_cast<const uchar*>(s.data());
    return p ? std::vector<uchar>(p, p + len) : std::vector<uchar>();
}

// Text fed to a new decoder of the codec one byte at a time.
std::vector<ushort> decodeBytewise(const VTextCodec* codec, const std::vector<uchar>& in)
{
    const std::unique_ptr<VTextDecoder> decoder(codec->makeDecoder());
    std::vector<ushort> out;
    for (const uchar byte : in) {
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
    VTextCodec* codec = VTextCodec::codecForName(name);
    CHECK(codec != nullptr);
    if (!codec)
        return VTextCodec::codecForMib(4);
    CHECK(std::strcmp(codec->name(), name) == 0);
    return codec;
}

constexpr ushort Replacement = 0xFFFD;

} // namespace

TEST_CASE("single-byte codecs decode and encode every byte as iconv does")
{
    struct Row {
        const char* name;
        const unsigned short* reference;
        bool iso;
    };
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
        if (std::strcmp(row.name, "ISO 8859-7") == 0) {
            expected[0x21] = 0x02BD;
            expected[0x22] = 0x02BC;
            expected[0x24] = expected[0x25] = expected[0x2A] = Replacement;
        }
        if (std::strcmp(row.name, "ISO 8859-8-I") == 0) {
            expected[0x2F] = 0x203E;
            expected[0x7D] = expected[0x7E] = Replacement;
        }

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
            if (code == Replacement)
                continue;
            CAPTURE(b);
            int len = -1;
            const VCString encoded = codec->fromUnicode(VString(VChar(code)), len);
            CHECK_OR_RETURN(len == 1);
            CHECK(uchar(encoded.data()[0]) == b);
        }
    }
}

TEST_CASE("single-byte codecs stop at a 0 byte and write '?' for what they cannot encode")
{
    VTextCodec* latin1 = VTextCodec::codecForMib(4);
    CHECK_OR_RETURN(latin1 != nullptr);
    CHECK(asLatin1(latin1->toUnicode("ab\0cd", 5)) == std::string("ab"));
    CHECK(latin1->toUnicode("abc", 0).isNull());

    const VString euro = fromCodes({'a', 0x20AC, 'b'});
    int len = -1;
    VCString encoded = latin1->fromUnicode(euro, len);
    CHECK(len == 3);
    CHECK(bytes(encoded, 4) == std::vector<uchar>{'a', '?', 'b', 0});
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
        std::vector<uchar> marked{0xFF, 0xFE};
        marked.insert(marked.end(), utf16le.begin(), utf16le.end());
        int len = 0;
        const VCString encoded = codec->fromUnicode(string, len);
        CHECK(len == int(marked.size()));
        CHECK(encoded.size() == marked.size());
        CHECK(bytes(encoded, len) == marked);

        CHECK(decodeWhole(codec, marked) == text);
        CHECK(decodeBytewise(codec, marked) == text);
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
        CHECK(decodeWhole(codec, c.in) == c.out);
    }

    // A decoder keeps a partial character until the next call.
    const std::unique_ptr<VTextDecoder> decoder(codec->makeDecoder());
    CHECK(decoder->toUnicode("\xC3", 1).isEmpty());
    CHECK(codes(decoder->toUnicode("\xA9", 1)) == std::vector<ushort>{0xE9});
}

TEST_CASE("decoders survive arbitrary bytes, whole or fed one at a time")
{
    std::mt19937 random(7);
    const char* names[] = {"utf8", "utf16", "KOI8-R", "ISO 8859-7"};
    for (const char* name : names) {
        CAPTURE(name);
        VTextCodec* codec = byName(name);
        for (int round = 0; round < 200; ++round) {
            std::vector<uchar> in(size_t(random() % 40));
            for (uchar& b : in)
                b = uchar(0x70 + random() % 0x90);
            const std::vector<ushort> bytewise = decodeBytewise(codec, in);
            CHECK(bytewise.size() <= in.size() + 1);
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
    int len = 3;
    VCString encoded = codec->fromUnicode(fromCodes({0x41, 0xE9, 0x20AC}), len);
    CHECK(len == 6);
    CHECK(bytes(encoded, 6) == std::vector<uchar>{0x41, 0xC3, 0xA9, 0xE2, 0x82, 0xAC});
    // Room for three bytes a character; everything after the text is 0.
    CHECK_OR_RETURN(encoded.size() == 10);
    CHECK(bytes(encoded, 10) == std::vector<uchar>{0x41, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0, 0, 0, 0});

    len = 1;
    encoded = codec->fromUnicode(fromCodes({0xE9, 0xE9}), len);
    CHECK(len == 2);
    len = -1;
    encoded = codec->fromUnicode(VString("abc"), len);
    CHECK(len == 0);
}

TEST_CASE("UTF-16 writes a byte-order mark once per encoder and reads either byte order")
{
    VTextCodec* codec = VTextCodec::codecForMib(1000);
    CHECK_OR_RETURN(codec != nullptr);
    const std::unique_ptr<VTextEncoder> encoder(codec->makeEncoder());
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
    CHECK(byName("ISO 8859-15")->mibEnum() == 0);
    CHECK(byName("ISO 8859-8-I")->mibEnum() == 85);

    CHECK(VTextCodec::codecForName("iso8859-1") == latin1);
    CHECK(latin1->heuristicNameMatch("iso8859-1") == 8);
    CHECK(latin1->heuristicNameMatch("ISO 8859-1") == 10);
    CHECK(latin1->heuristicNameMatch("ISO_8859_1") == 9);
    VTextCodec* koi8 = VTextCodec::codecForName("koi8-ru");
    CHECK_OR_RETURN(koi8 != nullptr);
    CHECK(std::strcmp(koi8->name(), "KOI8-R") == 0);
    CHECK(koi8->heuristicNameMatch("koi8-ru") == 4);
    CHECK(koi8->heuristicNameMatch("koi8-1") == 4);
    CHECK(VTextCodec::codecForName("iso8859-1", 8) == nullptr);
    CHECK(VTextCodec::codecForName("no such thing") == nullptr);

    // A null hint scores nothing anywhere.
    CHECK(VTextCodec::codecForName(nullptr) == nullptr);
    CHECK(latin1->heuristicNameMatch(nullptr) == 0);
    CHECK(koi8->heuristicNameMatch(nullptr) == 0);
    CHECK(VTextCodec::simpleNameMatch(nullptr, "a") == 0);

    CHECK(asLatin1(VTextCodec::lettersAndNumbers("ISO 8859-1")) == std::string("iso 8859 1"));
    CHECK(asLatin1(VTextCodec::lettersAndNumbers("ISO_8859_1")) == std::string("iso 8859 1"));
    CHECK(asLatin1(VTextCodec::lettersAndNumbers("eucJP")) == std::string("euc jp"));
    CHECK(asLatin1(VTextCodec::lettersAndNumbers("  utf-8 ")) == std::string("utf 8"));
}

namespace {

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
    VCString fromUnicode(const VString& uc, int& lenInOut) const override
    {
        lenInOut = int(uc.length());
        return VCString(uc.toLatin1());
    }
    int heuristicContentMatch(const char*, int) const override { return 0; }
};

} // namespace

TEST_CASE("a new codec goes in front of the built-in ones, and a deleted one leaves the registry")
{
    VTextCodec* builtIn = VTextCodec::codecForMib(4);
    auto* shadow = new ShadowLatin1;
    CHECK(VTextCodec::codecForMib(4) == shadow);
    CHECK(VTextCodec::codecForName("ISO 8859-1") == shadow);
    {
        MessageLog log;
        delete shadow;
        CHECK(log.messages() == std::vector<std::string>{"VTextCodec::~VTextCodec() called by application"});
    }
    CHECK(VTextCodec::codecForMib(4) == builtIn);
    CHECK(VTextCodec::codecForName("ISO 8859-1") == builtIn);
}

TEST_CASE("content scores tell the encodings apart")
{
    VTextCodec* latin1 = byName("ISO 8859-1");
    VTextCodec* latin2 = byName("ISO 8859-2");
    VTextCodec* utf8 = byName("utf8");
    VTextCodec* utf16 = byName("utf16");
    CHECK(latin2->heuristicContentMatch("Hello", 5) == 5);
    CHECK(latin1->heuristicContentMatch("Hello", 5) == 6);
    CHECK(latin1->heuristicContentMatch("a\x85", 2) == -1);
    CHECK(byName("ISO 8859-9")->heuristicContentMatch("\x85", 1) == -1);
    CHECK(latin1->heuristicContentMatch("", 0) == -1);
    CHECK(latin1->heuristicContentMatch("a\tb\xE9", 4) == 4);

    CHECK(utf8->heuristicContentMatch("abc", 3) == 3);
    CHECK(utf8->heuristicContentMatch("\xC3\xA9", 2) == 3);
    CHECK(utf8->heuristicContentMatch("\xE2\x82\xAC", 3) == 2);
    CHECK(utf8->heuristicContentMatch("a\0b", 3) == -1);
    CHECK(utf8->heuristicContentMatch("\xC3\x41", 2) == -1);

    CHECK(utf16->heuristicContentMatch("\xFF\xFE\x61\x00", 4) == 4);
    CHECK(utf16->heuristicContentMatch("\x61\x00", 2) == 0);
}

TEST_CASE("canEncode judges only the bytes produced")
{
    const VString a("a");
    for (const char* name : {"utf8", "utf16", "ISO 8859-1", "KOI8-R"}) {
        CAPTURE(name);
        CHECK(byName(name)->canEncode(a));
        CHECK(byName(name)->canEncode(VChar('a')));
    }
    const VChar euro(ushort(0x20AC));
    CHECK_FALSE(byName("ISO 8859-1")->canEncode(euro));
    CHECK(byName("ISO 8859-15")->canEncode(euro));
    CHECK(byName("utf8")->canEncode(euro));
    CHECK_FALSE(byName("KOI8-R")->canEncode(VString("a\xE9")));
}

TEST_CASE("the convenience conversions never read beyond what they are given")
{
    VTextCodec* utf8 = byName("utf8");
    const VCString abc("abc");
    CHECK(codes(utf8->toUnicode(abc, 100)) == std::vector<ushort>{'a', 'b', 'c', 0});
    CHECK(codes(utf8->toUnicode(abc, 2)) == std::vector<ushort>{'a', 'b'});
    CHECK(codes(utf8->toUnicode(abc)) == std::vector<ushort>{'a', 'b', 'c', 0});
    CHECK(utf8->toUnicode(static_cast<const char*>(nullptr)).isNull());
    CHECK(asLatin1(utf8->toUnicode("h\xC3\xA9")) == std::string("h\xE9"));
    const VCString whole = utf8->fromUnicode(VString("h\xE9"));
    CHECK(std::strcmp(whole.data(), "h\xC3\xA9") == 0);
}

TEST_CASE("the locale codec is made once and converts the ANSI code page")
{
    VTextCodec* locale = VTextCodec::codecForLocale();
    CHECK_OR_RETURN(locale != nullptr);
    CHECK(VTextCodec::codecForLocale() == locale);
    CHECK(std::strcmp(locale->name(), "System") == 0);
    CHECK(VTextCodec::codecForMib(0) == locale);

    CHECK(asLatin1(locale->toUnicode("abc", 3)) == std::string("abc"));
    CHECK(asLatin1(locale->toUnicode("ab\0c", 4)) == std::string("ab"));
    CHECK(asLatin1(locale->toUnicode("abc", -1)) == std::string("abc"));
    int len = -1;
    const VCString encoded = locale->fromUnicode(VString("hello"), len);
    CHECK(len == 5);
    CHECK(std::strcmp(encoded.data(), "hello") == 0);
    len = 99;
    locale->fromUnicode(VString("ab"), len);
    CHECK(len == 2);
    CHECK(locale->heuristicContentMatch("hello", 5) == 5);

    // Fed a byte at a time, 0 bytes included, the decoder loses nothing.
    const std::vector<uchar> text{'a', 0, 'b'};
    CHECK(decodeBytewise(locale, text) == std::vector<ushort>{'a', 0, 'b'});
}

#ifdef _WIN32
TEST_CASE("under a double-byte code page the locale decoder keeps a lead byte for its trail byte")
{
    // CTest runs this case once more under code page 932, and says so in the environment.
    if (std::getenv("VELTO_EXPECT_CP932"))
        CHECK(GetACP() == 932);
    if (GetACP() != 932)
        return;
    VTextCodec* locale = VTextCodec::codecForLocale();
    // U+3042 HIRAGANA A is 82 A0; U+30A2 KATAKANA A is 83 41, whose trail byte is an 'A'.
    const std::vector<uchar> text{'x', 0x82, 0xA0, 0x83, 0x41, 'y'};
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
    CHECK(decodeWhole(locale, broken) == std::vector<ushort>{Replacement, '\n', 'a', Replacement});
    CHECK(decodeBytewise(locale, broken) == std::vector<ushort>{Replacement, '\n', 'a'});
    const std::vector<uchar> withZero{0x82, 0, 'a'};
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
            expected[0x7D] = expected[0x7E] = Replacement;
        }
        for (int b = 0x80; b < 0xFF; ++b) {
            CAPTURE(b);
            // After FE a text is left-to-right and a single character stays as it is.
            const std::vector<ushort> decoded = decodeWhole(codec, {0xFE, uchar(b)});
            CHECK(decoded == std::vector<ushort>{expected[size_t(b - 0x80)]});
            if (decoded.size() != 1 || decoded[0] == Replacement)
                continue;
            int len = -1;
            const VCString encoded = codec->fromUnicode(fromCodes(decoded), len);
            // The Arabic vowel signs are marks, which are dropped.
            const uchar want = VChar(decoded[0]).isMark() ? uchar('?') : uchar(b);
            CHECK(bytes(encoded, len + 1) == std::vector<uchar>{want, 0});
        }
    }
}

TEST_CASE("the visual codecs turn visual order into logical order and back")
{
    VTextCodec* hebrew = byName("ISO 8859-8");
    VTextCodec* arabic = byName("ISO 8859-6");
    const ushort alef = 0x05D0, bet = 0x05D1, gimel = 0x05D2;

    CHECK(decodeWhole(hebrew, {0xE0, 0xE1}) == std::vector<ushort>{bet, alef});
    CHECK(asLatin1(hebrew->toUnicode("abc", 3)) == "abc");
    CHECK(decodeWhole(hebrew, {0xFF, 'a', 'b'}) == std::vector<ushort>{'a', 'b'});
    CHECK(decodeWhole(hebrew, {0xFE, 0xE0, 0xE1}) == std::vector<ushort>{bet, alef});
    const VString marker = hebrew->toUnicode("\xFE", 1);
    CHECK((!marker.isNull() && marker.isEmpty()));
    CHECK(hebrew->toUnicode("", 0).isNull());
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
        VTextCodec* codec = logical[0] < 0x0600 ? hebrew : arabic;
        CAPTURE(codec->name());
        int len = -1;
        const VCString encoded = codec->fromUnicode(fromCodes(logical), len);
        CHECK(len == int(logical.size()));
        CHECK(encoded.data()[len] == 0);
        CHECK(codes(codec->toUnicode(encoded.data(), len)) == logical);
        CHECK(codec->canEncode(fromCodes(logical)));
    }

    int len = -1;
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
        if (c.text.size() == 1 && c.bytes.empty()) {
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

    CHECK(hebrew->heuristicContentMatch("abc", 3) == -1);
    CHECK(hebrew->heuristicContentMatch("\xE0\xE1", 2) == 2);
    CHECK(hebrew->heuristicContentMatch("\xE0\xFD", 2) == -1);
    CHECK(hebrew->heuristicContentMatch("\xE0\x80", 2) == -1);
    CHECK(arabic->heuristicContentMatch("\xC7\xC8", 2) == 2);
    CHECK(arabic->heuristicContentMatch("\xC7\xE0\xA1", 3) == -1);
}

namespace {

struct PairRange {
    const char* name;
    const unsigned short* reference;
    int firstLead, lastLead, firstTrail, lastTrail;
};

// Every code of the ranges decoded, whole and byte by byte, as iconv does; every character that
// iconv knows encodes to its code, unless \a encodesElsewhere says it has another.
void checkPairs(const PairRange& range, bool (*encodesElsewhere)(int code, ushort value))
{
    CAPTURE(range.name);
    VTextCodec* codec = byName(range.name);
    std::vector<uchar> all;
    std::vector<ushort> want;
    const int trails = range.lastTrail - range.firstTrail + 1;
    for (int lead = range.firstLead; lead <= range.lastLead; ++lead) {
        for (int trail = range.firstTrail; trail <= range.lastTrail; ++trail) {
            // DEL trails no lead byte: it stands for itself (see the broken pairs below).
            if (trail == 0x7F)
                continue;
            all.push_back(uchar(lead));
            all.push_back(uchar(trail));
            want.push_back(range.reference[(lead - range.firstLead) * trails + trail - range.firstTrail]);
        }
    }
    CHECK(decodeWhole(codec, all) == want);
    CHECK(decodeBytewise(codec, all) == want);
    for (size_t i = 0; i < want.size(); ++i) {
        if (want[i] == Replacement)
            continue;
        const int code = (all[2 * i] << 8) | all[2 * i + 1];
        if (encodesElsewhere && encodesElsewhere(code, want[i]))
            continue;
        CAPTURE(code);
        int len = 1;
        const VCString encoded = codec->fromUnicode(fromCodes({want[i]}), len);
        CHECK_OR_RETURN((bytes(encoded, len + 1) == std::vector<uchar>{all[2 * i], all[2 * i + 1], 0}));
    }
}

} // namespace

TEST_CASE("EUC-KR decodes and encodes every KS X 1001 code as iconv does")
{
    checkPairs({"eucKR", iconv_euckr_pairs, 0xA1, 0xFE, 0xA1, 0xFE}, nullptr);
    VTextCodec* korean = byName("eucKR");
    CHECK(VTextCodec::codecForMib(38) == korean);
    CHECK(decodeWhole(korean, {0xB0, 0xA1, 0xA1, 0xA1, 'a'}) == std::vector<ushort>{0xAC00, 0x3000, 'a'});
    // A syllable that KS X 1001 lacks, and a character of no Korean set.
    int len = 3;
    const VCString encoded = korean->fromUnicode(fromCodes({0xD7A3, 0x0100, 0xAC00}), len);
    CHECK(bytes(encoded, len + 1) == std::vector<uchar>{'?', '?', 0xB0, 0xA1, 0});
}

TEST_CASE("GBK decodes and encodes every code as iconv does, but for its own few")
{
    std::vector<ushort> reference(iconv_gbk_pairs, iconv_gbk_pairs + 126 * 191);
    // The older order of the two dashes, and private-use characters for codes iconv leaves undefined.
    struct Range {
        int first, last;
        ushort value;
    };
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
    CHECK(decodeWhole(gbk, {0xB0, 0xA1, 0x80, 0x81, 0x7F}) ==
          std::vector<ushort>{0x554A, Replacement, Replacement, 0x7F});
    int len = 1;
    const VCString encoded = gbk->fromUnicode(fromCodes({0x2014}), len);
    CHECK(bytes(encoded, len) == std::vector<uchar>{0xA8, 0x44});

    struct Case {
        const char* hint;
        int score;
    };
    const Case names[] = {{"zh_CN.GB2312", 12}, {"zh_CN.GBK", 14}, {"zh_CN", 10}, {"zh_CN.utf8", 0},
                          {"gbk", 4},           {"GB2312", 2},     {"GBK", 4},    {nullptr, 0}};
    for (const Case& c : names) {
        CAPTURE(c.hint ? c.hint : "(null)");
        CHECK(gbk->heuristicNameMatch(c.hint) == c.score);
    }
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
    CHECK(codes(decoder->toUnicode("a\xB0", 2)) == std::vector<ushort>{'a'});
    CHECK(codes(decoder->toUnicode("\xA1", 1)) == std::vector<ushort>{0xAC00});
}

TEST_CASE("double-byte encoders zero what follows the text and encode nothing for a negative length")
{
    for (const char* name : {"eucKR", "GBK"}) {
        CAPTURE(name);
        VTextCodec* codec = byName(name);
        int len = 2;
        const VCString encoded = codec->fromUnicode(fromCodes({'a', 0x4E00, 'b'}), len);
        CHECK(len == 3);
        CHECK(bytes(encoded, 5) == std::vector<uchar>{'a', uchar(encoded.data()[1]), uchar(encoded.data()[2]), 0, 0});
        len = -1;
        const VCString none = codec->fromUnicode(VString("abc"), len);
        CHECK(len == 0);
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
    const Case names[] = {
        {"ko_KR.eucKR", 7}, {"ko_KR", 3}, {"korean", 3}, {"ko_KR.euc", 7}, {"ko.EUCKR", 6}, {"ko", 2},
        {"euc", 1},         {"EUCkr", 4}, {"euc-kr", 5}, {"ja_JP", 0},     {nullptr, 0},
    };
    for (const Case& c : names) {
        CAPTURE(c.hint ? c.hint : "(null)");
        CHECK(korean->heuristicNameMatch(c.hint) == c.score);
    }
    CHECK(VTextCodec::codecForName("ko_KR.eucKR") == korean);

    CHECK(korean->heuristicContentMatch("ab\n", 3) == 0);
    CHECK(korean->heuristicContentMatch("\xB0\xA1", 2) == 2);
    CHECK(korean->heuristicContentMatch("a\xB0\xA1\xB0", 4) == 3);
    CHECK(korean->heuristicContentMatch("\xB0\xA1\x01", 3) == 1);
    CHECK(korean->heuristicContentMatch("\xB0\n", 2) == -1);
    CHECK(korean->heuristicContentMatch("\x90", 1) == -1);
    CHECK(korean->heuristicContentMatch("a\0b", 3) == -1);
}
