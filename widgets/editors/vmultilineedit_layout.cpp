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

int VEditCharWidths::measure(const VFontMetrics& fm, VChar ch)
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

int VMultiLineEdit::widthWithTabs(VEditChars s, int start, int count) const
{
    if (s.isEmpty() || start >= int(s.length()))
        return 0;
    const VFontMetrics fm = fontMetrics();
    VEditCharWidths& cw = d->charWidths;
    const int tab = cw.tabDistance(fm);
    const bool left = d->alignment == AlignLeft;
    return s.visit([&](const auto* text, uint length) {
        int w = -cw.leftBearing(fm, VChar(text[start]));
        const int end = std::min(int(length), start + count);
        for (int i = start; i < end; ++i) {
            const VChar ch(text[i]);
            if (left && ch == VChar('\t'))
                w = tab * ((w + tab + 1) / tab);
            else
                w += cw.width(fm, text[i]);
        }
        return w;
    });
}

int VMultiLineEdit::textWidth(VEditChars s) const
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
        return d->wrapColumnOrWidth < 0 || int(r.length) <= d->wrapColumnOrWidth;
    case NoWrap:
        break;
    }
    return true;
}

// ---- Breaking a paragraph into rows ----------------------------------------------------------------

// \a continuation: \a s starts a row that continues a paragraph, so a long word at its start may be broken.
void VMultiLineEdit::layoutText(VEditChars s, bool continuation, bool endsParagraph, std::vector<VEditPiece>& out) const
{
    s.visit([&](const auto* text, uint length) {
        const int len = int(length);
        const VFontMetrics fm = fontMetrics();
        VEditCharWidths& cw = d->charWidths;
        const int tab = cw.tabDistance(fm);
        const bool left = d->alignment == AlignLeft;
        const bool wrapping = d->wordWrap != NoWrap;
        const bool anywhere = d->wrapPolicy == Anywhere;
        const int frame = d->markWidth + 2 * d->hMargin;
        const int widgetLimit = wrapLimit();
        const int limit = d->wrapColumnOrWidth;

        auto finishRow = [&](int start, int end, int w, bool hardBreak) {
            const int bearing = end > start ? cw.leftBearing(fm, VChar(text[start])) : 0;
            out.push_back({start, end, frame + w - bearing, hardBreak || endsParagraph});
        };

        if (!wrapping) {
            // Rows end at line breaks alone: only the widths to add up.
            int w = 0;
            int start = 0;
            for (int h = 0; h < len; ++h) {
                const VChar ch(text[h]);
                if (ch == VChar('\n')) {
                    finishRow(start, h, w, true);
                    w = 0;
                    start = h + 1;
                } else if (ch == VChar('\t') && left) {
                    w = (w / tab + 1) * tab;
                } else {
                    w += cw.width(fm, text[h]);
                }
            }
            finishRow(start, len, w, false);
            out.back().endsParagraph = endsParagraph;
            return;
        }
        int w = 0;
        int start = 0;
        int last = continuation ? 0 : -1;
        int wAtLast = 0;
        for (int h = 0; h < len; ++h) {
            const VChar ch(text[h]);
            const int wBefore = w;
            if (ch == VChar('\t') && left)
                w = (w / tab + 1) * tab;
            else if (ch != VChar('\n'))
                w += cw.width(fm, text[h]);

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
    });
}

bool VMultiLineEdit::breakLine(int line, int merged) { return breakRows(line, line, merged, VEditChars(), {}); }

bool VMultiLineEdit::breakLine(int line, int merged, VEditChars source)
{
    return breakRows(line, line, merged, source, {});
}

bool VMultiLineEdit::breakRows(int line, int last, int merged, VEditChars source, const std::vector<int>& starts)
{
    if (!row(line)) {
        V_ASSERT(row(line));
        return true;
    }
    std::vector<VEditPiece>& pieces = d->pieces;
    pieces.clear();
    const VEditChars s = source.isNull() ? d->chars(line) : source;
    const bool continuation = line > 0 && !d->rows[std::size_t(line - 1)].endsParagraph;
    layoutText(s, continuation, d->rows[std::size_t(last)].endsParagraph, pieces);
    const int newRows = int(pieces.size()) - 1;
    int widest = d->maxLineWidth;
    for (const VEditPiece& p : pieces)
        widest = std::max(widest, p.width);

    // Every row is made before anything changes, so that where memory runs out nothing does: the new rows first,
    // behind the old ones, as their characters may still be the first row's own, then the first row.
    auto piece = [&s](const VEditPiece& p) { return s.mid(uint(p.start), uint(p.end - p.start)); };
    d->insertEmptyRows(last + 1, newRows);
    bool made = true;
    for (int i = 1; i <= newRows && made; ++i) {
        const VEditPiece& p = pieces[std::size_t(i)];
        VEditRow& r = d->rows[std::size_t(last + i)];
        made = d->store.assign(r, piece(p));
        r.endsParagraph = p.endsParagraph;
        d->setRowWidth(last + i, p.width);
    }
    VEditRow& first = d->rows[std::size_t(line)];
    if (!made || !d->store.assign(first, piece(pieces[0]))) {
        d->eraseRows(last + 1, last + 1 + newRows);
        return false;
    }

    // Positions move with their text: from the joined rows onto the first, then onto the rows it broke into.
    auto carry = [&](int& x, int& y) {
        if (y > last) {
            y -= last - line;
        } else if (y > line) {
            x += starts[std::size_t(y - line)];
            y = line;
        }
        if (y > line) {
            y += newRows;
        } else if (y == line) {
            auto it = std::upper_bound(pieces.begin(), pieces.end(), x,
                                       [](int value, const VEditPiece& p) { return value < p.start; });
            const int i = std::max(0, int(it - pieces.begin()) - 1);
            const VEditPiece& p = pieces[std::size_t(i)];
            y = line + i;
            x = std::min(x - p.start, p.end - p.start);
        }
    };
    carry(m_cursorX, m_cursorY);
    carry(m_anchorX, m_anchorY);
    carry(m_dragX, m_dragY);

    first.endsParagraph = pieces[0].endsParagraph;
    d->setRowWidth(line, pieces[0].width);
    d->eraseRows(line + 1, last + 1);
    d->invalidateOffsets(line + 1);
    d->releaseLargeScratch();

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
    return true;
}

bool VMultiLineEdit::rebreakParagraph(int line, int merged)
{
    if (d->wordWrap == NoWrap || !row(line))
        return breakLine(line, merged);
    int end = line;
    while (!d->rows[std::size_t(end)].endsParagraph && end + 1 < rowCount())
        ++end;
    if (end == line)
        return breakLine(line, merged);
    // Where each joined row starts within the joined text, to carry positions along.
    std::vector<int> starts(std::size_t(end - line + 1), 0);
    VEditJoined& joined = d->joined;
    joined.clear();
    int joinedLength = 0;
    for (int r = line; r <= end; ++r) {
        starts[std::size_t(r - line)] = joinedLength;
        joined.append(d->chars(r));
        joinedLength += d->rowLength(r);
    }
    return breakRows(line, end, merged + end - line, joined.chars(), starts);
}

bool VMultiLineEdit::rebreakAll()
{
    if (d->wordWrap == NoWrap)
        return true;
    d->maxLineWidth = 0;
    const int cursor = positionToOffset(m_cursorY, m_cursorX);
    const int anchor = positionToOffset(m_anchorY, m_anchorX);
    const int drag = positionToOffset(m_dragY, m_dragX);

    // One pass that builds the new rows: laying out paragraph by paragraph in place would move the rows
    // below each of them.
    std::vector<VEditRow> rows;
    rows.reserve(d->rows.size());
    std::vector<VEditPiece>& pieces = d->pieces;
    VEditJoined& joined = d->joined;
    const int n = rowCount();
    // Where memory runs out, the paragraph being laid out and those after it keep the rows they had.
    bool complete = true;
    auto keepRows = [&](int from, int to) {
        for (int k = from; k <= to; ++k) {
            rows.push_back(d->rows[std::size_t(k)]);
            d->rows[std::size_t(k)] = VEditRow();
        }
    };
    for (int r = 0; r < n;) {
        int end = r;
        while (!d->rows[std::size_t(end)].endsParagraph && end + 1 < n)
            ++end;
        if (!complete || (end == r && fitsUnbroken(d->rows[std::size_t(r)]))) {
            keepRows(r, end);
            r = end + 1;
            continue;
        }
        VEditChars text = d->chars(r);
        if (end > r) {
            joined.clear();
            for (int k = r; k <= end; ++k)
                joined.append(d->chars(k));
            text = joined.chars();
        }
        pieces.clear();
        layoutText(text, false, d->rows[std::size_t(end)].endsParagraph, pieces);
        const std::size_t firstNew = rows.size();
        for (const VEditPiece& p : pieces) {
            VEditRow row;
            if (!d->store.assign(row, text.mid(uint(p.start), uint(p.end - p.start)))) {
                complete = false;
                break;
            }
            row.endsParagraph = p.endsParagraph;
            row.width = p.width;
            rows.push_back(row);
        }
        if (complete) {
            // The old rows' characters go once the new ones hold their own.
            for (int k = r; k <= end; ++k)
                d->store.release(d->rows[std::size_t(k)]);
        } else {
            for (std::size_t k = firstNew; k < rows.size(); ++k)
                d->store.release(rows[k]);
            rows.resize(firstNew);
            keepRows(r, end);
        }
        r = end + 1;
    }
    d->rows = std::move(rows);
    d->releaseLargeScratch();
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
    return complete;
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
        w = textWidth(VEditChars::empty());
        break;
    case Password: {
        int longest = 0;
        for (const VEditRow& r : d->rows)
            longest = std::max(longest, int(r.length));
        const std::string stars(std::size_t(longest), '*');
        w = textWidth(VEditChars(reinterpret_cast<const uchar*>(stars.data()), uint(longest)));
        break;
    }
    }
    setWidth(w);
}

