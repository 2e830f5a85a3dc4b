// The multi-line editor as a whole: construction, settings, the row store and access to the text.

#include "vmultilineedit_p.h"

#include <vapplication.h>
#include <vclipboard.h>
#include <vcursor.h>
#include <vfontmetrics.h>
#include <vscrollbar.h>
#include <vsizepolicy.h>
#include <vtimer.h>

#include <algorithm>
#include <cstring>

namespace {

// Bounds the size hint and decides the size policy. An editor limited to 4 lines hints at 4 and
// has a fixed height policy; one limited to 20 hints at 6 and may expand.
constexpr int MaxHintedLines = 6;
constexpr int HintColumns = 35;

} // namespace

// The two hooks stand in for the application's clipboard, one for reading and one for writing.
// They are tested separately, so setting just one leaves the other direction on the application's
// clipboard.
VString (*VEditClipboard::textHook)() = nullptr;
void (*VEditClipboard::setTextHook)(const VString& text) = nullptr;

VString VEditClipboard::text() { return textHook ? textHook() : VApplication::clipboard()->text(); }

void VEditClipboard::setText(const VString& text)
{
    if (setTextHook)
        setTextHook(text);
    else
        VApplication::clipboard()->setText(text);
}

// ---- Rows ------------------------------------------------------------------------------------------

VMultiLineEditData::VMultiLineEditData(VMultiLineEdit* editor)
    : blinkTimer(new VTimer(editor, "blink timer"))
    , scrollTimer(new VTimer(editor, "scroll timer"))
    , dndTimer(new VTimer(editor, "drag timer"))
{}

VMultiLineEditData::~VMultiLineEditData() = default;

// blockOffsets[b] is the text offset at which row b * OffsetBlock starts, and the first
// validBlocks entries are up to date. This extends that run just as far as the block asked for, so
// that an edit near the top does not cost a sum over all rows at once. A block past the last one
// is clamped.
void VMultiLineEditData::validateBlocks(int block) const
{
    // Rounded up, so that a last block that is partly filled counts too: with blocks of 100 rows,
    // 250 rows would make 3.
    const int blocks = (int(rows.size()) + OffsetBlock - 1) / OffsetBlock;
    block = std::min(block, blocks - 1);
    if (int(blockOffsets.size()) < blocks)
        blockOffsets.resize(std::size_t(blocks));
    if (validBlocks == 0 && block >= 0) {
        blockOffsets[0] = 0;
        validBlocks = 1;
    }
    for (int b = validBlocks; b <= block; ++b) {
        int offset = blockOffsets[std::size_t(b - 1)];
        // Block b - 1 is full here, because b is at most the last block; r therefore stays within
        // the rows.
        for (int r = (b - 1) * OffsetBlock; r < b * OffsetBlock; ++r) {
            const VEditRow& row = rows[std::size_t(r)];
            // A paragraph end counts as one character, the line break. A row that was merely
            // wrapped adds nothing beyond its text.
            offset += int(row.length) + (row.endsParagraph ? 1 : 0);
        }
        blockOffsets[std::size_t(b)] = offset;
    }
    // Asking for an earlier block must not shorten the run that is already valid.
    if (block >= validBlocks)
        validBlocks = block + 1;
}

// Starts from the block's stored offset and adds the rows before this one in the block, fewer than
// OffsetBlock of them. The row must exist, as the block index is not clamped here.
int VMultiLineEditData::rowOffset(int row) const
{
    const int block = row / OffsetBlock;
    validateBlocks(block);
    int offset = blockOffsets[std::size_t(block)];
    for (int r = block * OffsetBlock; r < row; ++r) {
        const VEditRow& before = rows[std::size_t(r)];
        offset += int(before.length) + (before.endsParagraph ? 1 : 0);
    }
    return offset;
}

