#ifndef VSTYLE_H
#define VSTYLE_H

/// VStyle: a look and feel. Widgets ask the style to draw and measure their controls instead of painting them
/// themselves. The application owns one application style; a widget may point to a style of its own.
/// The application calls the polish and unPolish hooks when a style is installed or replaced and when a widget is
/// first shown; here they do nothing, and the styles override the ones they need.
///
/// Arguments: \a p is an active painter, (x, y, w, h) a rectangle in its coordinates, \a g the colour group
/// whose roles give every colour, and \a fill an optional brush (null: no fill, or the style's own).

#include <vobject.h>
#include <vrect.h>
#include <vsize.h>

class VApplication;
class VBrush;
class VColor;
class VColorGroup;
class VFontMetrics;
class VMenuItem;
class VPainter;
class VPalette;
class VPixmap;
class VPopupMenu;
class VPoint;
class VScrollBar;
class VPushButton;
class VString;
class VTabBar;
class VWidget;
struct VTab;

/// The two families of look that the shaded-frame utilities draw.
enum GUIStyle { WindowsStyle = 1, MotifStyle = 4 };

class VStyle : public VObject {
    V_OBJECT(VStyle, VObject)
public:
    /// The parts of a scroll bar, one bit each.
    enum ScrollControl : uint {
        AddLine = 0x01, ///< the button that steps towards the maximum
        SubLine = 0x02,
        AddPage = 0x04, ///< the area between the slider and the add-line button
        SubPage = 0x08,
        First = 0x10,
        Last = 0x20,
        Slider = 0x40,
        NoScrollControl = 0x80,
        AllScrollControls = 0x7f
    };

    explicit VStyle(GUIStyle style);
    ~VStyle() override;

    GUIStyle guiStyle() const { return m_guiStyle; }

    /// May change colour roles of \a palette, which becomes the application palette.
    virtual void polish(VPalette& palette);
    virtual void polish(VApplication* application);
    virtual void polish(VWidget* widget);
    virtual void unPolish(VApplication* application);
    virtual void unPolish(VWidget* widget);

