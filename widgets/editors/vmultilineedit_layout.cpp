// The multi-line editor's insertion core and line layout: breaking paragraphs into rows and measuring them.

#include "vmultilineedit_p.h"

#include <vapplication.h>
#include <vfontmetrics.h>
#include <vtimer.h>

#include <algorithm>

// ---- Character widths ------------------------------------------------------------------------------

void VEditCharWidths::clear()
{
    for (auto& page : m_widths)
        page.reset();
    for (auto& page : m_bearings)
        page.reset();
    m_tab = 0;
}

short* VEditCharWidths::entry(std::array<std::unique_ptr<Page>, 256>& table, VChar ch)
{
    const ushort code = ch.code();
    std::unique_ptr<Page>& page = table[code >> 8];
    if (!page) {
        page = std::make_unique<Page>();
        page->fill(Unmeasured);
    }
    return &(*page)[code & 0xff];
}

int VEditCharWidths::width(const VFontMetrics& fm, VChar ch)
{
    short* w = entry(m_widths, ch);
    if (*w == Unmeasured)
        *w = short(fm.width(ch));
    return *w;
}

int VEditCharWidths::leftBearing(const VFontMetrics& fm, VChar ch)
{
    short* b = entry(m_bearings, ch);
    if (*b == Unmeasured)
        *b = short(fm.leftBearing(ch));
    return *b;
}

int VEditCharWidths::tabDistance(const VFontMetrics& fm)
{
    if (m_tab == 0)
        m_tab = std::max(1, 8 * fm.width('x'));
    return m_tab;
}

namespace {

bool isBlank(VChar ch) { return ch == VChar(' ') || ch == VChar('\t'); }

} // namespace

// ---- Measuring -------------------------------------------------------------------------------------

int VMultiLineEdit::widthWithTabs(const VString& s, int start, int count) const
{
    if (s.isEmpty() || start >= int(s.length()))
        return 0;
    const VFontMetrics fm = fontMetrics();
    VEditCharWidths& cw = d->charWidths;
    const int tab = cw.tabDistance(fm);
    const bool left = d->alignment == AlignLeft;
    const VChar* text = s.unicode();
    int w = -cw.leftBearing(fm, text[start]);
    const int end = std::min(int(s.length()), start + count);
    for (int i = start; i < end; ++i) {
        if (left && text[i] == VChar('\t'))
            w = tab * ((w + tab + 1) / tab);
        else
            w += cw.width(fm, text[i]);
    }
    return w;
}

int VMultiLineEdit::textWidth(const VString& s) const
{
    return d->markWidth + 2 * d->hMargin + widthWithTabs(s, 0, int(s.length()));
}

int VMultiLineEdit::wrapLimit() const { return contentsRect().width() - 2 * d->hMargin - d->markWidth; }

bool VMultiLineEdit::fitsUnbroken(const VEditRow& r) const
{
    switch (d->wordWrap) {
    case WidgetWidth:
        return r.width < wrapLimit();
    case FixedPixelWidth:
        return d->wrapColumnOrWidth < 0 || r.width - 2 * d->hMargin < d->wrapColumnOrWidth - d->markWidth;
    case FixedColumnWidth:
        return d->wrapColumnOrWidth < 0 || int(r.text.length()) <= d->wrapColumnOrWidth;
    case NoWrap:
        break;
    }
    return true;
}

// ---- Breaking a paragraph into rows ----------------------------------------------------------------

