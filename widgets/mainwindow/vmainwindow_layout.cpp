/*
 * Lays out the main window as a column: menu bar, strip of hidden tool bars, top dock, a middle
 * row of left dock, central widget and right dock, then bottom dock and status bar. setUpLayout
 * rebuilds that column from scratch, and its dock layouts read the window's own lists of tool-bar
 * entries instead of keeping copies. One routine both measures and places the lines of tool bars,
 * which keeps the two in step. The middle row asks its side docks how wide they must be at the
 * given height and leaves the rest to the central widget.
 */
#include "vmainwindow_p.h"

#include <vmenubar.h>
#include <vpainter.h>
#include <vstatusbar.h>
#include <vstyle.h>
#include <vtoolbar.h>

#include <algorithm>

namespace {

// The strip of hidden tool bars and the status bar join the column with stretch 0, so spare height
// goes to the middle row.
constexpr int MiddleRowStretch = 100;

VSize larger(const VSize& a, const VSize& b)
{
    return VSize(std::max(a.width(), b.width()), std::max(a.height(), b.height()));
}

// Shown, or about to be shown with its window.
bool takesRoom(const VToolBar* toolBar) { return !toolBar->testWState(VWidget::StateExplicitlyHidden); }

VSize effectiveSize(const VToolBar* toolBar)
{
    if (!takesRoom(toolBar))
        return VSize(0, 0);
    return larger(toolBar->sizeHint(), toolBar->minimumSize());
}

bool stretchesAlong(const VToolBar* toolBar, Orientation line)
{
    return line == Horizontal ? toolBar->isHorizontalStretchable() : toolBar->isVerticalStretchable();
}

} // namespace

// ---- The dock of tool-bar lines ----

VToolLayout::VToolLayout(VLayout* parent, VToolBarEntryList* entries, int direction, bool rightJustify)
    : VLayout(parent, -1)
    , m_entries(entries)
    , m_direction(direction)
    , m_rightJustify(rightJustify)
{}

// Breaks the dock's entries into lines and returns the extent they need across the line direction.
// One pass over the entries fills a line, and placeLine fixes the positions whenever a line ends.
// With testOnly the same sums run without moving a tool bar, which is how widthForHeight and
// heightForWidth measure.
int VToolLayout::layoutItems(const VRect& r, bool testOnly)
{
    if (m_entries->empty())
        return 0;
    // The first entry decides the direction for the whole dock, so the entries of one list have to
    // share an orientation.
    const Orientation lineOrientation = m_entries->front()->toolBar->orientation();
    const int rStart = r.topLeft().along(lineOrientation);
    const int rLength = r.size().along(lineOrientation);
    const int rEnd = rStart + rLength - 1;

    struct Placed {
        VMainWindowToolBarEntry* entry;
        int start;
        int length;
    };
    std::vector<Placed> line;
    int lineStart = r.topLeft().across(lineOrientation);
    int lineExtent = 0;
    int stretchCount = 0;
    int pos = 0;
    int used = 0;
    auto stretches = [&](const VToolBar* toolBar) {
        return m_rightJustify || stretchesAlong(toolBar, lineOrientation);
    };

    auto placeLine = [&]() {
        // Spare length is split evenly among the stretchable tool bars. On a line of 300 with two
        // of 100 and 80, used is 180 and each gains 60, giving 160 and 140.
        const int stretchExtra = stretchCount > 0 ? (rLength - used) / stretchCount : 0;
        int x = rStart;
        Placed* previous = nullptr;
        for (Placed& u : line) {
            const int before = x;
            const int offset = u.entry->extraOffset;
            int shift = 0;
            if (x < offset) {
                shift = offset - x;
                x = offset;
            }
            int len = effectiveSize(u.entry->toolBar).along(lineOrientation);
            int start = x;
            // A wanted offset that would push the tool bar past the end is taken back, by no more
            // than the shift just added. On an otherwise empty line from 0 to 299, an offset of
            // 250 and a length of 100 give a start of 200.
            if (x + len > rEnd + 1 && x == offset)
                start = std::max(x - shift, rEnd + 1 - len);
            // The gap in front of an offset tool bar goes to a stretchable neighbour before it, so
            // no hole remains between them.
            if (before < start && previous && stretches(previous->entry->toolBar))
                previous->length = start - previous->start;
            if (stretches(u.entry->toolBar)) {
                if (stretchExtra >= 0)
                    len += stretchExtra;
                if (start + len > rEnd + 1)
                    len = rEnd + 1 - start;
            }
            u.start = start;
            u.length = len;
            x = start + len;
            previous = &u;
        }
        if (!testOnly) {
            for (const Placed& u : line)
                u.entry->toolBar->setGeometry(
                    VRect::fromAxes(lineOrientation, u.start, lineStart, std::min(u.length, rLength), lineExtent));
        }
        lineStart += lineExtent;
        lineExtent = 0;
        stretchCount = 0;
        line.clear();
    };

    // Runs one step past the last entry: the null entry closes the last line, which no later tool
    // bar would do.
    for (size_t i = 0; i <= m_entries->size(); ++i) {
        VMainWindowToolBarEntry* t = i < m_entries->size() ? (*m_entries)[i].get() : nullptr;
        const VSize s = t ? effectiveSize(t->toolBar) : VSize(-1, -1);
        const int sAlong = s.along(lineOrientation);
        if (t && t->extraOffset != -1 && pos < t->extraOffset)
            pos = t->extraOffset;
        // An offset gives way before the line breaks: the tool bar slides back towards the end of
        // the previous one, and only if it still does not fit does a new line begin.
        if (rLength < pos + sAlong)
            pos = std::max(used, rLength - sAlong);
        if (!t || t->newLine || rLength < pos + sAlong) {
            placeLine();
            pos = t && t->extraOffset > 0 ? t->extraOffset : 0;
        }
        if (!t)
            break;
        pos += sAlong;
        used = pos;
        // A hidden tool bar takes no room on its line, not even a stretchable share.
        if (!takesRoom(t->toolBar))
            continue;
        lineExtent = std::max(lineExtent, s.across(lineOrientation));
        line.push_back({t, 0, 0});
        if (stretches(t->toolBar))
            ++stretchCount;
    }
    return lineStart - spacing() - r.topLeft().across(lineOrientation);
}

