// Waiting, the Windows version seam, the count of GDI objects and the heap in use.

#include "vtest.h"
#include "vtest_p.h"

#include "kernel/application/vapplication_p.h"
#include "kernel/application/vwinversion_p.h"

#include <windows.h>
#include <winternl.h>

void vtest::processEvents()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    velto_send_posted_events();
}

bool vtest::waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const DWORD start = GetTickCount();
    for (;;) {
        processEvents();
        if (condition())
            return true;
        if (GetTickCount() - start >= DWORD(timeoutMs))
            return condition();
        // Wake for the next message or after a short while, whichever comes first.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

vtest::WindowsVersionOverride::WindowsVersionOverride(int code) : m_previous(velto_force_windows_version(code)) {}

vtest::WindowsVersionOverride::~WindowsVersionOverride() { velto_force_windows_version(m_previous); }

int vtest::liveGdiObjects()
{
    // GetGuiResources answers 0 under Wine, so count the process's entries of the shared GDI handle
    // table instead; the process environment block points to it. Wine's entries have the same 24-byte
    // layout in 32-bit processes.
    constexpr int HandleTableEntries = 65536;
    constexpr int EntrySize = 24;
    constexpr int TypeOffset = 14;
#if defined(_WIN64)
    constexpr std::size_t TableOffset = 0xf8;
#else
    constexpr std::size_t TableOffset = 0x94;
#endif
    PROCESS_BASIC_INFORMATION basic = {};
    if (NtQueryInformationProcess(GetCurrentProcess(), ProcessBasicInformation, &basic, sizeof basic, nullptr) != 0)
        return 0;
    const unsigned char* peb = reinterpret_cast<const unsigned char*>(basic.PebBaseAddress);
    const unsigned char* table = *reinterpret_cast<const unsigned char* const*>(peb + TableOffset);
    if (!table)
        return 0;
    int count = 0;
    for (int i = 0; i < HandleTableEntries; ++i) {
        if (table[std::size_t(i) * EntrySize + TypeOffset] != 0)
            ++count;
    }
    return count;
}

std::size_t vtest::heapBytesInUse()
{
    // What delete held back would count as in use; let it go first.
    releaseHeldBackMemory();
    HANDLE heaps[256];
    const DWORD count = GetProcessHeaps(DWORD(std::size(heaps)), heaps);
    std::size_t bytes = 0;
    for (DWORD i = 0; i < count && i < std::size(heaps); ++i) {
        if (!HeapLock(heaps[i]))
            continue;
        PROCESS_HEAP_ENTRY entry = {};
        while (HeapWalk(heaps[i], &entry)) {
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
                bytes += entry.cbData;
        }
        HeapUnlock(heaps[i]);
    }
    return bytes;
}
