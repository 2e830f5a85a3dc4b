/*
 * Lays out, paints and drives a bar of menu items and opens their popups. Changes to the items,
 * the font or the size set BadSize, and calculateRects() then rebuilds the rectangles that
 * painting and hit testing read. Mouse, keyboard and accelerators lead to setActiveItem(), which
 * opens the item's popup or, where it has none, reports the item as activated. Popups reach the
 * bar through velto_menu_bar_calls, and an event filter follows the parent's width and the Alt
 * key. Handlers share the PopupMode, Hovering and AltPending bits, and since slots may delete the
 * bar, they test a guard before touching it again.
 */
#include <vaccel.h>
#include <vapplication.h>
#include <vdrawutil.h>
#include <vevent.h>
#include <vfontmetrics.h>
#include <vkeycode.h>
#include <vlayout.h>
#include <vmainwindow.h>
#include <vmenubar.h>
#include <vpainter.h>
#include <vpixmap.h>
#include <vpopupmenu.h>
#include <vsignal.h>
#include <vstyle.h>

#include "../../kernel/vkernel_p.h"
#include "vmenudata_p.h"

#include <algorithm>

namespace {

// These two are added to the font height for the height set in the constructor, before
// calculateRects() measures any item.
constexpr int WindowsExtraHeight = 10;
constexpr int MotifExtraHeight = 15;
constexpr int MotifLineWidth = 2;
constexpr int ItemSpacing = 2;
constexpr int TextItemPadding = 11;
constexpr int PixmapItemPadding = 4;
// Room around an embedded widget's size hint, and below a text item's line.
constexpr int WidgetItemPadding = 2;
constexpr int TextItemExtraHeight = 4;
// The first row's offset from the bar's corner, in the Windows and the Motif look; rows after the first start at
// the Motif look's left margin.
constexpr int WindowsItemMargin = 2;
constexpr int MotifItemMarginX = 4;
constexpr int MotifItemMarginY = 3;
// The Motif look's items are this much wider and taller, for the frame around the active one.
constexpr int MotifItemGrowth = 4;
// The room below the last row.
constexpr int BottomMargin = 4;
// ShowPrefix turns an '&' into an underline instead of drawing it, which is why calculateRects()
// takes the hidden ampersands out of a text's width.
constexpr int LabelFlags = AlignHCenter | AlignVCenter | SingleLine | DontClip | ShowPrefix;

bool isWindowsCode(const VWidget* w) { return w->style().guiStyle() == WindowsStyle; }

// Meta counts as Alt wherever the bar looks for the menu key.
bool isAltKey(int key) { return key == Key_Alt || key == Key_Meta; }

} // namespace

VMenuBar::VMenuBar(VWidget* parent, const char* name) : VFrame(parent, name, 0)
{
    setFlag(IsMenuBar, true);
    // The hooks take the bar as an argument, so one set serves all bars and the first one
    // constructed fills it.
    if (!velto_menu_bar_calls.menuClosed) {
        velto_menu_bar_calls.menuClosed = [](VMenuBar* bar, bool keepAltMode) { bar->menuClosed(keepAltMode); };
        velto_menu_bar_calls.takeMouseEvent = [](VMenuBar* bar, VPopupMenu* sender, VMouseEvent* event) {
            return bar->takeMouseEvent(sender, event);
        };
        velto_menu_bar_calls.takeKeyEvent = [](VMenuBar* bar, VPopupMenu* sender, VKeyEvent* event) {
            bar->takeKeyEvent(sender, event);
        };
        velto_upward.menuBarWidget = [](VMenuBar* bar) -> VWidget* { return bar; };
    }
    if (parent) {
        // The parent's filter reports its size; the one on the top-level window reports the Alt
        // key. Where the two are the same widget, one filter does both jobs.
        parent->installEventFilter(this);
        VWidget* top = parent->topLevelWidget();
        if (top != parent)
            top->installEventFilter(this);
    }
    move(0, 0);
    const int extra = isWindowsCode(this) ? WindowsExtraHeight : MotifExtraHeight;
    resize(width(), fontMetrics().height() + extra);
    applyStyleFrame();
    setBackgroundMode(PaletteButton);
}

VMenuBar::~VMenuBar()
{
    delete m_accel;
    delete[] m_rects;
}

