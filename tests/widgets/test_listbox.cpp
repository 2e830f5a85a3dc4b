/*
 * Tests a list box widget by driving real windows: messages for mouse and keys go to window
 * handles, events are processed, and then indexes, rectangles, emitted signals or grabbed pixels
 * are compared. Many of the tests build a shown and focused box through one helper struct, which
 * also turns an item index into a click point and the selection into a string such as "1,3,4".
 * Another helper plays a hostile slot that deletes an item, or clears or deletes the box, in the
 * middle of a signal. Layout and scrolling may finish on timers, so tests that depend on them wait
 * for a condition or process events before they check.
 */
#include <windows.h>

#include <vapplication.h>
#include <vfontmetrics.h>
#include <vlineedit.h>
#include <vlistbox.h>
#include <vpainter.h>
#include <vpixmap.h>
#include <vscrollbar.h>
#include <vtimer.h>

#include "font/vfont_p.h"
#include "vsignalrecorder.h"
#include "vtest.h"
#include "widgettest.h"

#include <doctest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// An empty string returns early, so std::string is built from toLatin1's result only when there is
// text to convert.
std::string latin(const VString& s) { return s.isEmpty() ? std::string() : std::string(s.toLatin1()); }

// A point of the list box's viewport in the list box's own coordinates, as a grab of the box sees it.
VPoint inBox(const VListBox& box, const VPoint& p) { return box.mapFromGlobal(box.viewport()->mapToGlobal(p)); }

// The list box's timer of that name, or null.
VTimer* timer(const VListBox& box, const char* name)
{
    for (VObject* child : box.children()) {
        // The cast is unchecked, so the name asked for must be one that only a timer among the
        // box's children carries.
        if (std::string(child->name()) == name)
            return static_cast<VTimer*>(child);
    }
    return nullptr;
}

// A text item that counts the times the list box asks its size.
struct CountedText : VListBoxText {
    using VListBoxText::VListBoxText;
    int width(const VListBox* box) const override
    {
        ++widths;
        return VListBoxText::width(box);
    }
    int height(const VListBox* box) const override
    {
        ++heights;
        return VListBoxText::height(box);
    }
    // Mutable, because the list box measures items through const methods. The counts add up over
    // the item's whole life and are not reset, so a test can tell a second layout from the first.
    mutable int widths = 0;
    mutable int heights = 0;
};

// An item of a fixed size that paints nothing of its own; given a list box, it appends itself to it.
class Block : public VListBoxItem {
public:
    // The base constructor runs before the sizes and the text are set, so an item given a list box
    // joins it before it has a size or text of its own.
    Block(int w, int h, const char* text = "", VListBox* listbox = nullptr) : VListBoxItem(listbox), m_w(w), m_h(h)
    {
        setText(text);
    }
    int width(const VListBox*) const override { return m_w; }
    int height(const VListBox*) const override { return m_h; }

protected:
    void paint(VPainter*) override {}

private:
    int m_w;
    int m_h;
};

// A shown, focused, top-level list box of texts "item 0" .. "item n-1" in the distinct palette.
// Without keyboard focus the box sits in a window beside an editor, and the mouse gives it the focus, which leaves
// it without a current item.
struct Box {
    // First among the members, so that the application exists before any widget is constructed.
    VApplication& app = vtest::application();
    // Null when the box is a top-level window. Declared before box, so that box, its child, is
    // destroyed first. The line edit is created with plain new and left to this parent.
    std::unique_ptr<VWidget> holder;
    // A Saboteur holds a reference to this pointer and can reset it, so after such a signal it may
    // be null, and methods such as view() and centre() must not be called then.
    std::unique_ptr<VListBox> box;

    explicit Box(int n, VListBox::SelectionMode mode = VListBox::Single, int columns = 1, int w = 200, int h = 150,
                 bool keyboardFocus = true)
        : holder(keyboardFocus ? nullptr : std::make_unique<VWidget>(nullptr, "holder"))
        , box(std::make_unique<VListBox>(holder.get(), "box"))
    {
        // The palette gives roles such as Base and Highlight colours that can be told apart, which
        // the pixel checks rely on.
        box->setPalette(wtest::distinctPalette());
        box->setSelectionMode(mode);
        // One column is left at the list box's default mode; only a larger number asks for a fixed
        // count of columns.
        if (columns > 1)
            box->setColumnMode(columns);
        for (int i = 0; i < n; ++i)
            box->insertItem(VString("item ") + VString::number(i));
        if (holder) {
            auto* edit = new VLineEdit(holder.get(), "edit");
            edit->setGeometry(0, 0, w, 24);
            box->setGeometry(0, 30, w, h);
            holder->setGeometry(100, 100, w, h + 30);
            holder->show();
            holder->setActiveWindow();
            // The editor must really hold the focus first. Otherwise activating the window could
            // leave the focus on the box by a way other than the mouse, and the first item would
            // become current.
            edit->setFocus();
            vtest::waitUntil([&] { return edit->hasFocus(); });
            // The reason is global state, so it is set just before setFocus and reset right after
            // it; otherwise later focus changes would also count as made by the mouse.
            VFocusEvent::setReason(VFocusEvent::Mouse);
            box->setFocus();
            VFocusEvent::resetReason();
            vtest::waitUntil([&] { return box->hasFocus(); });
            vtest::processEvents();
            // show() is skipped on purpose: it would activate the box as a window of its own and
            // focus it without the mouse reason.
            return;
        }
        box->setGeometry(100, 100, w, h);
        show();
    }
    Box(std::vector<const char*> texts, VListBox::SelectionMode mode = VListBox::Single)
        : box(std::make_unique<VListBox>(nullptr, "box"))
    {
        box->setPalette(wtest::distinctPalette());
        box->setSelectionMode(mode);
        for (const char* text : texts)
            box->insertItem(VString(text));
        box->setGeometry(100, 100, 200, 150);
        show();
    }

    // Waits for both focus and visibility, then handles what is still queued, so that a test
    // starts with a settled box. Focus gained this way makes the first item current, if there is
    // one, but does not select it.
    void show()
    {
        box->show();
        box->setActiveWindow();
        box->setFocus();
        vtest::waitUntil([&] { return box->hasFocus() && box->isVisible(); });
        vtest::processEvents();
    }

    HWND view() const { return box->viewport()->winId(); }
    // Gives a point in viewport coordinates, which is what view() expects. It is of use only for
    // an item in view, because an item scrolled out has no valid rectangle.
    VPoint centre(int i) const { return box->itemRect(box->item(i)).center(); }
    // Press and release go to the viewport's window, while key() sends to the list box's own
    // window, since that is the one with the focus.
    void click(int i, int modifiers = vtest::NoModifier) const
    {
        const VPoint p = centre(i);
        vtest::mouseClick(view(), vtest::LeftButton, p.x(), p.y(), modifiers);
    }
    void key(int virtualKey, int modifiers = vtest::NoModifier) const
    {
        vtest::keyClick(box->winId(), virtualKey, modifiers);
    }
    // The selected indexes, as "1,3,4".
    std::string selection() const
    {
        std::string s;
        for (int i = 0; i < int(box->count()); ++i) {
            // Reads the flag on the item itself and not through the box's isSelected(), so the two
            // can be compared with each other.
            if (!box->item(i)->selected())
                continue;
            if (!s.empty())
                s += ",";
            s += std::to_string(i);
        }
        return s;
    }
};

// Does one thing to a list box when a signal reaches it: deletes the item, clears the box or deletes the box.
class Saboteur : public VObject {
    V_OBJECT(Saboteur, VObject)
public:
    enum Action { DeleteItem, ClearBox, DeleteBox };
    // Takes the owning pointer by reference and not the box, so that DeleteBox can destroy the box
    // through its owner and the test then sees a null pointer. The owner must outlive this object.
    Saboteur(std::unique_ptr<VListBox>& box, Action action) : m_box(box), m_action(action) {}
    int strikes = 0;
    VListBoxItem* target = nullptr; // for the slot without an item

