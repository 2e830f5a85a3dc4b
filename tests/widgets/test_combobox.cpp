/*
 * Drives VComboBox as a user would, sending mouse and key input to window handles, and checks the
 * items, the current index, the edit text and the signals that result. A fixture builds a focused
 * combo box and finds the line edit and list inside it, while signal recorders attached after the
 * set-up capture what the input emits. Serial numbers shared between recorders let a test check
 * the order of different signals. Popups open and close through the event loop, so tests wait for
 * a state before they go on. Some tests connect a slot that destroys the combo box in the middle
 * of its own signal, then check only that it is gone.
 */
#include <windows.h>

#include <vapplication.h>
#include <vcombobox.h>
#include <vlineedit.h>
#include <vlistbox.h>

#include "vsignalrecorder.h"
#include "vtest.h"
#include "widgettest.h"

#include <doctest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Arguments = vtest::SignalRecorder::Arguments;

// Null and empty strings both come back as an empty std::string, so a test that cares about the
// difference has to ask isNull() itself.
std::string latin(const VString& s) { return s.isEmpty() ? std::string() : std::string(s.toLatin1()); }

// A shown, active top-level combo box with the given items.
struct Combo {
    // Declared before the combo so that it is initialized first: the application has to exist
    // before a widget is constructed.
    VApplication& app = vtest::application();
    std::unique_ptr<VComboBox> combo;

    explicit Combo(bool editable, std::vector<const char*> items = {}, const char* name = nullptr)
        : combo(std::make_unique<VComboBox>(editable, nullptr, name))
    {
        for (const char* item : items)
            combo->insertItem(VString(item));
        combo->setGeometry(100, 100, 160, combo->sizeHint().height());
        combo->show();
        combo->setActiveWindow();
        combo->setFocus();
        // Activation and focus can arrive through the event loop, so the constructor waits for
        // both and then drains what is pending before a test starts sending input or recording
        // signals.
        vtest::waitUntil([&] { return combo->isActiveWindow() && combo->hasFocus(); });
        vtest::processEvents();
    }

    // Searches the direct children by class name and returns the first line edit, or null if there
    // is none, so callers that use the result directly need an editable combo box.
    VLineEdit* edit() const
    {
        for (VObject* child : combo->children()) {
            if (child->inherits("VLineEdit"))
                return static_cast<VLineEdit*>(child);
        }
        return nullptr;
    }
    VListBox* list() const { return combo->listBox(); }
    std::string items() const
    {
        // Joins the item texts with commas and no trailing one, so three items read "a,b,c" and an
        // empty combo box gives an empty string.
        std::string s;
        for (int i = 0; i < combo->count(); ++i)
            s += (i ? "," : "") + latin(combo->text(i));
        return s;
    }
    // The list must be open and the index valid. The item's centre is used in viewport
    // coordinates, and the pointer moves there before the click, as it would with a real mouse.
    void clickList(int index) const
    {
        const VPoint p = list()->itemRect(list()->item(index)).center();
        vtest::mouseMove(list()->viewport()->winId(), p.x(), p.y());
        vtest::mouseClick(list()->viewport()->winId(), vtest::LeftButton, p.x(), p.y());
        vtest::processEvents();
    }
    // Presses near the left edge at mid height. The result of the wait is not passed on, so
    // callers check for themselves that the list is visible.
    void openByClick() const
    {
        vtest::mouseClick(combo->winId(), vtest::LeftButton, 20, combo->height() / 2);
        vtest::waitUntil([&] { return list()->isVisible(); });
    }
};

// Destroys the fixture's combo box from inside one of its signals. It holds a reference to the
// owning pointer, so the reset shows in the fixture as a null combo; for that reason it must not
// outlive the fixture, and tests declare it after the Combo. The two overloads match the int and
// string signal signatures.
class Deleter : public VObject {
    V_OBJECT(Deleter, VObject)
public:
    explicit Deleter(std::unique_ptr<VComboBox>& combo) : m_combo(combo) {}
    void strike(int) { m_combo.reset(); }
    void strike(const VString&) { m_combo.reset(); }

private:
    std::unique_ptr<VComboBox>& m_combo;
};

} // namespace

