/*
 * Drives a multi-line text editor through its public calls, through key and mouse input to a shown
 * window, and through the pixels it paints, then compares the outcome with texts and positions
 * worked out independently. Each case calls vtest::application() before it makes a widget.
 * VMultiLineEditAccess supplies what the public calls don't show, such as bytes stored, commands
 * in the history and the state of a drag. TestClipboard::content and
 * VMultiLineEditAccess::dragStarts are static and outlive a case, so a case writes the first
 * before it relies on it and compares the second with a value taken earlier. The random and the
 * out-of-memory cases keep a plain UTF-16 string beside the editor and use positionOf() to turn an
 * offset in that string into a row and column.
 */
#include <vapplication.h>
#include <vdragevent.h>
#include <vcstring.h>
#include <vfontmetrics.h>
#include <vkeycode.h>
#include <vmenudata.h>
#include <vmultilineedit.h>
#include <vpopupmenu.h>
#include <vscrollbar.h>
#include <vsizepolicy.h>

#include "dragtest.h"
#include "editortest.h"
#include "menufixture.h"
#include "vmultilineedit_p.h"
#include "vsignalrecorder.h"
#include "vtest.h"

#include <doctest.h>

#include <functional>
#include <vector>

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

using namespace edittest;

// ---- Text model --------------------------------------------------------------------------------------

TEST_CASE("the text is held as rows that end paragraphs, and length counts each paragraph end")
{
    vtest::application();
    Editor e;
    // An editor without text still has one row, and that row's paragraph end counts, so the length
    // starts at 1 and not at 0.
    CHECK(e.numLines() == 1);
    CHECK(e.text() == "");
    CHECK(e.length() == 1);

    // Two paragraphs of one character each give 1 + 1 + 1 + 1 = 4: both paragraph ends count,
    // although text() holds just one line feed.
    e.setText("a\nb");
    CHECK(e.numLines() == 2);
    CHECK(e.textLine(0) == "a");
    CHECK(e.textLine(1) == "b");
    // A row past the last gives a null string, which a caller can tell from the empty string of an
    // empty row.
    CHECK(e.textLine(2).isNull());
    CHECK(e.text() == "a\nb");
    CHECK(e.length() == 4);

    SUBCASE("append on a new editor fills the empty row; after setText(\"\") it adds one")
    {
        Editor fresh;
        fresh.append("x");
        CHECK(fresh.numLines() == 1);
        CHECK(fresh.text() == "x");
        // The text is empty both before the first append and here, yet the two states differ: a
        // new editor's row is filled, while a row set by setText("") counts as a paragraph of its
        // own and stays above the appended one.
        fresh.setText("");
        fresh.append("y");
        CHECK(fresh.numLines() == 2);
        CHECK(fresh.text() == "\ny");
    }
    SUBCASE("insertLine puts a paragraph before a row, or at the end, keeps the cursor, and is undone whole")
    {
        // The cursor keeps its numbers and not its text: it stood behind "b", and (1, 1) lies
        // inside "mid" after the insertion. The single undo takes back just "end", row and line
        // break together, which leaves three rows.
        e.setCursorPosition(1, 1);
        e.insertLine("mid", 1);
        e.insertLine("end");
        CHECK(e.text() == "a\nmid\nb\nend");
        CHECK(cursorOf(e) == std::pair(1, 1));
        e.undo();
        CHECK(e.text() == "a\nmid\nb");
        CHECK(e.numLines() == 3);
        // A position beyond the text is recorded where the text really went.
        e.insertAt("!", 99, 99);
        CHECK(e.text() == "a\nmid\nb!");
        // The undo works from the recorded position. Had (99, 99) been recorded as given, it would
        // not find the "!" that was put at the end of row 2.
        e.undo();
        CHECK(e.text() == "a\nmid\nb");
    }
    SUBCASE("removeLine shifts the cursor and the selection, and the only row leaves one empty row")
    {
        e.setText("one\ntwo\nthree");
        // The anchor is (1, 1) and the cursor (2, 5), so "wo\nthree" is marked. Removing row 0
        // moves both ends up by one. Removing row 1 then takes away the row the cursor was in, and
        // the cursor goes back to the end of "two", at (0, 3), with "wo" still marked.
        e.setCursorPosition(1, 1);
        e.setCursorPosition(2, 5, true);
        e.removeLine(0);
        CHECK(e.text() == "two\nthree");
        CHECK(e.markedText() == "wo\nthree");
        e.removeLine(1);
        CHECK(e.text() == "two");
        CHECK(cursorOf(e) == std::pair(0, 3));
        CHECK(e.markedText() == "wo");
        e.removeLine(0);
        CHECK(e.numLines() == 1);
        CHECK(e.text() == "");
        CHECK(!e.hasMarkedText());
    }
}

// The limit is compared with length(), which includes the paragraph end: "abc" has length 4, so a
// limit of 5 leaves room for one character and just the "w" of "wxyz" goes in.
TEST_CASE("the maximum length admits one character less than it says and never goes negative")
{
    vtest::application();
    Editor e;
    e.setText("abc");
    e.setMaxLength(5);
    e.setUndoEnabled(true);
    e.setCursorPosition(0, 3);
    e.insert("wxyz");
    CHECK(e.text() == "abcw");
    // Already beyond the limit: nothing goes in and nothing is recorded.
    e.setMaxLength(2);
    e.insert("q");
    CHECK(e.text() == "abcw");
    // The refused "q" must not have left an empty step behind, or this undo would be spent on it
    // and "abcw" would stay.
    e.undo();
    CHECK(e.text() == "abc");
}

// ---- How rows keep their characters ------------------------------------------------------------------

TEST_CASE("rows that gain a character above U+00FF and lose it again keep every character, through undo and redo")
{
    vtest::application();
    Editor e;
    e.setText(vstr(u"caf\u00e9 au lait\nsecond \u00ff"));
    // One edit and the whole text expected after it. The edits must not merge in the history,
    // since the loop further down takes one undo for each of them.
    struct Step {
        const char* what;
        std::function<void()> act;
        std::u16string text;
    } steps[] = {
        {"a wide character typed into an 8-bit row",
         [&] {
             e.setCursorPosition(0, 4);
             e.insert(vstr(u"\u20ac"));
         },
         u"caf\u00e9\u20ac au lait\nsecond \u00ff"},
        {"the first character past 8 bits at the end of the other row",
         [&] {
             e.setCursorPosition(1, 8);
             e.insert(vstr(u"\u0100"));
         },
         u"caf\u00e9\u20ac au lait\nsecond \u00ff\u0100"},
        {"a line break between the wide character and the 8-bit rest",
         [&] {
             e.setCursorPosition(0, 5);
             e.newLine();
         },
         u"caf\u00e9\u20ac\n au lait\nsecond \u00ff\u0100"},
        {"the wide character deleted",
         [&] {
             e.setCursorPosition(0, 4);
             e.del();
         },
         u"caf\u00e9\n au lait\nsecond \u00ff\u0100"},
        {"a selection across rows replaced by typing",
         [&] {
             e.setCursorPosition(0, 2);
             e.setCursorPosition(2, 3, true);
             e.insert(vstr(u"\u4e2d"));
         },
         u"ca\u4e2dond \u00ff\u0100"},
        {"a wide character backspaced away",
         [&] {
             e.setCursorPosition(0, 9);
             e.backspace();
         },
         u"ca\u4e2dond \u00ff"},
        {"the last wide character deleted",
         [&] {
             e.setCursorPosition(0, 2);
             e.del();
         },
         u"caond \u00ff"},
    };
    // texts[0] is the text before the first step and texts[i] the text after step i, so undoing
    // step i must give texts[i - 1] and redoing it texts[i].
    std::vector<std::u16string> texts{u16(e.text())};
    for (const Step& step : steps) {
        CAPTURE(step.what);
        step.act();
        CHECK(str(e.text()) == str(vstr(step.text)));
        texts.push_back(step.text);
    }
    // Each row gives back what the whole text holds, and so does a selection of everything.
    std::u16string joined;
    // Rows are joined with a line feed between them and none after the last. This holds here
    // because no wrap is set and each row is a whole paragraph.
    for (int line = 0; line < e.numLines(); ++line)
        joined += u16(e.textLine(line)) + (line + 1 < e.numLines() ? u"\n" : u"");
    CHECK(joined == texts.back());
    e.selectAll();
    CHECK(u16(e.markedText()) == texts.back());
    for (std::size_t i = texts.size() - 1; i > 0; --i) {
        e.undo();
        CHECK(str(e.text()) == str(vstr(texts[i - 1])));
    }
    for (std::size_t i = 1; i < texts.size(); ++i) {
        e.redo();
        CHECK(str(e.text()) == str(vstr(texts[i])));
    }
}

TEST_CASE("NUL, control characters and every width of character come back as they went in")
{
    vtest::application();
    // Texts with a NUL inside are built with an explicit length, as the constructor from a pointer
    // alone would stop at the first NUL. U+1F600 takes two UTF-16 units, so the fifth text has a
    // size of 4 and the editor's length for it is 5. None of the texts has a line feed, so each
    // stays in row 0.
    const std::u16string cases[] = {
        std::u16string(1, u'\0'), std::u16string(u"a\0b\0", 4), u"\x01\x1f\x7f\t\r",
        u"\x80\xa0\xff",          u"\u0100\uffff\U0001F600",    std::u16string(u"\0\u00ff\u0100\0", 4),
    };
    for (const std::u16string& text : cases) {
        CAPTURE(str(vstr(text)));
        Editor e;
        e.setText(vstr(text));
        CHECK(u16(e.text()) == text);
        CHECK(u16(e.textLine(0)) == text);
        CHECK(e.length() == int(text.size()) + 1);
        // Put into the middle of an 8-bit row, and selected again.
        e.setText("[]");
        e.setCursorPosition(0, 1);
        e.insert(vstr(text));
        CHECK(u16(e.textLine(0)) == u"[" + text + u"]");
        e.setCursorPosition(0, 1);
        e.setCursorPosition(0, 1 + int(text.size()), true);
        CHECK(u16(e.markedText()) == text);
    }
}

TEST_CASE("a line of 200,000 characters takes typing in its middle, a wide character and its removal")
{
    vtest::application();
    ShownEditor s;
    Editor& e = *s.editor;
    std::u16string model;
    // Each seventh character is a blank, the others run through the alphabet. A piece copied to
    // the wrong place would therefore show up in the comparison, which a row of one repeated
    // letter would hide.
    for (int i = 0; i < 200000; ++i)
        model += char16_t(i % 7 == 6 ? u' ' : u'a' + i % 26);
    e.setText(vstr(model));
    CHECK(e.textLine(0).length() == 200000);
    e.setCursorPosition(0, 100000);
    // The "x" and "y" move the cursor from 100000 to 100002, where the euro sign goes in, so the
    // cursor ends at 100003. Backspace removes the character before it, at 100002.
    s.type(u"xy");
    model.insert(100000, u"xy");
    CHECK(u16(e.textLine(0)) == model);
    s.type(u"\u20ac");
    model.insert(100002, u"\u20ac");
    CHECK(u16(e.textLine(0)) == model);
    CHECK(cursorOf(e) == std::pair(0, 100003));
    s.key(VK_BACK);
    model.erase(100002, 1);
    CHECK(u16(e.text()) == model);
    CHECK(e.length() == int(model.size()) + 1);
    // The backspacing is a step of its own, apart from the typing before it, so one undo brings
    // back the euro sign and nothing else.
    e.undo();
    model.insert(100002, u"\u20ac");
    CHECK(u16(e.text()) == model);
}

