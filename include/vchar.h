#ifndef VCHAR_H
#define VCHAR_H

/// One 16-bit Unicode character and its properties, and the writable character proxy of VString.

#include <vglobal.h>

class VString;

/// One UCS-2 character (no surrogate handling). Property look-ups come from built-in tables of the
/// Unicode 3.0 character database; characters strictly inside the ideograph, Hangul, surrogate and
/// private-use ranges count as unlisted (category 0).
class VChar {
public:
    /// General category numbers.
    enum Category {
        NoCategory = 0,
        Mark_NonSpacing = 1,
        Mark_SpacingCombining = 2,
        Mark_Enclosing = 3,
        Number_DecimalDigit = 4,
        Number_Letter = 5,
        Number_Other = 6,
        Separator_Space = 7,
        Separator_Line = 8,
        Separator_Paragraph = 9,
        Other_Control = 10,
        Other_Format = 11,
        Other_Surrogate = 12,
        Other_PrivateUse = 13,
        Other_NotAssigned = 14,
        Letter_Uppercase = 15,
        Letter_Lowercase = 16,
        Letter_Titlecase = 17,
        Letter_Modifier = 18,
        Letter_Other = 19,
        Punctuation_Connector = 20,
        Punctuation_Dash = 21,
        Punctuation_Open = 22,
        Punctuation_Close = 23,
        Punctuation_InitialQuote = 24,
        Punctuation_FinalQuote = 25,
        Punctuation_Other = 26,
        Symbol_Math = 27,
        Symbol_Currency = 28,
        Symbol_Modifier = 29,
        Symbol_Other = 30
    };

    /// Bidirectional category numbers.
    enum Direction {
        DirL = 0,
        DirR = 1,
        DirEN = 2,
        DirES = 3,
        DirET = 4,
        DirAN = 5,
        DirCS = 6,
        DirB = 7,
        DirS = 8,
        DirWS = 9,
        DirON = 10,
        DirLRE = 11,
        DirLRO = 12,
        DirAL = 13,
        DirRLE = 14,
        DirRLO = 15,
        DirPDF = 16,
        DirNSM = 17,
        DirBN = 18
    };

    /// Decomposition tags; NoDecomposition for characters without one.
    enum Decomposition {
        NoDecomposition = 0,
        Canonical = 1,
        Font = 2,
        NoBreak = 3,
        Initial = 4,
        Medial = 5,
        Final = 6,
        Isolated = 7,
        Circle = 8,
        Super = 9,
        Sub = 10,
        Vertical = 11,
        Wide = 12,
        Narrow = 13,
        Small = 14,
        Square = 15,
        Compat = 16,
        Fraction = 17
    };

    constexpr VChar() : m_cell(0), m_row(0) {}
    constexpr VChar(uchar cell, uchar row) : m_cell(cell), m_row(row) {}
    constexpr VChar(ushort code) : m_cell(uchar(code & 0xff)), m_row(uchar(code >> 8)) {}
    /// The low 16 bits of \a code.
    constexpr VChar(int code) : m_cell(uchar(code & 0xff)), m_row(uchar((code >> 8) & 0xff)) {}
    constexpr VChar(uint code) : m_cell(uchar(code & 0xff)), m_row(uchar((code >> 8) & 0xff)) {}
    /// A char is a Latin-1 character.
    constexpr VChar(char c) : m_cell(uchar(c)), m_row(0) {}
    constexpr VChar(uchar c) : m_cell(c), m_row(0) {}

    static const VChar null;                              ///< U+0000
    static const VChar replacement;                       ///< U+FFFD, what undecodable input becomes
    static const VChar byteOrderMark;                     ///< U+FEFF
    static const VChar byteOrderSwapped;                  ///< U+FFFE
    static const VChar LRM, RLM, LRE, RLE, PDF, LRO, RLO; ///< the explicit bidirectional marks

    Category category() const;
    Direction direction() const;
    /// Tag of the decomposition; NoDecomposition when there is none.
    Decomposition decompositionTag() const;
    /// The characters of the decomposition; the null string when there is none.
    VString decomposition() const;

    /// False for control characters and the not-assigned category; unlisted characters are printable.
    bool isPrint() const;
    /// Codes 9 to 13, and the space, line and paragraph separator categories.
    bool isSpace() const;
    bool isMark() const;
    bool isLetter() const;
    bool isNumber() const;
    bool isDigit() const;
    /// Decimal value of a digit character; -1 for others.
    int digitValue() const;
    /// The simple lower-case partner of an upper-case letter; any other character is returned as it is.
    VChar lower() const;
    /// The simple upper-case partner of a lower-case letter; any other character is returned as it is.
    VChar upper() const;

