/*
 * Draws and sizes a button that shows an arrow, a text, or an icon with an optional label below,
 * and opens a popup menu when held down. In a tool bar it is flat until the mouse enters;
 * enterEvent() and leaveEvent() record that in a global that uses3D() reads while drawing. Icon
 * size and label use follow the main window through signals. A press starts a timer, and
 * popupTimerDone() runs the menu if the button is still down and still has one.
 */
#include <vapplication.h>
#include <vcommonstyle.h>
#include <vevent.h>
#include <vfontmetrics.h>
#include <vguardedptr.h>
#include <viconset.h>
#include <vpainter.h>
#include <vpixmap.h>
#include <vpopupmenu.h>
#include <vsizepolicy.h>
#include <vmainwindow.h>
#include <vtimer.h>
#include <vtoolbar.h>
#include <vtoolbutton.h>
#include <vtooltip.h>

#include <algorithm>

#include "vtoolbutton_p.h"

namespace {

constexpr int SmallIconMinimum = 16;
constexpr int BigIconMinimum = 32;
constexpr int TextLabelGap = 4;
constexpr int HintExtraWidth = 7;
constexpr int HintExtraHeight = 6;
constexpr int FocusInset = 3;

// The main window of \a toolBar, a VToolBar, or null.
VMainWindow* mainWindowOf(VWidget* toolBar)
{
    // The class name is checked before the cast, so any parent widget can be passed in, a null one
    // included.
    return toolBar && toolBar->inherits("VToolBar") ? static_cast<VToolBar*>(toolBar)->mainWindow() : nullptr;
}

// The picture of \a set in the button's size; a null set has none to scale.
VPixmap iconPixmap(const VIconSet& set, bool big, VIconSet::Mode mode)
{
    if (set.isNull() || set.pixmap().isNull())
        return VPixmap();
    return set.pixmap(big ? VIconSet::Large : VIconSet::Small, mode);
}

} // namespace

VToolButton::VToolButton(VWidget* parent, const char* name) : VButton(parent, name, 0)
{
    init();
    if (parent && parent->inherits("VToolBar")) {
        d->autoRaise = true;
        followMainWindow(parent);
    }
}

// ArrowBit makes drawButtonLabel() draw the arrow and return, so a text or icon set on such a
// button is not drawn.
VToolButton::VToolButton(int arrowType, VWidget* parent, const char* name) : VButton(parent, name, 0)
{
    init();
    setAutoRepeat(true);
    d->arrowType = arrowType;
    m_toolFlags |= ArrowBit;
}

VToolButton::VToolButton(const VPixmap& pixmap, const VString& textLabel, const VString& groupText, VObject* receiver,
                         const char* slot, VToolBar* parent, const char* name)
    : VButton(parent, name, 0)
{
    init();
    d->autoRaise = true;
    VButton::setPixmap(pixmap);
    setTextLabel(textLabel, true);
    if (receiver && slot)
        connect(this, SIGNAL(clicked()), receiver, slot);
    // Connects to the main window and takes over its current settings; without a window the button
    // falls back to small icons.
    followMainWindow(parentWidget());
    if (textLabel.isEmpty())
        return;
    VMainWindow* window = mainWindowOf(parent);
    // The group text needs the main window's tip group, so without a window, or with an empty
    // group text, a plain tip is added.
    if (!groupText.isEmpty() && window)
        VToolTip::add(this, textLabel, window->toolTipGroup(), groupText);
    else
        VToolTip::add(this, textLabel);
}

// The global must not outlive the button it points to: leaveEvent() of another button calls
// through it.
VToolButton::~VToolButton()
{
    // The popup timer is a child and dies with the button.
    if (velto_tool_button_under_mouse == this)
        velto_tool_button_under_mouse = nullptr;
}

// Allocates d, so each constructor calls this before it touches d->autoRaise, d->arrowType or
// followMainWindow().
void VToolButton::init()
{
    d = std::make_unique<Private>();
    setFocusPolicy(NoFocus);
    setBackgroundMode(PaletteButton);
}

void VToolButton::followMainWindow(VWidget* toolBar)
{
    VMainWindow* window = mainWindowOf(toolBar);
    if (!window) {
        // Only the icon size is reset here; the label setting stays as it was.
        setUsesBigPixmap(false);
        return;
    }
    connect(window, SIGNAL(pixmapSizeChanged(bool)), this, SLOT(setUsesBigPixmap(bool)));
    connect(window, SIGNAL(usesTextLabelChanged(bool)), this, SLOT(setUsesTextLabel(bool)));
    // The signals report later changes only, so the present values are fetched once by hand.
    setUsesBigPixmap(window->usesBigPixmaps());
    setUsesTextLabel(window->usesTextLabel());
}

