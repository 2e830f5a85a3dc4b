#ifndef VSCROLLVIEW_H
#define VSCROLLVIEW_H

/// VScrollView: a window onto a larger virtual area, the contents, measured from (0, 0) to (contentsWidth() - 1,
/// contentsHeight() - 1). The visible part is drawn into a child widget, the viewport, inside the frame; a
/// horizontal and a vertical scroll bar and an optional corner widget sit beside it. A subclass either paints the
/// contents itself (drawContents, with mouse, wheel and drag events arriving in contents coordinates) or places
/// child widgets at contents positions (addChild), which the view keeps in place while it scrolls.

#include <memory>

#include <vframe.h>

class VDragEnterEvent;
class VDragLeaveEvent;
class VDragMoveEvent;
class VDropEvent;
class VScrollBar;
class VScrollViewPrivate;
struct VScrollViewBars;

class VScrollView : public VFrame {
    V_OBJECT(VScrollView, VFrame)
public:
    /// How the contents size is decided. Default becomes AutoOne when the first child is added, or Manual when
    /// the contents are resized while there is no child; under AutoOne the first child is the contents.
    enum ResizePolicy { Default = 0, Manual = 1, AutoOne = 2 };
    /// When a scroll bar is shown: when needed, never, or always.
    enum ScrollBarMode { Auto = 0, AlwaysOff = 1, AlwaysOn = 2 };

    explicit VScrollView(VWidget* parent = nullptr, const char* name = nullptr, uint flags = 0);
    ~VScrollView() override;

    VScrollBar* horizontalScrollBar() const;
    VScrollBar* verticalScrollBar() const;
    /// The widget the contents are shown in; owned by the view.
    VWidget* viewport() const;
    VWidget* cornerWidget() const;

    ResizePolicy resizePolicy() const;
    virtual void setResizePolicy(ResizePolicy policy);
    ScrollBarMode vScrollBarMode() const;
    virtual void setVScrollBarMode(ScrollBarMode mode);
    ScrollBarMode hScrollBarMode() const;
    virtual void setHScrollBarMode(ScrollBarMode mode);
    /// Shows \a widget where the two bars meet, reparenting it into the view; the old corner widget is hidden,
    /// not deleted. Null removes the corner widget.
    virtual void setCornerWidget(VWidget* widget);

    /// Places \a child at the contents position (x, y), moving it into the viewport when it is elsewhere. The
    /// view keeps it there while it scrolls; it stays owned by the viewport.
    virtual void addChild(VWidget* child, int x = 0, int y = 0);
    /// The same as addChild.
    virtual void moveChild(VWidget* child, int x, int y);

    /// The contents position shown at the viewport's top left.
    int contentsX() const;
    int contentsY() const;
    int contentsWidth() const;
    int contentsHeight() const;
    /// The viewport's size.
    int visibleWidth() const;
    int visibleHeight() const;

    VPoint contentsToViewport(const VPoint& p) const;
    VPoint viewportToContents(const VPoint& p) const;

    /// The viewport size the view would have with contents of \a w by \a h, changing nothing.
    VSize viewportSize(int w, int h) const;

    /// While a drag rests near an edge of the viewport, the view scrolls towards it. On by default.
    bool dragAutoScroll() const;
    void setDragAutoScroll(bool enable);

    void show() override;
    VSize sizeHint() const override;
    VSize minimumSizeHint() const override;
    VSizePolicy sizePolicy() const override;
    void setEnabled(bool enable) override;
    bool eventFilter(VObject* watched, VEvent* event) override;
    /// A corner widget that leaves the view, deleted or given another parent, is no longer the corner widget.
    void removeChild(VObject* child) override;

