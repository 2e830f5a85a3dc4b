/*
 * Zero-terminated byte strings on top of a shared byte array, with free functions that copy and
 * compare plain C texts. The array's size counts the terminator while length() stops at the first
 * 0, so edits measure with length() and resize to the new length plus one. Null and empty are
 * different values, and the comparison operators keep them apart. Texts that point into the
 * string's own bytes are copied before those bytes move. When memory runs out, an edit returns
 * with the old text still in place.
 */
#include <vcstring.h>

#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace {

constexpr const char* SourceName = "tools\\vcstring";

// The C library's character functions take the value of an unsigned char; a plain char may be
// negative, hence the cast.
bool isWhite(char c) { return std::isspace(uchar(c)) != 0; }

char lowered(char c) { return char(std::tolower(uchar(c))); }

// Whether \a text points into the bytes of \a string.
bool isInside(const VCString& string, const char* text)
{
    // A null text or a null string is never inside, so callers need no check of their own. The
    // address just past the last byte counts as outside.
    const char* own = string.data();
    return text && own && text >= own && text < own + string.size();
}

// A copy of a text that lies inside \a string, ended at its 0 or at the end of the bytes.
std::string copyOfInside(const VCString& string, const char* text)
{
    // Bounds the search for a 0 by the bytes that are left: with 6 bytes and a text at offset 2,
    // that is 4.
    const uint available = uint(string.data() + string.size() - text);
    const void* end = std::memchr(text, 0, available);
    return std::string(text, end ? static_cast<const char*>(end) - text : available);
}

// Length of a zero-terminated text, or UINT_MAX when it is too long to be held in a string.
uint textLength(const char* text)
{
    // UINT_MAX can serve as the mark because a text that long would leave no room for its
    // terminator in a uint size.
    const std::size_t length = std::strlen(text);
    return length >= UINT_MAX ? UINT_MAX : uint(length);
}

} // namespace

// The copy comes from new[] and is the caller's to free with delete[], as VGDict does for its
// copied keys. Null comes back for a null text and when memory runs out.
char* vstrdup(const char* text)
{
    if (!text)
        return nullptr;
    const std::size_t length = std::strlen(text);
    char* copy = new (std::nothrow) char[length + 1];
    velto_check_allocation(copy == nullptr, SourceName, __LINE__);
    if (copy)
        std::memcpy(copy, text, length + 1);
    return copy;
}

// Null on either side gives 0, the same as equal texts. A caller that must tell them apart checks
// first, as VGDict::matches does.
int vstricmp(const char* a, const char* b)
{
    if (!a || !b)
        return 0;
    return vstrnicmp(a, b, UINT_MAX);
}

// The result is the difference of the first two folded bytes that differ, or 0 once n bytes agree:
// "abX" and "ABy" with n = 2 give 0.
int vstrnicmp(const char* a, const char* b, uint n)
{
    if (!a || !b) {
        if (!a && !b)
            return 0;
        // A lone null ranks after any text.
        return a ? -1 : 1;
    }
    for (; n > 0; --n, ++a, ++b) {
        const int ca = std::tolower(uchar(*a));
        const int cb = std::tolower(uchar(*b));
        if (ca != cb)
            return ca - cb;
        // Both bytes are equal here, so a 0 ends both texts and the next step would read past
        // them.
        if (ca == 0)
            return 0;
    }
    return 0;
}

// The bytes between the first and the last are not set here. The leading 0 makes the text empty,
// and the last one ends whatever a caller writes in between.
VCString::VCString(int size) : VByteArray(size)
{
    if (size > 0 && data()) {
        data()[0] = 0;
        data()[size - 1] = 0;
    }
}

VCString::VCString(const char* text)
{
    if (!text)
        return;
    const uint length = textLength(text);
    if (length == UINT_MAX) {
        velto_check_allocation(true, SourceName, __LINE__);
        return;
    }
    // The sum cannot wrap, since UINT_MAX was turned away above.
    duplicate(text, length + 1);
}

// A maxSize other than 0 counts the terminator: "hello" with maxSize 4 stops at length 3 and gives
// "hel". With 0 the text is read up to its own terminator.
VCString::VCString(const char* text, uint maxSize)
{
    if (!text)
        return;
    uint length = 0;
    // The bound comes first: text given with a size need not be terminated within it.
    while ((maxSize == 0 || length + 1 < maxSize) && length < UINT_MAX - 1 && text[length])
        ++length;
    if (!VByteArray::resize(length + 1))
        return;
    std::memcpy(data(), text, length);
    data()[length] = 0;
}

