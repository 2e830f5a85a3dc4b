/*
 * Keeps the ordered list of items behind a menu and the links between those items and the submenus
 * they open. Insertions go through insertAny(), which builds the item, places it and then reports
 * through menuContentsChanged(); the overloads taking a receiver go on to connectItem() and
 * setAccel(). Setters that take an id search submenus too, and notify the menu that holds the item
 * rather than the one that was asked. Removal first unhooks the submenu, then shifts the
 * remembered indexes, deletes the item and notifies last.
 */
#include <vapplication.h>
#include <viconset.h>
#include <vmenubar.h>
#include <vmenudata.h>
#include <vpixmap.h>
#include <vpopupmenu.h>
#include <vsignal.h>

#include "vmenudata_p.h"

#include <memory>

namespace {

// Automatic ids count down from -2 across every menu of the process, so that they never collide.
int nextAutomaticId = -2;

} // namespace

// ---- VCustomMenuItem ----

VCustomMenuItem::VCustomMenuItem() = default;

VCustomMenuItem::~VCustomMenuItem() = default;

bool VCustomMenuItem::fullSpan() const { return false; }

// insertAny() asks this once, on insertion, and records the answer as SeparatorBit in the item.
bool VCustomMenuItem::isSeparator() const { return false; }

void VCustomMenuItem::setFont(const VFont&) {}

// ---- VMenuItem ----

VMenuItem::VMenuItem() = default;

// The item deletes its icon set, pixmap, signal and embedded widget, but not the submenu in
// m_popup.
VMenuItem::~VMenuItem()
{
    delete m_iconSet;
    delete m_pixmap;
    delete m_signal;
    delete m_widget.get();
}

VPopupMenu* VMenuItem::popup() const { return m_popup.get(); }

VWidget* VMenuItem::widget() const { return m_widget.get(); }

// ---- VMenuData ----

VMenuData::VMenuData() : m_items(new VMenuItemList), m_private(new VMenuDataPrivate)
{
    V_CHECK_PTR(m_items);
    m_items->setAutoDelete(true);
}

VMenuData::~VMenuData()
{
    // The submenus outlive this menu: they must not reach back into it, nor into the items going now.
    const bool ownsItems = m_items->autoDelete();
    for (VMenuItemListIterator it(*m_items); VMenuItem* item = it.current(); ++it) {
        VPopupMenu* popup = item->popup();
        if (!popup)
            continue;
        // The popup may have been attached to another menu since, whose parent link must stay.
        if (popup->parentMenu() == this)
            popup->setParentMenu(nullptr);
        // When the list does not own its items they live on after this menu, so a popup may keep
        // pointing at one.
        if (ownsItems && popup->m_openingItem == item)
            popup->m_openingItem = nullptr;
    }
    delete m_items;
    delete m_private;
}

uint VMenuData::count() const { return m_items->count(); }

VMenuItem* VMenuData::itemAt(int index) const
{
    if (index < 0 || index >= int(m_items->count()))
        return nullptr;
    return m_items->at(uint(index));
}

// Builds one item of whichever kind the arguments describe: widget first, then custom item, then
// separator, else text, pixmap and submenu. Returns the id, or 0 with *inserted false when the
// index is refused; since 0 can also be a real id, callers that act on the new item must test the
// flag.
int VMenuData::insertAny(const VString* text, const VPixmap* pixmap, VPopupMenu* popup, VIconSet* icon, int id,
                         int index, VWidget* widget, VCustomMenuItem* custom, bool* inserted)
{
    // Takes ownership at once, so the icon set is freed on a refused index and in the branches
    // that don't use it.
    std::unique_ptr<VIconSet> ownIcon(icon);
    *inserted = false;
    if (index > int(m_items->count())) {
        vWarning("VMenuData::insertItem: Index %d out of range", index);
        return 0;
    }
    // A negative index appends, as does one equal to the count: with 3 items, -1 and 3 both give
    // position 3, while 4 was refused above.
    if (index < 0)
        index = int(m_items->count());
    // Any negative id asks for an automatic one. The first two such insertions get -2 and -3,
    // which leaves -1 to mean "no item" in the searches.
    if (id < 0)
        id = nextAutomaticId--;

    auto* item = new VMenuItem;
    V_CHECK_PTR(item);
    item->m_id = id;
    if (widget) {
        item->m_widget = widget;
        if (widget->focusPolicy() == VWidget::NoFocus)
            item->m_state |= VMenuItem::SeparatorBit;
    } else if (custom) {
        item->m_custom = custom;
        if (custom->isSeparator())
            item->m_state |= VMenuItem::SeparatorBit;
    } else if ((!text || text->isNull()) && !pixmap && !popup) {
        // Assigned, not or-ed in: a plain separator loses EnabledBit and any other bit, whereas
        // widget and custom items keep theirs. A null text with no pixmap or popup also ends up
        // here.
        item->m_state = VMenuItem::SeparatorBit;
    } else {
        if (text)
            item->m_text = *text;
        if (pixmap)
            item->m_pixmap = new VPixmap(*pixmap);
        if (popup) {
            item->m_popup = popup;
            // Only the opening item is recorded here; the parent link is made by linkSubmenu().
            popup->m_openingItem = item;
        }
        item->m_iconSet = ownIcon.release();
    }
    m_items->insertAt(uint(index), item);
    *inserted = true;
    // Called once the item is in the list, so whoever reacts sees the complete contents.
    menuContentsChanged();
    return id;
}

