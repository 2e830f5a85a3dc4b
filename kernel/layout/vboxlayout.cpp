/*
 * Lays a list of items out in a single row or column, from either end. Changes to the list or a
 * stretch go through invalidate(), which drops the cached totals and records; the next size query
 * or placement rebuilds them in setupGeometry(). Size queries add the margins to those totals,
 * while setGeometry() passes the records to vGeomCalc(), which gives each a position and size, and
 * then hands each item its rectangle. Heights that depend on width are worked out separately and
 * remembered for one width. The box owns its items, and the caches are meaningful only while dirty
 * is false.
 */
#include <vapplication.h>
#include <vlayout.h>
#include <vwidget.h>

#include "vlayout_p.h"

#include <algorithm>
#include <vector>

using namespace velto_layout;

namespace {

struct BoxItem {
    VLayoutItem* item; // owned
    int stretch;
    bool magic; // a spacing, stretch or strut that the box made itself
};

} // namespace

// The item list and what was computed from it. The const size queries of the box fill the cached
// part through the pointer, so a query may change everything here but the list.
struct VBoxLayoutData {
    std::vector<BoxItem> list;
    VArray<VLayoutStruct> geomArray; // one record per item along the direction, while not dirty
    // The last inner width asked for and the height found for it, both without margins; -1 means
    // none is remembered.
    int hfwWidth = -1;
    int hfwHeight = -1;
    VSize sizeHint = VSize(-1, -1); // totals without margins
    VSize minSize = VSize(-1, -1);
    VSize maxSize = VSize(-1, -1);
    // VSizePolicy direction bits, already combined from all items and their stretch factors.
    int expanding = 0;
    bool hasHfw = false;
    bool dirty = true;

    ~VBoxLayoutData() { deleteItems(); }

    // Items are taken out of the list before they are deleted: a nested layout that dies looks for itself in it.
    void deleteItems()
    {
        std::vector<BoxItem> items;
        items.swap(list);
        for (BoxItem& box : items)
            delete box.item;
    }
};

namespace {

// Walks the list by index, so it keeps its place when the vector reallocates. It holds a plain
// pointer to the box's data and must not outlive the box.
class BoxIterator : public VGLayoutIterator {
public:
    explicit BoxIterator(VBoxLayoutData* data) : m_data(data) {}

    VLayoutItem* current() override { return m_index < m_data->list.size() ? m_data->list[m_index].item : nullptr; }
    VLayoutItem* next() override
    {
        ++m_index;
        return current();
    }
    VLayoutItem* takeCurrent() override
    {
        if (m_index >= m_data->list.size())
            return nullptr;
        // Ownership passes to the caller. The index stays put and now names the item that
        // followed, so calling next() after a take would skip one.
        VLayoutItem* item = m_data->list[m_index].item;
        m_data->list.erase(m_data->list.begin() + std::ptrdiff_t(m_index));
        return item;
    }

private:
    VBoxLayoutData* m_data;
    size_t m_index = 0;
};

bool isHorizontal(VBoxLayout::Direction direction)
{
    return direction == VBoxLayout::LeftToRight || direction == VBoxLayout::RightToLeft;
}

// The spacer of a spacing or strut of \a size along (or, for a strut, across) the direction.
VSpacerItem* fixedSpacer(bool horizontal, int width, int height)
{
    return horizontal ? new VSpacerItem(width, height, VSizePolicy::Fixed, VSizePolicy::Minimum)
                      : new VSpacerItem(width, height, VSizePolicy::Minimum, VSizePolicy::Fixed);
}

// Has no size of its own and expands only along the direction, so it takes up spare room without
// making the box larger.
VSpacerItem* stretchSpacer(bool horizontal)
{
    return horizontal ? new VSpacerItem(0, 0, VSizePolicy::Expanding, VSizePolicy::Minimum)
                      : new VSpacerItem(0, 0, VSizePolicy::Minimum, VSizePolicy::Expanding);
}

} // namespace

// ---- Construction ----

