/*
 * Gives layouts their shared behaviour: the tie to the main widget, margins, menu bar height and
 * size limits. A layout set on a widget filters that widget's events; nested layouts hang below it
 * as child objects and as items. Changes such as a new margin post a LayoutHint event to the main
 * widget, which comes back through eventFilter to widgetEvent and there calls activate. That drops
 * the cached sizes of the tree, calls setGeometry with the area inside margin and menu bar, and
 * then sets the widget's size limits. Resizes after the first activation just place the items
 * again.
 */
#include <vapplication.h>
#include <vevent.h>
#include <vlayout.h>
#include <vwidget.h>

#include "../vkernel_p.h"
#include "vlayout_p.h"

#include <algorithm>

using namespace velto_layout;

namespace {

// The source name that the layouts' consistency checks report.
constexpr const char* CheckSource = "kernel/vabstractlayout";

// Forgets the cached sizes of \a item and of everything below it.
void invalidateTree(VLayoutItem* item)
{
    item->invalidate();
    VLayoutIterator it = item->iterator();
    for (VLayoutItem* child = it.current(); child; child = it.next())
        invalidateTree(child);
}

// Deletes every item below \a item that stands for \a widget, invalidating each layout on the way. True when one
// was found.
bool removeWidgetItems(VLayoutItem* item, const VObject* widget)
{
    bool found = false;
    VLayoutIterator it = item->iterator();
    VLayoutItem* child = it.current();
    while (child) {
        if (child->widget() && static_cast<const VObject*>(child->widget()) == widget) {
            delete it.takeCurrent();
            found = true;
            // takeCurrent has left the iterator on the following item, so next() here would skip
            // one.
            child = it.current();
            continue;
        }
        // The recursion stands before the || so that it runs even after something was found.
        found = removeWidgetItems(child, widget) || found;
        child = it.next();
    }
    if (found)
        item->invalidate();
    return found;
}

// Takes \a target out of the items directly inside \a layout, without deleting it. True when it was there.
bool takeItem(VLayout* layout, const VLayoutItem* target)
{
    VLayoutIterator it = layout->iterator();
    for (VLayoutItem* item = it.current(); item; item = it.next()) {
        if (item == target) {
            it.takeCurrent();
            return true;
        }
    }
    return false;
}

} // namespace

// ---- Construction ----

VLayout::VLayout(VWidget* parent, int margin, int spacing, const char* name) : VObject(parent, name)
{
    if (parent)
        installOn(parent);
    m_margin = margin;
    m_spacing = spacing < 0 ? margin : spacing;
    // The layout watches itself as well, to hear when a nested layout is removed from it.
    installEventFilter(this);
}

VLayout::VLayout(VLayout* parentLayout, int spacing, const char* name) : VObject(parentLayout, name)
{
    m_spacing = spacing < 0 && parentLayout ? parentLayout->m_spacing : spacing;
    if (parentLayout)
        parentLayout->addItem(this);
    installEventFilter(this);
}

VLayout::VLayout(int spacing, const char* name) : VObject(nullptr, name), m_spacing(spacing)
{
    installEventFilter(this);
}

void VLayout::installOn(VWidget* widget)
{
    // The widget keeps its first layout; this one is detached from it and stays without
    // TopLevelFlag, so activate does no more than invalidate it.
    if (widget->layout()) {
        vWarning("VLayout \"%s\" added to %s \"%s\", which already had a layout.", name(), widget->className(),
                 widget->name());
        widget->removeChild(this);
        return;
    }
    m_flags |= TopLevelFlag;
    if (widget->isTopLevel())
        m_flags |= MinimumModeFlag;
    widget->installEventFilter(this);
    widget->m_layout = this;
}

VLayout::~VLayout()
{
    takeOutOfParent();
    if (isTopLevel() && parent() && parent()->isWidgetType()) {
        VWidget* widget = static_cast<VWidget*>(parent());
        if (widget->m_layout == this)
            widget->m_layout = nullptr;
    }
}

