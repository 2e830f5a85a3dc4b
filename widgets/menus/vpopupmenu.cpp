/*
 * Lays out, paints and shows a popup menu, keeps its accelerators in step with its items and
 * reports the item the user picks. Changes that affect the layout set BadSize, and updateSize()
 * turns the items into a label column, a tab column and a fixed window size before the menu is
 * shown; painting and hit tests then walk the rows by the same rule. A choice enters
 * emitActivated(), which answers a waiting exec(), emits activated() and hands the id on through
 * activatedRedirect(). The menus share one PopupShared object that holds the submenu timer, the
 * modal menu and the flags that pass between them. Signals may run slots that delete the menu, so
 * members are touched after an emit only once a VLifeGuard has been checked.
 */
#include <vaccel.h>
#include <vapplication.h>
#include <vfontmetrics.h>
#include <viconset.h>
#include <vmenubar.h>
#include <vpainter.h>
#include <vpixmap.h>
#include <vpopupmenu.h>
#include <vsignal.h>
#include <vstyle.h>
#include <vtimer.h>

#include "../../kernel/vkernel_p.h"
#include "vmenudata_p.h"
#include "vpopupmenu_p.h"

#include <algorithm>

using velto_menu::popupShared;

namespace {

// Added to the width of an item's small icon when prepareItems() sizes the icon column, so a 16
// pixel icon asks for 20.
constexpr int IconPadding = 4;
constexpr uint PopupMenuFlags = VWidget::FlagPopup | VWidget::FlagUpdateNoErase;

// The dashed line that tears a menu off.
class TearOffHandle : public VCustomMenuItem {
public:
    // A full-span item counts against the width of the whole row instead of the label column, and
    // its row takes the 6 pixels of sizeHint() instead of the style's item height.
    bool fullSpan() const override { return true; }
    VSize sizeHint() override { return VSize(20, 6); }
    void paint(VPainter* p, const VColorGroup& g, bool active, bool, int x, int y, int w, int h) override
    {
        p->fillRect(x, y, w, h, g.brush(active ? VColorGroup::Highlight : VColorGroup::Button));
        p->setPen(VPen(active ? g.highlightedText() : g.dark(), 1, DashLine));
        // Two pixels stay free at either end: with x 0 and w 20 the row ends at pixel 19 and the
        // line runs from 2 to 17.
        p->drawLine(x + 2, y + h / 2, x + w - 3, y + h / 2);
    }
};

void cleanUpShared()
{
    // The timer is the application's child and goes with it.
    popupShared().submenuTimer = nullptr;
}

} // namespace

