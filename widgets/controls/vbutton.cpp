/*
 * Turns mouse, keyboard, accelerator and timer input into a button's down state, toggle state and
 * signals. A press sets DownBit; the matching release clears it and calls nextState(), which
 * advances the toggle state before released() and clicked() go out. The flags, toggle type and
 * toggle state share the one word m_flags, while the group, repeat timer and accelerator sit in a
 * Private made on first need. A signal may run a slot that deletes the button, so code that goes
 * on after one holds a VLifeGuard, and the emitting helpers return false once the button is gone.
 */
#include <vaccel.h>
#include <vapplication.h>
#include <vbitmap.h>
#include <vbutton.h>
#include <vbuttongroup.h>
#include <vevent.h>
#include <vpainter.h>
#include <vpixmap.h>
#include <vtimer.h>

namespace {

constexpr int RepeatDelayMs = 300;
constexpr int RepeatIntervalMs = 100;
constexpr int AnimateClickMs = 100;
// Buttons up to this size paint through one shared off-screen buffer.
constexpr int BufferWidth = 300;
constexpr int BufferHeight = 100;
constexpr int AccelItem = 0;

VPixmap* drawBuffer = nullptr;

void freeDrawBuffer()
{
    delete drawBuffer;
    drawBuffer = nullptr;
}

// The first small paint makes the buffer and registers its release along with it; the release also
// nulls the pointer, so a later call would make a new buffer instead of using a deleted one.
VPixmap* sharedDrawBuffer()
{
    if (!drawBuffer) {
        drawBuffer = new VPixmap(BufferWidth, BufferHeight);
        vAddPostRoutine(freeDrawBuffer);
    }
    return drawBuffer;
}

// Until some button has seen a key release, Space only marks the button down: a release that belongs to a press
// made before the program started must not click it.
bool keyReleaseSeen = false;

} // namespace

// While d is null the button has no group, no accelerator and no running repeat timer, which is
// how the readers treat it.
struct VButton::Private {
    VButtonGroup* group = nullptr;
    VTimer repeatTimer;
    VAccel* accel = nullptr;
};

VButton::VButton(VWidget* parent, const char* name, uint flags) : VWidget(parent, name, flags)
{
    if (parent && parent->inherits("VButtonGroup")) {
        VButtonGroup* group = static_cast<VButtonGroup*>(parent);
        // insert() sees this group already set and calls remove(), which finds no entry and
        // changes nothing, and then sets the group itself. The id -1 asks for the group's current
        // number of entries as the id.
        setGroup(group);
        group->insert(this, -1);
    }
    setFocusPolicy(TabFocus);
}

VButton::~VButton()
{
    // A dying group first sets its buttons' group to null, so a group found here still exists.
    if (group())
        group()->remove(this);
}

VButton::Private* VButton::ensurePrivate()
{
    if (!d) {
        d = std::make_unique<Private>();
        connect(&d->repeatTimer, SIGNAL(timeout()), this, SLOT(autoRepeatTimeout()));
    }
    return d.get();
}

void VButton::setFlag(uint bit, bool on)
{
    if (on)
        m_flags |= bit;
    else
        m_flags &= ~bit;
}

void VButton::stopRepeatTimer()
{
    if (d)
        d->repeatTimer.stop();
}

// The timer fires once per start; autoRepeatTimeout() starts it again for the next round.
void VButton::startRepeatTimer(int msec) { ensurePrivate()->repeatTimer.start(msec, true); }

VButtonGroup* VButton::group() const { return d ? d->group : nullptr; }

void VButton::setGroup(VButtonGroup* group) { ensurePrivate()->group = group; }

bool VButton::isExclusiveToggle() const
{
    VButtonGroup* g = group();
    if (!g)
        return false;
    return g->isExclusive() || (g->isRadioButtonExclusive() && inherits("VRadioButton"));
}

void VButton::setText(const VString& text)
{
    if (m_text == text)
        return;
    m_text = text;
    m_pixmap.reset();
    if (autoResize())
        adjustSize();
    setAccel(VAccel::shortcutKey(text));
    if (isVisible()) {
        update();
        updateGeometry();
    }
}

