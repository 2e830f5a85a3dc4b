/*
 * Keeps the parts of a main window (menu bar, status bar, tool tip group, central widget and tool
 * bars) and turns changes to them into layout requests. A managed tool bar is represented by an
 * entry in a dock list; adding, moving, hiding and removing work by taking that entry out of one
 * list and putting it into another. The lists own their entries, while the widgets belong to the
 * object tree, so the window filters its own events to notice children that leave. Most changes
 * end in triggerLayout(), which posts a hint instead of laying everything out at once.
 */
#include "vmainwindow_p.h"

#include "../../kernel/application/vdeferral_p.h"

#include <vapplication.h>
#include <vevent.h>
#include <vmenubar.h>
#include <vobjectlist.h>
#include <vstatusbar.h>
#include <vtoolbar.h>
#include <vtooltip.h>
#include <vwhatsthis.h>

#include <algorithm>

namespace {

// The order in which a tool bar's entry is looked for.
constexpr int SearchOrder[DockCount] = {VMainWindow::Left,   VMainWindow::Right,     VMainWindow::Top,
                                        VMainWindow::Bottom, VMainWindow::Unmanaged, VMainWindow::Undocked,
                                        VMainWindow::Hidden};

// A dock that passes is used as an index into the per-dock arrays, so Unmanaged and Hidden must
// stay the first and last values.
bool isValidDock(int dock) { return dock >= VMainWindow::Unmanaged && dock <= VMainWindow::Hidden; }

bool isLaidOutDock(int dock)
{
    return dock == VMainWindow::Top || dock == VMainWindow::Bottom || dock == VMainWindow::Left ||
           dock == VMainWindow::Right;
}

// A filter installed twice sees every event twice; each add or move would install the window once more.
void installFilterOnce(VObject* watched, const VObject* filter)
{
    watched->removeEventFilter(filter);
    watched->installEventFilter(filter);
}

void connectTips(VToolTipGroup* group, VStatusBar* bar)
{
    // Disconnecting first keeps tips from arriving twice: setToolTipGroup() calls statusBar(),
    // which may already have joined the same pair through setStatusBar().
    VObject::disconnect(group, SIGNAL(showTip(const VString&)), bar, SLOT(message(const VString&)));
    VObject::disconnect(group, SIGNAL(removeTip()), bar, SLOT(clear()));
    VObject::connect(group, SIGNAL(showTip(const VString&)), bar, SLOT(message(const VString&)));
    VObject::connect(group, SIGNAL(removeTip()), bar, SLOT(clear()));
}

// Compares addresses only, so an entry can be found again after its list has taken it over.
int indexOf(const VToolBarEntryList& list, const VMainWindowToolBarEntry* entry)
{
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == entry)
            return int(i);
    }
    return -1;
}

// The index of the entry whose tool bar is at \a object's address; the object may be half destroyed.
int indexOfToolBar(const VToolBarEntryList& list, const VObject* object)
{
    for (size_t i = 0; i < list.size(); ++i) {
        // The cast goes up from the stored pointer, because the object passed in may no longer be
        // a VToolBar when its destructor has got as far as VObject.
        if (static_cast<const VObject*>(list[i]->toolBar) == object)
            return int(i);
    }
    return -1;
}

} // namespace

// Both members name the same tool bar: toolBar keeps the address for searching, alive is the one
// to test before the tool bar is touched.
VMainWindowToolBarEntry::VMainWindowToolBarEntry(VToolBar* bar, bool startsLine)
    : toolBar(bar)
    , alive(bar)
    , newLine(startsLine)
{}

VMainWindowPrivate::VMainWindowPrivate() { dockEnabled.fill(true); }

// Null for a dock out of range, so that callers can pass on a dock they have not checked.
VToolBarEntryList* VMainWindowPrivate::list(int dock) { return isValidDock(dock) ? &docks[size_t(dock)] : nullptr; }

const VToolBarEntryList* VMainWindowPrivate::list(int dock) const
{
    return isValidDock(dock) ? &docks[size_t(dock)] : nullptr;
}

VString vMainWindowText(const char* text) { return VMainWindow::tr(text); }

// ---- Construction and parts ----

VObject* VMainWindow::firstChildInheriting(const char* className) const
{
    // Derived classes match too, and the first match in child order wins.
    for (VObject* child : children()) {
        if (child->inherits(className))
            return child;
    }
    return nullptr;
}

