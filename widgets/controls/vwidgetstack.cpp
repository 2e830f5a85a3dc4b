/*
 * Shows one child page at a time and hides the others. raiseWidget() records the top page, moves
 * the keyboard focus, announces the page with aboutToShow() and then shows it; while the stack is
 * hidden it only records, and show() does the rest. An invisible background child holds the
 * contents geometry that the top page copies. Registrations map ids to pages, and childEvent()
 * drops those of a child that leaves, so no dead page stays listed.
 */
#include <vbutton.h>
#include <vbuttongroup.h>
#include <vevent.h>
#include <vguardedptr.h>
#include <vwidgetstack.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace VWidgetStackPrivate {

/// Covers the contents area under the raised page; paints nothing.
class Invisible : public VWidget {
public:
    explicit Invisible(VWidgetStack* parent) : VWidget(parent) { setBackgroundMode(NoBackground); }
    const char* className() const override { return "VWidgetStackPrivate::Invisible"; }
};

} // namespace VWidgetStackPrivate

namespace {

constexpr int EmptyHintWidth = 100;
constexpr int EmptyHintHeight = 50;

// Works on each dimension by itself: (80, 20) and (30, 60) give (80, 60), which fits both.
VSize largest(const VSize& a, const VSize& b)
{
    return VSize(std::max(a.width(), b.width()), std::max(a.height(), b.height()));
}

// A widget counts as being inside itself.
bool isInside(const VWidget* w, const VWidget* ancestor)
{
    for (; w; w = w->parentWidget()) {
        if (w == ancestor)
            return true;
    }
    return false;
}

// A button that is on in an exclusive group: the page's natural focus.
const VButtonGroup* exclusiveGroupOfOnButton(const VWidget* w)
{
    if (!w->inherits("VButton"))
        return nullptr;
    const auto* button = static_cast<const VButton*>(w);
    const VButtonGroup* group = button->group();
    return button->isOn() && group && group->isExclusive() ? group : nullptr;
}

const VButtonGroup* groupOf(const VWidget* w)
{
    return w->inherits("VButton") ? static_cast<const VButton*>(w)->group() : nullptr;
}

} // namespace

struct VWidgetStack::Private {
    /// The registrations in the order they were made; a later one under the same id shadows an earlier one.
    std::vector<std::pair<int, VWidget*>> pages;
    /// Each page's last focus widget, guarded: the page's children may go while it is hidden.
    std::map<const VWidget*, VGuardedPtr<VWidget>> focus;

    VWidget* page(int id) const
    {
        // Searches from the back, so the latest registration wins: after adding A and then B under
        // id 1, the result is B.
        const auto it = std::find_if(pages.rbegin(), pages.rend(), [&](const auto& p) { return p.first == id; });
        return it == pages.rend() ? nullptr : it->second;
    }
};

VWidgetStack::VWidgetStack(VWidget* parent, const char* name)
    : VFrame(parent, name)
    , d(std::make_unique<Private>())
    , m_background(new VWidgetStackPrivate::Invisible(this))
{}

// The pages are children and die with the widget.
VWidgetStack::~VWidgetStack() = default;

void VWidgetStack::addWidget(VWidget* widget, int id)
{
    // The background is a child too, but as a page it would be hidden and raised like the others.
    if (!widget || widget == m_background)
        return;
    d->pages.emplace_back(id, widget);
    // Read before hide() and reparent(), while the widget still belongs to its old window and may
    // hold the focus there.
    VWidget* focus = widget->topLevelWidget()->focusWidget();
    if (focus && isInside(focus, widget))
        d->focus[widget] = VGuardedPtr<VWidget>(focus);
    widget->hide();
    const VRect r = contentsRect();
    // Pages created as children of the stack skip the reparenting.
    if (widget->parentWidget() != this)
        widget->reparent(this, 0, r.topLeft(), false);
    widget->setGeometry(r);
}

