/*
 * Turns pointer, wheel and key input into changes of a bounded value and paints the result through
 * the style. The range control holds value, range and steps; its setters call valueChange,
 * rangeChange and stepChange here, which recompute the slider's pixel position and redraw. A press
 * records which control was hit, and moves, timer ticks and the release act on that record. Signal
 * handlers may delete the bar, so code that emits and then goes on checks a life guard first.
 */
#include <vapplication.h>
#include <vevent.h>
#include <vkeycode.h>
#include <vpainter.h>
#include <vscrollbar.h>
#include <vsizepolicy.h>
#include <vstyle.h>
#include <vtimer.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// A held arrow or page area waits this long before its second step; doAutoRepeat then shortens the
// wait to the interval below, about 20 steps a second.
constexpr int FirstRepeatDelayMs = 500;
constexpr int RepeatIntervalMs = 50;
constexpr int HintLength = 30;
constexpr int WheelDeltaPerNotch = 120;
// The controls that move when the value changes.
constexpr uint MovingControls = VStyle::AddPage | VStyle::SubPage | VStyle::Slider;

// Where the slider of the last slider press started, for the Windows snap-back.
int sliderStartAtPress = 0;
// The bar the last wheel turn went to (compared, never used) and the fraction of a step not yet scrolled.
const VScrollBar* lastWheelBar = nullptr;
float wheelAccumulator = 0;

int saturated(std::int64_t v)
{
    constexpr std::int64_t max = std::numeric_limits<int>::max();
    constexpr std::int64_t min = std::numeric_limits<int>::min();
    return int(v > max ? max : v < min ? min : v);
}

bool isDragButton(int button) { return button == LeftButton || button == MidButton; }

} // namespace

VScrollBar::VScrollBar(Orientation orientation, VWidget* parent, const char* name)
    : VWidget(parent, name)
    , m_pressedControl(VStyle::NoScrollControl)
    , m_orientation(orientation)
{
    setFocusPolicy(NoFocus);
    applyBackgroundMode();
}

VScrollBar::~VScrollBar() = default;

void VScrollBar::applyBackgroundMode()
{
    setBackgroundMode(style().guiStyle() == MotifStyle ? PaletteMid : PaletteBackground);
}

void VScrollBar::setMinValue(int v) { setRange(v, maxValue()); }

// A maximum below the present minimum is replaced by the minimum: 5 set on a range of 10 to 99
// gives 10 to 10, with a warning.
void VScrollBar::setMaxValue(int v) { setRange(minValue(), v); }

void VScrollBar::setLineStep(int v) { setSteps(v, pageStep()); }

void VScrollBar::setPageStep(int v) { setSteps(lineStep(), v); }

void VScrollBar::setOrientation(Orientation orientation)
{
    m_orientation = orientation;
    positionSliderFromValue();
    update();
}

// With tracking off, value() stays put during a drag, which then reports sliderMoved alone; the
// release stores the value.
void VScrollBar::setTracking(bool enable) { m_tracking = enable; }

bool VScrollBar::draggingSlider() const { return m_pressedControl == VStyle::Slider; }

void VScrollBar::setPalette(const VPalette& palette)
{
    VWidget::setPalette(palette);
    applyBackgroundMode();
}

VSize VScrollBar::sizeHint() const
{
    constPolish();
    return VSize::fromAxes(m_orientation, HintLength, style().scrollBarExtent().across(m_orientation));
}

VSizePolicy VScrollBar::sizePolicy() const
{
    if (m_orientation == Vertical)
        return VSizePolicy(VSizePolicy::Fixed, VSizePolicy::Minimum);
    return VSizePolicy(VSizePolicy::Minimum, VSizePolicy::Fixed);
}

void VScrollBar::metrics(int& sliderMin, int& sliderMax, int& sliderLength, int& buttonSize) const
{
    style().scrollBarMetrics(this, sliderMin, sliderMax, sliderLength, buttonSize);
}

int VScrollBar::sliderPositionFor(int v) const
{
    int sliderMin, sliderMax, sliderLength, buttonSize;
    metrics(sliderMin, sliderMax, sliderLength, buttonSize);
    return positionFromValue(v, sliderMax - sliderMin) + sliderMin;
}

