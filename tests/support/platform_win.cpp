// Waiting, the Windows version seam, the count of GDI objects, deletions of selected ones, cursors that cannot be
// made and the heap in use.

#include "vtest.h"
#include "vtest_p.h"

#include "kernel/application/vapplication_p.h"
#include "tools/win/vwinsystem_p.h"

#include <doctest.h>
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

namespace {

// The program's import slot for \a name of \a library, through which the statically linked toolkit calls it.
ULONG_PTR* importSlot(const char* library, const char* name)
{
    auto* base = reinterpret_cast<char*>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* entry = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); entry->Name;
         ++entry) {
        if (lstrcmpiA(base + entry->Name, library) != 0)
            continue;
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->FirstThunk);
        if (!entry->OriginalFirstThunk) {
            // Without a separate table of names the slots hold nothing but the bound addresses.
            const auto call = reinterpret_cast<ULONG_PTR>(GetProcAddress(GetModuleHandleA(library), name));
            for (; call && slots->u1.Function; ++slots) {
                if (slots->u1.Function == call)
                    return reinterpret_cast<ULONG_PTR*>(&slots->u1.Function);
            }
            continue;
        }
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->OriginalFirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            const auto* named = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (lstrcmpA(reinterpret_cast<const char*>(named->Name), name) == 0)
                return reinterpret_cast<ULONG_PTR*>(&slots->u1.Function);
        }
    }
    return nullptr;
}

// Puts \a call in \a slot; false, changing nothing, when the slot cannot be made writable. A slot whose page
// cannot be made read-only again holds the call all the same, and stays writable.
bool setImportSlot(ULONG_PTR* slot, ULONG_PTR call)
{
    DWORD old = 0;
    if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &old))
        return false;
    *slot = call;
    DWORD unused = 0;
    VirtualProtect(slot, sizeof *slot, old, &unused);
    return true;
}

// One of the program's imported calls, sent elsewhere for a while.
struct ImportDetour {
    const char* library;
    const char* name;
    ULONG_PTR real = 0; // the system's call, while it is replaced

    // Sends the program's calls to \a replacement; false, with a failed check, when they cannot be.
    bool replace(ULONG_PTR replacement)
    {
        if (real) {
            FAIL_CHECK(name << " is replaced already");
            return false;
        }
        ULONG_PTR* slot = importSlot(library, name);
        if (!slot) {
            FAIL_CHECK(name << " cannot be replaced here");
            return false;
        }
        const ULONG_PTR call = *slot;
        if (!setImportSlot(slot, replacement))
            FAIL(name << "'s import slot cannot be written: error " << GetLastError());
        real = call;
        return true;
    }

    void putBack()
    {
        // A slot that cannot be put back keeps calling the replacement, which still needs the real call; and the
        // call cannot be replaced again.
        if (!setImportSlot(importSlot(library, name), real)) {
            FAIL_CHECK(name << "'s import slot cannot be put back: error " << GetLastError());
            return;
        }
        real = 0;
    }
};

using DeleteObjectFunction = BOOL(WINAPI*)(HGDIOBJ);

// In the order of ImportedCallStandIn::Call.
ImportDetour detours[] = {{"gdi32.dll", "DeleteObject"}, {"user32.dll", "CreateCursor"}};
HDC watchedContext = nullptr;
int selectedDeletions = 0;
int cursorCreations = 0;

BOOL WINAPI watchingDeleteObject(HGDIOBJ object)
{
    // The looking must not change the error the caller sees after the deletion.
    const DWORD error = GetLastError();
    for (const UINT kind : {OBJ_PEN, OBJ_BRUSH, OBJ_FONT}) {
        if (object && GetCurrentObject(watchedContext, kind) == object)
            ++selectedDeletions;
    }
    SetLastError(error);
    return reinterpret_cast<DeleteObjectFunction>(detours[0].real)(object);
}

HCURSOR WINAPI failingCreateCursor(HINSTANCE, int, int, int, int, const void*, const void*)
{
    ++cursorCreations;
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
}

const ULONG_PTR standIns[] = {reinterpret_cast<ULONG_PTR>(watchingDeleteObject),
                              reinterpret_cast<ULONG_PTR>(failingCreateCursor)};

} // namespace

vtest::ImportedCallStandIn::ImportedCallStandIn(Call call)
    : m_call(call)
    , m_active(detours[call].replace(standIns[call]))
{}

vtest::ImportedCallStandIn::~ImportedCallStandIn()
{
    if (m_active)
        detours[m_call].putBack();
}

vtest::SelectedObjectDeletions::SelectedObjectDeletions(HDC__* dc) : ImportedCallStandIn(DeleteObjectCall)
{
    if (!active())
        return;
    watchedContext = dc;
    selectedDeletions = 0;
}

int vtest::SelectedObjectDeletions::count() const { return selectedDeletions; }

vtest::FailingCursorCreation::FailingCursorCreation() : ImportedCallStandIn(CreateCursorCall)
{
    if (active())
        cursorCreations = 0;
}

int vtest::FailingCursorCreation::calls() const { return cursorCreations; }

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
