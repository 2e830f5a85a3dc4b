#ifndef VLINEEDIT_H
#define VLINEEDIT_H

/// VLineEdit: a one-line text input. It keeps one string, a cursor and a selection, scrolls the text sideways when
/// it does not fit, can hide the text (no echo, password), can ask a validator before taking a text, and keeps a
/// short undo history of whole texts.

#include <memory>
#include <vstring.h>
#include <vwidget.h>

class VValidator;
struct VLineEditData;

class VLineEdit : public VWidget {
    V_OBJECT(VLineEdit, VWidget)
public:
    enum EchoMode { Normal = 0, NoEcho = 1, Password = 2 };

    explicit VLineEdit(VWidget* parent = nullptr, const char* name = nullptr);
    ~VLineEdit() override;

    const VString& text() const { return m_text; }
    /// What is shown: the text, nothing (NoEcho) or one "*" per character (Password).
    VString displayText() const;
    bool hasMarkedText() const { return m_markAnchor != m_markDrag; }
    VString markedText() const;

    int maxLength() const { return m_maxLength; }
    /// Cuts a longer text; the cursor goes to the start. No signal.
    virtual void setMaxLength(int length);
    /// Whether a sunken panel is drawn around the text.
    bool frame() const;
    virtual void setFrame(bool on);
    EchoMode echoMode() const;
    virtual void setEchoMode(EchoMode mode);
    /// The validator asked before every change; not owned. Null for none.
    const VValidator* validator() const;
    virtual void setValidator(const VValidator* validator);
    int cursorPosition() const { return m_cursorPos; }
    virtual void setCursorPosition(int pos);
    /// AlignLeft, AlignRight or AlignCenter; other values are ignored.
    int alignment() const { return m_alignment; }
    void setAlignment(int alignment);
    /// Set when the user changed the text.
    bool edited() const { return m_edited; }
    void setEdited(bool on) { m_edited = on; }

    /// Selects \a length characters from \a start (both limited to the text).
    virtual void setSelection(int start, int length);
    /// Takes \a text with the cursor and selection given, when the validator does not reject it; false if it did.
    bool validateAndSet(const VString& text, int cursorPos, int markAnchor, int markDrag);

    // Editing and movement; \a mark extends the selection.
    void cursorLeft(bool mark, int steps = 1);
    void cursorRight(bool mark, int steps = 1);
    void cursorWordForward(bool mark);
    void cursorWordBackward(bool mark);
    void backspace();
    void del();
    void home(bool mark);
    void end(bool mark);
    /// Undo and redo restore whole earlier texts with their cursor positions.
    void undo();
    void redo();

    /// Through the application's clipboard; nothing is copied outside the Normal echo mode.
    void copy() const;
    void paste();
    void cut();

    void setEnabled(bool enable) override;
    void setPalette(const VPalette& palette) override;
    void setFont(const VFont& font) override;
    VSize sizeHint() const override;
    VSize minimumSizeHint() const override;
    VSizePolicy sizePolicy() const override;

    // Slots
    virtual void setText(const VString& text);
    void selectAll();
    void deselect();
    void clearValidator();
    /// Replaces the selection with \a text, or inserts it at the cursor.
    void insert(const VString& text);
    void clear();
    void clipboardChanged();

    // Signals
    void textChanged(const VString& text);
    void returnPressed();

protected:
    void mousePressEvent(VMouseEvent* event) override;
    void mouseReleaseEvent(VMouseEvent* event) override;
    void mouseDoubleClickEvent(VMouseEvent* event) override;
    void mouseMoveEvent(VMouseEvent* event) override;
    void keyPressEvent(VKeyEvent* event) override;
    void focusInEvent(VFocusEvent* event) override;
    void focusOutEvent(VFocusEvent* event) override;
    void paintEvent(VPaintEvent* event) override;
    void resizeEvent(VResizeEvent* event) override;
    void dragEnterEvent(VDragEnterEvent* event) override;
    void dropEvent(VDropEvent* event) override;

private:
    // Slots
    void blinkSlot();
    void dragScrollSlot();
    void doDrag();

    int minMark() const { return m_markAnchor < m_markDrag ? m_markAnchor : m_markDrag; }
    int maxMark() const { return m_markAnchor > m_markDrag ? m_markAnchor : m_markDrag; }
    void startMarkAtCursor();
    void newMark(int pos, bool copy);
    void moveCursor(bool mark, int pos);
    void saveUndoState();
    // Undo (undoing) or redo: the last state of one list becomes the text, the current one goes to the other.
    void restoreState(bool undoing);
    void restartBlink();
    void updateOffset();
    void repaintArea(int from, int to);
    void makePixmap();
    void paintPixmap();
    int xPosToCursorPos(int x) const;
    int textMargin() const;
    int dragMargin() const;
    bool motif() const;
    void showContextMenu(VMouseEvent* event);
    bool acceptOrFixUp();
    bool controlKey(int key, bool mark, bool deleting);
    bool editingKey(int key, bool mark, bool deleting);

    VString m_text;
    std::unique_ptr<VLineEditData> d;
    int m_cursorPos = 0;
    int m_offset = 0;
    int m_maxLength = 32767;
    int m_markAnchor = 0;
    int m_markDrag = 0;
    bool m_cursorOn = false;
    bool m_dragScrolling = false;
    bool m_scrollingLeft = false;
    int m_alignment = AlignLeft;
    bool m_edited = false;
};

#endif
