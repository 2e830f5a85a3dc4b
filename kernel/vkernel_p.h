#ifndef VKERNEL_P_H
#define VKERNEL_P_H

// The calls that go upward, from a layer to code built on it: the kernel's to the data exchange, the styles, the
// menu bar and "What's This" help, and a push button's to the dialog it sits in. Every one of them goes through an
// entry of velto_upward.
//
// Every entry starts null, and the code that provides a call fills in its entry, so that a program links only
// the providers it uses:
// - what every program has when the application starts, through the installers declared at the end (the only
//   names a lower layer takes from above): the styles and "What's This" help from the application's constructor,
//   the data exchange from the platform's start-up, on Windows alone (the native build has none);
// - the rest when the first object that needs it is made: the first menu bar gives the layouts its widget, the
//   first dialog gives its push buttons the default-button calls (a button asks only inside a dialog).
// A caller that may meet its entry null does without: a widget accepts no drops, the clipboard gets no messages,
// the context-help button does nothing, a push button has no dialog to tell. The styles' and the menu bar's
// entries are never null when asked: the application fills in the first before it makes a style, and a bar to
// give a layout means that a bar was made. A test may put stand-ins of its own in the entries, and puts the saved
// table back.

class VMenuBar;
class VObject;
class VOleDropTarget;
class VPoint;
class VPushButton;
class VString;
class VStyle;
class VWidget;

struct VWhatsThisCalls {
    void (*enterWhatsThisMode)() = nullptr;
    bool (*inWhatsThisMode)() = nullptr;
    void (*leaveWhatsThisMode)(const VString& text, const VPoint& position) = nullptr;
};

struct VDefaultButtonCalls {
    /// \a button becomes \a dialog's default button (null: the dialog's main default button gets its state back).
    void (*setDefaultButton)(VWidget* dialog, VPushButton* button) = nullptr;
    /// No push button of \a dialog is default any more.
    void (*hideDefault)(VWidget* dialog) = nullptr;
};

struct VUpwardCalls {
    // ---- Data exchange ----

    /// Creates \a widget's OLE drop target, registers it for the widget's window and locks it.
    VOleDropTarget* (*registerDropTarget)(VWidget* widget) = nullptr;
    /// Clears \a target's widget, unlocks it, revokes it for \a widget's window and deletes it.
    void (*revokeDropTarget)(VWidget* widget, VOleDropTarget* target) = nullptr;
    /// The clipboard object if it exists (it is never created for the window procedure's sake), else null.
    VObject* (*existingClipboard)() = nullptr;
    /// While this program still owns the clipboard, hands it every format announced but not yet asked for, so that
    /// the data outlives the program. The application calls it before it stops delivering events.
    void (*renderClipboard)() = nullptr;

    // ---- Styles ----

    /// A new style of the look named \a name ("windows", "motif", "cde" or "platinum"), or null for another name.
    VStyle* (*createStyle)(const char* name) = nullptr;

    // ---- Menus ----

    /// The widget of a menu bar: the layouts keep the room it needs free above what they manage.
    VWidget* (*menuBarWidget)(VMenuBar* bar) = nullptr;

    // ---- "What's This" help ----

    VWhatsThisCalls whatsThis;

    // ---- Dialogs ----

    /// Called by a push button whose top-level widget inherits VDialog.
    VDefaultButtonCalls defaultButton;
};

extern VUpwardCalls velto_upward;

// ---- Installers ----

/// Fills in the data exchange's entries and creates the converters between MIME types and Windows clipboard
/// formats, once; after OleInitialize.
void velto_install_data_exchange();
/// Fills in VUpwardCalls::createStyle.
void velto_install_styles();
/// Fills in VUpwardCalls::whatsThis.
void velto_install_whats_this();
/// Lets the help show texts. Whatever gives help a text calls it first (an accelerator's text among them), rather
/// than the application at start-up, so that the popup that shows texts, with its rich text and images, is linked
/// only into programs that have texts.
void velto_install_whats_this_popup();

#endif
