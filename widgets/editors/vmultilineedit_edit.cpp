// The multi-line editor's cursor movement, editing commands, keys and clipboard commands.

#include "vmultilineedit_p.h"

#include <vapplication.h>
#include <vkeycode.h>
#include <vscrollbar.h>
#include <vtimer.h>

#include <algorithm>

namespace {

constexpr int VisibleMargin = 10;

bool isSpaceChar(VChar ch) { return ch.isSpace(); }

// One pass each way: the line ends of the clipboard are not the editor's. Each string is made at its full length
// first, so that where memory runs out the result is null rather than a part of the text.
VString toClipboardText(const VString& s)
{
    const VChar* c = s.unicode();
    const uint n = s.length();
    uint lines = 0;
    for (uint i = 0; i < n; ++i)
        lines += c[i] == VChar('\n') ? 1 : 0;
    VString out("");
    if (n == 0)
        return out;
    out.setLength(n + lines);
    if (out.length() != n + lines)
        return VString();
    VChar* to = out.writableAt(0);
    for (uint i = 0; i < n; ++i) {
        if (c[i] == VChar('\n'))
            *to++ = VChar('\r');
        *to++ = c[i];
    }
    return out;
}

VString fromClipboardText(const VString& s)
{
    const VChar* c = s.unicode();
    const uint n = s.length();
    uint kept = 0;
    for (uint i = 0; i < n; ++i)
        kept += c[i] == VChar('\r') && i + 1 < n && c[i + 1] == VChar('\n') ? 0 : 1;
    VString out("");
    if (n == 0)
        return out;
    out.setLength(kept);
    if (out.length() != kept)
        return VString();
    VChar* to = out.writableAt(0);
    for (uint i = 0; i < n; ++i) {
        VChar ch = c[i];
        if (ch == VChar('\r') && i + 1 < n && c[i + 1] == VChar('\n'))
            continue;
        if (ch.code() < 0x20 && ch != VChar('\n') && ch != VChar('\t'))
            ch = VChar(' ');
        *to++ = ch;
    }
    return out;
}

} // namespace

// ---- Showing the cursor ----------------------------------------------------------------------------

void VMultiLineEdit::makeVisible()
{
    if (!autoUpdate())
        return;
    int y = 0;
    const bool placed = rowYPos(m_cursorY, &y);
    if (!placed || y < 0 || y + cellHeight() - 2 > viewHeight()) {
        if (m_cursorY < lastRowVisible())
            setTopCell(m_cursorY);
        else
            setYOffset(std::max(0, (m_cursorY + 1) * cellHeight() - viewHeight()));
    }
    const int x = mapToView(m_cursorX, m_cursorY);
    if (x < xOffset())
        setXOffset(x - VisibleMargin);
    else if (x > xOffset() + viewWidth())
        setXOffset(x + VisibleMargin - viewWidth());
}

void VMultiLineEdit::repaintRow(int line)
{
    if (autoUpdate() && line >= 0 && line < rowCount())
        updateCell(line, 0, false);
}

void VMultiLineEdit::repaintRows(int from, int to)
{
    if (!autoUpdate())
        return;
    if (from > to)
        std::swap(from, to);
    // Only the rows in view need painting, however far apart the two ends are.
    from = std::max(from, topCell());
    to = std::min(to, lastRowVisible());
    for (int line = from; line <= to; ++line)
        updateCell(line, 0, false);
}

// ---- Movement --------------------------------------------------------------------------------------

int VMultiLineEdit::rightLimit(int line) const
{
    const VEditRow& r = d->rows[std::size_t(line)];
    const int len = int(r.length);
    return !r.endsParagraph && len > 1 ? len - 1 : len;
}

// Every marking command calls this first, also one that cannot move (Shift+Down on the last row): the selection it
// then reports runs from here, not from an anchor that an earlier edit or click left behind.
void VMultiLineEdit::startMarkAt(bool mark)
{
    if (mark && !m_markOn) {
        m_anchorX = m_dragX = m_cursorX;
        m_anchorY = m_dragY = m_cursorY;
    }
}