    // The other two overloads end up here. The strike is counted before the action, and the box is
    // not touched after it, since by then it may be gone.
    void strike(VListBoxItem* item)
    {
        ++strikes;
        if (m_action == DeleteItem)
            delete item;
        else if (m_action == ClearBox)
            m_box->clear();
        else
            m_box.reset();
    }
    // For signals that carry an index. The index is ignored and the current item is taken, which
    // is the item that selected(int) reports in the cases below.
    void strike(int) { strike(m_box->item(m_box->currentItem())); }
    // For signals without an argument: target must be set before the signal comes, since nothing
    // else tells which item to delete.
    void strike() { strike(target); }

private:
    std::unique_ptr<VListBox>& m_box;
    Action m_action;
};

} // namespace

// clang-format off
V_META_OBJECT(Saboteur,
    V_SLOT(strike, (VListBoxItem*)),
    V_SLOT(strike, (int)),
    V_SLOT(strike, ()))
// clang-format on

TEST_CASE("items go where they are inserted and are found by index, and deleting the current item moves it")
{
    vtest::application();
    VListBox box(nullptr, "items");
    for (const char* text : {"b", "c", "d"})
        box.insertItem(VString(text));
    // Index 0 puts the item in front, which gives a b c d, and an index far past the end, 1000
    // below, appends, which gives a b c d e.
    box.insertItem(VString("a"), 0);
    box.insertItem(VString("e"), 1000);
    auto* after = new VListBoxText("c2");
    // This overload inserts after the given item. Item 2 is "c", so the list becomes a b c c2 d e,
    // and the new item has index 3.
    box.insertItem(after, box.item(2));
    REQUIRE(box.count() == 6);
    std::string texts;
    for (VListBoxItem* i = box.firstItem(); i; i = i->next())
        texts += latin(i->text());
    CHECK(texts == "abcc2de");
    // The ends are not treated alike: a negative index gives the first item, while an index past
    // the last one gives null.
    CHECK(box.item(-5) == box.firstItem());
    CHECK(box.item(6) == nullptr);
    CHECK(box.index(after) == 3);
    CHECK(latin(box.text(5)) == "e");
    CHECK(box.text(9).isNull());
    // An item on the stack that belongs to no list; asking for its index must give -1 and not a
    // position.
    VListBoxText stranger("x");
    CHECK(box.index(&stranger) == -1);
    {
        // Announces the assertion text that the next call must cause. A null item is refused with
        // that warning, and the count stays 6.
        vtest::ExpectWarning assertion("ASSERT: \"lbi != 0\"");
        box.insertItem(static_cast<const VListBoxItem*>(nullptr), 0);
    }
    CHECK(box.count() == 6);

    // Item 2 is "c". When it is removed, "c2" moves up into its place and becomes current, so
    // highlighted reports index 2 again, although the index is the same and only the text is new.
    box.setCurrentItem(2);
    vtest::SignalRecorder highlighted(&box, SIGNAL(highlighted(int)));
    vtest::SignalRecorder text(&box, SIGNAL(highlighted(const VString&)));
    vtest::SignalRecorder current(&box, SIGNAL(currentChanged(VListBoxItem*)));
    box.removeItem(2);
    CHECK(latin(box.currentText()) == "c2");
    CHECK(highlighted.count() == 1);
    CHECK(highlighted.arguments(0) == vtest::SignalRecorder::Arguments{"2"});
    CHECK(text.arguments(0) == vtest::SignalRecorder::Arguments{"c2"});
    CHECK(current.count() == 1);
    // Item 4 is "e", the last one. Nothing follows it, so the item before it, "d", becomes
    // current.
    box.setCurrentItem(4);
    box.removeItem(4);
    CHECK(latin(box.currentText()) == "d");
    box.removeItem(0);
    CHECK(latin(box.firstItem()->text()) == "b");
    CHECK(box.firstItem()->prev() == nullptr);
    // Removing the head shifts the indexes: "b", "c2" and "d" are now 0, 1 and 2. Asking for the
    // index of item 2 shows that both directions of the lookup follow the change.
    CHECK(box.index(box.item(2)) == 2);
    // As item(-1) gives the first item, removeItem(-1) takes the first one out: "b" goes, and "c2"
    // and "d" are left.
    box.removeItem(-1);
    CHECK(latin(box.firstItem()->text()) == "c2");
    // Changing an item to itself keeps it and makes it current.
    box.setCurrentItem(0);
    box.changeItem(box.item(1), 1);
    CHECK(box.count() == 2);
    CHECK(latin(box.currentText()) == "d");
}

TEST_CASE("text items, a subclass's too, are made with the nothrow and placement forms of new as well")
{
    vtest::application();
    // The extra array makes the class larger than its base, so an allocator that serves one fixed
    // size must not hand it a block meant for a plain text item.
    struct Tagged : VListBoxText {
        using VListBoxText::VListBoxText;
        int tag[6] = {1, 2, 3, 4, 5, 6}; // of another size than the pooled items
    };
    VListBox box;
    box.insertItem(new (std::nothrow) VListBoxText("pooled"));
    box.insertItem(new (std::nothrow) Tagged("tagged"));
    // Raw storage with the alignment of the class. It is declared after box and so goes out of
    // scope first, which is why the item in it has to leave the list before the test ends.
    alignas(Tagged) unsigned char place[sizeof(Tagged)];
    auto* placed = new (place) Tagged("placed");
    box.insertItem(placed);
    REQUIRE(box.count() == 3);
    CHECK(latin(box.text(1)) == "tagged");
    // The last array element lies at the far end of the object, so reading 6 there shows that the
    // part added by the subclass was kept whole.
    CHECK(static_cast<Tagged*>(box.item(2))->tag[5] == 6);
    // A placed item is destroyed, not deleted; its destructor takes it out of the list.
    placed->~Tagged();
    CHECK(box.count() == 2);
    // Item 1 is the tagged one. Only "pooled" is left after it, so index 1 is past the end and its
    // text is empty.
    delete box.item(1);
    CHECK(latin(box.text(1)).empty());
    {
        // Kept in a block of its own, so that only the one allocation below runs under it. A
        // nothrow new that gets no memory must give null and not throw.
        const vtest::FailingAllocations noMemory;
        CHECK(new (std::nothrow) VListBoxText("none") == nullptr);
    }
}

TEST_CASE("an item inserted again leaves the list it is in first")
{
    vtest::application();
    VListBox box(nullptr, "again");
    for (const char* text : {"a", "b", "c"})
        box.insertItem(VString(text));
    auto* d = new Block(10, 10, "d", &box);
    // Walks the links from the first item and appends count(), so that "abcd/4" checks the chain
    // and the counter together; an item moved wrongly could leave one right and the other not.
    const auto texts = [](const VListBox& list) {
        std::string s;
        for (VListBoxItem* i = list.firstItem(); i; i = i->next())
            s += latin(i->text());
        return s + "/" + std::to_string(list.count());
    };
    CHECK(texts(box) == "abcd/4");
    // "b" leaves first, which makes the list a c d. Index 3 is then the end, so the result is a c
    // d b.
    box.insertItem(box.item(1), 3);
    CHECK(texts(box) == "acdb/4");
    // Inserting an item after itself must change nothing: the place named is the item that is
    // about to be taken out. The next call then moves it behind "a", from a c d b to a d c b.
    box.insertItem(d, d);
    box.insertItem(d, box.item(0));
    CHECK(texts(box) == "adcb/4");
    {
        VListBox other(nullptr, "other");
        // The item is still in box when other takes it, so it must be unlinked there: "d" becomes
        // the head and its prev() must be null.
        other.insertItem(box.item(0), 0);
        CHECK(texts(box) == "dcb/3");
        CHECK(texts(other) == "a/1");
        CHECK(box.item(0)->prev() == nullptr);
    }
    // The other box has been destroyed by now, and "a" with it; the first list must not have been
    // touched by that.
    CHECK(texts(box) == "dcb/3");
}

