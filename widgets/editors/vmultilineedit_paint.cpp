// The multi-line editor's painting, mapping between pixels and columns, mouse, automatic scrolling, the context
// menu and drag and drop.

#include "vmultilineedit_p.h"

#include <vapplication.h>
#include <vdragevent.h>
#include <vdragobject.h>
#include <vcursor.h>
#include <vfontmetrics.h>
#include <vpainter.h>
#include <vpixmap.h>
#include <vstyle.h>
#include <vtimer.h>
#include <vwmatrix.h>

#include <algorithm>

namespace {

// Draws each row into one shared off-screen pixmap and turns pixels into text positions and back
// for the mouse, drops and the cursor. Painting and hit testing read the same shown text and
// cached character widths, so that a click finds the character that was drawn. The mouse handlers
// move the cursor together with the drag end of the selection, while the anchor keeps its other
// end. A press inside the selection primes a drag instead, and that flag also tells the scroll
// timer whether to extend the selection or only move the drop point. Handlers that may edit
// collect the changes under a flag and send textChanged once at their end.
constexpr int ScrollStartMs = 50;
constexpr int ScrollAcceleration = 5;
constexpr int DragScrollMargin = 16;
constexpr int SelectionLeftReach = 2;
constexpr int SelectionRightReach = 3;

// clang-format off
const char* const wrapMarkXpm[] = {
    "8 8 2 1",
    ". c None",
    "# c #000000",
    "........",
    "..####..",
    "..#####.",
    ".....##.",
    ".#..###.",
    ".#####..",
    ".####...",
    ".#####..",
};
// clang-format on

VPixmap* sharedBuffer = nullptr;

void freeSharedBuffer()
{
    delete sharedBuffer;
    sharedBuffer = nullptr;
}

// The one row buffer of all editors: it grows to exactly what a request needs.
VPixmap* rowBuffer(int w, int h)
{
    // The clean-up is registered only where the pixmap is made. As freeSharedBuffer also clears
    // the pointer, a later request would start over with a new pixmap.
    if (!sharedBuffer) {
        sharedBuffer = new VPixmap(w, h);
        vAddPostRoutine(freeSharedBuffer);
    } else if (sharedBuffer->width() < w || sharedBuffer->height() < h) {
        // Gaining width can cost height: a 300 by 20 buffer asked for 400 by 15 becomes 400 by 15.
        // That does no harm, because paintCell fills the buffer anew for each row and keeps
        // nothing in it.
        sharedBuffer->resize(w, h);
    }
    return sharedBuffer;
}

// Groups characters for extending a selection by words: 1 is blank or unprintable, 2 is letters
// and the signs that join paths and addresses, 3 is the rest. Digits are not letters and land in
// 3, so in "ab-c12" the first run is "ab-c".
int charClass(VChar ch)
{
    if (!ch.isPrint() || ch.isSpace())
        return 1;
    if (ch.isLetter())
        return 2;
    switch (ch.code()) {
    case '-':
    case '+':
    case ':':
    case '.':
    case '/':
    case '\\':
    case '$':
    case '~':
    case '@':
        return 2;
    default:
        return 3;
    }
}

bool isMotif() { return VApplication::style().guiStyle() == MotifStyle; }

} // namespace

VPixmap wrapMarkPixmap() { return VPixmap(wrapMarkXpm); }

// ---- Mapping ---------------------------------------------------------------------------------------

VEditChars VMultiLineEdit::shownText(int line) const
{
    // A null result means there is no such row, an empty one that the row has nothing to show.
    // paintCell and mapFromView depend on the difference.
    const VEditRow* r = row(line);
    if (!r)
        return VEditChars();
    switch (d->echoMode) {
    case NoEcho:
        return VEditChars::empty();
    // One star stands for each character, so columns in the shown text are also columns in the
    // stored row.
    case Password:
        // Grown, never shrunk, so that what an earlier call gave stays valid while the rows do not change.
        if (d->stars.size() < r->length)
            d->stars.assign(r->length, '*');
        return VEditChars(reinterpret_cast<const uchar*>(d->stars.data()), r->length);
    case Normal:
        break;
    }
    return d->chars(line);
}

