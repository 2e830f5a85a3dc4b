#ifndef VWINOWNER_P_H
#define VWINOWNER_P_H

// The owner that every handle kind shares, and the owners of icons and cursors, which records that must not
// include <windows.h> hold: they need only the handle types the public headers declare. vwinhandle_p.h has
// the rest of the owners.

#include <vwindowdefs.h>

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
    Cursor,
    PaintDC,
    ColorDC,
    Count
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

/// A handle that is either made for us, and given back by its owner, or one of the system's shared objects (a
/// stock font, a cursor of Windows' own), which is used and never given back.
template <class Traits>
class VMadeOrShared {
public:
    using Handle = typename Traits::Handle;

    VMadeOrShared() = default;
    /// Owns \a handle; none, when making it failed, is warned about.
    static VMadeOrShared made(Handle handle)
    {
        VMadeOrShared owner;
        owner.m_made = VScopedHandle<Traits>(handle);
        owner.m_handle = handle;
        return owner;
    }
    /// Uses \a handle without owning it.
    static VMadeOrShared shared(Handle handle)
    {
        VMadeOrShared owner;
        owner.m_handle = handle;
        return owner;
    }
    VMadeOrShared(VMadeOrShared&& other) noexcept
        : m_made(std::move(other.m_made))
        , m_handle(std::exchange(other.m_handle, nullptr))
    {}
    VMadeOrShared& operator=(VMadeOrShared&& other) noexcept
    {
        if (this != &other) {
            m_made = std::move(other.m_made);
            m_handle = std::exchange(other.m_handle, nullptr);
        }
        return *this;
    }

    Handle get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }
    bool isShared() const { return m_handle && !m_made; }

private:
    VScopedHandle<Traits> m_made;
    Handle m_handle = nullptr; // the one in use: m_made's, or the shared one
};

struct VIconTraits {
    using Handle = HICON;
    static constexpr VHandleKind kind = VHandleKind::Icon;
    static void close(Handle icon);
};

/// An icon, or a cursor made from pictures as an icon is, destroyed with its owner.
using VScopedIcon = VScopedHandle<VIconTraits>;

struct VCursorTraits {
    using Handle = HCURSOR;
    static constexpr VHandleKind kind = VHandleKind::Cursor;
    static void close(Handle cursor);
};

/// A cursor of Windows' own, kept as it is, or one made for us and destroyed with its owner.
using VCursorHandle = VMadeOrShared<VCursorTraits>;

#endif