// \a widget may be half destroyed: only its address is compared.
void VWidgetStack::removeWidget(VWidget* widget)
{
    if (!widget)
        return;
    auto& pages = d->pages;
    // The same page may be registered under several ids; all its entries go. A second call for the
    // same widget finds nothing and does no harm.
    pages.erase(std::remove_if(pages.begin(), pages.end(), [&](const auto& p) { return p.second == widget; }),
                pages.end());
    d->focus.erase(widget);
    if (m_topPage == widget)
        m_topPage = nullptr;
    if (pages.empty())
        m_background->hide();
}

// Gives the id of the latest registration, or -1 for a widget that was not added.
int VWidgetStack::id(VWidget* widget) const
{
    const auto& pages = d->pages;
    const auto it = std::find_if(pages.rbegin(), pages.rend(), [&](const auto& p) { return p.second == widget; });
    return it == pages.rend() ? -1 : it->first;
}

void VWidgetStack::raiseWidget(int id)
{
    // This is the value id() gives for an unknown widget, so its result can be passed on
    // unchecked.
    if (id == -1)
        return;
    if (VWidget* page = d->page(id))
        raiseWidget(page);
}

// Accepts any child of the stack, even one without an id. The order matters: focus is taken from
// the old page before it is hidden, and the new page is shown last, after the signals.
void VWidgetStack::raiseWidget(VWidget* widget)
{
    if (!widget || widget == m_background || widget->parentWidget() != this)
        return;
    // Set even while the stack is hidden, since show() uses it to choose the page.
    m_topPage = widget;
    if (!isVisible())
        return;
    if (!m_background->isVisible()) {
        m_background->setGeometry(contentsRect());
        m_background->lower();
        m_background->show();
    }

    VWidget* newFocus = nullptr;
    VWidget* focus = topLevelWidget()->focusWidget();
    // Climbs from the focus widget to the stack's own child that contains it. If the focus is
    // elsewhere in the window, this ends at null and raising a page does not steal it.
    VWidget* page = focus;
    while (page && page->parentWidget() != this)
        page = page->parentWidget();
    if (page && page != m_background) {
        // Remembered under the page being left, so that focusAfterRaise() can return to it later.
        d->focus[page] = VGuardedPtr<VWidget>(focus);
        focus->clearFocus();
        newFocus = focusAfterRaise(widget);
    }

    for (VObject* child : children()) {
        if (child->isWidgetType() && child != widget && child != m_background)
            static_cast<VWidget*>(child)->hide();
    }
    if (newFocus)
        newFocus->setFocus();

    // Slots run inside these calls and may delete the stack, so the guard is checked after each
    // one before a member is touched.
    const VLifeGuard guard(this);
    aboutToShow(widget);
    if (!guard)
        return;
    // A child that was never added has no id and is announced only by pointer.
    const int pageId = id(widget);
    if (pageId >= 0) {
        aboutToShow(pageId);
        if (!guard)
            return;
    }
    // Resizes adjust just the background and the current top page, so a page raised later still
    // has its old geometry until now.
    widget->setGeometry(m_background->geometry());
    widget->show();
}

// Which widget of \a page takes the focus when the page is raised out of another that had it.
VWidget* VWidgetStack::focusAfterRaise(VWidget* page)
{
    // A page that accepts focus itself comes before anything remembered inside it.
    if (page->focusPolicy() != NoFocus)
        return page;
    VWidget* remembered = nullptr;
    if (const auto it = d->focus.find(page); it != d->focus.end()) {
        remembered = it->second;
        // The memory serves one raise; leaving the page again writes a new entry.
        d->focus.erase(it);
    }
    VWidget* candidate = nullptr;
    VWidget* fallback = nullptr;
    VWidget* firstSeen = nullptr;
    bool hasChildren = false;
    for (VObject* object : page->children()) {
        if (!object->isWidgetType())
            continue;
        hasChildren = true;
        auto* child = static_cast<VWidget*>(object);
        // The remembered widget ends the search at once, whatever was found before it.
        if (child == remembered)
            return child;
        if (!(child->focusPolicy() & TabFocus))
            continue;
        // The switched-on button of an exclusive group stands for its group, unless something else comes first.
        if (const VButtonGroup* group = exclusiveGroupOfOnButton(child)) {
            // With radio buttons A (off) and B (on) in one group, A becomes the fallback and B the
            // candidate, so B wins. With a line edit ahead of them, the first seen widget is in no
            // group, B is passed over and the line edit gets the focus.
            if (!firstSeen || firstSeen == child || groupOf(firstSeen) == group)
                candidate = child;
        } else if (!fallback) {
            fallback = child;
        }
        if (!firstSeen)
            firstSeen = child;
    }
    if (candidate)
        return candidate;
    if (fallback)
        return fallback;
    return hasChildren ? nullptr : remembered;
}