// \a continuation: \a s starts a row that continues a paragraph, so a long word at its start may be broken.
void VMultiLineEdit::layoutText(const VString& s, bool continuation, bool endsParagraph, std::vector<VEditRow>& out,
                                std::vector<int>* starts) const
{
    const VFontMetrics fm = fontMetrics();
    VEditCharWidths& cw = d->charWidths;
    const int tab = cw.tabDistance(fm);
    const bool left = d->alignment == AlignLeft;
    const bool wrapping = d->wordWrap != NoWrap;
    const bool anywhere = d->wrapPolicy == Anywhere;
    const int frame = d->markWidth + 2 * d->hMargin;
    const int widgetLimit = wrapLimit();
    const int limit = d->wrapColumnOrWidth;
    const int len = int(s.length());
    const VChar* text = s.unicode();

    auto finishRow = [&](int start, int end, int w, bool hardBreak) {
        VEditRow r;
        r.text = end > start ? s.mid(uint(start), uint(end - start)) : emptyText();
        r.width = frame + w - (end > start ? cw.leftBearing(fm, text[start]) : 0);
        r.endsParagraph = hardBreak || endsParagraph;
        out.push_back(std::move(r));
        if (starts)
            starts->push_back(start);
    };

    int w = 0;
    int start = 0;
    int last = continuation ? 0 : -1;
    int wAtLast = 0;
    for (int h = 0; h < len; ++h) {
        const VChar ch = text[h];
        const int wBefore = w;
        if (ch == VChar('\t') && left)
            w = (w / tab + 1) * tab;
        else if (ch != VChar('\n'))
            w += cw.width(fm, ch);

        if (wrapping && last >= start && ch != VChar('\n')) {
            bool mustBreak = false;
            switch (d->wordWrap) {
            case WidgetWidth:
                mustBreak = w >= widgetLimit;
                break;
            case FixedPixelWidth:
                mustBreak = limit >= 0 && w > limit - d->markWidth;
                break;
            case FixedColumnWidth:
                mustBreak = limit >= 0 && h - start >= limit;
                break;
            case NoWrap:
                break;
            }
            if (mustBreak) {
                int end;
                if (last > start) {
                    end = last;
                    w = wAtLast;
                } else if (h > start) {
                    end = h - 1;
                    w = wBefore;
                } else {
                    end = start;
                }
                // The row keeps its break character; the next one starts right after it and, being a
                // continuation, may break a long word at the first character that overflows.
                finishRow(start, end + 1, w, false);
                out.back().endsParagraph = false;
                w = 0;
                start = last = end + 1;
                wAtLast = 0;
                h = end;
                continue;
            }
        }
        if (ch == VChar('\n')) {
            finishRow(start, h, w, true);
            w = 0;
            start = h + 1;
            // A new paragraph: its first row does not break a word before its first blank.
            last = start - 1;
            wAtLast = 0;
            continue;
        }
        if (isBlank(ch) || anywhere) {
            last = h;
            wAtLast = w;
        }
        if (start >= last)
            wAtLast = w;
    }
    finishRow(start, len, w, false);
    out.back().endsParagraph = endsParagraph;
}

void VMultiLineEdit::breakLine(int line, int merged)
{
    VEditRow* src = row(line);
    if (!src) {
        V_ASSERT(src);
        return;
    }
    std::vector<VEditRow>& out = d->scratchRows;
    std::vector<int>& starts = d->scratchStarts;
    out.clear();
    starts.clear();
    const VString s = src->text;
    const bool continuation = line > 0 && !d->rows[std::size_t(line - 1)].endsParagraph;
    layoutText(s, continuation, src->endsParagraph, out, &starts);
    const int newRows = int(out.size()) - 1;

    auto carry = [&](int& x, int& y) {
        if (y > line) {
            y += newRows;
        } else if (y == line) {
            auto it = std::upper_bound(starts.begin(), starts.end(), x);
            const int i = std::max(0, int(it - starts.begin()) - 1);
            y = line + i;
            x = std::min(x - starts[std::size_t(i)], int(out[std::size_t(i)].text.length()));
        }
    };
    carry(m_cursorX, m_cursorY);
    carry(m_anchorX, m_anchorY);
    carry(m_dragX, m_dragY);

    int widest = d->maxLineWidth;
    for (const VEditRow& r : out)
        widest = std::max(widest, r.width);

    d->setRowWidth(line, out[0].width);
    src->text = std::move(out[0].text);
    src->endsParagraph = out[0].endsParagraph;
    d->invalidateOffsets(line + 1);
    if (newRows > 0) {
        std::vector<VEditRow> rest(std::make_move_iterator(out.begin() + 1), std::make_move_iterator(out.end()));
        d->insertRows(line + 1, std::move(rest));
    }
    out.clear();

    setWidth(widest);
    {
        const VEditUpdatesOff off(this);
        setRowCount();
    }
    if (autoUpdate()) {
        if (newRows != merged)
            repaintRows(line, lastRowVisible());
        else
            repaintRows(line, line + newRows);
    }
}

