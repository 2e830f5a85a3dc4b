#ifndef VDATETIME_P_H
#define VDATETIME_P_H

#include <vglobal.h>

constexpr uint MsecsPerDay = 86400000;

/// Milliseconds from \a startMsecs to \a nowMsecs, both times of day; a negative difference means
/// midnight passed in between.
int velto_elapsed_msecs(uint startMsecs, uint nowMsecs);

/// The local time of day now in milliseconds, and whether it is in the first minute after midnight.
uint velto_local_time_msecs(bool* firstMinute);

#endif
