// Waiting, the Windows version seam, the count of GDI objects and the heap in use.

#include "vtest.h"
#include "vtest_p.h"

#include "kernel/application/vapplication_p.h"
#include "tools/win/vwinsystem_p.h"

#include <windows.h>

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

const char* vtest::spelledName(const char* wide, const char* ansi) { return VWin::isNT() ? wide : ansi; }

int vtest::liveGdiObjects()
{
    // GetGuiResources answers 0 under Wine. Wine takes a GDI handle's low 16 bits alone as the index of
    // its entry in the handle table, so asking the type of every index counts the process's live objects,
    // in 32-bit processes (whose environment block does not point to the table) as in 64-bit ones.
    constexpr UINT_PTR HandleTableEntries = 65536;
    int count = 0;
    for (UINT_PTR index = 1; index < HandleTableEntries; ++index) {
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(index)) != 0)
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