int VMenuData::insertConnected(int id, bool inserted, const VObject* receiver, const char* member, int accel)
{
    // A refused insertion returns 0, which may be the id of an unrelated item: that one must stay as it is.
    if (!inserted)
        return 0;
    connectItem(id, receiver, member);
    if (accel)
        setAccel(accel, id);
    return id;
}

int VMenuData::insertItem(const VString& text, const VObject* receiver, const char* member, int accel, int id,
                          int index)
{
    bool inserted;
    const int newId = insertAny(&text, nullptr, nullptr, nullptr, id, index, nullptr, nullptr, &inserted);
    return insertConnected(newId, inserted, receiver, member, accel);
}

int VMenuData::insertItem(const VPixmap& pixmap, const VObject* receiver, const char* member, int accel, int id,
                          int index)
{
    bool inserted;
    const int newId = insertAny(nullptr, &pixmap, nullptr, nullptr, id, index, nullptr, nullptr, &inserted);
    return insertConnected(newId, inserted, receiver, member, accel);
}

int VMenuData::insertItem(const VString& text, int id, int index)
{
    bool inserted;
    return insertAny(&text, nullptr, nullptr, nullptr, id, index, nullptr, nullptr, &inserted);
}

int VMenuData::insertItem(const VString& text, VPopupMenu* popup, int id, int index)
{
    bool inserted;
    return insertAny(&text, nullptr, popup, nullptr, id, index, nullptr, nullptr, &inserted);
}

int VMenuData::insertItem(const VPixmap& pixmap, int id, int index)
{
    bool inserted;
    return insertAny(nullptr, &pixmap, nullptr, nullptr, id, index, nullptr, nullptr, &inserted);
}

int VMenuData::insertItem(const VPixmap& pixmap, VPopupMenu* popup, int id, int index)
{
    bool inserted;
    return insertAny(nullptr, &pixmap, popup, nullptr, id, index, nullptr, nullptr, &inserted);
}

int VMenuData::insertItem(VWidget* widget, int id, int index)
{
    bool inserted;
    return insertAny(nullptr, nullptr, nullptr, nullptr, id, index, widget, nullptr, &inserted);
}

int VMenuData::insertItem(VCustomMenuItem* custom, int id, int index)
{
    bool inserted;
    return insertAny(nullptr, nullptr, nullptr, nullptr, id, index, nullptr, custom, &inserted);
}

int VMenuData::insertSeparator(int index)
{
    bool inserted;
    // With no content at all, insertAny() falls through to its separator branch, and -1 makes it
    // pick an automatic id.
    return insertAny(nullptr, nullptr, nullptr, nullptr, -1, index, nullptr, nullptr, &inserted);
}

int VMenuData::insertTearOffHandle(int id, int index)
{
    bool inserted;
    const int newId =
        insertAny(nullptr, nullptr, nullptr, nullptr, id, index, nullptr, velto_menu::tearOffHandle(), &inserted);
    if (!inserted)
        return 0;
    // Remembered so that removeItem() and clear() can reset it when the handle goes.
    m_private->tearOffId = newId;
    if (isPopupMenuData())
        connectItem(newId, asPopupMenu(), SLOT(toggleTearOff()));
    return newId;
}

int VMenuData::tearOffHandleId() const { return m_private->tearOffId; }

// Must run while the item still exists. The popup's back pointer is cleared only if it names this
// item, as another item may have become its opener.
void VMenuData::forgetPopupOf(VMenuItem* item)
{
    VPopupMenu* popup = item->popup();
    if (!popup)
        return;
    if (popup->m_openingItem == item)
        popup->m_openingItem = nullptr;
    menuDelPopup(popup);
}

