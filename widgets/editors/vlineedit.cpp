/*
 * A one-line text editor: keys, mouse, drops and the clipboard change a text, a cursor position
 * and two marks that bound the selection. Inserting and deleting go through validateAndSet, which
 * asks the validator, stores the new state and repaints; setText and acceptOrFixUp store the text
 * directly. Changes set pmDirty, and paintEvent then redraws an off-screen pixmap, copies it to
 * the widget and draws the cursor on top. The scroll offset must be current before the pixmap is
 * drawn. Undo keeps whole texts on two lists, saved before an edit.
 */
#include <algorithm>
#include <vector>

#include <vapplication.h>
#include <vclipboard.h>
#include <vcursor.h>
#include <vdragevent.h>
#include <vdragobject.h>
#include <vfontmetrics.h>
#include <vguardedptr.h>
#include <vkeycode.h>
#include <vlineedit.h>
#include <vpainter.h>
#include <vpixmap.h>
#include <vsizepolicy.h>
#include <vstyle.h>
#include <vtimer.h>
#include <vvalidator.h>

#include "vlineedit_p.h"

namespace {

// The blank space between the pixmap and the text, and between the frame and the pixmap.
constexpr int TextIndent = 2;
constexpr int FrameInset = 2;
// Width of the rectangle that a blink repaints, and the room an aligned empty text leaves for the
// cursor.
constexpr int CursorWidth = 5;
// The serifs run from x to x + 4 with both ends drawn, so they fill the five pixels of
// CursorWidth.
constexpr int CursorSerif = 4;
constexpr int DragScrollMs = 40;
// Whole-text states kept by undo beyond the one being restored.
constexpr std::size_t UndoLimit = 10;
constexpr int HintColumns = 17;
constexpr int WindowsHintHeight = 22;
constexpr int WindowsHintFontLimit = 18;
// A framed editor's hint has this much room around the text, for the frame and the text's indent on both sides.
constexpr int FramedHintRoom = 8;

// Control characters have no glyph in one line of text: they are shown and stored as blanks.
VString blanked(const VString& s)
{
    // Each control character is replaced by one blank, so "a\tb\n" becomes "a b " and the length
    // stays the same. Positions computed for the original text therefore still hold in the result.
    VString t = s;
    for (uint i = 0; i < t.length(); ++i) {
        if (t[i].code() < ' ')
            t[i] = VChar(' ');
    }
    return t;
}

} // namespace

VLineEdit::VLineEdit(VWidget* parent, const char* name)
    : VWidget(parent, name, FlagUpdateNoErase)
    , d(std::make_unique<VLineEditData>())
{
    // The timers get this widget as their parent, which deletes them with it, so the destructor
    // has nothing to do for them.
    d->blinkTimer = new VTimer(this, "VLineEdit blink timer");
    d->dragTimer = new VTimer(this, "VLineEdit drag timer");
    d->dndTimer = new VTimer(this, "DnD Timer");
    connect(d->blinkTimer, SIGNAL(timeout()), this, SLOT(blinkSlot()));
    connect(d->dragTimer, SIGNAL(timeout()), this, SLOT(dragScrollSlot()));
    connect(d->dndTimer, SIGNAL(timeout()), this, SLOT(doDrag()));
    setFocusPolicy(StrongFocus);
    setCursor(ibeamCursor);
    setBackgroundMode(PaletteBase);
    setKeyCompression(true);
    setAcceptDrops(true);

    d->menu = std::make_unique<VEditMenu>(this, &VLineEdit::tr);
}

// Defined here, where VLineEditData is a complete type, because the smart pointer needs that to
// delete it.
VLineEdit::~VLineEdit() = default;

// ---- Accessors ---------------------------------------------------------------------------------------------------

VString VLineEdit::displayText() const
{
    // A password shows one star for each character, so a position in m_text is also a position in
    // the displayed text. NoEcho shows nothing, so there the marks and the cursor can lie beyond
    // the displayed text and painting has to clamp them.
    switch (d->mode) {
    case NoEcho:
        return VString("");
    case Password: {
        VString stars;
        stars.fill(VChar('*'), int(m_text.length()));
        return stars;
    }
    default:
        return m_text;
    }
}

VString VLineEdit::markedText() const { return m_text.mid(uint(minMark()), uint(maxMark() - minMark())); }

bool VLineEdit::frame() const { return d->frame; }

VLineEdit::EchoMode VLineEdit::echoMode() const { return d->mode; }

const VValidator* VLineEdit::validator() const { return d->validator; }

bool VLineEdit::motif() const { return style().guiStyle() == MotifStyle; }

// Distance from the widget's edge to the pixmap, on each side. It turns pixmap coordinates into
// widget coordinates.
int VLineEdit::textMargin() const { return d->frame ? FrameInset : 0; }

// Distance from the widget's edge to where unscrolled text begins: 4 pixels with a frame, 2
// without. Mouse positions are measured from here, and a drag past it starts scrolling.
int VLineEdit::dragMargin() const { return d->frame ? FrameInset + TextIndent : TextIndent; }

// ---- Setters -----------------------------------------------------------------------------------------------------

