// The multi-line editor's undo and redo history: commands on character offsets, grouped and merged.

#include "vmultilineedit_p.h"

#include <algorithm>
#include <cstdlib>

// ---- Commands --------------------------------------------------------------------------------------

bool VEditCommand::merge(VEditCommand*) { return false; }

bool VEditInsertCommand::merge(VEditCommand* other)
{
    if (other->type() != Insert)
        return false;
    auto* previous = static_cast<VEditInsertCommand*>(other);
    if (offset != previous->offset + int(previous->text.length()))
        return false;
    // Where memory runs out for the longer text, this command stays a step of its own.
    const uint before = previous->text.length();
    previous->text += text;
    return previous->text.length() != before;
}

bool VEditDeleteCommand::merge(VEditCommand* other)
{
    if (other->type() != Delete)
        return false;
    auto* previous = static_cast<VEditDeleteCommand*>(other);
    if (offset + int(text.length()) != previous->offset)
        return false;
    VString joined = text + previous->text;
    if (joined.length() != text.length() + previous->text.length())
        return false;
    previous->text = joined;
    previous->offset = offset;
    return true;
}

// ---- Offsets ---------------------------------------------------------------------------------------

int VMultiLineEdit::positionToOffset(int line, int col) const
{
    line = std::clamp(line, 0, rowCount() - 1);
    return d->rowOffset(line) + std::clamp(col, 0, d->rowLength(line));
}

void VMultiLineEdit::offsetToPosition(int offset, int* line, int* col, bool preferNextRow) const
{
    if (offset <= 0) {
        *line = 0;
        *col = 0;
        return;
    }
    int r = d->rowAtOffset(offset);
    const VEditRow& found = d->rows[std::size_t(r)];
    int c = std::min(offset - d->rowOffset(r), int(found.length));
    if (preferNextRow && c == int(found.length) && !found.endsParagraph && r + 1 < rowCount()) {
        ++r;
        c = 0;
    }
    *line = r;
    *col = c;
}

// ---- Recording -------------------------------------------------------------------------------------

namespace {

// The index one past the oldest whole step, or 0 when the oldest step is a group still being recorded.
std::size_t oldestStepEnd(const VEditCommandList& list)
{
    int sum = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        sum += list[i]->terminator();
        if (sum <= 0)
            return i + 1;
    }
    return 0;
}

} // namespace

void VMultiLineEdit::addUndoCmd(VEditCommand* command)
{
    std::unique_ptr<VEditCommand> owned(command);
    const VLifeGuard guard(this);
    if (owned->type() != VEditCommand::Begin && !recordPendingBegins())
        return;
    bool announce = false;
    if (!d->undoList.empty()) {
        if (owned->merge(d->undoList.back().get()))
            owned.reset();
    } else {
        announce = true;
    }
    if (owned) {
        // The depth counts commands, but only whole steps go: half a group would undo half an edit.
        while (int(d->undoList.size()) >= d->undoDepth) {
            const std::size_t end = oldestStepEnd(d->undoList);
            if (end == 0)
                break;
            d->undoList.erase(d->undoList.begin(), d->undoList.begin() + std::ptrdiff_t(end));
        }
        d->undoList.push_back(std::move(owned));
    }
    if (announce)
        undoAvailable(true);
    if (!guard)
        return;
    if (!d->redoList.empty()) {
        d->redoList.clear();
        redoAvailable(false);
    }
}

void VMultiLineEdit::addRedoCmd(VEditCommand* command)
{
    const bool announce = d->redoList.empty();
    d->redoList.emplace_back(command);
    if (announce)
        redoAvailable(true);
}

void VMultiLineEdit::recordGroup(int terminator)
{
    if (terminator > 0)
        addUndoCmd(new VEditBeginCommand);
    else
        addUndoCmd(new VEditEndCommand);
}

// The Begin command waits for the group's first command: a group whose edits were all refused for want of memory
// leaves the history as it was. A group of no commands otherwise is recorded as one, Begin and End.
VMultiLineEditData::UndoGroup::UndoGroup(VMultiLineEdit* editor, bool opens, Closing closing)
    : m_editor(editor)
    , m_guard(editor)
    , m_open(opens)
    , m_closing(closing)
    , m_refusals(editor->d->refusals)
{
    if (m_open)
        ++m_editor->d->pendingBegins;
}

