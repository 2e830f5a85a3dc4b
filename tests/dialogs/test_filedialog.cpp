/*
 * Tests the functions that show the Windows file dialogs, from the filter block and the record
 * passed to the system up to the path that comes back. The first cases build filter blocks and
 * records and inspect them without showing a dialog. The later ones show a real system dialog,
 * which blocks the test thread, so a DialogUser must be made before the call to operate it from a
 * second thread. Paths go through fromNative() before they are compared, because the toolkit
 * writes them with forward slashes.
 */
#include <vapplication.h>
#include <vcstring.h>
#include <vdir.h>
#include <vfiledialog.h>
#include <vwidget.h>

#include "vtest.h"

#include "dialogs/filedialog/vfiledialog_p.h"
#include "tools/win/vwinsystem_p.h"

#include <doctest.h>

#include <windows.h>

#include <commdlg.h>
#include <dlgs.h>

#include <atomic>
#include <cstring>
#include <string>

namespace {

std::string text(const VString& s) { return std::string(s.toUtf8().data()); }

// The filter block with its zeros shown as '|'.
std::string shown(const VString& block)
{
    // Walks by length and not up to a terminator, since the block has zeros inside. One pair of
    // name and pattern ends in "||": the zero of the pattern, then the zero that ends the block.
    std::string out;
    for (uint i = 0; i < block.length(); ++i)
        out += (block.at(i).code() == 0) ? std::string("|") : text(block.mid(i, 1));
    return out;
}

// A null pointer in a record reads as an empty string here, so a check on it fails instead of
// crashing.
std::wstring wide(const wchar_t* s) { return s ? std::wstring(s) : std::wstring(); }

// Plays the user of the system dialog from another thread: waits for the dialog with the caption (and for the
// name it preselects, when it should), types a name of its own when given one, then presses OK or Cancel.
class DialogUser {
public:
    // The caption pointer is kept, not copied, so it must outlive the thread; string literals do.
    DialogUser(const wchar_t* caption, std::wstring typed, bool accept, bool namePreselected = false)
        : m_caption(caption)
        , m_typed(std::move(typed))
        , m_accept(accept)
        , m_namePreselected(namePreselected)
    {
        // Started in the body, when the members below already have their initial values, because
        // the thread uses them at once.
        m_thread = CreateThread(nullptr, 0, run, this, 0, nullptr);
    }
    ~DialogUser()
    {
        // Joins the thread before the members it uses go away. Its longest planned sleeps are 400
        // * 25 ms for the dialog and 120 * 25 ms for the name, 13 seconds together, which stays
        // below the 20 allowed here.
        WaitForSingleObject(m_thread, 20000);
        CloseHandle(m_thread);
    }
    DialogUser(const DialogUser&) = delete;
    DialogUser& operator=(const DialogUser&) = delete;

    bool found() const { return m_found; }
    // Read this after the dialog function has returned. The thread stores the owner before it
    // posts the button press that closes the dialog.
    HWND owner() const { return m_owner; }

private:
    static DWORD WINAPI run(void* self)
    {
        static_cast<DialogUser*>(self)->play();
        return 0;
    }

    void play()
    {
        HWND dialog = nullptr;
        // Tries for about ten seconds. When no dialog turns up, the thread ends with found() still
        // false, and the test reports that.
        for (int i = 0; i < 400 && !dialog; ++i) {
            // "#32770" is the window class that Windows gives its dialogs; together with the
            // caption it picks out the one expected.
            dialog = FindWindowW(L"#32770", m_caption);
            if (!dialog)
                Sleep(25);
        }
        if (!dialog)
            return;
        m_found = true;
        m_owner = GetWindow(dialog, GW_OWNER);
        // The name field is an edit in the older dialogs and a combo box's edit in the newer ones.
        int field = GetDlgItem(dialog, edt1) ? edt1 : cmb13;
        wchar_t name[512] = {};
        // The dialog fills in a preselected name after it shows.
        for (int i = 0; i < 120 && m_namePreselected; ++i) {
            // Pressing OK before the name has arrived would accept an empty field, so the loop
            // leaves only on a non-empty text or after about three seconds.
            GetDlgItemTextW(dialog, field, name, 512);
            if (name[0])
                break;
            Sleep(25);
        }
        // With nothing to type, the field keeps what the dialog put there.
        if (!m_typed.empty())
            SetDlgItemTextW(dialog, field, m_typed.c_str());
        // Posted and not sent, so this thread does not have to wait while the dialog handles the
        // command.
        PostMessageW(dialog, WM_COMMAND, m_accept ? IDOK : IDCANCEL, 0);
    }