VMainWindow::VMainWindow(VWidget* parent, const char* name, uint flags)
    : VWidget(parent, name, flags)
    , d(new VMainWindowPrivate)
{
    d->hideDock = new VHideDock(this, d.get());
    // As its own filter the window sees children leave and right clicks on its bare area, both in
    // eventFilter().
    installEventFilter(this);
}

VMainWindow::~VMainWindow()
{
    // The children outlive the private data: neither the hidden dock nor the tool bars may reach it any more.
    if (d->hideDock)
        d->hideDock->detach();
    for (const VToolBarEntryList& list : d->docks) {
        for (const std::unique_ptr<VMainWindowToolBarEntry>& entry : list) {
            // An entry can outlast its tool bar for a while, so the guard is asked before toolBar
            // is followed.
            if (entry->alive)
                entry->toolBar->m_mainWindow = nullptr;
        }
    }
}

// Finds the bar on first use: a menu bar that is already a child is taken before a new one is
// made. The result is stored, so later calls return at once.
VMenuBar* VMainWindow::menuBar() const
{
    if (d->menuBar)
        return d->menuBar;
    VMainWindow* self = const_cast<VMainWindow*>(this);
    VMenuBar* bar = static_cast<VMenuBar*>(static_cast<VWidget*>(firstChildInheriting("VMenuBar")));
    if (!bar) {
        bar = new VMenuBar(self, "automatic menu bar");
        // A child made while the window is already on screen does not appear by itself.
        if (isVisible())
            bar->show();
    }
    d->menuBar = bar;
    installFilterOnce(bar, this);
    self->triggerLayout();
    return bar;
}

void VMainWindow::setMenuBar(VMenuBar* bar)
{
    if (!bar || bar == d->menuBar)
        return;
    VMenuBar* old = d->menuBar;
    // The new bar is stored before the old one is deleted. The deletion comes back through
    // childRemoved(), which then no longer recognizes the old bar as the menu bar and leaves the
    // new pointer alone.
    d->menuBar = bar;
    installFilterOnce(bar, this);
    delete old;
    triggerLayout();
}

VStatusBar* VMainWindow::statusBar() const
{
    if (d->statusBar)
        return d->statusBar;
    VMainWindow* self = const_cast<VMainWindow*>(this);
    VStatusBar* bar = static_cast<VStatusBar*>(static_cast<VWidget*>(firstChildInheriting("VStatusBar")));
    if (!bar) {
        bar = new VStatusBar(self, "automatic status bar");
        if (isVisible())
            bar->show();
    }
    // Goes through the setter, unlike menuBar(), because a status bar must also be connected to
    // the tool tip group.
    self->setStatusBar(bar);
    return bar;
}

void VMainWindow::setStatusBar(VStatusBar* bar)
{
    if (!bar || bar == d->statusBar)
        return;
    VStatusBar* old = d->statusBar;
    // Stored before the delete for the same reason as in setMenuBar().
    d->statusBar = bar;
    delete old;
    connectTips(toolTipGroup(), bar);
    installFilterOnce(bar, this);
    triggerLayout();
}

VToolTipGroup* VMainWindow::toolTipGroup() const
{
    if (!d->toolTipGroup)
        d->toolTipGroup = new VToolTipGroup(const_cast<VMainWindow*>(this), "automatic tool tip group");
    return d->toolTipGroup;
}

void VMainWindow::setToolTipGroup(VToolTipGroup* group)
{
    if (!group || group == d->toolTipGroup)
        return;
    VToolTipGroup* old = d->toolTipGroup;
    d->toolTipGroup = group;
    delete old;
    // statusBar() may create the bar here. The new group is already stored by then, so
    // setStatusBar() connects this one and does not make another.
    connectTips(group, statusBar());
}

void VMainWindow::setCentralWidget(VWidget* widget)
{
    // The former central widget is only released from the filter, not deleted as a replaced menu
    // or status bar is. A null widget leaves the window without one.
    if (d->centralWidget)
        d->centralWidget->removeEventFilter(this);
    d->centralWidget = widget;
    if (widget) {
        widget->show();
        installFilterOnce(widget, this);
    }
    triggerLayout();
}

VWidget* VMainWindow::centralWidget() const { return d->centralWidget; }

