/*
 * Checks the numeric key codes, the text that VAccel::keyToText gives for a code, and the code
 * that VAccel::shortcutKey takes from a label. Each test case walks a table of inputs and expected
 * results, so a new case is a new row. The rows share no state, and their order does not matter.
 */
#include <doctest.h>
#include <vaccel.h>
#include <vkeycode.h>
#include <vstring.h>
#include <vtest.h>

#include <string>

namespace {

std::string text(const VString& s) { return s.toLatin1(); }

} // namespace

TEST_CASE("key codes keep their numbers")
{
    // The numbers are written out on purpose: renumbering an enumerator would still compile
    // everywhere else, but fails here.
    const int codes[][2] = {
        {Key_Space, 0x20},
        {Key_A, 0x41},
        {Key_Z, 0x5a},
        {Key_0, 0x30},
        {Key_Escape, 0x1000},
        {Key_Backtab, 0x1002},
        {Key_Enter, 0x1005},
        {Key_SysReq, 0x100a},
        {Key_Home, 0x1010},
        {Key_PageDown, 0x1017},
        {Key_Shift, 0x1020},
        {Key_Meta, 0x1022},
        {Key_Alt, 0x1023},
        {Key_ScrollLock, 0x1026},
        {Key_F1, 0x1030},
        {Key_F24, 0x1047},
        {Key_Menu, 0x1055},
        {AccelShift, 0x200000},
        {AccelControl, 0x400000},
        {AccelAlt, 0x800000},
        {AccelUnicode, 0x10000000},
    };
    for (const auto& code : codes)
        CHECK(code[0] == code[1]);
}

TEST_CASE("keys read as menus show them")
{
    // Modifiers read in the order Ctrl, Alt, Shift, however they were combined. A code without a
    // name shows its decimal number: Key_Meta is 0x1022, hence "<4130?>".
    const struct {
        int key;
        const char* text;
    } cases[] = {
        {AccelControl | Key_N, "Ctrl+N"},
        {Key_F1, "F1"},
        {Key_F24, "F24"},
        {AccelControl | AccelShift | Key_Delete, "Ctrl+Shift+Del"},
        {AccelAlt | AccelShift | AccelControl | Key_Home, "Ctrl+Alt+Shift+Home"},
        {AccelAlt | Key_Space, "Alt+Space"},
        {Key_Return, "Return"},
        {Key_Enter, "Enter"},
        {Key_Escape, "Esc"},
        {Key_PageUp, "PgUp"},
        {Key_CapsLock, "CapsLock"},
        {'!', "!"},
        {'~', "~"},
        {Key_Meta, "<4130?>"},
        {Key_Shift, "<4128?>"},
        {0x7f, "<127?>"},
        {AccelUnicode | AccelAlt | 'F', "Alt+F"},
        {AccelUnicode | 0xe9, "\xe9"},
    };
    for (const auto& c : cases) {
        CAPTURE(c.key);
        CHECK(text(VAccel::keyToText(c.key)) == c.text);
    }
}

TEST_CASE("the shortcut key of a label is Alt with its mnemonic, upper case")
{
    // 0x1080004f is AccelUnicode, AccelAlt and 'O' (0x4f) added up. "&&" stands for a plain
    // ampersand, so "&&&Quit" still yields Q, while an ampersand before a blank or the end yields
    // 0.
    const struct {
        const char* label;
        int key;
    } cases[] = {
        {"&Open", 0x1080004f},
        {"&File", AccelUnicode | AccelAlt | 'F'},
        {"E&xit", AccelUnicode | AccelAlt | 'X'},
        {"Save &as...", AccelUnicode | AccelAlt | 'A'},
        {"Fish && Chips", 0},
        {"Fish && &Chips", AccelUnicode | AccelAlt | 'C'},
        {"&&&Quit", AccelUnicode | AccelAlt | 'Q'},
        {"No mnemonic", 0},
        {"Trailing&", 0},
        {"& blank", 0},
        {"&\xa0no-break space", 0},
        {"&\xe9t\xe9", AccelUnicode | AccelAlt | 0xc9},
        {"", 0},
    };
    for (const auto& c : cases) {
        CAPTURE(c.label);
        CHECK(VAccel::shortcutKey(VString(c.label)) == c.key);
    }
}