// ---- Inserting -------------------------------------------------------------------------------------

bool VMultiLineEdit::insertAtRaw(const VString& str, int line, int col, bool mark)
{
    const bool wasPlaceholder = m_placeholder;
    m_placeholder = false;
    const int oldContentsWidth = contentsRect().width();

    line = std::clamp(line, 0, rowCount() - 1);
    col = std::clamp(col, 0, d->rowLength(line));

    VString s = str;
    if (d->maxLength >= 0) {
        const int room = d->maxLength - length();
        if (int(s.length()) > room) {
            if (room <= 0)
                return true;
            s.truncate(uint(room));
            if (int(s.length()) > room) {
                m_placeholder = wasPlaceholder;
                ++d->refusals;
                return false;
            }
        }
    }
    if (s.isEmpty())
        return true;
    if (d->store.wasteful())
        d->store.compact(d->rows);
    // The cursor shows at once at its new place and blinks from there (finishInsertion); with updates off
    // nothing starts the blinking again, so it goes on as it was.
    if (autoUpdate())
        d->blinkTimer->stop();
    m_cursorOn = true;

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

    // Where memory runs out the insertion is refused whole, and the positions go back to where they were.
    const VMultiLineEditData::Positions positions(this);
    if (mark) {
        m_anchorX = col;
        m_anchorY = line;
    }
    // The layout carries the cursor from behind the inserted text on to the row it lands in.
    if (m_cursorX == col && m_cursorY == line)
        m_cursorX = col + n;

    // Line breaks at a row's start leave the rows above alone, unless that row continues a wrapped paragraph,
    // which must then be laid out with what follows it.
    const VEditRow& r = d->rows[std::size_t(line)];
    const bool startsParagraph = line == 0 || d->rows[std::size_t(line - 1)].endsParagraph;
    const bool empty = r.length == 0;
    // Text going into an empty row is laid out from where it is, without being written into the row first.
    const VEditChars inserted(s);
    // Whether the text went into the row before its layout, which must then take it out again if it fails.
    bool written = false;
    bool done = false;
    if (d->wordWrap == NoWrap || (col == 0 && onlyNewlines && startsParagraph)) {
        if (empty) {
            done = breakLine(line, 0, inserted);
        } else {
            written = insertIntoRow(line, col, inserted);
            done = written && breakLine(line, 0);
        }
    } else if (!hasNewline && !hasTab && staysInRow(line, col, s, hasBlank)) {
        done = insertIntoRow(line, col, inserted);
        if (done) {
            d->setRowWidth(line, textWidth(d->chars(line)));
            if (d->rows[std::size_t(line)].width > d->maxLineWidth)
                setWidth(d->rows[std::size_t(line)].width);
            repaintRow(line);
        }
    } else if (empty && startsParagraph && r.endsParagraph) {
        done = breakLine(line, 0, inserted);
    } else {
        written = insertIntoRow(line, col, inserted);
        done = written && rebreakParagraph(startsParagraph ? line : line - 1, 0);
    }
    if (!done) {
        if (written) {
            d->store.cut(d->rows[std::size_t(line)], uint(col), uint(n));
            d->invalidateOffsets(line + 1);
        }
        positions.restore(this);
        m_placeholder = wasPlaceholder;
        ++d->refusals;
        if (autoUpdate())
            startBlinking();
        return false;
    }

    if (mark) {
        m_dragX = m_cursorX;
        m_dragY = m_cursorY;
        m_markOn = m_dragX != m_anchorX || m_dragY != m_anchorY;
    }
    m_textDirty = true;
    d->edited = true;
    finishInsertion(oldContentsWidth);
    return true;
}

