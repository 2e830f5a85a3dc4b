/*
 * Implements fonts as values that share one counted request until one of them is changed. A setter
 * that really changes something detaches first, so the other sharers keep the old request, and
 * marks its own copy dirty. Nothing is loaded at that moment: a dirty request waits until a caller
 * needs the loaded font. The key made from the request decides equality, and the Windows side
 * finds loaded fonts by it, so two requests with the same key end up with the same platform
 * record.
 */
#include "vfont_p.h"

#include <vapplication.h>
#include <vglobal.h>

namespace {

// Takes 64 bits so that the callers' multiplication by ten cannot overflow first: 4000 points give
// 40000 tenths, which become 32767 and fit the short.
int clampedTenths(VInt64 tenths) { return int(vMin<VInt64>(tenths, MaxPointSizeTenths)); }

struct Substitution {
    const char* family;
    const char* substitute;
};

// The family names must be in lower case, because substitute() lowers the name it is given before
// comparing.
constexpr Substitution Substitutions[] = {
    {"times", "Times New Roman"},
    {"courier", "Courier New"},
    {"helvetica", "Arial"},
};

} // namespace

// Takes over the caller's count on the data instead of adding one.
VFont::VFont(Data* data) : d(data) {}

VFont::VFont()
{
    // The local copy keeps the application font's data alive until this font has added its own
    // count.
    const VFont application = VApplication::font();
    d = application.d;
    ++d->count;
}

VFont::VFont(const VString& family, int pointSize, int weight, bool italic) : d(new Data)
{
    V_CHECK_PTR(d);
    d->req.family = family;
    // A size of zero or less becomes one point here, where setPointSize() would refuse it with a
    // warning.
    d->req.pointSize = short(clampedTenths(VInt64(vMax(pointSize, 1)) * 10));
    d->req.weight = uchar(weight);
    d->req.italic = italic;
}

VFont::VFont(const VFont& font) : d(font.d) { ++d->count; }

VFont& VFont::operator=(const VFont& font)
{
    // Counting up before counting down lets a font be assigned to itself: a count of 1 goes to 2
    // and back, and the data is not deleted.
    ++font.d->count;
    if (--d->count == 0)
        delete d;
    d = font.d;
    return *this;
}

VFont::~VFont()
{
    if (--d->count == 0)
        delete d;
}

// Gives this font data of its own with a count of 1. The platform record goes along unchanged, so
// a setter must mark the request dirty afterwards or the old font would stay in use.
void VFont::detach()
{
    if (d->count == 1)
        return;
    Data* copy = new Data;
    V_CHECK_PTR(copy);
    copy->req = d->req;
    copy->exactMatch = d->exactMatch;
    copy->fin = d->fin;
    --d->count;
    d = copy;
}

VString VFont::family() const { return d->req.family; }

void VFont::setFamily(const VString& family)
{
    if (d->req.family == family)
        return;
    detach();
    d->req.family = family;
    d->req.dirty = true;
}

int VFont::pointSize() const { return d->req.pointSize / 10; }

void VFont::setPointSize(int pointSize)
{
    if (pointSize <= 0) {
        vWarning("VFont::setPointSize: Point size <= 0 (%d)", pointSize);
        return;
    }
    const int tenths = clampedTenths(VInt64(pointSize) * 10);
    // Compared in tenths, so setting 12 on a font of 12.5 points (125 against 120) counts as a
    // change.
    if (d->req.pointSize == tenths)
        return;
    detach();
    d->req.pointSize = short(tenths);
    d->req.dirty = true;
}

float VFont::pointSizeReal() const { return float(d->req.pointSize) * 0.1f; }

void VFont::setPointSizeReal(float pointSize)
{
    // Written as a negation so that a NaN is refused too.
    if (!(pointSize > 0)) {
        vWarning("VFont::setPointSize: Point size <= 0 (%f)", double(pointSize));
        return;
    }
    // Adding 0.5 rounds to the nearest tenth: 10.26 gives 103.1 and is stored as 103. The limit is
    // tested while the value is still a double, since a huge one would not fit an int.
    const double tenths = double(pointSize) * 10 + 0.5;
    const int stored = tenths >= MaxPointSizeTenths ? MaxPointSizeTenths : int(tenths);
    if (d->req.pointSize == stored)
        return;
    detach();
    d->req.pointSize = short(stored);
    d->req.dirty = true;
}