// Sorts out the children before the base class shows the stack. The background is shown only along
// with a top page.
void VWidgetStack::show()
{
    if (!isVisible() && childCount() > 0) {
        setChildGeometries();
        for (VObject* object : children()) {
            if (!object->isWidgetType())
                continue;
            auto* child = static_cast<VWidget*>(object);
            if (child == m_topPage || (child == m_background && m_topPage))
                child->show();
            else
                child->hide();
        }
    }
    VFrame::show();
}

// The background goes first because the top page copies its geometry.
void VWidgetStack::setChildGeometries()
{
    m_background->setGeometry(contentsRect());
    if (m_topPage)
        m_topPage->setGeometry(m_background->geometry());
}

void VWidgetStack::childEvent(VChildEvent* event)
{
    // Also comes while a child is being destroyed, which is why the pointer is passed on for its
    // address alone.
    if (event->removed() && event->child()->isWidgetType())
        removeWidget(static_cast<VWidget*>(event->child()));
    VFrame::childEvent(event);
}

void VWidgetStack::resizeEvent(VResizeEvent* event)
{
    VFrame::resizeEvent(event);
    setChildGeometries();
}

void VWidgetStack::setFrameRect(const VRect& r)
{
    // The base class goes first, as contentsRect() has to reflect the new frame.
    VFrame::setFrameRect(r);
    setChildGeometries();
}

void VWidgetStack::frameChanged()
{
    VFrame::frameChanged();
    setChildGeometries();
}

// The largest of \a hint and the minimum size over the pages and any other child widget but the background.
VSize VWidgetStack::largestChild(VSize (VWidget::*hint)() const) const
{
    constPolish();
    VSize size(0, 0);
    for (VObject* object : children()) {
        if (!object->isWidgetType() || object == m_background)
            continue;
        const auto* child = static_cast<const VWidget*>(object);
        // A minimum size can exceed the hint in one dimension only: hint (40, 30) and minimum (60,
        // 10) count as (60, 30).
        size = largest(largest(size, (child->*hint)()), child->minimumSize());
    }
    return size;
}

VSize VWidgetStack::sizeHint() const
{
    const VSize size = largestChild(&VWidget::sizeHint);
    // Only a stack with nothing to measure gets the placeholder size. Otherwise the frame is added
    // on both sides: 200 by 100 with a frame width of 2 gives 204 by 104.
    if (size.width() == 0 && size.height() == 0)
        return VSize(EmptyHintWidth, EmptyHintHeight);
    return VSize(size.width() + 2 * frameWidth(), size.height() + 2 * frameWidth());
}

VSize VWidgetStack::minimumSizeHint() const
{
    const VSize size = largestChild(&VWidget::minimumSizeHint);
    return VSize(size.width() + 2 * frameWidth(), size.height() + 2 * frameWidth());
}

// clang-format off
V_META_OBJECT(VWidgetStack,
    V_SLOT(raiseWidget, (int)),
    V_SLOT(raiseWidget, (VWidget*)),
    V_SIGNAL(aboutToShow, (int)),
    V_SIGNAL(aboutToShow, (VWidget*)))
// clang-format on
