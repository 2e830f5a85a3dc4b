#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include <vcursor.h>
#include <vfontmetrics.h>
#include <vheader.h>
#include <viconset.h>
#include <vpainter.h>
#include <vpointarray.h>
#include <vsizepolicy.h>
#include <vstyle.h>

namespace {

constexpr int InitialSectionSize = 88;
// A press this close to a border grabs it for resizing.
constexpr int BorderGrip = 4;
// A resized section keeps at least this size.
constexpr int MinimumResizedSize = 8;
// The pointer must travel this far from the press before a section starts to move.
constexpr int MoveThreshold = 4;
// A moved section passes a neighbour once the pointer is this far into it.
constexpr int MovePassDistance = 16;
// The marker of a move target is a box this wide, centred on the border.
constexpr int MarkerHalfWidth = 16;
constexpr int LabelPadding = 6;
constexpr int LabelWidthPadding = 13;
constexpr int SortArrowGap = 16;
constexpr int SortArrowTopInset = 4;
constexpr int SortArrowBottomInset = 5;
// The label keeps this far from the section's left edge, and LabelInset from the others.
constexpr int LabelLeftInset = 4;
constexpr int LabelInset = 2;
constexpr int IconTextGap = 2;
// A section that cannot be clicked draws its bevel this much larger on every side and clips it away.
constexpr int FlatBevelOverhang = 2;
// The outline of a section being carried keeps this far inside the header's thickness.
constexpr int OutlineInset = 3;

} // namespace

class VHeaderData {
public:
    std::vector<int> sizes;   // by section
    std::vector<int> extents; // by section: the size across the header
    std::vector<VString> labels;
    std::vector<std::unique_ptr<VIconSet>> icons;
    std::vector<int> indexToSection;
    std::vector<int> sectionToIndex;
    std::vector<bool> clickable;
    std::vector<bool> resizable;
    bool moving = true;
    bool clickDefault = true;
    bool resizeDefault = true;
    int sortSection = -1;
    bool sortIncreasing = true;

    int count() const { return int(sizes.size()); }
    bool isSection(int section) const { return section >= 0 && section < count(); }

    void append(int size, int extent)
    {
        const int n = count();
        sizes.push_back(size);
        extents.push_back(extent);
        labels.emplace_back();
        icons.emplace_back();
        indexToSection.push_back(n);
        sectionToIndex.push_back(n);
        clickable.push_back(clickDefault);
        resizable.push_back(resizeDefault);
    }
};

VHeader::VHeader(VWidget* parent, const char* name) : VWidget(parent, name, FlagNoRepaintOnResize) { init(0); }

VHeader::VHeader(int n, VWidget* parent, const char* name) : VWidget(parent, name, FlagNoRepaintOnResize) { init(n); }

VHeader::~VHeader() = default;

void VHeader::init(int n)
{
    d = std::make_unique<VHeaderData>();
    m_state = Idle;
    m_offset = 0;
    m_cachedIndex = 0;
    m_cachedPos = 0;
    setMouseTracking(true);
    m_tracking = false;
    setBackgroundMode(PaletteButton);
    const int extent = fontMetrics().lineSpacing() + LabelPadding;
    for (int i = 0; i < n; ++i)
        d->append(InitialSectionSize, extent);
}

// ---- Sections ----------------------------------------------------------------------------------------------------

int VHeader::count() const { return d->count(); }

int VHeader::addLabel(const VString& text, int size) { return addSection(nullptr, text, size); }

int VHeader::addLabel(const VIconSet& icon, const VString& text, int size)
{
    return addSection(std::make_unique<VIconSet>(icon), text, size);
}

int VHeader::addSection(std::unique_ptr<VIconSet> icon, const VString& text, int size)
{
    const int n = count();
    int iconWidth = 0;
    int iconHeight = 0;
    if (icon) {
        const VPixmap pm = icon->pixmap(VIconSet::Small, VIconSet::Normal);
        iconWidth = pm.width() + 2;
        iconHeight = pm.height();
    }
    const VFontMetrics fm = fontMetrics();
    const int labelHeight = std::max(iconHeight, fm.lineSpacing() + LabelPadding);
    const int labelWidth = fm.boundingRect(text).width() - 1 + iconWidth + LabelWidthPadding;
    const VSize label(labelWidth, labelHeight);
    d->append(size < 0 ? label.along(m_orientation) : size, label.across(m_orientation));
    d->labels[size_t(n)] = text;
    d->icons[size_t(n)] = std::move(icon);
    update();
    return n;
}

