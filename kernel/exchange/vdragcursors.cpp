// The pointers shown while dragging, drawn by hand: the arrow alone for a move, and for a copy and a link the
// arrow with a box below it holding a plus or a bent arrow.

#include "vdragmanager_p.h"

#include <string>
#include <vector>

namespace {

// clang-format off
// 11 x 20: the arrow, black with a white inside.
const char* const arrow[] = {
    ".          ",
    "..         ",
    ".o.        ",
    ".oo.       ",
    ".ooo.      ",
    ".oooo.     ",
    ".ooooo.    ",
    ".oooooo.   ",
    ".ooooooo.  ",
    ".oooooooo. ",
    ".ooooo.....",
    ".oo.oo.    ",
    ".o. .oo.   ",
    "..  .oo.   ",
    ".    .oo.  ",
    "     .oo.  ",
    "      .oo. ",
    "      .oo. ",
    "       ..  ",
    "           ",
};

// 9 x 10, placed at (13, 20) of the larger pointers.
const char* const plusBox[] = {
    ".........",
    ".ooooooo.",
    ".ooooooo.",
    ".ooo.ooo.",
    ".ooo.ooo.",
    ".o.....o.",
    ".ooo.ooo.",
    ".ooo.ooo.",
    ".ooooooo.",
    ".........",
};

const char* const linkBox[] = {
    ".........",
    ".ooooooo.",
    ".ooooooo.",
    ".oo....o.",
    ".ooo...o.",
    ".oo....o.",
    ".o...o.o.",
    ".o..oooo.",
    ".ooooooo.",
    ".........",
};
// clang-format on

constexpr int ArrowWidth = 11;
constexpr int ArrowHeight = 20;
constexpr int BoxWidth = 9;
constexpr int BoxHeight = 10;
constexpr int BoxX = 13;
// The copy and link pointers: the arrow with the box below it and to its right, two blank columns beyond the box.
constexpr int BoxPointerWidth = BoxX + BoxWidth + 2;
constexpr int BoxPointerHeight = ArrowHeight + BoxHeight;

// An XPM picture of \a width x \a height: the arrow at the top left, and \a box (when given) below it.
VPixmap picture(int width, int height, const char* const* box)
{
    std::vector<std::string> lines;
    lines.push_back(std::to_string(width) + " " + std::to_string(height) + " 3 1");
    lines.push_back("  c None");
    lines.push_back(". c #000000");
    lines.push_back("o c #ffffff");
    for (int y = 0; y < height; ++y) {
        std::string row(std::size_t(width), ' ');
        if (y < ArrowHeight)
            row.replace(0, std::char_traits<char>::length(arrow[y]), arrow[y]);
        else if (box && y - ArrowHeight < BoxHeight)
            row.replace(std::size_t(BoxX), std::char_traits<char>::length(box[y - ArrowHeight]), box[y - ArrowHeight]);
        lines.push_back(row);
    }
    std::vector<const char*> xpm;
    for (const std::string& line : lines)
        xpm.push_back(line.c_str());
    return VPixmap(xpm.data());
}

} // namespace

VPixmap velto_drag_cursor_pixmap(int which)
{
    switch (which) {
    case VDragManager::CopyPointer:
        return picture(BoxPointerWidth, BoxPointerHeight, plusBox);
    case VDragManager::LinkPointer:
        return picture(BoxPointerWidth, BoxPointerHeight, linkBox);
    default:
        return picture(ArrowWidth, ArrowHeight, nullptr);
    }
}