// ---- Docks ----

void VMainWindow::setDockEnabled(ToolBarDock dock, bool enable)
{
    if (isValidDock(dock))
        d->dockEnabled[size_t(dock)] = enable;
}

bool VMainWindow::isDockEnabled(ToolBarDock dock) const { return isValidDock(dock) && d->dockEnabled[size_t(dock)]; }

namespace {

// The list names the refused docks, each at most once, so an entry with an empty list may go to
// any dock.
void setEntryDockEnabled(VMainWindowToolBarEntry* entry, int dock, bool enable)
{
    std::vector<int>& disabled = entry->disabledDocks;
    if (enable)
        disabled.erase(std::remove(disabled.begin(), disabled.end(), dock), disabled.end());
    else if (std::find(disabled.begin(), disabled.end(), dock) == disabled.end())
        disabled.push_back(dock);
}

} // namespace

// The setting lives in the entry: without one in this window the call does nothing, and removing
// the tool bar loses it.
void VMainWindow::setDockEnabled(VToolBar* toolBar, ToolBarDock dock, bool enable)
{
    if (VMainWindowToolBarEntry* entry = findEntry(toolBar))
        setEntryDockEnabled(entry, dock, enable);
}

bool VMainWindow::isDockEnabled(VToolBar* toolBar, ToolBarDock dock) const
{
    const VMainWindowToolBarEntry* entry = findEntry(toolBar);
    if (!entry)
        return false;
    const std::vector<int>& disabled = entry->disabledDocks;
    return std::find(disabled.begin(), disabled.end(), int(dock)) == disabled.end();
}

// The returned entry still belongs to its list. Moving the tool bar to another valid dock of this
// window keeps the same object; removing the tool bar destroys it.
VMainWindowToolBarEntry* VMainWindow::findEntry(const VToolBar* toolBar) const
{
    if (!toolBar)
        return nullptr;
    for (int dock : SearchOrder) {
        const VToolBarEntryList& list = d->docks[size_t(dock)];
        const int i = indexOfToolBar(list, toolBar);
        if (i >= 0)
            return list[size_t(i)].get();
    }
    return nullptr;
}

// Hands the entry over to the caller, or null when the tool bar has none here. With
// rememberRestorePoints, a neighbour on the same line notes the entry, so that
// insertAtRestorePoint() can later put it back beside that neighbour.
std::unique_ptr<VMainWindowToolBarEntry> VMainWindow::takeEntry(const VObject* toolBar, bool rememberRestorePoints,
                                                                int* fromDock)
{
    for (int dock : SearchOrder) {
        VToolBarEntryList& list = d->docks[size_t(dock)];
        const int b = indexOfToolBar(list, toolBar);
        if (b < 0)
            continue;
        VMainWindowToolBarEntry* entry = list[size_t(b)].get();
        VMainWindowToolBarEntry* next = size_t(b) + 1 < list.size() ? list[size_t(b) + 1].get() : nullptr;
        if (rememberRestorePoints) {
            // With A, B and C on one line, taking B sets hiddenBefore of C. If C starts a line of
            // its own, hiddenAfter of A is set instead. A tool bar alone on its line leaves no
            // mark and comes back by its index.
            if (next && !next->newLine)
                next->hiddenBefore = entry;
            else if (b > 0 && !entry->newLine)
                list[size_t(b) - 1]->hiddenAfter = entry;
            // The next entry inherits the line start, or the rest of the line would slide up into
            // the line before.
            if (next && entry->newLine)
                next->newLine = true;
            entry->index = b;
        }
        // Moved out first, so that erase() drops an empty slot. The entry keeps its address, which
        // is what restore points are compared with.
        std::unique_ptr<VMainWindowToolBarEntry> taken = std::move(list[size_t(b)]);
        list.erase(list.begin() + b);
        if (fromDock)
            *fromDock = dock;
        return taken;
    }
    return nullptr;
}

// Restore points are plain pointers that nothing clears by itself. This has to run before an entry
// is destroyed, or a later entry at the same address could be taken for it.
void VMainWindow::forgetEntry(VMainWindowToolBarEntry* entry)
{
    for (VToolBarEntryList& list : d->docks) {
        for (const std::unique_ptr<VMainWindowToolBarEntry>& other : list) {
            if (other->hiddenBefore == entry)
                other->hiddenBefore = nullptr;
            if (other->hiddenAfter == entry)
                other->hiddenAfter = nullptr;
        }
    }
}