void VHeader::setLabel(int section, const VIconSet& icon, const VString& text, int size)
{
    if (!d->isSection(section))
        return;
    d->icons[size_t(section)] = std::make_unique<VIconSet>(icon);
    setLabel(section, text, size);
}

void VHeader::setLabel(int section, const VString& text, int size)
{
    if (!d->isSection(section))
        return;
    d->labels[size_t(section)] = text;
    if (size >= 0)
        setCellSize(section, size);
    update();
}

void VHeader::setOrientation(Orientation orientation)
{
    if (m_orientation == orientation)
        return;
    m_orientation = orientation;
    update();
    updateGeometry();
}

void VHeader::setTracking(bool enable) { m_tracking = enable; }

void VHeader::setClickEnabled(bool enable, int section)
{
    if (section < 0) {
        std::fill(d->clickable.begin(), d->clickable.end(), enable);
        d->clickDefault = enable;
    } else if (d->isSection(section)) {
        d->clickable[size_t(section)] = enable;
    }
}

void VHeader::setResizeEnabled(bool enable, int section)
{
    if (section < 0) {
        std::fill(d->resizable.begin(), d->resizable.end(), enable);
        d->resizeDefault = enable;
    } else if (d->isSection(section)) {
        d->resizable[size_t(section)] = enable;
    }
}

bool VHeader::isMovingEnabled() const { return d->moving; }

void VHeader::setMovingEnabled(bool enable) { d->moving = enable; }

void VHeader::setCellSize(int section, int size)
{
    if (!d->isSection(section))
        return;
    if (mapToIndex(section) < m_cachedIndex)
        m_cachedPos += size - d->sizes[size_t(section)];
    d->sizes[size_t(section)] = size;
}

void VHeader::moveCell(int from, int to)
{
    const int n = count();
    if (from == to || from < 0 || from >= n || to < 0 || to > n)
        return;
    std::vector<int>& order = d->indexToSection;
    const int section = order[size_t(from)];
    order.erase(order.begin() + from);
    const int landing = from < to ? to - 1 : to;
    order.insert(order.begin() + landing, section);
    for (int i = std::min(from, landing); i <= std::max(from, landing); ++i)
        d->sectionToIndex[size_t(order[size_t(i)])] = i;
    // Every index between the two ends changed its position; walking from the start again is always right.
    m_cachedIndex = 0;
    m_cachedPos = 0;
}

void VHeader::setSortIndicator(int section, bool increasing)
{
    d->sortSection = section;
    d->sortIncreasing = increasing;
    update();
    updateGeometry();
}

void VHeader::setOffset(int pixels)
{
    const VPoint by = VPoint::fromAxes(m_orientation, m_offset - pixels, 0);
    m_offset = pixels;
    scroll(by.x(), by.y());
}

// ---- Positions ---------------------------------------------------------------------------------------------------

int VHeader::mapToSection(int index) const
{
    return index >= 0 && index < count() ? d->indexToSection[size_t(index)] : -1;
}

int VHeader::mapToIndex(int section) const { return d->isSection(section) ? d->sectionToIndex[size_t(section)] : -1; }

int VHeader::cellSize(int index) const
{
    const int section = mapToSection(index);
    return section < 0 ? 0 : d->sizes[size_t(section)];
}

// The sum of the sizes before \a index (0 .. count()), walked from the cached index, which then moves there.
int VHeader::absolutePos(int index) const
{
    while (m_cachedIndex < index) {
        m_cachedPos += cellSize(m_cachedIndex);
        ++m_cachedIndex;
    }
    while (m_cachedIndex > index) {
        --m_cachedIndex;
        m_cachedPos -= cellSize(m_cachedIndex);
    }
    return m_cachedPos;
}

int VHeader::cellPos(int index) const
{
    if (index < 0 || index > count())
        return 0;
    return absolutePos(index) - m_offset;
}

int VHeader::cellAt(int pos) const
{
    const int c = pos + m_offset;
    const int n = count();
    if (n == 0 || c < 0)
        return -1;
    int i = std::min(m_cachedIndex, n - 1);
    while (i > 0 && absolutePos(i) > c)
        --i;
    while (i < n && absolutePos(i) + cellSize(i) <= c)
        ++i;
    return i < n ? i : -1;
}

VRect VHeader::sectionRect(int index) const
{
    if (index < 0 || index >= count())
        return rect();
    return VRect::fromAxes(m_orientation, cellPos(index), 0, cellSize(index), thickness());
}

VSize VHeader::sizeHint() const
{
    constPolish();
    const VFontMetrics fm = fontMetrics();
    int sum = 0;
    for (int size : d->sizes)
        sum += size;
    int across = m_orientation == Horizontal ? fm.lineSpacing() + LabelPadding : fm.width(' ');
    for (int extent : d->extents)
        across = std::max(across, extent);
    return VSize::fromAxes(m_orientation, sum, across);
}

