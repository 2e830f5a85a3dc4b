// Seeded random key and mouse input, sent to a shown multi-line editor as the messages Windows sends, and checked
// after every action against a plain model: the text as one string, the cursor and the selection's anchor as
// offsets into it, the undo and redo lists as commands on those offsets, and the clipboard. Where the outcome
// depends on how the editor broke its rows or placed its characters, the model reads the rows and the pixel
// places of their columns from the editor before the action; everything else it works out on its own.
//
// VELTO_EDITOR_RUNS, VELTO_EDITOR_ACTIONS and VELTO_EDITOR_SEED set the number of runs, the actions in each and
// the first run's seed. A failure names the seed and the step, and lists the actions that led to it, so that
// VELTO_EDITOR_SEED=<seed> VELTO_EDITOR_RUNS=1 replays it; VELTO_EDITOR_ROWS=1 adds every row to the report.

#include <vapplication.h>
#include <vmultilineedit.h>

#include "editortest.h"
#include "vmultilineedit_p.h"
#include "vtest.h"

#include <doctest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace edittest;

namespace {

using Text = std::u16string;

constexpr int DefaultRuns = 12;
constexpr int DefaultActions = 400;
constexpr std::uint32_t DefaultSeed = 1;
constexpr int ActionsShownOnFailure = 16;
// Up and Down may land on either of two columns about equally far from the remembered x; the editor's rounding at
// a character's middle is its own business, not the model's.
constexpr int NearestColumnSlack = 3;

int fromEnvironment(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    if (!value || !*value)
        return fallback;
    const long n = std::strtol(value, nullptr, 10);
    return n > 0 ? int(n) : fallback;
}

std::string utf8(const Text& s) { return str(vstr(s)); }

// The text shown with its line breaks, tabs and soft-break blanks visible, for failure reports.
std::string shown(const Text& s, std::size_t limit = 60)
{
    Text cut = s.size() > limit ? s.substr(0, limit) : s;
    std::string out = "\"";
    for (const char16_t c : cut)
        out += c == u'\n' ? std::string("\\n") : c == u'\t' ? std::string("\\t") : utf8(Text(1, c));
    out += s.size() > limit ? "\"..." : "\"";
    return out;
}

bool isSpace(char16_t c) { return c == u' ' || c == u'\t'; }

// ---- The model ------------------------------------------------------------------------------------

struct Command {
    enum Kind { Begin, End, Insert, Delete };
    Kind kind;
    int offset = 0;
    Text text;
    int terminator() const { return kind == Begin ? 1 : kind == End ? -1 : 0; }
};

struct Model {
    Text text;
    int cursor = 0;
    int anchor = 0;
    bool markOn = false;
    int rememberedX = 0;
    std::vector<Command> undoList;
    std::vector<Command> redoList;
    Text clipboard;

    int selectionStart() const { return std::min(anchor, cursor); }
    int selectionEnd() const { return std::max(anchor, cursor); }
    Text selected() const
    {
        return Text(text, std::size_t(selectionStart()), std::size_t(selectionEnd() - selectionStart()));
    }

    // Recording: a command joins the most recent one when it continues it (typing onward, backspacing back).
    void record(Command c)
    {
        if (!undoList.empty()) {
            Command& last = undoList.back();
            if (c.kind == Command::Insert && last.kind == Command::Insert &&
                c.offset == last.offset + int(last.text.size())) {
                last.text += c.text;
                redoList.clear();
                return;
            }
            if (c.kind == Command::Delete && last.kind == Command::Delete &&
                c.offset + int(c.text.size()) == last.offset) {
                last.text = c.text + last.text;
                last.offset = c.offset;
                redoList.clear();
                return;
            }
        }
        undoList.push_back(std::move(c));
        redoList.clear();
    }
    void group(Command::Kind kind) { record({kind, 0, Text()}); }

    // The selection goes as one step of its own; the cursor stays where it began.
    void deleteSelection()
    {
        group(Command::Begin);
        undoList.push_back({Command::Delete, selectionStart(), selected()});
        group(Command::End);
        const int start = selectionStart();
        text.erase(std::size_t(start), std::size_t(selectionEnd() - start));
        cursor = anchor = start;
        markOn = false;
    }

