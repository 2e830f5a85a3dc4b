/*
 * Checks the character properties that VChar looks up (category, direction, case, digit value,
 * decomposition) and how characters convert and compare. The expected values pin the tables to one
 * Unicode version, including places where later versions differ and ranges of which the table
 * holds just the two ends. The last cases turn to comparisons with plain chars and to the
 * reference that indexing a VString returns, which must behave like the character it refers to.
 */
#include <doctest.h>
#include <vchar.h>
#include <vstring.h>

#include <initializer_list>

namespace {

// The cast selects the constructor for a 16-bit code, so values such as 0xfb00 arrive whole.
VChar ch(int code) { return VChar(ushort(code)); }

} // namespace

TEST_CASE("letters have their category, direction and simple case partner")
{
    CHECK(VChar('A').category() == VChar::Letter_Uppercase);
    CHECK(VChar('A').direction() == VChar::DirL);
    CHECK(VChar('A').lower() == 'a');
    CHECK(VChar('a').category() == VChar::Letter_Lowercase);
    CHECK(VChar('a').upper() == 'A');
    // A character without a case partner maps to itself, so callers can convert mixed text without
    // testing for letters first.
    CHECK(VChar('1').lower() == '1');
    // Title case maps to itself both ways.
    CHECK(ch(0x01c5).category() == VChar::Letter_Titlecase);
    CHECK(ch(0x01c5).lower() == ch(0x01c5));
    CHECK(ch(0x01c5).upper() == ch(0x01c5));
    // Cased letters of rows that hold no partner at all: a Georgian capital and a Latin ligature.
    CHECK(ch(0x10a0).category() == VChar::Letter_Uppercase);
    CHECK(ch(0x10a0).lower() == ch(0x10a0));
    CHECK(ch(0xfb00).category() == VChar::Letter_Lowercase);
    CHECK(ch(0xfb00).upper() == ch(0xfb00));
    // Partners outside Latin: Cyrillic, Greek and fullwidth letters.
    CHECK(ch(0x0410).lower() == ch(0x0430));
    CHECK(ch(0x03c9).upper() == ch(0x03a9));
    CHECK(ch(0xff41).upper() == ch(0xff21));
    CHECK(VChar('A').isLetter());
    CHECK_FALSE(VChar('1').isLetter());
}

TEST_CASE("digits and numbers carry their values")
{
    CHECK(VChar('0').category() == VChar::Number_DecimalDigit);
    CHECK(VChar('0').direction() == VChar::DirEN);
    CHECK(VChar('0').digitValue() == 0);
    CHECK(VChar('9').digitValue() == 9);
    // Superscript two has a digit value without being a decimal digit: isNumber() holds and
    // isDigit() does not. A digitValue() of 0 or more therefore does not imply isDigit().
    CHECK(ch(0x00b2).category() == VChar::Number_Other);
    CHECK(ch(0x00b2).digitValue() == 2);
    CHECK(ch(0x0660).isDigit());
    CHECK(ch(0x0660).direction() == VChar::DirAN);
    CHECK(ch(0x00b2).isNumber());
    CHECK_FALSE(ch(0x00b2).isDigit());
    CHECK(VChar('x').digitValue() == -1);
    // The ideograph for "one" has no digit value; -1 marks that, as 0 is a real value.
    CHECK(ch(0x4e00).digitValue() == -1);
}

TEST_CASE("the tables describe Unicode 3.0, with ranges known only by their ends")
{
    CHECK(ch(0x4e00).category() == VChar::Letter_Other);
    CHECK(ch(0x9fa5).category() == VChar::Letter_Other);
    // A code inside a range finds no entry of its own: 0x4e01 lies between 0x4e00 and 0x9fa5, yet
    // has no category and is no letter. It still counts as printable, so isPrint() cannot be used
    // to tell whether a code is listed.
    CHECK(ch(0x4e01).category() == VChar::NoCategory);
    CHECK_FALSE(ch(0x4e01).isLetter());
    CHECK(ch(0x4e01).isPrint());
    CHECK(ch(0xac00).category() == VChar::Letter_Other);
    CHECK(ch(0xac01).category() == VChar::NoCategory);
    // The first Hangul syllable yields a null string here, so callers get no letters from
    // decomposition().
    CHECK(ch(0xac00).decomposition().isNull());
    CHECK(ch(0xe000).category() == VChar::Other_PrivateUse);
    CHECK(ch(0xe001).category() == VChar::NoCategory);
    CHECK(ch(0xd800).category() == VChar::Other_Surrogate);
    // Unlisted in 3.0, or added later.
    CHECK(ch(0x0378).category() == VChar::NoCategory);
    CHECK(ch(0x03f4).category() == VChar::NoCategory);
    CHECK(ch(0x20ac).category() == VChar::Symbol_Currency);
    // Later versions changed these.
    CHECK(VChar('+').direction() == VChar::DirET);
    CHECK(VChar('/').direction() == VChar::DirES);
    CHECK(ch(0x00aa).category() == VChar::Letter_Lowercase);
    CHECK(ch(0x00ad).category() == VChar::Punctuation_Dash);
    CHECK(ch(0x200b).category() == VChar::Separator_Space);
    // 3.1 and 3.2 changed these, which 3.0 already had.
    CHECK(ch(0x06dd).category() == VChar::Mark_Enclosing);
    CHECK(ch(0x06dd).direction() == VChar::DirNSM);
    CHECK(ch(0x0b83).category() == VChar::Mark_SpacingCombining);
    CHECK(ch(0x16ee).category() == VChar::Number_Other);
    CHECK(ch(0x17d7).category() == VChar::Punctuation_Other);
    CHECK(ch(0x180b).category() == VChar::Other_Format);
    CHECK(ch(0x180b).direction() == VChar::DirBN);
    CHECK(ch(0x03f2).upper() == ch(0x03a3));
    CHECK(ch(0xf951).decomposition() == VString(ch(0x96fb)));
    // The mirrored bit is stored beside the direction and masked away.
    CHECK(VChar('(').direction() == VChar::DirON);
}