// Mouse tracking delivers moves without a pressed button, which the Windows look needs to
// highlight items under the pointer. mouseReleaseEvent() also reads the setting to tell the looks
// apart.
void VMenuBar::applyStyleFrame()
{
    if (isWindowsCode(this)) {
        setFrameStyle(NoFrame);
        setMouseTracking(true);
    } else {
        setFrameStyle(Panel | Raised);
        setLineWidth(MotifLineWidth);
        setMouseTracking(false);
    }
}

VMenuBar::Separator VMenuBar::separator() const { return (m_state & SeparatorLine) ? InWindowsStyle : Never; }

void VMenuBar::setSeparator(Separator when) { setState(SeparatorLine, when == InWindowsStyle); }

bool VMenuBar::isDefaultUp() const { return m_state & DefaultUp; }

void VMenuBar::setDefaultUp(bool up) { setState(DefaultUp, up); }

// Keeps "What's This" mode from swallowing the bar's mouse events, so menus can still be opened
// while the mode is on.
bool VMenuBar::customWhatsThis() const { return true; }

// ---- Showing and size ----

void VMenuBar::show()
{
    setupAccelerators();
    // The width has to be right before calculateRects(), which wraps the rows at it.
    if (VWidget* parent = parentWidget())
        resize(parent->width(), height());
    calculateRects();
    VFrame::show();
    raise();
}

void VMenuBar::hide()
{
    VFrame::hide();
    // Giving the focus back in setAltMode() runs other widgets' handlers, and one of them may
    // delete the bar.
    const VLifeGuard guard(this);
    setAltMode(false);
    if (guard)
        hideItemPopups();
}

void VMenuBar::resizeEvent(VResizeEvent* event)
{
    VFrame::resizeEvent(event);
    // With BadSize already set a calculation is either due or under way. placeItems() resizes the
    // bar while the flag is still set, and this return keeps that resize from starting another
    // calculation inside the first.
    if (testFlag(BadSize))
        return;
    setFlag(BadSize, true);
    if (isVisible())
        calculateRects();
}

void VMenuBar::fontChange(const VFont& oldFont)
{
    VFrame::fontChange(oldFont);
    setFlag(BadSize, true);
    updateGeometry();
    if (isVisible())
        calculateRects();
}

void VMenuBar::styleChange(VStyle& oldStyle)
{
    applyStyleFrame();
    updateGeometry();
    VFrame::styleChange(oldStyle);
}

void VMenuBar::frameChanged() { menuContentsChanged(); }

// Works in two ways. A negative maxWidth rebuilds m_rects for the bar's own width and lets
// placeItems() settle them; zero or more just measures the height the rows would take at that
// width and leaves m_rects alone. Both walk the items in the same way, so a measured height agrees
// with the later layout.
int VMenuBar::calculateRects(int maxWidth)
{
    constPolish();
    const bool store = maxWidth < 0;
    if (store) {
        m_rightSide = 0;
        if (!testFlag(BadSize))
            return height();
        delete[] m_rects;
        m_rects = nullptr;
        m_rectCount = 0;
        if (count() == 0) {
            setFlag(BadSize, false);
            return 0;
        }
        m_rectCount = int(count());
        m_rects = new VRect[std::size_t(m_rectCount)];
        V_CHECK_PTR(m_rects);
        maxWidth = width();
    }

    const bool windows = isWindowsCode(this);
    const VFontMetrics fm = fontMetrics();
    const int ampersand = fm.width('&');
    int x = windows ? WindowsItemMargin : MotifItemMarginX;
    int y = windows ? WindowsItemMargin : MotifItemMarginY;
    // Index of the first item that goes to the right end, or -1 for none.
    int rightAligned = -1;
    int rowItems = 0;
    int neededHeight = 0;
    int tallest = 0;
    int i = 0;
    for (VMenuItemListIterator it(*menuItems()); VMenuItem* item = it.current(); ++it, ++i) {
        int w = 0;
        int h = 0;
        if (VWidget* widget = item->widget()) {
            // The item's rectangle is in the bar's coordinates, so the widget must be a child of
            // the bar before placeItems() gives it a geometry.
            if (widget->parentWidget() != this)
                widget->reparent(this, VPoint(0, 0), true);
            const VSize hint = widget->sizeHint();
            w = hint.width() + WidgetItemPadding;
            h = hint.height() + WidgetItemPadding;
            // The first embedded widget starts the right-hand group, unless an earlier item has
            // already started it.
            if (rightAligned < 0)
                rightAligned = i;
        } else if (const VPixmap* pixmap = item->pixmap()) {
            w = pixmap->width() + PixmapItemPadding;
            h = pixmap->height() + PixmapItemPadding;
        } else if (!item->text().isNull()) {
            const VString& text = item->text();
            // The measured text still contains each '&' that will not be drawn. If "&File"
            // measures 40 and '&' measures 7, the item is 40 - 1 + 11 - 7 = 43 wide.
            w = fm.boundingRect(text).width() - 1 + TextItemPadding - ampersand * velto_menu::hiddenAmpersands(text);
            h = fm.height() + TextItemExtraHeight;
        } else if (!windows) {
            // Under Motif the items after the last separator go to the right end.
            rightAligned = i;
        }
        // A plain separator keeps a zero width and neither wraps nor adds height. It still has an
        // entry in m_rects, so indexes there match the item list.
        if (!item->isSeparator() || item->widget()) {
            if (!windows) {
                w += MotifItemGrowth;
                h += MotifItemGrowth;
            }
            // At a maxWidth of 200, an item 60 wide at x 150 needs 212 and opens a new row. The
            // rowItems test lets an item wider than the bar stay on a row of its own instead of
            // leaving an empty row above it.
            if (x + w + ItemSpacing > maxWidth && rowItems > 0) {
                rowItems = 0;
                // A right-hand group begun before the wrap is dropped, so whatever group remains
                // at the end lies wholly in the last row. placeItems() relies on that.
                rightAligned = -1;
                x = MotifItemMarginX;
                y += h + ItemSpacing;
            }
            // For a font 14 high, a Windows row of text gives 2 + (14 + 4) + 4 = 24.
            neededHeight = std::max(neededHeight, y + h + BottomMargin);
            tallest = std::max(tallest, h);
        }
        if (store)
            m_rects[i] = VRect(x, y, w, h);
        x += w;
        ++rowItems;
    }

    if (store)
        placeItems(maxWidth, x, rightAligned, neededHeight, tallest);
    return neededHeight;
}

