// Showing and hiding widgets with their children, polishing them before they are first shown, and closing them.

#include "vwidget_p.h"

#include "../application/vapplication_p.h"

#include <vapplication.h>
#include <vlayout.h>
#include <vsizepolicy.h>

#include <algorithm>

namespace {

// A popup whose hide() does not take it off the popup list would otherwise keep these loops going for ever.
constexpr int PopupCloseLimit = 1024;

// The type test makes the static cast valid: a widget's child list may also hold objects that are
// not widgets. Null gives null.
VWidget* asWidget(VObject* object)
{
    return object && object->isWidgetType() ? static_cast<VWidget*>(object) : nullptr;
}

} // namespace

// Tells whether the widget would be seen if the ancestor were shown. The climb ends at the first
// explicitly hidden widget, at a top-level one, or just below the ancestor, whose own state is not
// looked at. With a null ancestor it goes on up to the top-level widget.
bool VWidget::isVisibleTo(const VWidget* ancestor) const
{
    const VWidget* w = this;
    while (!w->testWState(StateExplicitlyHidden) && !w->isTopLevel() && w->parentWidget() &&
           w->parentWidget() != ancestor)
        w = w->parentWidget();
    return !w->testWState(StateExplicitlyHidden);
}

// Clips the widget's rectangle by each parent in turn, keeping it in the widget's own coordinates.
// For a widget of 200 by 200 at (10, 20) in a parent of 100 by 50, the parent's area is (-10, -20,
// 100, 50), which leaves (0, 0, 90, 30). Null when the widget or a parent on the way is not
// visible.
VRect VWidget::visibleRect() const
{
    VRect r = rect();
    const VWidget* w = this;
    int ox = 0;
    int oy = 0;
    while (w && w->isVisible() && !w->isTopLevel() && w->parentWidget()) {
        ox += w->pos().x();
        oy += w->pos().y();
        w = w->parentWidget();
        r = r.intersect(VRect(-ox, -oy, w->width(), w->height()));
    }
    if (!w || !w->isVisible())
        return VRect();
    return r;
}

// Brings the widget to its final size and look, shows its children, and only then shows its own
// window, so that it does not appear half built. Nearly every step can run event handlers that
// delete the widget, hence the repeated tests of the guard.
void VWidget::show()
{
    // Read before the next line clears the bit; the end of the function needs it to tell the
    // parent's layout about a child that has come back.
    const bool wasHiddenChild = !isTopLevel() && testWState(StateExplicitlyHidden);
    clearWidgetState(StateExplicitlyHidden);
    if (isVisible())
        return;
    // Under an invisible parent only the hidden mark is dropped. The parent's own show() shows the
    // child later, because its loop takes the children that lack the mark.
    if (!isTopLevel() && parentWidget() && !parentWidget()->isVisible())
        return;

    const VLifeGuard guard(this);
    VApplication::sendPostedEvents(this, VEvent::ChildInserted);
    if (!guard)
        return;

    if (isTopLevel() && !testWState(StateExplicitSize))
        giveDefaultSize();
    if (!guard)
        return;

    // Moves and resizes queued while the widget was hidden are delivered now, ahead of the show
    // event.
    VApplication::sendPostedEvents(this, VEvent::Move);
    VApplication::sendPostedEvents(this, VEvent::Resize);
    if (!guard)
        return;
    setWidgetState(StateVisible);
    if (parentWidget())
        VApplication::sendPostedEvents(parentWidget(), VEvent::ChildInserted);
    if (!guard)
        return;

    // Limits may have been set after the size was, so the size is brought within them again. The
    // minimum wins where it exceeds the maximum.
    if (m_extra) {
        const int w = std::max(minimumWidth(), std::min(width(), maximumWidth()));
        const int h = std::max(minimumHeight(), std::min(height(), maximumHeight()));
        if (w != width() || h != height())
            resize(w, h);
    }
    if (testWFlags(FlagTool) || isPopup())
        raise();
    // An ordinary window closes the open popups before it appears. The active popup is asked for
    // anew each turn, as hiding one makes another the active one.
    if (isTopLevel() && !isPopup()) {
        for (int turn = 0; turn < PopupCloseLimit; ++turn) {
            VWidget* popup = VApplication::activePopupWidget();
            if (!popup)
                break;
            popup->hide();
            if (!guard)
                return;
        }
    }
    if (!testWState(StatePolished))
        polish();
    if (!guard)
        return;

    // Children are shown before the parent's window, so they appear together with it.
    for (VObject* child : children()) {
        VWidget* w = asWidget(child);
        if (w && !w->testWState(StateExplicitlyHidden) && !w->isTopLevel())
            w->show();
    }
    if (!guard)
        return;

    VShowEvent showEvent(false);
    velto_notify(this, &showEvent);
    if (!guard)
        return;
    // The flag pairs each entry with one leave in hide() or leaveModalOrPopup(), so a second
    // show() without a leave in between does not enter twice.
    if (isModal() && !m_modalEntered) {
        m_modalEntered = true;
        velto_enter_modal(this);
    }
    showWindow();
    if (!guard)
        return;
    if (isPopup())
        VApplication::openPopup(this);
    // A child that was explicitly hidden took no part in its parent's layout as a shown widget;
    // the posted hint lets the parent arrange its children again later.
    if (wasHiddenChild && parentWidget())
        VApplication::postEvent(parentWidget(), new VEvent(VEvent::LayoutHint));
}

