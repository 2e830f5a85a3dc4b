#ifndef VCOMMONSTYLE_H
#define VCOMMONSTYLE_H

#include <vstyle.h>

class VToolButton;

/// The operations whose behaviour every look shares; the concrete styles derive from it.
class VCommonStyle : public VStyle {
    V_OBJECT(VCommonStyle, VStyle)
public:
    explicit VCommonStyle(GUIStyle style);
    ~VCommonStyle() override;

    void drawComboButton(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool sunken = false,
                         bool editable = false, bool enabled = true, const VBrush* fill = nullptr) override;
    VRect comboButtonRect(int x, int y, int w, int h) override;
    VRect comboButtonFocusRect(int x, int y, int w, int h) override;
    void drawComboButtonMask(VPainter* p, int x, int y, int w, int h) override;
    void drawPushButtonLabel(VPushButton* button, VPainter* p) override;
    void getButtonShift(int& dx, int& dy) override;
    int defaultFrameWidth() const override;
    void tabbarMetrics(const VTabBar* bar, int& horizontalFrame, int& verticalFrame, int& overlap) override;
    /// The triangular tabs; the rounded ones are each look's own.
    void drawTab(VPainter* p, const VTabBar* bar, VTab* tab, bool selected) override;
    void drawTabMask(VPainter* p, const VTabBar* bar, VTab* tab, bool selected) override;
    ScrollControl scrollBarPointOver(const VScrollBar* bar, int sliderStart, const VPoint& point) override;
    void drawSliderMask(VPainter* p, int x, int y, int w, int h, Orientation orientation, bool tickAbove,
                        bool tickBelow) override;
    void drawSliderGrooveMask(VPainter* p, int x, int y, int w, int h, int c, Orientation orientation) override;
    int maximumSliderDragDistance() const override;
    int popupSubmenuIndicatorWidth(const VFontMetrics& fm) override;

    /// The part of \a button inside its bevel and its default frame.
    VRect pushButtonContentsRect(VPushButton* button);
    using VStyle::drawToolButton;
    /// The bevel of \a button, drawn while it shows raised, pressed or on; nothing for null.
    void drawToolButton(VToolButton* button, VPainter* p);

protected:
    /// Colour 1 for every role but background, which is colour 0: drawing with it makes a mask.
    static VColorGroup maskGroup();
};

#endif