void VButton::setPixmap(const VPixmap& pixmap)
{
    // An equal serial number means the same picture, so nothing needs to be laid out or painted
    // again.
    if (m_pixmap && m_pixmap->serialNumber() == pixmap.serialNumber())
        return;
    bool sizeChanged = true;
    if (m_pixmap) {
        sizeChanged = m_pixmap->width() != pixmap.width() || m_pixmap->height() != pixmap.height();
        *m_pixmap = pixmap;
    } else {
        m_pixmap = std::make_unique<VPixmap>(pixmap);
    }
    if (m_pixmap->depth() == 1 && !m_pixmap->mask()) {
        // A one-bit picture without a mask becomes its own mask, so that its unset bits stay
        // transparent.
        VBitmap self;
        self = *m_pixmap;
        m_pixmap->setMask(self);
    }
    if (!m_text.isNull())
        m_text = VString();
    if (autoResize() && sizeChanged)
        adjustSize();
    setAccel(0);
    if (autoMask())
        updateMask();
    if (isVisible()) {
        update();
        updateGeometry();
    }
}

int VButton::accel() const { return d && d->accel ? d->accel->itemKey(AccelItem) : 0; }

void VButton::setAccel(int key)
{
    // Clearing comes before the test for 0, so setAccel(0) removes the old key. The VAccel object
    // itself is kept for the next key.
    if (d && d->accel)
        d->accel->clear();
    if (!key)
        return;
    Private* p = ensurePrivate();
    if (!p->accel)
        p->accel = new VAccel(this, "buttonAccel");
    p->accel->insertItem(key, AccelItem);
    p->accel->connectItem(AccelItem, this, SLOT(animateClick()));
}

void VButton::setDown(bool down)
{
    // Done even if the down state stays the same: forgetting the mouse press makes a later mouse
    // release or repeat timeout do nothing.
    stopRepeatTimer();
    setFlag(MousePressedBit, false);
    if (isDown() == down)
        return;
    setFlag(DownBit, down);
    repaint(false);
}

void VButton::setAutoResize(bool on)
{
    if (autoResize() == on)
        return;
    setFlag(AutoResizeBit, on);
    if (on)
        adjustSize();
}

void VButton::setAutoRepeat(bool on)
{
    // Switching on during a held press starts repeating at once. Switching off needs no stop here,
    // as autoRepeatTimeout() checks the flag and does not restart the timer.
    setFlag(AutoRepeatBit, on);
    if (on && (m_flags & MousePressedBit))
        startRepeatTimer(RepeatDelayMs);
}

void VButton::setToggleType(ToggleType type)
{
    m_flags = (m_flags & ~uint(ToggleTypeMask)) | uint(type);
    if (type != Tristate && toggleState() == NoChange)
        setState(On);
}

void VButton::setState(ToggleState state)
{
    if (!isToggleButton()) {
        vWarning("VButton::setState() / setOn: (%s) Only toggle buttons may be switched", name("unnamed"));
        return;
    }
    const ToggleState old = toggleState();
    if (state == old)
        return;
    m_flags = (m_flags & ~uint(StateMask)) | (uint(state) << StateShift);
    repaint(false);
    emitStateChange(old);
}

bool VButton::emitStateChange(ToggleState oldState)
{
    const VLifeGuard guard(this);
    const ToggleState now = toggleState();
    // toggled() reports just the step between Off and not Off. Off to NoChange emits toggled(true)
    // and then stateChanged(), while NoChange to On emits stateChanged() alone.
    if ((oldState == Off) != (now == Off)) {
        toggled(now != Off);
        if (!guard)
            return false;
    }
    stateChanged(now);
    return bool(guard);
}

void VButton::toggle()
{
    if (!isToggleButton())
        return;
    setState(toggleState() == Off ? On : Off);
}