// Finds the first row that ends at or after the offset. With "abc" wrapped before "def", offset 3
// gives the end of row 0, not the start of row 1; with a paragraph end between them, offset 3 is
// still row 0 and offset 4 is row 1. An offset past the end gives the last row.
int VMultiLineEditData::rowAtOffset(int offset) const
{
    // The last block that starts before the offset: the rows before it all end before it too. Its rows, and
    // perhaps the first of the next block, are then walked.
    const int blocks = (int(rows.size()) + OffsetBlock - 1) / OffsetBlock;
    // Gives the index validBlocks - 1 below an entry to read. There must be at least one row.
    validateBlocks(0);
    int block;
    // If the valid run already reaches the offset, a binary search in it is enough. Otherwise the
    // run is extended block by block and stops as soon as it reaches the offset.
    if (blockOffsets[std::size_t(validBlocks - 1)] >= offset) {
        int lo = 0;
        int hi = validBlocks - 1;
        while (lo < hi) {
            // Rounded up, or the loop would not end: with lo 0 and hi 1, rounding down gives mid
            // 0, and lo = mid changes nothing.
            const int mid = (lo + hi + 1) / 2;
            // Strictly less, because a block that starts exactly at the offset may follow a
            // wrapped row that ends there, and that earlier row is the one wanted.
            if (blockOffsets[std::size_t(mid)] < offset)
                lo = mid;
            else
                hi = mid - 1;
        }
        block = lo;
    } else {
        block = validBlocks - 1;
        while (block + 1 < blocks) {
            validateBlocks(block + 1);
            if (blockOffsets[std::size_t(block + 1)] >= offset)
                break;
            ++block;
        }
    }
    const int last = int(rows.size()) - 1;
    int r = block * OffsetBlock;
    int start = blockOffsets[std::size_t(block)];
    while (r < last && start + int(rows[std::size_t(r)].length) < offset) {
        const VEditRow& row = rows[std::size_t(r)];
        start += int(row.length) + (row.endsParagraph ? 1 : 0);
        ++r;
    }
    return r;
}

void VMultiLineEditData::releaseLargeScratch()
{
    constexpr std::size_t KeptPieces = 4096;
    // clear() keeps the capacity, so a buffer that one large text has blown up is swapped for an
    // empty one to give its memory back. A smaller one is kept for reuse.
    if (pieces.capacity() > KeptPieces)
        std::vector<VEditPiece>().swap(pieces);
    else
        pieces.clear();
    joined.trim();
}

// widthCount maps a row width to the number of rows that have it. A width whose count falls to
// zero leaves the map, so its keys are just the widths in use.
void VMultiLineEditData::countWidth(int width, int delta)
{
    const auto counted = widthCount.find(width);
    if (counted != widthCount.end()) {
        counted->second += delta;
        // The map node is taken out whole rather than freed. One spare is kept; an older one is
        // freed by the assignment.
        if (counted->second <= 0)
            spareWidth = widthCount.extract(counted);
        return;
    }
    // There is nothing to take off for a width that is not counted.
    if (delta <= 0)
        return;
    // A row appended is counted at width 0 until it is laid out: the entry that goes then comes back for the
    // next width, rather than being freed and allocated again for every row.
    if (spareWidth.empty()) {
        widthCount.emplace(width, delta);
        return;
    }
    // A node's key may be changed while it is outside the map. The width is known to be absent
    // from the map, so the insertion below succeeds and leaves the spare empty.
    spareWidth.key() = width;
    spareWidth.mapped() = delta;
    widthCount.insert(std::move(spareWidth));
}

void VMultiLineEditData::insertEmptyRows(int at, int count)
{
    if (count <= 0)
        return;
    // Counted at 0 because that is the width of a row not yet laid out; setRowWidth() and
    // eraseRows() later take off whatever width the row itself holds.
    countWidth(0, count);
    rows.insert(rows.begin() + at, std::size_t(count), VEditRow());
    invalidateOffsets(at);
}

void VMultiLineEditData::insertRow(int at, VEditRow&& row)
{
    // The width is read before the row is moved from.
    countWidth(row.width, 1);
    rows.insert(rows.begin() + at, std::move(row));
    invalidateOffsets(at);
}

// Erases the rows from \a from up to but not including \a to, and hands their text back to the
// store first. It may leave no rows at all, or a last row that does not end a paragraph; callers
// have to put that right, as removeLine() does.
void VMultiLineEditData::eraseRows(int from, int to)
{
    if (to <= from)
        return;
    for (int r = from; r < to; ++r) {
        VEditRow& row = rows[std::size_t(r)];
        countWidth(row.width, -1);
        store.release(row);
    }
    rows.erase(rows.begin() + from, rows.begin() + to);
    invalidateOffsets(from);
}

// The width of a row already in the list has to change through here. Written directly, the old
// width would stay counted and the new one would be taken off later without having been added.
void VMultiLineEditData::setRowWidth(int line, int width)
{
    VEditRow& r = rows[std::size_t(line)];
    if (r.width == width)
        return;
    countWidth(r.width, -1);
    r.width = width;
    countWidth(width, 1);
}

// Null for an index outside the rows. The pointer goes stale as soon as rows are inserted or
// erased, since they live in a vector.
VEditRow* VMultiLineEdit::row(int line) const
{
    if (line < 0 || line >= int(d->rows.size()))
        return nullptr;
    return &d->rows[std::size_t(line)];
}

int VMultiLineEdit::rowCount() const { return int(d->rows.size()); }

