/*
 * Checks how a string list is split from text and how its copies stay apart once one of them
 * changes. The parts helper turns a list into standard strings, so one comparison covers the
 * number, the order and the nullness of the parts.
 */
#include <doctest.h>
#include <vstringlist.h>

#include <string>
#include <vector>

namespace {

// The parts as text, with a null string shown as "<null>".
std::vector<std::string> parts(const VStringList& list)
{
    std::vector<std::string> out;
    for (VStringList::ConstIterator it = list.begin(); it != list.end(); ++it)
        out.push_back(it->isNull() ? "<null>" : std::string(it->toLatin1()));
    return out;
}

using Parts = std::vector<std::string>;

} // namespace

TEST_CASE("split cuts at every occurrence of the separator")
{
    CHECK(parts(VStringList::split(",", "a,b,,c")) == Parts{"a", "b", "c"});
    CHECK(parts(VStringList::split(",", "a,b,,c", true)) == Parts{"a", "b", "<null>", "c"});
    CHECK(parts(VStringList::split(",", ",a,", true)) == Parts{"<null>", "a", "<null>"});
    CHECK(parts(VStringList::split(",", "", false)).empty());
    CHECK(parts(VStringList::split(",", "", true)) == Parts{"<null>"});
    // The search goes on behind the whole separator: in "a;;;b" the match takes the first two
    // semicolons, and the third is left at the front of ";b".
    CHECK(parts(VStringList::split(";;", "a;;;b")) == Parts{"a", ";b"});
    CHECK(parts(VStringList::split(VChar(' '), "one two  three")) == Parts{"one", "two", "three"});
    CHECK(parts(VStringList::split(",", VString())).empty());
}

TEST_CASE("an empty separator never matches, so the text is the only part")
{
    CHECK(parts(VStringList::split("", "abc")) == Parts{"abc"});
    CHECK(parts(VStringList::split(VString(), "abc", true)) == Parts{"abc"});
    CHECK(parts(VStringList::split("", "", true)) == Parts{"<null>"});
}

TEST_CASE("string lists share their body until one copy changes")
{
    VStringList a = VStringList::split(",", "x,y");
    VStringList b(a);
    // Appending to b must first detach it from the shared body; otherwise a would also count 3.
    b.append("z");
    CHECK(a.count() == 2);
    CHECK(b.count() == 3);
    CHECK(b.contains("y") == 1);
}
