#ifndef VMOTIFSTYLE_H
#define VMOTIFSTYLE_H

#include <vcommonstyle.h>

/// The Motif look: thick shaded bevels, diamond radio indicators, square check indicators, mid-coloured pressed
/// areas and, unless asked for highlight colours, inverse-video selections. Its GUI style code is MotifStyle.
class VMotifStyle : public VCommonStyle {
    V_OBJECT(VMotifStyle, VCommonStyle)
public:
    /// With \a useHighlightColors false, polishing a palette makes selections the text colour on the base colour.
    explicit VMotifStyle(bool useHighlightColors = false);
    ~VMotifStyle() override;

    bool useHighlightColors() const { return m_useHighlightColors; }

    using VCommonStyle::polish;
    /// Darkens a light colour that equals the base colour, and turns highlighting into inverse video.
    void polish(VPalette& palette) override;

    void drawButton(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool sunken = false,
                    const VBrush* fill = nullptr) override;
    void drawBevelButton(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool sunken = false,
                         const VBrush* fill = nullptr) override;
    void drawArrow(VPainter* p, int type, bool down, int x, int y, int w, int h, const VColorGroup& g, bool enabled,
                   const VBrush* fill = nullptr) override;
    VSize exclusiveIndicatorSize() const override;
    void drawExclusiveIndicator(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool on,
                                bool down = false, bool enabled = true) override;
    void drawExclusiveIndicatorMask(VPainter* p, int x, int y, int w, int h, bool on) override;
    VSize indicatorSize() const override;
    void drawIndicator(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, int state, bool down = false,
                       bool enabled = true) override;
    /// An outline in black or white, whichever stands out on \a background, or g's foreground without one.
    void drawFocusRect(VPainter* p, const VRect& r, const VColorGroup& g, const VColor* background = nullptr,
                       bool atBorder = false) override;
    void drawComboButton(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool sunken = false,
                         bool editable = false, bool enabled = true, const VBrush* fill = nullptr) override;
    VRect comboButtonRect(int x, int y, int w, int h) override;
    VRect comboButtonFocusRect(int x, int y, int w, int h) override;
    void drawPushButton(VPushButton* button, VPainter* p) override;
    void drawTab(VPainter* p, const VTabBar* bar, VTab* tab, bool selected) override;
    void scrollBarMetrics(const VScrollBar* bar, int& sliderMin, int& sliderMax, int& sliderLength,
                          int& buttonSize) override;
    void drawScrollBarControls(VPainter* p, const VScrollBar* bar, int sliderStart, uint controls,
                               uint activeControl) override;
    int sliderLength() const override;
    void drawSlider(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, Orientation orientation,
                    bool tickAbove, bool tickBelow) override;
    void drawSliderGroove(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, int c,
                          Orientation orientation) override;
    int splitterWidth() const override;
    void drawSplitter(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, Orientation orientation) override;
    void drawCheckMark(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool active,
                       bool disabled) override;
    /// No mouse tracking, line width 2, and not checkable unless the menu was polished before.
    void polishPopupMenu(VPopupMenu* menu) override;
    int extraPopupMenuItemWidth(bool checkable, int maxpmw, VMenuItem* item, const VFontMetrics& fm) override;
    int popupMenuItemHeight(bool checkable, VMenuItem* item, const VFontMetrics& fm) override;
    void drawPopupMenuItem(VPainter* p, bool checkable, int maxpmw, int tab, VMenuItem* item, const VPalette& palette,
                           bool active, bool enabled, int x, int y, int w, int h) override;

private:
    bool m_useHighlightColors;
};

#endif