void VMultiLineEdit::setRowCount()
{
    // With updates off the table learns the count when they come back on: loading line by line with updates
    // off would otherwise bring the scroll bars' range up to date after every line.
    if (!autoUpdate()) {
        // setAutoUpdate() sees the flag and tells the table when updates come back on.
        d->rowCountPending = true;
        return;
    }
    d->rowCountPending = false;
    setNumRows(rowCount());
}

// Brings the editor to its empty state, which is one empty row rather than none: other methods
// read rows.back() and the last row's length without a check. m_placeholder marks that row as one
// for insertLine() to fill instead of adding a row after it. The table is not told here; callers
// follow with setRowCount().
void VMultiLineEdit::resetPlaceholderRow()
{
    d->eraseRows(0, rowCount());
    VEditRow empty;
    empty.width = textWidth(VEditChars::empty());
    d->insertRow(0, std::move(empty));
    m_placeholder = true;
    m_cursorX = m_cursorY = 0;
    m_anchorX = m_anchorY = 0;
    m_dragX = m_dragY = 0;
    m_markOn = false;
    // A new text starts its vertical moves from the cursor, not from a column of the old one.
    m_rememberedX = 0;
}

// ---- Construction ----------------------------------------------------------------------------------

VMultiLineEdit::VMultiLineEdit(VWidget* parent, const char* name)
    : VTableView(parent, name, FlagNoRepaintOnResize | FlagUpdateNoErase)
    , d(std::make_unique<VMultiLineEditData>(this))
{
    setCellHeight(fontMetrics().lineSpacing());
    setNumCols(1);
    setTableFlags(TableAutoVerScrollBar | TableAutoHorScrollBar | TableClipCellPainting | TableSmoothVerScrolling);
    setFrameStyle(VFrame::WinPanel | VFrame::Sunken);
    setBackgroundMode(PaletteBase);
    setWidgetFlags(FlagResizeNoErase);
    setKeyCompression(true);
    setFocusPolicy(WheelFocus);
    setCursor(ibeamCursor);
    verticalScrollBar()->setCursor(arrowCursor);
    horizontalScrollBar()->setCursor(arrowCursor);

    connect(d->blinkTimer, SIGNAL(timeout()), this, SLOT(blinkTimerTimeout()));
    connect(d->scrollTimer, SIGNAL(timeout()), this, SLOT(scrollTimerTimeout()));
    connect(d->dndTimer, SIGNAL(timeout()), this, SLOT(dndTimeout()));

    // The row has to exist before the next two calls, which report the row count and read the
    // width of row 0.
    resetPlaceholderRow();
    setRowCount();
    setWidth(d->rows[0].width);
    setAcceptDrops(true);

    d->menu = std::make_unique<VEditMenu>(this, &VMultiLineEdit::tr, "context menu");
}

VMultiLineEdit::~VMultiLineEdit() = default;

// ---- Text access -----------------------------------------------------------------------------------

VString VMultiLineEdit::textLine(int line) const
{
    if (!row(line))
        return VString();
    return d->chars(line).toString();
}

int VMultiLineEdit::numLines() const { return rowCount(); }

VString VMultiLineEdit::text() const
{
    const int last = rowCount() - 1;
    return textBetween(0, 0, last, d->rowLength(last));
}

// The text from (\a line1, \a col1) to (\a line2, \a col2), a "\n" after each of its rows but the last that
// ends a paragraph, made in one piece: empty (not null) when there is none.
VString VMultiLineEdit::textBetween(int line1, int col1, int line2, int col2) const
{
    const int total = positionToOffset(line2, col2) - positionToOffset(line1, col1);
    VString result("");
    if (total <= 0)
        return result;
    // Where memory runs out the string stays empty, and writableAt would give a place for one character only.
    result.setLength(uint(total));
    if (int(result.length()) != total)
        return VString("");
    VChar* out = result.writableAt(0);
    // Nothing checks out against the end of the string, so this loop has to write exactly the
    // total worked out from the offsets: the same columns, and one break for each paragraph end
    // passed.
    for (int i = line1; i <= line2; ++i) {
        const int from = i == line1 ? std::clamp(col1, 0, d->rowLength(i)) : 0;
        const int to = i == line2 ? std::clamp(col2, 0, d->rowLength(i)) : d->rowLength(i);
        // The lambda is generic so that it accepts whichever character type the row's text is held
        // in.
        d->chars(i).mid(uint(from), uint(std::max(0, to - from))).visit([&out](const auto* chars, uint count) {
            for (uint k = 0; k < count; ++k)
                *out++ = VChar(chars[k]);
        });
        // A wrapped row gets no break: "foo " wrapped before "bar" comes back as "foo bar".
        if (i < line2 && d->rows[std::size_t(i)].endsParagraph)
            *out++ = VChar('\n');
    }
    return result;
}

