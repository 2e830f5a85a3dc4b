// "What's This" help: the texts attached to widgets, the mode in which a click asks for them and the Shift+F1 key.
// The popup that shows a text has a file of its own, which comes with whatever gives help a text: a program that
// has none still has the mode (the title bar's help button enters it) without the popup's rich text and images.

#include <vwhatsthis.h>

#include <vapplication.h>
#include <vbitmap.h>
#include <vkeycode.h>
#include <vpixmap.h>
#include <vtoolbutton.h>
#include <vwidget.h>

#include "vwhatsthis_p.h"

#include "../../kernel/vkernel_p.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace {

// The what's-this cursor: an arrow with a question mark. '#' is black, '.' white, ' ' transparent; the hot spot
// is the arrow's tip at (1, 1).
const char* const CursorRows[] = {
    "                                ", " #                              ", " ##             .......         ",
    " #.#           ..#####..        ", " #..#         ..#######..       ", " #...#        .###...###.       ",
    " #....#       .##.. ..##.       ", " #.....#      ....  ..##.       ", " #......#          ..###.       ",
    " #.......#        ..###..       ", " #........#       .###..        ", " #.....#####      .##..         ",
    " #..#..#          .##.          ", " #.# #..#         ....          ", " ##  #..#         .##.          ",
    " #    #..#        .##.          ", "      #..#        ....          ", "       ##                       ",
    "                                ", "                                ", "                                ",
    "                                ", "                                ", "                                ",
    "                                ", "                                ", "                                ",
    "                                ", "                                ", "                                ",
    "                                ", "                                ",
};
// CursorRows has to hold exactly this many strings of this many characters, since cursorBitmap()
// indexes it without any bounds check. The size must also stay a multiple of 8, because a row is
// stored as whole bytes.
constexpr int CursorSize = 32;
constexpr int CursorHotSpot = 1;

// Builds one of the cursor's two bitmaps from CursorRows. The mask takes '#' and '.' alike, the
// picture just '#', so a '.' is set in the mask alone and a ' ' in neither. Bits are packed with
// the leftmost pixel lowest: the '#' at x 1, y 1 goes to byte 1 * 4 + 0 = 4 as 1 << 1.
VBitmap cursorBitmap(bool mask)
{
    constexpr int BytesPerRow = CursorSize / 8;
    uchar bits[CursorSize * BytesPerRow] = {};
    for (int y = 0; y < CursorSize; ++y) {
        for (int x = 0; x < CursorSize; ++x) {
            const char c = CursorRows[y][x];
            if (mask ? c != ' ' : c == '#')
                bits[y * BytesPerRow + x / 8] |= uchar(1 << (x % 8));
        }
    }
    return VBitmap(CursorSize, CursorSize, bits, true);
}

// Outlives the global object, so an instance made again after cleanup() does not register the post
// routine a second time.
bool postRoutineAdded = false;

} // namespace

VWhatsThisPrivate* VWhatsThisPrivate::global = nullptr;
// Stays null until velto_install_whats_this_popup() sets it; say() tests it before calling.
void (*VWhatsThisPrivate::showPopup)(VWhatsThisPrivate*, VWidget*, const VString&, const VPoint&) = nullptr;

// An entry starts with a count of 1, and whoever drops it must lower the count to 0 before
// deleting it. A delete that skips the decrement ends in the fatal message.
VWhatsThisEntry::~VWhatsThisEntry()
{
    if (count != 0)
        vFatal("Internal error #10%d in What's This", count);
}

// ---- The global object ----

VWhatsThisPrivate::VWhatsThisPrivate()
    : VObject(nullptr, "global what's this object")
    , m_cursor(cursorBitmap(false), cursorBitmap(true), CursorHotSpot, CursorHotSpot)
{}

// Makes the object on first use and has it deleted by the application's post routines. Code that
// merely asks about the state should read global instead, which creates nothing.
VWhatsThisPrivate* VWhatsThisPrivate::instance()
{
    if (!global) {
        global = new VWhatsThisPrivate;
        if (!postRoutineAdded) {
            vAddPostRoutine(cleanup);
            postRoutineAdded = true;
        }
    }
    return global;
}

void VWhatsThisPrivate::cleanup()
{
    delete global;
    global = nullptr;
}

// Undoes what the object has placed outside itself: the override cursor, the event filters and the
// destroyed() connections. Widgets may live on after it, so none of them may keep a link to it.
VWhatsThisPrivate::~VWhatsThisPrivate()
{
    if (m_waiting) {
        VApplication::restoreOverrideCursor();
        // The application object may already be gone when the post routines run.
        if (velto_app)
            velto_app->removeEventFilter(this);
    }
    for (VWidget* widget : m_watched)
        disconnect(widget, SIGNAL(destroyed()), this, SLOT(cleanupWidget()));
    for (VWidget* topLevel : m_topLevels)
        topLevel->removeEventFilter(this);
    for (auto& entry : m_entries) {
        VWhatsThisEntry* e = entry.second;
        if (--e->count == 0)
            delete e;
    }
    m_entries.clear();
    delete m_popup;
    if (global == this)
        global = nullptr;
}

