// The layout: breaks leaf paragraphs into lines at blanks, collapses margins between paragraphs, places floating
// items at the edges and records each leaf's position and height.

#include "vtextcursor_p.h"

#include <vpaintdevice.h>
#include <vpainter.h>

#include <algorithm>

namespace {

// Between a floating item and the text beside it.
constexpr int FloatGap = 4;

// The test for empty text must come first, as length() - 1 would wrap around for it.
bool endsWith(const VString& text, char c) { return !text.isEmpty() && text.at(text.length() - 1) == c; }

// A break ends its line but may follow text on it; an item with a line of its own, such as one
// that expands, does not count as a break.
bool isLineBreak(const VTextCustomItem* item) { return item->endsLine() && !item->ownLine(); }

} // namespace

bool velto_rich_text_on_printer(const VPainter* p)
{
    // Without a painter or device the answer is false, and the layout is made in unscaled pixels.
    return p && p->device() && p->device()->devType() == VPaintDevice::Printer;
}

double velto_rich_text_scale_x(const VPainter* p)
{
    if (!p || !p->device())
        return 1.0;
    // Document measures count 96 to the inch, so a device with 300 dpi has a scale of 3.125.
    return VPaintDeviceMetrics(p->device()).logicalDpiX() / 96.0;
}

double velto_rich_text_scale_y(const VPainter* p)
{
    if (!p || !p->device())
        return 1.0;
    return VPaintDeviceMetrics(p->device()).logicalDpiY() / 96.0;
}

// ---- The flow ----

int VTextFlow::adjustLMargin(int y, int margin, int space) const
{
    // A float covers y from its top up to, but not including, its bottom. Of several floats beside
    // each other the innermost decides: a float at x 0 that is 100 wide, with a space of 4, raises
    // a margin of 20 to 104.
    for (const VTextCustomItem* item : leftItems) {
        if (y >= item->y && y < item->y + item->height)
            margin = std::max(margin, item->x + item->width + space);
    }
    return margin;
}

int VTextFlow::adjustRMargin(int y, int margin, int space) const
{
    for (const VTextCustomItem* item : rightItems) {
        if (y >= item->y && y < item->y + item->height)
            margin = std::max(margin, width - item->x - space);
    }
    return margin;
}

// Records that a block of height h stands at y, and may first move y, so callers must go on with
// the changed value. With pages 1000 high, a block of 20 at 990 does not fit (998 < 1010) and
// moves to 1002, while one at 1000 moves to 1002 to keep 2 free at the top. Without pages, y stays
// as it is.
void VTextFlow::adjustFlow(int& y, int w, int h, bool pages)
{
    widthUsed = std::max(widthUsed, w);
    if (pages && pageHeight > 0) {
        const int f = y % pageHeight;
        if (f < 2)
            y = y - f + 2;
        else if (pageHeight - 2 < h + f)
            y = y - f + pageHeight + 2;
    }
    height = std::max(height, y + h);
}

void VTextFlow::registerFloatingItem(VTextCustomItem* item, bool right)
{
    // Painting places the floats again; each is kept once.
    if (!registered.insert(item).second)
        return;
    (right ? rightItems : leftItems).push_back(item);
}

void VTextFlow::clear()
{
    // The lists only point at the items, so nothing is deleted. The registered set must be emptied
    // with them, or the next layout could not enter the same floats again.
    leftItems.clear();
    rightItems.clear();
    registered.clear();
}

// ---- The cursor ----

VTextLayoutCursor::VTextLayoutCursor(VRichTextDocument* doc, VPainter* p)
    : m_doc(doc)
    , m_flow(doc->textFlow())
    , m_painter(p)
    , m_onPrinter(velto_rich_text_on_printer(p))
{
    // On other devices both scales stay 1.0, whatever their resolution.
    if (m_onPrinter) {
        m_xScale = velto_rich_text_scale_x(p);
        m_yScale = velto_rich_text_scale_y(p);
    }
}

