#ifndef VGDIOBJECT_P_H
#define VGDIOBJECT_P_H

// Scoped owners for the GDI objects the pixmap, bitmap and printer code makes for a moment.

#include <windows.h>

#include <memory>
#include <type_traits>

struct VGdiDeleter {
    void operator()(void* object) const { DeleteObject(static_cast<HGDIOBJ>(object)); }
};

/// A created GDI object (pen, brush, bitmap, region, font), deleted with its owner.
template <class Handle>
using VGdiObject = std::unique_ptr<std::remove_pointer_t<Handle>, VGdiDeleter>;

/// Selects an object into a context for the scope and selects the previous one back.
class VScopedSelection {
public:
    VScopedSelection(HDC dc, HGDIOBJ object) : m_dc(dc), m_old(dc && object ? SelectObject(dc, object) : nullptr) {}
    ~VScopedSelection()
    {
        if (m_old)
            SelectObject(m_dc, m_old);
    }
    VScopedSelection(const VScopedSelection&) = delete;
    VScopedSelection& operator=(const VScopedSelection&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

/// A memory context compatible with \a dc, deleted at the end of the scope.
class VScopedMemoryDC {
public:
    explicit VScopedMemoryDC(HDC dc) : m_dc(CreateCompatibleDC(dc)) {}
    ~VScopedMemoryDC()
    {
        if (m_dc)
            DeleteDC(m_dc);
    }
    VScopedMemoryDC(const VScopedMemoryDC&) = delete;
    VScopedMemoryDC& operator=(const VScopedMemoryDC&) = delete;

    HDC get() const { return m_dc; }

private:
    HDC m_dc;
};

/// A locked global memory block, unlocked at the end of the scope.
class VScopedGlobalLock {
public:
    explicit VScopedGlobalLock(HGLOBAL memory) : m_memory(memory), m_data(memory ? GlobalLock(memory) : nullptr) {}
    ~VScopedGlobalLock()
    {
        if (m_data)
            GlobalUnlock(m_memory);
    }
    VScopedGlobalLock(const VScopedGlobalLock&) = delete;
    VScopedGlobalLock& operator=(const VScopedGlobalLock&) = delete;

    void* data() const { return m_data; }

private:
    HGLOBAL m_memory;
    void* m_data;
};

/// The screen's device context, taken on first use and kept until the platform clean-up.
HDC velto_display_dc();
/// Gives the screen device context back at the platform clean-up; a later velto_display_dc takes a new one.
void velto_release_display_dc();

#endif
