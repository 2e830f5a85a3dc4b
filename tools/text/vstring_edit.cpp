/*
 * Searches, compares, slices and edits strings on top of the shared records. Functions that return
 * a string either share the record of *this or write into a new one, while the in-place edits go
 * through setLength or detach to get a buffer of their own. Growth can fail and leave the length
 * as it was, so length() is compared with the wanted value before the new room is written. Source
 * text that lies in the string's own buffer is copied aside first, since resizing may free it.
 */
#include "vstring_p.h"

#include <cstring>

namespace {

// Compares n characters: 0 when all are equal, else the code difference at the first mismatch.
int compareRun(const VChar* a, const VChar* b, uint n, bool cs)
{
    // With n = 0 neither pointer is read, so null buffers are fine here.
    for (uint i = 0; i < n; ++i) {
        const int ca = cs ? a[i].code() : a[i].lower().code();
        const int cb = cs ? b[i].code() : b[i].lower().code();
        if (ca != cb)
            return ca - cb;
    }
    return 0;
}

bool sameChar(VChar a, VChar b, bool cs) { return cs ? a == b : a.lower() == b.lower(); }

// Whether p points into the buffer of d, so that resizing d could move or free it.
bool pointsInto(const VChar* p, const VStringData* d)
{
    // Tests against capacity, not length, because the whole allocation goes when the record is
    // replaced.
    return d->unicode && p >= d->unicode && p < d->unicode + d->capacity;
}

void copyChars(VChar* to, const VChar* from, uint n)
{
    // The ranges may overlap, as when insert and remove shift the tail within one buffer, so
    // memcpy would not do.
    std::memmove(static_cast<void*>(to), from, std::size_t(n) * sizeof(VChar));
}

} // namespace

int VString::find(VChar c, int index, bool cs) const
{
    const uint len = length();
    // A negative index turns into a huge unsigned value, so the loop does not run and the result
    // is -1.
    for (uint i = uint(index); i < len; ++i) {
        if (sameChar(d->unicode[i], c, cs))
            return int(i);
    }
    return -1;
}

int VString::find(char c, int index, bool cs) const { return find(VChar(c), index, cs); }

int VString::find(const VString& s, int index, bool cs) const
{
    const uint len = length();
    const uint slen = s.length();
    // Also catches a negative index. It comes before the test for an empty s, so nothing, not even
    // empty text, is found in an empty string.
    if (uint(index) >= len)
        return -1;
    if (slen == 0)
        return index;
    // The sum is widened so that it cannot wrap. With length 5 and slen 2 the last place tried is
    // 3.
    for (uint i = uint(index); VUInt64(i) + slen <= len; ++i) {
        if (compareRun(d->unicode + i, s.d->unicode, slen, cs) == 0)
            return int(i);
    }
    return -1;
}

int VString::findRev(const VString& s, int index, bool cs) const
{
    const uint len = length();
    const uint slen = s.length();
    if (slen == 0)
        return index;
    // Signed and 64 bits wide, so an s longer than this string gives a negative start and the loop
    // is skipped.
    VInt64 start;
    if (index < 0)
        start = VInt64(len) - slen;
    else if (uint(index) > len)
        return -1;
    else
        start = vMin(VInt64(index), VInt64(len) - slen);
    for (; start >= 0; --start) {
        if (compareRun(d->unicode + start, s.d->unicode, slen, cs) == 0)
            return int(start);
    }
    return -1;
}

int VString::findRev(VChar c, int index, bool cs) const { return findRev(VString(c), index, cs); }

int VString::findRev(char c, int index, bool cs) const { return findRev(VString(VChar(c)), index, cs); }

int VString::count(VChar c, bool cs) const
{
    int n = 0;
    for (uint i = 0; i < length(); ++i) {
        if (sameChar(d->unicode[i], c, cs))
            ++n;
    }
    return n;
}

int VString::count(char c, bool cs) const { return count(VChar(c), cs); }

// Matches may overlap, as the scan moves on by one character after a hit: "aa" occurs twice in
// "aaa".
int VString::count(const VString& s, bool cs) const
{
    if (isNull())
        return 0;
    const uint len = length();
    const uint slen = s.length();
    if (slen == 0)
        return int(len);
    int n = 0;
    for (uint i = 0; VUInt64(i) + slen <= len; ++i) {
        if (compareRun(d->unicode + i, s.d->unicode, slen, cs) == 0)
            ++n;
    }
    return n;
}

int VString::count(const char* latin1, bool cs) const { return count(VString(latin1), cs); }

int VString::compare(const VString& other) const
{
    // Equal pointers cover two null strings as well as handles that share a record.
    if (d->unicode == other.d->unicode)
        return 0;
    // Null sorts after everything; labels and map order rely on it.
    if (isNull())
        return 1;
    if (other.isNull())
        return -1;
    const uint common = vMin(length(), other.length());
    if (const int diff = compareRun(d->unicode, other.d->unicode, common, true))
        return diff;
    // When one string is a prefix of the other the shorter sorts first: "ab" against "abcd" gives
    // -2.
    return int(VInt64(length()) - VInt64(other.length()));
}

