#include "vdir_p.h"
#include "vfile_p.h"
#include "vwinname_p.h"

#include "../win/vwinsystem_p.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cstdio>

namespace {

constexpr int CreatedFilePermissions = 0666;

// The runtime of Windows 98 and NT 4 has no status calls with 64-bit times, only those with 64-bit sizes and
// 32-bit times, which the 32-bit build therefore uses; 64-bit Windows has both.
#ifdef _WIN64
using RawStatus = struct _stat64;
int rawStatus(int descriptor, RawStatus* raw) { return _fstat64(descriptor, raw); }
int rawStatus(const char* name, RawStatus* raw) { return _stat64(name, raw); }
int rawStatus(const wchar_t* name, RawStatus* raw) { return _wstat64(name, raw); }
#else
using RawStatus = struct _stat32i64;
int rawStatus(int descriptor, RawStatus* raw) { return _fstat32i64(descriptor, raw); }
int rawStatus(const char* name, RawStatus* raw) { return _stat32i64(name, raw); }
int rawStatus(const wchar_t* name, RawStatus* raw) { return _wstat32i64(name, raw); }
#endif

void fillStatus(const RawStatus& raw, VFileStatus* status)
{
    status->mode = raw.st_mode;
    status->links = raw.st_nlink;
    status->size = raw.st_size;
    status->accessed = raw.st_atime;
    status->modified = raw.st_mtime;
}

} // namespace

std::FILE* velto_file_fopen(const VString& name, const char* mode)
{
    if (!VWin::isNT())
        return velto_with_ansi_name(name, static_cast<std::FILE*>(nullptr),
                                    [&](const char* ansi) { return std::fopen(ansi, mode); });
    wchar_t wideMode[8] = {};
    for (int i = 0; i < 7 && mode[i]; ++i)
        wideMode[i] = wchar_t(mode[i]);
    return _wfopen(velto_wide_name(name), wideMode);
}

int velto_file_open(const VString& name, const VFileOpenFlags& flags)
{
    int how = flags.read && flags.write ? _O_RDWR : flags.write ? _O_WRONLY : _O_RDONLY;
    if (flags.create)
        how |= _O_CREAT;
    if (flags.truncate)
        how |= _O_TRUNC;
    if (flags.append)
        how |= _O_APPEND;
    how |= flags.text ? _O_TEXT : _O_BINARY;
    if (!VWin::isNT())
        return velto_with_ansi_name(name, -1,
                                    [&](const char* ansi) { return _open(ansi, how, CreatedFilePermissions); });
    return _wopen(velto_wide_name(name), how, CreatedFilePermissions);
}

int velto_file_stream_descriptor(std::FILE* stream) { return _fileno(stream); }

int velto_file_read_line(std::FILE* stream, char* data, uint room)
{
    // The unlocked macro takes bytes straight from the stream's buffer; a text-mode stream has translated
    // line ends by then. One thread owns every stream, so the lock buys nothing.
    const uint limit = room > 0 ? room - 1 : 0;
    uint count = 0;
    while (count < limit) {
        const int byte = _getc_nolock(stream);
        if (byte == EOF)
            return count > 0 ? int(count) : -1;
        data[count++] = char(byte);
        if (byte == '\n')
            break;
    }
    return int(count);
}

int velto_file_read(int descriptor, char* data, uint length) { return _read(descriptor, data, length); }

int velto_file_write(int descriptor, const char* data, uint length) { return _write(descriptor, data, length); }

VInt64 velto_file_seek(int descriptor, VInt64 offset, int whence) { return _lseeki64(descriptor, offset, whence); }

int velto_file_close(int descriptor) { return _close(descriptor); }

bool velto_file_fstat(int descriptor, VFileStatus* status)
{
    RawStatus raw;
    if (rawStatus(descriptor, &raw) != 0)
        return false;
    fillStatus(raw, status);
    return true;
}

bool velto_file_stat(const VString& name, VFileStatus* status)
{
    if (name.isEmpty())
        return false;
    RawStatus raw;
    const int result = VWin::isNT()
                           ? rawStatus(velto_wide_name(name), &raw)
                           : velto_with_ansi_name(name, -1, [&](const char* ansi) { return rawStatus(ansi, &raw); });
    if (result != 0)
        return false;
    fillStatus(raw, status);
#ifndef _WIN64
    // The 32-bit run-time's times are a signed 32-bit count that ends in January 2038: a later time comes back
    // negative. The system's own times of the entry go on.
    if (raw.st_mtime < 0 || raw.st_atime < 0)
        velto_entry_times(name, &status->modified, &status->accessed);
#endif
    return true;
}

bool velto_file_remove_name(const VString& name)
{
    if (!VWin::isNT())
        return velto_with_ansi_name(name, false, [](const char* ansi) { return std::remove(ansi) == 0; });
    return _wremove(velto_wide_name(name)) == 0;
}

bool velto_file_access(const VString& name, int mode)
{
    if (name.isEmpty())
        return false;
    // Newer run-times reject the execute bit as an invalid parameter; on Windows an entry that exists can be
    // executed as far as the access test knows, so the bit asks for existence.
    const int asked = mode & ~FileAccessExecute;
    if (!VWin::isNT())
        return velto_with_ansi_name(name, false, [&](const char* ansi) { return _access(ansi, asked) == 0; });
    return _waccess(velto_wide_name(name), asked) == 0;
}
