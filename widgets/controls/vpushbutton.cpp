/*
 * Extends VButton with the default-button role in dialogs, an icon set, a popup menu, and its own
 * size hint and painting. The flags live in the button, while icon set and popup sit in a global
 * table keyed by the button's address, filled on demand and emptied by the destructor. Gaining or
 * losing focus moves the default role, and the dialog hears of it through function pointers in
 * velto_upward. Calls that may end in the button's deletion are followed by a VLifeGuard check
 * before members are used again.
 */
#include <vapplication.h>
#include <vbitmap.h>
#include <vcommonstyle.h>
#include <vevent.h>
#include <vfontmetrics.h>
#include <vguardedptr.h>
#include <viconset.h>
#include <vpainter.h>
#include <vpixmap.h>
#include <vpopupmenu.h>
#include <vpushbutton.h>
#include <vsizepolicy.h>

#include <memory>
#include <unordered_map>

#include "../../kernel/vkernel_p.h"
#include "vpushbutton_p.h"
#include "vmask_p.h"

namespace {

// Pixels that sizeHint adds around the content; FocusInset is how far drawButton pulls the focus
// rectangle in on each side.
constexpr int PixmapMargin = 6;
constexpr int TextMargin = 10;
constexpr int IconGap = 8;
constexpr int FocusInset = 2;
// The Windows look keeps push buttons 22 pixels high, and dialog buttons without a picture 80 wide.
constexpr int WindowsMaxSnapHeight = 25;
constexpr int WindowsButtonHeight = 22;
constexpr int WindowsNarrowWidth = 85;
constexpr int WindowsDialogWidth = 80;

void freeExtras()
{
    // Resetting the pointer matters: a button destroyed after this routine finds null and leaves
    // the table alone.
    delete velto_push_button_extras;
    velto_push_button_extras = nullptr;
}

VPushButtonExtra* ensureExtra(const VPushButton* button)
{
    if (!velto_push_button_extras) {
        velto_push_button_extras = new VPushButtonExtras;
        vAddPostRoutine(freeExtras);
    }
    // The index operator makes an empty entry for a new button, which is then filled. The record
    // is held by pointer, so its address stays valid when the table grows.
    std::unique_ptr<VPushButtonExtra>& extra = (*velto_push_button_extras)[button];
    if (!extra)
        extra = std::make_unique<VPushButtonExtra>();
    return extra.get();
}

// A button of a dialog tells the dialog (its top-level widget, which inherits VDialog) about its default state.
void velto_dialog_set_default_button(VWidget* dialog, VPushButton* button)
{
    // The hook may be null, and then nothing is told to the dialog.
    if (velto_upward.defaultButton.setDefaultButton)
        velto_upward.defaultButton.setDefaultButton(dialog, button);
}
void velto_dialog_hide_default(VWidget* dialog)
{
    if (velto_upward.defaultButton.hideDefault)
        velto_upward.defaultButton.hideDefault(dialog);
}

} // namespace

VPushButton::VPushButton(const VString& text, VWidget* parent, const char* name) : VButton(parent, name, 0)
{
    m_pushFlags = 0;
    // Buttons in a dialog start out as auto-default; elsewhere the flag stays off, and
    // setAutoDefault refuses to change it.
    if (inDialog())
        m_pushFlags |= AutoDefaultBit;
    setBackgroundMode(PaletteButton);
    VButton::setText(text);
}

VPushButton::~VPushButton()
{
    // The record owns the icon set; the guarded popup pointer goes with it.
    if (velto_push_button_extras)
        velto_push_button_extras->erase(this);
}

bool VPushButton::inDialog() const { return topLevelWidget()->inherits("VDialog"); }

void VPushButton::setToggleButton(bool toggle) { setToggleType(toggle ? Toggle : SingleShot); }

void VPushButton::setOn(bool on)
{
    if (!isToggleButton())
        return;
    setState(on ? On : Off);
}

void VPushButton::setAutoDefault(bool on)
{
    if (autoDefault() == on || !inDialog())
        return;
    m_pushFlags = on ? (m_pushFlags | AutoDefaultBit) : (m_pushFlags & ~uint(AutoDefaultBit));
    // The default indicator takes room in sizeHint, so the layout has to hear of the change.
    if (isVisible()) {
        update();
        updateGeometry();
    }
}

