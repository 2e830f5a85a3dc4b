// How a popup menu answers the mouse and the keyboard, opens submenus, waits in exec() and tears itself off.

#include <vapplication.h>
#include <vevent.h>
#include <vkeycode.h>
#include <vmenubar.h>
#include <vpopupmenu.h>
#include <vsignal.h>
#include <vstyle.h>
#include <vtimer.h>

#include "vmenudata_p.h"
#include "vpopupmenu_p.h"

using velto_menu::popupShared;

namespace {

// Used for a press: the handler returns first and the submenu opens from the timer almost at once.
constexpr int OpenSubmenuNowMs = 20;
// While the pointer moves, the longer delays keep a sweep across the rows from opening each
// submenu on the way.
constexpr int WindowsSubmenuDelayMs = 256;
constexpr int MotifSubmenuDelayMs = 96;
// A release this early after the menu appeared ends the click that opened it.
constexpr int MovesBeforeRelease = 6;
// With FlagDestructiveClose, closing the copy deletes it. The guarded pointer in the original menu
// then reads null, and the menu can be torn off again.
constexpr uint TornOffFlags =
    VWidget::FlagTopLevel | VWidget::FlagTool | VWidget::FlagDestructiveClose | VWidget::FlagUpdateNoErase;

bool isWindowsCode(const VWidget* w) { return w->style().guiStyle() == WindowsStyle; }

int submenuDelay(const VWidget* w) { return isWindowsCode(w) ? WindowsSubmenuDelayMs : MotifSubmenuDelayMs; }

} // namespace

// ---- Highlighting ----

void VPopupMenu::setActiveItem(int index)
{
    // The index changes before either row is painted, because updateRow() decides on the highlight
    // by comparing with activeIndex().
    const int old = activeIndex();
    setActiveIndex(index);
    if (old >= 0)
        updateRow(old);
    if (index >= 0 && index != old)
        updateRow(index);
    VMenuItem* item = itemAt(index);
    if (!item)
        return;
    // A widget that accepts focus gets the keyboard while its row is active; any other row brings
    // the focus back to the menu.
    VWidget* widget = item->widget();
    if (widget && widget->isFocusEnabled())
        widget->setFocus();
    else
        setFocus();
    // Items with id 0 are not reported. The signal comes last because a slot may delete the menu,
    // so callers that go on afterwards need a guard.
    if (item->id() != 0)
        emitHighlighted(item->id());
}

// Skips separators and the tear-off handle but not disabled items. If nothing is left, the
// highlight is cleared.
void VPopupMenu::setFirstItemActive()
{
    int i = 0;
    for (VMenuItemListIterator it(*menuItems()); VMenuItem* item = it.current(); ++it, ++i) {
        if (!item->isSeparator() && item->id() != tearOffHandleId()) {
            setActiveItem(i);
            return;
        }
    }
    setActiveItem(-1);
}

void VPopupMenu::moveActive(int step)
{
    if (activeIndex() < 0) {
        setFirstItemActive();
        return;
    }
    const int n = int(count());
    const bool skipDisabled = !isWindowsCode(this);
    int i = activeIndex();
    // Adding n before the remainder wraps in both directions: among 5 rows, a step of -1 from row
    // 0 gives 4 and a step of 1 from row 4 gives 0. At most n - 1 tries are made, so a menu with
    // no other usable row keeps its highlight.
    for (int turn = 0; turn < n - 1; ++turn) {
        i = (i + step + n) % n;
        const VMenuItem* item = itemAt(i);
        if (!item->isSeparator() && (!skipDisabled || item->isEnabled())) {
            setActiveItem(i);
            return;
        }
    }
}

// ---- The chain of open menus ----

void VPopupMenu::closeSubmenus()
{
    const VLifeGuard guard(this);
    for (VMenuItemListIterator it(*menuItems()); VMenuItem* item = it.current(); ++it) {
        VPopupMenu* popup = item->popup();
        // A popup can be an item of several menus, so just those attached to this menu are hidden.
        // Their own hide() closes the levels below.
        if (popup && popup->parentMenu() == this && popup->isVisible()) {
            popup->hide();
            if (!guard)
                return;
        }
    }
    m_openSubmenu = -1;
}

