#ifndef VPLATINUMSTYLE_H
#define VPLATINUMSTYLE_H

#include <vwindowsstyle.h>

/// The Platinum look: three-ring bevels with soft corners, scroll bars with both arrow buttons at the far end and
/// gripped sliders, pointed slider handles, round radio indicators and drop-shadowed check marks. Its GUI style
/// code stays WindowsStyle, so whatever branches on the code treats it as Windows.
class VPlatinumStyle : public VWindowsStyle {
    V_OBJECT(VPlatinumStyle, VWindowsStyle)
public:
    VPlatinumStyle();
    ~VPlatinumStyle() override;

    void drawButton(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool sunken = false,
                    const VBrush* fill = nullptr) override;
    /// Inset by one pixel more than the default frame width.
    VRect buttonRect(int x, int y, int w, int h) override;
    /// A small bevel, or below a large, nearly square area a deeper one with blended corners.
    void drawBevelButton(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool sunken = false,
                         const VBrush* fill = nullptr) override;
    VSize exclusiveIndicatorSize() const override;
    void drawExclusiveIndicator(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool on,
                                bool down = false, bool enabled = true) override;
    VSize indicatorSize() const override;
    void drawIndicator(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, int state, bool down = false,
                       bool enabled = true) override;
    void drawIndicatorMask(VPainter* p, int x, int y, int w, int h, int state) override;
    void drawComboButton(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool sunken = false,
                         bool editable = false, bool enabled = true, const VBrush* fill = nullptr) override;
    VRect comboButtonRect(int x, int y, int w, int h) override;
    VRect comboButtonFocusRect(int x, int y, int w, int h) override;
    void drawPushButton(VPushButton* button, VPainter* p) override;
    void drawPushButtonLabel(VPushButton* button, VPainter* p) override;
    /// No shift: a pressed label stays where it is.
    void getButtonShift(int& dx, int& dy) override;
    void scrollBarMetrics(const VScrollBar* bar, int& sliderMin, int& sliderMax, int& sliderLength,
                          int& buttonSize) override;
    void drawScrollBarControls(VPainter* p, const VScrollBar* bar, int sliderStart, uint controls,
                               uint activeControl) override;
    ScrollControl scrollBarPointOver(const VScrollBar* bar, int sliderStart, const VPoint& point) override;
    int sliderLength() const override;
    void drawSlider(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, Orientation orientation,
                    bool tickAbove, bool tickBelow) override;
    void drawSliderMask(VPainter* p, int x, int y, int w, int h, Orientation orientation, bool tickAbove,
                        bool tickBelow) override;
    void drawSliderGroove(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, int c,
                          Orientation orientation) override;
    /// -1: a dragged slider never snaps back.
    int maximumSliderDragDistance() const override;
};

#endif
