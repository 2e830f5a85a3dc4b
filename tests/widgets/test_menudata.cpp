/*
 * Checks the item list behind a popup menu by calling its methods directly, without mouse or key
 * events. An item is reached either by its index within one menu or by its id, and id look-ups
 * also descend into submenus. Automatic ids come from a count shared between menus, so they are
 * compared with each other and not with constants. The last cases delete menus on either side of a
 * parent and submenu link and then use the survivor.
 */
#include "menufixture.h"
#include "vsignalrecorder.h"
#include "vtest.h"

#include <doctest.h>
#include <vkeycode.h>
#include <vmenudata.h>
#include <vpixmap.h>
#include <vpopupmenu.h>
#include <vsignal.h>

#include <string>

using menu_test::Menu;
using menu_test::Step;

namespace {

// Gives a null string a visible form of its own, so a comparison can tell a missing text from an
// empty one.
std::string text(const VString& s) { return s.isNull() ? "(null)" : s.toLatin1(); }

} // namespace

TEST_CASE("automatic ids count down across menus and given ids are kept")
{
    vtest::application();
    Menu a;
    Menu b;
    const int separator = a.insertSeparator();
    const int item = a.insertItem("Open");
    const int other = b.insertItem("Close");
    // Automatic ids stay below -1 because -1 is the answer for "no such item". If the separator
    // gets -10, the next two items get -11 and -12, even though the last is in another menu.
    CHECK(separator < -1);
    CHECK(item == separator - 1);
    CHECK(other == item - 1);
    CHECK(a.insertItem("Mine", 7) == 7);
    CHECK(a.insertItem("Zero", 0) == 0);
    CHECK(a.idAt(3) == 0);
    CHECK(a.idAt(4) == -1);
    CHECK(a.idAt(-1) == -1);
    a.setId(0, 40);
    CHECK(a.idAt(0) == 40);
    // The menu has four items, so index 9 names none and the call changes nothing.
    a.setId(9, 41);
    CHECK(a.indexOf(41) == -1);
}

TEST_CASE("insertion places items by index and refuses an index past the end")
{
    vtest::application();
    Menu menu;
    const int first = menu.insertItem("First");
    const int third = menu.insertItem("Third", -1, 1);
    // Inserting at an occupied index pushes the old item back: Second takes index 1 and Third
    // moves to 2.
    const int second = menu.insertItem("Second", -1, 1);
    CHECK(menu.count() == 3);
    CHECK(menu.indexOf(first) == 0);
    CHECK(menu.indexOf(second) == 1);
    CHECK(menu.indexOf(third) == 2);
    {
        const vtest::ExpectWarning warning("VMenuData::insertItem: Index 5 out of range");
        // A refusal returns 0, which can also be the id of a real item, so the result alone does
        // not prove a failure.
        CHECK(menu.insertItem("Far", -1, 5) == 0);
    }
    CHECK(menu.count() == 3);
    // An index equal to the count is still valid and appends.
    CHECK(menu.indexOf(menu.insertItem("Last", -1, 3)) == 3);
}

TEST_CASE("a refused insertion with a receiver leaves the item with id 0 alone")
{
    vtest::application();
    Menu menu;
    Step step;
    // This item has the very id that a refused insertion returns. Connecting the receiver or
    // setting the key by that result without a check would change this item.
    menu.insertItem("Zero", 0);
    {
        const vtest::ExpectWarning warning("Index 9 out of range");
        CHECK(menu.insertItem("Late", &step, SLOT(run()), AccelControl | Key_L, -1, 9) == 0);
    }
    CHECK(menu.count() == 1);
    CHECK(menu.findItem(0)->signal() == nullptr);
    CHECK(menu.findItem(0)->key() == 0);
    CHECK(text(menu.text(0)) == "Zero");
}

TEST_CASE("what an item is made of decides whether it can be chosen")
{
    vtest::application();
    Menu menu;
    VPixmap pixmap(16, 16);
    pixmap.fill(white);
    Menu sub;
    const int picture = menu.insertItem(pixmap);
    // A null text with neither pixmap nor submenu makes a separator; the same null text with a
    // submenu does not.
    const int nothing = menu.insertItem(VString());
    const int opener = menu.insertItem(VString(), &sub);
    VWidget* inert = new VWidget;
    const int widget = menu.insertItem(inert);

    VMenuItem* item = menu.findItem(picture);
    CHECK(item->text().isNull());
    CHECK(item->pixmap() != nullptr);
    CHECK(!item->isSeparator());
    CHECK(menu.findItem(nothing)->isSeparator());
    CHECK(!menu.findItem(opener)->isSeparator());
    CHECK(menu.findItem(opener)->popup() == &sub);
    // An item made from a plain widget counts as a separator, yet still gives the widget back.
    CHECK(menu.findItem(widget)->isSeparator());
    CHECK(menu.findItem(widget)->widget() == inert);
}