// Gives how far the row moves right within the space between the margins. With a cell 300 wide,
// margins of 3 and a row of 94, 200 pixels are spare: 100 when centred, 200 when right-aligned, 0
// otherwise.
int VMultiLineEdit::alignmentShift(int line) const
{
    const VEditRow* r = row(line);
    const int rowWidth = r ? r->width : 0;
    const int spare = d->cellWidth - 2 * d->hMargin - rowWidth;
    if (d->alignment & AlignHCenter)
        return spare / 2;
    if (d->alignment & AlignRight)
        return spare;
    return 0;
}

int VMultiLineEdit::mapToView(int column, int line) const
{
    const VEditChars s = shownText(line);
    // A column beyond the shown text counts as its end; with NoEcho the shown text is empty, so
    // the cursor stays at the start whatever its real column.
    const int n = std::min(column, int(s.length()));
    return d->hMargin - 1 + widthWithTabs(s, 0, n) + alignmentShift(line);
}

// Adds up character widths from the left until the sum reaches x, then picks the nearer side of
// the last character passed. With characters 10 wide and no bearing, x = 24 stops at 30 after
// three: 24 + 5 is below 30, so the column is 2; x = 25 gives 3.
int VMultiLineEdit::xPosToCursorPos(VEditChars s, int x, int width) const
{
    if (s.isEmpty())
        return 0;
    x = std::min(x, width);
    if (x <= 0)
        return 0;
    const VFontMetrics fm = fontMetrics();
    VEditCharWidths& cw = d->charWidths;
    const int tab = cw.tabDistance(fm);
    const bool left = d->alignment == AlignLeft;
    const int len = int(s.length());
    int pos;
    if (d->alignment & AlignHCenter)
        pos = (width - widthWithTabs(s, 0, len)) / 2;
    else if (d->alignment & AlignRight)
        pos = width - widthWithTabs(s, 0, len);
    else
        pos = -cw.leftBearing(fm, s.at(0));
    int i = 0;
    int beforeTab = 0;
    bool lastWasTab = false;
    int lastWidth = 0;
    s.visit([&](const auto* text, uint) {
        while (pos < x && i < len) {
            const VChar ch(text[i]);
            // Only left-aligned text has tab stops; elsewhere a tab counts with its own character
            // width. With stops 40 apart, position 55 goes to 80, and a tab that starts exactly on
            // 80 goes to 120.
            if (left && ch == VChar('\t')) {
                beforeTab = pos;
                pos = (pos / tab + 1) * tab;
                lastWasTab = true;
            } else {
                lastWidth = cw.width(fm, text[i]);
                pos += lastWidth;
                lastWasTab = false;
            }
            ++i;
        }
    });
    // Either the text ended before x, which gives the column after the last character, or x lies
    // exactly between two characters.
    if (pos <= x)
        return i;
    // The last character crosses the right edge, so only the column before it lies within the
    // width.
    if (pos > width)
        return i - 1;
    // A tab has no fixed width, so its half is measured from where it began: for one from 55 to
    // 80, x = 66 is nearer its left side and x = 67 its right.
    const bool nearerLeft = lastWasTab ? x - beforeTab < (pos - beforeTab) / 2 : x + lastWidth / 2 < pos;
    return nearerLeft ? i - 1 : i;
}

int VMultiLineEdit::mapFromView(int x, int line) const
{
    const VEditChars s = shownText(line);
    if (s.isNull())
        return 0;
    return xPosToCursorPos(s, x - d->hMargin, d->cellWidth - d->markWidth - 2 * d->hMargin);
}