TEST_CASE("a taken item belongs to no list and keeps no entry, and clearing emits nothing")
{
    Box b(5, VListBox::Extended);
    VListBox& box = *b.box;
    VListBoxItem* item = box.item(2);
    // The list box keeps this property, not the item, as the later checks show: it is gone once
    // the item has been taken and inserted again.
    item->setSelectable(false);
    CHECK(!item->isSelectable());
    // Pressed, anchored and current when it is taken.
    const VPoint p = b.centre(2);
    vtest::mousePress(b.view(), vtest::LeftButton, p.x(), p.y());
    box.setCurrentItem(item);
    // The item is pressed, current and marked as not selectable at once, so each of these
    // references must be dropped. The item after it, "item 3", becomes current.
    box.takeItem(item);
    CHECK(box.count() == 4);
    CHECK(item->listBox() == nullptr);
    CHECK(item->next() == nullptr);
    CHECK(item->prev() == nullptr);
    CHECK(latin(box.currentText()) == "item 3");
    // The release and the Shift+Down below come after the item has left, so handling them must not
    // reach for the pressed item or the anchor.
    vtest::mouseRelease(b.view(), vtest::LeftButton, p.x(), p.y());
    b.key(VK_DOWN, vtest::ShiftModifier);
    box.insertItem(item, 2);
    // The item is selectable again, so no old entry for its address was left behind in the box.
    CHECK(item->isSelectable());
    box.takeItem(item);
    // A taken item belongs to the caller, who must delete it.
    delete item;
    CHECK(box.count() == 4);

    VListBoxText loose("loose");
    // Without a list box there is nowhere to keep the setting, so the call has no effect and the
    // item stays selectable.
    loose.setSelectable(false);
    CHECK(loose.isSelectable());

    const VPoint q = b.centre(1);
    vtest::mousePress(b.view(), vtest::LeftButton, q.x(), q.y());
    // The recorders are attached after the press, so that its own signals are not counted and
    // anything recorded comes from clear().
    vtest::SignalRecorder changed(&box, SIGNAL(selectionChanged()));
    vtest::SignalRecorder highlighted(&box, SIGNAL(highlighted(int)));
    box.clear();
    CHECK(changed.isEmpty());
    CHECK(highlighted.isEmpty());
    // Clearing may be kept quiet by blocking signals, but they must not stay blocked afterwards.
    CHECK(!box.signalsBlocked());
    CHECK(box.count() == 0);
    CHECK(box.currentItem() == -1);
    // The item under the pressed button has been deleted, so the release and the key meet an empty
    // list with nothing pressed and no anchor.
    vtest::mouseRelease(b.view(), vtest::LeftButton, q.x(), q.y());
    b.key(VK_DOWN, vtest::ShiftModifier);
    box.insertItem(VString("new"));
    CHECK(box.count() == 1);
}

TEST_CASE("text and pixmap items measure themselves in the list box's font")
{
    vtest::application();
    VListBox box(nullptr, "sizes");
    const VFontMetrics fm = box.fontMetrics();
    auto* text = new VListBoxText("Some text");
    // Without a list box there is no font to measure with, so both sizes are 0.
    CHECK(text->width(nullptr) == 0);
    CHECK(text->height(nullptr) == 0);
    box.insertItem(text);
    // A text item adds 2 to the font's line spacing for its height and 6 to the text's width.
    CHECK(text->height(&box) == fm.lineSpacing() + 2);
    CHECK(text->width(&box) == fm.width(VString("Some text")) + 6);
    VPixmap tall(16, 40);
    VPixmap small(16, 4);
    auto* bare = new VListBoxPixmap(tall);
    auto* captioned = new VListBoxPixmap(small, "Caption");
    box.insertItem(bare);
    box.insertItem(captioned);
    // 16 for the pixmap plus the margin of 6. The height is the pixmap's 40, with nothing added.
    CHECK(bare->width(&box) == 22);
    CHECK(bare->height(&box) == 40);
    // The pixmap is only 4 high, so the caption decides the height here; the width adds pixmap,
    // caption and one margin of 6.
    CHECK(captioned->height(&box) == fm.lineSpacing() + 1);
    CHECK(captioned->width(&box) == 16 + fm.width(VString("Caption")) + 6);
    // Compares addresses: the box hands out the item's own pixmap, and null for an item that has
    // none.
    CHECK(box.pixmap(1) == bare->pixmap());
    CHECK(box.pixmap(0) == nullptr);
}

TEST_CASE("a text item is as wide as its text in the list box's font, whatever the text, font or change")
{
    vtest::application();
    VListBox box(nullptr, "widths");
    // Plain Latin text, kerning pairs, accents, combining marks, Hebrew, Arabic, CJK, a tab, a soft hyphen.
    const std::vector<VString> texts = {VString("Entry number 99999 of the list"),
                                        VString("AVAST WAVE To Ty"),
                                        VString::fromLatin1("\xc0 la f\xea"
                                                            "te"),
                                        VString::fromUtf8("e\xcc\x81"
                                                          "e\xcc\x88 a\xcc\x8a"),
                                        VString::fromUtf8("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d"),
                                        VString::fromUtf8("\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85"),
                                        VString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac"),
                                        VString("tab\there"),
                                        VString::fromLatin1("soft\xadhyphen"),
                                        VString("x")};
    std::vector<VListBoxText*> items;
    for (const VString& text : texts) {
        items.push_back(new VListBoxText(text));
        box.insertItem(items.back());
    }
    VFont bold = box.font();
    bold.setWeight(VFont::Bold);
    VFont italic("Times New Roman", 13, VFont::Normal, true);
    VFont raw("system");
    raw.setRawMode(true);
    // The list of fonts is built before the first setFont, so its first entry is the font the box
    // started with. The loop then changes the font under items that have already been measured, so
    // a remembered width has to be dropped.
    for (const VFont& font : {box.font(), bold, italic, VFont("Courier New", 9), raw, VFont("MS Sans Serif", 8)}) {
        box.setFont(font);
        const VFontMetrics fm(box.font());
        for (VListBoxText* item : items) {
            CAPTURE(latin(font.family()));
            CAPTURE(latin(item->text()));
            CHECK(item->width(&box) == fm.width(item->text()) + 6);
            CHECK(item->height(&box) == fm.lineSpacing() + 2);
        }
        // Every pair the font kerns, where a sum of advances would go wrong first.
        for (const VKerningPair& pair : velto_font_kerning_pairs(fm)) {
            const VChar chars[] = {pair.first, pair.second};
            // Not inserted anywhere: the font comes from the box passed to width(), so an item can
            // be measured against a box that does not hold it.
            const VListBoxText item(VString(chars, 2));
            CAPTURE(latin(font.family()));
            CAPTURE(pair.first.code());
            CAPTURE(pair.second.code());
            CHECK(item.width(&box) == fm.width(item.text()) + 6);
        }
    }
    // A changed text is measured as it now stands.
    items[0]->setText("W");
    // The box still has the last font of the loop, and the metrics are taken from it anew.
    CHECK(items[0]->width(&box) == VFontMetrics(box.font()).width(VString("W")) + 6);
}

