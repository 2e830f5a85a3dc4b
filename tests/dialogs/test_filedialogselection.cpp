// Choosing with the file dialog: entries and typed names come back exactly as the files are named, filters,
// the OK button, Return in the name field, directory mode and several files, driven by mouse and keys.

#include "filedialogtest.h"

#include "vsignalrecorder.h"

#include <doctest.h>

using fdtest::contentOf;
using fdtest::Dialog;
using fdtest::Folder;
using fdtest::fromUtf8;
using fdtest::utf8;
using Names = std::vector<std::string>;

namespace {

// Names that suffer when a path is treated as a URL: '#' would start a reference, "%41" would
// decode to 'A', and "100%.txt" has a percent sign with no hex digits after it. The others cover
// '&', blanks and letters outside ASCII.
std::vector<const char*> awkwardNames()
{
    return {"a#b", "100%.txt", "a%41.txt", "1.txt", "a&b", "with blank.txt", fdtest::greekName()};
}

// The last name in the path, a final slash aside.
std::string lastComponent(const VString& path)
{
    // A chosen directory's path ends in a slash, which would leave an empty last name. "C:/t/sub/"
    // gives "sub", and a text without any slash is returned whole.
    std::string p = utf8(path);
    if (!p.empty() && (p.back() == '/' || p.back() == '\\'))
        p.pop_back();
    const std::size_t slash = p.find_last_of("/\\");
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

bool accepted(const Dialog& d)
{
    // The result is read only after the dialog has gone, since the click or key that closes it is
    // handled while waiting. A dialog still open at the timeout counts as not accepted.
    return vtest::waitUntil([&] { return !d.dialog->isVisible(); }) && d.dialog->result() == VDialog::Accepted;
}

} // namespace

TEST_CASE("choosing an entry or typing its name returns exactly that file, in folders with awkward names too")
{
    Folder folder;
    REQUIRE(folder.folder("x%41#y"));
    for (const char* name : awkwardNames()) {
        REQUIRE(folder.file(name));
        // The same names are repeated inside a directory whose own name has '%' and '#', so that
        // both parts of the path are put to the test.
        REQUIRE(folder.file(std::string("x%41#y/") + name));
    }
    enum How { ListDoubleClick, DetailDoubleClick, Typed };
    struct Way {
        const char* name;
        How how;
    };
    const Way ways[] = {{"double click in the list", ListDoubleClick},
                        {"double click in the detail view", DetailDoubleClick},
                        {"typed, Return", Typed}};
    // Two folders, three ways and seven names make 42 runs. Each has a dialog of its own, so no
    // selection or view mode carries over.
    for (const std::string& dir : {folder.path(), folder.at("x%41#y")}) {
        for (const Way& way : ways) {
            for (const char* name : awkwardNames()) {
                CAPTURE(dir);
                CAPTURE(way.name);
                CAPTURE(name);
                Dialog d(fromUtf8(dir));
                vtest::SignalRecorder selected(d.dialog, SIGNAL(fileSelected(const VString&)));
                d.show();
                // The directory has to be listed before an entry can be clicked, and the typed way
                // waits for it as well.
                REQUIRE(vtest::waitUntil([&] { return d.entry(name) != nullptr; }));
                if (way.how == Typed) {
                    d.type(name);
                    d.pressReturn();
                } else if (way.how == DetailDoubleClick) {
                    d.dialog->setViewMode(VFileDialog::Detail);
                    REQUIRE(d.clickRow(name, true));
                } else {
                    REQUIRE(d.clickEntry(name, true));
                }
                REQUIRE(accepted(d));
                CHECK(lastComponent(d.dialog->selectedFile()) == name);
                // Each file holds the relative path it was made under, so reading it back through
                // the returned path proves that the path opens this very file and not one with a
                // similar name.
                CHECK(contentOf(d.dialog->selectedFile()) == std::string(dir == folder.path() ? "" : "x%41#y/") + name);
                // A double click is two presses, yet the choice must be reported once.
                CHECK(selected.count() == 1);
            }
        }
    }
}

TEST_CASE("a double click on a directory with '#' and '%' in its name enters it")
{
    Folder folder;
    REQUIRE(folder.folder("x%41#y"));
    REQUIRE(folder.file("x%41#y/inside"));
    Dialog d(folder.dir());
    d.show();
    REQUIRE(d.waitListed({"..", "x%41#y"}));
    REQUIRE(d.clickEntry("x%41#y", true));
    CHECK(d.waitListed({"..", "inside"}));
    CHECK(lastComponent(d.dialog->dirPath()) == "x%41#y");
    CHECK(d.dialog->isVisible());
}

TEST_CASE("a folder written as a file URL, and a name selected relative to the folder shown, are taken as written")
{
    Folder folder;
    REQUIRE(folder.folder("x%41#y"));
    REQUIRE(folder.file("x%41#y/a%41.txt"));
    // "aA.txt" is what "a%41.txt" becomes when decoded. With both present, a wrong decoding would
    // quietly open the other file, and the content check catches that.
    REQUIRE(folder.file("x%41#y/aA.txt"));
    // With another protocol registered the dialog's own texts of local folders read like these.
    for (const char* prefix : {"file:", "file:///", "FILE:/"}) {
        CAPTURE(prefix);
        Dialog d(fromUtf8(prefix + folder.at("x%41#y")));
        d.show();
        REQUIRE(d.waitListed({"..", "a%41.txt", "aA.txt"}));
        CHECK(lastComponent(d.dialog->dirPath()) == "x%41#y");
        // setSelection() gets a bare name, which is taken relative to the folder shown and put in
        // the name field unchanged, so OK can follow without a click in the list.
        d.dialog->setSelection("a%41.txt");
        CHECK(utf8(d.name->text()) == "a%41.txt");
        d.clickOk();
        REQUIRE(accepted(d));
        CHECK(contentOf(d.dialog->selectedFile()) == "x%41#y/a%41.txt");
    }

    // Back returns to the folder by the text it was shown under.
    Dialog d(fromUtf8(folder.at("x%41#y")));
    // Without a back button there is nothing to press, so the test ends here after checking that
    // the member is null.
    if (!fdtest::hasBackButton()) {
        CHECK(d.back == nullptr);
        return;
    }
    d.show();
    REQUIRE(d.waitListed({"..", "a%41.txt", "aA.txt"}));
    // Going to the parent puts the awkward folder into the history. Back then has to list its two
    // files again, which works only if the remembered text still names the folder.
    d.dialog->setDir(folder.dir());
    REQUIRE(d.waitListed({"..", "x%41#y"}));
    vtest::mouseClick(d.back->winId(), vtest::LeftButton, 5, 5);
    CHECK(d.waitListed({"..", "a%41.txt", "aA.txt"}));
}

TEST_CASE("filters: the pattern in the last parentheses, a text without them whole, a typed wildcard added")
{
    Folder folder;
    for (const char* name : {"a.txt", "b.log", "c.c"})
        REQUIRE(folder.file(name));
    REQUIRE(folder.folder("d"));

    Dialog d(folder.dir(), "Text (*.txt *.log);;Just text (*.txt);;All (*)");
    d.show();
    CHECK(d.types->count() == 3);
    // The first filter is in force from the start: "c.c" is left out, while the directory "d" and
    // ".." are listed whatever the pattern.
    CHECK(d.waitListed({"..", "d", "a.txt", "b.log"}));
    CHECK(utf8(d.dialog->selectedFilter()) == "Text (*.txt *.log)");

    // Typed wildcards become filters: a new one is added, one with a known pattern picks that item.
    d.type("*.c");
    d.pressReturn();
    CHECK(d.waitListed({"..", "d", "c.c"}));
    CHECK(d.types->count() == 4);
    CHECK(utf8(d.types->currentText()) == "*.c");
    CHECK(d.name->text().isEmpty());
    CHECK(d.dialog->isVisible());
    // The whole pattern has to match. "Just text (*.txt)" has exactly "*.txt" and is picked,
    // whereas "Text (*.txt *.log)" merely contains it. The count stays at 4 because nothing is
    // added.
    d.type("*.txt");
    d.pressReturn();
    CHECK(d.waitListed({"..", "d", "a.txt"}));
    CHECK(d.types->count() == 4);
    CHECK(utf8(d.types->currentText()) == "Just text (*.txt)");

    // An empty list leaves the four filters in place; the dialog is not left without one.
    d.dialog->setFilters(VStringList());
    CHECK(d.types->count() == 4);
    d.dialog->setFilters(VString("*.log"));
    CHECK(d.types->count() == 1);
    CHECK(d.waitListed({"..", "d", "b.log"}));
    // The array form has no count, so the null pointer at the end marks where the filters stop.
    const char* list[] = {"Sources (*.c)", "All (*)", nullptr};
    d.dialog->setFilters(list);
    CHECK(d.types->count() == 2);
    CHECK(d.waitListed({"..", "d", "c.c"}));
}

TEST_CASE("the OK button follows the choice: Open for a directory, Save or OK for a name")
{
    Folder folder;
    REQUIRE(folder.file("there.txt"));
    REQUIRE(folder.folder("sub"));
    Dialog d(folder.dir());
    d.show();
    REQUIRE(d.waitListed({"..", "sub", "there.txt"}));
    // The directory shown is a directory in a file mode: OK would open it.
    CHECK(d.ok->isEnabled());
    CHECK(utf8(d.ok->text()) == "Open");

    REQUIRE(d.clickEntry("there.txt"));
    // The click reaches the dialog through events, so the button's new text is waited for.
    // "there.txt" is a file, and the text turns from Open to OK.
    CHECK(vtest::waitUntil([&] { return utf8(d.ok->text()) == "OK"; }));
    CHECK(utf8(d.name->text()) == "there.txt");
    REQUIRE(d.clickEntry("sub"));
    CHECK(vtest::waitUntil([&] { return d.ok->isEnabled() && utf8(d.ok->text()) == "Open"; }));
    d.type("not yet.txt");
    CHECK(d.ok->isEnabled());
    CHECK(utf8(d.ok->text()) == "OK");
    // The same kind of name reads Save in AnyFile mode, where OK stood before. The name is typed
    // after the mode is changed, so the text checked belongs to the new mode.
    d.dialog->setMode(VFileDialog::AnyFile);
    d.type("new.txt");
    CHECK(utf8(d.ok->text()) == "Save");

    // ExistingFile does not ask whether the file exists.
    d.dialog->setMode(VFileDialog::ExistingFile);
    d.type("not yet.txt");
    d.clickOk();
    REQUIRE(accepted(d));
    CHECK(lastComponent(d.dialog->selectedFile()) == "not yet.txt");
    // dirPath() ends in a slash, so the name can be appended directly: "C:/t/" and "not yet.txt"
    // give the full path.
    CHECK(utf8(d.dialog->selectedFile()) == utf8(d.dialog->dirPath()) + "not yet.txt");
}

TEST_CASE("Return on a typed directory name enters the directory and keeps the dialog open")
{
    Folder folder;
    REQUIRE(folder.folder("a#b dir"));
    REQUIRE(folder.file("a#b dir/inner"));
    Dialog d(folder.dir());
    d.show();
    REQUIRE(d.waitListed({"..", "a#b dir"}));
    d.type("a#b dir");
    d.pressReturn();
    CHECK(d.waitListed({"..", "inner"}));
    CHECK(d.dialog->isVisible());
    // The typed name is used up on entering. If it stayed, it would be read as a name inside the
    // new directory.
    CHECK(d.name->text().isEmpty());
}

TEST_CASE("in directory mode Return in the empty name field and OK choose the directory shown")
{
    Folder folder;
    REQUIRE(folder.folder("x%41#y"));
    REQUIRE(folder.folder("x%41#y/deeper"));
    for (const bool byOk : {false, true}) {
        CAPTURE(byOk);
        Dialog d(folder.dir());
        d.dialog->setMode(VFileDialog::Directory);
        vtest::SignalRecorder selected(d.dialog, SIGNAL(fileSelected(const VString&)));
        d.show();
        REQUIRE(d.waitListed({"..", "x%41#y"}));
        // One level is entered first so that the directory shown differs from the one the dialog
        // was opened on; returning the starting directory would then fail the checks.
        REQUIRE(d.clickEntry("x%41#y", true));
        REQUIRE(d.waitListed({"..", "deeper"}));
        CHECK(d.dialog->isVisible());
        // The click left the focus in the list. Return has to arrive in the empty name field,
        // which is the case tested here.
        d.name->setFocus();
        if (byOk)
            d.clickOk();
        else
            d.pressReturn();
        REQUIRE(accepted(d));
        const VString chosen = d.dialog->selectedFile();
        CHECK_FALSE(chosen.isNull());
        CHECK(chosen == d.dialog->dirPath());
        CHECK(lastComponent(chosen) == "x%41#y");
        if (!byOk) {
            REQUIRE(selected.count() == 1);
            CHECK(selected.arguments(0).at(0) == utf8(chosen));
        }
    }
}

TEST_CASE("in directory mode Return on a typed name swallows only its own click of OK: a later click chooses")
{
    Folder folder;
    REQUIRE(folder.folder("deeper"));
    REQUIRE(folder.file("plain.txt"));
    // A name that is no directory is dropped; a directory's name enters it. Neither closes the dialog, and the
    // next click of OK chooses the directory then shown.
    const struct {
        const char* typed;
        const char* chosen;
    } cases[] = {{"no such thing", nullptr}, {"plain.txt", nullptr}, {"deeper", "deeper"}};
    for (const auto& c : cases) {
        CAPTURE(c.typed);
        Dialog d(folder.dir());
        d.dialog->setMode(VFileDialog::Directory);
        d.show();
        REQUIRE(d.waitListed({"..", "deeper", "plain.txt"}));
        const VString start = d.dialog->dirPath();
        d.type(c.typed);
        d.pressReturn();
        // Only "deeper" changes the directory. It is empty, so its listing is ".." alone.
        if (c.chosen)
            REQUIRE(d.waitListed({".."}));
        CHECK(d.name->text().isEmpty());
        // A click of OK that Return had set off would be handled here and close the dialog, so
        // visibility is checked after the events and before the real click.
        vtest::processEvents();
        CHECK(d.dialog->isVisible());
        d.clickOk();
        REQUIRE(accepted(d));
        if (c.chosen)
            CHECK(lastComponent(d.dialog->selectedFile()) == c.chosen);
        else
            CHECK(d.dialog->selectedFile() == start);
    }
}

TEST_CASE("several files, in either view: the name field quotes each, selectedFiles returns their paths")
{
    Folder folder;
    for (const char* name : {"100%.txt", "a#b", "c"})
        REQUIRE(folder.file(name));
    REQUIRE(folder.folder("dir"));
    for (const bool inDetail : {false, true}) {
        CAPTURE(inDetail);
        Dialog d(folder.dir());
        d.dialog->setMode(VFileDialog::ExistingFiles);
        if (inDetail)
            d.dialog->setViewMode(VFileDialog::Detail);
        d.show();
        REQUIRE(d.waitListed({"..", "dir", "100%.txt", "a#b", "c"}));
        // Both helpers take the same modifiers, so one sequence of clicks serves the list and the
        // detail view.
        const auto click = [&](const char* name, int modifiers) {
            return inDetail ? d.clickRow(name, false, modifiers) : d.clickEntry(name, false, modifiers);
        };
        REQUIRE(click("a#b", vtest::NoModifier));
        REQUIRE(click("100%.txt", vtest::ControlModifier));
        // A directory is no file to open and stays out.
        REQUIRE(click("dir", vtest::ControlModifier));
        // The names come in the order of the listing, not of the clicks: "a#b" was clicked first
        // but stands second. Each is quoted and followed by a blank, the last one too.
        // selectedFiles() keeps the same order.
        CHECK(vtest::waitUntil([&] { return utf8(d.name->text()) == "\"100%.txt\" \"a#b\" "; }));
        const VStringList chosen = d.dialog->selectedFiles();
        REQUIRE(chosen.count() == 2);
        CHECK(contentOf(*chosen.begin()) == "100%.txt");
        CHECK(contentOf(*chosen.fromLast()) == "a#b");
        // The other view follows.
        CHECK(d.entry("a#b")->selected());
        CHECK(d.row("a#b")->isSelected());
        CHECK(d.ok->isEnabled());
        CHECK(utf8(d.ok->text()) == "Open");
        d.clickOk();
        CHECK(accepted(d));
    }
}

TEST_CASE("cancelling keeps the directory shown for the next dialog")
{
    Folder folder;
    REQUIRE(folder.folder("sub"));
    Dialog d(folder.dir());
    d.show();
    REQUIRE(d.waitListed({"..", "sub"}));
    REQUIRE(d.clickEntry("sub", true));
    REQUIRE(d.waitListed({".."}));
    vtest::mouseClick(d.cancel->winId(), vtest::LeftButton, 5, 5);
    REQUIRE(vtest::waitUntil([&] { return !d.dialog->isVisible(); }));
    CHECK(d.dialog->result() == VDialog::Rejected);
    // The dialog was opened on the parent and cancelled in "sub", so the shared working directory
    // must have followed the browsing. A dialog made without a directory starts there.
    CHECK(lastComponent(*workingDirectory) == "sub");

    Dialog next;
    CHECK(next.dialog->dirPath() == d.dialog->dirPath());
}
