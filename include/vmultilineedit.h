#ifndef VMULTILINEEDIT_H
#define VMULTILINEEDIT_H

/// VMultiLineEdit: the plain-text editor. A table view with one column and one row per displayed line; long
/// paragraphs are broken into several rows when word wrap is on. Keeps an undo and redo history of its changes.
///
/// Positions are (line, column) pairs: the line is a displayed row, the column a character index in it. Offsets
/// count characters through the whole text, each paragraph end counting one.

#include <vstring.h>
#include <vtableview.h>

#include <memory>
#include <vector>

class VMultiLineEditData;
class VEditChars;
struct VEditPiece;
struct VEditRow;
class VEditCommand;
class VPopupMenu;

class VMultiLineEdit : public VTableView {
    V_OBJECT(VMultiLineEdit, VTableView)
public:
    enum EchoMode { Normal = 0, NoEcho = 1, Password = 2 };
    enum WordWrap { NoWrap = 0, WidgetWidth = 1, FixedPixelWidth = 2, FixedColumnWidth = 3 };
    enum WrapPolicy { AtWhiteSpace = 0, Anywhere = 1 };

    explicit VMultiLineEdit(VWidget* parent = nullptr, const char* name = nullptr);
    ~VMultiLineEdit() override;

    // ---- Text ----

    /// The text of row \a line, without a line break; the null string for a row that does not exist.
    VString textLine(int line) const;
    /// The number of rows (never 0: an empty editor has one empty row).
    int numLines() const;
    /// The whole text, paragraphs joined by "\n". Rows broken by word wrap are joined without one.
    VString text() const;
    /// The number of characters, counting every paragraph end, the last one included (one more than text()).
    int length() const;

    /// Inserts \a s as a new paragraph before row \a line; any other line appends it at the end. The cursor stays.
    virtual void insertLine(const VString& s, int line = -1);
    /// Inserts \a s at (\a line, \a col), both limited to the text. With \a mark the anchor is put at the
    /// insertion point, and the cursor and the drag end behind the inserted text, selecting it.
    virtual void insertAt(const VString& s, int line, int col, bool mark = false);
    /// Removes row \a line; clears the undo history even when the row does not exist.
    virtual void removeLine(int line);

    /// The cursor's line and column; either pointer may be null.
    void cursorPosition(int* line, int* col) const;
    void getCursorPosition(int* line, int* col) const { cursorPosition(line, col); }
    /// Moves the cursor to (\a line, \a col), limited to the text. With \a mark the selection follows it.
    virtual void setCursorPosition(int line, int col, bool mark = false);
    bool atBeginning() const;
    bool atEnd() const;

    /// Fixes the widget height to show exactly \a lines rows.
    virtual void setFixedVisibleLines(int lines);
    /// The width in pixels of the widest row, margins included.
    int maxLineWidth() const;

    // ---- Settings ----

    /// AlignLeft, AlignRight or AlignHCenter | AlignVCenter (centred).
    int alignment() const;
    void setAlignment(int flags);
    /// Stored and never read.
    virtual void setReservedSetting(int value);

    EchoMode echoMode() const;
    virtual void setEchoMode(EchoMode mode);
    /// The largest length() that insertion may reach; -1: no limit. Setting it does not cut the text.
    int maxLength() const;
    void setMaxLength(int length);
    /// -1: no limit. A smaller limit cuts every row at once; insertion never cuts.
    int maxLineLength() const;
    virtual void setMaxLineLength(int length);
    /// -1: no limit. A smaller limit removes the rows from that index on; insertion never does.
    int maxLines() const;
    virtual void setMaxLines(int lines);
    /// Pixels left and right of the text.
    int hMargin() const;
    virtual void setHMargin(int margin);
    /// Declared for compatibility; does nothing.
    virtual void setSelection(int startLine, int startColumn, int endLine, int endColumn);

    WordWrap wordWrap() const;
    void setWordWrap(WordWrap mode);
    /// The wrap width in pixels under FixedPixelWidth, in characters under FixedColumnWidth; -1: unset.
    int wrapColumnOrWidth() const;
    void setWrapColumnOrWidth(int value);
    WrapPolicy wrapPolicy() const;
    void setWrapPolicy(WrapPolicy policy);

    bool autoUpdate() const { return isUpdatesEnabled(); }
    void setAutoUpdate(bool enable) override;