// A window shown without a size of its own gets its size hint, grown for expanding directions and kept within
// two thirds of the screen.
void VWidget::giveDefaultSize()
{
    // An example on a desktop of 1920 by 1080: a hint of 120 by 900 that expands horizontally
    // grows to 200 by 900, and the limit of 1280 by 720 then cuts it to 200 by 720. The height for
    // a width is worked out from the hint's width, before any growth.
    VSize s = sizeHint();
    int directions;
    if (m_layout) {
        if (m_layout->hasHeightForWidth())
            s.setHeight(m_layout->totalHeightForWidth(s.width()));
        directions = m_layout->expanding();
    } else {
        const VSizePolicy policy = sizePolicy();
        if (policy.hasHeightForWidth())
            s.setHeight(heightForWidth(s.width()));
        directions = policy.expanding();
    }
    const bool expandH = directions & VSizePolicy::Horizontally;
    const bool expandV = directions & VSizePolicy::Vertically;
    if (expandH)
        s.setWidth(std::max(s.width(), 200));
    if (expandV)
        s.setHeight(std::max(s.height(), 150));
    const VWidget* desktop = VApplication::desktop();
    s.setWidth(std::min(s.width(), 2 * desktop->width() / 3));
    s.setHeight(std::min(s.height(), 2 * desktop->height() / 3));
    // An empty size, as from a widget without a useful hint, is not applied: the window keeps the
    // size it was created with.
    if (s.width() >= 1 && s.height() >= 1)
        resize(s);
}

// Undoes show(): popup list, activation, window, state and events, children, and modality last.
// The hidden mark is set even if the widget was not visible, so it stays hidden when its parent is
// shown.
void VWidget::hide()
{
    if (testWState(StateExplicitlyHidden))
        return;
    setWidgetState(StateExplicitlyHidden);
    const VLifeGuard guard(this);
    if (isPopup())
        VApplication::closePopup(this);
    if (!guard)
        return;
    // The parent is activated while this window is still on the screen; if the active window were
    // hidden first, Windows would choose the next one itself, possibly from another program.
    if (isTopLevel() && !isPopup() && parentWidget() && VApplication::activeWindow() == this) {
        parentWidget()->setActiveWindow();
        if (!guard)
            return;
    }
    hideWindow();
    if (!guard)
        return;

    // A widget not visible so far, say under a hidden parent, gets no hide event and its children
    // are left alone.
    if (isVisible()) {
        clearWidgetState(StateVisible);
        // The focus moves on after StateVisible is cleared, so the widget no longer counts as
        // visible during the search for the next one.
        if (VApplication::focusWidget() == this) {
            focusNextPrevChild(true);
            if (!guard)
                return;
        }
        VHideEvent hideEvent(false);
        velto_notify(this, &hideEvent);
        if (!guard)
            return;
        if (!isTopLevel() && parentWidget())
            VApplication::postEvent(parentWidget(), new VEvent(VEvent::LayoutHint));
        hideChildren(false);
        if (!guard)
            return;
    }
    // Leave modality whenever it was entered: minimising clears StateVisible without leaving it.
    if (m_modalEntered) {
        m_modalEntered = false;
        velto_leave_modal(this);
    }
}