void VMainWindow::adoptToolBar(VToolBar* toolBar)
{
    toolBar->m_mainWindow = this;
    // The handle lights up while this window moves the tool bar, also for one made for another window or none.
    disconnect(this, SIGNAL(startMovingToolBar(VToolBar*)), toolBar, SLOT(startMoving(VToolBar*)));
    disconnect(this, SIGNAL(endMovingToolBar(VToolBar*)), toolBar, SLOT(endMoving(VToolBar*)));
    // Removing a tool bar leaves these connections in place, so without the disconnects one that
    // is added again would hear each signal twice.
    connect(this, SIGNAL(startMovingToolBar(VToolBar*)), toolBar, SLOT(startMoving(VToolBar*)));
    connect(this, SIGNAL(endMovingToolBar(VToolBar*)), toolBar, SLOT(endMoving(VToolBar*)));
    if (toolBar->parentWidget() == this)
        return;
    // A tool bar taken from another window must be laid out, and deleted, with this one.
    const bool shown = !toolBar->testWState(StateExplicitlyHidden);
    // A tool bar that was hidden explicitly stays hidden under its new parent.
    toolBar->reparent(this, VPoint(0, 0), shown);
}

// Only the four edges set an orientation and install the filter that drags and dock menu clicks
// depend on. In the other docks the tool bar keeps what it had.
void VMainWindow::prepareForDock(VToolBar* toolBar, int dock)
{
    if (!isLaidOutDock(dock))
        return;
    toolBar->setOrientation(dock == Left || dock == Right ? Vertical : Horizontal);
    installFilterOnce(toolBar, this);
}

void VMainWindow::addToolBar(VToolBar* toolBar, ToolBarDock dock, bool newLine)
{
    if (!toolBar)
        return;
    // The owner, which may be this very window, lets go first. Were its entry still there during
    // the reparenting, its childRemoved() would clear the m_mainWindow that adoptToolBar() has
    // just set.
    if (VMainWindow* owner = toolBar->mainWindow())
        owner->removeToolBar(toolBar);
    adoptToolBar(toolBar);
    // Adding to a disabled dock enables it.
    setDockEnabled(dock, true);
    setDockEnabled(toolBar, dock, true);
    if (!isValidDock(dock))
        return;
    prepareForDock(toolBar, dock);
    VToolBarEntryList& list = d->docks[size_t(dock)];
    list.push_back(std::make_unique<VMainWindowToolBarEntry>(toolBar, newLine));
    // dock and index name the place restoreToolBar() goes back to, so Hidden is not written there.
    if (dock != Hidden) {
        list.back()->dock = dock;
        list.back()->index = int(list.size()) - 1;
    }
    triggerLayout();
}

void VMainWindow::addToolBar(VToolBar* toolBar, const VString& label, ToolBarDock dock, bool newLine)
{
    if (!toolBar)
        return;
    toolBar->setLabel(label);
    addToolBar(toolBar, dock, newLine);
}

// Without a neighbour to go by, the tool bar lands at the end of the dock, unless it returns from
// hiding to a restore point.
void VMainWindow::moveToolBar(VToolBar* toolBar, ToolBarDock dock) { moveToolBar(toolBar, dock, nullptr, Before); }

void VMainWindow::moveToolBar(VToolBar* toolBar, ToolBarDock dock, bool newLine, int index, int extraOffset)
{
    if (VMainWindowToolBarEntry* entry = findEntry(toolBar)) {
        // Stored ahead of the move, which carries the same entry along. A false newLine does not
        // clear a line start that is already set; that is left to adjustLineStarts().
        entry->extraOffset = extraOffset;
        if (newLine)
            entry->newLine = true;
    }
    const VToolBarEntryList* list = d->list(dock);
    // The index counts in the list as it stands before the tool bar is taken out. One out of
    // range, such as -1 or the list's size, appends.
    if (list && index >= 0 && size_t(index) < list->size()) {
        // Index 2 without a new line becomes "after the tool bar at 1", which joins that line;
        // with a new line it becomes "before the tool bar at 2", which keeps the line start. If
        // the neighbour picked is the tool bar itself, it stays where it is.
        if (!newLine && index > 0)
            moveToolBar(toolBar, dock, (*list)[size_t(index) - 1]->toolBar, After);
        else
            moveToolBar(toolBar, dock, (*list)[size_t(index)]->toolBar, Before);
        return;
    }
    moveToolBar(toolBar, dock, nullptr, Before);
}

