#ifndef VFOCUSDATA_H
#define VFOCUSDATA_H

/// VFocusData: the tab order of one top-level window and its current focus widget.

#include <vwidget.h>

class VFocusData {
public:
    VFocusData() : it(focusWidgets) {}
    VFocusData(const VFocusData&) = delete;
    VFocusData& operator=(const VFocusData&) = delete;

    /// Makes the list's current item the widget the iterator stands on and returns it; null when it is not listed.
    VWidget* home();
    /// The widget after the current one, wrapping to the first.
    VWidget* next();
    /// The widget before the current one, wrapping to the last.
    VWidget* prev();
    int count() const { return int(focusWidgets.count()); }

    /// The widgets that can take focus, in tab order.
    VWidgetList focusWidgets;
    /// Stands on the window's focus widget.
    VWidgetListIterator it;
};

#endif