// A nested layout that dies takes its item out of its parent layout at once: by the time the parent hears of the
// removed child, this object is a plain VObject and no longer recognisable as a layout.
void VLayout::takeOutOfParent()
{
    VObject* p = parent();
    if (isTopLevel() || !p || !p->inherits("VLayout"))
        return;
    VLayout* parentLayout = static_cast<VLayout*>(p);
    // A parent that empties its lists before deleting its items, as the grid does, has nothing to
    // find, so it is neither invalidated nor asked for a relayout while it dies.
    if (!takeItem(parentLayout, this))
        return;
    parentLayout->invalidate();
    parentLayout->requestRelayout();
}

// ---- Settings ----

void VLayout::setMargin(int margin)
{
    m_margin = margin;
    invalidate();
    requestRelayout();
}

void VLayout::setSpacing(int spacing)
{
    m_spacing = spacing;
    invalidate();
    requestRelayout();
}

// A bar to give means that a bar was made, and with it the entry.
void VLayout::setMenuBar(VMenuBar* menuBar) { m_menuBar = menuBar ? velto_upward.menuBarWidget(menuBar) : nullptr; }

void VLayout::setAutoAdd(bool on)
{
    if (on)
        m_flags |= AutoAddFlag;
    else
        m_flags &= ~uint(AutoAddFlag);
}

void VLayout::setSupportsMargin(bool supports)
{
    if (supports)
        m_flags |= SupportsMarginFlag;
    else
        m_flags &= ~uint(SupportsMarginFlag);
}

void VLayout::setResizeMode(ResizeMode mode)
{
    if (mode == resizeMode())
        return;
    switch (mode) {
    case FreeResize:
        m_flags &= ~uint(MinimumModeFlag | FixedModeFlag);
        break;
    case Minimum:
        m_flags |= MinimumModeFlag;
        m_flags &= ~uint(FixedModeFlag);
        break;
    case Fixed:
        // MinimumModeFlag may stay set beside FixedModeFlag, because resizeMode() tests Fixed
        // first.
        m_flags |= FixedModeFlag;
        break;
    }
    activate();
}

VLayout::ResizeMode VLayout::resizeMode() const
{
    if (m_flags & FixedModeFlag)
        return Fixed;
    if (m_flags & MinimumModeFlag)
        return Minimum;
    return FreeResize;
}

// Makes layout a child object and gives it a spacing if it has none; entering it in the item list
// is not done here. A layout that already has a parent is refused.
bool VLayout::addChildLayout(VLayout* layout)
{
    if (layout->parent()) {
        vWarning("VLayout::addChildLayout(), layout already has a parent.");
        return false;
    }
    insertChild(layout);
    if (layout->m_spacing < 0)
        layout->m_spacing = m_spacing;
    return true;
}

// ---- The main widget ----

VWidget* VLayout::mainWidget()
{
    // Climbs from nested layouts to the top-level one, whose parent is the widget. A chain that
    // ends without a parent gives null quietly, while a parent of the wrong kind reports a failed
    // check first.
    VLayout* layout = this;
    while (!layout->isTopLevel()) {
        VObject* p = layout->parent();
        if (!p)
            return nullptr;
        if (!p->inherits("VLayout")) {
            velto_assert_failed("parent()->inherits( \"VLayout\" )", CheckSource, __LINE__);
            return nullptr;
        }
        layout = static_cast<VLayout*>(p);
    }
    VObject* p = layout->parent();
    if (!(p && p->isWidgetType())) {
        velto_assert_failed("parent() && parent()->isWidgetType()", CheckSource, __LINE__);
        return nullptr;
    }
    return static_cast<VWidget*>(p);
}

void VLayout::requestRelayout()
{
    // Posted, not sent: the layout is redone later from the event loop, so the caller can make
    // further changes first.
    if (VWidget* widget = mainWidget())
        VApplication::postEvent(widget, new VEvent(VEvent::LayoutHint));
}

// ---- Activation ----

int VLayout::menuBarHeight(int width, bool countHidden) const
{
    if (!m_menuBar)
        return 0;
    if (!countHidden && m_menuBar->testWState(VWidget::StateExplicitlyHidden))
        return 0;
    return m_menuBar->heightForWidth(width);
}