namespace {

// Where a tool bar's line lies across its dock, as currently laid out.
int lineCoordinate(const VToolBar* toolBar, int dock)
{
    return dock == VMainWindow::Left || dock == VMainWindow::Right ? toolBar->x() : toolBar->y();
}

// The insertion index next to \a relative in \a list, or -1 when \a relative is not there.
int insertionIndex(const VToolBarEntryList& list, int dock, const VToolBar* relative, int position)
{
    const int at = indexOfToolBar(list, relative);
    if (at < 0)
        return -1;
    const int line = lineCoordinate(relative, dock);
    switch (position) {
    case VMainWindow::Above:
        // Walks back to the end of the previous line, judged by positions on screen and not by
        // newLine. With y values 0, 0, 30, 30 and relative at index 3, the entry at 1 is the first
        // above 30, so the result is 2.
        for (int i = at; i >= 0; --i) {
            if (lineCoordinate(list[size_t(i)]->toolBar, dock) < line)
                return i + 1;
        }
        return 0;
    case VMainWindow::Below:
        // The mirror of Above: with the same y values and relative at index 0, the first entry
        // beyond its line is at 2, which is the result.
        for (size_t i = size_t(at); i < list.size(); ++i) {
            if (lineCoordinate(list[i]->toolBar, dock) > line)
                return int(i);
        }
        return int(list.size());
    case VMainWindow::After:
        return at + 1;
    // Before takes the place of relative and pushes it back by one.
    default:
        return at;
    }
}

// Corrects the line flags around an entry just put in at the given index. The next entry is looked
// at as well, because the newcomer may now stand where a line begins.
void adjustLineStarts(VToolBarEntryList& list, int at, int position)
{
    VMainWindowToolBarEntry* inserted = list[size_t(at)].get();
    VMainWindowToolBarEntry* next = size_t(at) + 1 < list.size() ? list[size_t(at) + 1].get() : nullptr;
    switch (position) {
    case VMainWindow::Before:
        // Put in before the first tool bar of a line, the newcomer becomes the first. Otherwise it
        // would end up on the line above.
        if (next && next->newLine) {
            next->newLine = false;
            inserted->newLine = true;
        }
        break;
    case VMainWindow::After:
        inserted->newLine = false;
        break;
    case VMainWindow::Below:
    case VMainWindow::Above:
        // The newcomer gets a line to itself: it starts one, and what follows must start another.
        inserted->newLine = true;
        if (next)
            next->newLine = true;
        break;
    default:
        break;
    }
}

// Puts an entry back next to the entry that kept it as a restore point; false when none did.
bool insertAtRestorePoint(VToolBarEntryList& list, std::unique_ptr<VMainWindowToolBarEntry>& entry)
{
    for (size_t i = 0; i < list.size(); ++i) {
        VMainWindowToolBarEntry* other = list[i].get();
        // Only the list of the target dock is searched, so a tool bar brought back to a different
        // dock finds no restore point there.
        if (other->hiddenBefore == entry.get()) {
            // Undoes what takeEntry() did with the line start. If B began a line before C, hiding
            // B set newLine of C; now B has it again and C follows on the same line.
            entry->newLine = entry->newLine || other->newLine;
            other->newLine = false;
            other->hiddenBefore = nullptr;
            list.insert(list.begin() + long(i), std::move(entry));
            return true;
        }
        if (other->hiddenAfter == entry.get()) {
            // Here the entry returns to the end of its neighbour's line, so a line start requested
            // for it meanwhile passes to the neighbour.
            other->newLine = other->newLine || entry->newLine;
            entry->newLine = false;
            other->hiddenAfter = nullptr;
            list.insert(list.begin() + long(i) + 1, std::move(entry));
            return true;
        }
    }
    // The entry still belongs to the caller, who has to place it in another way.
    return false;
}

} // namespace

