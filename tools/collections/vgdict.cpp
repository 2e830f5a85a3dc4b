/*
 * Hash dictionaries with chained entries, for one of four kinds of key chosen at construction. The
 * typed calls wrap their key in a Key and hand it to look(), removeKey() or takeKey(), which hash
 * it, walk one chain and compare. New entries go to the head of a chain, so the latest of several
 * equal keys is the one found. Iterators register with their dictionary, which moves them off an
 * entry before it goes and cuts them loose when it is destroyed itself.
 */
#include <vcstring.h>
#include <vgdict.h>
#include <vstring.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>

namespace {

constexpr const char* SourceName = "tools\\vgdict";

// The ELF hash step over one byte value (which may be negative for sign-extended 8-bit keys).
uint hashStep(uint h, int value)
{
    // Each step shifts by four bits and folds the top four back in, so the result stays within 28
    // bits. "ab" gives 0x61, then 0x610 + 0x62 = 0x672, or 1650, which falls into bucket 1 of 17.
    h = (h << 4) + uint(value);
    const uint g = h & 0xF0000000u;
    if (g != 0)
        h ^= g >> 24;
    return h & ~g;
}

uint positive(uint h)
{
    const int value = int(h);
    return uint(value < 0 ? -value : value);
}

bool sameStringKey(const VString& a, const VString& b, bool caseSensitive)
{
    // A null key matches only a null key, not an empty one.
    if (a.isNull() != b.isNull() || a.length() != b.length())
        return false;
    for (uint i = 0; i < a.length(); ++i) {
        const VChar ca = caseSensitive ? a.at(i) : a.at(i).lower();
        const VChar cb = caseSensitive ? b.at(i) : b.at(i).lower();
        if (ca != cb)
            return false;
    }
    return true;
}

} // namespace

// A key on its way through a call. Only the field for the dictionary's kind is read; it borrows
// the caller's string or text and owns nothing.
struct VGDict::Key {
    const VString* string = nullptr;
    const char* ascii = nullptr;
    IntKeyType integer = 0;
    void* pointer = nullptr;
};

// One link of a chain. It owns the string, and the ascii text only when the dictionary copies its
// keys; the fields of the other kinds stay null or 0.
struct VGDict::Entry {
    Item item;
    Entry* next;
    VString* string; // own copy, for VString keys
    const char* ascii;
    IntKeyType integer;
    void* pointer;
};

// At least one bucket is needed, since the hash is taken modulo their number. Case matters only
// for the two text kinds, and copying only for AsciiKey.
VGDict::VGDict(uint size, KeyKind kind, bool caseSensitive, bool copyKeys)
    : m_buckets(size == 0 ? 1 : size, nullptr)
    , m_kind(kind)
    , m_caseSensitive((kind == StringKey || kind == AsciiKey) && caseSensitive)
    , m_copyKeys(kind == AsciiKey && copyKeys)
{}

VGDict::VGDict(const VGDict& other)
    : VCollection(other)
    , m_buckets(other.m_buckets.size(), nullptr)
    , m_kind(other.m_kind)
    , m_caseSensitive(other.m_caseSensitive)
    , m_copyKeys(other.m_copyKeys)
{
    copyEntries(other);
}

VGDict::~VGDict()
{
    // Runs while the object is still a VGDict, so a deleteItem override in a subclass is out of
    // reach by now; such a class has to clear in its own destructor.
    clear();
    // Iterators may outlive the dictionary. With a null m_dict they warn or return null instead of
    // using it.
    for (VGDictIterator* it : m_iterators) {
        it->m_dict = nullptr;
        it->m_entry = nullptr;
    }
}

// Takes over the entries but keeps this dictionary's bucket count, kind and case rule. Both must
// hold the same kind of key, as look() reads the field of its own kind.
VGDict& VGDict::operator=(const VGDict& other)
{
    if (&other == this)
        return *this;
    clear();
    copyEntries(other);
    return *this;
}

void VGDict::copyEntries(const VGDict& other)
{
    // Every insertion goes to the head of its chain, so entering the other's entries last first keeps
    // entries under equal keys in their order: the one found stays the one found.
    std::vector<const Entry*> entries;
    entries.reserve(other.m_count);
    for (const Entry* head : other.m_buckets) {
        for (const Entry* e = head; e; e = e->next)
            entries.push_back(e);
    }
    // A chain A, B is collected as A, B and entered as B, then A, which puts A at the head again.
    for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
        const Entry& entry = **e;
        Key key;
        key.string = entry.string;
        key.ascii = entry.ascii;
        key.integer = entry.integer;
        key.pointer = entry.pointer;
        look(key, entry.item, Insert);
    }
}