// Looks at the widget alone. A caller that accepts help from an ancestor walks up the parents
// itself, as filterWaiting() does.
VWhatsThisEntry* VWhatsThisPrivate::entryOf(VWidget* widget) const
{
    const auto found = m_entries.find(widget);
    return found == m_entries.end() ? nullptr : found->second;
}

void VWhatsThisPrivate::watch(VWidget* widget)
{
    // Once per widget: a connection for each add would stack up.
    if (m_watched.insert(widget).second)
        connect(widget, SIGNAL(destroyed()), this, SLOT(cleanupWidget()));
}

// One destroyed() connection serves both containers, so it may go only when neither holds the
// widget. A window that had its own text and also holds a child with a text stays watched after
// remove(window), because it is still in m_topLevels.
void VWhatsThisPrivate::unwatchIfUnused(VWidget* widget)
{
    if (m_entries.count(widget) || m_topLevels.count(widget))
        return;
    if (m_watched.erase(widget))
        disconnect(widget, SIGNAL(destroyed()), this, SLOT(cleanupWidget()));
}

void VWhatsThisPrivate::add(VWidget* widget, const VString& text)
{
    if (!widget)
        return;
    // emplace() leaves an existing key untouched, so without this a second text for the same
    // widget would be ignored and its new entry leaked.
    remove(widget);
    auto* entry = new VWhatsThisEntry;
    entry->text = text;
    m_entries.emplace(widget, entry);
    VWidget* topLevel = widget->topLevelWidget();
    // The first text within a window puts the Shift+F1 filter on that window; further texts there
    // find it in the set and add no second filter. The window is watched too, so that its address
    // leaves m_topLevels when it dies.
    if (topLevel && m_topLevels.insert(topLevel).second) {
        topLevel->installEventFilter(this);
        watch(topLevel);
    }
    watch(widget);
}

void VWhatsThisPrivate::remove(VWidget* widget)
{
    const auto found = m_entries.find(widget);
    if (found == m_entries.end())
        return;
    VWhatsThisEntry* entry = found->second;
    m_entries.erase(found);
    if (--entry->count == 0)
        delete entry;
    unwatchIfUnused(widget);
}

void VWhatsThisPrivate::cleanupWidget()
{
    // The sender is being destroyed: only its address is used.
    auto* widget = static_cast<VWidget*>(sender());
    // Nothing is left in the containers for this address, so a later widget allocated at the same
    // place does not inherit the old text.
    if (const auto found = m_entries.find(widget); found != m_entries.end()) {
        VWhatsThisEntry* entry = found->second;
        m_entries.erase(found);
        if (--entry->count == 0)
            delete entry;
    }
    m_topLevels.erase(widget);
    m_watched.erase(widget);
}

// A second call returns early, which keeps one setOverrideCursor() matched by one
// restoreOverrideCursor() in leaveMode().
void VWhatsThisPrivate::enterMode()
{
    if (m_waiting)
        return;
    VApplication::setOverrideCursor(m_cursor);
    m_waiting = true;
    velto_app->installEventFilter(this);
}

void VWhatsThisPrivate::leaveMode()
{
    if (!m_waiting)
        return;
    // Switching a button off may run its slots; walk a copy.
    const std::vector<VToolButton*> snapshot(buttons.begin(), buttons.end());
    for (VToolButton* button : snapshot) {
        // A slot run by an earlier button may have deleted this one. Its destructor takes it out
        // of the set, so the lookup tells whether the copied pointer still points to a button.
        if (buttons.count(button))
            button->setOn(false);
    }
    // The flag falls after the buttons are off, so a slot that calls enterMode() during the walk
    // finds the mode still on and changes nothing.
    VApplication::restoreOverrideCursor();
    m_waiting = false;
    velto_app->removeEventFilter(this);
}

// The popup is tested first because in the mode the application-wide filter sees its events as
// well, and filterWaiting() would treat a click on it as a request for help.
bool VWhatsThisPrivate::eventFilter(VObject* watched, VEvent* event)
{
    if (!watched || !event)
        return false;
    if (watched == m_popup) {
        if (event->type() == VEvent::MouseButtonPress || event->type() == VEvent::KeyPress) {
            m_popup->hide();
            return true;
        }
        return false;
    }
    if (m_waiting)
        return filterWaiting(watched, event);
    return filterInactive(watched, event);
}

