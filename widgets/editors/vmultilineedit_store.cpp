// The multi-line editor's row store: the rows' characters, 8-bit where they fit, packed into large pages.

#include "vmultilineedit_p.h"

#include <vglobal.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>

namespace {

// A page holds the characters of many rows; a row too long to share one gets a page of its own, with room to
// grow, so that typing into it changes it in place.
constexpr uint PageBytes = 64 * 1024;
constexpr uint OwnPageBytes = PageBytes / 8;
// Below this much dead text compaction is not worth a pass over the rows.
constexpr std::size_t MinWaste = 1024 * 1024;

// Four characters at a time: a text of 100,000 characters is looked through on every key typed into it.
bool fitsNarrow(const VChar* text, uint n)
{
    static_assert(sizeof(VChar) == 2);
    constexpr VUInt64 HighBytes = 0xff00ff00ff00ff00ull;
    uint i = 0;
    VUInt64 high = 0;
    for (; i + 4 <= n; i += 4) {
        VUInt64 four;
        std::memcpy(&four, text + i, sizeof(four));
        high |= four;
    }
    for (; i < n; ++i)
        high |= text[i].row() << 8;
    return (high & HighBytes) == 0;
}

// Copies \a from to \a to as 16-bit characters when \a wide, else as 8-bit ones (which they all fit).
void copyChars(uchar* to, bool wide, VEditChars from)
{
    const uint n = from.length();
    if (n == 0)
        return;
    if (wide) {
        if (from.isWide()) {
            std::memcpy(to, from.wide(), std::size_t(n) * sizeof(VChar));
        } else {
            auto* out = reinterpret_cast<VChar*>(to);
            const uchar* in = from.narrow();
            for (uint i = 0; i < n; ++i)
                out[i] = VChar(in[i]);
        }
    } else if (from.isWide()) {
        const VChar* in = from.wide();
        for (uint i = 0; i < n; ++i)
            to[i] = in[i].cell();
    } else {
        std::memcpy(to, from.narrow(), n);
    }
}

} // namespace

// ---- Characters in place ---------------------------------------------------------------------------

const uchar VEditChars::noChars = 0;

VEditChars VEditChars::mid(uint from, uint count) const
{
    if (isNull())
        return {};
    from = std::min(from, m_length);
    count = std::min(count, m_length - from);
    return m_wide ? VEditChars(wide() + from, count) : VEditChars(narrow() + from, count);
}

bool VEditChars::fitsNarrow() const { return !m_wide || ::fitsNarrow(wide(), m_length); }

VString VEditChars::toString() const
{
    if (m_length == 0)
        return VString("");
    if (m_wide)
        return VString(wide(), m_length);
    VString s;
    // Where memory runs out the string stays empty, and writableAt would give a place for one character only.
    s.setLength(m_length);
    if (s.length() != m_length)
        return VString("");
    VChar* out = s.writableAt(0);
    const uchar* in = narrow();
    for (uint i = 0; i < m_length; ++i)
        out[i] = VChar(in[i]);
    return s;
}

// ---- Characters put together -----------------------------------------------------------------------

void VEditJoined::clear()
{
    m_narrow.clear();
    m_wide.clear();
    m_isWide = false;
}

void VEditJoined::append(VEditChars chars)
{
    if (chars.isEmpty())
        return;
    if (!m_isWide && !chars.fitsNarrow()) {
        m_wide.reserve(m_narrow.size() + chars.length());
        for (const uchar c : m_narrow)
            m_wide.push_back(VChar(c));
        m_narrow.clear();
        m_isWide = true;
    }
    if (m_isWide) {
        const std::size_t at = m_wide.size();
        m_wide.resize(at + chars.length());
        copyChars(reinterpret_cast<uchar*>(m_wide.data() + at), true, chars);
    } else {
        const std::size_t at = m_narrow.size();
        m_narrow.resize(at + chars.length());
        copyChars(m_narrow.data() + at, false, chars);
    }
}

VEditChars VEditJoined::chars() const
{
    if (m_isWide)
        return VEditChars(m_wide.data(), uint(m_wide.size()));
    return VEditChars(m_narrow.data(), uint(m_narrow.size()));
}

void VEditJoined::trim()
{
    constexpr std::size_t Kept = 64 * 1024;
    if (m_narrow.capacity() > Kept)
        std::vector<uchar>().swap(m_narrow);
    if (m_wide.capacity() > Kept)
        std::vector<VChar>().swap(m_wide);
    clear();
}

// ---- The store -------------------------------------------------------------------------------------

VEditStore::VEditStore() = default;

VEditStore::~VEditStore() = default;

