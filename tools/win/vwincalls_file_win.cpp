#include "vwincalls_p.h"
#include "vwinname_p.h"

#include <direct.h>
#include <io.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr int PathBufferSize = 1024;

// The ANSI form's record in the wide one's shape; the name reads back through the ANSI code page.
void widenFindData(const WIN32_FIND_DATAA& ansi, WIN32_FIND_DATAW* wide)
{
    // The two records are alike up to the name.
    static_assert(offsetof(WIN32_FIND_DATAA, cFileName) == offsetof(WIN32_FIND_DATAW, cFileName));
    std::memcpy(wide, &ansi, offsetof(WIN32_FIND_DATAA, cFileName));
    const VString name = velto_from_ansi_name(ansi.cFileName);
    // No byte of the ANSI name makes more than one UTF-16 unit, so the name fits the wide record.
    const uint length = std::min<uint>(name.length(), MAX_PATH - 1);
    for (uint i = 0; i < length; ++i)
        wide->cFileName[i] = wchar_t(name.at(i).code());
    wide->cFileName[length] = 0;
    wide->cAlternateFileName[0] = 0;
}

} // namespace

std::FILE* VWin::openFileStream(const VString& name, const char* mode)
{
    if (!isNT())
        return velto_with_ansi_name(name, static_cast<std::FILE*>(nullptr),
                                    [&](const char* ansi) { return std::fopen(ansi, mode); });
    wchar_t wideMode[8] = {};
    for (int i = 0; i < 7 && mode[i]; ++i)
        wideMode[i] = wchar_t(mode[i]);
    return _wfopen(velto_wide_name(name), wideMode);
}

int VWin::openFile(const VString& name, int how, int permissions)
{
    if (!isNT())
        return velto_with_ansi_name(name, -1, [&](const char* ansi) { return _open(ansi, how, permissions); });
    return _wopen(velto_wide_name(name), how, permissions);
}

int VWin::fileStatus(const VString& name, FileStatusRecord* status)
{
#ifdef _WIN64
    if (!isNT())
        return velto_with_ansi_name(name, -1, [&](const char* ansi) { return _stat64(ansi, status); });
    return _wstat64(velto_wide_name(name), status);
#else
    if (!isNT())
        return velto_with_ansi_name(name, -1, [&](const char* ansi) { return _stat32i64(ansi, status); });
    return _wstat32i64(velto_wide_name(name), status);
#endif
}

bool VWin::removeFile(const VString& name)
{
    if (!isNT())
        return velto_with_ansi_name(name, false, [](const char* ansi) { return std::remove(ansi) == 0; });
    return _wremove(velto_wide_name(name)) == 0;
}

bool VWin::fileAccess(const VString& name, int mode)
{
    if (!isNT())
        return velto_with_ansi_name(name, false, [&](const char* ansi) { return _access(ansi, mode) == 0; });
    return _waccess(velto_wide_name(name), mode) == 0;
}

bool VWin::makeDirectory(const VString& path)
{
    if (!isNT())
        return velto_with_ansi_name(path, false, [](const char* ansi) { return _mkdir(ansi) == 0; });
    return _wmkdir(velto_wide_name(path)) == 0;
}

bool VWin::removeDirectory(const VString& path)
{
    if (!isNT())
        return velto_with_ansi_name(path, false, [](const char* ansi) { return _rmdir(ansi) == 0; });
    return _wrmdir(velto_wide_name(path)) == 0;
}

bool VWin::renameEntry(const VString& from, const VString& to)
{
    if (!isNT())
        return velto_with_ansi_name(from, false, [&](const char* source) {
            return velto_with_ansi_name(to, false,
                                        [&](const char* target) { return std::rename(source, target) == 0; });
        });
    // The shared wide buffer holds one name at a time; the first one gets a copy of its own.
    const std::unique_ptr<wchar_t[]> source(velto_win_wide_text_copy(from));
    return _wrename(source.get(), velto_wide_name(to)) == 0;
}

VString VWin::workingDirectory()
{
    if (isNT()) {
        wchar_t buffer[PathBufferSize];
        return _wgetcwd(buffer, PathBufferSize) ? velto_win_from_wide_text(buffer) : VString();
    }
    char buffer[PathBufferSize];
    return _getcwd(buffer, PathBufferSize) ? velto_from_ansi_name(buffer) : VString();
}

bool VWin::changeDirectory(const VString& path)
{
    if (!isNT())
        return velto_with_ansi_name(path, false, [](const char* ansi) { return _chdir(ansi) == 0; });
    return _wchdir(velto_wide_name(path)) == 0;
}

VString VWin::driveDirectory(int drive)
{
    if (isNT()) {
        wchar_t buffer[PathBufferSize];
        return _wgetdcwd(drive, buffer, PathBufferSize) ? velto_win_from_wide_text(buffer) : VString();
    }
    char buffer[PathBufferSize];
    return _getdcwd(drive, buffer, PathBufferSize) ? velto_from_ansi_name(buffer) : VString();
}

DWORD VWin::fileAttributes(const VString& name)
{
    return isNT() ? GetFileAttributesW(velto_wide_name(name))
                  : velto_with_ansi_name(name, INVALID_FILE_ATTRIBUTES, GetFileAttributesA);
}

HANDLE VWin::findFirstFile(const VString& pattern, WIN32_FIND_DATAW* data, DWORD* error)
{
    if (isNT()) {
        const HANDLE search = FindFirstFileW(velto_wide_name(pattern), data);
        *error = search == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
        return search;
    }
    const VCString ansi = velto_ansi_name(pattern);
    if (ansi.isNull()) {
        // A folder whose name the code page cannot spell cannot be read here.
        *error = ERROR_INVALID_NAME;
        return INVALID_HANDLE_VALUE;
    }
    WIN32_FIND_DATAA ansiData = {};
    const HANDLE search = FindFirstFileA(ansi.data(), &ansiData);
    *error = search == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    if (search != INVALID_HANDLE_VALUE)
        widenFindData(ansiData, data);
    return search;
}

bool VWin::findNextFile(HANDLE search, WIN32_FIND_DATAW* data)
{
    if (isNT())
        return FindNextFileW(search, data);
    WIN32_FIND_DATAA ansiData = {};
    if (!FindNextFileA(search, &ansiData))
        return false;
    widenFindData(ansiData, data);
    return true;
}
