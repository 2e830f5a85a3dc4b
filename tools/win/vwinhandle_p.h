#ifndef VWINHANDLE_P_H
#define VWINHANDLE_P_H

// The owners of every kind of handle the toolkit takes from Windows, and of the context state it changes for a
// moment. Each gives back what it holds when it goes, moves but never copies, and warns when it is handed a
// null handle: that is a failed call nobody checked, and skipping it quietly would hide the failure.
// A caller for whom "none" is a normal answer (a registry key that is not there, a context already at hand)
// checks first and makes no owner.

#include <windows.h>
#include <imm.h>

#include <cstddef>
#include <utility>

/// The kinds of handle that an owner names when it is handed a null one.
enum class VHandleKind : unsigned char {
    GdiObject,
    Pen,
    Brush,
    Bitmap,
    Region,
    Font,
    CreatedDC,
    WindowDC,
    Icon,
    GlobalMemory,
    RegistryKey,
    ComReference,
    WindowToPaint,
    InputContextWindow,
    SelectionDC,
    SelectionObject,
    LockedMemory,
    ClipboardOwner,
};

/// Warns that the owner of a \a kind of handle was handed a null one.
void velto_null_handle(VHandleKind kind);

/// Owns one handle that \a Traits::close gives back; Traits::kind names it in the warning about a null one.
template <class Traits>
class VScopedHandle {
public:
    using Handle = typename Traits::Handle;

    VScopedHandle() = default;
    explicit VScopedHandle(Handle handle) : m_handle(handle)
    {
        if (!handle)
            velto_null_handle(Traits::kind);
    }
    /// Owns \a handle if there is one, for a handle that is normally none at times (an object kept before).
    static VScopedHandle orNone(Handle handle)
    {
        VScopedHandle owner;
        owner.m_handle = handle;
        return owner;
    }
    ~VScopedHandle() { close(); }
    VScopedHandle(VScopedHandle&& other) noexcept : m_handle(other.release()) {}
    VScopedHandle& operator=(VScopedHandle&& other) noexcept
    {
        if (this != &other) {
            close();
            m_handle = other.release();
        }
        return *this;
    }

    Handle get() const { return m_handle; }
    Handle operator->() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }
    /// Hands the handle on to whoever gives it back from now on.
    Handle release() { return std::exchange(m_handle, nullptr); }

private:
    void close()
    {
        if (m_handle)
            Traits::close(m_handle);
    }

    Handle m_handle = nullptr;
};

template <class Handle>
constexpr VHandleKind velto_gdi_kind = VHandleKind::GdiObject;
template <>
constexpr VHandleKind velto_gdi_kind<HPEN> = VHandleKind::Pen;
template <>
constexpr VHandleKind velto_gdi_kind<HBRUSH> = VHandleKind::Brush;
template <>
constexpr VHandleKind velto_gdi_kind<HBITMAP> = VHandleKind::Bitmap;
template <>
constexpr VHandleKind velto_gdi_kind<HRGN> = VHandleKind::Region;
template <>
constexpr VHandleKind velto_gdi_kind<HFONT> = VHandleKind::Font;

template <class GdiHandle>
struct VGdiTraits {
    using Handle = GdiHandle;
    static constexpr VHandleKind kind = velto_gdi_kind<GdiHandle>;
    static void close(Handle object) { DeleteObject(object); }
};

/// A created GDI object (pen, brush, bitmap, region, font), deleted with its owner.
template <class Handle>
using VGdiObject = VScopedHandle<VGdiTraits<Handle>>;

struct VCreatedDCTraits {
    using Handle = HDC;
    static constexpr VHandleKind kind = VHandleKind::CreatedDC;
    static void close(Handle dc) { DeleteDC(dc); }
};

/// A context made with CreateCompatibleDC or CreateDC, deleted with its owner.
using VCreatedDC = VScopedHandle<VCreatedDCTraits>;

/// A memory context compatible with \a dc, deleted at the end of the scope.
class VScopedMemoryDC : public VCreatedDC {
public:
    explicit VScopedMemoryDC(HDC dc) : VCreatedDC(CreateCompatibleDC(dc)) {}
};

struct VIconTraits {
    using Handle = HICON;
    static constexpr VHandleKind kind = VHandleKind::Icon;
    static void close(Handle icon) { DestroyIcon(icon); }
};

/// An icon or cursor made for us, destroyed with its owner.
using VScopedIcon = VScopedHandle<VIconTraits>;

struct VGlobalMemoryTraits {
    using Handle = HGLOBAL;
    static constexpr VHandleKind kind = VHandleKind::GlobalMemory;
    static void close(Handle memory) { GlobalFree(memory); }
};

/// A block of global memory, freed with its owner unless released to the clipboard or a drop target.
using VGlobalMemory = VScopedHandle<VGlobalMemoryTraits>;

/// A new block of global memory made with \a flags, holding the \a size bytes at \a bytes (at least one byte
/// when \a size is 0); none when the memory could not be had.
VGlobalMemory velto_global_copy(UINT flags, const void* bytes, std::size_t size);

struct VRegKeyTraits {
    using Handle = HKEY;
    static constexpr VHandleKind kind = VHandleKind::RegistryKey;
    static void close(Handle key) { RegCloseKey(key); }
};

/// An open registry key, closed with its owner.
using VScopedRegKey = VScopedHandle<VRegKeyTraits>;