// For example, with the active item at 3, removing 1 moves it to 2, removing 3 makes it -1, and
// removing 5 leaves it alone. A negative index means that all items went, and resets both indexes.
void VMenuData::itemRemoved(int index)
{
    // Indexes that pointed at the item going forget it; those after it follow their items.
    const auto follow = [index](int& i) {
        if (index < 0 || i == index)
            i = -1;
        else if (i > index)
            --i;
    };
    follow(m_activeItem);
    follow(m_private->pressedIndex);
}

void VMenuData::removeItem(int index)
{
    if (index < 0 || index >= int(m_items->count())) {
        vWarning("VMenuData::removeItem: Index %d out of range", index);
        return;
    }
    VMenuItem* item = m_items->at(uint(index));
    if (item->id() == m_private->tearOffId)
        m_private->tearOffId = -1;
    forgetPopupOf(item);
    itemRemoved(index);
    // With auto-delete on, this destroys the item, so nothing after it may use the pointer.
    m_items->removeAt(uint(index));
    itemsRemoved();
}

void VMenuData::clear()
{
    // Taking the first item afresh each time avoids holding an iterator across the removals.
    while (VMenuItem* item = m_items->first()) {
        forgetPopupOf(item);
        m_items->removeAt(0);
    }
    m_private->tearOffId = -1;
    itemRemoved(-1);
    itemsRemoved();
}

void VMenuData::itemsRemoved()
{
    if (!VApplication::closingDown()) {
        menuContentsChanged();
        return;
    }
    // While the application closes down, menus are not measured or painted again; but a torn-off copy shares
    // this menu's items, and must not keep those just deleted.
    if (!isPopupMenuData())
        return;
    // Refilling replaces the copy's view of the items with those that remain; without a copy there
    // is nothing to do.
    if (auto* copy = static_cast<VPopupMenu*>(m_private->guarded.get()))
        asPopupMenu()->fillTornOffCopy(copy);
}

void VMenuData::removePopup(VPopupMenu* popup)
{
    int index = -1;
    if (findPopup(popup, &index))
        removeItem(index);
}

VMenuItem* VMenuData::findItem(int id) const { return findItem(id, nullptr); }

// Searches depth first, going into an item's submenu before the next item, and returns the first
// match. *parent receives the menu that directly holds the item, or null when nothing is found, so
// callers may pass it uninitialised.
VMenuItem* VMenuData::findItem(int id, VMenuData** parent) const
{
    if (parent)
        *parent = nullptr;
    if (id == -1)
        return nullptr;
    for (VMenuItemListIterator it(*m_items); VMenuItem* item = it.current(); ++it) {
        if (item->id() == id) {
            if (parent)
                *parent = const_cast<VMenuData*>(this);
            return item;
        }
        if (VPopupMenu* popup = item->popup()) {
            if (VMenuItem* found = popup->findItem(id, parent))
                return found;
        }
    }
    return nullptr;
}

// Looks at this menu's own items only, unlike findItem(). A null popup matches nothing, though
// items without a submenu hold null as well.
VMenuItem* VMenuData::findPopup(VPopupMenu* popup, int* index) const
{
    int i = 0;
    for (VMenuItemListIterator it(*m_items); VMenuItem* item = it.current(); ++it, ++i) {
        if (popup && item->popup() == popup) {
            if (index)
                *index = i;
            return item;
        }
    }
    if (index)
        *index = -1;
    return nullptr;
}

// Positions make sense within one menu only, so an id that findItem() would find in a submenu
// gives -1 here.
int VMenuData::indexOf(int id) const
{
    if (id == -1)
        return -1;
    int i = 0;
    for (VMenuItemListIterator it(*m_items); VMenuItem* item = it.current(); ++it, ++i) {
        if (item->id() == id)
            return i;
    }
    return -1;
}

int VMenuData::idAt(int index) const
{
    const VMenuItem* item = itemAt(index);
    return item ? item->id() : -1;
}

void VMenuData::setId(int index, int id)
{
    if (VMenuItem* item = itemAt(index))
        item->m_id = id;
}

void VMenuData::setAccel(int key, int id)
{
    VMenuData* holder;
    VMenuItem* item = findItem(id, &holder);
    if (!item)
        return;
    item->m_key = key;
    // The item may sit in a submenu, and it is that menu whose contents changed.
    holder->menuContentsChanged();
}