    bool isUndoEnabled() const;
    /// Switching recording off empties the undo and redo lists.
    void setUndoEnabled(bool enable);
    /// The number of steps kept; applies from the next recorded change on.
    int undoDepth() const;
    void setUndoDepth(int depth);

    bool isReadOnly() const { return m_readOnly; }
    bool isOverwriteMode() const { return m_overwrite; }
    /// True once the text has been changed; the program clears it, for instance after saving.
    bool edited() const;
    void setEdited(bool edited);

    // ---- Selection ----

    bool hasMarkedText() const { return m_markOn; }
    /// The selected text, paragraph ends as "\n"; the null string without a selection.
    VString markedText() const;
    /// The selection's ends in text order; false without a selection or when a pointer is null.
    bool getMarkedRegion(int* line1, int* col1, int* line2, int* col2) const;

    VSize sizeHint() const override;
    VSize minimumSizeHint() const override;
    VSizePolicy sizePolicy() const override;
    void setFont(const VFont& font) override;

    // Slots
    virtual void setText(const VString& text);
    virtual void setReadOnly(bool readOnly);
    virtual void setOverwriteMode(bool overwrite);
    void clear();
    /// Adds \a text as a new paragraph at the end; the undo history is emptied.
    void append(const VString& text);
    void deselect();
    void selectAll();
    void paste();
    void copyText() const;
    void copy() const;
    void cut();
    /// Inserts \a text at the cursor, replacing the selection.
    void insert(const VString& text);
    void undo();
    void redo();
    void clipboardChanged();

    // Signals
    void textChanged();
    void returnPressed();
    void undoAvailable(bool available);
    void redoAvailable(bool available);

protected:
    /// Inserts \a s at the cursor, replacing the selection; with \a mark the inserted text is selected.
    virtual void insert(const VString& s, bool mark);
    virtual void newLine();
    /// Deletes from the cursor to the end of its row, or the line break when the cursor is at the row's end.
    virtual void killLine();
    virtual void pageUp(bool mark = false);
    virtual void pageDown(bool mark = false);
    /// With \a wrap the cursor may cross line ends.
    virtual void cursorLeft(bool mark = false, bool wrap = true);
    virtual void cursorRight(bool mark = false, bool wrap = true);
    virtual void cursorUp(bool mark = false);
    virtual void cursorDown(bool mark = false);
    virtual void backspace();
    /// Deletes the selection, or else the character after the cursor.
    virtual void del();
    virtual void home(bool mark = false);
    virtual void end(bool mark = false);
    void cursorWordForward(bool mark);
    void cursorWordBackward(bool mark);

    void mousePressEvent(VMouseEvent* event) override;
    void mouseReleaseEvent(VMouseEvent* event) override;
    void mouseDoubleClickEvent(VMouseEvent* event) override;
    void mouseMoveEvent(VMouseEvent* event) override;
    void wheelEvent(VWheelEvent* event) override;
    void keyPressEvent(VKeyEvent* event) override;
    void focusInEvent(VFocusEvent* event) override;
    void focusOutEvent(VFocusEvent* event) override;
    void resizeEvent(VResizeEvent* event) override;
    void dragEnterEvent(VDragEnterEvent* event) override;
    void dragMoveEvent(VDragMoveEvent* event) override;
    void dragLeaveEvent(VDragLeaveEvent* event) override;
    void dropEvent(VDropEvent* event) override;
    void paintCell(VPainter* p, int row, int col) override;
    void fontChange(const VFont& oldFont) override;

    /// The column of row \a line nearest to the cell x coordinate \a x.
    int mapFromView(int x, int line) const;
    /// The cell x coordinate of the cursor standing before \a column of row \a line.
    int mapToView(int column, int line) const;

private:
    friend class VMultiLineEditData;
    friend struct VMultiLineEditAccess;

    // Slots
    void blinkTimerTimeout();
    void scrollTimerTimeout();
    void dndTimeout();

    // Text model (vmultilineedit.cpp)
    VEditRow* row(int line) const;
    int rowCount() const;
    void resetPlaceholderRow();
    void setRowCount();
    void applyWordWrap();
    void relayText();
    void measureFont();
    void appendParagraph(const VString& s);
    VString textBetween(int line1, int col1, int line2, int col2) const;