VSizePolicy VHeader::sizePolicy() const
{
    if (m_orientation == Horizontal)
        return VSizePolicy(VSizePolicy::Preferred, VSizePolicy::Fixed);
    return VSizePolicy(VSizePolicy::Fixed, VSizePolicy::Preferred);
}

// ---- Mouse -------------------------------------------------------------------------------------------------------

// Whether \a c lies within the grip of a border of \a index; \a handle gets the index right of that border.
bool VHeader::nearBorder(int c, int index, int* handle) const
{
    const int p = cellPos(index);
    if (c < p + BorderGrip && index > 0) {
        *handle = index;
        return true;
    }
    if (c > p + cellSize(index) - BorderGrip) {
        *handle = index + 1;
        return true;
    }
    return false;
}

void VHeader::mousePressEvent(VMouseEvent* event)
{
    if (event->button() != LeftButton)
        return;
    const int c = event->pos().along(m_orientation);
    m_handle = 0;
    const int i = cellAt(c);
    if (i < 0)
        return;
    int handle = 0;
    if (nearBorder(c, i, &handle)) {
        m_handle = handle;
        m_sizeAtPress = cellSize(handle - 1);
        m_state = d->resizable[size_t(mapToSection(handle - 1))] ? Resizing : Blocked;
        return;
    }
    m_target = -1;
    m_handle = i;
    m_state = d->clickable[size_t(mapToSection(i))] ? Pressed : Blocked;
    m_pressPos = c;
    repaintIndex(i);
}

void VHeader::mouseMoveEvent(VMouseEvent* event)
{
    const int c = event->pos().along(m_orientation);
    switch (m_state) {
    case Idle: {
        const int i = cellAt(c);
        int handle = 0;
        if (i >= 0 && nearBorder(c, i, &handle) && d->resizable[size_t(mapToSection(handle - 1))])
            setCursor(VCursor(m_orientation == Horizontal ? SplitVCursor : SplitHCursor));
        else
            unsetCursor();
        break;
    }
    case Resizing:
        handleColumnResize(m_handle, c, false);
        break;
    case Pressed:
        if (d->moving && std::abs(c - m_pressPos) > MoveThreshold) {
            m_target = -1;
            m_state = Moving;
            setCursor(VCursor(m_orientation == Horizontal ? SizeHorCursor : SizeVerCursor));
        }
        break;
    case Moving: {
        const int target = findTarget(c);
        if (target == m_target)
            break;
        eraseMarker(m_target);
        m_target = target;
        if (target != m_handle && target != m_handle + 1)
            paintMarker(target);
        else
            paintOutline(m_handle);
        break;
    }
    case Blocked:
        break;
    default:
        vWarning("VHeader::mouseMoveEvent: (%s) unknown state", name());
        break;
    }
}

void VHeader::mouseReleaseEvent(VMouseEvent* event)
{
    if (event->button() != LeftButton)
        return;
    const State state = m_state;
    m_state = Idle;
    const int c = event->pos().along(m_orientation);
    const VLifeGuard guard(this);
    const auto click = [&] {
        repaintIndex(m_handle);
        if (!sectionRect(m_handle).contains(event->pos()))
            return;
        const int section = mapToSection(m_handle);
        sectionClicked(m_handle);
        if (guard)
            clicked(section);
    };
    switch (state) {
    case Resizing:
        handleColumnResize(m_handle, c, true);
        break;
    case Pressed:
        click();
        break;
    case Moving: {
        unsetCursor();
        if (m_target == -1 || m_target == m_handle) {
            click();
            break;
        }
        const int from = m_handle;
        const int to = m_target;
        moveCell(from, to);
        moved(from, to);
        if (!guard)
            return;
        indexChange(mapToSection(from), from, to);
        if (guard)
            repaint();
        break;
    }
    default:
        break;
    }
}

void VHeader::handleColumnResize(int index, int c, bool final)
{
    const int limit = cellPos(index - 1) + MinimumResizedSize;
    c = std::max(c, limit);
    const int section = mapToSection(index - 1);
    const int oldSize = cellSize(index - 1);
    const int oldBorder = cellPos(index);
    const int newSize = oldSize + (c - oldBorder);
    if (newSize != oldSize) {
        setCellSize(section, newSize);
        if (m_orientation == Vertical) {
            const int top = std::min(oldBorder, c) - oldSize + 2;
            repaint(0, top, width(), height() - top, true);
        } else {
            repaint(false);
            const int end = cellPos(count());
            if (end < width())
                repaint(end, 0, width() - end, height(), true);
        }
    }
    if (m_tracking) {
        if (newSize != oldSize)
            sizeChange(section, oldSize, newSize);
    } else if (final && newSize != m_sizeAtPress) {
        sizeChange(section, m_sizeAtPress, newSize);
    }
}

