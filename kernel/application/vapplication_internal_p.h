#ifndef VAPPLICATION_INTERNAL_P_H
#define VAPPLICATION_INTERNAL_P_H

// The window procedure's access to the application object and to what VWidgetAccess does not offer (VWidget names
// VApplication a friend, and this nested class shares that).

#include "vwinapp_p.h"

#include "../widget/vwidget_p.h"

#include <vapplication.h>
#include <vwidget.h>

struct VApplication::Internal {
    static void styleChange(VWidget* w, VStyle& old) { w->styleChange(old); }

    /// Keeps the minimised state of a top-level widget and its window title in step with Windows.
    static void followMinimizedState(VWidget* w, bool minimized);
    static void translatePaint(VWidget* w);
    static void translateGeometry(VWidget* w, UINT message, WPARAM wParam, LPARAM lParam);
};

#endif