// Settles the measured rows: the items from \a rightAligned on (where it is not -1) move to the right end, the last
// row ending at \a rowEnd; the bar takes \a neededHeight, every item the \a tallest height, and each embedded
// widget is centred on its item.
void VMenuBar::placeItems(int maxWidth, int rowEnd, int rightAligned, int neededHeight, int tallest)
{
    if (rightAligned >= 0) {
        m_rightSide = rowEnd;
        // The group moves as a block by the free space: in a bar 400 wide whose row ends at 250,
        // each of its items shifts by 150.
        const int dx = maxWidth - rowEnd;
        for (int k = m_rectCount - 1; k >= rightAligned; --k)
            m_rects[k].moveBy(dx, 0);
    } else {
        m_rightSide = width() - frameWidth();
    }
    // This must come while BadSize is still set, or resizeEvent() would start the calculation
    // again.
    if (neededHeight != height())
        resize(maxWidth, neededHeight);
    int i = 0;
    for (VMenuItemListIterator it(*menuItems()); VMenuItem* item = it.current(); ++it, ++i) {
        // Text, pixmap and widget items get one height, so their highlights line up.
        m_rects[i].setHeight(tallest);
        if (VWidget* widget = item->widget()) {
            VRect place(VPoint(0, 0), widget->sizeHint());
            place.moveCenter(m_rects[i].center());
            widget->setGeometry(place);
        }
    }
    setFlag(BadSize, false);
}

// Brings a stale layout up to date first. An index outside the list, such as the -1 of "no active
// item", gives an invalid rectangle, so callers can pass activeIndex() unchecked and test
// isValid() afterwards.
VRect VMenuBar::itemRect(int index)
{
    if (testFlag(BadSize))
        calculateRects();
    if (!m_rects || index < 0 || index >= m_rectCount)
        return VRect();
    return m_rects[index];
}

int VMenuBar::itemAtPos(const VPoint& pos)
{
    if (testFlag(BadSize))
        calculateRects();
    if (!m_rects)
        return -1;
    for (int i = 0; i < m_rectCount; ++i) {
        if (m_rects[i].contains(pos)) {
            const VMenuItem* item = itemAt(i);
            // A hit on a separator counts as no item, the same as a hit on the empty part of the
            // bar.
            return (item && !item->isSeparator()) ? i : -1;
        }
    }
    return -1;
}

// Adds the widths as if the items stood in one row, even when they are wrapped: items of 40, 50
// and 60 give 156 with the spacing. The cast is needed because a stale layout is rebuilt on
// demand, which changes the bar.
VSize VMenuBar::sizeHint() const
{
    auto* self = const_cast<VMenuBar*>(this);
    if (testFlag(BadSize))
        self->calculateRects();
    int w = 0;
    for (int i = 0; i < m_rectCount; ++i)
        w += m_rects[i].width() + ItemSpacing;
    return VSize(w, height());
}