VPoint VMultiLineEdit::pixelPosToCursorPos(const VPoint& p) const
{
    int x = p.x();
    int line = findRow(p.y());
    // No row lies under the point. Above the frame the top row is taken with x as it is; otherwise
    // the last visible row is taken with x at the cell's right end, so that dragging below the
    // text selects through the end of that row.
    if (line < 0) {
        if (p.y() < frameWidth()) {
            line = topCell();
        } else {
            line = lastRowVisible();
            x = d->cellWidth;
        }
    }
    // std::clamp needs an upper bound that is not below the lower one, so the editor must hold at
    // least one row here.
    line = std::clamp(line, 0, rowCount() - 1);
    // Widget x to cell x: the view starts inside the frame and is scrolled by the x offset.
    const int cellX = xOffset() + x - frameWidth();
    const int col = xPosToCursorPos(shownText(line), cellX - d->hMargin, d->cellWidth - d->markWidth - 2 * d->hMargin);
    return VPoint(col, line);
}

void VMultiLineEdit::setCursorPixelPosition(const VPoint& p, bool clearMark)
{
    const VPoint pos = pixelPosToCursorPos(p);
    const int oldLine = m_cursorY;
    m_cursorX = pos.x();
    m_cursorY = pos.y();
    m_rememberedX = 0;
    if (clearMark) {
        m_anchorX = m_dragX = m_cursorX;
        m_anchorY = m_dragY = m_cursorY;
        // A vanishing selection may have covered many rows, so everything is repainted. Without
        // one, the row the cursor left and the row it entered are enough.
        if (m_markOn) {
            m_markOn = false;
            if (autoUpdate())
                repaint(false);
            return;
        }
    }
    repaintRow(oldLine);
    repaintRow(m_cursorY);
}

bool VMultiLineEdit::beforeMark(int col, int line) const
{
    int l1, c1, l2, c2;
    if (!getMarkedRegion(&l1, &c1, &l2, &c2))
        return false;
    return line < l1 || (line == l1 && col < c1);
}

bool VMultiLineEdit::afterMark(int col, int line) const
{
    int l1, c1, l2, c2;
    if (!getMarkedRegion(&l1, &c1, &l2, &c2))
        return false;
    return line > l2 || (line == l2 && col > c2);
}

// Both ends count as inside. For a selection from row 2, column 3 to row 4, column 5, those two
// positions are in it, while column 2 of row 2 is before it and column 6 of row 4 after it.
// Without a selection both helpers answer false, so m_markOn has to be tested first.
bool VMultiLineEdit::inMark(int col, int line) const
{
    return m_markOn && !beforeMark(col, line) && !afterMark(col, line);
}

// ---- Painting --------------------------------------------------------------------------------------

// Draws the characters of \a s that fall between the cell x coordinates \a from and \a to, in runs between tabs,
// at the places the cursor mapping gives them: a row of 100,000 characters costs no more than what is seen.
void VMultiLineEdit::drawVisibleText(VPainter* p, VEditChars s, int x0, int from, int to, int baseline) const
{
    if (s.isEmpty())
        return;
    const VFontMetrics fm = fontMetrics();
    VEditCharWidths& cw = d->charWidths;
    const int tab = cw.tabDistance(fm);
    const bool left = d->alignment == AlignLeft;
    const int len = int(s.length());
    // Characters may reach a little beyond their advance: the neighbours of the range are drawn too. Asked of the
    // font once: each question costs more than the rest of the loop's step.
    const int reach = fm.maxWidth();
    // Positions as in widthWithTabs: from minus the first character's left bearing, where x0 stands.
    const int origin = x0 + cw.leftBearing(fm, s.at(0));
    // The first character lands on x0: with x0 = 2 and a bearing of 1, origin is 3 and w is -1.
    // The two are kept apart because tab stops count from the zero of w, not from the cell's edge.
    int w = -cw.leftBearing(fm, s.at(0));
    int runStart = -1;
    int runX = 0;
    // Draws the open run up to but not including end, and closes it. With no run open it does
    // nothing, so neighbouring tabs and text left of the range cost no drawing.
    auto flush = [&](int end) {
        if (runStart >= 0 && end > runStart)
            p->drawText(runX, baseline, s.mid(uint(runStart), uint(end - runStart)).toString());
        runStart = -1;
    };
    int i = 0;
    s.visit([&](const auto* text, uint) {
        for (; i < len; ++i) {
            const int x = origin + w;
            if (x >= to)
                break;
            const VChar ch(text[i]);
            if (left && ch == VChar('\t')) {
                // The text after a tab starts at a stop, so it cannot share a drawText call with
                // the text before it. With stops 40 apart, w = 55 becomes 40 * (96 / 40) = 80.
                flush(i);
                w = tab * ((w + tab + 1) / tab);
                continue;
            }
            const int cwidth = cw.width(fm, text[i]);
            // Characters too far left are not drawn, but their widths are still added, since later
            // positions build on them. With from = 100 and a reach of 12, the first one drawn is
            // the first that ends at 88 or later.
            if (x + cwidth + reach >= from && runStart < 0) {
                runStart = i;
                runX = x;
            }
            w += cwidth;
        }
    });
    // Here i is the row's length or the first character at or beyond the right limit, so this
    // draws the run that was still open.
    flush(i);
}