TEST_CASE("edits spread over many rows keep the stored characters within a bound of the text")
{
    vtest::application();
    Editor e;
    // Without a history, the bytes counted at the end come from the rows and their dead copies,
    // not from recorded steps.
    e.setUndoEnabled(false);
    std::vector<std::u16string> model(200, std::u16string(500, u'a'));
    std::u16string all;
    for (std::size_t i = 0; i < model.size(); ++i)
        all += model[i] + (i + 1 < model.size() ? u"\n" : u"");
    e.setText(vstr(all));
    // Each edit writes its row anew elsewhere: megabytes of dead copies, more than the text itself.
    for (int k = 0; k < 8000; ++k) {
        // 37 and 200 have no common factor, so any 200 edits in a row touch each row once, and
        // 8000 edits touch each row 40 times. The column is at most 499 and a row never gets
        // shorter than 500, so the position is always inside the row.
        const int line = k * 37 % 200;
        const int col = k % 500;
        const char16_t c = k % 3 == 0 ? u'\u20ac' : char16_t(u'b' + k % 20);
        e.insertAt(vstr(std::u16string(1, c)), line, col);
        model[std::size_t(line)].insert(std::size_t(col), 1, c);
        // Each fourth edit deletes the character it has just put in. The row is then written twice
        // with no gain in text, which makes more dead copies while the live text hardly grows.
        if (k % 4 == 3) {
            e.setCursorPosition(line, col);
            e.del();
            model[std::size_t(line)].erase(std::size_t(col), 1);
        }
    }
    for (int line = 0; line < 200; ++line) {
        CAPTURE(line);
        REQUIRE(u16(e.textLine(line)) == model[std::size_t(line)]);
    }
    std::size_t live = 0;
    std::size_t used = 0;
    VMultiLineEditAccess::storedBytes(&e, &live, &used);
    // A character takes at least one byte, and the rows never fall below their first 500
    // characters, so 200 * 500 = 100,000 is a lower bound for the live bytes.
    CHECK(live >= 200 * 500);
    // The bound is twice the live bytes plus a fixed allowance of 1 MiB and 64 KiB. It fails if
    // dead copies pile up with the number of edits instead of being cleared away now and then.
    CHECK(used <= 2 * live + 1024 * 1024 + 64 * 1024);
}

TEST_CASE("a row that gets shorter keeps its place, unless it leaves most of a page of its own")
{
    vtest::application();
    Editor e;
    e.setUndoEnabled(false);
    // Gives the bytes in use now. The live count is fetched too, because storedBytes() is handed
    // both addresses, and is then dropped.
    auto used = [&e] {
        std::size_t live = 0;
        std::size_t used = 0;
        VMultiLineEditAccess::storedBytes(&e, &live, &used);
        return used;
    };
    e.setText(vstr(std::u16string(100, u'a') + u"\n" + std::u16string(100, u'b')));
    const std::size_t shared = used();
    e.setCursorPosition(0, 10);
    e.setCursorPosition(0, 100, true);
    e.del();
    CHECK(e.textLine(0) == "aaaaaaaaaa");
    // The first row loses characters 10 to 99. The count falls by exactly those 90, which shows
    // that the ten left were not copied to a new place: a copy would have added 10 bytes.
    CHECK(used() == shared - 90);

    e.setText(vstr(std::u16string(20000, u'c')));
    CHECK(used() == 20000);
    e.setCursorPosition(0, 100);
    e.setCursorPosition(0, 20000, true);
    e.del();
    CHECK(e.length() == 101);
    // 20,000 characters of 8 bits count as 20,000 bytes. When 100 are left the count is 100, so
    // the large block is no longer held for the sake of a short row.
    CHECK(used() == 100);
}

TEST_CASE("a deletion that runs out of memory for the joined row leaves the text as it was")
{
    vtest::application();
    Editor e;
    e.setWordWrap(VMultiLineEdit::NoWrap);
    // Each row fits a shared page; two of them joined need a page of their own.
    const std::u16string row(5000, u'a');
    const VString text = vstr(row + u"\n" + row + u"\n" + row + u"\n" + row);
    struct Case {
        const char* name;
        int line1, col1, line2, col2;
    };
    // The first case has equal ends, which means that no mark is set and del() joins row 1 with
    // row 2. The other two mark text, and their joined rows take the first 4000 characters of row
    // 1 and a whole row of 5000.
    const Case cases[] = {
        {"the line break after the cursor", 1, 5000, 1, 5000},
        {"a mark from one row into the next", 1, 4000, 2, 0},
        {"a mark over three rows", 1, 4000, 3, 0},
    };
    for (const bool recording : {false, true}) {
        CAPTURE(recording);
        e.setUndoEnabled(recording);
        for (const Case& c : cases) {
            CAPTURE(std::string(c.name));
            // With undo on, what goes is kept first; memory may then run out for it or for the joined row.
            bool refused = true;
            // granted is the number of allocations that succeed before they start to fail.
            // Counting up from 0 puts the shortage at each allocation of the deletion in turn,
            // until one run gets through without a report; 40 is just a stop for the loop.
            for (int granted = 0; refused && granted < 40; ++granted) {
                CAPTURE(granted);
                // Each round starts from a fresh text, which also empties the history. The check
                // for 0 undo commands below therefore speaks of this deletion alone.
                e.setText(text);
                e.setCursorPosition(c.line1, c.col1);
                if (c.line2 != c.line1 || c.col2 != c.col1)
                    e.setCursorPosition(c.line2, c.col2, true);
                {
                    // Both objects act for as long as this block lasts. The checks come after it
                    // because they build strings themselves and would otherwise run into the same
                    // shortage.
                    const vtest::ExpectFatal fatal("Out of memory", vtest::ExpectMessage::AnyNumberOrNone);
                    const vtest::FailingAllocations failing(granted);
                    e.del();
                    refused = fatal.seen() > 0;
                }
                if (!refused)
                    break;
                CHECK(e.text() == text);
                CHECK(e.numLines() == 4);
                // Nothing went, so there is nothing to undo.
                CHECK(VMultiLineEditAccess::undoSteps(&e) == 0);
            }
        }
    }
}

TEST_CASE("line and length limits cut the text once and drop the undo history that no longer fits")
{
    vtest::application();
    Editor e;
    e.setText("first line\nsecond\nthird");
    // The "!" goes in at (0, 0) and is recorded as a step. Cutting the rows to four characters
    // makes that record useless, so the undo further down must change nothing.
    e.insert("!");
    e.setCursorPosition(2, 5);
    e.setCursorPosition(0, 8, true);
    e.setMaxLineLength(4);
    CHECK(e.text() == "!fir\nseco\nthir");
    // The cursor stood at column 8 of "!first line" and is pulled back to the end of the shortened
    // row, column 4.
    CHECK(cursorOf(e) == std::pair(0, 4));
    e.undo();
    CHECK(e.text() == "!fir\nseco\nthir");

    e.setMaxLines(2);
    CHECK(e.numLines() == 2);
    CHECK(e.text() == "!fir\nseco");
    CHECK(e.numRows() == 2);
    // Raising a limit cuts nothing; insertion is not cut by either.
    e.setMaxLines(5);
    e.setCursorPosition(1, 4);
    // "second" has six characters and "lines" five, both above the line length of 4 that is still
    // set, and the two new rows bring the text to four of the five rows allowed.
    e.insert("nd\nmore\nlines");
    CHECK(e.text() == "!fir\nsecond\nmore\nlines");
}

// ---- Layout ------------------------------------------------------------------------------------------

TEST_CASE("word wrap breaks paragraphs into rows and keeps the text")
{
    vtest::application();
    Editor e;
    e.resize(200, 120);
    const VFontMetrics fm = e.fontMetrics();

    SUBCASE("at white space the blank stays at the end of the first row")
    {
        e.setWordWrap(VMultiLineEdit::FixedPixelWidth);
        // One pixel less than "abc de" needs, so the row can't hold the "d" and "e" of the second
        // word and has to break at the blank before it.
        e.setWrapColumnOrWidth(fm.width("abc de") - 1);
        e.setText("abc def");
        CHECK(e.numLines() == 2);
        CHECK(e.textLine(0) == "abc ");
        CHECK(e.textLine(1) == "def");
        CHECK(e.text() == "abc def");
        // Seven characters and one paragraph end make 8. The break made by the wrap is not part of
        // the text and adds nothing.
        CHECK(e.length() == 8);
    }
    SUBCASE("a long first word is kept whole up to its blank; continuation rows break it")
    {
        e.setWordWrap(VMultiLineEdit::FixedColumnWidth);
        // With four columns, "abcdefgh" is twice too long but is the first word of its paragraph,
        // so it stays whole with its blank, nine characters in one row. "ijklmnopq" starts on a
        // continuation row and is cut after each four characters: "ijkl", "mnop", "q".
        e.setWrapColumnOrWidth(4);
        e.setText("abcdefgh ijklmnopq");
        CHECK(e.textLine(0) == "abcdefgh ");
        CHECK(e.textLine(1) == "ijkl");
        CHECK(e.textLine(2) == "mnop");
        CHECK(e.textLine(3) == "q");
        CHECK(e.text() == "abcdefgh ijklmnopq");
    }
    SUBCASE("a continuation row laid out again after an edit still breaks its long word")
    {
        e.setWordWrap(VMultiLineEdit::FixedColumnWidth);
        e.setWrapColumnOrWidth(4);
        e.setText("abcdefgh ijklmnopq");
        // Deleting "n" from "mnop" lets "q" move up, and inserting "z" pushes it down again. The
        // row laid out anew must still be known as a continuation row: treated as the first of its
        // paragraph, it would keep the long word whole.
        e.setCursorPosition(2, 1);
        e.del();
        CHECK(e.textLine(1) == "ijkl");
        CHECK(e.textLine(2) == "mopq");
        e.setCursorPosition(2, 0);
        e.insert("z");
        CHECK(e.textLine(1) == "ijkl");
        CHECK(e.textLine(2) == "zmop");
        CHECK(e.textLine(3) == "q");
        CHECK(e.text() == "abcdefgh ijklzmopq");
    }
    SUBCASE("the selection stays on its text while rows are broken anew and lines go in above it")
    {
        e.setWordWrap(VMultiLineEdit::FixedColumnWidth);
        e.setWrapColumnOrWidth(4);
        e.setText("abc def ghi");
        // The rows are "abc ", "def " and "ghi", and the last one is marked. "q " at the start
        // makes a row of its own and moves "ghi" from row 2 to row 3; the inserted line moves it
        // on to row 4. The deletion at the end shows that the mark's real position moved along,
        // not just the string it reports.
        e.setCursorPosition(2, 0);
        e.setCursorPosition(2, 3, true);
        REQUIRE(e.markedText() == "ghi");
        e.insertAt("q ", 0, 0);
        CHECK(e.textLine(3) == "ghi");
        CHECK(e.markedText() == "ghi");
        e.insertLine("new", 0);
        CHECK(e.markedText() == "ghi");
        e.del();
        CHECK(e.text() == "new\nq abc def ");
    }
    SUBCASE("anywhere breaks between any characters and reserves the wrap mark")
    {
        e.setWrapPolicy(VMultiLineEdit::Anywhere);
        e.setWordWrap(VMultiLineEdit::FixedColumnWidth);
        e.setWrapColumnOrWidth(3);
        e.setText("abcdefg");
        CHECK(e.textLine(0) == "abc");
        CHECK(e.textLine(1) == "def");
        CHECK(e.textLine(2) == "g");
        // The mark's 8 pixels are part of every row's width.
        CHECK(e.maxLineWidth() >= fm.width("abc") + 8 + 2 * e.hMargin() - 2);
    }
    SUBCASE("the widget's width: a narrower editor has more rows, and the text is unchanged")
    {
        ShownEditor shown(200, 120);
        Editor& w = *shown.editor;
        w.setWordWrap(VMultiLineEdit::WidgetWidth);
        const VString text("the quick brown fox jumps over the lazy dog and runs far away");
        w.setText(text);
        const int wide = w.numLines();
        CHECK(wide > 1);
        w.resize(90, 120);
        // The new width may be laid out only after events have been handled, so the row count is
        // polled instead of being read straight after resize().
        CHECK(vtest::waitUntil([&] { return w.numLines() > wide; }));
        CHECK(w.text() == text);
        // The blank a row was broken at stays at its end and may reach beyond the width, so it is
        // trimmed before the row is measured.
        for (int i = 0; i < w.numLines(); ++i)
            CHECK(fm.width(w.textLine(i).trimWhiteSpace()) <= 90);
    }
    SUBCASE("changing the wrap mode keeps text that the length limit would refuse")
    {
        e.setText("0 1 2 3 4 5");
        // The text has 11 characters, far above the limit of 3. A new wrap has to lay out the rows
        // without passing the text through the limited insertion, or most of it would be lost.
        // Four columns give "0 1 ", "2 3 " and "4 5".
        e.setMaxLength(3);
        e.setWordWrap(VMultiLineEdit::FixedColumnWidth);
        e.setWrapColumnOrWidth(4);
        CHECK(e.text() == "0 1 2 3 4 5");
        CHECK(e.numLines() == 3);
    }
}