void VMultiLineEdit::cursorMoved(int oldLine, bool mark)
{
    if (mark) {
        followMark();
        repaintRows(oldLine, m_cursorY);
    } else if (m_markOn && !d->keepSelection) {
        m_markOn = false;
        if (autoUpdate())
            repaint(false);
    } else {
        repaintRow(oldLine);
        repaintRow(m_cursorY);
    }
    m_cursorOn = true;
    if (autoUpdate())
        startBlinking();
    makeVisible();
}

int VMultiLineEdit::columnForRememberedX(int line)
{
    if (m_rememberedX == 0)
        m_rememberedX = mapToView(m_cursorX, m_cursorY);
    return mapFromView(m_rememberedX, line);
}

void VMultiLineEdit::cursorLeft(bool mark, bool wrap)
{
    const int oldLine = m_cursorY;
    startMarkAt(mark);
    if (m_cursorX > 0 || (wrap && m_cursorY > 0)) {
        d->blinkTimer->stop();
        m_cursorX = std::min(m_cursorX, d->rowLength(m_cursorY)) - 1;
        if (m_cursorX < 0) {
            if (m_cursorY > 0) {
                --m_cursorY;
                const VEditRow& r = d->rows[std::size_t(m_cursorY)];
                m_cursorX = int(r.length);
                if (int(r.length) > 1 && !r.endsParagraph)
                    --m_cursorX;
            } else {
                m_cursorX = 0;
            }
        }
    }
    m_rememberedX = 0;
    cursorMoved(oldLine, mark);
}

void VMultiLineEdit::cursorRight(bool mark, bool wrap)
{
    const int oldLine = m_cursorY;
    const int limit = rightLimit(m_cursorY);
    startMarkAt(mark);
    if (m_cursorX < limit || (wrap && m_cursorY < rowCount() - 1)) {
        d->blinkTimer->stop();
        ++m_cursorX;
        if (m_cursorX > limit) {
            if (m_cursorY < rowCount() - 1) {
                ++m_cursorY;
                m_cursorX = 0;
            } else {
                m_cursorX = d->rowLength(m_cursorY);
            }
        }
    }
    m_rememberedX = 0;
    cursorMoved(oldLine, mark);
}

void VMultiLineEdit::cursorUp(bool mark)
{
    const int oldLine = m_cursorY;
    startMarkAt(mark);
    if (m_cursorY > 0) {
        d->blinkTimer->stop();
        const int col = columnForRememberedX(m_cursorY - 1);
        --m_cursorY;
        m_cursorX = col;
    }
    cursorMoved(oldLine, mark);
}

void VMultiLineEdit::cursorDown(bool mark)
{
    const int oldLine = m_cursorY;
    startMarkAt(mark);
    if (m_cursorY < rowCount() - 1) {
        d->blinkTimer->stop();
        const int col = columnForRememberedX(m_cursorY + 1);
        ++m_cursorY;
        m_cursorX = col;
    }
    cursorMoved(oldLine, mark);
}

void VMultiLineEdit::home(bool mark)
{
    const int oldLine = m_cursorY;
    d->blinkTimer->stop();
    startMarkAt(mark);
    m_cursorX = 0;
    m_rememberedX = 0;
    cursorMoved(oldLine, mark);
}

void VMultiLineEdit::end(bool mark)
{
    const int oldLine = m_cursorY;
    d->blinkTimer->stop();
    startMarkAt(mark);
    m_cursorX = d->rowLength(m_cursorY);
    m_rememberedX = 0;
    cursorMoved(oldLine, mark);
}

bool VMultiLineEdit::cursorOutsideView() const
{
    int y = 0;
    return !rowYPos(m_cursorY, &y) || y < 0 || y + cellHeight() - 2 > viewHeight();
}

void VMultiLineEdit::followMark()
{
    m_dragX = m_cursorX;
    m_dragY = m_cursorY;
    m_markOn = m_dragX != m_anchorX || m_dragY != m_anchorY;
}

// The start of a page move: a marking move switches updates off until finishPage, and a cursor out of view moves to
// the top row first. Says whether updates were on.
bool VMultiLineEdit::startPage(bool mark)
{
    const bool updates = autoUpdate();
    if (mark)
        setAutoUpdate(false);
    if (cursorOutsideView())
        m_cursorY = std::clamp(topCell(), 0, rowCount() - 1);
    return updates;
}

