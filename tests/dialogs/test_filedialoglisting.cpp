// The file dialog lists real folders: what it shows and in which order, roots, failed listings, the history behind
// the back button, entries that go or change while it is shown, and the copy progress window.

#include <vurloperator.h>

#include "filedialogtest.h"

#include <doctest.h>

#include <algorithm>

using fdtest::Dialog;
using fdtest::Folder;
using fdtest::fromUtf8;
using Names = std::vector<std::string>;

V_META_OBJECT(fdtest::BoxAnswerer, V_SLOT(look, ()))

namespace {

// The process-wide order goes back to names, ascending, whatever a test did.
struct OrderReset {
    // A destructor does this so that it also happens when a REQUIRE throws out of the test. Tests
    // declare the object before their folder and dialog, so it is destroyed after both.
    ~OrderReset()
    {
        sortFilesBy = 0;
        sortAscending = true;
        showHiddenFilesFlag = false;
    }
};

void setModified(const Folder& folder, const std::string& name, int hoursAgo)
{
    // The right to write attributes is enough for SetFileTime, and OPEN_EXISTING makes a
    // misspelled name fail instead of creating a file.
    const HANDLE h = CreateFileW(fdtest::wide(folder.at(name)).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
    REQUIRE(h != INVALID_HANDLE_VALUE);
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER t;
    t.LowPart = now.dwLowDateTime;
    t.HighPart = now.dwHighDateTime;
    // File times count units of 100 nanoseconds, so an hour is 36000000000 of them. The
    // subtraction is done on the joined 64-bit value because a borrow must pass from the low half
    // to the high one.
    t.QuadPart -= ULONGLONG(hoursAgo) * 3600ULL * 10000000ULL;
    FILETIME when;
    when.dwLowDateTime = t.LowPart;
    when.dwHighDateTime = t.HighPart;
    // Null for the creation and access times leaves these two as they are.
    SetFileTime(h, nullptr, nullptr, &when);
    CloseHandle(h);
}

// A second operator on the dialog's folder whose reports reach the dialog as its own would.
VUrlOperator* reportingOperator(const Dialog& d, const VString& dir)
{
    // The caller owns the operator and deletes it at the end of the test. Its work goes through
    // the same slots of the dialog as the dialog's own reports, so changes to the folder can be
    // started without the user interface.
    VUrlOperator* op = new VUrlOperator(dir);
    VObject::connect(op, SIGNAL(newChildren(const VValueList<VUrlInfo>&, VNetworkOperation*)), d.dialog,
                     SLOT(insertEntry(const VValueList<VUrlInfo>&, VNetworkOperation*)));
    VObject::connect(op, SIGNAL(removed(VNetworkOperation*)), d.dialog, SLOT(removeEntry(VNetworkOperation*)));
    VObject::connect(op, SIGNAL(itemChanged(VNetworkOperation*)), d.dialog, SLOT(itemChanged(VNetworkOperation*)));
    VObject::connect(op, SIGNAL(createdDirectory(const VUrlInfo&, VNetworkOperation*)), d.dialog,
                     SLOT(createdDirectory(const VUrlInfo&, VNetworkOperation*)));
    VObject::connect(op, SIGNAL(dataTransferProgress(int, int, VNetworkOperation*)), d.dialog,
                     SLOT(dataTransferProgress(int, int, VNetworkOperation*)));
    VObject::connect(op, SIGNAL(finished(VNetworkOperation*)), d.dialog, SLOT(urlFinished(VNetworkOperation*)));
    return op;
}

} // namespace

TEST_CASE("the listing shows exactly the folder's entries: '..' and directories first, then files by name")
{
    OrderReset reset;
    Folder folder;
    // A name taken for a URL would change: '#' would begin a fragment, and "a%41" would decode to
    // "aA".
    for (const char* name :
         {"a#b", "100%.txt", "a%41", "1.txt", "a&b", "with blank.txt", fdtest::greekName(), ".hidden"})
        REQUIRE(folder.file(name));
    REQUIRE(folder.folder("sub dir"));
    REQUIRE(folder.folder("x%41#y"));

    Dialog d(folder.dir());
    d.show();
    // Names compare by character code: "1.txt" precedes "100%.txt" because '.' is below '0', and
    // '#', '%' and '&' follow one another in that order.
    const Names shown = {"..",  "sub dir", "x%41#y", "1.txt",          "100%.txt",
                         "a#b", "a%41",    "a&b",    "with blank.txt", fdtest::greekName()};
    CHECK(d.waitListed(shown));
    CHECK(d.listed() == shown);
    CHECK(d.rows() == shown);
    CHECK(d.up->isEnabled());

    d.dialog->setShowHiddenFiles(true);
    Names withHidden = shown;
    // Index 3 is the first file, after ".." and two directories; '.' sorts before '1'.
    withHidden.insert(withHidden.begin() + 3, ".hidden");
    CHECK(d.waitListed(withHidden));
    CHECK(d.listed() == withHidden);
    d.dialog->setShowHiddenFiles(false);
    CHECK(d.waitListed(shown));
}

TEST_CASE("each order keeps '..' and directories apart from the files; descending order walks it backwards")
{
    OrderReset reset;
    Folder folder;
    REQUIRE(folder.file("big", 300));
    REQUIRE(folder.file("mid", 200));
    REQUIRE(folder.file("small", 100));
    REQUIRE(folder.folder("d"));
    // The ages give the time order mid, big, small, which differs from the order by name and from
    // the order by size, so no order can pass for another.
    setModified(folder, "mid", 30);
    setModified(folder, "big", 20);
    setModified(folder, "small", 10);

    struct Case {
        const char* name;
        int sortBy;
        bool ascending;
        Names expected;
    };
    // sortBy is 0 for the name, 1 for the time and 2 for the size. Descending reverses the whole
    // list, directories included, so ".." ends up last.
    const Case cases[] = {
        {"name", 0, true, {"..", "d", "big", "mid", "small"}},
        {"size", 2, true, {"..", "d", "small", "mid", "big"}},
        {"size, descending", 2, false, {"big", "mid", "small", "d", ".."}},
        {"time", 1, true, {"..", "d", "mid", "big", "small"}},
        {"name, descending", 0, false, {"small", "mid", "big", "d", ".."}},
    };
    Dialog d(folder.dir());
    d.show();
    CHECK(d.waitListed(cases[0].expected));
    for (const Case& c : cases) {
        CAPTURE(c.name);
        sortFilesBy = c.sortBy;
        sortAscending = c.ascending;
        // Changing the two globals does not rearrange a listing already shown; setting the filter
        // lists the folder again under the new order.
        d.dialog->setFilter("*");
        CHECK(d.waitListed(c.expected));
        CHECK(d.listed() == c.expected);
        CHECK(d.rows() == c.expected);
    }

    // Unsorted: no comparison answers "equal" or "greater", and every entry is still there exactly once.
    sortFilesBy = 3;
    sortAscending = true;
    d.dialog->setFilter("a*");
    // Directories stay listed whatever the filter is. Waiting until the files have gone makes the
    // count of 5 below proof of a new listing.
    CHECK(d.waitListed({"..", "d"}));
    d.dialog->setFilter("*");
    CHECK(vtest::waitUntil([&] { return d.listed().size() == 5; }));
    Names files = d.listed();
    CHECK(files[0] == "..");
    CHECK(files[1] == "d");
    // The first two entries are left out of the sort since their places are fixed even here; the
    // order of the files is not.
    std::sort(files.begin() + 2, files.end());
    CHECK(files == Names{"..", "d", "big", "mid", "small"});
}

TEST_CASE("a drive root lists no '..' and cannot go up")
{
    Dialog d(VString("C:/"));
    d.show();
    // The count is tested too, because a list still empty also has no ".." entry.
    CHECK(vtest::waitUntil([&] { return d.list->count() > 0 && !d.entry("..") && !d.up->isEnabled(); }));
    CHECK(fdtest::utf8(d.dialog->dirPath()) == "C:/");
    CHECK(d.entry("windows"));
}

TEST_CASE("a folder that cannot be listed is reported once and the one before is listed again")
{
    Folder folder;
    REQUIRE(folder.file("kept.txt"));
    REQUIRE(folder.folder("gone"));
    const Names listing = {"..", "gone", "kept.txt"};
    Dialog d(folder.dir());
    d.show();
    REQUIRE(d.waitListed(listing));
    const VString shown = d.dialog->dirPath();

    fdtest::BoxAnswerer answerer;
    d.dialog->setDir(fromUtf8(folder.at("missing") + "\\"));
    // Both conditions are needed: one box was answered, and the dialog is back on the path it
    // showed before.
    CHECK(vtest::waitUntil([&] { return answerer.count() == 1 && d.dialog->dirPath() == shown; }));
    CHECK(answerer.captions() == Names{"ERROR"});
    CHECK(d.waitListed(listing));

    // Now the folder to go back to goes too: its failure is reported, and nothing more.
    d.dialog->setDir(fromUtf8(folder.at("gone")));
    // A lone ".." shows that the empty folder was entered, so it is now the one to go back to.
    REQUIRE(d.waitListed({".."}));
    REQUIRE(RemoveDirectoryW(fdtest::wide(folder.at("gone")).c_str()));
    d.dialog->setDir(fromUtf8(folder.at("missing too") + "\\"));
    // One report is left from the first part; "missing too" and then "gone" add the other two.
    CHECK(vtest::waitUntil([&] { return answerer.count() == 3; }));
    // The full 1500 milliseconds pass here when all is well, long enough for a dialog caught
    // between two missing folders to show a fourth box.
    CHECK_FALSE(vtest::waitUntil([&] { return answerer.count() > 3; }, 1500));
    CHECK(answerer.captions() == Names{"ERROR", "ERROR", "ERROR"});
    CHECK(d.dialog->isVisible());
}

TEST_CASE("Back after A, B, A, B leads back through A, B and A, then is disabled")
{
    Folder a;
    Folder b;
    REQUIRE(a.file("in a"));
    REQUIRE(b.file("in b"));
    const Names inA = {"..", "in a"};
    const Names inB = {"..", "in b"};
    Dialog d(a.dir());
    if (!fdtest::hasBackButton()) {
        CHECK(d.back == nullptr);
        return;
    }
    d.show();
    REQUIRE(d.waitListed(inA));
    CHECK_FALSE(d.back->isEnabled());
    for (const Folder* f : {&b, &a, &b}) {
        d.dialog->setDir(f->dir());
        // Waiting for the listing before the next setDir keeps the visits from overtaking one
        // another, so the history is A, B, A, B.
        REQUIRE(d.waitListed(f == &a ? inA : inB));
    }
    CHECK(d.back->isEnabled());

    struct Step {
        // This is a reference to inA or inB, which both outlive the loop; do not initialise it
        // with a temporary.
        const Names& listing;
        bool backEnabled;
    };
    for (const Step& step : {Step{inA, true}, Step{inB, true}, Step{inA, false}}) {
        vtest::mouseClick(d.back->winId(), vtest::LeftButton, 5, 5);
        CHECK(d.waitListed(step.listing));
        CHECK(d.back->isEnabled() == step.backEnabled);
    }
}

TEST_CASE("entries removed, renamed or made while shown show in both views, also in descending order")
{
    OrderReset reset;
    Folder folder;
    for (const char* name : {"a", "b#1", "c%41"})
        REQUIRE(folder.file(name));
    // Set before the dialog exists, so its first listing is already descending.
    sortAscending = false;
    Dialog d(folder.dir());
    d.show();
    REQUIRE(d.waitListed({"c%41", "b#1", "a", ".."}));

    VUrlOperator* op = reportingOperator(d, folder.dir());
    // If '#' were read as the start of a fragment, the operator would look for a file "b".
    op->remove("b#1");
    CHECK(d.waitListed({"c%41", "a", ".."}));
    CHECK(d.rows() == Names{"c%41", "a", ".."});
    CHECK_FALSE(folder.exists("b#1"));
    CHECK(folder.exists("c%41"));

    // A rename sorts again from the entries kept, which must have lost the removed one too.
    op->rename("a", "z");
    CHECK(d.waitListed({"z", "c%41", ".."}));
    CHECK(d.rows() == Names{"z", "c%41", ".."});

    // A directory made meanwhile is sorted in and opened for renaming in the view shown.
    op->mkdir("made#1");
    CHECK(d.waitListed({"z", "c%41", "made#1", ".."}));
    // The flag is looked at in the list box because that is the view shown.
    CHECK(vtest::waitUntil([&] { return d.list->renaming; }));
    CHECK(fdtest::utf8(d.list->lined->text()) == "made#1");
    delete op;
}

TEST_CASE("a copy shows its progress window only while it is not complete, and the folder is read again after it")
{
    Folder folder;
    REQUIRE(folder.folder("to"));
    REQUIRE(folder.file("empty.bin", 0));
    REQUIRE(folder.file("large.bin", 8 * 1024 * 1024));
    Dialog d(fromUtf8(folder.at("to")));
    d.show();
    REQUIRE(d.waitListed({".."}));

    VUrlOperator* op = reportingOperator(d, folder.dir());
    int windows = 0;
    // An empty file is complete at its first report.
    op->copy(fromUtf8(folder.at("empty.bin")), fromUtf8(folder.at("to")));
    CHECK(vtest::waitUntil([&] {
        // This runs at each poll, so a window seen even once while waiting makes the count differ
        // from 0.
        windows += fdtest::child<VFDProgressDialog>(d.dialog, "VFDProgressDialog") ? 1 : 0;
        return folder.exists("to/empty.bin") && d.listed() == Names{"..", "empty.bin"};
    }));
    CHECK(windows == 0);

    op->copy(fromUtf8(folder.at("large.bin")), fromUtf8(folder.at("to")));
    // Eight megabytes keep the copy going long enough for a poll to meet its window.
    CHECK(vtest::waitUntil([&] { return fdtest::child<VFDProgressDialog>(d.dialog, "VFDProgressDialog"); }));
    CHECK(d.waitListed({"..", "empty.bin", "large.bin"}, 20000));
    CHECK(vtest::waitUntil([&] { return !fdtest::child<VFDProgressDialog>(d.dialog, "VFDProgressDialog"); }));
    delete op;
}

TEST_CASE("listing again and again while the entries' pictures are looked up keeps every entry")
{
    Folder folder;
    Names expected = {".."};
    // Every third name, from f1000 on, ends in ".exe", which makes 50 of them among 100 ".txt"
    // files. The numbers all have four digits, so the order of making is also the order by name
    // and needs no sorting.
    for (int i = 0; i < 150; ++i) {
        const std::string name = "f" + std::to_string(1000 + i) + (i % 3 ? ".txt" : ".exe");
        REQUIRE(folder.file(name));
        expected.push_back(name);
    }
    Dialog d(folder.dir());
    d.show();
    REQUIRE(d.waitListed(expected));
    for (int round = 0; round < 12; ++round) {
        // Both patterns match all 150 files, so whichever listing comes last must be complete.
        d.dialog->setFilter(round % 2 ? "*" : "f*");
        // The result is ignored: this is a pause of at most 30 to 140 milliseconds, growing with
        // the round, so that the next listing interrupts the lookup of pictures at differing
        // points.
        vtest::waitUntil([&] { return d.list->count() == 0; }, 30 + round * 10);
    }
    CHECK(d.waitListed(expected));
    CHECK(d.rows() == expected);
}
