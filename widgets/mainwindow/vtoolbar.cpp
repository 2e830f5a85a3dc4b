#include "../../kernel/application/vdeferral_p.h"

#include <vbutton.h>
#include <vcursor.h>
#include <vevent.h>
#include <viconset.h>
#include <vlayout.h>
#include <vmainwindow.h>
#include <vobjectlist.h>
#include <vpainter.h>
#include <vpalette.h>
#include <vpointarray.h>
#include <vpopupmenu.h>
#include <vpushbutton.h>
#include <vstyle.h>
#include <vtimer.h>
#include <vtoolbar.h>
#include <vtoolbutton.h>

#include <map>

namespace {

constexpr int HandleZone = 9;
// Buttons whose far end reaches into the last 20 pixels go to the extension menu.
constexpr int ExtensionZone = 20;
// The extension arrow: its length along the bar, one pixel short of the bar's end, and its inset from the sides.
constexpr int ExtensionArrowLength = 13;
constexpr int ExtensionArrowInset = 3;
constexpr int ArrowDown = 1;
constexpr int ArrowRight = 3;

// Covers the end of an overflowing tool bar behind the extension arrow, with a torn edge towards the contents.
class VToolBarCover : public VWidget {
public:
    VToolBarCover(VWidget* parent, Orientation o) : VWidget(parent), m_orientation(o) {}

protected:
    void paintEvent(VPaintEvent*) override
    {
        // The torn edge runs across the bar, three pixels deep.
        const int breadth = size().across(m_orientation);
        const int depth[] = {0, 3, 0, 3, 0};
        const int across[] = {0, breadth / 4, breadth / 2, 3 * breadth / 4, breadth};
        VPointArray zigzag(5);
        for (uint i = 0; i < 5; ++i)
            zigzag.setPoint(i, VPoint::fromAxes(m_orientation, depth[i], across[i]));
        VPainter p(this);
        p.setPen(colorGroup().light());
        p.drawPolyline(zigzag);
        const VPoint inward = VPoint::fromAxes(m_orientation, 1, 0);
        zigzag.translate(inward.x(), inward.y());
        p.setPen(colorGroup().midlight());
        p.drawPolyline(zigzag);
    }

private:
    Orientation m_orientation;
};

// A managed tool bar's share of its line changes with the flag; an unmanaged one has nobody to tell.
void changeStretch(bool* flag, bool enable, VMainWindow* window)
{
    if (*flag == enable)
        return;
    *flag = enable;
    if (window)
        window->triggerLayout(false);
}

} // namespace

struct VToolBarPrivate {
    bool moving = false;
    bool hStretchable = false;
    bool vStretchable = false;
    // Children, which their own code or a caller may delete.
    VGuardedPtr<VToolButton> arrow;
    VGuardedPtr<VPopupMenu> popup;
    VGuardedPtr<VWidget> cover;
    // A slot of the chosen button may delete any of them.
    std::map<int, VGuardedPtr<VButton>> buttons;
    VGuardedPtr<VButton> chosen;
};

VToolBar::VToolBar(VMainWindow* mainWindow, const char* name) : VWidget(mainWindow, name, 0)
{
    m_mainWindow = mainWindow;
    initialize();
    if (mainWindow)
        mainWindow->addToolBar(this, VString(), VMainWindow::Top, false);
}

VToolBar::~VToolBar()
{
    delete m_layout;
    m_layout = nullptr;
    // The popup, the arrow and the cover are children and go with the widget.
    d->popup = nullptr;
    d->arrow = nullptr;
    d->cover = nullptr;
}