void VMultiLineEdit::paintCell(VPainter* p, int line, int)
{
    const VEditChars s = shownText(line);
    if (s.isNull()) {
        vWarning("VMultiLineEdit::paintCell: (%s) no text at line %d", name(), line);
        return;
    }
    const VFontMetrics fm = fontMetrics();
    const VColorGroup& g = colorGroup();
    const VRect r = cellUpdateRect();
    VPixmap* buffer = rowBuffer(r.width(), r.height());
    if (!buffer) {
        V_ASSERT(buffer);
        return;
    }
    // The buffer still holds whatever row was painted last, perhaps by another editor.
    buffer->fill(g.base());
    const int height = cellHeight();
    const int tab = d->charWidths.tabDistance(fm);

    VPainter bp(buffer);
    bp.setFont(p->font());
    // The buffer covers only the update rectangle. After this shift the drawing uses cell
    // coordinates: with the rectangle's left at 50, cell x 60 lands on buffer x 10.
    bp.translate(-r.left(), -r.top());
    bp.setTabStops(tab);

    int selStart = 0;
    int selEnd = 0;
    int l1, c1, l2, c2;
    // The region's four values are read only after getMarkedRegion has succeeded. The first row is
    // selected from its start column, the last up to its end column, and rows between from 0 to
    // their length.
    if (getMarkedRegion(&l1, &c1, &l2, &c2) && line >= l1 && line <= l2) {
        selStart = line == l1 ? c1 : 0;
        selEnd = line == l2 ? c2 : int(s.length());
    }

    const int x0 = d->hMargin - (s.isEmpty() ? 0 : d->charWidths.leftBearing(fm, s.at(0))) + alignmentShift(line);
    bp.setPen(g.text());
    drawVisibleText(&bp, s, x0, r.left(), r.right() + 1, fm.ascent());

    const VEditRow* rowData = row(line);
    // The mark tells that the paragraph goes on in the next row, so a row that ends its paragraph
    // gets none.
    if (rowData && !rowData->endsParagraph && d->wrapPolicy == Anywhere && !d->wrapMark.isNull())
        bp.drawPixmap(x0 + rowData->width - d->markWidth - d->hMargin, 0, d->wrapMark);

    // The selected part is painted a second time over the plain row, in the highlight colours.
    if (selEnd > selStart) {
        int x1 = mapToView(selStart, line);
        int x2 = mapToView(selEnd, line);
        // The highlight reaches further only at the ends of the row: a fully selected row mapped
        // to x 2 and 80 is filled from 0 to 83. An end inside the row stays at its column.
        if (selStart == 0)
            x1 -= SelectionLeftReach;
        if (selEnd == int(s.length()))
            x2 += SelectionRightReach;
        // drawVisibleText also draws neighbours of the range it is given; without the clip they
        // would show in the highlight colour outside the selection. The clip is in buffer pixels,
        // hence the subtraction, while the fill and text calls go through the translation.
        bp.setClipRect(x1 - r.left(), 0, x2 - x1, r.height());
        bp.fillRect(x1, 0, x2 - x1, height, g.brush(VColorGroup::Highlight));
        bp.setPen(g.highlightedText());
        drawVisibleText(&bp, s, x0, std::max(r.left(), x1), std::min(r.right() + 1, x2), fm.ascent());
        // The cursor may stand just right of the highlight, where the clip would cut it off.
        bp.setClipping(false);
    }

    // A drag over the editor shows the cursor without focus; dragMoveEvent sets dropCursor for
    // that.
    if (line == m_cursorY && m_cursorOn && !m_readOnly && (hasFocus() || d->dropCursor)) {
        const int x = mapToView(std::min(m_cursorX, int(s.length())), line);
        bp.setPen(g.text());
        bp.drawLine(x, 0, x, fm.height() - 2);
        // The offset of the outer painter, not the buffer's, turns the cell position into the one
        // the input method is told.
        const VWMatrix& m = p->worldMatrix();
        setMicroFocusHint(x + int(m.dx()), int(m.dy()), 1, fm.ascent(), true);
    }
    bp.end();
    p->drawPixmap(r.left(), r.top(), *buffer, 0, 0, r.width(), r.height());
}

