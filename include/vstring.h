#ifndef VSTRING_H
#define VSTRING_H

/// The implicitly shared Unicode string, and the text helpers for wide Windows calls.

#include <vchar.h>

class VByteArray;
class VCString;
class VRegExp;

/// The record that the handles of one text share. A null string's record has no character buffer.
struct VStringData {
    uint count;           ///< handles sharing the record
    VChar* unicode;       ///< owned buffer of capacity characters; null for a null string
    char* ascii;          ///< owned zero-terminated Latin-1 copy, made on demand
    uint length;          ///< characters in use
    uint capacity : 30;   ///< characters the buffer holds
    uint latin1Stale : 1; ///< the characters changed since ascii was made
};

/// An implicitly shared string of 16-bit Unicode characters. Copies share one record and the first
/// change through a shared copy makes a private one. A null string (the default) differs from an empty
/// one: both have length 0, only the first is null, and operator== tells them apart. Text given as
/// const char* is Latin-1. Indexes and lengths count 16-bit characters.
class VString {
public:
    /// The null string.
    VString();
    VString(VChar c);
    /// Latin-1 text up to its terminating 0; a null pointer gives a null string.
    VString(const char* latin1);
    /// Copies \a length characters. A null pointer with a length reserves room for that many characters
    /// and gives an empty string; a null pointer with length 0 gives the null string.
    VString(const VChar* unicode, uint length);
    /// An empty string with room for \a size characters; the null string when \a size is 0.
    VString(int size, bool);
    /// The bytes up to the first 0 byte or the array's end, as Latin-1; an array without data gives null.
    VString(const VByteArray& bytes);
    VString(const VString& other);
    /// Leaves \a other null.
    VString(VString&& other) noexcept;
    ~VString();

    VString& operator=(const VString& other);
    VString& operator=(VString&& other) noexcept;
    /// Latin-1 text; a null pointer makes the string null.
    VString& operator=(const char* latin1);
    VString& operator=(const VCString& latin1);
    VString& operator=(VChar c);
    VString& operator=(char c);

    /// A null string that lives for the whole process.
    static const VString null;

    uint length() const { return d->length; }
    bool isNull() const { return d->unicode == nullptr; }
    bool isEmpty() const { return d->length == 0; }
    /// The characters (not zero-terminated); null for a null string. Valid until the string changes.
    const VChar* unicode() const { return d->unicode; }

    /// The character at \a i, or VChar::null when \a i is not below the length.
    VChar at(uint i) const { return i < d->length ? d->unicode[i] : VChar::null; }
    VChar operator[](int i) const { return at(uint(i)); }
    /// A writable reference; writing through it extends the string with null characters up to \a i.
    VCharRef operator[](int i) { return VCharRef(this, uint(i)); }
    /// Character \a i for writing: detaches a shared string and extends it with null characters up to
    /// \a i. An index that cannot be held is reported as out of memory and what is written is dropped.
    VChar* writableAt(uint i);

    /// Sets the length to \a n, keeping the first characters; new characters are uninitialised.
    void setLength(uint n);
    /// Makes a private record when shared; extends up to and including \a i with null characters.
    void extendTo(uint i);
    /// Gives the string a record of its own.
    void detach();
    /// Shortens to \a n characters; nothing when \a n is not below the length.
    void truncate(uint n);
    /// \a n copies of \a c (negative: the current length); 0 gives the empty string.
    VString& fill(VChar c, int n = -1);
    /// Sets the text to \a n characters from \a unicode (uninitialised when it is null); 0 makes it null.
    VString& setUnicode(const VChar* unicode, uint n);
    /// Sets the text to \a n Latin-1 bytes (negative: up to the terminating 0); null makes it null.
    VString& setLatin1(const char* latin1, int n = -1);

    /// The cached zero-terminated Latin-1 copy; characters above U+00FF become 0, so they end the text.
    /// Null for a null string. Valid until the string changes or is destroyed.
    const char* toLatin1() const;
    explicit operator const char*() const { return toLatin1(); }

    static VString fromLatin1(const char* latin1, int len = -1);
    VCString toUtf8() const;
    static VString fromUtf8(const char* utf8, int len = -1);
    /// Text in the system's ANSI code page.
    VCString toLocal8Bit() const;
    static VString fromLocal8Bit(const char* local8Bit, int len = -1);

    // Searching. A case-insensitive search compares VChar::lower of both sides. -1 means not found.
    int find(VChar c, int index = 0, bool cs = true) const;
    int find(char c, int index = 0, bool cs = true) const;
    /// An empty \a s is found at \a index while \a index is below the length.
    int find(const VString& s, int index = 0, bool cs = true) const;
    /// Searches backwards from \a index (negative: from the end).
    int findRev(VChar c, int index = -1, bool cs = true) const;
    int findRev(char c, int index = -1, bool cs = true) const;
    int findRev(const VString& s, int index = -1, bool cs = true) const;
    int count(VChar c, bool cs = true) const;
    int count(char c, bool cs = true) const;
    /// Overlapping matches count; an empty \a s matches at every position.
    int count(const VString& s, bool cs = true) const;
    int count(const char* latin1, bool cs = true) const;

    /// By 16-bit codes, then by length; a null string is greater than every other.
    int compare(const VString& other) const;

    /// The first \a n characters (all when there are fewer); null for an empty string, empty for 0.
    VString left(uint n) const;
    /// The last \a n characters (all when there are fewer); null for an empty string, empty for 0.
    VString right(uint n) const;
    /// Up to \a n characters from \a index (the default: to the end); null for an empty string or an
    /// index not below the length, empty for 0.
    VString mid(uint index, uint n = 0xffffffff) const;
    /// The text followed by \a fill up to \a width characters; a longer text is cut to \a width only
    /// when \a truncate is set.
    VString leftJustify(uint width, VChar fill = VChar(' '), bool truncate = false) const;
    /// \a fill up to \a width characters followed by the text; a longer text is cut to its first
    /// \a width characters only when \a truncate is set.
    VString rightJustify(uint width, VChar fill = VChar(' '), bool truncate = false) const;