void VLineEdit::setText(const VString& text)
{
    // Kept for the comparison at the end, so that textChanged is sent only for a real change,
    // measured after the validator has had its chance to edit the text.
    const VString old = m_text;
    m_text = text.isNull() ? VString("") : text.left(uint(m_maxLength));
    // The old cursor and marks may lie beyond the new text. They go to 0 first, since end() works
    // out its steps from the cursor position.
    m_cursorPos = 0;
    m_offset = 0;
    m_markAnchor = 0;
    m_markDrag = 0;
    end(false);
    if (d->validator) {
        // Only asked, as every text is; a validator that edits the text in place is taken at its word.
        d->validator->validate(m_text, m_cursorPos);
        // The validator was given m_text and m_cursorPos themselves, so both may have changed and
        // the cursor has to be brought back into the text.
        m_cursorPos = std::clamp(m_cursorPos, 0, int(m_text.length()));
        m_markAnchor = m_markDrag = m_cursorPos;
    }
    d->pmDirty = true;
    update();
    // A text set from outside starts a new history. restoreState switches d->undo off around its
    // call to setText, because the lists it is working on would otherwise be emptied here.
    if (d->undo) {
        d->undoList.clear();
        d->redoList.clear();
        d->newStep = true;
    }
    if (m_text != old)
        textChanged(m_text);
}

void VLineEdit::clear() { setText(VString("")); }

void VLineEdit::setMaxLength(int length)
{
    // Cursor and marks return to the start whether or not the text is shortened, so none of them
    // can point past the cut.
    m_markAnchor = 0;
    m_markDrag = 0;
    m_maxLength = std::max(length, 0);
    bool dirty = false;
    if (int(m_text.length()) > m_maxLength) {
        m_text.truncate(uint(m_maxLength));
        d->pmDirty = true;
        dirty = true;
    }
    m_cursorPos = 0;
    if (dirty)
        update();
}

void VLineEdit::setFrame(bool on)
{
    if (d->frame == on)
        return;
    d->frame = on;
    // The pixmap covers the area inside the frame, so its size depends on the frame: at a widget
    // width of 100 it is 96 wide with a frame and 100 without. The old one cannot be reused.
    d->pm.reset();
    d->pmDirty = true;
    updateOffset();
    update();
}

void VLineEdit::setEchoMode(EchoMode mode)
{
    if (d->mode == mode)
        return;
    d->mode = mode;
    d->pmDirty = true;
    updateOffset();
    update();
}

void VLineEdit::setAlignment(int alignment)
{
    // Takes exactly one of the three values; a combination with a vertical flag is ignored.
    if (alignment != AlignLeft && alignment != AlignRight && alignment != AlignCenter)
        return;
    if (m_alignment == alignment)
        return;
    m_alignment = alignment;
    updateOffset();
    update();
}

// The text already present is not checked here; the new validator is first asked at the next edit,
// setText or Return.
void VLineEdit::setValidator(const VValidator* validator) { d->validator = const_cast<VValidator*>(validator); }

void VLineEdit::clearValidator() { setValidator(nullptr); }

void VLineEdit::setSelection(int start, int length)
{
    // Positions outside the text would let a later insertion pad it with blanks.
    const int len = int(m_text.length());
    // Both ends are clamped separately: in a text of 10 characters, start 8 and length 5 select 8
    // to 10. A negative length puts the drag end before the anchor.
    const int anchor = std::clamp(start, 0, len);
    const int drag = std::clamp(start + length, 0, len);
    // The area covers the old selection as well as the new one, so that the old highlight is
    // erased. With marks at 2 and 5 and a new selection from 7 to 9, characters 2 to 9 are
    // repainted.
    const int from = std::min({minMark(), anchor, drag});
    const int to = std::max({maxMark(), anchor, drag});
    m_markAnchor = anchor;
    m_markDrag = drag;
    repaintArea(from, to);
}

void VLineEdit::setCursorPosition(int pos)
{
    if (pos == m_cursorPos)
        return;
    const int old = m_cursorPos;
    // Moves the cursor alone and leaves the marks where they are; callers that want the selection
    // gone follow with setSelection or deselect.
    m_cursorPos = std::clamp(pos, 0, int(m_text.length()));
    restartBlink();
    repaintArea(old, m_cursorPos);
}

void VLineEdit::selectAll()
{
    // The marks must be set before end(true) moves the cursor. With no selection present,
    // startMarkAtCursor would anchor at the old cursor position, and only the text behind it would
    // be selected.
    setSelection(0, int(m_text.length()));
    end(true);
}

// Collapses both marks onto the cursor, which repaints the area that was highlighted.
void VLineEdit::deselect() { setSelection(m_cursorPos, 0); }

void VLineEdit::setEnabled(bool enable)
{
    // The pixmap's background depends on the enabled state. It is marked before the base class
    // call, so that a repaint from there already draws it anew.
    d->pmDirty = true;
    VWidget::setEnabled(enable);
}

void VLineEdit::setPalette(const VPalette& palette)
{
    d->pmDirty = true;
    VWidget::setPalette(palette);
}

void VLineEdit::setFont(const VFont& font)
{
    d->pmDirty = true;
    // Character widths change with the font, so the scroll offset is stale too and is computed
    // again at the next paint or repaintArea.
    d->offsetDirty = true;
    VWidget::setFont(font);
}

// ---- Editing -----------------------------------------------------------------------------------------------------

void VLineEdit::saveUndoState()
{
    // A state with the same text as the last one would give an undo that changes nothing, so it is
    // not added. Once a state is added, the redo list no longer follows from the text and is
    // dropped.
    if (!d->undoList.empty() && d->undoList.back().text == m_text)
        return;
    d->undoList.push_back({m_text, m_cursorPos});
    d->redoList.clear();
    d->newStep = false;
}

