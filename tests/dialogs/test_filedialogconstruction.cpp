// The toolkit's own file dialog: what it is made of, its modes and views, its sizing, and the static functions
// that show it under looks other than Windows.

#include <vapplication.h>
#include <vbuttongroup.h>
#include <vcombobox.h>
#include <vcstring.h>
#include <vdir.h>
#include <vlineedit.h>
#include <vmotifstyle.h>
#include <vobjectlist.h>
#include <vpushbutton.h>
#include <vtoolbutton.h>
#include <vwidgetstack.h>
#include <vwindowsstyle.h>

#include "laterfixture.h"
#include "vtest.h"

#include "dialogs/filedialog/vfiledialog_p.h"

#include <doctest.h>

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A null string may give a null data pointer, from which a std::string must not be built, so it
// becomes "".
std::string text(const VString& s)
{
    const VCString utf8 = s.toUtf8();
    return utf8.data() ? utf8.data() : "";
}

// Finds a part of the dialog by class and object name, or returns null when there is none, as for
// the missing back button. The cast is not checked, so className must name T or a class derived
// from it.
template <typename T>
T* child(VObject* parent, const char* className, const char* name)
{
    VObjectList* list = parent->queryList(className, name, false);
    VObject* found = list->first();
    // Only the list belongs to the caller; the object found still belongs to its parent.
    delete list;
    return static_cast<T*>(found);
}

// Collects all objects of a class in the order in which queryList() gives them. Callers that index
// the result depend on that order.
template <typename T>
std::vector<T*> children(VObject* parent, const char* className)
{
    std::vector<T*> found;
    VObjectList* list = parent->queryList(className);
    for (VObject* object = list->first(); object; object = list->next())
        found.push_back(static_cast<T*>(object));
    delete list;
    return found;
}

VToolButton* toolButton(VFileDialog* dialog, const char* name)
{
    return child<VToolButton>(dialog, "VToolButton", name);
}

// Clicks the middle of the widget through its window, so the widget must be visible and have its
// final size by then.
void click(VWidget* widget)
{
    vtest::mouseClick(widget->winId(), vtest::LeftButton, widget->width() / 2, widget->height() / 2);
}

// Process-wide settings of the dialog carry over between tests; each test that depends on them starts afresh.
void forgetSizeAndView()
{
    // With no last size, the next dialog works out its size from the desktop again. Clearing the
    // pointer also keeps a second call from deleting it twice.
    delete lastSize;
    lastSize = nullptr;
    detailViewMode = false;
}

// Dialogs open in the directory remembered last, which an earlier test may have removed: each test starts in an
// empty folder of its own.
struct FreshStart {
    vtest::TempDir folder;
    // The function returns a reference to the remembered directory, so this assignment changes
    // where the next dialog opens. The folder is a member and lives as long as the test that holds
    // this object.
    FreshStart() { velto_file_dialog_working_directory() = VString::fromUtf8(folder.path().c_str()); }
};

} // namespace