void VPopupMenu::closeTopPopup()
{
    if (!isPopup())
        return;
    VPopupMenu* top = this;
    // Climbs as long as the parent is a popup window. A menu bar or a torn-off menu ends the
    // climb, so a torn-off window stays open when something in its submenus is chosen.
    while (VMenuData* parent = top->parentMenu()) {
        if (!parent->isPopupMenuData() || !parent->asPopupMenu()->isPopup())
            break;
        top = parent->asPopupMenu();
    }
    top->hide();
}

VMenuBar* VPopupMenu::rootMenuBar() const
{
    const VMenuData* root = this;
    while (root->parentMenu())
        root = root->parentMenu();
    return root->isMenuBarData() ? const_cast<VMenuData*>(root)->asMenuBar() : nullptr;
}

// Hides the popups from the top down and then tells the menu bar, if the chain hangs from one,
// without keeping its Alt mode.
void VPopupMenu::closeMenuChain()
{
    const VLifeGuard guard(this);
    closeTopPopup();
    if (!guard)
        return;
    if (VMenuBar* bar = rootMenuBar())
        velto_menu_bar_calls.menuClosed(bar, false);
}

// For events that fall outside this menu: the root of the chain gets a chance to take them. True
// means it did, and the caller should do nothing more.
bool VPopupMenu::passMouseToMenus(VMouseEvent* event)
{
    VMenuData* root = this;
    while (root->parentMenu())
        root = root->parentMenu();
    if (root->isMenuBarData())
        return velto_menu_bar_calls.takeMouseEvent(root->asMenuBar(), this, event);
    return root->asPopupMenu()->takeMouseEvent(this, event);
}

bool VPopupMenu::takeMouseEvent(VPopupMenu* sender, VMouseEvent* event)
{
    // The root may be the menu that passed the event on. It already found the point outside
    // itself, so it must not handle the event a second time.
    if (sender == this)
        return false;
    const VPoint pos = mapFromGlobal(event->globalPos());
    if (!rect().contains(pos))
        return false;
    VMouseEvent copy(event->type(), pos, event->button(), event->state());
    VFrame::event(&copy);
    return true;
}

// ---- Activation ----

bool VPopupMenu::activateItemAt(int index)
{
    VMenuItem* item = itemAt(index);
    if (!item)
        return true;
    // Closing the menus and running slots may delete the item, so its id and state are copied
    // first.
    const int id = item->id();
    const bool enabled = item->isEnabled();
    const VLifeGuard guard(this);
    // The slots may delete the item and its signal, or the menu itself.
    const VLifeGuard signal(item->signal());
    setActiveIndex(-1);
    updateRow(index);
    // The menus close before the signals go out, so a slot that opens a window or runs for long
    // does not leave them on the screen. A disabled item gets this far too and then stops, unless
    // help mode wants its text.
    closeMenuChain();
    if (!guard)
        return false;
    const bool whatsThis = velto_menu::inWhatsThisMode();
    if (!enabled && !whatsThis)
        return true;
    velto_menu::PopupShared& shared = popupShared();
    // Lets toggleTearOff(), when it runs as a slot of this activation, see which menu the choice
    // came from.
    shared.activatingMenu = this;
    emitActivated(id, whatsThis);
    if (guard && !whatsThis && signal)
        static_cast<VSignal*>(signal.object())->activate();
    // Compares the pointer without following it, since the menu may be gone. A nested activation
    // may have put another menu here, and that one is left alone.
    if (shared.activatingMenu == this)
        shared.activatingMenu = nullptr;
    // False tells the caller that the menu was deleted; a missing item still gives true.
    return bool(guard);
}

// ---- Mouse ----

