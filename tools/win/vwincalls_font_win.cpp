// The wrappers of the font calls, apart from those of windows and messages that every program makes.

#include "vwincalls_p.h"

#include "vntgdi_p.h"
#include "vwinsystem_p.h"

#include <vcstring.h>

#include <cstddef>
#include <cstring>
#include <cwchar>

namespace {

// The ANSI record's face name, widened; the numbers before it are the same in either form.
void widenLogicalFont(const LOGFONTA& from, LOGFONTW* to)
{
    std::memcpy(to, &from, offsetof(LOGFONTA, lfFaceName));
    MultiByteToWideChar(CP_ACP, 0, from.lfFaceName, -1, to->lfFaceName, LF_FACESIZE);
    to->lfFaceName[LF_FACESIZE - 1] = 0;
}

constexpr bool isHighSurrogate(ushort unit) { return unit >= 0xd800 && unit <= 0xdbff; }

// A character of the ANSI form's metrics in UTF-16; a byte that is no character alone stays as it is.
wchar_t characterOfAnsiByte(BYTE byte)
{
    const char code = char(byte);
    const ushort unit = VWin::characterOfAnsiBytes(&code, 1);
    return wchar_t(unit || !byte ? unit : byte);
}

} // namespace

bool VWin::logicalFont(HGDIOBJ font, LOGFONTW* logical)
{
    if (isNT())
        return GetObjectW(font, sizeof *logical, logical) != 0;
    LOGFONTA ansi = {};
    if (GetObjectA(font, sizeof ansi, &ansi) == 0)
        return false;
    widenLogicalFont(ansi, logical);
    return true;
}

bool VWin::nonClientFonts(NONCLIENTMETRICSW* metrics)
{
    if (isNT()) {
        // Declared for Windows 2000, so without the padded border that Vista added: older systems refuse it.
        metrics->cbSize = sizeof *metrics;
        return SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics->cbSize, metrics, 0);
    }
    NONCLIENTMETRICSA ansi = {};
    ansi.cbSize = sizeof ansi;
    const bool ok = SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, ansi.cbSize, &ansi, 0);
    widenLogicalFont(ansi.lfMenuFont, &metrics->lfMenuFont);
    widenLogicalFont(ansi.lfMessageFont, &metrics->lfMessageFont);
    widenLogicalFont(ansi.lfStatusFont, &metrics->lfStatusFont);
    return ok;
}

HFONT VWin::createFont(LOGFONTW* logical, const VString& face)
{
    constexpr uint FaceNameUnits = LF_FACESIZE - 1;
    if (isNT()) {
        uint n = face.length() < FaceNameUnits ? face.length() : FaceNameUnits;
        // A cut between the halves of a surrogate pair would leave half a character.
        if (n < face.length() && isHighSurrogate(face.at(n - 1).code()))
            --n;
        for (uint i = 0; i < n; ++i)
            logical->lfFaceName[i] = wchar_t(face.at(i).code());
        logical->lfFaceName[n] = 0;
        return CreateFontIndirectW(logical);
    }
    LOGFONTA ansi = {};
    std::memcpy(&ansi, logical, offsetof(LOGFONTA, lfFaceName));
    const VCString spelled = velto_win_to_multibyte(face, -1);
    // The name is cut after its last whole character that fits, never between the bytes of one.
    uint n = 0;
    for (uint i = 0; i < spelled.length();) {
        const uint step = IsDBCSLeadByte(BYTE(spelled.data()[i])) ? 2 : 1;
        if (i + step > FaceNameUnits || i + step > spelled.length())
            break;
        i += step;
        n = i;
    }
    if (n > 0)
        std::memcpy(ansi.lfFaceName, spelled.data(), n);
    return CreateFontIndirectA(&ansi);
}

VString VWin::textFace(HDC dc)
{
    if (isNT()) {
        wchar_t face[LF_FACESIZE + 1] = {};
        GetTextFaceW(dc, LF_FACESIZE, face);
        return VString(reinterpret_cast<const VChar*>(face), uint(wcslen(face)));
    }
    char face[LF_FACESIZE + 1] = {};
    GetTextFaceA(dc, LF_FACESIZE, face);
    return velto_win_from_multibyte(face, -1);
}

bool VWin::textMetrics(HDC dc, TEXTMETRICW* metrics)
{
    if (isNT())
        return GetTextMetricsW(dc, metrics);
    // The ANSI form has the same numbers; only its four characters are bytes. The first and last bound the
    // codes that the ANSI measuring calls take, so they stay bytes; the default and break characters are
    // characters, read in the ANSI code page (a byte that is none alone stays as it is).
    TEXTMETRICA a = {};
    const bool ok = GetTextMetricsA(dc, &a);
    *metrics = TEXTMETRICW{};
    metrics->tmHeight = a.tmHeight;
    metrics->tmAscent = a.tmAscent;
    metrics->tmDescent = a.tmDescent;
    metrics->tmInternalLeading = a.tmInternalLeading;
    metrics->tmExternalLeading = a.tmExternalLeading;
    metrics->tmAveCharWidth = a.tmAveCharWidth;
    metrics->tmMaxCharWidth = a.tmMaxCharWidth;
    metrics->tmWeight = a.tmWeight;
    metrics->tmOverhang = a.tmOverhang;
    metrics->tmDigitizedAspectX = a.tmDigitizedAspectX;
    metrics->tmDigitizedAspectY = a.tmDigitizedAspectY;
    metrics->tmFirstChar = uchar(a.tmFirstChar);
    metrics->tmLastChar = uchar(a.tmLastChar);
    metrics->tmDefaultChar = characterOfAnsiByte(a.tmDefaultChar);
    metrics->tmBreakChar = characterOfAnsiByte(a.tmBreakChar);
    metrics->tmItalic = a.tmItalic;
    metrics->tmUnderlined = a.tmUnderlined;
    metrics->tmStruckOut = a.tmStruckOut;
    metrics->tmPitchAndFamily = a.tmPitchAndFamily;
    metrics->tmCharSet = a.tmCharSet;
    return ok;
}

bool VWin::charABCWidths(HDC dc, UINT first, UINT last, ABC* widths)
{
    constexpr UINT LastAnsiCode = 255;
    return isNT() ? GetCharABCWidthsW(dc, first, last, widths)
                  : GetCharABCWidthsA(dc, first, last < LastAnsiCode ? last : LastAnsiCode, widths);
}

bool VWin::charABCWidths(HDC dc, VChar ch, ABC* widths)
{
    if (isNT())
        return GetCharABCWidthsW(dc, ch.code(), ch.code(), widths);
    // Codes up to 0x7d go as they stand; the others are spelled in the ANSI code page.
    constexpr uint LastPlainCode = 0x7d;
    uint code = ch.code();
    if (code > LastPlainCode) {
        const VCString bytes = velto_win_to_multibyte(VString(&ch, 1), 1);
        if (bytes.length() != 1)
            return false;
        code = uchar(bytes.data()[0]);
    }
    return GetCharABCWidthsA(dc, code, code, widths);
}

DWORD VWin::kerningPairs(HDC dc, DWORD count, KERNINGPAIR* pairs, bool* wide)
{
    // Windows 95 and 98 have only the ANSI call; NT's wide one is looked up when first used.
    *wide = isNT() && velto_gdi_has_wide_kerning_pairs();
    return *wide ? velto_gdi_wide_kerning_pairs(dc, count, pairs) : GetKerningPairsA(dc, count, pairs);
}
