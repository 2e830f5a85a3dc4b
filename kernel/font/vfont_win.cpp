/*
 * Turns font requests into Windows fonts and keeps them for reuse. A load looks up the request's
 * key in the cache, then in the dictionary, and makes a new record only when both fail. The
 * dictionary keeps records until clean-up, while the cache merely limits how many hold Windows
 * objects; a record that lost its font gets a new one when next needed. Measuring uses a context
 * per record where the system can spare them and one shared context otherwise. Set-up must come
 * before any load, and each set-up starts a new generation that tells live record pointers from
 * old ones.
 */
#include "vplatformfont_p.h"

#include "../paint/vpainter_p.h"

#include <vcache.h>
#include <vdict.h>

#include "../../tools/win/vwincalls_p.h"
#include "../../tools/win/vwinhandle_p.h"
#include "../../tools/win/vwinsystem_p.h"

#include <vcstring.h>

#include <cstddef>
#include <cstring>
#include <cwchar>

namespace {

// Records are entered at a cost of 1 each, so this limit is in effect a number of fonts.
constexpr int FontCacheCost = 120;
constexpr uint FontBuckets = 29;

// The one context that measures every font on Windows 95 and 98; on NT each font has a context of its own.
VCreatedDC sharedDC;
// The font now selected into sharedDC, or null for the system font. It must be kept in step with
// each SelectObject() on that context, or a later measurement would use the wrong font.
HFONT sharedDCFont = nullptr;
HFONT stockSystemFont = nullptr;
// What VFont::handle() returned last, so that asking for the same font repeatedly skips the cache.
// It is cleared when that font is released, because Windows may give the same handle value to
// another font.
HFONT lastHandle = nullptr;

HFONT systemFont()
{
    if (!stockSystemFont)
        stockSystemFont = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    return stockSystemFont;
}

// Gives up \a record's font. A painter may still have it selected, and Windows does not delete a selected font.
void dropFont(VPlatformFont* record)
{
    if (record->font && !record->font.isShared())
        velto_painter_font_deleting(record->font.get());
    record->font = VFontHandle();
}

// Frees the Windows objects of a record but not the record. A record that has none is left alone,
// so clean-up may come here again for one the cache has already dropped.
void releaseGdiObjects(VPlatformFont* record)
{
    // Copied now, because dropFont() empties the record and the value is still compared with
    // lastHandle at the end.
    const HFONT handle = record->font.get();
    if (VWin::hasDeviceContextsToSpare()) {
        if (!record->dc.get())
            return;
        // The system font takes the place of the record's font in the context first, since a font
        // still selected there could not be deleted.
        SelectObject(record->dc.get(), systemFont());
        dropFont(record);
        record->dc = VScopedWindowDC();
    } else {
        if (!handle)
            return;
        if (handle == sharedDCFont) {
            if (!sharedDC)
                velto_assert_failed("shared_dc != 0", __FILE__, __LINE__);
            SelectObject(sharedDC.get(), systemFont());
            sharedDCFont = nullptr;
        }
        dropFont(record);
    }
    if (handle == lastHandle)
        lastHandle = nullptr;
}

// The cache holds records it does not own: dropping one releases its Windows objects only.
class FontCache : public VCache<VPlatformFont> {
public:
    FontCache() : VCache<VPlatformFont>(FontCacheCost, FontBuckets, true) {}
    ~FontCache() override { clear(); }

protected:
    void deleteItem(Item item) override { releaseGdiObjects(static_cast<VPlatformFont*>(item)); }
};

// The dictionary owns every record ever made; it deletes them only when the font system goes.
class FontDict : public VDict<VPlatformFont> {
public:
    FontDict() : VDict<VPlatformFont>(FontBuckets, true) {}
    // The base's destructor would no longer reach deleteItem below.
    ~FontDict() override { clear(); }

protected:
    void deleteItem(Item item) override
    {
        auto* record = static_cast<VPlatformFont*>(item);
        // Removal deletes a record only with auto-delete on, which velto_font_cleanup() sees to
        // just before it deletes the dictionary.
        if (m_autoDelete && record) {
            releaseGdiObjects(record);
            delete record;
        }
    }
};

FontCache* fontCache = nullptr;
// The first set-up raises this to 1, so the 0 in a font never loaded matches no live generation.
int generation = 0;
FontDict* fontDict = nullptr;

// Finds the stock object for a raw-mode family name, ignoring case. A number after "#" is passed
// on unchecked; createHandle() tests whether it names a font.
int stockObjectFor(const VString& name)
{
    const int fallback = VWin::hasDefaultGuiFont() ? DEFAULT_GUI_FONT : SYSTEM_FONT;
    const VString lower = name.lower();
    struct Stock {
        const char* name;
        int object;
    };
    static constexpr Stock Stocks[] = {
        {"system", SYSTEM_FONT},     {"system_fixed", SYSTEM_FIXED_FONT},     {"ansi_fixed", ANSI_FIXED_FONT},
        {"ansi_var", ANSI_VAR_FONT}, {"device_default", DEVICE_DEFAULT_FONT}, {"oem_fixed", OEM_FIXED_FONT},
    };
    if (lower == "default")
        return fallback;
    for (const Stock& s : Stocks) {
        if (lower == s.name)
            return s.object;
    }
    // "#13" names stock object 13; a number sign followed by anything else is the default.
    if (lower.length() > 1 && lower.at(0) == VChar('#')) {
        bool ok = false;
        const int number = lower.mid(1).toInt(&ok);
        return ok ? number : fallback;
    }
    return fallback;
}

// Gives GDI a family to choose from when it has no face of the requested name.
int pitchAndFamily(int hint)
{
    switch (hint) {
    case VFont::Helvetica:
        return FF_SWISS;
    case VFont::Times:
        return FF_ROMAN;
    case VFont::Courier:
    case VFont::System:
        return FF_MODERN;
    case VFont::OldEnglish:
        return FF_DECORATIVE;
    default:
        return FF_DONTCARE;
    }
}

int windowsCharSet(int charSet)
{
    switch (charSet) {
    case VFont::Latin2:
        return EASTEUROPE_CHARSET;
    case VFont::ISO_8859_7:
        return GREEK_CHARSET;
    case VFont::ISO_8859_9:
        return TURKISH_CHARSET;
    default:
        return DEFAULT_CHARSET;
    }
}

HFONT createHandle(const VFontDef& req, bool* stock, HDC dc, bool screenResolution);

// Gives a record without a font its Windows font and text metrics, and enters it in the cache. The
// record's own context, if it gets one, must exist first, because createHandle() reads the
// resolution from it.
void createGdiFont(VPlatformFont* record)
{
    if (VWin::hasDeviceContextsToSpare())
        record->dc = VScopedWindowDC::screen();
    bool stock = false;
    const HFONT handle = createHandle(record->request, &stock, record->dc.get(), false);
    // A stock font belongs to Windows, so it is held as shared and dropFont() does not announce
    // its end to painters.
    record->font = stock ? VFontHandle::shared(handle) : VFontHandle::made(handle);
    if (record->dc.get())
        SelectObject(record->dc.get(), handle);
    const HDC dc = velto_font_measuring_dc(record);
    VWin::textMetrics(dc, &record->tm);
    fontCache->insert(record->key, record, 1, 0);
    // True only the first time. When a dropped font is made again, the definition stays, and with
    // it any minimum bearings already computed.
    if (record->actual.dirty) {
        record->lineWidth = 1;
        record->actual = record->request;
        record->actual.minLeftBearing = VFontDef::NotComputed;
        record->actual.minRightBearing = VFontDef::NotComputed;
        // The face GDI really chose replaces the name asked for, so font info reports the font
        // obtained.
        record->actual.family = VWin::textFace(dc);
        // The copied request may have brought its dirty mark along; clearing it keeps this block
        // from running again.
        record->actual.dirty = false;
    }
}

} // namespace

