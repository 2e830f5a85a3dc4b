/*
 * Exercises VList, VListIterator and VStrList: how the current item moves, which items are
 * destroyed, and what iterators do when nodes or the whole list vanish. Stack items serve where
 * addresses are compared, heap items in an auto-deleting list where Counted::alive shows
 * ownership. valuesOf flattens a list into digits, so one comparison covers content and order.
 * Within a case the checks build on each other, because calls such as at(6) or findRef also move
 * the current item.
 */
#include "counted.h"
#include "messagelog.h"

#include <doctest.h>
#include <vbuffer.h>
#include <vdatastream.h>
#include <vlist.h>
#include <vstrlist.h>

#include <cstring>
#include <string>

namespace {

// A list that sorts its items by value.
class SortedList : public VList<Counted> {
protected:
    int compareItems(Item a, Item b) override
    {
        // The sign gives the order: 3 against 9 yields -6, so 3 comes first. The difference has to
        // fit an int, as it does for the single digits used here.
        return static_cast<Counted*>(a)->value - static_cast<Counted*>(b)->value;
    }
};

// Walks with an iterator of its own, so the list's current item stays where the test left it.
// Values are joined without separators, which is unambiguous only for 0 to 9.
std::string valuesOf(VList<Counted>& list)
{
    std::string text;
    VListIterator<Counted> it(list);
    for (Counted* c = it.toFirst(); c; c = ++it)
        text += std::to_string(c->value);
    return text;
}

} // namespace

TEST_CASE("a list keeps a current item that index access and steps move")
{
    Counted items[10] = {Counted(0), Counted(1), Counted(2), Counted(3), Counted(4),
                         Counted(5), Counted(6), Counted(7), Counted(8), Counted(9)};
    VList<Counted> list;
    for (Counted& c : items)
        list.append(&c);
    CHECK(list.count() == 10);
    CHECK(list.at() == 9);
    CHECK(list.at(8)->value == 8);
    CHECK(list.at(9)->value == 9);
    CHECK(list.at(1)->value == 1);
    CHECK(list.at(6)->value == 6);
    CHECK(list.at() == 6);
    CHECK(list.next()->value == 7);
    CHECK(list.prev()->value == 6);
    CHECK(list.last()->value == 9);
    // Stepping past the last item leaves no current item, seen as position -1 and a null
    // current(); access by index then sets one again.
    CHECK(list.next() == nullptr);
    CHECK(list.at() == -1);
    CHECK(list.current() == nullptr);
    CHECK(list.at(3)->value == 3);

    MessageLog log;
    CHECK(list.at(10) == nullptr);
    CHECK(log.last() == "VGList::locate: Index 10 out of range");
    // An insertion accepts the index equal to the count, as insertAt(2) on two items does in the
    // next case, so 11 is the first one refused here, while removeAt and takeAt already refuse 10.
    CHECK_FALSE(list.insertAt(11, &items[0]));
    CHECK_FALSE(list.removeAt(10));
    CHECK(list.takeAt(10) == nullptr);
    CHECK(list.count() == 10);
}

TEST_CASE("insertion, search and removal on a list")
{
    Counted a(1), b(2), c(3);
    VList<Counted> list;
    list.append(&b);
    list.prepend(&a);
    CHECK(list.at() == 0);
    CHECK(list.insertAt(2, &c));
    // The same pointer now sits in the list twice: 1 2 3 becomes 1 3 2 3.
    CHECK(list.insertAt(1, &c));
    CHECK(list.current() == &c);
    CHECK(list.at() == 1);
    CHECK(valuesOf(list) == "1323");
    CHECK(list.containsRef(&c) == 2);
    CHECK(list.findRef(&c) == 1);
    // With false the search starts at the current item and includes it, so it stays at 1; once
    // next() has moved to 2, the same call finds the second c at 3.
    CHECK(list.findRef(&c, false) == 1);
    list.next();
    CHECK(list.findRef(&c, false) == 3);
    // Current is at 3, yet the c at 1 goes: removeRef searches from the front. Removing the other
    // one would leave 132.
    CHECK(list.removeRef(&c));
    CHECK(valuesOf(list) == "123");

    // The last item removed while current leaves its predecessor current.
    list.last();
    CHECK(list.remove());
    CHECK(list.at() == 1);
    CHECK(list.current() == &b);

    CHECK(list.take() == &b);
    CHECK(list.current() == &a);
    CHECK(list.takeFirst() == &a);
    CHECK(list.isEmpty());
    CHECK(list.at() == -1);
    CHECK_FALSE(list.remove());
    CHECK(list.take() == nullptr);
}

TEST_CASE("auto-delete destroys removed and cleared items, and copies never own theirs")
{
    Counted::alive = 0;
    {
        VList<Counted> list;
        list.setAutoDelete(true);
        for (int i = 0; i < 4; ++i)
            list.append(new Counted(i));
        CHECK(list.removeAt(0));
        CHECK(Counted::alive == 3);
        // Taking an item hands it over undestroyed, so the count stays at 3 and the test has to
        // delete it.
        Counted* taken = list.takeFirst();
        CHECK(Counted::alive == 3);
        delete taken;

        VList<Counted> copy(list);
        CHECK_FALSE(copy.autoDelete());
        CHECK(copy.count() == 2);
        copy.clear();
        CHECK(Counted::alive == 2);

        copy = list;
        copy = copy;
        CHECK(copy.count() == 2);
        CHECK(copy.at() == 0);
        // Assigning an owning list to itself must not clear it first, which would destroy the two
        // items it is about to take over.
        list = list;
        CHECK(list.count() == 2);
        CHECK(Counted::alive == 2);
    }
    CHECK(Counted::alive == 0);
}