// The end of a page move: the selection follows or goes, the view moves to \a newTop (-1: it stays) and the
// rows are repainted; updates were off during a marking move.
void VMultiLineEdit::finishPage(bool mark, bool updates, int oldLine, int newTop)
{
    if (mark)
        followMark();
    if (newTop >= 0)
        setTopCell(newTop);
    if (updates) {
        if (mark) {
            setAutoUpdate(true);
            repaint(false);
        } else {
            repaintRow(oldLine);
            repaintRow(m_cursorY);
        }
    }
    if (!mark && m_markOn) {
        m_markOn = false;
        if (updates)
            repaint(false);
    }
    makeVisible();
}

void VMultiLineEdit::pageDown(bool mark)
{
    const bool updates = startPage(mark);
    const int rows = rowCount();
    const int page = std::max(1, viewHeight() / std::max(1, cellHeight()));
    const int oldTop = topCell();
    int newTop = oldTop;
    if (page < rows)
        newTop = std::clamp(oldTop + page, oldTop, std::max(oldTop, rows - page - 1));
    if (m_rememberedX == 0)
        m_rememberedX = mapToView(m_cursorX, m_cursorY);
    startMarkAt(mark);
    const int oldLine = m_cursorY;
    if (newTop == oldTop) {
        if (m_cursorY != rows - 1) {
            m_cursorY = std::min(m_cursorY + page, rows - 1);
            m_cursorX = mapFromView(m_rememberedX, m_cursorY);
        }
    } else {
        m_cursorY = std::clamp(m_cursorY + newTop - oldTop, 0, rows - 1);
        m_cursorX = mapFromView(m_rememberedX, m_cursorY);
    }
    finishPage(mark, updates, oldLine, newTop != oldTop ? newTop : -1);
}

void VMultiLineEdit::pageUp(bool mark)
{
    const bool updates = startPage(mark);
    const int rows = rowCount();
    const int ch = std::max(1, cellHeight());
    const int page = std::max(1, viewHeight() / ch);
    const int oldTop = topCell();
    int newTop = oldTop - page;
    if (newTop <= 0 || rows < page)
        newTop = 0;
    if (m_rememberedX == 0)
        m_rememberedX = mapToView(m_cursorX, m_cursorY);
    startMarkAt(mark);
    const int oldLine = m_cursorY;
    if (newTop == oldTop) {
        m_cursorY = std::max(0, m_cursorY - page);
    } else {
        int line = rows < page ? newTop : newTop + (m_cursorY - oldTop);
        // The last row shown only in part stays the last row in view.
        if (m_cursorY - oldTop == page && viewHeight() % ch != 0)
            --line;
        m_cursorY = std::clamp(line, 0, rows - 1);
    }
    m_cursorX = mapFromView(m_rememberedX, m_cursorY);
    finishPage(mark, updates, oldLine, newTop != oldTop ? newTop : -1);
}

void VMultiLineEdit::setCursorPosition(int line, int col, bool mark)
{
    startMarkAt(mark);
    const int oldLine = m_cursorY;
    m_cursorY = std::clamp(line, 0, rowCount() - 1);
    m_cursorX = std::clamp(col, 0, d->rowLength(m_cursorY));
    m_rememberedX = 0;
    makeVisible();
    if (mark) {
        followMark();
        repaintRows(oldLine, m_cursorY);
        return;
    }
    repaintRow(oldLine);
    repaintRow(m_cursorY);
    if (m_markOn) {
        m_markOn = false;
        if (autoUpdate())
            repaint(false);
    }
}