namespace velto_menu {

// The object is built on the first call, so the order in which static objects are initialised does
// not matter to callers.
PopupShared& popupShared()
{
    static PopupShared shared;
    return shared;
}

// The handle is a static object, not one made with new, so nothing may delete the pointer returned
// here.
VCustomMenuItem* tearOffHandle()
{
    static TearOffHandle handle;
    return &handle;
}

// A pair is counted once and then stepped over: "&File" gives 1, "A && B" gives 1 and "&&&X" gives
// 2. A lone '&' at the end counts as hidden too.
int hiddenAmpersands(const VString& text)
{
    int hidden = 0;
    const int length = int(text.length());
    for (int i = 0; i < length; ++i) {
        if (text[i] != VChar('&'))
            continue;
        ++hidden;
        if (i + 1 < length && text[i + 1] == VChar('&')) {
            // "&&" shows one '&': of the pair only one is hidden.
            ++i;
        }
    }
    return hidden;
}

// For "E&xit" this is 'X'. A text without '&', or whose first '&' is its last character, gives a
// null character.
VChar mnemonicOf(const VString& text)
{
    const int amp = text.find(VChar('&'));
    if (amp < 0 || amp + 1 >= int(text.length()))
        return VChar();
    return text[amp + 1].upper();
}

// One timer serves the menus in turn, so a start takes it over from the menu that used it last. It
// is made on first use and fires once per start.
void startSubmenuTimer(int ms, VPopupMenu* menu)
{
    PopupShared& shared = popupShared();
    if (!shared.submenuTimer) {
        shared.submenuTimer = new VTimer(velto_app, "popup submenu timer");
        vAddPostRoutine(cleanUpShared);
    }
    // Drops the previous receiver. Without this, connections would pile up and a timeout would
    // also reach menus that no longer wait for it.
    VObject::disconnect(shared.submenuTimer, SIGNAL(timeout()), nullptr, nullptr);
    VObject::connect(shared.submenuTimer, SIGNAL(timeout()), menu, SLOT(subMenuTimer()));
    shared.submenuTimer->start(ms, true);
}

void stopSubmenuTimer()
{
    if (VTimer* timer = popupShared().submenuTimer)
        timer->stop();
}

// A hook that has not been installed is null and counts as not being in the mode.
bool inWhatsThisMode() { return velto_upward.whatsThis.inWhatsThisMode && velto_upward.whatsThis.inWhatsThisMode(); }

void enterWhatsThisMode()
{
    if (velto_upward.whatsThis.enterWhatsThisMode)
        velto_upward.whatsThis.enterWhatsThisMode();
}

void leaveWhatsThisMode(const VString& text, const VPoint& position)
{
    if (velto_upward.whatsThis.leaveWhatsThisMode)
        velto_upward.whatsThis.leaveWhatsThisMode(text, position);
}

} // namespace velto_menu

// ---- Construction ----

VPopupMenu::VPopupMenu(VWidget* parent, const char* name) : VFrame(parent, name, PopupMenuFlags)
{
    // The style polishes after the frame is set, so a frame it chooses replaces the default one.
    setFlag(IsPopupMenu, true);
    setFrameStyle(PopupPanel | Raised);
    style().polishPopupMenu(this);
    setBackgroundMode(PaletteButton);
    setFocusPolicy(StrongFocus);
}

VPopupMenu::~VPopupMenu()
{
    velto_menu::PopupShared& shared = popupShared();
    // The loop of an exec() that waits for this menu ends, also when an exec() started later runs inside it:
    // nothing else would ever end it.
    if (m_execResult)
        velto_app->exitLoop(m_execLevel);
    // The shared pointers are compared and followed by other menus, so neither may go on naming a
    // deleted one.
    if (shared.modalMenu == this)
        shared.modalMenu = nullptr;
    if (shared.activatingMenu == this)
        shared.activatingMenu = nullptr;
    // The torn-off copy lists this menu's items without owning them, so it must not outlive the
    // menu. If the copy is already gone the guarded pointer is null and the delete does nothing.
    delete menuPrivate()->guarded.get();
    delete m_accel;
    if (VMenuData* parent = parentMenu())
        parent->removePopup(this);
}

bool VPopupMenu::isCheckable() const { return m_state & Checkable; }

void VPopupMenu::setCheckable(bool checkable)
{
    if (isCheckable() == checkable)
        return;
    setState(Checkable, checkable);
    // Row heights and item widths are both computed from checkability, so the size is stale from
    // here on.
    setFlag(BadSize, true);
    if (auto* copy = static_cast<VPopupMenu*>(menuPrivate()->guarded.get()))
        copy->setCheckable(checkable);
}

// The menu answers help-mode clicks itself: activateItemAt() and mouseReleaseEvent() ask
// inWhatsThisMode() and show the item's text.
bool VPopupMenu::customWhatsThis() const { return true; }

// ---- Showing and hiding ----

