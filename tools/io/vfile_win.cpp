#include "vdir_p.h"
#include "vfile_p.h"

#include "../win/vwincalls_p.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cstdio>

namespace {

constexpr int CreatedFilePermissions = 0666;

using RawStatus = VWin::FileStatusRecord;

#ifdef _WIN64
int rawStatus(int descriptor, RawStatus* raw) { return _fstat64(descriptor, raw); }
#else
int rawStatus(int descriptor, RawStatus* raw) { return _fstat32i64(descriptor, raw); }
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

std::FILE* velto_file_fopen(const VString& name, const char* mode) { return VWin::openFileStream(name, mode); }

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
    return VWin::openFile(name, how, CreatedFilePermissions);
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
    if (VWin::fileStatus(name, &raw) != 0)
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

bool velto_file_remove_name(const VString& name) { return VWin::removeFile(name); }

bool velto_file_access(const VString& name, int mode)
{
    if (name.isEmpty())
        return false;
    // Newer run-times reject the execute bit as an invalid parameter; on Windows an entry that exists can be
    // executed as far as the access test knows, so the bit asks for existence.
    return VWin::fileAccess(name, mode & ~FileAccessExecute);
}