VEditChars VEditStore::chars(const VEditRow& r) const
{
    if (r.page == VEditRow::NoPage)
        return VEditChars::empty();
    const uchar* data = m_pages[r.page].data.get() + r.start;
    if (r.wide)
        return VEditChars(reinterpret_cast<const VChar*>(data), r.length);
    return VEditChars(data, r.length);
}

uint VEditStore::newPage(uint capacity, bool own, Room room)
{
    auto* data = new (std::nothrow) uchar[capacity];
    if (!data) {
        if (room == Room::Needed)
            velto_check_allocation(true, "widgets\\vmultilineedit", __LINE__);
        return VEditRow::NoPage;
    }
    uint index;
    if (!m_freePages.empty()) {
        index = m_freePages.back();
        m_freePages.pop_back();
    } else {
        index = uint(m_pages.size());
        m_pages.emplace_back();
    }
    Page& p = m_pages[index];
    p.data.reset(data);
    p.capacity = capacity;
    p.used = 0;
    p.live = 0;
    p.own = own;
    return index;
}

uchar* VEditStore::allocate(uint bytes, bool wide, uint* page, uint* start, Room room)
{
    uint index = VEditRow::NoPage;
    if (bytes > OwnPageBytes) {
        index = newPage(bytes + bytes / 8, true, room);
    } else {
        if (m_tail != VEditRow::NoPage) {
            const Page& t = m_pages[m_tail];
            const uint at = wide ? (t.used + 1) & ~1u : t.used;
            if (at + bytes <= t.capacity)
                index = m_tail;
        }
        if (index == VEditRow::NoPage) {
            index = newPage(PageBytes, false, room);
            if (index != VEditRow::NoPage)
                m_tail = index;
        }
    }
    if (index == VEditRow::NoPage)
        return nullptr;
    Page& p = m_pages[index];
    const uint at = wide ? (p.used + 1) & ~1u : p.used;
    m_used += at + bytes - p.used;
    p.used = at + bytes;
    p.live += bytes;
    m_live += bytes;
    *page = index;
    *start = at;
    return p.data.get() + at;
}

// \a bytes of \a page die; a page with nothing alive on it is given back, or started again when it is the tail.
void VEditStore::drop(uint page, uint bytes)
{
    Page& p = m_pages[page];
    p.live -= bytes;
    m_live -= bytes;
    if (p.live != 0)
        return;
    m_used -= p.used;
    p.used = 0;
    if (page == m_tail)
        return;
    p.data.reset();
    p.capacity = 0;
    m_freePages.push_back(page);
}

bool VEditStore::fitsInPlace(const VEditRow& r, bool wide, uint length) const
{
    if (r.page == VEditRow::NoPage || bool(r.wide) != wide)
        return false;
    const Page& p = m_pages[r.page];
    const uint bytes = wide ? 2 * length : length;
    const bool atEnd = p.used == r.start + r.bytes();
    return bytes <= r.bytes() || (atEnd && r.start + bytes <= p.capacity);
}

// Writes the row's new characters over its old ones, in the row's own width.
void VEditStore::writeInPlace(VEditRow& r, uint from, uint count, VEditChars with)
{
    Page& p = m_pages[r.page];
    const uint unit = r.wide ? 2 : 1;
    const uint oldBytes = r.bytes();
    const uint length = r.length - count + with.length();
    const uint bytes = length * unit;
    const bool atEnd = p.used == r.start + oldBytes;
    uchar* data = p.data.get() + r.start;
    std::memmove(data + (from + with.length()) * unit, data + (from + count) * unit,
                 std::size_t(r.length - from - count) * unit);
    copyChars(data + from * unit, r.wide, with);
    if (atEnd) {
        m_used = m_used - p.used + r.start + bytes;
        p.used = r.start + bytes;
    }
    p.live = p.live - oldBytes + bytes;
    m_live = m_live - oldBytes + bytes;
    r.length = length;
}

// Writes the row's new characters, \a before, \a with and \a after, somewhere else; false when there was no room.
bool VEditStore::moveRow(VEditRow& r, VEditChars before, VEditChars with, VEditChars after, bool wide, Room room)
{
    const uint length = before.length() + with.length() + after.length();
    const uint unit = wide ? 2 : 1;
    uint page = 0;
    uint start = 0;
    uchar* data = allocate(length * unit, wide, &page, &start, room);
    if (!data)
        return false;
    copyChars(data, wide, before);
    copyChars(data + before.length() * unit, wide, with);
    copyChars(data + (before.length() + with.length()) * unit, wide, after);
    if (r.page != VEditRow::NoPage)
        drop(r.page, r.bytes());
    r.page = page;
    r.start = start;
    r.length = length;
    r.wide = wide;
    return true;
}

