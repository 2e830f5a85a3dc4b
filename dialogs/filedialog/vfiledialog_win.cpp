#include "vfiledialog_p.h"

#include "../../tools/win/vwincalls_p.h"

#include <vapplication.h>
#include <vcstring.h>
#include <vdir.h>
#include <vfileinfo.h>

#include <windows.h>

#include <cderr.h>
#include <commdlg.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

// Each call builds its own record with its own buffers, and frees them once the system dialog has returned,
// so a second dialog opened from another window never writes into the first one's.

namespace {

// The name buffer holds the longest path the system takes, and one unit more than the record offers it: a name
// chosen in the dialog that is longer than the record allows makes the dialog fail, and the name is lost.
constexpr uint WidePathRoom = 32768;        // the NT family's paths run to 32,767 characters
constexpr uint AnsiPathRoom = MAX_PATH + 1; // Windows 95 and 98 take MAX_PATH
constexpr uint SeveralNamesRoom = 0x4000;

uint nameRoom(int mode, uint pathRoom)
{
    return mode == VFileDialog::ExistingFiles ? std::max(SeveralNamesRoom, pathRoom) : pathRoom;
}

DWORD modeFlags(int mode)
{
    DWORD flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (mode == VFileDialog::ExistingFile || mode == VFileDialog::ExistingFiles)
        flags |= OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    if (mode == VFileDialog::ExistingFiles)
        flags |= OFN_ALLOWMULTISELECT | OFN_EXPLORER;
    return flags;
}

HWND ownerWindow(VWidget* parent)
{
    VWidget* owner = parent ? parent->topLevelWidget() : VApplication::mainWidget();
    return owner ? owner->winId() : nullptr;
}

// ---- 8-bit buffers ----

char* ansiCopy(const VCString& text, uint room)
{
    auto* buffer = new char[room]();
    const uint length = std::min<uint>(text.length(), room - 1);
    if (length > 0)
        std::memcpy(buffer, text.data(), length);
    return buffer;
}

// The filter block holds zeros of its own, so it is converted a character at a time.
char* ansiFilterCopy(const VString& block)
{
    std::vector<char> converted;
    for (uint i = 0; i < block.length(); ++i) {
        if ((block.at(i).code() == 0)) {
            converted.push_back('\0');
            continue;
        }
        const VCString local = block.mid(i, 1).toLocal8Bit();
        converted.insert(converted.end(), local.data(), local.data() + local.length());
    }
    auto* buffer = new char[converted.size() + 1]();
    std::copy(converted.begin(), converted.end(), buffer);
    return buffer;
}

// ---- UTF-16 buffers ----

wchar_t* wideCopy(const VString& text, uint room)
{
    auto* buffer = new wchar_t[room]();
    const uint length = std::min(text.length(), room - 1);
    if (length > 0)
        std::memcpy(buffer, text.unicode(), length * sizeof(wchar_t));
    return buffer;
}

wchar_t* wideCopy(const VString& text) { return wideCopy(text, text.length() + 1); }

template <class Record>
Record* newRecord(VWidget* parent, uint room, int mode)
{
    auto* record = new Record;
    std::memset(record, 0, sizeof(Record));
    record->hwndOwner = ownerWindow(parent);
    record->nMaxFile = room - 1;
    record->Flags = modeFlags(mode);
    return record;
}

// Gives back a record made by newRecord with the buffers the make functions put in it.
template <class Record>
void freeRecord(Record*& record)
{
    if (!record)
        return;
    delete[] record->lpstrTitle;
    delete[] record->lpstrInitialDir;
    delete[] record->lpstrFilter;
    delete[] record->lpstrFile;
    delete record;
    record = nullptr;
}

} // namespace