TEST_CASE("a new dialog shows its parts, offers every file type and would open the directory shown")
{
    vtest::application();
    const FreshStart start;
    // Without this, an earlier test that ended in the detail view would make the check for List
    // below fail.
    forgetSizeAndView();
    VFileDialog dialog;
    CHECK(dialog.mode() == VFileDialog::ExistingFile);
    CHECK(dialog.viewMode() == VFileDialog::List);
    CHECK(dialog.previewMode() == VFileDialog::NoPreview);
    CHECK(dialog.selectedFile().isNull());

    VComboBox* types = child<VComboBox>(&dialog, "VComboBox", "file types");
    REQUIRE(types);
    CHECK(types->count() == 1);
    CHECK(text(types->text(0)) == "All files (*)");
    CHECK(text(dialog.selectedFilter()) == "All files (*)");
    CHECK(child<VComboBox>(&dialog, "VComboBox", "directory history/editor"));
    CHECK(child<VLineEdit>(&dialog, "VLineEdit", "name/filter editor"));
    CHECK(child<VWidgetStack>(&dialog, "VWidgetStack", "files and more files"));

    VPushButton* ok = child<VPushButton>(&dialog, "VPushButton", "OK");
    REQUIRE(ok);
    // The directory shown is what OK would open until a file is named.
    CHECK(text(ok->text()) == "Open");
    CHECK(ok->isEnabled());
    CHECK(ok->isDefault());
    CHECK(child<VPushButton>(&dialog, "VPushButton", "Cancel"));

    // Windows 2000 and later have a back button, which starts disabled until there is somewhere to go back to;
    // Windows 95, 98 and NT 4 have none.
    VToolButton* back = toolButton(&dialog, "go back");
    if (VApplication::windowsVersion() == 32) {
        REQUIRE(back);
        CHECK_FALSE(back->isEnabled());
    } else {
        CHECK(back == nullptr);
    }
    for (const char* name : {"cd to parent", "new folder", "mclistbox view", "list view"})
        CHECK(toolButton(&dialog, name));
    // Neither preview is offered, so both of their buttons take no room.
    const std::vector<VToolButton*> previews = [&] {
        // Both preview buttons have the same object name, so child() could return only the first
        // of them; this gathers the two.
        std::vector<VToolButton*> found;
        for (VToolButton* button : children<VToolButton>(&dialog, "VToolButton"))
            if (text(button->name()) == "preview info view")
                found.push_back(button);
        return found;
    }();
    REQUIRE(previews.size() == 2);
    for (VToolButton* button : previews) {
        CHECK(button->maximumSize() == VSize(0, 0));
        // The dialog is not shown yet, so isVisible() would be false for any button. isVisibleTo()
        // tells whether the button would appear along with the dialog.
        CHECK_FALSE(button->isVisibleTo(&dialog));
    }

    dialog.show();
    REQUIRE(vtest::waitUntil([&] { return dialog.isVisible(); }));
    // Lets the events of showing finish, so that the focus has settled before it is checked.
    vtest::processEvents();
    CHECK(VApplication::focusWidget() == child<VLineEdit>(&dialog, "VLineEdit", "name/filter editor"));
    // The grip follows the bottom right corner.
    VWidget* grip = children<VWidget>(&dialog, "VSizeGrip").at(0);
    REQUIRE(
        vtest::waitUntil([&] { return grip->geometry() == VRect(dialog.width() - 13, dialog.height() - 13, 13, 13); }));
    // Resizing proves that the grip is moved and not just placed once. In a dialog of 400 by 300
    // it belongs at (387, 287).
    dialog.resize(dialog.width() + 40, dialog.height() + 30);
    CHECK(
        vtest::waitUntil([&] { return grip->geometry() == VRect(dialog.width() - 13, dialog.height() - 13, 13, 13); }));
    dialog.reject();
}

TEST_CASE("Tab walks the path, the tool buttons, the views, the name, the types and the buttons in turn")
{
    vtest::application();
    const FreshStart start;
    // Systems before Windows 2000 have no back button, and the order skips it. On Windows 2000 and later the
    // dialog is also made as NT 4 would make it; earlier systems show only their own.
    const bool hasBack = VApplication::windowsVersion() == 32;
    for (const bool withBack : {true, false}) {
        if (withBack && !hasBack)
            continue;
        CAPTURE(withBack);
        // Held by a pointer because only one of the two rounds needs it. It is declared before the
        // dialog, so the dialog is destroyed while the older version still applies.
        std::unique_ptr<vtest::WindowsVersionOverride> older;
        if (hasBack && !withBack)
            older = std::make_unique<vtest::WindowsVersionOverride>(16);
        VFileDialog dialog;
        CHECK((toolButton(&dialog, "go back") != nullptr) == withBack);
        // The button starts disabled, and Tab skips disabled widgets, so it is enabled to take its
        // place in the order.
        if (VToolButton* back = toolButton(&dialog, "go back"))
            back->setEnabled(true);
        dialog.show();
        REQUIRE(vtest::waitUntil([&] { return dialog.isVisible(); }));
        VComboBox* paths = child<VComboBox>(&dialog, "VComboBox", "directory history/editor");
        // Gives the walk a fixed start; the dialog itself would begin in the name field.
        paths->setFocus();
        REQUIRE(vtest::waitUntil([&] { return VApplication::focusWidget() != nullptr; }));
        std::vector<std::string> order;
        // The cycle has 9 stops, or 10 with the back button, so 12 steps also show that Tab wraps
        // round to the path.
        for (int step = 0; step < 12; ++step) {
            // The focus may be on an inner widget without a useful name. The climb below stops at
            // a direct child of the dialog or of the stack, so the list of files is recorded under
            // its own name and not as the stack.
            VWidget* focus = VApplication::focusWidget();
            REQUIRE(focus);
            // The path combo box's own editor stands for the combo box.
            while (focus->parentWidget() != &dialog && focus->parentWidget() &&
                   text(focus->parentWidget()->name()) != "files and more files")
                focus = focus->parentWidget();
            order.push_back(text(focus->name()));
            // The key goes to the widget that really has the focus, not to the ancestor recorded
            // above.
            vtest::keyClick(VApplication::focusWidget()->winId(), VK_TAB);
        }
        // Of the exclusive view buttons only the one that is on takes Tab, so Tab passes the other by.
        std::vector<std::string> cycle{"directory history/editor"};
        if (withBack)
            cycle.push_back("go back");
        for (const char* name : {"cd to parent", "new folder", "mclistbox view", "filelistbox", "name/filter editor",
                                 "file types", "OK", "Cancel"})
            cycle.push_back(name);
        // Repeats the cycle to the length of the walk: without a back button, step 9 expects
        // "directory history/editor" again, since 9 % 9 is 0.
        std::vector<std::string> expected;
        for (size_t i = 0; i < order.size(); ++i)
            expected.push_back(cycle[i % cycle.size()]);
        // Only for the message of a failed check, where the names in a row show at which stop the
        // order went wrong.
        std::string seen;
        for (const std::string& name : order)
            seen += name + " / ";
        CAPTURE(seen);
        CHECK(order == expected);
        dialog.reject();
    }
}