bool VMultiLineEdit::insertIntoRow(int line, int col, VEditChars s)
{
    if (!d->store.replace(d->rows[std::size_t(line)], uint(col), 0, s))
        return false;
    d->invalidateOffsets(line + 1);
    return true;
}

// Whether \a s, a text without line breaks or tabs to be inserted at \a col of row \a line, leaves the row's
// wrapping as it was: the row still fits its wrap limit, and a text with blanks comes after a blank of the row,
// where the row could break already.
bool VMultiLineEdit::staysInRow(int line, int col, const VString& s, bool hasBlank) const
{
    const VEditRow& r = d->rows[std::size_t(line)];
    const int added = widthWithTabs(VEditChars(s), 0, int(s.length()));
    bool fits = false;
    switch (d->wordWrap) {
    case WidgetWidth:
        fits = added + r.width < wrapLimit();
        break;
    case FixedPixelWidth:
        fits = d->wrapColumnOrWidth < 0 || added + r.width < d->wrapColumnOrWidth;
        break;
    case FixedColumnWidth:
        fits = d->wrapColumnOrWidth < 0 || int(r.length + s.length()) < d->wrapColumnOrWidth;
        break;
    case NoWrap:
        fits = true;
        break;
    }
    if (!fits || !hasBlank)
        return fits;
    return d->chars(line).visit([col](const auto* text, uint) {
        for (int i = 0; i < col; ++i) {
            if (isBlank(VChar(text[i])))
                return true;
        }
        return false;
    });
}

void VMultiLineEdit::finishInsertion(int oldContentsWidth)
{
    if (!autoUpdate())
        return;
    makeVisible();
    startBlinking();
    // A scroll bar that came or went changed the width that rows are broken at. Where memory runs out for that,
    // the rows not laid out again keep the text as it is.
    if (d->wordWrap == WidgetWidth && contentsRect().width() != oldContentsWidth) {
        {
            const VEditUpdatesOff off(this);
            rebreakAll();
        }
        repaint(false);
    }
}