void VPopupMenu::popup(const VPoint& pos, int indexAtPoint)
{
    // A visible menu that is not a popup window, such as one torn off, is hidden first; otherwise
    // the next test would return without moving it.
    if (!isPopup() && isVisible())
        hide();
    if (isVisible() || !isEnabled())
        return;
    // A parent with no active item is not the one opening this menu, so the link is cut and the
    // menu runs as the root of its own chain. subMenuTimer() attaches it again when that parent
    // next opens it.
    if (VMenuData* parent = parentMenu(); parent && parent->activeIndex() == -1) {
        parent->menuDelPopup(this);
        m_openingItem = nullptr;
        setParentMenu(nullptr);
    }
    // An empty menu gets a separator so that there is a row to lay out.
    if (count() == 0)
        insertSeparator(-1);
    if (testFlag(BadSize))
        updateSize();

    int x = pos.x();
    int y = pos.y();
    // Moves the menu up until the top of the given row lies at pos: with pos at y 300 and the
    // row's top at 44, the menu starts at 256. Index 0 leaves the menu's own top at pos.
    if (indexAtPoint > 0)
        y -= itemGeometry(indexAtPoint).top();
    const VWidget* desktop = VApplication::desktop();
    const int screenWidth = desktop->width();
    const int screenHeight = desktop->height();
    // Pushes the menu back from the right and bottom edges: at x 1850 and 200 wide on a 1920 pixel
    // screen it moves to 1720. The lower limit of 0 below keeps the top left corner visible when
    // the menu is larger than the screen.
    if (x + width() > screenWidth)
        x = screenWidth - width();
    if (y + height() > screenHeight)
        y = screenHeight - height();
    move(std::max(x, 0), std::max(y, 0));
    // Counting starts again with each opening, so that mouseReleaseEvent() can recognise the
    // release that belongs to the opening click.
    popupShared().mouseMoves = 0;
    setActiveIndex(-1);
    show();
}

void VPopupMenu::show()
{
    if (!isPopup() && isVisible())
        hide();
    velto_menu::PopupShared& shared = popupShared();
    if (isVisible()) {
        // The flag holds for one show() and is cleared here too, or it would silence the next menu
        // that opens.
        shared.suppressAboutToShow = false;
        VFrame::show();
        return;
    }
    // Set when subMenuTimer() has already emitted aboutToShow() to have the submenu filled before
    // measuring it. Emitting again here would run those slots twice.
    if (shared.suppressAboutToShow) {
        shared.suppressAboutToShow = false;
    } else {
        // A slot may delete the menu, which ends the call, or change its items, which sets BadSize
        // and is picked up by the test that follows.
        const VLifeGuard guard(this);
        aboutToShow();
        if (!guard)
            return;
    }
    if (testFlag(BadSize))
        updateSize();
    VFrame::show();
    m_openSubmenu = -1;
}

void VPopupMenu::hide()
{
    if (!isVisible()) {
        VFrame::hide();
        return;
    }
    m_openSubmenu = -1;
    // The highlight and the record of the open submenu are reset before anything closes, so slots
    // that run meanwhile find no active item.
    setActiveIndex(-1);
    setFlag(MouseDown, false);
    const VLifeGuard guard(this);
    closeSubmenus();
    if (!guard)
        return;
    VFrame::hide();
    velto_menu::PopupShared& shared = popupShared();
    // Hiding the modal menu ends its exec(). The loop returns only after the current handler has
    // finished, so activateItemAt() can close the menus first and still have emitActivated() store
    // the answer. With no choice made the answer stays -1.
    if (guard && shared.modalMenu == this) {
        velto_app->exitLoop();
        shared.modalMenu = nullptr;
    }
}

// ---- Geometry ----

int VPopupMenu::itemHeight(int index) const
{
    VMenuItem* item = itemAt(index);
    return item ? itemHeight(item) : 0;
}

// A widget gives its own height and a full-span custom item its size hint; other items, custom
// ones that do not span included, are left to the style.
int VPopupMenu::itemHeight(VMenuItem* item) const
{
    if (VWidget* widget = item->widget())
        return widget->height();
    if (VCustomMenuItem* custom = item->custom(); custom && custom->fullSpan())
        return custom->sizeHint().height();
    return style().popupMenuItemHeight(isCheckable(), item, fontMetrics());
}

