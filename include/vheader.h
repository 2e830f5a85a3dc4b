#ifndef VHEADER_H
#define VHEADER_H

/// VHeader: a row (horizontal) or column (vertical) of labelled sections that the user resizes by dragging a
/// border, clicks, and moves by dragging. A section is a logical column, numbered when it is added; an index is
/// its current visual place. Sizes, labels, icons and the click and resize permissions belong to sections;
/// positions, hit tests and painting go by index.

#include <memory>

#include <vwidget.h>

class VHeaderData;
class VIconSet;

class VHeader : public VWidget {
    V_OBJECT(VHeader, VWidget)
public:
    /// A horizontal header without sections.
    explicit VHeader(VWidget* parent = nullptr, const char* name = nullptr);
    /// A horizontal header of \a n unlabelled sections, 88 pixels each.
    VHeader(int n, VWidget* parent = nullptr, const char* name = nullptr);
    ~VHeader() override;

    /// Adds a section at the end and gives its number. A negative \a size measures the label.
    int addLabel(const VString& text, int size = -1);
    int addLabel(const VIconSet& icon, const VString& text, int size = -1);
    /// Relabels \a section; a \a size of 0 or more also resizes it. Sections outside 0 .. count() - 1 are ignored.
    virtual void setLabel(int section, const VIconSet& icon, const VString& text, int size = -1);
    virtual void setLabel(int section, const VString& text, int size = -1);

    Orientation orientation() const { return m_orientation; }
    virtual void setOrientation(Orientation orientation);
    /// With tracking on, sizeChange is emitted at every step of a resize drag, else once at its end.
    bool tracking() const { return m_tracking; }
    virtual void setTracking(bool enable);
    /// For \a section, or with -1 for every section and for those added later.
    virtual void setClickEnabled(bool enable, int section = -1);
    virtual void setResizeEnabled(bool enable, int section = -1);
    bool isMovingEnabled() const;
    virtual void setMovingEnabled(bool enable);

    /// Sets the size of \a section without repainting or emitting; sections outside the header are ignored.
    virtual void setCellSize(int section, int size);
    /// Moves the section at index \a from (0 .. count() - 1) before the section now at index \a to
    /// (0 .. count(); count() moves it to the end).
    virtual void moveCell(int from, int to);

    int count() const;
    /// The scroll position in pixels.
    int offset() const { return m_offset; }
    /// The size of the section at \a index; 0 outside the header.
    int cellSize(int index) const;
    /// The left (top) edge of \a index in widget coordinates; 0 outside 0 .. count().
    int cellPos(int index) const;
    /// The index at widget coordinate \a pos; -1 beyond the last section or before the first.
    int cellAt(int pos) const;
    /// The rectangle of \a index; the whole widget for an index outside the header.
    VRect sectionRect(int index) const;
    /// -1 outside the header.
    int mapToSection(int index) const;
    int mapToIndex(int section) const;

    /// Draws a sort arrow in \a section: pointing down for increasing order, up for decreasing.
    void setSortIndicator(int section, bool increasing = true);
    /// Draws the section at \a index into \a rect.
    void paintSection(VPainter* p, int index, const VRect& rect);

    VSize sizeHint() const override;
    VSizePolicy sizePolicy() const override;

    // Slots
    /// Scrolls the sections by the difference to the old offset.
    virtual void setOffset(int pixels);

    // Signals
    /// A section was clicked; the argument is the section.
    void clicked(int section);
    void sizeChange(int section, int oldSize, int newSize);
    /// After a move: the section now at \a fromIndex, then the two indices.
    void indexChange(int section, int fromIndex, int toIndex);
    /// A section was clicked; the argument is its index.
    void sectionClicked(int index);
    void moved(int fromIndex, int toIndex);

protected:
    void mousePressEvent(VMouseEvent* event) override;
    void mouseReleaseEvent(VMouseEvent* event) override;
    void mouseMoveEvent(VMouseEvent* event) override;
    void paintEvent(VPaintEvent* event) override;

private:
    enum State { Idle = 0, Resizing = 1, Pressed = 2, Moving = 3, Blocked = 4 };

    void init(int n);
    int addSection(std::unique_ptr<VIconSet> icon, const VString& text, int size);
    int thickness() const { return size().across(m_orientation); }
    int absolutePos(int index) const;
    bool nearBorder(int c, int index, int* handle) const;
    void handleColumnResize(int index, int c, bool final);
    int findTarget(int c) const;
    void eraseMarker(int target);
    void paintMarker(int target);
    void paintOutline(int index);
    void paintFlatSection(VPainter* p, int index, const VRect& fr);
    int paintLabel(VPainter* p, int section, const VRect& fr, bool pressed);
    void paintSortArrow(VPainter* p, const VRect& fr, int labelWidth);
    void repaintIndex(int index);

    Orientation m_orientation = Horizontal;
    int m_offset = 0;
    State m_state = Idle;
    int m_handle = 0;
    int m_sizeAtPress = 0;
    int m_target = -1;
    int m_pressPos = 0;
    bool m_tracking = false;
    mutable int m_cachedIndex = 0;
    mutable int m_cachedPos = 0;
    std::unique_ptr<VHeaderData> d;
};

#endif
