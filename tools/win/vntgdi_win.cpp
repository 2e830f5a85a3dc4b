#include "vntgdi_p.h"

#include "vwinsystem_p.h"

namespace {

struct NtGdi {
    decltype(&SetGraphicsMode) setGraphicsMode = nullptr;
    decltype(&SetWorldTransform) setWorldTransform = nullptr;
    decltype(&ModifyWorldTransform) modifyWorldTransform = nullptr;
    decltype(&GetCharABCWidthsFloatW) charABCWidthsFloat = nullptr;
    decltype(&MaskBlt) maskBlt = nullptr;
    decltype(&GetKerningPairsW) kerningPairs = nullptr;
};

template <typename Function>
void resolve(HMODULE module, const char* name, Function* function)
{
    // Through the one function type that GCC lets stand for any other.
    *function = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

const NtGdi& ntGdi()
{
    static const NtGdi calls = [] {
        NtGdi found;
        const HMODULE gdi = GetModuleHandleA("gdi32.dll");
        if (!gdi)
            return found;
        resolve(gdi, "SetGraphicsMode", &found.setGraphicsMode);
        resolve(gdi, "SetWorldTransform", &found.setWorldTransform);
        resolve(gdi, "ModifyWorldTransform", &found.modifyWorldTransform);
        resolve(gdi, "GetCharABCWidthsFloatW", &found.charABCWidthsFloat);
        resolve(gdi, "MaskBlt", &found.maskBlt);
        resolve(gdi, "GetKerningPairsW", &found.kerningPairs);
        return found;
    }();
    return calls;
}

bool exportsWorldTransform()
{
    const NtGdi& gdi = ntGdi();
    return gdi.setGraphicsMode && gdi.setWorldTransform && gdi.modifyWorldTransform;
}

} // namespace

// The version decides first: Windows 95 and 98 draw their own way even where gdi32 carries the name.
bool VWin::hasWorldTransform() { return isNT() && exportsWorldTransform(); }

bool VWin::hasMaskBlt() { return isNT() && ntGdi().maskBlt != nullptr; }

bool velto_gdi_set_world_transform(HDC dc, const XFORM* transform)
{
    if (!exportsWorldTransform())
        return false;
    const NtGdi& gdi = ntGdi();
    if (transform) {
        gdi.setGraphicsMode(dc, GM_ADVANCED);
        return gdi.setWorldTransform(dc, transform);
    }
    const bool reset = gdi.modifyWorldTransform(dc, nullptr, MWT_IDENTITY);
    gdi.setGraphicsMode(dc, GM_COMPATIBLE);
    return reset;
}

bool velto_gdi_char_abc_widths_float(HDC dc, UINT first, UINT last, ABCFLOAT* widths)
{
    const NtGdi& gdi = ntGdi();
    return gdi.charABCWidthsFloat && gdi.charABCWidthsFloat(dc, first, last, widths);
}

bool velto_gdi_mask_blt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, HBITMAP mask, int maskX,
                        int maskY, DWORD rop)
{
    const NtGdi& gdi = ntGdi();
    return gdi.maskBlt && gdi.maskBlt(dst, x, y, width, height, src, sx, sy, mask, maskX, maskY, rop);
}

bool velto_gdi_has_wide_kerning_pairs() { return ntGdi().kerningPairs != nullptr; }

DWORD velto_gdi_wide_kerning_pairs(HDC dc, DWORD count, KERNINGPAIR* pairs)
{
    const NtGdi& gdi = ntGdi();
    return gdi.kerningPairs ? gdi.kerningPairs(dc, count, pairs) : 0;
}
