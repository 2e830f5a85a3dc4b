#ifndef VKERNEL_P_H
#define VKERNEL_P_H

// The few things the kernel needs from the code built on it: the data-exchange code (drop targets, clipboard
// converters, the clipboard object), the styles, and "What's This" help. The kernel declares them here and the
// code that provides them defines them.
//
// The kernel calls the data-exchange and "What's This" services through VUpwardCalls: on Windows the data-exchange
// entries start filled in and the help code fills in its own when the application starts, and a test may put a
// stand-in of its own in their place. An entry left null (the native build, where those services do not exist)
// means the kernel does without it: a widget accepts no drops, the clipboard gets no messages, the context-help
// button does nothing.

class VMenuBar;
class VObject;
class VOleDropTarget;
class VPoint;
class VString;
class VStyle;
class VWidget;

// ---- Data exchange ----

/// Creates the converters between MIME types and Windows clipboard formats, once; after OleInitialize.
void velto_init_mime_converters();
/// Creates \a widget's OLE drop target, registers it for the widget's window and locks it.
VOleDropTarget* velto_register_drop_target(VWidget* widget);
/// Clears \a target's widget, unlocks it, revokes it for \a widget's window and deletes it.
void velto_revoke_drop_target(VWidget* widget, VOleDropTarget* target);
/// The clipboard object if it exists (it is never created for the window procedure's sake), else null.
VObject* velto_existing_clipboard();
/// While this program still owns the clipboard, hands it every format announced but not yet asked for, so that
/// the data outlives the program. The application calls it before it stops delivering events.
void velto_clipboard_render_all();

// ---- Styles ----

/// A new style of the look named \a name ("windows", "motif", "cde" or "platinum"), or null for another name.
VStyle* velto_create_style(const char* name);

// ---- Menus ----

/// The widget of a menu bar: the layouts keep the room it needs free above what they manage.
VWidget* velto_menu_bar_widget(VMenuBar* bar);

// ---- "What's This" help ----

struct VWhatsThisCalls {
    void (*enterWhatsThisMode)() = nullptr;
    bool (*inWhatsThisMode)() = nullptr;
    void (*leaveWhatsThisMode)(const VString& text, const VPoint& position) = nullptr;
};

/// Sets the entries of VUpwardCalls::whatsThis; the help code defines it and the application calls it when it
/// starts.
void velto_install_whats_this();
/// Lets the help show texts. Whatever gives help a text calls it first (an accelerator's text among them), so that
/// the popup that shows texts, with its rich text and images, is linked only into programs that have texts.
void velto_whats_this_texts();

/// The entries the providing code sets at start-up; null until then.
struct VUpwardCalls {
    void (*initMimeConverters)() = nullptr;
    VOleDropTarget* (*registerDropTarget)(VWidget* widget) = nullptr;
    void (*revokeDropTarget)(VWidget* widget, VOleDropTarget* target) = nullptr;
    VObject* (*existingClipboard)() = nullptr;
    VWhatsThisCalls whatsThis;
};

extern VUpwardCalls velto_upward;

#endif