// Picks the picture for a state. The on set is optional: without one, the on state shares the off
// set. Without a pixmap or any set, the result is built from a null pixmap, which iconPixmap()
// turns into an empty picture.
VIconSet VToolButton::iconSet(bool on) const
{
    if (on && m_onIconSet)
        return *m_onIconSet;
    const VPixmap* pm = pixmap();
    // The off set is cached and rebuilt when the button's pixmap has a different serial number, so
    // a new pixmap shows up at the next call without the setter having to tell this class.
    if (pm && (!m_offIconSet || m_offIconSet->pixmap().serialNumber() != pm->serialNumber())) {
        m_offIconSet = std::make_unique<VIconSet>(*pm, VIconSet::Automatic);
    }
    if (m_offIconSet)
        return *m_offIconSet;
    return VIconSet(VPixmap(), VIconSet::Small);
}

void VToolButton::setIconSet(const VIconSet& set, bool on)
{
    std::unique_ptr<VIconSet>& held = on ? m_onIconSet : m_offIconSet;
    held = std::make_unique<VIconSet>(set);
    if (isVisible())
        update();
}

void VToolButton::setUsesBigPixmap(bool on)
{
    if (usesBigPixmap() == on)
        return;
    // Only this one bit changes; the arrow and label bits share the same word.
    m_toolFlags = on ? (m_toolFlags | BigPixmapBit) : (m_toolFlags & ~uint(BigPixmapBit));
    // A hidden button skips both calls; sizeHint() and drawButtonLabel() read the flag afresh when
    // next asked.
    if (isVisible()) {
        update();
        updateGeometry();
    }
}

void VToolButton::setUsesTextLabel(bool on)
{
    if (usesTextLabel() == on)
        return;
    m_toolFlags = on ? (m_toolFlags | TextLabelBit) : (m_toolFlags & ~uint(TextLabelBit));
    if (isVisible()) {
        update();
        updateGeometry();
    }
}

void VToolButton::setTextLabel(const VString& text, bool tipToo)
{
    m_textLabel = text;
    if (!tipToo)
        return;
    // While the label shows under the icon, a tip would only repeat it.
    if (usesTextLabel())
        VToolTip::remove(this);
    else
        VToolTip::add(this, text);
}

void VToolButton::setTextLabel(const VString& text) { setTextLabel(text, true); }

void VToolButton::setToggleButton(bool toggle) { setToggleType(toggle ? Toggle : SingleShot); }

void VToolButton::setOn(bool on)
{
    // A button that is not a toggle ignores the call, so it can't get stuck in the on state this
    // way.
    if (!isToggleButton())
        return;
    setState(on ? On : Off);
}

VPopupMenu* VToolButton::popup() const { return d->popup; }

// The timer doubles as the mark that pressed() is already connected: a second menu replaces only
// the pointer, and popupPressed() still runs once for each press. A null menu leaves timer and
// connection in place, and popupTimerDone() then does nothing.
void VToolButton::setPopup(VPopupMenu* menu)
{
    if (menu && !d->popupTimer) {
        connect(this, SIGNAL(pressed()), this, SLOT(popupPressed()));
        d->popupTimer = new VTimer(this);
        connect(d->popupTimer, SIGNAL(timeout()), this, SLOT(popupTimerDone()));
    }
    d->popup = menu;
}

int VToolButton::popupDelay() const { return d->popupDelay; }

void VToolButton::setPopupDelay(int msec) { d->popupDelay = msec; }

void VToolButton::setAutoRaise(bool on) { d->autoRaise = on; }

void VToolButton::popupPressed()
{
    if (d->popupTimer)
        d->popupTimer->start(d->popupDelay, true);
}

