#ifndef VMENUDATA_H
#define VMENUDATA_H

/// VMenuData: the items of a popup menu or a menu bar. Both widgets inherit it beside VFrame; programs fill
/// their menus through it. Items are identified by ids: a negative id asks for an automatic one (-2, -3, ...,
/// unique in the process), any other id is used as given. Look-ups by id also search the submenus, depth
/// first in item order, unless a function says otherwise.
///
///     VPopupMenu* file = new VPopupMenu(window);
///     file->insertItem("&Open", document, SLOT(open()), AccelControl | Key_O);
///     window->menuBar()->insertItem("&File", file);

#include <vguardedptr.h>
#include <vlist.h>
#include <vsize.h>
#include <vstring.h>

class VColorGroup;
class VFont;
class VIconSet;
class VMenuBar;
class VMenuData;
class VObject;
class VPainter;
class VPixmap;
class VPopupMenu;
class VSignal;
class VWidget;

/// A menu item the program draws itself. The menu never deletes it.
class VCustomMenuItem {
public:
    VCustomMenuItem();
    virtual ~VCustomMenuItem();
    VCustomMenuItem(const VCustomMenuItem&) = delete;
    VCustomMenuItem& operator=(const VCustomMenuItem&) = delete;

    /// True: the item takes the whole width of the menu and the height of its sizeHint. False here.
    virtual bool fullSpan() const;
    /// True: the item cannot be chosen. False here.
    virtual bool isSeparator() const;
    /// Called with the menu's font before the menu measures its items. Nothing here.
    virtual void setFont(const VFont& font);
    /// Paints the item in (x, y, w, h); \a active when it is highlighted.
    virtual void paint(VPainter* p, const VColorGroup& g, bool active, bool enabled, int x, int y, int w, int h) = 0;
    virtual VSize sizeHint() = 0;
};

/// One entry of a menu, made and owned by its VMenuData.
class VMenuItem {
public:
    VMenuItem();
    /// Deletes the item's icon set, pixmap, signal and widget; not its submenu nor its custom item.
    ~VMenuItem();
    VMenuItem(const VMenuItem&) = delete;
    VMenuItem& operator=(const VMenuItem&) = delete;

    int id() const { return m_id; }
    /// The icon set, or null.
    VIconSet* iconSet() const { return m_iconSet; }
    /// The label: '&' marks the mnemonic, a tab separates the accelerator text. Null for a pixmap item.
    VString text() const { return m_text; }
    VString whatsThis() const { return m_whatsThis; }
    /// The pixmap, or null.
    VPixmap* pixmap() const { return m_pixmap; }
    /// The submenu the item opens; null when there is none or it was deleted.
    VPopupMenu* popup() const;
    /// The widget shown as the item, or null.
    VWidget* widget() const;
    /// The custom item, or null.
    VCustomMenuItem* custom() const { return m_custom; }
    /// The accelerator key (a key code with AccelShift, AccelControl, AccelAlt), 0 for none.
    int key() const { return m_key; }
    /// The signal connectItem made, or null.
    VSignal* signal() const { return m_signal; }
    bool isSeparator() const { return m_state & SeparatorBit; }
    bool isEnabled() const { return m_state & EnabledBit; }
    bool isChecked() const { return m_state & CheckedBit; }
    bool isDirty() const { return m_state & DirtyBit; }

private:
    enum StateBits : uint { SeparatorBit = 0x1, EnabledBit = 0x2, CheckedBit = 0x4, DirtyBit = 0x8 };

    friend class VMenuData;
    friend class VPopupMenu;
    friend class VMenuBar;

    int m_id = -1;
    VIconSet* m_iconSet = nullptr;
    VString m_text;
    VString m_whatsThis;
    VPixmap* m_pixmap = nullptr;
    VGuardedPtr<VPopupMenu> m_popup;
    VGuardedPtr<VWidget> m_widget;
    int m_key = 0;
    VSignal* m_signal = nullptr;
    uint m_state = EnabledBit | DirtyBit;
    VCustomMenuItem* m_custom = nullptr;
};

using VMenuItemList = VList<VMenuItem>;
using VMenuItemListIterator = VListIterator<VMenuItem>;

struct VMenuDataPrivate;

class VMenuData {
public:
    VMenuData();
    /// Deletes the items and tells every submenu that it has no parent menu any more; the submenus live on.
    virtual ~VMenuData();
    VMenuData(const VMenuData&) = delete;
    VMenuData& operator=(const VMenuData&) = delete;

    /// The number of items.
    uint count() const;

    // ---- Insertion. Each returns the new item's id; an index beyond count() warns, inserts nothing and
    // ---- returns 0. A negative index appends; a negative id takes the next automatic id.

    /// A text item that calls \a member of \a receiver when chosen; \a accel, when not 0, becomes its key.
    int insertItem(const VString& text, const VObject* receiver, const char* member, int accel = 0, int id = -1,
                   int index = -1);
    int insertItem(const VIconSet& icon, const VString& text, const VObject* receiver, const char* member,
                   int accel = 0, int id = -1, int index = -1);
    int insertItem(const VPixmap& pixmap, const VObject* receiver, const char* member, int accel = 0, int id = -1,
                   int index = -1);
    int insertItem(const VString& text, int id = -1, int index = -1);
    int insertItem(const VIconSet& icon, const VString& text, int id = -1, int index = -1);
    /// An item that opens \a popup, which the menu does not own.
    int insertItem(const VString& text, VPopupMenu* popup, int id = -1, int index = -1);
    int insertItem(const VIconSet& icon, const VString& text, VPopupMenu* popup, int id = -1, int index = -1);
    /// An item showing only \a pixmap; its text is null.
    int insertItem(const VPixmap& pixmap, int id = -1, int index = -1);
    int insertItem(const VPixmap& pixmap, VPopupMenu* popup, int id = -1, int index = -1);
    /// An item showing \a widget, which the menu takes over; it cannot be chosen when it takes no focus.
    int insertItem(VWidget* widget, int id = -1, int index = -1);
    /// An item the program draws; the menu does not own \a custom.
    int insertItem(VCustomMenuItem* custom, int id = -1, int index = -1);
    /// A separator line, with an automatic id.
    int insertSeparator(int index = -1);
    /// The dashed handle that tears a popup menu off into a window of its own.
    int insertTearOffHandle(int id = -1, int index = -1);

