#ifndef VPUSHBUTTON_P_H
#define VPUSHBUTTON_P_H

// What the push button's files share: the extras that few buttons have.

#include <vguardedptr.h>
#include <viconset.h>
#include <vpopupmenu.h>

#include <memory>
#include <unordered_map>

class VPushButton;

/// What few push buttons need, kept outside the object so that the others do not pay for it.
struct VPushButtonExtra {
    VGuardedPtr<VPopupMenu> popup;
    std::unique_ptr<VIconSet> iconSet;
};

using VPushButtonExtras = std::unordered_map<const VPushButton*, std::unique_ptr<VPushButtonExtra>>;
/// Made with the first button that needs one.
extern VPushButtonExtras* velto_push_button_extras;

/// \a button's extra, or null.
VPushButtonExtra* velto_push_button_extra(const VPushButton* button);

#endif