TEST_CASE("the column is as wide as the widest row after a margin change and a deletion across rows")
{
    vtest::application();
    Editor e;
    const VFontMetrics fm = e.fontMetrics();
    const VString wide("a single row that fits");
    e.setText(wide + VChar('\n') + VString("short"));
    // Works out a row's width independently: the widths of its characters one by one, started at
    // minus the left bearing of the first so that a glyph reaching left of its origin has room.
    // The strings passed in are not empty, as t.at(0) is read without a check.
    auto measured = [&fm](const VString& t) {
        int w = -fm.leftBearing(t.at(0));
        for (uint i = 0; i < t.length(); ++i)
            w += fm.width(t.at(i));
        return w;
    };
    const int textW = measured(wide);
    CHECK(e.maxLineWidth() == textW + 2 * e.hMargin());
    e.setHMargin(10);
    // The margin counts on both sides, 2 * 10 = 20. The text keeps its width, so only the margin's
    // share may change.
    CHECK(e.maxLineWidth() == textW + 20);
    CHECK(e.cellWidth() == e.maxLineWidth());

    // A selection across rows joins them into one row measured anew.
    e.setHMargin(3);
    e.setText("ab\n" + wide + " and more");
    // The mark runs from the end of "ab" to the start of the next row, so it holds nothing but the
    // line break. Afterwards the widest row is one that did not exist before, and 6 is twice the
    // margin of 3.
    e.setCursorPosition(0, 2);
    e.setCursorPosition(1, 0, true);
    e.del();
    CHECK(e.text() == "ab" + wide + " and more");
    const VString joined = e.textLine(0);
    CHECK(e.maxLineWidth() == measured(joined) + 6);
}

TEST_CASE("a row that is not wrapped is as wide as the same row laid out by a wrap it fits in")
{
    vtest::application();
    const char16_t* const texts[] = {u"a\tb", u"\tlead", u"mid\t\ttabs", u"wide \u0100\u4e00 chars\tx",
                                     u"short\n\ta second, longer paragraph"};
    for (const char16_t* text : texts) {
        const VString s = vstr(text);
        CAPTURE(str(s));
        Editor unwrapped;
        unwrapped.setText(s);
        // Goes through append() instead of setText(), which has to measure the new row to the same
        // width. Its row count is not compared, since append() can leave the earlier empty row
        // above the new text.
        Editor appended;
        appended.setText(VString());
        appended.append(s);
        Editor wrapped;
        wrapped.setWordWrap(VMultiLineEdit::FixedPixelWidth);
        // Wide enough that no row here breaks. The wrapping layout then has to agree with the
        // plain one about tabs, whose width depends on where in the row they start.
        wrapped.setWrapColumnOrWidth(100000);
        wrapped.setText(s);
        CHECK(unwrapped.numLines() == wrapped.numLines());
        CHECK(unwrapped.maxLineWidth() == wrapped.maxLineWidth());
        CHECK(appended.maxLineWidth() == wrapped.maxLineWidth());
    }
}

TEST_CASE("a row wider than 32767 pixels is shown at its full width")
{
    vtest::application();
    Editor e;
    e.resize(300, 100);
    VString longLine;
    // 32767 is the largest signed 16-bit number. With 8000 characters the row passes it as soon as
    // a "w" is 5 pixels wide.
    longLine.fill(VChar('w'), 8000);
    e.setText(longLine);
    CHECK(e.maxLineWidth() > 32767);
    CHECK(e.cellWidth() == e.maxLineWidth());
    e.setCursorPosition(0, 8000);
    // The editor is 300 pixels wide, so showing the cursor at the row's end means scrolling almost
    // the whole row out to the left. The offset must hold such values as well as the width does.
    CHECK(e.xOffset() > 32767);
}

// ---- Typing, keys and the cursor ---------------------------------------------------------------------

TEST_CASE("typed keys edit the text and each changing key says so once")
{
    vtest::application();
    ShownEditor s;
    vtest::SignalRecorder changed(s.editor, SIGNAL(textChanged()));
    vtest::SignalRecorder returned(s.editor, SIGNAL(returnPressed()));
    s.type(u"hello");
    CHECK(s.editor->text() == "hello");
    // Five keys, five signals: one for each changing key, even though the letters may end up in
    // one undo step.
    CHECK(changed.count() == 5);
    s.key(VK_RETURN);
    s.type(u"world");
    CHECK(s.editor->text() == "hello\nworld");
    CHECK(returned.count() == 1);
    // Home goes to (1, 0), so Backspace removes the line break and the cursor lands where "hello"
    // ended, at column 5. After Ctrl+Home there is nothing before the cursor and Backspace must
    // leave the text alone.
    s.key(VK_HOME);
    s.key(VK_BACK);
    CHECK(s.editor->text() == "helloworld");
    CHECK(cursorOf(*s.editor) == std::pair(0, 5));
    s.key(VK_HOME, vtest::ControlModifier);
    s.key(VK_BACK);
    CHECK(s.editor->text() == "helloworld");
    changed.clear();
    // Two plain steps bring the cursor to column 2 and two with Shift mark columns 2 to 4, "ll".
    // Moving and marking must not count as changes. The typed "L" then replaces both letters,
    // which leaves nine characters.
    s.key(VK_RIGHT);
    s.key(VK_RIGHT);
    s.key(VK_RIGHT, vtest::ShiftModifier);
    s.key(VK_RIGHT, vtest::ShiftModifier);
    CHECK(changed.count() == 0);
    CHECK(s.editor->markedText() == "ll");
    s.type(u"L");
    CHECK(s.editor->text() == "heLoworld");
    // The text is a single word, so Ctrl+Right goes to its end at column 9 and Ctrl+Shift+Left
    // marks all of it on the way back.
    s.key(VK_RIGHT, vtest::ControlModifier);
    CHECK(cursorOf(*s.editor) == std::pair(0, 9));
    s.key(VK_LEFT, vtest::ControlModifier | vtest::ShiftModifier);
    CHECK(s.editor->markedText() == "heLoworld");
}

TEST_CASE("Shift with an arrow that cannot move selects nothing, whatever an earlier click or edit left behind")
{
    vtest::application();
    ShownEditor s;
    Editor& e = *s.editor;
    VString text;
    for (int i = 0; i < 400; ++i)
        text += VString("line ") + VString::number(i) + VChar('\n');
    text += "end";
    struct Case {
        const char* what;
        int placeKey;
        int placeModifiers;
        int shiftedKey;
    };
    const Case cases[] = {
        {"Shift+Down on the last line", VK_END, vtest::ControlModifier, VK_DOWN},
        {"Shift+Right at the end", VK_END, vtest::ControlModifier, VK_RIGHT},
        {"Shift+Up on the first line", VK_HOME, vtest::ControlModifier, VK_UP},
        {"Shift+Left at the start", VK_HOME, vtest::ControlModifier, VK_LEFT},
    };
    for (const Case& c : cases) {
        const std::string what = c.what;
        CAPTURE(what);
        e.setText(text);
        // A click and typing leave the anchor in the middle of the text, with nothing selected.
        const VPoint middle = s.pointAt(2, 3);
        vtest::mouseClick(s.hwnd(), vtest::LeftButton, middle.x(), middle.y());
        s.type(u"ab");
        s.key(c.placeKey, c.placeModifiers);
        s.key(c.shiftedKey, vtest::ShiftModifier);
        CHECK_FALSE(e.hasMarkedText());
        s.type(u"x");
        // Two letters at the click, the "x" and the counted paragraph end make the 4. If the
        // shifted arrow had marked from the old anchor at row 2, the "x" would have replaced
        // everything between there and the cursor and the length would be far smaller.
        CHECK(e.length() == int(text.length()) + 4);
        CHECK(e.textLine(2) == "linabe 2");
    }
}

TEST_CASE("Up and Down start from the column where typing, Return or a new text left the cursor")
{
    vtest::application();
    ShownEditor s;
    Editor& e = *s.editor;
    // Rows of one letter, so that a column has the same x on every row.
    e.setText("xxxxxxxxxx\nxxxxxxxxxx\nxxxxxxxxxx\nxxxxxxxxxx");
    e.setCursorPosition(0, 4);
    // Down remembers a horizontal place for the next Up or Down. It goes to (1, 4), typing moves
    // the cursor to column 6, and the next Down must use 6 and not the remembered 4. Return leaves
    // the cursor at (3, 0), from where Down goes to (4, 0).
    s.key(VK_DOWN);
    s.type(u"xx");
    s.key(VK_DOWN);
    CHECK(cursorOf(e) == std::pair(2, 6));
    s.key(VK_RETURN);
    s.key(VK_DOWN);
    CHECK(cursorOf(e) == std::pair(4, 0));
    e.setCursorPosition(0, 4);
    s.key(VK_DOWN);
    // The new text puts the cursor back to (0, 0). The column 4 remembered from the Down just
    // before must go with the old text, or the next Down would end at (1, 4).
    e.setText("xxxxxxxxxx\nxxxxxxxxxx");
    s.key(VK_DOWN);
    CHECK(cursorOf(e) == std::pair(1, 0));
}

TEST_CASE("the read-only editor ignores typing and scrolls with the arrows")
{
    vtest::application();
    ShownEditor s(200, 100);
    VString text;
    for (int i = 0; i < 40; ++i)
        text += VString("line ") + VString::number(i) + VChar('\n');
    s.editor->setText(text);
    s.editor->setReadOnly(true);
    s.type(u"x");
    CHECK(s.editor->text() == text);
    s.key(VK_DOWN);
    s.key(VK_DOWN);
    // In a read-only editor the arrows move the view and not the cursor: two keys scroll two rows
    // while the cursor stays at (0, 0). Page Down then adds the number of whole rows that fit in
    // the view.
    CHECK(s.editor->topCell() == 2);
    CHECK(cursorOf(*s.editor) == std::pair(0, 0));
    s.key(VK_NEXT);
    CHECK(s.editor->topCell() == 2 + s.editor->viewHeight() / s.editor->cellHeight());
}