TEST_CASE("look-ups by id search submenus, indexOf does not")
{
    vtest::application();
    Menu menu;
    Menu sub;
    menu.insertItem("Sub", &sub);
    const int deep = sub.insertItem("Deep");
    VMenuData* holder = nullptr;
    CHECK(menu.findItem(deep, &holder) == sub.findItem(deep));
    // The cast yields the base class pointer, the type that the look-up stores in holder.
    CHECK(holder == static_cast<VMenuData*>(&sub));
    CHECK(menu.indexOf(deep) == -1);

    menu.changeItem("Deeper", deep);
    CHECK(text(sub.text(deep)) == "Deeper");
    menu.setItemEnabled(deep, false);
    CHECK(!sub.findItem(deep)->isEnabled());
    menu.setWhatsThis(deep, "Help");
    CHECK(text(sub.findItem(deep)->whatsThis()) == "Help");
    menu.setAccel(AccelControl | Key_D, deep);
    CHECK(sub.findItem(deep)->key() == (AccelControl | Key_D));
    Step step;
    CHECK(menu.connectItem(deep, &step, SLOT(runWith(int))));
    // Fires the item's signal by hand, so the connection made through the outer menu is tested
    // without opening either one.
    sub.findItem(deep)->signal()->activate();
    CHECK(step.calls == 1);
    CHECK(!menu.connectItem(12345, &step, SLOT(run())));

    // Id -1 never names an item, even one that was given it.
    menu.setId(0, -1);
    CHECK(menu.findItem(-1) == nullptr);
    CHECK(menu.indexOf(-1) == -1);
    CHECK(menu.text(12345).isNull());
    CHECK(menu.pixmap(12345) == nullptr);
    CHECK(!menu.isItemChecked(12345));
}

TEST_CASE("changing an item's text drops its pixmap, the same text changes nothing")
{
    vtest::application();
    Menu menu;
    VPixmap pixmap(16, 16);
    pixmap.fill(white);
    const int picture = menu.insertItem(pixmap);
    menu.changeItem("Now a text", picture);
    CHECK(menu.pixmap(picture) == nullptr);
    CHECK(text(menu.text(picture)) == "Now a text");

    const int id = menu.insertItem("Same");
    menu.show();
    CHECK(vtest::waitUntil([&] { return menu.isVisible(); }));
    const VSize before = menu.size();
    menu.changeItem("Same", id);
    CHECK(menu.size() == before);
    menu.changeItem("A much longer text than before", id);
    // Read right after the change: a visible menu must adapt its size within the call.
    CHECK(menu.width() > before.width());
    menu.hide();
}

TEST_CASE("checking an item of a menu that is not checkable makes it checkable")
{
    vtest::application();
    Menu menu;
    menu.setCheckable(false);
    const int id = menu.insertItem("Wrap");
    CHECK(!menu.isCheckable());
    menu.setItemChecked(id, true);
    CHECK(menu.isItemChecked(id));
    CHECK(menu.isCheckable());
    menu.setItemChecked(id, false);
    CHECK(!menu.isItemChecked(id));
    // Unchecking does not undo the switch; the menu remains checkable.
    CHECK(menu.isCheckable());
}

TEST_CASE("removing items warns outside the list and forgets the highlight")
{
    vtest::application();
    Menu menu;
    Menu sub;
    menu.insertItem("A");
    const int opener = menu.insertItem("Sub", &sub);
    menu.insertItem("C");
    {
        const vtest::ExpectWarning warning("VMenuData::removeItem: Index 3 out of range");
        menu.removeItem(3);
    }
    {
        const vtest::ExpectWarning warning("VMenuData::removeItem: Index -1 out of range");
        menu.removeItem(-1);
    }
    menu.setActiveItem(2);
    menu.removeItem(menu.indexOf(opener));
    CHECK(menu.count() == 2);
    // The highlight follows its item: C was at index 2 and moves to 1 when the item before it
    // goes. Removing C itself then resets it to -1.
    CHECK(menu.activeItem() == 1);
    menu.removeItem(1);
    CHECK(menu.activeItem() == -1);
    menu.setActiveItem(0);
    menu.clear();
    CHECK(menu.count() == 0);
    CHECK(menu.activeItem() == -1);

    // A submenu that is removed by its own pointer goes, and is not deleted.
    const int again = menu.insertItem("Sub", &sub);
    menu.removePopup(&sub);
    CHECK(menu.indexOf(again) == -1);
    CHECK(sub.count() == 0);
}

TEST_CASE("a deleted submenu leaves no dangling pointer in either direction")
{
    vtest::application();
    Menu menu;
    Menu* sub = new Menu;
    const int opener = menu.insertItem("Sub", sub);
    delete sub;
    // The item stays in the list and only its submenu pointer is cleared, so showing the menu
    // afterwards has nothing stale to follow.
    CHECK(menu.findItem(opener)->popup() == nullptr);
    menu.show();
    CHECK(vtest::waitUntil([&] { return menu.isVisible(); }));
    menu.hide();

    // The other way: a menu that goes first leaves its submenus without parent and opening item.
    Menu* parent = new Menu;
    Menu child;
    const int childItem = child.insertItem("Leaf");
    parent->insertItem("Child", &child);
    parent->updateAccel(parent);
    delete parent;
    // The child lives on the stack and outlasts its parent. Changing, opening and repainting it
    // would each expose a pointer still kept to the deleted menu.
    child.setItemEnabled(childItem, false);
    child.popup(VPoint(10, 10));
    CHECK(vtest::waitUntil([&] { return child.isVisible(); }));
    child.repaint();
    child.hide();
}