// clang-format off
V_META_OBJECT(Deleter,
    V_SLOT(strike, (int)),
    V_SLOT(strike, (const VString&)))
// clang-format on

TEST_CASE("combo box indexes past the end are refused with a warning naming the operation")
{
    vtest::application();
    VComboBox combo(false, nullptr, nullptr);
    for (const char* text : {"a", "b", "c"})
        combo.insertItem(VString(text));
    {
        // The braces limit the expected warning to the one call under test. The name reads "<no
        // name>" because the combo box was constructed with a null name.
        vtest::ExpectWarning warning("VComboBox::insertItem: (<no name>) Index 5 out of range");
        combo.insertItem(VString("x"), 5);
    }
    CHECK(combo.count() == 3);
    // An insertion may use an index equal to the count, which appends: 3 is valid here with three
    // items, whereas selecting index 4 of four items below is refused.
    combo.insertItem(VString("d"), 3);
    CHECK(latin(combo.text(3)) == "d");
    combo.setCurrentItem(1);
    {
        vtest::ExpectWarning warning("VComboBox::setCurrentItem: (<no name>) Index 4 out of range");
        combo.setCurrentItem(4);
    }
    CHECK(combo.currentItem() == 1);
    {
        vtest::ExpectWarning warning("VComboBox::text: (<no name>) Index 9 out of range");
        CHECK(combo.text(9).isNull());
    }
    {
        vtest::ExpectWarning warning("VComboBox::removeItem: (<no name>) Index 4 out of range");
        combo.removeItem(4);
    }
    CHECK(combo.count() == 4);
    // A negative index means the first item, or the end for an insertion.
    combo.insertItem(VString("e"), -1);
    CHECK(latin(combo.text(-1)) == "a");
    CHECK(latin(combo.text(4)) == "e");
    // The current index stays where it is when items come or go before it.
    combo.insertItem(VString("z"), 0);
    // The list is now z,a,b,c,d,e, so index 1 means "a" where it meant "b" before. Removing "z"
    // again brings "b" back under the same index.
    CHECK(combo.currentItem() == 1);
    CHECK(latin(combo.currentText()) == "a");
    combo.removeItem(0);
    CHECK(combo.currentItem() == 1);
    CHECK(latin(combo.currentText()) == "b");
    // Lowering the limit drops items from the end, so a,b,c,d,e becomes a,b. A negative limit
    // counts as 0 and empties the list.
    combo.setMaxCount(2);
    CHECK(combo.count() == 2);
    CHECK(latin(combo.text(1)) == "b");
    combo.setMaxCount(-3);
    CHECK(combo.count() == 0);
    CHECK(combo.maxCount() == 0);
}

TEST_CASE("removing the current item of an editable combo box shows the next, or nothing after the last")
{
    Combo c(true, {"one", "two", "three", "four"});
    // A negative index means the first item.
    c.combo->removeItem(-1);
    CHECK(latin(c.combo->currentText()) == "two");
    // Moves away from index 0 first, so that the following -1 has to make a real change to get
    // back to it.
    c.combo->setCurrentItem(2);
    c.combo->setCurrentItem(-1);
    CHECK(c.combo->currentItem() == 0);
    CHECK(latin(c.combo->currentText()) == "two");
    c.combo->setCurrentItem(2);
    CHECK(latin(c.combo->currentText()) == "four");
    // The list is two,three,four and index 2 is its last item, so no next item can move into its
    // place and the edit text becomes empty.
    c.combo->removeItem(2);
    CHECK(c.combo->currentText().isEmpty());
    CHECK(c.combo->count() == 2);
}