// ---- Cursor blinking and focus ---------------------------------------------------------------------

void VMultiLineEdit::startBlinking()
{
    // One flash is an on and an off phase, so a flash time of 1000 toggles every 500 ms. With a
    // time of 0 the timer is not started and the cursor stays steady.
    const int interval = VApplication::cursorFlashTime() / 2;
    if (interval > 0)
        d->blinkTimer->start(interval);
}

void VMultiLineEdit::blinkTimerTimeout()
{
    m_cursorOn = !m_cursorOn;
    repaintRow(m_cursorY);
}

void VMultiLineEdit::focusInEvent(VFocusEvent*)
{
    stopAutoScroll();
    if (!d->blinkTimer->isActive())
        startBlinking();
    m_cursorOn = true;
    repaintRow(m_cursorY);
}

void VMultiLineEdit::focusOutEvent(VFocusEvent*)
{
    stopAutoScroll();
    d->blinkTimer->stop();
    if (m_cursorOn) {
        m_cursorOn = false;
        repaintRow(m_cursorY);
    }
}

// ---- Mouse -----------------------------------------------------------------------------------------

void VMultiLineEdit::mousePressEvent(VMouseEvent* event)
{
    stopAutoScroll();
    d->dndPrimed = false;
    d->pressPos = event->pos();
    if (event->button() == RightButton) {
        showContextMenu(event->globalPos());
        return;
    }
    if (event->button() != LeftButton && event->button() != MidButton)
        return;
    const VPoint pos = pixelPosToCursorPos(event->pos());
    if (event->state() & ShiftButton) {
        m_wordMark = false;
        m_dragMarking = true;
        setCursorPosition(pos.y(), pos.x(), true);
        return;
    }
    // A press in the selection may begin a drag, so the selection is kept until the timer, a
    // longer move or the release decides. Hidden text cannot be dragged. The height test matters
    // because a press below the text maps to the last row and could seem to hit the selection.
    if (inMark(pos.x(), pos.y()) && d->echoMode == Normal && event->y() < totalHeight()) {
        d->dndPrimed = true;
        d->dndTimer->start(VApplication::startDragTime());
        return;
    }
    m_wordMark = false;
    m_dragMarking = true;
    setCursorPixelPosition(event->pos(), true);
}

void VMultiLineEdit::mouseMoveEvent(VMouseEvent* event)
{
    // Once the mouse moves, only the distance from the press can start the drag. dndPrimed stays
    // set, which is how the release still knows of a click in the selection after the timer has
    // stopped.
    d->dndTimer->stop();
    if (d->dndPrimed) {
        const VPoint moved = event->pos() - d->pressPos;
        if (moved.manhattanLength() > VApplication::startDragDistance()) {
            startDrag();
            return;
        }
    }
    if (!m_dragMarking)
        return;
    if (rect().contains(event->pos()))
        stopAutoScroll();
    else
        startAutoScroll();
    const VPoint pos = pixelPosToCursorPos(event->pos());
    int col = pos.x();
    int line = pos.y();
    if (m_wordMark)
        extendToWordEdge(&col, &line);
    if (col == m_dragX && line == m_dragY)
        return;
    const int oldDragLine = m_dragY;
    m_dragX = m_cursorX = col;
    m_dragY = m_cursorY = line;
    m_markOn = m_dragX != m_anchorX || m_dragY != m_anchorY;
    // Rows between the anchor and the nearer of the two drag ends look the same as before, so only
    // those from the old end to the new one are repainted.
    repaintRows(oldDragLine, m_dragY);
}