    VString lower() const;
    VString upper() const;
    VString trimWhiteSpace() const;
    /// Words separated by single spaces, with no white space at either end.
    VString collapseWhiteSpace() const;

    /// Inserts at \a index; an index past the end pads with spaces.
    VString& insert(uint index, const VChar* s, uint n);
    VString& insert(uint index, const VString& s);
    VString& insert(uint index, VChar c);
    VString& insert(uint index, char c);
    /// Removes up to \a n characters at \a index; nothing when \a index is not below the length.
    VString& remove(uint index, uint n);
    /// Replaces up to \a n characters at \a index by \a s; an index past the end pads with spaces.
    VString& replace(uint index, uint n, const VChar* s, uint slen);
    VString& replace(uint index, uint n, const VString& s);
    /// Replaces every match of \a rx; a match of length 0 is replaced and ends the scan.
    VString& replace(const VRegExp& rx, const VString& s);

    /// Appends \a other; a null string with an empty one appended becomes empty, not null.
    VString& operator+=(const VString& other);
    VString& operator+=(VChar c);
    VString& operator+=(char c);

    /// A copy with the marker %0 to %9 of the lowest digit replaced by \a a, padded with spaces to
    /// \a fieldWidth (negative: after the text). Without a marker, warns and appends a space and \a a.
    VString arg(const VString& a, int fieldWidth = 0) const;
    VString arg(long a, int fieldWidth = 0, int base = 10) const;
    /// printf-style formatting into this string; %s takes zero-terminated UTF-8 text, %S and %c one
    /// 16-bit character code.
    VString& sprintf(const char* format, ...);

    /// The text of \a n in base 2 to 36 (another base warns and uses 10), in lower-case digits.
    VString& setNum(long n, int base = 10);
    VString& setNum(ulong n, int base = 10);
    VString& setNum(int n, int base = 10) { return setNum(long(n), base); }
    VString& setNum(uint n, int base = 10) { return setNum(ulong(n), base); }
    /// Floating-point text in the printf convention of \a f ('f', 'F', 'e', 'E', 'g', 'G'); a negative
    /// \a prec leaves the default precision, and one above 99 means 99.
    VString& setNum(double n, char f = 'g', int prec = 6);
    static VString number(long n, int base = 10);
    static VString number(ulong n, int base = 10);
    static VString number(int n, int base = 10) { return number(long(n), base); }
    static VString number(uint n, int base = 10) { return number(ulong(n), base); }

    /// The integer value, with white space around it and a sign allowed; 0 and *ok false when the text
    /// is not a number in \a base or does not fit in 32 bits.
    int toInt(bool* ok = nullptr, int base = 10) const;

    /// The text in visual (display, left-to-right) order: embeddings, overrides, weak and neutral
    /// types resolved and runs reversed by level. The explicit marks stay as ordinary characters.
    /// Only the \a len characters from \a index (negative: to the end) are reordered.
    VString visual(int index = 0, int len = -1) const;

private:
    friend struct VStringPrivate;
    explicit constexpr VString(VStringData* data) : d(data) {}
    VString& setDigits(ulong magnitude, int base, bool negative);
    VString mapped(VChar (VChar::*map)() const) const;
    VString justified(uint width, VChar fill, bool truncate, bool fillBefore) const;

    VStringData* d;
};

bool operator==(const VString& a, const VString& b);
inline bool operator!=(const VString& a, const VString& b) { return !(a == b); }
/// Latin-1 text; a null pointer is a null string.
bool operator==(const VString& a, const char* b);
inline bool operator==(const char* a, const VString& b) { return b == a; }
inline bool operator!=(const VString& a, const char* b) { return !(a == b); }
inline bool operator!=(const char* a, const VString& b) { return !(b == a); }
inline bool operator<(const VString& a, const VString& b) { return a.compare(b) < 0; }
inline bool operator<=(const VString& a, const VString& b) { return a.compare(b) <= 0; }
inline bool operator>(const VString& a, const VString& b) { return a.compare(b) > 0; }
inline bool operator>=(const VString& a, const VString& b) { return a.compare(b) >= 0; }

VString operator+(const VString& a, const VString& b);
VString operator+(const VString& a, const char* b);
VString operator+(const char* a, const VString& b);
VString operator+(const VString& a, VChar b);
VString operator+(VChar a, const VString& b);

inline VCharRef::operator VChar() const { return m_string->at(m_index); }
inline VCharRef& VCharRef::operator=(VChar c)
{
    *m_string->writableAt(m_index) = c;
    return *this;
}

// Text helpers for wide and code-page Windows calls; defined for Windows builds only.

/// The UTF-16 text of \a s, zero-terminated when \a terminate is set (otherwise null for a null string,
/// and the length goes separately). Valid until the next call.
const wchar_t* velto_win_wide_text(const VString& s, bool terminate = true);
/// A new zero-terminated UTF-16 copy of \a s; the caller deletes it with delete[].
wchar_t* velto_win_wide_text_copy(const VString& s);
/// The string of zero-terminated UTF-16 text; a null pointer gives the null string.
VString velto_win_from_wide_text(const wchar_t* p);
/// The first \a len characters of \a s (negative: all) in the ANSI code page.
VCString velto_win_to_multibyte(const VString& s, int len);
/// ANSI code-page text of \a len bytes counting the terminating 0 (-1: zero-terminated).
VString velto_win_from_multibyte(const char* s, int len);

#endif