// Must fold case just as matches() does: keys that compare equal have to land in the same bucket,
// or they would not be found. A null text key brings a warning and bucket 0.
uint VGDict::bucketOf(const Key& key) const
{
    uint h = 0;
    switch (m_kind) {
    case StringKey:
        if (key.string->isNull())
            vWarning("VGDict::hashStringKey: Invalid null key");
        for (uint i = 0; i < key.string->length(); ++i) {
            const VChar c = m_caseSensitive ? key.string->at(i) : key.string->at(i).lower();
            h = hashStep(h, c.cell());
        }
        h = positive(h);
        break;
    case AsciiKey:
        if (!key.ascii) {
            vWarning("VGDict::hashAsciiKey: Invalid null key");
            break;
        }
        // Bytes are sign-extended here, as they always have been: the bucket order depends on it.
        for (const char* p = key.ascii; *p; ++p) {
            const uchar byte = uchar(*p);
            const uchar folded = m_caseSensitive ? byte : uchar(std::tolower(byte));
            h = hashStep(h, int(static_cast<signed char>(folded)));
        }
        h = positive(h);
        break;
    case IntKey:
        h = uint(key.integer);
        break;
    case PtrKey:
        // On 64-bit platforms only the low half of the address counts here; matches() compares the
        // whole pointer.
        h = uint(reinterpret_cast<std::uintptr_t>(key.pointer));
        break;
    }
    return h % uint(m_buckets.size());
}

bool VGDict::matches(const Entry& entry, const Key& key) const
{
    switch (m_kind) {
    case StringKey:
        return sameStringKey(*entry.string, *key.string, m_caseSensitive);
    case AsciiKey:
        // strcmp cannot take null, and vstricmp would call null equal to any text.
        if (!entry.ascii || !key.ascii)
            return entry.ascii == key.ascii;
        return m_caseSensitive ? std::strcmp(entry.ascii, key.ascii) == 0 : vstricmp(entry.ascii, key.ascii) == 0;
    case IntKey:
        return entry.integer == key.integer;
    case PtrKey:
        return entry.pointer == key.pointer;
    }
    return false;
}

// A null item accepts the first entry under the key; otherwise the item must match too, which
// singles out one of several equal keys. link receives the address of the pointer that leads to
// the entry, either the bucket head or the previous entry's next, so unlinking is one assignment.
// A known bucket spares a second hash.
VGDict::Entry* VGDict::findEntry(const Key& key, Item item, Entry*** link, uint bucket) const
{
    Entry** at = const_cast<Entry**>(&m_buckets[bucket == NoBucket ? bucketOf(key) : bucket]);
    for (; *at; at = &(*at)->next) {
        if (matches(**at, key) && (!item || (*at)->item == item)) {
            if (link)
                *link = at;
            return *at;
        }
    }
    return nullptr;
}

void VGDict::warnNullItem() const
{
    // Indexed by m_kind, so the names must stay in the order of the KeyKind values.
    static const char* const names[] = {"VDict", "VAsciiDict", "VIntDict", "VPtrDict"};
    vWarning("%s: Cannot insert null item", names[m_kind]);
}

