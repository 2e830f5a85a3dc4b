/*
 * Paints controls in the Windows look and answers the size questions that go with them, by
 * overriding virtuals inherited through VCommonStyle. When the command line has chosen no style,
 * VApplication::initialize creates the one named "windows", then lets it polish a copy of the
 * palette and the application itself. The class adds no data members: position, colours and state
 * reach the drawing calls as arguments or through the widget or item passed in.
 */
#ifndef VWINDOWSSTYLE_H
#define VWINDOWSSTYLE_H

#include <vcommonstyle.h>

/// The Windows look, the application's default style.
class VWindowsStyle : public VCommonStyle {
    V_OBJECT(VWindowsStyle, VCommonStyle)
public:
    // An instance given to VApplication::setStyle must come from new, because the application
    // deletes it when another style replaces it or at its own end.
    VWindowsStyle();
    // On a change of style in a running application this runs last, after unPolish and
    // velto_style_changed have still used the old object.
    ~VWindowsStyle() override;

    // Default arguments follow the static type of the call, so a call through the VStyle& of
    // VApplication::style() takes the defaults declared there; keep these equal to them.
    void drawButton(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool sunken = false,
                    const VBrush* fill = nullptr) override;
    void drawBevelButton(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool sunken = false,
                         const VBrush* fill = nullptr) override;
    void drawPanel(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool sunken = false,
                   int lineWidth = 1, const VBrush* fill = nullptr) override;
    // The default width of 2, against 1 for drawPanel, equals the line width polishPopupMenu gives
    // a menu; change them together.
    void drawPopupPanel(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, int lineWidth = 2,
                        const VBrush* fill = nullptr) override;
    void drawArrow(VPainter* p, int type, bool down, int x, int y, int w, int h, const VColorGroup& g, bool enabled,
                   const VBrush* fill = nullptr) override;
    VSize exclusiveIndicatorSize() const override;
    void drawExclusiveIndicator(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool on,
                                bool down = false, bool enabled = true) override;
    // Receives neither down nor enabled, so the mask cannot follow those states and has to fit the
    // indicator in all of them.
    void drawExclusiveIndicatorMask(VPainter* p, int x, int y, int w, int h, bool on) override;
    VSize indicatorSize() const override;
    void drawIndicator(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, int state, bool down = false,
                       bool enabled = true) override;
    void drawFocusRect(VPainter* p, const VRect& r, const VColorGroup& g, const VColor* background = nullptr,
                       bool atBorder = false) override;
    void drawComboButton(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool sunken = false,
                         bool editable = false, bool enabled = true, const VBrush* fill = nullptr) override;
    VRect comboButtonRect(int x, int y, int w, int h) override;
    VRect comboButtonFocusRect(int x, int y, int w, int h) override;
    void drawPushButton(VPushButton* button, VPainter* p) override;
    void getButtonShift(int& dx, int& dy) override;
    void drawTab(VPainter* p, const VTabBar* bar, VTab* tab, bool selected) override;
    // The results come back through the four references; the bar itself is const.
    void scrollBarMetrics(const VScrollBar* bar, int& sliderMin, int& sliderMax, int& sliderLength,
                          int& buttonSize) override;
    void drawScrollBarControls(VPainter* p, const VScrollBar* bar, int sliderStart, uint controls,
                               uint activeControl) override;
    int sliderLength() const override;
    void drawSlider(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, Orientation orientation,
                    bool tickAbove, bool tickBelow) override;
    void drawSliderMask(VPainter* p, int x, int y, int w, int h, Orientation orientation, bool tickAbove,
                        bool tickBelow) override;
    void drawSliderGroove(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, int c,
                          Orientation orientation) override;
    int maximumSliderDragDistance() const override;
    int splitterWidth() const override;
    void drawSplitter(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, Orientation orientation) override;
    void drawCheckMark(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool active,
                       bool disabled) override;
    /// Mouse tracking, line width 2, and checkable unless the menu was polished before.
    void polishPopupMenu(VPopupMenu* menu) override;
    int extraPopupMenuItemWidth(bool checkable, int maxpmw, VMenuItem* item, const VFontMetrics& fm) override;
    int popupMenuItemHeight(bool checkable, VMenuItem* item, const VFontMetrics& fm) override;
    // The widths maxpmw and tab are handed in, so one item can be drawn without measuring the
    // others.
    void drawPopupMenuItem(VPainter* p, bool checkable, int maxpmw, int tab, VMenuItem* item, const VPalette& palette,
                           bool active, bool enabled, int x, int y, int w, int h) override;
};

#endif
