#ifndef VFONT_P_H
#define VFONT_P_H

// The font request's record and what the font files share. The Windows side (loading, handles, metrics) is
// in vfont_win.cpp and vfontmetrics_win.cpp; it sees the platform record through vplatformfont_p.h.

#include <vfont.h>

#include "../application/vapplication_p.h"

#include <algorithm>
#include <vector>

class VFontMetrics;
class VPainter;

/// What a font asks for, or (in a platform record) what it got.
struct VFontDef {
    VString family;
    short pointSize = 0; // tenths of a point
    uchar styleHint = VFont::AnyStyle;
    uchar charSet = VFont::Latin1;
    uchar weight = 0;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool fixedPitch = false;
    bool hintSetByUser = false;
    bool rawMode = false;
    bool dirty = true;
    // Minimum bearings, computed once per platform record; NotComputed until then.
    short minLeftBearing = NotComputed;
    short minRightBearing = NotComputed;

    static constexpr short NotComputed = -32768;
};

struct VFont::Data {
    int count = 1;
    VFontDef req;
    bool exactMatch = false;
    VPlatformFont* fin = nullptr; // in the font cache's dictionary; not owned
    int finGeneration = 0;        // the font system's generation when fin was set
};

/// Counts the font system's set-ups; a record pointer taken in an earlier one is gone.
int velto_font_generation();
/// True when \a record, taken in \a generation, still exists.
bool velto_font_record_alive(const VPlatformFont* record, int generation);

/// The pairs of characters that \a fm's font kerns, as GDI reports them (the font's kerning table), with their
/// amounts in pixels.
struct VKerningPair {
    VChar first;
    VChar second;
    int amount;
};
std::vector<VKerningPair> velto_font_kerning_pairs(const VFontMetrics& fm);

/// Largest point size a request keeps, in tenths: it is stored in 16 signed bits.
constexpr int MaxPointSizeTenths = 32767;

/// Gives the private parts of fonts to the other font files.
struct VFontAccess {
    using Data = VFont::Data;
    static VFont::Data* data(const VFont& font) { return font.d; }
    static VPlatformFont* record(const VFont& font) { return font.record(); }
    static void load(const VFont& font) { font.load(); }
};

/// Sets up the font cache and the shared measuring context, once; done by the platform start-up.
void velto_font_init();
/// Releases every loaded font, the font cache and the shared measuring context; done by the platform clean-up.
void velto_font_cleanup();

/// Loads \a font: finds or makes its platform record and its Windows font. Nothing before the font system is
/// set up or after it is cleaned up.
void velto_font_load(const VFont& font);
/// The definition of the font obtained, kept in a platform record.
const VFontDef* velto_font_record_definition(const VPlatformFont* record);

/// The metrics or info objects bound to painters, one list per class (\a Class): made on first need and
/// freed by the application's clean-up.
template <class Class>
class VPainterBoundList {
public:
    static void add(Class* object)
    {
        if (!s_items) {
            s_items = new std::vector<Class*>;
            V_CHECK_PTR(s_items);
            vAddPostRoutine(destroy);
        }
        s_items->push_back(object);
    }
    /// False when the list is gone (the object outlived the application's clean-up).
    static bool remove(Class* object)
    {
        if (!s_items)
            return false;
        const auto it = std::find(s_items->begin(), s_items->end(), object);
        if (it != s_items->end())
            s_items->erase(it);
        return true;
    }
    /// Takes out every object for which \a unbind (called with it) says it was bound to \a painter.
    template <class Unbind>
    static void removeBoundTo(const VPainter* painter, Unbind unbind)
    {
        if (!s_items)
            return;
        s_items->erase(
            std::remove_if(s_items->begin(), s_items->end(), [&](Class* object) { return unbind(object, painter); }),
            s_items->end());
    }

private:
    static void destroy()
    {
        delete s_items;
        s_items = nullptr;
    }
    static inline std::vector<Class*>* s_items = nullptr;
};

// What metrics and info objects bound to a painter ask of it (vfontpainter.cpp).
bool velto_painter_is_active(const VPainter* painter);
/// The painter's current font, after any pending change.
VFont velto_painter_font(const VPainter* painter);
/// The painter's device context with its current font selected, or null.
HDC velto_painter_font_dc(const VPainter* painter);

#endif
