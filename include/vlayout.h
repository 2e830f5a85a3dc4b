#ifndef VLAYOUT_H
#define VLAYOUT_H

/// Geometry management. A widget may own one top-level layout, which places the widget's children inside its
/// rectangle and keeps the widget's minimum size in step with them; layouts nest. Everything a layout arranges is a
/// layout item: a widget item (one child widget), a spacer item (empty space) or another layout.
///
///     VWidget window;
///     VVBoxLayout* column = new VVBoxLayout(&window, 10, 5);   // margin 10, spacing 5
///     column->addWidget(new VWidget(&window));
///     VHBoxLayout* buttons = new VHBoxLayout(column);          // nested: added to the column
///     buttons->addStretch(1);
///     buttons->addWidget(new VWidget(&window));
///     window.show();                                           // the layout-hint event lays everything out
///
/// Sizes are in pixels; 32767 in a maximum size means no limit. Expansion directions are 1 (horizontal),
/// 2 (vertical) or 3 (both), as VSizePolicy::expanding() gives them.

#include <vobject.h>
#include <vrect.h>
#include <vsize.h>
#include <vsizepolicy.h>

#include <memory>

class VLayout;
class VLayoutItem;
class VMenuBar;
class VSpacerItem;
class VWidget;
struct VBoxLayoutData;
struct VGridLayoutData;

/// The implementation side of an item iterator: each layout class supplies one over its own items. Made with a
/// reference count of 1 and owned by the VLayoutIterator handles that share it.
class VGLayoutIterator {
public:
    VGLayoutIterator() = default;
    virtual ~VGLayoutIterator();
    VGLayoutIterator(const VGLayoutIterator&) = delete;
    VGLayoutIterator& operator=(const VGLayoutIterator&) = delete;

    /// Advances, then gives the item there; null past the end.
    virtual VLayoutItem* next() = 0;
    /// The item at the position, or null.
    virtual VLayoutItem* current() = 0;
    /// Removes the item at the position from its layout without deleting it and gives it (null past the end); the
    /// position then refers to the following item. The caller owns the item.
    virtual VLayoutItem* takeCurrent() = 0;

private:
    friend class VLayoutIterator;
    int m_count = 1;
};

/// A value handle on one shared VGLayoutIterator; an empty handle has no items.
///
///     VLayoutIterator it = layout->iterator();
///     for (VLayoutItem* item = it.current(); item; item = it.next())
///         ...
class VLayoutIterator {
public:
    /// Takes over \a iterator (its count of 1); null gives an empty handle.
    explicit VLayoutIterator(VGLayoutIterator* iterator = nullptr) : m_iterator(iterator) {}
    VLayoutIterator(const VLayoutIterator& other);
    VLayoutIterator& operator=(const VLayoutIterator& other);
    ~VLayoutIterator();

    VLayoutItem* next() { return m_iterator ? m_iterator->next() : nullptr; }
    VLayoutItem* current() { return m_iterator ? m_iterator->current() : nullptr; }
    /// See VGLayoutIterator::takeCurrent: the caller owns the item given.
    VLayoutItem* takeCurrent() { return m_iterator ? m_iterator->takeCurrent() : nullptr; }

private:
    VGLayoutIterator* m_iterator;
};

/// What a layout arranges. The alignment is a combination of the Alignment flags (horizontal ones 0x7, vertical
/// ones 0x38); an item with an alignment keeps its preferred size in that direction instead of filling its cell.
class VLayoutItem {
public:
    explicit VLayoutItem(int alignment = 0) : m_alignment(alignment) {}
    virtual ~VLayoutItem();
    VLayoutItem(const VLayoutItem&) = delete;
    VLayoutItem& operator=(const VLayoutItem&) = delete;

    virtual VSize sizeHint() const = 0;
    virtual VSize minimumSize() const = 0;
    virtual VSize maximumSize() const = 0;
    /// The directions in which the item wants to grow: 1 horizontal, 2 vertical, 3 both, 0 none.
    virtual int expanding() const = 0;
    virtual void setGeometry(const VRect& r) = 0;
    virtual VRect geometry() const = 0;
    /// True for an item that takes no spacing: a spacer or a hidden widget.
    virtual bool isEmpty() const = 0;
    /// Whether the preferred height depends on the width; false here.
    virtual bool hasHeightForWidth() const;
    /// The preferred height for width \a w; -1 here.
    virtual int heightForWidth(int w) const;
    /// Forgets cached sizes; does nothing here.
    virtual void invalidate();
    /// The widget of a widget item, else null.
    virtual VWidget* widget();
    /// The items directly inside this one; none here.
    virtual VLayoutIterator iterator();
    /// This item as a layout, or null.
    virtual VLayout* layout();
    /// This item as a spacer, or null.
    virtual VSpacerItem* spacerItem();
    virtual void setAlignment(int alignment);
    int alignment() const { return m_alignment; }

protected:
    int m_alignment;
};

