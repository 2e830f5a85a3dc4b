// The owners of Windows handles: each gives its handle back exactly once, and says which kind of handle it was
// handed when that handle is null.

#include <doctest.h>
#include <vtest.h>

#include "../../tools/win/vwinhandle_p.h"

#include <cstring>

TEST_CASE("a handle owner handed a null handle says which kind it was")
{
    const auto nullPen = [] { const VGdiObject<HPEN> owner(nullptr); };
    const auto nullBrush = [] { const VGdiObject<HBRUSH> owner(nullptr); };
    const auto nullBitmap = [] { const VGdiObject<HBITMAP> owner(nullptr); };
    const auto nullRegion = [] { const VGdiObject<HRGN> owner(nullptr); };
    const auto nullFont = [] { const VGdiObject<HFONT> owner(nullptr); };
    const auto nullKey = [] { const VScopedRegKey owner(nullptr); };
    const auto nullLock = [] { const VScopedGlobalLock owner(nullptr); };
    const auto nullContext = [] { const VScopedSelection owner(nullptr, GetStockObject(BLACK_PEN)); };
    const auto nullObject = [] { const VScopedSelection owner(VScopedWindowDC::screen().get(), nullptr); };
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
    };
    for (const auto& c : cases) {
        CAPTURE(c.text);
        const vtest::ExpectWarning warning(c.text);
        c.make();
    }
    // "None" asked for in so many words is no failure.
    const auto none = VGdiObject<HPEN>::orNone(nullptr);
    CHECK_FALSE(none);
}

TEST_CASE("a GDI object is deleted once, by whichever owner holds it last, and not at all once released")
{
    const int before = vtest::liveGdiObjects();
    {
        VGdiObject<HBRUSH> first(CreateSolidBrush(RGB(1, 2, 3)));
        CHECK(vtest::liveGdiObjects() == before + 1);
        VGdiObject<HBRUSH> second(std::move(first));
        CHECK_FALSE(first);
        VGdiObject<HBRUSH> third(CreateSolidBrush(RGB(4, 5, 6)));
        third = std::move(second);
        CHECK(vtest::liveGdiObjects() == before + 1);
        CHECK(third);
    }
    CHECK(vtest::liveGdiObjects() == before);

    HBRUSH kept = nullptr;
    {
        VGdiObject<HBRUSH> owner(CreateSolidBrush(RGB(7, 8, 9)));
        kept = owner.release();
    }
    CHECK(vtest::liveGdiObjects() == before + 1);
    DeleteObject(kept);
    CHECK(vtest::liveGdiObjects() == before);
}

TEST_CASE("a selection puts the context's previous object back")
{
    const VScopedMemoryDC dc(nullptr);
    REQUIRE(dc);
    const HGDIOBJ original = GetCurrentObject(dc.get(), OBJ_BRUSH);
    const VGdiObject<HBRUSH> brush(CreateSolidBrush(RGB(10, 20, 30)));
    {
        const VScopedSelection selected(dc.get(), brush.get());
        CHECK(GetCurrentObject(dc.get(), OBJ_BRUSH) == brush.get());
    }
    CHECK(GetCurrentObject(dc.get(), OBJ_BRUSH) == original);
}

TEST_CASE("a copy into global memory holds the bytes, and one zero byte for none")
{
    const char text[] = "clipboard";
    const VGlobalMemory copy = velto_global_copy(GMEM_MOVEABLE, text, sizeof text);
    REQUIRE(copy);
    {
        const VScopedGlobalLock lock(copy.get());
        REQUIRE(lock.data());
        CHECK(lock.size() >= sizeof text);
        CHECK(std::memcmp(lock.data(), text, sizeof text) == 0);
    }
    const VGlobalMemory empty = velto_global_copy(GMEM_MOVEABLE | GMEM_ZEROINIT, nullptr, 0);
    REQUIRE(empty);
    const VScopedGlobalLock lock(empty.get());
    REQUIRE(lock.data());
    CHECK(lock.size() >= 1);
    CHECK(*static_cast<const char*>(lock.data()) == 0);
}
