#ifndef VPALETTE_H
#define VPALETTE_H

#include <vbrush.h>

/// The brushes, one per colour role, with which a widget draws itself in one state.
class VColorGroup {
public:
    enum ColorRole {
        Foreground = 0,
        Button = 1,
        Light = 2,
        Midlight = 3,
        Dark = 4,
        Mid = 5,
        Text = 6,
        BrightText = 7,
        ButtonText = 8,
        Base = 9,
        Background = 10,
        Shadow = 11,
        Highlight = 12,
        HighlightedText = 13,
        NColorRoles = 14
    };

    /// Every role black, with no fill.
    VColorGroup();
    /// Button text follows \a text; midlight is the button colour made lighter (115); shadow,
    /// highlight and highlighted text are black, dark blue and white.
    VColorGroup(const VBrush& foreground, const VBrush& button, const VBrush& light, const VBrush& dark,
                const VBrush& mid, const VBrush& text, const VBrush& brightText, const VBrush& base,
                const VBrush& background);
    /// Solid brushes; button and background share \a background, bright text is \a light, button
    /// text is \a text, and the other roles are filled in as above.
    VColorGroup(const VColor& foreground, const VColor& background, const VColor& light, const VColor& dark,
                const VColor& mid, const VColor& text, const VColor& base);

    const VColor& color(ColorRole role) const { return brush(role).color(); }
    /// A role outside 0-13 warns and gives the foreground brush.
    const VBrush& brush(ColorRole role) const;
    /// A role outside 0-13 warns and changes nothing.
    void setColor(ColorRole role, const VColor& color);
    void setBrush(ColorRole role, const VBrush& brush);

    const VColor& foreground() const { return color(Foreground); }
    const VColor& button() const { return color(Button); }
    const VColor& light() const { return color(Light); }
    const VColor& midlight() const { return color(Midlight); }
    const VColor& dark() const { return color(Dark); }
    const VColor& mid() const { return color(Mid); }
    const VColor& text() const { return color(Text); }
    const VColor& brightText() const { return color(BrightText); }
    const VColor& buttonText() const { return color(ButtonText); }
    const VColor& base() const { return color(Base); }
    const VColor& background() const { return color(Background); }
    const VColor& shadow() const { return color(Shadow); }
    const VColor& highlight() const { return color(Highlight); }
    const VColor& highlightedText() const { return color(HighlightedText); }

    /// All fourteen brushes equal.
    bool operator==(const VColorGroup& g) const;
    bool operator!=(const VColorGroup& g) const { return !(*this == g); }

private:
    static bool hasRole(ColorRole role);

    VBrush m_brushes[NColorRoles];
};

/// The colour groups of the active, disabled and inactive states. Copies share their data; every
/// change gives the palette a new serial number, so caches can tell versions apart.
class VPalette {
public:
    enum ColorGroup { Normal = 0, Disabled = 1, Active = 2, Inactive = 3, NColorGroups = 4 };

    /// Every group black, with no fill.
    VPalette();
    VPalette(const VColorGroup& active, const VColorGroup& disabled, const VColorGroup& inactive);
    VPalette(const VPalette& p);
    VPalette& operator=(const VPalette& p);
    ~VPalette();

    /// Always equal to the active group.
    const VColorGroup& normal() const;
    const VColorGroup& active() const;
    const VColorGroup& disabled() const;
    const VColorGroup& inactive() const;
    int serialNumber() const;

    const VColor& color(ColorGroup group, VColorGroup::ColorRole role) const { return brush(group, role).color(); }
    const VBrush& brush(ColorGroup group, VColorGroup::ColorRole role) const;
    /// Normal is taken as active. A bad group or role warns and changes nothing.
    void setColor(ColorGroup group, VColorGroup::ColorRole role, const VColor& color);
    void setBrush(ColorGroup group, VColorGroup::ColorRole role, const VBrush& brush);

    /// A palette of its own with the same groups and a new serial number.
    VPalette copy() const;
    /// Makes the data this palette's own when it is shared.
    void detach();

    /// Equal active, disabled and inactive groups; serial numbers are not compared.
    bool operator==(const VPalette& p) const;
    bool operator!=(const VPalette& p) const { return !(*this == p); }
    /// True when both share their data.
    bool isCopyOf(const VPalette& p) const;

private:
    struct Data;
    VColorGroup* directGroup(ColorGroup group, VColorGroup::ColorRole role) const;

    Data* d;
};

#endif
