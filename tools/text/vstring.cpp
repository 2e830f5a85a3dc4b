/*
 * Holds strings as handles to counted records, which carry a VChar buffer and a Latin-1 copy built
 * on demand. Copying a handle only raises the count; before a write, setLength keeps a sole-owned
 * buffer of suitable size or builds a fresh record. newRecord hands back a record already counted
 * once, and install puts it in the handle and drops the old one, so text is copied before install
 * can free its source. A failed allocation leaves the old content in place, and callers check for
 * that. Null strings share one static record without a buffer.
 */
#include "vstring_p.h"

#include <cstring>
#include <new>

namespace {

// Starts with two references so that releasing handles can never bring it to 0.
constinit VStringData sharedNullData = {2, nullptr, nullptr, 0, 0, 0};

// Absorbs writes through writableAt at an index that could not be held.
VChar droppedWrite;

} // namespace

// Constant initialization makes this usable by constructors of global objects in other files,
// whatever order they run in.
constinit const VString VString::null(&sharedNullData);

VStringData* VStringPrivate::sharedNull() { return &sharedNullData; }

void VStringPrivate::outOfMemory(int line) { velto_check_allocation(true, "tools\\vstring", line); }

// The length is taken on trust and must not exceed capacity. A capacity of 0 still gets a non-null
// buffer, which tells an empty string from a null one. The record starts with one reference, which
// belongs to the caller.
VStringData* VStringPrivate::newRecord(uint capacity, uint length, int line)
{
    if (capacity > MaxLength) {
        outOfMemory(line);
        return nullptr;
    }
    VChar* buffer = new (std::nothrow) VChar[capacity];
    VStringData* d = buffer ? new (std::nothrow) VStringData{1, buffer, nullptr, length, capacity, 0} : nullptr;
    if (!d) {
        // The buffer may exist when only the record failed; deleting a null pointer does nothing.
        delete[] buffer;
        outOfMemory(line);
        return nullptr;
    }
    return d;
}

void VStringPrivate::release(VStringData* d)
{
    // The decrement comes first so that the shared null record is counted down too; being static,
    // it must not reach delete.
    if (--d->count != 0 || d == &sharedNullData)
        return;
    delete[] d->unicode;
    delete[] d->ascii;
    delete d;
}

// Takes over a reference the caller holds on d, so an already shared record must be counted up
// before the call.
void VStringPrivate::install(VString& s, VStringData* d)
{
    VStringData* old = s.d;
    s.d = d;
    release(old);
}

// Doubles from 4, so 5 gives 8 and 9 gives 16. Callers check n against MaxLength first: for an n
// above 2^31 the doubling would wrap to 0 and never end.
uint VStringPrivate::grownCapacity(uint n)
{
    uint capacity = 4;
    while (capacity < n)
        capacity *= 2;
    return capacity;
}

bool VStringPrivate::canReuse(const VStringData* d, uint n)
{
    // A shared record is never reused, which also protects the shared null. A buffer less than a
    // quarter used is given up: with capacity 16, n = 4 stays but n = 3 moves to a buffer of 4.
    return d->count == 1 && n <= d->capacity && (VUInt64(n) * 4 >= d->capacity || d->capacity <= 4);
}

VString::VString() : d(&sharedNullData) { ++d->count; }

VString::VString(VChar c)
{
    d = VStringPrivate::newRecord(1, 1, __LINE__);
    if (!d) {
        d = &sharedNullData;
        ++d->count;
        return;
    }
    d->unicode[0] = c;
}

VString::VString(const char* latin1) : d(&sharedNullData)
{
    ++d->count;
    if (!latin1)
        return;
    const std::size_t n = std::strlen(latin1);
    if (n > VStringPrivate::MaxLength) {
        VStringPrivate::outOfMemory(__LINE__);
        return;
    }
    VStringData* fresh = VStringPrivate::newRecord(uint(n), uint(n), __LINE__);
    if (!fresh)
        return;
    // Going through uchar keeps bytes above 127 positive where char is signed: 0xE9 becomes 233,
    // not -23.
    for (std::size_t i = 0; i < n; ++i)
        fresh->unicode[i] = VChar(uchar(latin1[i]));
    VStringPrivate::install(*this, fresh);
}