VFontMetrics VTextLayoutCursor::metricsFor(const VTextFormat* format) const
{
    if (m_painter && m_painter->isActive()) {
        // Measuring has a side effect: the painter is left with this format's font.
        m_painter->setFont(format->font());
        return m_painter->fontMetrics();
    }
    return VFontMetrics(format->font());
}

int VTextLayoutCursor::itemWidth(VTextItem& item, const VFontMetrics& fm)
{
    // A float takes no room in the line, as it is placed at the edge afterwards.
    if (VTextCustomItem* custom = item.format->customItem())
        return custom->isFloating() ? 0 : std::max(custom->width, 0);
    // Text is measured once and the width kept until forgetMeasures() sets it back to -1. Trailing
    // line ends are not measured: "word\n" is as wide as "word".
    if (item.width < 0) {
        uint length = item.text.length();
        while (length > 0 && (item.text.at(length - 1) == '\n' || item.text.at(length - 1) == '\r'))
            --length;
        item.width = fm.width(item.text, int(length));
    }
    return item.width;
}

int VTextLayoutCursor::clearDistance(int y, int clear) const
{
    // Steps of one device unit, taken as far as the bottom of the float in the way at once.
    const int step = std::max(int(m_xScale), 1);
    const int space = int(FloatGap * m_xScale);
    const auto stepPast = [&](const std::vector<VTextCustomItem*>& items, bool right, int distance) {
        for (;;) {
            const int at = y + distance;
            // Blocked means that a float changes the paragraph's own margin; one lying wholly
            // within that margin does not count. m_parLeft and m_parRight must therefore be set
            // before this is called.
            const bool blocked = right ? m_flow->adjustRMargin(at, m_parRight, space) != m_parRight
                                       : m_flow->adjustLMargin(at, m_parLeft, space) != m_parLeft;
            if (!blocked)
                return distance;
            // Starting one step further down ensures progress in each round, so the loop cannot
            // stand still.
            int bottom = at + step;
            for (const VTextCustomItem* item : items) {
                if (at >= item->y && at < item->y + item->height)
                    bottom = std::max(bottom, item->y + item->height);
            }
            // Rounds up to whole steps: from y 100 to a float's bottom at 140 is 40 in steps of 1,
            // but 42 in steps of 3.
            distance += (bottom - at + step - 1) / step * step;
        }
    };
    int distance = 0;
    if (clear == VTextCustomItem::ClearLeft || clear == VTextCustomItem::ClearBoth)
        distance = stepPast(m_flow->leftItems, false, distance);
    // For both sides the search goes on from the distance that the left side needed.
    if (clear == VTextCustomItem::ClearRight || clear == VTextCustomItem::ClearBoth)
        distance = stepPast(m_flow->rightItems, true, distance);
    return distance;
}

void VTextLayoutCursor::setMarginsAt(int y)
{
    const int space = int(FloatGap * m_xScale);
    // The list indent is added after the float: with a float ending at 100, a gap of 4 and an
    // indent of 40, text starts at 144.
    m_leftEdge = m_flow->adjustLMargin(y, m_parLeft, space) + m_listIndent;
    m_rightMargin = m_flow->adjustRMargin(y, m_parRight, space);
}

void VTextLayoutCursor::startParagraph(VTextParagraph* leaf)
{
    m_paragraph = leaf;
    // layoutLine() reads the first item without a test, so an empty leaf gets a blank, which also
    // gives it the height of a line.
    if (leaf->items.empty())
        leaf->append(" ", &leaf->format);
    m_y = leaf->y;
    m_top = int(leaf->topMargin() * m_yScale);
    m_lineUsed = 0;
    // May move m_y to the next page if the top margin does not fit on this one.
    m_flow->adjustFlow(m_y, m_lineUsed, m_top);
    m_y += m_top;
    m_parLeft = int(leaf->leftMargin() * m_xScale);
    m_parRight = int(leaf->rightMargin() * m_xScale);
    m_listIndent = int(leaf->listIndent() * m_xScale);
    m_alignment = leaf->alignment();

    const int stepped = clearDistance(m_y, leaf->clearMode);
    setMarginsAt(m_y + stepped);
    if (stepped > 0) {
        m_flow->adjustFlow(m_y, m_lineUsed, m_top + stepped);
        m_y += m_top + stepped;
    }
    m_x = m_leftEdge;
    m_current = 0;
}