// Rounds to the nearest value. With a range of 0 to 9 and slider positions 16 to 116, position 40
// is 24 pixels in and gives value 2, although sliderPositionFor(2) is 38. Dragging code therefore
// keeps the pixel position apart from the value.
int VScrollBar::valueAtSlider(int position) const
{
    int sliderMin, sliderMax, sliderLength, buttonSize;
    metrics(sliderMin, sliderMax, sliderLength, buttonSize);
    return valueFromPosition(position - sliderMin, sliderMax - sliderMin);
}

void VScrollBar::positionSliderFromValue() { m_sliderPosition = sliderPositionFor(value()); }

int VScrollBar::pointOver(const VPoint& p) const { return style().scrollBarPointOver(this, m_sliderPosition, p); }

void VScrollBar::drawControls(int controls, int pressed)
{
    if (!isVisible())
        return;
    VPainter p(this);
    style().drawScrollBarControls(&p, this, m_sliderPosition, uint(controls), uint(pressed));
}

// Called by the range control once the value has changed. Many values can share one pixel in a
// long range, so the redraw depends on the position but the signal does not. The signal comes last
// because its handler may delete the bar.
void VScrollBar::valueChange()
{
    const int old = m_sliderPosition;
    positionSliderFromValue();
    if (old != m_sliderPosition)
        drawControls(MovingControls, m_pressedControl);
    valueChanged(value());
}

// A new range or page step moves the slider and may change its length: everything is drawn again.
void VScrollBar::rangeChange() { redrawAll(); }

void VScrollBar::stepChange() { redrawAll(); }

void VScrollBar::redrawAll()
{
    positionSliderFromValue();
    drawControls(VStyle::AllScrollControls, m_pressedControl);
}

// Performs one step of a control. The signal goes out before the value moves, so its handlers
// still read the old value(), and the guard then skips the step if one of them deleted the bar.
// The slider and NoScrollControl are no steps and end in the warning.
void VScrollBar::action(int control)
{
    const VLifeGuard guard(this);
    switch (control) {
    case VStyle::AddLine:
        nextLine();
        if (guard)
            addLine();
        break;
    case VStyle::SubLine:
        prevLine();
        if (guard)
            subtractLine();
        break;
    case VStyle::AddPage:
        nextPage();
        if (guard)
            addPage();
        break;
    case VStyle::SubPage:
        prevPage();
        if (guard)
            subtractPage();
        break;
    case VStyle::First:
        valueChanged(minValue());
        if (guard)
            setValue(minValue());
        break;
    case VStyle::Last:
        valueChanged(maxValue());
        if (guard)
            setValue(maxValue());
        break;
    default:
        vWarning("VScrollBar::action: (%s) internal error", name());
        break;
    }
}

void VScrollBar::startAutoRepeat()
{
    if (!m_repeatTimer) {
        m_repeatTimer = new VTimer(this, "auto-repeat timer");
        connect(m_repeatTimer, SIGNAL(timeout()), this, SLOT(doAutoRepeat()));
    }
    m_repeatTimer->start(FirstRepeatDelayMs, false);
}

void VScrollBar::stopAutoRepeat()
{
    // Deleted rather than stopped: a null timer is how mouseMoveEvent knows that a held control is
    // paused.
    delete m_repeatTimer;
    m_repeatTimer = nullptr;
}

void VScrollBar::doAutoRepeat()
{
    // When the bar is hidden, mouseMoveEvent clears the flag without touching the timer; the next
    // tick ends the repeat here.
    if (!m_clicked) {
        stopAutoRepeat();
        return;
    }
    if (m_repeatTimer)
        m_repeatTimer->changeInterval(RepeatIntervalMs);
    action(m_pressedControl);
}