TEST_CASE("soft-broken rows: the cursor stops before the kept blank, Delete and Backspace remove the right character")
{
    vtest::application();
    ShownEditor s;
    Editor& e = *s.editor;
    e.setWordWrap(VMultiLineEdit::FixedColumnWidth);
    e.setWrapColumnOrWidth(4);
    e.setUndoEnabled(true);
    e.setText("abc def");
    REQUIRE(e.textLine(0) == "abc ");
    e.setCursorPosition(0, 0);
    // Columns 0 to 3 of "abc " can be reached, but not the place behind the blank: (0, 4) and (1,
    // 0) are the same offset, 4, in the text. The fourth key therefore goes on to the next row,
    // and the mark takes the blank in.
    for (int i = 0; i < 3; ++i)
        s.key(VK_RIGHT, vtest::ShiftModifier);
    CHECK(cursorOf(e) == std::pair(0, 3));
    s.key(VK_RIGHT, vtest::ShiftModifier);
    CHECK(cursorOf(e) == std::pair(1, 0));
    CHECK(e.markedText() == "abc ");

    SUBCASE("Backspace at a continuation row's start removes the blank before it")
    {
        // The mark over "abc " is still set here, so the first Backspace deletes it. The second
        // runs without a mark at (1, 0) and must remove a real character, the blank at offset 3,
        // since there is no line feed between the rows.
        s.key(VK_BACK);
        CHECK(e.text() == "def");
        e.setText("abc def");
        e.setCursorPosition(1, 0);
        s.key(VK_BACK);
        CHECK(e.text() == "abcdef");
        e.undo();
        CHECK(e.text() == "abc def");
    }
    SUBCASE("breaking anywhere, Delete at a row's end removes the next row's first letter, undoably")
    {
        e.setWrapPolicy(VMultiLineEdit::Anywhere);
        e.setText("abcdefgh");
        REQUIRE(e.textLine(0) == "abcd");
        // The rows are "abcd" and "efgh". The "!" is a step of its own that the deletion must not
        // disturb. Delete at the end of "abcd" has no line break to remove, so it takes the "e"
        // from the next row, and undo has to put it back at the same offset.
        e.setCursorPosition(1, 4);
        e.insert("!");
        e.setCursorPosition(0, 4);
        e.del();
        CHECK(e.text() == "abcdfgh!");
        e.undo();
        CHECK(e.text() == "abcdefgh!");
        e.undo();
        CHECK(e.text() == "abcdefgh");
    }
    SUBCASE("a line break at a continuation row's start ends the row above, which keeps no empty row below it")
    {
        e.setCursorPosition(1, 0);
        // The wrap already breaks the text at this place. The new line feed turns that break into
        // a paragraph end, so the number of rows stays 2 instead of growing by an empty one.
        // killLine() at the end of the first row then removes the line feed again.
        e.newLine();
        CHECK(e.text() == "abc \ndef");
        CHECK(e.numLines() == 2);
        e.setCursorPosition(0, 4);
        e.killLine();
        CHECK(e.text() == "abc def");
    }
    SUBCASE("killLine at a soft row's end is undone exactly")
    {
        e.setText("abc def ghi");
        e.setUndoEnabled(true);
        e.setCursorPosition(0, 4);
        // Unlike at a paragraph's end there is no line feed to remove here. What goes is the blank
        // at offset 3, the last character of the row, and the "d" of the next row stays.
        e.killLine();
        CHECK(e.text() == "abcdef ghi");
        e.undo();
        CHECK(e.text() == "abc def ghi");
    }
}

TEST_CASE("page down never moves the view up, and page up on the first page goes to the first row")
{
    vtest::application();
    ShownEditor s(200, 120);
    Editor& e = *s.editor;
    VString text;
    for (int i = 0; i < 30; ++i)
        text += VString::number(i) + VChar('\n');
    e.setText(text);
    // Whole rows that fit in the view; a row cut off at the bottom is not counted.
    const int page = e.viewHeight() / e.cellHeight();
    e.setCursorPosition(0, 0);
    s.key(VK_NEXT);
    CHECK(e.topCell() == page);
    CHECK(cursorOf(e).first == page);
    int top = e.topCell();
    // More keys than the text may have pages left, on purpose: near the end the view can't move on
    // by a full page, and it must then stay or move less, never back. The cursor still has to
    // arrive at the last row, the empty one after the final line feed.
    for (int i = 0; i < 6; ++i) {
        s.key(VK_NEXT);
        CHECK(e.topCell() >= top);
        top = e.topCell();
    }
    CHECK(cursorOf(e).first == e.numLines() - 1);
    e.setTopCell(0);
    // The view is already at the top, so Page Up can't scroll. The cursor must go to row 0 all the
    // same and not stay at row 2.
    e.setCursorPosition(2, 0);
    s.key(VK_PRIOR);
    CHECK(cursorOf(e).first == 0);
    CHECK(e.topCell() == 0);
    e.setCursorPosition(3, 0);
    s.key(VK_NEXT, vtest::ShiftModifier);
    CHECK(e.hasMarkedText());
}

// ---- Undo and redo -----------------------------------------------------------------------------------

TEST_CASE("undo and redo take whole steps: typing, backspacing, replacing a selection")
{
    vtest::application();
    ShownEditor s;
    Editor& e = *s.editor;
    vtest::SignalRecorder undoAvail(&e, SIGNAL(undoAvailable(bool)));
    vtest::SignalRecorder redoAvail(&e, SIGNAL(redoAvailable(bool)));
    s.type(u"abc");
    // The signal tells that undo has become possible, so three letters send it once.
    CHECK(undoAvail.count() == 1);
    s.key('Z', vtest::ControlModifier);
    CHECK(e.text() == "");
    CHECK(redoAvail.count() == 1);
    s.key('Y', vtest::ControlModifier);
    CHECK(e.text() == "abc");

    // Typing on at the end of the redone text joins its step; backspacing is one step of its own.
    s.type(u"def");
    s.key(VK_BACK);
    s.key(VK_BACK);
    s.key(VK_BACK);
    e.undo();
    CHECK(e.text() == "abcdef");
    e.undo();
    CHECK(e.text() == "");
    // The first redo brings back "abcdef" and the second repeats the three backspacings as one
    // step, which gives "abc".
    e.redo();
    e.redo();
    CHECK(e.text() == "abc");

    // Three forward deletions at one place are three steps.
    e.setCursorPosition(0, 0);
    for (int i = 0; i < 3; ++i)
        s.key(VK_DELETE);
    CHECK(e.text() == "");
    // If the three deletions had merged as the backspacings do, this single undo would bring back
    // all of "abc".
    e.undo();
    CHECK(e.text() == "c");

    e.setText("hello world");
    e.setCursorPosition(0, 0);
    e.setCursorPosition(0, 5, true);
    s.type(u"X");
    CHECK(e.text() == "X world");
    // Removing "hello" and inserting "X" are separate commands in the history but one step for the
    // user, so a single undo has to take back both.
    e.undo();
    CHECK(e.text() == "hello world");
    e.redo();
    CHECK(e.text() == "X world");
}

TEST_CASE("a new edit after undo empties the redo list, also when it merges")
{
    vtest::application();
    Editor e;
    // "ab" and "x" are two steps because "x" goes in at the front, not where "ab" ended. The undo
    // moves the "x" to the redo list.
    e.insert("ab");
    e.setCursorPosition(0, 0);
    e.insert("x");
    e.undo();
    CHECK(e.text() == "ab");
    vtest::SignalRecorder redoAvail(&e, SIGNAL(redoAvailable(bool)));
    // "c" joins the step of "ab"; the undone "x" must not come back at an offset that means other text now.
    e.setCursorPosition(0, 2);
    e.insert("c");
    REQUIRE(redoAvail.count() == 1);
    CHECK(redoAvail.arguments(0) == vtest::SignalRecorder::Arguments{"false"});
    // The redo list is empty, so this does nothing. The undo after it removes "abc" in one go,
    // which shows that "c" did join the step of "ab".
    e.redo();
    CHECK(e.text() == "abc");
    e.undo();
    CHECK(e.text() == "");
}

TEST_CASE("the undo depth drops the oldest whole step, never half a group")
{
    vtest::application();
    Editor e;
    e.setUndoDepth(2);
    // Going back to column 0 before each letter keeps them from merging, so there are three steps
    // for a depth of 2. The step of "a" is dropped: two undos remove "c" and "b", and the third
    // finds nothing.
    e.setCursorPosition(0, 0);
    e.insert("a");
    e.setCursorPosition(0, 0);
    e.insert("b");
    e.setCursorPosition(0, 0);
    e.insert("c");
    CHECK(e.text() == "cba");
    e.undo();
    e.undo();
    e.undo();
    CHECK(e.text() == "a");

    // A replaced selection is one group of four commands; with depth 3 it is kept whole.
    e.setText("hello");
    e.setUndoDepth(3);
    e.setCursorPosition(0, 0);
    e.setCursorPosition(0, 5, true);
    e.insert("X");
    e.setCursorPosition(0, 0);
    e.insert("Y");
    CHECK(e.text() == "YX");
    e.undo();
    CHECK(e.text() == "X");
    // The step of "Y" pushed the history over its depth, and the replaced selection went with all
    // of its commands. Dropping just some of them would let this undo take back half of the
    // replacement.
    e.undo();
    CHECK(e.text() == "X");

    // The group being recorded is never cut, even when it alone exceeds the depth.
    e.setText("hello");
    e.setUndoDepth(2);
    e.setCursorPosition(0, 0);
    e.setCursorPosition(0, 5, true);
    e.insert("Z");
    CHECK(e.text() == "Z");
    e.undo();
    CHECK(e.text() == "hello");
    e.redo();
    CHECK(e.text() == "Z");
}

TEST_CASE("undo does nothing in a read-only editor, and setText leaves no history")
{
    vtest::application();
    Editor e;
    e.insert("abc");
    e.setReadOnly(true);
    e.undo();
    CHECK(e.text() == "abc");
    e.setReadOnly(false);
    e.setText("new");
    // The insertion of "abc" belongs to a text that is gone. Its record must go as well, or undo
    // would delete three characters of "new".
    e.undo();
    CHECK(e.text() == "new");
    // Unlike setText(), clear() is an edit that can be undone, though both replace the whole text.
    e.clear();
    CHECK(e.text() == "");
    e.undo();
    CHECK(e.text() == "new");
}

// ---- The clipboard -----------------------------------------------------------------------------------

TEST_CASE("copy and paste translate line ends and control characters")
{
    vtest::application();
    const TestClipboard clipboard;
    ShownEditor s;
    Editor& e = *s.editor;
    e.setText("one\ntwo");
    e.selectAll();
    s.key('C', vtest::ControlModifier);
    CHECK(str(TestClipboard::content) == "one\r\ntwo");
    s.key(VK_INSERT, vtest::ControlModifier);
    // The pasted text is changed on the way in: CR LF becomes one line feed and the form feed a
    // blank, while the tab stays. All of it is one step, so a single undo gives back the two first
    // rows.
    TestClipboard::content = VString("a\r\nb\fc\td");
    e.setCursorPosition(1, 3);
    s.key('V', vtest::ControlModifier);
    CHECK(str(e.text()) == "one\ntwoa\nb c\td");
    e.undo();
    CHECK(e.text() == "one\ntwo");
    e.setEchoMode(VMultiLineEdit::Password);
    e.selectAll();
    TestClipboard::content = VString("kept");
    // With hidden characters, cut() still deletes the mark but must not put the text on the
    // clipboard, which therefore keeps its earlier content.
    e.cut();
    CHECK(e.text() == "");
    CHECK(TestClipboard::content == "kept");
}

