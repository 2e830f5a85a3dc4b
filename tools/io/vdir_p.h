#ifndef VDIR_P_H
#define VDIR_P_H

// The operating system's side of directories. The Windows half (vdir_win.cpp) chooses between the wide
// and the 8-bit call once per call, in these functions; names come back with the system's separators.

#include <vstring.h>

#include <vector>

// One entry of a directory search, with the attributes that the filters look at.
struct VDirEntry {
    VString name;
    bool directory = false;
    bool readOnly = false;
    bool archive = false;
    bool hidden = false;
    bool system = false;
};

/// Every entry of the directory \a path, "." and ".." included. False when it cannot be searched; an
/// existing directory without entries (an empty drive root has not even ".") is an empty listing.
bool velto_list_directory(const VString& path, std::vector<VDirEntry>* entries);

/// The times that the system keeps for the entry \a name, in seconds since 1970, as a search by that name finds
/// it; false when the search finds nothing (a drive's root). They reach past 2038, as the 32-bit run-time's do not.
bool velto_entry_times(const VString& name, VInt64* modified, VInt64* accessed);

bool velto_make_directory(const VString& path);
bool velto_remove_directory(const VString& path);
bool velto_rename_entry(const VString& from, const VString& to);

/// The process's current directory; null when it cannot be read.
VString velto_working_directory();
bool velto_change_directory(const VString& path);
/// The current directory of drive \a drive (1 is A); null when the drive has none.
VString velto_drive_directory(int drive);
/// The current drive, 1 for A.
int velto_current_drive();
/// Bit 0 for A, bit 1 for B, and so on.
uint velto_logical_drives();

/// Completes a name for the file system: a rooted name gets the current drive, a drive-relative one
/// (D:x, D:) that drive's current directory. Other names are returned as they are.
VString velto_make_absolute(const VString& name);

#endif