VSize VMenuBar::minimumSizeHint() const
{
    // Inside a tool bar the bar asks for room for all of its items.
    if (parent() && parent()->inherits("VToolBar"))
        return sizeHint();
    return minimumSize();
}

int VMenuBar::heightForWidth(int width) const
{
    // A negative width would switch calculateRects() to its storing mode and change the layout, so
    // it is raised to 0.
    return const_cast<VMenuBar*>(this)->calculateRects(std::max(width, 0));
}

// ---- Hooks ----

void VMenuBar::updateItem(int id)
{
    const VRect r = itemRect(indexOf(id));
    if (r.isValid())
        repaint(r, false);
}

void VMenuBar::menuContentsChanged()
{
    // Accelerators are rebuilt for a hidden bar too, while the layout is just marked stale and
    // left for show().
    setupAccelerators();
    setFlag(BadSize, true);
    if (!isVisible())
        return;
    calculateRects();
    update();
    VWidget* parent = parentWidget();
    if (!parent)
        return;
    if (parent->inherits("VMainWindow")) {
        static_cast<VMainWindow*>(parent)->triggerLayout();
        parent->update();
    }
    if (VLayout* layout = parent->layout())
        layout->invalidate();
}

void VMenuBar::menuStateChanged() { update(); }

void VMenuBar::menuInsPopup(VPopupMenu* popup) { linkSubmenu(this, popup, true); }

void VMenuBar::menuDelPopup(VPopupMenu* popup) { linkSubmenu(this, popup, false); }

void VMenuBar::itemRemoved(int index)
{
    VMenuData::itemRemoved(index);
    // PopupMode needs an active item; when the removal leaves none, the mode ends with it.
    if (activeIndex() < 0)
        setState(PopupMode, false);
}

// Starts afresh on each call, so keys of removed or renamed items do not linger. The accelerator
// object is made when the first text with a shortcut turns up; a bar without shortcuts has none.
void VMenuBar::setupAccelerators()
{
    delete m_accel;
    m_accel = nullptr;
    for (VMenuItemListIterator it(*menuItems()); VMenuItem* item = it.current(); ++it) {
        if (!item->text().isEmpty()) {
            if (const int key = VAccel::shortcutKey(item->text())) {
                if (!m_accel) {
                    m_accel = new VAccel(this);
                    V_CHECK_PTR(m_accel);
                    m_accel->setIgnoreWhatsThisMode(true);
                    connect(m_accel, SIGNAL(activated(int)), this, SLOT(accelActivated(int)));
                    // Clears m_accel whoever deletes the object, so that the delete at the top of
                    // this method or in the destructor never meets a dangling pointer.
                    connect(m_accel, SIGNAL(destroyed()), this, SLOT(accelDestroyed()));
                }
                // The item's id doubles as the accelerator's id, which is what accelActivated()
                // turns back into an index.
                m_accel->insertItem(key, item->id());
            }
        }
        if (VPopupMenu* popup = item->popup()) {
            attachPopup(item, popup);
            popup->updateAccel(this);
            if (!popup->isEnabled())
                popup->enableAccel(false);
        }
    }
}

// ---- Slots ----

void VMenuBar::subActivated(int id) { activated(id); }

void VMenuBar::subHighlighted(int id) { highlighted(id); }

void VMenuBar::accelActivated(int id)
{
    if (!isEnabled())
        return;
    // A keyboard shortcut opens the menu and also selects its first entry, so the arrow keys can
    // go on from there.
    setActiveItem(indexOf(id), true, true);
}

void VMenuBar::accelDestroyed() { m_accel = nullptr; }

// ---- Activation ----

void VMenuBar::repaintItems(int oldIndex, int newIndex)
{
    const VRect a = itemRect(oldIndex);
    const VRect b = itemRect(newIndex);
    // Neighbours are painted in one go: 2 to 3 is a single repaint, 1 to 4 takes two. A change
    // from -1 to 0 also differs by 1, but the invalid rectangle of -1 rules it out.
    if (a.isValid() && b.isValid() && std::abs(oldIndex - newIndex) == 1) {
        repaint(a.unite(b), false);
        return;
    }
    if (a.isValid())
        repaint(a, false);
    if (b.isValid())
        repaint(b, false);
}

