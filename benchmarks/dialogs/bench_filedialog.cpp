// Times the file dialog showing a folder of 10,000 files against one of 1,000: from the request to list it until
// both views hold every entry and have been painted, and listing it again through a filter while the entries' pictures
// are still being looked up. Prints what it measured; exits with 1 when a ratio passes its bound.

#include <vapplication.h>
#include <vfiledialog.h>
#include <vlistbox.h>
#include <vlistview.h>
#include <vobjectlist.h>
#include <vstring.h>

#include <windows.h>

#include <cstdio>
#include <string>

#include "benchclock.h"

namespace {

using bench::report;
using bench::secondsOf;

// A fresh folder under the temporary folder with \a count empty files, and its path.
std::wstring makeFolder(int count)
{
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    const std::wstring folder = std::wstring(base) + L"velto-fd-bench-" + std::to_wstring(GetCurrentProcessId()) +
                                L"-" + std::to_wstring(count);
    CreateDirectoryW(folder.c_str(), nullptr);
    for (int i = 0; i < count; ++i) {
        const std::wstring name = folder + L"\\file " + std::to_wstring(100000 + i) + (i % 4 ? L".txt" : L".dat");
        const HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
    }
    return folder;
}

void removeFolder(const std::wstring& folder)
{
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                DeleteFileW((folder + L"\\" + found.cFileName).c_str());
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
}

VString toVString(const std::wstring& text)
{
    VString s;
    for (wchar_t c : text)
        s += VChar(ushort(c));
    return s;
}

template <class T>
T* child(VObject* parent, const char* className)
{
    VObjectList* list = parent->queryList(className);
    VObject* found = list->first();
    delete list;
    return static_cast<T*>(found);
}

// Runs the event loop until both views hold \a rows rows (the entries and "..") and have painted them.
void waitShown(VFileDialog& dialog, uint rows)
{
    VListBox* box = child<VListBox>(&dialog, "VListBox");
    VListView* view = child<VListView>(&dialog, "VListView");
    while (box->count() != rows || uint(view->childCount()) != rows)
        velto_app->processEvents();
    box->viewport()->repaint(false);
    UpdateWindow(box->viewport()->winId());
}

struct Figures {
    double show = 0;
    double again = 0;
};

Figures measure(int count)
{
    const std::wstring folder = makeFolder(count);
    Figures f;
    {
        VFileDialog dialog(VString(), VString(), nullptr, "bench", false);
        dialog.resize(600, 400);
        dialog.show();
        velto_app->processEvents();
        f.show = secondsOf([&] {
            dialog.setDir(toVString(folder));
            waitShown(dialog, uint(count + 1));
        });
        // The pictures of the first rows are still being looked up when the folder is read again, for its
        // three quarters named *.txt.
        f.again = secondsOf([&] {
            dialog.setFilter("*.txt");
            waitShown(dialog, uint(count - count / 4 + 1));
        });
    }
    velto_app->processEvents();
    removeFolder(folder);
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    VApplication app(argc, argv);
    const Figures little = measure(1000);
    const Figures large = measure(10000);
    std::printf("file dialog, 1,000 files: show %.1f ms, list again %.1f ms\n", little.show * 1e3, little.again * 1e3);
    std::printf("file dialog, 10,000 files: show %.1f ms, list again %.1f ms\n", large.show * 1e3, large.again * 1e3);
    bool ok = true;
    ok &= report("show a folder, 10,000 files against 1,000", bench::ratio(large.show, little.show), 15, "x");
    ok &= report("list it again, 10,000 files against 1,000", bench::ratio(large.again, little.again), 15, "x");
    return ok ? 0 : 1;
}