// Runs when the button has been held for the popup delay. Auto-repeat is off while the menu is
// open and comes back only if it was on before.
void VToolButton::popupTimerDone()
{
    VPopupMenu* menu = d->popup;
    // A release before the delay is over leaves the button up, which makes the press an ordinary
    // click without a menu.
    if (!isDown() || !menu)
        return;
    d->repeatBeforePopup = autoRepeat();
    setAutoRepeat(false);

    // The window's middle: its frame's corner plus half the size of its inside.
    const VWidget* window = topLevelWidget();
    // The menu opens towards this point so that it unfolds over the window. Example: a window at x
    // 100 and 800 wide has its middle at 500; in a vertical tool bar, a button centred at 880 with
    // its left edge at 868 puts a menu 120 wide at 748, while one centred at 120 opens it to the
    // right.
    const VPoint middle(window->x() + window->width() / 2, window->y() + window->height() / 2);
    const VPoint centre = mapToGlobal(rect().center());
    const VPoint topLeft = mapToGlobal(VPoint(0, 0));
    // The default is just below the button. It holds outside a tool bar and in a horizontal bar in
    // the window's upper half.
    VPoint position = mapToGlobal(rect().bottomLeft());
    VWidget* parent = parentWidget();
    if (parent && parent->inherits("VToolBar")) {
        if (static_cast<VToolBar*>(parent)->orientation() == Vertical) {
            if (centre.x() > middle.x())
                position = VPoint(topLeft.x() - menu->sizeHint().width(), topLeft.y());
            else
                position = mapToGlobal(rect().topRight());
        } else if (centre.y() > middle.y()) {
            position = VPoint(topLeft.x(), topLeft.y() - menu->sizeHint().height());
        }
    }
    const VLifeGuard guard(this);
    menu->exec(position, 0);
    // An item of the menu may have deleted the button.
    if (!guard)
        return;
    // From here on members are used again, d included, so this must stay below the guard's check.
    setDown(false);
    if (d->repeatBeforePopup)
        setAutoRepeat(true);
}

void VToolButton::enterEvent(VEvent*)
{
    if (!d->autoRaise)
        return;
    // Set before the repaint, because uses3D() compares this pointer with the button to decide
    // whether to draw it raised.
    velto_tool_button_under_mouse = this;
    // A disabled auto-raising button looks the same with or without the mouse over it, so it needs
    // no repaint.
    if (isEnabled())
        repaint(false);
}

void VToolButton::leaveEvent(VEvent*)
{
    if (!d->autoRaise)
        return;
    VToolButton* raised = velto_tool_button_under_mouse;
    // Cleared before the repaint; otherwise uses3D() would still answer true and the button would
    // be drawn raised again.
    velto_tool_button_under_mouse = nullptr;
    if (raised && raised->isEnabled())
        raised->repaint(false);
}

// A flat button shows the parent's tiled background at an offset that depends on its own position,
// so moving it makes the painted tiles stale.
void VToolButton::moveEvent(VMoveEvent*)
{
    const VWidget* parent = parentWidget();
    if (parent && parent->backgroundPixmap() && d->autoRaise && !uses3D())
        repaint(false);
}

void VToolButton::tileParentBackground(VPainter* p)
{
    const VWidget* parent = parentWidget();
    const VPixmap* tile = parent ? parent->backgroundPixmap() : nullptr;
    // The offset is the button's place in the parent, which lets the pattern run on unbroken: a
    // button at (40, 2) starts with the pattern's pixel (40, 2).
    if (tile && !tile->isNull())
        p->drawTiledPixmap(VRect(0, 0, width(), height()), *tile, VPoint(x(), y()));
}

void VToolButton::drawButton(VPainter* p)
{
    VStyle& s = style();
    // An on button with its own on picture shows its state through that picture and is not drawn
    // sunken for it; drawButtonLabel() uses the same test for the shift.
    if (uses3D() || isDown() || (isOn() && !m_onIconSet)) {
        // A common style is handed the button itself and can ask it for its state; other styles
        // get just a rectangle, the colours and a sunken flag.
        if (s.inherits("VCommonStyle"))
            static_cast<VCommonStyle&>(s).drawToolButton(this, p);
        else
            s.drawToolButton(p, 0, 0, width(), height(), colorGroup(), isDown() || isOn());
    } else {
        tileParentBackground(p);
    }
    drawButtonLabel(p);
    if (!hasFocus())
        return;
    const VRect focus(FocusInset, FocusInset, width() - 2 * FocusInset, height() - 2 * FocusInset);
    if (s.guiStyle() == WindowsStyle) {
        p->drawWinFocusRect(focus, colorGroup().background());
        return;
    }
    p->setPen(black);
    p->setBrush(NoBrush);
    p->drawRect(focus);
}

