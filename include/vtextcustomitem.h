#ifndef VTEXTCUSTOMITEM_H
#define VTEXTCUSTOMITEM_H

/// The non-text parts of a rich-text paragraph (images, rules, line breaks that clear floats, tables) share this
/// interface: the layout asks an item for its size, placement and line behaviour, and painting asks it to draw
/// itself. A style sheet's tag() makes them.

#include <vcolor.h>

class VBrush;
class VColorGroup;
class VPainter;
class VRegion;

/// What the caller of a document's draw() asks for. A position is selected when start <= position < end in the
/// order (paragraph id, item index, character offset), the start's offset counting as 0; an all-zero
/// selection selects nothing.
struct VTextPaintOptions {
    /// Painted where the text leaves the background; null paints none.
    const VBrush* paper = nullptr;
    VColor linkColor;
    bool linkUnderline = true;
    /// Added to the origin when a paper pixmap is tiled.
    int offsetX = 0;
    int offsetY = 0;
    int selStartParagraph = 0;
    int selStartIndex = 0;
    int selStartOffset = 0;
    int selEndParagraph = 0;
    int selEndIndex = 0;
    int selEndOffset = 0;
};

/// One custom item. It is reference-counted: made with a count of 1, counted once by every character format
/// that holds it; the last format to let go deletes it.
class VTextCustomItem {
public:
    enum Placement { PlaceInline = 0, PlaceLeft = 1, PlaceRight = 2 };
    /// Which floating items a line break clears.
    enum Clear { ClearNone = 0, ClearLeft = 1, ClearRight = 2, ClearBoth = 3 };

    VTextCustomItem() = default;
    virtual ~VTextCustomItem();
    VTextCustomItem(const VTextCustomItem&) = delete;
    VTextCustomItem& operator=(const VTextCustomItem&) = delete;

    /// Paints the item at (\a x - \a offsetX, \a y - \a offsetY); (\a clipX, \a clipY, \a clipW, \a clipH) is the
    /// area to paint in the coordinates of x and y. Every area painted leaves \a unpainted.
    virtual void draw(VPainter* p, int x, int y, int offsetX, int offsetY, int clipX, int clipY, int clipW, int clipH,
                      VRegion& unpainted, const VColorGroup& cg, const VTextPaintOptions& options) = 0;
    /// Sets the size for the painter's device (a null painter stands for the screen); width 0 here.
    virtual void realize(VPainter* p);
    virtual int placement() const;
    bool isFloating() const { return placement() != PlaceInline; }
    /// Whether the line ends after the item; ownLine() here.
    virtual bool endsLine() const;
    /// The floating items a line break after the item clears; ClearNone here.
    virtual int clear() const;
    /// Whether the item paints nested documents.
    virtual bool isNested() const;
    /// Whether the layout gives the item the whole width available.
    virtual bool expandsHorizontally() const;
    /// Whether the item stands on a line of its own; expandsHorizontally() here.
    virtual bool ownLine() const;
    /// Gives the item the width \a width.
    virtual void resize(VPainter* p, int width);
    virtual bool splitsOverPages() const;

    /// One more format holds the item.
    void ref() { ++m_count; }
    /// One format less; true when that was the last, and the caller then deletes the item.
    bool deref() { return --m_count == 0; }

    int x = 0;
    int y = 0;
    /// -1 until realised.
    int width = -1;
    int height = 0;

private:
    int m_count = 1;
};

#endif
