#ifndef VWINDOWS_P_H
#define VWINDOWS_P_H

// The Windows version code, read in one place. Everything that chooses between an ANSI and a wide Windows
// function asks velto_windows_version(), from the foundation's files (used before any application exists)
// up to the application's start-up; VApplication::windowsVersion() answers the same.

namespace VWinVersion {
constexpr int Win32s = 1;
constexpr int Windows95 = 2;
constexpr int Windows98 = 3;
constexpr int NT = 16;  // NT before version 5
constexpr int NT5 = 32; // NT 5 and later
} // namespace VWinVersion

/// The code of the Windows the process runs on (VWinVersion), found once and then cached, unless a forced
/// code is set.
int velto_windows_version();

/// Test seam: makes velto_windows_version() answer \a code from now on (0 returns to the real one) and
/// gives the code forced before (0 when none was). Set it before the application object exists: the
/// platform start-up decides once whether the wide functions are used.
int velto_force_windows_version(int code);

/// True on NT-family Windows, where every call that takes a name uses its wide form.
inline bool velto_win_unicode() { return velto_windows_version() >= VWinVersion::NT; }

/// The system's ANSI code page (GetACP).
int velto_ansi_code_page();

#endif
