// Painting a laid-out document: every line is broken again as the layout did, and the lines that meet the clip
// rectangle are drawn with their list labels and custom items. Every painted area leaves the unpainted region.

#include "vtextcursor_p.h"

#include <vpainter.h>
#include <vpalette.h>

#include <algorithm>

namespace {

// Draws a document by walking its leaf paragraphs and laying out their lines afresh, so positions
// come from the layout cursor. VRichTextDocument::draw() drives the walk; paintLine() fills the
// paper, adds list labels on a paragraph's first line, then draws words, selection and inline
// custom items from left to right. Floating items come last, once the layout has passed over the
// whole document. The unpainted region travels by reference and shrinks as lines and label columns
// are painted.
constexpr int LabelColumnWidth = 18;

VRect docToDevice(const VRect& r, int originX, int originY)
{
    VRect moved = r;
    moved.moveBy(originX, originY);
    return moved;
}

// The "type" attribute wins over the style sheet. The one-character types are compared as written,
// since "a" and "A" differ, while the shape names ignore case: "SQUARE" gives ListSquare. An
// unknown value falls through to the style, and a list without a style gets discs.
int listStyleOf(const VTextParagraph* list)
{
    if (list->attributes.contains("type")) {
        const VString type = list->attributes.find("type").data();
        if (type == "1")
            return VStyleSheetItem::ListDecimal;
        if (type == "a")
            return VStyleSheetItem::ListLowerAlpha;
        if (type == "A")
            return VStyleSheetItem::ListUpperAlpha;
        const VString lower = type.lower();
        if (lower == "square")
            return VStyleSheetItem::ListSquare;
        if (lower == "disc")
            return VStyleSheetItem::ListDisc;
        if (lower == "circle")
            return VStyleSheetItem::ListCircle;
    }
    return list->style ? list->style->listStyle() : int(VStyleSheetItem::ListDisc);
}

// A strict comparison by paragraph, then item, then offset: (2, 5, 0) is before (3, 0, 0), and
// equal positions give false.
bool positionBefore(int p1, int i1, int o1, int p2, int i2, int o2)
{
    if (p1 != p2)
        return p1 < p2;
    if (i1 != i2)
        return i1 < i2;
    return o1 < o2;
}

} // namespace

void VTextLayoutCursor::paintPaper(const VRect& r, const VRect& docRect, const VTextPaintOptions& options)
{
    velto_rich_text_paper(m_painter, r, docRect.topLeft(), options);
}

int VTextLayoutCursor::listNumber(const VTextParagraph* item)
{
    // Counting back to the item numbered last under the same list keeps a long list linear.
    auto& last = m_numbers[item->parent];
    int count = 0;
    const VTextParagraph* p = item;
    // With item 3 remembered as number 3, asking for item 5 counts items 5 and 4 and gives 3 + 2.
    // If the remembered item lies further on, the walk reaches the front of the list and the count
    // itself is the number.
    for (; p && p != last.first; p = p->prev) {
        if (p->isListItem())
            ++count;
    }
    const int number = p ? last.second + count : count;
    last = {item, number};
    return number;
}

void VTextLayoutCursor::paintLabel(const VTextParagraph* item, int columnRight, int top, const VColorGroup& cg)
{
    const VTextParagraph* list = item->parent;
    if (!list)
        return;
    const int style = listStyleOf(list);
    const VFont saved = m_painter->font();
    // The list's font has to be set before the metrics are taken, as the label's width and the
    // bullet's size are measured with them.
    m_painter->setFont(list->format.font());
    const VFontMetrics fm = m_painter->fontMetrics();
    const int baseline = top + m_baseline;
    if (style == VStyleSheetItem::ListDecimal || style == VStyleSheetItem::ListLowerAlpha ||
        style == VStyleSheetItem::ListUpperAlpha) {
        const int n = listNumber(item);
        VString label;
        // Item 3 of a lower alpha list gives 'a' + 3 - 1, which is 'c'. The range test keeps the
        // character inside the alphabet.
        if (style == VStyleSheetItem::ListDecimal)
            label = VString::number(n);
        else if (n >= 1 && n <= 26)
            label = VString(VChar(ushort((style == VStyleSheetItem::ListLowerAlpha ? 'a' : 'A') + n - 1)));
        label += ". ";
        m_painter->setPen(cg.text());
        m_painter->drawText(columnRight - fm.width(label), baseline, label);
    } else {
        // With a line spacing of 15 and a scale of 1 the mark is 5 wide and starts 10 left of the
        // column's right edge, which leaves a gap of 5 before the text. It is centred near half
        // the height of an 'A'.
        const int s = std::min(fm.lineSpacing() / 3, int(12 * m_xScale));
        const VRect box(columnRight - 2 * s, baseline - s / 2 - fm.boundingRect(VChar('A')).height() / 2 - 1, s, s);
        const VBrush foreground = cg.brush(VColorGroup::Foreground);
        m_painter->setPen(cg.foreground());
        if (style == VStyleSheetItem::ListSquare) {
            m_painter->fillRect(box, foreground);
        } else if (style == VStyleSheetItem::ListCircle) {
            m_painter->setBrush(NoBrush);
            m_painter->drawEllipse(box);
        } else {
            m_painter->setBrush(foreground);
            m_painter->drawEllipse(box);
        }
    }
    m_painter->setFont(saved);
}

