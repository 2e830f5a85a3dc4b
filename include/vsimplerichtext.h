#ifndef VSIMPLERICHTEXT_H
#define VSIMPLERICHTEXT_H

/// Parses, sizes and paints one markup text: what labels, tool tips, What's This popups and message boxes use
/// to show rich text.
///
///     VSimpleRichText doc(text, font());
///     doc.adjustSize();                          // or doc.setWidth(contentsWidth)
///     resize(doc.widthUsed(), doc.height());
///     ...
///     doc.draw(&painter, 0, 0, VRegion(rect()), colorGroup(), &background);

#include <vstring.h>

#include <memory>

class VBrush;
class VColorGroup;
class VFont;
class VPainter;
class VRegion;
class VStyleSheet;
struct VSimpleRichTextData;

class VSimpleRichText {
public:
    /// Parses \a text at once with \a font as the base font; images are found through the default MIME source
    /// factory, relative to \a context. A null \a sheet takes VStyleSheet::defaultSheet(). Nothing is laid out
    /// until setWidth() or adjustSize().
    VSimpleRichText(const VString& text, const VFont& font, const VString& context = VString(),
                    const VStyleSheet* sheet = nullptr);
    ~VSimpleRichText();
    VSimpleRichText(const VSimpleRichText&) = delete;
    VSimpleRichText& operator=(const VSimpleRichText&) = delete;

    /// Lays the text out \a w pixels wide, measuring with the screen's fonts.
    void setWidth(int w);
    /// The same, measuring for the device of \a p (a printer's resolution scales every pixel measure).
    void setWidth(VPainter* p, int w);
    /// The width last laid out; 0 before any layout.
    int width() const;
    /// The width of the widest line, its right margin included.
    int widthUsed() const;
    /// The height last laid out; 0 before any layout.
    int height() const;
    /// Chooses a width by itself that gives the text a pleasant shape, and lays it out at that width.
    void adjustSize();

    /// Paints the laid-out text with its top-left at (\a x, \a y), within \a clipRegion. A \a paper brush fills the
    /// part of the clip region that the text does not paint; null leaves it alone.
    void draw(VPainter* p, int x, int y, const VRegion& clipRegion, const VColorGroup& cg,
              const VBrush* paper = nullptr) const;

private:
    std::unique_ptr<VSimpleRichTextData> d;
};

#endif
