/*
 * Reports the properties of the font Windows actually supplied, as opposed to the one requested.
 * An object made from a font keeps that font's platform record and its generation; one made from a
 * painter asks for the painter's current font at each call and stays in a list of bound objects.
 * Cutting the objects loose from a painter makes them fall back on the record taken at
 * construction.
 */
#include <vfontinfo.h>

#include "vfont_p.h"

namespace {

// A request's own definition, for info objects whose font could not be loaded.
const VFontDef& emptyDefinition()
{
    // Static, so that the reference and the pointers definition() hands out stay valid.
    static const VFontDef def;
    return def;
}

} // namespace

// Underline and strike-out are taken from the request, because raw-mode fonts of one family share
// a record whatever their flags.
VFontInfo::VFontInfo(const VFont& font)
    : m_record(nullptr)
    , m_painter(nullptr)
    , m_flags((font.underline() ? Underline : 0) | (font.strikeOut() ? StrikeOut : 0) |
              (font.exactMatch() ? ExactMatch : 0))
    , m_generation(0)
{
    // Called to load the font; the record can be fetched only after that.
    font.handle();
    m_record = VFontAccess::record(font);
    m_generation = velto_font_generation();
}

VFontInfo::VFontInfo(const VPainter* painter) : m_record(nullptr), m_painter(painter), m_flags(0), m_generation(0)
{
    if (!velto_painter_is_active(painter))
        vWarning("VFontInfo: Get font info between VPainter::begin() and VPainter::end()");
    const VFont font = velto_painter_font(painter);
    font.handle();
    m_record = VFontAccess::record(font);
    m_generation = velto_font_generation();
    bind();
}

VFontInfo::VFontInfo(const VFontInfo& fi)
    : m_record(fi.m_record)
    , m_painter(fi.m_painter)
    , m_flags(fi.m_flags)
    , m_generation(fi.m_generation)
{
    if (m_painter)
        bind();
}

// Leaves the list under the old painter and enters it under the new one, so that an object is
// listed exactly while m_painter is set.
VFontInfo& VFontInfo::operator=(const VFontInfo& fi)
{
    if (this == &fi)
        return *this;
    if (m_painter)
        unbind();
    m_record = fi.m_record;
    m_painter = fi.m_painter;
    m_flags = fi.m_flags;
    m_generation = fi.m_generation;
    if (m_painter)
        bind();
    return *this;
}

VFontInfo::~VFontInfo()
{
    if (m_painter)
        unbind();
}

void VFontInfo::bind() { VPainterBoundList<VFontInfo>::add(this); }

// Removal fails only when the application's clean-up has already freed the list.
void VFontInfo::unbind()
{
    if (!VPainterBoundList<VFontInfo>::remove(this))
        vWarning("VFontInfo::~VFontInfo: Internal error");
}

void VFontInfo::reset(const VPainter* painter)
{
    // The test also changes the object: clearing m_painter here keeps its destructor from looking
    // for it in the list again.
    VPainterBoundList<VFontInfo>::removeBoundTo(painter, [](VFontInfo* object, const VPainter* p) {
        if (object->m_painter != p)
            return false;
        object->m_painter = nullptr;
        return true;
    });
}

// Tries the painter's font, then the stored record if its generation is still current, then an
// empty definition. The result is never null, so the accessors use it unchecked.
const VFontDef* VFontInfo::definition() const
{
    if (m_painter) {
        const VFont font = velto_painter_font(m_painter);
        font.handle();
        if (const VFontDef* def = velto_font_record_definition(VFontAccess::record(font)))
            return def;
    }
    const VFontDef* def =
        velto_font_record_alive(m_record, m_generation) ? velto_font_record_definition(m_record) : nullptr;
    return def ? def : &emptyDefinition();
}

VString VFontInfo::family() const { return definition()->family; }

// Drops the tenths: 125 gives 12.
int VFontInfo::pointSize() const { return definition()->pointSize / 10; }

int VFontInfo::weight() const { return definition()->weight; }

bool VFontInfo::italic() const { return definition()->italic; }

bool VFontInfo::underline() const { return m_painter ? definition()->underline : (m_flags & Underline) != 0; }

bool VFontInfo::strikeOut() const { return m_painter ? definition()->strikeOut : (m_flags & StrikeOut) != 0; }

bool VFontInfo::fixedPitch() const { return definition()->fixedPitch; }

VFont::StyleHint VFontInfo::styleHint() const { return VFont::StyleHint(definition()->styleHint); }

VFont::CharSet VFontInfo::charSet() const { return VFont::CharSet(definition()->charSet); }

bool VFontInfo::rawMode() const { return definition()->rawMode; }

bool VFontInfo::exactMatch() const
{
    // The Windows loader reports every load as exact.
    return m_painter ? true : (m_flags & ExactMatch) != 0;
}