void VTextLayoutCursor::paintListLabels(int originX, int originY, VRegion& unpainted, const VColorGroup& cg,
                                        const VTextPaintOptions& options)
{
    int used = 0;
    // Climbs only while the paragraph is the first child of its parent, because one line may open
    // several nested items at once and then carries the label of each.
    for (const VTextParagraph* p = m_paragraph; p && (p->isListItem() || !p->prev); p = p->parent) {
        if (p->isListItem()) {
            const int right = m_leftEdge - used;
            const VRect docColumn(right - LabelColumnWidth, m_lineY, LabelColumnWidth, m_lineHeight);
            const VRect column = docToDevice(docColumn, originX, originY);
            paintPaper(column, docColumn, options);
            // The column lies to the left of the rectangle that paintLine() subtracts, so it has
            // to be taken out here.
            unpainted = unpainted.subtract(VRegion(column));
            paintLabel(p, right + originX, m_lineY + originY, cg);
            // An item with an earlier sibling does not open its parent, so the labels further out
            // belong to an earlier line.
            if (p->prev)
                break;
        }
        const int margin = p->style ? std::max(p->style->margin(VStyleSheetItem::MarginLeft), 0) : 0;
        used += LabelColumnWidth + int(margin * m_xScale);
    }
}

// An all-zero selection means none. The start is compared without its offset so that a partly
// selected first item counts. The end keeps its offset: a selection ending at offset 0 of item 3
// leaves item 3 out. paintLine() then trims the first and last item.
bool VTextLayoutCursor::isSelected(int index, const VTextPaintOptions& o) const
{
    if (o.selStartParagraph == 0 && o.selStartIndex == 0 && o.selStartOffset == 0 && o.selEndParagraph == 0 &&
        o.selEndIndex == 0 && o.selEndOffset == 0)
        return false;
    const int id = m_paragraph->id;
    return !positionBefore(id, index, 0, o.selStartParagraph, o.selStartIndex, 0) &&
           positionBefore(id, index, 0, o.selEndParagraph, o.selEndIndex, o.selEndOffset);
}

