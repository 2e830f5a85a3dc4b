#ifndef VPOPUPMENU_H
#define VPOPUPMENU_H

/// VPopupMenu: a pop-up menu window. It lists its items (VMenuData) in one or more columns, drawn by the
/// style, shows each item's accelerator at the right, installs the accelerators on the window it belongs to and
/// opens submenus. Show it with popup() and let the items' signals act, or run it with exec() and use the id
/// it returns.
///
///     VPopupMenu menu(this);
///     const int copy = menu.insertItem("&Copy");
///     menu.insertItem("&Paste");
///     if (menu.exec(mapToGlobal(pos)) == copy)
///         copySelection();

#include <vframe.h>
#include <vmenudata.h>

class VAccel;
class VKeyEvent;
class VMouseEvent;

class VPopupMenu : public VFrame, public VMenuData {
    V_OBJECT(VPopupMenu, VFrame)
public:
    explicit VPopupMenu(VWidget* parent = nullptr, const char* name = nullptr);
    /// Leaves a modal exec() it runs, deletes its torn-off copy and leaves its parent menu.
    ~VPopupMenu() override;

    /// Shows the menu at the global position \a pos, with the item at \a indexAtPoint under the point, kept on
    /// the screen. An empty menu shows one separator.
    void popup(const VPoint& pos, int indexAtPoint = 0);
    /// Shows the menu at \a pos and waits until an item is chosen or the menu closes. Returns the chosen item's
    /// id (also from a submenu), or -1 when the menu closed without a choice or could not be shown.
    int exec(const VPoint& pos, int indexAtPoint = 0);
    /// exec() at the menu's own position.
    int exec();

    /// A checkable menu keeps a column for check marks.
    bool isCheckable() const;
    virtual void setCheckable(bool checkable);

    /// Highlights the item at \a index (-1: none) and gives it, or the menu, the keyboard focus.
    virtual void setActiveItem(int index);
    /// Highlights the first item that can be chosen.
    virtual void setFirstItemActive();

    /// Hides the open submenus.
    void closeSubmenus();
    /// Hides the topmost popup menu of the chain this menu belongs to.
    void closeTopPopup();
    /// closeTopPopup, and tells a menu bar at the root of the chain that its menu closed.
    void closeMenuChain();

    /// Switches the accelerators of this menu and of its submenus on or off.
    void enableAccel(bool enable);
    /// Rebuilds the accelerators (on \a watch's window, or on the window the menu belongs to) and the
    /// accelerator texts of the items.
    void updateAccel(VWidget* watch);

    void updateItem(int id) override;
    void setFont(const VFont& font) override;
    void show() override;
    void hide() override;
    VSize sizeHint() const override;
    bool customWhatsThis() const override;

    // Signals
    /// An item was chosen.
    void activated(int id);
    /// An item was highlighted.
    void highlighted(int id);
    /// The same signals, also for the items of submenus.
    void activatedRedirect(int id);
    void highlightedRedirect(int id);
    /// The menu is about to be shown: the last moment to change its items.
    void aboutToShow();

protected:
    /// The height of \a item's row.
    int itemHeight(int index) const;
    int itemHeight(VMenuItem* item) const;
    /// The row of the item at \a index in widget coordinates; the null rectangle for a bad index.
    VRect itemGeometry(int index) const;
    /// The index of the item whose row holds \a pos; -1 outside the rows or on a separator.
    int itemAtPos(const VPoint& pos) const;
    /// Measures the items and fixes the menu's size.
    void updateSize();
    /// Repaints the row \a row at once.
    void updateRow(int row);
    /// Draws one item; the style does the work.
    virtual void drawItem(VPainter* p, int tab, VMenuItem* item, bool active, int x, int y, int w, int h);

    void drawContents(VPainter* p) override;
    void frameChanged() override;
    void mousePressEvent(VMouseEvent* event) override;
    void mouseReleaseEvent(VMouseEvent* event) override;
    void mouseMoveEvent(VMouseEvent* event) override;
    void keyPressEvent(VKeyEvent* event) override;
    void closeEvent(VCloseEvent* event) override;
    void styleChange(VStyle& oldStyle) override;
    bool focusNextPrevChild(bool next) override;

    void menuContentsChanged() override;
    void menuStateChanged() override;
    void menuInsPopup(VPopupMenu* popup) override;
    void menuDelPopup(VPopupMenu* popup) override;
    void itemRemoved(int index) override;

private:
    enum StateBits : uint { AccelDisabled = 0x1, Checkable = 0x2, InModal = 0x4, TornOff = 0x8 };

    friend class VMenuData;
    friend class VMenuBar;

    // Slots
    void subActivated(int id);
    void subHighlighted(int id);
    void accelActivated(int id);
    void accelDestroyed();
    void modalActivation(int id);
    void subMenuTimer();
    void toggleTearOff();

    void emitActivated(int id, bool whatsThis);
    void emitHighlighted(int id);
    /// Activates the item at \a index as a click, Return or its mnemonic does. False when the menu is gone.
    bool activateItemAt(int index);
    /// Hands an event outside the menu to the root of the menu chain; true when that took it.
    bool passMouseToMenus(VMouseEvent* event);
    bool takeMouseEvent(VPopupMenu* sender, VMouseEvent* event);
    /// The menu bar at the root of the chain, or null.
    VMenuBar* rootMenuBar() const;
    void setModalConnections(VPopupMenu* modal, bool on);
    void fillTornOffCopy(VPopupMenu* copy);
    void moveActive(int step);
    bool moveToColumnBeside(bool left);
    bool mnemonic(VKeyEvent* event);
    void openSubmenuWithFirstItem(int index);
    void passKeyToMenuBar(VKeyEvent* event);
    void setState(uint bit, bool on) { m_state = on ? (m_state | bit) : (m_state & ~bit); }
    VRect columnLayout(int index, int* columns) const;
    bool prepareItems();
    void placeItemWidgets();

    VMenuItem* m_openingItem = nullptr;
    VAccel* m_accel = nullptr;
    int m_openSubmenu = -1;
    int m_tabWidth = 0;
    uint m_state = 0;
    int m_maxPixmapWidth = 0;
    int m_columns = 1;
    int* m_execResult = nullptr; // the answer of the innermost exec() this menu runs
    int m_execLevel = 0;         // the event-loop level that exec() waits in
};

#endif
