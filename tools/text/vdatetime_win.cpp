/*
 * Reads the Windows local clock once, so flag and milliseconds describe the same moment.
 */
#include "vdatetime_p.h"

#include <windows.h>

uint velto_local_time_msecs(bool* firstMinute)
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    *firstMinute = now.wHour == 0 && now.wMinute == 0;
    return (uint(now.wHour) * 3600 + uint(now.wMinute) * 60 + uint(now.wSecond)) * 1000 + uint(now.wMilliseconds);
}