int VToolLayout::widthForHeight(int h) const
{
    // The answer is kept for one height until invalidate() drops it; without that call a changed
    // tool bar would still be measured at its old extent. The const_cast holds because a test run
    // changes no member.
    if (!m_heightCache.valid || m_heightCache.key != h) {
        m_heightCache.answer = const_cast<VToolLayout*>(this)->layoutItems(VRect(0, 0, 0, h), true);
        m_heightCache.key = h;
        m_heightCache.valid = true;
    }
    return m_heightCache.answer;
}

int VToolLayout::heightForWidth(int w) const
{
    if (!m_widthCache.valid || m_widthCache.key != w) {
        m_widthCache.answer = const_cast<VToolLayout*>(this)->layoutItems(VRect(0, 0, w, 0), true);
        m_widthCache.key = w;
        m_widthCache.valid = true;
    }
    return m_widthCache.answer;
}

void VToolLayout::addItem(VLayoutItem*) {}

VSize VToolLayout::sizeHint() const { return minimumSize(); }

VSize VToolLayout::minimumSize() const
{
    int w = 0;
    int h = 0;
    for (const std::unique_ptr<VMainWindowToolBarEntry>& entry : *m_entries) {
        const VToolBar* toolBar = entry->toolBar;
        const VSize hint = toolBar->minimumSizeHint();
        const VSize least = toolBar->minimumSize();
        w = std::max({w, hint.width(), least.width()});
        h += std::max({hint.height(), effectiveSize(toolBar).height(), least.height()});
    }
    return VSize(w, h);
}

VSize VToolLayout::maximumSize() const { return VSize(VSize::NoLimit, VSize::NoLimit); }

int VToolLayout::expanding() const { return 0; }

void VToolLayout::setGeometry(const VRect& r)
{
    VLayout::setGeometry(r);
    layoutItems(r, false);
}

bool VToolLayout::isEmpty() const { return false; }

bool VToolLayout::hasHeightForWidth() const
{
    // Only the top and bottom docks have a height that depends on their width. The middle row asks
    // the side docks for their widths itself, through widthForHeight.
    return m_direction == VBoxLayout::TopToBottom || m_direction == VBoxLayout::BottomToTop;
}

void VToolLayout::invalidate()
{
    m_widthCache.valid = false;
    m_heightCache.valid = false;
    VLayout::invalidate();
}

// ---- The middle row ----

VMainWindowLayout::VMainWindowLayout(VLayout* parent) : VLayout(parent, -1) {}

int VMainWindowLayout::layoutItems(const VRect& r, bool testOnly)
{
    if (!m_left && !m_right && !m_central)
        return 0;
    const int lw = m_left ? m_left->widthForHeight(r.height()) : 0;
    const int rw = m_right ? m_right->widthForHeight(r.height()) : 0;
    if (!testOnly) {
        const VRect g = geometry();
        if (m_left)
            m_left->setGeometry(VRect(g.left(), g.top(), lw, r.height()));
        if (m_right)
            m_right->setGeometry(VRect(g.right() - rw + 1, g.top(), rw, r.height()));
        // The central widget gets what the docks leave, but not less than 0. In a row from x 0
        // that is 800 wide, with docks of 30 and 20, it starts at 30 and is 750 wide, and the
        // right dock starts at 780.
        if (m_central)
            m_central->setGeometry(g.left() + lw, g.top(), std::max(0, r.width() - lw - rw), r.height());
    }
    return lw + rw + (m_central ? m_central->minimumWidth() : 0);
}

// The docks built with this row as their parent are not collected here; setUpLayout hands them
// over with setLeftDock and setRightDock.
void VMainWindowLayout::addItem(VLayoutItem*) {}

VSize VMainWindowLayout::sizeHint() const
{
    VSize s(0, 0);
    if (m_left)
        s = larger(s, m_left->sizeHint());
    if (m_right)
        s = larger(s, m_right->sizeHint());
    if (m_central)
        s = larger(s, m_central->sizeHint());
    return s;
}