// Works in stages: finds the last item of the line, takes the height from the items up to it,
// aligns, lets the flow move the line to another page, and then places the floats met on the way.
// The line is m_first to m_last and holds at least one item. startParagraph() or nextLine() must
// have set m_current and the margins for m_y.
void VTextLayoutCursor::layoutLine()
{
    std::vector<VTextItem>& items = m_paragraph->items;
    const int n = int(items.size());
    const int limit = m_flow->width - m_rightMargin;
    m_first = m_current;
    m_x = m_leftEdge;
    m_lineY = m_y;

    std::vector<VTextCustomItem*> floats;
    bool brokeTable = false;
    int clearMode = VTextCustomItem::ClearNone;
    int lastBreak = -1;
    int breakX = m_x;
    bool seenSpace = false;
    const VTextFormat* lastFormat = nullptr;
    VFontMetrics fm = metricsFor(items[m_first].format);
    int i = m_first;
    m_last = n - 1;
    for (; i < n; ++i) {
        VTextItem& item = items[i];
        if (item.format != lastFormat) {
            fm = metricsFor(item.format);
            lastFormat = item.format;
        }
        VTextCustomItem* custom = item.format->customItem();
        if (custom) {
            if (custom->width < 0)
                custom->realize(m_painter);
            if (m_flow->width > 0 && custom->expandsHorizontally())
                custom->resize(m_painter, m_flow->width - m_rightMargin - m_leftEdge - fm.width(' '));
            if (custom->isFloating()) {
                floats.push_back(custom);
            } else {
                // The cast relies on a rule: an item whose splitsOverPages() is true must be a
                // VTextTable. The table arranges itself over the pages, so the line is later not
                // moved as a whole.
                if (custom->splitsOverPages() && i == m_first && m_flow->pageHeight > 0) {
                    static_cast<VTextTable*>(custom)->pageBreak(m_y, m_flow);
                    brokeTable = true;
                }
                // An item that needs its own line ends the current one before itself and is met
                // again as the first item of the next.
                if (custom->ownLine() && i != m_first) {
                    m_last = i - 1;
                    breakX = m_x;
                    break;
                }
            }
        }
        m_x += itemWidth(item, fm);
        if (custom && !custom->isFloating() && custom->endsLine()) {
            if (isLineBreak(custom)) {
                clearMode = custom->clear();
            } else if (i + 1 < n) {
                // The item after an own-line item is taken onto the same line instead of starting
                // a new one.
                ++i;
                m_x += itemWidth(items[i], fm);
            }
            m_last = i;
            breakX = m_x;
            break;
        }
        const bool endsSpace = endsWith(item.text, ' ');
        const bool endsNewline = endsWith(item.text, '\n');
        // Too wide, so the line goes back to the last place to break. With a limit of 80 and items
        // "one ", "two " and "three" 30, 30 and 40 wide, x reaches 100 at the third, and the line
        // ends after "two " with breakX 60. A first item that is too wide by itself stays.
        if (i > m_first && m_x > limit && !endsNewline && lastBreak >= m_first) {
            m_last = lastBreak;
            break;
        }
        if (endsSpace)
            seenSpace = true;
        // Until the first blank a line may break after each item, so a long run of several items
        // can still be divided. From then on only blanks, line ends and the last item count.
        if (endsSpace || endsNewline || !seenSpace || i == n - 1) {
            lastBreak = i;
            breakX = m_x;
        }
        if (endsNewline || i == n - 1) {
            m_last = i;
            break;
        }
    }

    // The line's height from the items that stay on it.
    int maxHeight = 0;
    int maxAscent = 0;
    int maxDescent = 0;
    int maxLeading = 0;
    lastFormat = nullptr;
    for (int k = m_first; k <= m_last; ++k) {
        const VTextItem& item = items[k];
        if (item.format != lastFormat) {
            fm = metricsFor(item.format);
            lastFormat = item.format;
            maxLeading = std::max(maxLeading, fm.leading());
        }
        const VTextCustomItem* custom = item.format->customItem();
        if (custom && custom->isFloating())
            continue;
        // A custom item stands on the baseline: its whole height counts as ascent, and the descent
        // of its font is added below.
        const int ascent = custom ? custom->height : fm.ascent();
        const int descent = fm.descent();
        maxHeight = std::max(maxHeight, ascent + descent);
        maxAscent = std::max(maxAscent, ascent);
        maxDescent = std::max(maxDescent, descent);
    }
    // With ascent 12, descent 3 and leading 2 the height is 12 + 3 + 2 + 1 = 18 and the baseline
    // lies at 13, half the leading above the text.
    m_lineHeight = std::max(maxHeight, maxAscent + maxDescent + 2 * (maxLeading / 2) + 1);
    m_baseline = maxAscent + maxLeading / 2;
    // The free width right of the text: with 100 left over, right alignment shifts the line by 100
    // and centring by 50. A line that is too wide is not shifted.
    const int room = m_flow->width - m_rightMargin - breakX;
    m_alignOffset = 0;
    if (room > 0) {
        if (m_alignment & AlignRight)
            m_alignOffset = room;
        else if (m_alignment & AlignHCenter)
            m_alignOffset = room / 2;
    }
    // Grows over the lines of the paragraph to the widest one; startParagraph() resets it.
    m_lineUsed = std::max(m_lineUsed, breakX + m_rightMargin);

    if (clearMode != VTextCustomItem::ClearNone) {
        const int left = m_leftEdge;
        const int right = m_rightMargin;
        // A clearing break works by making its line taller, so that the next one starts below the
        // floats.
        m_lineHeight = std::max(m_lineHeight, clearDistance(m_y, clearMode));
        m_leftEdge = left;
        m_rightMargin = right;
    }
    m_flow->adjustFlow(m_y, m_lineUsed, m_lineHeight, !brokeTable);
    // Read again because adjustFlow() may just have moved the line to the next page.
    m_lineY = m_y;

    int rightEdge = m_flow->width - m_rightMargin;
    int leftEdge = m_leftEdge;
    for (VTextCustomItem* custom : floats) {
        // The same distance as in nextLine(), so a float starts level with the following line.
        int itemY = m_y + m_lineHeight + 1;
        const bool splits = custom->splitsOverPages();
        if (splits && m_flow->pageHeight > 0)
            static_cast<VTextTable*>(custom)->pageBreak(itemY, m_flow);
        m_flow->adjustFlow(itemY, custom->width, custom->height, !splits);
        custom->y = itemY;
        if (custom->placement() == VTextCustomItem::PlaceRight) {
            // Floats of one line stand side by side from the edges inwards: in a flow 400 wide
            // without margins, two right floats of 100 and 50 get x 300 and 250.
            rightEdge -= custom->width;
            custom->x = rightEdge;
        } else {
            custom->x = leftEdge;
            leftEdge += custom->width;
        }
        // Comes after x and y are set, as the margins are worked out from them. This line is
        // already broken; the float narrows those after it, when nextLine() sets the margins anew.
        m_flow->registerFloatingItem(custom, custom->placement() == VTextCustomItem::PlaceRight);
    }
    // The floats of this very line lie below it: a clearing break in it moves the next line past them too.
    if (clearMode != VTextCustomItem::ClearNone && !floats.empty()) {
        const int stepped = clearDistance(m_y + m_lineHeight + 1, clearMode);
        if (stepped > 0) {
            m_lineHeight += stepped;
            // Pages are left out here: the floats were placed relative to this line, which must
            // not move any more.
            m_flow->adjustFlow(m_y, m_lineUsed, m_lineHeight, false);
        }
    }
}

