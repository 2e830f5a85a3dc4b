// The demo editor's documents on disk: what Open shows, what Save writes, and the saves and loads that fail
// without losing anything.

#include "applicationwindow.h"
#include "textfile.h"

#include <vapplication.h>
#include <vbuffer.h>
#include <vcstring.h>
#include <vdir.h>
#include <vguardedptr.h>
#include <vmultilineedit.h>
#include <vstatusbar.h>
#include <vstringlist.h>

#include "../dialogs/messageboxready.h"
#include "vtest.h"

#include <doctest.h>

#include <windows.h>

#include <commdlg.h>
#include <dlgs.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

std::string utf8(const VString& s) { return std::string(s.toUtf8().data()); }

VString fromNative(const std::string& path) { return VString::fromLocal8Bit(path.c_str()); }

VString latin1(std::string_view bytes)
{
    VString s("");
    for (const char c : bytes)
        s += VChar(ushort(uchar(c)));
    return s;
}

VString utf16(std::u16string_view text)
{
    VString s("");
    for (const char16_t c : text)
        s += VChar(ushort(c));
    return s;
}

std::string littleEndian(std::u16string_view text, bool mark = true)
{
    std::string bytes = mark ? std::string("\xff\xfe") : std::string();
    for (const char16_t c : text) {
        bytes += char(c & 0xff);
        bytes += char(c >> 8);
    }
    return bytes;
}

std::string bigEndian(std::u16string_view text)
{
    std::string bytes("\xfe\xff");
    for (const char16_t c : text) {
        bytes += char(c >> 8);
        bytes += char(c & 0xff);
    }
    return bytes;
}

// An editor window of the demo, shown, and deleted with the test.
struct EditorWindow {
    EditorWindow()
    {
        vtest::application();
        window = new ApplicationWindow;
        window->show();
        CHECK(vtest::waitUntil([&] { return window->isVisible(); }));
    }
    ~EditorWindow()
    {
        editor()->setEdited(false);
        VGuardedPtr<ApplicationWindow> guard(window);
        window->close();
        vtest::waitUntil([&] { return guard.isNull(); });
    }
    EditorWindow(const EditorWindow&) = delete;
    EditorWindow& operator=(const EditorWindow&) = delete;

    VMultiLineEdit* editor() const { return static_cast<VMultiLineEdit*>(window->centralWidget()); }
    VString message() const { return window->statusBar()->currentMessage(); }

    ApplicationWindow* window;
};

// The names in a folder, sorted: what a step left behind.
std::string entries(const vtest::TempDir& dir)
{
    std::string names;
    for (const VString& name : VDir(fromNative(dir.path())).entryList(VDir::FilterFiles | VDir::FilterHidden))
        names += utf8(name) + " ";
    return names;
}

} // namespace

TEST_CASE("opening a file shows every line, the last one with or without a line feed, in 8 and 16 bits")
{
    std::string everyByte;
    for (int b = 0; b < 256; ++b)
        everyByte += char(b);
    struct Case {
        const char* what;
        std::string bytes;
        VString shown;
    };
    const Case cases[] = {
        {"two lines as the demo saves them", "Hello\nsecond line", "Hello\nsecond line"},
        {"a final line feed", "Hello\nsecond line\n", "Hello\nsecond line"},
        {"one line without a line feed", "x", "x"},
        {"an empty file", "", ""},
        {"carriage return line feeds", "one\r\ntwo\r\n\r\nfour", "one\ntwo\n\nfour"},
        // Every byte but the line feed comes back as its Latin-1 character.
        {"all 256 byte values", everyByte, latin1(everyByte)},
        {"UTF-16 little-endian", littleEndian(u"Gr\u00fc\u00dfe\n\u03a9"), utf16(u"Gr\u00fc\u00dfe\n\u03a9")},
        {"UTF-16 with a final line feed", littleEndian(u"a\nb\n"), "a\nb"},
        {"UTF-16 big-endian", bigEndian(u"\u20ac 5\nlast"), utf16(u"\u20ac 5\nlast")},
    };
    vtest::TempDir dir;
    EditorWindow w;
    for (const Case& c : cases) {
        CAPTURE(c.what);
        REQUIRE(dir.write("opened.txt", c.bytes));
        w.editor()->setText("before");
        w.window->load(dir.filePath("opened.txt").c_str());
        CHECK(w.editor()->text() == c.shown);
        CHECK_FALSE(w.editor()->edited());
        CHECK(utf8(w.message()) == "Loaded document " + dir.filePath("opened.txt"));
    }
}