// Find ignores the item. Insert adds an entry even when the key exists, while Replace first drops
// the one that a search would find. Null from an insertion means that memory ran out, or that the
// stored item is itself null.
VCollection::Item VGDict::look(const Key& key, Item item, LookUp op)
{
    if (op == Find) {
        const Entry* entry = findEntry(key, nullptr, nullptr);
        return entry ? entry->item : nullptr;
    }
    if (!item)
        warnNullItem();
    // The new entry, with its copy of the key, is made before an old one goes: the key may be the old
    // entry's own.
    Entry* entry = new (std::nothrow) Entry{newItem(item), nullptr, nullptr, nullptr, 0, nullptr};
    velto_check_allocation(entry == nullptr, SourceName, __LINE__);
    if (!entry)
        return nullptr;
    switch (m_kind) {
    case StringKey:
        entry->string = new (std::nothrow) VString(*key.string);
        velto_check_allocation(entry->string == nullptr, SourceName, __LINE__);
        if (!entry->string) {
            delete entry;
            return nullptr;
        }
        break;
    case AsciiKey:
        // Without copying, the entry keeps the caller's pointer, so that text must stay alive and
        // unchanged as long as the entry does.
        entry->ascii = m_copyKeys ? vstrdup(key.ascii) : key.ascii;
        break;
    case IntKey:
        entry->integer = key.integer;
        break;
    case PtrKey:
        entry->pointer = key.pointer;
        break;
    }
    // From here on the entry's own key is used, as the caller's may be freed along with the old
    // entry.
    Key ownKey;
    ownKey.string = entry->string;
    ownKey.ascii = entry->ascii;
    ownKey.integer = entry->integer;
    ownKey.pointer = entry->pointer;
    const uint bucket = bucketOf(ownKey);
    if (op == Replace && m_buckets[bucket]) {
        Entry** link = nullptr;
        if (Entry* old = findEntry(ownKey, nullptr, &link, bucket)) {
            unlinkEntry(old, link);
            // Storing the same item again must not dispose of it.
            freeEntry(old, old->item != entry->item);
        }
    }
    entry->next = m_buckets[bucket];
    m_buckets[bucket] = entry;
    ++m_count;
    return entry->item;
}

void VGDict::unlinkEntry(Entry* entry, Entry** link)
{
    // Iterators step on while the entry is still linked, because the step reads its next pointer.
    for (VGDictIterator* it : m_iterators) {
        if (it->m_entry == entry)
            ++*it;
    }
    *link = entry->next;
    --m_count;
}

void VGDict::freeEntry(Entry* entry, bool dispose)
{
    // Matches the new[] in vstrdup(); keys that were not copied belong to the caller.
    if (m_copyKeys)
        delete[] entry->ascii;
    if (dispose)
        deleteItem(entry->item);
    delete entry->string;
    delete entry;
}

// A non-null item removes that very entry, as VGCache needs when several entries share a key.
bool VGDict::removeKey(const Key& key, Item item)
{
    if (m_count == 0)
        return false;
    Entry** link = nullptr;
    Entry* entry = findEntry(key, item, &link);
    if (!entry)
        return false;
    unlinkEntry(entry, link);
    freeEntry(entry, true);
    return true;
}

VCollection::Item VGDict::takeKey(const Key& key)
{
    if (m_count == 0)
        return nullptr;
    Entry** link = nullptr;
    Entry* entry = findEntry(key, nullptr, &link);
    if (!entry)
        return nullptr;
    Item item = entry->item;
    unlinkEntry(entry, link);
    // The item is not disposed of: it passes to the caller.
    freeEntry(entry, false);
    return item;
}

void VGDict::clear()
{
    if (m_count == 0)
        return;
    // Zeroed before any item is deleted, so that a clear, remove or take called from deleteItem
    // returns at once.
    m_count = 0;
    for (Entry*& head : m_buckets) {
        Entry* entry = head;
        // The chain is taken off its bucket before its entries are freed, so a look-up made
        // meanwhile does not walk into them.
        head = nullptr;
        while (entry) {
            Entry* following = entry->next;
            freeEntry(entry, true);
            entry = following;
        }
    }
    for (VGDictIterator* it : m_iterators)
        it->m_entry = nullptr;
}

VCollection::Item VGDict::lookString(const VString& key, Item item, LookUp op)
{
    Key k;
    k.string = &key;
    return look(k, item, op);
}

VCollection::Item VGDict::lookAscii(const char* key, Item item, LookUp op)
{
    Key k;
    k.ascii = key;
    return look(k, item, op);
}

VCollection::Item VGDict::lookInt(IntKeyType key, Item item, LookUp op)
{
    Key k;
    k.integer = key;
    return look(k, item, op);
}

VCollection::Item VGDict::lookPtr(void* key, Item item, LookUp op)
{
    Key k;
    k.pointer = key;
    return look(k, item, op);
}

bool VGDict::removeString(const VString& key, Item item)
{
    Key k;
    k.string = &key;
    return removeKey(k, item);
}

bool VGDict::removeAscii(const char* key, Item item)
{
    Key k;
    k.ascii = key;
    return removeKey(k, item);
}

bool VGDict::removeInt(IntKeyType key, Item item)
{
    Key k;
    k.integer = key;
    return removeKey(k, item);
}

