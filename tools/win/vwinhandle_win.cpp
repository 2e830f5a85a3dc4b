#include "vwinhandle_p.h"

#include <vglobal.h>

#include <algorithm>
#include <cstring>

void velto_null_handle(VHandleKind kind)
{
    static const char* const names[] = {
        "GDI object",
        "pen",
        "brush",
        "bitmap",
        "region",
        "font",
        "created device context",
        "window device context",
        "icon",
        "global memory block",
        "registry key",
        "COM reference",
        "window to paint",
        "window of an input context",
        "device context to select into",
        "GDI object to select",
        "global memory block to lock",
        "clipboard owner window",
        "cursor",
        "device context to paint with",
        "device context to colour",
    };
    static_assert(sizeof names / sizeof *names == std::size_t(VHandleKind::Count));
    vWarning("Windows handle owner: null %s", names[std::size_t(kind)]);
}

void VIconTraits::close(Handle icon) { DestroyIcon(icon); }

void VCursorTraits::close(Handle cursor) { DestroyCursor(cursor); }

VMemoryBitmap VMemoryBitmap::make(HBITMAP bitmap, HDC dc)
{
    VMemoryBitmap picture = orNone(bitmap, dc);
    if (!picture)
        velto_null_handle(bitmap ? VHandleKind::CreatedDC : VHandleKind::Bitmap);
    return picture;
}

VMemoryBitmap VMemoryBitmap::orNone(HBITMAP bitmap, HDC dc)
{
    VMemoryBitmap picture;
    if (!bitmap)
        return picture;
    picture.m_bitmap = VGdiObject<HBITMAP>(bitmap);
    picture.m_dc = VCreatedDC::orNone(CreateCompatibleDC(dc));
    if (!picture.m_dc)
        return VMemoryBitmap();
    SelectObject(picture.m_dc.get(), bitmap);
    return picture;
}

VScopedWindowDC::VScopedWindowDC(HWND window, bool wholeWindow)
    : m_window(window)
    , m_dc(wholeWindow ? GetWindowDC(window) : GetDC(window))
{
    if (!m_dc)
        velto_null_handle(VHandleKind::WindowDC);
}

VScopedPaint::VScopedPaint(HWND window) : m_window(window), m_dc(BeginPaint(window, &m_paint))
{
    if (!window)
        velto_null_handle(VHandleKind::WindowToPaint);
    else if (!m_dc)
        velto_null_handle(VHandleKind::PaintDC);
}

VScopedImeContext::VScopedImeContext(HWND window) : m_window(window), m_context(ImmGetContext(window))
{
    if (!window)
        velto_null_handle(VHandleKind::InputContextWindow);
}

VScopedSelection::VScopedSelection(HDC dc, HGDIOBJ object)
    : m_dc(dc)
    , m_old(dc && object ? SelectObject(dc, object) : nullptr)
{
    if (!dc)
        velto_null_handle(VHandleKind::SelectionDC);
    else if (!object)
        velto_null_handle(VHandleKind::SelectionObject);
}

VScopedGlobalLock::VScopedGlobalLock(HGLOBAL memory) : m_memory(memory), m_data(memory ? GlobalLock(memory) : nullptr)
{
    if (!memory)
        velto_null_handle(VHandleKind::LockedMemory);
}

VScopedClipboard::VScopedClipboard(HWND owner) : m_open(OpenClipboard(owner) != FALSE)
{
    if (!owner)
        velto_null_handle(VHandleKind::ClipboardOwner);
}

VGlobalMemory velto_global_copy(UINT flags, const void* bytes, std::size_t size)
{
    HGLOBAL block = GlobalAlloc(flags, std::max<SIZE_T>(size, 1));
    if (!block)
        return VGlobalMemory();
    VGlobalMemory memory(block);
    const VScopedGlobalLock lock(block);
    if (!lock.data())
        return VGlobalMemory();
    if (size)
        std::memcpy(lock.data(), bytes, size);
    return memory;
}
