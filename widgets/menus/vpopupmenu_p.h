#ifndef VPOPUPMENU_P_H
#define VPOPUPMENU_P_H

// What all popup menus share: one modal menu at a time, the submenu timer, the menu that is activating an item
// and the count of mouse moves since the last menu appeared.

#include <vpoint.h>
#include <vstring.h>

class VPopupMenu;
class VTimer;

namespace velto_menu {

struct PopupShared {
    /// The menu whose exec() waits, or null.
    VPopupMenu* modalMenu = nullptr;
    /// The menu whose item is being activated, while its signals are emitted.
    VPopupMenu* activatingMenu = nullptr;
    VTimer* submenuTimer = nullptr;
    int mouseMoves = 0;
    /// Set when a submenu has emitted aboutToShow itself, so that its show() does not emit it again.
    bool suppressAboutToShow = false;
};

PopupShared& popupShared();

/// Starts the one submenu timer: after \a ms, \a menu's subMenuTimer() runs, and no other menu's.
void startSubmenuTimer(int ms, VPopupMenu* menu);
void stopSubmenuTimer();

/// The "What's This" facility, when it is part of the program.
bool inWhatsThisMode();
void enterWhatsThisMode();
void leaveWhatsThisMode(const VString& text, const VPoint& position);

} // namespace velto_menu

#endif
