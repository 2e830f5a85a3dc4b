#ifndef VMENUDATA_P_H
#define VMENUDATA_P_H

// What the menu data keeps for its popup menu or menu bar, and the pieces the two widgets share.

#include <vguardedptr.h>
#include <vmenudata.h>
#include <vwidget.h>

struct VMenuDataPrivate {
    /// The popup menu's torn-off copy; the menu bar's widget that had the focus before keyboard navigation.
    VGuardedPtr<VWidget> guarded;
    /// The id of the tear-off handle item, -1 when there is none.
    int tearOffId = -1;
    /// The menu bar's item that was pressed while its popup was open, -1 when none.
    int pressedIndex = -1;
};

class VKeyEvent;
class VMenuBar;
class VMouseEvent;
class VPopupMenu;

/// What a popup menu asks of the menu bar it was opened from. The first menu bar made fills it in (a popup can
/// only have a bar when one exists), so that a program whose menus are all popups does not link the bar.
struct VMenuBarCalls {
    void (*menuClosed)(VMenuBar* bar, bool keepAltMode) = nullptr;
    bool (*takeMouseEvent)(VMenuBar* bar, VPopupMenu* sender, VMouseEvent* event) = nullptr;
    void (*takeKeyEvent)(VMenuBar* bar, VPopupMenu* sender, VKeyEvent* event) = nullptr;
};

extern VMenuBarCalls velto_menu_bar_calls;

class VAccel;

/// Gives a menu's accelerator the "What's This" text of an item; set once an item has been given one (an item
/// has no text before), so that menus without texts do not link the help's popup.
extern void (*velto_menu_accel_whats_this)(VAccel* accel, int id, const VString& text);

namespace velto_menu {

/// The dashed line of a tear-off handle item; one object serves every menu.
VCustomMenuItem* tearOffHandle();

/// The number of '&' that a label shows no glyph for, less those of "&&" pairs that show one: the label's
/// measured width is its text's width less this many widths of '&'.
int hiddenAmpersands(const VString& text);

/// The upper-case character that follows the first '&' of \a text, or a null character.
VChar mnemonicOf(const VString& text);

} // namespace velto_menu

#endif