TEST_CASE("Return puts the edited text where the insertion policy says")
{
    struct Case {
        VComboBox::Policy policy;
        // Index selected before the text is typed; the policies that work relative to the current
        // item count from here.
        int current;
        const char* text;
        // 100 leaves plenty of room, while 3 equals the starting count: typing "new" then drops
        // "c" from the end and gives a,b,new.
        int maxCount;
        // When false, a text that already exists is selected instead of inserted: "b" typed over
        // a,b,c leaves the list alone and makes index 1 current, whatever the policy's position.
        bool duplicates;
        const char* items;
        int newCurrent;
        const char* activatedIndex; // null: no activated(int)
    };
    const Case cases[] = {
        {VComboBox::AtBottom, 0, "new", 100, true, "a,b,c,new", 3, "3"},
        {VComboBox::AtTop, 1, "new", 100, true, "new,a,b,c", 0, "0"},
        {VComboBox::AfterCurrent, 1, "new", 100, true, "a,b,new,c", 2, "2"},
        {VComboBox::BeforeCurrent, 1, "new", 100, true, "a,new,b,c", 1, "1"},
        {VComboBox::AtCurrent, 1, "new", 100, true, "a,new,c", 1, "1"},
        {VComboBox::NoInsertion, 1, "new", 100, true, "a,b,c", 1, nullptr},
        // A full list makes room for a new text only.
        {VComboBox::AtBottom, 0, "new", 3, true, "a,b,new", 2, "2"},
        {VComboBox::AtBottom, 0, "b", 3, false, "a,b,c", 1, "1"},
        {VComboBox::AtBottom, 0, "b", 3, true, "a,b,b", 2, "2"},
        {VComboBox::AtTop, 2, "b", 100, false, "a,b,c", 1, "1"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.policy);
        CAPTURE(c.text);
        // Each row gets its own combo box, since an insertion changes the list that the next row
        // would start from.
        Combo combo(true, {"a", "b", "c"});
        combo.combo->setInsertionPolicy(c.policy);
        combo.combo->setMaxCount(c.maxCount);
        combo.combo->setDuplicatesEnabled(c.duplicates);
        // Selecting an item puts its text into the edit, so this must come before setEditText or
        // it would overwrite the typed text.
        combo.combo->setCurrentItem(c.current);
        combo.combo->setEditText(VString(c.text));
        // Connected only after the set-up, so the first recorded entry belongs to the Return key.
        vtest::SignalRecorder index(combo.combo.get(), SIGNAL(activated(int)));
        vtest::SignalRecorder text(combo.combo.get(), SIGNAL(activated(const VString&)));
        vtest::keyClick(combo.edit()->winId(), VK_RETURN);
        CHECK(combo.items() == c.items);
        CHECK(combo.combo->currentItem() == c.newCurrent);
        if (c.activatedIndex) {
            CHECK(index.count() == 1);
            CHECK(index.arguments(0) == Arguments{c.activatedIndex});
            // Return reports the index before the text; the arrow keys use the opposite order.
            CHECK(index.at(0).serial < text.at(0).serial);
        } else {
            CHECK(index.isEmpty());
        }
        // The typed text is reported in every row, even with NoInsertion, where no index signal is
        // sent.
        CHECK(text.arguments(0) == Arguments{c.text});
    }
}

TEST_CASE("after-current and at-current insertion into an empty combo box insert at the end")
{
    // Both policies are relative to a current item, which an empty list does not have, so the text
    // has to land at index 0 and become current.
    for (VComboBox::Policy policy : {VComboBox::AfterCurrent, VComboBox::AtCurrent}) {
        CAPTURE(policy);
        Combo c(true);
        c.combo->setInsertionPolicy(policy);
        c.combo->setEditText("first");
        vtest::SignalRecorder index(c.combo.get(), SIGNAL(activated(int)));
        vtest::keyClick(c.edit()->winId(), VK_RETURN);
        CHECK(c.items() == "first");
        CHECK(c.combo->currentItem() == 0);
        CHECK(index.arguments(0) == Arguments{"0"});
    }
}

TEST_CASE("typing completes the edit text to the shortest item that starts with it")
{
    // "apricot" comes before "apple" on purpose: completing "ap" to "apple" shows that the shorter
    // match wins, not the first in the list.
    Combo c(true, {"apricot", "apple", "banana"});
    c.combo->setAutoCompletion(true);
    c.combo->setEditText("");
    VLineEdit* edit = c.edit();
    vtest::typeText(edit->winId(), u"ap");
    CHECK(latin(edit->text()) == "apple");
    CHECK(latin(edit->markedText()) == "ple");
    // The cursor stays behind the two typed letters with the completed "ple" marked, so the next
    // letter replaces the completion instead of being added after it.
    CHECK(edit->cursorPosition() == 2);
    // Replacing the marked part leaves "apr", which only "apricot" starts with, so "icot" is
    // completed and marked.
    vtest::typeText(edit->winId(), u"r");
    CHECK(latin(edit->text()) == "apricot");
    CHECK(latin(edit->markedText()) == "icot");
}

