#include <vrangecontrol.h>

#include <cstdint>
#include <limits>

namespace {

constexpr std::int64_t IntMax = std::numeric_limits<int>::max();
constexpr std::int64_t IntMin = std::numeric_limits<int>::min();

int saturated(std::int64_t v) { return int(v > IntMax ? IntMax : v < IntMin ? IntMin : v); }

// The absolute value of the smallest int does not fit in an int: it becomes the largest.
int absolute(int v) { return saturated(v < 0 ? -std::int64_t(v) : std::int64_t(v)); }

// Spans above this many units are scaled down first, so that their products stay small.
constexpr std::uint64_t CoarseRange = 0x7ffff;
constexpr std::uint64_t CoarseUnit = 8192;

} // namespace

VRangeControl::VRangeControl() = default;

VRangeControl::~VRangeControl() = default;

int VRangeControl::bound(int v) const { return v < m_minValue ? m_minValue : v > m_maxValue ? m_maxValue : v; }

void VRangeControl::directSetValue(int v)
{
    m_prevValue = m_value;
    m_value = bound(v);
}

void VRangeControl::setValue(int v)
{
    directSetValue(v);
    if (m_value != m_prevValue)
        valueChange();
}

// A step that does not move the value (a step of 0, or a sum past the int range) goes to the range's end.
void VRangeControl::stepTo(int step, bool up)
{
    const std::int64_t target = up ? std::int64_t(m_value) + step : std::int64_t(m_value) - step;
    if (up)
        setValue(target > m_value ? saturated(target) : m_maxValue);
    else
        setValue(target < m_value ? saturated(target) : m_minValue);
}

void VRangeControl::addLine() { stepTo(m_lineStep, true); }

void VRangeControl::subtractLine() { stepTo(m_lineStep, false); }

void VRangeControl::addPage() { stepTo(m_pageStep, true); }

void VRangeControl::subtractPage() { stepTo(m_pageStep, false); }

void VRangeControl::setRange(int min, int max)
{
    if (min == m_minValue && max == m_maxValue)
        return;
    if (min > max) {
        vWarning("VRangeControl::setRange: minValue %d > maxValue %d", min, max);
        max = min;
    }
    m_minValue = min;
    m_maxValue = max;
    rangeChange();
    if (m_value < m_minValue || m_value > m_maxValue) {
        m_prevValue = m_value;
        m_value = bound(m_value);
        valueChange();
    }
}

void VRangeControl::setSteps(int line, int page)
{
    if (line == m_lineStep && page == m_pageStep)
        return;
    m_lineStep = absolute(line);
    m_pageStep = absolute(page);
    stepChange();
}

int VRangeControl::positionFromValue(int v, int span) const
{
    if (span <= 0 || v < m_minValue || m_maxValue <= m_minValue)
        return 0;
    if (v > m_maxValue)
        return span;
    // In 64 bits: the range may be the whole int range, and span times value overflows 32 bits early.
    const std::uint64_t range = std::uint64_t(std::int64_t(m_maxValue) - m_minValue);
    const std::uint64_t p = std::uint64_t(std::int64_t(v) - m_minValue);
    const std::uint64_t s = std::uint64_t(span);
    std::uint64_t position;
    if (range > CoarseRange)
        position = (p / CoarseUnit) * s / (range / CoarseUnit);
    else if (range > s)
        position = (range + 2 * s * p) / (2 * range);
    else
        position = p * (s / range) + (range + 2 * p * (s % range)) / (2 * range);
    return saturated(std::int64_t(position));
}

int VRangeControl::valueFromPosition(int pos, int span) const
{
    if (span <= 0 || pos <= 0)
        return m_minValue;
    if (pos >= span)
        return m_maxValue;
    const std::uint64_t range = std::uint64_t(std::int64_t(m_maxValue) - m_minValue);
    const std::uint64_t s = std::uint64_t(span);
    const std::uint64_t p = std::uint64_t(pos);
    std::uint64_t offset;
    if (s > range)
        offset = (s + 2 * range * p) / (2 * s);
    else
        offset = p * (range / s) + (s + 2 * p * (range % s)) / (2 * s);
    return saturated(std::int64_t(m_minValue) + std::int64_t(offset));
}

void VRangeControl::valueChange() {}

void VRangeControl::rangeChange() {}

void VRangeControl::stepChange() {}
