/*
 * Exercises the string, integer and pointer dictionaries and their iterators with Counted items,
 * whose values tell entries apart and whose shared alive count shows what was deleted. Entries
 * hang in buckets, newest first, which decides both what find() returns for a repeated key and the
 * order an iterator walks. Items mostly live on the stack, which works because auto-delete is off
 * unless a test turns it on. Iterators stay attached to their dictionary and follow removals,
 * clearing and deletion.
 */
#include "counted.h"
#include "messagelog.h"

#include <doctest.h>
#include <vasciidict.h>
#include <vdict.h>
#include <vintdict.h>
#include <vptrdict.h>

#include <string>

namespace {

// Iterator appears in no parameter, so callers must name both template arguments. Values are
// joined without separators and should be single digits.
template <typename Dict, typename Iterator>
std::string walk(const Dict& dict)
{
    std::string text;
    Iterator it(dict);
    for (Counted* c = it.toFirst(); c; c = ++it)
        text += std::to_string(c->value);
    return text;
}

} // namespace

TEST_CASE("an entry under a repeated key hides the older one until it is removed")
{
    Counted one(1), two(2), other(3);
    VAsciiDict<Counted> dict(7);
    dict.insert("key", &one);
    dict.insert("key", &two);
    CHECK(dict.count() == 2);
    CHECK(dict.find("key") == &two);
    CHECK(dict.remove("key"));
    CHECK(dict.find("key") == &one);

    // Replacing a key that is absent from a non-empty bucket removes nothing.
    VIntDict<Counted> ints(1);
    ints.insert(5, &one);
    // One bucket makes 5 and 6 neighbours, so replace() has to compare keys rather than take the
    // bucket's first entry.
    ints.replace(6, &two);
    CHECK(ints.count() == 2);
    ints.replace(6, &other);
    CHECK(ints.count() == 2);
    CHECK(ints.find(6) == &other);
    CHECK(ints.take(5) == &one);
    CHECK(ints.take(5) == nullptr);
    CHECK_FALSE(ints.remove(5));
}

TEST_CASE("iteration goes bucket by bucket, newest first, and copies keep that order")
{
    Counted c0(0), c1(1), c2(2), c3(3), c4(4);
    VIntDict<Counted> dict(3);
    dict.insert(2, &c0);
    dict.insert(0, &c1);
    dict.insert(3, &c2);
    dict.insert(2, &c3);
    dict.insert(-1, &c4); // (2^32 - 1) mod 3 = 0
    // Keys 0, 3 and -1 share bucket 0 and give 4, 2, 1; both entries under 2 share bucket 2 and
    // give 3, 0.
    CHECK(walk<VIntDict<Counted>, VIntDictIterator<Counted>>(dict) == "4213"
                                                                      "0");

    // A copy that reinserted entries in walking order would turn each bucket round and make
    // find(2) return c0.
    const VIntDict<Counted> copy(dict);
    CHECK(walk<VIntDict<Counted>, VIntDictIterator<Counted>>(copy) == "42130");
    CHECK(copy.find(2) == &c3);

    VIntDict<Counted> assigned(5);
    assigned = dict;
    CHECK(assigned.find(2) == &c3);
    assigned.remove(2);
    CHECK(assigned.find(2) == &c0);
    // Assignment to itself must not clear the entries before reading them; four of five remain
    // after the removal.
    assigned = assigned;
    CHECK(assigned.count() == 4);

    VIntDict<Counted> empty(0);
    empty.insert(12345, &c0);
    CHECK(empty.size() == 1);
    CHECK(empty.find(12345) == &c0);

    VIntDictIterator<Counted> it(dict);
    CHECK(it.currentKey() == -1);
}

TEST_CASE("string keys match by text and case as the dictionary asks")
{
    Counted a(1), b(2);
    VDict<Counted> exact;
    exact.insert("ABC", &a);
    CHECK(exact.find("ABC") == &a);
    CHECK(exact.find("abc") == nullptr);

    VDict<Counted> folded(17, false);
    folded.insert("ABC", &a);
    CHECK(folded.find("abc") == &a);
    CHECK(folded["aBc"] == &a);
    folded.insert(VString(""), &b);
    CHECK(folded.find(VString("")) == &b);
    {
        MessageLog log;
        CHECK(folded.find(VString()) == nullptr);
        CHECK(log.last() == "VGDict::hashStringKey: Invalid null key");
    }
    CHECK(folded.take("abc") == &a);
    CHECK(folded.count() == 1);

    VDictIterator<Counted> it(folded);
    CHECK(it.currentKey().isEmpty());
    CHECK_FALSE(it.currentKey().isNull());
}