    // ---- Removal; these take an index, not an id ----

    /// Removes and deletes the item at \a index; warns when there is none.
    void removeItem(int index);
    void clear();
    /// Removes the item that opens \a popup.
    void removePopup(VPopupMenu* popup);

    // ---- Look-up ----

    /// The item with \a id here or in a submenu; null for -1 or when none has it.
    VMenuItem* findItem(int id) const;
    /// The same; \a parent receives the menu data that holds the item.
    VMenuItem* findItem(int id, VMenuData** parent) const;
    /// The item that opens \a popup, in this menu only; \a index receives its index.
    VMenuItem* findPopup(VPopupMenu* popup, int* index = nullptr) const;
    /// The index of the item with \a id in this menu only; -1 for -1 or when none has it.
    int indexOf(int id) const;
    /// The id of the item at \a index; -1 outside the list.
    int idAt(int index) const;
    /// Replaces the id of the item at \a index.
    virtual void setId(int index, int id);

    // ---- Items by id ----

    void setAccel(int key, int id);
    /// The item's text; the null string when there is no such item.
    VString text(int id) const;
    /// The item's pixmap, or null.
    VPixmap* pixmap(int id) const;
    /// Gives the item a new text and drops its pixmap; nothing when the text is the same.
    void changeItem(const VString& text, int id);
    /// Also switches the accelerators of the item's submenu and of the submenus below it.
    void setItemEnabled(int id, bool enable);
    bool isItemChecked(int id) const;
    /// Checking makes a popup menu checkable first.
    void setItemChecked(int id, bool check);
    /// Makes choosing the item call \a member of \a receiver with the item's id. False when there is no such item.
    bool connectItem(int id, const VObject* receiver, const char* member);
    void setWhatsThis(int id, const VString& text);

    /// Repaints the item \a id. Nothing here.
    virtual void updateItem(int id);

protected:
    /// Flags of the menu data.
    enum Flags : uint { IsPopupMenu = 0x1, IsMenuBar = 0x2, BadSize = 0x4, MouseDown = 0x8, InAccelUpdate = 0x10 };

    /// The items in display order.
    VMenuItemList* menuItems() const { return m_items; }
    int activeIndex() const { return m_activeItem; }
    void setActiveIndex(int index) { m_activeItem = index; }
    /// The menu whose item opens this one, or null.
    VMenuData* parentMenu() const { return m_parentMenu; }
    void setParentMenu(VMenuData* parent) { m_parentMenu = parent; }
    bool testFlag(uint flag) const { return m_flags & flag; }
    void setFlag(uint flag, bool on) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }
    bool isPopupMenuData() const { return m_flags & IsPopupMenu; }
    bool isMenuBarData() const { return m_flags & IsMenuBar; }
    /// The popup menu or menu bar that this menu data is part of.
    VPopupMenu* asPopupMenu();
    VMenuBar* asMenuBar();

    VMenuDataPrivate* menuPrivate() const { return m_private; }
    /// The id of the tear-off handle item, -1 when there is none.
    int tearOffHandleId() const;
    /// The index whose item goes away: the active-item index and the owner's other indexes must forget it.
    virtual void itemRemoved(int index);

    /// The item at \a index, or null.
    VMenuItem* itemAt(int index) const;
    /// The hooks the popup menu and the menu bar override.
    virtual void menuContentsChanged();
    virtual void menuStateChanged();
    virtual void menuInsPopup(VPopupMenu* popup);
    virtual void menuDelPopup(VPopupMenu* popup);
    /// Makes \a popup a submenu of this menu, opened by \a item: its old parent lets it go first.
    void attachPopup(VMenuItem* item, VPopupMenu* popup);
    /// Makes this menu \a popup's parent and lets \a owner (the widget of this menu data) hear the submenu's
    /// redirect signals, or undoes both.
    void linkSubmenu(VObject* owner, VPopupMenu* popup, bool link);

    friend class VPopupMenu;
    friend class VMenuBar;

private:
    // Takes \a icon, which may be null.
    int insertAny(const VString* text, const VPixmap* pixmap, VPopupMenu* popup, VIconSet* icon, int id, int index,
                  VWidget* widget, VCustomMenuItem* custom, bool* inserted);
    int insertConnected(int id, bool inserted, const VObject* receiver, const char* member, int accel);
    void forgetPopupOf(VMenuItem* item);
    /// After items were deleted: the widget measures and paints again, or while the application closes down
    /// only a torn-off copy forgets them.
    void itemsRemoved();

    int m_activeItem = -1;
    VMenuItemList* m_items;
    VMenuData* m_parentMenu = nullptr;
    uint m_flags = BadSize;
    VMenuDataPrivate* m_private;
};

#endif
