#ifndef VLISTBOX_H
#define VLISTBOX_H

/// VListBox: a scrolled list of items laid out in one or more columns, with single, multiple, extended or no
/// selection, keyboard navigation with type-ahead search and signals for every change and click. The list box owns
/// its items: deleting the list box deletes them, and deleting an item takes it out of its list box.

#include <memory>

#include <vpixmap.h>
#include <vpooled.h>
#include <vscrollview.h>
#include <vstring.h>

class VListBox;
class VPainter;
struct VListBoxPrivate;

/// The abstract base of list-box items. A subclass gives its size and paints itself; the list box lays the items
/// out in cells and tells them when to paint.
class VListBoxItem {
public:
    /// Without \a listbox the item belongs to no list; with one it appends itself to that list.
    explicit VListBoxItem(VListBox* listbox = nullptr);
    /// Takes the item out of its list box.
    virtual ~VListBoxItem();

    virtual VString text() const;
    /// The item's picture, or null.
    virtual const VPixmap* pixmap() const;
    /// The size the item asks for in \a listbox, in pixels; 0 here.
    virtual int height(const VListBox* listbox) const;
    virtual int width(const VListBox* listbox) const;
    virtual void setText(const VString& text);

    bool selected() const { return m_selected; }
    /// Selectability is kept by the owning list box; an item of no list box is always selectable and
    /// setSelectable does nothing for it.
    void setSelectable(bool selectable);
    bool isSelectable() const;

    VListBox* listBox() const { return m_listBox; }
    VListBoxItem* next() const { return m_next; }
    VListBoxItem* prev() const { return m_prev; }

protected:
    /// Paints the item with its cell's top left at (0, 0); the pen and background are the cell's colours.
    virtual void paint(VPainter* p) = 0;

private:
    friend class VListBox;
    friend class VComboBox; // paints the current item on its face
    friend struct VListBoxPrivate;

    VString m_text;
    bool m_selected = false;
    bool m_dirty = true; // needs repainting
    VListBoxItem* m_prev = nullptr;
    VListBoxItem* m_next = nullptr;
    VListBox* m_listBox = nullptr;
    int m_index = -1; // position in the list box's index; valid up to the list box's renumbering mark
};

/// An item that shows a line of text in the list box's font. Text items come from a pool of their own, as a list
/// box makes and drops them by the hundred thousand.
class VListBoxText : public VListBoxItem {
public:
    V_POOLED

    explicit VListBoxText(const VString& text = VString());
    ~VListBoxText() override;

    /// Line spacing + 2 and text width + 6 in the list box's font; 0 without a list box.
    int height(const VListBox* listbox) const override;
    int width(const VListBox* listbox) const override;

protected:
    void paint(VPainter* p) override;
};

/// An item that shows a pixmap and, after it, a text.
class VListBoxPixmap : public VListBoxItem {
public:
    explicit VListBoxPixmap(const VPixmap& pixmap, const VString& text = VString());
    ~VListBoxPixmap() override;

    const VPixmap* pixmap() const override { return &m_pixmap; }
    int height(const VListBox* listbox) const override;
    int width(const VListBox* listbox) const override;

protected:
    void paint(VPainter* p) override;

private:
    VPixmap m_pixmap;
};

class VListBox : public VScrollView {
    V_OBJECT(VListBox, VScrollView)
public:
    enum SelectionMode { Single = 0, Multi = 1, Extended = 2, NoSelection = 3 };
    /// FitToWidth and FitToHeight are one value: "fit the items to the view" in the direction that governs.
    enum LayoutMode { FixedNumber = 0, FitToWidth = 1, FitToHeight = 1, Variable = 2 };

    explicit VListBox(VWidget* parent = nullptr, const char* name = nullptr, uint flags = 0);
    /// Deletes every item.
    ~VListBox() override;

