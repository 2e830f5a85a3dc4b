#ifndef VRANGECONTROL_H
#define VRANGECONTROL_H

/// VRangeControl: an integer value kept inside [minValue, maxValue], with a line step and a page step, and the
/// conversion between values and pixel positions along a span. Not an object: a subclass learns of changes
/// through the three hooks, which do nothing here.

#include <vglobal.h>

class VRangeControl {
public:
    /// The range 0 to 99, steps 1 and 10, value 0.
    VRangeControl();
    virtual ~VRangeControl();

    int minValue() const { return m_minValue; }
    int maxValue() const { return m_maxValue; }
    int lineStep() const { return m_lineStep; }
    int pageStep() const { return m_pageStep; }
    int value() const { return m_value; }

    /// \a v clamped into [minValue, maxValue].
    int bound(int v) const;
    /// Clamps \a v into the range; calls valueChange when the value changed.
    void setValue(int v);
    /// One step up or down; at the end of the int range, or with a step of 0, the range's end.
    void addLine();
    void subtractLine();
    void addPage();
    void subtractPage();
    /// With \a min above \a max, warns and makes the range [min, min]. Calls rangeChange, then valueChange when the
    /// value had to move into the new range.
    void setRange(int min, int max);
    /// Stores the absolute values; calls stepChange when either changed.
    void setSteps(int line, int page);

    /// The pixel position of \a v along a span of \a span pixels: 0 for the minimum, \a span for the maximum,
    /// rounded to the nearest pixel (in steps of 8192 values for ranges wider than 524287).
    int positionFromValue(int v, int span) const;
    /// The value at pixel \a pos of a span of \a span pixels, rounded to the nearest value.
    int valueFromPosition(int pos, int span) const;

protected:
    /// The value before the last change.
    int prevValue() const { return m_prevValue; }
    /// Stores bound(\a v) and remembers the old value, without calling valueChange.
    void directSetValue(int v);

    virtual void valueChange();
    virtual void rangeChange();
    virtual void stepChange();

private:
    void stepTo(int target, bool up);

    int m_minValue = 0;
    int m_maxValue = 99;
    int m_lineStep = 1;
    int m_pageStep = 10;
    int m_value = 0;
    int m_prevValue = 0;
};

#endif