bool VTextLayoutCursor::nextLine()
{
    // One unit stays free between lines: a line at 0 with height 16 is followed by one at 17.
    m_y += m_lineHeight + 1;
    if (m_last < int(m_paragraph->items.size()) - 1) {
        setMarginsAt(m_y);
        m_current = m_last + 1;
        m_x = m_leftEdge;
        return false;
    }
    const VTextParagraph* next = m_paragraph->nextLeaf();
    // Of two adjoining margins the larger counts. On screen, a bottom margin of 12 before a top
    // margin of 8 adds 4 here, and startParagraph() adds the 8. If the next top margin is the
    // larger, nothing is added here.
    const int d = m_paragraph->bottomMargin() - (next ? next->topMargin() : 0);
    if (d > 0) {
        m_flow->adjustFlow(m_y, m_lineUsed, d);
        m_y += d;
    }
    setMarginsAt(m_y);
    // Measured from the stored y, so the height includes margins and any space skipped at page
    // ends.
    m_paragraph->height = m_y - m_paragraph->y;
    m_paragraph->dirty = false;
    return true;
}

// ---- The document ----

namespace {

// Every paragraph under \a root, \a root first, in document order, without recursion.
template <typename Visit>
void forEachParagraph(VTextParagraph* root, Visit visit)
{
    for (VTextParagraph* para = root; para;) {
        visit(para);
        if (para->child) {
            para = para->child;
            continue;
        }
        // After the last child, climbs until a paragraph has a next sibling. Stopping at the root
        // keeps the walk from going on to the root's own siblings.
        while (para && para != root && !para->next)
            para = para->parent;
        para = para && para != root ? para->next : nullptr;
    }
}

} // namespace