tagOFNA* velto_win_make_ofn_ansi(VWidget* parent, const VString& initial, const VString& directory,
                                 const VString& title, const VString& filter, int mode)
{
    const uint room = nameRoom(mode, AnsiPathRoom);
    OPENFILENAMEA* record = newRecord<OPENFILENAMEA>(parent, room, mode);
    record->lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    const VCString titleText = title.toLocal8Bit();
    record->lpstrTitle = ansiCopy(titleText, titleText.length() + 1);
    const VCString start = VDir::nativeSeparators(directory).toLocal8Bit();
    record->lpstrInitialDir = ansiCopy(start, start.length() + 1);
    // A longer name is cut to the buffer.
    record->lpstrFile = ansiCopy(VDir::nativeSeparators(initial).toLocal8Bit(), room);
    record->lpstrFilter = ansiFilterCopy(filter);
    return record;
}

tagOFNW* velto_win_make_ofn_wide(VWidget* parent, const VString& initial, const VString& directory,
                                 const VString& title, const VString& filter, int mode)
{
    const uint room = nameRoom(mode, WidePathRoom);
    OPENFILENAMEW* record = newRecord<OPENFILENAMEW>(parent, room, mode);
    record->lStructSize = OPENFILENAME_SIZE_VERSION_400W;
    record->lpstrTitle = wideCopy(title);
    record->lpstrInitialDir = wideCopy(VDir::nativeSeparators(directory));
    record->lpstrFilter = wideCopy(filter);
    // A name that does not fit is not preselected at all.
    const VString selection = VDir::nativeSeparators(initial);
    record->lpstrFile = wideCopy(selection.length() < room ? selection : VString(), room);
    return record;
}

void velto_win_free_ofn_ansi(tagOFNA*& record) { freeRecord(record); }

void velto_win_free_ofn_wide(tagOFNW*& record) { freeRecord(record); }

VString velto_win_no_choice() { return CommDlgExtendedError() == FNERR_BUFFERTOOSMALL ? VString("") : VString(); }

namespace {

enum class Kind { Open, Save };

struct FreeAnsiRecord {
    void operator()(OPENFILENAMEA* record) const { velto_win_free_ofn_ansi(record); }
};
struct FreeWideRecord {
    void operator()(OPENFILENAMEW* record) const { velto_win_free_ofn_wide(record); }
};
using AnsiRecord = std::unique_ptr<OPENFILENAMEA, FreeAnsiRecord>;
using WideRecord = std::unique_ptr<OPENFILENAMEW, FreeWideRecord>;

VString showFileDialog(Kind kind, const VString& initial, const VString& filter, VString* workingDirectory,
                       VWidget* parent)
{
    VString selection = initial;
    VString directory;
    if (workingDirectory) {
        if (workingDirectory->left(5) == "file:")
            *workingDirectory = workingDirectory->mid(5);
        // A path that names a file opens its directory with the file preselected.
        const VFileInfo start(*workingDirectory);
        if (!start.isDir()) {
            selection = start.fileName();
            *workingDirectory = start.dirPath(true);
        }
        directory = *workingDirectory;
    }
    const VString title = kind == Kind::Open ? VFileDialog::tr("Open") : VFileDialog::tr("Save As");
    const int mode = kind == Kind::Open ? VFileDialog::ExistingFile : VFileDialog::AnyFile;
    const VString block = velto_win_filter(filter);

    const auto makeAnsi = [&] {
        return AnsiRecord(velto_win_make_ofn_ansi(parent, selection, directory, title, block, mode));
    };
    const auto makeWide = [&] {
        return WideRecord(velto_win_make_ofn_wide(parent, selection, directory, title, block, mode));
    };
    VString chosen;
    if (!VWin::fileNameDialog(kind == Kind::Save, makeAnsi, makeWide, &chosen))
        chosen = velto_win_no_choice();
    if (chosen.isEmpty())
        return chosen;
    const VFileInfo file(VDir::cleanPath(chosen));
    if (workingDirectory)
        *workingDirectory = file.dirPath(false);
    return file.absoluteFilePath();
}

} // namespace

VString velto_win_get_open_file_name(const VString& initial, const VString& filter, VString* workingDirectory,
                                     VWidget* parent, const char*)
{
    return showFileDialog(Kind::Open, initial, filter, workingDirectory, parent);
}

VString velto_win_get_save_file_name(const VString& initial, const VString& filter, VString* workingDirectory,
                                     VWidget* parent, const char*)
{
    return showFileDialog(Kind::Save, initial, filter, workingDirectory, parent);
}
