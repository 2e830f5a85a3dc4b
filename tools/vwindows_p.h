#ifndef VWINDOWS_P_H
#define VWINDOWS_P_H

// The Windows version, as far as the foundation needs it. The application's start-up hands its own code in
// with velto_set_windows_version; until then (files are used before any application exists) the code is
// read from the system on first use. Tests set it to run the Windows 9x branches.

/// 1 Win32s, 2 Windows 95, 3 Windows 98, 16 NT before 5, 32 NT 5 and later.
int velto_windows_version();

/// Replaces the version code; 0 goes back to the one the system reports.
void velto_set_windows_version(int code);

/// True on NT-family Windows, where every call that takes a name uses its wide form.
inline bool velto_win_unicode()
{
    return velto_windows_version() > 15;
}

#endif