bool VEditStore::replace(VEditRow& r, uint from, uint count, VEditChars with)
{
    const VEditChars old = chars(r);
    from = std::min(from, old.length());
    count = std::min(count, old.length() - from);
    const VEditChars before = old.mid(0, from);
    const VEditChars after = old.mid(from + count);
    const uint length = before.length() + with.length() + after.length();
    if (length > VEditRow::MaxLength) {
        velto_check_allocation(true, "widgets\\vmultilineedit", __LINE__);
        return false;
    }
    if (length == 0) {
        release(r);
        return true;
    }
    // A 16-bit row that loses its last wide character becomes an 8-bit one again.
    const bool wide = !with.fitsNarrow() || (r.wide && (!before.fitsNarrow() || !after.fitsNarrow()));
    if (fitsInPlace(r, wide, length)) {
        // A row that shrinks to a small part of a page of its own moves, so that the page can go; where there is
        // no room for it elsewhere, it stays.
        const bool strands = m_pages[r.page].own && length * (wide ? 2 : 1) < r.bytes() / 4;
        if (!strands || !moveRow(r, before, with, after, wide, Room::Wanted))
            writeInPlace(r, from, count, with);
        return true;
    }
    // Where there is no room for the 8-bit copy, the row stays 16-bit where it is: what gets shorter never needs
    // memory.
    if (r.wide && !wide && fitsInPlace(r, true, length)) {
        if (!moveRow(r, before, with, after, false, Room::Wanted))
            writeInPlace(r, from, count, with);
        return true;
    }
    return moveRow(r, before, with, after, wide, Room::Needed);
}

void VEditStore::cut(VEditRow& r, uint from, uint count)
{
    const bool done = replace(r, from, count, VEditChars());
    V_ASSERT(done);
}

bool VEditStore::assign(VEditRow& r, VEditChars text)
{
    const VEditChars own = chars(r);
    if (r.page != VEditRow::NoPage && !text.isEmpty() && text.isWide() == own.isWide()) {
        const auto* first = static_cast<const uchar*>(text.isWide() ? static_cast<const void*>(text.wide())
                                                                    : static_cast<const void*>(text.narrow()));
        const auto* ownFirst = static_cast<const uchar*>(own.isWide() ? static_cast<const void*>(own.wide())
                                                                      : static_cast<const void*>(own.narrow()));
        if (!std::less<>()(first, ownFirst) && std::less<>()(first, ownFirst + r.bytes())) {
            // A part of the row's own characters: what lies after it goes, then what lies before it. Neither
            // needs memory, so the row never ends up half cut.
            const uint at = uint(first - ownFirst) / (r.wide ? 2 : 1);
            cut(r, at + text.length(), r.length);
            cut(r, 0, at);
            return true;
        }
    }
    return replace(r, 0, r.length, text);
}

void VEditStore::release(VEditRow& r)
{
    if (r.page != VEditRow::NoPage)
        drop(r.page, r.bytes());
    r.page = VEditRow::NoPage;
    r.start = 0;
    r.length = 0;
    r.wide = 0;
}

bool VEditStore::wasteful() const { return m_used - m_live > std::max(m_live, MinWaste); }

void VEditStore::compact(std::vector<VEditRow>& rows)
{
    std::vector<Page> old;
    old.swap(m_pages);
    m_freePages.clear();
    m_tail = VEditRow::NoPage;
    m_live = 0;
    m_used = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        VEditRow& r = rows[i];
        if (r.page == VEditRow::NoPage)
            continue;
        uint page = 0;
        uint start = 0;
        // Compaction only saves memory: where there is none for it, the rows stay where they are.
        uchar* to = allocate(r.bytes(), r.wide, &page, &start, Room::Wanted);
        if (!to) {
            restorePages(rows, i, old);
            return;
        }
        std::memcpy(to, old[r.page].data.get() + r.start, r.bytes());
        r.page = page;
        r.start = start;
    }
}

// Compaction ran out of memory at row \a from: the rows from there on keep the old pages, which follow the new.
void VEditStore::restorePages(std::vector<VEditRow>& rows, std::size_t from, std::vector<Page>& old)
{
    const uint base = uint(m_pages.size());
    for (Page& p : old)
        m_pages.push_back(std::move(p));
    for (std::size_t i = from; i < rows.size(); ++i) {
        if (rows[i].page != VEditRow::NoPage)
            rows[i].page += base;
    }
    for (Page& p : m_pages)
        p.live = 0;
    for (const VEditRow& r : rows) {
        if (r.page != VEditRow::NoPage)
            m_pages[r.page].live += r.bytes();
    }
    m_live = 0;
    m_used = 0;
    for (uint i = 0; i < m_pages.size(); ++i) {
        Page& p = m_pages[i];
        if (p.data && p.live == 0 && i != m_tail) {
            p.data.reset();
            p.capacity = 0;
            p.used = 0;
        }
        if (!p.data)
            m_freePages.push_back(i);
        m_live += p.live;
        m_used += p.used;
    }
}
