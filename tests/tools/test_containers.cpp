/*
 * Covers the bit array, pointer vector, cache, value list, map and block pool. Two kinds of
 * sharing meet here: copies of a bit array see each other's changes until one is detached, while
 * value lists and maps copy themselves before a change. For the pointer containers the central
 * question is who deletes an item, which Counted::alive makes visible. Several cases pass a
 * container a reference or iterator into itself, or take an iterator before a copy is made,
 * because the change could otherwise destroy what it is still using.
 */
#include "../../tools/collections/vblockpool_p.h"
#include "counted.h"
#include "messagelog.h"

#include <doctest.h>
#include <vbitarray.h>
#include <vcache.h>
#include <vcstring.h>
#include <vmap.h>
#include <vstring.h>
#include <vvaluelist.h>
#include <vvector.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The cast keeps 0xff from turning into -1 where char is signed.
uchar byteAt(const VBitArray& bits, uint i) { return uchar(bits.data()[i]); }

// Taking the list by const reference selects the const begin(), which leaves sharing as it is, so
// looking at a list does not alter what a test goes on to check. Values are joined without
// separators, so they should be single digits.
template <typename List>
std::string join(const List& list)
{
    std::string text;
    for (auto it = list.begin(); it != list.end(); ++it)
        text += std::to_string(*it);
    return text;
}

} // namespace

TEST_CASE("bit arrays fill, test and share their bits")
{
    VBitArray bits;
    CHECK(bits.fill(true, 10));
    CHECK(bits.size() == 10);
    CHECK(byteAt(bits, 0) == 0xff);
    // Bits fill each byte from its lowest end: bits 8 and 9 give 0x03, and the six unused bits of
    // the last byte stay clear.
    CHECK(byteAt(bits, 1) == 0x03);

    VBitArray shared = bits;
    shared.clearBit(3);
    CHECK_FALSE(bits.testBit(3));
    // Up to here both names share one block, so clearing a bit through one shows in the other.
    // After detaching, the size must still be 10 bits and not the 16 that two bytes could hold.
    shared.detach();
    CHECK(shared.size() == 10);
    shared.setBit(3);
    CHECK(shared.testBit(3));
    CHECK_FALSE(bits.testBit(3));

    MessageLog log;
    CHECK_FALSE(bits.testBit(10));
    CHECK(log.last() == "VBitArray::testBit: Index 10 out of range");
    // Setting a bit beyond the size is refused and does not grow the array.
    bits.setBit(10);
    CHECK(log.last() == "VBitArray::setBit: Index 10 out of range");
    bits.clearBit(99);
    CHECK(log.last() == "VBitArray::clearBit: Index 99 out of range");
    CHECK(bits.size() == 10);

    VBitArray copy = bits.copy();
    copy.setBit(3);
    CHECK(copy.size() == 10);
    CHECK_FALSE(bits.testBit(3));
}

TEST_CASE("growing a bit array adds clear bits, also after a shrink")
{
    VBitArray bits(8);
    bits.fill(true);
    CHECK(bits.resize(9));
    CHECK(bits.testBit(7));
    CHECK_FALSE(bits.testBit(8));

    bits.fill(true, 8);
    // Sizes 3 and 8 need the same single byte, so the cut-off bits 3 to 7 could survive in it.
    // Growing must show them as clear: the byte goes from 0xff to 0x07.
    CHECK(bits.resize(3));
    CHECK(bits.resize(8));
    CHECK(bits.testBit(2));
    CHECK_FALSE(bits.testBit(3));
    CHECK_FALSE(bits.testBit(7));

    CHECK(bits.resize(0));
    CHECK(bits.isEmpty());
    CHECK(VBitArray(20).size() == 20);
}