TEST_CASE("items fill columns top to bottom, and positions find them")
{
    SUBCASE("one fixed column spans the view")
    {
        Box b(10);
        CHECK(b.box->numRows() == 10);
        CHECK(b.box->numColumns() == 1);
        CHECK(b.box->itemRect(b.box->item(0)).width() == b.box->visibleWidth());
        const VRect r = b.box->itemRect(b.box->item(1));
        // Two pixels below the cell's top is clearly inside item 1, while the top line itself is
        // not.
        CHECK(b.box->itemAt(VPoint(r.right() - 1, r.top() + 2)) == b.box->item(1));
        // A cell's first line belongs to the row above.
        CHECK(b.box->itemAt(VPoint(5, r.top())) == b.box->item(0));
    }
    SUBCASE("three columns hold 4, 4 and 2 items; the empty cells and the empty part of a column hit nothing")
    {
        // Ten items in three columns need four rows, and the columns fill from the top: 0 to 3, 4
        // to 7, then 8 and 9.
        Box b(10, VListBox::Single, 3, 400, 150);
        VListBox& box = *b.box;
        // Without variable width all columns take the width of the widest item, so this text
        // leaves an empty strip to the right of the short ones. The strip is what the null check
        // at the end of item 1's cell aims at.
        box.item(8)->setText("a much longer item");
        box.triggerUpdate(true);
        CHECK(box.numColumns() == 3);
        CHECK(box.numRows() == 4);
        const VRect first = box.itemRect(box.item(1));
        const VRect fifth = box.itemRect(box.item(5));
        // With four rows, item 5 stands in the second column and in the same row as item 1, so
        // their cells touch: one starts a pixel after the other ends.
        CHECK(fifth.top() == first.top());
        CHECK(fifth.left() == first.right() + 1);
        CHECK(box.itemAt(VPoint(first.right() - 1, first.center().y())) == nullptr);
        const VRect ninth = box.itemRect(box.item(9));
        // Item 9 is the last one, in the second row of the third column. Four pixels below it lies
        // the third row of that column, which has no item.
        const VPoint empty(ninth.center().x(), ninth.bottom() + 4);
        CHECK(box.itemAt(empty) == nullptr);
        vtest::Grab grab;
        const VPoint at = inBox(box, empty);
        CHECK(wtest::waitForGrab(&box, grab,
                                 [&](const vtest::Grab& g) { return g.pixel(at.x(), at.y()) == wtest::Base; }));
    }
    SUBCASE("a fit layout fits the rows to the height, less the bar it then needs")
    {
        auto box = std::make_unique<VListBox>(nullptr, "fit");
        box->setRowMode(VListBox::FitToHeight);
        box->setVariableHeight(false);
        for (int i = 0; i < 5; ++i)
            box->insertItem(new Block(40, 20));
        // A frame of 2 on each side leaves a viewport of 100 pixels.
        box->setGeometry(100, 100, 204, 104);
        box->show();
        // 100 pixels hold five rows of 20, and the five items make one column 40 wide, so no
        // horizontal bar is needed yet.
        CHECK(vtest::waitUntil([&] { return box->numRows() == 5; }));
        for (int i = 0; i < 25; ++i)
            box->insertItem(new Block(40, 20));
        // With 30 items, five rows would need six columns, 240 pixels in a view of 200. The
        // horizontal bar then takes some of the height, so only four rows fit, and 30 items in
        // four rows make eight columns.
        CHECK(vtest::waitUntil([&] { return box->numRows() == 4; }));
        CHECK(box->numColumns() == 8);
    }
    SUBCASE("without variable height every row is as high as the highest item")
    {
        vtest::application();
        VListBox box(nullptr, "rows");
        box.insertItem(new Block(10, 10));
        box.insertItem(new Block(10, 30));
        box.setVariableHeight(false);
        box.resize(100, 200);
        box.show();
        // The first item is only 10 high, but its row takes the 30 of the other item. With
        // variable height on, it goes back to its own 10.
        CHECK(box.itemRect(box.item(0)).height() == 30);
        box.setVariableHeight(true);
        CHECK(box.itemRect(box.item(0)).height() == 10);
    }
    SUBCASE("a text item of a subclass is laid out by the sizes it gives")
    {
        vtest::application();
        struct Wide : VListBoxText {
            using VListBoxText::VListBoxText;
            // Sizes that no text measurement would give, so a layout that took a shortcut for text
            // items and did not ask the subclass would show.
            int width(const VListBox*) const override { return 250; }
            int height(const VListBox*) const override { return 31; }
        };
        VListBox box(nullptr, "subclass");
        box.setColumnMode(2);
        box.setVariableWidth(true);
        box.insertItem(new VListBoxText("a"));
        box.insertItem(new Wide("b"));
        box.resize(100, 100);
        box.show();
        const VRect wide = box.itemRect(box.item(1));
        CHECK(wide.width() == 250);
        CHECK(wide.height() == 31);
        CHECK(box.itemRect(box.item(0)).width() == box.fontMetrics().width(VString("a")) + 6);
    }
    SUBCASE("items without size fit without dividing by zero")
    {
        vtest::application();
        VListBox box(nullptr, "empty sizes");
        box.setColumnMode(VListBox::FitToWidth);
        // Width and height 0 are what a layout would divide the view by to count columns and rows;
        // at least one of each must come out.
        for (int i = 0; i < 3; ++i)
            box.insertItem(new Block(0, 0));
        box.resize(100, 100);
        box.show();
        CHECK(vtest::waitUntil([&] { return box.numColumns() >= 1 && box.numRows() >= 1; }));
        // Null or a real item will do as an answer; only the address 1, which is no item, is
        // refused.
        CHECK(box.itemAt(VPoint(5, 5)) != reinterpret_cast<VListBoxItem*>(1));
    }
}

TEST_CASE("the view scrolls to items, and an item out of view has no rectangle")
{
    Box b(50);
    VListBox& box = *b.box;
    box.setTopItem(20);
    // Rectangles are relative to the viewport, so the item scrolled to the top starts at 0.
    CHECK(box.itemRect(box.item(20)).top() == 0);
    CHECK(box.topItem() == 20);
    const VRect gone = box.itemRect(box.item(0));
    CHECK(gone.left() == 0);
    // The rectangle has width and height -1, and its right edge is left + width - 1 = 0 - 1 - 1 =
    // -2. Callers can tell it from a real cell because it is not valid.
    CHECK(gone.right() == -2);
    CHECK(gone.bottom() == -2);
    const int y = box.contentsY();
    // Negative indexes and 50, one past the last item, must leave the view where it is, although
    // item() treats a negative index as the first item.
    box.setTopItem(-1);
    box.setBottomItem(-3);
    box.setTopItem(50);
    CHECK(box.contentsY() == y);
    box.setBottomItem(49);
    // With the last item at the bottom, the contents are scrolled as far as they go.
    CHECK(box.contentsY() == box.contentsHeight() - box.visibleHeight());
    CHECK(box.numItemsVisible() >= box.visibleHeight() / box.itemRect(box.item(49)).height());
}

TEST_CASE("a selected item is painted in the highlight, the others on the base")
{
    Box b(4, VListBox::Multi);
    b.box->setSelected(1, true);
    // Items 1 and 2 are used because focus has made item 0 current. The pixel read lies one inside
    // the cell's corner, so it shows the background.
    const VPoint selected = inBox(*b.box, b.box->itemRect(b.box->item(1)).topLeft());
    const VPoint plain = inBox(*b.box, b.box->itemRect(b.box->item(2)).topLeft());
    vtest::Grab grab;
    CHECK(wtest::waitForGrab(b.box.get(), grab, [&](const vtest::Grab& g) {
        return g.pixel(selected.x() + 1, selected.y() + 1) == wtest::Highlight &&
               g.pixel(plain.x() + 1, plain.y() + 1) == wtest::Base;
    }));
}

