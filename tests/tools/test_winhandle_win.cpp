// The owners of Windows handles: each gives its handle back exactly once, and says which kind of handle it was
// handed when that handle is null.

#include <doctest.h>
#include <vtest.h>

#include "../../tools/win/vwinhandle_p.h"

#include <cstring>

// Each lambda builds one owner around a null handle and captures nothing, so it converts to the
// function pointer in the table below. The table pairs it with the exact warning expected.
TEST_CASE("a handle owner handed a null handle says which kind it was")
{
    const auto nullPen = [] { const VGdiObject<HPEN> owner(nullptr); };
    const auto nullBrush = [] { const VGdiObject<HBRUSH> owner(nullptr); };
    const auto nullBitmap = [] { const VGdiObject<HBITMAP> owner(nullptr); };
    const auto nullRegion = [] { const VGdiObject<HRGN> owner(nullptr); };
    const auto nullFont = [] { const VGdiObject<HFONT> owner(nullptr); };
    const auto nullKey = [] { const VScopedRegKey owner(nullptr); };
    const auto nullLock = [] { const VScopedGlobalLock owner(nullptr); };
    // The pen is a valid stock object, so the context is the only null. The next lambda turns this
    // round, with a real screen context and a null object.
    const auto nullContext = [] { const VScopedSelection owner(nullptr, GetStockObject(BLACK_PEN)); };
    const auto nullObject = [] { const VScopedSelection owner(VScopedWindowDC::screen().get(), nullptr); };
    const auto nullCursor = [] { const VScopedHandle<VCursorTraits> owner(nullptr); };
    const auto nullColors = [] { const VScopedColors owner(nullptr, RGB(0, 0, 0), RGB(255, 255, 255)); };
    const auto nullTextColor = [] { const VScopedTextColor owner(nullptr, RGB(0, 0, 0)); };
    // Making a handle that failed is no "none".
    const auto failedFont = [] { CHECK_FALSE(VFontHandle::made(nullptr)); };
    const auto failedCursor = [] { CHECK_FALSE(VCursorHandle::made(nullptr)); };
    // The warning is about the first null, the bitmap. A null second argument is accepted, as the
    // memory bitmap test below shows.
    const auto failedBitmap = [] { CHECK_FALSE(VMemoryBitmap::make(nullptr, nullptr)); };
    // A window that is gone has nothing to paint with.
    const auto nullPaint = [] {
        const HWND window =
            CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        // The variable keeps its non-null value after this, so what the owner finds missing is the
        // device context to paint with, not the window handle.
        DestroyWindow(window);
        const VScopedPaint owner(window);
    };
    const struct {
        void (*make)();
        const char* text;
    } cases[] = {
        {nullPen, "Windows handle owner: null pen"},
        {nullBrush, "Windows handle owner: null brush"},
        {nullBitmap, "Windows handle owner: null bitmap"},
        {nullRegion, "Windows handle owner: null region"},
        {nullFont, "Windows handle owner: null font"},
        {nullKey, "Windows handle owner: null registry key"},
        {nullLock, "Windows handle owner: null global memory block to lock"},
        {nullContext, "Windows handle owner: null device context to select into"},
        {nullObject, "Windows handle owner: null GDI object to select"},
        {nullCursor, "Windows handle owner: null cursor"},
        {nullColors, "Windows handle owner: null device context to colour"},
        {nullTextColor, "Windows handle owner: null device context to colour"},
        {nullPaint, "Windows handle owner: null device context to paint with"},
        {failedFont, "Windows handle owner: null font"},
        {failedCursor, "Windows handle owner: null cursor"},
        {failedBitmap, "Windows handle owner: null bitmap"},
    };
    for (const auto& c : cases) {
        CAPTURE(c.text);
        // Must be in place before make runs, because the owner warns while it is being built.
        const vtest::ExpectWarning warning(c.text);
        c.make();
    }
    // "None" asked for in so many words is no failure.
    const auto none = VGdiObject<HPEN>::orNone(nullptr);
    CHECK_FALSE(none);
    // The false is all that differs from nullTextColor above: with it, the same null context is
    // accepted.
    const VScopedTextColor unused(nullptr, RGB(0, 0, 0), false);
    CHECK_FALSE(VMemoryBitmap::orNone(nullptr, nullptr));
}

TEST_CASE("a GDI object is deleted once, by whichever owner holds it last, and not at all once released")
{
    // Counts are compared with this starting value, since the process may already hold GDI objects
    // of its own.
    const int before = vtest::liveGdiObjects();
    {
        VGdiObject<HBRUSH> first(CreateSolidBrush(RGB(1, 2, 3)));
        CHECK(vtest::liveGdiObjects() == before + 1);
        VGdiObject<HBRUSH> second(std::move(first));
        CHECK_FALSE(first);
        VGdiObject<HBRUSH> third(CreateSolidBrush(RGB(4, 5, 6)));
        // Two brushes exist just before this. The assignment deletes the one third held and takes
        // over the other, which brings the count back to one above the start.
        third = std::move(second);
        CHECK(vtest::liveGdiObjects() == before + 1);
        CHECK(third);
    }
    CHECK(vtest::liveGdiObjects() == before);

    HBRUSH kept = nullptr;
    {
        VGdiObject<HBRUSH> owner(CreateSolidBrush(RGB(7, 8, 9)));
        // Releasing hands the brush to the caller and leaves the owner empty, so the end of the
        // scope deletes nothing and the DeleteObject below is needed.
        kept = owner.release();
    }
    CHECK(vtest::liveGdiObjects() == before + 1);
    DeleteObject(kept);
    CHECK(vtest::liveGdiObjects() == before);
}

