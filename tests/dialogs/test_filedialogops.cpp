// The toolkit's own file dialog as a user drives it under the Motif look: deleting, renaming and making folders
// from the keys and the context menus, and files dragged between dialogs and to and from other programs. After
// each operation the whole folder is compared with what should be there.

#include <vapplication.h>
#include <vcombobox.h>
#include <vcstring.h>
#include <vdragobject.h>
#include <vfiledialog.h>
#include <vheader.h>
#include <vlineedit.h>
#include <vmessagebox.h>
#include <vmetaobject.h>
#include <vmotifstyle.h>
#include <vobjectlist.h>
#include <vpopupmenu.h>
#include <vpushbutton.h>
#include <vstrlist.h>
#include <vwindowsstyle.h>

#include "laterfixture.h"
#include "messageboxready.h"
#include "vtest.h"

#include "dialogs/filedialog/vfiledialog_p.h"
#include "tests/widgets/dragtest.h"

#include <doctest.h>

#include <windows.h>

#include <ole2.h>
#include <shellapi.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Tree = std::map<std::string, std::string>;
// Stands in a Tree where a file would have its content, so a test file must not hold this very
// text.
constexpr const char* Directory = "<dir>";

// A null byte pointer gives an empty string here, so callers can compare the result without a
// check.
std::string utf8(const VString& s)
{
    const VCString bytes = s.toUtf8();
    return bytes.data() ? bytes.data() : "";
}

VString fromUtf8(const std::string& s) { return VString::fromUtf8(s.c_str()); }

// With -1 as the length the count includes the terminating zero: "abc" gives n = 4 and a string of
// 3. A failed conversion gives 0 and an empty string.
std::wstring wide(const std::string& s)
{
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.c_str(), -1, nullptr, 0);
    std::wstring w(std::size_t(n > 0 ? n - 1 : 0), L'\0');
    // The second call writes n characters, one more than the string's size; the extra one is a
    // zero that falls on the string's own terminator. For an empty input n is 1 and there is
    // nothing to convert.
    if (n > 1)
        MultiByteToWideChar(CP_UTF8, 0, s.c_str(), -1, w.data(), n);
    return w;
}

// The reverse of wide(), with the same counting: n is in bytes here, so a name of one two-byte
// letter gives n = 3 and a string of 2.
std::string narrow(const wchar_t* w)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
    std::string s(std::size_t(n > 0 ? n - 1 : 0), '\0');
    if (n > 1)
        WideCharToMultiByte(CP_UTF8, 0, w, -1, s.data(), n, nullptr, nullptr);
    return s;
}

// A folder of test entries with names in UTF-8, written and read through the wide file functions.
class Folder {
public:
    std::string path() const { return m_dir.path(); }
    /// The folder as the dialog shows it: forward slashes and a trailing one.
    VString dirPath() const
    {
        // For example C:\t\x becomes C:/t/x/. The closing slash lets tests append a name such as
        // "other/" directly.
        VString p = fromUtf8(m_dir.path());
        for (uint i = 0; i < p.length(); ++i) {
            if (p.at(i) == '\\')
                p[int(i)] = VChar('/');
        }
        return p + "/";
    }
    // The name may itself contain a '/', as in "sub dir/inner.txt", since the Windows file
    // functions take both separators.
    std::string full(const std::string& name) const { return m_dir.path() + "\\" + name; }

    // An existing file is emptied and written anew. Parent directories are not created, so dir()
    // has to come first. The handle is closed before returning, as an open one without sharing
    // would stand in the way of the dialog's operations.
    void file(const std::string& name, const std::string& bytes) const
    {
        HANDLE h = CreateFileW(wide(full(name)).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        REQUIRE(h != INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(h, bytes.data(), DWORD(bytes.size()), &written, nullptr);
        CloseHandle(h);
    }
    void dir(const std::string& name) const { REQUIRE(CreateDirectoryW(wide(full(name)).c_str(), nullptr)); }

    /// Every entry below the folder: relative path to content, or to Directory.
    Tree tree() const
    {
        // A map keeps its keys sorted, so two trees compare equal whatever order the system lists
        // the entries in.
        Tree t;
        walk(m_dir.path(), std::string(), t);
        return t;
    }

private:
    static void walk(const std::string& root, const std::string& prefix, Tree& t)
    {
        WIN32_FIND_DATAW found;
        HANDLE h = FindFirstFileW(wide(root + "\\*").c_str(), &found);
        // A folder that has vanished in the meantime simply adds nothing; trees are read while
        // operations are still running.
        if (h == INVALID_HANDLE_VALUE)
            return;
        do {
            const std::string name = narrow(found.cFileName);
            // Windows reports these two inside a folder. Following them would make the recursion
            // go round in circles.
            if (name == "." || name == "..")
                continue;
            // Keys use '/' between levels, so the file x.txt in other is "other/x.txt", the way
            // tests write it in their expected trees.
            const std::string relative = prefix + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                t[relative] = Directory;
                walk(root + "\\" + name, relative + "/", t);
            } else {
                t[relative] = read(root + "\\" + name);
            }
        } while (FindNextFileW(h, &found));
        FindClose(h);
    }
    static std::string read(const std::string& path)
    {
        // Sharing for reading alone makes the open fail while somebody still writes the file. A
        // copy in progress then reads as "<unreadable>" and settles() keeps polling until the
        // writer has closed it.
        HANDLE h = CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return "<unreadable>";
        std::string bytes;
        char buffer[4096];
        DWORD got = 0;
        // At the end of a file ReadFile succeeds with 0 bytes, so both the result and the count
        // end the loop.
        while (ReadFile(h, buffer, sizeof buffer, &got, nullptr) && got)
            bytes.append(buffer, got);
        CloseHandle(h);
        return bytes;
    }

    vtest::TempDir m_dir;
};

// Whether the folder comes to hold exactly \a expected (operations finish from the event loop); says what it
// holds when it does not.
bool settles(const Folder& folder, const Tree& expected)
{
    // The tree is read from the disk afresh at each poll. When a test expects no change, the first
    // poll already matches, so such tests run the pending events before they call this.
    if (vtest::waitUntil([&] { return folder.tree() == expected; }))
        return true;
    std::string held;
    for (const auto& [name, content] : folder.tree())
        held += "'" + name + "': '" + content + "'  ";
    MESSAGE("the folder holds ", held);
    return false;
}

// The Motif look for the length of a test; the dialogs of the Windows look are the system's own.
struct MotifLook {
    MotifLook()
    {
        // The message box is prepared before the style changes. Tests declare this object first,
        // so the Windows look comes back after their dialogs are destroyed.
        messageBoxReady();
        VApplication::setStyle(new VMotifStyle);
    }
    ~MotifLook() { VApplication::setStyle(new VWindowsStyle); }
};

template <class T>
T* childOf(VWidget* parent, const char* className, const char* name = nullptr)
{
    // queryList() hands over a new list that the caller deletes; the children in it still belong
    // to their parent.
    const std::unique_ptr<VObjectList> list{parent->queryList(className, name)};
    // The cast is not checked at run time, so className must name T or a class derived from it.
    // With no name given, the first child of that class is taken.
    T* child = static_cast<T*>(list->first());
    REQUIRE(child);
    return child;
}

VLineEdit* nameField(VFileDialog& dialog) { return childOf<VLineEdit>(&dialog, "VLineEdit", "name/filter editor"); }

// The name must match exactly, case included. Null means that the entry is not listed, and the
// tests use that as an answer rather than an error.
VListViewItem* rowNamed(VListView* view, const std::string& name)
{
    for (VListViewItem* item = view->firstChild(); item; item = item->nextSibling()) {
        if (utf8(item->text(0)) == name)
            return item;
    }
    return nullptr;
}

VListBoxItem* cellNamed(VListBox* box, const std::string& name)
{
    for (VListBoxItem* item = box->firstItem(); item; item = item->next()) {
        if (utf8(item->text()) == name)
            return item;
    }
    return nullptr;
}

// A file dialog on a folder, shown, in the chosen view, with its listing in.
struct Dialog {
    // The dialog has no parent and is not modal, so show() returns at once and the test itself
    // runs the events.
    Dialog(const Folder& folder, VFileDialog::ViewMode view, int x = 40, int y = 40)
        : dialog(folder.dirPath(), VString(), nullptr, "file dialog", false)
    {
        dialog.setViewMode(view);
        dialog.move(x, y);
        dialog.resize(560, 380);
        dialog.show();
        // Both views exist whichever one is shown, so both pointers are taken here; the dialog
        // owns the views.
        details = childOf<VFileListView>(&dialog, "VFileListView");
        names = childOf<VFileListBox>(&dialog, "VFileListBox");
        REQUIRE(details);
        REQUIRE(names);
        // The listing arrives from the event loop. The first row shows that it has begun to come
        // in, which tests looking for a given name still wait for themselves.
        REQUIRE(vtest::waitUntil([&] { return isVisible() && details->firstChild(); }));
        // The window manager may place the window after it is shown; pointer positions are read from the screen.
        REQUIRE(vtest::waitUntil([&] { return placed(); }));
    }

