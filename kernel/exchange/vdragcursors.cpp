// The pointers shown while dragging, drawn by hand: the arrow alone for a move, the arrow with a box holding a
// plus for a copy, and with a box holding a bent arrow for a link.

#include "vdragmanager_p.h"

namespace {

// clang-format off
const char* const moveCursor[] = {
    "11 20 3 1",
    "  c None",
    ". c #000000",
    "X c #ffffff",
    ".          ",
    "..         ",
    ".X.        ",
    ".XX.       ",
    ".XXX.      ",
    ".XXXX.     ",
    ".XXXXX.    ",
    ".XXXXXX.   ",
    ".XXXXXXX.  ",
    ".XXXXXXXX. ",
    ".XXXXX.....",
    ".XX.XX.    ",
    ".X. .XX.   ",
    "..  .XX.   ",
    ".    .XX.  ",
    "     .XX.  ",
    "      .XX. ",
    "      .XX. ",
    "       ..  ",
    "           ",
};

const char* const copyCursor[] = {
    "24 30 3 1",
    "  c None",
    ". c #000000",
    "X c #ffffff",
    ".                       ",
    "..                      ",
    ".X.                     ",
    ".XX.                    ",
    ".XXX.                   ",
    ".XXXX.                  ",
    ".XXXXX.                 ",
    ".XXXXXX.                ",
    ".XXXXXXX.               ",
    ".XXXXXXXX.              ",
    ".XXXXX.....             ",
    ".XX.XX.                 ",
    ".X. .XX.                ",
    "..  .XX.                ",
    ".    .XX.               ",
    "     .XX.               ",
    "      .XX.              ",
    "      .XX.              ",
    "       ..               ",
    "                        ",
    "             .........  ",
    "             .XXXXXXX.  ",
    "             .XXXXXXX.  ",
    "             .XXX.XXX.  ",
    "             .XXX.XXX.  ",
    "             .X.....X.  ",
    "             .XXX.XXX.  ",
    "             .XXX.XXX.  ",
    "             .XXXXXXX.  ",
    "             .........  ",
};

const char* const linkCursor[] = {
    "24 30 3 1",
    "  c None",
    ". c #000000",
    "X c #ffffff",
    ".                       ",
    "..                      ",
    ".X.                     ",
    ".XX.                    ",
    ".XXX.                   ",
    ".XXXX.                  ",
    ".XXXXX.                 ",
    ".XXXXXX.                ",
    ".XXXXXXX.               ",
    ".XXXXXXXX.              ",
    ".XXXXX.....             ",
    ".XX.XX.                 ",
    ".X. .XX.                ",
    "..  .XX.                ",
    ".    .XX.               ",
    "     .XX.               ",
    "      .XX.              ",
    "      .XX.              ",
    "       ..               ",
    "                        ",
    "             .........  ",
    "             .XXXXXXX.  ",
    "             .XXXXXXX.  ",
    "             .XX....X.  ",
    "             .XXX...X.  ",
    "             .XX....X.  ",
    "             .X...X.X.  ",
    "             .X..XXXX.  ",
    "             .XXXXXXX.  ",
    "             .........  ",
};
// clang-format on

} // namespace

VPixmap velto_drag_cursor_pixmap(int which)
{
    switch (which) {
    case 1:
        return VPixmap(copyCursor);
    case 2:
        return VPixmap(linkCursor);
    default:
        return VPixmap(moveCursor);
    }
}
