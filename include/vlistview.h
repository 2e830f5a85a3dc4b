#ifndef VLISTVIEW_H
#define VLISTVIEW_H

/// VListView: a scrolled, multi-column tree list. Its rows are VListViewItem objects arranged in a tree under an
/// invisible root item; a VHeader above the viewport gives the columns. Rows are measured, sorted and painted
/// lazily: only the rows meeting the visible area are laid out, and a child list is sorted when it is first walked
/// after the sort setting changed.

#include <memory>

#include <vpooled.h>
#include <vscrollview.h>
#include <vstyle.h>

class VFontMetrics;
class VHeader;
class VIconSet;
class VListView;
class VListViewPrivate;
class VPixmap;
struct VListViewItemCell;
struct VListViewItemCells;

/// One row of a list view: per-column texts and pixmaps, a place in the tree, open and selected states, and the
/// code that measures, sorts and paints the row and its tree branches. Subclasses override the virtual operations.
/// Items come from a pool of their own, as a view makes and drops them by the hundred thousand.
class VListViewItem {
public:
    V_POOLED

    /// A top-level item of \a parent, put first among its rows until the view sorts them.
    explicit VListViewItem(VListView* parent);
    /// A top-level item of \a parent placed right after \a after.
    VListViewItem(VListView* parent, VListViewItem* after);
    /// Takes the item from its parent and deletes its children.
    virtual ~VListViewItem();
    VListViewItem(const VListViewItem&) = delete;
    VListViewItem& operator=(const VListViewItem&) = delete;

    /// Adopts \a child as the first child, taking it from its old parent.
    virtual void insertItem(VListViewItem* child);
    /// Releases \a child without deleting it.
    virtual void takeItem(VListViewItem* child);
    virtual void removeItem(VListViewItem* child);
    /// Marks the height of this item's subtree for recomputing, up through its open ancestors.
    virtual void invalidateHeight();

    /// The width \a column needs to show its text and pixmap in \a view.
    virtual int width(const VFontMetrics& metrics, const VListView* view, int column) const;
    virtual void setText(int column, const VString& text);
    /// The text of \a column, or the null string.
    virtual VString text(int column) const;
    /// A null pixmap removes the column's pixmap.
    virtual void setPixmap(int column, const VPixmap& pixmap);
    /// The pixmap of \a column, or null.
    virtual const VPixmap* pixmap(int column) const;
    /// The text the children are ordered by: the column's text here.
    virtual VString key(int column, bool ascending) const;
    virtual void sortChildItems(int column, bool ascending);

    virtual void setOpen(bool open);
    /// Computes the item's own height from the view's font and the pixmaps.
    virtual void setup();
    /// Only a selectable item can become selected.
    virtual void setSelected(bool selected);
    /// Paints one cell, with the painter's origin at the cell's top left.
    virtual void paintCell(VPainter* p, const VColorGroup& g, int column, int width, int alignment);
    /// Paints the tree lines and open boxes of the children in a strip \a w wide and \a h high; \a y is where the
    /// first child's row starts relative to the strip.
    virtual void paintBranches(VPainter* p, const VColorGroup& g, int w, int y, int h, GUIStyle style);
    virtual void paintFocus(VPainter* p, const VColorGroup& g, const VRect& r);
    virtual void setSelectable(bool enable);
    /// An expandable item shows an open box even without children.
    virtual void setExpandable(bool enable);
    /// Sorts the children when the sort setting they follow changed since they were last sorted.
    virtual void enforceSortOrder() const;
    virtual void setHeight(int height);
    /// Called when the item is pressed or Space is hit on it. Nothing here.
    virtual void activate();

    /// The view the item belongs to; null for an item in no view.
    VListView* listView() const;
    /// The parent item; null for a top-level item.
    VListViewItem* parent() const;
    /// The first child in sort order.
    VListViewItem* firstChild() const;
    VListViewItem* nextSibling() const { return m_next; }
    int childCount() const { return m_childCount; }
    bool isOpen() const { return m_open; }
    bool isSelected() const { return m_selected; }
    bool isSelectable() const { return m_selectable; }
    bool isExpandable() const { return m_expandable; }
    /// The row's height, set up on demand.
    int height() const;
    /// The row's height plus those of its visible descendants.
    int totalHeight() const;
    /// 0 for a top-level item; -1 for the root.
    int depth() const;
    /// The visible row above or below this one, skipping rows of height 0; null at either end.
    VListViewItem* itemAbove();
    VListViewItem* itemBelow();
    /// The row's top in contents coordinates.
    int itemPos() const;
    /// Moves the item right after \a after, which must be a sibling.
    void moveToJustAfter(VListViewItem* after);
    /// Lets the view widen its automatic columns for \a column (every column with -1).
    void widthChanged(int column = -1) const;
    /// Asks the view to repaint the row.
    void repaint() const;

protected:
    /// Inside activate: true when a mouse press caused it, with the press position relative to the start of the
    /// row's text in \a pos.
    bool activatedPos(VPoint& pos) const;

private:
    friend class VListView;
    friend class VListViewPrivate;
    friend class VListViewRootItem;
    friend class VListViewItemIterator;