// The other overloads end here. The entry is taken out, its flags and restore points are adjusted,
// and it goes into the target list at its restore point, next to relative, or at the end, in that
// order of preference.
void VMainWindow::moveToolBar(VToolBar* toolBar, ToolBarDock dock, VToolBar* relative, ToolBarPosition position)
{
    if (!toolBar)
        return;
    // Checked before the entry is taken out, since afterwards relative could not be found in the
    // list.
    if (relative == toolBar || position == KeepPlace) {
        triggerLayout();
        toolBarPositionChanged(toolBar);
        return;
    }
    // Once removed from another window the tool bar has no entry here either, and is added below
    // like a new one.
    if (VMainWindow* owner = toolBar->mainWindow(); owner && owner != this)
        owner->removeToolBar(toolBar);

    int from = -1;
    // Neighbours keep a restore point only for a tool bar that goes into hiding, not for one that
    // changes docks.
    std::unique_ptr<VMainWindowToolBarEntry> entry = takeEntry(toolBar, dock == Hidden, &from);
    if (!isValidDock(dock)) {
        // An unknown dock leaves the tool bar unmanaged.
        if (entry) {
            // The entry is destroyed on return, so no neighbour may go on naming it.
            forgetEntry(entry.get());
            toolBar->m_mainWindow = nullptr;
            toolBar->removeEventFilter(this);
        }
        return;
    }
    if (!entry) {
        addToolBar(toolBar, dock, false);
        if (dock != Hidden) {
            if (VMainWindowToolBarEntry* added = findEntry(toolBar)) {
                added->index = 0;
                added->dock = dock;
            }
        }
    } else {
        setDockEnabled(dock, true);
        setEntryDockEnabled(entry.get(), dock, true);
        prepareForDock(toolBar, dock);
        const bool fromHidden = from == Hidden;
        // Restore points this entry held for others describe places in the list it has just left,
        // and mean nothing in the new one.
        if (!fromHidden) {
            entry->hiddenBefore = nullptr;
            entry->hiddenAfter = nullptr;
        }
        VToolBarEntryList& list = d->docks[size_t(dock)];
        if (!fromHidden || !insertAtRestorePoint(list, entry)) {
            // Kept because entry is empty once the list has taken it over.
            VMainWindowToolBarEntry* placed = entry.get();
            // Worked out after the removal, so the index fits the shortened list. Moving A after C
            // in A, B, C searches B, C, finds C at 1 and gives 2, which results in B, C, A.
            const int at = relative ? insertionIndex(list, dock, relative, position) : -1;
            if (at < 0) {
                list.push_back(std::move(entry));
            } else {
                list.insert(list.begin() + std::min<long>(at, long(list.size())), std::move(entry));
                // A tool bar back from hiding keeps its own line start, and its new neighbours
                // keep theirs.
                if (!fromHidden)
                    adjustLineStarts(list, indexOf(list, placed), position);
            }
            if (dock != Hidden) {
                placed->dock = dock;
                placed->index = indexOf(list, placed);
            }
        }
    }
    // Laying out can run handlers that delete the window, after which neither update() nor the
    // signal may be reached.
    const VLifeGuard guard(this);
    triggerLayout();
    if (!guard)
        return;
    update();
    toolBarPositionChanged(toolBar);
}

void VMainWindow::removeToolBar(VToolBar* toolBar) { removeEntry(toolBar); }

// Serves removeToolBar() and childRemoved(). It takes a plain VObject because in the second case
// the tool bar may be half destroyed. An object without an entry changes nothing here.
void VMainWindow::removeEntry(const VObject* toolBar)
{
    std::unique_ptr<VMainWindowToolBarEntry> entry = takeEntry(toolBar, false, nullptr);
    if (!entry)
        return;
    forgetEntry(entry.get());
    VToolBar* alive = entry->alive;
    // A dying tool bar is only forgotten.
    if (alive) {
        alive->m_mainWindow = nullptr;
        alive->removeEventFilter(this);
    }
    // A tool bar that leaves in the middle of a drag sends no release: the band and the frozen central widget
    // would stay until the next drag.
    const bool wasMoving = d->moving && (!d->movingToolBar || d->movingToolBar.get() == alive);
    entry.reset();
    const VLifeGuard guard(this);
    if (wasMoving) {
        // alive is null when the dragged tool bar is being destroyed; the move has to end all the
        // same.
        endMove(alive);
        if (!guard)
            return;
    }
    triggerLayout();
}