void VLineEdit::insert(const VString& text)
{
    const VString t = blanked(text);
    if (t.isEmpty())
        return;
    // Typing saves a state only at the start of a step. saveUndoState clears newStep, so the
    // characters that follow join that step until an editing key sets the flag again. Replacing a
    // selection saves in any case.
    if (d->undo && (d->newStep || hasMarkedText()))
        saveUndoState();
    VString candidate = m_text;
    int point = m_cursorPos;
    if (hasMarkedText()) {
        candidate.remove(uint(minMark()), uint(maxMark() - minMark()));
        point = minMark();
    }
    candidate.insert(uint(point), t);
    // validateAndSet cuts the text at the maximum length, so the cursor may not go beyond it. With
    // a limit of 5, inserting "xyz" at the end of "abcd" gives the text "abcdx" and cursor 5, not
    // 7.
    const int cursor = std::min(point + int(t.length()), m_maxLength);
    restartBlink();
    validateAndSet(candidate, cursor, cursor, cursor);
}

void VLineEdit::del()
{
    // Tells the next deleting key that it continues a run; keyPressEvent clears the flag for other
    // editing keys.
    d->deleting = true;
    if (d->undo && hasMarkedText())
        saveUndoState();
    VString candidate = m_text;
    // Cursor and marks stay where the text went: at the selection's start, or at the cursor.
    int point = m_cursorPos;
    if (hasMarkedText()) {
        point = minMark();
        candidate.remove(uint(point), uint(maxMark() - point));
    } else if (m_cursorPos < int(m_text.length())) {
        candidate.remove(uint(m_cursorPos), 1);
    }
    validateAndSet(candidate, point, point, point);
}

void VLineEdit::backspace()
{
    if (hasMarkedText()) {
        del();
        return;
    }
    if (m_cursorPos == 0)
        return;
    // The state is saved before the cursor moves, so undo also brings back the old cursor
    // position. After typing "abc", the first Backspace saves "abc" and the second finds deleting
    // set and saves nothing: one undo restores "abc".
    if (d->undo && d->newStep && !d->deleting)
        saveUndoState();
    // Deletes the character before the cursor by stepping over it and then deleting forward.
    cursorLeft(false);
    del();
}

void VLineEdit::copy() const
{
    const VString t = markedText();
    // In the other echo modes the text is hidden on screen, and copying it would reveal it through
    // the clipboard.
    if (t.isEmpty() || d->mode != Normal)
        return;
    // Our own copy is no change worth hearing of.
    VClipboard* clipboard = VApplication::clipboard();
    VLineEdit* self = const_cast<VLineEdit*>(this);
    VObject::disconnect(clipboard, SIGNAL(dataChanged()), self, SLOT(clipboardChanged()));
    clipboard->setText(t);
    VObject::connect(clipboard, SIGNAL(dataChanged()), self, SLOT(clipboardChanged()));
}

void VLineEdit::paste() { insert(VApplication::clipboard()->text()); }

void VLineEdit::cut()
{
    if (markedText().isEmpty())
        return;
    copy();
    del();
}

void VLineEdit::clipboardChanged() {}

void VLineEdit::undo() { restoreState(true); }

void VLineEdit::redo() { restoreState(false); }

void VLineEdit::restoreState(bool undoing)
{
    std::vector<VLineEditUndoState>& from = undoing ? d->undoList : d->redoList;
    std::vector<VLineEditUndoState>& to = undoing ? d->redoList : d->undoList;
    if (from.empty())
        return;
    // While this is off, setText keeps the history, and edits made by slots connected to
    // textChanged are not recorded in it.
    d->undo = false;
    to.push_back({m_text, m_cursorPos});
    // A copy, not a reference, as the list entry is removed further down.
    const VLineEditUndoState state = from.back();
    setText(state.text);
    setCursorPosition(state.cursor);
    from.pop_back();
    // Only undo trims its history, and only here.
    if (undoing && from.size() > UndoLimit)
        from.erase(from.begin());
    d->undo = true;
    // Text typed after an undo or redo must begin a step of its own.
    d->newStep = true;
}

bool VLineEdit::validateAndSet(const VString& text, int cursorPos, int markAnchor, int markDrag)
{
    VString t = blanked(text);
    if (int(t.length()) > m_maxLength)
        t.truncate(uint(m_maxLength));
    if (t.isNull())
        t = VString("");
    int cursor = cursorPos;
    // Refuses an invalid text only while the current one is not invalid itself. If the current
    // text is already invalid, the edit goes through, since otherwise the user could never work a
    // way out of it.
    if (d->validator && d->validator->validate(t, cursor) == VValidator::Invalid) {
        VString current = m_text;
        int currentPos = m_cursorPos;
        if (d->validator->validate(current, currentPos) != VValidator::Invalid)
            return false;
    }
    const int len = int(t.length());
    // Clamping has to follow both the cut to the maximum length and the validator, which may have
    // rewritten the text and moved the cursor.
    cursor = std::clamp(cursor, 0, len);
    markAnchor = std::clamp(markAnchor, 0, len);
    markDrag = std::clamp(markDrag, 0, len);

    const VFontMetrics fm = fontMetrics();
    const int oldWidth = fm.width(displayText());
    const int oldCursor = m_cursorPos;
    const int oldMin = minMark();
    const int oldMax = maxMark();
    // Text before the first differing character need not be repainted. Inserting "x" at 2 in
    // "abcd" gives "abxcd": differs is 2 and the cursor 3, and as the cursor is before the end,
    // the area runs from 2 to the new length 5.
    int differs = 0;
    const int common = std::min(len, int(m_text.length()));
    while (differs < common && t[uint(differs)] == m_text[uint(differs)])
        ++differs;
    const bool changed = t != m_text;

    // The new state is stored before repaintArea, which measures the current text, and before
    // textChanged, whose slots may read it or change it again.
    m_text = t;
    m_cursorPos = cursor;
    m_markAnchor = markAnchor;
    m_markDrag = markDrag;

    const int from = std::min({differs, oldCursor, cursor, oldMin, minMark()});
    int to = std::max({oldCursor, cursor, oldMax, maxMark()});
    // Text behind the cursor has shifted, or a shorter text leaves old pixels behind. Extending to
    // the text's end makes repaintArea go on to the widget's right edge and clear them.
    if (cursor < len || fm.width(displayText()) < oldWidth)
        to = std::max(to, len);
    repaintArea(from, to);
    if (changed) {
        m_edited = true;
        textChanged(m_text);
    }
    return true;
}

