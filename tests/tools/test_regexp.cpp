/*
 * Checks the position and length that VRegExp::match reports for ordinary expressions, wildcard
 * patterns, refused patterns and long texts. Most of the work is done by tables whose rows pass
 * through find, which packs both results into a Match; CAPTURE names the row when a check fails. A
 * miss is expected as position -1 with length 0, which differs from an empty match, whose position
 * is valid. The long texts guard running time: a matcher that retries too much would still give
 * the right answers, but far too late.
 */
#include <doctest.h>

#include <vregexp.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Match {
    int pos;
    int len;
};

Match find(const VRegExp& rx, const VString& text, int index = 0, bool indexIsStart = true)
{
    // No match can have the length -7, so a call that leaves the length unwritten fails the check,
    // on a miss as well.
    int len = -7;
    const int pos = rx.match(text, index, &len, indexIsStart);
    return {pos, len};
}

// Builds texts from character codes that a Latin-1 literal cannot hold. The length is passed
// along, so a code of 0 stays part of the text instead of ending it.
VString utf16(std::initializer_list<ushort> codes)
{
    std::vector<VChar> chars(codes.begin(), codes.end());
    return VString(chars.data(), uint(chars.size()));
}

} // namespace

TEST_CASE("regular expressions find the first and longest match from an index")
{
    struct Case {
        const char* pattern;
        const char* text;
        int pos;
        int len;
    };
    // The earliest position wins before length counts: "ab?c" in "ac abc abbc" gives the 2
    // characters at 0, not the longer match at 3. At one position the longest run is taken, as
    // "a+b" does with all 4 characters of "aaab". An item that may be absent matches emptily, so
    // "a*" on "bbb" is a hit at 0 with length 0.
    const Case cases[] = {
        {"a*", "", 0, 0},
        {"a*", "bbb", 0, 0},
        {"a+b", "aaab", 0, 4},
        {"a+b", "xxaab", 2, 3},
        {"ab?c", "ac abc abbc", 0, 2},
        {"ab?c", "xabc", 1, 3},
        {"a.c", "abc", 0, 3},
        {".*", "hello", 0, 5},
        {"x$y", "ax$y", 1, 3}, // a '$' inside is a literal
        {"a^", "ba^", 1, 2},   // so is a '^' after the start
        {"b$", "abab", 3, 1},
        {"^a", "ba", -1, 0},
        {"[abc]+", "xxcabd", 2, 3},
        {"[^abc]", "abcd", 3, 1},
        {"[]a]*", "]a]b", 0, 3},  // ']' first is a member
        {"[z-a]", "m", 0, 1},     // a reversed range is put right
        {"[a-]+", "a-a-b", 0, 4}, // a final '-' is a member
        {"[\\d]+", "ab123", 2, 3},
        {"[\\s]", "a\tb", 1, 1},
        {"\\d\\d", "a1b23", 3, 2},
        {"\\D", "x7", 1, 1}, // the upper-case escape is the same class
        {"\\s+", "a \t\nb", 1, 3},
        {"\\x41", "zA", 1, 1},
        {"\\101", "zA", 1, 1},
        {"\\t", "a\tb", 1, 1},
        {"\\.", "ab.", 2, 1},
        {"a\\", "a\\", 0, 2},      // a final backslash is itself
        {"(a|b)", "x(a|b)", 1, 5}, // parentheses and '|' are literals
        {"\\<ab", "cab ab", 4, 2},
        {"ab\\>", "abc ab", 4, 2},
        {"\\<", "  ", -1, 0},
        {"colou?r", "color colour", 0, 5},
        {"a*b*c*d", "aaabbd", 0, 6},
        {"x*", "aaa", 0, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.pattern);
        CAPTURE(c.text);
        const VRegExp rx{VString(c.pattern)};
        const Match m = find(rx, VString(c.text));
        CHECK(m.pos == c.pos);
        CHECK(m.len == c.len);
    }
}