TEST_CASE("a new current item out of view is scrolled to and painted in the turn of the loop that made it")
{
    Box b(200);
    VListBox& box = *b.box;
    box.setCurrentItem(199);
    // No waiting: the loop's own turn, run until no message is left, does the scrolling and the painting.
    vtest::application().processEvents(0);
    // The rectangle is valid only if the view has already scrolled to the item, so this also
    // checks the scrolling.
    const VRect cell = box.itemRect(box.item(199));
    REQUIRE(cell.isValid());
    // Close to the right edge, past the end of the text, so that the pixel shows the highlight and
    // not a glyph.
    const VPoint p = inBox(box, VPoint(cell.right() - 4, cell.center().y()));
    const vtest::Grab grab = vtest::grabWindow(box.winId());
    REQUIRE_FALSE(grab.isNull());
    CHECK(grab.pixel(p.x(), p.y()) == wtest::Highlight);
}

TEST_CASE("clicks with Control and Shift select by selection mode")
{
    struct Case {
        VListBox::SelectionMode mode;
        const char* click;
        const char* controlClick;
        const char* shiftClick;
    };
    // The clicks build on each other. In Extended mode Control+click adds 3 to 1, and Shift+click
    // then selects from the current item 3 to 5 and keeps 1, which gives 1,3,4,5. In Multi mode
    // the same click only adds item 5.
    const Case cases[] = {
        {VListBox::Single, "1", "3", "5"},
        {VListBox::Multi, "1", "1,3", "1,3,5"},
        {VListBox::Extended, "1", "1,3", "1,3,4,5"},
        {VListBox::NoSelection, "", "", ""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.mode);
        Box b(8, c.mode);
        b.click(1);
        CHECK(b.selection() == c.click);
        b.click(3, vtest::ControlModifier);
        CHECK(b.selection() == c.controlClick);
        b.click(5, vtest::ShiftModifier);
        CHECK(b.selection() == c.shiftClick);
        // The current item follows the clicks in all four modes, even where nothing can be
        // selected.
        CHECK(b.box->currentItem() == 5);
        if (c.mode == VListBox::Single) {
            CHECK(b.box->isSelected(5));
            CHECK(!b.box->isSelected(3));
        }
    }
}

TEST_CASE("arrows, Shift and Space select by selection mode")
{
    struct Case {
        VListBox::SelectionMode mode;
        const char* down;
        const char* shiftDown;
        const char* space;
    };
    // Item 0 is current at the start but not selected. In Multi mode a plain Down moves without
    // selecting, Shift+Down changes each item it reaches, so 2 and 3, and Space on 3 takes it out
    // again. Space also takes 3 out in Extended mode.
    const Case cases[] = {
        {VListBox::Single, "1", "3", "3"},
        {VListBox::Multi, "", "2,3", "2"},
        {VListBox::Extended, "1", "1,2,3", "1,2"},
        {VListBox::NoSelection, "", "", ""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.mode);
        Box b(8, c.mode);
        // The expected selections count from item 0: one Down and two Shift+Downs end on 3.
        REQUIRE(b.box->currentItem() == 0);
        b.key(VK_DOWN);
        CHECK(b.selection() == c.down);
        b.key(VK_DOWN, vtest::ShiftModifier);
        b.key(VK_DOWN, vtest::ShiftModifier);
        CHECK(b.selection() == c.shiftDown);
        b.key(VK_SPACE);
        CHECK(b.selection() == c.space);
        CHECK(b.box->currentItem() == 3);
    }
}

TEST_CASE("Extended selection: a click on a selected item keeps only it, Shift+click goes by index")
{
    SUBCASE("press and release on one of several selected items")
    {
        Box b(8, VListBox::Extended);
        b.click(1);
        b.click(3, vtest::ShiftModifier);
        REQUIRE(b.selection() == "1,2,3");
        // No modifier and no movement: 1 and 3 lose their selection, and the clicked item stays
        // selected.
        b.click(2);
        CHECK(b.selection() == "2");
    }
    SUBCASE("dragging from a selected item selects the items under the drag")
    {
        Box b(8, VListBox::Extended);
        b.click(1);
        b.click(3, vtest::ShiftModifier);
        const VPoint from = b.centre(2);
        vtest::mousePress(b.view(), vtest::LeftButton, from.x(), from.y());
        vtest::mouseMove(b.view(), b.centre(3).x(), b.centre(3).y());
        // The first move away from a selected item drops the old selection and leaves only the
        // item under the mouse. From the next move on, the drag spans from the pressed item, so
        // item 4 gives 2,3,4.
        CHECK(b.selection() == "3");
        vtest::mouseMove(b.view(), b.centre(4).x(), b.centre(4).y());
        vtest::mouseRelease(b.view(), vtest::LeftButton, b.centre(4).x(), b.centre(4).y());
        CHECK(b.selection() == "2,3,4");
    }
    SUBCASE("Shift+click from a later column to an earlier one selects the items between by index")
    {
        Box b(12, VListBox::Extended, 3, 300, 150);
        b.click(9);
        b.click(2, vtest::ShiftModifier);
        // In four rows, item 9 is in the third column and item 2 in the first. The range runs
        // through all indexes between them; a rectangle of cells would have taken only the second
        // and third row.
        CHECK(b.selection() == "2,3,4,5,6,7,8,9");
    }
    SUBCASE("Shift+click without a current item selects the clicked item alone")
    {
        Box b(6, VListBox::Extended, 1, 200, 150, false);
        // The box got its focus by the mouse, so there is no item to start a range from.
        REQUIRE(b.box->currentItem() == -1);
        b.click(4, vtest::ShiftModifier);
        CHECK(b.selection() == "4");
    }
}

TEST_CASE("a drag selects the rectangle of cells it spans, over columns")
{
    Box b(12, VListBox::Extended, 3, 300, 150);
    const VPoint from = b.centre(0);
    vtest::mousePress(b.view(), vtest::LeftButton, from.x(), from.y());
    vtest::mouseMove(b.view(), b.centre(5).x(), b.centre(5).y());
    // Four rows a column: item 0 is at row 0, column 0 and item 5 at row 1, column 1. Rows 0 and 1
    // of two columns are 0,1,4,5. Item 10, at row 2 of the third column, stretches this to three
    // rows of three columns.
    CHECK(b.selection() == "0,1,4,5");
    vtest::mouseMove(b.view(), b.centre(10).x(), b.centre(10).y());
    CHECK(b.selection() == "0,1,2,4,5,6,8,9,10");
    vtest::mouseRelease(b.view(), vtest::LeftButton, b.centre(10).x(), b.centre(10).y());
    CHECK(b.box->currentItem() == 10);
}

TEST_CASE("a rubber band from empty space selects what it covers")
{
    Box b(0, VListBox::Multi, 3, 600, 120);
    // This text sets the width of all three columns, so the short items leave room in their cells
    // where a press hits no item.
    b.box->insertItem(VString("a long item that makes the columns wide"));
    for (int i = 1; i < 9; ++i)
        b.box->insertItem(VString("s"));
    const VRect one = b.box->itemRect(b.box->item(1));
    // If the point hit an item, the press would start an ordinary drag, and the test would not
    // reach the rubber band.
    REQUIRE(b.box->itemAt(VPoint(one.right() - 2, one.center().y())) == nullptr);
    vtest::mousePress(b.view(), vtest::LeftButton, one.right() - 2, one.center().y());
    CHECK(b.box->currentItem() == -1);
    vtest::mouseMove(b.view(), b.centre(4).x(), b.centre(4).y());
    // Nine items in three columns make three rows. The band runs along the second one, from item
    // 1's cell to item 4's.
    CHECK(b.selection() == "1,4");
    vtest::mouseRelease(b.view(), vtest::LeftButton, b.centre(4).x(), b.centre(4).y());
    // The press on empty space left no current item; after the release, item 0 is current again.
    CHECK(b.box->currentItem() == 0);
}