VBoxLayout::VBoxLayout(VWidget* parent, Direction direction, int margin, int spacing, const char* name)
    : VLayout(parent, margin, spacing, name)
    , d(new VBoxLayoutData)
    , m_direction(direction)
{
    setSupportsMargin(true);
}

VBoxLayout::VBoxLayout(VLayout* parentLayout, Direction direction, int spacing, const char* name)
    : VLayout(parentLayout, spacing, name)
    , d(new VBoxLayoutData)
    , m_direction(direction)
{
    setSupportsMargin(true);
}

VBoxLayout::VBoxLayout(Direction direction, int spacing, const char* name)
    : VLayout(spacing, name)
    , d(new VBoxLayoutData)
    , m_direction(direction)
{
    setSupportsMargin(true);
}

// Deletes the items while d is still in place, since a dying nested layout looks into the list.
// The data's own destructor then finds the list empty.
VBoxLayout::~VBoxLayout() { d->deleteItems(); }

VHBoxLayout::VHBoxLayout(VWidget* parent, int margin, int spacing, const char* name)
    : VBoxLayout(parent, LeftToRight, margin, spacing, name)
{}

VHBoxLayout::VHBoxLayout(VLayout* parentLayout, int spacing, const char* name)
    : VBoxLayout(parentLayout, LeftToRight, spacing, name)
{}

VHBoxLayout::VHBoxLayout(int spacing, const char* name) : VBoxLayout(LeftToRight, spacing, name) {}

VVBoxLayout::VVBoxLayout(VWidget* parent, int margin, int spacing, const char* name)
    : VBoxLayout(parent, TopToBottom, margin, spacing, name)
{}

VVBoxLayout::VVBoxLayout(VLayout* parentLayout, int spacing, const char* name)
    : VBoxLayout(parentLayout, TopToBottom, spacing, name)
{}

// ---- Adding items ----

void VBoxLayout::insertItem(int index, VLayoutItem* item, int stretch, bool magic)
{
    const BoxItem box = {item, stretch, magic};
    // A negative index, or one at or past the end, appends. With three items, -1, 3 and 10 all put
    // the new one last, while 0 puts it first.
    if (index < 0 || size_t(index) >= d->list.size())
        d->list.push_back(box);
    else
        d->list.insert(d->list.begin() + index, box);
    invalidate();
}

void VBoxLayout::addItem(VLayoutItem* item) { insertItem(-1, item, 0, false); }

void VBoxLayout::insertSpacing(int index, int size)
{
    const bool h = horizontal();
    insertItem(index, h ? fixedSpacer(h, size, 0) : fixedSpacer(h, 0, size), 0, true);
}

void VBoxLayout::addSpacing(int size) { insertSpacing(-1, size); }

// A stretch of 0 still expands, but gets a share only while no unfixed item has a factor above 0.
// With 80 pixels left over, stretches of 1 and 3 get 20 and 60.
void VBoxLayout::insertStretch(int index, int stretch)
{
    insertItem(index, stretchSpacer(horizontal()), stretch, true);
}

void VBoxLayout::addStretch(int stretch) { insertStretch(-1, stretch); }

// The size lies across the direction and the length along it is 0: a strut of 40 in a row asks for
// a height of 40 and takes no width.
void VBoxLayout::addStrut(int size)
{
    const bool h = horizontal();
    insertItem(-1, h ? fixedSpacer(h, 0, size) : fixedSpacer(h, size, 0), 0, true);
}

void VBoxLayout::insertLayout(int index, VLayout* layout, int stretch)
{
    if (!addChildLayout(layout))
        return; // it belongs to another owner, who will delete it
    insertItem(index, layout, stretch, false);
}

void VBoxLayout::addLayout(VLayout* layout, int stretch) { insertLayout(-1, layout, stretch); }

void VBoxLayout::insertWidget(int index, VWidget* widget, int stretch, int alignment)
{
    // Checked before the item is allocated, so a refused widget leaves nothing to clean up.
    if (!checkWidget(this, widget))
        return;
    VWidgetItem* item = new VWidgetItem(widget);
    item->setAlignment(alignment);
    insertItem(index, item, stretch, false);
}