// Bytes that hold no 0 count in full, so the result can equal size() and bytes[length()] need not
// exist.
uint VCString::length() const
{
    const char* bytes = data();
    if (!bytes)
        return 0;
    const void* end = std::memchr(bytes, 0, size());
    return end ? uint(static_cast<const char*>(end) - bytes) : size();
}

// Detaching comes first because VGArray::resize works on the block that all sharers point at.
bool VCString::resize(uint newSize)
{
    detach();
    const bool wasNull = data() == nullptr;
    if (!VByteArray::resize(newSize))
        return false;
    if (newSize > 0) {
        // newSize includes this 0, so resize(4) leaves room for three characters and cuts a longer
        // text there.
        data()[newSize - 1] = 0;
        // Bytes fresh from the heap hold anything; the leading 0 makes a formerly null string an
        // empty one.
        if (wasNull)
            data()[0] = 0;
    }
    return true;
}

VCString& VCString::sprintf(const char* format, ...)
{
    // The text is formatted into a buffer of its own first: an argument may point into this string.
    constexpr std::size_t MinimumBuffer = 256;
    std::size_t capacity = size() > MinimumBuffer ? size() : MinimumBuffer;
    for (;;) {
        char* buffer = static_cast<char*>(std::malloc(capacity));
        if (!buffer) {
            velto_check_allocation(true, SourceName, __LINE__);
            return *this;
        }
        // vsnprintf uses the argument list up, so each attempt starts it again.
        va_list args;
        va_start(args, format);
        const int written = std::vsnprintf(buffer, capacity, format, args);
        va_end(args);
        // The count leaves out the terminator: a buffer of 256 takes 255 characters, while a count
        // of 256 leads to a second pass with 257.
        if (written >= 0 && std::size_t(written) < capacity) {
            duplicate(buffer, uint(written) + 1);
            std::free(buffer);
            return *this;
        }
        std::free(buffer);
        // Some run-time libraries answer -1 rather than the length they needed.
        const std::size_t needed = written >= 0 ? std::size_t(written) + 1 : capacity * 2;
        // duplicate() takes its length as a uint, so a larger buffer could not be handed over.
        if (needed >= UINT_MAX) {
            velto_check_allocation(true, SourceName, __LINE__);
            return *this;
        }
        capacity = needed;
    }
}

int VCString::find(char c, int index, bool caseSensitive) const
{
    // A negative index turns into a very large one and fails the range test.
    const uint start = uint(index);
    if (start >= size())
        return -1;
    const char* bytes = data();
    const char wanted = caseSensitive ? c : lowered(c);
    for (uint i = start; i < size(); ++i) {
        const char here = caseSensitive ? bytes[i] : lowered(bytes[i]);
        // The match is tested before the end of the text, so a search for 0 finds the terminator.
        if (here == wanted)
            return int(i);
        if (bytes[i] == 0)
            break;
    }
    return -1;
}

int VCString::find(const char* text, int index, bool caseSensitive) const
{
    const uint start = uint(index);
    if (start >= size() || !text)
        return -1;
    const std::size_t wanted = std::strlen(text);
    // An empty text is found at the index itself, once the index is known to lie within the bytes.
    if (wanted == 0)
        return index;
    // The search ends where strstr would: at the first 0 from the index, or at the end of the bytes.
    const char* bytes = data();
    uint end = start;
    while (end < size() && bytes[end])
        ++end;
    if (end - start < wanted)
        return -1;
    // The last place where the whole text still fits: with end at 7 and 3 bytes wanted it is 4.
    // The test above keeps the subtraction from wrapping.
    const uint last = uint(end - wanted);
    for (uint i = start; i <= last; ++i) {
        const bool hit =
            caseSensitive ? std::memcmp(bytes + i, text, wanted) == 0 : vstrnicmp(bytes + i, text, uint(wanted)) == 0;
        if (hit)
            return int(i);
    }
    return -1;
}

int VCString::contains(char c, bool caseSensitive) const
{
    const char* bytes = data();
    const uint n = length();
    const char wanted = caseSensitive ? c : lowered(c);
    int found = 0;
    for (uint i = 0; i < n; ++i) {
        if ((caseSensitive ? bytes[i] : lowered(bytes[i])) == wanted)
            ++found;
    }
    return found;
}