TEST_CASE("a vector stores items in slots and counts the filled ones")
{
    // The counter is static and shared by the tests, so it is reset before one relies on its
    // value.
    Counted::alive = 0;
    VVector<Counted> vector(128);
    vector.setAutoDelete(true);
    vector.insert(0, new Counted(0));
    vector.insert(5, new Counted(5));
    vector.insert(127, new Counted(127));
    CHECK(vector.count() == 3);
    CHECK(vector.size() == 128);

    // Replacing an item deletes the old one, so both the count and the number alive remain 3.
    vector.insert(5, new Counted(6));
    CHECK(vector.count() == 3);
    CHECK(Counted::alive == 3);
    CHECK(vector[5]->value == 6);

    Counted* again = vector[5];
    // Putting an item back into its own slot must not delete it first, or the slot would keep a
    // dangling pointer.
    CHECK(vector.insert(5, again));
    CHECK(vector[5] == again);
    CHECK(again->value == 6);
    CHECK(vector.findRef(again) == 5);

    // A null pointer empties the slot: the item is deleted and the count drops, but the size does
    // not.
    CHECK(vector.insert(0, nullptr));
    CHECK(vector.count() == 2);
    CHECK(Counted::alive == 2);

    // Slot 127 is cut off and its item deleted, which leaves the one in slot 5. Growing later adds
    // null slots.
    CHECK(vector.resize(100));
    CHECK(vector.count() == 1);
    CHECK(Counted::alive == 1);
    CHECK(vector.resize(200));
    CHECK(vector[150] == nullptr);
    CHECK(vector[5] == again);

    MessageLog log;
    // A refused insert leaves the item with the caller. Here it still sits in slot 5, so deleting
    // it would break the steps below.
    CHECK_FALSE(vector.insert(200, again));
    CHECK(log.last() == "VGVector::insert: Index 200 out of range");
    CHECK_FALSE(vector.remove(200));
    CHECK(log.last() == "VGVector::remove: Index 200 out of range");
    CHECK(vector[300] == nullptr);
    CHECK(log.last() == "VGVector::operator[]: Index 300 out of range");
    CHECK(vector.take(300) == nullptr);
    CHECK(vector.findRef(again, 300) == -1);
    CHECK(log.last() == "VGVector::findRef: Index 300 out of range");

    // Taking an item out gives up ownership even with auto-delete on, so the test deletes it.
    Counted* taken = vector.take(5);
    CHECK(vector.count() == 0);
    delete taken;
    vector.insert(1, new Counted(1));
    CHECK(vector.resize(0));
    CHECK(vector.size() == 0);
    CHECK(Counted::alive == 0);
}

TEST_CASE("the cache evicts the least recently used entries it may")
{
    Counted::alive = 0;
    VCache<Counted> cache(100, 17);
    cache.setAutoDelete(true);
    CHECK(cache.insert("a", new Counted(1), 60));
    // 60 + 60 = 120 exceeds the maximum of 100, so "a" is evicted and deleted, leaving a cost of
    // 60.
    CHECK(cache.insert("b", new Counted(2), 60));
    CHECK(cache.find("a") == nullptr);
    CHECK(cache.totalCost() == 60);
    CHECK(Counted::alive == 1);

    // A referenced entry moves to the front, so the other one goes next.
    CHECK(cache.insert("c", new Counted(3), 30));
    // This lookup changes the outcome: it makes "b" the most recently used. Adding "d" brings the
    // cost to 60 + 30 + 30 = 120, and "c" goes although it was inserted later than "b".
    CHECK(cache.find("b")->value == 2);
    CHECK(cache.insert("d", new Counted(4), 30));
    CHECK(cache.find("c") == nullptr);
    CHECK(cache.find("b") != nullptr);
    CHECK(cache.count() == 2);
    CHECK(cache.totalCost() == 90);

    // This item lives on the stack, so a failed insert must not delete it despite auto-delete. A
    // cost of 101 can never fit into 100, and nothing is evicted in the attempt.
    Counted refused(0);
    CHECK_FALSE(cache.insert("huge", &refused, 101));
    CHECK(cache.count() == 2);

    // Moves "d" to the front, so lowering the maximum to 40 drops "b" with its 60 and keeps the 30
    // of "d".
    cache.find("d");
    cache.setMaxCost(40);
    CHECK(cache.maxCost() == 40);
    CHECK(cache.count() == 1);
    CHECK(cache.totalCost() == 30);
    cache.clear();
    CHECK(cache.count() == 0);
    CHECK(cache.totalCost() == 0);
    // The one still alive is the local item that the cache refused.
    CHECK(Counted::alive == 1);
}

TEST_CASE("cache costs near the 32-bit limit are summed without wrapping")
{
    // The items are local variables, so auto-delete is not turned on in this test or the next.
    Counted a(1), b(2);
    VCache<Counted> cache(INT_MAX, 17);
    CHECK(cache.insert("a", &a, INT_MAX - 10));
    // The total would pass the maximum; summed in 32 bits it would wrap below it and nothing would go.
    CHECK(cache.insert("b", &b, 100));
    CHECK(cache.find("a") == nullptr);
    CHECK(cache.find("b") == &b);
    CHECK(cache.totalCost() == 100);
}