// A margin of 11 gives 22, for both sides. Layouts that apply the margin themselves already count
// it in their size answers, so 0 avoids adding it twice.
int VLayout::border() const { return isTopLevel() && !supportsMargin() ? 2 * m_margin : 0; }

// Gives the items the main widget's area of \a size, below the menu bar and inside the margin (which box and grid
// layouts apply themselves).
void VLayout::layoutWidget(const VSize& size, bool countHiddenMenuBar)
{
    const int barHeight = menuBarHeight(size.width(), countHiddenMenuBar);
    const int m = supportsMargin() ? 0 : m_margin;
    // The lower right corner is inclusive: a width of 200 with a margin of 10 gives left 10 and
    // right 189, thus 180 pixels.
    setGeometry(VRect(VPoint(m, barHeight + m), VPoint(size.width() - m - 1, size.height() - m - 1)));
}

bool VLayout::activate()
{
    invalidateTree(this);
    // Nested layouts are just invalidated here; placing them is up to the top-level one.
    if (!isTopLevel())
        return false;
    VWidget* widget = mainWidget();
    if (!widget) {
        vWarning("VLayout::activate(): %s \"%s\" does not have a main widget.", "VObject", name());
        return false;
    }
    // Set before placing: resize events caused below then take the layoutWidget branch in
    // widgetEvent instead of calling activate again.
    m_flags |= ActivatedFlag;
    // Placing the widgets sends them move and resize events, whose handlers may delete this layout or its widget.
    const VLifeGuard guard(this);
    const VLifeGuard widgetGuard(widget);
    layoutWidget(widget->size(), true);
    // Once either is gone, neither resizeMode() nor the widget may be touched; the answer is still
    // true, as the activation took place.
    if (!guard || !widgetGuard)
        return true;
    switch (resizeMode()) {
    case Fixed:
        widget->setFixedSize(totalSizeHint());
        break;
    case Minimum:
        widget->setMinimumSize(totalMinimumSize());
        break;
    case FreeResize:
        break;
    }
    if (widgetGuard)
        widget->updateGeometry();
    return true;
}

// ---- Sizes of the whole main widget ----

// The main widget's size questions come before its first show: let the style polish it first, as show() would.
void VLayout::polishMainWidget() const
{
    if (!isTopLevel())
        return;
    VWidget* widget = static_cast<VWidget*>(parent());
    if (!widget->testWState(VWidget::StatePolished))
        widget->polish();
}

VSize VLayout::totalSizeHint() const
{
    polishMainWidget();
    const int b = border();
    const VSize hint = sizeHint();
    return VSize(hint.width() + b, hint.height() + b + menuBarHeight(hint.width(), true));
}

VSize VLayout::totalMinimumSize() const
{
    polishMainWidget();
    const int b = border();
    const VSize minimum = minimumSize();
    return VSize(minimum.width() + b, minimum.height() + b + menuBarHeight(minimum.width(), true));
}

int VLayout::totalHeightForWidth(int w) const
{
    polishMainWidget();
    const int b = border();
    // The items get the width inside the border, the menu bar the full one: with a border of 22, w
    // = 300 asks the items for 278 and the bar for 300.
    return heightForWidth(w - b) + b + menuBarHeight(w, true);
}

VRect VLayout::alignmentRect(const VRect& r) const
{
    VSize s = sizeHint();
    const int a = alignment();
    const int directions = expanding();
    if ((directions & VSizePolicy::Horizontally) || !(a & HorizontalAlignment))
        s.setWidth(r.width());
    // With a hint of 80 by 60 and a height of 40 for width 80, a layout that is aligned and does
    // not expand gets 40: the height for the width can lower the hint but not raise it. The width
    // must be settled first.
    if ((directions & VSizePolicy::Vertically) || !(a & VerticalAlignment))
        s.setHeight(r.height());
    else if (hasHeightForWidth())
        s.setHeight(std::min(s.height(), heightForWidth(s.width())));
    const int x = alignedStart(r.left(), r.width(), s.width(), a, AlignRight, AlignLeft);
    const int y = alignedStart(r.top(), r.height(), s.height(), a, AlignBottom, AlignTop);
    return VRect(x, y, s.width(), s.height());
}

// ---- The item part ----

