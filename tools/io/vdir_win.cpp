#include "vdir_p.h"
#include "vwinname_p.h"

#include "../win/vwinsystem_p.h"

#include <direct.h>
#include <windows.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int PathBufferSize = 1024;
// File times count 100 ns from 1601.
constexpr VInt64 FileTimeTicksPerSecond = 10000000;
constexpr VInt64 FileTimeTicksBefore1970 = 116444736000000000;

VInt64 secondsSince1970(const FILETIME& time)
{
    const VInt64 ticks = VInt64(time.dwHighDateTime) << 32 | time.dwLowDateTime;
    return (ticks - FileTimeTicksBefore1970) / FileTimeTicksPerSecond;
}

// One search through the wide or the ANSI functions, whichever this Windows speaks.
class DirectorySearch {
public:
    explicit DirectorySearch(const VString& pattern) : m_wide(VWin::isNT())
    {
        if (m_wide) {
            m_handle = FindFirstFileW(velto_wide_name(pattern), &m_wideData);
        } else {
            const VCString ansi = velto_ansi_name(pattern);
            if (ansi.isNull()) {
                // A folder whose name the code page cannot spell cannot be read here.
                m_error = ERROR_INVALID_NAME;
                return;
            }
            m_handle = FindFirstFileA(ansi.data(), &m_ansiData);
        }
        m_error = m_handle == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    }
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
        const DWORD attributes = m_wide ? m_wideData.dwFileAttributes : m_ansiData.dwFileAttributes;
        entry.name =
            m_wide ? velto_win_from_wide_text(m_wideData.cFileName) : velto_from_ansi_name(m_ansiData.cFileName);
        entry.directory = attributes & FILE_ATTRIBUTE_DIRECTORY;
        entry.readOnly = attributes & FILE_ATTRIBUTE_READONLY;
        entry.archive = attributes & FILE_ATTRIBUTE_ARCHIVE;
        entry.hidden = attributes & FILE_ATTRIBUTE_HIDDEN;
        entry.system = attributes & FILE_ATTRIBUTE_SYSTEM;
        return entry;
    }

    VInt64 modified() const
    {
        return secondsSince1970(m_wide ? m_wideData.ftLastWriteTime : m_ansiData.ftLastWriteTime);
    }
    VInt64 accessed() const
    {
        return secondsSince1970(m_wide ? m_wideData.ftLastAccessTime : m_ansiData.ftLastAccessTime);
    }

    bool next() { return m_wide ? FindNextFileW(m_handle, &m_wideData) : FindNextFileA(m_handle, &m_ansiData); }

private:
    bool m_wide;
    HANDLE m_handle = INVALID_HANDLE_VALUE;
    DWORD m_error = ERROR_SUCCESS;
    WIN32_FIND_DATAW m_wideData = {};
    WIN32_FIND_DATAA m_ansiData = {};
};

bool isDirectory(const VString& path)
{
    const DWORD attributes = VWin::isNT() ? GetFileAttributesW(velto_wide_name(path))
                                          : velto_with_ansi_name(path, INVALID_FILE_ATTRIBUTES, GetFileAttributesA);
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

bool velto_make_directory(const VString& path)
{
    if (!VWin::isNT())
        return velto_with_ansi_name(path, false, [](const char* ansi) { return _mkdir(ansi) == 0; });
    return _wmkdir(velto_wide_name(path)) == 0;
}

bool velto_remove_directory(const VString& path)
{
    if (!VWin::isNT())
        return velto_with_ansi_name(path, false, [](const char* ansi) { return _rmdir(ansi) == 0; });
    return _wrmdir(velto_wide_name(path)) == 0;
}

bool velto_rename_entry(const VString& from, const VString& to)
{
    if (!VWin::isNT())
        return velto_with_ansi_name(from, false, [&](const char* source) {
            return velto_with_ansi_name(to, false,
                                        [&](const char* target) { return std::rename(source, target) == 0; });
        });
    // The shared wide buffer holds one name at a time; the first one gets a copy of its own.
    const std::unique_ptr<wchar_t[]> source(velto_win_wide_text_copy(from));
    return _wrename(source.get(), velto_wide_name(to)) == 0;
}

VString velto_working_directory()
{
    if (VWin::isNT()) {
        wchar_t buffer[PathBufferSize];
        return _wgetcwd(buffer, PathBufferSize) ? velto_win_from_wide_text(buffer) : VString();
    }
    char buffer[PathBufferSize];
    return _getcwd(buffer, PathBufferSize) ? velto_from_ansi_name(buffer) : VString();
}

bool velto_change_directory(const VString& path)
{
    if (!VWin::isNT())
        return velto_with_ansi_name(path, false, [](const char* ansi) { return _chdir(ansi) == 0; });
    return _wchdir(velto_wide_name(path)) == 0;
}

VString velto_drive_directory(int drive)
{
    if (VWin::isNT()) {
        wchar_t buffer[PathBufferSize];
        return _wgetdcwd(drive, buffer, PathBufferSize) ? velto_win_from_wide_text(buffer) : VString();
    }
    char buffer[PathBufferSize];
    return _getdcwd(drive, buffer, PathBufferSize) ? velto_from_ansi_name(buffer) : VString();
}

int velto_current_drive() { return _getdrive(); }

uint velto_logical_drives() { return uint(GetLogicalDrives()); }
