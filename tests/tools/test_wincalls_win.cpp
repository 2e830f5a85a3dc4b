// The wrappers of calls with a wide and an ANSI form, on what the choice of form could lose.

#include <doctest.h>
#include <vtest.h>

#include "../../tools/win/vwincalls_p.h"
#include "../../tools/win/vwinhandle_p.h"

TEST_CASE("a face name cut to the font record's room keeps whole characters, double-byte ones too")
{
    constexpr uint FaceRoom = LF_FACESIZE - 1;
    // A surrogate pair across the wide record's last unit; double-byte characters across the ANSI record's
    // last byte.
    VString paired;
    paired.fill('a', FaceRoom - 1);
    paired += VChar(ushort(0xd83d));
    paired += VChar(ushort(0xde00));
    VString doubleByte;
    for (ushort hiragana = 0x3042; hiragana < 0x3042 + 20; ++hiragana)
        doubleByte += VChar(hiragana);
    const struct {
        int version;
        VString face;
        VString kept;
        bool needsCp932;
    } cases[] = {
        {VWinVersion::NT5, paired, paired.left(FaceRoom - 1), false},
        {VWinVersion::NT5, doubleByte, doubleByte, false},
        {VWinVersion::Windows98, doubleByte, doubleByte.left(FaceRoom / 2), true},
    };
    for (const auto& c : cases) {
        if (c.needsCp932 && GetACP() != 932)
            continue;
        CAPTURE(c.version);
        const vtest::WindowsVersionOverride forced(c.version);
        LOGFONTW logical = {};
        logical.lfHeight = 12;
        const VGdiObject<HFONT> font(VWin::createFont(&logical, c.face));
        LOGFONTW made = {};
        REQUIRE(GetObjectW(font.get(), sizeof made, &made));
        CHECK(velto_win_from_wide_text(made.lfFaceName) == c.kept);
    }
}