TEST_CASE("dragging below the view scrolls it and stops when the mouse comes back")
{
    Box b(60, VListBox::Extended);
    VListBox& box = *b.box;
    VTimer* autoScroll = nullptr;
    const VPoint from = b.centre(0);
    vtest::mousePress(b.view(), vtest::LeftButton, from.x(), from.y());
    // Only one move is sent, 20 pixels below the view. Any scrolling after that must come from the
    // box's own timer while the mouse stands still.
    vtest::mouseMove(b.view(), from.x(), box.visibleHeight() + 20);
    // The current item must be past the first page too: scrolling without carrying the selection
    // along would not be enough.
    CHECK(vtest::waitUntil([&] { return box.contentsY() > 0 && box.currentItem() > box.numItemsVisible(); }));
    for (VObject* child : box.children()) {
        // The scroll view's own drag timer has no name either, but it runs only during drag and drop.
        if (child->inherits("VTimer") && !child->name(nullptr) && static_cast<VTimer*>(child)->isActive())
            autoScroll = static_cast<VTimer*>(child);
    }
    REQUIRE(autoScroll);
    // Back inside, the timer finds nothing to do and stops itself.
    vtest::mouseMove(b.view(), from.x(), box.visibleHeight() / 2);
    CHECK(vtest::waitUntil([&] { return !autoScroll->isActive(); }));
    // Read once the timer has stopped, so that the release can be shown not to carry the current
    // item further down.
    const int current = box.currentItem();
    vtest::mouseRelease(b.view(), vtest::LeftButton, from.x(), box.visibleHeight() / 2);
    std::string expected;
    // How far the view scrolls depends on timing, so the expected selection is built from the
    // current item reached: all indexes from 0 up to it.
    for (int i = 0; i <= box.currentItem(); ++i)
        expected += (i ? "," : "") + std::to_string(i);
    CHECK(b.selection() == expected);
    CHECK(box.currentItem() <= current);
}

TEST_CASE("keys move across columns and pages, Return and a double click select")
{
    Box b(12, VListBox::Single, 3, 300, 150);
    VListBox& box = *b.box;
    box.setCurrentItem(9);
    // Item 9 is in the second row of the last column. There is no column to its right, so the move
    // wraps to the third row of the first column, item 2. From 11, the last cell, there is nowhere
    // to go.
    b.key(VK_RIGHT);
    CHECK(box.currentItem() == 2);
    box.setCurrentItem(11);
    b.key(VK_RIGHT);
    CHECK(box.currentItem() == 11);
    // One column to the left is four indexes less: 11 - 4 = 7.
    b.key(VK_LEFT);
    CHECK(box.currentItem() == 7);
    box.setCurrentItem(1);
    // The opposite wrap: from the second row of the first column to the first row of the last one,
    // item 8.
    b.key(VK_LEFT);
    CHECK(box.currentItem() == 8);
    b.key(VK_HOME);
    CHECK(box.currentItem() == 0);
    b.key(VK_END);
    CHECK(box.currentItem() == 11);
    // In several columns the page keys go to the ends of the column here: the last one holds 8 to
    // 11, so from 11 to 8 and back.
    b.key(VK_PRIOR);
    CHECK(box.currentItem() == 8);
    b.key(VK_NEXT);
    CHECK(box.currentItem() == 11);

    vtest::SignalRecorder selected(&box, SIGNAL(selected(int)));
    vtest::SignalRecorder text(&box, SIGNAL(selected(const VString&)));
    vtest::SignalRecorder returned(&box, SIGNAL(returnPressed(VListBoxItem*)));
    vtest::SignalRecorder doubled(&box, SIGNAL(doubleClicked(VListBoxItem*)));
    b.key(VK_RETURN);
    CHECK(selected.arguments(0) == vtest::SignalRecorder::Arguments{"11"});
    CHECK(text.arguments(0) == vtest::SignalRecorder::Arguments{"item 11"});
    CHECK(returned.arguments(0) == vtest::SignalRecorder::Arguments{vtest::SignalRecorder::text(box.item(11))});
    const VPoint p = b.centre(6);
    vtest::mouseDoubleClick(b.view(), vtest::LeftButton, p.x(), p.y());
    // Return and the double click both emit selected, so this is the second one; doubleClicked
    // comes from the mouse alone.
    CHECK(selected.count() == 2);
    CHECK(doubled.arguments(0) == vtest::SignalRecorder::Arguments{vtest::SignalRecorder::text(box.item(6))});

    box.setSelectionMode(VListBox::Multi);
    b.key('A', vtest::ControlModifier);
    CHECK(b.selection() == "0,1,2,3,4,5,6,7,8,9,10,11");
}

TEST_CASE("in a single column keys carry the selection, page keys bring a page around the new item into view")
{
    Box b(40, VListBox::Single);
    VListBox& box = *b.box;
    box.setCurrentItem(5);
    // The number of visible rows depends on the font, so the page step is read from the box and
    // not written down. With a page of 9, the page key would go from 5 to 14.
    const int page = box.numItemsVisible();
    REQUIRE(page > 2);
    struct Case {
        int key;
        int current;
    };
    // The keys run in this order on one box, each starting where the last one ended. Up on the
    // first item stays there, and Left and Right do nothing because there is no other column.
    const Case cases[] = {{VK_DOWN, 6}, {VK_UP, 5}, {VK_NEXT, 5 + page}, {VK_PRIOR, 5}, {VK_END, 39},
                          {VK_HOME, 0}, {VK_UP, 0}, {VK_LEFT, 0},        {VK_DOWN, 1},  {VK_RIGHT, 1}};
    for (const Case& c : cases) {
        CAPTURE(c.key);
        b.key(c.key);
        CHECK(box.currentItem() == c.current);
        CHECK(box.isSelected(c.current));
        // Going down a page moves the old item out of view at the top; going back up puts item 5
        // itself at the top.
        if (c.key == VK_NEXT)
            CHECK(box.topItem() > 5);
        if (c.key == VK_PRIOR)
            CHECK(box.topItem() == 5);
    }
}

TEST_CASE("the first key only makes the first item current; an empty list ignores keys")
{
    Box empty(0);
    empty.key(VK_DOWN);
    CHECK(empty.box->currentItem() == -1);
    Box b(2, VListBox::Single, 1, 200, 150, false);
    REQUIRE(b.box->currentItem() == -1);
    // With no current item, Down does not move from 0 to 1 but makes item 0 current and selects
    // it. Only the second key moves.
    b.key(VK_DOWN);
    CHECK(b.box->currentItem() == 0);
    CHECK(b.box->isSelected(0));
    b.key(VK_DOWN);
    CHECK(b.box->currentItem() == 1);
}

TEST_CASE("typed letters find the next item that starts with them until a pause")
{
    Box b({"apple", "Banana", "avocado", "Abacus", "cherry", "blue"});
    VListBox& box = *b.box;
    vtest::typeText(box.winId(), u"a");
    CHECK(box.currentItem() == 0);
    // Typed within the pause, the letters add up to "ab", which matches "Abacus" whatever the
    // case. A "b" on its own would have gone to "Banana" or "blue".
    vtest::typeText(box.winId(), u"b");
    CHECK(box.currentItem() == 3);
    VTimer* input = nullptr;
    for (VObject* child : box.children()) {
        if (child->name() && std::string(child->name()) == "listbox input timer")
            input = static_cast<VTimer*>(child);
    }
    REQUIRE(input);
    // When the timer has run out, the letters typed so far are dropped, so the next "b" starts a
    // new search. It goes on from item 3 and finds "blue".
    CHECK(vtest::waitUntil([&] { return !input->isActive(); }));
    vtest::typeText(box.winId(), u"b");
    CHECK(box.currentItem() == 5);
    // Typed right after "b", so the search text is "ba", which wraps round to "Banana" and not to
    // an item that starts with "a".
    vtest::typeText(box.winId(), u"a");
    CHECK(box.currentItem() == 1);
}