void VBoxLayout::addWidget(VWidget* widget, int stretch, int alignment)
{
    insertWidget(-1, widget, stretch, alignment);
}

// Gives the first item for which \a matches holds the stretch; false when there is none.
template <typename Match>
bool VBoxLayout::setStretchWhere(int stretch, Match matches)
{
    for (BoxItem& box : d->list) {
        if (matches(box.item)) {
            box.stretch = stretch;
            // The records hold a copy of the stretch factor, so they have to be rebuilt.
            invalidate();
            return true;
        }
    }
    return false;
}

bool VBoxLayout::setStretchFactor(VWidget* widget, int stretch)
{
    // Spacers and nested layouts have no widget: a null widget names none of them.
    return widget && setStretchWhere(stretch, [widget](VLayoutItem* item) { return item->widget() == widget; });
}

bool VBoxLayout::setStretchFactor(VLayout* layout, int stretch)
{
    return layout && setStretchWhere(stretch, [layout](VLayoutItem* item) { return item->layout() == layout; });
}

void VBoxLayout::setDirection(Direction direction)
{
    if (direction == m_direction)
        return;
    // Needs the old direction from horizontal(), which is why m_direction is set only after the
    // spacers are converted. Switching between the two ways of one axis leaves the spacers as they
    // are.
    if (isHorizontal(direction) != horizontal()) {
        const bool h = isHorizontal(direction);
        for (BoxItem& box : d->list) {
            // Only spacers the box made itself are turned. One handed in through addItem() is not
            // marked magic and keeps its axes.
            VSpacerItem* spacer = box.magic ? box.item->spacerItem() : nullptr;
            if (!spacer)
                continue;
            // Expansion tells a stretch from a spacing or strut, which are fixed along the
            // direction.
            if (spacer->expanding() != VSizePolicy::NoDirection) {
                if (h)
                    spacer->changeSize(0, 0, VSizePolicy::Expanding, VSizePolicy::Minimum);
                else
                    spacer->changeSize(0, 0, VSizePolicy::Minimum, VSizePolicy::Expanding);
            } else {
                // Swapping the two lengths serves both kinds: a spacing of 10 goes from 10 x 0 in
                // a row to 0 x 10 in a column, and a strut from 0 x 40 to 40 x 0.
                const VSize s = spacer->sizeHint();
                if (h)
                    spacer->changeSize(s.height(), s.width(), VSizePolicy::Fixed, VSizePolicy::Minimum);
                else
                    spacer->changeSize(s.height(), s.width(), VSizePolicy::Minimum, VSizePolicy::Fixed);
            }
        }
    }
    m_direction = direction;
    invalidate();
    requestRelayout();
}

// ---- Sizes ----

