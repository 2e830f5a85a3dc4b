#ifndef VWINDOWDEFS_H
#define VWINDOWDEFS_H

/// The Windows handle types that public headers mention, declared as <windows.h> declares them, so that
/// no public header has to include it.

#define VELTO_DECLARE_HANDLE(name)                                                                                     \
    struct name##__;                                                                                                   \
    typedef struct name##__* name

VELTO_DECLARE_HANDLE(HWND);
VELTO_DECLARE_HANDLE(HDC);
VELTO_DECLARE_HANDLE(HRGN);
VELTO_DECLARE_HANDLE(HBITMAP);
VELTO_DECLARE_HANDLE(HFONT);
VELTO_DECLARE_HANDLE(HPEN);
VELTO_DECLARE_HANDLE(HBRUSH);
VELTO_DECLARE_HANDLE(HPALETTE);
VELTO_DECLARE_HANDLE(HICON);
VELTO_DECLARE_HANDLE(HINSTANCE);
VELTO_DECLARE_HANDLE(HMENU);
typedef HICON HCURSOR;

#undef VELTO_DECLARE_HANDLE

#endif