template <class Interface>
struct VComTraits {
    using Handle = Interface*;
    static constexpr VHandleKind kind = VHandleKind::ComReference;
    static void close(Handle object) { object->Release(); }
};

/// One reference to a COM object, released with its owner.
template <class Interface>
using VComPtr = VScopedHandle<VComTraits<Interface>>;

/// A window's context borrowed with GetDC or GetWindowDC, or none when a context is already at hand.
class VScopedWindowDC {
public:
    VScopedWindowDC() = default;
    /// The context of \a window's client area, or of all of it, frame included, when \a wholeWindow.
    explicit VScopedWindowDC(HWND window, bool wholeWindow = false);
    /// The screen's context.
    static VScopedWindowDC screen() { return VScopedWindowDC(nullptr); }
    ~VScopedWindowDC() { give(); }
    VScopedWindowDC(VScopedWindowDC&& other) noexcept
        : m_window(other.m_window)
        , m_dc(std::exchange(other.m_dc, nullptr))
    {}
    VScopedWindowDC& operator=(VScopedWindowDC&& other) noexcept
    {
        if (this != &other) {
            give();
            m_window = other.m_window;
            m_dc = std::exchange(other.m_dc, nullptr);
        }
        return *this;
    }

    HDC get() const { return m_dc; }

private:
    void give()
    {
        if (m_dc)
            ReleaseDC(m_window, m_dc);
    }

    HWND m_window = nullptr;
    HDC m_dc = nullptr;
};

/// A window's paint between BeginPaint and EndPaint.
class VScopedPaint {
public:
    explicit VScopedPaint(HWND window);
    ~VScopedPaint() { EndPaint(m_window, &m_paint); }
    VScopedPaint(const VScopedPaint&) = delete;
    VScopedPaint& operator=(const VScopedPaint&) = delete;

    /// The context to paint with; none when Windows gave none.
    HDC get() const { return m_dc; }
    const RECT& area() const { return m_paint.rcPaint; }

private:
    HWND m_window;
    PAINTSTRUCT m_paint{};
    HDC m_dc;
};

/// A window's input context; none where the system has no input method, which the Imm calls accept.
class VScopedImeContext {
public:
    explicit VScopedImeContext(HWND window);
    ~VScopedImeContext()
    {
        if (m_context)
            ImmReleaseContext(m_window, m_context);
    }
    VScopedImeContext(const VScopedImeContext&) = delete;
    VScopedImeContext& operator=(const VScopedImeContext&) = delete;

    HIMC get() const { return m_context; }

private:
    HWND m_window;
    HIMC m_context;
};

/// Selects an object into a context for the scope and selects the previous one back.
class VScopedSelection {
public:
    VScopedSelection(HDC dc, HGDIOBJ object);
    ~VScopedSelection()
    {
        if (m_old)
            SelectObject(m_dc, m_old);
    }
    VScopedSelection(VScopedSelection&& other) noexcept : m_dc(other.m_dc), m_old(std::exchange(other.m_old, nullptr))
    {}
    VScopedSelection& operator=(VScopedSelection&&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

/// A locked block of global memory, unlocked at the end of the scope.
class VScopedGlobalLock {
public:
    explicit VScopedGlobalLock(HGLOBAL memory);
    ~VScopedGlobalLock()
    {
        if (m_data)
            GlobalUnlock(m_memory);
    }
    VScopedGlobalLock(const VScopedGlobalLock&) = delete;
    VScopedGlobalLock& operator=(const VScopedGlobalLock&) = delete;

    /// The block's bytes; none when it could not be locked.
    void* data() const { return m_data; }
    std::size_t size() const { return m_data ? GlobalSize(m_memory) : 0; }

private:
    HGLOBAL m_memory;
    void* m_data;
};

/// The clipboard, open for the scope when opening succeeded (another program may hold it).
class VScopedClipboard {
public:
    explicit VScopedClipboard(HWND owner);
    ~VScopedClipboard()
    {
        if (m_open)
            CloseClipboard();
    }
    VScopedClipboard(const VScopedClipboard&) = delete;
    VScopedClipboard& operator=(const VScopedClipboard&) = delete;

    bool isOpen() const { return m_open; }

private:
    bool m_open;
};

/// Sets the text and background colours of a context, putting the old ones back.
class VScopedColors {
public:
    VScopedColors(HDC dc, COLORREF text, COLORREF background)
        : m_dc(dc)
        , m_text(SetTextColor(dc, text))
        , m_background(SetBkColor(dc, background))
    {}
    ~VScopedColors()
    {
        SetTextColor(m_dc, m_text);
        SetBkColor(m_dc, m_background);
    }
    VScopedColors(const VScopedColors&) = delete;
    VScopedColors& operator=(const VScopedColors&) = delete;

private:
    HDC m_dc;
    COLORREF m_text;
    COLORREF m_background;
};

/// Sets the text colour of a context for a fill with a monochrome pattern, putting the old one back.
class VScopedTextColor {
public:
    VScopedTextColor(HDC dc, COLORREF text, bool active = true)
        : m_dc(dc)
        , m_active(active)
        , m_text(active ? SetTextColor(dc, text) : 0)
    {}
    ~VScopedTextColor()
    {
        if (m_active)
            SetTextColor(m_dc, m_text);
    }
    VScopedTextColor(const VScopedTextColor&) = delete;
    VScopedTextColor& operator=(const VScopedTextColor&) = delete;

private:
    HDC m_dc;
    bool m_active;
    COLORREF m_text;
};

#endif