int VHeader::findTarget(int c) const
{
    const int i = cellAt(c);
    if (i == -1)
        return m_handle;
    if (i == m_handle || (i + 1 == m_handle && cellPos(m_handle) - c > MovePassDistance))
        return i;
    if (i == m_handle + 1 && c - cellPos(i) > MovePassDistance)
        return i + 1;
    return c - cellPos(i) > cellSize(i) / 2 ? i + 1 : i;
}

// ---- Painting ----------------------------------------------------------------------------------------------------

void VHeader::repaintIndex(int index)
{
    if (index >= 0 && index < count())
        repaint(sectionRect(index), false);
}

void VHeader::eraseMarker(int target)
{
    if (target < 0)
        return;
    if (target == m_handle || target == m_handle + 1) {
        repaintIndex(m_handle);
        return;
    }
    repaint(VRect::fromAxes(m_orientation, cellPos(target) - MarkerHalfWidth, 0, 2 * MarkerHalfWidth + 1, thickness()));
}

void VHeader::paintOutline(int index)
{
    VPainter p(this);
    p.setPen(VPen(VColor(0, 0, 0), 1, DotLine));
    p.setBrush(NoBrush);
    const int across = thickness() - 2 * OutlineInset + 1;
    p.drawRect(VRect::fromAxes(m_orientation, cellPos(index), OutlineInset, cellSize(index), across));
}

void VHeader::paintMarker(int target)
{
    VPainter p(this);
    p.setPen(VPen(VColor(0, 0, 0), 1, DotLine));
    const int pos = cellPos(target);
    const int t = thickness();
    const int lo = pos - MarkerHalfWidth;
    const int hi = pos + MarkerHalfWidth;
    // Lines along the header, then across it, each doubled; drawn as (along1, across1, along2, across2).
    const int lines[][4] = {{lo, 2, hi, 2},         {lo, 3, hi, 3},
                            {lo, t - 3, hi, t - 3}, {lo, t - 4, hi, t - 4},
                            {lo, 2, lo, t - 3},     {lo + 1, 2, lo + 1, t - 3},
                            {hi, 2, hi, t - 3},     {hi - 1, 2, hi - 1, t - 3}};
    for (const auto& l : lines)
        p.drawLine(VPoint::fromAxes(m_orientation, l[0], l[1]), VPoint::fromAxes(m_orientation, l[2], l[3]));
}

void VHeader::paintEvent(VPaintEvent* event)
{
    VPainter p(this);
    p.setPen(colorGroup().buttonText());
    const VRect r = event->rect();
    const int from = r.topLeft().along(m_orientation);
    const int to = r.bottomRight().along(m_orientation);
    int i = cellAt(from);
    if (i < 0) {
        if (from > 0)
            return;
        i = 0;
    }
    for (; i < count(); ++i) {
        const VRect section = sectionRect(i);
        paintSection(&p, i, section);
        if (section.bottomRight().along(m_orientation) >= to)
            break;
    }
}

void VHeader::paintSection(VPainter* p, int index, const VRect& fr)
{
    const int section = mapToSection(index);
    if (section < 0)
        return;
    const bool pressed = index == m_handle && (m_state == Pressed || m_state == Moving);
    p->setBrushOrigin(fr.topLeft());
    if (d->clickable[size_t(section)])
        style().drawBevelButton(p, fr.x(), fr.y(), fr.width(), fr.height(), colorGroup(), pressed);
    else
        paintFlatSection(p, index, fr);
    const int labelWidth = paintLabel(p, section, fr, pressed);
    if (section == d->sortSection)
        paintSortArrow(p, fr, labelWidth);
}

