#ifndef VPUSHBUTTON_P_H
#define VPUSHBUTTON_P_H

// What a push button needs of the dialog it sits in. Dialogs are built on the widgets, so the dialog code sets
// these entries when it makes its first dialog; a push button calls them only when its top-level widget inherits
// VDialog, which cannot happen before then.

class VPushButton;
class VWidget;

struct VDefaultButtonCalls {
    /// \a button becomes \a dialog's default button (null: the dialog's main default button gets its state back).
    void (*setDefaultButton)(VWidget* dialog, VPushButton* button) = nullptr;
    /// No push button of \a dialog is default any more.
    void (*hideDefault)(VWidget* dialog) = nullptr;
};

extern VDefaultButtonCalls velto_default_button_calls;

#endif
