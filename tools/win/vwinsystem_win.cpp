/*
 * Answers which Windows version and ANSI code page the process runs under, reading the version
 * once, keeping it, and letting a forced value take precedence.
 */
#include "vwinsystem_p.h"

#include <windows.h>

namespace {

int forcedVersion = 0;
int cachedVersion = 0;

int readWindowsVersion()
{
    OSVERSIONINFOA info = {};
    info.dwOSVersionInfoSize = sizeof info;
    GetVersionExA(&info);
    switch (info.dwPlatformId) {
    case VER_PLATFORM_WIN32_WINDOWS:
        return info.dwMinorVersion == 10 ? VWinVersion::Windows98 : VWinVersion::Windows95;
    case VER_PLATFORM_WIN32_NT:
        return info.dwMajorVersion < 5 ? VWinVersion::NT : VWinVersion::NT5;
    default:
        return VWinVersion::Win32s;
    }
}

} // namespace

int velto_windows_version()
{
    if (forcedVersion)
        return forcedVersion;
    if (!cachedVersion)
        cachedVersion = readWindowsVersion();
    return cachedVersion;
}

// Code 0 lifts the override, and the returned value lets a caller put the former one back.
int velto_force_windows_version(int code)
{
    const int previous = forcedVersion;
    forcedVersion = code;
    return previous;
}

int velto_ansi_code_page() { return int(GetACP()); }