void VToolBar::initialize()
{
    d = std::make_unique<VToolBarPrivate>();
    const int margin = style().guiStyle() == WindowsStyle ? 2 : 1;
    m_layout =
        new VBoxLayout(this, m_orientation == Vertical ? VBoxLayout::TopToBottom : VBoxLayout::LeftToRight, margin, 0);
    m_layout->setAutoAdd(true);
    m_layout->addSpacing(HandleZone);
    if (VMainWindow* window = m_mainWindow) {
        connect(window, SIGNAL(startMovingToolBar(VToolBar*)), this, SLOT(startMoving(VToolBar*)));
        connect(window, SIGNAL(endMovingToolBar(VToolBar*)), this, SLOT(endMoving(VToolBar*)));
    } else {
        vWarning("VToolBar::VToolBar main window cannot be 0.");
    }
    setBackgroundMode(PaletteButton);
    setFocusPolicy(NoFocus);
}

VMainWindow* VToolBar::mainWindow() const { return m_mainWindow; }

void VToolBar::setOrientation(Orientation orientation)
{
    if (m_orientation == orientation)
        return;
    m_orientation = orientation;
    // The arrow points along the tool bar: both come back turned when they are needed again.
    VWidget* arrow = d->arrow.get();
    VWidget* cover = d->cover.get();
    d->arrow = nullptr;
    d->cover = nullptr;
    delete arrow;
    delete cover;
    m_layout->setDirection(orientation == Vertical ? VBoxLayout::TopToBottom : VBoxLayout::LeftToRight);
    orientationChanged(orientation);
}

void VToolBar::setStretchableWidget(VWidget* widget)
{
    m_stretchableWidget = widget;
    m_layout->setStretchFactor(widget, 1);
    if (!d->hStretchable && !d->vStretchable) {
        if (m_orientation == Vertical)
            setVerticalStretchable(true);
        else
            setHorizontalStretchable(true);
    }
}

void VToolBar::setLabel(const VString& label) { m_label = label; }

bool VToolBar::isHorizontalStretchable() const { return d->hStretchable; }

void VToolBar::setHorizontalStretchable(bool enable) { changeStretch(&d->hStretchable, enable, m_mainWindow); }

bool VToolBar::isVerticalStretchable() const { return d->vStretchable; }

void VToolBar::setVerticalStretchable(bool enable) { changeStretch(&d->vStretchable, enable, m_mainWindow); }

void VToolBar::show()
{
    const VLifeGuard guard(this);
    VWidget::show();
    if (!guard)
        return;
    if (VMainWindow* window = m_mainWindow)
        window->triggerLayout(false);
}

void VToolBar::hide()
{
    const VLifeGuard guard(this);
    VWidget::hide();
    if (!guard)
        return;
    if (VMainWindow* window = m_mainWindow)
        window->triggerLayout(false);
}

bool VToolBar::event(VEvent* e)
{
    const VLifeGuard guard(this);
    const bool handled = VWidget::event(e);
    if (!guard)
        return handled;
    if (e->type() == VEvent::ChildInserted) {
        VObject* child = static_cast<VChildEvent*>(e)->child();
        if (child->isWidgetType()) {
            VWidget* widget = static_cast<VWidget*>(child);
            if (widget == m_stretchableWidget)
                m_layout->setStretchFactor(widget, 1);
            if (isVisible() && widget->parentWidget() == this && !widget->inherits("VPopupMenu"))
                widget->show();
        }
    }
    return handled;
}

VSize VToolBar::minimumSize() const
{
    return VSize::fromAxes(m_orientation, 0, VWidget::minimumSize().across(m_orientation));
}

VSize VToolBar::minimumSizeHint() const
{
    return VSize::fromAxes(m_orientation, 0, VWidget::minimumSizeHint().across(m_orientation));
}

void VToolBar::resizeEvent(VResizeEvent* e)
{
    VWidget::resizeEvent(e);
    if (isVisible())
        updateArrowStuff();
}

void VToolBar::paintEvent(VPaintEvent*) { paintToolBar(); }

