// A test case that crashes, traps or does not end in time is a failure like any other: the program
// names it and ends at once, so nothing waits on a crash dialog and CTest never has to kill a silent
// process. A thread of its own watches the clock. Under Wine an overflowing stack leaves no room to deliver
// the exception and the thread simply stops, so a stack overflow is reported as a hang.

#include "vtest_p.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

// A test case may set its own with doctest::timeout(seconds).
constexpr double DefaultLimitSeconds = 60;
constexpr DWORD PollMs = 200;
constexpr UINT HangExitCode = 3;
constexpr UINT CrashExitCode = 4;
// The watchdog calls nothing deep: a small stack of its own is enough.
constexpr SIZE_T WatchdogStackBytes = 64 * 1024;

std::atomic<const char*> watchedName{nullptr};
std::atomic<double> watchedLimit{0};
std::atomic<DWORD> watchedSince{0};

double defaultLimit()
{
    // VELTO_TEST_CASE_TIMEOUT (seconds) lets a slow machine or a debugging session stretch the limit.
    if (const char* text = std::getenv("VELTO_TEST_CASE_TIMEOUT")) {
        const double seconds = std::atof(text);
        if (seconds > 0)
            return seconds;
    }
    return DefaultLimitSeconds;
}

DWORD WINAPI watch(void*)
{
    for (;;) {
        Sleep(PollMs);
        const char* name = watchedName.load();
        if (!name)
            continue;
        const double elapsed = double(GetTickCount() - watchedSince.load()) / 1000.0;
        if (elapsed < watchedLimit.load())
            continue;
        // Only the C library's stream functions: this thread must not wait on anything the hung one holds.
        std::fprintf(stderr, "\nTEST CASE HUNG: \"%s\" did not finish within %.0f s\n", name, watchedLimit.load());
        std::fflush(stderr);
        std::fflush(stdout);
        TerminateProcess(GetCurrentProcess(), HangExitCode);
    }
}

const char* describe(DWORD code)
{
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
        return "access violation";
    case EXCEPTION_ILLEGAL_INSTRUCTION:
        return "trap (illegal instruction: a failed heap or undefined-behaviour check)";
    case EXCEPTION_STACK_OVERFLOW:
        return "stack overflow";
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
        return "division by zero";
    case EXCEPTION_BREAKPOINT:
        return "breakpoint";
    default:
        return "unhandled exception";
    }
}

LONG WINAPI reportCrash(EXCEPTION_POINTERS* pointers)
{
    const EXCEPTION_RECORD* record = pointers->ExceptionRecord;
    const char* name = watchedName.load();
    std::fflush(stdout);
    std::fprintf(stderr, "\nTEST CASE CRASHED: \"%s\": %s (code 0x%08lx at %p)\n",
                 name ? name : "(outside the test cases)", describe(record->ExceptionCode), record->ExceptionCode,
                 record->ExceptionAddress);
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), CrashExitCode);
    return EXCEPTION_EXECUTE_HANDLER;
}

} // namespace

void vtest::watchTestCase(const char* name, double limitSeconds)
{
    watchedName.store(nullptr);
    watchedLimit.store(limitSeconds > 0 ? limitSeconds : defaultLimit());
    watchedSince.store(GetTickCount());
    watchedName.store(name);
}

void vtest::startWatchdog()
{
    const HANDLE thread = CreateThread(nullptr, WatchdogStackBytes, watch, nullptr, 0, nullptr);
    if (thread)
        CloseHandle(thread);
}

void vtest::setQuietErrorMode()
{
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    // Before the system's handler, which would start the debugger.
    SetUnhandledExceptionFilter(reportCrash);
}
