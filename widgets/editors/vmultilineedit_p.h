#ifndef VMULTILINEEDIT_P_H
#define VMULTILINEEDIT_P_H

// The multi-line editor's rows, undo commands and private state, shared by its source files.

#include "veditmenu_p.h"

#include <vfont.h>
#include <vmultilineedit.h>
#include <vpixmap.h>
#include <vpoint.h>
#include <vstring.h>

#include <array>
#include <map>
#include <memory>
#include <vector>

class VPopupMenu;
class VTimer;

/// One displayed row.
struct VEditRow {
    VString text;
    int width = 0;
    /// A hard line break follows; false when the next row continues the paragraph after a wrap.
    bool endsParagraph = true;
    /// Offset of the row's first character; valid up to VMultiLineEditData::validOffsets.
    mutable int offset = 0;
};

class VEditCommand {
public:
    enum Type { Base = 0, Begin = 1, End = 2, Insert = 3, Delete = 4 };
    virtual ~VEditCommand() = default;
    virtual int type() const { return Base; }
    virtual int terminator() const { return 0; }
    /// Called on a new command with the most recent one; true when this one was folded into \a other.
    virtual bool merge(VEditCommand* other);
};

class VEditBeginCommand : public VEditCommand {
public:
    int type() const override { return Begin; }
    int terminator() const override { return 1; }
};

class VEditEndCommand : public VEditCommand {
public:
    int type() const override { return End; }
    int terminator() const override { return -1; }
};

class VEditInsertCommand : public VEditCommand {
public:
    VEditInsertCommand(int offset, const VString& text) : offset(offset), text(text) {}
    int type() const override { return Insert; }
    bool merge(VEditCommand* other) override;

    int offset;
    VString text;
};

class VEditDeleteCommand : public VEditCommand {
public:
    VEditDeleteCommand(int offset, const VString& text) : offset(offset), text(text) {}
    int type() const override { return Delete; }
    bool merge(VEditCommand* other) override;

    int offset;
    VString text;
};

using VEditCommandList = std::vector<std::unique_ptr<VEditCommand>>;

/// Widths of characters in one font, filled on first use. Pages of 256 codes keep a font's table small.
class VEditCharWidths {
public:
    void clear();
    int width(const VFontMetrics& fm, VChar ch);
    int leftBearing(const VFontMetrics& fm, VChar ch);
    /// 8 x the width of "x".
    int tabDistance(const VFontMetrics& fm);

private:
    using Page = std::array<short, 256>;
    static constexpr short Unmeasured = -32768;
    short* entry(std::array<std::unique_ptr<Page>, 256>& table, VChar ch);

    std::array<std::unique_ptr<Page>, 256> m_widths;
    std::array<std::unique_ptr<Page>, 256> m_bearings;
    int m_tab = 0;
};

constexpr int WrapMarkWidth = 8;
/// One shared empty (not null) text for empty rows.
const VString& emptyText();
/// The small picture at the end of rows broken anywhere.
VPixmap wrapMarkPixmap();

class VMultiLineEditData {
public:
    explicit VMultiLineEditData(VMultiLineEdit* editor);
    ~VMultiLineEditData();

    bool handlingEvent = false;
    bool edited = false;
    int maxLineWidth = 0;
    int scrollTime = 0;
    int scrollAccel = 5;
    int alignment = AlignLeft;
    int maxLines = -1;
    int maxLineLength = -1;
    int maxLength = -1;
    VMultiLineEdit::WordWrap wordWrap = VMultiLineEdit::NoWrap;
    int wrapColumnOrWidth = -1;
    VMultiLineEdit::WrapPolicy wrapPolicy = VMultiLineEdit::AtWhiteSpace;
    int hMargin = 3;
    int markWidth = 0;
    VMultiLineEdit::EchoMode echoMode = VMultiLineEdit::Normal;
    int reservedSetting = 0;
    bool dndPrimed = false;
    bool dropCursor = false;
    /// Set while the automatic scroll of the editor's own drag moves the cursor: the selection stays.
    bool keepSelection = false;
    std::unique_ptr<VEditMenu> menu;
    VEditCommandList undoList;
    VEditCommandList redoList;
    bool undoEnabled = true;
    int undoDepth = 256;
    VEditCharWidths charWidths;
    VPixmap wrapMark;
    VPoint pressPos;
    VTimer* blinkTimer = nullptr;
    VTimer* scrollTimer = nullptr;
    VTimer* dndTimer = nullptr;

    /// The rows; never empty.
    std::vector<VEditRow> rows;
    /// Rows below this index hold a correct offset.
    mutable int validOffsets = 0;
    /// How many rows have each width, so that the widest is found without a scan.
    std::map<int, int> widthCount;
    /// Reused by every layout of a paragraph, so that typing allocates no lists.
    std::vector<VEditRow> scratchRows;
    std::vector<int> scratchStarts;
    /// The row count waits for updates to come back on (see setRowCount).
    bool rowCountPending = false;
    int lastWidth = 0;
    int lastContentsWidth = 0;
    /// The column width in pixels, kept here in full because one row can be wider than a cell width may be.
    int cellWidth = 0;

    void invalidateOffsets(int fromRow)
    {
        if (fromRow < validOffsets)
            validOffsets = fromRow < 0 ? 0 : fromRow;
    }
    /// Makes the offsets valid up to and including \a row.
    void validateOffsets(int row) const;

    void countWidth(int width, int delta);
    int widestRow() const { return widthCount.empty() ? 0 : widthCount.rbegin()->first; }
    void insertRows(int at, std::vector<VEditRow>&& newRows);
    void insertRow(int at, VEditRow&& row);
    void eraseRows(int from, int to);
    void setRowWidth(int line, int width);
};

/// Switches an editor's updates off for a scope and then back to what they were.
class VEditUpdatesOff {
public:
    explicit VEditUpdatesOff(VMultiLineEdit* editor) : m_editor(editor), m_was(editor->autoUpdate())
    {
        if (m_was)
            editor->setAutoUpdate(false);
    }
    ~VEditUpdatesOff()
    {
        if (m_was)
            m_editor->setAutoUpdate(true);
    }
    VEditUpdatesOff(const VEditUpdatesOff&) = delete;
    VEditUpdatesOff& operator=(const VEditUpdatesOff&) = delete;

private:
    VMultiLineEdit* m_editor;
    bool m_was;
};

/// Where the editor's clipboard transfer goes: the application's clipboard, unless a test sets the hooks.
struct VEditClipboard {
    static VString (*textHook)();
    static void (*setTextHook)(const VString& text);
    static VString text();
    static void setText(const VString& text);
};

/// Lets tests reach the drop handling without a drag.
struct VMultiLineEditAccess {
    static void drop(VMultiLineEdit* editor, const VString& text, const VPoint& pos, bool moveFromHere)
    {
        editor->dropText(text, pos, moveFromHere);
    }
    static bool dragPrimed(const VMultiLineEdit* editor);
    static int undoSteps(const VMultiLineEdit* editor);
    static VPopupMenu* contextMenu(const VMultiLineEdit* editor);
    static int redoSteps(const VMultiLineEdit* editor);
    static int dragStarts;
};

#endif