void VMultiLineEdit::cursorWordForward(bool mark)
{
    int line = m_cursorY;
    int col = m_cursorX;
    VEditChars s = d->chars(line);
    int len = int(s.length());
    col = std::min(col, len);
    if (col == len || isSpaceChar(s.at(uint(col)))) {
        while (col < len && isSpaceChar(s.at(uint(col))))
            ++col;
        if (col == len && line < rowCount() - 1) {
            ++line;
            s = d->chars(line);
            len = int(s.length());
            col = 0;
            while (col < len && isSpaceChar(s.at(uint(col))))
                ++col;
        }
    } else {
        while (col < len && !isSpaceChar(s.at(uint(col))))
            ++col;
        int next = col;
        while (next < len && isSpaceChar(s.at(uint(next))))
            ++next;
        if (next < len)
            col = next;
    }
    const int oldLine = m_cursorY;
    setCursorPosition(line, col, mark);
    repaintRow(oldLine);
    repaintRow(line);
    m_cursorOn = true;
    if (autoUpdate())
        startBlinking();
}

void VMultiLineEdit::cursorWordBackward(bool mark)
{
    int line = m_cursorY;
    VEditChars s = d->chars(line);
    int col = std::min(m_cursorX, int(s.length()));
    while (col > 0 && isSpaceChar(s.at(uint(col - 1))))
        --col;
    if (col == 0 && line > 0) {
        --line;
        s = d->chars(line);
        col = int(s.length());
        while (col > 0 && isSpaceChar(s.at(uint(col - 1))))
            --col;
    } else {
        while (col > 0 && !isSpaceChar(s.at(uint(col - 1))))
            --col;
    }
    const int oldLine = m_cursorY;
    setCursorPosition(line, col, mark);
    repaintRow(oldLine);
    repaintRow(line);
    m_cursorOn = true;
    if (autoUpdate())
        startBlinking();
}

// ---- Editing ---------------------------------------------------------------------------------------

void VMultiLineEdit::insert(const VString& text) { insert(text, false); }

void VMultiLineEdit::insert(const VString& s, bool mark)
{
    m_placeholder = false;
    // Up and Down after typing start from where the typing left the cursor.
    m_rememberedX = 0;
    const bool hadSelection = m_markOn;
    const VLifeGuard guard(this);
    // Replacing a selection is one step.
    const VEditUndoGroup group(this, hadSelection && d->undoEnabled, VEditUndoGroup::WhileRecording);
    const int refusals = d->refusals;
    if (hadSelection)
        del();
    // A selection that memory did not suffice to take out stays, and nothing is typed over it.
    if (!guard || d->refusals != refusals)
        return;
    const int len = d->rowLength(m_cursorY);
    if (m_cursorX > len)
        m_cursorX = len;
    else if (m_overwrite && !hadSelection && m_cursorX < len)
        del();
    if (!guard)
        return;
    insertAt(s, m_cursorY, m_cursorX, mark);
    if (!guard)
        return;
    makeVisible();
}

void VMultiLineEdit::newLine() { insert(VString("\n"), false); }

void VMultiLineEdit::backspace()
{
    if (m_markOn) {
        del();
        return;
    }
    if (m_cursorX == 0 && m_cursorY == 0) {
        makeVisible();
        return;
    }
    // Where memory does not suffice for the deletion, the cursor goes back to where it was.
    const int cursorX = m_cursorX;
    const int cursorY = m_cursorY;
    const int refusals = d->refusals;
    // At the start of a wrapped row the character before the cursor is the previous row's last one, also
    // when that row is a single character that moving left would step over.
    const VEditRow* previous = row(m_cursorY - 1);
    if (m_cursorX == 0 && previous && !previous->endsParagraph && previous->length != 0) {
        const int oldLine = m_cursorY;
        --m_cursorY;
        m_cursorX = int(previous->length) - 1;
        cursorMoved(oldLine, false);
    } else {
        cursorLeft(false, true);
    }
    const VLifeGuard guard(this);
    del();
    if (!guard || d->refusals == refusals)
        return;
    const int line = m_cursorY;
    m_cursorX = cursorX;
    m_cursorY = cursorY;
    cursorMoved(line, false);
}

// Lays out again the paragraph of \a line, whose text got shorter. Where memory runs out for that, the rows keep
// the text as it is now, unbroken anew, and the row that changed gets its width.
bool VMultiLineEdit::relayoutFrom(int line, int merged)
{
    int start = line;
    if (d->wordWrap != NoWrap && line > 0 && !d->rows[std::size_t(line - 1)].endsParagraph)
        start = line - 1;
    bool done;
    if (d->rows[std::size_t(start)].length == 0 && start == line && d->rows[std::size_t(line)].endsParagraph)
        done = breakLine(line, merged);
    else
        done = rebreakParagraph(start, merged);
    if (!done) {
        d->setRowWidth(line, textWidth(d->chars(line)));
        const VEditUpdatesOff off(this);
        setRowCount();
    }
    return done;
}