// Advances the state for a click: Off, On, Off for a two-state button and Off, NoChange, On, Off
// for Tristate. In an exclusive group a button that is not Off stays as it is, since a click may
// not leave the group without a choice. False means that a slot deleted the button.
bool VButton::nextState()
{
    const ToggleState old = toggleState();
    const bool changes = isToggleButton() && !(old != Off && isExclusiveToggle());
    if (changes) {
        ToggleState next = Off;
        if (toggleType() == Tristate)
            next = old == Off ? NoChange : (old == NoChange ? On : Off);
        else
            next = old == Off ? On : Off;
        m_flags = (m_flags & ~uint(StateMask)) | (uint(next) << StateShift);
    }
    // Needed even without a state change, because the callers have cleared DownBit and leave the
    // painting to this call.
    repaint(false);
    return changes ? emitStateChange(old) : true;
}

bool VButton::emitReleaseAndClick()
{
    const VLifeGuard guard(this);
    released();
    if (!guard)
        return false;
    clicked();
    return bool(guard);
}

bool VButton::hitButton(const VPoint& pos) const { return rect().contains(pos); }

void VButton::drawButton(VPainter*) {}

void VButton::drawButtonLabel(VPainter*) {}

void VButton::mousePressEvent(VMouseEvent* event)
{
    if (event->button() != LeftButton || !hitButton(event->pos()))
        return;
    setFlag(DownBit | MousePressedBit, true);
    repaint(false);
    // The slot may delete the button or change its auto-repeat setting, so both are looked at
    // after the signal.
    const VLifeGuard guard(this);
    pressed();
    if (guard && autoRepeat())
        startRepeatTimer(RepeatDelayMs);
}

void VButton::mouseMoveEvent(VMouseEvent* event)
{
    if (!(event->state() & LeftButton) || !(m_flags & MousePressedBit))
        return;
    // Dragging out of the button keeps MousePressedBit, so coming back presses it again; a signal
    // goes out when the edge is crossed, not on each move.
    const bool hit = hitButton(event->pos());
    if (hit == isDown())
        return;
    setFlag(DownBit, hit);
    repaint(false);
    if (hit)
        pressed();
    else
        released();
}

void VButton::mouseReleaseEvent(VMouseEvent* event)
{
    if (event->button() != LeftButton || !(m_flags & MousePressedBit))
        return;
    stopRepeatTimer();
    // Both bits go before any signal, so slots see the button up, and slots of clicked() already
    // read the new toggle state.
    setFlag(DownBit | MousePressedBit, false);
    if (hitButton(event->pos())) {
        if (nextState())
            emitReleaseAndClick();
        return;
    }
    repaint(false);
    released();
}

// One round of auto-repeat: released(), clicked() and pressed() again, without advancing the
// toggle state. The first comes 300 ms after the press and the next ones 100 ms apart, so at 500
// ms the third is due.
void VButton::autoRepeatTimeout()
{
    if (!(m_flags & MousePressedBit) || !isEnabled() || !autoRepeat())
        return;
    if (isDown()) {
        if (!emitReleaseAndClick())
            return;
        const VLifeGuard guard(this);
        pressed();
        if (!guard)
            return;
    }
    // Also reached while the pointer is dragged off the button, so repeating resumes when it
    // returns.
    startRepeatTimer(RepeatIntervalMs);
}

void VButton::animateClick()
{
    if (!isEnabled() || (m_flags & AnimatingBit))
        return;
    setFlag(DownBit | AnimatingBit, true);
    repaint(false);
    const VLifeGuard guard(this);
    pressed();
    if (guard)
        VTimer::singleShot(AnimateClickMs, this, SLOT(animateTimeout()));
}

void VButton::animateTimeout()
{
    // moveFocus() of the group calls this directly after animateClick(); the pending single shot
    // then finds the bit cleared and does not click twice.
    if (!(m_flags & AnimatingBit))
        return;
    setFlag(DownBit | AnimatingBit, false);
    if (nextState())
        emitReleaseAndClick();
}