void VMultiLineEdit::rebreakParagraph(int line, int merged)
{
    if (d->wordWrap != NoWrap && row(line)) {
        int end = line;
        while (!d->rows[std::size_t(end)].endsParagraph && end + 1 < rowCount())
            ++end;
        if (end > line) {
            // Offsets of the joined rows' starts within the joined text, to carry positions along.
            std::vector<int> shift(std::size_t(end - line + 1), 0);
            VString joined = d->rows[std::size_t(line)].text;
            for (int r = line + 1; r <= end; ++r) {
                shift[std::size_t(r - line)] = int(joined.length());
                joined += d->rows[std::size_t(r)].text;
            }
            const int removed = end - line;
            auto carry = [&](int& x, int& y) {
                if (y > end) {
                    y -= removed;
                } else if (y > line) {
                    x += shift[std::size_t(y - line)];
                    y = line;
                }
            };
            carry(m_cursorX, m_cursorY);
            carry(m_anchorX, m_anchorY);
            carry(m_dragX, m_dragY);
            VEditRow& first = d->rows[std::size_t(line)];
            first.text = joined;
            first.endsParagraph = d->rows[std::size_t(end)].endsParagraph;
            d->eraseRows(line + 1, end + 1);
            merged += removed;
        }
    }
    breakLine(line, merged);
}

void VMultiLineEdit::rebreakAll()
{
    if (d->wordWrap == NoWrap)
        return;
    d->maxLineWidth = 0;
    const int cursor = positionToOffset(m_cursorY, m_cursorX);
    const int anchor = positionToOffset(m_anchorY, m_anchorX);
    const int drag = positionToOffset(m_dragY, m_dragX);

    // One pass that builds the new rows: laying out paragraph by paragraph in place would move the rows
    // below each of them.
    std::vector<VEditRow> rows;
    rows.reserve(d->rows.size());
    const int n = rowCount();
    for (int r = 0; r < n;) {
        int end = r;
        while (!d->rows[std::size_t(end)].endsParagraph && end + 1 < n)
            ++end;
        if (end == r && fitsUnbroken(d->rows[std::size_t(r)])) {
            rows.push_back(std::move(d->rows[std::size_t(r)]));
        } else {
            VString joined = d->rows[std::size_t(r)].text;
            for (int k = r + 1; k <= end; ++k)
                joined += d->rows[std::size_t(k)].text;
            layoutText(joined, false, d->rows[std::size_t(end)].endsParagraph, rows, nullptr);
        }
        r = end + 1;
    }
    d->rows = std::move(rows);
    d->widthCount.clear();
    for (const VEditRow& r : d->rows)
        d->countWidth(r.width, 1);
    d->invalidateOffsets(0);

    offsetToPosition(cursor, &m_cursorY, &m_cursorX, true);
    offsetToPosition(anchor, &m_anchorY, &m_anchorX, true);
    offsetToPosition(drag, &m_dragY, &m_dragX, true);
    {
        const VEditUpdatesOff off(this);
        setRowCount();
    }
    setWidth(d->widestRow());
}

// ---- The column's width ----------------------------------------------------------------------------

void VMultiLineEdit::setWidth(int w)
{
    if (w == d->maxLineWidth)
        return;
    const bool updates = autoUpdate();
    {
        const VEditUpdatesOff off(this);
        d->maxLineWidth = w;
        const int contentsWidth = contentsRect().width();
        applyCellWidth(d->alignment != AlignLeft && contentsWidth >= w ? contentsWidth : w);
    }
    if (updates && d->alignment != AlignLeft)
        repaint(false);
}

void VMultiLineEdit::applyCellWidth(int width)
{
    d->cellWidth = width;
    // One row can be wider than a cell width may normally be: the table takes it at full size.
    setWideCellWidth(width);
}

void VMultiLineEdit::updateCellWidth()
{
    int w = 0;
    switch (d->echoMode) {
    case Normal:
        w = d->widestRow();
        break;
    case NoEcho:
        w = textWidth(VString(""));
        break;
    case Password: {
        int longest = 0;
        for (const VEditRow& r : d->rows)
            longest = std::max(longest, int(r.text.length()));
        VString stars;
        stars.fill(VChar('*'), longest);
        w = textWidth(stars);
        break;
    }
    }
    setWidth(w);
}

// ---- Inserting -------------------------------------------------------------------------------------

