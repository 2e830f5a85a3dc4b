// Tables: a grid of cells, each a nested document, read from the markup and laid out by a grid layout.

#include "vtextparser_p.h"

#include <vdrawutil.h>
#include <vpainter.h>
#include <vpalette.h>

#include <algorithm>

namespace {

// Spans beyond this would only make grids nobody can see.
constexpr int MaxSpan = 1000;
// Spacing, padding and borders are kept within this.
constexpr int MaxSpacing = 1000;
// Laid out at its largest, each cell gets this much more room than its text needs.
constexpr int PreferredSlack = 6;

int clampedAttribute(const VTextAttributes& attr, const char* name, int fallback, int low, int high)
{
    if (!attr.contains(name))
        return fallback;
    return std::clamp(attr.find(name).data().toInt(), low, high);
}

// A whole integer, or -1.
int wholeNumber(const VString& value)
{
    bool ok = false;
    const int n = value.toInt(&ok);
    return ok ? n : -1;
}

// The number before a trailing '%', or -1.
int percentage(const VString& value)
{
    const VString trimmed = value.trimWhiteSpace();
    if (trimmed.length() <= 1 || trimmed.at(trimmed.length() - 1) != '%')
        return -1;
    return std::clamp(trimmed.left(trimmed.length() - 1).toInt(), 0, 1000);
}

VString attribute(const VTextAttributes& attr, const char* name)
{
    return attr.contains(name) ? attr.find(name).data() : VString();
}

} // namespace

// ---- Cells ----

VTextTableCell::VTextTableCell(VTextTable* table, int row, int column, const VTextAttributes& attr,
                               const VStyleSheetItem* style, const VTextFormat& format, const VString& context,
                               const VMimeSourceFactory& factory, const VStyleSheet* sheet, const VString& text,
                               int& pos)
    : m_table(table)
    , m_row(row)
    , m_column(column)
{
    m_columnSpan = clampedAttribute(attr, "colspan", 1, 1, MaxSpan);
    m_rowSpan = clampedAttribute(attr, "rowspan", 1, 1, MaxSpan);
    if (attr.contains("bgcolor"))
        m_background.reset(new VBrush(VColor(attribute(attr, "bgcolor"))));
    if (attr.contains("width")) {
        const VString width = attribute(attr, "width");
        const int fixed = wholeNumber(width);
        if (fixed >= 0) {
            m_maxWidth = m_minWidth = std::min(fixed, VSize::NoLimit);
            m_fixedWidth = true;
        } else if (const int stretch = percentage(width); stretch >= 0) {
            m_stretch = stretch;
        }
    }
    m_document.reset(
        new VRichTextDocument(attr, text, pos, *style, format, context, table->cellPadding(), &factory, sheet));
    table->addCell(this);
}

VTextTableCell::~VTextTableCell() = default;

VSize VTextTableCell::minimumSize() const
{
    if (m_stretch == 0)
        return VSize(m_minWidth, 0);
    const int64_t share = int64_t(m_stretch) * std::max(m_table->width, 0) / 100 - 2 * m_table->cellSpacing();
    return VSize(std::max(int(std::min<int64_t>(share, VSize::NoLimit)), m_minWidth), 0);
}

VSize VTextTableCell::sizeHint() const { return VSize(std::max(minimumSize().width(), m_maxWidth), 0); }

VSize VTextTableCell::maximumSize() const { return VSize(VSize::NoLimit, VSize::NoLimit); }

int VTextTableCell::heightForWidth(int w) const
{
    w = std::max(w, m_minWidth);
    // Tables in tables ask their cells for the same few widths again and again: once per width is enough.
    if (const auto known = m_heights.find(w); known != m_heights.end())
        return known->second;
    if (w != m_document->textFlow()->width)
        m_document->doLayout(m_table->painter(), w);
    m_heights.emplace(w, m_document->textFlow()->height);
    return m_document->textFlow()->height;
}

void VTextTableCell::setGeometry(const VRect& r)
{
    if (r.width() != m_document->textFlow()->width)
        m_document->doLayout(m_table->painter(), r.width());
    m_geometry = r;
}

// ---- The table ----

VTextTable::VTextTable(const VTextAttributes& attr) : m_attributes(attr)
{
    m_cellSpacing = clampedAttribute(attr, "cellspacing", m_cellSpacing, 0, MaxSpacing);
    m_cellPadding = clampedAttribute(attr, "cellpadding", m_cellPadding, 0, MaxSpacing);
    if (attr.contains("border")) {
        const VString border = attribute(attr, "border");
        m_border = border == "true" ? 1 : std::clamp(border.toInt(), 0, MaxSpacing);
    }
    if (m_border)
        m_cellSpacing += 2;
    m_outerBorder = m_border + m_cellSpacing;
    m_grid.reset(new VGridLayout(1, 1, m_cellSpacing));
    m_given = {m_cellSpacing, m_border, m_innerBorder, m_outerBorder};
    if (attr.contains("width")) {
        const VString width = attribute(attr, "width");
        const int fixed = wholeNumber(width);
        if (fixed >= 0)
            m_fixedWidth = std::min(fixed, VSize::NoLimit);
        else if (const int stretch = percentage(width); stretch >= 0)
            m_stretch = stretch;
    }
    const VString align = attribute(attr, "align");
    if (align == "left")
        m_placement = PlaceLeft;
    else if (align == "right")
        m_placement = PlaceRight;
}

