#ifndef VKEYCODE_H
#define VKEYCODE_H

/// Key codes, as key events carry them in 16 bits. A key that types a character has the code of that character
/// (letters upper case; the keypad's digits and operators too); characters 0x80 to 0xff give 0xff80 to 0xffff.
/// Keys without a character are numbered from 0x1000. Accelerators add the modifier bits of AccelModifier.

enum Key {
    Key_unknown = 0,
    Key_Space = 0x20,
    Key_Asterisk = 0x2a,
    Key_Plus = 0x2b,
    Key_Comma = 0x2c,
    Key_Minus = 0x2d,
    Key_Period = 0x2e,
    Key_Slash = 0x2f,
    Key_0 = 0x30,
    Key_1 = 0x31,
    Key_2 = 0x32,
    Key_3 = 0x33,
    Key_4 = 0x34,
    Key_5 = 0x35,
    Key_6 = 0x36,
    Key_7 = 0x37,
    Key_8 = 0x38,
    Key_9 = 0x39,
    Key_A = 0x41,
    Key_B = 0x42,
    Key_C = 0x43,
    Key_D = 0x44,
    Key_E = 0x45,
    Key_F = 0x46,
    Key_G = 0x47,
    Key_H = 0x48,
    Key_I = 0x49,
    Key_J = 0x4a,
    Key_K = 0x4b,
    Key_L = 0x4c,
    Key_M = 0x4d,
    Key_N = 0x4e,
    Key_O = 0x4f,
    Key_P = 0x50,
    Key_Q = 0x51,
    Key_R = 0x52,
    Key_S = 0x53,
    Key_T = 0x54,
    Key_U = 0x55,
    Key_V = 0x56,
    Key_W = 0x57,
    Key_X = 0x58,
    Key_Y = 0x59,
    Key_Z = 0x5a,
    Key_Escape = 0x1000,
    Key_Tab = 0x1001,
    Key_Backtab = 0x1002, ///< Shift+Tab; no key gives it
    Key_Backspace = 0x1003,
    Key_Return = 0x1004,
    Key_Enter = 0x1005, ///< the keypad's Enter
    Key_Insert = 0x1006,
    Key_Delete = 0x1007,
    Key_Pause = 0x1008,
    Key_Print = 0x1009,
    Key_SysReq = 0x100a, ///< no key gives it
    Key_Home = 0x1010,
    Key_End = 0x1011,
    Key_Left = 0x1012,
    Key_Up = 0x1013,
    Key_Right = 0x1014,
    Key_Down = 0x1015,
    Key_PageUp = 0x1016,
    Key_PageDown = 0x1017,
    Key_Shift = 0x1020, ///< the modifier keys run from Key_Shift to Key_ScrollLock
    Key_Control = 0x1021,
    Key_Meta = 0x1022, ///< no key gives it
    Key_Alt = 0x1023,
    Key_CapsLock = 0x1024,
    Key_NumLock = 0x1025,
    Key_ScrollLock = 0x1026,
    Key_F1 = 0x1030,
    Key_F2 = 0x1031,
    Key_F3 = 0x1032,
    Key_F4 = 0x1033,
    Key_F5 = 0x1034,
    Key_F6 = 0x1035,
    Key_F7 = 0x1036,
    Key_F8 = 0x1037,
    Key_F9 = 0x1038,
    Key_F10 = 0x1039,
    Key_F11 = 0x103a,
    Key_F12 = 0x103b,
    Key_F13 = 0x103c,
    Key_F14 = 0x103d,
    Key_F15 = 0x103e,
    Key_F16 = 0x103f,
    Key_F17 = 0x1040,
    Key_F18 = 0x1041,
    Key_F19 = 0x1042,
    Key_F20 = 0x1043,
    Key_F21 = 0x1044,
    Key_F22 = 0x1045,
    Key_F23 = 0x1046,
    Key_F24 = 0x1047,
    Key_Menu = 0x1055 ///< the context-menu key
};

/// The modifier bits of an accelerator key (VAccel): a key code, or with AccelUnicode a character, in the low
/// 16 bits. Control+N is AccelControl | Key_N. Plain ints, so that they combine with key codes.
constexpr int AccelShift = 0x200000;
constexpr int AccelControl = 0x400000;
constexpr int AccelAlt = 0x800000;
constexpr int AccelModifierMask = AccelShift | AccelControl | AccelAlt;
/// The low 16 bits are a character, as the shortcut keys of labels are.
constexpr int AccelUnicode = 0x10000000;
constexpr int AccelKeyMask = 0xffff;

#endif