TEST_CASE("the view buttons raise their view, and the view mode names the raised view before the dialog shows")
{
    vtest::application();
    const FreshStart start;
    forgetSizeAndView();
    VFileDialog dialog;
    VToolButton* detail = toolButton(&dialog, "list view");
    VToolButton* list = toolButton(&dialog, "mclistbox view");
    VWidgetStack* stack = child<VWidgetStack>(&dialog, "VWidgetStack", "files and more files");
    // at() throws when the dialog has no such view, which ends the test here instead of using a
    // bad pointer later.
    VWidget* files = children<VWidget>(&dialog, "VFileListView").at(0);
    VWidget* moreFiles = children<VWidget>(&dialog, "VFileListBox").at(0);
    CHECK(list->isOn());
    CHECK_FALSE(detail->isOn());

    // Nothing is visible yet, so the mode has to follow from the call itself. Each change is
    // checked on the mode and on the buttons.
    dialog.setViewMode(VFileDialog::Detail);
    CHECK(dialog.viewMode() == VFileDialog::Detail);
    CHECK(detail->isOn());
    CHECK_FALSE(list->isOn());
    dialog.setViewMode(VFileDialog::List);
    CHECK(dialog.viewMode() == VFileDialog::List);
    CHECK(list->isOn());

    dialog.show();
    REQUIRE(vtest::waitUntil([&] { return moreFiles->isVisible(); }));
    // From here on the change comes from a mouse click, so each step waits for the view to appear
    // before the checks that depend on it.
    click(detail);
    REQUIRE(vtest::waitUntil([&] { return files->isVisible(); }));
    CHECK(dialog.viewMode() == VFileDialog::Detail);
    CHECK(stack->visibleWidget() == files);
    CHECK_FALSE(moreFiles->isVisible());
    CHECK(detail->isOn());
    CHECK_FALSE(list->isOn());
    click(list);
    REQUIRE(vtest::waitUntil([&] { return moreFiles->isVisible(); }));
    CHECK(dialog.viewMode() == VFileDialog::List);
    dialog.reject();
}

TEST_CASE("mode Directory takes the file types away, the other modes give them back, and several files select")
{
    vtest::application();
    const FreshStart start;
    VFileDialog dialog;
    VComboBox* types = child<VComboBox>(&dialog, "VComboBox", "file types");
    VListView* files = children<VListView>(&dialog, "VFileListView").at(0);
    VListBox* moreFiles = children<VListBox>(&dialog, "VFileListBox").at(0);
    CHECK(types->isEnabled());

    dialog.setMode(VFileDialog::Directory);
    CHECK(dialog.mode() == VFileDialog::Directory);
    CHECK_FALSE(types->isEnabled());
    CHECK(files->selectionMode() == VListView::Single);
    dialog.setMode(VFileDialog::AnyFile);
    CHECK(types->isEnabled());

    // Goes through Directory once more, so that ExistingFiles, and not the AnyFile before it, has
    // to enable the types again.
    dialog.setMode(VFileDialog::Directory);
    dialog.setMode(VFileDialog::ExistingFiles);
    CHECK(types->isEnabled());
    CHECK(files->selectionMode() == VListView::Extended);
    CHECK(moreFiles->selectionMode() == VListBox::Extended);
    // Going back to one file must undo the extended selection in both views, not only in the one
    // shown.
    dialog.setMode(VFileDialog::ExistingFile);
    CHECK(files->selectionMode() == VListView::Single);
    CHECK(moreFiles->selectionMode() == VListBox::Single);
}

