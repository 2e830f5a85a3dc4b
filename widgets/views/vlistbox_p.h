#ifndef VLISTBOX_P_H
#define VLISTBOX_P_H

// The list box's private state, shared by its item code (vlistbox.cpp), its layout and painting
// (vlistbox_layout.cpp) and its selection and input handling (vlistbox_input.cpp).

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <vfont.h>
#include <vfontmetrics.h>
#include <vlistbox.h>
#include <vrect.h>
#include <vsize.h>
#include <vstring.h>

class VTimer;

// Remembers one item across a signal emission: a slot may delete the item (or clear the list), and the list box
// then nulls every guard that points at it. Guards live on the stack; a list box that is itself deleted lets go
// of them all.
class VListBoxItemGuard {
public:
    VListBoxItemGuard(VListBoxPrivate* d, VListBoxItem* item);
    ~VListBoxItemGuard();
    VListBoxItemGuard(const VListBoxItemGuard&) = delete;
    VListBoxItemGuard& operator=(const VListBoxItemGuard&) = delete;

    // The item, or null once it has left the list.
    VListBoxItem* item() const { return m_item; }

private:
    friend struct VListBoxPrivate;
    VListBoxPrivate* m_d;
    VListBoxItem* m_item;
    VListBoxItemGuard* m_next = nullptr;
};

// The sizes of text in a list box's font, kept from one layout to the next: a GDI call for each of 100,000 items
// costs more than the rest of showing them. Every line of the font has one height, and where the font's widths add
// up (no kerning, no shaping: GetTextExtentPoint32 sums the characters' advances), a text of plain characters is as
// wide as its characters measured one by one, each of which is asked of GDI once. Any other text, and every text of
// a font whose widths do not add up, is measured whole, as VFontMetrics measures it. The sizes follow the font:
// each question names the font it is about, and another font starts them again. What a font's characters measure,
// and whether its widths add up, is kept for every list box of the process that uses the same font.
class VListBoxTextSizes {
public:
    int lineSpacing(const VFont& font);
    /// VFontMetrics(font).width(text).
    int width(const VFont& font, const VString& text);

    // What one font's plain characters measure (vlistbox_textsizes.cpp).
    struct FontTable;

private:
    void follow(const VFont& font);
    int widthApart(const VString& text);
    int measuredAdvance(VChar c);

    std::optional<VFont> m_font;
    std::optional<VFontMetrics> m_metrics;
    std::shared_ptr<FontTable> m_table;
};

// A text item's size from its text's: a margin on either side of the text, a pixel above and below its line.
constexpr int TextItemMargin = 3;
constexpr int textItemWidth(int textWidth) { return textWidth + 2 * TextItemMargin; }
constexpr int textItemHeight(int lineSpacing) { return lineSpacing + 2; }

struct VListBoxPrivate {
    ~VListBoxPrivate();
    static VListBoxPrivate* of(const VListBox* listBox) { return listBox->d.get(); }

    // The chain is kept beside an index so that item(i), index(item) and appending cost no walk. Items before
    // `renumberFrom` know their own position; the rest are renumbered on demand.
    VListBoxItem* head = nullptr;
    std::vector<VListBoxItem*> items;
    mutable std::size_t renumberFrom = 0;

    VListBoxItem* current = nullptr;
    VListBoxItem* underMouse = nullptr;
    VListBoxItem* savedCurrent = nullptr; // put aside while a rubber band is dragged
    bool layoutDirty = true;
    bool mustPaintAll = true;
    bool variableHeight = true;
    bool variableWidth = false;
    // Left edges of the columns and top edges of the rows, each ending with the total; one empty cell at first.
    std::vector<int> columnPos{0, 0};
    std::vector<int> rowPos{0, 0};
    bool rowModeWins = false;
    VListBox::LayoutMode rowMode = VListBox::FixedNumber;
    VListBox::LayoutMode columnMode = VListBox::FixedNumber;
    int fixedRows = 1;
    int fixedColumns = 1;
    int currentRow = 0;
    int currentColumn = 0;
    int pressRow = -1;
    int pressColumn = -1;
    int dragRow = -1;
    int dragColumn = -1;
    VTimer* autoScrollTimer = nullptr; // made on the first drag outside the viewport; stopped, not deleted, when done
    VTimer* updateTimer = nullptr;
    VTimer* visibleTimer = nullptr;
    VTimer* resizeTimer = nullptr;
    VTimer* inputTimer = nullptr;
    int scrollX = 0;
    int scrollY = 0;
    VListBox::SelectionMode selectionMode = VListBox::Single;
    bool ignoreMoves = false;
    bool clearing = false;
    VString typedText;
    VListBoxItem* pressedItem = nullptr;
    VListBoxItem* selectAnchor = nullptr;
    bool dragSelects = false;
    bool pressedSelected = false;
    std::optional<VRect> rubber;
    std::unordered_map<const VListBoxItem*, bool> selectable;
    // Item sizes measured once per fit layout, whose every trial geometry reads them; empty between layouts.
    mutable std::vector<VSize> sizes;
    VListBoxTextSizes textSizes;
    VListBoxItemGuard* guards = nullptr;

    int rows() const { return int(rowPos.size()) - 1; }
    int columns() const { return int(columnPos.size()) - 1; }
    // An item's size in \a box, and the height of a text item there.
    VSize measure(const VListBox* box, const VListBoxItem* item, int textHeight);
    int textHeight(const VListBox* box);
    // Renumbers the items whose cached positions are out of date.
    void renumber() const;
    // Nulls every pointer into the list that names \a item: it is leaving.
    void forget(const VListBoxItem* item);
    void forgetAll();
};

#endif