void VScrollBar::mousePressEvent(VMouseEvent* event)
{
    if (!isDragButton(event->button()) || maxValue() == minValue())
        return;
    m_clicked = true;
    m_pressedControl = (unsigned char)pointOver(event->pos());
    const VLifeGuard guard(this);
    const int along = event->pos().along(m_orientation);
    if (event->button() == MidButton && (m_pressedControl == VStyle::AddPage || m_pressedControl == VStyle::SubPage ||
                                         m_pressedControl == VStyle::Slider)) {
        // The middle button puts the slider's middle under the pointer and drags it from there.
        int sliderMin, sliderMax, sliderLength, buttonSize;
        metrics(sliderMin, sliderMax, sliderLength, buttonSize);
        // With the pointer at 100 and a slider 20 long, the slider starts at 90, and the click
        // offset below becomes 10.
        int p = along - sliderLength / 2;
        p = p < sliderMin ? sliderMin : p > sliderMax ? sliderMax : p;
        setValue(valueAtSlider(p));
        if (!guard)
            return;
        // setValue has put the slider at the rounded value's own pixel; moving it back to p keeps
        // it under the pointer.
        m_sliderPosition = p;
        m_pressedControl = VStyle::Slider;
    }
    if (m_pressedControl == VStyle::Slider) {
        // The drag keeps this distance: grabbed 7 pixels in at position 40, the slider goes to 53
        // when the pointer reaches 60.
        m_clickOffset = along - m_sliderPosition;
        m_reportedValue = value();
        sliderStartAtPress = m_sliderPosition;
        drawControls(VStyle::Slider, VStyle::Slider);
        sliderPressed();
        return;
    }
    if (m_pressedControl == VStyle::NoScrollControl)
        return;
    drawControls(m_pressedControl, m_pressedControl);
    action(m_pressedControl);
    if (guard)
        startAutoRepeat();
}

void VScrollBar::mouseMoveEvent(VMouseEvent* event)
{
    if (!isVisible()) {
        m_clicked = false;
        return;
    }
    if (!m_clicked || !(event->state() & (LeftButton | MidButton)))
        return;
    const VLifeGuard guard(this);
    if (m_pressedControl != VStyle::Slider) {
        // Only the Windows look lets a held arrow or page area stop and start again as the pointer leaves it.
        if (style().guiStyle() != WindowsStyle)
            return;
        // Leaving the control draws it unpressed and ends the repeat; coming back, seen by the
        // missing timer, steps at once and waits the long first delay again.
        if (pointOver(event->pos()) != m_pressedControl) {
            drawControls(m_pressedControl, VStyle::NoScrollControl);
            stopAutoRepeat();
        } else if (!m_repeatTimer) {
            drawControls(m_pressedControl, m_pressedControl);
            action(m_pressedControl);
            if (guard)
                startAutoRepeat();
        }
        return;
    }

    int sliderMin, sliderMax, sliderLength, buttonSize;
    metrics(sliderMin, sliderMax, sliderLength, buttonSize);
    int position = event->pos().along(m_orientation) - m_clickOffset;
    const int m = style().maximumSliderDragDistance();
    // A negative distance turns the snap-back off. With a distance of 20, a horizontal bar of 200
    // by 16 tolerates the pointer 20 pixels past its ends and 40 above or below; beyond that the
    // slider returns to where the press found it, until the pointer comes back.
    if (m >= 0 && style().guiStyle() == WindowsStyle) {
        const VRect r = rect();
        const VRect zone = VRect::fromAxes(
            m_orientation, r.topLeft().along(m_orientation) - m, r.topLeft().across(m_orientation) - 2 * m,
            r.size().along(m_orientation) + 2 * m, r.size().across(m_orientation) + 4 * m);
        if (!zone.contains(event->pos()))
            position = sliderStartAtPress;
    }
    position = position < sliderMin ? sliderMin : position > sliderMax ? sliderMax : position;
    if (position == m_sliderPosition)
        return;
    const int v = valueAtSlider(position);
    if (v != m_reportedValue) {
        sliderMoved(v);
        if (!guard)
            return;
    }
    if (m_tracking && v != value()) {
        // directSetValue skips valueChange, which would jump the slider to the value's own pixel;
        // the signal is therefore sent by hand.
        directSetValue(v);
        valueChanged(value());
        if (!guard)
            return;
    }
    m_reportedValue = v;
    m_sliderPosition = position;
    drawControls(MovingControls, m_pressedControl);
}