void VPopupMenu::mousePressEvent(VMouseEvent* event)
{
    setFlag(MouseDown, true);
    const int i = itemAtPos(event->pos());
    VMenuItem* item = itemAt(i);
    if (!item) {
        const VLifeGuard guard(this);
        // A press outside the menus closes the chain, while one on the frame or a separator does
        // nothing.
        if (!rect().contains(event->pos()) && !passMouseToMenus(event) && guard)
            closeMenuChain();
        return;
    }
    const VLifeGuard guard(this);
    if (i != activeIndex()) {
        setActiveItem(i);
        if (!guard)
            return;
        // Slots of highlighted() ran in between and may have changed the items, so the pointer is
        // fetched again.
        item = itemAt(i);
        if (!item)
            return;
    }
    VPopupMenu* popup = item->popup();
    if (!popup) {
        closeSubmenus();
    } else if (popup->isVisible()) {
        // A press on an item whose submenu is already open keeps that submenu, but removes its
        // highlight and closes the levels below it.
        const int old = popup->activeIndex();
        popup->setActiveIndex(-1);
        popup->updateRow(old);
        popup->closeSubmenus();
    } else {
        closeSubmenus();
        if (guard)
            velto_menu::startSubmenuTimer(OpenSubmenuNowMs, this);
    }
}

void VPopupMenu::mouseReleaseEvent(VMouseEvent* event)
{
    // The release of the press that closed the menu arrives after it is hidden.
    if (!isVisible())
        return;
    // Without a press in this menu, a parent, a highlight or enough moves, the release belongs to
    // the click that opened the menu, which then stays open. After 6 moves the same release counts
    // as the end of a drag and closes it.
    if (!testFlag(MouseDown) && !parentMenu() && activeIndex() == -1 && popupShared().mouseMoves < MovesBeforeRelease)
        return;
    setFlag(MouseDown, false);
    const VLifeGuard guard(this);
    const int i = itemAtPos(event->pos());
    if (i == -1 && !rect().contains(event->pos()) && passMouseToMenus(event))
        return;
    if (!guard)
        return;
    // What gets activated is the highlighted row, not the one under the pointer; a release with
    // nothing highlighted closes the chain.
    VMenuItem* item = itemAt(activeIndex());
    if (!item) {
        closeMenuChain();
        return;
    }
    if (VWidget* widget = itemAt(i) ? itemAt(i)->widget() : nullptr) {
        // The item's widget gets the release in its own coordinates. Its handlers may change the
        // menu, so the guard and the item are checked again afterwards.
        VMouseEvent copy(event->type(), widget->mapFromGlobal(event->globalPos()), event->button(), event->state());
        velto_app->notify(widget, &copy);
        if (!guard)
            return;
        item = itemAt(activeIndex());
        if (!item)
            return;
    }
    if (item->isEnabled()) {
        if (item->popup())
            openSubmenuWithFirstItem(activeIndex());
        else
            activateItemAt(activeIndex());
    } else if (velto_menu::inWhatsThisMode()) {
        // A disabled item does nothing on a normal release, but in help mode its text is still
        // shown. The id is copied because closing the chain may delete the item.
        const int id = item->id();
        const int row = activeIndex();
        setActiveIndex(-1);
        updateRow(row);
        closeMenuChain();
        if (guard)
            emitActivated(id, true);
    }
}

void VPopupMenu::mouseMoveEvent(VMouseEvent* event)
{
    // Counted before any test, so moves that change nothing here still tell a drag from a click.
    ++popupShared().mouseMoves;
    const bool pressed = event->state() & MouseButtonMask;
    if (!pressed && !hasMouseTracking())
        return;
    const VLifeGuard guard(this);
    const int i = itemAtPos(event->pos());
    VMenuItem* item = itemAt(i);
    if (!item) {
        if (activeIndex() != -1) {
            const int old = activeIndex();
            setActiveIndex(-1);
            updateRow(old);
        }
        if (!rect().contains(event->pos()) && !passMouseToMenus(event) && guard)
            velto_menu::startSubmenuTimer(submenuDelay(this), this);
        return;
    }
    // Dragging into the menu with a button held counts as a press here, so the release can
    // activate an item.
    if (pressed)
        setFlag(MouseDown, true);
    if (VWidget* widget = item->widget()) {
        VMouseEvent copy(event->type(), widget->mapFromGlobal(event->globalPos()), event->button(), event->state());
        velto_app->notify(widget, &copy);
        if (!guard)
            return;
        item = itemAt(i);
        if (!item)
            return;
    }
    if (i == activeIndex())
        return;
    // With the submenu of row 2 open, moving to plain row 4 starts the timer, which will close it.
    // Moving back to row 2 in time restarts the timer, and subMenuTimer() then finds the right
    // submenu open and leaves it.
    if (item->popup() || (m_openSubmenu >= 0 && m_openSubmenu != i))
        velto_menu::startSubmenuTimer(submenuDelay(this), this);
    else
        velto_menu::stopSubmenuTimer();
    setActiveItem(i);
}