    const wchar_t* m_caption;
    std::wstring m_typed;
    bool m_accept;
    bool m_namePreselected;
    HANDLE m_thread = nullptr;
    // Atomic because the dialog thread writes it while the test thread may read it.
    std::atomic<bool> m_found{false};
    HWND m_owner = nullptr;
};

VString fromNative(const std::string& path) { return VDir::cleanPath(VString::fromLocal8Bit(path.c_str())); }

} // namespace

TEST_CASE("filter texts become the system dialog's block of names and patterns")
{
    struct Case {
        const char* filter;
        const char* block;
    };
    const Case cases[] = {
        {"", "All Files (*.*)|*.*||"},
        {"Images (*.png *.bmp);;All (*)", "Images (*.png *.bmp)|*.png;*.bmp|All (*)|*||"},
        {"Text files (*.txt *.log)", "Text files (*.txt *.log)|*.txt;*.log||"},
        // Items split at line feeds when there is no ";;"; empty items are dropped.
        {"C (*.c)\nH (*.h)\n\n", "C (*.c)|*.c|H (*.h)|*.h||"},
        // Without a closing parenthesis at the end, or with a character outside the set inside, the whole item.
        {"Dashed (*-old.txt)", "Dashed (*-old.txt)|Dashed;(*-old.txt)||"},
        {"Open (*.txt", "Open (*.txt|Open;(*.txt||"},
        {"under (*_x)", "under (*_x)|under;(*_x)||"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.filter);
        CHECK(shown(velto_win_filter(c.filter)) == c.block);
    }
    // A null string gives the same default block as an empty one.
    CHECK(shown(velto_win_filter(VString())) == "All Files (*.*)|*.*||");
}