TEST_CASE("a preview button appears once its preview is offered, and the preview mode follows the button that is on")
{
    vtest::application();
    const FreshStart start;
    VFileDialog dialog;
    std::vector<VToolButton*> previews;
    for (VToolButton* button : children<VToolButton>(&dialog, "VToolButton"))
        if (text(button->name()) == "preview info view")
            previews.push_back(button);
    REQUIRE(previews.size() == 2);
    // The two buttons differ only in their position in the list: the one for the information comes
    // first, the one for the contents second. The checks below would fail if that order changed.
    VToolButton* info = previews[0];
    VToolButton* contents = previews[1];
    // An ordinary tool button gives the size that a preview button must take once it is offered.
    const VSize tool = toolButton(&dialog, "cd to parent")->size();

    // Not offered: asking for it changes nothing.
    dialog.setPreviewMode(VFileDialog::Info);
    CHECK(dialog.previewMode() == VFileDialog::NoPreview);

    dialog.setInfoPreviewEnabled(true);
    CHECK(dialog.isInfoPreviewEnabled());
    CHECK(info->size() == tool);
    // Offering one preview must leave the button of the other without room.
    CHECK(contents->maximumSize() == VSize(0, 0));
    dialog.setContentsPreviewEnabled(true);
    CHECK(contents->size() == tool);

    // Read before the dialog is shown, from the buttons' states.
    dialog.setPreviewMode(VFileDialog::Info);
    CHECK(dialog.previewMode() == VFileDialog::Info);
    dialog.setPreviewMode(VFileDialog::Contents);
    CHECK(dialog.previewMode() == VFileDialog::Contents);
    // The preview buttons exclude each other, so turning on the second turns off the first.
    CHECK_FALSE(info->isOn());
    dialog.setPreviewMode(VFileDialog::NoPreview);
    CHECK(dialog.previewMode() == VFileDialog::NoPreview);

    // Clicking a preview button shows the pane beside the entries; a view button hides it again.
    dialog.show();
    REQUIRE(vtest::waitUntil([&] { return info->isVisible(); }));
    // The pane is the widget stack that does not hold the file views; it is recognised by not
    // having their name.
    VWidget* pane = nullptr;
    for (VWidgetStack* stack : children<VWidgetStack>(&dialog, "VWidgetStack"))
        if (text(stack->name()) != "files and more files")
            pane = stack;
    REQUIRE(pane);
    // Starts from a known state with the pane hidden, so the wait after the next click can only
    // succeed because of that click.
    click(toolButton(&dialog, "mclistbox view"));
    REQUIRE(vtest::waitUntil([&] { return !pane->isVisible(); }));
    click(info);
    REQUIRE(vtest::waitUntil([&] { return pane->isVisible(); }));
    CHECK(dialog.previewMode() == VFileDialog::Info);
    click(toolButton(&dialog, "list view"));
    REQUIRE(vtest::waitUntil([&] { return !pane->isVisible(); }));
    CHECK(dialog.viewMode() == VFileDialog::Detail);
    CHECK(dialog.previewMode() == VFileDialog::NoPreview);

    // Withdrawing the offer while the dialog is open must take the button away at once.
    dialog.setInfoPreviewEnabled(false);
    CHECK(info->maximumSize() == VSize(0, 0));
    CHECK_FALSE(info->isVisible());
    dialog.reject();
}

