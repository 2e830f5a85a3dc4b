/*
 * Runs vGeomCalc over small chains of layout records and compares the positions and sizes it
 * writes back into them. chainOf turns short demand lists into records, a test distributes a given
 * space with a spacing over a range of them, and checkLayout reads the results. A chain is built
 * anew for nearly every distribution, because the call changes its records.
 */
#include <doctest.h>
#include <vgeomcalc.h>

#include <climits>
#include <initializer_list>

namespace {

// Member order matters, since the tests fill this by position: {10, 8} is hint 10 with minimum 8,
// and reaching a late member means spelling out the ones before it.
struct Demand {
    int hint;
    int minimum = 0;
    int maximum = 32767;
    int stretch = 0;
    bool expansive = false;
    bool empty = false;
};

VArray<VLayoutStruct> chainOf(std::initializer_list<Demand> demands)
{
    VArray<VLayoutStruct> chain(int(demands.size()));
    int i = 0;
    for (const Demand& d : demands) {
        VLayoutStruct& r = chain[i++];
        // Resets the record first, so the fields not assigned below hold known values.
        r.init();
        r.sizeHint = d.hint;
        r.minimumSize = d.minimum;
        r.maximumSize = d.maximum;
        r.stretch = d.stretch;
        r.expansive = d.expansive;
        r.empty = d.empty;
    }
    return chain;
}

// The lists may be shorter than the chain: an empty list skips that half of the check.
void checkLayout(const VArray<VLayoutStruct>& chain, std::initializer_list<int> positions,
                 std::initializer_list<int> sizes)
{
    int i = 0;
    for (int p : positions) {
        CAPTURE(i);
        CHECK(chain[i++].pos == p);
    }
    i = 0;
    for (int s : sizes) {
        CAPTURE(i);
        CHECK(chain[i++].size == s);
    }
}

} // namespace

TEST_CASE("space is shared out by hint, minimum, maximum and stretch")
{
    SUBCASE("room above the hints is shared equally")
    {
        auto chain = chainOf({{10}, {20}, {30}});
        vGeomCalc(chain, 0, 3, 0, 90, 0);
        checkLayout(chain, {0, 30, 60}, {30, 30, 30});
    }
    SUBCASE("an overdraft is taken from the hints in equal shares")
    {
        auto chain = chainOf({{10}, {20}, {30}});
        // Hints 60 plus two gaps of 5 exceed 40 by 30, so each record loses 10.
        vGeomCalc(chain, 0, 3, 0, 40, 5);
        checkLayout(chain, {0, 5, 20}, {0, 10, 20});
    }
    SUBCASE("below the minimums every record gets its minimum and positions run on")
    {
        auto chain = chainOf({{10, 8}, {20, 8}});
        vGeomCalc(chain, 0, 2, 3, 10, 2);
        checkLayout(chain, {3, 13}, {8, 8});
    }
    SUBCASE("a record reaching its minimum is fixed and the rest share the overdraft")
    {
        auto chain = chainOf({{10, 9}, {30}});
        // Equal shares of the overdraft of 20 would leave 0 and 20. The first stops at 9, so the
        // second gives up 19.
        vGeomCalc(chain, 0, 2, 0, 20, 0);
        checkLayout(chain, {0, 9}, {9, 11});
    }
    SUBCASE("an expansive record takes what the others leave")
    {
        auto chain = chainOf({{10}, {10, 0, 32767, 0, true}});
        vGeomCalc(chain, 0, 2, 0, 100, 0);
        checkLayout(chain, {0, 10}, {10, 90});
    }
    SUBCASE("what no maximum can take becomes equal gaps")
    {
        auto chain = chainOf({{10, 0, 20}});
        // The 80 left over is split into 40 before and 40 after the single record.
        vGeomCalc(chain, 0, 1, 0, 100, 0);
        checkLayout(chain, {40}, {20});
    }
    SUBCASE("stretch factors share the room in proportion")
    {
        auto chain = chainOf({{0, 0, 32767, 1}, {0, 0, 32767, 3}});
        vGeomCalc(chain, 0, 2, 0, 100, 0);
        checkLayout(chain, {0, 25}, {25, 75});
    }
    SUBCASE("empty records take no spacing")
    {
        auto chain = chainOf({{10}, {0, 0, 0, 0, false, true}, {10}});
        vGeomCalc(chain, 0, 3, 0, 30, 5);
        // Only one gap of 5 is charged against the 30.
        CHECK(chain[0].size + chain[1].size + chain[2].size == 25);
        CHECK(chain[2].pos == chain[1].pos + chain[1].size);
    }
}

TEST_CASE("large stretches do not overflow")
{
    auto chain = chainOf({{0, 0, 32767, 10000}, {0, 0, 32767, 10000}});
    vGeomCalc(chain, 0, 2, 0, 2000, 0);
    checkLayout(chain, {0, 1000}, {1000, 1000});

    // Their sum may leave an int.
    chain = chainOf({{0, 0, 32767, INT_MAX}, {0, 0, 32767, INT_MAX}});
    vGeomCalc(chain, 0, 2, 0, 2000, 0);
    checkLayout(chain, {0, 1000}, {1000, 1000});
}

TEST_CASE("a distribution touches only its range")
{
    auto chain = chainOf({{10}, {10}, {10}});
    // A marker value that neither call below may overwrite; the second call has a count of zero.
    chain[0].pos = -7;
    vGeomCalc(chain, 1, 2, 0, 40, 0);
    CHECK(chain[0].pos == -7);
    checkLayout(chain, {-7, 0, 20}, {});
    vGeomCalc(chain, 0, 0, 0, 40, 0);
    CHECK(chain[0].pos == -7);
}