    // ---- Items ----
    uint count() const;
    /// Inserts \a item (which the list box then owns) before position \a index; a negative index or one past
    /// the end appends. A null item is refused with a warning. An item of a list, this one too, leaves it first.
    void insertItem(const VListBoxItem* item, int index = -1);
    /// Inserts \a item right after \a after, or first when \a after is null.
    void insertItem(const VListBoxItem* item, const VListBoxItem* after);
    void insertItem(const VString& text, int index = -1);
    void insertItem(const VPixmap& pixmap, const VString& text, int index = -1);
    /// Deletes the item at \a index; an index past the end is ignored and a negative one means the first item.
    void removeItem(int index);
    /// Takes \a item out of the list without deleting it; the caller owns it afterwards.
    void takeItem(const VListBoxItem* item);
    /// Deletes every item. No signal is emitted.
    void clear();
    /// Replaces the item at \a index (0 .. count() - 1) and makes it current.
    void changeItem(const VString& text, int index);
    void changeItem(const VListBoxItem* item, int index);

    /// The item at \a index: the first one for an index below 1, null past the end.
    VListBoxItem* item(int index) const;
    /// The position of \a item, -1 for null or an item of another list.
    int index(const VListBoxItem* item) const;
    VListBoxItem* firstItem() const;
    /// The text or pixmap of item(index); null when there is no such item.
    VString text(int index) const;
    const VPixmap* pixmap(int index) const;

    /// Repaints \a item soon (after the current event).
    void updateItem(VListBoxItem* item);
    void updateItem(int index);

    // ---- Current item and selection ----
    /// The index of the current item, -1 without one.
    int currentItem() const;
    /// text(currentItem()): without a current item the first item's text.
    VString currentText() const { return text(currentItem()); }
    virtual void setCurrentItem(int index);
    virtual void setCurrentItem(VListBoxItem* item);
    /// Centres the current item when it is not in view.
    virtual void ensureCurrentVisible();

    SelectionMode selectionMode() const;
    virtual void setSelectionMode(SelectionMode mode);
    /// True in Multi and Extended mode; true sets Multi, false Single.
    bool isMultiSelection() const;
    void setMultiSelection(bool multi);

    virtual void setSelected(VListBoxItem* item, bool select);
    void setSelected(int index, bool select);
    /// In Single mode: whether \a index is the current item.
    bool isSelected(int index) const;
    bool isSelected(const VListBoxItem* item) const;
    /// Selects (or deselects) every item in Multi and Extended mode, emitting one selectionChanged().
    void selectAll(bool select);
    virtual void clearSelection();
    void invertSelection();

    // ---- Layout ----
    /// The index of the item at the top left of the view.
    int topItem() const;
    virtual void setTopItem(int index);
    /// Scrolls so that the item at \a index is at the bottom.
    virtual void setBottomItem(int index);
    /// How many items are at least partly visible.
    int numItemsVisible() const;

    /// Lays out \a n columns (at least 1), or as many as fit the width with FitToWidth.
    virtual void setColumnMode(LayoutMode mode);
    virtual void setColumnMode(int columns);
    virtual void setRowMode(LayoutMode mode);
    virtual void setRowMode(int rows);
    /// Variable while the row mode governs the layout.
    LayoutMode columnMode() const;
    LayoutMode rowMode() const;
    int numColumns() const;
    int numRows() const;
    /// Whether columns (rows) may differ in width (height); columns are equal and rows vary by default.
    bool variableWidth() const;
    virtual void setVariableWidth(bool on);
    bool variableHeight() const;
    virtual void setVariableHeight(bool on);

    /// The column (row) at contents position \a x (\a y): 0 before the first, the last one past the end.
    int columnAt(int x) const;
    int rowAt(int y) const;
    /// The item under \a p (viewport coordinates), or null.
    VListBoxItem* itemAt(const VPoint& p) const;
    /// The cell of \a item in viewport coordinates; the invalid rectangle when it is not in view or none is given.
    VRect itemRect(VListBoxItem* item) const;
    /// The row and column of the current item, -1 without one.
    int currentRow() const;
    int currentColumn() const;