// The common end of mouse, keyboard and accelerator handling. With show the item's popup opens, or
// an item without one is activated at once, which for the mouse means on the press. Without show
// the item is merely highlighted. The call may run slots that delete the bar, so callers guard
// themselves before using it afterwards.
void VMenuBar::setActiveItem(int index, bool show, bool activateFirst)
{
    // An index outside the list (an empty bar, an unknown id) activates nothing.
    if (index >= int(count()))
        return;
    // Repeated mouse moves over one item, or the release after a press, would otherwise emit the
    // signals again.
    if (index == activeIndex() && show == bool(m_state & PopupMode))
        return;
    VMenuItem* item = itemAt(index);
    // A disabled item changes nothing: the item active before stays active.
    if (item && !item->isEnabled())
        return;
    if (index < 0)
        show = false;
    // Both the mode and the index must be set before the repaint, because drawContents() reads
    // them to choose the look.
    setState(PopupMode, show);
    const int old = activeIndex();
    setActiveIndex(index);
    repaintItems(old, index);
    if (!item || !show)
        return;

    const VLifeGuard guard(this);
    const int id = item->id();
    if (VPopupMenu* popup = item->popup()) {
        const VLifeGuard popupGuard(popup);
        // Menus of the other items close before the new one opens. Hiding can run foreign code,
        // hence the test that follows.
        hideItemPopups();
        if (!guard)
            return;
        highlighted(id);
        if (!guard)
            return;
        openActivePopup();
        // The popup may have been deleted by a slot, or never opened because it is disabled, so
        // both are checked before its first entry is selected.
        if (guard && popupGuard && activateFirst && popup->isVisible())
            popup->setFirstItemActive();
        return;
    }
    // An item may have a signal of its own, which fires before the bar's. Its receivers may delete
    // the bar, so activated() is emitted only if the bar is still there.
    const VLifeGuard signal(item->signal());
    if (signal)
        static_cast<VSignal*>(signal.object())->activate();
    if (guard)
        activated(id);
}

void VMenuBar::openActivePopup()
{
    VMenuItem* item = itemAt(activeIndex());
    VPopupMenu* popup = item ? item->popup() : nullptr;
    if (!popup || !popup->isEnabled())
        return;
    const VRect r = itemRect(activeIndex());
    VPoint pos = mapToGlobal(VPoint(r.left(), r.bottom() + 1));
    const int h = popup->sizeHint().height();
    const bool up = isDefaultUp();
    // On a desktop 1000 high, a menu of 150 that would start at y 900 ends at 1050, so it opens
    // above the bar instead.
    if (up || pos.y() + h > VApplication::desktop()->height()) {
        const VPoint above = mapToGlobal(r.topLeft()) - VPoint(0, h);
        // A bar that opens upward by default falls back to the place below when the menu would
        // start above the screen's top.
        if (!(up && above.y() < 0))
            pos = above;
    }
    if (popup->isVisible())
        return;
    // The same popup may last have belonged to another menu; attaching it again makes this bar its
    // parent, so that its events and its closing are reported here.
    if (popup->parentMenu() != this)
        attachPopup(item, popup);
    popup->popup(pos, 0);
}

void VMenuBar::hideItemPopups()
{
    const VLifeGuard guard(this);
    for (VMenuItemListIterator it(*menuItems()); VMenuItem* item = it.current(); ++it) {
        VPopupMenu* popup = item->popup();
        if (popup && popup->isVisible()) {
            popup->hide();
            // Hiding a popup may end in a slot that deletes the bar, and the iterator would then
            // walk a list that is gone.
            if (!guard)
                return;
        }
    }
}

void VMenuBar::menuClosed(bool keepAltMode)
{
    setFlag(MouseDown, false);
    setState(PopupMode, false);
    // Keeping the focus on the bar after a menu closes is for the Windows look alone; otherwise
    // the focus goes back to the widget that had it.
    setAltMode(keepAltMode && isWindowsCode(this));
}

// Moves the keyboard focus to the bar, or back to where it was. Either way a pending Alt press is
// settled, and the active item is repainted because its highlight depends on the focus.
void VMenuBar::setAltMode(bool on)
{
    setState(AltPending, false);
    VGuardedPtr<VWidget>& remembered = menuPrivate()->guarded;
    const VRect active = itemRect(activeIndex());
    if (on) {
        // The first widget remembered is kept; a second call would otherwise store the bar itself,
        // and there would be nothing to return to.
        if (!remembered.get())
            remembered = VApplication::focusWidget();
        setFocus();
    } else {
        VWidget* previous = remembered.get();
        // Cleared before setFocus() below: that call sends the bar a focus-out event, whose
        // handler calls this method again and must then find nothing to restore.
        remembered = nullptr;
        if (previous && previous != this)
            previous->setFocus();
    }
    if (active.isValid())
        repaint(active, false);
}

