#include <doctest.h>
#include <vapplication.h>
#include <vfont.h>
#include <vfontinfo.h>
#include <vfontmetrics.h>

#include "font/vplatformfont_p.h"
#include "vtest.h"

#include <windows.h>

#include <string>

namespace {

// The font cache exists while the platform is up, as under an application.
struct FontSystem {
    FontSystem() { velto_font_init(); }
    ~FontSystem() { velto_font_cleanup(); }
};

LOGFONTW logFontOf(const VFont& font)
{
    LOGFONTW lf = {};
    GetObjectW(font.handle(), sizeof(lf), &lf);
    return lf;
}

std::u16string faceOf(const LOGFONTW& lf) { return std::u16string(reinterpret_cast<const char16_t*>(lf.lfFaceName)); }

int screenDpiY()
{
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

// The extent GDI itself gives for text in a font.
// The face name GDI reports for a font.
VString gdiFace(const VFont& font)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font.handle());
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    SelectObject(dc, old);
    DeleteDC(dc);
    return VString(reinterpret_cast<const VChar*>(face), uint(wcslen(face)));
}

SIZE gdiExtent(const VFont& font, const wchar_t* text)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font.handle());
    SIZE size = {};
    GetTextExtentPoint32W(dc, text, int(wcslen(text)), &size);
    SelectObject(dc, old);
    DeleteDC(dc);
    return size;
}

} // namespace

TEST_CASE("font requests keep their sizes and weights in range")
{
    CHECK(VFont("Arial", 0).pointSize() == 1);
    VFont f("Arial", 12);
    {
        const vtest::ExpectWarning warning("VFont::setPointSize: Point size <= 0 (-3)");
        f.setPointSize(-3);
    }
    CHECK(f.pointSize() == 12);
    f.setPointSizeReal(10.26f);
    CHECK(f.pointSize() == 10);
    CHECK(f.pointSizeReal() == doctest::Approx(10.3));
    {
        const vtest::ExpectWarning warning("VFont::setPointSize: Point size <= 0 (0.000000)");
        f.setPointSizeReal(0);
    }
    {
        const vtest::ExpectWarning warning("VFont::setWeight: Value out of range (100)");
        f.setWeight(100);
    }
    f.setWeight(99);
    CHECK(f.weight() == 99);

    // Tenths of a point live in 16 bits: large sizes stop at 3276.7 points rather than wrap.
    CHECK(VFont("Arial", 4000).pointSize() == 3276);
    f.setPointSize(3277);
    CHECK(f.pointSize() == 3276);
    CHECK(f.pointSize() > 0);
    f.setPointSizeReal(1e9f);
    CHECK(f.pointSizeReal() == doctest::Approx(3276.7));
}

TEST_CASE("fonts are equal when their keys are, and copies change alone")
{
    VFont a("Helvetica", 10);
    VFont b("helvetica", 10);
    CHECK(a == b);
    CHECK(a.key() == b.key());
    b.setItalic(true);
    CHECK(a != b);
    CHECK_FALSE(a.italic());

    // A hint the user never set keys as "any style", whatever the field holds.
    VFont hinted("Arial", 10);
    hinted.setStyleHint(VFont::AnyStyle);
    CHECK(hinted != VFont("Arial", 10));
    hinted.setStyleHint(VFont::Times);
    CHECK(hinted.styleHint() == VFont::Times);

    VFont raw("ANSI_FIXED");
    raw.setRawMode(true);
    CHECK(raw.key() == VString("ansi_fixed"));

    const VFont copy = a;
    a.setFamily("Courier");
    CHECK(copy.family() == VString("Helvetica"));
    CHECK(a.family() == VString("Courier"));
}

TEST_CASE("a default font shares the application font")
{
    VFont font;
    CHECK(font == VApplication::font());
    CHECK(font.family() == VApplication::font().family());
    CHECK(font.pointSize() == VApplication::font().pointSize());
}

TEST_CASE("three families have substitutes, found in any case")
{
    CHECK(VFont::substitute("HELVETICA") == VString("Arial"));
    CHECK(VFont::substitute("times") == VString("Times New Roman"));
    CHECK(VFont::substitute("Courier") == VString("Courier New"));
    CHECK(VFont::substitute("Verdana") == VString("Verdana"));
}