TEST_CASE("the first dialog sizes itself by the desktop, and later ones open at that size and in the remembered view")
{
    vtest::application();
    const FreshStart start;
    forgetSizeAndView();
    const int dw = VApplication::desktop()->width();
    const int dh = VApplication::desktop()->height();
    // Declared outside the block because it is compared with the second dialog after the first one
    // is gone.
    VSize first;
    {
        VFileDialog dialog;
        first = dialog.size();
        REQUIRE(lastSize);
        CHECK(*lastSize == first);
        if (dw < 1024 || dh < 768) {
            CHECK(first == VSize(420, 236));
        } else {
            const VSize hint = children<VWidget>(&dialog, "VFileListView").at(0)->sizeHint();
            // On a desktop of 1920 by 1080 and with a hint 300 wide, the width is min(600, 1280) =
            // 600, and the height must lie between 360 and 720.
            CHECK(first.width() == std::min(hint.width() + 300, dw * 2 / 3));
            CHECK(first.height() >= dh / 3);
            CHECK(first.height() <= dh * 2 / 3);
        }
    }
    // Set directly, as if an earlier dialog had been left in the detail view. The second dialog
    // must read it while it is being constructed.
    detailViewMode = true;
    VFileDialog second;
    CHECK(second.size() == first);
    CHECK(second.viewMode() == VFileDialog::Detail);
    CHECK(toolButton(&second, "list view")->isOn());
    CHECK_FALSE(toolButton(&second, "mclistbox view")->isOn());
    // Puts the shared settings back, so that later tests do not open in the detail view.
    forgetSizeAndView();
}

namespace {

// Under the Motif look the static functions show the toolkit's own dialog; \a act drives it from inside its
// loop once it is shown, with real keys.
struct OwnDialogUser {
    explicit OwnDialogUser(std::function<void(VFileDialog*)> act) : m_act(std::move(act))
    {
        // The static function does not return while its dialog is open, so poll() is scheduled
        // beforehand and runs inside the dialog's loop. The callback holds this pointer, so the
        // object must not be moved.
        m_later = std::make_unique<Later>(0, [this] { poll(); });
    }
    // Looks for a visible file dialog among the modal widgets and tries again every 20 ms, for
    // about four seconds in all. If none appears, the action never runs and the caption stays
    // empty, which the callers' checks notice.
    void poll()
    {
        VWidget* modal = VApplication::activeModalWidget();
        // The modal widget could be another kind of dialog, so its class is checked before the
        // cast.
        VFileDialog* dialog = modal && modal->inherits("VFileDialog") ? static_cast<VFileDialog*>(modal) : nullptr;
        if (!dialog || !dialog->isVisible()) {
            if (++m_tries < 200)
                m_later = std::make_unique<Later>(20, [this] { poll(); });
            return;
        }
        // Copied before the action runs, because the action may close or even destroy the dialog.
        m_caption = text(dialog->caption());
        m_act(dialog);
    }
    std::string m_caption;
    std::function<void(VFileDialog*)> m_act;
    std::unique_ptr<Later> m_later;
    int m_tries = 0;
};

// Changes the style for one test. The destructor brings the Windows style back even when a failed
// REQUIRE leaves the test early, so later tests get the system dialogs again.
struct MotifLook {
    MotifLook() { VApplication::setStyle(new VMotifStyle); }
    ~MotifLook() { VApplication::setStyle(new VWindowsStyle); }
};

VLineEdit* nameField(VFileDialog* dialog) { return child<VLineEdit>(dialog, "VLineEdit", "name/filter editor"); }

// Types into the field as a user would and accepts with Return. The focus is set first so that the
// characters arrive in this field.
void typeAndReturn(VFileDialog* dialog, std::u16string_view name)
{
    VLineEdit* edit = nameField(dialog);
    edit->setFocus();
    vtest::typeText(edit->winId(), name);
    vtest::keyClick(edit->winId(), VK_RETURN);
}

VString fromNative(const std::string& path) { return VDir::cleanPath(VString::fromUtf8(path.c_str())); }

} // namespace

TEST_CASE("under the Motif look the save function shows the own dialog and returns a new name typed into it")
{
    vtest::application();
    const MotifLook motif;
    vtest::TempDir folder;
    // The folder name holds characters with a meaning in URLs. Decoded as one, "%41" would turn
    // into "A" and "#" would cut the path, so the check on the returned path shows that names are
    // taken literally.
    REQUIRE(folder.write("a#b %41\\old.txt", "kept"));
    const VString directory = fromNative(folder.filePath("a#b %41"));
    // A lone percent sign is no valid escape either, and it must come back unchanged.
    OwnDialogUser user([](VFileDialog* dialog) { typeAndReturn(dialog, u"100%.txt"); });
    const VString chosen = VFileDialog::getSaveFileName(directory, "Text (*.txt);;All (*)");
    CHECK(user.m_caption == "Save as");
    CHECK(text(chosen) == text(directory + "/100%.txt"));
    CHECK(text(VDir::cleanPath(velto_file_dialog_working_directory())) == text(directory));
    // The function only returns a name, so the file that was already in the folder keeps its
    // contents.
    CHECK(folder.read("a#b %41\\old.txt") == "kept");
}