    // Compares where the toolkit believes the viewport to be with where the system has it. Until
    // they agree, a point from mapToGlobal() would send the real pointer to the wrong place.
    bool placed() const
    {
        POINT origin = {0, 0};
        ClientToScreen(viewport()->winId(), &origin);
        return viewport()->mapToGlobal(VPoint(0, 0)) == VPoint(origin.x, origin.y);
    }

    bool isVisible() const
    {
        // The cast gives both branches of the conditional one common type.
        VScrollView* view = detail() ? static_cast<VScrollView*>(details) : names;
        return IsWindowVisible(view->viewport()->winId());
    }
    bool detail() const { return dialog.viewMode() == VFileDialog::Detail; }
    VWidget* viewport() const { return detail() ? details->viewport() : names->viewport(); }
    // An entry counts as listed once it is in both views, not just in the visible one.
    bool lists(const std::string& name) const { return rowNamed(details, name) && cellNamed(names, name); }
    /// The middle of an entry's name in the visible view, in viewport coordinates. A view lays its items out
    /// again after a change of size at its own time: the point is taken once the item is found there.
    VPoint at(const std::string& name) const
    {
        VPoint p;
        // Leaves its result in p. Asking the view which item lies at p guards against a rectangle
        // computed before the view laid its items out again.
        const auto found = [&] {
            if (detail()) {
                VListViewItem* item = rowNamed(details, name);
                if (!item)
                    return false;
                const VRect r = details->itemRect(item);
                // Thirty pixels from the left is past a picture 16 pixels wide and still on the
                // name.
                p = VPoint(r.left() + 30, r.center().y());
                return details->itemAt(p) == item;
            }
            VListBoxItem* item = cellNamed(names, name);
            if (!item)
                return false;
            const VRect r = names->itemRect(item);
            p = VPoint(r.left() + 30, r.center().y());
            return names->itemAt(p) == item;
        };
        const bool shown = vtest::waitUntil(found);
        if (!shown)
            MESSAGE("no entry '", name, "' among: ", listing());
        // Checked after the message, so that a failing test first tells which entries were there.
        REQUIRE(shown);
        return p;
    }
    std::string listing() const
    {
        std::string all;
        for (VListViewItem* item = details->firstChild(); item; item = item->nextSibling())
            all += "'" + utf8(item->text(0)) + "' ";
        return all;
    }
    VPoint global(const std::string& name) const { return viewport()->mapToGlobal(at(name)); }
    void click(const std::string& name, vtest::MouseButton button = vtest::LeftButton) const
    {
        const VPoint p = at(name);
        vtest::mouseClick(viewport()->winId(), button, p.x(), p.y());
    }
    /// Selects an entry by a click and waits for the view to take it.
    void select(const std::string& name) const
    {
        // This click counts for renaming: click() on the same entry afterwards is the slow second
        // click that opens the editor.
        click(name);
        const bool selected = vtest::waitUntil([&] { return current() == name; });
        REQUIRE(selected);
    }
    std::string current() const
    {
        // Having no current entry gives an empty string in both views: a null item in the detail
        // view, an index of -1 in the list.
        if (detail())
            return details->currentItem() ? utf8(details->currentItem()->text(0)) : std::string();
        return names->currentItem() >= 0 ? utf8(names->currentText()) : std::string();
    }
    void key(int virtualKey, int modifiers = vtest::NoModifier) const
    {
        // The key goes where the user's would, to the widget with the focus, so a test that wants
        // the view to have it must click there first. Without a focus the viewport gets it.
        VWidget* focus = VApplication::focusWidget();
        vtest::keyClick(focus ? focus->winId() : viewport()->winId(), virtualKey, modifiers);
    }
    // A plain CHECK, so the test goes on after a failure and shows what the folder holds as well.
    void waitForListing(const std::function<bool()>& condition) const { CHECK(vtest::waitUntil(condition, 8000)); }
    /// Runs \a change, which lists the folder again, and waits for the new listing: the entry made meanwhile tells
    /// it from the old one.
    void relist(const std::function<void()>& change)
    {
        // The counter gives each call a name of its own, so a row left from an earlier call cannot
        // end the wait.
        const std::string marker = "relisted " + std::to_string(++m_listings);
        const std::wstring path = wide(utf8(dialog.dirPath()) + marker);
        // The file has to be made before the change runs, since it must be there when the folder
        // is read again. Nothing is written to it, so the handle is closed at once.
        CloseHandle(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
        change();
        waitForListing([&] { return lists(marker); });
        // Removed again so that later comparisons of the whole folder do not find it.
        DeleteFileW(path.c_str());
    }

    VFileDialog dialog;
    VFileListView* details = nullptr;
    VFileListBox* names = nullptr;

private:
    int m_listings = 0;
};

// ---- Answering nested loops ----

template <class T>
T* shownTopLevel(const char* className)
{
    // As with queryList(), the list is the caller's to delete and the widgets are not.
    const std::unique_ptr<VWidgetList> list{VApplication::topLevelWidgets()};
    for (VWidget* w = list->first(); w; w = list->next()) {
        if (w->isVisible() && w->inherits(className))
            return static_cast<T*>(w);
    }
    return nullptr;
}

// Runs \a answer on the first shown top-level widget of \a className, from inside the loop that shows it.
struct Answer {
    // Make one before the action that opens the window: the click or key returns only after the
    // window's own event loop has ended, and the timer fires inside that loop. The callbacks hold
    // this pointer, so the object must stay where it was made.
    Answer(const char* className, std::function<void(VWidget*)> answer)
        : m_className(className)
        , m_answer(std::move(answer))
        , m_later(10, [this] { poll(); })
    {}
    bool answered = false;

private:
    void poll()
    {
        VWidget* w = shownTopLevel<VWidget>(m_className);
        // A widget may count as shown before its system window is on the screen, and a click sent
        // then would be lost, so both are asked. Otherwise the next look comes 20 milliseconds
        // later.
        if (!w || !IsWindowVisible(w->winId())) {
            m_again = std::make_unique<Later>(20, [this] { poll(); });
            return;
        }
        // Set before the answer runs, since the answer may close the window and end the nested
        // loop. No further look is scheduled, so one object answers one window.
        answered = true;
        m_answer(w);
    }
    const char* m_className;
    std::function<void(VWidget*)> m_answer;
    Later m_later;
    std::unique_ptr<Later> m_again;
};

// The question's text, then a click on its button \a buttonIndex, or Return for the default button.
struct AnswerQuestion : Answer {
    // The function captures this before text and caption have been constructed. That works because
    // it runs later, from the event loop, when the object is complete.
    explicit AnswerQuestion(int buttonIndex)
        : Answer("VMessageBox", [this, buttonIndex](VWidget* w) {
            auto* box = static_cast<VMessageBox*>(w);
            // Text and caption are copied first, because the click or key below ends the box.
            text = box->text();
            caption = box->caption();
            // Return is sent to the widget with the focus, so this path also tells which button is
            // the default one.
            if (buttonIndex < 0) {
                VWidget* focus = box->focusWidget();
                vtest::keyClick(focus ? focus->winId() : box->winId(), VK_RETURN);
                return;
            }
            const std::unique_ptr<VObjectList> list{box->queryList("VPushButton")};
            std::vector<VPushButton*> buttons;
            for (VObject* o = list->first(); o; o = list->next())
                buttons.push_back(static_cast<VPushButton*>(o));
            // Buttons are numbered in the order in which they were added as children. An index
            // past the last one fails here instead of reading outside the vector.
            REQUIRE(int(buttons.size()) > buttonIndex);
            VPushButton* b = buttons[std::size_t(buttonIndex)];
            vtest::mouseClick(b->winId(), vtest::LeftButton, b->width() / 2, b->height() / 2);
        })
    {}
    VString text;
    VString caption;
};

// Index of the affirmative button in the delete question; DefaultButton is negative so that it
// cannot be an index.
constexpr int Yes = 0;
constexpr int DefaultButton = -1;

// Presses \a keys (virtual-key codes) in the context menu once it shows; \a before runs first.
struct ChooseInMenu : Answer {
    // The menu's entries are recorded before anything is pressed, so a test can compare them even
    // if it closes the menu with Escape.
    ChooseInMenu(std::vector<int> keys, std::function<void()> before = {})
        : Answer("VPopupMenu", [this, keys, before](VWidget* w) {
            items.clear();
            auto* menu = static_cast<VPopupMenu*>(w);
            for (uint i = 0; i < menu->count(); ++i) {
                const VMenuItem* item = menu->findItem(menu->idAt(int(i)));
                // Example: a separator between two entries, the second of them disabled, gives
                // "&Open|-|&Delete (off)". The '&' marks the letter that chooses an entry.
                items += i ? "|" : "";
                items += item->isSeparator() ? "-" : utf8(item->text()) + (item->isEnabled() ? "" : " (off)");
            }
            // Runs with the menu still open, so a test can change the dialog's directory between
            // opening the menu and choosing from it.
            if (before)
                before();
            for (int key : keys) {
                // Asked again for each key, because a key may have opened a submenu that must get
                // the next one. When no popup is active any more, the menu found first gets the
                // key.
                VWidget* popup = VApplication::activePopupWidget();
                vtest::keyClick(popup ? popup->winId() : w->winId(), key);
            }
        })
    {}
    // Lets a test write one key without braces. Letters can be given as capitals, since their
    // virtual-key codes are the same numbers.
    explicit ChooseInMenu(int key, std::function<void()> before = {}) : ChooseInMenu(std::vector<int>{key}, before) {}
    std::string items; ///< the texts, '|' between them
};

const VFileDialog::ViewMode BothViews[] = {VFileDialog::Detail, VFileDialog::List};

const char* viewName(VFileDialog::ViewMode view) { return view == VFileDialog::Detail ? "detail" : "list"; }

} // namespace

// ---- Deleting ----------------------------------------------------------------------------------------------------

TEST_CASE("Delete asks first, No being the default, and then removes exactly the named entry in either view")
{
    MotifLook look;
    // Names that a URL parser would change: "notes#old" would lose its end and "a%41" would become
    // "aA". The files "notes" and "aA", made below, would then be hit instead. The last literal is
    // in two pieces because a hex escape takes in as many hex digits as follow, and the 'a' is
    // one.
    const char* const awkward[] = {"notes#old",
                                   "a%41",
                                   "1.txt",
                                   "a&b",
                                   "100%.txt",
                                   "with blank.txt",
                                   vtest::spelledName("\xce\xb1\xce\xb2\xce\xb3 \xd0\xb4\xd0\xb0.txt",
                                                      "\xc3\xa0\xc3\x9f\xc3\xa7 \xc3\xb0"
                                                      "a.txt")};
    for (VFileDialog::ViewMode view : BothViews) {
        Folder folder;
        for (const char* name : awkward)
            folder.file(name, std::string("content of ") + name);
        folder.file("notes", "the other notes");
        folder.file("aA", "the other aA");
        folder.dir("sub");
        Dialog d(folder, view);
        // Read from the disk once and then reduced by one name per round, so each comparison also
        // covers the files not meant.
        Tree expected = folder.tree();
        for (const char* name : awkward) {
            CAPTURE(std::string(viewName(view)));
            CAPTURE(std::string(name));
            d.waitForListing([&] { return d.lists(name); });
            d.select(name);

            // Return on the question takes the default button, No: the file stays.
            {
                // Created before the key is sent, as the key press does not return until the
                // question is closed. The block ends its life before the next helper is made, so
                // the two do not both wait for the same box.
                AnswerQuestion no(DefaultButton);
                d.key(VK_DELETE);
                REQUIRE(no.answered);
                CHECK(utf8(no.caption) == "Delete the file");
                // The question is rich text, so an '&' in the name has to arrive as "&amp;" to be
                // displayed as it is.
                if (std::strcmp(name, "a&b") == 0)
                    CHECK(utf8(no.text) == "<velto>Do you really want to delete the file \"a&amp;b\"?</velto>");
            }
            // Lets an operation started by mistake run before the comparison, which would
            // otherwise match at once.
            vtest::processEvents();
            CHECK(settles(folder, expected));

            AnswerQuestion yes(Yes);
            d.key(VK_DELETE);
            REQUIRE(yes.answered);
            // The row has to go from both views before the next name is selected, or the click
            // could hit an old position.
            d.waitForListing([&] { return !d.lists(name); });
            expected.erase(name);
            CHECK(settles(folder, expected));
        }
    }
}

TEST_CASE("the question shows entities in a name as text, and a directory cannot be deleted from the menu")
{
    MotifLook look;
    // Windows names cannot hold '<' or '>', but entities spell them.
    const std::string name = "&lt;b&gt;x&amp;.txt";
    Folder folder;
    folder.file(name, "entities");
    folder.dir("sub");
    Dialog d(folder, VFileDialog::Detail);
    const Tree before = folder.tree();
    {
        d.select(name);
        AnswerQuestion no(DefaultButton);
        d.key(VK_DELETE);
        REQUIRE(no.answered);
        // Each '&' of the name is escaped once more, so "&lt;" becomes "&amp;lt;" and shows as the
        // four characters in the file's name, not as '<'.
        CHECK(utf8(no.text) ==
              "<velto>Do you really want to delete the file \"&amp;lt;b&amp;gt;x&amp;amp;.txt\"?</velto>");
    }
    // Escape closes the menu without choosing; the texts have been recorded by then.
    ChooseInMenu menu(VK_ESCAPE);
    d.click("sub", vtest::RightButton);
    REQUIRE(menu.answered);
    // The "(off)" shows Delete disabled for a directory while Open and Rename stay enabled.
    CHECK(menu.items == "&Open|-|&Rename|&Delete (off)");
    vtest::processEvents();
    CHECK(settles(folder, before));
}

// ---- Context menus -----------------------------------------------------------------------------------------------

TEST_CASE("a context menu acts on the entry by its name, and does nothing once the listing no longer holds it")
{
    MotifLook look;
    for (VFileDialog::ViewMode view : BothViews) {
        CAPTURE(std::string(viewName(view)));
        Folder folder;
        folder.file("keep.txt", "keep");
        folder.file("go#1.txt", "go");
        folder.dir("other");
        folder.file("other/x.txt", "x");
        Dialog d(folder, view);

        // Delete through the menu removes the entry chosen, '#' and all.
        {
            // Both helpers wait at the same time: the menu is answered first, and choosing Delete
            // opens the question inside the same right click. By the time click() returns both
            // loops have ended.
            AnswerQuestion yes(Yes);
            ChooseInMenu menu('D');
            d.click("go#1.txt", vtest::RightButton);
            REQUIRE(menu.answered);
            CHECK(yes.answered);
        }
        d.waitForListing([&] { return !d.lists("go#1.txt"); });
        // A directory has an entry of its own beside those of the files in it, so an emptied
        // directory would still be noticed.
        CHECK(settles(folder, Tree{{"keep.txt", "keep"}, {"other", Directory}, {"other/x.txt", "x"}}));

        // The dialog moves on while the menu is open: the chosen Delete finds no entry of that name and asks
        // nothing.
        ChooseInMenu menu('D', [&] {
            d.dialog.setDir(folder.dirPath() + "other/");
            // The menu's choice is made after the new listing is in, so Delete is carried out
            // against a directory that has no "keep.txt".
            vtest::waitUntil([&] { return d.lists("x.txt"); });
        });
        // It would say Yes, so a question asked by mistake would both set the flag and show as a
        // missing file in the folder.
        AnswerQuestion unexpected(Yes);
        d.click("keep.txt", vtest::RightButton);
        REQUIRE(menu.answered);
        vtest::processEvents();
        CHECK_FALSE(unexpected.answered);
        CHECK(settles(folder, Tree{{"keep.txt", "keep"}, {"other", Directory}, {"other/x.txt", "x"}}));
    }
}

TEST_CASE("the menu over empty space reloads, sorts and shows hidden files; none opens for several files")
{
    MotifLook look;
    Folder folder;
    folder.file("b-small", "1");
    folder.file("a-large", "12345678");
    folder.file(".hidden", "h");
    Dialog d(folder, VFileDialog::Detail);
    // Takes the rows from top to bottom, so the waits below check the order as well as the names.
    const auto order = [&] {
        std::vector<std::string> rows;
        for (VListViewItem* item = d.details->firstChild(); item; item = item->nextSibling())
            rows.push_back(utf8(item->text(0)));
        return rows;
    };
    VHeader* header = d.details->header();
    const auto clickHeader = [&](int section) {
        // A section keeps its number when columns are moved, but cellPos() wants the position,
        // hence the mapping. Ten pixels in is inside the cell, away from its edge.
        const int x = header->cellPos(header->mapToIndex(section)) + 10;
        vtest::mouseClick(header->winId(), vtest::LeftButton, x, header->height() / 2);
    };
    // Size, twice: descending.
    clickHeader(1);
    // The smaller file has the later name, so the order by size cannot be mistaken for the one by
    // name.
    d.waitForListing([&] { return order() == std::vector<std::string>{"..", "b-small", "a-large"}; });
    clickHeader(1);
    d.waitForListing([&] { return order() == std::vector<std::string>{"a-large", "b-small", ".."}; });

    // Three rows do not reach down to the last 10 pixels of the viewport, so the click meets no
    // entry.
    const VPoint empty(100, d.details->viewport()->height() - 10);
    {
        // Down to Sort, into its submenu, then Size: ascending again.
        ChooseInMenu menu({VK_DOWN, VK_DOWN, VK_RIGHT, 'S'});
        vtest::mouseClick(d.details->viewport()->winId(), vtest::RightButton, empty.x(), empty.y());
        REQUIRE(menu.answered);
        CHECK(menu.items == "R&eload|Sort|-|Show &hidden files");
    }
    d.waitForListing([&] { return order() == std::vector<std::string>{"..", "b-small", "a-large"}; });

    // The entry toggles: the first time brings ".hidden" into the list, and the same letter takes
    // it out again below.
    ChooseInMenu hidden('H');
    vtest::mouseClick(d.details->viewport()->winId(), vtest::RightButton, empty.x(), empty.y());
    REQUIRE(hidden.answered);
    d.waitForListing([&] { return rowNamed(d.details, ".hidden") != nullptr; });
    ChooseInMenu again('H');
    vtest::mouseClick(d.details->viewport()->winId(), vtest::RightButton, empty.x(), empty.y());
    REQUIRE(again.answered);
    d.waitForListing([&] { return rowNamed(d.details, ".hidden") == nullptr; });

    // Changing the mode lists the folder again. relist() waits for that, so the following click
    // does not land on a row about to be replaced.
    d.relist([&] { d.dialog.setMode(VFileDialog::ExistingFiles); });
    ChooseInMenu none(VK_ESCAPE);
    d.click("b-small", vtest::RightButton);
    // The result is not checked here: this merely gives a menu half a second to appear. Escape
    // would close it, so that the test cannot hang in its loop.
    vtest::waitUntil([&] { return none.answered; }, 500);
    CHECK_FALSE(none.answered);
    // The order is shared by the whole process, so it is put back for the dialogs of later tests.
    sortFilesBy = 0;
    sortAscending = true;
}

// ---- Keys and the tool buttons -----------------------------------------------------------------------------------

TEST_CASE("typing completes a listed name, Return moves on from the types and enters a directory, Backspace goes up "
          "keeping the name")
{
    MotifLook look;
    Folder folder;
    folder.file("report-2024.txt", "r");
    folder.dir("sub dir");
    folder.file("sub dir/inner.txt", "i");
    Dialog d(folder, VFileDialog::Detail);
    VLineEdit* edit = nameField(d.dialog);
    edit->setFocus();
    REQUIRE(vtest::waitUntil([&] { return edit->hasFocus(); }));
    vtest::keyClick(edit->winId(), 'R');
    vtest::keyClick(edit->winId(), 'E');
    CHECK(utf8(edit->text()) == "report-2024.txt");
    // The cursor stays behind the two letters typed and the completed rest is marked, so the next
    // key replaces the rest: 'P' completes again with the cursor at 3, while 'Q' matches nothing
    // and leaves "repq".
    CHECK(edit->cursorPosition() == 2);
    CHECK(utf8(edit->markedText()) == "port-2024.txt");
    vtest::keyClick(edit->winId(), 'P');
    CHECK(utf8(edit->text()) == "report-2024.txt");
    CHECK(edit->cursorPosition() == 3);
    vtest::keyClick(edit->winId(), 'Q');
    CHECK(utf8(edit->text()) == "repq");

    edit->setText("sub dir");
    vtest::keyClick(edit->winId(), VK_RETURN);
    d.waitForListing([&] { return d.lists("inner.txt"); });
    // The directory's name is cleared once it has been entered, and the dialog stays open, as a
    // directory is not taken for the chosen file.
    CHECK(utf8(edit->text()).empty());
    CHECK(d.dialog.isVisible());

    edit->setText("kept");
    d.select("inner.txt");
    // Set again because selecting a file changes the name field. The click was needed to move the
    // focus into the view; in the field, Backspace would erase a letter instead of going up.
    edit->setText("kept");
    d.key(VK_BACK);
    d.waitForListing([&] { return d.lists("report-2024.txt"); });
    CHECK(utf8(edit->text()) == "kept");

    // Return in the file types goes on to the name field and keeps the dialog open.
    auto* types = childOf<VWidget>(&d.dialog, "VComboBox", "file types");
    types->setFocus();
    REQUIRE(vtest::waitUntil([&] { return types->hasFocus(); }));
    // Sent to the focus widget, which is why the wait for hasFocus() comes first.
    d.key(VK_RETURN);
    CHECK(vtest::waitUntil([&] { return edit->hasFocus(); }));
    CHECK(d.dialog.isVisible());
}

TEST_CASE("New Folder takes the first free number and opens the rename editor on it; F2 renames only where it may")
{
    MotifLook look;
    Folder folder;
    // With 1 and 3 taken, the first gap is 2. Counting the folders or adding one to the highest
    // number would give 3 or 4.
    folder.dir("New Folder 1");
    folder.dir("New Folder 3");
    folder.file("plain.txt", "p");
    Dialog d(folder, VFileDialog::Detail);
    auto* newFolder = childOf<VWidget>(&d.dialog, "VToolButton", "new folder");
    vtest::mouseClick(newFolder->winId(), vtest::LeftButton, newFolder->width() / 2, newFolder->height() / 2);
    d.waitForListing([&] { return d.lists("New Folder 2"); });
    CHECK(settles(folder, Tree{{"New Folder 1", Directory},
                               {"New Folder 2", Directory},
                               {"New Folder 3", Directory},
                               {"plain.txt", "p"}}));
    CHECK(vtest::waitUntil([&] { return d.details->renaming; }));
    CHECK(utf8(d.details->lined->text()) == "New Folder 2");
    // Escape ends the renaming, not the folder: the comparison below still has "New Folder 2".
    vtest::keyClick(d.details->lined->winId(), VK_ESCAPE);
    CHECK_FALSE(d.details->renaming);

    // F2 on "..": nothing; on a file: the editor over its name.
    d.select("..");
    d.key(VK_F2);
    CHECK_FALSE(d.details->renaming);
    d.select("plain.txt");
    d.key(VK_F2);
    // Checked without waiting, because F2 opens the editor while the key is being handled, unlike
    // the slow second click.
    CHECK(d.details->renaming);
    CHECK(utf8(d.details->lined->text()) == "plain.txt");
    // The whole name is marked, so typing replaces it.
    CHECK(utf8(d.details->lined->markedText()) == "plain.txt");
    vtest::keyClick(d.details->lined->winId(), VK_ESCAPE);
    CHECK(settles(folder, Tree{{"New Folder 1", Directory},
                               {"New Folder 2", Directory},
                               {"New Folder 3", Directory},
                               {"plain.txt", "p"}}));
}

// ---- Renaming in place -------------------------------------------------------------------------------------------

TEST_CASE("a slow second click renames the entry itself; Escape and an unchanged name change nothing")
{
    MotifLook look;
    for (VFileDialog::ViewMode view : BothViews) {
        CAPTURE(std::string(viewName(view)));
        Folder folder;
        // Reading "a#b" as a URL would leave "a", the next file. The contents differ so that a
        // rename of the wrong one shows in the tree.
        folder.file("a#b", "hash");
        folder.file("a", "plain a");
        folder.file("100%.txt", "percent");
        Dialog d(folder, view);
        // Each view has its own editor and its own flag, so both are chosen by the view under
        // test.
        VRenameEdit* editor = d.detail() ? d.details->lined : d.names->lined;
        const auto renaming = [&] { return d.detail() ? d.details->renaming : d.names->renaming; };

        // The very first click never renames.
        d.select("a#b");
        // Renaming waits out the double-click interval, so the test waits 300 milliseconds longer:
        // with an interval of 500 it looks for up to 800. This pause also keeps the next click
        // from pairing up with this one as a double click.
        vtest::waitUntil([&] { return renaming(); }, VApplication::doubleClickInterval() + 300);
        CHECK_FALSE(renaming());

        d.click("a#b");
        REQUIRE(vtest::waitUntil(renaming));
        CHECK(utf8(editor->text()) == "a#b");
        vtest::keyClick(editor->winId(), VK_ESCAPE);
        CHECK_FALSE(renaming());

        // Return with the name unchanged: nothing.
        d.click("a#b");
        REQUIRE(vtest::waitUntil(renaming));
        vtest::keyClick(editor->winId(), VK_RETURN);
        // The editor closes on Return although the name is the same; that no file was touched is
        // what the comparison afterwards shows.
        CHECK_FALSE(renaming());
        vtest::processEvents();
        CHECK(settles(folder, Tree{{"a", "plain a"}, {"a#b", "hash"}, {"100%.txt", "percent"}}));

        d.click("a#b");
        REQUIRE(vtest::waitUntil(renaming));
        editor->setText("a#c");
        vtest::keyClick(editor->winId(), VK_RETURN);
        d.waitForListing([&] { return d.lists("a#c"); });
        CHECK(settles(folder, Tree{{"a", "plain a"}, {"a#c", "hash"}, {"100%.txt", "percent"}}));

        // The new entry needs a first click of its own to become current before the second one can
        // open the editor.
        d.select("100%.txt");
        d.click("100%.txt");
        REQUIRE(vtest::waitUntil(renaming));
        // Decoded, the new name would be "100A.txt"; the list and the folder must hold it as
        // typed.
        editor->setText("100%41.txt");
        vtest::keyClick(editor->winId(), VK_RETURN);
        d.waitForListing([&] { return d.lists("100%41.txt"); });
        CHECK(settles(folder, Tree{{"a", "plain a"}, {"a#c", "hash"}, {"100%41.txt", "percent"}}));

        // A double click opens instead of renaming.
        d.select("a");
        const VPoint p = d.at("a");
        vtest::mouseDoubleClick(d.viewport()->winId(), vtest::LeftButton, p.x(), p.y());
        // The wait covers the time in which a rename started by the first press of the double
        // click would open its editor.
        vtest::waitUntil([&] { return renaming(); }, VApplication::doubleClickInterval() + 300);
        CHECK_FALSE(renaming());
    }
}

TEST_CASE("in the detail view a slow second click beside the name does not rename, nor does any in several-files mode")
{
    MotifLook look;
    Folder folder;
    folder.file("one.txt", "1");
    Dialog d(folder, VFileDialog::Detail);
    d.select("one.txt");
    const VPoint name = d.at("one.txt");
    // Column 0 ends at its width, and 10 pixels more is in the size column. contentsX() is taken
    // off because the click is in viewport coordinates, which differ when the view is scrolled
    // sideways.
    const int sizeColumn = d.details->columnWidth(0) + 10 - d.details->contentsX();
    vtest::mouseClick(d.viewport()->winId(), vtest::LeftButton, sizeColumn, name.y());
    vtest::waitUntil([&] { return d.details->renaming; }, VApplication::doubleClickInterval() + 300);
    CHECK_FALSE(d.details->renaming);

    // After the mode changes, the two slow clicks below hit the name itself, so the mode alone is
    // what keeps the editor shut.
    d.relist([&] { d.dialog.setMode(VFileDialog::ExistingFiles); });
    d.select("one.txt");
    d.click("one.txt");
    vtest::waitUntil([&] { return d.details->renaming; }, VApplication::doubleClickInterval() + 300);
    CHECK_FALSE(d.details->renaming);
}

// ---- Drag and drop -----------------------------------------------------------------------------------------------

namespace {

// A drag by the real pointer from \a from to \a to; \a arrived tells when the pointer may let go.
void dragByPointer(const VPoint& from, const VPoint& to, const std::function<bool()>& arrived)
{
    // Shared with the thread that moves the pointer, which reads it through the address in
    // drag.arrived. Being static, it outlives the call, and it has to be reset for each drag.
    static volatile LONG ready;
    ready = 0;
    dtest::PointerDrag drag;
    drag.from = POINT{from.x(), from.y()};
    drag.to = POINT{to.x(), to.y()};
    drag.arrived = &ready;
    // The drag loop runs inside the press; the condition is looked at from a timer of this thread.
    std::unique_ptr<Later> watch;
    // Looks every 20 milliseconds until the condition holds, then sets the flag and schedules
    // nothing more. It refers to itself and to watch by reference, so both must live until the
    // drag is over.
    std::function<void()> poll = [&] {
        if (arrived())
            InterlockedExchange(&ready, 1);
        else
            watch = std::make_unique<Later>(20, poll);
    };
    watch = std::make_unique<Later>(20, poll);
    drag.start();
    // Waiting through waitUntil() keeps this thread handling events; a plain blocking wait would
    // stop the press from arriving and the drag loop from running.
    vtest::waitUntil([&] { return WaitForSingleObject(drag.thread, 0) == WAIT_OBJECT_0; }, 20000);
    // Called before the function returns, because the drag object and the timer's callback refer
    // to locals of this call.
    drag.finish();
    vtest::processEvents();
}

} // namespace

TEST_CASE("files dragged from one dialog onto another move there whole, under their own names, in both views")
{
    MotifLook look;
    for (VFileDialog::ViewMode view : BothViews) {
        CAPTURE(std::string(viewName(view)));
        Folder source;
        Folder target;
        // Decoded, this is "a/../../x", which resolves to an x beside the target folder, the place
        // looked at below.
        source.file("a%2f..%2f..%2fx", "escape attempt");
        source.file("a%41", "percent");
        const char* const nonLatin =
            vtest::spelledName("\xc3\xa9t\xc3\xa9 \xd0\xb6.txt", "\xc3\xa9t\xc3\xa9 \xc3\xb8.txt");
        source.file(nonLatin, "non-latin");
        // The target already has a file of that name with other content, so the final comparison
        // shows that the dragged file replaced it.
        target.file("a%41", "old target copy");
        // A dialog is 560 pixels wide, so the first one ends near 580 and the second, starting at
        // 600, stays uncovered for the pointer.
        Dialog from(source, view, 20, 20);
        Dialog to(target, view, 600, 20);
        for (const char* name : {"a%2f..%2f..%2fx", "a%41", nonLatin}) {
            CAPTURE(std::string(name));
            from.select(name);
            // Twenty pixels in from the bottom right corner is free of entries with so short a
            // listing, so the drop means the folder and not an entry in it.
            const VPoint empty =
                to.viewport()->mapToGlobal(VPoint(to.viewport()->width() - 20, to.viewport()->height() - 20));
            dragByPointer(from.global(name), empty, [] { return true; });
            to.waitForListing([&] { return to.lists(name); });
            // A move copies first and removes the source afterwards, so a name listed in the
            // target does not yet mean that the source is gone.
            CHECK(vtest::waitUntil([&] { return source.tree().count(name) == 0; }));
        }
        // A copy overwrites without asking; nothing lands outside the target, where a second decoding of the
        // first name would have put it.
        CHECK(source.tree().empty());
        CHECK(GetFileAttributesW(wide(target.full("..\\x")).c_str()) == INVALID_FILE_ATTRIBUTES);
        CHECK(
            settles(target, Tree{{"a%2f..%2f..%2fx", "escape attempt"}, {"a%41", "percent"}, {nonLatin, "non-latin"}}));
    }
}

TEST_CASE("a drag onto its own folder is refused, one onto a directory entry moves there, and a rest enters it")
{
    MotifLook look;
    for (VFileDialog::ViewMode view : BothViews) {
        CAPTURE(std::string(viewName(view)));
        Folder folder;
        folder.file("a&b.txt", "amp");
        folder.dir("inbox");
        folder.file("inbox/first", "1");
        Dialog d(folder, view);

        d.select("a&b.txt");
        const VPoint empty = d.viewport()->mapToGlobal(VPoint(d.viewport()->width() - 20, d.viewport()->height() - 20));
        // Source and destination are the same path here. Carrying out the move would put the file
        // on top of itself, so the tree must be unchanged.
        dragByPointer(d.global("a&b.txt"), empty, [] { return true; });
        vtest::processEvents();
        CHECK(settles(folder, Tree{{"a&b.txt", "amp"}, {"inbox", Directory}, {"inbox/first", "1"}}));

        d.select("a&b.txt");
        // The pointer lets go as soon as it gets there, so the drop falls on the entry while the
        // outer folder is still shown.
        dragByPointer(d.global("a&b.txt"), d.global("inbox"), [] { return true; });
        d.waitForListing([&] { return folder.tree().count("inbox/a&b.txt") == 1; });
        CHECK(settles(folder, Tree{{"inbox", Directory}, {"inbox/a&b.txt", "amp"}, {"inbox/first", "1"}}));
    }
}

TEST_CASE("a drag resting on a directory entry enters it and can be dropped in it; a drag of a directory starts none")
{
    MotifLook look;
    Folder folder;
    folder.file("mover", "m");
    folder.dir("deeper");
    folder.file("deeper/old", "o");
    Dialog d(folder, VFileDialog::List);
    d.select("mover");
    // Taken before the drag: once the directory has been entered, its entry is no longer in the
    // view to be asked for.
    const VPoint onDir = d.global("deeper");
    // The button stays down until "old" is listed, which is the sign that the directory has been
    // entered; the drop then falls into the new listing.
    dragByPointer(d.global("mover"), onDir, [&] { return d.lists("old"); });
    d.waitForListing([&] { return folder.tree().count("deeper/mover") == 1; });
    CHECK(settles(folder, Tree{{"deeper", Directory}, {"deeper/mover", "m"}, {"deeper/old", "o"}}));

    // Pressing on a directory and moving: no drag, so no drop.
    d.dialog.setDir(folder.dirPath());
    d.waitForListing([&] { return d.lists("deeper"); });
    // Gives the pointer somewhere outside the first dialog to go, so a drag that did start would
    // have a place to drop.
    Dialog other(folder, VFileDialog::List, 600, 20);
    d.select("deeper");
    dragByPointer(d.global("deeper"), other.viewport()->mapToGlobal(VPoint(20, 20)), [] { return true; });
    vtest::processEvents();
    CHECK(settles(folder, Tree{{"deeper", Directory}, {"deeper/mover", "m"}, {"deeper/old", "o"}}));
}

TEST_CASE("after another name is typed, a drag still carries the selected row's own file")
{
    MotifLook look;
    Folder source;
    Folder target;
    source.file("dragged.txt", "d");
    source.file("typed.txt", "t");
    Dialog from(source, VFileDialog::Detail, 20, 20);
    Dialog to(target, VFileDialog::Detail, 600, 20);
    from.select("dragged.txt");
    // The name field now names another existing file, so a drag that took its file from the field
    // would move "typed.txt".
    nameField(from.dialog)->setText("typed.txt");
    dragByPointer(from.global("dragged.txt"), to.viewport()->mapToGlobal(VPoint(30, 40)), [] { return true; });
    to.waitForListing([&] { return to.lists("dragged.txt"); });
    CHECK(settles(source, Tree{{"typed.txt", "t"}}));
    CHECK(settles(target, Tree{{"dragged.txt", "d"}}));
}

TEST_CASE("a move cancelled in mid-copy keeps its source whole")
{
    MotifLook look;
    Folder source;
    Folder target;
    // The copy of 6291456 bytes takes long enough for its window to be met by the poll and
    // cancelled.
    std::string big(6 * 1024 * 1024, '\0');
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = char('a' + i % 23);
    source.file("big 100%.bin", big);
    Dialog from(source, VFileDialog::Detail, 20, 20);
    Dialog to(target, VFileDialog::Detail, 600, 20);
    from.select("big 100%.bin");
    // Made before the drag, as the window can appear while the drop is still being handled.
    Answer cancel("VFDProgressDialog", [](VWidget* w) {
        auto* button = childOf<VPushButton>(w, "VPushButton");
        vtest::mouseClick(button->winId(), vtest::LeftButton, button->width() / 2, button->height() / 2);
    });
    dragByPointer(from.global("big 100%.bin"), to.viewport()->mapToGlobal(VPoint(30, 40)), [] { return true; });
    CHECK(vtest::waitUntil([&] { return cancel.answered; }, 15000));
    // Lets the cancelled copy wind up before the two folders are read.
    vtest::waitUntil([] { return !shownTopLevel<VWidget>("VFDProgressDialog"); });
    CHECK(source.tree() == Tree{{"big 100%.bin", big}});
    // A stopped write leaves what it wrote so far, never more than the source.
    const Tree written = target.tree();
    CHECK(written.size() <= 1);
    // With nothing written the tree is empty and begin() must not be read. Otherwise what is there
    // has to equal the beginning of the source: a piece longer than the source would fail as well.
    if (!written.empty())
        CHECK(big.compare(0, written.begin()->second.size(), written.begin()->second) == 0);
}

namespace {

// Another program's window that takes dropped files and reads their names from the dropped-files block.
class FileDropWindow : public dtest::ForeignDropTarget {
public:
    FileDropWindow(int x, int y) : ForeignDropTarget(DROPEFFECT_COPY), m_window(this, x, y, 200, 200, WS_BORDER) {}
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override
    {
        FORMATETC f = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM medium{};
        if (data->GetData(&f, &medium) == S_OK) {
            auto drop = static_cast<HDROP>(medium.hGlobal);
            // The index 0xffffffff asks for the number of files instead of a name.
            const UINT n = DragQueryFileW(drop, 0xffffffff, nullptr, 0);
            for (UINT i = 0; i < n; ++i) {
                // A name is cut to 259 characters and the terminating zero, so the test folder's
                // paths must be shorter than that.
                wchar_t name[MAX_PATH] = {};
                DragQueryFileW(drop, i, name, MAX_PATH);
                files.push_back(narrow(name));
            }
            // Frees the dropped block, so the names are copied into files before this.
            ReleaseStgMedium(&medium);
        }
        *effect = DROPEFFECT_COPY;
        dropped = true;
        return S_OK;
    }
    std::vector<std::string> files;
    bool dropped = false;

private:
    dtest::ForeignWindow m_window;
};

// Another program's drag source: a widget that drags the raw URIs it is given when pressed.
class UriSource : public VWidget {
public:
    UriSource(std::vector<std::string> uris) : m_uris(std::move(uris))
    {
        setGeometry(20, 500, 80, 80);
        show();
    }

protected:
    // dragCopy() runs the whole drag before it returns, which is why dragByPointer() lets go of
    // the pointer from another thread.
    void mousePressEvent(VMouseEvent*) override
    {
        VStrList list(true);
        for (const std::string& uri : m_uris)
            list.append(uri.c_str());
        auto* drag = new VUriDrag(this);
        drag->setUris(list);
        drag->dragCopy();
    }

private:
    std::vector<std::string> m_uris;
};

} // namespace

TEST_CASE("a drag to another program hands it the files' own paths")
{
    MotifLook look;
    Folder folder;
    folder.file("a#b c.txt", "1");
    folder.file("100%.txt", "2");
    Dialog d(folder, VFileDialog::Detail, 20, 20);
    d.relist([&] { d.dialog.setMode(VFileDialog::ExistingFiles); });
    FileDropWindow outside(650, 100);
    d.select("100%.txt");
    const VPoint second = d.at("a#b c.txt");
    // With Control held the second file joins the selection instead of replacing it. The drag then
    // starts on one of the two selected rows and carries both.
    vtest::mouseClick(d.viewport()->winId(), vtest::LeftButton, second.x(), second.y(), vtest::ControlModifier);
    dragByPointer(d.global("a#b c.txt"), VPoint(700, 150), [&] { return true; });
    CHECK(outside.dropped);
    // The files come in the order of the rows, not in the order of selection; here the two happen
    // to agree. The paths have backslashes and no escapes, as other programs expect of dropped
    // files.
    CHECK(outside.files == std::vector<std::string>{folder.full("100%.txt"), folder.full("a#b c.txt")});
    // The foreign window takes the drop as a copy, so both sources have to stay.
    CHECK(settles(folder, Tree{{"100%.txt", "2"}, {"a#b c.txt", "1"}}));
}

TEST_CASE("files dropped from another program are copied once decoded, and a file dropped on its own folder is left")
{
    MotifLook look;
    Folder outside;
    Folder folder;
    const char* const japanese = vtest::spelledName("\xe6\x97\xa5\xe6\x9c\xac.txt", "\xc3\xbeorn.txt");
    // The name itself contains "%25". As a URI its '%' is escaped to "%25", giving "50%2525"; one
    // decoding returns the name, a second would make it "50% off".
    outside.file(japanese, "japanese");
    outside.file("50%25 off", "percent kept");
    folder.file("own.txt", "mine");
    Dialog d(folder, VFileDialog::Detail, 300, 20);

    const auto uriOf = [](const std::string& path) {
        // The URI is held in a local while its bytes are copied into the std::string.
        const VCString uri = VUriDrag::localFileToUri(fromUtf8(path));
        return std::string(uri.data());
    };
    // The third file already lies in the folder it is dropped on. Copying it onto itself could
    // empty it, so its content is compared as well.
    UriSource source({uriOf(outside.full(japanese)), uriOf(outside.full("50%25 off")), uriOf(folder.full("own.txt"))});
    const VPoint empty = d.viewport()->mapToGlobal(VPoint(d.viewport()->width() - 20, d.viewport()->height() - 20));
    dragByPointer(source.mapToGlobal(VPoint(40, 40)), empty, [] { return true; });
    d.waitForListing([&] { return d.lists("50%25 off") && d.lists(japanese); });
    CHECK(settles(folder, Tree{{japanese, "japanese"}, {"50%25 off", "percent kept"}, {"own.txt", "mine"}}));
    // The drag offers a copy, so both files must still be in the folder they came from.
    CHECK(outside.tree().size() == 2);
}

// ---- Pictures ----------------------------------------------------------------------------------------------------

TEST_CASE("the rename editor lies over the entry's name, right of its picture, in both views")
{
    MotifLook look;
    Folder folder;
    folder.file(vtest::spelledName("a&b \xce\xb1\xce\xb2.txt", "a&b \xc3\xa0\xc3\x9f.txt"), "x");
    folder.file("100%.txt", "y");
    folder.dir("a#b");
    for (VFileDialog::ViewMode view : BothViews) {
        CAPTURE(std::string(viewName(view)));
        Dialog d(folder, view);
        d.select("100%.txt");
        d.key(VK_F2);
        VRenameEdit* editor = d.detail() ? d.details->lined : d.names->lined;
        REQUIRE(vtest::waitUntil([&] { return IsWindowVisible(editor->winId()); }));
        // The editor sits in a frame, and it is the frame that is placed over the row, so the
        // positions are measured there.
        VWidget* box = editor->parentWidget();
        const VRect row = d.detail() ? d.details->itemRect(rowNamed(d.details, "100%.txt"))
                                     : d.names->itemRect(cellNamed(d.names, "100%.txt"));
        const VPixmap* picture =
            d.detail() ? rowNamed(d.details, "100%.txt")->pixmap(0) : cellNamed(d.names, "100%.txt")->pixmap();
        // Example: in a row starting at 0 with a picture 16 pixels wide the frame starts at 16.
        // The same 16 is kept free where the entry has no picture.
        CHECK(box->x() == row.left() + (picture ? picture->width() : 16));
        // One pixel is allowed, as the middle of an even height is rounded.
        CHECK(box->geometry().center().y() - row.center().y() <= 1);
        CHECK(box->height() >= row.height());
        CHECK(utf8(editor->markedText()) == "100%.txt");
        vtest::processEvents();
        // Pictures of both views are saved only when this variable names a folder; the checks do
        // not depend on it.
        if (const char* dir = std::getenv("VELTO_SCREENSHOTS"))
            vtest::grabWindow(d.dialog.winId()).savePpm(std::string(dir) + "\\file-dialog-" + viewName(view) + ".ppm");
        vtest::keyClick(editor->winId(), VK_ESCAPE);
        CHECK_FALSE(IsWindowVisible(editor->winId()));
    }
}

// ---- The file types, and a directory left under an open menu --------------------------------------------------------

TEST_CASE("Return in the file types applies the filter shown, which keeps its plain files listed")
{
    MotifLook look;
    Folder folder;
    folder.file("plain.txt", "p");
    folder.file("other.log", "o");
    folder.file("junk.bin", "j");
    folder.dir("sub");
    Dialog d(folder, VFileDialog::Detail);
    // ";;" separates two filters, and the first is the one in force. Its pattern list stands in
    // the parentheses, separated by blanks.
    d.dialog.setFilters(VString("Texts (*.txt *.log);;Everything (*)"));
    // The wait includes the absence of "junk.bin", since the two text files were already listed
    // before the filter changed.
    d.waitForListing([&] { return !d.lists("junk.bin") && d.lists("plain.txt") && d.lists("other.log"); });

    // Return applies the text shown again: a file made meanwhile and matching it turns up, the others stay.
    folder.file("fresh.txt", "f");
    auto* types = childOf<VComboBox>(&d.dialog, "VComboBox", "file types");
    types->setFocus();
    REQUIRE(vtest::waitUntil([&] { return types->hasFocus(); }));
    d.key(VK_RETURN);
    // The new file is the proof that Return led to another listing; the other names would be found
    // in the old one too.
    d.waitForListing([&] { return d.lists("fresh.txt"); });
    CHECK(d.lists("plain.txt"));
    CHECK(d.lists("other.log"));
    CHECK(d.lists("sub"));
    // Shows that the patterns were taken out of the text again, not dropped in favour of
    // everything.
    CHECK_FALSE(d.lists("junk.bin"));

    // A pattern typed into the box is applied as it stands.
    types->setFocus();
    REQUIRE(vtest::waitUntil([&] { return types->hasFocus(); }));
    // This is a bare pattern without a description or parentheses, and it matches no entry of the
    // box.
    types->setEditText("*.log");
    d.key(VK_RETURN);
    d.waitForListing([&] { return !d.lists("plain.txt"); });
    CHECK(d.lists("other.log"));
    // Filters apply to files, so the directory stays listed although its name does not match.
    CHECK(d.lists("sub"));
}

TEST_CASE("a Delete chosen from the menu after the dialog moved leaves the same name in the new directory alone")
{
    MotifLook look;
    for (VFileDialog::ViewMode view : BothViews) {
        CAPTURE(std::string(viewName(view)));
        Folder folder;
        folder.file("same.txt", "outer");
        folder.dir("other");
        folder.file("other/same.txt", "inner");
        // Taken before the dialog opens. The contents "outer" and "inner" tell the two files of
        // the same name apart.
        const Tree before = folder.tree();
        Dialog d(folder, view);

        // Delete chosen after the dialog moved asks nothing and deletes nothing.
        ChooseInMenu menu('D', [&] {
            d.dialog.setDir(folder.dirPath() + "other/");
            // "same.txt" is in both directories and cannot show that the dialog has moved; the
            // disappearance of "other" does.
            vtest::waitUntil([&] { return d.lists("same.txt") && !d.lists("other"); });
        });
        // Finding an entry by name alone would succeed here, so the question would appear and its
        // Yes would delete the inner file.
        AnswerQuestion unexpected(Yes);
        d.click("same.txt", vtest::RightButton);
        REQUIRE(menu.answered);
        vtest::processEvents();
        CHECK_FALSE(unexpected.answered);
        CHECK(settles(folder, before));
    }
}