TEST_CASE("iterators survive removals, clearing and the end of their list")
{
    Counted a(1), b(2), c(3);
    auto* list = new VList<Counted>;
    list->append(&a);
    list->append(&b);
    list->append(&c);
    VListIterator<Counted> onB(*list);
    ++onB;
    VListIterator<Counted> onC(*list);
    onC.toLast();
    VListIterator<Counted> copyOfB(onB);
    CHECK(copyOfB.current() == &b);

    // Removing b (current in the list after findRef) moves the iterators on it to the new current item.
    CHECK(list->removeRef(&b));
    CHECK(onB.current() == &c);
    CHECK(copyOfB.current() == &c);

    // Removing the last node while current moves back to its predecessor.
    CHECK(list->removeRef(&c));
    CHECK(onC.current() == &a);
    CHECK(onB.current() == &a);

    list->clear();
    CHECK(onB.current() == nullptr);
    CHECK(++onB == nullptr);
    CHECK(onB.toFirst() == nullptr);

    list->append(&a);
    // The list still holds an item when it is deleted, so the null results below come from
    // iterators that know their list is gone, not from an empty list.
    delete list;
    MessageLog log;
    CHECK(onB.toFirst() == nullptr);
    CHECK(log.last() == "VGListIterator::toFirst: List has been deleted");
    CHECK(onC.toLast() == nullptr);
    CHECK(log.last() == "VGListIterator::toLast: List has been deleted");
}

TEST_CASE("sorting and sorted insertion follow compareItems")
{
    Counted::alive = 0;
    SortedList list;
    list.setAutoDelete(true);
    list.sort();
    list.append(new Counted(5));
    list.sort();
    CHECK(valuesOf(list) == "5");
    for (int v : {3, 9, 1, 7, 3, 0, 8})
        list.append(new Counted(v));
    list.last();
    list.sort();
    CHECK(valuesOf(list) == "01335789");
    CHECK(list.at() == 7);

    Counted* three = new Counted(3);
    list.insertSorted(three);
    // A new item goes before its equals: in 0 1 3 3 5 7 8 9 the first 3 is at index 2.
    CHECK(list.at(2) == three);
    // The probe is never put in the list; find, contains and remove match it by value through
    // compareItems. It is also the one object still alive after clear().
    Counted probe(7);
    CHECK(list.find(&probe) == 6);
    CHECK(list.contains(&probe) == 1);
    CHECK(list.remove(&probe));
    CHECK(valuesOf(list) == "01333589");
    list.clear();
    CHECK(Counted::alive == 1);
}

TEST_CASE("a string list keeps deep copies and compares texts")
{
    char text[] = "alpha";
    VStrList list;
    CHECK(list.autoDelete());
    list.append(text);
    list.append(nullptr);
    list.append("beta");
    std::strcpy(text, "gamma");
    CHECK(std::strcmp(list.at(0), "alpha") == 0);
    CHECK(list.at(1) == nullptr);
    CHECK(list.find("beta") == 2);
    CHECK(list.contains(nullptr) == 1);

    VStrList copy(list);
    CHECK(copy.count() == 3);
    CHECK(copy.at(0) != list.at(0));
    CHECK(std::strcmp(copy.at(0), "alpha") == 0);
    copy = copy;
    CHECK(copy.count() == 3);
    CHECK(std::strcmp(copy.at(2), "beta") == 0);

    VStrList shallow(false);
    CHECK_FALSE(shallow.autoDelete());
    shallow.append(text);
    CHECK(shallow.at(0) == text);
    // Assignment takes over the source's mode as well: list now holds the caller's pointer and no
    // longer deletes. The array is declared before the lists and so outlives them.
    list = shallow;
    CHECK(list.at(0) == text);
    CHECK_FALSE(list.autoDelete());
}

TEST_CASE("a string list reads and writes its strings in the data stream's format")
{
    VStrList list;
    list.append("one");
    list.append(nullptr);

    VByteArray bytes;
    VBuffer buffer(bytes);
    REQUIRE(buffer.open(IoModeWrite));
    VDataStream out(&buffer);
    list.write(out, list.at(0));
    list.write(out, list.at(1));
    buffer.close();
    // The string "one" takes a 4-byte length and 4 bytes with its terminator; the null string
    // takes a length alone.
    CHECK(bytes.size() == 4 + 4 + 4);

    REQUIRE(buffer.open(IoModeRead));
    VDataStream in(&buffer);
    VCollection::Item first = nullptr;
    // Starts as a non-null address, so a null afterwards proves that read stored it.
    VCollection::Item second = &list;
    list.read(in, first);
    list.read(in, second);
    REQUIRE(first != nullptr);
    CHECK(std::strcmp(static_cast<char*>(first), "one") == 0);
    CHECK(second == nullptr);
    delete[] static_cast<char*>(first);
}