void VMultiLineEdit::mouseReleaseEvent(VMouseEvent* event)
{
    stopAutoScroll();
    const bool primed = d->dndPrimed;
    d->dndPrimed = false;
    // A click in the selection that did not become a drag places the cursor, as any click does.
    if (d->dndTimer->isActive() || primed) {
        d->dndTimer->stop();
        setCursorPixelPosition(event->pos(), true);
    }
    m_wordMark = false;
    m_dragMarking = false;
    m_textDirty = false;
    d->handlingEvent = true;
    // Copying and pasting can run other code that destroys the editor, so members are touched
    // afterwards only while the guard holds.
    const VLifeGuard guard(this);
    if (m_anchorX == m_dragX && m_anchorY == m_dragY)
        m_markOn = false;
    else if (isMotif() && d->echoMode == Normal)
        copy();
    if (event->button() == MidButton && !m_readOnly && isMotif())
        paste();
    if (!guard)
        return;
    d->handlingEvent = false;
    if (!m_readOnly && m_textDirty) {
        m_textDirty = false;
        textChanged();
    }
}

// Moves the column away from the anchor to the edge of the run of equal character class. In "foo
// bar", column 5 becomes 7 with the anchor at 0, and 4 with the anchor at 7. The row is never
// changed.
void VMultiLineEdit::extendToWordEdge(int* col, int* line) const
{
    if (!row(*line))
        return;
    const VEditChars s = d->chars(*line);
    const int len = int(s.length());
    int c = std::clamp(*col, 0, len);
    const bool forward = m_anchorY < *line || (m_anchorY == *line && m_anchorX < c);
    const int cls = charClass(s.at(uint(c)));
    if (forward) {
        while (c < len && charClass(s.at(uint(c))) == cls)
            ++c;
    } else {
        while (c > 0 && charClass(s.at(uint(c - 1))) == cls)
            --c;
    }
    *col = c;
}

// Selects the stretch between blanks, whatever its character classes, so "a=b(c)" is one word
// here. At the blank in "foo bar" it takes "foo", the word that ends there; with blanks on both
// sides nothing is selected.
void VMultiLineEdit::markWord(int line, int col)
{
    const VEditChars s = d->chars(line);
    const int len = int(s.length());
    auto inWord = [&s](int i) {
        const VChar ch = s.at(uint(i));
        return ch.isPrint() && !ch.isSpace();
    };
    int start = std::clamp(col, 0, len);
    int stop = start;
    while (start > 0 && inWord(start - 1))
        --start;
    while (stop < len && inWord(stop))
        ++stop;
    m_anchorX = start;
    m_anchorY = line;
    m_dragX = m_cursorX = stop;
    m_dragY = m_cursorY = line;
    m_markOn = m_anchorX != m_dragX;
}

void VMultiLineEdit::mouseDoubleClickEvent(VMouseEvent* event)
{
    if (event->button() != LeftButton)
        return;
    if (event->state() & ShiftButton) {
        int col = m_cursorX;
        int line = m_cursorY;
        extendToWordEdge(&col, &line);
        m_dragX = m_cursorX = col;
        m_dragY = m_cursorY = line;
        m_markOn = m_dragX != m_anchorX || m_dragY != m_anchorY;
    } else {
        markWord(m_cursorY, m_cursorX);
        if (isMotif() && d->echoMode == Normal)
            copy();
    }
    // The release of the first click cleared both flags. Set again, they let a move with the
    // button still down extend the selection by whole words.
    m_dragMarking = true;
    m_wordMark = true;
    repaintRow(m_cursorY);
}