TEST_CASE("entries of higher priority are not evicted for lower ones")
{
    Counted a(1), b(2), c(3), d(4), e(5);
    VCache<Counted> cache(100, 17);
    CHECK(cache.insert("a", &a, 60, 5));
    CHECK_FALSE(cache.insert("b", &b, 60, 1));
    CHECK(cache.find("a") == &a);

    // Eviction stops at the first entry of higher priority, even with room behind it.
    VCache<Counted> walk(100, 17);
    CHECK(walk.insert("high", &c, 40, 7));
    CHECK(walk.insert("low", &d, 50, 0));
    // The cost would be 40 + 50 + 50 = 140. Eviction starts at the oldest entry, "high", whose
    // priority 7 stops it at once, although removing "low" would have made room.
    CHECK_FALSE(walk.insert("new", &e, 50, 0));
    // Equal priority is enough to evict: "high" goes, and 50 + 50 = 100 just fits, so "low" stays.
    CHECK(walk.insert("new", &e, 50, 7));
    CHECK(walk.find("high") == nullptr);
    CHECK(walk.find("low") == &d);

    // Priorities are held in 16 bits, clamped rather than wrapped.
    VCache<Counted> clamped(100, 17);
    // Clamped, 40000 becomes 32767, just above the 32766 tried next. Wrapped, it would be -25536
    // and the entry would be evicted.
    CHECK(clamped.insert("top", &a, 60, 40000));
    CHECK_FALSE(clamped.insert("next", &b, 60, 32766));
    VCache<Counted> bottom(100, 17);
    // Clamped to -32768, this entry gives way to priority 0. Wrapped, -40000 would become 25536
    // and block the insert.
    CHECK(bottom.insert("bottom", &a, 60, -40000));
    CHECK(bottom.insert("zero", &b, 60, 0));
    CHECK(bottom.find("bottom") == nullptr);
    // Lowering the maximum evicts whatever the priority, so even the highest one does not hold an
    // entry.
    clamped.setMaxCost(10);
    CHECK(clamped.count() == 0);
}

TEST_CASE("value lists copy on write")
{
    VValueList<int> a;
    a.append(1);
    a.append(2);
    VValueList<int> b = a;
    b.append(3);
    CHECK(join(a) == "12");
    CHECK(join(b) == "123");

    VValueList<int> c = a;
    const VValueList<int>& constC = c;
    // Equal addresses prove that the two lists still share their nodes.
    CHECK(&*constC.begin() == &*static_cast<const VValueList<int>&>(a).begin());
    // The non-const begin() makes the private copy at once, since its iterator could be written
    // through. The result is not needed, just that effect.
    c.begin();
    CHECK(&*constC.begin() != &*static_cast<const VValueList<int>&>(a).begin());

    b.remove(2);
    CHECK(join(b) == "13");
    b.append(1);
    // The argument refers to the first element of 1, 3, 1, which the call itself destroys. The
    // value has to outlive that node for the last 1 to be found as well.
    b.remove(*b.begin());
    CHECK(join(b) == "3");
    CHECK(b.contains(3) == 1);
    CHECK(a.contains(1) == 1);
    b.clear();
    CHECK(b.isEmpty());
    CHECK(a.count() == 2);
}

TEST_CASE("value-list edits through an iterator act on a private copy")
{
    VValueList<int> list;
    for (int i = 1; i <= 4; ++i)
        list.append(i);
    // The iterator is taken before the copy, so its node is then shared by both lists. Inserting
    // must find the same place in the private copy, or the new element would end up in the other
    // list.
    VValueList<int>::Iterator third = list.at(2);
    const VValueList<int> copy = list;
    list.insert(third, 9);
    CHECK(join(list) == "12934");
    CHECK(join(copy) == "1234");

    VValueList<int>::Iterator second = list.at(1);
    const VValueList<int> copy2 = list;
    // The result points to the element after the removed one, in the list's own new nodes, so a
    // loop can go on from it.
    VValueList<int>::Iterator after = list.remove(second);
    CHECK(*after == 9);
    CHECK(join(list) == "1934");
    CHECK(join(copy2) == "12934");

    MessageLog log;
    // The end is no element: the call is reported and the list keeps its 4 elements.
    list.remove(list.end());
    CHECK(log.last().find("ASSERT: \"it.node != node\"") == 0);
    CHECK(list.count() == 4);
    CHECK(list.at(4) == list.end());
    // The nodes form a ring through the end node. In a list of 4, step 4 is the end, step 5 the
    // first element again and step 6 the second, which is 9.
    CHECK(*list.at(6) == 9);
    CHECK(log.last().find("ASSERT: \"i <= nodes\"") == 0);
    CHECK(*list.fromLast() == 4);
    CHECK(list[0] == 1);
}

