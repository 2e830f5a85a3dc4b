#ifndef VSPLITTER_H
#define VSPLITTER_H

/// VSplitter: places its child widgets side by side (Horizontal) or one above the other (Vertical) with a bar
/// between each two neighbours. Dragging a bar moves the boundary within the widgets' minimum and maximum sizes,
/// at once (opaque resize) or on release after an outline. New child widgets join at the end.

#include <vframe.h>

#include <memory>

class VSplitterBar;

class VSplitter : public VFrame {
    V_OBJECT(VSplitter, VFrame)
public:
    /// How a widget takes its share when the splitter is resized.
    enum ResizeMode {
        ResizeStretch = 0,   ///< a share of the space in proportion to its current size
        ResizeKeepSize = 1,  ///< keeps its size as far as possible
        ResizeFollowHint = 2 ///< its size hint
    };

    explicit VSplitter(VWidget* parent = nullptr, const char* name = nullptr);
    ~VSplitter() override;

    Orientation orientation() const { return m_orientation; }
    virtual void setOrientation(Orientation orientation);
    /// Sets the mode of \a widget, making it the first pane when the splitter does not hold it yet. Null is ignored.
    virtual void setResizeMode(VWidget* widget, ResizeMode mode);
    bool opaqueResize() const;
    /// True: dragging a bar moves the panes at once; false (the default): an outline shows where it goes.
    virtual void setOpaqueResize(bool on = true);

    bool event(VEvent* event) override;
    VSize sizeHint() const override;
    VSize minimumSizeHint() const override;
    VSizePolicy sizePolicy() const override;

protected:
    void childEvent(VChildEvent* event) override;
    void resizeEvent(VResizeEvent* event) override;
    void styleChange(VStyle& oldStyle) override;

    /// Draws one bar in \a p.
    virtual void drawSplitter(VPainter* p, int x, int y, int w, int h);
    /// Moves the drag outline to \a position along the splitter (-1: removes it).
    virtual void setRubberband(int position);
    /// Moves bar \a id (its place among the panes and bars, counting from 0) to \a position, within its range.
    void moveSplitter(int position, int id);
    /// The positions bar \a id can take without a pane leaving its limits.
    void getRange(int id, int* min, int* max);

private:
    friend class VSplitterBar;
    struct Private;
    struct Entry;

    // Slots
    void paneDestroyed();

    void addWidget(VWidget* widget, bool first);
    void removeEntryOf(VObject* child);
    void renumberBars();
    void recalc(bool update);
    void doResize();
    void placeForwards(int position, int id, bool upLeft);
    void placeBackwards(int position, int id, bool upLeft);
    void place(Entry& entry, int position, int extent);
    int minimumExtent(const VWidget* widget) const;
    int maximumExtent(const VWidget* widget) const;

    std::unique_ptr<Private> d;
    Orientation m_orientation = Horizontal;
};

#endif