VCString VCString::left(uint n) const
{
    if (isEmpty())
        return VCString();
    if (n >= size())
        return copy();
    VCString result;
    // n is below size() here, so n + 1 cannot wrap.
    if (!result.VByteArray::resize(n + 1))
        return VCString();
    const uint taken = vMin(n, length());
    std::memcpy(result.data(), data(), taken);
    // The result has n + 1 bytes even when the text is shorter, and the rest is zeroed: left(5) of
    // "ab" held in 10 bytes gives two letters and four 0s.
    std::memset(result.data() + taken, 0, n + 1 - taken);
    return result;
}

VCString VCString::mid(uint index, uint n) const
{
    const uint textLength = length();
    if (isEmpty() || index >= textLength)
        return VCString();
    // The largest uint asks for everything from index on; replacing it also keeps n + 1 from
    // wrapping to 0.
    if (n == 0xffffffff)
        n = textLength - index;
    VCString result;
    if (!result.VByteArray::resize(n + 1))
        return VCString();
    const uint taken = vMin(n, textLength - index);
    std::memcpy(result.data(), data() + index, taken);
    std::memset(result.data() + taken, 0, n + 1 - taken);
    return result;
}

VCString VCString::lower() const
{
    // The bytes are changed in a separate copy, so this string and its sharers keep theirs.
    VCString result = copy();
    for (char& c : result)
        c = lowered(c);
    return result;
}

VCString VCString::upper() const
{
    VCString result = copy();
    for (char& c : result)
        c = char(std::toupper(uchar(c)));
    return result;
}

VCString VCString::trimWhiteSpace() const
{
    if (isEmpty())
        return copy();
    const char* bytes = data();
    uint end = length();
    if (!isWhite(bytes[0]) && !isWhite(bytes[end - 1]))
        return copy();
    uint start = 0;
    while (start < end && isWhite(bytes[start]))
        ++start;
    while (end > start && isWhite(bytes[end - 1]))
        --end;
    // The size passed on counts the terminator. A text of nothing but white space leaves start
    // equal to end and passes 1, which gives an empty string rather than an unbounded read.
    return VCString(bytes + start, end - start + 1);
}

VCString VCString::collapseWhiteSpace() const
{
    if (isEmpty())
        return copy();
    const char* bytes = data();
    const uint n = length();
    std::string words;
    words.reserve(n);
    for (uint i = 0; i < n;) {
        while (i < n && isWhite(bytes[i]))
            ++i;
        if (i == n)
            break;
        // The space goes in only before a second or later word, so none is left at either end: "
        // a  b " becomes "a b".
        if (!words.empty())
            words += ' ';
        while (i < n && !isWhite(bytes[i]))
            words += bytes[i++];
    }
    return VCString(words.c_str());
}

VCString& VCString::insert(uint index, const char* text)
{
    if (!text || !*text)
        return *this;
    // A text inside our own bytes would move under us while we resize.
    if (isInside(*this, text)) {
        const std::string copied = copyOfInside(*this, text);
        return insert(index, copied.c_str());
    }
    const VUInt64 added = std::strlen(text);
    const uint oldLength = length();
    if (index < oldLength) {
        // Added up in 64 bits, so that a sum too large for a uint is seen instead of wrapping.
        const VUInt64 newSize = VUInt64(oldLength) + added + 1;
        if (newSize > UINT_MAX || !VGArray::resize(uint(newSize)))
            return *this;
        detach();
        char* bytes = data();
        // The tail moves up first, or the new text would overwrite it. Inserting "XY" at 1 in
        // "abcd" moves "bcd" from 1 to 3, giving "aXYbcd".
        std::memmove(bytes + index + added, bytes + index, oldLength - index);
        bytes[newSize - 1] = 0;
        std::memcpy(bytes + index, text, added);
        return *this;
    }
    const VUInt64 newSize = VUInt64(index) + added + 1;
    if (newSize > UINT_MAX || !resize(uint(newSize)))
        return *this;
    char* bytes = data();
    // An index past the end is reached with spaces: "c" at 4 in "ab" gives "ab", two spaces and
    // "c". At the end itself nothing is filled.
    std::memset(bytes + oldLength, ' ', index - oldLength);
    std::memcpy(bytes + index, text, added + 1);
    return *this;
}

VCString& VCString::insert(uint index, char c)
{
    const char text[2] = {c, 0};
    return insert(index, text);
}

VCString& VCString::remove(uint index, uint n)
{
    const uint oldLength = length();
    // A range that reaches the end only cuts the text at index. The 64-bit sum lets a very large n
    // mean the whole rest.
    if (VUInt64(index) + n >= oldLength) {
        if (index < oldLength)
            resize(index + 1);
        return *this;
    }
    if (n == 0)
        return *this;
    detach();
    char* bytes = data();
    // Taking 2 bytes at 1 out of "abcdef" moves "def" down to 1; the resize to 5 then ends the
    // text as "adef".
    std::memmove(bytes + index, bytes + index + n, oldLength - index - n);
    resize(oldLength - n + 1);
    return *this;
}