    void removeAt(int offset)
    {
        record({Command::Delete, offset, Text(1, text[std::size_t(offset)])});
        text.erase(std::size_t(offset), 1);
    }

    void insertAtCursor(const Text& s)
    {
        record({Command::Insert, cursor, s});
        text.insert(std::size_t(cursor), s);
        cursor += int(s.size());
    }

    // Typing, Return and paste: what was selected is replaced, in one step with the new text.
    void type(const Text& s)
    {
        rememberedX = 0;
        if (!markOn) {
            insertAtCursor(s);
            return;
        }
        group(Command::Begin);
        deleteSelection();
        insertAtCursor(s);
        group(Command::End);
    }

    void copy()
    {
        if (!markOn || selected().empty())
            return;
        Text out;
        for (const char16_t c : selected()) {
            if (c == u'\n')
                out += u'\r';
            out += c;
        }
        clipboard = out;
    }

    void cut()
    {
        if (!markOn)
            return;
        copy();
        deleteSelection();
        rememberedX = 0;
    }

    void paste()
    {
        rememberedX = 0;
        Text plain;
        for (std::size_t i = 0; i < clipboard.size(); ++i) {
            const char16_t c = clipboard[i];
            if (c == u'\r' && i + 1 < clipboard.size() && clipboard[i + 1] == u'\n')
                continue;
            plain += c < 0x20 && c != u'\n' && c != u'\t' ? u' ' : c;
        }
        if (!markOn && plain.empty())
            return;
        group(Command::Begin);
        if (markOn)
            deleteSelection();
        if (!plain.empty())
            insertAtCursor(plain);
        group(Command::End);
    }

    // Undo replays commands backward until a whole step is done: an insertion is taken out (the cursor where it
    // began), a deletion put back (the cursor behind it). Redo replays them forward.
    void replay(bool undo)
    {
        std::vector<Command>& from = undo ? undoList : redoList;
        std::vector<Command>& to = undo ? redoList : undoList;
        if (from.empty())
            return;
        int sum = 0;
        while (!from.empty()) {
            Command c = std::move(from.back());
            from.pop_back();
            const bool reinsert = (c.kind == Command::Delete) == undo;
            if (c.kind == Command::Insert || c.kind == Command::Delete) {
                if (reinsert) {
                    text.insert(std::size_t(c.offset), c.text);
                    cursor = c.offset + int(c.text.size());
                } else {
                    text.erase(std::size_t(c.offset), c.text.size());
                    cursor = c.offset;
                }
                markOn = false;
                rememberedX = 0;
            }
            sum += c.terminator();
            to.push_back(std::move(c));
            if (sum == 0)
                break;
        }
    }

    // A marking move starts the selection at the cursor when there is none; the selection then runs to the new
    // place. Without marking the selection goes.
    void moveTo(int offset, bool mark)
    {
        if (mark && !markOn)
            anchor = cursor;
        cursor = offset;
        markOn = mark;
    }
};

// ---- The editor's rows, as the model reads them ---------------------------------------------------

struct Rows {
    std::vector<Text> texts;
    std::vector<int> starts;
    std::vector<bool> hard; // the row ends a paragraph