TEST_CASE("a request becomes a logical font of the screen's resolution")
{
    const FontSystem fonts;
    const int dpi = screenDpiY();
    struct Case {
        int points;
        int weight;
        int lfWeight;
    };
    const Case cases[] = {{12, 50, 0}, {10, 75, 681}, {8, 0, 0}, {9, 99, 900}};
    for (const Case& c : cases) {
        CAPTURE(c.points);
        const LOGFONTW lf = logFontOf(VFont("Arial", c.points, c.weight));
        CHECK(lf.lfHeight == -int(float(dpi) * float(c.points * 10) * (1.0f / 720.0f) + 0.5f));
        CHECK(lf.lfWeight == c.lfWeight);
    }
    if (dpi == 96) {
        CHECK(logFontOf(VFont("Arial", 12)).lfHeight == -16);
        CHECK(logFontOf(VFont("Arial", 10)).lfHeight == -13);
        CHECK(logFontOf(VFont("Arial", 8)).lfHeight == -11);
    }

    VFont styled("helvetica", 10);
    styled.setUnderline(true);
    styled.setStrikeOut(true);
    styled.setItalic(true);
    styled.setCharSet(VFont::Latin2);
    const LOGFONTW lf = logFontOf(styled);
    CHECK(faceOf(lf) == u"Arial");
    CHECK(lf.lfUnderline);
    CHECK(lf.lfStrikeOut);
    CHECK(lf.lfItalic);
    CHECK(lf.lfCharSet == EASTEUROPE_CHARSET);

    const VFont longName(VString("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN"), 10);
    CHECK(faceOf(logFontOf(longName)) == u"abcdefghijklmnopqrstuvwxyzABCDE");

    // The info names the face Windows chose.
    const VFontInfo info(VFont("helvetica", 10));
    CHECK_FALSE(info.family().isEmpty());
    CHECK(info.family() == gdiFace(VFont("Arial", 10)));
    CHECK(info.exactMatch());
    CHECK(info.pointSize() == 10);
}

TEST_CASE("raw fonts name stock objects, which are never deleted")
{
    // On NT every font record holds a screen context of its own. Windows keeps the contexts given back in a pool
    // that grows to the most ever held at once and lives as long as the process, so a first round fills it and
    // the count covers a second one alone.
    const auto round = [] {
        const FontSystem fonts;
        struct Case {
            const char* name;
            int stock;
        };
        // A name that names nothing gives the system font on NT, the GUI font on Windows 95 and 98.
        const int version = VApplication::windowsVersion();
        const int fallback = version == 2 || version == 3 ? DEFAULT_GUI_FONT : SYSTEM_FONT;
        const Case cases[] = {{"ANSI_FIXED", ANSI_FIXED_FONT},
                              {"system", SYSTEM_FONT},
                              {"#17", DEFAULT_GUI_FONT},
                              {"oem_fixed", OEM_FIXED_FONT},
                              {"default", fallback},
                              {"#x", fallback},
                              {"nonsense", fallback},
                              // A stock object that is missing, or no font, is the system font everywhere.
                              {"#0", SYSTEM_FONT},
                              {"#99", SYSTEM_FONT}};
        for (const Case& c : cases) {
            CAPTURE(c.name);
            VFont raw(c.name);
            raw.setRawMode(true);
            CHECK(raw.handle() == GetStockObject(c.stock));
            // A stock object that is no font (0 is the white brush) is no font for a raw name either.
            CHECK(GetObjectType(raw.handle()) == OBJ_FONT);
        }
        CHECK(VFont("Arial", 11).handle() != nullptr);
    };
    round();
    const int before = vtest::liveGdiObjects();
    round();
    CHECK(GetObjectType(GetStockObject(ANSI_FIXED_FONT)) == OBJ_FONT);
    CHECK(vtest::liveGdiObjects() == before);
}

TEST_CASE("fonts have no handle and no metrics outside the font system's life")
{
    VFont early("Arial", 10);
    CHECK(early.handle() == nullptr);
    CHECK(VFontMetrics(early).height() == 0);
    VFont kept("Arial", 10);
    VFontMetrics* metrics = nullptr;
    {
        const FontSystem fonts;
        CHECK(early.handle() != nullptr);
        metrics = new VFontMetrics(kept);
        CHECK(metrics->height() > 0);
    }
    CHECK(early.handle() == nullptr);
    CHECK(kept.handle() == nullptr);
    CHECK(metrics->height() == 0);
    CHECK(metrics->width("abc") == 0);
    CHECK(VFontInfo(kept).family().isNull());
    delete metrics;
    {
        // A new font system makes records of its own; the old pointers are not followed.
        const FontSystem fonts;
        CHECK(kept.handle() != nullptr);
    }
}

TEST_CASE("metrics come from the installed font")
{
    const FontSystem fonts;
    const VFont font("Arial", 12);
    const VFontMetrics fm(font);
    TEXTMETRICW tm = {};
    {
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, font.handle());
        GetTextMetricsW(dc, &tm);
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    CHECK(fm.ascent() == tm.tmAscent);
    CHECK(fm.descent() == tm.tmDescent);
    CHECK(fm.height() == tm.tmHeight);
    CHECK(fm.height() == fm.ascent() + fm.descent());
    CHECK(fm.lineSpacing() == fm.height() + fm.leading());
    CHECK(fm.maxWidth() == tm.tmMaxCharWidth);

    const VString text("Velto draws");
    CHECK(fm.width(text) == gdiExtent(font, L"Velto draws").cx);
    CHECK(fm.width(text, 5) == gdiExtent(font, L"Velto").cx);
    CHECK(fm.width(text, 500) == fm.width(text));
    CHECK(fm.width(text, 0) == 0);
    CHECK(fm.width('V') == fm.width(VChar('V')));

    CHECK(fm.boundingRect(VString()).left() == 0);
    CHECK(fm.boundingRect(VString()).right() == -1);
    const VRect one = fm.boundingRect(VChar('f'));
    CHECK(one.left() == fm.leftBearing('f'));
    CHECK(one.right() == fm.width('f') - fm.rightBearing('f') - 1);
    CHECK(one.top() == -fm.ascent());
    CHECK(one.bottom() == fm.descent() - 1);
    CHECK(fm.boundingRect(text, 900) == fm.boundingRect(text));
    CHECK(fm.minLeftBearing() <= fm.leftBearing('f'));
    CHECK(fm.minRightBearing() <= fm.rightBearing('f'));
    CHECK(fm.lineWidth() == 1);
    CHECK(fm.underlinePos() == 1);

    const VFontMetrics copy = fm;
    CHECK(copy.width(text) == fm.width(text));
}

