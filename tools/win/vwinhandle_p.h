#ifndef VWINHANDLE_P_H
#define VWINHANDLE_P_H

// The owners of every kind of handle the toolkit takes from Windows, and of the context state it changes for a
// moment. Each gives back what it holds when it goes, moves but never copies, and warns when it is handed a
// null handle: that is a failed call nobody checked, and skipping it quietly would hide the failure.
// A caller for whom "none" is a normal answer (a registry key that is not there, a context already at hand)
// checks first and makes no owner. The template the owners share, and the owners of icons and cursors, are in
// vwinowner_p.h, for records that do without <windows.h>.

#include <windows.h>
#include <imm.h>
#include <ole2.h>

#include "vwinowner_p.h"

#include <cstddef>
#include <utility>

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

/// A font made for us, deleted with its owner, or a stock font, kept as it is.
using VFontHandle = VMadeOrShared<VGdiTraits<HFONT>>;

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

/// A bitmap kept selected into a memory context of its own for as long as both live, as a pixmap holds its
/// picture. The context goes first, so that the bitmap is no longer selected when it is deleted.
class VMemoryBitmap {
public:
    VMemoryBitmap() = default;
    /// Owns \a bitmap and selects it into a new memory context compatible with \a dc; none, the bitmap
    /// deleted, when either could not be had, which is warned about.
    static VMemoryBitmap make(HBITMAP bitmap, HDC dc);
    /// make, without the warning, for a caller that reports the failure itself.
    static VMemoryBitmap orNone(HBITMAP bitmap, HDC dc);
    ~VMemoryBitmap() { reset(); }
    VMemoryBitmap(VMemoryBitmap&& other) noexcept = default;
    VMemoryBitmap& operator=(VMemoryBitmap&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_dc = std::move(other.m_dc);
            m_bitmap = std::move(other.m_bitmap);
        }
        return *this;
    }

    HBITMAP bitmap() const { return m_bitmap.get(); }
    HDC dc() const { return m_dc.get(); }
    explicit operator bool() const { return bool(m_dc); }
    /// Deletes the context, then the bitmap.
    void reset()
    {
        m_dc = VCreatedDC();
        m_bitmap = VGdiObject<HBITMAP>();
    }

private:
    VGdiObject<HBITMAP> m_bitmap;
    VCreatedDC m_dc;
};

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

/// A storage medium that a data object filled in, given back with ReleaseStgMedium with its owner.
class VScopedStgMedium {
public:
    explicit VScopedStgMedium(const STGMEDIUM& medium) : m_medium(medium) {}
    ~VScopedStgMedium() { ReleaseStgMedium(&m_medium); }
    VScopedStgMedium(const VScopedStgMedium&) = delete;
    VScopedStgMedium& operator=(const VScopedStgMedium&) = delete;

    const STGMEDIUM& get() const { return m_medium; }

private:
    STGMEDIUM m_medium;
};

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

/// Sets the text colour of a context, and its background colour when that is asked for too, for the scope,
/// putting the old ones back.
class VScopedColors {
public:
    VScopedColors(HDC dc, COLORREF text, COLORREF background) : VScopedColors(dc, Text | Background, text, background)
    {}
    ~VScopedColors()
    {
        if (m_parts & Text)
            SetTextColor(m_dc, m_text);
        if (m_parts & Background)
            SetBkColor(m_dc, m_background);
    }
    VScopedColors(const VScopedColors&) = delete;
    VScopedColors& operator=(const VScopedColors&) = delete;

protected:
    enum Part : unsigned char { Text = 0x1, Background = 0x2 };

    VScopedColors(HDC dc, unsigned parts, COLORREF text, COLORREF background)
        : m_dc(dc)
        , m_parts(parts)
        , m_text(parts & Text ? SetTextColor(dc, text) : 0)
        , m_background(parts & Background ? SetBkColor(dc, background) : 0)
    {
        if (parts && !dc)
            velto_null_handle(VHandleKind::ColorDC);
    }

private:
    HDC m_dc;
    unsigned m_parts;
    COLORREF m_text;
    COLORREF m_background;
};

/// Sets the text colour of a context for a fill with a monochrome pattern, putting the old one back; nothing
/// unless \a active.
class VScopedTextColor : public VScopedColors {
public:
    VScopedTextColor(HDC dc, COLORREF text, bool active = true) : VScopedColors(dc, active ? Text : 0, text, 0) {}
};

#endif