void VButton::keyPressEvent(VKeyEvent* event)
{
    switch (event->key()) {
    case Key_Space:
        if (event->isAutoRepeat())
            return;
        if (keyReleaseSeen) {
            setDown(true);
        } else {
            setFlag(DownBit, true);
            repaint(false);
        }
        return;
    case Key_Escape:
        if (!isDown())
            break;
        // Escape cancels a Space press: the release of Space then finds the button up and does not
        // click.
        setFlag(DownBit, false);
        update();
        return;
    case Key_Return:
    case Key_Enter:
        if (!inherits("VPushButton"))
            break;
        // Return clicks at once, without a down phase and without nextState(), so the toggle state
        // is untouched.
        clicked();
        return;
    case Key_Left:
    case Key_Up:
        if (group())
            group()->moveFocus(event->key());
        else
            focusNextPrevChild(false);
        return;
    case Key_Right:
    case Key_Down:
        if (group())
            group()->moveFocus(event->key());
        else
            focusNextPrevChild(true);
        return;
    default:
        break;
    }
    event->ignore();
}

void VButton::keyReleaseEvent(VKeyEvent* event)
{
    keyReleaseSeen = true;
    if (event->key() != Key_Space) {
        event->ignore();
        return;
    }
    if (!isDown() || event->isAutoRepeat())
        return;
    setFlag(DownBit, false);
    if (nextState())
        emitReleaseAndClick();
}

void VButton::focusInEvent(VFocusEvent* event) { VWidget::focusInEvent(event); }

void VButton::focusOutEvent(VFocusEvent* event)
{
    // The release of a held Space would go to another widget, so the button must not stay down
    // waiting for it.
    setFlag(DownBit, false);
    VWidget::focusOutEvent(event);
}

void VButton::enabledChange(bool oldEnabled)
{
    if (!isEnabled())
        setDown(false);
    VWidget::enabledChange(oldEnabled);
}

bool VButton::focusNextPrevChild(bool next) { return VWidget::focusNextPrevChild(next); }

void VButton::paintEvent(VPaintEvent* event)
{
    // A button of exactly 300 by 100 still fits. The shared buffer holds what the last button
    // drew, so it is filled with this button's background before drawing, then copied in one step
    // to avoid flicker.
    if (width() <= BufferWidth && height() <= BufferHeight) {
        VPixmap* buffer = sharedDrawBuffer();
        buffer->fill(this, 0, 0);
        VPainter p;
        p.begin(buffer, this);
        drawButton(&p);
        p.end();
        p.begin(this);
        p.drawPixmap(0, 0, *buffer);
        p.end();
        return;
    }
    erase(event->region());
    VPainter p;
    p.begin(this);
    drawButton(&p);
}

// clang-format off
V_META_OBJECT(VButton,
    V_SLOT(animateClick, ()),
    V_SLOT(toggle, ()),
    V_SLOT(animateTimeout, ()),
    V_SLOT(autoRepeatTimeout, ()),
    V_SIGNAL(pressed, ()),
    V_SIGNAL(released, ()),
    V_SIGNAL(clicked, ()),
    V_SIGNAL(toggled, (bool)),
    V_SIGNAL(stateChanged, (int)),
    V_PROPERTY(VString, text, text, setText),
    V_PROPERTY(VPixmap, pixmap, pixmap, setPixmap),
    V_PROPERTY(int, accel, accel, setAccel),
    V_PROPERTY(bool, toggleButton, isToggleButton),
    V_PROPERTY(ToggleType, toggleType, toggleType),
    V_PROPERTY(bool, down, isDown, setDown),
    V_PROPERTY(bool, on, isOn),
    V_PROPERTY(ToggleState, toggleState, toggleState),
    V_PROPERTY(bool, autoResize, autoResize, setAutoResize),
    V_PROPERTY(bool, autoRepeat, autoRepeat, setAutoRepeat),
    V_PROPERTY(bool, exclusiveToggle, isExclusiveToggle),
    V_ENUM(ToggleType, SingleShot, Toggle, Tristate),
    V_ENUM(ToggleState, Off, NoChange, On))
// clang-format on