TEST_CASE("the font cache keeps 120 Windows fonts and reloads a dropped one under its record")
{
    // Wine keeps the screen contexts it made for 120 fonts at once for reuse: rounds after the first are level.
    int before = 0;
    for (int round = 0; round < 2; ++round) {
        if (round == 1)
            before = vtest::liveGdiObjects();
        const FontSystem fonts;
        const VFont first("Arial", 1);
        const HFONT firstHandle = first.handle();
        CHECK(firstHandle != nullptr);
        const VFontMetrics fm(first);
        for (int size = 2; size <= 121; ++size)
            VFont("Arial", size).handle();
        CHECK(velto_font_loaded_count() == 120);
        CHECK(GetObjectType(firstHandle) == 0);
        // The metrics hold the record, which loads its font again.
        CHECK(fm.height() > 0);
        CHECK(velto_font_loaded_count() == 120);
        CHECK(GetObjectType(first.handle()) == OBJ_FONT);
    }
    CHECK(vtest::liveGdiObjects() == before);
}

TEST_CASE("the Windows 95 font path measures like the NT one")
{
    int ntHeight = 0;
    int ntWidth = 0;
    int ntBearings[2] = {};
    {
        const FontSystem fonts;
        const VFontMetrics fm(VFont("Arial", 14));
        ntHeight = fm.height();
        ntWidth = fm.width("Measured");
        ntBearings[0] = fm.rightBearing(VChar(0xe9));
        ntBearings[1] = fm.minLeftBearing();
    }
    const vtest::WindowsVersionOverride windows95(2);
    const int before = vtest::liveGdiObjects();
    {
        const FontSystem fonts;
        const VFont font("Arial", 14);
        const VFontMetrics fm(font);
        CHECK(fm.height() == ntHeight);
        CHECK(fm.width("Measured") == ntWidth);
        CHECK(VFontMetrics(VFont("Arial", 20)).height() > ntHeight);
        CHECK(fm.height() == ntHeight);
        CHECK(VFontInfo(VFont("helvetica", 14)).family() == gdiFace(VFont("Arial", 14)));
        CHECK(fm.leftBearing('f') == VFontMetrics(font).leftBearing('f'));
        // Characters past 0x7D go to the ANSI call in the system code page.
        CHECK(fm.rightBearing(VChar(0xe9)) == ntBearings[0]);
        // The ANSI range of characters is the code page's, so the minimum can only be less negative.
        CHECK(fm.minLeftBearing() >= ntBearings[1]);
        VFont raw("default");
        raw.setRawMode(true);
        CHECK(raw.handle() == GetStockObject(DEFAULT_GUI_FONT));
    }
    CHECK(vtest::liveGdiObjects() == before);
}

TEST_CASE("text laid out by flags is measured without drawing")
{
    const FontSystem fonts;
    const VFontMetrics fm(VFont("Arial", 12));
    const VString text("one two");
    const VSize line = fm.size(0, text);
    CHECK(line.width() == fm.width(text));
    CHECK(line.height() == fm.height());
    const VSize two = fm.size(0, "one\ntwo");
    CHECK(two.height() > line.height());
    CHECK(fm.size(0, text, 3).width() == fm.width("one"));
    CHECK(fm.size(0, text, 300) == line);
    // Word breaking in a rectangle narrower than the text gives more lines.
    const VRect broken = fm.boundingRect(0, 0, fm.width("one") + 2, 100, WordBreak, text);
    CHECK(broken.height() > line.height());
    CHECK(broken.width() < line.width());
}

TEST_CASE("a request is made from a Windows logical font")
{
    const FontSystem fonts;
    LOGFONTW lf = {};
    lf.lfHeight = -16;
    lf.lfWeight = FW_BOLD;
    lf.lfItalic = TRUE;
    wcscpy(lf.lfFaceName, L"Tahoma");
    const VFont fromPixels = velto_font_from_logfont(lf, true);
    CHECK(fromPixels.family() == VString("Tahoma"));
    CHECK(fromPixels.pointSizeReal() == doctest::Approx(16.0 * 72 / screenDpiY()).epsilon(0.01));
    CHECK(fromPixels.weight() == 70);
    CHECK(fromPixels.italic());
    lf.lfWeight = FW_DONTCARE;
    const VFont fromPoints = velto_font_from_logfont(lf, false);
    CHECK(fromPoints.pointSize() == 16);
    CHECK(fromPoints.weight() == VFont::Normal);
}