void VToolBar::paintToolBar()
{
    if (m_mainWindow && !m_mainWindow->toolBarsMovable())
        return;
    VPainter p(this);
    const VColorGroup& g = colorGroup();
    p.fillRect(1, 1, width() - 2, height() - 2, g.brush(VColorGroup::Background));
    // An overflowing tool bar loses its far edge: the contents go on beyond it.
    const int length = size().along(m_orientation);
    const int panelLength = length < sizeHint().along(m_orientation) ? length + 1 : length;
    const VSize panel = VSize::fromAxes(m_orientation, panelLength, size().across(m_orientation));
    style().drawPanel(&p, 0, 0, panel.width(), panel.height(), g, false, 1, nullptr);
    style().drawToolBarHandle(&p, rect(), m_orientation, d->moving, g, false);
}

void VToolBar::repaintWhileBlocked(bool erase)
{
    const bool blocked = !isUpdatesEnabled();
    if (blocked)
        setUpdatesEnabled(true);
    repaint(erase);
    if (blocked)
        setUpdatesEnabled(false);
}

void VToolBar::startMoving(VToolBar* toolBar)
{
    if (toolBar != this)
        return;
    d->moving = true;
    repaintWhileBlocked(false);
}

void VToolBar::endMoving(VToolBar* toolBar)
{
    if (toolBar != this || !d->moving)
        return;
    d->moving = false;
    repaintWhileBlocked(true);
}

// ---- The extension arrow and its menu ----

void VToolBar::updateArrowStuff()
{
    if (!isVisible())
        return;
    int needed = sizeHint().along(m_orientation);
    if (d->arrow && d->cover && d->arrow->isVisible() && d->cover->isVisible())
        needed -= std::max(d->arrow->size().along(m_orientation), d->cover->size().along(m_orientation));

    if (size().along(m_orientation) >= needed) {
        setUpdatesEnabled(true);
        if (d->arrow && d->arrow->isVisible()) {
            d->arrow->hide();
            m_layout->activate();
        }
        if (d->cover && d->cover->isVisible()) {
            d->cover->hide();
            m_layout->activate();
        }
        update();
        return;
    }

    setUpdatesEnabled(true);
    setupArrowMenu();
    if (!d->cover)
        d->cover = new VToolBarCover(this, m_orientation);
    if (!d->arrow) {
        d->arrow = new VToolButton(m_orientation == Vertical ? ArrowDown : ArrowRight, this);
        d->arrow->setAutoRepeat(false);
        d->arrow->setAutoRaise(true);
        d->arrow->setPopupDelay(0);
    }
    if (d->popup && d->popup->count() > 0) {
        d->cover->show();
        d->cover->raise();
        d->arrow->show();
        d->arrow->raise();
        d->arrow->setPopup(d->popup);
    } else if (d->popup) {
        d->cover->hide();
        d->arrow->hide();
    }
    const int length = size().along(m_orientation);
    const int breadth = size().across(m_orientation);
    // The cover hides the buttons in the extension zone, inside the bar's one-pixel frame.
    const VRect coverRect = VRect::fromAxes(m_orientation, length - ExtensionZone, 1, ExtensionZone, breadth - 2);
    const VRect arrowRect = VRect::fromAxes(m_orientation, length - ExtensionArrowLength - 1, ExtensionArrowInset,
                                            ExtensionArrowLength, breadth - 2 * ExtensionArrowInset);
    if (d->cover->geometry() != coverRect)
        d->cover->setGeometry(coverRect);
    if (d->arrow->geometry() != arrowRect)
        d->arrow->setGeometry(arrowRect);
    // Painted once here; relayouts would show the contents sliding under the arrow.
    paintToolBar();
    setUpdatesEnabled(false);
}