TEST_CASE("maps keep their keys in order and copy on write")
{
    VMap<int, VString> map;
    for (int key : {5, 1, 9, 3, 7})
        map.insert(key, VString::number(key));
    std::string order;
    for (auto it = map.begin(); it != map.end(); ++it)
        order += std::to_string(it.key());
    CHECK(order == "13579");
    // Stepping back from the end gives the entry with the largest key.
    CHECK((--map.end()).key() == 9);

    const VMap<int, VString> copy = map;
    map.insert(5, "five");
    map.remove(1);
    CHECK(copy.count() == 5);
    CHECK(copy.contains(1));
    CHECK(copy.find(5).data() == "5");
    CHECK(map.find(5).data() == "five");
    CHECK(map.begin().key() == 3);

    CHECK_FALSE(map.contains(4));
    CHECK(map.count() == 4);
    // Indexing a missing key inserts it with a default value, so a mere read raises the count from
    // 4 to 5. contains() above does not.
    CHECK(map[4].isNull());
    CHECK(map.count() == 5);

    VMap<int, VString> shared = map;
    shared.clear();
    CHECK(shared.isEmpty());
    CHECK(map.count() == 5);
    VMap<int, VString> viaFind = map;
    // The non-const find() separates the map from its copy before it returns, so writing through
    // the iterator leaves the other map with "3".
    viaFind.find(3).data() = "three";
    CHECK(map.find(3).data() == "3");
}

TEST_CASE("a map entry replaced from its own key and value keeps them")
{
    VMap<VCString, VCString> map;
    map.insert("b", "2");
    map.insert("a", "1");
    auto it = map.find("a");
    // Key and value refer to the very entry being replaced, so they must remain valid until the
    // new one has been stored.
    map.insert(it.key(), it.data());
    CHECK(map.count() == 2);
    CHECK(map.find("a").data() == "1");
    // The key lives in the node that is removed, so it cannot be used once that node is gone.
    map.remove(map.begin().key());
    CHECK(map.count() == 1);
    CHECK(map.begin().key() == "b");

    VMap<VCString, int> order;
    // A null key is a valid key of its own and sorts after the others, shown as "-" in the joined
    // result.
    order[VCString()] = 0;
    order["b"] = 2;
    order["a"] = 1;
    std::string keys;
    for (auto i = order.begin(); i != order.end(); ++i)
        keys += i.key().isNull() ? std::string("-") : std::string(i.key().data());
    CHECK(keys == "ab-");
}

TEST_CASE("a block pool hands out distinct aligned blocks across slabs and takes them back in any order")
{
    constexpr std::size_t Size = 20;
    constexpr int Blocks = 10000; // several slabs' worth
    VBlockPool pool(Size);
    std::vector<unsigned char*> blocks;
    const auto take = [&](int count) {
        for (int i = 0; i < count; ++i) {
            auto* block = static_cast<unsigned char*>(pool.allocate(Size));
            REQUIRE(block);
            // Where pointers take 8 bytes, 20 is no multiple of that, so blocks cannot simply be
            // packed end to end.
            CHECK(std::uintptr_t(block) % alignof(void*) == 0);
            // The pattern is the block's index modulo 251, so neighbours differ and an overlap
            // shows up in one of them.
            std::memset(block, int(blocks.size() % 251), Size);
            blocks.push_back(block);
        }
    };
    // Every block still holds what was written into it: none overlaps another or a slab's own records.
    const auto intact = [&] {
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            if (std::count(blocks[i], blocks[i] + Size, (unsigned char)(i % 251)) != long(Size))
                return false;
        }
        return true;
    };
    take(Blocks);
    CHECK(intact());
    // Every other block back, then the first half: slabs fill again from their holes and empty ones go.
    std::vector<unsigned char*> kept;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        // Of 10000 blocks, the even ones from 5000 on are kept, which makes 2500. The first half
        // is released completely, the second is left with holes.
        if (i % 2 == 1 || i < blocks.size() / 2)
            pool.release(blocks[i]);
        else
            kept.push_back(blocks[i]);
    }
    blocks.clear();
    for (unsigned char* block : kept) {
        // The kept blocks have new indices, so they are stamped again; intact() expects the
        // pattern to match the position in the vector.
        std::memset(block, int(blocks.size() % 251), Size);
        blocks.push_back(block);
    }
    take(Blocks);
    CHECK(intact());
    // Once sorted, equal addresses would stand side by side, so this finds a block handed out
    // twice among the 12500 in use.
    std::vector<unsigned char*> sorted = blocks;
    std::sort(sorted.begin(), sorted.end());
    CHECK(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end());
    // Newest first, down to none, and the pool serves again.
    for (auto i = blocks.rbegin(); i != blocks.rend(); ++i)
        pool.release(*i);
    blocks.clear();
    take(3);
    CHECK(intact());
    for (unsigned char* block : blocks)
        pool.release(block);
    // Another size is the heap's, both ways, and goes back without its size as well; so does a block taken without
    // the risk of an out-of-memory report.
    for (void* block : {pool.allocate(Size * 4), pool.tryAllocate(Size * 4), pool.tryAllocate(Size)}) {
        REQUIRE(block);
        CHECK(std::uintptr_t(block) % alignof(void*) == 0);
        std::memset(block, 0, Size);
        pool.release(block);
    }
    // Releasing a null pointer is allowed and does nothing.
    pool.release(nullptr);
}