/// Empty space of a given size, with a size type (VSizePolicy::SizeType) in each direction: the minimum is 0
/// in a direction whose type may shrink, the maximum 32767 in one whose type may grow.
class VSpacerItem : public VLayoutItem {
public:
    VSpacerItem(int w, int h, VSizePolicy::SizeType hType = VSizePolicy::Minimum,
                VSizePolicy::SizeType vType = VSizePolicy::Minimum);
    void changeSize(int w, int h, VSizePolicy::SizeType hType = VSizePolicy::Minimum,
                    VSizePolicy::SizeType vType = VSizePolicy::Minimum);

    VSize sizeHint() const override;
    VSize minimumSize() const override;
    VSize maximumSize() const override;
    int expanding() const override;
    void setGeometry(const VRect& r) override;
    VRect geometry() const override;
    /// Always true: spacers take no spacing.
    bool isEmpty() const override;
    VSpacerItem* spacerItem() override;

private:
    int m_width;
    int m_height;
    VSizePolicy m_policy;
    VRect m_rect;
};

/// One widget in a layout; the widget is not owned. An explicitly hidden widget makes an empty item: all its sizes
/// are (0, 0) and setGeometry leaves it alone.
class VWidgetItem : public VLayoutItem {
public:
    explicit VWidgetItem(VWidget* widget) : m_widget(widget) {}

    VSize sizeHint() const override;
    VSize minimumSize() const override;
    VSize maximumSize() const override;
    int expanding() const override;
    /// Moves and sizes the widget within \a r, keeping its preferred size in the directions of the alignment.
    void setGeometry(const VRect& r) override;
    /// The widget's client rectangle.
    VRect geometry() const override;
    bool isEmpty() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int w) const override;
    VWidget* widget() override;

private:
    VWidget* m_widget;
};

/// The base of the box and grid layouts. A top-level layout is made on a widget, its main widget, and follows it
/// through an event filter: it lays the items out when the widget is resized, when it receives a layout-hint event
/// and, with autoAdd, adds new child widgets. A nested layout is made inside another layout, or made without parent
/// and added with a concrete layout's addLayout.
class VLayout : public VObject, public VLayoutItem {
    V_OBJECT(VLayout, VObject)
public:
    /// How the layout constrains its main widget: not at all, to at least its minimum size, or to its size hint.
    enum ResizeMode { FreeResize = 0, Minimum = 1, Fixed = 2 };

    /// A top-level layout on \a parent with a border of \a margin pixels and \a spacing pixels between items (the
    /// margin when negative). A widget that already has a layout keeps it, with a warning, and this layout is then
    /// nobody's child and not top level. A top-level \a parent starts in resize mode Minimum, a child in
    /// FreeResize. A null \a parent gives a layout without parent.
    VLayout(VWidget* parent, int margin = 0, int spacing = -1, const char* name = nullptr);
    /// A layout nested in \a parentLayout, whose spacing it takes when \a spacing is negative; the parent
    /// layout's addItem receives it.
    explicit VLayout(VLayout* parentLayout, int spacing = -1, const char* name = nullptr);
    /// A layout without parent, to be added with a concrete layout's addLayout.
    explicit VLayout(int spacing = -1, const char* name = nullptr);
    /// Detaches a top-level layout from its widget and takes a nested one out of its parent layout.
    ~VLayout() override;

    int margin() const { return m_margin; }
    /// -1 until known for a layout made without parent.
    int spacing() const { return m_spacing; }
    /// Both setters invalidate and ask the main widget for a new layout (a posted layout-hint event).
    virtual void setMargin(int margin);
    virtual void setSpacing(int spacing);
    /// Places \a menuBar above the managed area; no relayout.
    virtual void setMenuBar(VMenuBar* menuBar);
    /// With \a on, child widgets inserted in the main widget later are added to this layout.
    virtual void setAutoAdd(bool on);
    bool autoAdd() const { return m_flags & AutoAddFlag; }
    /// Appends \a item, which the layout then owns.
    virtual void addItem(VLayoutItem* item) = 0;