TEST_CASE("the dialog record has its owner, directory, name room and flags by mode")
{
    vtest::application();
    struct Case {
        int mode;
        // Each stricter mode adds bits: ExistingFile has 0x1800 on top of 0xC, and ExistingFiles
        // has 0x80200 more, which makes 0x81A0C.
        DWORD flags;
        DWORD maxFile;
    };
    const Case cases[] = {
        // Room for the longest path of the NT family, also for several names.
        {VFileDialog::AnyFile, 0xC, 32767},
        {VFileDialog::Directory, 0xC, 32767},
        {VFileDialog::ExistingFile, 0x180C, 32767},
        {VFileDialog::ExistingFiles, 0x81A0C, 32767},
    };
    for (const Case& c : cases) {
        CAPTURE(c.mode);
        // The name and the directory go in with forward slashes and must come out with
        // backslashes, as the system expects them.
        OPENFILENAMEW* record = velto_win_make_ofn_wide(nullptr, "a/b.txt", "C:/docs/x", "Open", "T|*.t||", c.mode);
        CHECK(record->lStructSize == OPENFILENAME_SIZE_VERSION_400W);
        CHECK(record->Flags == c.flags);
        CHECK(record->nMaxFile == c.maxFile);
        CHECK(record->hwndOwner == nullptr);
        CHECK(wide(record->lpstrFile) == L"a\\b.txt");
        CHECK(wide(record->lpstrInitialDir) == L"C:\\docs\\x");
        CHECK(wide(record->lpstrTitle) == L"Open");
        CHECK(record->nFilterIndex == 0);
        CHECK((record->Flags & OFN_OVERWRITEPROMPT) == 0);
        // The function takes the pointer by reference and clears it, which the next check relies
        // on.
        velto_win_free_ofn_wide(record);
        CHECK(record == nullptr);
    }

    // The filter block keeps its zeros in both character sets.
    const VString block = velto_win_filter("Images (*.png *.bmp);;All (*)");
    OPENFILENAMEW* wideRecord = velto_win_make_ofn_wide(nullptr, VString(), VString(), "t", block, 0);
    // The length is passed because a plain comparison would stop at the first zero, after the 20
    // characters of "Images (*.png *.bmp)", while the whole block has 44.
    CHECK(std::wstring(wideRecord->lpstrFilter, block.length()) ==
          std::wstring(L"Images (*.png *.bmp)\0*.png;*.bmp\0All (*)\0*\0\0", block.length()));
    velto_win_free_ofn_wide(wideRecord);
    OPENFILENAMEA* ansiRecord = velto_win_make_ofn_ansi(nullptr, VString(), VString(), "t", block, 0);
    CHECK(std::string(ansiRecord->lpstrFilter, block.length()) ==
          std::string("Images (*.png *.bmp)\0*.png;*.bmp\0All (*)\0*\0\0", block.length()));
    CHECK(ansiRecord->lStructSize == OPENFILENAME_SIZE_VERSION_400A);
    velto_win_free_ofn_ansi(ansiRecord);

    // Windows 98 takes MAX_PATH characters, in one name or several.
    const VString longName = VString().fill('n', 300);
    for (const int mode : {int(VFileDialog::AnyFile), int(VFileDialog::ExistingFiles)}) {
        CAPTURE(mode);
        ansiRecord = velto_win_make_ofn_ansi(nullptr, longName, VString(), "t", block, mode);
        CHECK(ansiRecord->nMaxFile == (mode == VFileDialog::AnyFile ? MAX_PATH : 0x3fff));
        velto_win_free_ofn_ansi(ansiRecord);
    }
    // A long preselected name: cut to the room in 8 bits, left out altogether in UTF-16 where it does not fit.
    ansiRecord = velto_win_make_ofn_ansi(nullptr, longName, VString(), "t", block, VFileDialog::AnyFile);
    // 300 characters are cut to 260, which is all of nMaxFile, so the terminator lies one place
    // beyond that count.
    CHECK(std::strlen(ansiRecord->lpstrFile) == MAX_PATH);
    velto_win_free_ofn_ansi(ansiRecord);
    wideRecord = velto_win_make_ofn_wide(nullptr, longName, VString(), "t", block, VFileDialog::AnyFile);
    // 300 characters fit into the 32767 of the wide record and stay whole; the 40000 below do not,
    // and the buffer starts empty.
    CHECK(wide(wideRecord->lpstrFile) == std::wstring(300, L'n'));
    velto_win_free_ofn_wide(wideRecord);
    wideRecord = velto_win_make_ofn_wide(nullptr, VString().fill('n', 40000), VString(), "t", block, 0);
    CHECK(wideRecord->lpstrFile[0] == 0);
    velto_win_free_ofn_wide(wideRecord);

    // The owner is the parent's window, or the main widget's.
    VWidget window;
    // The parent passed is a child widget, yet the owner must be the top-level window that
    // contains it.
    VWidget child(&window);
    wideRecord = velto_win_make_ofn_wide(&child, VString(), VString(), "t", block, 0);
    CHECK(wideRecord->hwndOwner == window.winId());
    velto_win_free_ofn_wide(wideRecord);
    velto_app->setMainWidget(&window);
    wideRecord = velto_win_make_ofn_wide(nullptr, VString(), VString(), "t", block, 0);
    CHECK(wideRecord->hwndOwner == window.winId());
    velto_win_free_ofn_wide(wideRecord);
    // The window is local to this test, so the application must let go of it before it is
    // destroyed.
    velto_app->setMainWidget(nullptr);
}