// Hidden tool bars are included, so one that returns later comes back lined up too.
void VMainWindow::lineUpToolBars(bool keepNewLines)
{
    if (!d->movable)
        return;
    for (VToolBarEntryList& list : d->docks) {
        for (const std::unique_ptr<VMainWindowToolBarEntry>& entry : list) {
            entry->extraOffset = -1;
            if (!keepNewLines)
                entry->newLine = false;
        }
    }
    triggerLayout();
}

void VMainWindow::restoreToolBar(VMainWindowToolBarEntry* entry)
{
    VToolBar* toolBar = entry->toolBar;
    // Handlers run by show() may delete the tool bar, and its entry would go with it.
    const VLifeGuard guard(toolBar);
    toolBar->show();
    if (!guard)
        return;
    // Read after show(): showing relays the window out but keeps the entry.
    moveToolBar(toolBar, ToolBarDock(entry->dock), entry->newLine, entry->index, entry->extraOffset);
}

// ---- Flags ----

bool VMainWindow::rightJustification() const { return d->rightJustification; }

void VMainWindow::setRightJustification(bool enable)
{
    if (d->rightJustification == enable)
        return;
    d->rightJustification = enable;
    triggerLayout();
}

bool VMainWindow::usesBigPixmaps() const { return d->bigPixmaps; }

void VMainWindow::setUsesBigPixmaps(bool enable)
{
    if (d->bigPixmaps == enable)
        return;
    d->bigPixmaps = enable;
    pixmapSizeChanged(enable);
}

bool VMainWindow::usesTextLabel() const { return d->textLabels; }

void VMainWindow::setUsesTextLabel(bool enable)
{
    if (d->textLabels == enable)
        return;
    d->textLabels = enable;
    usesTextLabelChanged(enable);
}

bool VMainWindow::toolBarsMovable() const { return d->movable; }

// Setting the same value again is not skipped, unlike with the flags above: it repaints and lays
// out once more.
void VMainWindow::setToolBarsMovable(bool enable)
{
    d->movable = enable;
    // The handles come and go with the flag.
    if (VObjectList* bars = queryList("VToolBar")) {
        for (VObjectListIt it(*bars); it.current(); ++it)
            static_cast<VToolBar*>(it.current())->update();
        // The caller owns the list that queryList() returns.
        delete bars;
    }
    triggerLayout();
}

bool VMainWindow::opaqueMoving() const { return d->opaque; }

void VMainWindow::setOpaqueMoving(bool enable) { d->opaque = enable; }

bool VMainWindow::isDockMenuEnabled() const { return d->dockMenu; }

void VMainWindow::setDockMenuEnabled(bool enable) { d->dockMenu = enable; }

void VMainWindow::whatsThis() { VWhatsThis::enterWhatsThisMode(); }

// ---- Layout requests ----

void VMainWindow::triggerLayout(bool deleteLayout)
{
    if (deleteLayout) {
        // The tool layouts are children of the top-level layout and go with it.
        delete d->topLayout;
        // Cleared because ensureLayout() and the other branch test these pointers to see whether a
        // layout exists. A hidden window stays without one until it is needed.
        d->topLayout = nullptr;
        d->left = d->right = d->top = d->bottom = nullptr;
        if (isVisible())
            setUpLayout();
    } else {
        if (d->hideDock)
            refreshHideDock();
        if (d->left)
            d->left->activate();
        if (d->right)
            d->right->activate();
    }
    // Posted, not sent, so the hint is handled later, when the caller has finished its changes.
    VApplication::postEvent(this, new VEvent(VEvent::LayoutHint));
}

// The size hints follow topLayout without testing it, so they must call this first.
void VMainWindow::ensureLayout() const
{
    if (!d->topLayout)
        const_cast<VMainWindow*>(this)->setUpLayout();
}

void VMainWindow::show()
{
    // triggerLayout(true) builds nothing while the window is hidden, so the layout may be missing
    // at this point.
    ensureLayout();
    VWidget::show();
}

VSize VMainWindow::sizeHint() const
{
    ensureLayout();
    return d->topLayout->totalSizeHint();
}

VSize VMainWindow::minimumSizeHint() const
{
    ensureLayout();
    return d->topLayout->totalMinimumSize();
}

void VMainWindow::resizeEvent(VResizeEvent*) {}

// ---- Events ----

bool VMainWindow::event(VEvent* e) { return VWidget::event(e); }

