// Outside Windows (the native fuzzing builds) there is no Windows version to ask: the process behaves as
// NT 5 would, and the locale's text is UTF-8 as the locale codec takes it there.
#ifndef _WIN32

#include "vwinsystem_p.h"

namespace {

constexpr int Utf8CodePage = 65001;

int forcedVersion = 0;

} // namespace

int velto_windows_version() { return forcedVersion ? forcedVersion : VWinVersion::NT5; }

int velto_force_windows_version(int code)
{
    const int previous = forcedVersion;
    forcedVersion = code;
    return previous;
}

int velto_ansi_code_page() { return Utf8CodePage; }

#endif