void VMultiLineEdit::del()
{
    if (!d->undoEnabled) {
        delRaw();
        return;
    }
    // The deletion is recorded once it is done, so that one refused for want of memory leaves the history as it
    // was; and it is refused where memory does not suffice to keep what it takes for undo.
    const VLifeGuard guard(this);
    if (m_markOn) {
        int l1, c1, l2, c2;
        getMarkedRegion(&l1, &c1, &l2, &c2);
        const int offset = positionToOffset(l1, c1);
        const VString removed = markedText();
        if (row(l1) && row(l2) && int(removed.length()) != positionToOffset(l2, c2) - offset) {
            ++d->refusals;
            return;
        }
        const VEditUndoGroup group(this, true, VEditUndoGroup::Always);
        const int refusals = d->refusals;
        d->undoEnabled = false;
        delRaw();
        d->undoEnabled = true;
        if (d->refusals == refusals)
            recordDelete(offset, removed, true);
        return;
    }
    const int line = m_cursorY;
    const VEditRow& r = d->rows[std::size_t(line)];
    const int len = int(r.length);
    const int col = std::min(m_cursorX, len);
    const bool atTextEnd = line == rowCount() - 1 && col >= len;
    if (atTextEnd) {
        delRaw();
        return;
    }
    // The character that delRaw removes: the one after the cursor, the line break at a paragraph end, or at
    // the end of a wrapped row the kept blank or else the first character of the next row.
    int offset = positionToOffset(line, col);
    VString removed;
    bool removes = true;
    const VEditChars chars = d->chars(line);
    if (col < len) {
        removed = VString(chars.at(uint(col)));
    } else if (r.endsParagraph) {
        removed = VString("\n");
    } else if (col > 0 && chars.at(uint(col - 1)) == VChar(' ')) {
        offset -= 1;
        removed = VString(chars.at(uint(col - 1)));
    } else if (d->rowLength(line + 1) > 0) {
        removed = VString(d->chars(line + 1).at(0));
    } else {
        removes = false;
    }
    if (removes && removed.isEmpty()) {
        ++d->refusals;
        return;
    }
    const int refusals = d->refusals;
    d->undoEnabled = false;
    delRaw();
    d->undoEnabled = true;
    if (removes && d->refusals == refusals)
        addUndoCmd(new VEditDeleteCommand(offset, removed));
}

void VMultiLineEdit::delRaw()
{
    if (d->store.wasteful())
        d->store.compact(d->rows);
    const int oldContentsWidth = contentsRect().width();
    if (m_markOn) {
        if (!deleteMarkedText())
            return;
    } else if (!deleteAtCursor()) {
        m_rememberedX = 0;
        makeVisible();
        return;
    }
    if (d->wordWrap == WidgetWidth && contentsRect().width() != oldContentsWidth) {
        {
            const VEditUpdatesOff off(this);
            rebreakAll();
        }
    }
    if (autoUpdate())
        repaint(false);
    m_rememberedX = 0;
    makeVisible();
}