VString::VString(const VChar* unicode, uint length) : d(&sharedNullData)
{
    ++d->count;
    if (!unicode && length == 0)
        return;
    // A null pointer with a length only reserves room: capacity is length, but the string's own
    // length is 0.
    VStringData* fresh = VStringPrivate::newRecord(length, unicode ? length : 0, __LINE__);
    if (!fresh)
        return;
    if (unicode)
        std::memcpy(static_cast<void*>(fresh->unicode), unicode, std::size_t(length) * sizeof(VChar));
    VStringPrivate::install(*this, fresh);
}

VString::VString(int size, bool) : d(&sharedNullData)
{
    ++d->count;
    if (size <= 0)
        return;
    if (VStringData* fresh = VStringPrivate::newRecord(uint(size), 0, __LINE__))
        VStringPrivate::install(*this, fresh);
}

VString::VString(const VString& other) : d(other.d) { ++d->count; }

VString::VString(VString&& other) noexcept : d(other.d)
{
    // The reference moves with the pointer, so its count stays; other needs a counted record again
    // for its destructor to release.
    other.d = &sharedNullData;
    ++sharedNullData.count;
}

VString::~VString() { VStringPrivate::release(d); }

VString& VString::operator=(const VString& other)
{
    // Counting up before releasing keeps the record alive on self-assignment, even with a single
    // owner.
    ++other.d->count;
    VStringPrivate::release(d);
    d = other.d;
    return *this;
}

VString& VString::operator=(VString&& other) noexcept
{
    if (this != &other) {
        VStringPrivate::release(d);
        d = other.d;
        other.d = &sharedNullData;
        ++sharedNullData.count;
    }
    return *this;
}

VString& VString::operator=(const char* latin1) { return setLatin1(latin1); }

VString& VString::operator=(VChar c) { return *this = VString(c); }

VString& VString::operator=(char c) { return *this = VString(VChar(c)); }

// Keeps the characters up to the shorter of the two lengths and leaves added ones for the caller
// to write. On failure nothing changes, so callers that grow a string compare length() with n
// before writing.
void VString::setLength(uint n)
{
    if (VStringPrivate::canReuse(d, n)) {
        d->length = n;
        d->latin1Stale = 1;
        return;
    }
    if (n > VStringPrivate::MaxLength) {
        VStringPrivate::outOfMemory(__LINE__);
        return;
    }
    VStringData* fresh = VStringPrivate::newRecord(VStringPrivate::grownCapacity(n), n, __LINE__);
    if (!fresh)
        return;
    if (d->unicode)
        std::memcpy(static_cast<void*>(fresh->unicode), d->unicode, std::size_t(vMin(d->length, n)) * sizeof(VChar));
    VStringPrivate::install(*this, fresh);
}

void VString::extendTo(uint i)
{
    if (i < d->length) {
        detach();
        return;
    }
    // i + 1 must be holdable; checking before adding keeps index -1 from wrapping to 0.
    if (i >= VStringPrivate::MaxLength) {
        VStringPrivate::outOfMemory(__LINE__);
        return;
    }
    const uint old = d->length;
    setLength(i + 1);
    if (d->length != i + 1)
        return;
    // Only the new positions are cleared: an old length of 2 with i = 5 fills 2 to 5.
    for (uint k = old; k <= i; ++k)
        d->unicode[k] = VChar::null;
}

VChar* VString::writableAt(uint i)
{
    if (d->count != 1 || i >= d->length)
        extendTo(i);
    // Still true when extendTo failed. The spare character is reset so that a value written to it
    // earlier is not read back.
    if (i >= d->length || d->count != 1) {
        droppedWrite = VChar::null;
        return &droppedWrite;
    }
    // The caller writes through the pointer after this returns, so the Latin-1 copy is marked
    // stale in advance.
    d->latin1Stale = 1;
    return d->unicode + i;
}