// Returns the row's rectangle, or an empty one when the index is not found. drawContents() repeats
// this walk, so the wrapping rule has to change in both places or clicks would land on other rows
// than the painted ones.
VRect VPopupMenu::columnLayout(int index, int* columnWidth) const
{
    // Rows run down the contents rectangle; a row that would pass its bottom starts the next column.
    const VRect cr = contentsRect();
    const int width = cr.width() / std::max(m_columns, 1);
    if (columnWidth)
        *columnWidth = width;
    int x = cr.left();
    int y = cr.top();
    int i = 0;
    for (VMenuItemListIterator it(*menuItems()); VMenuItem* item = it.current(); ++it, ++i) {
        const int h = itemHeight(item);
        // bottom() is the last pixel inside the rectangle, hence the 1: with contents from 2 to
        // 101 and y at 82, a row of 20 still fits while one of 21 goes to the next column.
        if (m_columns > 1 && y + h > cr.bottom() + 1) {
            x += width;
            y = cr.top();
        }
        if (i == index)
            return VRect(x, y, width, h);
        y += h;
    }
    return VRect();
}

VRect VPopupMenu::itemGeometry(int index) const
{
    if (index < 0 || index >= int(count()))
        return VRect();
    return columnLayout(index, nullptr);
}

// The frame, separators and unused space give -1, just as a point outside the menu does, so
// callers that must tell these apart also test rect(). Each row's geometry is found by a walk from
// the top, so the cost grows with the square of the item count.
int VPopupMenu::itemAtPos(const VPoint& pos) const
{
    if (!contentsRect().contains(pos))
        return -1;
    const int n = int(count());
    for (int i = 0; i < n; ++i) {
        if (!itemGeometry(i).contains(pos))
            continue;
        return itemAt(i)->isSeparator() ? -1 : i;
    }
    return -1;
}