    /// Changes the mode and activates the layout.
    void setResizeMode(ResizeMode mode);
    ResizeMode resizeMode() const;
    /// The widget the layout is installed on, found through the parent layouts; null for a layout that is in no
    /// widget's tree yet.
    VWidget* mainWidget();
    /// True for a layout installed on a widget.
    bool isTopLevel() const { return m_flags & TopLevelFlag; }
    /// Lays the items out in the main widget now and applies the resize mode. False, doing nothing, for a layout
    /// that is not top level or has no main widget.
    bool activate();

    /// The sizes of the whole main widget: the layout's, plus the margins and the menu bar.
    VSize totalSizeHint() const;
    VSize totalMinimumSize() const;
    int totalHeightForWidth(int w) const;
    /// The part of \a r that the layout takes given its alignment: its preferred size in the aligned directions,
    /// all of \a r in the others.
    VRect alignmentRect(const VRect& r) const;

    // The item part.
    /// (0, 0).
    VSize minimumSize() const override;
    /// (32767, 32767).
    VSize maximumSize() const override;
    /// 3: both directions.
    int expanding() const override;
    /// Stores \a r; concrete layouts call this first.
    void setGeometry(const VRect& r) override;
    /// The last rectangle given, (0, 0, -1, -1) until then and after invalidate().
    VRect geometry() const override;
    bool isEmpty() const override;
    void invalidate() override;
    VLayout* layout() override;

    bool eventFilter(VObject* watched, VEvent* event) override;

protected:
    /// Concrete layouts that apply the margin inside setGeometry say so; the base then does not.
    void setSupportsMargin(bool supports);
    bool supportsMargin() const { return m_flags & SupportsMarginFlag; }
    /// Makes \a layout a child object of this one (refused, with a warning, when it already has a parent) and
    /// gives it this layout's spacing when its own is negative. False when refused.
    bool addChildLayout(VLayout* layout);
    /// Posts a layout-hint event to the main widget, if there is one.
    void requestRelayout();

private:
    enum Flag : uint {
        TopLevelFlag = 0x1,
        MinimumModeFlag = 0x2,
        AutoAddFlag = 0x4,
        FixedModeFlag = 0x8,
        ActivatedFlag = 0x10,
        SupportsMarginFlag = 0x20
    };

    void initialize();
    void installOn(VWidget* widget);
    int menuBarHeight(int width, bool countHidden) const;
    int border() const;
    void polishMainWidget() const;
    void layoutWidget(const VSize& size, bool countHiddenMenuBar);
    void widgetEvent(VWidget* widget, VEvent* event);
    void takeOutOfParent();

    int m_spacing = 0;
    int m_margin = 0;
    uint m_flags = 0;
    VRect m_rect;
    VWidget* m_menuBar = nullptr; // a VMenuBar
};

/// The item part that each concrete layout computes from its own items.
#define V_LAYOUT_ITEM_PART                                                                                             \
    VSize sizeHint() const override;                                                                                   \
    VSize minimumSize() const override;                                                                                \
    VSize maximumSize() const override;                                                                                \
    int expanding() const override;                                                                                    \
    void setGeometry(const VRect& r) override;                                                                         \
    bool hasHeightForWidth() const override;                                                                           \
    int heightForWidth(int w) const override;                                                                          \
    void invalidate() override;                                                                                        \
    VLayoutIterator iterator() override;

/// Lines its items up in one row or one column. Every item gets the whole extent across the direction; along it,
/// the space goes by the items' minimum, preferred and maximum sizes and their stretch factors.
class VBoxLayout : public VLayout {
    V_OBJECT(VBoxLayout, VLayout)
public:
    enum Direction {
        LeftToRight = 0,
        RightToLeft = 1,
        TopToBottom = 2,
        BottomToTop = 3,
        Down = TopToBottom,
        Up = BottomToTop
    };

    /// A top-level box on \a parent (see VLayout).
    VBoxLayout(VWidget* parent, Direction direction, int margin = 0, int spacing = -1, const char* name = nullptr);
    /// A box nested in \a parentLayout.
    VBoxLayout(VLayout* parentLayout, Direction direction, int spacing = -1, const char* name = nullptr);
    /// A box without parent, for addLayout.
    explicit VBoxLayout(Direction direction, int spacing = -1, const char* name = nullptr);
    /// Deletes the items: spacers and nested layouts go, the widgets stay.
    ~VBoxLayout() override;