TEST_CASE("the current item can be dropped only from a list of one item")
{
    Box b(2);
    VListBox& box = *b.box;
    box.setCurrentItem(1);
    // With two items the call is ignored, and item 1 stays current.
    box.setCurrentItem(static_cast<VListBoxItem*>(nullptr));
    CHECK(box.currentItem() == 1);
    // The current item moves from index 1 to 0 and keeps its selection. As the only item left, it
    // can now be dropped as the current one.
    box.removeItem(0);
    REQUIRE(box.isSelected(0));
    vtest::SignalRecorder highlighted(&box, SIGNAL(highlighted(int)));
    vtest::SignalRecorder changed(&box, SIGNAL(selectionChanged()));
    box.setCurrentItem(static_cast<VListBoxItem*>(nullptr));
    CHECK(box.currentItem() == -1);
    CHECK(!box.item(0)->selected());
    CHECK(highlighted.arguments(0) == vtest::SignalRecorder::Arguments{"-1"});
    CHECK(changed.count() == 1);
}

TEST_CASE("Shift+Up on the first item in Multi mode selects nothing")
{
    Box b(4, VListBox::Multi);
    vtest::SignalRecorder changed(b.box.get(), SIGNAL(selectionChanged()));
    // There is no item above the first, so the key must not change the first item's own state
    // instead.
    b.key(VK_UP, vtest::ShiftModifier);
    CHECK(b.selection().empty());
    CHECK(changed.isEmpty());
}

TEST_CASE("slots that delete the item or clear or delete the box end the item's signals")
{
    struct Case {
        const char* killer;
        Saboteur::Action action;
        const char* input; // "click", "double" or "return"
        // The signal that would have followed the killer for the same input. Null where the box is
        // deleted, since there is nothing left to record from.
        const char* later;
    };
    const Case cases[] = {
        {SIGNAL(pressed(VListBoxItem*)), Saboteur::DeleteItem, "click", SIGNAL(pressed(VListBoxItem*, const VPoint&))},
        {SIGNAL(pressed(VListBoxItem*)), Saboteur::DeleteItem, "click", SIGNAL(clicked(VListBoxItem*))},
        {SIGNAL(clicked(VListBoxItem*)), Saboteur::ClearBox, "click",
         SIGNAL(mouseButtonClicked(int, VListBoxItem*, const VPoint&))},
        {SIGNAL(selected(int)), Saboteur::DeleteItem, "double", SIGNAL(doubleClicked(VListBoxItem*))},
        {SIGNAL(selected(VListBoxItem*)), Saboteur::ClearBox, "return", SIGNAL(returnPressed(VListBoxItem*))},
        {SIGNAL(highlighted(VListBoxItem*)), Saboteur::ClearBox, "click", SIGNAL(currentChanged(VListBoxItem*))},
        {SIGNAL(pressed(VListBoxItem*)), Saboteur::DeleteBox, "click", nullptr},
        {SIGNAL(selected(int)), Saboteur::DeleteBox, "return", nullptr},
    };
    for (const Case& c : cases) {
        CAPTURE(c.killer);
        CAPTURE(c.input);
        Box b(5);
        // With item 3 current, a click on item 1 changes the current item and so emits
        // highlighted, while Return acts on item 3.
        b.box->setCurrentItem(3);
        // Declared after the Box and so destroyed before it, which keeps the reference to the
        // owning pointer valid.
        Saboteur saboteur(b.box, c.action);
        // The killer's signature decides the slot overload: signals with an int go to strike(int),
        // the others pass the item itself.
        const bool itemSlot = std::string(c.killer).find("(int)") == std::string::npos;
        VObject::connect(b.box.get(), c.killer, &saboteur, itemSlot ? SLOT(strike(VListBoxItem*)) : SLOT(strike(int)));
        std::unique_ptr<vtest::SignalRecorder> later;
        if (c.later)
            later = std::make_unique<vtest::SignalRecorder>(b.box.get(), c.later);
        // Handles and the point are taken before any input, because a slot may delete the box, and
        // b.view() would then go through a null pointer.
        const HWND view = b.view();
        const HWND window = b.box->winId();
        const VPoint p = b.centre(1);
        if (std::string(c.input) == "click")
            vtest::mouseClick(view, vtest::LeftButton, p.x(), p.y());
        else if (std::string(c.input) == "double")
            vtest::mouseDoubleClick(view, vtest::LeftButton, p.x(), p.y());
        else
            vtest::keyClick(window, VK_RETURN);
        vtest::processEvents();
        // An input may emit the killer signal more than once, so at least one strike is asked for,
        // and below only that the count has dropped from 5.
        CHECK(saboteur.strikes >= 1);
        if (later)
            CHECK(later->isEmpty());
        if (c.action == Saboteur::DeleteItem && b.box)
            CHECK(b.box->count() < 5);
    }
}

TEST_CASE("a slot that deletes the old current item while a key or click moves on leaves the new one current")
{
    for (const bool byKey : {true, false}) {
        CAPTURE(byKey);
        Box b(5);
        b.box->setCurrentItem(3);
        Saboteur saboteur(b.box, Saboteur::DeleteItem);
        // selectionChanged() carries no item, so the victim is named in advance: the item that is
        // losing its place as current.
        saboteur.target = b.box->item(3);
        VObject::connect(b.box.get(), SIGNAL(selectionChanged()), &saboteur, SLOT(strike()));
        vtest::SignalRecorder current(b.box.get(), SIGNAL(currentChanged(VListBoxItem*)));
        if (byKey) {
            vtest::keyClick(b.box->winId(), VK_DOWN);
        } else {
            const VPoint p = b.centre(1);
            vtest::mouseClick(b.view(), vtest::LeftButton, p.x(), p.y());
        }
        vtest::processEvents();
        // Exactly one strike, since target still holds the address of the deleted item.
        CHECK(saboteur.strikes == 1);
        CHECK(b.box->count() == 4);
        // Compared by text, because the deletion shifts the indexes: "item 4" is at index 3 once
        // item 3 has gone.
        CHECK(latin(b.box->currentText()) == (byKey ? "item 4" : "item 1"));
        CHECK(current.count() == 1);
    }
}

TEST_CASE("focus from the keyboard makes the first item current")
{
    vtest::application();
    VListBox box(nullptr, "focus");
    box.insertItem(VString("a"));
    box.insertItem(VString("b"));
    box.resize(100, 100);
    // Attached before the box is shown, so that the signal which comes with the focus is caught.
    vtest::SignalRecorder current(&box, SIGNAL(currentChanged(VListBoxItem*)));
    box.show();
    box.setActiveWindow();
    box.setFocus();
    CHECK(vtest::waitUntil([&] { return box.hasFocus(); }));
    CHECK(box.currentItem() == 0);
    CHECK(current.count() == 1);
}

TEST_CASE("a list box that fits its items to the view lays them out again only when resizing pauses")
{
    Box b(0);
    VListBox& box = *b.box;
    box.setColumnMode(VListBox::FitToWidth);
    for (int i = 0; i < 12; ++i)
        box.insertItem(new Block(50, 20));
    // The view is 200 less a frame of 2 on each side, so 196 pixels hold three blocks of 50.
    // Twelve blocks then make four rows of 20, which fit without a vertical bar.
    CHECK(vtest::waitUntil([&] { return box.numColumns() == box.visibleWidth() / 50; }));
    const int before = box.numColumns();
    box.resize(box.width() + 120, box.height());
    VTimer* resize = timer(box, "listbox resize timer");
    REQUIRE(resize);
    CHECK(vtest::waitUntil([&] { return box.width() == 320; }));
    // While the timer runs the old layout stands; then the wider view takes more columns.
    CHECK((resize->isActive() ? box.numColumns() == before : true));
    // 320 less the frame is 316 pixels, which is room for six columns.
    CHECK(vtest::waitUntil([&] { return !resize->isActive() && box.numColumns() > before; }));
}