// Splits a row into a label part and a tab part, which holds key texts and submenu arrows, and
// takes the widest of each over the items. A column is as wide as both together.
void VPopupMenu::updateSize()
{
    constPolish();
    // Has to come before measuring, because it writes the key texts into the labels. It may set
    // BadSize while doing so; the flag is cleared at the end of this method.
    updateAccel(nullptr);
    const VFontMetrics fm = fontMetrics();
    VStyle& look = style();
    m_maxPixmapWidth = 0;
    m_tabWidth = 0;
    const int arrowWidth = look.popupSubmenuIndicatorWidth(fm);
    // The icon column must have its final width before the loop, which passes it to the style for
    // each item's extra width.
    const bool hasWidgets = prepareItems();

    const int fw = frameWidth();
    const int screenHeight = VApplication::desktop()->height();
    const int ampersand = fm.width('&');
    int columns = 1;
    int columnHeight = 0;
    int widest = 0;
    int widestSpanning = 0;
    for (VMenuItemListIterator it(*menuItems()); VMenuItem* item = it.current(); ++it) {
        int h = itemHeight(item);
        int w = 0;
        // The widget's height may change with this resize, so h, which was read before it, is
        // replaced by the height of the hint.
        if (VWidget* widget = item->widget()) {
            const VSize hint = widget->sizeHint();
            widget->resize(hint);
            widestSpanning = std::max(widestSpanning, hint.width());
            h = hint.height();
        } else if (VCustomMenuItem* custom = item->custom()) {
            if (custom->fullSpan())
                widestSpanning = std::max(widestSpanning, custom->sizeHint().width());
            else
                w = custom->sizeHint().width();
        }
        if (!item->isSeparator() && !item->text().isNull()) {
            VString label = item->text();
            // A label "Open", a tab and "Ctrl+O" is split here: the key text widens the tab part
            // and "Open" the label part.
            const int tab = label.find(VChar('\t'));
            if (tab >= 0) {
                m_tabWidth = std::max(m_tabWidth, fm.width(label.mid(tab + 1)));
                label = label.left(tab);
            }
            w += fm.width(label) - ampersand * velto_menu::hiddenAmpersands(label);
        }
        w += look.extraPopupMenuItemWidth(isCheckable(), m_maxPixmapWidth, item, fm);
        if (item->popup())
            m_tabWidth = std::max(m_tabWidth, arrowWidth);
        if (item->text().isNull() && !item->pixmap() && !item->widget() && !item->custom() && !item->isSeparator())
            vWarning("VPopupMenu: (%s) Popup has invalid menu item", name());
        columnHeight += h;
        // Both frame edges count. On a 600 pixel screen with a frame of 2 and rows of 20, 29 rows
        // make 584 and fit; the thirtieth would make 604, so it opens column two.
        if (columnHeight + 2 * fw >= screenHeight) {
            // The item that did not fit starts the next column.
            ++columns;
            columnHeight = h;
        }
        widest = std::max(widest, w);
    }

    // Glyphs that reach past their advance width have a negative right bearing, so subtracting it
    // adds room: -2 turns 50 into 52. The room goes to whichever part ends the row.
    if (m_tabWidth)
        m_tabWidth -= fm.minRightBearing();
    else
        widest -= fm.minRightBearing();
    // Spanning items need the whole row, and the label part absorbs the difference: with a tab
    // part of 30, a label part of 80 and a widget of 150, widest becomes 120.
    if (m_tabWidth + widest < widestSpanning)
        widest = widestSpanning - m_tabWidth;

    m_columns = columns;
    if (columns == 1)
        setFixedSize(m_tabWidth + widest + 2 * fw, columnHeight + 2 * fw);
    else
        setFixedSize(columns * (m_tabWidth + widest) + 2 * fw, screenHeight);
    setFlag(BadSize, false);

    // Placement reads contentsRect(), so it must follow setFixedSize().
    if (hasWidgets)
        placeItemWidgets();
}

// Takes the items' widgets in, gives the custom items the menu's font and widens the icon column to the widest
// icon. Says whether any item is a widget.
bool VPopupMenu::prepareItems()
{
    bool hasWidgets = false;
    for (VMenuItemListIterator it(*menuItems()); VMenuItem* item = it.current(); ++it) {
        if (VWidget* widget = item->widget()) {
            hasWidgets = true;
            if (widget->parentWidget() != this)
                widget->reparent(this, VPoint(0, 0), true);
        }
        if (VCustomMenuItem* custom = item->custom())
            custom->setFont(font());
        if (VIconSet* icon = item->iconSet()) {
            const int w = icon->pixmap(VIconSet::Small, VIconSet::Normal).width() + IconPadding;
            m_maxPixmapWidth = std::max(m_maxPixmapWidth, w);
        }
    }
    return hasWidgets;
}

// Puts each item's widget on its row, as wide as its column.
void VPopupMenu::placeItemWidgets()
{
    int columnWidth = 0;
    int i = 0;
    for (VMenuItemListIterator it(*menuItems()); VMenuItem* item = it.current(); ++it, ++i) {
        if (VWidget* widget = item->widget()) {
            const VRect r = columnLayout(i, &columnWidth);
            widget->setGeometry(r.x(), r.y(), columnWidth, widget->height());
        }
    }
}

// Lays the menu out on demand, so subMenuTimer() can place a submenu that has not been shown yet.
VSize VPopupMenu::sizeHint() const
{
    constPolish();
    if (testFlag(BadSize))
        const_cast<VPopupMenu*>(this)->updateSize();
    return size();
}

void VPopupMenu::setFont(const VFont& font)
{
    VFrame::setFont(font);
    setFlag(BadSize, true);
    if (isVisible()) {
        updateSize();
        update();
    }
}