int VFont::weight() const { return d->req.weight; }

void VFont::setWeight(int weight)
{
    if (weight < 0 || weight > 99) {
        vWarning("VFont::setWeight: Value out of range (%d)", weight);
        return;
    }
    if (d->req.weight == weight)
        return;
    detach();
    d->req.weight = uchar(weight);
    d->req.dirty = true;
}

// The flag setters share one shape: nothing when unchanged, else detach, store and mark dirty.
#define VFONT_FLAG_ACCESSORS(getter, setter, field)                                                                    \
    bool VFont::getter() const { return d->req.field; }                                                                \
    void VFont::setter(bool value)                                                                                     \
    {                                                                                                                  \
        if (d->req.field == value)                                                                                     \
            return;                                                                                                    \
        detach();                                                                                                      \
        d->req.field = value;                                                                                          \
        d->req.dirty = true;                                                                                           \
    }

VFONT_FLAG_ACCESSORS(italic, setItalic, italic)
VFONT_FLAG_ACCESSORS(underline, setUnderline, underline)
VFONT_FLAG_ACCESSORS(strikeOut, setStrikeOut, strikeOut)
VFONT_FLAG_ACCESSORS(fixedPitch, setFixedPitch, fixedPitch)
VFONT_FLAG_ACCESSORS(rawMode, setRawMode, rawMode)

#undef VFONT_FLAG_ACCESSORS

VFont::StyleHint VFont::styleHint() const { return StyleHint(d->req.styleHint); }

void VFont::setStyleHint(StyleHint hint)
{
    // Setting the hint it already has still counts as a change the first time, because key()
    // leaves the hint out until the user has set one.
    if (d->req.styleHint == hint && d->req.hintSetByUser)
        return;
    detach();
    d->req.styleHint = uchar(hint);
    d->req.hintSetByUser = true;
    d->req.dirty = true;
}

VFont::CharSet VFont::charSet() const { return CharSet(d->req.charSet); }

void VFont::setCharSet(CharSet charSet)
{
    if (d->req.charSet == charSet)
        return;
    detach();
    d->req.charSet = uchar(charSet);
    d->req.dirty = true;
}

bool VFont::exactMatch() const
{
    if (d->req.dirty)
        load();
    return d->exactMatch;
}

bool VFont::operator==(const VFont& font) const { return d == font.d || key() == font.key(); }

// Packs the request into the lower-case family and three characters: size, flags with weight, hint
// with character set. Italic at weight 50 makes the second one 1 | 50 << 8 = 12801. A raw-mode
// font is known by its family alone, so its size and style make no difference to equality or to
// the record found.
VString VFont::key() const
{
    const VFontDef& def = d->req;
    VString k = def.family.lower();
    if (def.rawMode)
        return k;
    const int flags = (def.italic ? 1 : 0) | (def.underline ? 2 : 0) | (def.strikeOut ? 4 : 0) |
                      (def.fixedPitch ? 8 : 0) | (def.hintSetByUser ? 16 : 0) | (def.rawMode ? 32 : 0);
    const int hint = def.hintSetByUser ? def.styleHint : int(AnyStyle);
    k += VChar(ushort(def.pointSize));
    k += VChar(ushort(flags | def.weight << 8));
    k += VChar(ushort(hint | def.charSet << 8));
    return k;
}

// Ignores case: "Helvetica" gives "Arial", while a name not in the table comes back as it was.
VString VFont::substitute(const VString& family)
{
    const VString lower = family.lower();
    for (const Substitution& s : Substitutions) {
        if (lower == s.family)
            return VString(s.substitute);
    }
    return family;
}

// Can be const because only the data behind d changes; every font sharing it gets the loaded
// record at once.
void VFont::load() const { velto_font_load(*this); }

VPlatformFont* VFont::record() const { return velto_font_record_alive(d->fin, d->finGeneration) ? d->fin : nullptr; }