TEST_CASE("a list box resized while hidden is laid out for its new size when shown, as one resized in view")
{
    vtest::application();
    // Twenty items need the vertical bar in a view 100 pixels high and not in one 600 high.
    const struct {
        int from;
        int to;
    } resizes[] = {{100, 600}, {600, 100}};
    for (const auto& resize : resizes) {
        CAPTURE(resize.from);
        CAPTURE(resize.to);
        const auto shownBox = [&](const char* name) {
            auto box = std::make_unique<VListBox>(nullptr, name);
            for (int i = 0; i < 20; ++i)
                box->insertItem(VString("item ") + VString::number(i));
            box->setGeometry(100, 100, 200, resize.from);
            box->show();
            return box;
        };
        // Both boxes start alike and get the same new size; only the hiding differs, so any
        // difference in the results below comes from it.
        auto inView = shownBox("resized in view");
        auto hidden = shownBox("resized hidden");
        vtest::processEvents();
        inView->resize(200, resize.to);
        hidden->hide();
        hidden->resize(200, resize.to);
        vtest::processEvents();
        hidden->show();
        vtest::processEvents();
        // States the right result outright, since two boxes that were wrong in the same way would
        // agree in the comparisons that follow.
        CHECK(inView->verticalScrollBar()->isVisible() == (resize.to == 100));
        CHECK(hidden->verticalScrollBar()->isVisible() == inView->verticalScrollBar()->isVisible());
        CHECK(hidden->contentsWidth() == inView->contentsWidth());
        CHECK(hidden->contentsHeight() == inView->contentsHeight());
        CHECK(hidden->visibleWidth() == inView->visibleWidth());
        CHECK(hidden->visibleHeight() == inView->visibleHeight());
        // The single column must follow the view's width, which changes when the vertical bar
        // comes or goes.
        CHECK(hidden->itemRect(hidden->item(0)).width() == hidden->visibleWidth());
    }
}

TEST_CASE("showing a list box measures each item once, and a resize to the size it has measures none again")
{
    vtest::application();
    const struct {
        const char* mode;
        bool fit;
    } modes[] = {{"one fixed column", false}, {"fit to the width", true}};
    for (const auto& mode : modes) {
        CAPTURE(std::string(mode.mode));
        VListBox box(nullptr, "counted");
        if (mode.fit)
            box.setColumnMode(VListBox::FitToWidth);
        // Items wider than the view keep one column in either mode: the focus frame of the current item in one
        // of several columns asks the item its width as it paints.
        std::vector<CountedText*> items;
        for (int i = 0; i < 30; ++i) {
            items.push_back(new CountedText(VString("an item wider than the list box, number ") + VString::number(i)));
            box.insertItem(items.back());
        }
        box.setGeometry(100, 100, 200, 150);
        box.show();
        // None of these may be null, since idle asks each of them whether it is active.
        const std::vector<VTimer*> timers = {timer(box, "listbox update timer"), timer(box, "listbox visible timer"),
                                             timer(box, "listbox resize timer")};
        // Settled means shown, with queued events handled and no layout waiting on a timer.
        // Counting earlier could miss a second measurement that is still to come.
        const auto idle = [&] {
            vtest::processEvents();
            return box.isVisible() &&
                   std::none_of(timers.begin(), timers.end(), [](VTimer* t) { return t->isActive(); });
        };
        CHECK(vtest::waitUntil(idle));
        const auto measuredOnce = [&] {
            for (const CountedText* item : items) {
                CAPTURE(latin(item->text()));
                CHECK(item->widths == 1);
                CHECK(item->heights == 1);
            }
        };
        measuredOnce();
        // The same size again. The counters go on from the first layout, so they are still 1 only
        // if nothing was measured anew.
        box.resize(box.size());
        CHECK(vtest::waitUntil(idle));
        measuredOnce();
    }
}

TEST_CASE("list boxes in different fonts measure their texts each in its own font, before and after a change")
{
    vtest::application();
    const std::vector<const char*> texts = {"Wide Entry", "illicit", "MMMM 0123", "AV To"};
    const auto makeBox = [&](const char* name, const VFont& font) {
        auto box = std::make_unique<VListBox>(nullptr, name);
        box->setFont(font);
        // One item to a column, each as wide as the item in it.
        box->setColumnMode(int(texts.size()));
        box->setVariableWidth(true);
        for (const char* text : texts)
            box->insertItem(VString(text));
        box->setGeometry(100, 100, 900, 100);
        box->show();
        return box;
    };
    VFont bold = VApplication::font();
    bold.setWeight(VFont::Bold);
    auto normal = makeBox("normal", VApplication::font());
    auto strong = makeBox("bold", bold);
    CHECK(vtest::waitUntil([&] { return normal->isVisible() && strong->isVisible(); }));
    const auto measuresInOwnFont = [&](const VListBox& box) {
        const VFontMetrics fm(box.font());
        for (uint i = 0; i < box.count(); ++i) {
            CAPTURE(std::string(box.name()));
            CAPTURE(latin(box.text(int(i))));
            // Checks the item's own answer, and the next check the cell in the layout: a stale
            // layout could keep an old width while the item already gives the new one.
            CHECK(box.item(int(i))->width(&box) == fm.width(box.text(int(i))) + 6);
            CHECK(box.itemRect(box.item(int(i))).width() == fm.width(box.text(int(i))) + 6);
        }
    };
    // If the two fonts gave the same width, measuring in the wrong one would go unnoticed, so the
    // test stops here.
    REQUIRE(VFontMetrics(bold).width(VString(texts[0])) != VFontMetrics(VApplication::font()).width(VString(texts[0])));
    measuresInOwnFont(*normal);
    measuresInOwnFont(*strong);
    // The first box takes the second's font, then a larger one that neither had.
    VFont large = VApplication::font();
    large.setPointSize(large.pointSize() * 2);
    for (const VFont& font : {bold, large}) {
        normal->setFont(font);
        vtest::processEvents();
        measuresInOwnFont(*normal);
        // Only the first box changed its font; widths remembered for the other must not be lost to
        // it or mixed with the new ones.
        measuresInOwnFont(*strong);
    }
}

TEST_CASE("clearing the list during a rubber-band drag brings back no current item")
{
    Box b(0, VListBox::Multi, 3, 600, 120);
    b.box->insertItem(VString("a long item that makes the columns wide"));
    for (int i = 1; i < 9; ++i)
        b.box->insertItem(VString("s"));
    // Gives the press on empty space a current item to set aside, which the release would
    // otherwise make current again.
    b.box->setCurrentItem(2);
    const VRect one = b.box->itemRect(b.box->item(1));
    vtest::mousePress(b.view(), vtest::LeftButton, one.right() - 2, one.center().y());
    // Deletes the items while the button is down, so the item set aside by the press must be
    // forgotten as well; the move and the release then work on an empty list.
    b.box->clear();
    vtest::mouseMove(b.view(), 20, 20);
    vtest::mouseRelease(b.view(), vtest::LeftButton, 20, 20);
    CHECK(b.box->currentItem() == -1);
    // The list must still be usable after the broken-off drag and take a new item as its only one.
    b.box->insertItem(VString("after"));
    CHECK(b.box->count() == 1);
}