void velto_font_init()
{
    if (fontCache)
        return;
    ++generation;
    sharedDC = VScopedMemoryDC(VScopedWindowDC::screen().get());
    sharedDCFont = nullptr;
    fontCache = new FontCache;
    V_CHECK_PTR(fontCache);
    fontDict = new FontDict;
    V_CHECK_PTR(fontDict);
}

void velto_font_cleanup()
{
    // The cache goes first, because it releases the Windows objects of records that the dictionary
    // still owns. The shared context goes last, once no font of ours is selected into it.
    delete fontCache;
    fontCache = nullptr;
    if (fontDict) {
        fontDict->setAutoDelete(true);
        delete fontDict;
        fontDict = nullptr;
    }
    if (!(sharedDCFont == nullptr))
        velto_assert_failed("shared_dc_font == 0", __FILE__, __LINE__);
    sharedDC = VCreatedDC();
    lastHandle = nullptr;
}

// Leaves the font untouched when there is no font system. Otherwise the record is stored in the
// shared data together with its generation.
void velto_font_load(const VFont& font)
{
    if (!fontCache)
        return;
    VFontAccess::Data* d = VFontAccess::data(font);
    const VString key = font.key();
    VPlatformFont* record = fontCache->find(key, true);
    if (!record)
        record = fontDict->find(key);
    if (!record) {
        record = new VPlatformFont;
        V_CHECK_PTR(record);
        record->key = key;
        record->request = d->req;
        fontDict->insert(key, record);
    }
    d->fin = record;
    d->finGeneration = generation;
    // Holds for a new record and for one whose font the cache has dropped.
    if (!record->font)
        createGdiFont(record);
    d->exactMatch = true;
    d->req.dirty = false;
}

// For callers that hold a record but no VFont. Returns false when there is no font system or no
// record.
bool velto_font_reload(VPlatformFont* record)
{
    if (!fontCache || !record)
        return false;
    if (!record->font)
        createGdiFont(record);
    return true;
}

