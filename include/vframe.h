#ifndef VFRAME_H
#define VFRAME_H

/// VFrame: a widget with a border around a contents area. It keeps the frame's shape and shadow and its line,
/// margin and mid-line widths, answers the contents rectangle inside them, paints the frame and hands the inside
/// to drawContents.

#include <vwidget.h>

class VFrame : public VWidget {
    V_OBJECT(VFrame, VWidget)
public:
    enum Shape {
        NoFrame = 0,
        Box = 0x0001,
        Panel = 0x0002,
        WinPanel = 0x0003,
        HLine = 0x0004,
        VLine = 0x0005,
        StyledPanel = 0x0006,
        PopupPanel = 0x0007,
        MShape = 0x000f
    };
    enum Shadow { Plain = 0x0010, Raised = 0x0020, Sunken = 0x0030, MShadow = 0x00f0 };

    /// \a allowLines is accepted for compatibility and not used.
    explicit VFrame(VWidget* parent = nullptr, const char* name = nullptr, uint flags = 0, bool allowLines = true);

    /// A Shape OR a Shadow; one without the other draws a warning but is kept.
    int frameStyle() const { return m_frameStyle; }
    virtual void setFrameStyle(int style);
    Shape frameShape() const { return Shape(m_frameStyle & MShape); }
    void setFrameShape(Shape shape);
    Shadow frameShadow() const { return Shadow(m_frameStyle & MShadow); }
    void setFrameShadow(Shadow shadow);

    int lineWidth() const { return m_lineWidth; }
    virtual void setLineWidth(int width);
    /// Extra space inside the frame; part of the frame width.
    int margin() const { return m_margin; }
    virtual void setMargin(int margin);
    int midLineWidth() const { return m_midLineWidth; }
    virtual void setMidLineWidth(int width);
    /// The width of the border on each side, derived from the style and the widths.
    int frameWidth() const { return m_frameWidth; }

    /// Where the frame is drawn: the rectangle given, or the whole widget.
    VRect frameRect() const;
    /// An invalid rectangle stores the widget's current rectangle, which then follows resizes. Does not repaint.
    virtual void setFrameRect(const VRect& r);
    /// frameRect less the frame width on every side.
    VRect contentsRect() const;

    VSize sizeHint() const override;
    VSizePolicy sizePolicy() const override;

protected:
    void paintEvent(VPaintEvent* event) override;
    void resizeEvent(VResizeEvent* event) override;
    void updateMask() override;

    virtual void drawFrame(VPainter* p);
    /// Paints the inside; clipped to contentsRect. Nothing here.
    virtual void drawContents(VPainter* p);
    /// Called whenever the frame width has been computed anew; repaints here.
    virtual void frameChanged();
    virtual void drawFrameMask(VPainter* p);
    virtual void drawContentsMask(VPainter* p);

private:
    void updateFrameWidth();
    void paintFrame(VPainter* p, const VColorGroup& g, bool forMask);

    VRect m_frameRect;
    int m_frameStyle = 0;
    short m_lineWidth = 1;
    short m_margin = 0;
    short m_midLineWidth = 0;
    short m_frameWidth = 0;
};

/// A frame style: a shape with a shadow, as setFrameStyle takes it.
constexpr int operator|(VFrame::Shape shape, VFrame::Shadow shadow) { return int(shape) | int(shadow); }
constexpr int operator|(VFrame::Shadow shadow, VFrame::Shape shape) { return int(shape) | int(shadow); }

#endif