// Lets an open popup pass on mouse events that fall on the bar, so the pointer can move from one
// menu to the next. The result is true when the bar has used the event; false leaves it to the
// popup.
bool VMenuBar::takeMouseEvent(VPopupMenu*, VMouseEvent* event)
{
    const VPoint pos = mapFromGlobal(event->globalPos());
    if (!rect().contains(pos))
        return false;
    const int type = event->type();
    // A press or release on the bar but on no item closes the open menus.
    if ((type == VEvent::MouseButtonPress || type == VEvent::MouseButtonRelease) && itemAtPos(pos) < 0) {
        const VLifeGuard guard(this);
        hideItemPopups();
        if (guard)
            menuClosed(false);
        return false;
    }
    // The handlers expect positions relative to the bar, so the event is rebuilt with the mapped
    // point.
    VMouseEvent copy(type, pos, event->button(), event->state());
    VFrame::event(&copy);
    return true;
}

void VMenuBar::takeKeyEvent(VPopupMenu*, VKeyEvent* event) { VFrame::event(event); }

// ---- Mouse ----

void VMenuBar::mousePressEvent(VMouseEvent* event)
{
    if (event->button() != LeftButton && event->button() != RightButton)
        return;
    setFlag(MouseDown, true);
    const int i = itemAtPos(event->pos());
    // Must be read before setActiveItem() turns PopupMode on. The first click on an item stores
    // -1, so its release leaves the menu open; a second click stores the item's index, and the
    // release on the same item closes the menu.
    menuPrivate()->pressedIndex = (m_state & PopupMode) ? i : -1;
    setActiveItem(i, true, false);
}

void VMenuBar::mouseReleaseEvent(VMouseEvent* event)
{
    if (event->button() != LeftButton && event->button() != RightButton)
        return;
    setFlag(MouseDown, false);
    const int i = itemAtPos(event->pos());
    const VMenuItem* under = itemAt(i);
    const VMenuItem* active = itemAt(activeIndex());
    if ((under && !under->isEnabled()) || (active && !active->isEnabled())) {
        hideItemPopups();
        return;
    }
    // Under Windows a second click on the item whose menu is open closes the menu.
    const bool show = !(isWindowsCode(this) && i == menuPrivate()->pressedIndex);
    const VLifeGuard guard(this);
    // Without mouse tracking, as in the Motif look, the release also selects the menu's first
    // entry.
    setActiveItem(i, show, !hasMouseTracking());
    if (!guard)
        return;
    if (!show)
        hideItemPopups();
    if (guard)
        menuPrivate()->pressedIndex = -1;
}

void VMenuBar::mouseMoveEvent(VMouseEvent* event)
{
    const int i = itemAtPos(event->pos());
    const bool pressed = event->state() & MouseButtonMask;
    // With no button down and no menu open the pointer just highlights items; leaving them for the
    // empty part of the bar keeps the last highlight.
    if (!pressed && !(m_state & PopupMode)) {
        if (i < 0)
            return;
        if (!(m_state & Hovering)) {
            setState(Hovering, true);
            // The item under the pointer may already be the active one without being drawn so.
            // Forgetting it here stops setActiveItem() from returning early, and the highlight
            // gets painted.
            if (i == activeIndex())
                setActiveIndex(-1);
        }
        setActiveItem(i, false, false);
        return;
    }
    // With a button down or a menu open, reaching another item opens its menu, while moving off
    // the items leaves the current one open.
    if (i >= 0)
        setActiveItem(i, true, false);
}

void VMenuBar::leaveEvent(VEvent*)
{
    // The highlight depends on Hovering, so the active item is repainted after the bit is cleared.
    setState(Hovering, false);
    const VRect r = itemRect(activeIndex());
    if (r.isValid())
        repaint(r, false);
}

// ---- Keyboard ----

int VMenuBar::stepItem(int from, int step) const
{
    // Tries the other items in a ring, skipping disabled ones and separators, and gives back the
    // start when none fits. Adding n before the remainder keeps a step to the left from going
    // negative: with 5 items, 0 goes to (0 - 1 + 5) % 5 = 4.
    const int n = int(count());
    int i = from;
    for (int turn = 0; turn < n - 1; ++turn) {
        i = (i + step + n) % n;
        const VMenuItem* item = itemAt(i);
        if (item->isEnabled() && !item->isSeparator())
            return i;
    }
    return from;
}