    explicit Rows(const VMultiLineEdit& e)
    {
        const Text all = u16(e.text());
        int pos = 0;
        for (int line = 0; line < e.numLines(); ++line) {
            const Text row = u16(e.textLine(line));
            const bool last = line == e.numLines() - 1;
            const int end = pos + int(row.size());
            const bool ends = last || (end < int(all.size()) && all[std::size_t(end)] == u'\n');
            texts.push_back(row);
            starts.push_back(pos);
            hard.push_back(ends);
            pos = end + (ends && !last ? 1 : 0);
        }
    }
    int count() const { return int(texts.size()); }
    int length(int line) const { return int(texts[std::size_t(line)].size()); }
    int offset(int line, int col) const { return starts[std::size_t(line)] + std::clamp(col, 0, length(line)); }
    char16_t at(int line, int col) const { return texts[std::size_t(line)][std::size_t(col)]; }
};

// ---- The session ----------------------------------------------------------------------------------

// The warnings the editor gives while a session runs, reported with the step that caused them.
struct WarningCatcher {
    static inline std::vector<std::string> caught;
    WarningCatcher()
    {
        caught.clear();
        vInstallMessageHandler([](int type, const char* text) {
            if (type == VWarningMsg)
                caught.push_back(text);
            else
                vtest::messageHandler(type, text);
        });
    }
    ~WarningCatcher() { vInstallMessageHandler(vtest::messageHandler); }
    WarningCatcher(const WarningCatcher&) = delete;
    WarningCatcher& operator=(const WarningCatcher&) = delete;
};

enum ActionKind {
    TypeKey,
    TypeCharacter,
    Return,
    Backspace,
    Delete,
    Arrow,
    HomeEnd,
    ControlLetter,
    Click,
    Drag,
    OtherProgramCopies,
    WrapChange,
    WidthChange,
    ActionKinds
};

// How often each kind of action comes, out of the sum of the weights.
constexpr int Weights[ActionKinds] = {18, 2, 4, 6, 6, 26, 8, 10, 5, 5, 1, 1, 2};

const char* modifierNames(int modifiers)
{
    static const char* const names[] = {"", "Shift+", "Control+", "Control+Shift+"};
    return names[modifiers & (vtest::ShiftModifier | vtest::ControlModifier)];
}

class Session {
public:
    Session(ShownEditor& shown, std::uint32_t seed) : m_shown(shown), m_random{seed * 2654435761u + 1}, m_seed(seed) {}

    // Runs \a actions actions, or up to the first mismatch; true when every check held.
    bool run(int actions)
    {
        start();
        if (!check())
            return false;
        for (m_step = 0; m_step < actions; ++m_step) {
            act();
            // Painting and whatever else waits for the event loop belongs to the action that caused it.
            vtest::processEvents();
            if (!check())
                return false;
        }
        return true;
    }

    const std::string& failure() const { return m_failure; }

private:
    Editor& e() { return *m_shown.editor; }
    HWND hwnd() { return m_shown.hwnd(); }

    void note(const std::string& what)
    {
        m_recent.push_back(what);
        if (int(m_recent.size()) > ActionsShownOnFailure)
            m_recent.pop_front();
    }

    // Words without tabs: a tab reached one pixel short of a stop is placed a whole stop further by the cursor's
    // mapping than by the layout, as the two are meant to, and the other editor tests look after tabs.
    Text randomLine()
    {
        static const char16_t* const words[] = {u"a", u"an",     u"the",        u"word",        u"wrapping",
                                                u"x", u"editor", u"\u00c4pfel", u"long-winded", u"..."};
        Text line;
        const int n = m_random.below(m_random.chance(20) ? 24 : 8);
        for (int i = 0; i < n; ++i) {
            if (i > 0)
                line += m_random.chance(10) ? u"  " : u" ";
            line += words[m_random.below(int(std::size(words)))];
        }
        return line;
    }

    void start()
    {
        Text text;
        const int lines = 1 + m_random.below(m_random.chance(25) ? 60 : 12);
        for (int i = 0; i < lines; ++i) {
            if (i > 0)
                text += u'\n';
            text += randomLine();
        }
        // The model keeps every step; so does the editor here.
        e().setUndoDepth(1 << 30);
        e().setText(vstr(text));
        m_model = Model{};
        m_model.text = text;
        m_model.clipboard = u"pasted\r\nfrom\fsomewhere";
        TestClipboard::content = vstr(m_model.clipboard);
        std::ostringstream out;
        out << "start with " << lines << " lines " << shown(text);
        note(out.str());
    }