void VPushButton::setDefault(bool on)
{
    if (isDefault() == on || !inDialog())
        return;
    // The flag is set before the dialog is told, so a nested call with the same value ends at the
    // test above. Only switching on is reported.
    m_pushFlags = on ? (m_pushFlags | DefaultBit) : (m_pushFlags & ~uint(DefaultBit));
    if (on) {
        const VLifeGuard guard(this);
        velto_dialog_set_default_button(topLevelWidget(), this);
        if (!guard)
            return;
    }
    update();
}

void VPushButton::setIsMenuButton(bool on)
{
    if (isMenuButton() == on)
        return;
    m_pushFlags = on ? (m_pushFlags | MenuButtonBit) : (m_pushFlags & ~uint(MenuButtonBit));
    if (isVisible()) {
        update();
        updateGeometry();
    }
}

void VPushButton::setIconSet(const VIconSet& iconSet)
{
    VPushButtonExtra* extra = ensureExtra(this);
    if (extra->iconSet)
        *extra->iconSet = iconSet;
    else
        extra->iconSet = std::make_unique<VIconSet>(iconSet);
    if (isVisible()) {
        update();
        updateGeometry();
    }
}

void VPushButton::setPopup(VPopupMenu* menu)
{
    VPushButtonExtra* extra = ensureExtra(this);
    // Connects only when there was no popup before; swapping one menu for another keeps the single
    // connection, so a press does not open the menu twice.
    if (menu && !extra->popup)
        connect(this, SIGNAL(pressed()), this, SLOT(popupPressed()));
    else if (!menu && extra->popup)
        disconnect(this, SIGNAL(pressed()), this, SLOT(popupPressed()));
    extra->popup = menu;
}

void VPushButton::popupPressed()
{
    VPushButtonExtra* extra = ensureExtra(this);
    VPopupMenu* menu = extra->popup;
    if (!isDown() || !menu)
        return;
    const VLifeGuard guard(this);
    // Opens at the button's lower left corner and returns when the menu closes; only then is the
    // button released.
    menu->exec(mapToGlobal(rect().bottomLeft()), 0);
    // An item of the menu may have deleted the button.
    if (!guard)
        return;
    setDown(false);
}

void VPushButton::move(int x, int y) { VWidget::move(x, y); }

void VPushButton::resize(int w, int h) { VWidget::resize(w, h); }

void VPushButton::setGeometry(int x, int y, int w, int h) { VWidget::setGeometry(x, y, w, h); }

void VPushButton::setGeometry(const VRect& r) { VWidget::setGeometry(r); }

VSize VPushButton::sizeHint() const
{
    constPolish();
    int w = 0;
    int h = 0;
    if (pixmap()) {
        w = pixmap()->width() + PixmapMargin;
        h = pixmap()->height() + PixmapMargin;
    } else {
        const VString label = text().isEmpty() ? VString("XXXX") : text();
        const VSize textSize = fontMetrics().size(ShowPrefix, label);
        // A text of 60 by 16 gives a height of 16 + 2 + 10 = 28 and a width of 60 + 28 + 6 = 94.
        // An empty label is measured as four letters, so the button does not collapse.
        h = textSize.height() + textSize.height() / 8 + TextMargin;
        w = textSize.width() + h + PixmapMargin;
    }
    const VIconSet* icons = iconSet();
    if (icons && !icons->isNull()) {
        const VPixmap icon = icons->pixmap(VIconSet::Small, VIconSet::Normal);
        w += icon.width() + IconGap;
        h = std::max(h, icon.height() + PixmapMargin);
    }
    VStyle& s = style();
    if (isDefault() || autoDefault()) {
        w += 2 * s.defaultButtonIndicatorWidth();
        h += 2 * s.defaultButtonIndicatorWidth();
    }
    // The style is given the height, so this must come after everything that adds to it.
    if (isMenuButton())
        w += s.menuButtonIndicatorWidth(h);
    if (s.guiStyle() == WindowsStyle) {
        // Applied last, to the full size: a height of 24 becomes 22, and a dialog button 70 wide
        // without a pixmap becomes 80.
        if (h <= WindowsMaxSnapHeight)
            h = WindowsButtonHeight;
        if (w < WindowsNarrowWidth && !pixmap() && inDialog())
            w = WindowsDialogWidth;
    }
    return VSize(w, h);
}

