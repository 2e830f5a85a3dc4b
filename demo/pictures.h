#ifndef DEMO_PICTURES_H
#define DEMO_PICTURES_H

// The tool-bar and menu pictures of the text editor, one character a pixel.

// clang-format off
// An opened folder.
const char* const openPicture[] = {
    "16 13 5 1",
    "k c #040404",
    "d c #808304",
    "  c None",
    "y c #f3f704",
    "w c #f3f7f3",
    "   kkkk         ",
    "  kwwwwk        ",
    " kwyyyyykkkkkkk ",
    " kwyyyyyyyyyyyk ",
    " kwyyyyyyyyyyyk ",
    " kwyykkkkkkkkkkk",
    " kwykwwwwwwwwwwk",
    " kykwyyyyyyyyydk",
    " kkwyyyyyyyyydk ",
    " kkyyyyyyyyydk  ",
    " kkyyyyyyyyydk  ",
    " kdddddddddddk  ",
    " kkkkkkkkkkkk   ",
};

// A floppy disk.
const char* const savePicture[] = {
    "14 14 4 1",
    "k c #040404",
    "d c #808304",
    "g c #bfc2bf",
    "  c None",
    "kkkkkkkkkkkkkk",
    "kdkggggggggkdk",
    "kdkggggggggkdk",
    "kdkggggggggkdk",
    "kdkggggggggkdk",
    "kdkggggggggkdk",
    "kddkkkkkkkkddk",
    "kddddddddddddk",
    "kdddkkkkkkdddk",
    "kddkggggkgkddk",
    "kddkggggkgkddk",
    "kddkggggkgkddk",
    "kddkggggggkddk",
    " kkkkkkkkkkkkk",
};

// A printer with a sheet in it.
const char* const printPicture[] = {
    "16 14 6 1",
    "k c #000000",
    "d c #848284",
    "g c #c6c3c6",
    "y c #ffff00",
    "w c #ffffff",
    "  c None",
    "    kkkkkkkk    ",
    "    kwwwwwwk    ",
    "    kwkkkkwk    ",
    "    kwwwwwwk    ",
    "    kwkkkwwk    ",
    "  kkkwwwwwwkkk  ",
    " kggggggggggggk ",
    "kgwwwwwwwwwwwgdk",
    "kggggggggggyggdk",
    "kggggggggggggddk",
    "kddddddddddddddk",
    " kdkkkkkkkkkkdk ",
    " kdkwwwwwwwwkdk ",
    "  kkkkkkkkkkkk  ",
};
// clang-format on

#endif
