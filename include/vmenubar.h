#ifndef VMENUBAR_H
#define VMENUBAR_H

/// VMenuBar: the strip of menus at the top of a window. It lays its items out in rows that fit its width,
/// opens an item's popup menu below it (or above), gives every item with a mnemonic an Alt accelerator, enters
/// keyboard navigation when Alt is pressed and released alone, and follows its parent's width. An item without
/// a popup menu acts as soon as it is pressed.
///
///     VMenuBar* bar = new VMenuBar(window);
///     bar->insertItem("&File", fileMenu);

#include <vframe.h>
#include <vmenudata.h>

class VAccel;
class VKeyEvent;
class VMouseEvent;

class VMenuBar : public VFrame, public VMenuData {
    V_OBJECT(VMenuBar, VFrame)
public:
    /// When a line is drawn along the bar's bottom edge.
    enum Separator { Never = 0, InWindowsStyle = 1 };

    /// A bar at the top of \a parent that follows the parent's width.
    explicit VMenuBar(VWidget* parent = nullptr, const char* name = nullptr);
    ~VMenuBar() override;

    Separator separator() const;
    virtual void setSeparator(Separator when);
    /// True: popup menus open above the bar when they fit on the screen there.
    bool isDefaultUp() const;
    void setDefaultUp(bool up);

    void updateItem(int id) override;
    void show() override;
    void hide() override;
    bool eventFilter(VObject* watched, VEvent* event) override;
    VSize sizeHint() const override;
    VSize minimumSizeHint() const override;
    /// The height the rows of items need at the width \a width (negative counts as 0).
    int heightForWidth(int width) const override;
    bool customWhatsThis() const override;

    // Signals
    /// An item, or an item of one of the bar's menus, was chosen.
    void activated(int id);
    void highlighted(int id);

protected:
    /// Lays the items out for \a maxWidth and returns the height needed; -1 lays them out for the bar's own
    /// width and keeps the rectangles.
    int calculateRects(int maxWidth = -1);
    /// The rectangle of the item at \a index in bar coordinates; the null rectangle when there is none.
    VRect itemRect(int index);
    /// The index of the item under \a pos; -1 for none or a separator.
    int itemAtPos(const VPoint& pos);

    void drawContents(VPainter* p) override;
    void frameChanged() override;
    void mousePressEvent(VMouseEvent* event) override;
    void mouseReleaseEvent(VMouseEvent* event) override;
    void mouseMoveEvent(VMouseEvent* event) override;
    void keyPressEvent(VKeyEvent* event) override;
    void focusInEvent(VFocusEvent* event) override;
    void focusOutEvent(VFocusEvent* event) override;
    void leaveEvent(VEvent* event) override;
    void resizeEvent(VResizeEvent* event) override;
    void styleChange(VStyle& oldStyle) override;
    void fontChange(const VFont& oldFont) override;

    void menuContentsChanged() override;
    void menuStateChanged() override;
    void menuInsPopup(VPopupMenu* popup) override;
    void menuDelPopup(VPopupMenu* popup) override;
    void itemRemoved(int index) override;

private:
    enum StateBits : uint { SeparatorLine = 0x1, AltPending = 0x2, PopupMode = 0x4, Hovering = 0x8, DefaultUp = 0x10 };

    friend class VPopupMenu;

    // Slots
    void subActivated(int id);
    void subHighlighted(int id);
    void accelActivated(int id);
    void accelDestroyed();

    void setActiveItem(int index, bool show, bool activateFirst);
    void setAltMode(bool on);
    void menuClosed(bool keepAltMode);
    void setupAccelerators();
    void openActivePopup();
    void hideItemPopups();
    bool takeMouseEvent(VPopupMenu* sender, VMouseEvent* event);
    void takeKeyEvent(VPopupMenu* sender, VKeyEvent* event);
    bool filterAltKeys(VObject* watched, VEvent* event);
    void applyStyleFrame();
    void repaintItems(int oldIndex, int newIndex);
    int stepItem(int from, int step) const;
    void placeItems(int maxWidth, int rowEnd, int rightAligned, int neededHeight, int tallest);
    void setState(uint bit, bool on) { m_state = on ? (m_state | bit) : (m_state & ~bit); }

    VAccel* m_accel = nullptr;
    VRect* m_rects = nullptr;
    int m_rectCount = 0;
    int m_rightSide = 0;
    uint m_state = 0;
};

#endif
