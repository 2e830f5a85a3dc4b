#ifndef VFONT_H
#define VFONT_H

/// VFont: a font request (family, size in points, weight, italic), implicitly shared and loaded on first use.

#include <vglobal.h>
#include <vstring.h>
#include <vwindowdefs.h>

class VFont {
public:
    enum Weight { Light = 25, Normal = 50, DemiBold = 63, Bold = 75, Black = 87 };

    /// A font without family, of size 0 and weight 0.
    VFont();
    /// A font of \a family at \a pointSize points.
    VFont(const VString& family, int pointSize = 12, int weight = Normal, bool italic = false);
    VFont(const VFont& font);
    VFont& operator=(const VFont& font);
    ~VFont();

    VString family() const;
    int pointSize() const;
    int weight() const;
    bool italic() const;

    bool operator==(const VFont& font) const;
    bool operator!=(const VFont& font) const { return !(*this == font); }

    /// The platform font, loaded on first use; it belongs to the font.
    HFONT handle() const;

private:
    struct Data;
    Data* d;
};

#endif