    void act()
    {
        int total = 0;
        for (const int w : Weights)
            total += w;
        int pick = m_random.below(total);
        int kind = 0;
        while (pick >= Weights[kind])
            pick -= Weights[kind++];
        switch (ActionKind(kind)) {
        case TypeKey:
            typeKey();
            break;
        case TypeCharacter:
            typeCharacter();
            break;
        case Return:
            press("Return", VK_RETURN, m_random.chance(20) ? vtest::ShiftModifier : 0);
            break;
        case Backspace:
            press("Backspace", VK_BACK, randomModifiers(10, 10));
            break;
        case Delete:
            press("Delete", VK_DELETE, randomModifiers(10, 10));
            break;
        case Arrow: {
            static const int keys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN};
            static const char* const names[] = {"Left", "Right", "Up", "Down"};
            const int i = m_random.below(4);
            press(names[i], keys[i], randomModifiers(40, 25));
            break;
        }
        case HomeEnd: {
            const bool home = m_random.chance(50);
            press(home ? "Home" : "End", home ? VK_HOME : VK_END, randomModifiers(40, 40));
            break;
        }
        case ControlLetter: {
            static const char letters[] = "XCVZY";
            const char letter = letters[m_random.below(5)];
            press(std::string(1, letter).c_str(), letter, vtest::ControlModifier);
            break;
        }
        case Click:
            click();
            break;
        case Drag:
            drag();
            break;
        case OtherProgramCopies: {
            const Text t = randomLine() + (m_random.chance(50) ? u"\r\n" : u"\n") + randomLine();
            TestClipboard::content = vstr(t);
            m_model.clipboard = t;
            note("another program copies " + shown(t));
            break;
        }
        case WrapChange:
            changeWrap();
            break;
        case WidthChange:
            changeWidth();
            break;
        case ActionKinds:
            break;
        }
    }

    int randomModifiers(int shiftPercent, int controlPercent)
    {
        int m = 0;
        if (m_random.chance(shiftPercent))
            m |= vtest::ShiftModifier;
        if (m_random.chance(controlPercent))
            m |= vtest::ControlModifier;
        return m;
    }

    // ---- Keys ----

    void typeKey()
    {
        static const int keys[] = {'A', 'B', 'E', 'I', 'M', 'W', 'X', '1', VK_SPACE, VK_SPACE};
        const int key = keys[m_random.below(int(std::size(keys)))];
        const bool shift = key >= 'A' && key <= 'Z' && m_random.chance(15);
        char16_t c = key == VK_SPACE ? u' ' : key == '1' ? u'1' : char16_t(shift ? key : key - 'A' + 'a');
        note(std::string("type ") + shown(Text(1, c)));
        vtest::keyClick(hwnd(), key, shift ? vtest::ShiftModifier : 0);
        m_model.type(Text(1, c));
    }

    // A character that comes without a key of its own, as from an input method.
    void typeCharacter()
    {
        static const char16_t chars[] = {u'\u00e9', u'\u20ac', u'\u00df'};
        const Text t(1, chars[m_random.below(int(std::size(chars)))]);
        note("character " + shown(t));
        vtest::typeText(hwnd(), t);
        m_model.type(t);
    }

    void press(const char* name, int key, int modifiers)
    {
        note(std::string(modifierNames(modifiers)) + name);
        // What the model expects is worked out from the rows and the cursor as they are before the key.
        const Rows rows(e());
        const auto [line, col] = cursorOf(e());
        m_cursorXBefore = e().mapToView(col, line);
        vtest::keyClick(hwnd(), key, modifiers);
        expectKey(rows, line, col, key, modifiers);
    }

    void expectKey(const Rows& rows, int line, int col, int key, int modifiers)
    {
        Model& m = m_model;
        const bool shift = modifiers & vtest::ShiftModifier;
        const bool control = modifiers & vtest::ControlModifier;
        switch (key) {
        case VK_RETURN:
            m.type(u"\n");
            return;
        case VK_BACK:
            // At the very start, with nothing selected, Backspace only shows the cursor.
            if (control || (!m.markOn && m.cursor == 0))
                return;
            m.rememberedX = 0;
            if (m.markOn) {
                m.deleteSelection();
                return;
            }
            m.markOn = false;
            m.cursor -= 1;
            m.removeAt(m.cursor);
            return;
        case VK_DELETE:
            if (control)
                return;
            if (shift) {
                m.cut();
                return;
            }
            m.rememberedX = 0;
            if (m.markOn) {
                m.deleteSelection();
                return;
            }
            if (m.cursor >= int(m.text.size()))
                return;
            // At the end of a wrapped row the soft break goes: the blank it kept, or else the next row's first
            // character.
            if (col >= rows.length(line) && !rows.hard[std::size_t(line)] && col > 0 &&
                rows.at(line, col - 1) == u' ') {
                m.cursor -= 1;
            }
            m.removeAt(m.cursor);
            return;
        case VK_LEFT:
        case VK_RIGHT:
            if (control)
                wordMove(rows, line, col, key == VK_RIGHT, shift);
            else
                horizontalMove(rows, line, col, key == VK_RIGHT, shift);
            return;
        case VK_UP:
        case VK_DOWN:
            verticalMove(rows, line, key == VK_DOWN ? 1 : -1, shift);
            return;
        case VK_HOME:
        case VK_END: {
            m.rememberedX = 0;
            int target;
            if (control)
                target = key == VK_HOME ? 0 : int(m.text.size());
            else
                target = rows.offset(line, key == VK_HOME ? 0 : rows.length(line));
            m.moveTo(target, shift);
            return;
        }
        case 'X':
            m.cut();
            return;
        case 'C':
            m.copy();
            return;
        case 'V':
            m.paste();
            return;
        case 'Z':
            m.replay(true);
            return;
        case 'Y':
            m.replay(false);
            return;
        default:
            return;
        }
    }