    // The root item of a view, or (NoRoot) an item made in no view yet.
    enum RootTag { NoRoot, Root };
    explicit VListViewItem(RootTag tag);
    VListViewItemCell* cell(int column, bool create) const;
    void configure() const;
    VListViewItem* lastChild() const;

    int m_ownHeight = 0;
    mutable int m_totalHeight = -1;
    int m_childCount = 0;
    mutable uint m_lastSortColumn : 14;
    mutable uint m_lastSortAscending : 1;
    uint m_open : 1;
    uint m_selected : 1;
    uint m_selectable : 1;
    mutable uint m_configured : 1;
    uint m_expandable : 1;
    uint m_isRoot : 1;
    VListViewItem* m_parent = nullptr;
    VListViewItem* m_next = nullptr;
    VListViewItem* m_prev = nullptr; // back link, so that taking and walking up stay cheap
    mutable VListViewItem* m_firstChild = nullptr;
    mutable VListViewItemCells* m_cells = nullptr;
};

/// Walks the items of a view in pre-order. An iterator standing on an item that is removed moves on to a
/// neighbour.
class VListViewItemIterator {
public:
    VListViewItemIterator();
    /// Starts at \a item.
    explicit VListViewItemIterator(VListViewItem* item);
    /// Starts at the view's first top-level item.
    explicit VListViewItemIterator(VListView* view);
    VListViewItemIterator(const VListViewItemIterator& other);
    VListViewItemIterator& operator=(const VListViewItemIterator& other);
    ~VListViewItemIterator();

    VListViewItem* current() const { return m_current; }
    VListViewItem* operator*() const { return m_current; }
    /// The next item in pre-order, entering closed items too; null at the end.
    VListViewItemIterator& operator++();
    VListViewItemIterator& operator+=(int n);

private:
    friend class VListView;
    friend class VListViewItem;
    friend class VListViewPrivate;
    void attach(VListView* view);
    void detach();
    void currentRemoved(VListViewItem* removed);

    VListViewItem* m_current = nullptr;
    VListView* m_view = nullptr;
};

/// A scrolled tree list in columns: the rows are VListViewItem objects, the columns the sections of header().
/// It keeps a current item and a selection in one of four modes, and reports mouse and key input on its rows.
class VListView : public VScrollView {
    V_OBJECT(VListView, VScrollView)
public:
    enum SelectionMode { Single = 0, Multi = 1, Extended = 2, NoSelection = 3 };
    /// How a column's width is kept: as set, or grown to the widest content.
    enum WidthMode { Manual = 0, Maximum = 1 };

    explicit VListView(VWidget* parent = nullptr, const char* name = nullptr);
    ~VListView() override;

    VHeader* header() const;
    int treeStepSize() const;
    /// The indentation per tree level, in pixels.
    virtual void setTreeStepSize(int pixels);

    /// Puts \a item first among the top-level rows.
    virtual void insertItem(VListViewItem* item);
    virtual void takeItem(VListViewItem* item);
    virtual void removeItem(VListViewItem* item);
    /// Deletes every item, emitting no signal.
    virtual void clear();
    /// The first top-level item in sort order, or null.
    VListViewItem* firstChild() const;
    /// The number of top-level items.
    int childCount() const;

    /// Adds a column and gives its number. A negative \a width makes a column that grows to its widest content.
    virtual int addColumn(const VString& label, int width = -1);
    virtual int addColumn(const VIconSet& icon, const VString& label, int width = -1);
    virtual void setColumnText(int column, const VString& label);
    virtual void setColumnText(int column, const VIconSet& icon, const VString& label);
    int columns() const;
    int columnWidth(int column) const;
    virtual void setColumnWidth(int column, int width);
    WidthMode columnWidthMode(int column) const;
    virtual void setColumnWidthMode(int column, WidthMode mode);
    int columnAlignment(int column) const;
    /// Alignment flags of the column's texts; left (AlignLeft) by default.
    virtual void setColumnAlignment(int column, int alignment);