// A section that cannot be clicked has no raised edge of its own: the bevel is drawn larger and cut off, and
// thin lines separate it from its neighbours.
void VHeader::paintFlatSection(VPainter* p, int index, const VRect& fr)
{
    const VColorGroup& g = colorGroup();
    p->save();
    p->setClipRect(fr);
    style().drawBevelButton(p, fr.x() - FlatBevelOverhang, fr.y() - FlatBevelOverhang,
                            fr.width() + 2 * FlatBevelOverhang, fr.height() + 2 * FlatBevelOverhang, g, false);
    const bool horizontal = m_orientation == Horizontal;
    // In a horizontal header the closing edges are the bottom and right ones, in a vertical one the right and
    // bottom ones; the opening edge (left or top) is light except on the first section.
    p->setPen(g.mid());
    p->drawLine(fr.left(), fr.bottom(), fr.right(), fr.bottom());
    p->drawLine(fr.right(), fr.top(), fr.right(), fr.bottom());
    p->setPen(g.light());
    if (index > 0) {
        if (horizontal)
            p->drawLine(fr.left(), fr.top(), fr.left(), fr.bottom());
        else
            p->drawLine(fr.left(), fr.top(), fr.right(), fr.top());
    }
    if (index == count() - 1) {
        if (horizontal) {
            p->drawLine(fr.right(), fr.top(), fr.right(), fr.bottom());
            p->setPen(g.mid());
            p->drawLine(fr.right() - 1, fr.top(), fr.right() - 1, fr.bottom());
        } else {
            p->drawLine(fr.left(), fr.bottom(), fr.right(), fr.bottom());
            p->setPen(g.mid());
            p->drawLine(fr.left(), fr.bottom() - 1, fr.right(), fr.bottom() - 1);
        }
    }
    p->restore();
}

// Draws the icon and the text of \a section; gives the width they take together.
int VHeader::paintLabel(VPainter* p, int section, const VRect& fr, bool pressed)
{
    const VString& label = d->labels[size_t(section)];
    const VString text =
        !label.isNull() ? label : (m_orientation == Horizontal ? tr("Col %1") : tr("Row %1")).arg(long(section));
    // The Windows look presses the label in with the button.
    const int shift = (pressed && style().guiStyle() == WindowsStyle) ? 1 : 0;
    VRect r(VPoint(fr.left() + LabelLeftInset + shift, fr.top() + LabelInset + shift),
            VPoint(fr.right() - LabelInset + shift, fr.bottom() - LabelInset + shift));
    int iconWidth = 0;
    if (const VIconSet* icon = d->icons[size_t(section)].get()) {
        const VPixmap pm = icon->pixmap(VIconSet::Small, isEnabled() ? VIconSet::Normal : VIconSet::Disabled);
        p->drawPixmap(r.left(), r.top() + (r.height() - pm.height()) / 2, pm);
        iconWidth = pm.width();
        r.setLeft(r.left() + iconWidth + IconTextGap);
    }
    p->setPen(colorGroup().buttonText());
    p->drawText(r, AlignLeft | AlignVCenter | SingleLine, text);
    return iconWidth + p->fontMetrics().width(text);
}

// The sort arrow follows the label when the section is wide enough for it: pointing down for increasing order,
// up for decreasing, lit from the bottom right.
void VHeader::paintSortArrow(VPainter* p, const VRect& fr, int labelWidth)
{
    const int a = thickness() / 2;
    if (labelWidth + SortArrowGap + a + IconTextGap >= fr.width())
        return;
    const VColorGroup& g = colorGroup();
    const int x0 = fr.left() + labelWidth + SortArrowGap;
    const int top = fr.top() + SortArrowTopInset;
    const int bottom = fr.bottom() - SortArrowBottomInset;
    const int mid = x0 + a / 2;
    p->save();
    if (d->sortIncreasing) {
        // Pointing down: the right side in light, the left side and the top in dark.
        p->setPen(g.light());
        p->drawLine(x0 + a, top, mid, bottom);
        p->setPen(g.dark());
        p->drawLine(x0, top, mid, bottom);
        p->drawLine(x0, top, x0 + a, top);
    } else {
        // Pointing up: the bottom and the right side in light, the left side in dark.
        p->setPen(g.light());
        p->drawLine(x0, bottom, x0 + a, bottom);
        p->drawLine(x0 + a, bottom, mid, top);
        p->setPen(g.dark());
        p->drawLine(x0, bottom, mid, top);
    }
    p->restore();
}

// clang-format off
V_META_OBJECT(VHeader,
    V_PROPERTY(Orientation, orientation, orientation, setOrientation),
    V_PROPERTY(bool, tracking, tracking, setTracking),
    V_PROPERTY(int, count, count),
    V_PROPERTY(int, offset, offset, setOffset),
    V_PROPERTY(bool, moving, isMovingEnabled, setMovingEnabled),
    V_SLOT(setOffset, (int)),
    V_SIGNAL(clicked, (int)),
    V_SIGNAL(sizeChange, (int, int, int)),
    V_SIGNAL(indexChange, (int, int, int)),
    V_SIGNAL(sectionClicked, (int)),
    V_SIGNAL(moved, (int, int)))
// clang-format on
