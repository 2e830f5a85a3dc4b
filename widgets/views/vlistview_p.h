#ifndef VLISTVIEW_P_H
#define VLISTVIEW_P_H

// Shared by the list view's files: the view's private record, the root item and the per-column cells of items.

#include <memory>
#include <unordered_set>
#include <vector>

#include <vdatetime.h>
#include <vheader.h>
#include <vlistview.h>
#include <vpixmap.h>
#include <vtimer.h>

/// The sort column of an item or view that is not sorted.
constexpr int UnsortedColumn = 0x3fff;

/// What one column of an item shows, and the shortened text last computed for a cell width.
struct VListViewItemCell {
    VString text;
    VString shortened;
    VString shortenedFrom; // the text that was shortened, which an item that computes its texts may change
    std::unique_ptr<VPixmap> pixmap;
    int shortenedFor = -1; // the cell width the shortened text was computed for; -1 when it is stale
    bool wasShortened = false;
};

// Every item of a view has them: they come from a pool as the items do.
struct VListViewItemCells {
    V_POOLED

    std::vector<VListViewItemCell> cells;
};

/// Runs \a item's activate with the click flag and position it can read through activatedPos.
void velto_listview_activate(VListViewItem* item, bool byClick, const VPoint& pos);

/// The invisible item whose children are a view's top-level rows.
class VListViewRootItem : public VListViewItem {
public:
    explicit VListViewRootItem(VListView* view);
    void invalidateHeight() override;
    void setup() override;
    void setHeight(int height) override;

    VListView* view;
};

/// Holds an item pointer that becomes null when the item leaves its view, so that code which emits several
/// signals about one item stops using it once a slot has deleted it.
class VListViewItemGuard {
public:
    VListViewItemGuard(VListViewPrivate* d, VListViewItem* item);
    ~VListViewItemGuard();
    VListViewItemGuard(const VListViewItemGuard&) = delete;
    VListViewItemGuard& operator=(const VListViewItemGuard&) = delete;

    VListViewItem* get() const { return m_item; }

private:
    friend class VListViewPrivate;
    VListViewPrivate* m_d;
    VListViewItem* m_item;
};

class VListViewPrivate {
public:
    /// A row that meets the visible area, or an ancestor of one.
    struct DrawnRow {
        int y;
        int level;
        VListViewItem* item;
    };

    explicit VListViewPrivate(VListView* view);
    ~VListViewPrivate();

    // Keeping pointers right when items go.
    /// What removing an item changed that is announced once the item is unlinked.
    struct Removal {
        bool currentMoved = false;
        bool currentWasSelected = false;
    };
    /// Called before \a item leaves the view: moves or clears every pointer into its subtree.
    Removal itemRemoved(VListViewItem* item);
    /// Emits what \a removal changed. Called last, as a slot may delete items or the view.
    void announceRemoval(const Removal& removal);
    /// Every item is about to go (clear, destruction).
    void forgetAllItems();
    // Deletes every top-level row (see clear).
    void deleteRows();
    static bool inSubtree(const VListViewItem* item, const VListViewItem* top);

    // Layout.
    void rebuildDrawnRows();
    void forgetRepaintedRows(const VRect& painted);
    void paintFocusRow(VPainter* p, const VColorGroup& g, const DrawnRow& row, const VPoint& offset,
                       int totalWidth) const;
    const DrawnRow* drawnRowOf(const VListViewItem* item) const;
    void updateGeometries();
    void reconfigureItems();
    void widenColumns(const VListViewItem* item, int column);
    /// The left edge of \a section in contents coordinates.
    int sectionX(int section) const;
    int indentOf(const VListViewItem* item) const;

    /// Drops the shortened texts of every cell, for a new font.
    void forgetShortenedTexts();

    // Selection.
    /// The row that shows \a item: the item itself, or the outermost closed item it is hidden in.
    static VListViewItem* shownRow(VListViewItem* item);
    void selectRange(VListViewItem* from, VListViewItem* to, bool invert, bool includeFirst, bool clearFirst);
    void selectAlone(VListViewItem* item);
    // Mouse presses.
    bool pressOpenBox(VListViewItem* item, int inSection0);
    void pressSelectItem(VListViewItem* item, int state, VListViewItem* remembered);
    void pressExtendedWithModifiers(VListViewItem* item, int state, VListViewItem* remembered);

    // Keys.
    VListViewItem* pageTarget(VListViewItem* c, bool up) const;
    VListViewItem* typeAheadTarget(VListViewItem* c, const VString& typed);
    void moveByKey(VListViewItem* old, VListViewItem* next, int state, bool selectsInSingle, bool viaTimer);

    /// The first row from \a start down, then from the top, whose text starts with \a prefix (lower case).
    VListViewItem* typeAheadMatch(VListViewItem* start, const VString& prefix) const;

    VListView* q;
    std::vector<int> alignments; // per column; AlignLeft when missing
    VHeader* header;
    VListViewRootItem* root;
    bool rootDecorated = false;
    int margin = 1;
    VListViewItem* current = nullptr;
    VListViewItem* highlighted = nullptr; // under the mouse
    VTimer* updateTimer;
    VTimer* dirtyTimer;
    VTimer* visibilityTimer;
    int treeStep = 20;
    std::vector<DrawnRow> drawn;
    bool drawnValid = false;
    int coveredTop = 0;
    int coveredBottom = -1;
    std::unordered_set<const VListViewItem*> dirty;
    VListView::SelectionMode mode = VListView::Single;
    bool buttonDown = false;
    bool ignoreDoubleClick = false;
    bool pressOnBox = false; // the last press toggled an open box
    std::vector<VListView::WidthMode> columnModes;
    int sortColumn = 0;
    bool ascending = true;
    int fontHeight = 0;
    int minLeftBearing = 0;
    int minRightBearing = 0;
    int ellipsisWidth = 0;
    bool allColumnsShowFocus = false;
    VString typeAhead;
    VTime typeAheadTime;
    bool pressSelect = true;
    VListViewItem* pressed = nullptr;
    VListViewItem* anchor = nullptr;
    bool selectOnRelease = false;
    std::vector<VListViewItemIterator*> iterators;
    std::vector<VListViewItemGuard*> guards;
    VTimer* autoScrollTimer = nullptr;
    bool clearing = false;
    // Counts the rows put under the root or taken from it, so that clearing sees a row's deletion take others along.
    unsigned rootChanges = 0;
    bool makeCurrentVisibleOnUpdate = true;
};

#endif
