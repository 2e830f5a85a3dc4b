// Times the multi-line editor on a big document, side by side with the system's multi-line EDIT control in the same
// run: loading a file of 100,000 lines of about 70 characters as the demo does (updates off, clear, readLine and
// append per line), one typed character in the middle, Page Down, and the private memory the document takes, loaded
// so and given whole to setText; then the same editor on 10,000 lines, so that an operation that grows faster than
// the text shows as a ratio. Repainting is included: both controls are shown in a 450 x 600 window. One line of
// 100,000 characters is shown and typed into as well. Prints what it measured; exits with 1 when a bound is broken.

#include <vapplication.h>
#include <vfile.h>
#include <vmultilineedit.h>
#include <vstring.h>
#include <vtextstream.h>

#include <windows.h>

#include "benchclock.h"

#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using bench::bestOf;
using bench::ratio;
using bench::report;
using bench::secondsOf;

// Lines of 60 to 80 characters: words of letters and digits.
std::vector<VString> makeLines(int count)
{
    std::vector<VString> lines;
    lines.reserve(std::size_t(count));
    unsigned seed = 1;
    for (int i = 0; i < count; ++i) {
        VString line;
        const int length = 60 + int((seed = seed * 1103515245u + 12345u) >> 16) % 21;
        while (int(line.length()) < length) {
            seed = seed * 1103515245u + 12345u;
            const int word = 2 + int(seed >> 16) % 9;
            for (int k = 0; k < word && int(line.length()) < length; ++k)
                line += VChar(char('a' + (seed >> (k + 3)) % 26));
            line += VChar(' ');
        }
        lines.push_back(line);
    }
    return lines;
}

// Writes \a lines to a file in the temporary folder, one per line, and returns its name.
VString writeDocument(const std::vector<VString>& lines, const char* name)
{
    char folder[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, folder);
    const std::string path = std::string(folder) + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return VString();
    for (const VString& line : lines) {
        for (uint i = 0; i < line.length(); ++i)
            std::fputc(line.at(i).toLatin1(), file);
        std::fputc('\n', file);
    }
    std::fclose(file);
    return VString::fromLatin1(path.c_str());
}

// The private bytes, the commit charge of this process alone: what a document costs whatever part of it is paged in,
// without the program's own code and fonts.
std::size_t privateBytes()
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters)))
        return 0;
    return counters.PagefileUsage;
}

void pumpMessages()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// A shown editor of 450 x 600 in a window of its own, with the keyboard focus.
struct ShownEditor {
    VWidget window{nullptr, "window"};
    VMultiLineEdit* editor;
    ShownEditor()
    {
        window.setGeometry(40, 40, 450, 600);
        editor = new VMultiLineEdit(&window, "editor");
        editor->setGeometry(0, 0, 450, 600);
        window.show();
        pumpMessages();
        editor->setFocus();
        pumpMessages();
    }
    void repaintNow() { editor->repaint(0, 0, editor->width(), editor->height(), true); }
};

// Loads \a document as the demo does: updates off, clear, then one append for each line read.
void loadDocument(ShownEditor& shown, const VString& document)
{
    VMultiLineEdit* editor = shown.editor;
    VFile file(document);
    if (!file.open(IoModeRead))
        return;
    editor->setAutoUpdate(false);
    editor->clear();
    VTextStream in(&file);
    while (!in.atEnd())
        editor->append(in.readLine());
    file.close();
    editor->setAutoUpdate(true);
    shown.repaintNow();
}

VString joinedText(const std::vector<VString>& lines)
{
    VString all("");
    for (const VString& line : lines) {
        all += line;
        all += VChar('\n');
    }
    all.truncate(all.length() - 1);
    return all;
}

std::wstring systemEditText(const std::vector<VString>& lines)
{
    std::wstring text;
    for (const VString& line : lines) {
        for (uint i = 0; i < line.length(); ++i)
            text += wchar_t(line.at(i).code());
        text += L"\r\n";
    }
    return text;
}

