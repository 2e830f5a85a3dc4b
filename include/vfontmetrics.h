#ifndef VFONTMETRICS_H
#define VFONTMETRICS_H

/// VFontMetrics: sizes of a font's text. It stands alone, built from a font, or is bound to an active
/// painter, following the painter's font until the painter ends; after that it answers for the font the
/// painter had when it was built.

#include <vchar.h>
#include <vfont.h>
#include <vrect.h>
#include <vsize.h>

class VPainter;
class VString;

class VFontMetrics {
public:
    explicit VFontMetrics(const VFont& font);
    /// Bound to \a painter, which should be active (a warning otherwise).
    explicit VFontMetrics(const VPainter* painter);
    VFontMetrics(const VFontMetrics& fm);
    VFontMetrics& operator=(const VFontMetrics& fm);
    ~VFontMetrics();

    int ascent() const;
    int descent() const;
    /// The height of the font's cells (ascent plus descent).
    int height() const;
    int leading() const;
    /// Height plus leading: the distance between two baselines.
    int lineSpacing() const;
    int minLeftBearing() const;
    int minRightBearing() const;
    int maxWidth() const;

    /// The width of the first \a len characters (all of them for a negative len or one beyond the end).
    int width(const VString& text, int len = -1) const;
    int width(VChar ch) const;
    /// \a ch as a Latin-1 character.
    int width(char ch) const { return width(VChar(uchar(ch))); }
    int leftBearing(VChar ch) const;
    int rightBearing(VChar ch) const;

    /// The area the first \a len characters cover, relative to the left end of their baseline.
    VRect boundingRect(const VString& text, int len = -1) const;
    VRect boundingRect(VChar ch) const;
    /// The area text laid out in the rectangle by the text flags \a flags would cover, without drawing it.
    VRect boundingRect(int x, int y, int w, int h, int flags, const VString& text, int len = -1, int tabStops = 0,
                       int* tabArray = nullptr, char** internal = nullptr) const;
    /// The width and height of text laid out by the text flags \a flags.
    VSize size(int flags, const VString& text, int len = -1, int tabStops = 0, int* tabArray = nullptr,
               char** internal = nullptr) const;

    /// Distance of the underline below the baseline.
    int underlinePos() const;
    /// Width of underline and strike-out lines.
    int lineWidth() const;

    /// Unbinds every metrics object bound to \a painter; the painter's end does it.
    static void reset(const VPainter* painter);

private:
    enum Flag { Underline = 0x1, StrikeOut = 0x2 };
    void bind();
    void unbind();
    bool bound() const { return m_painter != nullptr; }

    VPlatformFont* m_record;
    const VPainter* m_painter;
    int m_flags;
    int m_generation; // of the font system that made m_record

    friend struct VFontMetricsAccess;
};

#endif