void VPopupMenu::styleChange(VStyle& oldStyle)
{
    style().polishPopupMenu(this);
    updateSize();
    VFrame::styleChange(oldStyle);
}

void VPopupMenu::frameChanged() { menuContentsChanged(); }

// ---- Painting ----

void VPopupMenu::drawItem(VPainter* p, int tab, VMenuItem* item, bool active, int x, int y, int w, int h)
{
    // A submenu opened from a disabled item paints its own items as disabled too.
    const bool enabled = item->isEnabled() && (!m_openingItem || m_openingItem->isEnabled());
    VStyle& look = style();
    VCustomMenuItem* custom = item->custom();
    if (custom && custom->fullSpan()) {
        // The blank item makes the style paint the row's background; the custom item then draws
        // over the full width.
        VMenuItem blank;
        look.drawPopupMenuItem(p, isCheckable(), m_maxPixmapWidth, tab, &blank, palette(), active, enabled, x, y, w, h);
        custom->paint(p, colorGroup(), active, enabled, x, y, w, h);
        return;
    }
    look.drawPopupMenuItem(p, isCheckable(), m_maxPixmapWidth, tab, item, palette(), active, enabled, x, y, w, h);
}

void VPopupMenu::drawContents(VPainter* p)
{
    const VRect cr = contentsRect();
    VStyle& look = style();
    int columnWidth = cr.width() / std::max(m_columns, 1);
    int x = cr.left();
    int y = cr.top();
    // Paints the space below a column's last row by giving the style no item. The widget's flags
    // ask for updates without erasing, so old pixels would otherwise remain there.
    const auto fillRest = [&] {
        if (y <= cr.bottom())
            look.drawPopupMenuItem(p, isCheckable(), m_maxPixmapWidth, m_tabWidth, nullptr, palette(), false, true, x,
                                   y, columnWidth, cr.bottom() - y + 1);
    };
    int row = 0;
    for (VMenuItemListIterator it(*menuItems()); VMenuItem* item = it.current(); ++it, ++row) {
        const int h = itemHeight(item);
        if (m_columns > 1 && y + h > cr.bottom() + 1) {
            fillRest();
            x += columnWidth;
            y = cr.top();
        }
        drawItem(p, m_tabWidth, item, row == activeIndex(), x, y, columnWidth, h);
        y += h;
    }
    fillRest();
}

// Paints one row at once. If the size is stale the rows may have moved, so the whole menu is laid
// out and updated instead; with a current size, a row of -1 does nothing.
void VPopupMenu::updateRow(int row)
{
    if (testFlag(BadSize)) {
        updateSize();
        update();
        return;
    }
    VMenuItem* item = itemAt(row);
    if (!isVisible() || !item)
        return;
    const VRect r = itemGeometry(row);
    VPainter p(this);
    p.setClipRect(contentsRect());
    drawItem(&p, m_tabWidth, item, row == activeIndex(), r.x(), r.y(), r.width(), r.height());
}

// ---- Accelerators ----