void VScrollBar::mouseReleaseEvent(VMouseEvent* event)
{
    if (!m_clicked || !isDragButton(event->button()))
        return;
    // The control is kept for the final redraw, but the members are cleared before any signal, so
    // that handlers see draggingSlider() false and no repeat goes on.
    const int released = m_pressedControl;
    m_clicked = false;
    stopAutoRepeat();
    m_pressedControl = VStyle::NoScrollControl;
    if (released == VStyle::Slider) {
        const VLifeGuard guard(this);
        // directSetValue records the old value even when nothing changes, so comparing with
        // prevValue() tells whether this release moved it. If tracking has already stored the
        // value, only sliderReleased goes out.
        directSetValue(valueAtSlider(m_sliderPosition));
        const bool changed = value() != prevValue();
        sliderReleased();
        if (!guard)
            return;
        if (changed) {
            valueChanged(value());
            if (!guard)
                return;
        }
    }
    drawControls(released, VStyle::NoScrollControl);
}

void VScrollBar::wheelEvent(VWheelEvent* event)
{
    // A fraction left over from another bar must not move this one.
    if (lastWheelBar != this)
        wheelAccumulator = 0;
    lastWheelBar = this;
    event->accept();
    int step = pageStep();
    if (!(event->state() & ControlButton)) {
        // 64 bits hold the product of any two ints. Scrolling by lines stops at a page; with
        // Control held a notch moves a full page.
        const std::int64_t lines = std::int64_t(lineStep()) * VApplication::wheelScrollLines();
        if (lines < pageStep())
            step = int(lines);
    }
    // In floating point: small deltas from smooth wheels add up to whole steps instead of vanishing.
    wheelAccumulator += float(double(event->delta()) * step / -WheelDeltaPerNotch);
    if (std::fabs(wheelAccumulator) < 1)
        return;
    // Example: four deltas of -30 with a step of 1 add 0.25 each, and the fourth moves the value
    // by 1. Truncation goes toward zero, so a total of -1.5 moves by -1 and leaves -0.5.
    const std::int64_t whole = saturated(std::int64_t(std::trunc(double(wheelAccumulator))));
    wheelAccumulator -= float(whole);
    setValue(saturated(std::int64_t(value()) + whole));
}

// Keys call the range control's steps directly and not action(), so nextLine, prevLine, nextPage
// and prevPage are not emitted for them.
void VScrollBar::keyPressEvent(VKeyEvent* event)
{
    const bool vertical = m_orientation == Vertical;
    switch (event->key()) {
    case Key_Home:
        setValue(minValue());
        break;
    case Key_End:
        setValue(maxValue());
        break;
    case Key_Left:
        if (!vertical)
            subtractLine();
        break;
    case Key_Up:
        if (vertical)
            subtractLine();
        break;
    case Key_Right:
        if (vertical)
            event->ignore();
        else
            addLine();
        break;
    case Key_Down:
        if (vertical)
            addLine();
        else
            event->ignore();
        break;
    case Key_PageUp:
        subtractPage();
        break;
    case Key_PageDown:
        addPage();
        break;
    default:
        event->ignore();
        break;
    }
}

void VScrollBar::paintEvent(VPaintEvent*)
{
    VPainter p(this);
    style().drawScrollBarControls(&p, this, m_sliderPosition, VStyle::AllScrollControls, m_pressedControl);
}

void VScrollBar::resizeEvent(VResizeEvent*) { positionSliderFromValue(); }

void VScrollBar::styleChange(VStyle& oldStyle)
{
    applyBackgroundMode();
    VWidget::styleChange(oldStyle);
}

// clang-format off
V_META_OBJECT(VScrollBar,
    V_PROPERTY(int, minValue, minValue, setMinValue),
    V_PROPERTY(int, maxValue, maxValue, setMaxValue),
    V_PROPERTY(int, lineStep, lineStep, setLineStep),
    V_PROPERTY(int, pageStep, pageStep, setPageStep),
    V_PROPERTY(int, value, value, setValue),
    V_PROPERTY(bool, tracking, tracking, setTracking),
    V_PROPERTY(bool, draggingSlider, draggingSlider),
    V_PROPERTY(Orientation, orientation, orientation, setOrientation),
    V_SLOT(doAutoRepeat, ()),
    V_SIGNAL(valueChanged, (int)),
    V_SIGNAL(sliderPressed, ()),
    V_SIGNAL(sliderMoved, (int)),
    V_SIGNAL(sliderReleased, ()),
    V_SIGNAL(nextLine, ()),
    V_SIGNAL(prevLine, ()),
    V_SIGNAL(nextPage, ()),
    V_SIGNAL(prevPage, ()))
// clang-format on