    /// The rectangle drawItem would cover: \a pixmap when given, else \a text (\a len characters, -1 all).
    virtual VRect itemRect(VPainter* p, int x, int y, int w, int h, int flags, bool enabled, const VPixmap* pixmap,
                           const VString& text, int len = -1);
    /// A pixmap or a text aligned by \a flags, in \a penColor or g's foreground, disabled in this look.
    virtual void drawItem(VPainter* p, int x, int y, int w, int h, int flags, const VColorGroup& g, bool enabled,
                          const VPixmap* pixmap, const VString& text, int len = -1, const VColor* penColor = nullptr);
    virtual void drawSeparator(VPainter* p, int x1, int y1, int x2, int y2, const VColorGroup& g, bool sunken = true,
                               int lineWidth = 1, int midLineWidth = 0);
    virtual void drawRect(VPainter* p, int x, int y, int w, int h, const VColor& color, int lineWidth = 1,
                          const VBrush* fill = nullptr);
    virtual void drawShadedRect(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool sunken = false,
                                int lineWidth = 1, int midLineWidth = 0, const VBrush* fill = nullptr);
    virtual void drawButton(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool sunken = false,
                            const VBrush* fill = nullptr) = 0;
    /// The part of a button's rectangle inside its bevel: inset by defaultFrameWidth on every side.
    virtual VRect buttonRect(int x, int y, int w, int h);
    virtual void drawButtonMask(VPainter* p, int x, int y, int w, int h);
    virtual void drawBevelButton(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool sunken = false,
                                 const VBrush* fill = nullptr) = 0;
    virtual void drawToolButton(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool sunken = false,
                                const VBrush* fill = nullptr);
    /// \a lineWidth lines of light above and left and dark below and right, the other way round when sunken.
    virtual void drawPanel(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool sunken = false,
                           int lineWidth = 1, const VBrush* fill = nullptr);
    virtual void drawPopupPanel(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, int lineWidth = 2,
                                const VBrush* fill = nullptr);
    /// An arrow of the ArrowType \a type (vdrawutil.h); \a down is the pressed look.
    virtual void drawArrow(VPainter* p, int type, bool down, int x, int y, int w, int h, const VColorGroup& g,
                           bool enabled, const VBrush* fill = nullptr) = 0;
    virtual VSize exclusiveIndicatorSize() const = 0;
    virtual void drawExclusiveIndicator(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool on,
                                        bool down = false, bool enabled = true) = 0;
    virtual void drawExclusiveIndicatorMask(VPainter* p, int x, int y, int w, int h, bool on);
    virtual VSize indicatorSize() const = 0;
    /// \a state: 0 off, 1 no change, 2 on.
    virtual void drawIndicator(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, int state,
                               bool down = false, bool enabled = true) = 0;
    virtual void drawIndicatorMask(VPainter* p, int x, int y, int w, int h, int state);
    virtual void drawFocusRect(VPainter* p, const VRect& r, const VColorGroup& g, const VColor* background = nullptr,
                               bool atBorder = false) = 0;
    virtual void drawComboButton(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool sunken = false,
                                 bool editable = false, bool enabled = true, const VBrush* fill = nullptr) = 0;
    virtual VRect comboButtonRect(int x, int y, int w, int h) = 0;
    virtual VRect comboButtonFocusRect(int x, int y, int w, int h) = 0;
    virtual void drawComboButtonMask(VPainter* p, int x, int y, int w, int h) = 0;
    /// The whole of a push button but its label.
    virtual void drawPushButton(VPushButton* button, VPainter* p) = 0;
    /// A push button's label: its menu mark, icon, text or pixmap.
    virtual void drawPushButtonLabel(VPushButton* button, VPainter* p) = 0;
    /// How far a pressed or switched-on button's label moves.
    virtual void getButtonShift(int& dx, int& dy) = 0;
    virtual int defaultFrameWidth() const = 0;
    /// The room a tab of \a bar keeps around its label: \a horizontalFrame across, \a verticalFrame up and down,
    /// and how far neighbouring tabs overlap.
    virtual void tabbarMetrics(const VTabBar* bar, int& horizontalFrame, int& verticalFrame, int& overlap) = 0;
    virtual void drawTab(VPainter* p, const VTabBar* bar, VTab* tab, bool selected) = 0;
    virtual void drawTabMask(VPainter* p, const VTabBar* bar, VTab* tab, bool selected) = 0;
    /// Where the slider of \a bar may start (sliderMin to sliderMax), how long it is and how long each arrow button is,
    /// in pixels along the bar.
    virtual void scrollBarMetrics(const VScrollBar* bar, int& sliderMin, int& sliderMax, int& sliderLength,
                                  int& buttonSize) = 0;
    /// Draws the parts of \a bar named by the ScrollControl bits \a controls, the slider at \a sliderStart, with
    /// \a activeControl shown pressed.
    virtual void drawScrollBarControls(VPainter* p, const VScrollBar* bar, int sliderStart, uint controls,
                                       uint activeControl) = 0;
    /// The ScrollControl of \a bar under \a point (bar coordinates); NoScrollControl outside the bar.
    virtual ScrollControl scrollBarPointOver(const VScrollBar* bar, int sliderStart, const VPoint& point) = 0;
    virtual int sliderLength() const = 0;
    /// The handle of a slider; it points towards the tick marks when they are on one side only.
    virtual void drawSlider(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, Orientation orientation,
                            bool tickAbove, bool tickBelow) = 0;
    virtual void drawSliderMask(VPainter* p, int x, int y, int w, int h, Orientation orientation, bool tickAbove,
                                bool tickBelow) = 0;
    /// The groove of a slider, centred \a c pixels from the top (horizontal) or left (vertical).
    virtual void drawSliderGroove(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, int c,
                                  Orientation orientation) = 0;
    virtual void drawSliderGrooveMask(VPainter* p, int x, int y, int w, int h, int c, Orientation orientation) = 0;
    /// How far the mouse may leave a dragged slider before it snaps back; -1: never.
    virtual int maximumSliderDragDistance() const = 0;
    virtual int splitterWidth() const = 0;
    virtual void drawSplitter(VPainter* p, int x, int y, int w, int h, const VColorGroup& g,
                              Orientation orientation) = 0;
    virtual void drawCheckMark(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool active,
                               bool disabled) = 0;
    /// Adjusts a new popup menu to the look.
    virtual void polishPopupMenu(VPopupMenu* menu) = 0;
    /// The width a popup-menu item needs besides its text: margins, the check and icon column, the accelerator
    /// gap. \a maxpmw is the menu's widest icon plus 4, 0 when it has none.
    virtual int extraPopupMenuItemWidth(bool checkable, int maxpmw, VMenuItem* item, const VFontMetrics& fm) = 0;
    /// The width of the submenu arrow of a popup-menu item in the font of \a fm.
    virtual int popupSubmenuIndicatorWidth(const VFontMetrics& fm) = 0;
    /// The height of \a item's row in a popup menu.
    virtual int popupMenuItemHeight(bool checkable, VMenuItem* item, const VFontMetrics& fm) = 0;
    /// One row of a popup menu in (x, y, w, h); \a tab is the width of the accelerator column. A null \a item
    /// fills an empty strip.
    virtual void drawPopupMenuItem(VPainter* p, bool checkable, int maxpmw, int tab, VMenuItem* item,
                                   const VPalette& palette, bool active, bool enabled, int x, int y, int w, int h) = 0;

    /// The breadth and length of a scroll bar by default: 16 x 16.
    VSize scrollBarExtent();
    /// The width of the frame drawn around a default push button.
    int defaultButtonIndicatorWidth() const;
    void setDefaultButtonIndicatorWidth(int width);
    /// The width of the drop-down arrow area of a push button \a h high that has a popup menu: at least 12.
    int menuButtonIndicatorWidth(int h);
    /// VStyle's own buttonRect, whatever the style overrides.
    VRect toolButtonRect(int x, int y, int w, int h);
    int toolBarHandleExtent() const;
    /// The move handle of a tool bar in \a r: a strip across the top (Vertical) or down the left (Horizontal).
    void drawToolBarHandle(VPainter* p, const VRect& r, Orientation orientation, bool highlight, const VColorGroup& g,
                           bool drawBorder = false);

private:
    GUIStyle m_guiStyle;
};

#endif