// Counts the last row's paragraph end too, so it is one more than the length of text(): rows "ab"
// and "cd" give 6, while "ab\ncd" has 5 characters. Code that copies the whole text compares with
// length() - 1 to find out whether memory sufficed.
int VMultiLineEdit::length() const
{
    const int last = rowCount() - 1;
    const VEditRow& r = d->rows[std::size_t(last)];
    return d->rowOffset(last) + int(r.length) + (r.endsParagraph ? 1 : 0);
}

bool VMultiLineEdit::atBeginning() const { return m_cursorX == 0 && m_cursorY == 0; }

bool VMultiLineEdit::atEnd() const { return m_cursorY == rowCount() - 1 && m_cursorX == int(d->rows.back().length); }

int VMultiLineEdit::maxLineWidth() const { return d->maxLineWidth; }

void VMultiLineEdit::cursorPosition(int* line, int* col) const
{
    if (line)
        *line = m_cursorY;
    if (col)
        *col = m_cursorX;
}

// Replaces the text without recording it for undo and paints once at the end. The caller's update
// and undo settings are saved first and put back last.
void VMultiLineEdit::setText(const VString& s)
{
    const bool recording = d->undoEnabled;
    setUndoEnabled(false);
    const bool updates = autoUpdate();
    setAutoUpdate(false);
    clear();
    insertLine(s, -1);
    // Receivers run while updates and undo recording are still off. Unless handlingEvent is set,
    // clear() has already emitted the signal once, for the empty text.
    textChanged();
    setAutoUpdate(updates);
    if (updates)
        repaint(false);
    setUndoEnabled(recording);
}

void VMultiLineEdit::append(const VString& s)
{
    const bool recording = d->undoEnabled;
    setUndoEnabled(false);
    insertLine(s, -1);
    setUndoEnabled(recording);
    textChanged();
}

// For an existing row the text goes in before it with a line break added. A lone placeholder row
// is filled. Any other index, such as -1, appends a paragraph.
void VMultiLineEdit::insertLine(const VString& s, int line)
{
    const int cursorLine = m_cursorY;
    const int cursorCol = m_cursorX;
    if (line >= 0 && line < rowCount()) {
        VString withBreak = s;
        withBreak += VChar('\n');
        // An unchanged length means that memory ran out for the added break.
        if (withBreak.length() == s.length()) {
            // refusals counts the edits given up for want of memory. Callers such as insert() and
            // paste() compare it before and after a step to learn whether that step took place.
            ++d->refusals;
            return;
        }
        insertAt(withBreak, line, 0, false);
    } else if (m_placeholder && rowCount() == 1) {
        insertAt(s, 0, 0, false);
    } else {
        appendParagraph(s);
    }
    // The cursor keeps its line and column numbers, not its place in the text: with a line
    // inserted above it, it stands in different text afterwards.
    m_cursorY = std::min(cursorLine, rowCount() - 1);
    m_cursorX = std::min(cursorCol, d->rowLength(m_cursorY));
}

void VMultiLineEdit::appendParagraph(const VString& s)
{
    VString text = s;
    if (d->maxLength >= 0) {
        // The new row's paragraph end counts too.
        const int room = d->maxLength - length() - 1;
        if (room < 0)
            return;
        if (int(text.length()) > room) {
            text.truncate(uint(room));
            // Shortening the string may itself need memory; if it is still too long, the limit
            // would be broken.
            if (int(text.length()) > room) {
                ++d->refusals;
                return;
            }
        }
    }
    const bool recording = d->undoEnabled;
    // The line break and the text are one insertion, so that undo takes both away.
    VString inserted;
    if (recording) {
        inserted = VString("\n");
        inserted += text;
        if (inserted.length() != text.length() + 1) {
            ++d->refusals;
            return;
        }
    }
    // The end of the present text, just before its last paragraph end, taken before the new row
    // changes length(). For "abcd" it is 4, where "\n" and the new text go in.
    const int offset = recording ? length() - 1 : 0;
    // A paragraph of its own: laid out alone, whatever the wrap mode.
    const int oldContentsWidth = contentsRect().width();
    const bool wasPlaceholder = m_placeholder;
    m_placeholder = false;
    // As for any insertion: with updates off (setText, a loading program) the blinking goes on as it was.
    if (autoUpdate())
        d->blinkTimer->stop();
    m_cursorOn = true;
    const int line = rowCount();
    // The row is added empty and breakLine() fills it, so that a failure is undone by erasing this
    // one row and restoring the placeholder flag.
    d->insertRow(line, VEditRow());
    if (!breakLine(line, 0, VEditChars(text))) {
        d->eraseRows(line, line + 1);
        m_placeholder = wasPlaceholder;
        ++d->refusals;
        if (autoUpdate())
            startBlinking();
        return;
    }
    m_textDirty = true;
    d->edited = true;
    if (recording) {
        // If the editor is destroyed while the command is being recorded, no member may be touched
        // after that.
        const VLifeGuard guard(this);
        addUndoCmd(new VEditInsertCommand(offset, inserted));
        if (!guard)
            return;
    }
    finishInsertion(oldContentsWidth);
}