VMultiLineEditData::UndoGroup::~UndoGroup()
{
    if (!m_open || !m_guard)
        return;
    VMultiLineEditData* d = m_editor->d.get();
    // A Begin still waiting is this group's own: nothing was recorded in it.
    const bool empty = d->pendingBegins > 0;
    if (empty && (d->refusals != m_refusals || !d->undoEnabled)) {
        --d->pendingBegins;
        return;
    }
    if (m_closing == WhileRecording && !d->undoEnabled)
        return;
    m_editor->recordGroup(-1);
}

// Records the Begin commands of the groups whose first command comes next; false when the editor went meanwhile.
bool VMultiLineEdit::recordPendingBegins()
{
    const VLifeGuard guard(this);
    while (d->pendingBegins > 0) {
        --d->pendingBegins;
        addUndoCmd(new VEditBeginCommand);
        if (!guard)
            return false;
    }
    return true;
}

VMultiLineEditData::Positions::Positions(const VMultiLineEdit* editor)
    : cursorX(editor->m_cursorX)
    , cursorY(editor->m_cursorY)
    , anchorX(editor->m_anchorX)
    , anchorY(editor->m_anchorY)
    , dragX(editor->m_dragX)
    , dragY(editor->m_dragY)
    , markOn(editor->m_markOn)
{}

void VMultiLineEditData::Positions::restore(VMultiLineEdit* editor) const
{
    editor->m_cursorX = cursorX;
    editor->m_cursorY = cursorY;
    editor->m_anchorX = anchorX;
    editor->m_anchorY = anchorY;
    editor->m_dragX = dragX;
    editor->m_dragY = dragY;
    editor->m_markOn = markOn;
}

void VMultiLineEdit::recordDelete(int offset, const VString& text, bool direct)
{
    if (!direct) {
        addUndoCmd(new VEditDeleteCommand(offset, text));
        return;
    }
    if (!recordPendingBegins())
        return;
    const bool announce = d->undoList.empty();
    d->undoList.push_back(std::make_unique<VEditDeleteCommand>(offset, text));
    if (announce)
        undoAvailable(true);
}

void VMultiLineEdit::clearUndoHistory(bool alwaysSignal)
{
    const bool hadUndo = !d->undoList.empty();
    const bool hadRedo = !d->redoList.empty();
    d->undoList.clear();
    d->redoList.clear();
    const VLifeGuard guard(this);
    if (alwaysSignal || hadUndo)
        undoAvailable(false);
    if (guard && (alwaysSignal || hadRedo))
        redoAvailable(false);
}

bool VMultiLineEdit::isUndoEnabled() const { return d->undoEnabled; }

void VMultiLineEdit::setUndoEnabled(bool enable)
{
    if (d->undoEnabled == enable)
        return;
    d->undoEnabled = enable;
    if (!enable)
        clearUndoHistory(true);
}

int VMultiLineEdit::undoDepth() const { return d->undoDepth; }

void VMultiLineEdit::setUndoDepth(int depth) { d->undoDepth = depth; }

// ---- Recording wrappers of the insertion core ------------------------------------------------------

void VMultiLineEdit::insertAt(const VString& s, int line, int col, bool mark)
{
    if (!d->undoEnabled) {
        insertAtRaw(s, line, col, mark);
        return;
    }
    // Record where the text really goes and what of it fits.
    line = std::clamp(line, 0, rowCount() - 1);
    col = std::clamp(col, 0, d->rowLength(line));
    VString inserted = s;
    if (d->maxLength >= 0) {
        const int room = d->maxLength - length();
        if (room <= 0)
            return;
        if (int(inserted.length()) > room) {
            inserted.truncate(uint(room));
            if (int(inserted.length()) > room) {
                ++d->refusals;
                return;
            }
        }
    }
    const int offset = positionToOffset(line, col);
    d->undoEnabled = false;
    const bool done = insertAtRaw(inserted, line, col, mark);
    d->undoEnabled = true;
    // Recorded once the text is in, so that an insertion refused for want of memory leaves the history as it was.
    if (done && !inserted.isEmpty())
        addUndoCmd(new VEditInsertCommand(offset, inserted));
}

// ---- Replaying -------------------------------------------------------------------------------------