VSize VMainWindowLayout::minimumSize() const
{
    VSize s(0, 0);
    if (m_left)
        s = larger(s, m_left->minimumSize());
    if (m_right)
        s = larger(s, m_right->minimumSize());
    if (m_central)
        s = larger(s, larger(m_central->minimumSizeHint(), m_central->minimumSize()));
    return s;
}

VSize VMainWindowLayout::maximumSize() const { return VSize(VSize::NoLimit, VSize::NoLimit); }

int VMainWindowLayout::expanding() const { return 3; }

void VMainWindowLayout::setGeometry(const VRect& r)
{
    // Must come first, since layoutItems takes the row's position from geometry() and only its
    // size from r.
    VLayout::setGeometry(r);
    layoutItems(r, false);
}

bool VMainWindowLayout::isEmpty() const { return false; }

bool VMainWindowLayout::hasHeightForWidth() const { return false; }

void VMainWindowLayout::invalidate()
{
    // The side docks are no items of this row, so nobody else tells them that their tool bars changed.
    if (m_left)
        m_left->invalidate();
    if (m_right)
        m_right->invalidate();
}

// ---- Building the window's layout ----

void VMainWindow::setUpLayout()
{
    if (!d->menuBar && firstChildInheriting("VMenuBar"))
        menuBar();
    if (!d->statusBar && firstChildInheriting("VStatusBar"))
        statusBar();

    // The four dock layouts hang below the old column, so their pointers are cleared with it
    // before new ones are built.
    delete d->topLayout;
    d->left = d->right = d->top = d->bottom = nullptr;
    VBoxLayout* column = new VBoxLayout(this, VBoxLayout::TopToBottom, 0, -1);
    d->topLayout = column;
    const bool windowsStyle = style().guiStyle() == WindowsStyle;

    VMenuBar* bar = d->menuBar;
    if (bar && !bar->testWState(StateExplicitlyHidden))
        column->setMenuBar(bar);

    // In this style paintEvent draws a separator under the menu bar when the top dock or the
    // hidden list has entries, so a little room is left there.
    if (!d->docks[Hidden].empty() && windowsStyle)
        column->addSpacing(2);
    refreshHideDock();
    if (d->hideDock)
        column->addWidget(d->hideDock, 0, 0);

    if (!d->docks[Top].empty() && windowsStyle)
        column->addSpacing(d->movable ? 1 : 2);
    d->top = new VToolLayout(column, &d->docks[Top], VBoxLayout::TopToBottom, d->rightJustification);

    VMainWindowLayout* middle = new VMainWindowLayout(column);
    column->setStretchFactor(middle, MiddleRowStretch);
    d->left = new VToolLayout(middle, &d->docks[Left], VBoxLayout::LeftToRight, d->rightJustification);
    middle->setLeftDock(d->left);
    if (d->centralWidget)
        middle->setCentralWidget(d->centralWidget);
    d->right = new VToolLayout(middle, &d->docks[Right], VBoxLayout::LeftToRight, d->rightJustification);
    middle->setRightDock(d->right);

    d->bottom = new VToolLayout(column, &d->docks[Bottom], VBoxLayout::TopToBottom, d->rightJustification);

    VStatusBar* status = d->statusBar;
    if (status && !status->testWState(StateExplicitlyHidden)) {
        column->addWidget(status, 0, 0);
        status->raise();
    }
}

void VMainWindow::refreshHideDock()
{
    VHideDock* dock = d->hideDock;
    if (!dock)
        return;
    dock->setFixedHeight(style().toolBarHandleExtent());
    const VToolBarEntryList& hidden = d->docks[Hidden];
    if (hidden.empty()) {
        dock->hide();
        return;
    }
    dock->show();
    bool anyVisible = false;
    for (const std::unique_ptr<VMainWindowToolBarEntry>& entry : hidden) {
        VToolBar* toolBar = entry->toolBar;
        // Shown, or to be shown with the window.
        anyVisible = anyVisible || takesRoom(toolBar);
        // A hidden tool bar that was not explicitly hidden still counts as visible, which is what
        // gives it a handle in the strip, so it is shrunk and moved off the window instead. If it
        // ends 40 wide, x is -42 and its right edge is at -3.
        toolBar->resize(0, 0);
        toolBar->move(-(toolBar->width() - 1) - 3, -(toolBar->height() - 1) - 3);
    }
    dock->raise();
    if (d->menuBar)
        d->menuBar->raise();
    if (anyVisible) {
        dock->repaint();
        update();
    } else {
        dock->hide();
    }
}

void VMainWindow::paintEvent(VPaintEvent*)
{
    if (style().guiStyle() != WindowsStyle || !d->menuBar)
        return;
    if (d->docks[Top].empty() && d->docks[Hidden].empty())
        return;
    VPainter p(this);
    const int y = d->menuBar->height() + 1;
    style().drawSeparator(&p, 0, y, width(), y, colorGroup(), true, 1, 0);
}