    void horizontalMove(const Rows& rows, int line, int col, bool right, bool mark)
    {
        Model& m = m_model;
        m.rememberedX = 0;
        const int last = rows.count() - 1;
        const int len = rows.length(line);
        if (right) {
            // The blank kept at a soft break is not passed: the next step goes on to the next row.
            const int limit = !rows.hard[std::size_t(line)] && len > 1 ? len - 1 : len;
            if (col < limit)
                m.moveTo(rows.offset(line, col + 1), mark);
            else if (line < last)
                m.moveTo(rows.offset(line + 1, 0), mark);
            else
                m.moveTo(m.cursor, mark);
            return;
        }
        if (col > 0) {
            m.moveTo(rows.offset(line, std::min(col, len) - 1), mark);
        } else if (line > 0) {
            const int previous = rows.length(line - 1);
            const bool soft = !rows.hard[std::size_t(line - 1)];
            m.moveTo(rows.offset(line - 1, soft && previous > 1 ? previous - 1 : previous), mark);
        } else {
            m.moveTo(m.cursor, mark);
        }
    }

    void wordMove(const Rows& rows, int line, int col, bool forward, bool mark)
    {
        Model& m = m_model;
        m.rememberedX = 0;
        int len = rows.length(line);
        col = std::min(col, len);
        if (forward) {
            if (col == len || isSpace(rows.at(line, col))) {
                while (col < len && isSpace(rows.at(line, col)))
                    ++col;
                if (col == len && line < rows.count() - 1) {
                    ++line;
                    len = rows.length(line);
                    col = 0;
                    while (col < len && isSpace(rows.at(line, col)))
                        ++col;
                }
            } else {
                while (col < len && !isSpace(rows.at(line, col)))
                    ++col;
                int next = col;
                while (next < len && isSpace(rows.at(line, next)))
                    ++next;
                if (next < len)
                    col = next;
            }
        } else {
            while (col > 0 && isSpace(rows.at(line, col - 1)))
                --col;
            if (col == 0 && line > 0) {
                --line;
                col = rows.length(line);
                while (col > 0 && isSpace(rows.at(line, col - 1)))
                    --col;
            } else {
                while (col > 0 && !isSpace(rows.at(line, col - 1)))
                    --col;
            }
        }
        m.moveTo(rows.offset(line, col), mark);
    }

    // Up and Down keep the pixel x where the cursor stood when the first of them was pressed, and land on the
    // column nearest to it.
    void verticalMove(const Rows& rows, int line, int direction, bool mark)
    {
        Model& m = m_model;
        const int target = line + direction;
        if (target < 0 || target >= rows.count()) {
            m.moveTo(m.cursor, mark);
            return;
        }
        if (m.rememberedX == 0)
            m.rememberedX = m_cursorXBefore;
        int best = 0;
        for (int c = 0; c <= rows.length(target); ++c)
            if (std::abs(e().mapToView(c, target) - m.rememberedX) <
                std::abs(e().mapToView(best, target) - m.rememberedX))
                best = c;
        int expected = best;
        // The editor may round the other way at a character's middle: either nearest column will do.
        const auto [gotLine, gotCol] = cursorOf(e());
        if (gotLine == target && gotCol >= 0 && gotCol <= rows.length(target) &&
            std::abs(e().mapToView(gotCol, target) - m.rememberedX) <=
                std::abs(e().mapToView(best, target) - m.rememberedX) + NearestColumnSlack)
            expected = gotCol;
        m.moveTo(rows.offset(target, expected), mark);
    }