HFONT VFont::handle() const
{
    // Before the font system exists or after it is gone a record may be missing or freed: no handle.
    if (!fontCache)
        return nullptr;
    VPlatformFont* record = this->record();
    if (d->req.dirty || !record || !record->font) {
        load();
        record = this->record();
    } else if (record->font.get() != lastHandle) {
        // Done for its effect on the cache, not for its result.
        fontCache->find(record->key, true);
    }
    if (!record)
        return nullptr;
    lastHandle = record->font.get();
    return lastHandle;
}

int velto_font_generation() { return generation; }

// Compares only the pointer and the generation and never reads the record, which may already be
// freed.
bool velto_font_record_alive(const VPlatformFont* record, int recordGeneration)
{
    return record && fontCache && recordGeneration == generation;
}

const VFontDef* velto_font_record_definition(const VPlatformFont* record) { return record ? &record->actual : nullptr; }

// The shared context holds this record's font only until another record is measured, so callers
// must use it at once and not keep it.
HDC velto_font_measuring_dc(VPlatformFont* record)
{
    if (VWin::hasDeviceContextsToSpare())
        return record->dc.get();
    if (!(sharedDC && record->font))
        velto_assert_failed("shared_dc != 0 && hfont != 0", __FILE__, __LINE__);
    if (record->font.get() != sharedDCFont) {
        SelectObject(sharedDC.get(), record->font.get());
        sharedDCFont = record->font.get();
    }
    return sharedDC.get();
}

HFONT velto_font_create_handle(const VFont& font, bool* stock, HDC dc, bool screenResolution)
{
    return createHandle(VFontAccess::data(font)->req, stock, dc, screenResolution);
}

namespace {

HFONT createHandle(const VFontDef& req, bool* stock, HDC dc, bool screenResolution)
{
    const VString family = VFont::substitute(req.family);
    if (req.rawMode) {
        *stock = true;
        // A number may name a stock pen or brush: that is no more a font than a number that names nothing.
        HGDIOBJ handle = GetStockObject(stockObjectFor(family));
        return handle && GetObjectType(handle) == OBJ_FONT ? static_cast<HFONT>(handle) : systemFont();
    }
    // Without a context, or when the screen's resolution is asked for, the shared context supplies
    // the dots per inch.
    const int resolution = GetDeviceCaps(!dc || screenResolution ? sharedDC.get() : dc, LOGPIXELSY);
    LOGFONTW lf = {};
    // An inch has 72 points, or 720 tenths: 12 points at 96 dpi give 96 * 120 / 720 = 16, stored
    // as -16. The minus sign makes GDI match the character height, without internal leading.
    lf.lfHeight = -int(float(resolution) * float(req.pointSize) * (1.0f / 720.0f) + 0.5f);
    // Stretches 0..99 to 0..900, so 75 becomes 681. Normal leaves the choice to GDI.
    lf.lfWeight = req.weight == VFont::Normal ? FW_DONTCARE : req.weight * 900 / 99;
    lf.lfItalic = req.italic;
    lf.lfUnderline = req.underline;
    lf.lfStrikeOut = req.strikeOut;
    lf.lfCharSet = BYTE(windowsCharSet(req.charSet));
    lf.lfPitchAndFamily = BYTE(pitchAndFamily(req.styleHint));
    // If this fails, a stock font is returned instead and reported as stock, since it is not the
    // caller's to delete.
    const HFONT handle = VWin::createFont(&lf, family);
    *stock = handle == nullptr;
    return handle ? handle : static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
}

} // namespace

// Loads the font if needed. The result points into the record, and is null when there is no font
// system.
const TEXTMETRICW* velto_font_text_metrics(const VFont& font)
{
    VFontAccess::Data* d = VFontAccess::data(font);
    VPlatformFont* record = VFontAccess::record(font);
    if (d->req.dirty || !record || !record->font) {
        velto_font_load(font);
        record = VFontAccess::record(font);
    }
    return record && record->font ? &record->tm : nullptr;
}

// Builds a request from a Windows description. The face name is read up to LF_FACESIZE at most, as
// it may lack a terminator. An unspecified weight stays Normal, and a height of 0 is refused by
// the size setters with a warning, which leaves 12 points.
VFont velto_font_from_logfont(const LOGFONTW& lf, bool pointsFromHeight)
{
    VFont font(VString(reinterpret_cast<const VChar*>(lf.lfFaceName), uint(wcsnlen(lf.lfFaceName, LF_FACESIZE))), 12,
               VFont::Normal, false);
    if (lf.lfItalic)
        font.setItalic(true);
    if (lf.lfWeight != FW_DONTCARE)
        font.setWeight(int(lf.lfWeight / 10));
    const int h = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
    if (pointsFromHeight) {
        if (!sharedDC)
            velto_assert_failed("shared_dc", __FILE__, __LINE__);
        const int dpi = sharedDC ? GetDeviceCaps(sharedDC.get(), LOGPIXELSY) : 96;
        // Reverses the conversion in createHandle(): 16 pixels at 96 dpi give 12 points.
        font.setPointSizeReal(float(h) * 72.0f / float(dpi));
    } else {
        font.setPointSize(h);
    }
    return font;
}

// Counts the fonts in the cache, not the records in the dictionary.
int velto_font_loaded_count() { return fontCache ? int(fontCache->count()) : 0; }
