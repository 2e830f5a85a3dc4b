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
#include <string>
#include <memory>
#include <vector>

class VPopupMenu;
class VTimer;

/// Characters read where they are kept: a row's, a part of one, or a string's. A row holds 8-bit characters
/// where every one of them fits, else 16-bit ones. Valid until the row or the string changes.
class VEditChars {
public:
    VEditChars() = default;
    VEditChars(const uchar* narrow, uint length) : m_data(narrow ? narrow : &noChars), m_length(length) {}
    VEditChars(const VChar* wide, uint length)
        : m_data(wide ? static_cast<const void*>(wide) : &noChars)
        , m_length(length)
        , m_wide(true)
    {}
    /// No characters, and not null: what an empty row holds.
    static VEditChars empty() { return VEditChars(static_cast<const uchar*>(nullptr), 0); }
    /// A null string gives null characters.
    explicit VEditChars(const VString& s) : m_data(s.unicode()), m_length(s.length()), m_wide(true) {}

    bool isNull() const { return m_data == nullptr; }
    bool isEmpty() const { return m_length == 0; }
    uint length() const { return m_length; }
    bool isWide() const { return m_wide; }
    const uchar* narrow() const { return static_cast<const uchar*>(m_data); }
    const VChar* wide() const { return static_cast<const VChar*>(m_data); }
    /// The character at \a i, or VChar::null when \a i is not below the length.
    VChar at(uint i) const
    {
        if (i >= m_length)
            return VChar::null;
        return m_wide ? wide()[i] : VChar(narrow()[i]);
    }
    /// Up to \a count characters from \a from on; none past the end.
    VEditChars mid(uint from, uint count = ~0u) const;
    /// Whether every character fits in 8 bits.
    bool fitsNarrow() const;
    /// The characters as a string: empty, not null, when there are none.
    VString toString() const;
    /// Calls \a f with the characters, as a const uchar* or a const VChar* whichever they are, and the length.
    template <typename F>
    decltype(auto) visit(F&& f) const
    {
        return m_wide ? f(wide(), m_length) : f(narrow(), m_length);
    }

private:
    static const uchar noChars;
    const void* m_data = nullptr;
    uint m_length = 0;
    bool m_wide = false;
};

/// One displayed row. Its characters are kept by the row store (VEditStore); an empty row keeps none.
struct VEditRow {
    static constexpr uint NoPage = ~0u;
    static constexpr uint MaxLength = (1u << 30) - 1;
    /// The store's page that holds the characters, and the byte of it they start at.
    uint page = NoPage;
    uint start = 0;
    uint length : 30 = 0;
    /// The characters are 16-bit ones; else each one fits in 8 bits and takes a byte.
    uint wide : 1 = 0;
    /// A hard line break follows; 0 when the next row continues the paragraph after a wrap.
    uint endsParagraph : 1 = 1;
    int width = 0;

    uint bytes() const { return wide ? 2 * length : length; }
};
static_assert(sizeof(VEditRow) == 16, "a row of a large document costs its characters and 16 bytes");

/// Where the rows keep their characters: pages written one after another, so that a row costs its characters
/// and no allocation of its own. A changed row is written anew at the end of the last page, or in place when it
/// stands there already, or when it shrinks; what it leaves behind is dead until compact writes the pages afresh.
class VEditStore {
public:
    VEditStore();
    ~VEditStore();
    VEditStore(const VEditStore&) = delete;
    VEditStore& operator=(const VEditStore&) = delete;