void VRichTextDocument::forgetMeasures()
{
    forEachParagraph(this, [](VTextParagraph* para) {
        for (VTextItem& item : para->items) {
            // Negative widths make itemWidth() measure the text again and layoutLine() realize the
            // custom items again.
            item.width = -1;
            if (VTextCustomItem* custom = item.format->customItem())
                custom->width = -1;
        }
    });
}

void VRichTextDocument::doLayout(VPainter* p, int width)
{
    // Widths measured for one device do not hold on another: a printer scales every pixel measure.
    const bool onPrinter = velto_rich_text_on_printer(p);
    const double scaleX = onPrinter ? velto_rich_text_scale_x(p) : 1.0;
    const double scaleY = onPrinter ? velto_rich_text_scale_y(p) : 1.0;
    // A negative stored scale means there has been no layout yet, so there is nothing to forget.
    if (m_layoutScaleX >= 0 && (scaleX != m_layoutScaleX || scaleY != m_layoutScaleY))
        forgetMeasures();
    m_layoutScaleX = scaleX;
    m_layoutScaleY = scaleY;
    forEachParagraph(this, [](VTextParagraph* para) { para->dirty = true; });
    flow->width = width;
    flow->widthUsed = 0;
    flow->height = 0;
    // Floats of the previous layout would otherwise still push the margins in at their old places.
    flow->clear();
    // Goes down the first children only, from the document to its first leaf, which all start at
    // the top.
    for (VTextParagraph* para = this; para; para = para->child) {
        para->y = 0;
        para->height = 0;
    }

    VTextLayoutCursor cursor(this, p);
    for (VTextParagraph* leaf = firstLeaf(); leaf; leaf = leaf->nextLeaf()) {
        if (!leaf->dirty) {
            cursor.setY(leaf->y + leaf->height);
            continue;
        }
        // Must be stored before startParagraph(), which takes its starting position from it.
        leaf->y = cursor.y();
        cursor.startParagraph(leaf);
        // Each leaf gets at least one line, and the loop ends because each line uses up at least
        // one item.
        do
            cursor.layoutLine();
        while (!cursor.nextLine());
    }
}