// ---- Movement ----------------------------------------------------------------------------------------------------

void VLineEdit::moveCursor(bool mark, int pos)
{
    // Even a move that goes nowhere, such as End at the end of the text, drops the selection
    // unless it is being extended.
    if (pos == m_cursorPos) {
        if (!mark)
            deselect();
        return;
    }
    if (mark) {
        startMarkAtCursor();
        newMark(pos, true);
        restartBlink();
    } else {
        setCursorPosition(pos);
        setSelection(pos, 0);
    }
}

void VLineEdit::cursorRight(bool mark, int steps)
{
    // Steps may be negative, as cursorLeft passes them on, and the clamp stops at either end of
    // the text.
    moveCursor(mark, std::clamp(m_cursorPos + steps, 0, int(m_text.length())));
}

void VLineEdit::cursorLeft(bool mark, int steps) { cursorRight(mark, -steps); }

void VLineEdit::home(bool mark) { cursorLeft(mark, m_cursorPos); }

void VLineEdit::end(bool mark) { cursorRight(mark, int(m_text.length()) - m_cursorPos); }

void VLineEdit::cursorWordForward(bool mark)
{
    const int len = int(m_text.length());
    // Skips the rest of the word and then the blanks behind it: in "ab  cd" the cursor goes from 0
    // to 4, the start of the next word.
    int i = m_cursorPos;
    while (i < len && !m_text[uint(i)].isSpace())
        ++i;
    while (i < len && m_text[uint(i)].isSpace())
        ++i;
    cursorRight(mark, i - m_cursorPos);
}

void VLineEdit::cursorWordBackward(bool mark)
{
    // The reverse order of cursorWordForward: blanks first, then the word. In "ab  cd" the cursor
    // goes from 4 over the blanks to 2 and on to 0.
    int i = m_cursorPos;
    while (i > 0 && m_text[uint(i - 1)].isSpace())
        --i;
    while (i > 0 && !m_text[uint(i - 1)].isSpace())
        --i;
    cursorLeft(mark, m_cursorPos - i);
}

// A selection that Shift starts runs from the cursor. Undo and setCursorPosition move the cursor alone, and the
// marks they leave behind would otherwise select text the user never went over.
void VLineEdit::startMarkAtCursor()
{
    if (!hasMarkedText())
        m_markAnchor = m_markDrag = m_cursorPos;
}

void VLineEdit::newMark(int pos, bool copy)
{
    // setCursorPosition returns early when the cursor is already at pos, although the mark may
    // have moved; the highlight in the pixmap is then out of date all the same.
    if (pos != m_markDrag || pos != m_cursorPos)
        d->pmDirty = true;
    m_markDrag = pos;
    setCursorPosition(pos);
    // In Motif style, selecting is also copying. The parameter hides the method's name, hence the
    // call through this.
    if (copy && motif())
        this->copy();
}

int VLineEdit::xPosToCursorPos(int x) const
{
    const VString s = displayText();
    const VFontMetrics fm = fontMetrics();
    const int target = x - dragMargin();
    int left = m_offset;
    uint i = 0;
    for (; i < s.length(); ++i) {
        const int right = left + fm.width(s[i]);
        // Stops at the character boundary nearest to x. With characters 10 wide, no scrolling and
        // a frame, x = 17 gives target 13: boundary 10 is nearer than 20, so the result is 1. A
        // tie goes to the right, and an x past the text gives its length.
        if (std::abs(target - left) < std::abs(target - right))
            break;
        left = right;
    }
    return int(i);
}

// ---- Keys --------------------------------------------------------------------------------------------------------

void VLineEdit::keyPressEvent(VKeyEvent* event)
{
    const int key = event->key();
    if (key == Key_Return || key == Key_Enter) {
        const bool acceptable = acceptOrFixUp();
        // The dialog around the editor still sees the key.
        event->ignore();
        if (acceptable)
            returnPressed();
        return;
    }
    const uint code = uint(event->ascii()) & 0xff;
    // Control characters, codes 1 to 31, go on to the editing keys, while text whose code is 0 is
    // inserted like any other. Delete and Backspace are excluded by key, as they may carry text as
    // well.
    if (!event->text().isEmpty() && (code == 0 || code >= ' ') && key != Key_Delete && key != Key_Backspace) {
        insert(event->text());
        return;
    }

    const bool mark = event->state() & ShiftButton;
    // The flags are reset before the key is handled, because backspace reads newStep. The old
    // deleting value is passed on, and only the deleting keys put it back.
    const bool newStep = d->newStep;
    const bool deleting = d->deleting;
    d->newStep = true;
    d->deleting = false;
    const bool handled =
        (event->state() & ControlButton) ? controlKey(key, mark, deleting) : editingKey(key, mark, deleting);
    if (handled)
        return;
    // A key the editor does not take leaves the undo step as it was and goes on to the parent.
    d->newStep = newStep;
    event->ignore();
}