void VMultiLineEdit::removeLine(int line)
{
    // The removal is not recorded, and offsets recorded earlier would no longer fit the text, so
    // the history goes.
    clearUndoHistory(true);
    if (line < 0 || line >= rowCount())
        return;
    auto shift = [line](int& y) {
        if (y >= line && y > 0)
            --y;
    };
    shift(m_cursorY);
    shift(m_anchorY);
    shift(m_dragY);
    // Both questions are about the row as it was, so they are answered before it is erased.
    const bool wasWidest = d->rows[std::size_t(line)].width >= d->maxLineWidth;
    const bool wasVisible = rowIsVisible(line);
    d->eraseRows(line, line + 1);
    if (d->rows.empty()) {
        resetPlaceholderRow();
    } else if (line == rowCount()) {
        // The removed row may have been the end of a wrapped paragraph. The new last row must end
        // a paragraph, because length() - 1 is taken as the length of the text.
        d->rows.back().endsParagraph = true;
    }
    auto clampPos = [this](int& x, int& y) {
        y = std::clamp(y, 0, rowCount() - 1);
        x = std::clamp(x, 0, d->rowLength(y));
    };
    clampPos(m_cursorX, m_cursorY);
    clampPos(m_anchorX, m_anchorY);
    clampPos(m_dragX, m_dragY);
    // With both ends clamped to the same place, nothing is marked any more.
    if (m_markOn && m_anchorX == m_dragX && m_anchorY == m_dragY)
        m_markOn = false;
    setRowCount();
    if (wasWidest)
        updateCellWidth();
    makeVisible();
    if (wasVisible)
        repaint(false);
    m_textDirty = true;
    d->edited = true;
}

void VMultiLineEdit::clear()
{
    if (d->undoEnabled) {
        // What goes must be kept for undo: where memory does not suffice for that, the text stays.
        const VString all = text();
        if (int(all.length()) != length() - 1) {
            ++d->refusals;
            return;
        }
        if (!all.isEmpty())
            recordDelete(0, all, false);
    }
    d->edited = true;
    resetPlaceholderRow();
    setRowCount();
    setWidth(d->rows[0].width);
    // A new text starts at its top, also when it is loaded with updates off.
    setOffset(0, 0, true);
    if (autoUpdate())
        repaint(false);
    if (!d->handlingEvent)
        textChanged();
}

void VMultiLineEdit::selectAll()
{
    m_anchorX = m_anchorY = 0;
    m_dragY = rowCount() - 1;
    m_dragX = int(d->rows.back().length);
    // In an empty text both ends coincide, and there is no selection. The cursor itself is not
    // moved.
    m_markOn = m_anchorX != m_dragX || m_anchorY != m_dragY;
    if (autoUpdate())
        repaint(false);
}

void VMultiLineEdit::deselect()
{
    if (!m_markOn)
        return;
    m_markOn = false;
    if (autoUpdate())
        repaint(false);
}

bool VMultiLineEdit::getMarkedRegion(int* line1, int* col1, int* line2, int* col2) const
{
    if (!m_markOn || !line1 || !col1 || !line2 || !col2)
        return false;
    const bool anchorFirst = m_anchorY < m_dragY || (m_anchorY == m_dragY && m_anchorX <= m_dragX);
    if (anchorFirst) {
        *line1 = m_anchorY, *col1 = m_anchorX, *line2 = m_dragY, *col2 = m_dragX;
    } else {
        *line1 = m_dragY, *col1 = m_dragX, *line2 = m_anchorY, *col2 = m_anchorX;
    }
    return true;
}

VString VMultiLineEdit::markedText() const
{
    int l1, c1, l2, c2;
    if (!getMarkedRegion(&l1, &c1, &l2, &c2) || !row(l1) || !row(l2))
        return VString();
    return textBetween(l1, c1, l2, c2);
}

void VMultiLineEdit::setSelection(int, int, int, int) {}

// ---- Settings --------------------------------------------------------------------------------------

int VMultiLineEdit::alignment() const { return d->alignment; }

void VMultiLineEdit::setAlignment(int flags)
{
    if (d->alignment == flags)
        return;
    d->alignment = flags;
    d->maxLineWidth = 0;
    updateCellWidth();
    repaint(false);
}

