/*
 * A cache with a cost limit, kept as a recency list and a dictionary that point at the same entry
 * records. Insertions and referenced finds put an entry at the front of the list, and
 * makeRoomFor() evicts from the back. The list owns the records, so an entry leaves the dictionary
 * before its node is removed. evict() leaves m_totalCost alone; its callers correct it.
 */
#include <vgcache.h>
#include <vglist.h>
#include <vstring.h>

#include <climits>
#include <new>

namespace {

constexpr const char* SourceName = "tools\\vgcache";
constexpr int AnyPriority = SHRT_MAX;

} // namespace

struct VGCache::Entry {
    short priority;
    short skipPriority;
    int cost;
    VString key;
    Item item;
    VLNode* node;
};

namespace {

// The recency list owns its entry records: removing a node frees the record.
class RecencyList : public VGList {
public:
    // Clearing must happen here: in the base destructor, deleteItem would no longer reach the
    // override below.
    ~RecencyList() override { clear(); }

protected:
    void deleteItem(Item item) override { delete static_cast<VGCache::Entry*>(item); }
};

} // namespace

// Insertion and look-up take VString keys, so that is the one kind of key a cache can hold.
VGCache::VGCache(int maxCost, uint size, VGDict::KeyKind kind, bool caseSensitive, bool)
    : m_recency(new RecencyList)
    , m_index(new VGDict(size, VGDict::StringKey, caseSensitive, false))
    , m_maxCost(maxCost)
{
    V_ASSERT(kind == VGDict::StringKey);
}

VGCache::~VGCache()
{
    clear();
    delete m_index;
    delete m_recency;
}

uint VGCache::count() const { return m_index->count(); }

void VGCache::evict(Entry* entry)
{
    // The key and the node are read from the record, which removeNode() frees, so this order
    // matters and the item is saved first.
    m_index->removeString(entry->key, entry);
    Item item = entry->item;
    entry->item = nullptr;
    m_recency->removeNode(entry->node);
    deleteItem(item);
}

void VGCache::clear()
{
    while (m_recency->first())
        evict(static_cast<Entry*>(m_recency->current()));
    m_totalCost = 0;
}

bool VGCache::insert(const VString& key, Item item, int cost, int priority)
{
    // With 90 of 100 used, a cost of 30 leaves an excess of 20.
    const VInt64 excess = VInt64(m_totalCost) + cost - m_maxCost;
    if (excess > 0 && !makeRoomFor(excess, priority))
        return false;
    priority = vMin(vMax(priority, int(SHRT_MIN)), int(SHRT_MAX));
    Entry* entry = new (std::nothrow) Entry{short(priority), short(priority), cost, key, newItem(item), nullptr};
    velto_check_allocation(entry == nullptr, SourceName, __LINE__);
    if (!entry)
        return false;
    m_recency->prepend(entry);
    entry->node = m_recency->currentNode();
    // Insert keeps older entries under an equal key; the newest is the one found.
    m_index->lookString(entry->key, entry, VGDict::Insert);
    m_totalCost += cost;
    return true;
}

VCollection::Item VGCache::find(const VString& key, bool reference)
{
    Entry* entry = static_cast<Entry*>(m_index->lookString(key, nullptr, VGDict::Find));
    if (!entry)
        return nullptr;
    if (reference) {
        entry->skipPriority = entry->priority;
        m_recency->relinkFirst(entry->node);
    }
    return entry->item;
}

void VGCache::setMaxCost(int maxCost)
{
    if (maxCost < m_totalCost && !makeRoomFor(m_totalCost - maxCost, -1))
        return;
    m_maxCost = maxCost;
}

bool VGCache::makeRoomFor(VInt64 amount, int priority)
{
    // Looks before it evicts, so a refusal leaves the cache untouched. For an amount of 20 and
    // costs 5, 10 and 8 from the back, three entries go and the total falls by 23.
    if (amount > m_maxCost)
        return false;
    if (priority == -1)
        priority = AnyPriority;
    VInt64 sum = 0;
    uint passed = 0;
    for (auto* entry = static_cast<Entry*>(m_recency->last()); entry && sum < amount;
         entry = static_cast<Entry*>(m_recency->prev())) {
        if (entry->skipPriority > priority)
            break;
        sum += entry->cost;
        ++passed;
    }
    if (sum < amount)
        return false;
    for (; passed > 0; --passed)
        evict(static_cast<Entry*>(m_recency->last()));
    m_totalCost -= int(sum);
    return true;
}