bool operator==(const VString& a, const VString& b)
{
    // A null string and an empty one are unequal here, in line with compare, which gives them
    // different places.
    if (a.length() != b.length() || a.isNull() != b.isNull())
        return false;
    return a.length() == 0 || std::memcmp(a.unicode(), b.unicode(), std::size_t(a.length()) * sizeof(VChar)) == 0;
}

bool operator==(const VString& a, const char* b)
{
    // A null pointer equals only a null string.
    if (!b || a.isNull())
        return !b && a.isNull();
    const std::size_t n = std::strlen(b);
    if (n != a.length())
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (a.unicode()[i] != VChar(uchar(b[i])))
            return false;
    }
    return true;
}

// An empty string yields a null one, and an n beyond the length shares the record instead of
// copying.
VString VString::left(uint n) const
{
    if (isEmpty())
        return VString();
    if (n == 0)
        return VString("");
    if (n > length())
        return *this;
    return VString(d->unicode, n);
}

VString VString::right(uint n) const
{
    if (isEmpty())
        return VString();
    if (n == 0)
        return VString("");
    // Clamping keeps the start inside the buffer: length 5 and n = 2 start at 3, while n = 9
    // becomes 5 and starts at 0.
    n = vMin(n, length());
    return VString(d->unicode + length() - n, n);
}

VString VString::mid(uint index, uint n) const
{
    if (isEmpty() || index >= length())
        return VString();
    if (n == 0)
        return VString("");
    // The subtraction cannot wrap because index is below length() here, so a huge n simply means
    // up to the end.
    n = vMin(n, length() - index);
    if (index == 0 && n == length())
        return *this;
    return VString(d->unicode + index, n);
}

VString VString::leftJustify(uint width, VChar fill, bool truncate) const
{
    return justified(width, fill, truncate, false);
}

VString VString::rightJustify(uint width, VChar fill, bool truncate) const
{
    return justified(width, fill, truncate, true);
}

VString VString::justified(uint width, VChar fill, bool truncate, bool fillBefore) const
{
    const uint len = length();
    if (width <= len)
        return truncate ? left(width) : *this;
    VString result;
    result.setLength(width);
    // If the room could not be had, the text comes back unpadded.
    if (result.length() != width)
        return *this;
    const uint pad = width - len;
    // With length 3 and width 5, pad is 2: filling before puts the text at 2 and the filler at 0,
    // filling after puts them at 0 and 3.
    VChar* text = result.d->unicode + (fillBefore ? pad : 0);
    VChar* filler = result.d->unicode + (fillBefore ? 0 : len);
    if (len)
        copyChars(text, d->unicode, len);
    for (uint i = 0; i < pad; ++i)
        filler[i] = fill;
    return result;
}

VString VString::lower() const { return mapped(&VChar::lower); }

VString VString::upper() const { return mapped(&VChar::upper); }

VString VString::mapped(VChar (VChar::*map)() const) const
{
    if (isEmpty())
        return *this;
    // This constructor copies the characters, so the loop can write without touching *this. If it
    // fails the result has length 0 and the loop does nothing.
    VString result(d->unicode, length());
    for (uint i = 0; i < result.length(); ++i)
        result.d->unicode[i] = (result.d->unicode[i].*map)();
    return result;
}

VString VString::trimWhiteSpace() const
{
    if (isEmpty())
        return *this;
    const VChar* s = d->unicode;
    uint end = length() - 1;
    if (!s[0].isSpace() && !s[end].isSpace())
        return *this;
    uint start = 0;
    while (start < length() && s[start].isSpace())
        ++start;
    if (start == length())
        return VString("");
    // Needs no bound: s[start] is known not to be a space and stops the loop.
    while (s[end].isSpace())
        --end;
    return VString(s + start, end - start + 1);
}

VString VString::collapseWhiteSpace() const
{
    if (isEmpty())
        return *this;
    const uint len = length();
    // Reserves len characters with length 0; setLength then only raises the length in that same
    // buffer, and nothing is copied.
    VString result(nullptr, len);
    result.setLength(len);
    if (result.length() != len)
        return *this;
    const VChar* from = d->unicode;
    VChar* to = result.d->unicode;
    uint i = 0;
    uint written = 0;
    for (;;) {
        while (i < len && from[i].isSpace())
            ++i;
        while (i < len && !from[i].isSpace())
            to[written++] = from[i++];
        if (i >= len)
            break;
        // Stands for the whitespace at from[i], which the next round skips, so the output never
        // outgrows len. Leading whitespace adds nothing, as it is skipped before the first word.
        to[written++] = VChar(' ');
    }
    // Text that ends in whitespace leaves one space too many: "  a  b " has become "a b " by now.
    if (written > 0 && to[written - 1] == ' ')
        --written;
    result.truncate(written);
    return result;
}