// Whether the text is acceptable to the validator, once the validator has had the chance to fix up a text that
// was not.
bool VLineEdit::acceptOrFixUp()
{
    if (!d->validator)
        return true;
    // The validator works on copies, so merely asking it changes neither the text nor the cursor.
    VString t = m_text;
    int pos = m_cursorPos;
    if (d->validator->validate(t, pos) == VValidator::Acceptable)
        return true;
    VString fixed = m_text;
    d->validator->fixup(fixed);
    if (fixed != m_text) {
        // The repaired text may be longer than the limit or shorter than the old text, so it is
        // cut first and then the cursor and marks are drawn back to its end.
        m_text = fixed.left(uint(m_maxLength));
        const int len = int(m_text.length());
        m_cursorPos = std::min(m_cursorPos, len);
        m_markAnchor = std::min(m_markAnchor, len);
        m_markDrag = std::min(m_markDrag, len);
        d->pmDirty = true;
        repaint(false);
    }
    t = m_text;
    pos = m_cursorPos;
    return d->validator->validate(t, pos) == VValidator::Acceptable;
}

// The editing keys with Control held. \a mark extends the mark; \a deleting says whether the key before was a
// deletion too, so that a run of them makes one undo step. False for a key the editor does not take.
bool VLineEdit::controlKey(int key, bool mark, bool deleting)
{
    // The letters move and delete as in Emacs, so Control+A goes to the start of the line and does
    // not select everything.
    switch (key) {
    case Key_A:
        home(mark);
        break;
    case Key_B:
        cursorLeft(mark);
        break;
    case Key_C:
    case Key_Insert:
        copy();
        break;
    case Key_D:
        d->deleting = deleting;
        del();
        break;
    case Key_E:
        end(mark);
        break;
    case Key_F:
        cursorRight(mark);
        break;
    case Key_H:
        d->deleting = deleting;
        backspace();
        break;
    case Key_K:
        if (m_cursorPos < int(m_text.length()))
            validateAndSet(m_text.left(uint(m_cursorPos)), m_cursorPos, m_cursorPos, m_cursorPos);
        break;
    case Key_V:
        paste();
        break;
    case Key_X:
        if (hasMarkedText() && d->mode == Normal) {
            copy();
            del();
        }
        break;
    case Key_Y:
        redo();
        break;
    case Key_Z:
        undo();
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

// The editing keys without Control, as controlKey.
bool VLineEdit::editingKey(int key, bool mark, bool deleting)
{
    switch (key) {
    case Key_Backspace:
        d->deleting = deleting;
        backspace();
        break;
    case Key_Insert:
        // Shift+Insert pastes; Insert alone is left to the parent.
        if (!mark)
            return false;
        paste();
        break;
    case Key_Delete:
        if (mark) {
            cut();
        } else {
            d->deleting = deleting;
            del();
        }
        break;
    case Key_Home:
        home(mark);
        break;
    case Key_End:
        end(mark);
        break;
    case Key_Left:
        cursorLeft(mark);
        break;
    case Key_Right:
        cursorRight(mark);
        break;
    default:
        return false;
    }
    return true;
}

// ---- Mouse -------------------------------------------------------------------------------------------------------

void VLineEdit::mousePressEvent(VMouseEvent* event)
{
    d->pressPos = event->pos();
    d->dragPrimed = false;
    if (event->button() == RightButton) {
        showContextMenu(event);
        return;
    }
    d->ignoreNextRelease = false;
    const int m = xPosToCursorPos(event->x());
    const bool shift = event->state() & ShiftButton;
    // Only a position strictly inside the selection counts: with marks at 2 and 6, that is 3 to 5.
    // A press at either edge places the cursor at once.
    if (hasMarkedText() && d->mode == Normal && !shift && event->button() == LeftButton && m > minMark() &&
        m < maxMark()) {
        // A press inside the selection may start dragging it; a click without moving places the cursor.
        d->dndTimer->start(VApplication::startDragTime(), true);
        d->dragPrimed = true;
        return;
    }
    m_dragScrolling = false;
    // Taken before the marks change, so that the old highlight is part of the area repainted
    // below.
    const int from = std::min(minMark(), m_cursorPos);
    const int to = std::max(m_cursorPos, maxMark());
    if (shift) {
        startMarkAtCursor();
    } else {
        m_markAnchor = m;
        m_markDrag = m;
    }
    newMark(m, false);
    repaintArea(from, to);
    d->mousePressed = true;
}

void VLineEdit::mouseMoveEvent(VMouseEvent* event)
{
    // The timer would start a drag after a long enough press without movement. The first move ends
    // that wait, and from then on the distance from the press decides.
    if (d->dndTimer->isActive()) {
        d->dndTimer->stop();
        return;
    }
    if (d->dragPrimed) {
        const VPoint moved = event->pos() - d->pressPos;
        if (moved.manhattanLength() > VApplication::startDragDistance())
            doDrag();
        return;
    }
    if (!(event->state() & LeftButton))
        return;
    const int margin = dragMargin();
    if (event->x() < margin || event->x() > width() - margin) {
        // Scrolling starts once and the timer then carries it on. Its direction stays as it was at
        // the start until the mouse comes back inside and clears the flag.
        if (!m_dragScrolling) {
            m_dragScrolling = true;
            m_scrollingLeft = event->x() < margin;
            newMark(xPosToCursorPos(m_scrollingLeft ? 0 : width()), false);
            d->dragTimer->start(DragScrollMs);
        }
        return;
    }
    m_dragScrolling = false;
    const int old = m_markDrag;
    const int m = xPosToCursorPos(event->x());
    newMark(m, false);
    repaintArea(old, m);
}

void VLineEdit::mouseReleaseEvent(VMouseEvent* event)
{
    m_dragScrolling = false;
    d->dragPrimed = false;
    // The button came up before any movement or drag, so the press inside the selection was a
    // plain click: the cursor goes there and the selection is dropped.
    if (d->dndTimer->isActive()) {
        d->dndTimer->stop();
        const int m = xPosToCursorPos(event->x());
        setCursorPosition(m);
        setSelection(m, 0);
        return;
    }
    if (d->ignoreNextRelease) {
        d->ignoreNextRelease = false;
        return;
    }
    if (!d->mousePressed)
        return;
    d->mousePressed = false;
    if (motif())
        copy();
    // The press has already moved the cursor to the mouse, so the paste lands there.
    if (event->button() == MidButton && motif()) {
        paste();
        return;
    }
    if (event->button() != LeftButton)
        return;
    const int margin = dragMargin();
    if (!VRect(margin, margin, width() - 2 * margin, height() - 2 * margin).contains(event->pos()))
        return;
    const int old = m_markDrag;
    const int m = xPosToCursorPos(event->x());
    newMark(m, false);
    repaintArea(old, m);
}

void VLineEdit::mouseDoubleClickEvent(VMouseEvent*)
{
    // The release that follows would otherwise move the drag mark to the mouse and cut the word's
    // selection short.
    d->ignoreNextRelease = true;
    m_dragScrolling = false;
    const int len = int(m_text.length());
    auto inWord = [&](int i) { return m_text[uint(i)].isPrint() && !m_text[uint(i)].isSpace(); };
    int start = m_cursorPos;
    while (start > 0 && inWord(start - 1))
        --start;
    int stop = m_cursorPos;
    while (stop < len && inWord(stop))
        ++stop;
    // Outside Motif style the blanks behind the word are selected too: in "one two three" with the
    // cursor at 5, the selection is 4 to 8 instead of 4 to 7.
    if (!motif()) {
        while (stop < len && m_text[uint(stop)].isSpace())
            ++stop;
    }
    const int from = std::min(minMark(), start);
    const int to = std::max(maxMark(), stop);
    m_markAnchor = start;
    m_markDrag = stop;
    d->pmDirty = true;
    setCursorPosition(stop);
    repaintArea(from, to);
    if (motif())
        copy();
}

void VLineEdit::dragScrollSlot()
{
    // Releasing the button or moving back inside only clears the flag; the timer stops itself at
    // its next tick.
    if (!hasFocus() || !m_dragScrolling) {
        d->dragTimer->stop();
        return;
    }
    if (m_scrollingLeft)
        cursorLeft(true);
    else
        cursorRight(true);
}

// ---- Drag and drop -----------------------------------------------------------------------------------------------

void VLineEdit::doDrag()
{
    // Both the timer and a mouse move lead here; with the flag cleared, further moves do not start
    // a second drag.
    d->dragPrimed = false;
    // The text stays here whatever the target does with it.
    auto* drag = new VTextDrag(markedText(), this);
    drag->drag();
}

void VLineEdit::dragEnterEvent(VDragEnterEvent* event)
{
    if (VTextDrag::canDecode(event))
        event->accept(rect());
    else
        event->ignore(rect());
}

void VLineEdit::dropEvent(VDropEvent* event)
{
    VString text;
    if (!VTextDrag::decode(event, text)) {
        event->ignore();
        return;
    }
    // insert replaces a selection. For text dragged from this editor the selection goes first, so
    // that the drop adds a copy at the mouse; text from elsewhere replaces what is selected.
    if (event->source() == this && hasMarkedText())
        deselect();
    if (!hasMarkedText())
        setCursorPosition(xPosToCursorPos(event->pos().x()));
    insert(text);
    event->accept();
}

// ---- Focus and blinking ------------------------------------------------------------------------------------------

void VLineEdit::focusInEvent(VFocusEvent*)
{
    d->pmDirty = true;
    // blinkSlot toggles this flag, so starting from off makes the cursor appear at once.
    m_cursorOn = false;
    restartBlink();
    if (VFocusEvent::reason() == VFocusEvent::Tab)
        selectAll();
    repaint(false);
}

void VLineEdit::focusOutEvent(VFocusEvent*)
{
    const int reason = VFocusEvent::reason();
    // The selection survives when the window merely loses activation or a popup opens; the context
    // menu's commands work on it.
    if (reason != VFocusEvent::ActiveWindow && reason != VFocusEvent::Popup)
        deselect();
    d->dragTimer->stop();
    // Without focus, blinkSlot turns a visible cursor off and stops the timer.
    if (m_cursorOn)
        blinkSlot();
    d->pmDirty = true;
    repaint(false);
}

void VLineEdit::blinkSlot()
{
    // A desktop that does not blink the caret gives no half period: the cursor then stays on while focused.
    const int halfPeriod = VApplication::cursorFlashTime() / 2;
    const bool blinking = halfPeriod > 0;
    if (hasFocus() || m_cursorOn) {
        m_cursorOn = (blinking || !hasFocus()) ? !m_cursorOn : true;
        // With a current pixmap, only the cursor has changed and its small rectangle is enough.
        // Otherwise other parts may be out of date too, and everything is repainted.
        if (d->cursorRect.isValid() && d->pm && !d->pmDirty)
            repaint(d->cursorRect, false);
        else
            repaint(false);
    }
    if (hasFocus() && blinking)
        d->blinkTimer->start(halfPeriod, true);
    else
        d->blinkTimer->stop();
}

void VLineEdit::restartBlink()
{
    if (!hasFocus())
        return;
    const int halfPeriod = VApplication::cursorFlashTime() / 2;
    if (halfPeriod > 0)
        d->blinkTimer->start(m_cursorOn ? halfPeriod : 0, true);
    blinkSlot();
}

// ---- Layout and painting -----------------------------------------------------------------------------------------

void VLineEdit::makePixmap()
{
    if (d->pm)
        return;
    const int inset = 2 * textMargin();
    // Covers the area inside the frame, 96 by 18 for a framed widget of 100 by 22. A widget
    // smaller than its frame gives size 0, not a negative one. The new pixmap has no contents yet,
    // so it counts as dirty.
    d->pm = std::make_unique<VPixmap>(std::max(width() - inset, 0), std::max(height() - inset, 0));
    d->pmDirty = true;
}

void VLineEdit::updateOffset()
{
    // The work is put off until the widget is shown; paintEvent and repaintArea look at this flag.
    if (!isVisible()) {
        d->offsetDirty = true;
        return;
    }
    d->offsetDirty = false;
    makePixmap();
    const int w = d->pm->width();
    const VString s = displayText();
    const VFontMetrics fm = fontMetrics();
    const int tw = fm.width(s);
    const int old = m_offset;
    if (tw + 2 * TextIndent > w) {
        // Example with characters 10 wide, a pixmap 60 wide and the cursor at 10 in a long text:
        // the first 12 characters need 120, so an offset of 0 becomes -60 and the cursor stands at
        // 40. Coming from -100, the first 8 characters need 80, so the offset becomes -80.
        if (m_cursorPos > 2) {
            // Keep two characters on either side of the cursor in sight.
            VString t = s + VString("  ");
            t.truncate(uint(m_cursorPos + 2));
            const int before = fm.width(t, m_cursorPos - 2);
            if (before + m_offset < 0)
                m_offset = -before;
            else if (fm.width(t) + m_offset > w)
                m_offset = w - fm.width(t);
        } else {
            m_offset = 0;
        }
    } else {
        // The text fits, so the offset only aligns it. With a pixmap 96 wide and text 40 wide, 52
        // pixels are free: right alignment gives 52, centring 26. An empty text leaves room for
        // the cursor alone.
        const int free = s.isEmpty() ? w - std::min(w, CursorWidth) : w - (tw + 2 * TextIndent);
        if (m_alignment == AlignRight)
            m_offset = free;
        else if (m_alignment == AlignCenter)
            m_offset = free / 2;
        else
            m_offset = 0;
    }
    if (m_offset != old)
        d->pmDirty = true;
}

void VLineEdit::repaintArea(int from, int to)
{
    if (from > to)
        std::swap(from, to);
    d->pmDirty = true;
    const int old = m_offset;
    if (d->offsetDirty || (m_cursorPos >= from && m_cursorPos <= to))
        updateOffset();
    // A changed offset shifts the whole text, so repainting the given range would not be enough.
    if (m_offset != old) {
        repaint(false);
        return;
    }
    const VString s = displayText();
    const VFontMetrics fm = fontMetrics();
    // Starts 4 pixels left of the first character in both cases: framed text is drawn at width +
    // offset + 4, unframed at width + offset + 2. This takes in the cursor, which reaches 2 pixels
    // left of its character.
    const int x = fm.width(s, from) + m_offset - (d->frame ? 0 : TextIndent);
    int w = fm.width(s.mid(uint(from), uint(to - from + 1))) + 2 * TextIndent;
    // At the end of the text the area runs on to the right edge, to clear what a longer text left
    // there.
    if (to >= int(s.length()))
        w = width() - x;
    const VRect r = VRect(x, 0, w, height()).intersect(rect());
    if (r.isValid())
        repaint(r, false);
}

void VLineEdit::paintPixmap()
{
    VPixmap& pm = *d->pm;
    const VColorGroup& g = colorGroup();
    VPainter p(&pm);
    p.setFont(font());
    p.fillRect(0, 0, pm.width(), pm.height(), isEnabled() ? g.base() : g.background());

    const VFontMetrics fm = fontMetrics();
    const VString s = displayText();
    const int len = int(s.length());
    // The marks refer to the real text, which is longer than the displayed one when nothing is
    // echoed.
    const int selStart = std::min(minMark(), len);
    const int selEnd = std::min(maxMark(), len);
    // Centres the line in the pixmap: a height of 18, a font height of 14 and a descent of 3 give
    // 16 - 3 - 1 = 12.
    const int baseline = (pm.height() + fm.height()) / 2 - fm.descent() - 1;
    int x = m_offset + TextIndent;
    // The text is drawn in three runs, before, in and after the selection; a run scrolled out of
    // sight is skipped, but its width still counts for the next one.
    auto overlaps = [&](int left, int w) { return left < pm.width() && left + w > 0; };

    const VString before = s.left(uint(selStart));
    const int beforeWidth = fm.width(before);
    if (overlaps(x, beforeWidth)) {
        p.setPen(g.text());
        p.drawText(x, baseline, before);
    }
    x += beforeWidth;
    const VString selected = s.mid(uint(selStart), uint(selEnd - selStart));
    const int selectedWidth = fm.width(selected);
    if (overlaps(x, selectedWidth)) {
        p.fillRect(x, baseline - fm.ascent() - 1, selectedWidth, fm.height() + 2, g.brush(VColorGroup::Highlight));
        p.setPen(g.highlightedText());
        p.drawText(x, baseline, selected);
    }
    x += selectedWidth;
    const VString after = s.mid(uint(selEnd));
    if (overlaps(x, fm.width(after))) {
        p.setPen(g.text());
        p.drawText(x, baseline, after);
    }
    // Only the vertical extent is known here, converted to widget coordinates by adding the
    // margin; paintEvent sets the horizontal position.
    d->cursorRect.setTop(baseline + textMargin() - fm.ascent());
    d->cursorRect.setHeight(fm.height());
    d->pmDirty = false;
}

void VLineEdit::paintEvent(VPaintEvent* event)
{
    // Comes first, because a new offset can make the pixmap dirty.
    if (d->offsetDirty)
        updateOffset();
    if (!d->pm || d->pmDirty) {
        makePixmap();
        paintPixmap();
    }
    VPainter p(this);
    if (d->frame) {
        style().drawPanel(&p, 0, 0, width(), height(), colorGroup(), true, style().defaultFrameWidth());
        p.drawPixmap(FrameInset, FrameInset, *d->pm);
    } else {
        p.drawPixmap(0, 0, *d->pm);
    }
    if (!hasFocus()) {
        // Only the focused editor keeps its pixmap, for blinking; without focus it is built anew
        // at each paint.
        d->pm.reset();
        return;
    }
    const VFontMetrics fm = fontMetrics();
    const int x = fm.width(displayText(), m_cursorPos) + textMargin() + m_offset;
    const int top = d->cursorRect.top();
    const int h = d->cursorRect.height();
    d->cursorRect = VRect(x, top, CursorWidth, h);
    // The cursor is drawn on the widget and never into the pixmap, so copying the pixmap again is
    // enough to erase it.
    if (m_cursorOn && event->rect().intersects(d->cursorRect)) {
        const int bottom = top + h - 1;
        p.setPen(colorGroup().text());
        p.drawLine(x + 2, top, x + 2, bottom);
        if (style().guiStyle() != WindowsStyle) {
            p.drawLine(x, top, x + CursorSerif, top);
            p.drawLine(x, bottom, x + CursorSerif, bottom);
        }
    }
    setMicroFocusHint(x + 2, top, 1, h, true);
}

void VLineEdit::resizeEvent(VResizeEvent*)
{
    d->pm.reset();
    // The pixmap has a new size, so scrolling starts afresh and updateOffset moves only as far as
    // the cursor needs.
    m_offset = 0;
    updateOffset();
}

// ---- Sizes -------------------------------------------------------------------------------------------------------

namespace {

VSize hintFor(int charWidth, int fontHeight, bool frame, bool windows)
{
    if (!frame)
        return VSize(charWidth + 2 * TextIndent, fontHeight + 2 * TextIndent);
    // In Windows style a framed editor with a small font gets a fixed height: font height 17 gives
    // 22, while 18 gives 18 + 8 = 26.
    const int h = (windows && fontHeight < WindowsHintFontLimit) ? WindowsHintHeight : fontHeight + FramedHintRoom;
    return VSize(charWidth + FramedHintRoom, h);
}

} // namespace

VSize VLineEdit::sizeHint() const
{
    constPolish();
    const VFontMetrics fm = fontMetrics();
    return hintFor(HintColumns * fm.width('x'), fm.height(), d->frame, style().guiStyle() == WindowsStyle);
}

VSize VLineEdit::minimumSizeHint() const
{
    constPolish();
    const VFontMetrics fm = fontMetrics();
    return hintFor(fm.maxWidth(), fm.height(), d->frame, style().guiStyle() == WindowsStyle);
}

// The editor takes extra width but keeps the height of its hint, as it has one line to show.
VSizePolicy VLineEdit::sizePolicy() const { return VSizePolicy(VSizePolicy::Expanding, VSizePolicy::Fixed); }

// clang-format off
V_META_OBJECT(VLineEdit,
    V_SLOT(setText, (const VString&)),
    V_SLOT(selectAll, ()),
    V_SLOT(deselect, ()),
    V_SLOT(clearValidator, ()),
    V_SLOT(insert, (const VString&)),
    V_SLOT(clear, ()),
    V_SLOT(clipboardChanged, ()),
    V_SLOT(blinkSlot, ()),
    V_SLOT(dragScrollSlot, ()),
    V_SLOT(doDrag, ()),
    V_SIGNAL(textChanged, (const VString&)),
    V_SIGNAL(returnPressed, ()),
    V_PROPERTY(VString, text, text, setText),
    V_PROPERTY(int, maxLength, maxLength, setMaxLength),
    V_PROPERTY(bool, frame, frame, setFrame),
    V_PROPERTY(EchoMode, echoMode, echoMode, setEchoMode),
    V_PROPERTY(VString, displayText, displayText),
    V_PROPERTY(int, cursorPosition, cursorPosition, setCursorPosition),
    V_PROPERTY(Alignment, alignment, alignment, setAlignment),
    V_PROPERTY(bool, edited, edited, setEdited),
    V_PROPERTY(bool, hasMarkedText, hasMarkedText),
    V_PROPERTY(VString, markedText, markedText),
    V_ENUM(EchoMode, Normal, NoEcho, Password))
// clang-format on