TEST_CASE("a memory bitmap keeps its bitmap selected and gives back both, on reassignment and at its end")
{
    const int before = vtest::liveGdiObjects();
    {
        // The bitmap passed in belongs to the result from here on, and the test keeps no handle to
        // delete.
        VMemoryBitmap first = VMemoryBitmap::make(CreateBitmap(4, 4, 1, 1, nullptr), nullptr);
        REQUIRE(first);
        CHECK(GetCurrentObject(first.dc(), OBJ_BITMAP) == first.bitmap());
        // Stored instead of assuming a number, because a memory bitmap holds a device context
        // besides its bitmap. An equal count later means that exactly as much is held as now.
        const int one = vtest::liveGdiObjects();
        CHECK(one > before);
        VMemoryBitmap second(std::move(first));
        CHECK_FALSE(first);
        // The new pair is made before the old one goes, so the count is back at the earlier value
        // only if the assignment gave up the old bitmap and its context.
        second = VMemoryBitmap::make(CreateBitmap(8, 8, 1, 1, nullptr), nullptr);
        CHECK(vtest::liveGdiObjects() == one);
        // A bitmap should not be deleted while it is selected into a context, so giving back both
        // depends on the order in which they are let go.
        second.reset();
        CHECK_FALSE(second);
        CHECK(vtest::liveGdiObjects() == before);
        // A moved-from owner can be filled again. This one is left to the end of the scope, where
        // the destructor has to clean up.
        first = VMemoryBitmap::make(CreateBitmap(2, 2, 1, 1, nullptr), nullptr);
    }
    CHECK(vtest::liveGdiObjects() == before);
}

TEST_CASE("an object made for us is given back, a shared one is only used")
{
    LOGFONTA request = {};
    request.lfHeight = 12;
    const HFONT font = CreateFontIndirectA(&request);
    REQUIRE(font);
    {
        // The shared owner goes out of scope before the check below, which still finds a font
        // behind the handle.
        const VFontHandle shared = VFontHandle::shared(font);
        CHECK(shared.isShared());
        CHECK(shared.get() == font);
    }
    CHECK(GetObjectType(font) == OBJ_FONT);
    {
        // Ownership passes to the owner here, so the test must not delete the font itself. The
        // move then passes it on, and the deletion happens once, when moved ends.
        VFontHandle made = VFontHandle::made(font);
        CHECK_FALSE(made.isShared());
        VFontHandle moved(std::move(made));
        CHECK_FALSE(made);
        CHECK(GetObjectType(font) == OBJ_FONT);
    }
    // GetObjectType returns 0 for a handle that no longer names an object, so this proves the
    // deletion.
    CHECK(GetObjectType(font) == 0);
}

TEST_CASE("a storage medium is given back with its memory")
{
    const int before = vtest::liveGdiObjects();
    {
        STGMEDIUM filled = {};
        // This field tells Windows which member of the medium is in use and so how to free it. The
        // zeroed rest leaves no separate release object, so the bitmap itself is deleted.
        filled.tymed = TYMED_GDI;
        filled.hBitmap = CreateBitmap(4, 4, 1, 1, nullptr);
        REQUIRE(filled.hBitmap);
        CHECK(vtest::liveGdiObjects() == before + 1);
        const VScopedStgMedium medium(filled);
        CHECK(medium.get().hBitmap == filled.hBitmap);
    }
    CHECK(vtest::liveGdiObjects() == before);
}

TEST_CASE("a selection puts the context's previous object back")
{
    const VScopedMemoryDC dc(nullptr);
    REQUIRE(dc);
    const HGDIOBJ original = GetCurrentObject(dc.get(), OBJ_BRUSH);
    const VGdiObject<HBRUSH> brush(CreateSolidBrush(RGB(10, 20, 30)));
    {
        // The inner scope ends the selection while brush and context both still exist. Deleting
        // the brush while it was selected would go against GDI's rules.
        const VScopedSelection selected(dc.get(), brush.get());
        CHECK(GetCurrentObject(dc.get(), OBJ_BRUSH) == brush.get());
    }
    CHECK(GetCurrentObject(dc.get(), OBJ_BRUSH) == original);
}

TEST_CASE("a copy into global memory holds the bytes, and one zero byte for none")
{
    const char text[] = "clipboard";
    // The size includes the terminating zero, so 10 bytes are copied for the 9 letters.
    const VGlobalMemory copy = velto_global_copy(GMEM_MOVEABLE, text, sizeof text);
    REQUIRE(copy);
    {
        const VScopedGlobalLock lock(copy.get());
        REQUIRE(lock.data());
        // Windows may round a block up, so its size can exceed what was asked for but not fall
        // below it.
        CHECK(lock.size() >= sizeof text);
        CHECK(std::memcmp(lock.data(), text, sizeof text) == 0);
    }
    // A movable block of zero bytes would come from Windows as a discarded one, with no memory to
    // lock. The copy therefore holds at least one byte.
    const VGlobalMemory empty = velto_global_copy(GMEM_MOVEABLE | GMEM_ZEROINIT, nullptr, 0);
    REQUIRE(empty);
    // Declared after the memory, so it is unlocked before the block is freed.
    const VScopedGlobalLock lock(empty.get());
    REQUIRE(lock.data());
    CHECK(lock.size() >= 1);
    CHECK(*static_cast<const char*>(lock.data()) == 0);
}