void VPopupMenu::updateAccel(VWidget* watch)
{
    // A given window means a rebuild for that window, as a parent menu asks of its submenus. With
    // null an existing accelerator is just refilled, and the submenus are left alone because watch
    // stays null.
    if (watch) {
        delete m_accel;
        m_accel = nullptr;
    } else if (!m_accel) {
        // The window the menu belongs to: the parent of the nearest popup window at or above this menu.
        VWidget* w = this;
        while (w && !(w->isTopLevel() && w->isPopup()))
            w = w->parentWidget();
        watch = w ? w->parentWidget() : nullptr;
        if (!watch)
            return;
    }

    if (m_accel) {
        m_accel->clear();
    } else {
        m_accel = new VAccel(watch, this);
        connect(m_accel, SIGNAL(activated(int)), this, SLOT(accelActivated(int)));
        connect(m_accel, SIGNAL(destroyed()), this, SLOT(accelDestroyed()));
        // Applies an enableAccel(false) that came before there was an accelerator to switch off.
        if (m_state & AccelDisabled)
            m_accel->setEnabled(false);
    }

    for (VMenuItemListIterator it(*menuItems()); VMenuItem* item = it.current(); ++it) {
        const int key = item->key();
        if (key) {
            m_accel->insertItem(key, item->id());
            if (!item->whatsThis().isNull() && velto_menu_accel_whats_this)
                velto_menu_accel_whats_this(m_accel, item->id(), item->whatsThis());
        }
        if (item->text().isNull() && !item->custom())
            continue;
        VString text = item->text();
        const int tab = text.find(VChar('\t'));
        // The key text replaces whatever follows the tab: "Open" with a key becomes "Open", a tab
        // and the key's name. An item without a key loses its tab part.
        if (key) {
            const VString keyText = VAccel::keyToText(key);
            text = tab >= 0 ? text.left(tab + 1) + keyText : text + VChar('\t') + keyText;
        } else if (tab >= 0) {
            text = text.left(tab);
        }
        if (text != item->text()) {
            // Written straight to the field, because menuContentsChanged() would call this method
            // again.
            item->m_text = text;
            setFlag(BadSize, true);
        }
    }

    if (!watch)
        return;
    // Marks the menus on the current path, so a menu that can be reached from its own submenus
    // does not recurse without end.
    setFlag(InAccelUpdate, true);
    for (VMenuItemListIterator it(*menuItems()); VMenuItem* item = it.current(); ++it) {
        VPopupMenu* popup = item->popup();
        if (!popup || popup->testFlag(InAccelUpdate))
            continue;
        attachPopup(item, popup);
        popup->updateAccel(watch);
    }
    setFlag(InAccelUpdate, false);
}

void VPopupMenu::enableAccel(bool enable)
{
    if (m_accel)
        m_accel->setEnabled(enable);
    setState(AccelDisabled, !enable);
    for (VMenuItemListIterator it(*menuItems()); VMenuItem* item = it.current(); ++it) {
        if (VPopupMenu* popup = item->popup())
            popup->enableAccel(enable);
    }
}

void VPopupMenu::accelActivated(int id)
{
    VMenuItem* item = findItem(id);
    if (!item || !item->isEnabled())
        return;
    // The item's signal has a guard of its own, since a slot of activated() may delete the item
    // while the menu lives on.
    const VLifeGuard guard(this);
    const VLifeGuard signal(item->signal());
    emitActivated(id, false);
    if (guard && signal)
        static_cast<VSignal*>(signal.object())->activate();
}

void VPopupMenu::accelDestroyed() { m_accel = nullptr; }

// ---- Hooks ----

void VPopupMenu::updateItem(int id) { updateRow(indexOf(id)); }

// The copy's list holds the same item pointers with automatic deletion off, so clear() drops
// pointers and deletes nothing. Widgets stay behind because a widget has one parent, and the
// tear-off handle is left out.
void VPopupMenu::fillTornOffCopy(VPopupMenu* copy)
{
    VMenuItemList* items = copy->menuItems();
    items->clear();
    for (VMenuItemListIterator it(*menuItems()); VMenuItem* item = it.current(); ++it) {
        if (item->id() != tearOffHandleId() && !item->widget())
            items->append(item);
    }
    copy->setActiveIndex(-1);
    copy->setFlag(BadSize, true);
}

void VPopupMenu::menuContentsChanged()
{
    setFlag(BadSize, true);
    updateAccel(nullptr);
    const bool tornOff = m_state & TornOff;
    // A visible torn-off copy gets its items and its layout from the menu it was torn from, at the
    // end of that menu's call.
    if (tornOff && isVisible())
        return;
    if (isVisible() && !tornOff) {
        updateSize();
        update();
    }
    // A hidden copy is refilled too: it must not keep items this menu has deleted.
    if (auto* copy = static_cast<VPopupMenu*>(menuPrivate()->guarded.get())) {
        fillTornOffCopy(copy);
        copy->updateSize();
        copy->update();
    }
}

