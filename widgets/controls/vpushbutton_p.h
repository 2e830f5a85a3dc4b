#ifndef VPUSHBUTTON_P_H
#define VPUSHBUTTON_P_H

// What a push button needs of the dialog it sits in. Dialogs are built on the widgets, so the dialog code sets
// these entries when it makes its first dialog; a push button calls them only when its top-level widget inherits
// VDialog, which cannot happen before then.

#include <vguardedptr.h>
#include <viconset.h>
#include <vpopupmenu.h>

#include <memory>
#include <unordered_map>

class VPushButton;
class VWidget;

struct VDefaultButtonCalls {
    /// \a button becomes \a dialog's default button (null: the dialog's main default button gets its state back).
    void (*setDefaultButton)(VWidget* dialog, VPushButton* button) = nullptr;
    /// No push button of \a dialog is default any more.
    void (*hideDefault)(VWidget* dialog) = nullptr;
};

extern VDefaultButtonCalls velto_default_button_calls;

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
