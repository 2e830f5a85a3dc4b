/*
 * Stores one brush per role in a colour group, and combines groups for the active, disabled and
 * inactive states in a reference-counted palette. Copying a palette shares its data; a change goes
 * through setBrush, which checks group and role, detaches, then writes. The constructor and
 * setBrush keep the normal group equal to the active one. The counts are plain integers, so
 * palettes that share data must stay on one thread.
 */
#include <vpalette.h>

namespace {

constexpr int MidlightFactor = 115;

// Constant initialisation sets this before any constructor runs, so palettes with static lifetime
// can draw numbers from it too.
int nextSerialNumber = 1;

} // namespace

VColorGroup::VColorGroup() = default;

VColorGroup::VColorGroup(const VBrush& foreground, const VBrush& button, const VBrush& light, const VBrush& dark,
                         const VBrush& mid, const VBrush& text, const VBrush& brightText, const VBrush& base,
                         const VBrush& background)
{
    m_brushes[Foreground] = foreground;
    m_brushes[Button] = button;
    m_brushes[Light] = light;
    // Midlight is derived from the button colour here and does not follow later changes to the
    // Button role.
    m_brushes[Midlight] = VBrush(button.color().light(MidlightFactor));
    m_brushes[Dark] = dark;
    m_brushes[Mid] = mid;
    m_brushes[Text] = text;
    m_brushes[BrightText] = brightText;
    m_brushes[ButtonText] = text;
    m_brushes[Base] = base;
    m_brushes[Background] = background;
    m_brushes[Shadow] = VBrush(black);
    m_brushes[Highlight] = VBrush(darkBlue);
    m_brushes[HighlightedText] = VBrush(white);
}

// The background also fills the button role, and the light colour doubles as bright text.
VColorGroup::VColorGroup(const VColor& foreground, const VColor& background, const VColor& light, const VColor& dark,
                         const VColor& mid, const VColor& text, const VColor& base)
    : VColorGroup(VBrush(foreground), VBrush(background), VBrush(light), VBrush(dark), VBrush(mid), VBrush(text),
                  VBrush(light), VBrush(base), VBrush(background))
{}

// A role outside the group warns; reading it gives the foreground brush.
bool VColorGroup::hasRole(ColorRole role)
{
    // The cast turns a negative role into a large number, so one comparison covers both ends of
    // the range.
    if (uint(role) < uint(NColorRoles))
        return true;
    vWarning("VColorGroup: colorRole(%i) out of range", int(role));
    return false;
}

const VBrush& VColorGroup::brush(ColorRole role) const { return m_brushes[hasRole(role) ? role : Foreground]; }

void VColorGroup::setColor(ColorRole role, const VColor& color) { setBrush(role, VBrush(color)); }

void VColorGroup::setBrush(ColorRole role, const VBrush& brush)
{
    if (hasRole(role))
        m_brushes[role] = brush;
}

bool VColorGroup::operator==(const VColorGroup& g) const
{
    for (int role = 0; role < NColorRoles; ++role) {
        if (m_brushes[role] != g.m_brushes[role])
            return false;
    }
    return true;
}

struct VPalette::Data {
    int count = 1;
    VColorGroup normal;
    VColorGroup disabled;
    VColorGroup active;
    // Each new Data takes the next number, while palettes that share a Data share its number.
    int serialNumber = nextSerialNumber++;
    VColorGroup inactive;
};

VPalette::VPalette() : VPalette(VColorGroup(), VColorGroup(), VColorGroup()) {}

VPalette::VPalette(const VColorGroup& active, const VColorGroup& disabled, const VColorGroup& inactive) : d(new Data)
{
    V_CHECK_PTR(d);
    d->active = active;
    d->normal = active;
    d->disabled = disabled;
    d->inactive = inactive;
}

VPalette::VPalette(const VPalette& p) : d(p.d) { ++d->count; }

VPalette& VPalette::operator=(const VPalette& p)
{
    // Counting up first keeps self-assignment from deleting the data: a count of 1 goes to 2 and
    // back to 1.
    ++p.d->count;
    if (--d->count == 0)
        delete d;
    d = p.d;
    return *this;
}

VPalette::~VPalette()
{
    if (--d->count == 0)
        delete d;
}

const VColorGroup& VPalette::normal() const { return d->normal; }

const VColorGroup& VPalette::active() const { return d->active; }

const VColorGroup& VPalette::disabled() const { return d->disabled; }

const VColorGroup& VPalette::inactive() const { return d->inactive; }

int VPalette::serialNumber() const { return d->serialNumber; }

const VBrush& VPalette::brush(ColorGroup group, VColorGroup::ColorRole role) const
{
    if (const VColorGroup* g = directGroup(group, role))
        return g->brush(role);
    return d->normal.brush(VColorGroup::Foreground);
}

void VPalette::setColor(ColorGroup group, VColorGroup::ColorRole role, const VColor& color)
{
    setBrush(group, role, VBrush(color));
}

void VPalette::setBrush(ColorGroup group, VColorGroup::ColorRole role, const VBrush& brush)
{
    // Checking before detach means a bad group or role costs neither a copy nor a new serial
    // number.
    if (!directGroup(group, role))
        return;
    detach();
    // A change gives a new number even when nothing was shared. If a palette with number 1 has a
    // copy and that copy is changed first, detach takes 2 and this line takes 3, while the
    // original keeps 1.
    d->serialNumber = nextSerialNumber++;
    // The group is looked up again because detach may have replaced d.
    directGroup(group, role)->setBrush(role, brush);
    if (group == Normal || group == Active)
        d->normal = d->active;
}

// The group that holds the brush of a group and role, or null after a warning when they name none.
VColorGroup* VPalette::directGroup(ColorGroup group, VColorGroup::ColorRole role) const
{
    // NColorGroups itself passes this test and is caught after the switch.
    if (uint(group) > uint(NColorGroups)) {
        vWarning("VPalette::directBrush: colorGroup(%i) out of range", int(group));
        return nullptr;
    }
    if (uint(role) >= uint(VColorGroup::NColorRoles)) {
        vWarning("VPalette::directBrush: colorRole(%i) out of range", int(role));
        return nullptr;
    }
    switch (group) {
    case Normal:
    case Active:
        // Normal has no storage of its own to write to; setBrush copies the active group over it
        // afterwards.
        return &d->active;
    case Disabled:
        return &d->disabled;
    case Inactive:
        return &d->inactive;
    case NColorGroups:
        break;
    }
    vWarning("VPalette::directBrush: colorGroup(%i) internal error", int(group));
    return nullptr;
}

VPalette VPalette::copy() const { return VPalette(d->active, d->disabled, d->inactive); }

void VPalette::detach()
{
    if (d->count != 1)
        *this = copy();
}

bool VPalette::operator==(const VPalette& p) const
{
    // The normal group mirrors the active one, so it needs no comparison; serial numbers may
    // differ between equal palettes.
    return d->active == p.d->active && d->disabled == p.d->disabled && d->inactive == p.d->inactive;
}

bool VPalette::isCopyOf(const VPalette& p) const { return d && d == p.d; }