// Takes the marked text out and puts the cursor, the anchor and the drag end where it began. False where the
// mark lies outside the rows: it is dropped and nothing else changes; or where memory ran out for the row that
// remains: then nothing changes at all.
bool VMultiLineEdit::deleteMarkedText()
{
    int l1, c1, l2, c2;
    getMarkedRegion(&l1, &c1, &l2, &c2);
    if (l1 < 0 || l2 >= rowCount()) {
        m_markOn = false;
        V_ASSERT(l1 >= 0);
        V_ASSERT(l2 < rowCount());
        return false;
    }
    VEditRow& first = d->rows[std::size_t(l1)];
    c1 = std::clamp(c1, 0, int(first.length));
    if (l1 == l2) {
        c2 = std::clamp(c2, c1, int(first.length));
        d->store.cut(first, uint(c1), uint(c2 - c1));
        m_markOn = false;
        m_textDirty = true;
        d->edited = true;
        d->invalidateOffsets(l1 + 1);
        m_cursorX = c1;
        m_cursorY = l1;
        m_anchorX = m_dragX = c1;
        m_anchorY = m_dragY = l1;
        relayoutFrom(l1, 0);
        updateCellWidth();
        return true;
    }
    const VEditRow& last = d->rows[std::size_t(l2)];
    c2 = std::clamp(c2, 0, int(last.length));
    if (!d->store.replace(first, uint(c1), first.length, d->chars(l2).mid(uint(c2)))) {
        ++d->refusals;
        return false;
    }
    m_markOn = false;
    m_textDirty = true;
    d->edited = true;
    const VEditUpdatesOff off(this);
    first.endsParagraph = last.endsParagraph;
    d->eraseRows(l1 + 1, l2 + 1);
    const int removed = l2 - l1;
    m_cursorX = c1;
    m_cursorY = l1;
    m_anchorX = m_dragX = c1;
    m_anchorY = m_dragY = l1;
    m_rememberedX = 0;
    relayoutFrom(l1, removed);
    setRowCount();
    updateCellWidth();
    return true;
}

// Deletes the character after the cursor, or at the end of a row joins the next row to it. False at the very end
// of the text, where there is nothing to delete, and where memory ran out: nothing changes then.
bool VMultiLineEdit::deleteAtCursor()
{
    const int line = m_cursorY;
    VEditRow& r = d->rows[std::size_t(line)];
    const int len = int(r.length);
    const int col = std::min(m_cursorX, len);
    if (line == rowCount() - 1 && col >= len)
        return false;
    if (col >= len) {
        if (!joinNextRow(line, col)) {
            ++d->refusals;
            return false;
        }
    } else {
        d->store.cut(r, uint(col), 1);
        m_cursorX = col;
        d->invalidateOffsets(line + 1);
        relayoutFrom(line, 0);
    }
    m_textDirty = true;
    d->edited = true;
    updateCellWidth();
    return true;
}

// Joins the row after \a line to it, the cursor at \a col, its end. Between two rows of one paragraph the
// deletion takes the space the soft break stood for, or where there was none the first character of the next
// row. The anchor and the drag end move with the text they were in. False, and nothing changed, where memory
// ran out.
bool VMultiLineEdit::joinNextRow(int line, int col)
{
    VEditRow& r = d->rows[std::size_t(line)];
    const VEditRow& next = d->rows[std::size_t(line + 1)];
    uint keep = r.length;
    uint skipNext = 0;
    if (!r.endsParagraph && col > 0) {
        if (d->chars(line).at(uint(col - 1)) == VChar(' '))
            keep = uint(col - 1);
        else
            skipNext = 1;
    }
    const int joinAt = int(keep);
    if (!d->store.replace(r, keep, r.length, d->chars(line + 1).mid(skipNext)))
        return false;
    m_cursorX = joinAt;
    r.endsParagraph = next.endsParagraph;
    auto carry = [line, joinAt](int& x, int& y) {
        if (y > line + 1)
            --y;
        else if (y == line + 1) {
            y = line;
            x += joinAt;
        }
    };
    carry(m_anchorX, m_anchorY);
    carry(m_dragX, m_dragY);
    d->eraseRows(line + 1, line + 2);
    d->invalidateOffsets(line + 1);
    if (r.length == 0 && (line == 0 || d->rows[std::size_t(line - 1)].endsParagraph)) {
        if (!breakLine(line, 1))
            d->setRowWidth(line, textWidth(d->chars(line)));
    } else {
        relayoutFrom(line, 1);
    }
    return true;
}

