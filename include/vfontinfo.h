#ifndef VFONTINFO_H
#define VFONTINFO_H

/// VFontInfo: the font that Windows actually gave for a request, from a font or from an active painter's
/// current font (bound until the painter ends).

#include <vfont.h>

class VPainter;

class VFontInfo {
public:
    explicit VFontInfo(const VFont& font);
    /// Bound to \a painter, which should be active (a warning otherwise).
    explicit VFontInfo(const VPainter* painter);
    VFontInfo(const VFontInfo& fi);
    VFontInfo& operator=(const VFontInfo& fi);
    ~VFontInfo();

    /// The face name Windows reports.
    VString family() const;
    int pointSize() const;
    int weight() const;
    bool italic() const;
    bool underline() const;
    bool strikeOut() const;
    bool fixedPitch() const;
    VFont::StyleHint styleHint() const;
    VFont::CharSet charSet() const;
    bool rawMode() const;
    bool exactMatch() const;

    /// Unbinds every info object bound to \a painter; the painter's end does it.
    static void reset(const VPainter* painter);

private:
    enum Flag { Underline = 0x1, StrikeOut = 0x2, ExactMatch = 0x4 };
    void bind();
    void unbind();
    const VFontDef* definition() const;

    VPlatformFont* m_record;
    const VPainter* m_painter;
    int m_flags;
    int m_generation; // of the font system that made m_record
};

#endif