    /// Appends \a item with stretch 0; the box owns it.
    void addItem(VLayoutItem* item) override;
    /// A fixed space of \a size pixels along the direction.
    void addSpacing(int size);
    /// A space that takes the extra room, shared by \a stretch with the other stretches.
    void addStretch(int stretch = 0);
    /// Adds \a widget (a child of the main widget) with \a stretch and \a alignment; a null widget is refused with a
    /// warning.
    void addWidget(VWidget* widget, int stretch = 0, int alignment = 0);
    /// Adds \a layout, which must have no parent yet, with \a stretch; the box owns it.
    void addLayout(VLayout* layout, int stretch = 0);
    /// A minimum extent of \a size pixels across the direction.
    void addStrut(int size);
    /// The insert forms take an \a index in the item list; a negative one appends.
    void insertSpacing(int index, int size);
    void insertStretch(int index, int stretch = 0);
    void insertWidget(int index, VWidget* widget, int stretch = 0, int alignment = 0);
    void insertLayout(int index, VLayout* layout, int stretch = 0);

    /// Gives the item of \a widget (or \a layout) the stretch; false when it is not in this box.
    bool setStretchFactor(VWidget* widget, int stretch);
    bool setStretchFactor(VLayout* layout, int stretch);

    Direction direction() const { return m_direction; }
    /// Turns the box; spacings and struts turn with it.
    void setDirection(Direction direction);

    V_LAYOUT_ITEM_PART

private:
    bool horizontal() const { return m_direction == LeftToRight || m_direction == RightToLeft; }
    void insertItem(int index, VLayoutItem* item, int stretch, bool magic);
    template <typename Match>
    bool setStretchWhere(int stretch, Match matches);
    void setupGeometry() const;
    int computeHeightForWidth(int w) const;

    std::unique_ptr<VBoxLayoutData> d;
    Direction m_direction;
};

/// A box fixed to left-to-right.
class VHBoxLayout : public VBoxLayout {
    V_OBJECT(VHBoxLayout, VBoxLayout)
public:
    explicit VHBoxLayout(VWidget* parent, int margin = 0, int spacing = -1, const char* name = nullptr);
    explicit VHBoxLayout(VLayout* parentLayout, int spacing = -1, const char* name = nullptr);
    explicit VHBoxLayout(int spacing = -1, const char* name = nullptr);
};

/// A box fixed to top-to-bottom.
class VVBoxLayout : public VBoxLayout {
    V_OBJECT(VVBoxLayout, VBoxLayout)
public:
    explicit VVBoxLayout(VWidget* parent, int margin = 0, int spacing = -1, const char* name = nullptr);
    /// A column nested in \a parentLayout, which adds it at its end.
    explicit VVBoxLayout(VLayout* parentLayout, int spacing = -1, const char* name = nullptr);
};

/// Places items in the cells of a table; an item may cover a block of cells. Column widths and row heights come from
/// the items, and the space is shared over the columns and, separately, over the rows. The table grows as items are
/// added; rows and columns end at 32767.
class VGridLayout : public VLayout {
    V_OBJECT(VGridLayout, VLayout)
public:
    /// A grid without parent of \a nRows x \a nCols cells. A negative \a nRows gives one row, filled row by row by
    /// addItem; otherwise a negative \a nCols gives one column, filled column by column.
    explicit VGridLayout(int nRows = 1, int nCols = 1, int spacing = -1, const char* name = nullptr);
    /// Deletes the items: spacers and nested layouts go, the widgets stay.
    ~VGridLayout() override;

    int numRows() const;
    int numCols() const;
    /// Grows the grid to at least \a rows x \a cols.
    void expand(int rows, int cols);
    /// Puts \a item in the next free cell of the automatic placement.
    void addItem(VLayoutItem* item) override;
    /// Puts \a item in the cell (\a row, \a col), growing the grid to include it; the grid owns it.
    void add(VLayoutItem* item, int row, int col);
    /// Puts \a widget in the cell with \a alignment. A null widget or a negative cell is refused with a warning.
    void addWidget(VWidget* widget, int row, int col, int alignment = 0);
    /// Puts \a item over the cells \a fromRow .. \a toRow and \a fromCol .. \a toCol with \a alignment; a negative
    /// end stands for the last row or column at the time of layout.
    void addMultiCell(VLayoutItem* item, int fromRow, int toRow, int fromCol, int toCol, int alignment = 0);
    /// The stretch of a row or column, growing the grid to include it. Read at the next distribution: nothing is
    /// laid out anew by this call.
    virtual void setRowStretch(int row, int stretch);
    virtual void setColStretch(int col, int stretch);

    V_LAYOUT_ITEM_PART

private:
    std::unique_ptr<VGridLayoutData> d;
};

#undef V_LAYOUT_ITEM_PART

#endif