// Asking for the present length copies a shared record; a null string comes out empty but with a
// buffer.
void VString::detach() { setLength(d->length); }

void VString::truncate(uint n)
{
    if (n < d->length)
        setLength(n);
}

VString& VString::fill(VChar c, int n)
{
    if (n < 0)
        n = int(d->length);
    if (n == 0)
        return *this = "";
    VStringData* fresh = VStringPrivate::newRecord(uint(n), uint(n), __LINE__);
    if (!fresh)
        return *this;
    for (int i = 0; i < n; ++i)
        fresh->unicode[i] = c;
    VStringPrivate::install(*this, fresh);
    return *this;
}

VString& VString::setUnicode(const VChar* unicode, uint n)
{
    // Zero length makes the string null, whereas setLatin1 makes it empty. The shared record is
    // counted up because install takes over a reference.
    if (n == 0) {
        if (d != &sharedNullData) {
            ++sharedNullData.count;
            VStringPrivate::install(*this, &sharedNullData);
        }
        return *this;
    }
    // The source may lie inside this string's own buffer: copy from it before the old record goes.
    if (VStringPrivate::canReuse(d, n)) {
        d->length = n;
        d->latin1Stale = 1;
        if (unicode)
            std::memmove(static_cast<void*>(d->unicode), unicode, std::size_t(n) * sizeof(VChar));
        return *this;
    }
    if (n > VStringPrivate::MaxLength) {
        VStringPrivate::outOfMemory(__LINE__);
        return *this;
    }
    VStringData* fresh = VStringPrivate::newRecord(VStringPrivate::grownCapacity(n), n, __LINE__);
    if (!fresh)
        return *this;
    if (unicode)
        std::memcpy(static_cast<void*>(fresh->unicode), unicode, std::size_t(n) * sizeof(VChar));
    VStringPrivate::install(*this, fresh);
    return *this;
}

VString& VString::setLatin1(const char* latin1, int n)
{
    if (!latin1)
        return setUnicode(nullptr, 0);
    // A non-negative n is taken exactly, zero bytes included; a negative one means up to the
    // terminator.
    const std::size_t len = n < 0 ? std::strlen(latin1) : std::size_t(n);
    if (len == 0) {
        if (VStringData* fresh = VStringPrivate::newRecord(0, 0, __LINE__))
            VStringPrivate::install(*this, fresh);
        return *this;
    }
    if (len > VStringPrivate::MaxLength) {
        VStringPrivate::outOfMemory(__LINE__);
        return *this;
    }
    // The text may be this string's own Latin-1 copy, which lives as long as the old record.
    const uint count = uint(len);
    VStringData* target = d;
    if (VStringPrivate::canReuse(d, count)) {
        d->length = count;
        d->latin1Stale = 1;
    } else {
        target = VStringPrivate::newRecord(VStringPrivate::grownCapacity(count), count, __LINE__);
        if (!target)
            return *this;
    }
    for (uint i = 0; i < count; ++i)
        target->unicode[i] = VChar(uchar(latin1[i]));
    if (target != d)
        VStringPrivate::install(*this, target);
    return *this;
}

// The returned text belongs to the record and is shared by its handles; it lasts until it is
// rebuilt or the record is freed.
const char* VString::toLatin1() const
{
    if (!d->unicode)
        return nullptr;
    if (d->ascii && !d->latin1Stale)
        return d->ascii;
    delete[] d->ascii;
    // If this fails, ascii is left null and the next call tries again.
    d->ascii = new (std::nothrow) char[std::size_t(d->length) + 1];
    if (!d->ascii) {
        VStringPrivate::outOfMemory(__LINE__);
        return "";
    }
    for (uint i = 0; i < d->length; ++i)
        d->ascii[i] = d->unicode[i].toLatin1();
    d->ascii[d->length] = 0;
    d->latin1Stale = 0;
    return d->ascii;
}