    SelectionMode selectionMode() const;
    void setSelectionMode(SelectionMode mode);
    /// True in every mode but Single.
    bool isMultiSelection() const;
    /// False gives Single; true gives Multi when the mode was Single.
    virtual void setMultiSelection(bool enable);
    virtual void clearSelection();
    virtual void setSelected(VListViewItem* item, bool selected);
    bool isSelected(const VListViewItem* item) const;
    virtual void setOpen(VListViewItem* item, bool open);
    bool isOpen(const VListViewItem* item) const;
    /// The keyboard focus item, or null.
    VListViewItem* currentItem() const;
    virtual void setCurrentItem(VListViewItem* item);

    bool allColumnsShowFocus() const;
    virtual void setAllColumnsShowFocus(bool enable);
    int itemMargin() const;
    virtual void setItemMargin(int pixels);
    bool rootIsDecorated() const;
    /// Shows open boxes for the top-level items too.
    virtual void setRootIsDecorated(bool enable);
    /// Sorts by \a column (-1: no sorting).
    virtual void setSorting(int column, bool ascending = true);

    /// The item at viewport position \a p, or null.
    VListViewItem* itemAt(const VPoint& p) const;
    /// The item's row in viewport coordinates; invalid when the row is not shown.
    VRect itemRect(const VListViewItem* item) const;
    void ensureItemVisible(const VListViewItem* item);
    void repaintItem(const VListViewItem* item) const;

    void setPalette(const VPalette& palette) override;
    void setFont(const VFont& font) override;
    void show() override;
    VSize sizeHint() const override;
    VSize minimumSizeHint() const override;
    bool eventFilter(VObject* watched, VEvent* event) override;

    // Slots
    void invertSelection();
    void selectAll(bool select);
    /// Merges a full update into one, done once the current event has been handled.
    void triggerUpdate();
    void setContentsPos(int x, int y) override;

    // Signals
    void selectionChanged();
    void selectionChanged(VListViewItem* item);
    void currentChanged(VListViewItem* item);
    void clicked(VListViewItem* item);
    void clicked(VListViewItem* item, const VPoint& globalPos, int column);
    void pressed(VListViewItem* item);
    void pressed(VListViewItem* item, const VPoint& globalPos, int column);
    void doubleClicked(VListViewItem* item);
    void returnPressed(VListViewItem* item);
    void rightButtonClicked(VListViewItem* item, const VPoint& globalPos, int column);
    void rightButtonPressed(VListViewItem* item, const VPoint& globalPos, int column);
    void mouseButtonPressed(int button, VListViewItem* item, const VPoint& globalPos, int column);
    void mouseButtonClicked(int button, VListViewItem* item, const VPoint& globalPos, int column);
    void onItem(VListViewItem* item);
    void onViewport();
    void expanded(VListViewItem* item);
    void collapsed(VListViewItem* item);

protected:
    /// Fills \a rect, in viewport coordinates, where no row or column is.
    virtual void paintEmptyArea(VPainter* p, const VRect& rect);
    void drawContentsOffset(VPainter* p, int ox, int oy, int cx, int cy, int cw, int ch) override;

    void contentsMousePressEvent(VMouseEvent* event) override;
    void contentsMouseReleaseEvent(VMouseEvent* event) override;
    void contentsMouseDoubleClickEvent(VMouseEvent* event) override;
    void contentsMouseMoveEvent(VMouseEvent* event) override;
    void keyPressEvent(VKeyEvent* event) override;
    void focusInEvent(VFocusEvent* event) override;
    void focusOutEvent(VFocusEvent* event) override;
    void resizeEvent(VResizeEvent* event) override;
    void showEvent(VShowEvent* event) override;
    void styleChange(VStyle& oldStyle) override;
    void enabledChange(bool oldEnabled) override;

private:
    // Slots
    void updateContents();
    void doAutoScroll();
    void changeSortColumn(int index);
    void updateDirtyItems();
    void makeVisible();
    void handleSizeChange(int section, int oldSize, int newSize);

    friend class VListViewItem;
    friend class VListViewItemIterator;
    friend class VListViewPrivate;
    friend class VListViewRootItem;
    std::unique_ptr<VListViewPrivate> d;
};

#endif
