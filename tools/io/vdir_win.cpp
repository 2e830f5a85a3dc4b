#include "vdir_p.h"

#include "../win/vwincalls_p.h"

#include <direct.h>
#include <windows.h>

namespace {

// File times count 100 ns from 1601.
constexpr VInt64 FileTimeTicksPerSecond = 10000000;
constexpr VInt64 FileTimeTicksBefore1970 = 116444736000000000;

VInt64 secondsSince1970(const FILETIME& time)
{
    const VInt64 ticks = VInt64(time.dwHighDateTime) << 32 | time.dwLowDateTime;
    return (ticks - FileTimeTicksBefore1970) / FileTimeTicksPerSecond;
}

// One search through the system's directory calls.
class DirectorySearch {
public:
    // Opened here rather than in the initialiser list, which would depend on m_data and m_error being made first.
    explicit DirectorySearch(const VString& pattern) { m_handle = VWin::findFirstFile(pattern, &m_data, &m_error); }
    ~DirectorySearch()
    {
        if (m_handle != INVALID_HANDLE_VALUE)
            FindClose(m_handle);
    }
    DirectorySearch(const DirectorySearch&) = delete;
    DirectorySearch& operator=(const DirectorySearch&) = delete;

    bool found() const { return m_handle != INVALID_HANDLE_VALUE; }
    DWORD error() const { return m_error; }

    VDirEntry entry() const
    {
        VDirEntry entry;
        const DWORD attributes = m_data.dwFileAttributes;
        entry.name = velto_win_from_wide_text(m_data.cFileName);
        entry.directory = attributes & FILE_ATTRIBUTE_DIRECTORY;
        entry.readOnly = attributes & FILE_ATTRIBUTE_READONLY;
        entry.archive = attributes & FILE_ATTRIBUTE_ARCHIVE;
        entry.hidden = attributes & FILE_ATTRIBUTE_HIDDEN;
        entry.system = attributes & FILE_ATTRIBUTE_SYSTEM;
        return entry;
    }

    VInt64 modified() const { return secondsSince1970(m_data.ftLastWriteTime); }
    VInt64 accessed() const { return secondsSince1970(m_data.ftLastAccessTime); }

    bool next() { return VWin::findNextFile(m_handle, &m_data); }

private:
    WIN32_FIND_DATAW m_data = {};
    DWORD m_error = ERROR_SUCCESS;
    HANDLE m_handle = INVALID_HANDLE_VALUE;
};

bool isDirectory(const VString& path)
{
    const DWORD attributes = VWin::fileAttributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

bool velto_list_directory(const VString& path, std::vector<VDirEntry>* entries)
{
    VString pattern = path;
    const VChar last = path.at(path.length() - 1);
    if (last != '/' && last != '\\')
        pattern += '/';
    pattern += "*.*";
    DirectorySearch search(pattern);
    if (!search.found())
        return search.error() == ERROR_FILE_NOT_FOUND && isDirectory(path);
    do
        entries->push_back(search.entry());
    while (search.next());
    return true;
}

bool velto_entry_times(const VString& name, VInt64* modified, VInt64* accessed)
{
    const DirectorySearch search(name);
    if (!search.found())
        return false;
    *modified = search.modified();
    *accessed = search.accessed();
    return true;
}

bool velto_make_directory(const VString& path) { return VWin::makeDirectory(path); }

bool velto_remove_directory(const VString& path) { return VWin::removeDirectory(path); }

bool velto_rename_entry(const VString& from, const VString& to) { return VWin::renameEntry(from, to); }

VString velto_working_directory() { return VWin::workingDirectory(); }

bool velto_change_directory(const VString& path) { return VWin::changeDirectory(path); }

VString velto_drive_directory(int drive) { return VWin::driveDirectory(drive); }

int velto_current_drive() { return _getdrive(); }

uint velto_logical_drives() { return uint(GetLogicalDrives()); }