// ---- Keyboard ----

void VPopupMenu::openSubmenuWithFirstItem(int index)
{
    // Opening shows the submenu with nothing highlighted, so its first item is highlighted once it is open.
    VMenuItem* item = itemAt(index);
    VPopupMenu* popup = item ? item->popup() : nullptr;
    if (!popup)
        return;
    const VLifeGuard guard(this);
    const VLifeGuard popupGuard(popup);
    if (!popup->isVisible()) {
        closeSubmenus();
        // The submenu is opened directly below, so a pending timeout is no longer wanted.
        velto_menu::stopSubmenuTimer();
        if (guard && activeIndex() != index)
            setActiveIndex(index);
        if (guard)
            subMenuTimer();
    }
    // The submenu may still be hidden here, for instance when it or its item is disabled.
    if (guard && popupGuard && popup->isVisible())
        popup->setFirstItemActive();
}

void VPopupMenu::passKeyToMenuBar(VKeyEvent* event)
{
    if (VMenuBar* bar = rootMenuBar())
        velto_menu_bar_calls.takeKeyEvent(bar, this, event);
}

// Tries a typed character against the labels without regard to case: "s" finds "&Save". The first
// match in item order is taken, and keys with a modifier or without exactly one character are
// refused.
bool VPopupMenu::mnemonic(VKeyEvent* event)
{
    if ((event->state() & KeyButtonMask) || event->text().length() != 1)
        return false;
    const VChar c = event->text()[0].upper();
    int i = 0;
    for (VMenuItemListIterator it(*menuItems()); VMenuItem* item = it.current(); ++it, ++i) {
        if (item->text().isEmpty() || velto_menu::mnemonicOf(item->text()) != c)
            continue;
        if (item->popup()) {
            const VLifeGuard guard(this);
            setActiveItem(i);
            if (guard)
                openSubmenuWithFirstItem(i);
        } else {
            activateItemAt(i);
        }
        return true;
    }
    return false;
}

void VPopupMenu::keyPressEvent(VKeyEvent* event)
{
    const bool windows = isWindowsCode(this);
    VMenuItem* active = itemAt(activeIndex());
    switch (event->key()) {
    case Key_Space:
        if (windows)
            return;
        [[fallthrough]];
    case Key_Return:
    case Key_Enter:
        if (!active)
            return;
        if (active->popup())
            openSubmenuWithFirstItem(activeIndex());
        else
            activateItemAt(activeIndex());
        return;
    case Key_Escape:
        if (m_state & TornOff) {
            // For a torn-off copy this goes through closeEvent() and ends with its deletion, so
            // nothing may touch the menu afterwards.
            close();
            return;
        }
        {
            const VLifeGuard guard(this);
            hide();
            // Escape closes one level. When the menu hangs directly from a menu bar, true lets the
            // bar keep its Alt mode.
            if (guard && parentMenu() && parentMenu()->isMenuBarData())
                velto_menu_bar_calls.menuClosed(parentMenu()->asMenuBar(), true);
        }
        return;
    case Key_Tab:
        // Returning here keeps Tab from being tried as a mnemonic or passed to the menu bar.
        return;
    case Key_Up:
    case Key_Down:
        moveActive(event->key() == Key_Up ? -1 : 1);
        return;
    case Key_Left:
        // Left first tries the column beside, then closes this submenu through its parent menu. If
        // neither applies, the key goes on to the menu bar.
        if (moveToColumnBeside(true))
            return;
        if (parentMenu() && parentMenu()->isPopupMenuData()) {
            parentMenu()->asPopupMenu()->closeSubmenus();
            velto_menu::stopSubmenuTimer();
            return;
        }
        break;
    case Key_Right:
        if (active && active->popup()) {
            openSubmenuWithFirstItem(activeIndex());
            return;
        }
        if (moveToColumnBeside(false))
            return;
        break;
    case Key_Alt:
        if (windows) {
            closeMenuChain();
            return;
        }
        break;
    case Key_F1:
        if (active && (event->state() & ShiftButton) && !active->whatsThis().isNull()) {
            // The text is shown by leaving the mode, so the mode is entered first if it is not on
            // yet.
            if (!velto_menu::inWhatsThisMode())
                velto_menu::enterWhatsThisMode();
            const VRect r = itemGeometry(activeIndex());
            velto_menu::leaveWhatsThisMode(active->whatsThis(), mapToGlobal(r.bottomLeft()));
        }
        break;
    default:
        break;
    }
    // Keys not handled above are tried as a mnemonic first, and those that match no item go to the
    // menu bar.
    const VLifeGuard guard(this);
    if (!mnemonic(event) && guard)
        passKeyToMenuBar(event);
}