// Returning true swallows the event, so widgets do not react to clicks while the mode is on.
// Right-button presses and releases pass, and so do the mouse events of widgets that answer for
// themselves through customWhatsThis().
bool VWhatsThisPrivate::filterWaiting(VObject* watched, VEvent* event)
{
    const bool answersItself = watched->isWidgetType() && static_cast<VWidget*>(watched)->customWhatsThis();
    switch (event->type()) {
    case VEvent::MouseButtonPress: {
        auto* mouse = static_cast<VMouseEvent*>(event);
        if (!watched->isWidgetType() || mouse->button() == RightButton || answersItself)
            return false;
        auto* clicked = static_cast<VWidget*>(watched);
        VWidget* w = clicked;
        while (w && !entryOf(w))
            w = w->parentWidget();
        // The mode ends before the popup shows, and it ends as well when neither the clicked
        // widget nor an ancestor has help. The click is swallowed in both cases.
        leaveMode();
        if (!w)
            return true;
        // The click's own widget maps the point: the help may have been found on one of its ancestors.
        say(w, entryOf(w)->text, clicked->mapToGlobal(mouse->pos()));
        return true;
    }
    case VEvent::MouseButtonRelease:
        if (static_cast<VMouseEvent*>(event)->button() == RightButton)
            return false;
        return !answersItself;
    case VEvent::MouseMove:
        return !answersItself;
    case VEvent::KeyPress: {
        auto* key = static_cast<VKeyEvent*>(event);
        if (key->key() == Key_Escape) {
            leaveMode();
            return true;
        }
        // The context menu keys pass through and leave the mode on.
        if (key->key() == Key_Menu || (key->key() == Key_F10 && key->state() == ShiftButton))
            return false;
        // A key that changes no modifier ends the mode: A leaves it, while pressing Ctrl alters
        // the state and keeps it. Meta is excepted by name. The key is not swallowed, so it still
        // does its normal work.
        if (key->stateAfterKey() == key->state() && key->key() != Key_Meta)
            leaveMode();
        return false;
    }
    default:
        return false;
    }
}

// Serves Shift+F1 outside the mode. The state must be exactly Shift, so Ctrl+Shift+F1 is not
// taken, and just the focus widget's own entry counts, without the search through ancestors that a
// click makes.
bool VWhatsThisPrivate::filterInactive(VObject* watched, VEvent* event)
{
    if (event->type() != VEvent::Accel || !watched->isWidgetType())
        return false;
    auto* key = static_cast<VKeyEvent*>(event);
    auto* widget = static_cast<VWidget*>(watched);
    if (key->key() != Key_F1 || key->state() != ShiftButton || !widget->isTopLevel())
        return false;
    VWidget* focus = widget->focusWidget();
    const VWhatsThisEntry* entry = focus ? entryOf(focus) : nullptr;
    if (!entry || entry->text.isNull())
        return false;
    // There is no mouse position here, so the widget's middle stands for it: (50, 20) in a widget
    // of 100 by 40.
    say(focus, entry->text, focus->mapToGlobal(VPoint(focus->width() / 2, focus->height() / 2)));
    key->accept();
    return true;
}

void VWhatsThisPrivate::say(VWidget* widget, const VString& text, const VPoint& position)
{
    if (showPopup)
        showPopup(this, widget, text, position);
}

// clang-format off
V_META_OBJECT(VWhatsThisPrivate,
    V_SLOT(cleanupWidget, ()))
// clang-format on

// ---- The front end ----

void VWhatsThis::remove(VWidget* widget) { VWhatsThisPrivate::instance()->remove(widget); }

void VWhatsThis::enterWhatsThisMode() { VWhatsThisPrivate::instance()->enterMode(); }

// Reads global directly, so that asking does not create the object.
bool VWhatsThis::inWhatsThisMode() { return VWhatsThisPrivate::global && VWhatsThisPrivate::global->isWaiting(); }

// Does nothing outside the mode, even with a text. A null text just leaves the mode; any other
// goes to say() without a widget, so the popup is placed by the point alone.
void VWhatsThisPrivate::leaveWith(const VString& text, const VPoint& position)
{
    VWhatsThisPrivate* d = instance();
    if (!d->isWaiting())
        return;
    d->leaveMode();
    if (!text.isNull())
        d->say(nullptr, text, position);
}

// The kernel reaches the help through its table of upward calls: the title bar's help button and accelerators.
void velto_install_whats_this()
{
    // Filling the table creates no help object; that waits until a call needs one.
    velto_upward.whatsThis.enterWhatsThisMode = VWhatsThis::enterWhatsThisMode;
    velto_upward.whatsThis.inWhatsThisMode = VWhatsThis::inWhatsThisMode;
    // The accelerators' and menus' texts come from calls that make the popup there first.
    velto_upward.whatsThis.leaveWhatsThisMode = VWhatsThisPrivate::leaveWith;
}