// Marks the children visible and sends their show events without touching native windows: child
// windows appear on the screen with their parent. The innermost widgets get their events first.
// Explicitly hidden children and windows of their own are passed over.
void VWidget::showChildren(bool spontaneous)
{
    for (VObject* child : children()) {
        VWidget* w = asWidget(child);
        if (!w || w->isTopLevel() || w->isVisible() || w->testWState(StateExplicitlyHidden))
            continue;
        w->setWidgetState(StateVisible);
        const VLifeGuard guard(w);
        w->showChildren(spontaneous);
        if (!guard)
            continue;
        VShowEvent event(spontaneous);
        velto_notify(w, &event);
    }
}

// Counterpart of showChildren(). It leaves StateExplicitlyHidden alone, so the same children come
// back when the parent is shown again.
void VWidget::hideChildren(bool spontaneous)
{
    for (VObject* child : children()) {
        VWidget* w = asWidget(child);
        if (!w || w->isTopLevel() || !w->isVisible())
            continue;
        w->clearWidgetState(StateVisible);
        const VLifeGuard guard(w);
        w->hideChildren(spontaneous);
        if (!guard)
            continue;
        VHideEvent event(spontaneous);
        velto_notify(w, &event);
    }
}

void VWidget::polish()
{
    if (testWState(StatePolished))
        return;
    const VLifeGuard guard(this);
    if (!ownFont()) {
        const VFont classFont = VApplication::font(this);
        if (classFont != VApplication::font()) {
            setFont(classFont);
            if (!guard)
                return;
            // setFont() marks the font as the widget's own choice. This one comes from the
            // application's setting for the class, so the mark is taken off again; the palette
            // below is treated alike.
            m_focusWord &= ~OwnFontBit;
        }
    }
    if (!ownPalette()) {
        const VPalette classPalette = VApplication::palette(this);
        if (classPalette != VApplication::palette()) {
            setPalette(classPalette);
            if (!guard)
                return;
            m_focusWord &= ~OwnPaletteBit;
        }
    }
    // Set before the application polishes the widget, so a nested call of polish() returns at
    // once.
    setWidgetState(StatePolished);
    if (velto_app) {
        velto_app->polish(this);
        if (!guard)
            return;
    }
    VApplication::sendPostedEvents(this, VEvent::ChildInserted);
}

void VWidget::constPolish() const
{
    if (testWState(StatePolished))
        return;
    VWidget* self = const_cast<VWidget*>(this);
    const VLifeGuard guard(self);
    self->polish();
    // Sets the mark here too, so that the work is not repeated on the next call whatever polish()
    // did.
    if (guard)
        self->setWidgetState(StatePolished);
}

// Goes by the explicit hidden mark, not by visibility, so a minimised window still counts as one
// that is left. The list belongs to the caller and is deleted here.
bool velto_no_more_top_levels()
{
    VWidgetList* list = VApplication::topLevelWidgets();
    bool none = true;
    for (VWidgetListIterator it(*list); it.current(); ++it) {
        const VWidget* w = it.current();
        if (!w->testWState(VWidget::StateExplicitlyHidden) && !w->isDesktop() && !w->isPopup() &&
            !w->testWFlags(VWidget::FlagDialog)) {
            none = false;
            break;
        }
    }
    delete list;
    return none;
}

bool VWidget::close(bool alsoDelete)
{
    // Both facts are taken before the close event, since the widget may no longer exist when they
    // are used below.
    const bool isMain = velto_app && velto_app->mainWidget() == this;
    const bool countsAsWindow = isTopLevel() && !isPopup() && !testWFlags(FlagDialog);

    // The close handler may delete or reparent the widget: follow the widget, not its window.
    const VLifeGuard guard(this);
    VCloseEvent event;
    velto_notify(this, &event);
    if (guard) {
        // A handler that refuses the event leaves the widget shown and ends the call; false is
        // returned in this case only.
        if (!event.isAccepted())
            return false;
        hide();
        if (guard && (alsoDelete || testWFlags(FlagDestructiveClose)))
            delete this;
    }

    // From here on the widget may be gone, so only the saved values and the application are used.
    // The test for remaining windows comes after hide(), which takes this one out of the count.
    if (countsAsWindow && velto_app && velto_app->receivers(SIGNAL(lastWindowClosed())) && velto_no_more_top_levels())
        velto_app->lastWindowClosed();
    // Closing the main widget ends the application even while other windows are open.
    if (isMain && velto_app)
        velto_app->quit();
    return true;
}