TEST_CASE("the index and the line start decide where '^' may match")
{
    const VRegExp caret(VString("^a"));
    CHECK(find(caret, VString("xa"), 1, true).pos == 1);
    CHECK(find(caret, VString("xa"), 1, false).pos == -1);
    const VRegExp word(VString("\\<b"));
    CHECK(find(word, VString("ab"), 1, true).pos == 1); // the line starts at the index
    // With false the character before the index still counts: b follows a and therefore does not
    // start a word.
    CHECK(find(word, VString("ab"), 1, false).pos == -1);

    const VRegExp a(VString("a"));
    CHECK(find(a, VString("aba"), 1).pos == 2);
    CHECK(find(a, VString("aba"), 3).pos == -1);
    // The index equal to the length is still a valid start: "a*" matches emptily at 3, while "a"
    // finds nothing there. Index 4 lies outside the text.
    CHECK(find(VRegExp(VString("a*")), VString("aba"), 3).pos == 3);
    CHECK(find(a, VString("aba"), 4).pos == -1); // past the end
    CHECK(find(a, VString("aba"), -1).pos == -1);
    CHECK(a.match(VString("ba")) == 1); // no length pointer
}

TEST_CASE("case-insensitive expressions fold A-Z in literals but not in classes")
{
    const VRegExp abc(VString("ABC"), false);
    CHECK(find(abc, VString("xabc")).pos == 1);
    CHECK(find(abc, VString("xAbC")).pos == 1);
    CHECK(find(VRegExp(VString("abc"), false), VString("ABC")).pos == 0);
    CHECK(find(VRegExp(VString("abc"), true), VString("ABC")).pos == -1);
    CHECK(find(VRegExp(VString("[A-Z]"), false), VString("a")).pos == -1);
    CHECK(find(VRegExp(VString("\xE9"), false), VString("\xC9")).pos == -1); // only A-Z fold
    // Characters above U+00FF are compared by code.
    CHECK(find(VRegExp(utf16({0x3042, '+'}), false), utf16({'x', 0x3042, 0x3042})).pos == 1);
    CHECK(find(VRegExp(utf16({0x3042})), utf16({0x3043})).pos == -1);
    CHECK(find(VRegExp(utf16({'[', 0x3040, '-', 0x3050, ']'})), utf16({'a', 0x3042})).pos == 1);
    CHECK(find(VRegExp(VString("a\\x")), utf16({'b', 'a', 0})).pos == 1); // \x without digits is U+0000
}

TEST_CASE("wildcard patterns cover the whole name")
{
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    // The pattern has to reach the end of the name, which is why "*.txt" rejects "a.txt.bak".
    // Characters with a meaning in ordinary expressions, such as '+', '$' and a backslash, stand
    // for themselves here, so "a+b" matches only that very name.
    const Case cases[] = {
        {"*.txt", "a.txt", true},        {"*.txt", "a.txt.bak", false},
        {"*.txt", "atxt", false},        {"?.c", "a.c", true},
        {"?.c", "ab.c", false},          {"*", "", true},
        {"[ab]*", "banana", true},       {"[^ab]*", "banana", false},
        {"[^ab]*", "cherry", true},      {"a+b", "a+b", true},
        {"a+b", "aab", false},           {"$^\\", "$^\\", true},
        {"*(*)*", "list (2).txt", true}, {"*.TXT", "a.txt", false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.pattern);
        CAPTURE(c.name);
        const VRegExp rx(VString(c.pattern), true, true);
        const Match m = find(rx, VString(c.name));
        CHECK((m.pos == 0) == c.matches);
        if (c.matches)
            CHECK(m.len == int(std::strlen(c.name)));
    }
    CHECK(find(VRegExp(VString("*.TXT"), false, true), VString("a.txt")).pos == 0);
    // A run of stars is one star.
    CHECK(find(VRegExp(VString("a***b"), true, true), VString("ab")).pos == 0);
    // As a wildcard "a**" covers all 3 characters; the same text as an ordinary expression is
    // among the malformed patterns below.
    CHECK(find(VRegExp(VString("a**"), true, true), VString("abc")).len == 3);
    CHECK(find(VRegExp(VString("**.c"), true, true), VString("x.h")).pos < 0);
}

