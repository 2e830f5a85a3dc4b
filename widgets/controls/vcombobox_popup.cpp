// Opening and closing the combo box's drop-down list, and the list's events that the combo box sees while the
// list is open: clicks outside close it, a release inside picks the item under the mouse, and under the Windows
// look the list's current item follows the mouse.

#include "vcombobox_p.h"

#include <algorithm>
#include <vapplication.h>
#include <vkeycode.h>
#include <vlistbox.h>
#include <vstyle.h>

namespace {

// The arrow area of a combo box w by h, where a press draws the arrow pressed.
constexpr int ArrowLeftFromRight = 18;
constexpr int ArrowInset = 2;
constexpr int ArrowRightInset = 3;

bool containsGlobal(const VWidget* widget, const VPoint& global)
{
    return widget->rect().contains(widget->mapFromGlobal(global));
}

} // namespace

bool VComboBox::inArrowArea(const VPoint& p) const
{
    const VRect arrow(VPoint(width() - ArrowLeftFromRight, ArrowInset),
                      VPoint(width() - ArrowRightInset, height() - ArrowRightInset));
    return arrow.contains(p);
}

void VComboBox::setArrowDown(bool down)
{
    if (d->arrowDown == down)
        return;
    d->arrowDown = down;
    repaint(false);
}

void VComboBox::popup()
{
    if (count() == 0)
        return;
    VListBox* lb = d->listBox;
    lb->installEventFilter(this);
    lb->viewport()->installEventFilter(this);
    d->mouseWasInsideList = false;

    const VListBoxItem* first = lb->item(0);
    const int itemHeight = first ? first->height(lb) : lb->sizeHint().height();
    lb->resize(width(), std::min(count(), d->sizeLimit) * itemHeight + 2);

    // Below the combo box, kept on the desktop; above it when it does not fit below, unless that leaves the top.
    const VWidget* desktop = VApplication::desktop();
    VPoint pos = mapToGlobal(VPoint(0, height()));
    if (pos.x() + lb->width() > desktop->width())
        pos.setX(desktop->width() - lb->width());
    if (pos.x() < 0)
        pos.setX(0);
    if (pos.y() + lb->height() > desktop->height()) {
        const int above = mapToGlobal(VPoint(0, 0)).y() - lb->height();
        if (above >= 0)
            pos.setY(above);
    }
    lb->move(pos.x(), pos.y());
    lb->raise();
    const bool blocked = lb->signalsBlocked();
    lb->blockSignals(true);
    lb->setCurrentItem(d->current);
    lb->blockSignals(blocked);
    lb->setVScrollBarMode(VScrollView::Auto);
    lb->show();
    d->poppedUp = true;
}

void VComboBox::popDownListBox()
{
    VListBox* lb = d->listBox;
    lb->removeEventFilter(this);
    lb->viewport()->removeEventFilter(this);
    lb->hide();
    const VLifeGuard guard(this);
    lb->setCurrentItem(d->current);
    if (!guard)
        return;
    setArrowDown(false);
    d->poppedUp = false;
}

bool VComboBox::filterListBoxEvent(VObject* watched, VEvent* event)
{
    VListBox* lb = d->listBox;
    switch (event->type()) {
    case VEvent::MouseButtonPress:
    case VEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<VMouseEvent*>(event);
        if (containsGlobal(lb, mouse->globalPos()))
            return false;
        // The press that lands on the combo box closes the list; the box must not open it again.
        if (VApplication::widgetAt(mouse->globalPos(), true) == this)
            d->discardNextPress = true;
        popDownListBox();
        return true;
    }
    case VEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<VMouseEvent*>(event);
        if (containsGlobal(lb, mouse->globalPos())) {
            // A release in the list picks its item, as a double click would.
            VMouseEvent pick(VEvent::MouseButtonDblClick, mouse->pos(), mouse->button(), mouse->state());
            velto_app->notify(watched, &pick);
            return true;
        }
        if (d->mouseWasInsideList) {
            popDownListBox();
            return true;
        }
        d->arrowPressed = false;
        setArrowDown(false);
        return false;
    }
    case VEvent::MouseMove: {
        const auto* mouse = static_cast<VMouseEvent*>(event);
        if (!d->mouseWasInsideList && containsGlobal(lb, mouse->globalPos()))
            d->mouseWasInsideList = true;
        if (d->arrowPressed)
            setArrowDown(inArrowArea(mapFromGlobal(mouse->globalPos())));
        // While no button is held the open list takes the moves itself, not its viewport, so the move is sent on
        // to the viewport wherever it arrived.
        VWidget* view = lb->viewport();
        if (d->mouseWasInsideList && style().guiStyle() == WindowsStyle && !(mouse->state() & MouseButtonMask) &&
            containsGlobal(view, mouse->globalPos())) {
            VMouseEvent follow(VEvent::MouseMove, view->mapFromGlobal(mouse->globalPos()), NoButton, LeftButton);
            velto_app->notify(view, &follow);
            return true;
        }
        return false;
    }
    case VEvent::KeyPress: {
        const auto* key = static_cast<VKeyEvent*>(event);
        const bool alt = key->state() & AltButton;
        if (key->key() == Key_Escape || key->key() == Key_F4 ||
            (alt && (key->key() == Key_Up || key->key() == Key_Down))) {
            popDownListBox();
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}