void VMenuBar::keyPressEvent(VKeyEvent* event)
{
    if (activeIndex() < 0)
        return;
    const VLifeGuard guard(this);
    switch (event->key()) {
    case Key_Escape:
        setAltMode(false);
        break;
    case Key_Tab:
    case Key_Right:
        // PopupMode is passed on as it stands: with a menu open the neighbour's menu opens,
        // otherwise just the highlight moves.
        setActiveItem(stepItem(activeIndex(), 1), m_state & PopupMode, true);
        return;
    case Key_Left:
        setActiveItem(stepItem(activeIndex(), -1), m_state & PopupMode, true);
        return;
    case Key_Up:
    case Key_Down:
        if (isWindowsCode(this))
            setActiveItem(activeIndex(), true, true);
        break;
    default:
        break;
    }
    // Only a key that yields one character, without a button such as Ctrl or Alt held, can be a
    // mnemonic. The guard matters after Up or Down, whose setActiveItem() may have run slots.
    if (!guard || (event->state() & KeyButtonMask) || event->text().length() != 1)
        return;
    const VChar c = event->text()[0].upper();
    int i = 0;
    for (VMenuItemListIterator it(*menuItems()); VMenuItem* item = it.current(); ++it, ++i) {
        // The first item with the letter wins, whatever other items share it.
        if (!item->text().isEmpty() && velto_menu::mnemonicOf(item->text()) == c) {
            setActiveItem(i, true, true);
            return;
        }
    }
}

void VMenuBar::focusInEvent(VFocusEvent*)
{
    if (activeIndex() < 0) {
        // Focus that arrives with no item active highlights the first one without opening it, so
        // the arrow keys have a place to start.
        setActiveItem(0, false, true);
        return;
    }
    if (!(m_state & PopupMode)) {
        const VRect r = itemRect(activeIndex());
        if (r.isValid())
            repaint(r, false);
    }
}

void VMenuBar::focusOutEvent(VFocusEvent*)
{
    const VRect r = itemRect(activeIndex());
    if (r.isValid())
        repaint(r, false);
    // While a menu is open the remembered focus widget is kept; menuClosed() settles it later.
    if (!(m_state & PopupMode))
        setAltMode(false);
}

// ---- The parent's size and the Alt key ----

bool VMenuBar::eventFilter(VObject* watched, VEvent* event)
{
    // Keeps the bar as wide as its parent, with a height for however many rows that width needs.
    // In a tool bar the size is left to the tool bar. The event itself goes on to the parent.
    if (watched == parent() && event->type() == VEvent::Resize && !parent()->inherits("VToolBar")) {
        const int w = static_cast<VResizeEvent*>(event)->size().width();
        setGeometry(0, y(), w, heightForWidth(w));
    }
    if (isWindowsCode(this) && isVisible() && watched->isWidgetType())
        return filterAltKeys(watched, event);
    return false;
}

// Recognises a tap of Alt. The Accel event of the press sets AltPending, and the release moves the
// focus to the bar if the bit is still set. Any other key in between clears it, so Alt down, F,
// Alt up does not activate the bar.
bool VMenuBar::filterAltKeys(VObject* watched, VEvent* event)
{
    auto* widget = static_cast<VWidget*>(watched);
    // The filter that follows the parent's size stays where it is.
    const bool removable = watched->parent() && watched != parent();
    const int type = event->type();
    if (type == VEvent::Accel && widget->focusWidget()) {
        auto* key = static_cast<VKeyEvent*>(event);
        if (isAltKey(key->key())) {
            if (m_state & AltPending) {
                setState(AltPending, false);
                if (removable)
                    watched->removeEventFilter(this);
                key->accept();
                return true;
            }
            // Alt pressed while the bar has the focus leaves the bar again.
            if (hasFocus()) {
                setAltMode(false);
                key->accept();
                return true;
            }
            setState(AltPending, true);
            VWidget* focus = widget->focusWidget();
            if (focus != widget) {
                // The release goes to the focus widget, so the filter has to sit there as well.
                // Removing it first keeps it from being installed twice.
                focus->removeEventFilter(this);
                focus->installEventFilter(this);
            }
        } else if (key->key() == Key_Control || key->key() == Key_Shift) {
            setAltMode(false);
        }
        // While the bar has the focus the event stops here, so the window's own handling does not
        // see the key.
        return VApplication::focusWidget() == this;
    }
    if (type != VEvent::KeyPress && type != VEvent::KeyRelease)
        return false;
    // Key events count from the widget that has the focus, or from a top-level window in which no
    // widget has it; others are copies passing through.
    if (!widget->hasFocus() && (watched->parent() || widget->focusWidget()))
        return false;
    auto* key = static_cast<VKeyEvent*>(event);
    if (isAltKey(key->key())) {
        if (type != VEvent::KeyRelease || !(m_state & AltPending))
            return false;
        // A tap of Alt starts at the first item unless the pointer is on the bar with an item
        // active. This runs before the focus moves, so that focusInEvent() finds an active item.
        if (activeIndex() < 0 || !(m_state & Hovering))
            setActiveItem(0, false, true);
        setAltMode(true);
        if (removable)
            watched->removeEventFilter(this);
        VWidget* top = widget->topLevelWidget();
        top->removeEventFilter(this);
        top->installEventFilter(this);
        return true;
    }
    if (removable)
        watched->removeEventFilter(this);
    setAltMode(false);
    return false;
}