VString VMenuData::text(int id) const
{
    const VMenuItem* item = findItem(id);
    return item ? item->text() : VString();
}

VPixmap* VMenuData::pixmap(int id) const
{
    const VMenuItem* item = findItem(id);
    return item ? item->pixmap() : nullptr;
}

void VMenuData::changeItem(const VString& text, int id)
{
    VMenuData* holder;
    VMenuItem* item = findItem(id, &holder);
    if (!item || item->m_text == text)
        return;
    // The new text takes the place of the pixmap, which the item owns.
    delete item->m_pixmap;
    item->m_pixmap = nullptr;
    item->m_text = text;
    holder->menuContentsChanged();
}

void VMenuData::setItemEnabled(int id, bool enable)
{
    VMenuData* holder;
    VMenuItem* item = findItem(id, &holder);
    if (!item || item->isEnabled() == enable)
        return;
    item->m_state = enable ? (item->m_state | VMenuItem::EnabledBit) : (item->m_state & ~VMenuItem::EnabledBit);
    // The submenu's accelerators follow the item that opens it, so they don't stay active behind a
    // disabled entry.
    if (VPopupMenu* popup = item->popup())
        popup->enableAccel(enable);
    holder->menuStateChanged();
}

bool VMenuData::isItemChecked(int id) const
{
    const VMenuItem* item = findItem(id);
    return item && item->isChecked();
}

void VMenuData::setItemChecked(int id, bool check)
{
    VMenuData* holder;
    VMenuItem* item = findItem(id, &holder);
    if (!item || item->isChecked() == check)
        return;
    item->m_state = check ? (item->m_state | VMenuItem::CheckedBit) : (item->m_state & ~VMenuItem::CheckedBit);
    // Checking or unchecking an item in a popup also makes that popup checkable.
    if (holder->isPopupMenuData()) {
        VPopupMenu* menu = holder->asPopupMenu();
        if (!menu->isCheckable())
            menu->setCheckable(true);
    }
    holder->menuStateChanged();
}

bool VMenuData::connectItem(int id, const VObject* receiver, const char* member)
{
    VMenuItem* item = findItem(id);
    if (!item)
        return false;
    // The signal is created on the first connection and shared by later ones, so one item can
    // serve several receivers. Its parameter is the item's id.
    if (!item->m_signal) {
        item->m_signal = new VSignal;
        V_CHECK_PTR(item->m_signal);
        item->m_signal->setParameter(id);
    }
    return item->m_signal->connect(receiver, member);
}

void VMenuData::updateItem(int) {}

void VMenuData::menuContentsChanged() {}

void VMenuData::menuStateChanged() {}

void VMenuData::menuInsPopup(VPopupMenu*) {}

void VMenuData::menuDelPopup(VPopupMenu*) {}

void VMenuData::attachPopup(VMenuItem* item, VPopupMenu* popup)
{
    // The old parent lets go before the new one takes over: unlinking clears the popup's parent
    // whoever set it, so the reverse order could undo the new link.
    if (VMenuData* old = popup->parentMenu())
        old->menuDelPopup(popup);
    popup->m_openingItem = item;
    menuInsPopup(popup);
}

// Unlinking needs the same owner as linking, since the disconnects name the exact pairs connected
// here. The two signals carry a submenu's activations and highlights up to that owner.
void VMenuData::linkSubmenu(VObject* owner, VPopupMenu* popup, bool link)
{
    popup->setParentMenu(link ? this : nullptr);
    if (link) {
        VObject::connect(popup, SIGNAL(activatedRedirect(int)), owner, SLOT(subActivated(int)));
        VObject::connect(popup, SIGNAL(highlightedRedirect(int)), owner, SLOT(subHighlighted(int)));
    } else {
        VObject::disconnect(popup, SIGNAL(activatedRedirect(int)), owner, SLOT(subActivated(int)));
        VObject::disconnect(popup, SIGNAL(highlightedRedirect(int)), owner, SLOT(subHighlighted(int)));
    }
}

// The cast is unchecked, so test isPopupMenuData() before calling this.
VPopupMenu* VMenuData::asPopupMenu() { return static_cast<VPopupMenu*>(this); }

VMenuBar* VMenuData::asMenuBar() { return static_cast<VMenuBar*>(this); }

VMenuBarCalls velto_menu_bar_calls;

// Null until something installs a function, so test it before calling.
void (*velto_menu_accel_whats_this)(VAccel* accel, int id, const VString& text) = nullptr;