TEST_CASE("Up and Down step through the items, wrapping, and an empty combo box ignores them")
{
    Combo c(false, {"a", "b", "c"});
    vtest::SignalRecorder text(c.combo.get(), SIGNAL(activated(const VString&)));
    vtest::SignalRecorder highlighted(c.combo.get(), SIGNAL(highlighted(int)));
    vtest::SignalRecorder index(c.combo.get(), SIGNAL(activated(int)));
    // The current index starts at 0, so Up wraps to 2 and the Down after it wraps back to 0. Entry
    // 0 of each recorder is therefore the Up and entry 1 the Down.
    vtest::keyClick(c.combo->winId(), VK_UP);
    CHECK(c.combo->currentItem() == 2);
    vtest::keyClick(c.combo->winId(), VK_DOWN);
    CHECK(c.combo->currentItem() == 0);
    CHECK(text.arguments(0) == Arguments{"c"});
    CHECK(highlighted.arguments(1) == Arguments{"0"});
    CHECK(index.arguments(1) == Arguments{"0"});
    // A key step emits the text first, then highlighted, then the index.
    CHECK(text.at(0).serial < highlighted.at(0).serial);
    CHECK(highlighted.at(0).serial < index.at(0).serial);

    Combo empty(false);
    vtest::SignalRecorder none(empty.combo.get(), SIGNAL(activated(int)));
    vtest::SignalRecorder nothing(empty.combo.get(), SIGNAL(highlighted(int)));
    vtest::keyClick(empty.combo->winId(), VK_DOWN);
    vtest::keyClick(empty.combo->winId(), VK_UP);
    CHECK(none.isEmpty());
    CHECK(nothing.isEmpty());
    CHECK(empty.combo->currentText().isNull());
    // Nothing is compared here; painting just has to cope with having no current item.
    empty.combo->repaint();
}

TEST_CASE("the list drops down below the combo box and a click in it picks an item")
{
    Combo c(false, {"red", "green", "blue"});
    vtest::SignalRecorder index(c.combo.get(), SIGNAL(activated(int)));
    vtest::SignalRecorder text(c.combo.get(), SIGNAL(activated(const VString&)));
    c.openByClick();
    REQUIRE(c.list()->isVisible());
    // The list and the combo box have different coordinate origins, so both positions are mapped
    // to the screen. Screen y grows downwards, so below means at least this value.
    const VPoint below = c.combo->mapToGlobal(VPoint(0, c.combo->height()));
    CHECK(c.list()->mapToGlobal(VPoint(0, 0)).y() >= below.y());
    CHECK(c.list()->width() == c.combo->width());
    c.clickList(2);
    CHECK(vtest::waitUntil([&] { return !c.list()->isVisible(); }));
    CHECK(c.combo->currentItem() == 2);
    CHECK(index.arguments(0) == Arguments{"2"});
    CHECK(text.arguments(0) == Arguments{"blue"});

    vtest::keyClick(c.combo->winId(), VK_F4);
    CHECK(vtest::waitUntil([&] { return c.list()->isVisible(); }));
    vtest::keyClick(c.list()->winId(), VK_ESCAPE);
    CHECK(vtest::waitUntil([&] { return !c.list()->isVisible(); }));
    // Escape closes the list without picking, so the item clicked earlier stays current.
    CHECK(c.combo->currentItem() == 2);
}

