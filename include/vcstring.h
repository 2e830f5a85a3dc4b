#ifndef VCSTRING_H
#define VCSTRING_H

#include <vbytearray.h>

/// Copy of zero-terminated text allocated with new[] (free it with delete[]); null gives null.
char* vstrdup(const char* text);
/// Compares two texts ignoring the case of A-Z; the difference of the first differing lowered bytes, or 0
/// when equal. Gives 0 when either pointer is null.
int vstricmp(const char* a, const char* b);
/// Like vstricmp() over at most \a n bytes. With a null pointer: 0 when both are null, positive when only
/// \a a is, negative when only \a b is.
int vstrnicmp(const char* a, const char* b, uint n);

/// Zero-terminated 8-bit string on an explicitly shared byte array. The size counts the terminator: the
/// null string has no bytes, the empty string one 0 byte. Copies share bytes, but every operation that
/// changes the text detaches first, so a change through one copy does not reach the others. Text
/// operations never look beyond the size, even when no terminator stands inside it.
class VCString : public VByteArray {
public:
    /// The null string.
    VCString() = default;
    /// \a size bytes, uninitialised except that the first and the last are 0.
    explicit VCString(int size);
    /// A copy of \a text with its terminator; null gives the null string.
    VCString(const char* text);
    /// A copy of at most \a maxSize - 1 bytes of \a text, then a 0; \a maxSize 0 copies the whole text.
    VCString(const char* text, uint maxSize);
    VCString(const VCString& other) : VByteArray(other) {}
    ~VCString() override = default;

    VCString& operator=(const VCString& other)
    {
        assign(other);
        return *this;
    }

    bool isNull() const { return data() == nullptr; }
    bool isEmpty() const { return data() == nullptr || size() == 0 || data()[0] == 0; }
    /// Bytes before the first 0 (or before the end of the bytes).
    uint length() const;

    /// Detaches, resizes to \a size bytes and writes a 0 into the first (when null before) and the last
    /// byte. False when the bytes cannot be allocated.
    bool resize(uint size);

    /// Formats printf-style into the string, growing it to fit.
    VCString& sprintf(const char* format, ...) V_PRINTF_FORMAT(2, 3);

    /// Position of the first \a c at or after \a index, or -1; 0 finds the terminator.
    int find(char c, int index = 0, bool caseSensitive = true) const;
    /// Position of the first \a text at or after \a index, or -1; an empty text is found at \a index.
    int find(const char* text, int index = 0, bool caseSensitive = true) const;
    /// Number of bytes equal to \a c.
    int contains(char c, bool caseSensitive = true) const;

    /// The first \a n bytes (size n + 1); the null string when this one is empty.
    VCString left(uint n) const;
    /// At most \a n bytes from \a index (size n + 1); the null string when empty or \a index is past the text.
    VCString mid(uint index, uint n = 0xffffffff) const;
    VCString lower() const;
    VCString upper() const;
    /// A copy without white space at either end.
    VCString trimWhiteSpace() const;
    /// The words in order, one space between each, no white space at either end.
    VCString collapseWhiteSpace() const;

    /// Inserts \a text at \a index; past the end the gap is filled with spaces. Unchanged when the result
    /// cannot be held.
    VCString& insert(uint index, const char* text);
    VCString& insert(uint index, char c);
    /// Removes \a n bytes at \a index, clipped to the text.
    VCString& remove(uint index, uint n);
    VCString& replace(uint index, uint n, const char* text);

    /// Decimal value with blanks around and one sign allowed; 0 with \a ok false when the text is not a
    /// number in the 32-bit range.
    long toLong(bool* ok = nullptr) const;
    int toInt(bool* ok = nullptr) const;

    VCString& operator+=(const char* text);
    VCString& operator+=(char c);

    /// A deep copy of the text.
    VCString copy() const;
};

/// Byte equality; a null pointer (or the null string) equals only another null.
bool operator==(const VCString& a, const char* b);
bool operator==(const char* a, const VCString& b);
bool operator==(const VCString& a, const VCString& b);
inline bool operator!=(const VCString& a, const char* b) { return !(a == b); }
inline bool operator!=(const char* a, const VCString& b) { return !(a == b); }
inline bool operator!=(const VCString& a, const VCString& b) { return !(a == b); }
/// The order of 8-bit keys: strcmp when both have data; a string without data sorts after every string
/// with data, and two such strings are equal.
bool operator<(const VCString& a, const VCString& b);

#endif
