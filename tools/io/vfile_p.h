#ifndef VFILE_P_H
#define VFILE_P_H

// The operating system's side of files: everything that takes a name or a descriptor. The Windows half
// (vfile_win.cpp) chooses between the wide and the 8-bit run-time call once per call, in these functions.

#include <vglobal.h>

#include <cstdio>

class VString;

// What the run-time library's status call tells about an entry.
struct VFileStatus {
    uint mode = 0; // type bits (mask FileTypeMask) and permission bits
    int links = 0;
    VInt64 size = 0;
    VInt64 accessed = 0; // seconds since 1970
    VInt64 modified = 0;
};

constexpr uint FileTypeMask = 0xf000;
constexpr uint FileTypeDirectory = 0x4000;
constexpr uint FileTypeRegular = 0x8000;

// Access modes of velto_file_access.
constexpr int FileAccessExists = 0;
constexpr int FileAccessExecute = 1;
constexpr int FileAccessWrite = 2;
constexpr int FileAccessRead = 4;

// How a descriptor is opened.
struct VFileOpenFlags {
    bool read = false;
    bool write = false;
    bool create = false;
    bool truncate = false;
    bool append = false;
    bool text = false;
};

std::FILE* velto_file_fopen(const VString& name, const char* mode);
int velto_file_open(const VString& name, const VFileOpenFlags& flags); // -1 on failure, errno set
int velto_file_stream_descriptor(std::FILE* stream);
// Reads up to and including a line feed, at most room - 1 bytes, without storing a terminator. Returns the
// bytes stored (0 bytes among them count too), or -1 when the first read already found nothing.
int velto_file_read_line(std::FILE* stream, char* data, uint room);
int velto_file_read(int descriptor, char* data, uint length);
int velto_file_write(int descriptor, const char* data, uint length);
VInt64 velto_file_seek(int descriptor, VInt64 offset, int whence); // -1 on failure
int velto_file_close(int descriptor);
bool velto_file_fstat(int descriptor, VFileStatus* status);
bool velto_file_stat(const VString& name, VFileStatus* status);
bool velto_file_remove_name(const VString& name);

/// False for an empty name; otherwise whether the run-time access test with \a mode passes.
bool velto_file_access(const VString& name, int mode);

#endif