// ---- Painting ----

void VMenuBar::drawContents(VPainter* p)
{
    if (testFlag(BadSize))
        calculateRects();
    const bool windows = isWindowsCode(this);
    // Styles with a frame thinner than 2 are drawn like the Windows look.
    const bool flat = windows || style().defaultFrameWidth() < 2;
    const bool popupMode = m_state & PopupMode;
    const bool showActive = hasFocus() || popupMode || (m_state & Hovering);
    const VColorGroup& normal = palette().active();
    const VBrush& button = normal.brush(VColorGroup::Button);
    // Remembers the colours of the item drawn last; the separator line at the end uses them.
    const VColorGroup* lastGroup = &colorGroup();
    int i = 0;
    for (VMenuItemListIterator it(*menuItems()); VMenuItem* item = it.current(); ++it, ++i) {
        // Items with neither text nor pixmap, such as separators, have no label to draw here.
        if (item->text().isNull() && !item->pixmap())
            continue;
        VRect r = itemRect(i);
        const VColorGroup& ig = item->isEnabled() ? colorGroup() : palette().disabled();
        lastGroup = &ig;
        const bool active = i == activeIndex();
        if (flat) {
            p->fillRect(r, button);
            if (active && showActive) {
                const VPoint origin = p->brushOrigin();
                if (popupMode)
                    p->setBrushOrigin(origin.x() + 1, origin.y() + 1);
                vDrawShadeRect(p, r, ig, popupMode, 1, 0, &button);
                p->setBrushOrigin(origin.x(), origin.y());
                // Moves the left and top edges by 2 and leaves the right and bottom ones, so the
                // centred label shifts by one pixel and looks pressed: (10, 2, 50, 20) becomes
                // (12, 4, 48, 18).
                if (popupMode)
                    r = VRect(r.left() + 2, r.top() + 2, r.width() - 2, r.height() - 2);
            }
        } else if (active && popupMode) {
            vDrawShadePanel(p, r, normal, false, 2, &button);
        } else {
            p->fillRect(r, button);
        }
        const VColor& pen = ig.buttonText();
        style().drawItem(p, r.x(), r.y(), r.width(), r.height(), LabelFlags, ig, item->isEnabled(), item->pixmap(),
                         item->text(), -1, &pen);
    }
    // The line takes the bar's two lowest pixel rows, light below dark: y 23 and y 22 in a bar 24
    // high.
    if (windows && (m_state & SeparatorLine)) {
        p->setPen(lastGroup->light());
        p->drawLine(0, height() - 1, width() - 1, height() - 1);
        p->setPen(lastGroup->dark());
        p->drawLine(0, height() - 2, width() - 1, height() - 2);
    }
}

// clang-format off
V_META_OBJECT(VMenuBar,
    V_SLOT(subActivated, (int)),
    V_SLOT(subHighlighted, (int)),
    V_SLOT(accelActivated, (int)),
    V_SLOT(accelDestroyed, ()),
    V_SIGNAL(activated, (int)),
    V_SIGNAL(highlighted, (int)),
    V_ENUM(Separator, Never, InWindowsStyle),
    V_PROPERTY(Separator, separator, separator, setSeparator),
    V_PROPERTY(bool, defaultUp, isDefaultUp, setDefaultUp))
// clang-format on