TEST_CASE("under the Windows look the open list's current item follows the mouse, and a click picks it")
{
    Combo c(false, {"red", "green", "blue", "cyan"});
    vtest::SignalRecorder highlighted(c.combo.get(), SIGNAL(highlighted(int)));
    vtest::SignalRecorder activated(c.combo.get(), SIGNAL(activated(int)));
    c.openByClick();
    REQUIRE(c.list()->isVisible());
    VListBox* list = c.list();
    // Going to 2 and then back to 1 checks both directions, and neither index is the combo box's
    // own current item 0.
    for (int i : {2, 1}) {
        const VPoint p = list->itemRect(list->item(i)).center();
        vtest::mouseMove(list->viewport()->winId(), p.x(), p.y());
        CHECK(vtest::waitUntil([&] { return list->currentItem() == i; }));
        // Looks at the latest entry, so the check does not depend on how many highlights a move
        // produces.
        CHECK(highlighted.arguments(highlighted.count() - 1) == Arguments{std::to_string(i)});
    }
    // Hovering moves only the list's current item; the combo box keeps its own and activates
    // nothing until the click.
    CHECK(c.combo->currentItem() == 0);
    CHECK(activated.isEmpty());
    c.clickList(1);
    CHECK(vtest::waitUntil([&] { return !list->isVisible(); }));
    CHECK(activated.arguments(0) == Arguments{"1"});
}

TEST_CASE("a click outside the open list closes it, and one on the combo box does not reopen it")
{
    Combo c(false, {"red", "green", "blue"});
    VWidget elsewhere(nullptr, "elsewhere");
    // Starts at x 400, clear of the combo box, which spans 100 to 260.
    elsewhere.setGeometry(400, 100, 100, 100);
    elsewhere.show();
    // Showing the second window can take the activation away, so the combo box is made active
    // again before its list is opened.
    c.combo->setActiveWindow();
    vtest::waitUntil([&] { return c.combo->isActiveWindow(); });
    c.openByClick();
    REQUIRE(c.list()->isVisible());
    vtest::mouseClick(elsewhere.winId(), vtest::LeftButton, 50, 50);
    CHECK(vtest::waitUntil([&] { return !c.list()->isVisible(); }));

    c.openByClick();
    REQUIRE(c.list()->isVisible());
    // The same spot that opens the list. The press that closes it must not also count as a new
    // request to open it.
    vtest::mouseClick(c.combo->winId(), vtest::LeftButton, 20, c.combo->height() / 2);
    CHECK(vtest::waitUntil([&] { return !c.list()->isVisible(); }));
    // Gives a reopening that is still queued the chance to happen before the list is checked
    // again.
    vtest::processEvents();
    vtest::processEvents();
    CHECK(!c.list()->isVisible());
    CHECK(c.combo->currentItem() == 0);
}

TEST_CASE("a slot that deletes the combo box when an item is activated ends the activation")
{
    Combo c(false, {"red", "green", "blue"});
    Deleter deleter(c.combo);
    VObject::connect(c.combo.get(), SIGNAL(activated(int)), &deleter, SLOT(strike(int)));
    // Fetched while the combo box exists. Once the slot has run, c.combo is null and c.list() can
    // no longer be called.
    VListBox* list = c.list();
    c.openByClick();
    REQUIRE(list->isVisible());
    const VPoint p = list->itemRect(list->item(1)).center();
    vtest::mouseMove(list->viewport()->winId(), p.x(), p.y());
    vtest::mouseClick(list->viewport()->winId(), vtest::LeftButton, p.x(), p.y());
    // Handles events left over from the click, so a late use of the deleted combo box would show
    // up within this test.
    vtest::processEvents();
    CHECK(!c.combo);
}

TEST_CASE("a read-only combo box with the focus shows its item on the highlight, sized to its widest item")
{
    Combo c(false, {"short", "a much longer item"});
    c.combo->setPalette(wtest::distinctPalette());
    const VSize hint = c.combo->sizeHint();
    // Item 1 is the longer of the two texts, so its width sets the hint.
    const int widest = c.list()->item(1)->width(c.list());
    // The Windows look's button keeps 28 pixels beside the widest item.
    CHECK(hint.width() == widest + 28);
    vtest::Grab grab;
    CHECK(wtest::waitForGrab(c.combo.get(), grab, [&](const vtest::Grab& g) {
        // With the fixture's width of 160 this samples x = 136 at mid height, to the right of the
        // short current text, where the highlight background should show.
        return g.pixel(c.combo->width() - 24, c.combo->height() / 2) == wtest::Highlight;
    }));

    auto* replacement = new VListBox(nullptr, "replacement");
    c.combo->setListBox(replacement);
    // Setting the list already in use must keep it: deleting the old list before taking the new
    // one would destroy the replacement itself.
    c.combo->setListBox(replacement);
    // The items lived in the former list, so they went with it. Later insertions through the combo
    // box land in the replacement.
    CHECK(c.combo->count() == 0);
    CHECK(c.list() == replacement);
    c.combo->insertItem("new");
    CHECK(latin(replacement->text(0)) == "new");
}

