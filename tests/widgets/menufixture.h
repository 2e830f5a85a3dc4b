#ifndef MENUFIXTURE_H
#define MENUFIXTURE_H

// Shared by the menu tests: menus that show their row geometry, a slot that runs a step of a test from inside a
// nested event loop, and the virtual-key codes the tests type.

#include "vtest.h"

#include <vapplication.h>
#include <vmenubar.h>
#include <vpopupmenu.h>

#include <functional>

namespace menu_test {

constexpr int VkTab = 0x09;
constexpr int VkReturn = 0x0d;
constexpr int VkShift = 0x10;
constexpr int VkAlt = 0x12;
constexpr int VkEscape = 0x1b;
constexpr int VkLeft = 0x25;
constexpr int VkUp = 0x26;
constexpr int VkRight = 0x27;
constexpr int VkDown = 0x28;

/// The application object, made before the widgets of a fixture that lists this first.
struct ApplicationReady {
    ApplicationReady() { vtest::application(); }
};

/// A popup menu whose rows a test can aim at.
class Menu : public VPopupMenu {
public:
    explicit Menu(VWidget* parent = nullptr, const char* name = nullptr) : VPopupMenu(parent, name) {}
    using VPopupMenu::itemAtPos;
    using VPopupMenu::itemGeometry;
    using VPopupMenu::itemHeight;
    int activeItem() const { return activeIndex(); }
    VPoint rowCentre(int index) const { return itemGeometry(index).center(); }
};

/// A menu bar whose item rectangles a test can aim at.
class Bar : public VMenuBar {
public:
    explicit Bar(VWidget* parent) : VMenuBar(parent) {}
    using VMenuBar::calculateRects;
    using VMenuBar::itemAtPos;
    using VMenuBar::itemRect;
    int activeItem() const { return activeIndex(); }
};

/// Runs a step of a test when its slot is called: from a timer, inside exec()'s loop, or from a menu item.
class Step : public VObject {
    V_OBJECT(Step, VObject)
public:
    std::function<void()> action;
    int calls = 0;

    /// Runs the step once the event loop turns, which may be the loop of an exec() started after this.
    void later(std::function<void()> what);

    // Slots
    void run();
    void runWith(int id);
};

/// Lets go of mouse buttons that an earlier step of the test left held in the input helpers (moves would report
/// them), by releases sent to a window of its own. Nothing while a popup is open: the popup would take them.
void releaseHeldButtons();
/// Clicks at \a pos of \a widget: a move there, a press and a release, with no other button held.
void click(VWidget* widget, const VPoint& pos);
/// Moves the mouse over \a widget to \a pos in more than enough steps to count as a deliberate move.
void moveTo(VWidget* widget, const VPoint& pos);

} // namespace menu_test

#endif