void VMultiLineEdit::setReservedSetting(int value) { d->reservedSetting = value; }

VMultiLineEdit::EchoMode VMultiLineEdit::echoMode() const { return d->echoMode; }

void VMultiLineEdit::setEchoMode(EchoMode mode)
{
    if (d->echoMode == mode)
        return;
    d->echoMode = mode;
    updateCellWidth();
    repaint(false);
}

int VMultiLineEdit::maxLength() const { return d->maxLength; }

// Affects later insertions; a text that is already longer stays as it is.
void VMultiLineEdit::setMaxLength(int length) { d->maxLength = length; }

int VMultiLineEdit::maxLineLength() const { return d->maxLineLength; }

// A negative length means no limit. The limit applies to rows, so a wrapped paragraph has each of
// its rows cut separately: with a limit of 10, a row of 25 characters keeps its first 10. Raising
// the limit leaves the rows alone.
void VMultiLineEdit::setMaxLineLength(int length)
{
    const int old = d->maxLineLength;
    d->maxLineLength = length;
    if (length < 0 || (old >= 0 && length >= old))
        return;
    bool cut = false;
    for (int i = 0; i < rowCount(); ++i) {
        VEditRow& r = d->rows[std::size_t(i)];
        if (int(r.length) > length) {
            d->store.cut(r, uint(length), r.length);
            d->setRowWidth(i, textWidth(d->chars(i)));
            cut = true;
        }
    }
    if (!cut)
        return;
    // Done once after the loop, from row 0, as any row may have been shortened.
    d->invalidateOffsets(0);
    m_cursorX = std::min(m_cursorX, length);
    m_anchorX = std::min(m_anchorX, length);
    m_dragX = std::min(m_dragX, length);
    // The recorded offsets would now point at other text.
    clearUndoHistory(false);
    repaint(false);
    updateCellWidth();
}

int VMultiLineEdit::maxLines() const { return d->maxLines; }

// Fewer than 1 means no limit. Lowering the limit to 3 with 10 rows erases rows 3 to 9, and a
// cursor that was on row 7 goes to the start of row 2.
void VMultiLineEdit::setMaxLines(int lines)
{
    const int old = d->maxLines;
    d->maxLines = lines;
    if (lines < 1 || (old >= 0 && lines >= old) || lines >= rowCount())
        return;
    auto clampPos = [lines](int& x, int& y) {
        if (y >= lines) {
            y = lines - 1;
            x = 0;
        }
    };
    clampPos(m_cursorX, m_cursorY);
    clampPos(m_anchorX, m_anchorY);
    clampPos(m_dragX, m_dragY);
    d->eraseRows(lines, rowCount());
    // The cut may fall inside a wrapped paragraph, and the last row has to end one.
    d->rows.back().endsParagraph = true;
    if (m_markOn && m_anchorX == m_dragX && m_anchorY == m_dragY)
        m_markOn = false;
    clearUndoHistory(false);
    setRowCount();
    updateCellWidth();
    repaint(false);
}

int VMultiLineEdit::hMargin() const { return d->hMargin; }

void VMultiLineEdit::setHMargin(int margin)
{
    if (d->hMargin == margin)
        return;
    d->hMargin = margin;
    for (int i = 0; i < rowCount(); ++i)
        d->setRowWidth(i, textWidth(d->chars(i)));
    updateCellWidth();
    repaint(false);
}

VMultiLineEdit::WordWrap VMultiLineEdit::wordWrap() const { return d->wordWrap; }

void VMultiLineEdit::applyWordWrap()
{
    if (d->wrapPolicy == Anywhere) {
        if (d->wrapMark.isNull())
            d->wrapMark = wrapMarkPixmap();
        d->markWidth = WrapMarkWidth;
        // Text that may break anywhere can be fitted to the widget, so no horizontal scroll bar is
        // wanted. Breaking at white space can leave a long word wider than the view, so the other
        // branch allows the bar again.
        if (d->wordWrap == WidgetWidth)
            clearTableFlags(TableAutoHorScrollBar);
    } else {
        d->markWidth = 0;
        setTableFlags(TableAutoHorScrollBar);
    }
    // Comes last, so that the rows are laid out with the mark width and scroll bar flags just set.
    relayText();
}

// Sets the text again, laid out anew. Where memory does not suffice for a copy of it, the rows stay as they were.
void VMultiLineEdit::relayText()
{
    const VString all = text();
    if (int(all.length()) != length() - 1)
        return;
    // Laying the text out again must not lose what the length limit would refuse to insert.
    const int limit = d->maxLength;
    d->maxLength = -1;
    // This is a full setText(): the cursor returns to the start, the selection goes, the text
    // counts as edited and textChanged() is emitted, though the text is the same.
    setText(all);
    d->maxLength = limit;
}