    VEditChars chars(const VEditRow& r) const;
    /// Gives \a r the characters \a text, which may be a part of its own. False when memory ran out: the row
    /// is then as it was.
    bool assign(VEditRow& r, VEditChars text);
    /// Replaces \a count characters of \a r from \a from on with \a with, which is no part of \a r. False when
    /// memory ran out: the row is then as it was. A row that gets no longer never fails.
    bool replace(VEditRow& r, uint from, uint count, VEditChars with);
    /// Takes \a count characters of \a r out from \a from on, which never needs memory.
    void cut(VEditRow& r, uint from, uint count);
    /// Lets the characters of \a r go; the row is left empty.
    void release(VEditRow& r);
    /// Whether more is dead than alive, by enough to be worth writing the pages afresh.
    bool wasteful() const;
    /// Writes the characters of \a rows, every row of the store, into new pages one after another.
    void compact(std::vector<VEditRow>& rows);
    std::size_t liveBytes() const { return m_live; }
    std::size_t usedBytes() const { return m_used; }

private:
    struct Page {
        std::unique_ptr<uchar[]> data;
        uint capacity = 0;
        uint used = 0;
        uint live = 0;
        /// Made for one long row rather than shared by many.
        bool own = false;
    };
    /// Needed: the memory an edit needs, its lack reported as out of memory. Wanted: memory that would only save
    /// memory later (moving a row, compacting), whose lack is no failure.
    enum class Room { Needed, Wanted };
    /// Room for \a bytes at the end of a page, 16-bit aligned when \a wide; null when memory ran out.
    uchar* allocate(uint bytes, bool wide, uint* page, uint* start, Room room);
    uint newPage(uint capacity, bool own, Room room);
    bool fitsInPlace(const VEditRow& r, bool wide, uint length) const;
    void writeInPlace(VEditRow& r, uint from, uint count, VEditChars with);
    bool moveRow(VEditRow& r, VEditChars before, VEditChars with, VEditChars after, bool wide, Room room);
    void drop(uint page, uint bytes);
    void restorePages(std::vector<VEditRow>& rows, std::size_t from, std::vector<Page>& old);

    std::vector<Page> m_pages;
    std::vector<uint> m_freePages;
    uint m_tail = VEditRow::NoPage;
    std::size_t m_live = 0;
    std::size_t m_used = 0;
};

/// Characters put together from rows and strings for one layout: 8-bit until a character needs 16 bits.
class VEditJoined {
public:
    void clear();
    void append(VEditChars chars);
    VEditChars chars() const;
    /// Gives back the memory of a large text once it is laid out.
    void trim();

private:
    std::vector<uchar> m_narrow;
    std::vector<VChar> m_wide;
    bool m_isWide = false;
};

/// Where a layout breaks a text: each piece becomes one row.
struct VEditPiece {
    int start;
    int end;
    int width;
    bool endsParagraph;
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
    /// Measured once; after that a look-up in its page.
    int width(const VFontMetrics& fm, VChar ch)
    {
        const Page* page = m_widths[ch.code() >> 8].get();
        const short w = page ? (*page)[ch.code() & 0xff] : Unmeasured;
        return w != Unmeasured ? w : measure(fm, ch);
    }
    /// The same for an 8-bit character, without the look-up of its page once it is measured.
    int width(const VFontMetrics& fm, uchar ch)
    {
        const short w = m_widths[0] ? (*m_widths[0])[ch] : Unmeasured;
        return w != Unmeasured ? w : measure(fm, VChar(ch));
    }
    int leftBearing(const VFontMetrics& fm, VChar ch);
    /// 8 x the width of "x".
    int tabDistance(const VFontMetrics& fm);

private:
    using Page = std::array<short, 256>;
    static constexpr short Unmeasured = -32768;
    short* entry(std::array<std::unique_ptr<Page>, 256>& table, VChar ch);
    int measure(const VFontMetrics& fm, VChar ch);

    std::array<std::unique_ptr<Page>, 256> m_widths;
    std::array<std::unique_ptr<Page>, 256> m_bearings;
    int m_tab = 0;
};

