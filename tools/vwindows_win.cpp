#include "vwindows_p.h"

#include <windows.h>

namespace {

constexpr int VersionWin32s = 1;
constexpr int VersionWindows95 = 2;
constexpr int VersionWindows98 = 3;
constexpr int VersionNT = 16;
constexpr int VersionNT5 = 32;

int versionCode = 0;

int systemVersion()
{
    OSVERSIONINFOA info = {};
    info.dwOSVersionInfoSize = sizeof info;
    if (!GetVersionExA(&info))
        return VersionNT5;
    switch (info.dwPlatformId) {
    case VER_PLATFORM_WIN32s:
        return VersionWin32s;
    case VER_PLATFORM_WIN32_WINDOWS:
        return info.dwMinorVersion == 10 ? VersionWindows98 : VersionWindows95;
    default:
        return info.dwMajorVersion < 5 ? VersionNT : VersionNT5;
    }
}

} // namespace

int velto_windows_version()
{
    if (versionCode == 0)
        versionCode = systemVersion();
    return versionCode;
}

void velto_set_windows_version(int code)
{
    versionCode = code;
}