// The grid owns the cells; the list only names them.
VTextTable::~VTextTable() = default;

void VTextTable::addCell(VTextTableCell* cell)
{
    m_cells.push_back(cell);
    if (cell->m_rowSpan == 1 && cell->m_columnSpan == 1)
        m_grid->add(cell, cell->m_row, cell->m_column);
    else
        m_grid->addMultiCell(cell, cell->m_row, cell->m_row + cell->m_rowSpan - 1, cell->m_column,
                             cell->m_column + cell->m_columnSpan - 1, 0);
}

void VTextTable::readRows(VTextParser& parser, const VString& text, int& pos, const VTextFormat& format,
                          const VString& context, const VMimeSourceFactory& factory, const VStyleSheet* sheet)
{
    int row = -1;
    int column = -1;
    const VString tableColor = attribute(m_attributes, "bgcolor");
    VString rowColor;
    VString rowAlign;
    // For each column, the last row that a cell spanning several rows or columns covers there.
    std::vector<int> coveredThrough;
    const auto covered = [&coveredThrough](int r, int c) {
        return c < int(coveredThrough.size()) && coveredThrough[size_t(c)] >= r;
    };
    parser.skipWhiteSpace();
    while (parser.hasMore() && parser.valid()) {
        if (text.at(uint(pos)) != '<') {
            ++pos;
            continue;
        }
        if (text.at(uint(pos + 1)) == '/') {
            const int start = pos;
            if (parser.parseCloseTag() == "table") {
                pos = start;
                return;
            }
            continue;
        }
        VTextAttributes attr;
        bool emptyTag = false;
        const VString name = parser.parseOpenTag(attr, emptyTag);
        if (name == "tr") {
            rowColor = attribute(attr, "bgcolor");
            rowAlign = attribute(attr, "align");
            ++row;
            column = -1;
            continue;
        }
        if ((name != "td" && name != "th") || row < 0)
            continue;
        do
            ++column;
        while (covered(row, column));
        if (!attr.contains("bgcolor")) {
            if (!rowColor.isEmpty())
                attr.insert("bgcolor", rowColor);
            else if (!tableColor.isEmpty())
                attr.insert("bgcolor", tableColor);
        }
        if (!attr.contains("align") && !rowAlign.isEmpty())
            attr.insert("align", rowAlign);
        const VStyleSheetItem* style = sheet->item(name);
        const std::unique_ptr<VTextFormat> cellFormat(format.makeTextFormat(style, attr, nullptr));
        const VTextTableCell* cell =
            new VTextTableCell(this, row, column, attr, style, *cellFormat, context, factory, sheet, text, pos);
        if (cell->rowSpan() > 1 || cell->columnSpan() > 1) {
            const int end = column + cell->columnSpan();
            if (int(coveredThrough.size()) < end)
                coveredThrough.resize(size_t(end), -1);
            for (int c = column; c < end; ++c)
                coveredThrough[size_t(c)] = std::max(coveredThrough[size_t(c)], row + cell->rowSpan() - 1);
        }
        column += cell->columnSpan() - 1;
    }
}

void VTextTable::realize(VPainter* p)
{
    m_painter = p;
    // From the measures the markup gave, so that a table laid out for the screen after the printer is right.
    const double scale = velto_rich_text_on_printer(p) ? velto_rich_text_scale_x(p) : 1.0;
    m_cellSpacing = int(m_given.cellSpacing * scale);
    m_border = int(m_given.border * scale);
    m_innerBorder = int(m_given.innerBorder * scale);
    m_outerBorder = int(m_given.outerBorder * scale);
    m_grid->setSpacing(m_cellSpacing);
    m_cachedWidth = -1;
    for (VTextTableCell* cell : m_cells) {
        cell->m_heights.clear();
        if (cell->m_fixedWidth)
            continue;
        VRichTextDocument* doc = cell->document();
        doc->doLayout(p, VSize::NoLimit);
        cell->m_maxWidth = doc->textFlow()->widthUsed + PreferredSlack;
        doc->doLayout(p, 0);
        cell->m_minWidth = doc->textFlow()->widthUsed;
    }
    m_grid->invalidate();
    width = 0;
}

