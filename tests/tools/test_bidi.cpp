#include <doctest.h>

#include <vstring.h>

#include <string>
#include <vector>

namespace {

// Test texts spelt in ASCII: upper-case A-E stand for Hebrew letters, K and L for Arabic ones,
// '<' '>' '!' '^' '/' for RLE, LRE, RLO, LRO and PDF.
VChar spelt(char c)
{
    switch (c) {
    case 'A':
    case 'B':
    case 'C':
    case 'D':
    case 'E':
        return VChar(ushort(0x05D0 + (c - 'A')));
    case 'K':
        return VChar(ushort(0x0627));
    case 'L':
        return VChar(ushort(0x0628));
    case '<':
        return VChar::RLE;
    case '>':
        return VChar::LRE;
    case '!':
        return VChar::RLO;
    case '^':
        return VChar::LRO;
    case '/':
        return VChar::PDF;
    default:
        return VChar(c);
    }
}

VString text(const char* s)
{
    std::vector<VChar> chars;
    for (const char* p = s; *p; ++p)
        chars.push_back(spelt(*p));
    return VString(chars.data(), uint(chars.size()));
}

// The reverse of text(): characters spelt back in ASCII.
std::string spell(const VString& s)
{
    std::string out;
    for (uint i = 0; i < s.length(); ++i) {
        const VChar c = s.at(i);
        char letter = '?';
        for (const char* p = "ABCDEKL<>!^/"; *p; ++p) {
            if (spelt(*p) == c)
                letter = *p;
        }
        out += c.code() < 0x80 ? char(c.code()) : letter;
    }
    return out;
}

} // namespace

TEST_CASE("visual order reverses right-to-left runs by embedding level")
{
    struct Case {
        const char* logical;
        const char* visual;
    };
    const Case cases[] = {
        {"123 +", "123 +"},       // no strong character: unchanged
        {"abc", "abc"},           // left-to-right only
        {"ABC", "CBA"},           // Hebrew only
        {"KL", "LK"},             // Arabic letters count as right-to-left
        {"K 12", "12 K"},         //   and make the digits after them Arabic numbers
        {"ab CD ef", "ab DC ef"}, // a Hebrew word inside Latin text
        {"AB CD", "DC BA"},       // right-to-left paragraph, spaces between
        {"AB 12", "12 BA"},       // digits keep their order, left of the word
        {"AB $12", "$12 BA"},     //   and so does a currency sign before them
        {"AB cd CE", "EC cd BA"}, // Latin inside Hebrew keeps its order
        {"x!ab/y", "xba!/y"},     // an override reverses Latin letters; the marks stay
        {"!abc/", "/cba!"},       //   also as the first character, which sets the direction
        {"/abc", "/abc"},         // a PDF with nothing to close changes nothing
        {"A>ab/B", "B/>abA"},     // an embedding keeps Latin in order inside Hebrew
        {"a<bc/d", "abc</d"},     // Latin in a right-to-left embedding keeps its order
        {"A,B", "B,A"},           // a separator between two Hebrew letters takes their direction
    };
    for (const Case& c : cases) {
        CAPTURE(c.logical);
        CHECK(spell(text(c.logical).visual()) == std::string(c.visual));
    }
}

TEST_CASE("visual order of a part of a string leaves the rest in place")
{
    CHECK(spell(text("ABxAB").visual(0, 2)) == std::string("BAxAB"));
    CHECK(spell(text("ABxAB").visual(3)) == std::string("ABxBA"));
    CHECK(spell(text("AB").visual(5)) == std::string("AB"));
    CHECK(VString().visual().isNull());
}
