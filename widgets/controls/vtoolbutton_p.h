#ifndef VTOOLBUTTON_P_H
#define VTOOLBUTTON_P_H

#include <vguardedptr.h>
#include <vpopupmenu.h>
#include <vtoolbutton.h>

class VTimer;

struct VToolButton::Private {
    static constexpr int DefaultPopupDelayMs = 600;
    static constexpr int DefaultArrowType = 2;

    VGuardedPtr<VPopupMenu> popup;
    VTimer* popupTimer = nullptr;
    int popupDelay = DefaultPopupDelayMs;
    bool autoRaise = false;
    bool repeatBeforePopup = false;
    int arrowType = DefaultArrowType;
};

/// The auto-raising button the mouse is over, drawn raised; at most one at a time.
extern VToolButton* velto_tool_button_under_mouse;

#endif