    constexpr ushort code() const { return ushort(m_row << 8 | m_cell); }
    constexpr uchar cell() const { return m_cell; }
    constexpr uchar row() const { return m_row; }
    void setCell(uchar cell) { m_cell = cell; }
    void setRow(uchar row) { m_row = row; }
    /// The Latin-1 byte; 0 for characters above U+00FF.
    constexpr char toLatin1() const { return m_row ? char(0) : char(m_cell); }

private:
    // Low byte first, so that an array of VChar is the UTF-16 text that wide Windows calls take.
    uchar m_cell;
    uchar m_row;
};

inline constexpr VChar VChar::null{};
inline constexpr VChar VChar::replacement{ushort(0xfffd)};
inline constexpr VChar VChar::byteOrderMark{ushort(0xfeff)};
inline constexpr VChar VChar::byteOrderSwapped{ushort(0xfffe)};
inline constexpr VChar VChar::LRM{ushort(0x200e)};
inline constexpr VChar VChar::RLM{ushort(0x200f)};
inline constexpr VChar VChar::LRE{ushort(0x202a)};
inline constexpr VChar VChar::RLE{ushort(0x202b)};
inline constexpr VChar VChar::PDF{ushort(0x202c)};
inline constexpr VChar VChar::LRO{ushort(0x202d)};
inline constexpr VChar VChar::RLO{ushort(0x202e)};

constexpr bool operator==(VChar a, VChar b) { return a.code() == b.code(); }
constexpr bool operator!=(VChar a, VChar b) { return a.code() != b.code(); }
constexpr bool operator<(VChar a, VChar b) { return a.code() < b.code(); }
constexpr bool operator<=(VChar a, VChar b) { return a.code() <= b.code(); }
constexpr bool operator>(VChar a, VChar b) { return a.code() > b.code(); }
constexpr bool operator>=(VChar a, VChar b) { return a.code() >= b.code(); }

// An int on either side is a code; without these, a code above 0xFF would be cut to the char below.
constexpr bool operator==(VChar c, int code) { return c.code() == code; }
constexpr bool operator!=(VChar c, int code) { return c.code() != code; }
constexpr bool operator<(VChar c, int code) { return c.code() < code; }
constexpr bool operator<=(VChar c, int code) { return c.code() <= code; }
constexpr bool operator>(VChar c, int code) { return c.code() > code; }
constexpr bool operator>=(VChar c, int code) { return c.code() >= code; }

// A char on either side is its Latin-1 value, 0 to 255.
constexpr bool operator==(VChar c, char ch) { return c.row() == 0 && c.cell() == uchar(ch); }
constexpr bool operator==(char ch, VChar c) { return c == ch; }
constexpr bool operator!=(VChar c, char ch) { return !(c == ch); }
constexpr bool operator!=(char ch, VChar c) { return !(c == ch); }
constexpr bool operator<(VChar c, char ch) { return c.row() == 0 && c.cell() < uchar(ch); }
constexpr bool operator<=(VChar c, char ch) { return c.row() == 0 && c.cell() <= uchar(ch); }
constexpr bool operator>=(VChar c, char ch) { return c.row() != 0 || c.cell() >= uchar(ch); }
constexpr bool operator>(VChar c, char ch) { return !(c <= ch); }
constexpr bool operator<(char ch, VChar c) { return c > ch; }
constexpr bool operator<=(char ch, VChar c) { return c >= ch; }
constexpr bool operator>(char ch, VChar c) { return c < ch; }
constexpr bool operator>=(char ch, VChar c) { return c <= ch; }

/// Writable proxy for one character of a VString, handed out by VString::operator[](int). Reading gives
/// VString::at (the null character past the end); writing goes through VString::writableAt, which
/// detaches a shared string and extends it with null characters up to the index.
class VCharRef {
public:
    VCharRef(VString* s, uint index) : m_string(s), m_index(index) {}
    VCharRef(const VCharRef&) = default;

    operator VChar() const;
    VCharRef& operator=(VChar c);
    /// Copies the referenced character's code, not the reference.
    VCharRef& operator=(const VCharRef& other) { return operator=(VChar(other)); }
    VCharRef& operator=(char c) { return operator=(VChar(c)); }
    VCharRef& operator=(ushort c) { return operator=(VChar(c)); }
    VCharRef& operator=(int c) { return operator=(VChar(c)); }

    bool isPrint() const { return VChar(*this).isPrint(); }
    bool isSpace() const { return VChar(*this).isSpace(); }
    bool isLetter() const { return VChar(*this).isLetter(); }
    bool isDigit() const { return VChar(*this).isDigit(); }
    VChar upper() const { return VChar(*this).upper(); }
    VChar lower() const { return VChar(*this).lower(); }
    VChar::Direction direction() const { return VChar(*this).direction(); }
    ushort code() const { return VChar(*this).code(); }
    uchar cell() const { return VChar(*this).cell(); }
    uchar row() const { return VChar(*this).row(); }
    char toLatin1() const { return VChar(*this).toLatin1(); }

private:
    VString* m_string;
    uint m_index;
};

#endif