void VMultiLineEdit::setWordWrap(WordWrap mode)
{
    if (d->wordWrap == mode)
        return;
    d->wordWrap = mode;
    applyWordWrap();
}

int VMultiLineEdit::wrapColumnOrWidth() const { return d->wrapColumnOrWidth; }

void VMultiLineEdit::setWrapColumnOrWidth(int value)
{
    if (d->wrapColumnOrWidth == value)
        return;
    d->wrapColumnOrWidth = value;
    // Without wrapping the value is just stored; setWordWrap() lays the text out when wrapping is
    // switched on.
    if (d->wordWrap != NoWrap)
        relayText();
}

VMultiLineEdit::WrapPolicy VMultiLineEdit::wrapPolicy() const { return d->wrapPolicy; }

void VMultiLineEdit::setWrapPolicy(WrapPolicy policy)
{
    if (d->wrapPolicy == policy)
        return;
    d->wrapPolicy = policy;
    // As above, a policy chosen while wrapping is off is stored and taken up by the next
    // setWordWrap().
    if (d->wordWrap != NoWrap)
        applyWordWrap();
}

void VMultiLineEdit::setAutoUpdate(bool enable)
{
    // Updates coming back on may scroll and paint at once, so the table must know the rows by then, also when
    // an edit has joined or split rows and not yet told it.
    if (enable && (d->rowCountPending || numRows() != rowCount())) {
        d->rowCountPending = false;
        setNumRows(rowCount());
    }
    VTableView::setAutoUpdate(enable);
}

bool VMultiLineEdit::edited() const { return d->edited; }

void VMultiLineEdit::setEdited(bool edited) { d->edited = edited; }

void VMultiLineEdit::setReadOnly(bool readOnly)
{
    if (m_readOnly == readOnly)
        return;
    m_readOnly = readOnly;
    setCursor(readOnly ? arrowCursor : ibeamCursor);
}

void VMultiLineEdit::setOverwriteMode(bool overwrite) { m_overwrite = overwrite; }

void VMultiLineEdit::setFixedVisibleLines(int lines)
{
    // For example, 5 lines at a spacing of 16 with a frame of 2 make 5 * 16 + 2 * 2 = 84.
    setFixedHeight(lines * fontMetrics().lineSpacing() + 2 * frameWidth());
}

void VMultiLineEdit::setFont(const VFont& font)
{
    const bool same = font == this->font();
    VTableView::setFont(font);
    // A new font has already been measured in fontChange.
    if (same)
        measureFont();
}

void VMultiLineEdit::fontChange(const VFont& oldFont)
{
    VTableView::fontChange(oldFont);
    measureFont();
}

void VMultiLineEdit::measureFont()
{
    // Widths kept from the old font must go before the rows are measured again below.
    d->charWidths.clear();
    setCellHeight(fontMetrics().lineSpacing());
    for (int i = 0; i < rowCount(); ++i)
        d->setRowWidth(i, textWidth(d->chars(i)));
    rebreakAll();
    updateCellWidth();
}

void VMultiLineEdit::clipboardChanged() {}

// ---- Sizes -----------------------------------------------------------------------------------------

VSize VMultiLineEdit::sizeHint() const
{
    constPolish();
    const VFontMetrics fm = fontMetrics();
    int lines = d->maxLines;
    if (lines < 0 || lines > MaxHintedLines)
        lines = MaxHintedLines;
    const int w = HintColumns * fm.width('x');
    const int maxH = maximumHeight();
    // A maximum height, where one is set, is the hint itself. Otherwise the last line counts with
    // the font's height, not the line spacing: 6 lines with spacing 16, height 14 and frame 2 give
    // 5 * 16 + 14 + 4 = 98.
    const int h = maxH < VSize::NoLimit ? maxH : (lines - 1) * fm.lineSpacing() + fm.height() + 2 * frameWidth();
    return VSize(w, h);
}

VSize VMultiLineEdit::minimumSizeHint() const
{
    const VFontMetrics fm = fontMetrics();
    auto* self = const_cast<VMultiLineEdit*>(this);
    int w = fm.maxWidth() + frameWidth();
    if (testTableFlags(TableHorScrollBar | TableAutoHorScrollBar))
        w += self->verticalScrollBar()->sizeHint().width();
    int h = fm.lineSpacing() + 3 * frameWidth();
    if (testTableFlags(TableVerScrollBar | TableAutoVerScrollBar))
        h += self->horizontalScrollBar()->sizeHint().height();
    return VSize(w, h);
}