TEST_CASE("under the Motif look the open function starts at a named file and returns it on Return")
{
    vtest::application();
    const MotifLook motif;
    vtest::TempDir folder;
    REQUIRE(folder.write("notes.txt", "hello"));
    REQUIRE(folder.write("other.txt", "x"));
    const VString notes = fromNative(folder.filePath("notes.txt"));
    std::string field;
    OwnDialogUser user([&](VFileDialog* dialog) {
        // Read while the dialog is open, because the function returns only after it has closed.
        // The check waits until then.
        field = text(nameField(dialog)->text());
        // Return is pressed without typing, so the result comes from the name the dialog filled in
        // by itself.
        vtest::keyClick(nameField(dialog)->winId(), VK_RETURN);
    });
    const VString chosen = VFileDialog::getOpenFileName(notes, "Text (*.txt)");
    CHECK(user.m_caption == "Open");
    CHECK(field == "notes.txt");
    CHECK(text(chosen) == text(notes));

    // Cancel gives the null string.
    OwnDialogUser cancelling([](VFileDialog* dialog) { click(child<VPushButton>(dialog, "VPushButton", "Cancel")); });
    CHECK(VFileDialog::getOpenFileName(notes).isNull());
}

TEST_CASE("a dialog without a filter lists every entry, and the next dialog opens at the size and view it was left at")
{
    vtest::application();
    forgetSizeAndView();
    vtest::TempDir folder;
    REQUIRE(folder.write("a.txt", "a"));
    REQUIRE(folder.write("b.log", "b"));
    REQUIRE(folder.write("sub\\c.txt", "c"));
    const VString directory = VDir::cleanPath(VString::fromUtf8(folder.path().c_str()));
    VSize resized;
    {
        VFileDialog dialog(directory);
        CHECK(text(dialog.selectedFilter()) == "All files (*)");
        VListBox* moreFiles = children<VListBox>(&dialog, "VFileListBox").at(0);
        dialog.show();
        // Waits for the complete list: "..", "sub" and the two files make 4. The file c.txt lies
        // inside "sub" and is not counted.
        REQUIRE(vtest::waitUntil([&] { return moreFiles->count() == 4; }));
        std::vector<std::string> names;
        for (uint i = 0; i < moreFiles->count(); ++i)
            names.push_back(text(moreFiles->text(int(i))));
        // The order matters too: the parent and the folder come before the files.
        CHECK(names == std::vector<std::string>{"..", "sub", "a.txt", "b.log"});

        dialog.resize(dialog.width() + 50, dialog.height() + 20);
        // lastSize still holds the size at opening while the dialog is resized, so the dialog must
        // be exactly 50 wider than that.
        REQUIRE(vtest::waitUntil([&] { return dialog.width() == lastSize->width() + 50; }));
        resized = dialog.size();
        click(toolButton(&dialog, "list view"));
        // Leaving by Cancel must also store the size and the view, because the next dialog is
        // compared with both.
        click(child<VPushButton>(&dialog, "VPushButton", "Cancel"));
        CHECK_FALSE(dialog.isVisible());
    }
    VFileDialog next(directory);
    CHECK(next.size() == resized);
    CHECK(next.viewMode() == VFileDialog::Detail);
    // Clears what this test has stored, so the next dialog in the process starts from the
    // defaults.
    forgetSizeAndView();
}

TEST_CASE("under the Motif look a parent deleted while the own dialog runs ends the function with nothing chosen")
{
    vtest::application();
    const MotifLook motif;
    const FreshStart start;
    // Made with new, because the action deletes it while the function runs; a local object would
    // be destroyed a second time at the end of the test.
    auto* window = new VWidget;
    window->setGeometry(100, 100, 200, 100);
    window->show();
    // Deleting the parent takes its child dialog along while that dialog's loop is still running.
    // The function must notice this, leave the loop and return null without using the dialog
    // again.
    OwnDialogUser user([&](VFileDialog*) { delete window; });
    CHECK(VFileDialog::getOpenFileName(VString(), VString(), window).isNull());
    // The caption was saved before the deletion, so it proves that the dialog was really up and
    // not skipped.
    CHECK(user.m_caption == "Open");
}