// ---- Automatic scrolling ---------------------------------------------------------------------------

void VMultiLineEdit::startAutoScroll()
{
    // Each mouse move outside the editor calls this; starting over would throw away the speed
    // gained so far.
    if (m_dragScrolling)
        return;
    d->scrollTime = ScrollStartMs;
    d->scrollAccel = ScrollAcceleration;
    d->scrollTimer->start(ScrollStartMs);
    m_dragScrolling = true;
}

void VMultiLineEdit::stopAutoScroll()
{
    d->scrollTimer->stop();
    m_dragScrolling = false;
}

void VMultiLineEdit::scrollTimerTimeout()
{
    const VPoint p = mapFromGlobal(VCursor::pos());
    // Every sixth tick shortens the interval by 1 ms, from 50 down to 0, where it stays.
    if (d->scrollAccel-- <= 0 && d->scrollTime > 0) {
        d->scrollAccel = ScrollAcceleration;
        --d->scrollTime;
        d->scrollTimer->start(d->scrollTime);
    }
    const bool ownDrag = d->dndPrimed;
    const int margin = ownDrag ? DragScrollMargin : 0;
    // Shorter intervals also bring more steps a tick: one at 50 ms, two at 40, ten at 0.
    const int steps = std::max(1, (ScrollStartMs - d->scrollTime) / 5);
    // During our own drag the cursor only shows the drop point; the selection stays as it is, and shown.
    d->keepSelection = ownDrag;
    const bool mark = !ownDrag;
    const VLifeGuard guard(this);
    for (int i = 0; i < steps && guard; ++i) {
        // The vertical direction is tested first, so a pointer beyond a corner scrolls up or down,
        // not sideways. A pointer back inside ends the scrolling.
        if (p.y() < margin)
            cursorUp(mark);
        else if (p.y() > height() - margin)
            cursorDown(mark);
        else if (p.x() < margin)
            cursorLeft(mark, false);
        else if (p.x() > width() - margin)
            cursorRight(mark, false);
        else {
            stopAutoScroll();
            break;
        }
    }
    if (guard)
        d->keepSelection = false;
}

// ---- Drag and drop ---------------------------------------------------------------------------------

int VMultiLineEditAccess::dragStarts = 0;

bool VMultiLineEditAccess::dragPrimed(const VMultiLineEdit* editor) { return editor->d->dndPrimed; }

int VMultiLineEditAccess::undoSteps(const VMultiLineEdit* editor) { return int(editor->d->undoList.size()); }

VPopupMenu* VMultiLineEditAccess::contextMenu(const VMultiLineEdit* editor) { return editor->d->menu->menu(); }

int VMultiLineEditAccess::redoSteps(const VMultiLineEdit* editor) { return int(editor->d->redoList.size()); }

void VMultiLineEditAccess::storedBytes(const VMultiLineEdit* editor, std::size_t* live, std::size_t* used)
{
    *live = editor->d->store.liveBytes();
    *used = editor->d->store.usedBytes();
}

int VMultiLineEditAccess::wrapMarkWidth(const VMultiLineEdit* editor) { return editor->d->markWidth; }

void VMultiLineEdit::dndTimeout() { startDrag(); }

void VMultiLineEdit::startDrag()
{
    d->dndTimer->stop();
    ++VMultiLineEditAccess::dragStarts;
    auto* drag = new VTextDrag(markedText(), this);
    const VLifeGuard guard(this);
    if (m_readOnly) {
        drag->dragCopy();
    } else if (drag->drag() && guard) {
        // Moved onto another widget: a drop here would have carried out the move itself.
        m_textDirty = false;
        del();
        // Inside a handler that is collecting changes the signal is left to that handler, so it is
        // not sent twice.
        if (m_textDirty && !d->handlingEvent) {
            m_textDirty = false;
            textChanged();
        }
    }
    // The flag stays set for the whole drag because scrollTimerTimeout reads it to recognise the
    // editor's own drag.
    if (guard)
        d->dndPrimed = false;
}