TEST_CASE("8-bit keys: case folding, high bytes and null keys")
{
    Counted a(1), b(2), c(3);
    VAsciiDict<Counted> folded(17, false);
    // 0xc4 is negative where char is signed, so the hash must still give a valid bucket for it; x
    // folds to X.
    folded.insert("\xc4x", &a);
    CHECK(folded.find("\xc4X") == &a);
    folded.insert("Name", &b);
    CHECK(folded.find("nAME") == &b);
    {
        MessageLog log;
        CHECK(folded.find(nullptr) == nullptr);
        CHECK_FALSE(folded.remove(nullptr));
        CHECK(log.count() == 2);
        CHECK(log.last() == "VGDict::hashAsciiKey: Invalid null key");
        folded.insert(nullptr, &c);
        CHECK(folded.find(nullptr) == &c);
    }
    CHECK(folded.find("name") == &b);

    char key[] = "temp";
    VAsciiDict<Counted> copies;
    copies.insert(key, &a);
    key[0] = 'x';
    CHECK(copies.find("temp") == &a);
    VAsciiDictIterator<Counted> it(copies);
    CHECK(std::string(it.currentKey()) == "temp");
    // The key passed in is the copy held by the entry being replaced, so it must stay readable
    // until the new entry has its own.
    copies.replace(it.currentKey(), &b);
    CHECK(copies.find("temp") == &b);
    CHECK(copies.count() == 1);
}

TEST_CASE("dictionaries with auto-delete dispose of what leaves them, never of what is stored again")
{
    Counted::alive = 0;
    {
        VPtrDict<Counted> dict;
        dict.setAutoDelete(true);
        int keys[3];
        Counted* kept = new Counted(1);
        dict.insert(&keys[0], kept);
        // Storing the same item again must not delete it, or the dictionary would hold a dangling
        // pointer.
        dict.replace(&keys[0], kept);
        CHECK(dict.find(&keys[0]) == kept);
        CHECK(kept->value == 1);
        CHECK(Counted::alive == 1);
        dict.replace(&keys[0], new Counted(2));
        CHECK(Counted::alive == 1);
        dict.insert(&keys[1], new Counted(3));
        CHECK(dict.remove(&keys[1]));
        CHECK(Counted::alive == 1);
        Counted* taken = dict.take(&keys[0]);
        CHECK(Counted::alive == 1);
        delete taken;
        dict.insert(&keys[2], new Counted(4));

        MessageLog log;
        dict.insert(&keys[1], nullptr);
        CHECK(log.last() == "VPtrDict: Cannot insert null item");
        CHECK(dict.count() == 2);
    }
    CHECK(Counted::alive == 0);
}

TEST_CASE("dictionary iterators move on from removed entries and outlive their dictionary")
{
    Counted a(1), b(2), c(3);
    auto* dict = new VIntDict<Counted>(1);
    dict->insert(1, &a);
    dict->insert(2, &b);
    dict->insert(3, &c);
    VIntDictIterator<Counted> it(*dict);
    CHECK(it.current() == &c);
    VIntDictIterator<Counted> second(*dict);
    ++second;
    // With one bucket the walk is c, b, a. Removing c moves the first iterator on to b, and
    // removing b moves both iterators to a.
    dict->remove(3);
    CHECK(it.current() == &b);
    dict->remove(2);
    CHECK(it.current() == &a);
    CHECK(second.current() == &a);

    VIntDict<Counted> empty;
    VIntDictIterator<Counted> onEmpty(empty);
    CHECK(onEmpty.current() == nullptr);
    empty.clear();

    dict->clear();
    CHECK(it.current() == nullptr);
    dict->insert(4, &a);
    CHECK(it.toFirst() == &a);
    // The iterators outlive the dictionary, so deleting it has to detach them; later moves warn
    // and return null.
    delete dict;
    MessageLog log;
    CHECK(it.toFirst() == nullptr);
    CHECK(log.last() == "VGDictIterator::toFirst: Dictionary has been deleted");
    CHECK(++it == nullptr);
    CHECK(log.last() == "VGDictIterator::operator++: Dictionary has been deleted");
}