    /// Queues a repaint, and a new layout with \a doLayout, for after the current event.
    void triggerUpdate(bool doLayout);

    void setFont(const VFont& font) override;
    VSize sizeHint() const override;
    VSize minimumSizeHint() const override;

    // Slots
    void clearInputString();

    // Signals
    void highlighted(int index);
    void selected(int index);
    void highlighted(const VString& text);
    void selected(const VString& text);
    void highlighted(VListBoxItem* item);
    void selected(VListBoxItem* item);
    void selectionChanged();
    void selectionChanged(VListBoxItem* item);
    void currentChanged(VListBoxItem* item);
    void clicked(VListBoxItem* item);
    /// The points of the mouse signals are screen positions; the int is the button (1 left, 2 right, 4 middle).
    void clicked(VListBoxItem* item, const VPoint& pos);
    void pressed(VListBoxItem* item);
    void pressed(VListBoxItem* item, const VPoint& pos);
    void doubleClicked(VListBoxItem* item);
    void returnPressed(VListBoxItem* item);
    void rightButtonClicked(VListBoxItem* item, const VPoint& pos);
    void rightButtonPressed(VListBoxItem* item, const VPoint& pos);
    void mouseButtonPressed(int button, VListBoxItem* item, const VPoint& pos);
    void mouseButtonClicked(int button, VListBoxItem* item, const VPoint& pos);
    void onItem(VListBoxItem* item);
    void onViewport();

protected:
    /// Paints the item of a cell, with the painter translated to the cell's top left.
    virtual void paintCell(VPainter* p, int row, int col);
    /// Flips the selection of the current item (Space).
    void toggleCurrentItem();
    /// Selects the items from \a from to \a to; see the source for the rules on order and the first item.
    void selectRange(VListBoxItem* from, VListBoxItem* to, bool invert, bool includeFirst, bool clearOthers = false);

    void mousePressEvent(VMouseEvent* event) override;
    void mouseReleaseEvent(VMouseEvent* event) override;
    void mouseDoubleClickEvent(VMouseEvent* event) override;
    void mouseMoveEvent(VMouseEvent* event) override;
    void keyPressEvent(VKeyEvent* event) override;
    void focusInEvent(VFocusEvent* event) override;
    void focusOutEvent(VFocusEvent* event) override;
    void resizeEvent(VResizeEvent* event) override;
    void showEvent(VShowEvent* event) override;

    void viewportPaintEvent(VPaintEvent* event) override;
    /// The viewport's mouse events go unchanged (viewport coordinates) to the list box's own handlers.
    void viewportMousePressEvent(VMouseEvent* event) override;
    void viewportMouseReleaseEvent(VMouseEvent* event) override;
    void viewportMouseDoubleClickEvent(VMouseEvent* event) override;
    void viewportMouseMoveEvent(VMouseEvent* event) override;

private:
    // Slots
    void refreshSlot();
    void doAutoScroll();
    void adjustItems();

    friend class VListBoxItem;
    friend struct VListBoxPrivate;

    bool release(VListBoxItem* item);
    void linkItem(VListBoxItem* item, int position);
    void doLayout() const;
    void measureItems() const;
    void fitLayout(bool vertical, int n) const;
    void scrollToItem(int index, bool bottom);
    void tryGeometry(int rows, int columns) const;
    void announceCurrent();
    void emitItemSignals(bool selecting);
    void updateDragSelection();
    void updateRubberBand(const VRect& oldRect);
    void drawRubberBand();
    void handleShiftRule(VListBoxItem* old, int state);
    int keyTarget(int key, int current) const;
    bool moveByKey(int key, int target);
    void selectOnPress(VListBoxItem* item, int state);
    void selectRangeTo(VListBoxItem* item);
    void startRubberBand(const VPoint& pos, bool control);
    void announcePress(VListBoxItem* item, int button, const VPoint& global);
    void typeAhead(const VString& text);
    void stopAutoScroll();

    std::unique_ptr<VListBoxPrivate> d;
};

#endif