void VMainWindow::childRemoved(VObject* child)
{
    // Addresses only: the child may be half destroyed. A guard is already clear for a child that is being
    // destroyed; one that only left is still named.
    if (child == static_cast<VObject*>(d->toolTipGroup.get()))
        d->toolTipGroup = nullptr;
    // Children that are not widgets take no part in the layout.
    if (!child->isWidgetType())
        return;
    if (child == static_cast<VObject*>(d->centralWidget.get())) {
        // A dying child does not get here, as its guard is already clear, so the widget is whole
        // and can be released from the filter.
        child->removeEventFilter(this);
        d->centralWidget = nullptr;
    } else if (child == static_cast<VObject*>(d->statusBar.get())) {
        d->statusBar = nullptr;
    } else if (child == static_cast<VObject*>(d->menuBar.get())) {
        d->menuBar = nullptr;
    } else if (child == d->hideDock) {
        // Keeps triggerLayout() and the destructor from reaching the hidden dock after it has
        // left.
        d->hideDock = nullptr;
    } else {
        // Whatever is left may be a tool bar; for other widgets no entry is found and nothing is
        // removed.
        removeEntry(child);
    }
    triggerLayout();
}

bool VMainWindow::eventFilter(VObject* watched, VEvent* e)
{
    switch (e->type()) {
    case VEvent::ChildRemoved:
        // Seen here, as the window's own filter, also for a child that went before it was announced.
        if (watched == this)
            childRemoved(static_cast<VChildEvent*>(e)->child());
        break;
    case VEvent::MouseButtonPress:
    case VEvent::MouseButtonRelease:
    case VEvent::MouseMove: {
        VMouseEvent* me = static_cast<VMouseEvent*>(e);
        // During a drag the right button does not open the menu, and the press goes on to the
        // checks below.
        if (watched == this && e->type() == VEvent::MouseButtonPress && me->button() == RightButton && d->dockMenu &&
            !d->moving) {
            showDockMenu(me->globalPos());
            return true;
        }
        // A move event names no button of its own; the ones held down are in state(), so both are
        // asked.
        if (watched->inherits("VToolBar") && d->movable &&
            (me->button() == LeftButton || (me->state() & LeftButton) ||
             (me->button() == RightButton && d->dockMenu))) {
            handleToolBarMouse(static_cast<VToolBar*>(static_cast<VWidget*>(watched)), me);
            // Ends the event here, so the tool bar does not see the mouse events that drag it.
            return true;
        }
        break;
    }
    case VEvent::LayoutHint:
        // A filter runs before the tool bar has handled the hint itself, so the arrows are updated
        // by a deferred call and not right away.
        if (watched->inherits("VToolBar") && isVisible() && static_cast<VWidget*>(watched)->isVisible())
            velto_defer_call(watched, SLOT(updateArrowStuff()));
        break;
    default:
        break;
    }
    return VWidget::eventFilter(watched, e);
}

// clang-format off
V_META_OBJECT(VMainWindow,
    V_PROPERTY(bool, rightJustification, rightJustification, setRightJustification),
    V_PROPERTY(bool, usesBigPixmaps, usesBigPixmaps, setUsesBigPixmaps),
    V_PROPERTY(bool, usesTextLabel, usesTextLabel, setUsesTextLabel),
    V_PROPERTY(bool, toolBarsMovable, toolBarsMovable, setToolBarsMovable),
    V_PROPERTY(bool, opaqueMoving, opaqueMoving, setOpaqueMoving),
    V_SLOT(setRightJustification, (bool)),
    V_SLOT(setUsesBigPixmaps, (bool)),
    V_SLOT(setUsesTextLabel, (bool)),
    V_SLOT(setToolBarsMovable, (bool)),
    V_SLOT(setOpaqueMoving, (bool)),
    V_SLOT(setDockMenuEnabled, (bool)),
    V_SLOT(whatsThis, ()),
    V_SLOT(setUpLayout, ()),
    V_SIGNAL(pixmapSizeChanged, (bool)),
    V_SIGNAL(usesTextLabelChanged, (bool)),
    V_SIGNAL(startMovingToolBar, (VToolBar*)),
    V_SIGNAL(endMovingToolBar, (VToolBar*)),
    V_SIGNAL(toolBarPositionChanged, (VToolBar*)))
// clang-format on