void VTextLayoutCursor::paintLine(int originX, int originY, int itemOffsetX, int itemOffsetY, const VRect& docClip,
                                  VRegion& unpainted, const VColorGroup& cg, const VTextPaintOptions& options)
{
    std::vector<VTextItem>& items = m_paragraph->items;
    // The corners are inclusive, hence the - 1: a width of 200 with a right margin of 10 ends at
    // 189. A line wider than the flow extends the rectangle.
    const int lineRight = std::max(m_flow->width, m_lineUsed) - m_rightMargin - 1;
    const VRect docLine(VPoint(m_leftEdge, m_lineY), VPoint(lineRight, m_lineY + m_lineHeight - 1));
    const VRect line = docToDevice(docLine, originX, originY);
    const VTextCustomItem* firstCustom = items[m_first].format->customItem();
    const bool nested = firstCustom && firstCustom->isNested();
    // A nested item draws first and the paper fills what it left, so the paper must not be laid
    // down beforehand.
    if (!nested)
        paintPaper(line, docLine, options);
    if (m_first == 0)
        paintListLabels(originX, originY, unpainted, cg, options);

    int x = m_leftEdge + m_alignOffset;
    const VTextFormat* lastFormat = nullptr;
    VFontMetrics fm = metricsFor(items[m_first].format);
    for (int i = m_first; i <= m_last; ++i) {
        VTextItem& item = items[i];
        const VTextFormat* format = item.format;
        if (format != lastFormat) {
            fm = metricsFor(format);
            lastFormat = format;
        }
        VTextCustomItem* custom = format->customItem();
        const int width = itemWidth(item, fm);
        // A line's closing blank or line feed shows nothing; a last word of one letter still does.
        if (i == m_last && !custom && item.text.length() == 1 && (item.text.at(0) == ' ' || item.text.at(0) == '\n'))
            break;
        // A float takes no room on the line, so x stays where it is; drawFloatingItems() draws it
        // later.
        if (custom && custom->isFloating())
            continue;
        // A copy, so that underlining a link does not change the format shared with other items.
        VFont font = format->font();
        VColor color = format->color().isValid() ? format->color() : cg.text();
        if (format->isAnchor()) {
            color = options.linkColor;
            if (options.linkUnderline)
                font.setUnderline(true);
        }
        if (custom) {
            custom->x = x;
            // The item stands on the baseline: with the line at 100, a baseline of 30 and a height
            // of 24 it starts at 106. The position is in document coordinates, and the item gets
            // the offsets separately.
            custom->y = m_lineY + m_baseline - custom->height;
            custom->draw(m_painter, x, custom->y, itemOffsetX, itemOffsetY, docClip.left(), docClip.top(),
                         docClip.width(), docClip.height(), unpainted, cg, options);
            x += width;
            continue;
        }
        uint length = item.text.length();
        while (length > 0 && (item.text.at(length - 1) == '\n' || item.text.at(length - 1) == '\r'))
            --length;
        m_painter->setFont(font);
        if (isSelected(i, options)) {
            int from = 0;
            int to = int(length);
            if (m_paragraph->id == options.selStartParagraph && i == options.selStartIndex)
                from = std::min(options.selStartOffset, to);
            if (m_paragraph->id == options.selEndParagraph && i == options.selEndIndex)
                to = std::min(options.selEndOffset, to);
            // For "hello" selected from 1 to 3, left is the width of "h" and right the width of
            // "hel".
            const int left = fm.width(item.text, from);
            const int right = fm.width(item.text, to);
            m_painter->setPen(color);
            m_painter->drawText(x + originX, m_lineY + m_baseline + originY, item.text, int(length));
            if (right > left) {
                const VRect part(x + left + originX, m_lineY + originY, right - left, m_lineHeight);
                m_painter->fillRect(part, cg.brush(VColorGroup::Highlight));
                m_painter->save();
                // The whole text is drawn again under a clip instead of drawing the selected part
                // alone, so the letters keep their places at the selection's edges.
                m_painter->setClipRect(part);
                m_painter->setPen(cg.highlightedText());
                m_painter->drawText(x + originX, m_lineY + m_baseline + originY, item.text, int(length));
                m_painter->restore();
            }
        } else if (length > 0) {
            m_painter->setPen(color);
            m_painter->drawText(x + originX, m_lineY + m_baseline + originY, item.text, int(length));
        }
        x += width;
    }

    if (nested && options.paper && !m_onPrinter) {
        m_painter->save();
        // This must run before the line is subtracted below, or the clip would be empty and the
        // gaps around the nested item would get no paper.
        m_painter->setClipRegion(unpainted.intersect(VRegion(line)));
        paintPaper(line, docLine, options);
        m_painter->restore();
    }
    unpainted = unpainted.subtract(VRegion(line));
}

// ---- The document and its floats ----

void VTextFlow::drawFloatingItems(VPainter* p, int offsetX, int offsetY, int clipX, int clipY, int clipW, int clipH,
                                  VRegion& unpainted, const VColorGroup& cg, const VTextPaintOptions& options)
{
    for (VTextCustomItem* item : leftItems)
        item->draw(p, item->x, item->y, offsetX, offsetY, clipX, clipY, clipW, clipH, unpainted, cg, options);
    for (VTextCustomItem* item : rightItems)
        item->draw(p, item->x, item->y, offsetX, offsetY, clipX, clipY, clipW, clipH, unpainted, cg, options);
}

void VRichTextDocument::draw(VPainter* p, int x, int y, int offsetX, int offsetY, int clipX, int clipY, int clipW,
                             int clipH, VRegion& unpainted, const VColorGroup& cg, const VTextPaintOptions& options)
{
    const int originX = x - offsetX;
    const int originY = y - offsetY;
    // The clip is compared with the document placed at (x, y). The scroll offset enters only the
    // origin: with x = 10 and offsetX = 30, document column 50 is drawn at 30.
    const VRect docClip(clipX - x, clipY - y, clipW, clipH);
    VTextLayoutCursor cursor(this, p);
    for (VTextParagraph* leaf = firstLeaf(); leaf; leaf = leaf->nextLeaf()) {
        cursor.startParagraph(leaf);
        do {
            // Lines outside the clip are laid out too, since the position of a line depends on the
            // ones before it. A line from 40 to 59 is painted for a clip starting at 59 and
            // skipped for one starting at 60.
            cursor.layoutLine();
            const int top = y + cursor.lineTop();
            const int bottom = top + cursor.lineHeight() - 1;
            if (bottom >= clipY && top < clipY + clipH)
                cursor.paintLine(originX, originY, offsetX - x, offsetY - y, docClip, unpainted, cg, options);
        } while (!cursor.nextLine());
    }
    // Floats are drawn whatever the clip did to the lines, because a float can reach into it while
    // the line that holds it lies outside.
    flow->drawFloatingItems(p, offsetX - x, offsetY - y, clipX - x, clipY - y, clipW, clipH, unpainted, cg, options);
}