VCString& VCString::replace(uint index, uint n, const char* text)
{
    // remove() shifts the bytes that the text points at, so the copy has to be made before it.
    if (isInside(*this, text)) {
        const std::string copied = copyOfInside(*this, text);
        remove(index, n);
        return insert(index, copied.c_str());
    }
    remove(index, n);
    return insert(index, text);
}

// Accepts a decimal number with an optional sign and white space around it, within the 32-bit
// signed range on every platform. Anything else gives 0 with ok set to false.
long VCString::toLong(bool* ok) const
{
    auto fail = [ok]() -> long {
        if (ok)
            *ok = false;
        return 0;
    };
    if (isNull())
        return fail();
    const char* bytes = data();
    const uint n = length();
    uint i = 0;
    while (i < n && isWhite(bytes[i]))
        ++i;
    bool negative = false;
    if (i < n && (bytes[i] == '-' || bytes[i] == '+')) {
        negative = bytes[i] == '-';
        ++i;
    }
    if (i >= n || !std::isdigit(uchar(bytes[i])))
        return fail();
    // The largest 32-bit value without its last digit. At exactly this value a further 7 is
    // accepted, and an 8 only after a minus: "-2147483648" passes, "2147483648" fails. Testing
    // before the multiplication keeps value from wrapping.
    constexpr VUInt32 Limit = 214748364;
    VUInt32 value = 0;
    while (i < n && std::isdigit(uchar(bytes[i]))) {
        const VUInt32 digit = VUInt32(bytes[i] - '0');
        if (value > Limit || (value == Limit && digit > (negative ? 8u : 7u)))
            return fail();
        value = value * 10 + digit;
        ++i;
    }
    while (i < n && isWhite(bytes[i]))
        ++i;
    if (i != n)
        return fail();
    if (ok)
        *ok = true;
    // 2147483648 does not fit a signed 32-bit type, so the sign is applied in 64 bits.
    return negative ? long(-VInt64(value)) : long(value);
}

// toLong() stays within 32 bits, so the narrowing loses nothing.
int VCString::toInt(bool* ok) const { return int(toLong(ok)); }

VCString& VCString::operator+=(const char* text)
{
    if (!text)
        return *this;
    if (isInside(*this, text)) {
        const std::string copied = copyOfInside(*this, text);
        return *this += copied.c_str();
    }
    const uint oldLength = length();
    const VUInt64 added = std::strlen(text);
    const VUInt64 newSize = VUInt64(oldLength) + added + 1;
    if (newSize > UINT_MAX || !resize(uint(newSize)))
        return *this;
    // The extra byte brings the text's own terminator along.
    std::memcpy(data() + oldLength, text, added + 1);
    return *this;
}

VCString& VCString::operator+=(char c)
{
    const uint oldLength = length();
    // Room is needed for the character and the terminator; the first test keeps the sum from
    // wrapping.
    if (oldLength >= UINT_MAX - 1 || !resize(oldLength + 2))
        return *this;
    data()[oldLength] = c;
    data()[oldLength + 1] = 0;
    return *this;
}

VCString VCString::copy() const
{
    VCString result;
    result.duplicate(*this);
    return result;
}

// Null equals only null, not an empty text.
bool operator==(const VCString& a, const char* b)
{
    if (!a.data() || !b)
        return !a.data() && !b;
    const uint length = a.length();
    return std::strlen(b) == length && std::memcmp(a.data(), b, length) == 0;
}

bool operator==(const char* a, const VCString& b) { return b == a; }

bool operator==(const VCString& a, const VCString& b)
{
    if (!a.data() || !b.data())
        return !a.data() && !b.data();
    const uint length = a.length();
    return b.length() == length && std::memcmp(a.data(), b.data(), length) == 0;
}

// Null sorts before every string that is not null. Otherwise bytes decide, then length, so "ab"
// comes before "abc".
bool operator<(const VCString& a, const VCString& b)
{
    if (!a.data() || !b.data())
        return a.data() && !b.data();
    const uint lengthA = a.length();
    const uint lengthB = b.length();
    const int order = std::memcmp(a.data(), b.data(), vMin(lengthA, lengthB));
    return order < 0 || (order == 0 && lengthA < lengthB);
}