void VMultiLineEdit::insertAtRaw(const VString& str, int line, int col, bool mark)
{
    m_placeholder = false;
    const int oldContentsWidth = contentsRect().width();

    line = std::clamp(line, 0, rowCount() - 1);
    VEditRow* r = &d->rows[std::size_t(line)];
    col = std::clamp(col, 0, int(r->text.length()));

    VString s = str;
    if (d->maxLength >= 0) {
        const int room = d->maxLength - length();
        if (int(s.length()) > room) {
            if (room <= 0)
                return;
            s.truncate(uint(room));
        }
    }
    if (s.isEmpty())
        return;
    // The cursor shows at once at its new place and blinks from there (finishInsertion); with updates off
    // nothing starts the blinking again, so it goes on as it was.
    if (autoUpdate())
        d->blinkTimer->stop();
    m_cursorOn = true;

    if (r->text.isEmpty())
        r->text = s; // shares the caller's text until either changes
    else
        r->text.insert(uint(col), s);
    d->invalidateOffsets(line + 1);
    if (mark) {
        m_anchorX = col;
        m_anchorY = line;
    }
    if (m_cursorX == col && m_cursorY == line)
        m_cursorX = col + int(s.length());

    const int n = int(s.length());
    const VChar* chars = s.unicode();
    bool hasNewline = false;
    bool hasTab = false;
    bool hasBlank = false;
    bool onlyNewlines = true;
    for (int i = 0; i < n; ++i) {
        hasNewline |= chars[i] == VChar('\n');
        hasTab |= chars[i] == VChar('\t');
        hasBlank |= isBlank(chars[i]);
        onlyNewlines &= chars[i] == VChar('\n');
    }

    // Line breaks at a row's start leave the rows above alone, unless that row continues a wrapped paragraph,
    // which must then be laid out with what follows it.
    const bool startsParagraph = line == 0 || d->rows[std::size_t(line - 1)].endsParagraph;
    if (d->wordWrap == NoWrap || (col == 0 && onlyNewlines && startsParagraph)) {
        breakLine(line, 0);
    } else if (!hasNewline && !hasTab && staysInRow(line, col, s, hasBlank)) {
        d->setRowWidth(line, textWidth(r->text));
        if (r->width > d->maxLineWidth)
            setWidth(r->width);
        repaintRow(line);
    } else {
        int start = line;
        if (line > 0 && !d->rows[std::size_t(line - 1)].endsParagraph)
            start = line - 1;
        rebreakParagraph(start, 0);
    }

    if (mark) {
        m_dragX = m_cursorX;
        m_dragY = m_cursorY;
        m_markOn = m_dragX != m_anchorX || m_dragY != m_anchorY;
    }
    m_textDirty = true;
    d->edited = true;
    finishInsertion(oldContentsWidth);
}

// Whether \a s, a text without line breaks or tabs just inserted at \a col of row \a line, leaves the row's wrapping
// as it was: the row still fits its wrap limit, and a text with blanks came after a blank of the row, where the
// row could break already.
bool VMultiLineEdit::staysInRow(int line, int col, const VString& s, bool hasBlank) const
{
    const VEditRow& r = d->rows[std::size_t(line)];
    const int added = widthWithTabs(s, 0, int(s.length()));
    bool fits = false;
    switch (d->wordWrap) {
    case WidgetWidth:
        fits = added + r.width < wrapLimit();
        break;
    case FixedPixelWidth:
        fits = d->wrapColumnOrWidth < 0 || added + r.width < d->wrapColumnOrWidth;
        break;
    case FixedColumnWidth:
        fits = d->wrapColumnOrWidth < 0 || int(r.text.length()) < d->wrapColumnOrWidth;
        break;
    case NoWrap:
        fits = true;
        break;
    }
    if (!fits || !hasBlank)
        return fits;
    const VChar* rowText = r.text.unicode();
    for (int i = 0; i < col; ++i) {
        if (isBlank(rowText[i]))
            return true;
    }
    return false;
}

void VMultiLineEdit::finishInsertion(int oldContentsWidth)
{
    if (!autoUpdate())
        return;
    makeVisible();
    startBlinking();
    // A scroll bar that came or went changed the width that rows are broken at.
    if (d->wordWrap == WidgetWidth && contentsRect().width() != oldContentsWidth) {
        {
            const VEditUpdatesOff off(this);
            rebreakAll();
        }
        repaint(false);
    }
}