void VToolBar::setupArrowMenu()
{
    if (!isVisible())
        return;
    if (!d->popup) {
        d->popup = new VPopupMenu(this);
        connect(d->popup, SIGNAL(activated(int)), this, SLOT(popupSelected(int)));
        connect(d->popup, SIGNAL(aboutToShow()), this, SLOT(setupArrowMenu()));
    }
    VObjectList* descendants = queryList("VWidget");
    if (!descendants)
        return;
    d->popup->clear();
    d->popup->setCheckable(true);
    d->buttons.clear();
    const int length = size().along(m_orientation);
    const int keepBefore = 2 * style().toolBarHandleExtent();
    bool separatorPresent = true;
    for (VObjectListIt it(*descendants); it.current(); ++it) {
        VWidget* q = static_cast<VWidget*>(it.current());
        if (q->isVisible() && q->parentWidget() == this && q != d->arrow && q != d->popup && q->inherits("VButton")) {
            VButton* button = static_cast<VButton*>(q);
            const bool parked = q->pos() == VPoint(-q->width(), -q->height());
            const int start = q->pos().along(m_orientation);
            if (start + q->size().along(m_orientation) <= length - ExtensionZone && !parked)
                continue;
            if (start > keepBefore)
                q->move(-q->width(), -q->height());
            int id;
            if (q->inherits("VToolButton")) {
                VToolButton* tool = static_cast<VToolButton*>(button);
                id = d->popup->insertItem(tool->iconSet(false),
                                          tool->textLabel().isNull() ? VString("") : tool->textLabel());
            } else {
                const VString text = button->text().isNull() ? VString("") : button->text();
                id = button->pixmap() ? d->popup->insertItem(VIconSet(*button->pixmap()), text)
                                      : d->popup->insertItem(text);
            }
            d->buttons[id] = button;
            if (button->isToggleButton() && button->isOn())
                d->popup->setItemChecked(id, true);
            if (!button->isEnabled())
                d->popup->setItemEnabled(id, false);
            separatorPresent = false;
        } else if (q->inherits("VToolBarSeparator")) {
            if (!separatorPresent)
                d->popup->insertSeparator();
            separatorPresent = true;
        }
    }
    delete descendants;
}

void VToolBar::popupSelected(int id)
{
    const auto it = d->buttons.find(id);
    if (it == d->buttons.end() || !it->second)
        return;
    d->chosen = it->second.get();
    // Not put off to the end of this turn, which still runs inside the menu's loop: the click waits until that
    // loop has ended and the arrow button has come up, as what it runs may be a menu or a dialog of its own.
    VTimer::singleShot(0, this, SLOT(emulateButtonClicked()));
}

void VToolBar::emulateButtonClicked()
{
    VButton* button = d->chosen;
    if (!button)
        return;
    d->chosen = nullptr;
    const VLifeGuard guard(this);
    const VLifeGuard buttonGuard(button);

    VPopupMenu* menu = nullptr;
    if (button->inherits("VPushButton"))
        menu = static_cast<VPushButton*>(button)->popup();
    else if (button->inherits("VToolButton"))
        menu = static_cast<VToolButton*>(button)->popup();
    if (menu) {
        menu->exec(VCursor::pos());
    } else {
        // A click on an exclusive toggle that is on leaves it on, so the menu does the same.
        if (button->isToggleButton() && !(button->isExclusiveToggle() && button->isOn()))
            button->toggle();
        if (buttonGuard)
            button->pressed();
        if (buttonGuard)
            button->released();
        if (buttonGuard)
            button->clicked();
        if (buttonGuard && button->inherits("VWhatsThisButton"))
            static_cast<VToolButton*>(button)->setOn(false);
    }
    if (!guard)
        return;
    velto_defer_call(this, SLOT(updateArrowStuff()));
}

// clang-format off
V_META_OBJECT(VToolBar,
    V_PROPERTY(VString, label, label, setLabel),
    V_PROPERTY(bool, hStretchable, isHorizontalStretchable, setHorizontalStretchable),
    V_PROPERTY(bool, vStretchable, isVerticalStretchable, setVerticalStretchable),
    V_PROPERTY(Orientation, orientation, orientation, setOrientation),
    V_SLOT(startMoving, (VToolBar*)),
    V_SLOT(endMoving, (VToolBar*)),
    V_SLOT(popupSelected, (int)),
    V_SLOT(emulateButtonClicked, ()),
    V_SLOT(updateArrowStuff, ()),
    V_SLOT(setupArrowMenu, ()),
    V_SIGNAL(orientationChanged, (Orientation)))
// clang-format on