void VPopupMenu::menuStateChanged()
{
    updateSize();
    update();
    // The copy shows the same item objects, so a repaint is enough for it to pick up the new
    // state.
    if (VWidget* copy = menuPrivate()->guarded.get())
        copy->update();
}

void VPopupMenu::menuInsPopup(VPopupMenu* popup) { linkSubmenu(this, popup, true); }

void VPopupMenu::menuDelPopup(VPopupMenu* popup) { linkSubmenu(this, popup, false); }

void VPopupMenu::itemRemoved(int index)
{
    VMenuData::itemRemoved(index);
    // Keeps the index on the same item: with submenu 5 open, removing item 2 makes it 4. Removing
    // item 5 itself, or a negative index, forgets it.
    if (index < 0 || m_openSubmenu == index)
        m_openSubmenu = -1;
    else if (m_openSubmenu > index)
        --m_openSubmenu;
}

// ---- Signals ----

void VPopupMenu::emitActivated(int id, bool whatsThis)
{
    velto_menu::PopupShared& shared = popupShared();
    // A request for help is not a choice, so it counts as answered and a waiting exec() keeps its
    // result.
    bool answered = whatsThis;
    for (VMenuData* m = this; m && m->isPopupMenuData(); m = m->parentMenu()) {
        VPopupMenu* menu = m->asPopupMenu();
        // The answer of the exec() that waits for this menu is kept now: a slot of activated() may delete the
        // menu before modalActivation hears it.
        if (!answered && menu->m_execResult) {
            *menu->m_execResult = id;
            answered = true;
        }
        // Ends the exec() of a menu that is still open, as when the choice comes through
        // accelActivated(), which closes nothing.
        if (menu == shared.modalMenu) {
            velto_app->exitLoop();
            shared.modalMenu = nullptr;
            break;
        }
    }
    const VLifeGuard guard(this);
    if (whatsThis) {
        const VMenuItem* item = findItem(id);
        const VRect r = itemGeometry(indexOf(id));
        velto_menu::leaveWhatsThisMode(item ? item->whatsThis() : VString(), mapToGlobal(r.bottomLeft()));
    } else {
        activated(id);
    }
    if (!guard)
        return;
    activatedRedirect(id);
}

void VPopupMenu::emitHighlighted(int id)
{
    const VLifeGuard guard(this);
    highlighted(id);
    if (guard)
        highlightedRedirect(id);
}

// Hands a submenu's choice further up without emitting activated() here, so that signal comes from
// the menu whose item was chosen.
void VPopupMenu::subActivated(int id) { activatedRedirect(id); }

void VPopupMenu::subHighlighted(int id) { highlightedRedirect(id); }

// Receives activated() from the modal menu and the submenus joined to it by setModalConnections().
// The pointer leads to a local variable of the running exec() and is null when none runs.
void VPopupMenu::modalActivation(int id)
{
    if (m_execResult)
        *m_execResult = id;
}

// clang-format off
V_META_OBJECT(VPopupMenu,
    V_SLOT(subActivated, (int)),
    V_SLOT(subHighlighted, (int)),
    V_SLOT(accelActivated, (int)),
    V_SLOT(accelDestroyed, ()),
    V_SLOT(modalActivation, (int)),
    V_SLOT(subMenuTimer, ()),
    V_SLOT(toggleTearOff, ()),
    V_SIGNAL(activated, (int)),
    V_SIGNAL(highlighted, (int)),
    V_SIGNAL(activatedRedirect, (int)),
    V_SIGNAL(highlightedRedirect, (int)),
    V_SIGNAL(aboutToShow, ()),
    V_PROPERTY(bool, checkable, isCheckable, setCheckable))
// clang-format on