// In a menu of several columns, makes the item beside the active one, in the column to its left or right, active.
// False where there is no such item.
bool VPopupMenu::moveToColumnBeside(bool left)
{
    if (m_columns <= 1 || !itemAt(activeIndex()))
        return false;
    const VRect r = itemGeometry(activeIndex());
    // Probes one pixel outside the row at half its height: a row from x 100 to 199 looks at 99 or
    // at 200. A separator, the frame or empty space there gives -1, and the highlight stays.
    const int i = itemAtPos(VPoint(left ? r.left() - 1 : r.right() + 1, r.center().y()));
    if (i < 0)
        return false;
    setActiveItem(i);
    return true;
}

bool VPopupMenu::focusNextPrevChild(bool next)
{
    // The kernel also asks when the focus leaves a menu that is being hidden: that moves no highlight.
    if (!isVisible())
        return VFrame::focusNextPrevChild(next);
    moveActive(next ? 1 : -1);
    return true;
}

void VPopupMenu::closeEvent(VCloseEvent* event)
{
    event->accept();
    const VLifeGuard guard(this);
    hide();
    // By now the menu is hidden, but the menus above it and the menu bar still have to hear that
    // the chain is over.
    if (guard)
        closeMenuChain();
}

// ---- Submenus ----

void VPopupMenu::subMenuTimer()
{
    // Brings the open submenu in line with the highlight: one that belongs to another row is
    // closed, then the active row's is opened. Runs from the shared timer and directly from
    // openSubmenuWithFirstItem(), and does nothing if the menu has been hidden meanwhile.
    if (!isVisible() || (activeIndex() < 0 && m_openSubmenu < 0))
        return;
    VMenuItem* item = itemAt(activeIndex());
    if (item && item->popup() && m_openSubmenu == activeIndex())
        return;
    const VLifeGuard guard(this);
    if (m_openSubmenu >= 0) {
        closeSubmenus();
        if (!guard)
            return;
    }
    item = itemAt(activeIndex());
    VPopupMenu* popup = item ? item->popup() : nullptr;
    if (!item || !item->isEnabled() || !popup || !popup->isEnabled() || popup->isVisible())
        return;
    // A popup shared by several menus is attached to the one that opens it now, so that choices
    // and mouse events travel up the right chain.
    if (popup->parentMenu() != this)
        attachPopup(item, popup);

    const VLifeGuard popupGuard(popup);
    // Emitted before the submenu is measured, so that slots can still fill it and sizeHint()
    // counts the new items. The flag set next keeps show() from emitting it a second time.
    popup->aboutToShow();
    if (!guard || !popupGuard)
        return;
    popupShared().suppressAboutToShow = true;

    const VRect r = itemGeometry(activeIndex());
    VPoint pos = mapToGlobal(VPoint(r.right() - 6, r.top() + 2));
    const VSize s = popup->sizeHint();
    const VWidget* desktop = VApplication::desktop();
    if (pos.y() + s.height() > desktop->height()) {
        const int lastHeight = popup->itemHeight(int(popup->count()) - 1);
        // Lines the submenu's last row up with the item instead of its first: with pos at y 1000,
        // a height of 200 and a last row of 20 it starts at 820. If that would be above the
        // screen, popup() does the fitting.
        const int up = pos.y() - s.height() + lastHeight;
        if (up >= 0)
            pos.setY(up);
    }
    m_openSubmenu = activeIndex();
    const VMenuData* parent = parentMenu();
    // A parent that lies to the right means the chain already opens leftwards. Going on to the
    // left keeps the submenu from covering it.
    const bool parentOnRight =
        parent && parent->isPopupMenuData() && const_cast<VMenuData*>(parent)->asPopupMenu()->x() > x();
    if (parentOnRight || pos.x() + s.width() > desktop->width()) {
        const int left = mapToGlobal(r.topLeft()).x() - s.width();
        if (left >= 0)
            pos.setX(left);
    }
    popup->popup(pos, 0);
    // popup() leaves the flag set when the submenu could not be shown.
    popupShared().suppressAboutToShow = false;
}