// ---- The mouse ---------------------------------------------------------------------------------------

TEST_CASE("the mouse places the cursor, selects by dragging and by words")
{
    vtest::application();
    ShownEditor s;
    Editor& e = *s.editor;
    e.setText("alpha beta-gamma delta\nsecond line");
    const VPoint p = s.pointAt(0, 2);
    vtest::mouseClick(s.hwnd(), vtest::LeftButton, p.x(), p.y());
    CHECK(cursorOf(e) == std::pair(0, 2));

    const VPoint from = s.pointAt(0, 1);
    const VPoint to = s.pointAt(1, 3);
    vtest::mousePress(s.hwnd(), vtest::LeftButton, from.x(), from.y());
    // A move on the way, so that the mark is extended more than once before the button is
    // released, as with a real mouse.
    vtest::mouseMove(s.hwnd(), (from.x() + to.x()) / 2, to.y());
    vtest::mouseMove(s.hwnd(), to.x(), to.y());
    vtest::mouseRelease(s.hwnd(), vtest::LeftButton, to.x(), to.y());
    CHECK(str(e.markedText()) == "lpha beta-gamma delta\nsec");

    // Column 8 is the "t" of "beta-gamma", which covers columns 6 to 15. The hyphen does not end a
    // word here, while the blanks do.
    const VPoint word = s.pointAt(0, 8);
    vtest::mouseDoubleClick(s.hwnd(), vtest::LeftButton, word.x(), word.y());
    CHECK(str(e.markedText()) == "beta-gamma");
}

TEST_CASE("a click in the selection places the cursor, and a small move never primes a later drag")
{
    vtest::application();
    ShownEditor s;
    Editor& e = *s.editor;
    e.setText("drag this text around");
    e.setCursorPosition(0, 5);
    e.setCursorPosition(0, 9, true);
    REQUIRE(e.markedText() == "this");
    // The count runs on from earlier cases, so the checks below compare with this value and not
    // with zero.
    const int starts = VMultiLineEditAccess::dragStarts;

    const VPoint in = s.pointAt(0, 7);
    vtest::mousePress(s.hwnd(), vtest::LeftButton, in.x(), in.y());
    // A press inside the mark can mean a click or a drag of the text, so the editor only gets
    // ready. Two pixels are too few to start a drag, and the release settles it as a click: the
    // mark goes and the cursor is put at column 7.
    CHECK(VMultiLineEditAccess::dragPrimed(&e));
    vtest::mouseMove(s.hwnd(), in.x() + 2, in.y());
    vtest::mouseRelease(s.hwnd(), vtest::LeftButton, in.x(), in.y());
    CHECK(!VMultiLineEditAccess::dragPrimed(&e));
    CHECK(!e.hasMarkedText());
    CHECK(cursorOf(e).second == 7);

    // A selecting drag now selects, and leaves the text alone.
    const VPoint a = s.pointAt(0, 0);
    const VPoint b = s.pointAt(0, 4);
    vtest::mousePress(s.hwnd(), vtest::LeftButton, a.x(), a.y());
    vtest::mouseMove(s.hwnd(), b.x(), b.y());
    vtest::mouseRelease(s.hwnd(), vtest::LeftButton, b.x(), b.y());
    CHECK(e.markedText() == "drag");
    CHECK(e.text() == "drag this text around");
    CHECK(VMultiLineEditAccess::dragStarts == starts);

    // Moving beyond the start-drag distance from inside the selection starts a drag, cancelled here.
    const VPoint c = s.pointAt(0, 2);
    // The cancelling has to be arranged before the move that starts the drag. Otherwise the drag
    // could run on with nothing to end it.
    dtest::cancelNextDrag(s.hwnd());
    vtest::mousePress(s.hwnd(), vtest::LeftButton, c.x(), c.y());
    vtest::mouseMove(s.hwnd(), c.x() + 20, c.y());
    vtest::mouseRelease(s.hwnd(), vtest::LeftButton, c.x() + 20, c.y());
    CHECK(VMultiLineEditAccess::dragStarts == starts + 1);
    CHECK(e.text() == "drag this text around");
}

TEST_CASE("dropping the editor's own selection moves it in one undo step; a drop inside it does nothing")
{
    vtest::application();
    ShownEditor s;
    Editor& e = *s.editor;
    e.setWordWrap(VMultiLineEdit::FixedColumnWidth);
    e.setWrapColumnOrWidth(8);
    e.setText("one two three four");
    // Eight columns give the rows "one two ", "three " and "four", so (2, 0) is offset 14, in
    // front of "four".
    e.setUndoEnabled(true);
    e.setCursorPosition(0, 0);
    e.setCursorPosition(0, 4, true);
    REQUIRE(e.markedText() == "one ");
    VMultiLineEditAccess::drop(&e, "one ", s.pointAt(0, 2), true);
    CHECK(e.text() == "one two three four");
    // The mark lies before the target, so taking out its four characters moves the target from 14
    // to 10. Inserting there gives "two three one four". Using 14 after the removal would put the
    // text at the very end.
    VMultiLineEditAccess::drop(&e, "one ", s.pointAt(2, 0), true);
    CHECK(str(e.text()) == "two three one four");
    CHECK(e.markedText() == "one ");
    e.undo();
    CHECK(e.text() == "one two three four");
}

namespace {

// Tells the pointer's thread when a drag over the editor has come near the point it aims at.
class DropEditor : public Editor {
public:
    explicit DropEditor(VWidget* parent) : Editor(parent) {}
    // The point aimed at, in the same coordinates as the event's position. It must be set before
    // the drag starts.
    VPoint aim;
    /// Arrived only once the view has scrolled.
    bool untilScrolled = false;
    // Written by the editor's thread and read by the one that moves the pointer, hence the
    // volatile LONG and the interlocked write.
    volatile LONG arrived = 0;

protected:
    void dragMoveEvent(VDragMoveEvent* event) override
    {
        // The editor handles the move first, so the pointer's thread is not told to go on before
        // the editor knows where the pointer is.
        Editor::dragMoveEvent(event);
        // Up to 3 pixels off, counted as the horizontal plus the vertical distance, still count as
        // arrived, as the pointer may not hit the exact point. With untilScrolled set, the view
        // must also have its row 2 or a later one at the top.
        if ((event->pos() - aim).manhattanLength() <= 3 && (!untilScrolled || topCell() > 1))
            InterlockedExchange(&arrived, 1);
    }
};

} // namespace

TEST_CASE("a selection dragged by the real pointer to a later place in the editor moves there, undone in one step")
{
    vtest::application();
    VWidget window(nullptr, "window");
    auto* e = new DropEditor(&window);
    window.setGeometry(80, 80, 300, 100);
    e->setGeometry(0, 0, 300, 100);
    window.show();
    vtest::waitUntil([&] { return window.isActiveWindow(); });
    e->setText("one two three");
    e->setCursorPosition(0, 0);
    e->setCursorPosition(0, 4, true);
    REQUIRE(e->markedText() == "one ");
    // Connected after the text was set, so that the count of 1 at the end is the move alone:
    // removal and insertion together give one signal.
    vtest::SignalRecorder changed(e, SIGNAL(textChanged()));

    auto at = [e](int col) {
        // mapToView() does not include the frame, so its width is added on both axes. The height
        // is the middle of the first row.
        return VPoint(e->frameWidth() + e->mapToView(col, 0) + 1, e->frameWidth() + e->cellHeight() / 2);
    };
    e->aim = at(8);
    // Where the window really is on the screen, once the window manager has put it there.
    auto screen = [e](const VPoint& p) {
        POINT pt{p.x(), p.y()};
        ClientToScreen(e->winId(), &pt);
        return pt;
    };
    REQUIRE(vtest::waitUntil([&] { return vtest::shownOnScreen(window.winId()); }));
    // Everything the pointer's thread needs is filled in before start(). The start point is inside
    // the marked "one ", without which the press would begin a new mark. Column 8 is in front of
    // "three", so the text becomes "two " + "one " + "three".
    dtest::PointerDrag drag;
    drag.from = screen(at(1));
    drag.to = screen(e->aim);
    drag.arrived = &e->arrived;
    drag.start();
    CHECK(vtest::waitUntil([&] { return str(e->text()) == "two one three"; }, 15000));
    drag.finish();
    vtest::processEvents();
    CHECK(str(e->text()) == "two one three");
    CHECK(e->markedText() == "one ");
    CHECK(changed.count() == 1);
    e->undo();
    CHECK(e->text() == "one two three");
}

TEST_CASE("the editor's own drag held at its bottom edge scrolls and keeps the selection shown")
{
    vtest::application();
    VWidget window(nullptr, "window");
    auto* e = new DropEditor(&window);
    window.setGeometry(80, 80, 300, 120);
    e->setGeometry(0, 0, 300, 120);
    window.show();
    vtest::waitUntil([&] { return window.isActiveWindow(); });
    VPalette pal = e->palette();
    const VRgb highlight = 0xc00000;
    // All three groups get the colour, so the check holds whether or not the window is active
    // while it is grabbed.
    for (auto group : {VPalette::Active, VPalette::Inactive, VPalette::Disabled})
        pal.setColor(group, VColorGroup::Highlight, VColor(highlight, 0xffffffff));
    e->setPalette(pal);
    VString text;
    for (int i = 0; i < 40; ++i)
        text += VString("line ") + VString::number(i) + VChar('\n');
    e->setText(text);
    e->setCursorPosition(0, 0);
    // From the start of row 0 to the start of row 8, so rows 0 to 7 are marked in full.
    e->setCursorPosition(8, 0, true);
    const VString selected = e->markedText();

    auto screen = [e](const VPoint& p) {
        POINT pt{p.x(), p.y()};
        ClientToScreen(e->winId(), &pt);
        return pt;
    };
    const VPoint from(e->frameWidth() + e->mapToView(2, 0), e->frameWidth() + e->cellHeight() / 2);
    REQUIRE(vtest::waitUntil([&] { return vtest::shownOnScreen(window.winId()); }));
    // Six pixels above the bottom: still inside the editor, but close enough to the edge to make
    // it scroll while the pointer is held there.
    e->aim = VPoint(from.x(), e->height() - 6);
    e->untilScrolled = true;
    const int starts = VMultiLineEditAccess::dragStarts;
    dtest::PointerDrag drag;
    drag.from = screen(from);
    drag.to = screen(e->aim);
    drag.arrived = &e->arrived;
    // The drag is given up with Escape instead of ending in a drop, so text and mark must be the
    // same afterwards as before.
    drag.escape = true;
    drag.start();
    // Two conditions together mean that the drag is over: the count shows that it began, and the
    // state no longer being primed shows that it ended. The second alone would hold before the
    // press too.
    CHECK(vtest::waitUntil(
        [&] { return VMultiLineEditAccess::dragStarts > starts && !VMultiLineEditAccess::dragPrimed(e); }, 15000));
    drag.finish();
    vtest::processEvents();
    CHECK(e->text() == text);
    CHECK(e->markedText() == selected);
    const int top = e->topCell();
    REQUIRE(top > 1);
    // Rows 0 to 7 are marked, so with a top row of at most 6 the first row in view is certainly a
    // marked one, and that is the row looked at below.
    REQUIRE(top < 7);
    // The selected rows still in view show the highlight.
    const vtest::Grab g = vtest::grabWindow(e->winId());
    REQUIRE(!g.isNull());
    const int y = e->frameWidth() + e->cellHeight() / 2;
    // One pixel in the highlight colour along the middle of the row is enough, since the letters
    // cover some of the others.
    bool highlighted = false;
    for (int x = e->frameWidth(); x < e->frameWidth() + e->mapToView(4, top); ++x)
        highlighted |= g.pixel(x, y) == highlight;
    CHECK(highlighted);
}

