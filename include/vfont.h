#ifndef VFONT_H
#define VFONT_H

/// VFont: a font request (family, size, weight, style flags, hints). Copies share one record until one of them
/// changes; the request is matched to a Windows font on first use and kept in a process-wide font cache.

#include <vglobal.h>
#include <vstring.h>
#include <vwindowdefs.h>

struct VPlatformFont;
struct VFontDef;

class VFont {
public:
    enum Weight { Light = 25, Normal = 50, DemiBold = 63, Bold = 75, Black = 87 };
    /// A hint for choosing a family when the requested one is missing.
    enum StyleHint {
        Helvetica = 0,
        Times = 1,
        Courier = 2,
        OldEnglish = 3,
        System = 4,
        AnyStyle = 5,
        SansSerif = Helvetica,
        Serif = Times,
        TypeWriter = Courier,
        Decorative = OldEnglish
    };
    /// The toolkit's character sets: the ISO 8859 part numbers. Latin2, Greek and Turkish reach Windows as
    /// such; every other value asks for the default character set.
    enum CharSet { ISO_8859_1 = 1, Latin1 = 1, ISO_8859_2 = 2, Latin2 = 2, ISO_8859_7 = 7, ISO_8859_9 = 9 };

    /// Shares the application font (VApplication::font()).
    VFont();
    /// A request for \a family at \a pointSize points (0 or less becomes 1; at most 3276.7).
    VFont(const VString& family, int pointSize = 12, int weight = Normal, bool italic = false);
    VFont(const VFont& font);
    VFont& operator=(const VFont& font);
    ~VFont();

    VString family() const;
    void setFamily(const VString& family);
    /// The size in whole points (tenths are cut).
    int pointSize() const;
    /// Warns for a size of 0 or less; sizes above 3276.7 points are clamped.
    void setPointSize(int pointSize);
    float pointSizeReal() const;
    void setPointSizeReal(float pointSize);
    /// 0 to 99; 50 is normal, 75 bold.
    int weight() const;
    /// Warns for a weight outside 0 to 99 and keeps the old one.
    void setWeight(int weight);
    bool italic() const;
    void setItalic(bool italic);
    bool underline() const;
    void setUnderline(bool underline);
    bool strikeOut() const;
    void setStrikeOut(bool strikeOut);
    bool fixedPitch() const;
    void setFixedPitch(bool fixedPitch);
    StyleHint styleHint() const;
    void setStyleHint(StyleHint hint);
    CharSet charSet() const;
    void setCharSet(CharSet charSet);
    /// In raw mode the family names a Windows stock font ("system", "ansi_fixed", "#13", ...).
    bool rawMode() const;
    void setRawMode(bool raw);

    /// Whether Windows gave the font asked for; loads the font first.
    bool exactMatch() const;

    /// True for fonts that share their record or have the same key.
    bool operator==(const VFont& font) const;
    bool operator!=(const VFont& font) const { return !(*this == font); }

    /// The text that identifies the request in the font cache.
    VString key() const;

    /// The Windows font, loaded on first use; it belongs to the font cache. Null before the font system is
    /// set up and after it is cleaned up.
    HFONT handle() const;

    /// The family used for \a family: "times", "courier" and "helvetica" (in any case) have substitutes.
    static VString substitute(const VString& family);

private:
    struct Data;
    explicit VFont(Data* data);
    void detach();
    void load() const;
    VPlatformFont* record() const;

    Data* d;

    friend class VFontMetrics;
    friend class VFontInfo;
    friend class VPainter;
    friend struct VFontAccess;
};

#endif
