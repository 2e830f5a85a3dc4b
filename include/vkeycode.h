#ifndef VKEYCODE_H
#define VKEYCODE_H

/// Key codes of key events. Printable keys have their Latin-1 code (upper case for letters); the others are
/// numbered from 0x1000.

enum Key {
    Key_Escape = 0x1000,
    Key_Tab = 0x1001,
    Key_Backtab = 0x1002,
    Key_Backspace = 0x1003,
    Key_Return = 0x1004,
    Key_Enter = 0x1005
};

#endif
