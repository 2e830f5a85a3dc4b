#ifndef VSCROLLBAR_H
#define VSCROLLBAR_H

/// VScrollBar: a scroll bar. The user changes its value with the arrow buttons, the page areas on either side of
/// the slider, the slider itself, the wheel and, when it has the focus, the keyboard; a held arrow or page area
/// repeats. The style places, draws and hit-tests its parts.

#include <vrangecontrol.h>
#include <vwidget.h>

class VTimer;

class VScrollBar : public VWidget, public VRangeControl {
    V_OBJECT(VScrollBar, VWidget)
public:
    /// A bar of range 0 to 99 with steps 1 and 10; it takes no keyboard focus unless given a focus policy.
    explicit VScrollBar(Orientation orientation, VWidget* parent = nullptr, const char* name = nullptr);
    ~VScrollBar() override;

    void setMinValue(int v);
    void setMaxValue(int v);
    void setLineStep(int v);
    void setPageStep(int v);

    Orientation orientation() const { return m_orientation; }
    virtual void setOrientation(Orientation orientation);
    /// With tracking on (the default) dragging the slider changes the value at once; off, only on release.
    bool tracking() const { return m_tracking; }
    virtual void setTracking(bool enable);
    /// The user is dragging the slider.
    bool draggingSlider() const;
    /// Where the slider starts, in pixels along the bar.
    int sliderStart() const { return m_sliderPosition; }

    void setPalette(const VPalette& palette) override;
    VSize sizeHint() const override;
    VSizePolicy sizePolicy() const override;

    // Signals
    void valueChanged(int value);
    void sliderPressed();
    void sliderMoved(int value);
    void sliderReleased();
    void nextLine();
    void prevLine();
    void nextPage();
    void prevPage();

protected:
    void mousePressEvent(VMouseEvent* event) override;
    void mouseReleaseEvent(VMouseEvent* event) override;
    void mouseMoveEvent(VMouseEvent* event) override;
    void wheelEvent(VWheelEvent* event) override;
    void keyPressEvent(VKeyEvent* event) override;
    void paintEvent(VPaintEvent* event) override;
    void resizeEvent(VResizeEvent* event) override;
    void styleChange(VStyle& oldStyle) override;

    void valueChange() override;
    void rangeChange() override;
    void stepChange() override;

private:
    // Slots
    void doAutoRepeat();

    void applyBackgroundMode();
    void action(int control);
    void startAutoRepeat();
    void stopAutoRepeat();
    void drawControls(int controls, int pressed);
    int pointOver(const VPoint& p) const;
    int sliderPositionFor(int v) const;
    int valueAtSlider(int position) const;
    void positionSliderFromValue();
    void redrawAll();
    void metrics(int& sliderMin, int& sliderMax, int& sliderLength, int& buttonSize) const;

    VTimer* m_repeatTimer = nullptr;
    int m_sliderPosition = 0;
    int m_clickOffset = 0;
    int m_reportedValue = 0;
    unsigned char m_pressedControl;
    bool m_tracking = true;
    bool m_clicked = false;
    Orientation m_orientation;
};

#endif