VSizePolicy VMultiLineEdit::sizePolicy() const
{
    if (d->maxLines < 0 || d->maxLines > MaxHintedLines)
        return VSizePolicy(VSizePolicy::Expanding, VSizePolicy::Expanding);
    return VSizePolicy(VSizePolicy::Expanding, VSizePolicy::Fixed);
}

void VMultiLineEdit::resizeEvent(VResizeEvent* event)
{
    VTableView::resizeEvent(event);
    const int contentsWidth = contentsRect().width();
    if (d->wordWrap == WidgetWidth) {
        // A change of height alone does not move any line break, so the rows are left as they are.
        if (width() != d->lastWidth || contentsWidth != d->lastContentsWidth) {
            d->lastWidth = width();
            d->lastContentsWidth = contentsWidth;
            const bool updates = autoUpdate();
            setAutoUpdate(false);
            rebreakAll();
            // Breaking the rows anew can change their number and with it the width left for the
            // text. One more pass fits them to that width; there is no third, so the layout cannot
            // swing back and forth endlessly.
            if (contentsRect().width() != contentsWidth) {
                d->lastContentsWidth = contentsRect().width();
                rebreakAll();
            }
            setAutoUpdate(updates);
            if (updates)
                repaint(false);
        }
    } else if (d->alignment != AlignLeft) {
        d->maxLineWidth = 0;
        updateCellWidth();
    }
    // Kept up to date in every wrap mode, so that the comparison above starts from the last real
    // size once WidgetWidth is chosen.
    d->lastWidth = width();
    d->lastContentsWidth = contentsRect().width();
}

// clang-format off
V_META_OBJECT(VMultiLineEdit,
    V_SLOT(setText, (const VString&)),
    V_SLOT(setReadOnly, (bool)),
    V_SLOT(setOverwriteMode, (bool)),
    V_SLOT(clear, ()),
    V_SLOT(append, (const VString&)),
    V_SLOT(deselect, ()),
    V_SLOT(selectAll, ()),
    V_SLOT(paste, ()),
    V_SLOT(copyText, ()),
    V_SLOT(copy, ()),
    V_SLOT(cut, ()),
    V_SLOT(insert, (const VString&)),
    V_SLOT(undo, ()),
    V_SLOT(redo, ()),
    V_SLOT(clipboardChanged, ()),
    V_SLOT(blinkTimerTimeout, ()),
    V_SLOT(scrollTimerTimeout, ()),
    V_SLOT(dndTimeout, ()),
    V_SIGNAL(textChanged, ()),
    V_SIGNAL(returnPressed, ()),
    V_SIGNAL(undoAvailable, (bool)),
    V_SIGNAL(redoAvailable, (bool)),
    V_PROPERTY(int, numLines, numLines),
    V_PROPERTY(bool, atBeginning, atBeginning),
    V_PROPERTY(bool, atEnd, atEnd),
    V_PROPERTY(int, maxLineWidth, maxLineWidth),
    V_PROPERTY(Alignment, alignment, alignment, setAlignment),
    V_PROPERTY(bool, edited, edited, setEdited),
    V_PROPERTY(EchoMode, echoMode, echoMode, setEchoMode),
    V_PROPERTY(int, maxLength, maxLength, setMaxLength),
    V_PROPERTY(int, maxLineLength, maxLineLength, setMaxLineLength),
    V_PROPERTY(int, maxLines, maxLines, setMaxLines),
    V_PROPERTY(int, hMargin, hMargin, setHMargin),
    V_PROPERTY(WordWrap, wordWrap, wordWrap, setWordWrap),
    V_PROPERTY(int, wrapColumnOrWidth, wrapColumnOrWidth, setWrapColumnOrWidth),
    V_PROPERTY(WrapPolicy, wrapPolicy, wrapPolicy, setWrapPolicy),
    V_PROPERTY(bool, autoUpdate, autoUpdate, setAutoUpdate),
    V_PROPERTY(bool, undoEnabled, isUndoEnabled, setUndoEnabled),
    V_PROPERTY(int, undoDepth, undoDepth, setUndoDepth),
    V_PROPERTY(bool, readOnly, isReadOnly, setReadOnly),
    V_PROPERTY(bool, overWriteMode, isOverwriteMode, setOverwriteMode),
    V_PROPERTY(VString, text, text, setText),
    V_PROPERTY(int, length, length),
    V_ENUM(EchoMode, Normal, NoEcho, Password),
    V_ENUM(WordWrap, NoWrap, WidgetWidth, FixedPixelWidth, FixedColumnWidth),
    V_ENUM(WrapPolicy, AtWhiteSpace, Anywhere))
// clang-format on