void VToolButton::drawButtonLabel(VPainter* p)
{
    VStyle& s = style();
    const VRect r = s.toolButtonRect(0, 0, width(), height());
    int x = r.x();
    int y = r.y();
    const int w = r.width();
    const int h = r.height();
    if (isDown() || (isOn() && !m_onIconSet)) {
        int dx = 0;
        int dy = 0;
        s.getButtonShift(dx, dy);
        x += dx;
        y += dy;
    }
    const VColorGroup& g = colorGroup();
    // The order of these branches is the order of precedence: arrow, then text, then icon with or
    // without its label.
    if (m_toolFlags & ArrowBit) {
        s.drawArrow(p, d->arrowType, isDown(), x, y, w, h, g, isEnabled());
        return;
    }
    if (!text().isNull()) {
        s.drawItem(p, x, y, w, h, AlignCenter | ShowPrefix, g, isEnabled(), nullptr, text());
        return;
    }
    VIconSet::Mode mode = VIconSet::Normal;
    // Disabled is tested first because uses3D() is also true for a disabled button that doesn't
    // auto-raise.
    if (!isEnabled())
        mode = VIconSet::Disabled;
    else if (uses3D())
        mode = VIconSet::Active;
    // The mode has already chosen the disabled or active look, so the icon is passed to drawItem()
    // as enabled below.
    const VPixmap pm = iconPixmap(iconSet(isOn()), usesBigPixmap(), mode);
    if (!usesTextLabel()) {
        s.drawItem(p, x, y, w, h, AlignCenter, g, true, &pm, VString());
        return;
    }
    // One text line is kept free at the bottom and the icon is centred in what remains: of 33
    // pixels with a font 13 high, the icon gets 20.
    const int fh = fontMetrics().height();
    s.drawItem(p, x, y, w, h - fh, AlignCenter, g, true, &pm, VString());
    p->setFont(font());
    s.drawItem(p, x, h - fh, w, fh, AlignCenter | ShowPrefix, g, isEnabled(), nullptr, m_textLabel);
}

// Example without a text label: a 16 by 16 small icon gives 23 by 22. With a label in a font 13
// high the height becomes 16 + 13 + 4 + 6 = 39.
VSize VToolButton::sizeHint() const
{
    constPolish();
    const VFontMetrics fm = fontMetrics();
    int w = 0;
    int h = 0;
    if (!text().isNull()) {
        w = fm.width(text());
        h = fm.height();
    } else {
        const int minimum = usesBigPixmap() ? BigIconMinimum : SmallIconMinimum;
        const VPixmap pm = iconPixmap(iconSet(true), usesBigPixmap(), VIconSet::Normal);
        // The minimum also covers an empty picture, whose size would otherwise shrink the button
        // to its margins.
        w = std::max(pm.width(), minimum);
        h = std::max(pm.height(), minimum);
    }
    if (usesTextLabel()) {
        h += fm.height() + TextLabelGap;
        // The two spaces leave some air beside the label, in proportion to the font.
        w = std::max(w, fm.width(VString("  ")) + fm.width(m_textLabel));
    }
    return VSize(w + HintExtraWidth, h + HintExtraHeight);
}

VSizePolicy VToolButton::sizePolicy() const { return VSizePolicy(VSizePolicy::Minimum, VSizePolicy::Minimum); }

VIconSet VToolButton::onIconSet() const { return iconSet(true); }

VIconSet VToolButton::offIconSet() const { return iconSet(false); }

void VToolButton::setOnIconSet(const VIconSet& set) { setIconSet(set, true); }

void VToolButton::setOffIconSet(const VIconSet& set) { setIconSet(set, false); }

// Setter for the textLabel property under a name that is not overloaded. The tool tip changes
// along with the label, as it does with the one-argument setTextLabel().
void VToolButton::setTextLabelOnly(const VString& text) { setTextLabel(text); }

// clang-format off
V_META_OBJECT(VToolButton,
    V_SLOT(setUsesBigPixmap, (bool)),
    V_SLOT(setUsesTextLabel, (bool)),
    V_SLOT(setTextLabel, (const VString&, bool)),
    V_SLOT(setToggleButton, (bool)),
    V_SLOT(setOn, (bool)),
    V_SLOT(toggle, ()),
    V_SLOT(setTextLabel, (const VString&)),
    V_SLOT(popupTimerDone, ()),
    V_SLOT(popupPressed, ()),
    V_PROPERTY(VIconSet, onIconSet, onIconSet, setOnIconSet),
    V_PROPERTY(VIconSet, offIconSet, offIconSet, setOffIconSet),
    V_PROPERTY(bool, usesBigPixmap, usesBigPixmap, setUsesBigPixmap),
    V_PROPERTY(bool, usesTextLabel, usesTextLabel, setUsesTextLabel),
    V_PROPERTY(VString, textLabel, textLabel, setTextLabelOnly),
    V_PROPERTY(int, popupDelay, popupDelay, setPopupDelay),
    V_PROPERTY(bool, autoRaise, autoRaise, setAutoRaise),
    V_PROPERTY(bool, on, isOn, setOn))
// clang-format on