void VTextTable::resize(VPainter* p, int w)
{
    if (w == m_cachedWidth)
        return;
    m_cachedWidth = w;
    m_painter = p;
    if (m_stretch)
        w = int(int64_t(w) * m_stretch / 100);
    m_grid->invalidate();
    const int minimum = m_grid->minimumSize().width() + 2 * m_outerBorder;
    const int preferred = m_grid->sizeHint().width() + 2 * m_outerBorder;
    if (!m_stretch)
        w = minimum > preferred ? minimum : std::clamp(w, minimum, preferred);
    else
        w = std::max(w, minimum);
    if (m_fixedWidth)
        w = m_fixedWidth;
    w = std::max(w, m_grid->minimumSize().width() + 2 * m_outerBorder);
    const int inner = w - 2 * m_outerBorder;
    m_gridRect = VRect(0, 0, inner, m_grid->heightForWidth(inner));
    // The cells are placed when they are painted: a table inside another one is resized at several widths
    // before its enclosing cell settles on one.
    m_placed = false;
    width = w;
    height = m_gridRect.height() + 2 * m_outerBorder;
}

void VTextTable::placeCells()
{
    if (m_placed)
        return;
    m_grid->setGeometry(m_gridRect);
    m_placed = true;
}

void VTextTable::pageBreak(int y, VTextFlow* flow)
{
    placeCells();
    int shift = 0;
    for (VTextTableCell* cell : m_cells) {
        VRect r = cell->geometry();
        if (cell->column() == 0) {
            const int top = y + m_outerBorder + r.top() + shift;
            int moved = top;
            flow->adjustFlow(moved, width, r.height() + 2 * m_cellSpacing);
            shift += moved - top;
        }
        r.moveBy(0, shift);
        cell->m_geometry = r;
    }
    height += shift;
}

void VTextTable::draw(VPainter* p, int x, int y, int offsetX, int offsetY, int clipX, int clipY, int clipW, int clipH,
                      VRegion& unpainted, const VColorGroup& cg, const VTextPaintOptions& options)
{
    m_painter = p;
    placeCells();
    const bool onPrinter = velto_rich_text_on_printer(p);
    const int cellX = x + m_outerBorder;
    const int cellY = y + m_outerBorder;
    for (VTextTableCell* cell : m_cells) {
        const VRect r = cell->geometry();
        if (!(r.top() + y + m_outerBorder - m_cellSpacing < clipY + clipH &&
              r.bottom() + 2 * m_cellSpacing + m_outerBorder + y >= clipY))
            continue;
        VRichTextDocument* doc = cell->document();
        if (doc->textFlow()->width != r.width())
            doc->doLayout(p, r.width());
        VTextPaintOptions cellOptions = options;
        if (cell->background())
            cellOptions.paper = cell->background();
        doc->draw(p, cellX + r.left(), cellY + r.top(), offsetX, offsetY, clipX, clipY, clipW, clipH, unpainted, cg,
                  cellOptions);
        const VRect onDevice(cellX + r.left() - offsetX, cellY + r.top() - offsetY, r.width(), r.height());
        if (!onPrinter && cellOptions.paper) {
            p->save();
            p->setClipRegion(unpainted.intersect(VRegion(onDevice)));
            velto_rich_text_paper(p, onDevice, VPoint(cellX + r.left(), cellY + r.top()), cellOptions);
            p->restore();
        }
        unpainted = unpainted.subtract(VRegion(onDevice));

        if (!m_border)
            continue;
        const int b = m_innerBorder;
        const VRect frame(onDevice.left() - b, onDevice.top() - b, onDevice.width() + 2 * b, onDevice.height() + 2 * b);
        if (onPrinter) {
            vDrawPlainRect(p, frame, cg.text(), b);
            continue;
        }
        const int s = m_cellSpacing;
        const VBrush button = cg.brush(VColorGroup::Button);
        p->fillRect(frame.left() - s, frame.top() - s, frame.width() + 2 * s, s, button);
        p->fillRect(frame.left() - s, frame.bottom() + 1, frame.width() + 2 * s, s, button);
        p->fillRect(frame.left() - s, frame.top(), s, frame.height(), button);
        p->fillRect(frame.right() + 1, frame.top(), s, frame.height(), button);
        vDrawShadePanel(p, frame, cg, true, b);
    }
    if (!m_border)
        return;
    const VRect outer(x - offsetX, y - offsetY, width, height);
    if (onPrinter) {
        vDrawPlainRect(p, outer.left() + 1, outer.top() + 1, outer.width() - 2, outer.height() - 2, cg.text(),
                       m_border);
    } else {
        const int b = m_border;
        const VBrush button = cg.brush(VColorGroup::Button);
        p->fillRect(outer.left(), outer.top(), outer.width(), b, button);
        p->fillRect(outer.left(), outer.bottom() - b + 1, outer.width(), b, button);
        p->fillRect(outer.left(), outer.top(), b, outer.height(), button);
        p->fillRect(outer.right() - b + 1, outer.top(), b, outer.height(), button);
        vDrawShadePanel(p, outer, cg, false, b);
    }
    unpainted = unpainted.subtract(VRegion(outer));
}