// Computes the totals and the records along the direction from the items. Sizes are read along the direction and
// across it, so that rows and columns share one body.
void VBoxLayout::setupGeometry() const
{
    if (!d->dirty)
        return;
    const bool horz = horizontal();
    const Orientation o = horz ? Horizontal : Vertical;
    const int alongBit = horz ? VSizePolicy::Horizontally : VSizePolicy::Vertically;
    const int acrossBit = horz ? VSizePolicy::Vertically : VSizePolicy::Horizontally;

    int maxAlong = 0;
    int maxAcross = VSize::NoLimit;
    int minAlong = 0;
    int minAcross = 0;
    int hintAlong = 0;
    int hintAcross = 0;
    bool expAlong = false;
    bool expAcross = false;
    bool hasHfw = false;
    bool first = true;

    const int n = int(d->list.size());
    d->geomArray = VArray<VLayoutStruct>(n);
    for (int i = 0; i < n; ++i) {
        const BoxItem& box = d->list[size_t(i)];
        const VLayoutItem* item = box.item;
        const VSize max = item->maximumSize();
        const VSize min = item->minimumSize();
        const VSize hint = item->sizeHint();
        const int exp = item->expanding();
        const bool empty = item->isEmpty();
        // Spacing goes before each non-empty item but the first such one, matching the gaps
        // vGeomCalc() counts. Lengths 20, an empty 0 and 30 with a spacing of 6 add up to 56.
        const int sp = !empty && !first ? spacing() : 0;

        // A positive stretch makes an item expansive whatever its own policy says. Once any record
        // is expansive, vGeomCalc() holds the others at their hints when there is room to spare.
        const bool expand = (exp & alongBit) || box.stretch > 0;
        expAlong = expAlong || expand;
        maxAlong += sp + max.along(o);
        minAlong += sp + min.along(o);
        hintAlong += sp + hint.along(o);
        combineMaximum(maxAcross, expAcross, max.across(o), exp & acrossBit);
        minAcross = std::max(minAcross, min.across(o));
        hintAcross = std::max(hintAcross, hint.across(o));

        VLayoutStruct& record = d->geomArray[i];
        record = VLayoutStruct();
        record.sizeHint = hint.along(o);
        record.maximumSize = max.along(o);
        record.minimumSize = min.along(o);
        record.expansive = expand;
        record.empty = empty;
        record.stretch = box.stretch;
        hasHfw = hasHfw || item->hasHeightForWidth();
        // Stays true over leading empty items, so they cause no gap before the first visible one.
        first = first && empty;
    }
    d->expanding = (expAlong ? alongBit : 0) | (expAcross ? acrossBit : 0);
    d->minSize = VSize::fromAxes(o, minAlong, minAcross);
    // The minimum wins over a smaller maximum, and the hint is then held between the two: with a
    // minimum of 20 and a maximum of 50, a hint of 10 becomes 20 and one of 80 becomes 50.
    d->maxSize = VSize::fromAxes(o, std::max(maxAlong, minAlong), std::max(maxAcross, minAcross));
    d->sizeHint = VSize::fromAxes(o, std::min(std::max(hintAlong, minAlong), d->maxSize.along(o)),
                                  std::min(std::max(hintAcross, minAcross), d->maxSize.across(o)));
    d->hasHfw = hasHfw;
    d->dirty = false;
}

VSize VBoxLayout::sizeHint() const
{
    setupGeometry();
    const int m2 = 2 * margin();
    return d->sizeHint + VSize(m2, m2);
}

VSize VBoxLayout::minimumSize() const
{
    setupGeometry();
    const int m2 = 2 * margin();
    return d->minSize + VSize(m2, m2);
}

VSize VBoxLayout::maximumSize() const
{
    setupGeometry();
    const int m2 = 2 * margin();
    VSize s = d->maxSize + VSize(m2, m2);
    // Adding the margins can carry an unlimited size past NoLimit, so it is brought back. An
    // aligned box also reports no limit on that axis, because setGeometry() places it in only a
    // part of a larger rectangle.
    if (s.width() > VSize::NoLimit - 1 || (alignment() & HorizontalAlignment))
        s.setWidth(VSize::NoLimit);
    if (s.height() > VSize::NoLimit - 1 || (alignment() & VerticalAlignment))
        s.setHeight(VSize::NoLimit);
    return s;
}

int VBoxLayout::expanding() const
{
    setupGeometry();
    return d->expanding;
}

bool VBoxLayout::hasHeightForWidth() const
{
    setupGeometry();
    return d->hasHfw;
}

int VBoxLayout::heightForWidth(int w) const
{
    const int m2 = 2 * margin();
    const int inner = w - m2;
    // The cache is keyed by the width inside the margins: with a margin of 5, a query for 100
    // looks up 90 and adds 10 to the stored height.
    if (!d->dirty && inner == d->hfwWidth)
        return d->hfwHeight + m2;
    // Has to come first, as a row's height is computed from the records.
    setupGeometry();
    d->hfwHeight = computeHeightForWidth(inner);
    d->hfwWidth = inner;
    return d->hfwHeight + m2;
}