// ---- Painting ----------------------------------------------------------------------------------------

TEST_CASE("a row paints its text, the selection reaches past the row's ends, and the cursor shows with focus")
{
    vtest::application();
    ShownEditor s(240, 80);
    Editor& e = *s.editor;
    VPalette pal = e.palette();
    // Four colours that differ clearly, so that a single pixel tells whether it belongs to the
    // background, plain text, the mark or marked text.
    const VRgb base = 0x20f020, text = 0x0000a0, highlight = 0xc00000, highlighted = 0xf0f000;
    for (auto group : {VPalette::Active, VPalette::Inactive, VPalette::Disabled}) {
        pal.setColor(group, VColorGroup::Base, VColor(base, 0xffffffff));
        pal.setColor(group, VColorGroup::Text, VColor(text, 0xffffffff));
        pal.setColor(group, VColorGroup::Highlight, VColor(highlight, 0xffffffff));
        pal.setColor(group, VColorGroup::HighlightedText, VColor(highlighted, 0xffffffff));
    }
    e.setPalette(pal);
    e.setText("MMMM\nMM");
    // The mark holds the whole first row and its line break but nothing of the second row, where
    // the cursor stands.
    e.setCursorPosition(0, 0);
    e.setCursorPosition(1, 0, true);
    e.repaint(false);
    vtest::processEvents();
    const vtest::Grab g = vtest::grabWindow(s.hwnd());
    REQUIRE(!g.isNull());
    const int fw = e.frameWidth();
    const int rowY = fw + e.cellHeight() / 2;
    const int x0 = fw + e.mapToView(0, 0);
    const int xEnd = fw + e.mapToView(4, 0);
    // The highlight starts two pixels before the first character and ends two pixels after the
    // last; the third pixel after it is background again. A change of either edge shows up here.
    CHECK(g.pixel(x0 - 2, rowY) == highlight);
    CHECK(g.pixel(xEnd + 2, rowY) == highlight);
    CHECK(g.pixel(xEnd + 3, rowY) == base);
    bool sawText = false;
    for (int x = x0; x < xEnd; ++x)
        sawText |= g.pixel(x, rowY) == highlighted;
    CHECK(sawText);
    // The second row: unselected text and the cursor at its start.
    const int row2 = fw + e.cellHeight() + e.cellHeight() / 2;
    bool sawPlain = false;
    // Starts two pixels into the row to stay clear of the cursor, which may be painted in the text
    // colour as well and would make the check pass without any text.
    for (int x = fw + e.mapToView(0, 1) + 2; x < fw + e.mapToView(2, 1); ++x)
        sawPlain |= g.pixel(x, row2) == text;
    CHECK(sawPlain);
    CHECK(g.pixel(fw + e.mapToView(2, 1) + 6, row2) == base);
}

TEST_CASE("the cursor keeps blinking after an empty insertion, a new text and Page Up")
{
    vtest::application();
    ShownEditor s(240, 80);
    Editor& e = *s.editor;
    VPalette pal = e.palette();
    const VRgb text = 0x0000a0;
    for (auto group : {VPalette::Active, VPalette::Inactive, VPalette::Disabled}) {
        pal.setColor(group, VColorGroup::Base, VColor(0x20f020, 0xffffffff));
        pal.setColor(group, VColorGroup::Text, VColor(text, 0xffffffff));
    }
    e.setPalette(pal);
    // Empty rows only, so that the text colour in the cursor's cell is the cursor.
    const auto cursorShown = [&] {
        const auto [line, col] = cursorOf(e);
        const VPoint at = s.pointAt(line, col);
        const vtest::Grab g = vtest::grabWindow(s.hwnd());
        // Looks at a small block of 5 by 5 pixels around the cursor's place, since its exact
        // column is not known here. A grab that failed counts as no cursor.
        for (int x = at.x() - 3; x <= at.x() + 1; ++x)
            for (int y = at.y() - 2; y <= at.y() + 2; ++y)
                if (!g.isNull() && g.pixel(x, y) == text)
                    return true;
        return false;
    };
    const struct {
        const char* what;
        std::function<void()> act;
    } steps[] = {
        {"a new text", [&] { e.setText(VString(std::string(30, '\n').c_str())); }},
        {"an empty insertion", [&] { e.insert(VString("")); }},
        {"Page Up", [&] { s.key(VK_PRIOR); }},
    };
    // Hidden, shown and hidden again. One change could be the last one of a timer that has
    // stopped, so a full round is asked for.
    const auto blinks = [&] {
        return vtest::waitUntil([&] { return !cursorShown(); }) && vtest::waitUntil([&] { return cursorShown(); }) &&
               vtest::waitUntil([&] { return !cursorShown(); });
    };
    e.setText(VString(std::string(30, '\n').c_str()));
    for (const auto& step : steps) {
        const std::string what = step.what;
        CAPTURE(what);
        // Moving the cursor starts the blinking afresh.
        s.key(VK_DOWN);
        // Makes sure that the cursor blinks before the step, so that a failure afterwards can be
        // put down to the step.
        REQUIRE(blinks());
        step.act();
        CHECK(blinks());
    }
}

// ---- The model test ----------------------------------------------------------------------------------

namespace {

// The editor's (line, col) of a text offset, found from the rows and the expected text alone. At a soft
// break the position is the start of the next row.
std::pair<int, int> positionOf(const VMultiLineEdit& e, const std::u16string& model, int offset)
{
    int pos = 0;
    for (int line = 0; line < e.numLines(); ++line) {
        const int len = int(e.textLine(line).length());
        const bool hard = pos + len < int(model.size()) && model[std::size_t(pos + len)] == u'\n';
        const bool last = line == e.numLines() - 1;
        if (offset < pos + len || (offset == pos + len && (hard || last)))
            return {line, offset - pos};
        // A line feed takes up one place in the string but in no row, so it is skipped here. After
        // a soft break the next row goes on at the very next character.
        pos += len + (hard ? 1 : 0);
    }
    return {e.numLines() - 1, int(e.textLine(e.numLines() - 1).length())};
}

// Rows broken at a column hold at most that many characters; only a paragraph's first row broken at white
// space may hold more, a word too long for the column followed by the one blank it was broken at.
void checkColumnLayout(const VMultiLineEdit& e, const std::u16string& model, int column, bool anywhere)
{
    int pos = 0;
    bool firstRow = true;
    for (int line = 0; line < e.numLines(); ++line) {
        const std::u16string row = u16(e.textLine(line));
        const int len = int(row.size());
        // The end of the text counts as a hard end too, unlike in positionOf(), where the last row
        // is tested separately.
        const bool hard = pos + len >= int(model.size()) || model[std::size_t(pos + len)] == u'\n';
        if (len > column) {
            INFO("row " << line << " \"" << str(e.textLine(line)) << "\"");
            CHECK(!anywhere);
            CHECK(firstRow);
            const std::size_t blank = row.find_first_of(u" \t");
            // With a column of 7, "abcdefghij " may stand in one row: its only blank is the last
            // character. In "abc defghij" the blank at 3 would have been a place to break, so that
            // row fails.
            CHECK((blank == std::u16string::npos || blank >= row.size() - 1));
        }
        pos += len + (hard ? 1 : 0);
        firstRow = hard;
    }
}

std::u16string randomText(Random& r)
{
    // Two blanks make a place to wrap more likely. Line feed and tab are there for paragraphs and
    // uneven widths, and the last two letters for a row that stays in 8 bits and one that can't.
    // The terminating NUL is part of the array, so one is taken off its size below.
    static const char16_t alphabet[] = u"abcdefghij  \n\t-.xyzÄ€";
    std::u16string s;
    // Mostly 1 to 6 characters; about one text in four is drawn from 1 to 40, which is long enough
    // to run over several rows.
    const int n = 1 + r.below(r.below(4) == 0 ? 40 : 6);
    for (int i = 0; i < n; ++i)
        s += alphabet[r.below(int(std::size(alphabet)) - 1)];
    return s;
}

// Applies the same random edit to an editor and to a plain string and compares the two after each
// step. wrapValue is a width in pixels or a number of columns, depending on the wrap. The history
// is checked at the end, by undoing everything and redoing it.
void runModel(VMultiLineEdit::WordWrap wrap, VMultiLineEdit::WrapPolicy policy, int wrapValue, std::uint32_t seed)
{
    const TestClipboard clipboard;
    Editor e;
    e.resize(160, 120);
    // Far above what 1500 steps can record, so that nothing is dropped and undoing can reach the
    // first text.
    e.setUndoDepth(1000000);
    e.setWrapPolicy(policy);
    e.setWordWrap(wrap);
    e.setWrapColumnOrWidth(wrapValue);
    const std::u16string start = u"start of the text\nwith two paragraphs that are long enough to wrap";
    e.setText(vstr(start));
    std::u16string model = start;
    Random r{seed};
    for (int step = 0; step < 1500; ++step) {
        const int len = int(model.size());
        const int op = r.below(11);
        // The end of the text is a possible place too, so deletions with nothing to delete are
        // among the steps.
        const int at = r.below(len + 1);
        const auto [line, col] = positionOf(e, model, at);
        e.setCursorPosition(line, col);
        INFO("step " << step << " op " << op << " at " << at);
        switch (op) {
        case 0:
        case 1: {
            const std::u16string s = randomText(r);
            e.insert(vstr(s));
            model.insert(std::size_t(at), s);
            break;
        }
        case 2: {
            // Between 1 and 30 characters, cut off at the end of the text. If the cursor is
            // already there, to equals at, no text is marked, and both the cut and the deletion
            // must do nothing.
            const int to = std::min(len, at + 1 + r.below(30));
            const auto [l2, c2] = positionOf(e, model, to);
            e.setCursorPosition(l2, c2, true);
            if (r.below(2)) {
                e.cut();
                // Not an exact size, because the copy writes each line feed as CR LF and is longer
                // than what was cut by the number of line ends.
                CHECK(u16(TestClipboard::content).size() >= std::size_t(to - at));
            } else {
                e.del();
            }
            model.erase(std::size_t(at), std::size_t(to - at));
            break;
        }
        case 3:
            e.del();
            if (at < len)
                model.erase(std::size_t(at), 1);
            break;
        case 4:
            e.backspace();
            if (at > 0)
                model.erase(std::size_t(at - 1), 1);
            break;
        case 5: {
            const std::u16string s = randomText(r);
            // randomText() makes no carriage return and no form feed, the characters paste() would
            // change, so the string can take the text as it is.
            TestClipboard::content = vstr(s);
            e.paste();
            model.insert(std::size_t(at), s);
            break;
        }
        case 6: {
            // Everything to the row's end, or the line break there.
            const int rowLen = int(e.textLine(line).length());
            if (col < rowLen)
                model.erase(std::size_t(at), std::size_t(rowLen - col));
            else if (at < len)
                model.erase(std::size_t(at), 1);
            e.killLine();
            break;
        }
        case 7:
            e.newLine();
            model.insert(std::size_t(at), u"\n");
            break;
        case 8:
            e.undo();
            // The string has no history of its own, so it takes over the editor's text here.
            // Whether undo and redo are right is decided by the run through the whole history
            // below.
            model = u16(e.text());
            break;
        case 9:
            e.redo();
            model = u16(e.text());
            break;
        case 10: {
            // Typing over a selection.
            const int to = std::min(len, at + 1 + r.below(30));
            const auto [l2, c2] = positionOf(e, model, to);
            e.setCursorPosition(l2, c2, true);
            const std::u16string s = randomText(r);
            e.insert(vstr(s));
            model.replace(std::size_t(at), std::size_t(to - at), s);
            break;
        }
        }
        // Gives the row and column as well, before the REQUIRE below ends the case.
        if (str(e.text()) != str(vstr(model)))
            MESSAGE("step " << step << " op " << op << " at " << at << " line " << line << " col " << col);
        REQUIRE(str(e.text()) == str(vstr(model)));
        CHECK(e.length() == int(model.size()) + 1);
        if (wrap == VMultiLineEdit::FixedColumnWidth)
            checkColumnLayout(e, model, wrapValue, policy == VMultiLineEdit::Anywhere);
    }
    // Undoing every step gives the start; redoing as many steps gives the end again (steps undone before
    // the end stay undone).
    const std::u16string end = model;
    // Counts calls and not commands: undoSteps() counts commands, and one call can take back
    // several of them. Redo needs the same number of calls.
    int undone = 0;
    for (; VMultiLineEditAccess::undoSteps(&e) > 0; ++undone)
        e.undo();
    CHECK(str(e.text()) == str(vstr(start)));
    for (int i = 0; i < undone; ++i)
        e.redo();
    CHECK(str(e.text()) == str(vstr(end)));
}

} // namespace