    // Slots
    /// Sets the size of the contents in pixels, updates the bars and repaints the strip that appeared or went.
    virtual void resizeContents(int w, int h);
    /// Scrolls by the given distances.
    void scrollBy(int dx, int dy);
    /// Scrolls so that (x, y) is at the viewport's top left, as far as the contents allow; negative values are 0.
    virtual void setContentsPos(int x, int y);
    /// Scrolls as little as needed to show (x, y) with 50 pixels, or the given margins, around it.
    void ensureVisible(int x, int y);
    void ensureVisible(int x, int y, int xmargin, int ymargin);
    /// Puts (x, y) in the middle of the viewport, or as near as the contents edges allow.
    void center(int x, int y);
    /// As center, keeping the point within the middle \a xmargin and \a ymargin fractions of the viewport.
    void center(int x, int y, float xmargin, float ymargin);
    /// Decides which bars are shown, sets their ranges and places them, the corner widget and the viewport.
    void updateScrollBars();
    void startDragAutoScroll();
    void stopDragAutoScroll();

    // Signals
    /// Emitted with the new contentsX and contentsY just before the contents move.
    void contentsMoving(int x, int y);

protected:
    virtual void contentsMousePressEvent(VMouseEvent* event);
    virtual void contentsMouseReleaseEvent(VMouseEvent* event);
    virtual void contentsMouseDoubleClickEvent(VMouseEvent* event);
    virtual void contentsMouseMoveEvent(VMouseEvent* event);
    virtual void contentsDragEnterEvent(VDragEnterEvent* event);
    virtual void contentsDragMoveEvent(VDragMoveEvent* event);
    virtual void contentsDragLeaveEvent(VDragLeaveEvent* event);
    virtual void contentsDropEvent(VDropEvent* event);
    /// Leaves the event unaccepted, so that the vertical bar scrolls.
    virtual void contentsWheelEvent(VWheelEvent* event);

    virtual void viewportPaintEvent(VPaintEvent* event);
    virtual void viewportResizeEvent(VResizeEvent* event);
    /// These pass the event on to the contents handlers with the position in contents coordinates.
    virtual void viewportMousePressEvent(VMouseEvent* event);
    virtual void viewportMouseReleaseEvent(VMouseEvent* event);
    virtual void viewportMouseDoubleClickEvent(VMouseEvent* event);
    virtual void viewportMouseMoveEvent(VMouseEvent* event);
    virtual void viewportDragEnterEvent(VDragEnterEvent* event);
    virtual void viewportDragMoveEvent(VDragMoveEvent* event);
    virtual void viewportDragLeaveEvent(VDragLeaveEvent* event);
    virtual void viewportDropEvent(VDropEvent* event);
    virtual void viewportWheelEvent(VWheelEvent* event);

    /// Translates the painter by (-ox, -oy) and calls drawContents with the contents rectangle (cx, cy, cw, ch).
    virtual void drawContentsOffset(VPainter* p, int ox, int oy, int cx, int cy, int cw, int ch);
    /// Paints the contents rectangle (cx, cy, cw, ch) with a painter in contents coordinates. Nothing here.
    virtual void drawContents(VPainter* p, int cx, int cy, int cw, int ch);
    using VFrame::drawContents;

    /// Extra space between the frame and the viewport, in pixels.
    virtual void setMargins(int left, int top, int right, int bottom);
    int leftMargin() const;
    int topMargin() const;
    int rightMargin() const;
    int bottomMargin() const;
    virtual void setHBarGeometry(VScrollBar& bar, int x, int y, int w, int h);
    virtual void setVBarGeometry(VScrollBar& bar, int x, int y, int w, int h);

    void wheelEvent(VWheelEvent* event) override;
    void resizeEvent(VResizeEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void frameChanged() override;

private:
    // Slots
    void hslide(int value);
    void vslide(int value);
    void doDragAutoScroll();

    friend class VScrollViewPrivate;
    bool setBarRanges(const VScrollViewBars& bars);
    void placeBars(const VScrollViewBars& bars);
    bool slideBack();
    void moveContents(int x, int y);
    void placeChildren();
    void routeViewportEvent(VEvent* event);
    void routeChildEvent(VWidget* child, VEvent* event);

    std::unique_ptr<VScrollViewPrivate> d;
};

#endif