void VMultiLineEdit::killLine()
{
    if (m_markOn) {
        m_markOn = false;
        repaint(false);
    }
    const VEditRow& r = d->rows[std::size_t(m_cursorY)];
    const int len = int(r.length);
    const bool atRowEnd = m_cursorX >= len;
    if (!d->undoEnabled) {
        if (atRowEnd)
            del();
        else
            killLineRaw();
        return;
    }
    const VLifeGuard guard(this);
    const VEditUndoGroup group(this, true, VEditUndoGroup::Always);
    if (atRowEnd) {
        del();
        return;
    }
    const int offset = positionToOffset(m_cursorY, m_cursorX);
    const VString removed = d->chars(m_cursorY).mid(uint(m_cursorX)).toString();
    // What goes must be kept for undo: where memory does not suffice for that, nothing goes.
    if (int(removed.length()) != len - m_cursorX) {
        ++d->refusals;
        return;
    }
    d->undoEnabled = false;
    killLineRaw();
    d->undoEnabled = true;
    recordDelete(offset, removed, false);
}

// Cutting a row's end needs no memory; laying out its paragraph again may, and where it runs out the rows keep the
// text as it is.
void VMultiLineEdit::killLineRaw()
{
    m_markOn = false;
    VEditRow& r = d->rows[std::size_t(m_cursorY)];
    d->store.cut(r, uint(m_cursorX), r.length);
    d->invalidateOffsets(m_cursorY + 1);
    relayoutFrom(m_cursorY, 0);
    updateCellWidth();
    repaintRows(m_cursorY, lastRowVisible());
    m_textDirty = true;
    d->edited = true;
    m_rememberedX = 0;
    makeVisible();
}

// ---- Clipboard -------------------------------------------------------------------------------------

void VMultiLineEdit::copy() const
{
    const VString t = markedText();
    if (t.isEmpty() || d->echoMode != Normal)
        return;
    VEditClipboard::setText(toClipboardText(t));
}

void VMultiLineEdit::copyText() const { copy(); }

void VMultiLineEdit::cut()
{
    if (!m_markOn)
        return;
    if (!d->handlingEvent)
        m_textDirty = false;
    if (d->echoMode == Normal) {
        // What goes is on the clipboard first: where memory does not suffice to put it there, nothing goes.
        int l1, c1, l2, c2;
        getMarkedRegion(&l1, &c1, &l2, &c2);
        const VString marked = markedText();
        const VString shown = toClipboardText(marked);
        if (int(marked.length()) != positionToOffset(l2, c2) - positionToOffset(l1, c1) || shown.isNull()) {
            ++d->refusals;
            return;
        }
        if (!marked.isEmpty())
            VEditClipboard::setText(shown);
    }
    del();
    if (m_textDirty && !d->handlingEvent) {
        m_textDirty = false;
        textChanged();
    }
}

void VMultiLineEdit::paste()
{
    const VString clip = VEditClipboard::text();
    if (!m_markOn && clip.isEmpty()) {
        m_rememberedX = 0;
        makeVisible();
        return;
    }
    if (!d->handlingEvent)
        m_textDirty = false;
    // The text is made first: where memory does not suffice for it, nothing changes.
    const VString pasted = fromClipboardText(clip);
    if (pasted.isNull()) {
        ++d->refusals;
        return;
    }
    const VLifeGuard guard(this);
    {
        const VEditUndoGroup group(this, d->undoEnabled, VEditUndoGroup::WhileRecording);
        const int refusals = d->refusals;
        if (m_markOn)
            del();
        if (!guard)
            return;
        // Where memory does not suffice to take the selection out, nothing is pasted over it.
        if (!clip.isEmpty() && d->refusals == refusals) {
            insertAt(pasted, m_cursorY, m_cursorX, false);
            if (!guard)
                return;
            if (m_markOn) {
                m_markOn = false;
                repaint(false);
            }
            m_rememberedX = 0;
            makeVisible();
        }
    }
    if (!guard)
        return;
    if (m_textDirty && !d->handlingEvent) {
        m_textDirty = false;
        textChanged();
    }
}

void VMultiLineEdit::wheelEvent(VWheelEvent* event) { velto_app->notify(verticalScrollBar(), event); }

// ---- Keys ------------------------------------------------------------------------------------------