TEST_CASE("thousands of random edits, undone and redone, in every wrap mode, match a plain string" *
          doctest::timeout(300))
{
    vtest::application();
    const VFontMetrics fm(VApplication::font());
    struct Mode {
        VMultiLineEdit::WordWrap wrap;
        VMultiLineEdit::WrapPolicy policy;
        int value;
    };
    // The wrap value is -1 in the modes that have no fixed width to set.
    const Mode modes[] = {
        {VMultiLineEdit::NoWrap, VMultiLineEdit::AtWhiteSpace, -1},
        {VMultiLineEdit::WidgetWidth, VMultiLineEdit::AtWhiteSpace, -1},
        {VMultiLineEdit::WidgetWidth, VMultiLineEdit::Anywhere, -1},
        {VMultiLineEdit::FixedPixelWidth, VMultiLineEdit::AtWhiteSpace, fm.width("abcdefghij")},
        {VMultiLineEdit::FixedColumnWidth, VMultiLineEdit::AtWhiteSpace, 7},
        {VMultiLineEdit::FixedColumnWidth, VMultiLineEdit::Anywhere, 5},
    };
    std::uint32_t seed = 12345;
    for (const Mode& m : modes) {
        CAPTURE(int(m.wrap));
        CAPTURE(int(m.policy));
        runModel(m.wrap, m.policy, m.value, seed);
        // Another sequence of edits for each mode: 12345 is followed by 12345 * 7 + 1 = 86416. The
        // number is unsigned, so running over its range is well defined.
        seed = seed * 7 + 1;
    }
}

// ---- Out of memory -----------------------------------------------------------------------------------

namespace {

// What a user sees of an editor, and how many commands it can undo and redo.
struct Seen {
    std::u16string text;
    std::pair<int, int> cursor;
    bool marked = false;
    // These start at 0, so that two states without a mark are equal even if getMarkedRegion()
    // leaves them untouched.
    int line1 = 0, col1 = 0, line2 = 0, col2 = 0;
    int undoCommands = 0;
    int redoCommands = 0;
    bool operator==(const Seen&) const = default;
};

Seen seen(const VMultiLineEdit& e)
{
    Seen s;
    s.text = u16(e.text());
    s.cursor = cursorOf(e);
    s.marked = e.getMarkedRegion(&s.line1, &s.col1, &s.line2, &s.col2);
    s.undoCommands = VMultiLineEditAccess::undoSteps(&e);
    s.redoCommands = VMultiLineEditAccess::redoSteps(&e);
    return s;
}

// One edit to be tried with ever more memory. The offsets refer to the text with the typed word in
// it, and model makes the same change on a plain string, so that the outcome is known without
// asking the editor.
struct OutOfMemoryCase {
    const char* name;
    int at;     // the cursor, as an offset into the text
    int markTo; // the selection's other end, or -1 for none
    std::function<void(Editor&)> act;
    // The text after the edit, worked out on the plain string.
    std::function<void(std::u16string&)> model;
    // Undo takes the edit back; for undo itself, redo does.
    bool undoneByRedo = false;
    // An edit of two parts, whose first may stand alone as a step when memory runs out for the second: the text
    // after the first part.
    std::function<void(std::u16string&)> firstPart = nullptr;
};

} // namespace

TEST_CASE("an edit that runs out of memory at any allocation is refused whole, and what was typed stays" *
          doctest::timeout(300))
{
    vtest::application();
    const TestClipboard clipboard;
    // A typed word, one undo step, goes in before each edit; the edit starts from the text with it.
    const std::u16string start = u"a first paragraph long enough to be broken over rows\nsecond\n\n"
                                 u"the fourth paragraph, long enough as well to wrap twice or more";
    const int typedAt = 2;
    const std::u16string typed = u"typed ";
    // The word goes in after "a ", at offsets 2 to 7. Offset 10, where single characters are typed
    // later, does not touch it, so those characters don't join its undo step.
    std::u16string base = start;
    base.insert(std::size_t(typedAt), typed);
    const std::u16string longText(20000, u'w');
    const int secondStart = int(base.find(u"second"));
    const int fourthStart = int(base.find(u"the fourth"));
    auto insertAt = [](int at, std::u16string s) {
        return [at, s](std::u16string& m) { m.insert(std::size_t(at), s); };
    };
    auto eraseRange = [](int from, int to) {
        return [from, to](std::u16string& m) { m.erase(std::size_t(from), std::size_t(to - from)); };
    };
    // The strings are made before memory runs out, so that the editor meets the shortage.
    const VString one("1");
    const VString euro = vstr(u"\u20ac");
    const VString x("x");
    const VString lines("one\ntwo\nthree");
    const VString longString = vstr(longText);
    const VString appended("appended");
    const VString pastedText("pasted\r\nlines");
    // The offsets are derived from secondStart and fourthStart: secondStart + 7 is past "second"
    // and its line feed, in the empty row, and fourthStart - 1 is the line feed that ends that
    // row. The two edits that replace a mark also say what the text is after the removal alone.
    const OutOfMemoryCase cases[] = {
        {"typing a character", 10, -1, [one](Editor& e) { e.insert(one); }, insertAt(10, u"1")},
        {"typing a character that needs 16 bits", 10, -1, [euro](Editor& e) { e.insert(euro); },
         insertAt(10, u"\u20ac")},
        {"typing into an empty row", secondStart + 7, -1, [x](Editor& e) { e.insert(x); },
         insertAt(secondStart + 7, u"x")},
        {"inserting lines", 12, -1, [lines](Editor& e) { e.insert(lines); }, insertAt(12, u"one\ntwo\nthree")},
        {"inserting a text too long to share a page", fourthStart + 4, -1,
         [longString](Editor& e) { e.insert(longString); }, insertAt(fourthStart + 4, longText)},
        {"Return", 20, -1, [](Editor& e) { e.newLine(); }, insertAt(20, u"\n")},
        {"appending a paragraph", 0, -1, [appended](Editor& e) { e.insertLine(appended); },
         [](std::u16string& m) { m += u"\nappended"; }},
        {"deleting a character", 10, -1, [](Editor& e) { e.del(); }, eraseRange(10, 11)},
        {"deleting a line break", secondStart - 1, -1, [](Editor& e) { e.del(); },
         eraseRange(secondStart - 1, secondStart)},
        {"Backspace at a paragraph's start", fourthStart, -1, [](Editor& e) { e.backspace(); },
         eraseRange(fourthStart - 1, fourthStart)},
        {"deleting a selection over three paragraphs", 8, fourthStart + 5, [](Editor& e) { e.del(); },
         eraseRange(8, fourthStart + 5)},
        {"cutting the rest of a row", secondStart + 2, -1, [](Editor& e) { e.killLine(); },
         eraseRange(secondStart + 2, secondStart + 6)},
        {"cutting a selection", 8, secondStart + 2, [](Editor& e) { e.cut(); }, eraseRange(8, secondStart + 2)},
        {"typing over a selection", 8, secondStart + 2, [x](Editor& e) { e.insert(x); },
         [&](std::u16string& m) { m.replace(8, std::size_t(secondStart + 2 - 8), u"x"); }, false,
         eraseRange(8, secondStart + 2)},
        {"pasting over a selection", secondStart, secondStart + 3,
         [pastedText](Editor& e) {
             TestClipboard::content = pastedText;
             e.paste();
         },
         [&](std::u16string& m) { m.replace(std::size_t(secondStart), 3, u"pasted\nlines"); }, false,
         eraseRange(secondStart, secondStart + 3)},
        {"undoing the typing", 0, -1, [](Editor& e) { e.undo(); }, eraseRange(typedAt, typedAt + int(typed.size())),
         true},
        {"clearing", 5, -1, [](Editor& e) { e.clear(); }, [](std::u16string& m) { m.clear(); }},
    };
    struct Mode {
        const char* name;
        VMultiLineEdit::WordWrap wrap;
    };
    const Mode modes[] = {{"no wrap", VMultiLineEdit::NoWrap},
                          {"wrapped at the widget's width", VMultiLineEdit::WidgetWidth}};
    for (const Mode& mode : modes) {
        CAPTURE(std::string(mode.name));
        Editor e;
        e.resize(200, 150);
        e.setWordWrap(mode.wrap);
        for (const OutOfMemoryCase& c : cases) {
            const std::string caseName = std::string(mode.name) + ", " + c.name;
            INFO(caseName);
            std::u16string after = base;
            c.model(after);
            std::u16string partial;
            if (c.firstPart) {
                partial = base;
                c.firstPart(partial);
            }
            bool finished = false;
            // Each round lets one more allocation succeed. The loop ends with the first round that
            // needs no report, so the shortage has by then been placed at each point of the edit;
            // the check after the loop makes sure that 400 rounds were enough.
            for (int granted = 0; granted < 400 && !finished; ++granted) {
                CAPTURE(granted);
                e.setText(vstr(start));
                const auto [tl, tc] = positionOf(e, start, typedAt);
                e.setCursorPosition(tl, tc);
                // Six insertions of one character, which have to form one undo step: after a
                // refused edit a single undo must lead back to the start.
                for (const char16_t ch : typed)
                    e.insert(vstr(std::u16string(1, ch)));
                REQUIRE(u16(e.text()) == base);
                // Worked out after the typing, since the word can move the breaks of a wrapped
                // paragraph and with them the row and column of an offset.
                const auto [line, col] = positionOf(e, base, c.at);
                e.setCursorPosition(line, col);
                if (c.markTo >= 0) {
                    const auto [l2, c2] = positionOf(e, base, c.markTo);
                    e.setCursorPosition(l2, c2, true);
                }
                const Seen before = seen(e);
                int fatals = 0;
                {
                    const vtest::ExpectFatal fatal("Out of memory", vtest::ExpectMessage::AnyNumberOrNone);
                    const vtest::FailingAllocations failing(granted);
                    c.act(e);
                    fatals = fatal.seen();
                }
                finished = fatals == 0;
                const Seen now = seen(e);
                // Comparing the whole state and not just the text also catches a refused edit that
                // moved the cursor, dropped the mark or left a command in the history.
                if (fatals > 0 && now == before) {
                    // Refused: the history is whole too.
                    e.undo();
                    CHECK(u16(e.text()) == start);
                    continue;
                }
                // The removal stands alone as a step of its own, so one undo must bring the marked
                // text back.
                if (c.firstPart && now.text == partial) {
                    e.undo();
                    CHECK(u16(e.text()) == base);
                    continue;
                }
                INFO("granted " << granted << ", " << fatals << " reports; the text: " << str(vstr(now.text))
                                << "; cursor " << now.cursor.first << "," << now.cursor.second << " was "
                                << before.cursor.first << "," << before.cursor.second << "; undo " << now.undoCommands
                                << " was " << before.undoCommands << "; redo " << now.redoCommands << " was "
                                << before.redoCommands << "; marked " << now.marked << " was " << before.marked);
                // An edit that reported a shortage may still end up here, but then it has to be
                // complete. Whatever is neither refused whole nor stopped after its first part
                // must give the expected text.
                CHECK(now.text == after);
                if (now.text != after)
                    break;
                // Memory is available again, so the recorded step has to work in both directions.
                if (c.undoneByRedo) {
                    e.redo();
                    CHECK(u16(e.text()) == base);
                } else {
                    e.undo();
                    CHECK(u16(e.text()) == base);
                    e.redo();
                    CHECK(u16(e.text()) == after);
                }
            }
            CHECK(finished);
        }
    }
}