// ---- Modal execution ----

void VPopupMenu::setModalConnections(VPopupMenu* modal, bool on)
{
    // The state keeps a menu from being connected twice and ends the recursion where menus are
    // shared: a submenu already in the wanted state is skipped.
    setState(InModal, on);
    if (on)
        connect(this, SIGNAL(activated(int)), modal, SLOT(modalActivation(int)));
    else
        disconnect(this, SIGNAL(activated(int)), modal, SLOT(modalActivation(int)));
    for (VMenuItemListIterator it(*menuItems()); VMenuItem* item = it.current(); ++it) {
        VPopupMenu* popup = item->popup();
        if (popup && bool(popup->m_state & InModal) != on)
            popup->setModalConnections(modal, on);
    }
}

int VPopupMenu::exec() { return exec(mapToGlobal(VPoint(0, 0)), 0); }

int VPopupMenu::exec(const VPoint& pos, int indexAtPoint)
{
    if (!velto_app)
        return -1;
    // Each call keeps its own answer, so that an item's slot that runs another menu cannot overwrite it.
    int result = -1;
    // The same menu may be run again from one of its own slots, so the outer call's answer and
    // loop level are put back at the end.
    int* outerResult = m_execResult;
    const int outerLevel = m_execLevel;
    m_execResult = &result;
    // The level that the loop entered below will have. The destructor passes it to exitLoop() to
    // end this loop even from inside a deeper one.
    m_execLevel = VApplication::loopLevel() + 1;
    velto_menu::PopupShared& shared = popupShared();
    // The previous modal menu may be deleted while this one waits.
    const VGuardedPtr<VPopupMenu> previous(shared.modalMenu);
    shared.modalMenu = this;
    setModalConnections(this, true);

    const VLifeGuard guard(this);
    popup(pos, indexAtPoint);
    // Slots that run while the menu opens may delete it, hide it or run another one. Entering the
    // loop in such a case would leave nothing to end it.
    if (guard && isVisible() && shared.modalMenu == this)
        velto_app->enterLoop();
    // The menu was deleted while it was shown, so just locals and the shared object may be used.
    // The result may still hold a choice that emitActivated() stored before the deletion.
    if (!guard) {
        shared.modalMenu = previous.get();
        return result;
    }
    if (shared.modalMenu == this) {
        // The menu could not be shown (disabled): nothing would ever end the loop.
        shared.modalMenu = nullptr;
    }
    setModalConnections(this, false);
    shared.modalMenu = previous.get();
    m_execResult = outerResult;
    m_execLevel = outerLevel;
    return result;
}

// ---- Tear-off ----

void VPopupMenu::toggleTearOff()
{
    velto_menu::PopupShared& shared = popupShared();
    // If the choice now being handled came from a torn-off menu, that window is closed and no new
    // copy is made.
    if (shared.activatingMenu && (shared.activatingMenu->m_state & TornOff)) {
        shared.activatingMenu->close();
        return;
    }
    // A copy that already exists is removed, so choosing the handle again undoes the tear-off.
    if (VWidget* copy = menuPrivate()->guarded.get()) {
        delete copy;
        return;
    }
    auto* copy = new VPopupMenu(nullptr, "tear off menu");
    copy->setCaption(caption());
    copy->setCheckable(isCheckable());
    copy->reparent(nullptr, TornOffFlags, geometry().topLeft(), false);
    copy->style().polishPopupMenu(copy);
    // Must come before the copy is filled: the items belong to this menu, and the copy's list
    // would otherwise delete them when cleared.
    copy->menuItems()->setAutoDelete(false);
    copy->setState(TornOff, true);
    fillTornOffCopy(copy);
    copy->show();
    menuPrivate()->guarded = copy;
}