TEST_CASE("decompositions give their characters and tag")
{
    // The base letter comes first and the combining grave accent second. A character that does not
    // decompose gives a null string and the tag NoDecomposition.
    const VString d = ch(0x00c0).decomposition();
    CHECK(d.length() == 2);
    CHECK(d.at(0) == 'A');
    CHECK(d.at(1) == ch(0x0300));
    CHECK(ch(0x00c0).decompositionTag() == VChar::Canonical);
    CHECK(VChar('A').decomposition().isNull());
    CHECK(VChar('A').decompositionTag() == VChar::NoDecomposition);
    CHECK(ch(0x00bd).decompositionTag() == VChar::Fraction);
    CHECK(ch(0x00a0).decompositionTag() == VChar::NoBreak);
    CHECK(ch(0xfb01).decomposition().length() == 2);
}

TEST_CASE("white space, marks and printable characters")
{
    for (int c : {9, 10, 11, 12, 13, 0x20, 0xa0, 0x2028, 0x2029, 0x3000})
        CHECK(ch(c).isSpace());
    CHECK_FALSE(VChar('x').isSpace());
    CHECK_FALSE(VChar::null.isSpace());
    CHECK_FALSE(VChar::null.isPrint());
    CHECK_FALSE(ch(0x7f).isPrint());
    // An unassigned code counts as printable, while the control code 0x7f and the null character
    // do not.
    CHECK(ch(0x0378).isPrint());
    CHECK(ch(0x0300).isMark());
    CHECK_FALSE(VChar('a').isMark());
}

TEST_CASE("a char compares as its Latin-1 value")
{
    const VChar e(ushort(0xe9));
    // Where char is signed, char(0xe9) is negative. It has to be taken as an unsigned byte, or
    // sign extension would turn it into 0xffe9 and the comparison would fail.
    CHECK(e == char(0xe9));
    CHECK(char(0xe9) == e);
    CHECK(VChar(char(0xe9)) < ch(0x100));
    CHECK(ch(0x100) > char(0xff));
    CHECK(ch(0x100) >= 'a');
    // Narrowing the wide character instead of widening the char would turn 0x100 into 0, which is
    // less than 'a'.
    CHECK_FALSE(ch(0x100) < 'a');
    CHECK_FALSE(ch(0x100) <= 'a');
    // The low byte of 0x161 is 0x61, the code of 'a', so comparing low bytes alone would find them
    // equal. 0x2028 against 0x28 below tests the same for an int.
    CHECK(ch(0x161) != 'a');
    CHECK(VChar('a') < 'b');
    CHECK(VChar('b') <= 'b');
    CHECK(ch(0x2028) == 0x2028);
    CHECK(ch(0x2028) != 0x28);
    // The low byte is given first, then the high one: 0x41 and 0x20 make 0x2041.
    CHECK(VChar(uchar(0x41), uchar(0x20)).code() == 0x2041);
    // Beyond Latin-1 the result is 0 and not the low byte, which would pass for an 'A'.
    CHECK(ch(0x2041).toLatin1() == 0);
    // A wider int keeps its low 16 bits: 0x12345 becomes 0x2345.
    CHECK(VChar(0x12345).code() == 0x2345);
    CHECK(VChar::replacement.code() == 0xfffd);
    CHECK(VChar::byteOrderMark.code() == 0xfeff);
    CHECK(VChar::byteOrderSwapped.code() == 0xfffe);
    CHECK(VChar::RLO.code() == 0x202e);
}

TEST_CASE("a character reference reads past the end as null and copies codes, not references")
{
    VString s("ab");
    // Reading beyond the end through a reference must not lengthen the string, hence the check
    // that the length is still 2.
    CHECK(s[5] == VChar::null);
    CHECK(s.length() == 2);
    // Both sides are references into the same string. The assignment has to copy the code of s[1]
    // into place 0; copying the reference itself would leave the string as "ab".
    s[0] = s[1];
    CHECK(s == "bb");
    CHECK(s[0].upper() == 'B');
    CHECK(s[0].code() == 'b');
    CHECK_FALSE(s[0].isSpace());
    CHECK(s[0].isPrint());
    CHECK(s[0].toLatin1() == 'b');
    CHECK(s[0].direction() == VChar::DirL);
}