bool VMultiLineEdit::processCmd(VEditCommand* command, bool undo)
{
    const int type = command->type();
    if (type != VEditCommand::Insert && type != VEditCommand::Delete)
        return true;
    int offset;
    VString text;
    if (type == VEditCommand::Insert) {
        offset = static_cast<VEditInsertCommand*>(command)->offset;
        text = static_cast<VEditInsertCommand*>(command)->text;
    } else {
        offset = static_cast<VEditDeleteCommand*>(command)->offset;
        text = static_cast<VEditDeleteCommand*>(command)->text;
    }
    const int refusals = d->refusals;
    const VMultiLineEditData::Positions positions(this);
    auto refused = [&] {
        if (d->refusals == refusals)
            return false;
        positions.restore(this);
        return true;
    };
    const bool reinsert = (type == VEditCommand::Delete) == undo;
    int line, col;
    offsetToPosition(offset, &line, &col);
    if (reinsert) {
        setCursorPosition(line, col, false);
        insertAt(text, line, col, false);
        if (refused())
            return false;
        offsetToPosition(offset + int(text.length()), &line, &col);
        setCursorPosition(line, col, false);
        return true;
    }
    int endLine, endCol;
    offsetToPosition(offset + int(text.length()), &endLine, &endCol);
    setCursorPosition(endLine, endCol, false);
    m_anchorY = line;
    m_anchorX = col;
    m_dragY = endLine;
    m_dragX = endCol;
    m_markOn = true;
    del();
    return !refused();
}

void VMultiLineEdit::undoRedo(bool undo)
{
    VEditCommandList& from = undo ? d->undoList : d->redoList;
    VEditCommandList& to = undo ? d->redoList : d->undoList;
    if (from.empty() || m_readOnly)
        return;
    const VLifeGuard guard(this);
    m_textDirty = false;
    const bool recording = d->undoEnabled;
    d->undoEnabled = false;
    int sum = 0;
    // The commands of this step replayed so far, the last ones of the other list.
    std::size_t replayed = 0;
    while (!from.empty()) {
        std::unique_ptr<VEditCommand> command = std::move(from.back());
        from.pop_back();
        if (!processCmd(command.get(), undo)) {
            from.push_back(std::move(command));
            takeBackStep(undo, replayed);
            if (!guard)
                return;
            break;
        }
        sum += command->terminator();
        if (undo) {
            if (from.empty())
                undoAvailable(false);
            if (!guard)
                return;
            addRedoCmd(command.release());
        } else {
            if (from.empty())
                redoAvailable(false);
            if (!guard)
                return;
            const bool announce = to.empty();
            to.push_back(std::move(command));
            if (announce)
                undoAvailable(true);
        }
        if (!guard)
            return;
        ++replayed;
        if (sum == 0)
            break;
    }
    d->undoEnabled = recording;
    if (m_textDirty && !d->handlingEvent)
        textChanged();
    if (guard)
        m_textDirty = false;
}

// Memory ran out in the middle of a step of undo or redo: the \a replayed commands of it that went through are
// replayed the other way and go back, so that the step stays whole where it was.
void VMultiLineEdit::takeBackStep(bool undo, std::size_t replayed)
{
    VEditCommandList& from = undo ? d->undoList : d->redoList;
    VEditCommandList& to = undo ? d->redoList : d->undoList;
    if (replayed == 0)
        return;
    for (; replayed > 0 && !to.empty(); --replayed) {
        std::unique_ptr<VEditCommand> command = std::move(to.back());
        to.pop_back();
        if (!processCmd(command.get(), !undo)) {
            to.push_back(std::move(command));
            splitStep(undo, replayed);
            return;
        }
        from.push_back(std::move(command));
    }
    // The list the step came from never emptied; the other one may have filled only with it.
    if (!to.empty())
        return;
    if (undo)
        redoAvailable(false);
    else
        undoAvailable(false);
}

// Memory ran out for taking the step back too: the text holds the last \a replayed commands of the list the step
// went to, and not the rest of the step. The step splits there into two whole groups, each closed where it was cut,
// so that undo and redo go on from the text as it is.
void VMultiLineEdit::splitStep(bool undo, std::size_t replayed)
{
    const VEditCommandList& done = undo ? d->redoList : d->undoList;
    int open = 0;
    for (std::size_t i = done.size() - replayed; i < done.size(); ++i)
        open += done[i]->terminator();
    for (int i = 0; i < std::abs(open); ++i) {
        d->undoList.push_back(std::make_unique<VEditEndCommand>());
        d->redoList.push_back(std::make_unique<VEditBeginCommand>());
    }
}

void VMultiLineEdit::undo() { undoRedo(true); }

void VMultiLineEdit::redo() { undoRedo(false); }