int VBoxLayout::computeHeightForWidth(int w) const
{
    const int n = int(d->list.size());
    const auto heightOf = [](const VLayoutItem* item, int width) {
        return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
    };
    if (horizontal()) {
        // In a row each item's height depends on the width it would get, so the widths are shared
        // out first and the tallest item decides. This overwrites positions and sizes in the
        // shared records; setGeometry() computes them anew before using them.
        vGeomCalc(d->geomArray, 0, n, 0, w, spacing());
        int h = 0;
        for (int i = 0; i < n; ++i)
            h = std::max(h, heightOf(d->list[size_t(i)].item, d->geomArray[i].size));
        return h;
    }
    int h = 0;
    bool seenNonEmpty = false;
    for (const BoxItem& box : d->list) {
        if (seenNonEmpty)
            h += spacing();
        h += heightOf(box.item, w);
        seenNonEmpty = seenNonEmpty || !box.item->isEmpty();
    }
    return h;
}

// Replacing the array also matters to setGeometry(), which skips an unchanged rectangle only while
// the records exist.
void VBoxLayout::invalidate()
{
    VLayout::invalidate();
    d->geomArray = VArray<VLayoutStruct>();
    d->hfwWidth = -1;
    d->hfwHeight = -1;
    d->dirty = true;
}

VLayoutIterator VBoxLayout::iterator() { return VLayoutIterator(new BoxIterator(d.get())); }

// ---- Placing the items ----

void VBoxLayout::setGeometry(const VRect& r)
{
    if (!d->geomArray.isNull() && r == geometry())
        return;
    VLayout::setGeometry(r);
    setupGeometry();
    const VRect cr = alignment() ? alignmentRect(r) : r;
    const int m = margin();
    const int x = cr.left() + m;
    const int y = cr.top() + m;
    const int right = cr.right() - m;
    const int bottom = cr.bottom() - m;
    const int n = int(d->list.size());

    // The heights of such items in a column are known only now that the width is. Raising the
    // minimum along with the hint keeps vGeomCalc() from shrinking them below the height they
    // need.
    if (!horizontal() && d->hasHfw) {
        for (int i = 0; i < n; ++i) {
            const VLayoutItem* item = d->list[size_t(i)].item;
            if (item->hasHeightForWidth()) {
                const int h = item->heightForWidth(right - x + 1);
                d->geomArray[i].minimumSize = h;
                d->geomArray[i].sizeHint = h;
            }
        }
    }

    const int pos = horizontal() ? x : y;
    // The edges are inclusive, hence the + 1: from x = 5 to right = 94 there are 90 pixels.
    const int space = horizontal() ? right - x + 1 : bottom - y + 1;
    vGeomCalc(d->geomArray, 0, n, pos, space, spacing());

    // Placing an item may run handlers that change this box. A change invalidates it, and whoever changed it asks
    // for a new layout, so the rest waits for that.
    const VLifeGuard guard(this);
    // The guard is tested first because d is gone once the box is. The list size is checked as
    // well, since the iterator can take an item out without marking the box dirty.
    for (int i = 0; guard && !d->dirty && i < n && i < int(d->list.size()); ++i) {
        // This reference may dangle once the item's setGeometry() has run, so the rectangle is
        // complete before the call and the record is not read after it.
        const VLayoutStruct& record = d->geomArray[i];
        VLayoutItem* item = d->list[size_t(i)].item;
        switch (m_direction) {
        case LeftToRight:
            item->setGeometry(VRect(record.pos, y, record.size, bottom - y + 1));
            break;
        case RightToLeft: {
            // Mirrored within [x, right]: the first item ends at the right edge.
            const int mirrored = right + x - record.size - record.pos + 1;
            item->setGeometry(VRect(mirrored, y, record.size, bottom - y + 1));
            break;
        }
        case TopToBottom:
            item->setGeometry(VRect(x, record.pos, right - x + 1, record.size));
            break;
        case BottomToTop: {
            // The same mirroring, measured from the bottom: with y = 0 and bottom = 99, a record
            // at 0 of size 30 goes to 70 and ends at 99.
            const int mirrored = bottom + y - record.size - record.pos + 1;
            item->setGeometry(VRect(x, mirrored, right - x + 1, record.size));
            break;
        }
        }
    }
}

// clang-format off
V_META_OBJECT(VBoxLayout)
V_META_OBJECT(VHBoxLayout)
V_META_OBJECT(VVBoxLayout)
// clang-format on