// The system's multi-line EDIT control with the default GUI font, shown beside the editor, with the focus.
HWND createSystemEdit()
{
    const HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                                      WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                                          ES_AUTOVSCROLL | ES_AUTOHSCROLL,
                                      520, 40, 450, 600, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(edit, WM_SETFONT, WPARAM(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    SendMessageW(edit, EM_SETLIMITTEXT, 0x7ffffffe, 0);
    pumpMessages();
    SetFocus(edit);
    return edit;
}

// ---- Memory, each figure in a process of its own -----------------------------------------------------

// Memory freed by an earlier measurement would be reused by a later one and hide what it takes; so each memory
// figure is taken by this program started again with "--memory" and what to measure, which exits with the private
// kilobytes that the document added. The lines it is made from stay alive, for the same reason.
int memoryChild(const char* what, const char* document)
{
    const std::string kind = what;
    const std::vector<VString> lines = makeLines(100000);
    if (kind == "edit") {
        const std::wstring text = systemEditText(lines);
        const HWND edit = createSystemEdit();
        const std::size_t before = privateBytes();
        SetWindowTextW(edit, text.c_str());
        UpdateWindow(edit);
        return int((privateBytes() - before) / 1024);
    }
    if (kind == "load" && document) {
        ShownEditor shown;
        const std::size_t before = privateBytes();
        loadDocument(shown, VString(document));
        return int((privateBytes() - before) / 1024);
    }
    if (kind == "settext") {
        const VString all = joinedText(lines);
        ShownEditor shown;
        const std::size_t before = privateBytes();
        shown.editor->setText(all);
        shown.repaintNow();
        return int((privateBytes() - before) / 1024);
    }
    return -1;
}

// Runs this program as a memory child; the megabytes it measured, or a figure far beyond any bound when it failed.
double childMegabytes(const char* what, const VString& document = VString())
{
    wchar_t self[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(self) + L"\" --memory ";
    for (const char* c = what; *c; ++c)
        command += wchar_t(*c);
    if (!document.isNull()) {
        command += L" \"";
        for (uint i = 0; i < document.length(); ++i)
            command += wchar_t(document.at(i).code());
        command += L"\"";
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return 1e9;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return int(code) < 0 ? 1e9 : double(code) / 1024.0;
}

// ---- Time ------------------------------------------------------------------------------------------

struct EditorFigures {
    double load = 0;
    double key = 0;
    double keyAtEnd = 0;
    double pageDown = 0;
    double selectCopy = 0;
    double paste = 0;
    double undo = 0;
};

EditorFigures measureEditor(const VString& document)
{
    EditorFigures f;
    ShownEditor shown;
    VMultiLineEdit* editor = shown.editor;
    const HWND hwnd = editor->winId();
    // Each round loads into an empty editor, as EDIT's load goes into an empty control: the document of the round
    // before is taken away, with its undo history, outside the timing.
    const auto empty = [&] { editor->setText(VString()); };
    f.load = bestOf(10, empty, [&] { loadDocument(shown, document); });

    const int middle = editor->numLines() / 2;
    editor->setCursorPosition(middle, 30);
    f.key = bestOf(60, [&] { SendMessageW(hwnd, WM_CHAR, 'x', 1); });
    editor->setCursorPosition(editor->numLines() - 1, 0);
    SendMessageW(hwnd, WM_KEYDOWN, VK_END, 1);
    f.keyAtEnd = bestOf(60, [&] { SendMessageW(hwnd, WM_CHAR, 'y', 1); });
    editor->setCursorPosition(middle, 0);
    f.pageDown = bestOf(30, [&] {
        SendMessageW(hwnd, WM_KEYDOWN, VK_NEXT, 1);
        SendMessageW(hwnd, WM_KEYUP, VK_NEXT, 0xc0000001);
    });

    VString copied;
    f.selectCopy = secondsOf([&] {
        editor->selectAll();
        copied = editor->markedText();
        editor->copy();
    });
    // Pasting the whole text back over the selection: what paste does once the clipboard hands it over.
    f.paste = secondsOf([&] { editor->insert(copied); });
    f.undo = secondsOf([&] { editor->undo(); });
    return f;
}

struct EditFigures {
    double load = 0;
    double key = 0;
    double pageDown = 0;
};

// The system's EDIT control given the same text in one call.
EditFigures measureSystemEdit(const std::vector<VString>& lines)
{
    EditFigures f;
    const std::wstring text = systemEditText(lines);
    const HWND edit = createSystemEdit();
    // The best of a few loads, each into an empty control, as the editor's load is the best of its rounds into an
    // empty editor.
    const auto empty = [&] {
        SetWindowTextW(edit, L"");
        UpdateWindow(edit);
    };
    f.load = bestOf(3, empty, [&] {
        SetWindowTextW(edit, text.c_str());
        UpdateWindow(edit);
    });
    const LRESULT middle = SendMessageW(edit, EM_LINEINDEX, WPARAM(lines.size() / 2), 0) + 30;
    SendMessageW(edit, EM_SETSEL, WPARAM(middle), LPARAM(middle));
    SendMessageW(edit, EM_SCROLLCARET, 0, 0);
    UpdateWindow(edit);
    f.key = bestOf(60, [&] {
        SendMessageW(edit, WM_CHAR, 'x', 1);
        UpdateWindow(edit);
    });
    f.pageDown = bestOf(30, [&] {
        SendMessageW(edit, WM_KEYDOWN, VK_NEXT, 1);
        SendMessageW(edit, WM_KEYUP, VK_NEXT, 0xc0000001);
        UpdateWindow(edit);
    });
    DestroyWindow(edit);
    pumpMessages();
    return f;
}

struct LongLineFigures {
    double load = 0;
    double key = 0;
};

// One line of 100,000 characters: shown, then typed into in its middle.
LongLineFigures measureLongLine()
{
    LongLineFigures f;
    ShownEditor shown;
    VMultiLineEdit* editor = shown.editor;
    VString line;
    for (int i = 0; i < 100000; ++i)
        line += VChar(char(i % 7 == 6 ? ' ' : 'a' + i % 26));
    f.load = secondsOf([&] { editor->setText(line); });
    editor->setCursorPosition(0, 50000);
    f.key = bestOf(60, [&] { SendMessageW(editor->winId(), WM_CHAR, 'x', 1); });
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    VApplication app(argc, argv);
    if (argc >= 3 && std::string(argv[1]) == "--memory")
        return memoryChild(argv[2], argc >= 4 ? argv[3] : nullptr);
    const std::vector<VString> big = makeLines(100000);
    const std::vector<VString> small(big.begin(), big.begin() + 10000);

    const EditFigures edit = measureSystemEdit(big);
    const VString bigFile = writeDocument(big, "velto-bench-100000.txt");
    const VString smallFile = writeDocument(small, "velto-bench-10000.txt");
    const double editMegabytes = childMegabytes("edit");
    const double loadMegabytes = childMegabytes("load", bigFile);
    const double setTextMegabytes = childMegabytes("settext");
    const EditorFigures large = measureEditor(bigFile);
    const EditorFigures little = measureEditor(smallFile);
    VFile::remove(bigFile);
    VFile::remove(smallFile);
    const LongLineFigures longLine = measureLongLine();

    std::printf("system EDIT, 100,000 lines: load %.1f ms, key %.2f ms, Page Down %.2f ms, memory %.2f MB\n",
                edit.load * 1e3, edit.key * 1e3, edit.pageDown * 1e3, editMegabytes);
    bool ok = true;
    ok &= report("load a file of 100,000 lines (1/20 of EDIT's)", large.load * 1e3, edit.load * 1e3 / 20, "ms");
    ok &= report("one typed character mid-document (1/10 of EDIT's)", large.key * 1e3, edit.key * 1e3 / 10, "ms");
    ok &= report("Page Down (no slower than EDIT)", large.pageDown * 1e3, edit.pageDown * 1e3, "ms");
    ok &= report("memory for the document loaded (9 MB, 1/2 of EDIT's)", loadMegabytes,
                 std::min(9.0, editMegabytes / 2), "MB");
    ok &= report("memory for the document by setText (as loaded)", setTextMegabytes, loadMegabytes, "MB");
    ok &= report("load, 100,000 lines against 10,000", ratio(large.load, little.load), 15, "x");
    ok &= report("select all with copy, 100,000 against 10,000", ratio(large.selectCopy, little.selectCopy), 15, "x");
    ok &= report("paste over the selection, 100,000 against 10,000", ratio(large.paste, little.paste), 15, "x");
    ok &= report("undo of the paste, 100,000 against 10,000", ratio(large.undo, little.undo), 15, "x");
    // A key costs microseconds; an allowance of 0.2 ms keeps timer noise from counting.
    ok &= report("a key mid-document, 100,000 against 10,000", ratio(large.key, little.key + 0.0002), 1.5, "x");
    ok &= report("a key at the end, 100,000 against 10,000", ratio(large.keyAtEnd, little.keyAtEnd + 0.0002), 1.5, "x");
    ok &= report("one line of 100,000 characters shown", longLine.load * 1e3, edit.load * 1e3 / 20, "ms");
    ok &= report("a key in its middle (1/10 of EDIT's key)", longLine.key * 1e3, edit.key * 1e3 / 10, "ms");
    return ok ? 0 : 1;
}
