#ifndef DRAGTEST_H
#define DRAGTEST_H

// Drags run in OLE's own loop, which reads the real pointer and keys: input sent as messages cannot end them.
// These drive a drag from outside that loop.

#include <windows.h>

#include <ole2.h>

namespace dtest {

/// Makes the drag that starts next end as if Escape were pressed, shortly after it started.
inline void cancelNextDrag(HWND window)
{
    static HWND target;
    target = window;
    SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR id, DWORD) CALLBACK {
        KillTimer(nullptr, id);
        PostMessageW(target, WM_KEYDOWN, VK_ESCAPE, 0);
    });
}

/// Real pointer input, as the mouse would give it: \a flags (MOUSEEVENTF_LEFTDOWN and so on) at a screen point.
inline void pointer(int x, int y, DWORD flags = 0)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | flags;
    SendInput(1, &input, sizeof input);
}

inline void key(WORD virtualKey, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof input);
}

/// A drag by the real pointer, run on a thread of its own while the test's thread is inside the drag: press at
/// \a from, move to \a to in small steps, wait (at most 5 s) until \a arrived is set, then release, or press
/// Escape when \a escape.
struct PointerDrag {
    POINT from{};
    POINT to{};
    volatile LONG* arrived = nullptr;
    bool escape = false;
    HANDLE thread = nullptr;

    void start() { thread = CreateThread(nullptr, 0, run, this, 0, nullptr); }
    void finish()
    {
        if (!thread)
            return;
        WaitForSingleObject(thread, 20000);
        CloseHandle(thread);
        thread = nullptr;
    }

private:
    static DWORD WINAPI run(void* parameter)
    {
        auto* drag = static_cast<PointerDrag*>(parameter);
        pointer(drag->from.x, drag->from.y);
        Sleep(50);
        pointer(drag->from.x, drag->from.y, MOUSEEVENTF_LEFTDOWN);
        Sleep(100);
        constexpr int Steps = 30;
        for (int i = 1; i <= Steps; ++i) {
            pointer(drag->from.x + (drag->to.x - drag->from.x) * i / Steps,
                    drag->from.y + (drag->to.y - drag->from.y) * i / Steps);
            Sleep(20);
        }
        for (int waited = 0; drag->arrived && !*drag->arrived && waited < 5000; waited += 20) {
            pointer(drag->to.x + (waited / 20) % 2, drag->to.y);
            Sleep(20);
        }
        if (drag->escape) {
            key(VK_ESCAPE, false);
            key(VK_ESCAPE, true);
            Sleep(100);
        }
        pointer(drag->to.x, drag->to.y, MOUSEEVENTF_LEFTUP);
        return 0;
    }
};

/// Another program's drop target, kept by the test for as long as its window: it answers for IUnknown and
/// IDropTarget, counts no references, notes in \a entered that a drag came in, and takes the one effect it was
/// made with wherever the source allows it. What it does with a drop is the test's.
class ForeignDropTarget : public IDropTarget {
public:
    explicit ForeignDropTarget(DWORD effect) : m_effect(effect) {}

    volatile LONG entered = 0;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (iid == IID_IUnknown || iid == IID_IDropTarget) {
            *out = this;
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject*, DWORD, POINTL, DWORD* effect) override
    {
        InterlockedExchange(&entered, 1);
        *effect &= m_effect;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override
    {
        *effect &= m_effect;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override { return S_OK; }

private:
    DWORD m_effect;
};

/// A top-most popup window of another program's kind at (\a x, \a y), with \a target as its drop target for as
/// long as it lives. \a style adds to WS_POPUP | WS_VISIBLE.
struct ForeignWindow {
    HWND hwnd = nullptr;

    ForeignWindow(IDropTarget* target, int x, int y, int w, int h, DWORD style = 0)
    {
        WNDCLASSW c{};
        c.lpfnWndProc = DefWindowProcW;
        c.hInstance = GetModuleHandleW(nullptr);
        c.lpszClassName = L"VeltoTestForeignWindow";
        RegisterClassW(&c);
        hwnd = CreateWindowExW(WS_EX_TOPMOST, c.lpszClassName, L"outside", WS_POPUP | WS_VISIBLE | style, x, y, w, h,
                               nullptr, nullptr, c.hInstance, nullptr);
        RegisterDragDrop(hwnd, target);
    }
    ~ForeignWindow()
    {
        RevokeDragDrop(hwnd);
        DestroyWindow(hwnd);
    }
    ForeignWindow(const ForeignWindow&) = delete;
    ForeignWindow& operator=(const ForeignWindow&) = delete;
};

} // namespace dtest

#endif