    // ---- Mouse ----

    // A random place in a row that is wholly in view, as a widget point; false when none could be found.
    bool visiblePlace(const Rows& rows, int* line, int* col, VPoint* point)
    {
        Editor& ed = e();
        const int fw = ed.frameWidth();
        for (int tries = 0; tries < 8; ++tries) {
            const int l = std::clamp(ed.topCell() + m_random.below(std::max(1, ed.lastRowVisible() - ed.topCell() + 1)),
                                     0, rows.count() - 1);
            const int c = m_random.below(rows.length(l) + 1);
            const VPoint p = m_shown.pointAt(l, c);
            const int rowTop = fw + l * ed.cellHeight() - ed.yOffset();
            if (rowTop < fw || rowTop + ed.cellHeight() > fw + ed.viewHeight())
                continue;
            if (p.x() < fw || p.x() >= fw + ed.viewWidth())
                continue;

            *line = l;
            *col = c;
            *point = p;
            return true;
        }
        return false;
    }

    static std::string place(int line, int col)
    {
        return "(" + std::to_string(line) + ", " + std::to_string(col) + ")";
    }
    static std::string place(int line, int col, const VPoint& p)
    {
        return place(line, col) + " [" + std::to_string(p.x()) + ", " + std::to_string(p.y()) + "]";
    }

    bool inSelection(int offset) const
    {
        return m_model.markOn && offset >= m_model.selectionStart() && offset <= m_model.selectionEnd();
    }

    void click()
    {
        const Rows rows(e());
        int line, col;
        VPoint p;
        if (!visiblePlace(rows, &line, &col, &p))
            return;
        const bool shift = m_random.chance(30);
        note(std::string(shift ? "Shift+" : "") + "click at " + place(line, col, p));
        const int modifiers = shift ? vtest::ShiftModifier : 0;
        vtest::mouseMove(hwnd(), p.x(), p.y(), modifiers);
        vtest::mousePress(hwnd(), vtest::LeftButton, p.x(), p.y(), modifiers);
        vtest::mouseRelease(hwnd(), vtest::LeftButton, p.x(), p.y(), modifiers);
        Model& m = m_model;
        m.rememberedX = 0;
        m.moveTo(rows.offset(line, col), shift);
    }

    // A press, moves through the rows in view and a release; one that starts in the selection would drag the
    // selected text away, which is not this test's business, so there the press is a click.
    void drag()
    {
        const Rows rows(e());
        int line, col;
        VPoint from;
        if (!visiblePlace(rows, &line, &col, &from))
            return;
        Model& m = m_model;
        const int start = rows.offset(line, col);
        if (inSelection(start)) {
            note("click in the selection at " + place(line, col, from));
            vtest::mouseMove(hwnd(), from.x(), from.y());
            vtest::mousePress(hwnd(), vtest::LeftButton, from.x(), from.y());
            vtest::mouseRelease(hwnd(), vtest::LeftButton, from.x(), from.y());
            m.rememberedX = 0;
            m.moveTo(start, false);
            return;
        }
        std::string what = "drag from " + place(line, col, from);
        vtest::mouseMove(hwnd(), from.x(), from.y());
        vtest::mousePress(hwnd(), vtest::LeftButton, from.x(), from.y());
        int toLine = line, toCol = col;
        VPoint to = from;
        const int moves = 1 + m_random.below(3);
        for (int i = 0; i < moves; ++i) {
            int l, c;
            VPoint p;
            if (!visiblePlace(rows, &l, &c, &p))
                continue;
            vtest::mouseMove(hwnd(), p.x(), p.y());
            toLine = l, toCol = c, to = p;
            what += " to " + place(l, c, p);
        }
        vtest::mouseRelease(hwnd(), vtest::LeftButton, to.x(), to.y());
        note(what);
        m.rememberedX = 0;
        m.moveTo(start, false);
        m.moveTo(rows.offset(toLine, toCol), true);
    }

