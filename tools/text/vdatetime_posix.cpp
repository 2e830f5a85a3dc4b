// Outside Windows (the native fuzzing builds) the local time comes from the C library.
#ifndef _WIN32

#include "vdatetime_p.h"

#include <sys/time.h>
#include <ctime>

uint velto_local_time_msecs(bool* firstMinute)
{
    timeval now{};
    gettimeofday(&now, nullptr);
    const std::time_t seconds = now.tv_sec;
    std::tm local{};
    localtime_r(&seconds, &local);
    *firstMinute = local.tm_hour == 0 && local.tm_min == 0;
    return (uint(local.tm_hour) * 3600 + uint(local.tm_min) * 60 + uint(local.tm_sec)) * 1000 +
           uint(now.tv_usec / 1000);
}

#endif