TEST_CASE("an undo or redo step that memory runs out in, also for going back, leaves a history that matches the text" *
          doctest::timeout(300))
{
    vtest::application();
    const TestClipboard clipboard;
    // Texts longer than a page, so that putting either back needs a page of its own.
    const VString replaced = vstr(std::u16string(70000, u'a'));
    const VString pasted = vstr(std::u16string(66000, u'b'));
    const VString before = VString("head ") + replaced + VString(" tail");
    const VString after = VString("head ") + pasted + VString(" tail");
    // Runs through the history in one direction until no command is left. The limit of 100 ends
    // the loop if a step stays in the list.
    auto replayAll = [](Editor& e, bool undo) {
        for (int i = 0;
             i < 100 && (undo ? VMultiLineEditAccess::undoSteps(&e) : VMultiLineEditAccess::redoSteps(&e)) > 0; ++i)
            undo ? e.undo() : e.redo();
    };
    for (const bool undo : {true, false}) {
        CAPTURE(undo);
        // The shortage can strike between the two commands of the step, or when the way back is
        // being recorded. What is asked for is that the commands left on both sides still lead to
        // the two known texts, wherever the step stopped.
        for (int granted = 0; granted < 60; ++granted) {
            CAPTURE(granted);
            Editor e;
            e.resize(200, 150);
            e.setText(before);
            e.setCursorPosition(0, 5);
            e.setCursorPosition(0, 5 + int(replaced.length()), true);
            TestClipboard::content = pasted;
            // One step of two commands: the selection out, the clipboard's text in.
            e.paste();
            REQUIRE(e.text() == after);
            // For redo the step must first be undone, with memory at hand, so that the shortage
            // meets the redo alone.
            if (!undo)
                e.undo();
            {
                const vtest::ExpectFatal fatal("Out of memory", vtest::ExpectMessage::AnyNumberOrNone);
                const vtest::FailingAllocations failing(granted);
                undo ? e.undo() : e.redo();
            }
            // All the way back and then all the way forward: a command lost or kept twice would
            // make one of the two texts differ.
            replayAll(e, true);
            CHECK(e.text() == before);
            replayAll(e, false);
            CHECK(e.text() == after);
        }
    }
}

TEST_CASE("a new font measures the rows and the row height anew")
{
    vtest::application();
    Editor e;
    e.setText("some text\tand a tab");
    const int narrow = e.maxLineWidth();
    VFont big = e.font();
    big.setPointSize(big.pointSize() * 2);
    e.setFont(big);
    CHECK(e.cellHeight() == VFontMetrics(big).lineSpacing());
    // The point size is doubled, but the margins stay as they are and widths are rounded, so the
    // check asks for one and a half times the width.
    CHECK(e.maxLineWidth() > narrow * 3 / 2);
    // The margin comes before the text, so the place after "some" lies further right than the word
    // is wide. Rows still measured with the smaller font would put it well to the left.
    CHECK(e.mapToView(4, 0) > VFontMetrics(big).width("some"));
}

TEST_CASE("overwrite mode replaces one character per insertion, Tab inserts a tab, and the wheel scrolls")
{
    vtest::application();
    ShownEditor s(200, 100);
    Editor& e = *s.editor;
    e.setText("abcd");
    e.setOverwriteMode(true);
    e.setCursorPosition(0, 1);
    // An input method's two characters at once.
    e.insert("XY");
    CHECK(e.text() == "aXYcd");
    s.type(u"Z");
    CHECK(e.text() == "aXYZd");
    e.setOverwriteMode(false);
    s.key(VK_TAB);
    CHECK(str(e.text()) == "aXYZ\td");

    VString text;
    for (int i = 0; i < 40; ++i)
        text += VString::number(i) + VChar('\n');
    e.setText(text);
    CHECK(e.topCell() == 0);
    // -120 is one notch of the wheel towards the user, which scrolls down.
    vtest::mouseWheel(s.hwnd(), -120, 20, 20);
    CHECK(vtest::waitUntil([&] { return e.topCell() > 0; }));
}

TEST_CASE("the context menu offers what can be done and does the chosen command")
{
    vtest::application();
    const TestClipboard clipboard;
    ShownEditor s;
    Editor& e = *s.editor;
    e.setText("some text");
    e.setCursorPosition(0, 0);
    e.setCursorPosition(0, 4, true);
    VPopupMenu* menu = VMultiLineEditAccess::contextMenu(&e);
    REQUIRE(menu);
    // Takes the place in the menu, not an id. The separators at 2 and 7 count as places, so Cut is
    // 3, Copy 4, Paste 5, Clear 6 and Select All 8.
    auto enabled = [menu](int index) { return menu->findItem(menu->idAt(index))->isEnabled(); };
    const char* const names[] = {"Undo", "Redo", nullptr, "Cut", "Copy", "Paste", "Clear", nullptr, "Select All"};
    for (int i = 0; i < int(std::size(names)); ++i) {
        if (names[i])
            CHECK(str(menu->text(menu->idAt(i))) == names[i]);
    }

    menu_test::Step step;
    bool looked = false;
    // Arranged before the click that opens the menu, as the checks and keys have to run while it
    // is open.
    step.later([&] {
        REQUIRE(menu->isVisible());
        CHECK(!enabled(0));
        CHECK(!enabled(1));
        CHECK(enabled(3));
        CHECK(enabled(4));
        // Undo and Redo are off because setText() left no history, and Paste because there is
        // nothing on the clipboard yet.
        CHECK(!enabled(5));
        CHECK(enabled(6));
        CHECK(enabled(8));
        looked = true;
        // The first key highlights Undo; the Windows look steps over separators only: Redo, then Cut.
        vtest::keyClick(menu->winId(), menu_test::VkUp);
        vtest::keyClick(menu->winId(), menu_test::VkDown);
        vtest::keyClick(menu->winId(), menu_test::VkDown);
        vtest::keyClick(menu->winId(), menu_test::VkReturn);
    });
    vtest::mouseClick(s.hwnd(), vtest::RightButton, 20, 10);
    // The menu is hidden before it opens as well, so its visibility alone would end the wait too
    // early; looked shows that the step has run.
    CHECK(vtest::waitUntil([&] { return looked && !menu->isVisible(); }));
    CHECK(e.text() == " text");
    CHECK(TestClipboard::content == "some");

    // Read-only with everything selected: only Copy and Undo are left.
    e.selectAll();
    e.setReadOnly(true);
    // With text on the clipboard, Paste can be off only because the editor is read-only. Select
    // All is off because everything is marked already.
    TestClipboard::content = VString("clip");
    looked = false;
    step.later([&] {
        REQUIRE(menu->isVisible());
        CHECK(enabled(0));
        CHECK(!enabled(3));
        CHECK(enabled(4));
        CHECK(!enabled(5));
        CHECK(!enabled(6));
        CHECK(!enabled(8));
        looked = true;
        vtest::keyClick(menu->winId(), menu_test::VkEscape);
    });
    vtest::mouseClick(s.hwnd(), vtest::RightButton, 20, 10);
    CHECK(vtest::waitUntil([&] { return looked && !menu->isVisible(); }));
    CHECK(e.text() == " text");
}

TEST_CASE("dragging the mouse below the editor scrolls and extends the selection until the mouse comes back")
{
    vtest::application();
    ShownEditor s(200, 100);
    Editor& e = *s.editor;
    VString text;
    for (int i = 0; i < 60; ++i)
        text += VString::number(i) + VChar('\n');
    e.setText(text);
    const VPoint start = s.pointAt(0, 0);
    vtest::mousePress(s.hwnd(), vtest::LeftButton, start.x(), start.y());
    // Held 20 pixels below the editor without further moves, so the scrolling has to go on by
    // itself.
    vtest::mouseMove(s.hwnd(), start.x(), e.height() + 20);
    CHECK(vtest::waitUntil([&] { return e.topCell() > 5; }));
    vtest::mouseMove(s.hwnd(), start.x(), e.height() / 2);
    vtest::processEvents();
    const int top = e.topCell();
    vtest::processEvents();
    // With the pointer back inside, handling more events must not move the view any further.
    CHECK(e.topCell() == top);
    vtest::mouseRelease(s.hwnd(), vtest::LeftButton, start.x(), e.height() / 2);
    // Tests for a prefix: rfind() with position 0 can match at the start only. How far the mark
    // reaches depends on how long the scrolling ran.
    CHECK(str(e.markedText()).rfind("0\n1\n2\n3\n4\n5\n", 0) == 0);
    CHECK(cursorOf(e).first > 5);
}

TEST_CASE("an editor's size hint shows up to six lines of thirty-five x's, and a line limit fixes its height")
{
    vtest::application();
    VMultiLineEdit edit;
    const VFontMetrics fm = edit.fontMetrics();
    const int fw = edit.frameWidth();
    const int ls = fm.lineSpacing();
    struct Case {
        int maxLines;
        int lines;
        VSizePolicy::SizeType vertical;
    };
    // Without a limit (-1) and with one above six the hint is six lines and the height may grow.
    // Up to six the limit itself is the number of lines and the height is fixed.
    for (const Case c : {Case{-1, 6, VSizePolicy::Expanding}, Case{3, 3, VSizePolicy::Fixed},
                         Case{6, 6, VSizePolicy::Fixed}, Case{9, 6, VSizePolicy::Expanding}}) {
        CAPTURE(c.maxLines);
        edit.setMaxLines(c.maxLines);
        // The last line needs the font's height and not a full line spacing. For three lines this
        // is 2 * ls + fm.height(), plus the frame at top and bottom.
        CHECK(edit.sizeHint() == VSize(35 * fm.width('x'), (c.lines - 1) * ls + fm.height() + 2 * fw));
        CHECK(edit.sizePolicy().horData() == VSizePolicy::Expanding);
        CHECK(edit.sizePolicy().verData() == c.vertical);
    }
    // Both automatic bars may come, so the smallest editor leaves room for them.
    const int barWidth = VScrollBar(Vertical).sizeHint().width();
    const int barHeight = VScrollBar(Horizontal).sizeHint().height();
    CHECK(edit.minimumSizeHint() == VSize(fm.maxWidth() + fw + barWidth, ls + 3 * fw + barHeight));

    // The line limit is still 9 from the last round, so the hint would be six lines high. The
    // height fixed at four lines is smaller and takes its place.
    edit.setFixedVisibleLines(4);
    CHECK(edit.height() == 4 * ls + 2 * fw);
    // A maximum height below the limit is the hint.
    CHECK(edit.sizeHint().height() == 4 * ls + 2 * fw);
}
