// Timers of objects. Every toolkit timer is a Windows thread timer with our timer procedure, so it fires in
// Windows' own modal loops too (native dialogs, moving a window, menus), not only in the toolkit's event loop.

#include "vwinapp_p.h"

#include <vevent.h>
#include <vobject.h>

#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

namespace {

constexpr int InitialSlots = 128;
constexpr int GrowthFactor = 4;
constexpr UINT SystemTimerInterval = 200;

struct TimerRecord {
    int index; // the toolkit id is index + 1
    UINT_PTR windowsId;
    VObject* owner;
};

struct Timers {
    std::vector<std::unique_ptr<TimerRecord>> slots;
    std::set<int> freeSlots; // the lowest free slot is taken first, so ids are reused from 1 up
    std::unordered_map<UINT_PTR, TimerRecord*> byWindowsId;
    std::unordered_map<VObject*, std::vector<int>> byOwner;

    Timers() { grow(InitialSlots); }

    void grow(int size)
    {
        for (int i = int(slots.size()); i < size; ++i)
            freeSlots.insert(i);
        slots.resize(std::size_t(size));
    }

    int takeSlot()
    {
        if (freeSlots.empty())
            grow(int(slots.size()) * GrowthFactor);
        const int slot = *freeSlots.begin();
        freeSlots.erase(freeSlots.begin());
        return slot;
    }

    void kill(int slot)
    {
        std::unique_ptr<TimerRecord> record = std::move(slots[std::size_t(slot)]);
        KillTimer(nullptr, record->windowsId);
        byWindowsId.erase(record->windowsId);
        const auto own = byOwner.find(record->owner);
        if (own != byOwner.end()) {
            std::vector<int>& ids = own->second;
            for (std::size_t i = 0; i < ids.size(); ++i) {
                if (ids[i] == slot) {
                    ids[i] = ids.back();
                    ids.pop_back();
                    break;
                }
            }
            if (ids.empty())
                byOwner.erase(own);
        }
        freeSlots.insert(slot);
    }
};

Timers* timers = nullptr;
UINT_PTR systemTimerId = 0;

} // namespace

int vStartTimer(int interval, VObject* owner)
{
    // A timer without an owner would have nobody to tell.
    if (!owner)
        return 0;
    if (!timers)
        timers = new Timers;
    const int slot = timers->takeSlot();
    const UINT_PTR windowsId = SetTimer(nullptr, 0, UINT(interval < 0 ? 0 : interval), velto_timer_proc);
    if (windowsId == 0) {
        vWarning("vStartTimer: No more Windows timers");
        timers->freeSlots.insert(slot);
        return 0;
    }
    timers->slots[std::size_t(slot)] = std::make_unique<TimerRecord>(TimerRecord{slot, windowsId, owner});
    timers->byWindowsId[windowsId] = timers->slots[std::size_t(slot)].get();
    timers->byOwner[owner].push_back(slot);
    return slot + 1;
}

bool vKillTimer(int id)
{
    if (!timers || id <= 0 || id > int(timers->slots.size()) || !timers->slots[std::size_t(id - 1)])
        return false;
    timers->kill(id - 1);
    return true;
}

bool vKillTimers(VObject* owner)
{
    if (!timers)
        return false;
    const auto own = timers->byOwner.find(owner);
    if (own == timers->byOwner.end())
        return true;
    const std::vector<int> slots = own->second;
    for (const int slot : slots)
        timers->kill(slot);
    return true;
}

int velto_timer_slots() { return timers ? int(timers->slots.size()) : 0; }

void CALLBACK velto_timer_proc(HWND, UINT, UINT_PTR windowsId, DWORD) { velto_activate_timer(windowsId, nullptr); }

void velto_activate_timer(UINT_PTR windowsId, MSG* message)
{
    if (systemTimerId && windowsId == systemTimerId) {
        velto_system_timer_expired();
        return;
    }
    if (message && velto_app && velto_win_event_filter(message))
        return;
    velto_dispatch_timer(windowsId);
}

bool velto_dispatch_timer(UINT_PTR windowsId)
{
    if (!timers)
        return false;
    const auto it = timers->byWindowsId.find(windowsId);
    if (it == timers->byWindowsId.end())
        return false;
    const TimerRecord* record = it->second;
    VTimerEvent event(record->index + 1);
    velto_notify(record->owner, &event);
    return true;
}

bool velto_is_toolkit_timer(UINT_PTR windowsId)
{
    if (systemTimerId && windowsId == systemTimerId)
        return true;
    return timers && timers->byWindowsId.count(windowsId);
}

void velto_start_system_timer()
{
    if (!systemTimerId)
        systemTimerId = SetTimer(nullptr, 0, SystemTimerInterval, velto_timer_proc);
}

void velto_stop_system_timer()
{
    if (!systemTimerId)
        return;
    KillTimer(nullptr, systemTimerId);
    systemTimerId = 0;
}

void velto_cleanup_timers()
{
    if (timers) {
        for (const std::unique_ptr<TimerRecord>& record : timers->slots) {
            if (record)
                KillTimer(nullptr, record->windowsId);
        }
        delete timers;
        timers = nullptr;
    }
    // Expiries already queued would find no record; take them out so that no foreign loop trips over them.
    MSG message;
    while (VWin::peekMessage(&message, reinterpret_cast<HWND>(-1), WM_TIMER, WM_TIMER, PM_REMOVE)) {}
}