    // ---- Layout ----

    void changeWrap()
    {
        static const VMultiLineEdit::WordWrap modes[] = {VMultiLineEdit::NoWrap, VMultiLineEdit::WidgetWidth,
                                                         VMultiLineEdit::FixedPixelWidth,
                                                         VMultiLineEdit::FixedColumnWidth};
        const VMultiLineEdit::WordWrap mode = modes[m_random.below(4)];
        const VMultiLineEdit::WrapPolicy policy =
            m_random.chance(30) ? VMultiLineEdit::Anywhere : VMultiLineEdit::AtWhiteSpace;
        const int value = mode == VMultiLineEdit::FixedColumnWidth  ? 4 + m_random.below(30)
                          : mode == VMultiLineEdit::FixedPixelWidth ? 40 + m_random.below(300)
                                                                    : -1;
        std::ostringstream out;
        out << "wrap mode " << int(mode) << " policy " << int(policy) << " value " << value;
        note(out.str());
        Editor& ed = e();
        // Each setting that lays the text out again puts the cursor at the start and empties the undo history.
        bool relaid = false;
        const auto apply = [&](bool changes, auto set) {
            relaid |= changes;
            set();
        };
        apply(ed.wordWrap() != mode, [&] { ed.setWordWrap(mode); });
        apply(ed.wrapPolicy() != policy && mode != VMultiLineEdit::NoWrap, [&] { ed.setWrapPolicy(policy); });
        apply(ed.wrapColumnOrWidth() != value && mode != VMultiLineEdit::NoWrap,
              [&] { ed.setWrapColumnOrWidth(value); });
        vtest::processEvents();
        if (relaid) {
            Model& m = m_model;
            m.cursor = 0;
            m.markOn = false;
            m.rememberedX = 0;
            m.undoList.clear();
            m.redoList.clear();
        }
    }

    void changeWidth()
    {
        const int w = 90 + m_random.below(330);
        const int h = 50 + m_random.below(170);
        note("size " + std::to_string(w) + " x " + std::to_string(h));
        e().resize(w, h);
        vtest::processEvents();
    }

    // ---- Checking ----

    bool fail(const std::string& what)
    {
        std::ostringstream out;
        out << "seed " << m_seed << ", step " << m_step << ": " << what;
        const auto [line, col] = cursorOf(e());
        out << "\nthe cursor's row " << line << " of " << e().numLines() << ": " << shown(u16(e().textLine(line)), 200)
            << "; wrap mode " << int(e().wordWrap()) << " policy " << int(e().wrapPolicy()) << " value "
            << e().wrapColumnOrWidth() << ", size " << e().width() << " x " << e().height() << ", scrolled by "
            << e().xOffset() << ", " << e().yOffset();
        if (std::getenv("VELTO_EDITOR_ROWS"))
            for (int l = 0; l < e().numLines(); ++l)
                out << "\n    row " << l << ": " << shown(u16(e().textLine(l)), 400);
        out << "\nthe last actions:";
        for (const std::string& a : m_recent)
            out << "\n    " << a;
        out << "\nreplay: VELTO_EDITOR_SEED=" << m_seed << " VELTO_EDITOR_RUNS=1 VELTO_EDITOR_ACTIONS=" << m_step + 1;
        m_failure = out.str();
        return false;
    }