    // Layout (vmultilineedit_layout.cpp)
    /// False, and nothing changed, where memory ran out.
    bool insertAtRaw(const VString& s, int line, int col, bool mark);
    bool insertIntoRow(int line, int col, VEditChars s);
    void finishInsertion(int oldContentsWidth);
    bool staysInRow(int line, int col, const VString& s, bool hasBlank) const;
    /// Lays out row \a line, or \a source as its text when given. The layouts are false, and change nothing,
    /// where memory ran out; rebreakAll then keeps the rows it did not lay out yet.
    bool breakLine(int line, int merged, VEditChars source);
    bool breakLine(int line, int merged);
    bool breakRows(int line, int last, int merged, VEditChars source, const std::vector<int>& starts);
    bool rebreakParagraph(int line, int merged);
    bool rebreakAll();
    void setWidth(int width);
    void updateCellWidth();
    int textWidth(VEditChars s) const;
    int widthWithTabs(VEditChars s, int start, int count) const;
    int wrapLimit() const;
    bool fitsUnbroken(const VEditRow& r) const;
    void layoutText(VEditChars s, bool continuation, bool endsParagraph, std::vector<VEditPiece>& out) const;
    void applyCellWidth(int width);

    // Painting, mouse, drag and drop (vmultilineedit_paint.cpp)
    VEditChars shownText(int line) const;
    int alignmentShift(int line) const;
    int xPosToCursorPos(VEditChars s, int x, int width) const;
    VPoint pixelPosToCursorPos(const VPoint& p) const;
    void drawVisibleText(VPainter* p, VEditChars s, int x0, int from, int to, int baseline) const;
    void setCursorPixelPosition(const VPoint& p, bool clearMark);
    bool beforeMark(int col, int line) const;
    bool afterMark(int col, int line) const;
    bool inMark(int col, int line) const;
    void startAutoScroll();
    void stopAutoScroll();
    void startDrag();
    void extendToWordEdge(int* col, int* line) const;
    void markWord(int line, int col);
    void showContextMenu(const VPoint& globalPos);
    void dropText(const VString& text, const VPoint& pos, bool moveFromHere);
    void repaintRows(int from, int to);
    void repaintRow(int line);
    void startBlinking();

    // Undo (vmultilineedit_undo.cpp)
    void addUndoCmd(VEditCommand* command);
    void addRedoCmd(VEditCommand* command);
    void recordGroup(int terminator);
    bool recordPendingBegins();
    void recordDelete(int offset, const VString& text, bool direct);
    bool processCmd(VEditCommand* command, bool undo);
    void clearUndoHistory(bool alwaysSignal);
    void undoRedo(bool undo);
    void takeBackStep(bool undo, std::size_t replayed);
    void splitStep(bool undo, std::size_t replayed);
    int positionToOffset(int line, int col) const;
    /// With \a preferNextRow an offset at the end of a wrapped row gives the start of the next one.
    void offsetToPosition(int offset, int* line, int* col, bool preferNextRow = false) const;

    // Commands (vmultilineedit_edit.cpp)
    void makeVisible();
    bool cursorOutsideView() const;
    void delRaw();
    bool deleteMarkedText();
    bool deleteAtCursor();
    bool joinNextRow(int line, int col);
    void killLineRaw();
    bool relayoutFrom(int line, int merged);
    void cursorMoved(int oldLine, bool mark);
    void startMarkAt(bool mark);
    void followMark();
    bool startPage(bool mark);
    void finishPage(bool mark, bool updates, int oldLine, int newTop);
    int rightLimit(int line) const;
    int columnForRememberedX(int line);
    void handleReadOnlyKey(VKeyEvent* event);
    bool handleControlKey(VKeyEvent* event, bool mark);
    bool handlePlainKey(VKeyEvent* event, bool mark);

    bool m_cursorOn = false;
    std::unique_ptr<VMultiLineEditData> d;
    bool m_readOnly = false;
    bool m_placeholder = true;
    bool m_markOn = false;
    bool m_dragScrolling = false;
    bool m_dragMarking = false;
    bool m_textDirty = false;
    bool m_wordMark = false;
    bool m_overwrite = false;
    int m_cursorX = 0;
    int m_cursorY = 0;
    int m_anchorX = 0;
    int m_anchorY = 0;
    int m_dragX = 0;
    int m_dragY = 0;
    int m_rememberedX = 0;
};

#endif