bool VGDict::removePtr(void* key, Item item)
{
    Key k;
    k.pointer = key;
    return removeKey(k, item);
}

VCollection::Item VGDict::takeString(const VString& key)
{
    Key k;
    k.string = &key;
    return takeKey(k);
}

VCollection::Item VGDict::takeAscii(const char* key)
{
    Key k;
    k.ascii = key;
    return takeKey(k);
}

VCollection::Item VGDict::takeInt(IntKeyType key)
{
    Key k;
    k.integer = key;
    return takeKey(k);
}

VCollection::Item VGDict::takePtr(void* key)
{
    Key k;
    k.pointer = key;
    return takeKey(k);
}

// By default nothing is read and the item is null; write() likewise leaves the stream as it is.
VDataStream& VGDict::read(VDataStream& stream, Item& item)
{
    item = nullptr;
    return stream;
}

VDataStream& VGDict::write(VDataStream& stream, Item) const { return stream; }

// ---- VGDictIterator ---------------------------------------------------------------------------------

VGDictIterator::VGDictIterator(const VGDict& dict)
{
    // Registering changes the dictionary's list of iterators, hence the cast.
    attach(const_cast<VGDict*>(&dict));
    toFirst();
}

// The copy registers on its own account and stands at the same entry, so a removal moves both.
VGDictIterator::VGDictIterator(const VGDictIterator& other)
{
    attach(other.m_dict);
    m_entry = other.m_entry;
    m_bucket = other.m_bucket;
}

VGDictIterator& VGDictIterator::operator=(const VGDictIterator& other)
{
    if (&other == this)
        return *this;
    // Leaves the old dictionary's list first; otherwise that dictionary would go on moving an
    // iterator that belongs to another.
    detach();
    attach(other.m_dict);
    m_entry = other.m_entry;
    m_bucket = other.m_bucket;
    return *this;
}

VGDictIterator::~VGDictIterator() { detach(); }

void VGDictIterator::attach(VGDict* dict)
{
    m_dict = dict;
    if (m_dict)
        m_dict->m_iterators.push_back(this);
}

void VGDictIterator::detach()
{
    if (!m_dict)
        return;
    auto& registered = m_dict->m_iterators;
    // attach() has put this iterator in the list, so the search finds it; erasing at end() would
    // not be allowed.
    registered.erase(std::find(registered.begin(), registered.end(), this));
    m_dict = nullptr;
}

VCollection::Item VGDictIterator::toFirst()
{
    if (!m_dict) {
        vWarning("VGDictIterator::toFirst: Dictionary has been deleted");
        return nullptr;
    }
    m_entry = nullptr;
    // m_bucket stays at the bucket of the entry found, from where operator++ goes on.
    for (m_bucket = 0; m_bucket < m_dict->size(); ++m_bucket) {
        if (m_dict->m_buckets[m_bucket]) {
            m_entry = m_dict->m_buckets[m_bucket];
            return m_entry->item;
        }
    }
    return nullptr;
}

VCollection::Item VGDictIterator::current() const { return m_entry ? m_entry->item : nullptr; }

VCollection::Item VGDictIterator::operator++()
{
    if (!m_dict) {
        vWarning("VGDictIterator::operator++: Dictionary has been deleted");
        return nullptr;
    }
    // Past the end the iterator stays there, and only toFirst() starts it again.
    if (!m_entry)
        return nullptr;
    m_entry = m_entry->next;
    // The rest of the chain comes first, then the next bucket that is not empty. Entries thus come
    // in bucket order, not in order of insertion.
    while (!m_entry && ++m_bucket < m_dict->size())
        m_entry = m_dict->m_buckets[m_bucket];
    return m_entry ? m_entry->item : nullptr;
}

// A dictionary of another kind has no string in its entries, so the pointer is tested as well as
// the entry.
VString VGDictIterator::currentKeyString() const { return m_entry && m_entry->string ? *m_entry->string : VString(); }

const char* VGDictIterator::currentKeyAscii() const { return m_entry ? m_entry->ascii : nullptr; }

// 0 is also what a finished iterator returns, so current() has to tell whether there is an entry.
VGDict::IntKeyType VGDictIterator::currentKeyInt() const { return m_entry ? m_entry->integer : 0; }

void* VGDictIterator::currentKeyPtr() const { return m_entry ? m_entry->pointer : nullptr; }