TEST_CASE("malformed and empty patterns never match")
{
    // Refused are a repetition with nothing before it, one applied to another repetition or to a
    // word boundary, and a class left open. "[]" belongs to the last group, because a ']' in first
    // place is a member and does not close the class.
    const char* malformed[] = {"*a", "^*", "a**", "a*?", "a?+", "+", "[abc", "[", "a[", "[^", "\\<*", "x\\>+", "[]"};
    for (const char* pattern : malformed) {
        CAPTURE(pattern);
        // The braces are needed: with parentheses this line would declare a function rx taking a
        // parameter called pattern.
        const VRegExp rx{VString(pattern)};
        CHECK_FALSE(rx.isValid());
        const Match m = find(rx, VString("a*b[c]"));
        CHECK(m.pos == -1);
        CHECK(m.len == 0);
    }
    CHECK_FALSE(VRegExp(VString("")).isValid());
    CHECK_FALSE(VRegExp(VString(""), true, true).isValid());
    CHECK_FALSE(VRegExp().isValid());
    CHECK(VRegExp().match(VString("abc")) == -1);
}

TEST_CASE("a program that would overrun its buffer is refused")
{
    // About 1020 words, then more: every shape of item must stop at the limit, not past it.
    const std::string shapes[] = {"a", "a*", "a+", "[ab]*", "[a-z0-9]+", "a?"};
    for (const std::string& shape : shapes) {
        CAPTURE(shape);
        std::string pattern;
        while (pattern.size() < 4000)
            pattern += shape;
        const VRegExp rx{VString(pattern.c_str())};
        CHECK_FALSE(rx.isValid());
        CHECK(rx.match(VString("aaa")) == -1);
    }
    // 1000 literals still fit and 1100 do not, so the limit for plain characters lies between the
    // two.
    std::string longLiteral(1000, 'a');
    const VRegExp fits{VString(longLiteral.c_str())};
    CHECK(fits.isValid());
    CHECK(find(fits, VString((longLiteral + "b").c_str())).len == 1000);
    std::string tooLong(1100, 'a');
    CHECK_FALSE(VRegExp(VString(tooLong.c_str())).isValid());
}

TEST_CASE("many closures against a long name take bounded time")
{
    std::string name(300, 'a');
    // Each star can end at any of hundreds of positions, so trying every combination before giving
    // up would multiply the work with each further star.
    const VRegExp rx(VString("*a*a*a*a*a*a*a*a*b"), true, true);
    CHECK(rx.match(VString(name.c_str())) == -1);
    name += 'b';
    CHECK(rx.match(VString(name.c_str())) == 0);
}

TEST_CASE("an expression that starts with a repetition fails on a long text in one pass")
{
    // Starting again at each of the 200000 positions and running to the end each time would take
    // about 20 billion steps.
    std::string text(200000, 'a');
    CHECK(VRegExp(VString("a*b")).match(VString(text.c_str())) == -1);
    CHECK(VRegExp(VString(".*b")).match(VString(text.c_str())) == -1);
    CHECK(VRegExp(VString("[a-c]*d")).match(VString(text.c_str())) == -1);
    text += "xab";
    int len = 0;
    // The x at 200000 ends the long run, so the first "a*b" is the final "ab" at 200001. For "a*x"
    // the whole run counts: 200000 characters and the x.
    CHECK(VRegExp(VString("a*b")).match(VString(text.c_str()), 0, &len) == 200001);
    CHECK(len == 2);
    CHECK(VRegExp(VString("a*x")).match(VString(text.c_str()), 0, &len) == 0);
    CHECK(len == 200001);
    // The positions inside a run of the repeated item are skipped only because they cannot match.
    CHECK(VRegExp(VString("x*\\<a")).match(VString("xxb ab"), 0, &len) == 4);
    CHECK(len == 1);
    // From 0 the run "aa" stops before b, where no word ends. The end of the text is the first
    // place that fits, with an empty run.
    CHECK(VRegExp(VString("a*\\>")).match(VString("aab"), 0, &len) == 3);
    CHECK(len == 0);
}

TEST_CASE("copies of an expression match on their own")
{
    VRegExp original(VString("b+"));
    VRegExp copy(original);
    VRegExp assigned;
    assigned = original;
    // Gives the original a new pattern, while both copies must go on finding the "bb" of "abbc" at
    // 1 with length 2.
    original = VString("z");
    CHECK(find(copy, VString("abbc")).pos == 1);
    CHECK(find(assigned, VString("abbc")).len == 2);
    CHECK(find(original, VString("abbc")).pos == -1);
    CHECK(original.pattern() == VString("z"));
    assigned = assigned;
    CHECK(find(assigned, VString("abbc")).len == 2);
}