VSizePolicy VPushButton::sizePolicy() const { return VSizePolicy(VSizePolicy::Minimum, VSizePolicy::Fixed); }

void VPushButton::focusInEvent(VFocusEvent* event)
{
    // An auto-default button takes the default role along with the focus; any other button in a
    // dialog has the dialog hide its default instead.
    if (autoDefault()) {
        const VLifeGuard guard(this);
        setDefault(true);
        if (!guard)
            return;
    } else if (inDialog()) {
        velto_dialog_hide_default(topLevelWidget());
    }
    VButton::focusInEvent(event);
}

void VPushButton::focusOutEvent(VFocusEvent* event)
{
    // A null button tells the dialog that this one gives up the role it got through the focus.
    if (isDefault() && autoDefault() && inDialog())
        velto_dialog_set_default_button(topLevelWidget(), nullptr);
    VButton::focusOutEvent(event);
}

void VPushButton::resizeEvent(VResizeEvent* event)
{
    VButton::resizeEvent(event);
    // The mask is drawn at the widget's size, so it must be made again after each resize.
    if (autoMask())
        updateMask();
}

void VPushButton::updateMask()
{
    velto_paint_mask(this, [this](VPainter& p) { style().drawButtonMask(&p, 0, 0, width(), height()); });
}

void VPushButton::paintDefaultBand(VPainter* p, int di)
{
    const int w = width();
    const int h = height();
    // Top, left, bottom and right edge, overlapping at the corners: at 80 by 22 with a band of 3,
    // the bottom strip starts at y 19 and the right one at x 77.
    const VRect strips[] = {VRect(0, 0, w, di), VRect(0, 0, di, h), VRect(0, h - di, w, di), VRect(w - di, 0, di, h)};
    const VWidget* parent = parentWidget();
    const VPixmap* tile = parent ? parent->backgroundPixmap() : nullptr;
    for (const VRect& strip : strips) {
        // The parent's pattern continues under the band, aligned with the parent.
        if (tile && !tile->isNull())
            p->drawTiledPixmap(strip, *tile, VPoint(x() + strip.x(), y() + strip.y()));
        else
            p->fillRect(strip, colorGroup().brush(VColorGroup::Background));
    }
}

void VPushButton::drawButton(VPainter* p)
{
    VStyle& s = style();
    const int di = s.defaultButtonIndicatorWidth();
    // The band is painted for auto-default buttons too, because sizeHint reserves its room for
    // them as well. Bevel, label and focus rectangle follow in this order, each over the one
    // before.
    if ((isDefault() || autoDefault()) && di > 0)
        paintDefaultBand(p, di);
    s.drawPushButton(this, p);
    drawButtonLabel(p);
    if (!hasFocus())
        return;
    VRect r = rect();
    // The inherits test is what makes the cast valid; other styles have their contents rectangle
    // worked out here, inside the band if there is one.
    if (s.inherits("VCommonStyle")) {
        r = static_cast<VCommonStyle&>(s).pushButtonContentsRect(this);
    } else if (isDefault() || autoDefault()) {
        r = s.buttonRect(di, di, width() - 2 * di, height() - 2 * di);
    } else {
        r = s.buttonRect(0, 0, width(), height());
    }
    r.setCoords(r.left() + FocusInset, r.top() + FocusInset, r.right() - FocusInset, r.bottom() - FocusInset);
    s.drawFocusRect(p, r, colorGroup(), &colorGroup().button(), false);
}

void VPushButton::drawButtonLabel(VPainter* p) { style().drawPushButtonLabel(this, p); }

// clang-format off
V_META_OBJECT(VPushButton,
    V_SLOT(setOn, (bool)),
    V_SLOT(toggle, ()),
    V_SLOT(popupPressed, ()),
    V_PROPERTY(bool, autoDefault, autoDefault, setAutoDefault),
    V_PROPERTY(bool, default, isDefault, setDefault),
    V_PROPERTY(bool, menuButton, isMenuButton, setIsMenuButton),
    V_PROPERTY(VIconSet, iconSet, iconSet, setIconSet),
    V_PROPERTY(bool, toggleButton, isToggleButton, setToggleButton),
    V_PROPERTY(bool, on, isOn, setOn))
// clang-format on