TEST_CASE("the open dialog starts at a remembered file, returns the chosen absolute path and remembers its folder")
{
    vtest::application();
    vtest::TempDir folder;
    REQUIRE(folder.write("notes.txt", "hello"));
    const VString notes = fromNative(folder.filePath("notes.txt"));
    const VString directory = fromNative(folder.path());

    {
        // Cancelled: the remembered path that named a file now names its folder.
        VString remembered = "file:" + notes;
        // The block around this user joins its thread before the next one starts; otherwise two
        // threads would look for a dialog called "Open" at the same time.
        DialogUser user(L"Open", std::wstring(), false);
        CHECK(velto_win_get_open_file_name(VString(), "Text (*.txt)", &remembered, nullptr, nullptr).isNull());
        CHECK(user.found());
        CHECK(text(VDir::cleanPath(remembered)) == text(directory));
    }
    {
        // Types nothing, but waits until the dialog shows the name of the remembered file, so OK
        // returns that file.
        DialogUser user(L"Open", std::wstring(), true, true);
        const VString chosen = VFileDialog::getOpenFileName(notes, "Text (*.txt)");
        CHECK(user.found());
        CHECK(text(chosen) == text(notes));
        CHECK(chosen.find('\\') < 0);
        CHECK(text(VDir::cleanPath(velto_file_dialog_working_directory())) == text(directory));
    }
}

TEST_CASE("the save dialog returns a new name typed into it, owned by the parent's window")
{
    vtest::application();
    vtest::TempDir folder;
    const VString directory = fromNative(folder.path());
    VWidget window;
    window.setGeometry(100, 100, 200, 100);
    window.show();
    const std::string typed = folder.filePath("fresh.txt");
    DialogUser user(L"Save As", std::wstring(typed.begin(), typed.end()), true);
    const VString chosen = VFileDialog::getSaveFileName(directory, VString(), &window);
    CHECK(user.found());
    CHECK(user.owner() == window.winId());
    CHECK(text(chosen) == text(fromNative(typed)));
}

TEST_CASE("a typed path longer than 255 characters comes back whole from the system's dialog in both character sets")
{
    vtest::application();
    vtest::TempDir folder;
    const VString directory = fromNative(folder.path());
    // The longest path that Windows 98 takes: MAX_PATH less the terminator.
    const std::string start = folder.path() + "\\";
    // Fills the name up to 259 characters in all: with a start of 40, that is 215 times 'n' and
    // the 4 of ".txt".
    const std::string typed = start + std::string(MAX_PATH - 1 - start.size() - 4, 'n') + ".txt";
    REQUIRE(typed.size() == MAX_PATH - 1);
    const std::wstring name(typed.begin(), typed.end());
    for (const int version : {VWinVersion::NT5, VWinVersion::Windows98}) {
        CAPTURE(version);
        // Lasts for one round of the loop. The user declared after it is destroyed first, so its
        // thread has ended before the version changes back.
        const vtest::WindowsVersionOverride system(version);
        DialogUser user(L"Save As", name, true);
        const VString chosen = VFileDialog::getSaveFileName(directory);
        CHECK(user.found());
        CHECK(text(chosen) == text(fromNative(typed)));
    }
}

TEST_CASE("a name longer than the dialog's buffer is told apart from a cancel")
{
    vtest::application();
    vtest::TempDir folder;
    const std::string typed = folder.filePath(std::string(40, 'n'));
    for (const bool accept : {true, false}) {
        CAPTURE(accept);
        OPENFILENAMEW* record =
            velto_win_make_ofn_wide(nullptr, VString(), fromNative(folder.path()), "Short", VString(), 0);
        // Claims less room than the record really has. The 40 letters of the file name alone
        // already exceed it.
        record->nMaxFile = 20;
        DialogUser user(L"Short", std::wstring(typed.begin(), typed.end()), accept);
        // The system returns FALSE both for a name that does not fit and for a cancel, so this
        // result alone cannot tell them apart.
        CHECK_FALSE(GetSaveFileNameW(record));
        CHECK(user.found());
        const VString result = velto_win_no_choice();
        CHECK(result.isEmpty());
        // A null string means cancelled; an empty one that is not null means that the name did not
        // fit.
        CHECK(result.isNull() == !accept);
        velto_win_free_ofn_wide(record);
    }
}