VSize VLayout::minimumSize() const { return VSize(0, 0); }

VSize VLayout::maximumSize() const { return VSize(VSize::NoLimit, VSize::NoLimit); }

int VLayout::expanding() const { return VSizePolicy::BothDirections; }

void VLayout::setGeometry(const VRect& r) { m_rect = r; }

VRect VLayout::geometry() const { return m_rect; }

bool VLayout::isEmpty() const { return false; }

// An empty rectangle makes a subclass that compares with geometry() place its items again.
void VLayout::invalidate() { m_rect = VRect(); }

VLayout* VLayout::layout() { return this; }

// ---- Following the main widget ----

bool VLayout::eventFilter(VObject* watched, VEvent* event)
{
    if (watched == this) {
        if (event->type() == VEvent::ChildRemoved) {
            VObject* child = static_cast<VChildEvent*>(event)->child();
            // Handles a layout that is removed while still alive; a dying one has taken itself out
            // in its destructor.
            if (child->inherits("VLayout") && takeItem(this, static_cast<VLayout*>(child)))
                invalidate();
        }
    } else if (watched->isWidgetType()) {
        widgetEvent(static_cast<VWidget*>(watched), event);
    }
    return false;
}

void VLayout::widgetEvent(VWidget* widget, VEvent* event)
{
    switch (event->type()) {
    case VEvent::Resize:
        // The first resize goes through activate, which also sets the size limits; later ones use
        // the size from the event and leave out an explicitly hidden menu bar.
        if (m_flags & ActivatedFlag)
            layoutWidget(static_cast<VResizeEvent*>(event)->size(), false);
        else
            activate();
        break;
    case VEvent::ChildInserted: {
        VObject* child = static_cast<VChildEvent*>(event)->child();
        if (!isTopLevel() || !autoAdd() || !child->isWidgetType())
            break;
        VWidget* childWidget = static_cast<VWidget*>(child);
        if (childWidget->isTopLevel())
            break;
        // A menu bar gets its own strip above the items, so it is kept out of the item list,
        // unless it sits in a tool bar.
        if (childWidget->inherits("VMenuBar") && !(child->parent() && child->parent()->inherits("VToolBar")))
            m_menuBar = childWidget;
        else
            addItem(new VWidgetItem(childWidget));
        VApplication::postEvent(widget, new VEvent(VEvent::LayoutHint));
        break;
    }
    case VEvent::ChildRemoved: {
        // The child may be half destroyed: only its address is compared.
        const VObject* child = static_cast<VChildEvent*>(event)->child();
        // The pointer must be cleared here, or menuBarHeight would go on asking a widget that may
        // be gone.
        if (child == m_menuBar)
            m_menuBar = nullptr;
        if (removeWidgetItems(this, child))
            VApplication::postEvent(widget, new VEvent(VEvent::LayoutHint));
        break;
    }
    case VEvent::LayoutHint:
        activate();
        break;
    default:
        break;
    }
}

// clang-format off
V_META_OBJECT(VLayout,
    V_ENUM(ResizeMode, FreeResize, Minimum, Fixed),
    V_PROPERTY(int, margin, margin, setMargin),
    V_PROPERTY(int, spacing, spacing, setSpacing),
    V_PROPERTY(ResizeMode, resizeMode, resizeMode, setResizeMode))
// clang-format on

bool velto_layout::checkWidget(VLayout* layout, VWidget* widget)
{
    if (!widget) {
        vWarning("cannot add null widget to %s/%s", layout->className(), layout->name());
        return false;
    }
    VWidget* main = layout->mainWidget();
    VWidget* parent = widget->parentWidget();
    // Nothing but a null widget is refused. A widget with another parent gets a warning and is
    // still accepted, and without a main widget there is nothing to compare with.
    if (!main || parent == main)
        return true;
    if (parent)
        vWarning("Warning: adding %s/%s (child of %s/%s) to layout for %s/%s", widget->className(), widget->name(),
                 parent->className(), parent->name(), main->className(), main->name());
    else
        vWarning("Warning: adding %s/%s (top-level widget) to layout for %s/%s", widget->className(), widget->name(),
                 main->className(), main->name());
    return true;
}