constexpr int WrapMarkWidth = 8;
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
    VEditStore store;
    /// The text offset of the first row of each block of OffsetBlock rows; correct below validBlocks.
    static constexpr int OffsetBlock = 32;
    mutable std::vector<int> blockOffsets;
    mutable int validBlocks = 0;
    /// How many rows have each width, so that the widest is found without a scan.
    std::map<int, int> widthCount;
    /// The last entry of widthCount to go, kept for the next width to come.
    std::map<int, int>::node_type spareWidth;
    /// Reused by every layout of a paragraph, so that typing allocates nothing.
    std::vector<VEditPiece> pieces;
    VEditJoined joined;
    /// The shown text of rows in password mode: as many stars as the longest row shown so far.
    mutable std::string stars;
    /// How many edits were refused because memory ran out: an operation made of several sees whether a part
    /// of it failed.
    int refusals = 0;
    /// Begin commands of undo groups that wait for the first command of the group (see UndoGroup).
    int pendingBegins = 0;
    /// The row count waits for updates to come back on (see setRowCount).
    bool rowCountPending = false;
    int lastWidth = 0;
    int lastContentsWidth = 0;
    /// The column width in pixels, kept here in full because one row can be wider than a cell width may be.
    int cellWidth = 0;

    VEditChars chars(int line) const { return store.chars(rows[std::size_t(line)]); }
    int rowLength(int line) const { return int(rows[std::size_t(line)].length); }

    /// The offsets from row \a fromRow on are no longer right: rows moved, or one before changed its length.
    void invalidateOffsets(int fromRow)
    {
        const int blocks = fromRow <= 0 ? 0 : (fromRow - 1) / OffsetBlock + 1;
        if (blocks < validBlocks)
            validBlocks = blocks;
    }
    /// The text offset of the first character of \a row.
    int rowOffset(int row) const;
    /// The first row whose end lies at or beyond \a offset, or the last row; offset above 0.
    int rowAtOffset(int offset) const;
    /// Makes the offsets of the blocks up to and including \a block correct.
    void validateBlocks(int block) const;
    void releaseLargeScratch();

    void countWidth(int width, int delta);
    int widestRow() const { return widthCount.empty() ? 0 : widthCount.rbegin()->first; }
    /// Inserts \a count empty rows at \a at, counted at width 0 until setRowWidth.
    void insertEmptyRows(int at, int count);
    void insertRow(int at, VEditRow&& row);
    /// Removes the rows from \a from up to \a to, and lets their characters go.
    void eraseRows(int from, int to);
    void setRowWidth(int line, int width);

    class UndoGroup;
    struct Positions;
};

/// The cursor, the selection's ends and whether it is shown: what an edit refused for want of memory puts back.
struct VMultiLineEditData::Positions {
    explicit Positions(const VMultiLineEdit* editor);
    void restore(VMultiLineEdit* editor) const;

    int cursorX, cursorY, anchorX, anchorY, dragX, dragY;
    bool markOn;
};

/// Undo commands recorded in its scope, undone and redone as one step. It opens (when \a opens) with a Begin
/// command and closes with an End one when it goes, unless the editor has gone by then, or, with WhileRecording,
/// undo recording has been switched off meanwhile. A group that recorded nothing because memory ran out leaves
/// no trace.
class VMultiLineEditData::UndoGroup {
public:
    enum Closing { Always, WhileRecording };
    UndoGroup(VMultiLineEdit* editor, bool opens, Closing closing);
    ~UndoGroup();
    UndoGroup(const UndoGroup&) = delete;
    UndoGroup& operator=(const UndoGroup&) = delete;

private:
    VMultiLineEdit* m_editor;
    VLifeGuard m_guard;
    bool m_open;
    Closing m_closing;
    int m_refusals;
};

using VEditUndoGroup = VMultiLineEditData::UndoGroup;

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
    /// The bytes of characters the rows hold, and those their pages take, the dead ones included.
    static void storedBytes(const VMultiLineEdit* editor, std::size_t* live, std::size_t* used);
    /// The room kept for the wrap mark at each row's end, in pixels.
    static int wrapMarkWidth(const VMultiLineEdit* editor);
    static int dragStarts;
};

#endif
