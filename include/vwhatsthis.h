#ifndef VWHATSTHIS_H
#define VWHATSTHIS_H

/// "What's This" help: texts attached to widgets, shown in a framed popup when the user clicks the widget in
/// what's-this mode (entered with a what's-this button, a menu entry or the title bar's help button), or presses
/// Shift+F1 on the focus widget.

#include <vcursor.h>
#include <vpoint.h>
#include <vstring.h>

class VToolButton;
class VWidget;

/// Attaches "What's This" help texts to widgets and runs the mode in which clicking a widget shows its text.
class VWhatsThis {
public:
    /// Attaches \a text to \a widget, replacing its earlier text; kept until the widget is destroyed.
    static void add(VWidget* widget, const VString& text);
    static void remove(VWidget* widget);

    /// A new toggle button in \a parent that enters the mode when it is released on.
    static VToolButton* whatsThisButton(VWidget* parent);

    /// Shows the question-mark cursor; the next click on a widget shows its help.
    static void enterWhatsThisMode();
    static bool inWhatsThisMode();
    /// Leaves the mode and shows \a text, when it is not null, at \a position (global coordinates).
    static void leaveWhatsThisMode(const VString& text = VString(), const VPoint& position = VCursor::pos());
};

#endif