TEST_CASE("a file that does not open is reported, and the text shown stays")
{
    vtest::application();
    vtest::TempDir folder;
    ApplicationWindow window;
    auto* editor = static_cast<VMultiLineEdit*>(window.centralWidget());
    editor->setText("kept");
    editor->setEdited(true);
    const std::string missing = folder.path() + "\\missing.txt";
    window.load(missing.c_str());
    CHECK(window.statusBar()->currentMessage() == VString("Could not read ") + VString::fromLatin1(missing.c_str()));
    CHECK(editor->text() == VString("kept"));
    CHECK(editor->edited());

    // Windows 95 and 98 cannot open a file whose name their ANSI code page cannot spell, here one with U+0080,
    // which code page 1252 lacks: the same message, and the text stays.
    const std::string unspellable = folder.path() + "\\\x80x.txt";
    const std::wstring wideName = std::wstring(folder.path().begin(), folder.path().end()) + L"\\\u0080x.txt";
    const HANDLE file = CreateFileW(wideName.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    REQUIRE(file != INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, "there", 5, &written, nullptr);
    CloseHandle(file);
    const vtest::WindowsVersionOverride windows98(3);
    window.load(unspellable.c_str());
    CHECK(window.statusBar()->currentMessage() ==
          VString("Could not read ") + VString::fromLatin1(unspellable.c_str()));
    CHECK(editor->text() == VString("kept"));
    CHECK(editor->edited());
}

TEST_CASE("a file whose reading stops before its end shows the part read as edited text and says so")
{
    // U+FFFF is what the stream reads as its end: at the start of a line it ends the reading early, as a failing
    // disk would, and the lines after it must not be taken for the whole file.
    vtest::TempDir dir;
    REQUIRE(dir.write("stops.txt", littleEndian(u"first\n\uffffsecond\nthird")));
    EditorWindow w;
    w.window->load(dir.filePath("stops.txt").c_str());
    CHECK(utf8(w.editor()->text()) == "first");
    CHECK(w.editor()->edited());
    CHECK(utf8(w.message()) == "Could not read all of " + dir.filePath("stops.txt"));
}

namespace {

// Bytes in memory whose reading fails, as a failing disk's would, once \a failAt bytes have been read.
class FailingDevice : public VBuffer {
public:
    FailingDevice(const VByteArray& bytes, int failAt) : VBuffer(bytes), m_failAt(failAt) {}

    int readBlock(char* data, uint length) override
    {
        if (at() >= m_failAt)
            return fail();
        return VBuffer::readBlock(data, std::min(length, uint(m_failAt - at())));
    }
    int readLine(char* data, uint maximum) override
    {
        if (at() >= m_failAt)
            return fail();
        return VBuffer::readLine(data, std::min(maximum, uint(m_failAt - at() + 1)));
    }
    int getch() override { return at() >= m_failAt ? fail() : VBuffer::getch(); }

private:
    int fail()
    {
        setStatus(IoStatusReadFailed);
        return -1;
    }

    int m_failAt;
};

VByteArray bytesOf(std::string_view text)
{
    VByteArray bytes(int(text.size()));
    std::memcpy(bytes.data(), text.data(), text.size());
    return bytes;
}

} // namespace

TEST_CASE("a read that fails ends the lines where it stopped and marks them incomplete; the end of the file does not")
{
    const VByteArray bytes = bytesOf("first\nsecond\nthird");
    FailingDevice failing(bytes, 9);
    REQUIRE(failing.open(IoModeRead));
    const TextLines cut = readTextLines(failing);
    CHECK_FALSE(cut.complete);
    REQUIRE(cut.lines.size() == 2);
    CHECK(utf8(cut.lines[0]) == "first");
    CHECK(utf8(cut.lines[1]) == "sec");

    FailingDevice whole(bytes, int(bytes.size()));
    REQUIRE(whole.open(IoModeRead));
    const TextLines read = readTextLines(whole);
    CHECK(read.complete);
    CHECK(read.lines.size() == 3);
}

namespace {

// A random text of the kinds that a document may hold: words, blank lines, carriage returns alone and before line
// feeds, NUL and other control characters, Latin-1 letters, and characters the code page has no room for.
VString randomText(std::mt19937& random)
{
    static const char16_t* const pieces[] = {
        u"word",   u" ",      u"\n",         u"\n\n",   u"\r",     u"\r\n",         u"\t",
        u"\u0000", u"\u0001", u"\u001b",     u"\u007f", u"\u00e9", u"\u00ff\u00fe", u"\u20ac",
        u"\u03a9", u"\u4e2d", u"\U0001F600", u"\ufeff", u"\u00a0",
    };
    constexpr int pieceCount = int(sizeof pieces / sizeof pieces[0]);
    std::uniform_int_distribution<int> length(0, 40), piece(0, pieceCount - 1), plain(0, 3);
    VString text("");
    const int n = length(random);
    for (int i = 0; i < n; ++i)
        // Mostly plain words, so that the whole of a text fits the code page often enough.
        text += plain(random) == 0 ? utf16(pieces[piece(random)]) : VString("word ");
    return text;
}

// What loading a saved text shows: the text without a final line feed.
VString loadedForm(const VString& text)
{
    return text.length() > 0 && text.at(text.length() - 1) == '\n' ? text.left(text.length() - 1) : text;
}

} // namespace

TEST_CASE("what Save writes, Open reads back as the text that was in the window, for random texts")
{
    const char* seedText = std::getenv("VELTO_SEED");
    const unsigned seed = seedText ? unsigned(std::strtoul(seedText, nullptr, 10)) : 20261229u;
    MESSAGE("seed ", seed, " (VELTO_SEED repeats a run)");
    std::mt19937 random(seed);
    std::vector<VString> texts = {
        "",
        "one line",
        "\n\nblank lines at the start and the end\n\n",
        "\r",
        "a\rb",
        "a\r\nb\r",
        "\r\r\n",
        utf16(u"\u0000\u0001\u001f nul and controls\u007f"),
        utf16(u"\u00ff\u00fe looks like a byte-order mark"),
        utf16(u"5 \u20ac and \u4e2d"),
        VString("x").leftJustify(200000, 'y'),
    };
    for (int i = 0; i < 60; ++i)
        texts.push_back(randomText(random));
    vtest::TempDir dir;
    const VString name = fromNative(dir.filePath("round trip.txt"));
    EditorWindow w;
    int i = 0;
    for (const VString& text : texts) {
        CAPTURE(i++);
        w.editor()->setText(text);
        const VString shown = w.editor()->text();
        CAPTURE(utf8(shown.left(80)));
        REQUIRE(writeTextFile(name, shown));
        w.window->load(dir.filePath("round trip.txt").c_str());
        CHECK_FALSE(w.editor()->edited());
        CHECK(w.editor()->text() == loadedForm(shown));
        CHECK(entries(dir) == "round trip.txt ");
    }
}

namespace {

// Saving over files that must not be lost; returns what went wrong, empty when nothing did. Run on NT and, in a
// child, as Windows 98, whose replace takes another way.
std::string saveOverOldFiles()
{
    vtest::TempDir dir;
    std::string problems;
    const auto expect = [&](bool holds, const char* what) {
        if (!holds)
            problems += std::string(what) + "; ";
    };
    const auto name = [&](const char* file) { return fromNative(dir.filePath(file)); };
    const std::string old(8000, 'o');
    dir.write("old.txt", old);

    expect(writeTextFile(name("old.txt"), "new text"), "saving over a file failed");
    expect(dir.read("old.txt") == "new text", "the saved file holds something else");
    expect(writeTextFile(name("fresh.txt"), "a new file"), "saving a new file failed");
    expect(dir.read("fresh.txt") == "a new file", "the new file holds something else");
    expect(entries(dir) == "fresh.txt old.txt ", "saving left other files behind");

    dir.write("protected.txt", old);
    SetFileAttributesA(dir.filePath("protected.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    expect(!writeTextFile(name("protected.txt"), "new text"), "a write-protected file was replaced");
    expect(dir.read("protected.txt") == old, "the write-protected file changed");
    SetFileAttributesA(dir.filePath("protected.txt").c_str(), FILE_ATTRIBUTE_NORMAL);

    expect(!writeTextFile(name("gone\\new.txt"), "text"), "saving into a missing folder succeeded");
    CreateDirectoryA(dir.filePath("folder.txt").c_str(), nullptr);
    expect(!writeTextFile(name("folder.txt"), "text"), "a folder was replaced by a file");
    // U+FFFF is where reading stops: such a text cannot be saved, and the old file stays.
    expect(!writeTextFile(name("old.txt"), utf16(u"a\uffffb")), "a text that cannot be read back was saved");
    expect(dir.read("old.txt") == "new text", "a failed save changed the old file");
    // A new file that cannot take the old one's place (here: it has gone) leaves the old one where it was.
    expect(!replaceFile(name("gone.new"), name("old.txt")), "a missing file took the old one's place");
    expect(dir.read("old.txt") == "new text", "a failed replace moved the old file away");
    expect(entries(dir) == "fresh.txt old.txt protected.txt ", "a failed save left files behind");
    return problems;
}

} // namespace

VTEST_CHILD("saving over old files as Windows 98")
{
    const vtest::WindowsVersionOverride windows98(3);
    const std::string problems = saveOverOldFiles();
    std::printf("%s\n", problems.c_str());
    return problems.empty() ? 0 : 1;
}

TEST_CASE("Save puts the new file in the old one's place only when it is whole, on NT and on Windows 98")
{
    CHECK(saveOverOldFiles() == "");
    const vtest::ProcessResult windows98 = vtest::runChild("saving over old files as Windows 98");
    INFO(windows98.out, windows98.err);
    CHECK(windows98.exitCode == 0);
}

namespace {

// Plays the user of the Save As dialog from another thread: gives it a name and OK, then, when the demo asks
// whether to replace the file, closes the question without an answer.
class SaveAsUser {
public:
    explicit SaveAsUser(std::wstring name, bool asked) : m_name(std::move(name)), m_asked(asked)
    {
        m_thread = CreateThread(nullptr, 0, run, this, 0, nullptr);
    }
    ~SaveAsUser()
    {
        WaitForSingleObject(m_thread, 20000);
        CloseHandle(m_thread);
    }
    SaveAsUser(const SaveAsUser&) = delete;
    SaveAsUser& operator=(const SaveAsUser&) = delete;

    bool answered() const { return m_answered; }

private:
    static DWORD WINAPI run(void* self)
    {
        static_cast<SaveAsUser*>(self)->play();
        return 0;
    }
    static HWND waitFor(const wchar_t* className, const wchar_t* caption)
    {
        for (int i = 0; i < 400; ++i) {
            if (HWND window = FindWindowW(className, caption); window && IsWindowVisible(window))
                return window;
            Sleep(25);
        }
        return nullptr;
    }
    void play()
    {
        const HWND dialog = waitFor(L"#32770", L"Save As");
        if (!dialog)
            return;
        // The name field is an edit in the older dialogs and a combo box's edit in the newer ones.
        SetDlgItemTextW(dialog, GetDlgItem(dialog, edt1) ? edt1 : cmb13, m_name.c_str());
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        if (m_asked) {
            const HWND question = waitFor(nullptr, L"Velto Application Example");
            if (!question)
                return;
            PostMessageW(question, WM_CLOSE, 0, 0);
        }
        m_answered = true;
    }

    std::wstring m_name;
    bool m_asked;
    HANDLE m_thread = nullptr;
    std::atomic<bool> m_answered{false};
};

std::wstring wide(const std::string& path)
{
    wchar_t text[MAX_PATH] = {};
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, text, MAX_PATH);
    return text;
}

bool endsWith(const VString& text, const char* end)
{
    const VString tail(end);
    return text.length() >= tail.length() && text.right(tail.length()) == tail;
}

} // namespace

TEST_CASE("Save As asks before replacing a file, and a save that fails says so and keeps the text edited")
{
    messageBoxReady();
    vtest::TempDir dir;
    dir.write("old.txt", "old text");
    EditorWindow w;
    w.editor()->setText("new text");
    REQUIRE(w.editor()->edited());
    {
        // The question closed without an answer replaces nothing.
        SaveAsUser user(wide(dir.filePath("old.txt")), true);
        w.window->saveAs();
        CHECK(vtest::waitUntil([&] { return user.answered(); }));
    }
    CHECK(dir.read("old.txt") == "old text");
    CHECK(utf8(w.message()) == "Saving aborted");
    CHECK(w.editor()->edited());
    {
        SaveAsUser user(wide(dir.filePath("gone\\new.txt")), false);
        w.window->saveAs();
        CHECK(vtest::waitUntil([&] { return user.answered(); }));
    }
    CHECK(utf8(w.message()).rfind("Could not write to ", 0) == 0);
    CHECK(endsWith(w.message(), "gone/new.txt"));
    CHECK(w.editor()->edited());
    CHECK(entries(dir) == "old.txt ");
}