namespace {

bool decodeDroppedText(VDropEvent* event, VString* text) { return VTextDrag::decode(event, *text); }

// A move of this editor's own text.
bool isOwnMove(const VMultiLineEdit* editor, const VDropEvent* event)
{
    return VDropEvent::source() == editor && event->action() == VDropEvent::Move;
}

} // namespace

void VMultiLineEdit::dragEnterEvent(VDragEnterEvent*)
{
    m_cursorOn = true;
    repaintRow(m_cursorY);
}

void VMultiLineEdit::dragMoveEvent(VDragMoveEvent* event)
{
    if (m_readOnly)
        return;
    VString text;
    event->accept(decodeDroppedText(event, &text));
    if (isOwnMove(this, event))
        event->acceptAction();
    // The flag is set only around this call, so that the rows it repaints show the drop point even
    // without focus. The false argument keeps the selection being dragged.
    d->dropCursor = true;
    setCursorPixelPosition(event->pos(), false);
    d->dropCursor = false;
    const VRect inside(DragScrollMargin, DragScrollMargin, width() - 2 * DragScrollMargin,
                       height() - 2 * DragScrollMargin);
    if (!inside.contains(event->pos()))
        startAutoScroll();
}

void VMultiLineEdit::dragLeaveEvent(VDragLeaveEvent*)
{
    if (m_cursorOn) {
        m_cursorOn = false;
        repaintRow(m_cursorY);
    }
    stopAutoScroll();
}

void VMultiLineEdit::dropEvent(VDropEvent* event)
{
    VString text;
    if (m_readOnly || !decodeDroppedText(event, &text))
        return;
    const bool ownMove = isOwnMove(this, event);
    if (ownMove)
        event->acceptAction();
    dropText(text, event->pos(), ownMove);
}

void VMultiLineEdit::dropText(const VString& dropped, const VPoint& pos, bool moveFromHere)
{
    if (m_readOnly)
        return;
    VString text("");
    for (uint i = 0; i < dropped.length(); ++i) {
        // Rows end with a line feed alone, so "a\r\nb" is inserted as "a\nb".
        if (dropped.at(i) != VChar('\r'))
            text += dropped.at(i);
    }
    m_textDirty = false;
    d->handlingEvent = true;
    const VLifeGuard guard(this);
    if (moveFromHere && m_markOn) {
        const VPoint target = pixelPosToCursorPos(pos);
        int l1, c1, l2, c2;
        getMarkedRegion(&l1, &c1, &l2, &c2);
        // Dropping the selection onto itself, its two ends included, would change nothing, so only
        // the drawing is refreshed.
        if (!beforeMark(target.x(), target.y()) && !afterMark(target.x(), target.y())) {
            d->handlingEvent = false;
            repaint(false);
            return;
        }
        // The drop point as an offset: deleting the selection may lay the rows out anew.
        int offset = positionToOffset(target.y(), target.x());
        // Text after the selection moves up when it is deleted. In "one two three" with "one "
        // selected and a drop at offset 8, the offset becomes 8 - 4 = 4, and the result is "two
        // one three". A drop before the selection needs no change.
        if (afterMark(target.x(), target.y()))
            offset -= positionToOffset(l2, c2) - positionToOffset(l1, c1);
        // Joins the deletion and the insertion, so that one undo takes back the whole move.
        const VEditUndoGroup group(this, d->undoEnabled, VEditUndoGroup::Always);
        const int refusals = d->refusals;
        del();
        if (!guard)
            return;
        // A move whose deletion memory did not suffice for leaves the text where it was.
        if (d->refusals == refusals) {
            int line, col;
            offsetToPosition(offset, &line, &col);
            setCursorPosition(line, col, false);
            insert(text, true);
        }
    } else {
        setCursorPixelPosition(pos, true);
        insert(text, true);
    }
    if (!guard)
        return;
    d->handlingEvent = false;
    repaint(false);
    if (m_textDirty) {
        m_textDirty = false;
        textChanged();
    }
}