    bool check()
    {
        Editor& ed = e();
        Model& m = m_model;
        if (!WarningCatcher::caught.empty())
            return fail("the editor warns: " + WarningCatcher::caught.front());
        const Text text = u16(ed.text());
        if (text != m.text)
            return fail("the text is " + shown(text, 200) + ", the model has " + shown(m.text, 200));
        const Rows rows(ed);
        const auto [line, col] = cursorOf(ed);
        if (line < 0 || line >= rows.count() || col < 0 || col > rows.length(line))
            return fail("the cursor " + place(line, col) + " is outside the rows");
        const int cursor = rows.offset(line, col);
        if (cursor != m.cursor)
            return fail("the cursor is at offset " + std::to_string(cursor) + " " + place(line, col) +
                        ", the model has " + std::to_string(m.cursor));
        // An empty selection may be on or off; which one the model takes from the editor.
        if (m.markOn && m.anchor == m.cursor)
            m.markOn = ed.hasMarkedText();
        if (m.markOn) {
            int l1, c1, l2, c2;
            if (!ed.getMarkedRegion(&l1, &c1, &l2, &c2))
                return fail("no selection; the model selects " + shown(m.selected()));
            const int from = rows.offset(l1, c1);
            const int to = rows.offset(l2, c2);
            if (from != m.selectionStart() || to != m.selectionEnd() || u16(ed.markedText()) != m.selected())
                return fail("the selection runs from " + std::to_string(from) + " to " + std::to_string(to) + ", " +
                            shown(u16(ed.markedText())) + "; the model selects from " +
                            std::to_string(m.selectionStart()) + " to " + std::to_string(m.selectionEnd()) + ", " +
                            shown(m.selected()));
        } else if (ed.hasMarkedText() && !ed.markedText().isEmpty()) {
            return fail("the editor selects " + shown(u16(ed.markedText())) + "; the model selects nothing");
        } else if (ed.hasMarkedText()) {
            return fail("the editor has an empty selection; the model has none");
        }
        // The column is as wide as the widest row: none is cut off at the right.
        for (int l = 0; l < rows.count(); ++l) {
            const int right =
                ed.mapToView(rows.length(l), l) + 1 + ed.hMargin() + VMultiLineEditAccess::wrapMarkWidth(&ed);
            if (right > ed.cellWidth())
                return fail("row " + std::to_string(l) + " " + shown(rows.texts[std::size_t(l)]) + " ends at " +
                            std::to_string(right) + ", beyond the column's width " + std::to_string(ed.cellWidth()));
        }
        if (u16(TestClipboard::content) != m.clipboard)
            return fail("the clipboard holds " + shown(u16(TestClipboard::content)) + ", the model " +
                        shown(m.clipboard));
        const int undoSteps = VMultiLineEditAccess::undoSteps(&ed);
        const int redoSteps = VMultiLineEditAccess::redoSteps(&ed);
        if (undoSteps != int(m.undoList.size()) || redoSteps != int(m.redoList.size()))
            return fail("the editor keeps " + std::to_string(undoSteps) + " undo and " + std::to_string(redoSteps) +
                        " redo commands, the model " + std::to_string(m.undoList.size()) + " and " +
                        std::to_string(m.redoList.size()));
        return true;
    }

    ShownEditor& m_shown;
    Random m_random;
    std::uint32_t m_seed;
    Model m_model;
    int m_step = -1;
    std::deque<std::string> m_recent;
    int m_cursorXBefore = 0; // the cursor's pixel x before the key
    std::string m_failure;
};

} // namespace

TEST_CASE("random keys, clicks, drags and layout changes keep the editor's text, cursor, selection and history as "
          "a plain model has them")
{
    vtest::application();
    const TestClipboard clipboard;
    const int runs = fromEnvironment("VELTO_EDITOR_RUNS", DefaultRuns);
    const int actions = fromEnvironment("VELTO_EDITOR_ACTIONS", DefaultActions);
    const std::uint32_t firstSeed = std::uint32_t(fromEnvironment("VELTO_EDITOR_SEED", int(DefaultSeed)));
    ShownEditor shown(420, 220);
    const WarningCatcher warnings;
    int failed = 0;
    for (int run = 0; run < runs; ++run) {
        // Each run has an editor of its own, with the settings it starts with.
        delete shown.editor;
        shown.editor = new Editor(&shown.window);
        shown.editor->setGeometry(0, 0, 300, 160);
        shown.editor->show();
        shown.editor->setFocus();
        REQUIRE(vtest::waitUntil([&] { return shown.editor->hasFocus(); }));
        WarningCatcher::caught.clear();
        Session session(shown, firstSeed + std::uint32_t(run));
        if (!session.run(actions)) {
            ++failed;
            FAIL_CHECK(session.failure());
        }
    }
    MESSAGE(failed << " of " << runs << " runs of " << actions << " actions failed");
}