TEST_CASE("a slot that deletes an editable combo box when its text or current item changes ends the change")
{
    struct Case {
        const char* signal;
        const char* input; // "current", "down", "return" or "remove"
    };
    // The edit shows "new" while index 0 is current, so selecting index 1 or removing index 0
    // changes the text to "b" and emits textChanged. Return under AtCurrent replaces "a" with
    // "new" and emits highlighted.
    const Case cases[] = {
        {SIGNAL(textChanged(const VString&)), "current"},
        {SIGNAL(textChanged(const VString&)), "down"},
        {SIGNAL(highlighted(int)), "return"},
        {SIGNAL(textChanged(const VString&)), "remove"},
    };
    for (const Case& c : cases) {
        const std::string signal = c.signal;
        const std::string input = c.input;
        CAPTURE(signal);
        CAPTURE(input);
        Combo combo(true, {"a", "b", "c"});
        combo.combo->setInsertionPolicy(VComboBox::AtCurrent);
        // Comes before the connection, so this text change does not trigger the deletion.
        combo.combo->setEditText("new");
        Deleter deleter(combo.combo);
        // The signal and slot arguments have to match, so the signature text decides which strike
        // overload is connected.
        const bool text = signal.find("VString") != std::string::npos;
        VObject::connect(combo.combo.get(), c.signal, &deleter,
                         text ? SLOT(strike(const VString&)) : SLOT(strike(int)));
        // Taken before the input, because the line edit cannot be looked up once the combo box is
        // gone.
        const HWND edit = combo.edit()->winId();
        // In the two direct calls the combo box can be destroyed while its own method is still
        // running, so that method must not touch its members after emitting.
        if (input == "current")
            combo.combo->setCurrentItem(1);
        else if (input == "remove")
            combo.combo->removeItem(0);
        else if (input == "down")
            vtest::keyClick(edit, VK_DOWN);
        else
            vtest::keyClick(edit, VK_RETURN);
        vtest::processEvents();
        CHECK(!combo.combo);
    }
}

TEST_CASE("a press on the combo box dragged into the open list and released there picks the item")
{
    Combo c(false, {"red", "green", "blue", "cyan"});
    vtest::SignalRecorder activated(c.combo.get(), SIGNAL(activated(int)));
    const HWND combo = c.combo->winId();
    // Only a press, with no release: the list has to open while the button is still down.
    vtest::mousePress(combo, vtest::LeftButton, 20, c.combo->height() / 2);
    REQUIRE(vtest::waitUntil([&] { return c.list()->isVisible(); }));
    VListBox* list = c.list();
    // The press holds the mouse, so the drag's messages keep coming to the combo box's window.
    const VPoint blue = c.combo->mapFromGlobal(list->viewport()->mapToGlobal(list->itemRect(list->item(2)).center()));
    vtest::mouseMove(combo, blue.x(), blue.y() - 3);
    vtest::mouseMove(combo, blue.x(), blue.y());
    // The release picks the item the drag has reached, so the list must have followed the pointer
    // to "blue" first.
    CHECK(vtest::waitUntil([&] { return list->currentItem() == 2; }));
    // Sent to the combo box's window in its own coordinates, although the point lies over the
    // list.
    vtest::mouseRelease(combo, vtest::LeftButton, blue.x(), blue.y());
    CHECK(vtest::waitUntil([&] { return !list->isVisible(); }));
    CHECK(c.combo->currentItem() == 2);
    CHECK(activated.arguments(0) == Arguments{"2"});
}
