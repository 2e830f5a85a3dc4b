/*
 * Checks pens, brushes, colour groups and palettes as values: what they compare by, what they hold
 * by default, and that changing a copy leaves its source alone. Colour groups come before palettes
 * because the palette cases are built from whole groups. Calls with a bad group or role sit in the
 * scope of a vtest::ExpectWarning that names the expected text, and the objects are then compared
 * with their earlier state. Palette serial numbers are compared with one another, not with fixed
 * values, so the cases do not depend on how many palettes were made before.
 */
#include <doctest.h>
#include <vpalette.h>
#include <vpen.h>

#include "vtest.h"

TEST_CASE("pens compare by style word, width and colour, and copy on change")
{
    CHECK(VPen(red, 2, DashLine) == VPen(red, 2, DashLine));
    CHECK(VPen(red, 2, DashLine) != VPen(red, 2, DashLine, RoundCap, MiterJoin));
    CHECK(VPen(red, 2, DashLine, RoundCap, BevelJoin).capStyle() == RoundCap);
    CHECK(VPen(red, 2, DashLine, RoundCap, BevelJoin).joinStyle() == BevelJoin);
    CHECK(VPen().style() == SolidLine);
    CHECK(VPen().width() == 0);

    const VPen original(blue, 1);
    VPen copy = original;
    copy.setColor(green);
    CHECK(original.color() == blue);
    CHECK(copy.color() == green);
    // Self-assignment has to leave the pen as it was; dropping the old data before taking the new
    // would lose the green.
    copy = copy;
    CHECK(copy.color() == green);
}

TEST_CASE("brushes compare by style and colour, and copy on change")
{
    CHECK(VBrush().style() == NoBrush);
    CHECK(VBrush(red) == VBrush(red, SolidPattern));
    CHECK(VBrush(red) != VBrush(red, Dense4Pattern));
    const VBrush original(cyan, CrossPattern);
    VBrush copy = original;
    copy.setColor(magenta);
    CHECK(original.color() == cyan);
    CHECK(copy.style() == CrossPattern);
    CHECK(velto_dense_pattern(Dense4Pattern)[1] == 0xaa);
    // A solid brush has no pattern bytes, so callers must test for null before they index the
    // result.
    CHECK(velto_dense_pattern(SolidPattern) == nullptr);
}

TEST_CASE("a colour group fills in the roles its colours do not name")
{
    // lightGray is passed once, yet button() and background() both answer it, and midlight() is
    // worked out from it with light(115).
    const VColorGroup g(black, lightGray, white, darkGray, gray, black, white);
    CHECK(g.button() == lightGray);
    CHECK(g.background() == lightGray);
    CHECK(g.brightText() == white);
    CHECK(g.buttonText() == black);
    CHECK(g.midlight() == lightGray.light(115));
    CHECK(g.shadow() == black);
    CHECK(g.highlight() == darkBlue);
    CHECK(g.highlightedText() == white);
    CHECK(g == VColorGroup(g));
}

TEST_CASE("a colour group refuses a role it does not have")
{
    // Two groups side by side: a write past the first group's roles would land in the second.
    VColorGroup groups[2];
    const struct {
        int role;
        const char* warning;
    } cases[] = {{-1, "VColorGroup: colorRole(-1) out of range"}, {14, "VColorGroup: colorRole(14) out of range"}};
    for (const auto& c : cases) {
        CAPTURE(c.role);
        {
            // The inner scope ends this expectation before the next begins, so writing and reading
            // a bad role must each give the warning.
            const vtest::ExpectWarning warning(c.warning);
            groups[0].setColor(VColorGroup::ColorRole(c.role), red);
        }
        const vtest::ExpectWarning warning(c.warning);
        // A refused read still returns a usable colour, the foreground.
        CHECK(groups[0].color(VColorGroup::ColorRole(c.role)) == groups[0].foreground());
    }
    CHECK(groups[0] == VColorGroup());
    CHECK(groups[1] == VColorGroup());
}

TEST_CASE("palettes share until changed, and each change takes a new serial number")
{
    const VColorGroup active(black, lightGray, white, darkGray, gray, black, white);
    const VColorGroup disabled(darkGray, lightGray, white, darkGray, gray, darkGray, white);
    const VPalette first(active, disabled, active);
    const VPalette second(active, disabled, active);
    // Exactly one higher holds only because no palette is made or changed between the two
    // constructions.
    CHECK(second.serialNumber() == first.serialNumber() + 1);
    CHECK(first == second);
    CHECK_FALSE(first.isCopyOf(second));

    VPalette copy = first;
    CHECK(copy.isCopyOf(first));
    CHECK(copy.serialNumber() == first.serialNumber());

    // Normal and Active reach the same group here: the change shows through both active() and
    // normal(), while disabled() keeps darkGray.
    copy.setColor(VPalette::Normal, VColorGroup::Text, red);
    CHECK_FALSE(copy.isCopyOf(first));
    CHECK(copy.serialNumber() > second.serialNumber());
    CHECK(copy.active().text() == red);
    CHECK(copy.normal().text() == red);
    CHECK(copy.disabled().text() == darkGray);
    CHECK(first.active().text() == black);

    const int serial = copy.serialNumber();
    // copy already has data of its own by now, so this new number comes from the change and not
    // from parting with first.
    copy.setColor(VPalette::Disabled, VColorGroup::Text, red);
    CHECK(copy.serialNumber() > serial);
    CHECK(copy.copy() == copy);
    CHECK(copy.copy().serialNumber() != copy.serialNumber());
}

TEST_CASE("a palette refuses a bad group or role and changes no brush")
{
    const VColorGroup active(black, lightGray, white, darkGray, gray, black, white);
    VPalette p(active, active, active);
    const int serial = p.serialNumber();
    {
        const vtest::ExpectWarning warning("VPalette::directBrush: colorGroup(7) out of range");
        p.setColor(VPalette::ColorGroup(7), VColorGroup::Text, red);
    }
    {
        const vtest::ExpectWarning warning("VPalette::directBrush: colorRole(14) out of range");
        p.setColor(VPalette::Active, VColorGroup::ColorRole(14), red);
    }
    {
        // NColorGroups is 4, a count and not a group, and it gets a message different from the one
        // for 7.
        const vtest::ExpectWarning warning("VPalette::directBrush: colorGroup(4) internal error");
        p.setColor(VPalette::NColorGroups, VColorGroup::Text, red);
    }
    // An unchanged number shows that the refused calls did not even count as changes.
    CHECK(p.serialNumber() == serial);
    CHECK(p.normal() == active);
    CHECK(p.active() == active);
}