VString& VString::insert(uint index, const VChar* s, uint n)
{
    if (n == 0)
        return *this;
    const uint old = length();
    // An index past the end counts as length. With old = 3, index = 5 and n = 2 the total is 7,
    // and positions 3 and 4 become spaces.
    const VUInt64 total = VUInt64(vMax(old, index)) + n;
    if (total > VStringPrivate::MaxLength) {
        VStringPrivate::outOfMemory(__LINE__);
        return *this;
    }
    // Characters from this string's own buffer would move or vanish while it grows.
    VString keep;
    if (pointsInto(s, d)) {
        keep = VString(s, n);
        if (keep.length() != n)
            return *this;
        s = keep.d->unicode;
    }
    setLength(uint(total));
    if (length() != total)
        return *this;
    VChar* buffer = d->unicode;
    if (index < old) {
        // The tail has to move up before s is written over its old place.
        copyChars(buffer + index + n, buffer + index, old - index);
    } else {
        for (uint i = old; i < index; ++i)
            buffer[i] = VChar(' ');
    }
    copyChars(buffer + index, s, n);
    return *this;
}

VString& VString::insert(uint index, const VString& s) { return insert(index, s.unicode(), s.length()); }

VString& VString::insert(uint index, VChar c) { return insert(index, &c, 1); }

VString& VString::insert(uint index, char c)
{
    const VChar ch(c);
    return insert(index, &ch, 1);
}

VString& VString::remove(uint index, uint n)
{
    const uint len = length();
    if (index >= len || n == 0)
        return *this;
    // Comparing with len - index avoids the sum index + n, which could wrap for a huge n.
    if (n >= len - index) {
        truncate(index);
        return *this;
    }
    detach();
    if (length() != len)
        return *this;
    // The tail moves down before the length shrinks, since setLength may switch to a smaller
    // buffer and copy only what lies below the new length. Removing 2 at index 1 from "abcdef"
    // moves "def" to 1 and leaves "adef".
    copyChars(d->unicode + index, d->unicode + index + n, len - index - n);
    setLength(len - n);
    return *this;
}

VString& VString::replace(uint index, uint n, const VChar* s, uint slen)
{
    VString keep;
    // Copied aside here because remove below may overwrite or free the source before insert reads
    // it.
    if (slen && pointsInto(s, d)) {
        keep = VString(s, slen);
        if (keep.length() != slen)
            return *this;
        s = keep.d->unicode;
    }
    if (slen == n && VUInt64(index) + n <= length()) {
        detach();
        if (n)
            copyChars(d->unicode + index, s, n);
        return *this;
    }
    // An index past the end makes remove do nothing, and insert then pads the gap with spaces.
    remove(index, n);
    return insert(index, s, slen);
}

VString& VString::replace(uint index, uint n, const VString& s) { return replace(index, n, s.unicode(), s.length()); }

VString& VString::operator+=(const VString& other)
{
    // Read before growing: when other is this string, its length changes with setLength.
    const uint olen = other.length();
    if (olen == 0) {
        // Appending an empty string that is not null turns a null string into an empty one, by
        // sharing its record.
        if (isNull() && !other.isNull())
            *this = other;
        return *this;
    }
    const uint old = length();
    if (VUInt64(old) + olen > VStringPrivate::MaxLength) {
        VStringPrivate::outOfMemory(__LINE__);
        return *this;
    }
    // When other is this string, its first characters survive the growth at the same indexes.
    setLength(old + olen);
    if (length() != old + olen)
        return *this;
    copyChars(d->unicode + old, other.d->unicode, olen);
    return *this;
}

VString& VString::operator+=(VChar c)
{
    const uint old = length();
    // Capacities double, so most appends stay in place; the fifth character, for instance, moves a
    // buffer of 4 to one of 8. If growth fails, the character is dropped.
    setLength(old + 1);
    if (length() == old + 1)
        d->unicode[old] = c;
    return *this;
}

VString& VString::operator+=(char c) { return *this += VChar(c); }

VString operator+(const VString& a, const VString& b)
{
    // The copy shares a's record, so the append has to build a new one and a stays unchanged.
    VString result(a);
    result += b;
    return result;
}

VString operator+(const VString& a, const char* b)
{
    VString result(a);
    result += VString(b);
    return result;
}

VString operator+(const char* a, const VString& b)
{
    VString result(a);
    result += b;
    return result;
}

VString operator+(const VString& a, VChar b)
{
    VString result(a);
    result += b;
    return result;
}

VString operator+(VChar a, const VString& b)
{
    VString result(a);
    result += b;
    return result;
}