void VMultiLineEdit::handleReadOnlyKey(VKeyEvent* event)
{
    const int page = viewHeight() / std::max(1, cellHeight());
    const bool control = event->state() & ControlButton;
    if (control) {
        if (event->key() == Key_C && d->echoMode == Normal)
            copy();
        else
            event->ignore();
        return;
    }
    switch (event->key()) {
    case Key_Left:
        setXOffset(xOffset() - viewWidth() / 10);
        break;
    case Key_Right:
        setXOffset(xOffset() + viewWidth() / 10);
        break;
    case Key_Up:
        setTopCell(topCell() - 1);
        break;
    case Key_Down:
        setTopCell(topCell() + 1);
        break;
    case Key_PageUp:
        setTopCell(std::max(topCell() - page, 0));
        break;
    case Key_PageDown:
        setTopCell(topCell() + page);
        break;
    default:
        event->ignore();
        break;
    }
}

bool VMultiLineEdit::handleControlKey(VKeyEvent* event, bool mark)
{
    switch (event->key()) {
    case Key_A:
        home(mark);
        break;
    case Key_B:
        cursorLeft(mark, true);
        break;
    case Key_C:
        if (d->echoMode == Normal)
            copy();
        break;
    case Key_D:
        del();
        break;
    case Key_E:
        end(mark);
        break;
    case Key_F:
        cursorRight(mark, true);
        break;
    case Key_H:
        backspace();
        break;
    case Key_K:
        killLine();
        break;
    case Key_N:
    case Key_Down:
        cursorDown(mark);
        break;
    case Key_P:
    case Key_Up:
        cursorUp(mark);
        break;
    case Key_V:
        paste();
        break;
    case Key_X:
        cut();
        break;
    case Key_Y:
        redo();
        break;
    case Key_Z:
        undo();
        break;
    case Key_Insert:
        copy();
        return false;
    case Key_Home:
        setCursorPosition(0, 0, mark);
        break;
    case Key_End:
        setCursorPosition(rowCount() - 1, int(d->rows.back().length), mark);
        break;
    case Key_Left:
        cursorWordBackward(mark);
        break;
    case Key_Right:
        cursorWordForward(mark);
        break;
    default:
        return false;
    }
    return true;
}

bool VMultiLineEdit::handlePlainKey(VKeyEvent* event, bool mark)
{
    switch (event->key()) {
    case Key_Tab:
        insert(event->text(), false);
        break;
    case Key_Backspace:
        backspace();
        break;
    case Key_Return:
    case Key_Enter: {
        const VLifeGuard guard(this);
        newLine();
        if (guard)
            returnPressed();
        break;
    }
    case Key_Insert:
        if (!(event->state() & ShiftButton))
            return false;
        paste();
        break;
    case Key_Delete:
        if (event->state() & ShiftButton)
            cut();
        else
            del();
        break;
    case Key_Home:
        home(mark);
        break;
    case Key_End:
        end(mark);
        break;
    case Key_Left:
        cursorLeft(mark, true);
        break;
    case Key_Right:
        cursorRight(mark, true);
        break;
    case Key_Up:
        cursorUp(mark);
        break;
    case Key_Down:
        cursorDown(mark);
        break;
    case Key_PageUp:
        pageUp(mark);
        break;
    case Key_PageDown:
        pageDown(mark);
        break;
    default:
        return false;
    }
    return true;
}

void VMultiLineEdit::keyPressEvent(VKeyEvent* event)
{
    m_textDirty = false;
    d->handlingEvent = true;
    const VLifeGuard guard(this);
    const bool mark = event->state() & ShiftButton;
    if (m_readOnly) {
        handleReadOnlyKey(event);
        d->handlingEvent = false;
        return;
    }
    const int key = event->key();
    const uint ascii = uint(event->ascii()) & 0xff;
    bool taken;
    if (!event->text().isEmpty() && key != Key_Backspace && key != Key_Return && key != Key_Enter &&
        key != Key_Delete && (ascii == 0 || ascii >= 0x20)) {
        insert(event->text(), false);
        taken = true;
    } else if (event->state() & ControlButton) {
        taken = handleControlKey(event, mark);
    } else {
        taken = handlePlainKey(event, mark);
    }
    if (!guard)
        return;
    d->handlingEvent = false;
    if (!taken)
        event->ignore();
    if (m_textDirty) {
        m_textDirty = false;
        textChanged();
    }
}
