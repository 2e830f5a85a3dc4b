// The file dialog's built-in pictures: entry kinds and the two ends of the copy animation.

#include "vfiledialog_p.h"

#include <vbitmap.h>
#include <vdir.h>
#include <vsize.h>
#include <vpostroutine.h>

namespace {

// clang-format off
const char* const fileIconXpm[] = {
    "16 16 5 1",
    ". c None",
    "# c #000000",
    "a c #ffffff",
    "b c #c0c0c0",
    "c c #808080",
    "..#########.....",
    "..#aaaaaaa##....",
    "..#aaaaaaa#b#...",
    "..#aaaaaaa#bb#..",
    "..#aaaaaaa#####.",
    "..#accccaaaaaa#.",
    "..#aaaaaaaaaaa#.",
    "..#accccccccaa#.",
    "..#aaaaaaaaaaa#.",
    "..#accccccccca#.",
    "..#aaaaaaaaaaa#.",
    "..#acccccaaaaa#.",
    "..#aaaaaaaaaaa#.",
    "..#accccccccca#.",
    "..#aaaaaaaaaaa#.",
    "..#############.",
};

const char* const closedFolderIconXpm[] = {
    "16 16 6 1",
    ". c None",
    "# c #000000",
    "y c #f0d060",
    "d c #a08020",
    "l c #fff0b0",
    "g c #606060",
    "................",
    "................",
    "..#####.........",
    ".#lllll#........",
    "#lyyyyyl#######.",
    "#llllllllllllll#",
    "#lyyyyyyyyyyyyd#",
    "#lyyyyyyyyyyyyd#",
    "#lyyyyyyyyyyyyd#",
    "#lyyyyyyyyyyyyd#",
    "#lyyyyyyyyyyyyd#",
    "#lyyyyyyyyyyyyd#",
    "#lyyyyyyyyyyyyd#",
    "#dddddddddddddd#",
    "################",
    ".gggggggggggggg.",
};

const char* const openFolderIconXpm[] = {
    "16 16 6 1",
    ". c None",
    "# c #000000",
    "y c #f0d060",
    "d c #a08020",
    "l c #fff0b0",
    "g c #606060",
    "................",
    "................",
    "..#####.........",
    ".#lllll#........",
    "#lyyyyyl######..",
    "#lyyyyyyyyyyyd#.",
    "#lyy##########g#",
    "#ly#llllllllll#g",
    "#ly#lyyyyyyyyyd#",
    "#l#lyyyyyyyyyd#.",
    "#l#lyyyyyyyyyd#.",
    "##lyyyyyyyyyd#..",
    "##lyyyyyyyyyd#..",
    "#ddddddddddd#...",
    "#############...",
    "................",
};

const char* const symLinkDirIconXpm[] = {
    "16 16 10 1",
    ". c None",
    "# c #000000",
    "y c #f0d060",
    "d c #a08020",
    "l c #fff0b0",
    "g c #606060",
    "w c #ffffff",
    "k c #202020",
    "r c #c02020",
    "b c #3060c0",
    "................",
    "................",
    "..#####.........",
    ".#lllll#........",
    "#lyyyyyl#######.",
    "#llllllllllllll#",
    "#lyyyyyyyyyyyyd#",
    "#lyyyyyyyyyyyyd#",
    "#lyyyyyyyyyyyyd#",
    "kkkkkkyyyyyyyyd#",
    "kwwwwkyyyyyyyyd#",
    "kwbbwkyyyyyyyyd#",
    "kwbwrkyyyyyyyyd#",
    "kwwbwkddddddddd#",
    "kkkkkk##########",
    ".gggggggggggggg.",
};

const char* const symLinkFileIconXpm[] = {
    "16 16 10 1",
    ". c None",
    "# c #000000",
    "a c #ffffff",
    "b c #3060c0",
    "c c #808080",
    "w c #ffffff",
    "k c #202020",
    "r c #c02020",
    "y c #e0e0ff",
    "g c #606060",
    "..#########.....",
    "..#ayyyyya##....",
    "..#aaaaaaa#b#...",
    "..#aaaaaaa#bb#..",
    "..#aaaaaaa#####.",
    "..#accccaaaaaa#.",
    "..#aaaaaaaaaaa#.",
    "..#accccccccaa#.",
    "..#aaaaaaaaaaa#.",
    "kkkkkkccccccca#.",
    "kwwwwkaaaaaaaa#.",
    "kwbbwkcccaaaaa#.",
    "kwbwrkaaaaaaaa#.",
    "kwwbwkccccccca#.",
    "kkkkkkaaaaaaaa#.",
    "..#############g",
};

const char* const startCopyIconXpm[] = {
    "16 15 8 1",
    ". c None",
    "# c #000000",
    "y c #f0d060",
    "d c #a08020",
    "l c #fff0b0",
    "a c #ffffff",
    "c c #808080",
    "g c #30a030",
    "........#####...",
    "........#aaaa#..",
    "........#acca#..",
    "..#####.#aaaa#..",
    ".#lllll##acca#..",
    "#lyyyyyl#aaaa##.",
    "#lyyyyyy######d#",
    "#lyyyyyyyyyyyyd#",
    "#lyyyyyyyyyyyyd#",
    "#lyyyyyyyyyyyyd#",
    "#lyyyyggyyyyyyd#",
    "#lyyyyyggyyyyyd#",
    "#lyyyyyyyyyyyyd#",
    "#dddddddddddddd#",
    "################",
};

const char* const endCopyIconXpm[] = {
    "16 15 9 1",
    ". c None",
    "# c #000000",
    "y c #f0d060",
    "d c #a08020",
    "l c #fff0b0",
    "a c #ffffff",
    "c c #808080",
    "g c #30a030",
    "r c #c03030",
    "..#####.........",
    ".#lllll#........",
    "#lyyyyyl#######.",
    "#llllllllllllll#",
    "#lyyyy#####yyyd#",
    "#lyyyy#aaaa#yyd#",
    "#lyyyy#acca#yyd#",
    "#lyyyy#aaaa#yyd#",
    "#lyyyy#acca#yyd#",
    "#lyyyy######yyd#",
    "#lyyyyyyyyyyyrd#",
    "#lyyyyyyyyyyrrd#",
    "#lyyyyyyyggrryd#",
    "#ddddddddddgddd#",
    "################",
};
// clang-format on

VFileIconProvider* provider = nullptr;

} // namespace

VPixmap* openFolderIcon = nullptr;
VPixmap* closedFolderIcon = nullptr;
VPixmap* symLinkDirIcon = nullptr;
VPixmap* symLinkFileIcon = nullptr;
VPixmap* fileIcon = nullptr;
VPixmap* fifo = nullptr;
VPixmap* startCopyIcon = nullptr;
VPixmap* endCopyIcon = nullptr;
VPixmap* cdToParentIcon = nullptr;
VPixmap* newFolderIcon = nullptr;
VPixmap* detailViewIcon = nullptr;
VPixmap* multiColumnListViewIcon = nullptr;
VPixmap* previewInfoViewIcon = nullptr;
VPixmap* previewContentsViewIcon = nullptr;
VPixmap* goBackIcon = nullptr;

VString* workingDirectory = nullptr;
VSize* lastSize = nullptr;
bool detailViewMode = false;
int sortFilesBy = 0;
bool sortAscending = true;
bool showHiddenFilesFlag = false;

VFileIconProvider* velto_win_create_icon_provider();

void cleanupFileDialogVariables()
{
    for (VPixmap** picture : {&openFolderIcon, &closedFolderIcon, &symLinkDirIcon, &symLinkFileIcon, &fileIcon, &fifo,
                              &startCopyIcon, &endCopyIcon}) {
        delete *picture;
        *picture = nullptr;
    }
    delete workingDirectory;
    workingDirectory = nullptr;
}

void makeFileDialogVariables()
{
    if (openFolderIcon)
        return;
    vAddPostRoutine(cleanupFileDialogVariables);
    workingDirectory = new VString(VDir::currentPath());
    openFolderIcon = new VPixmap(openFolderIconXpm);
    symLinkDirIcon = new VPixmap(symLinkDirIconXpm);
    symLinkFileIcon = new VPixmap(symLinkFileIconXpm);
    fileIcon = new VPixmap(fileIconXpm);
    closedFolderIcon = new VPixmap(closedFolderIconXpm);
    startCopyIcon = new VPixmap(startCopyIconXpm);
    endCopyIcon = new VPixmap(endCopyIconXpm);
    fifo = new VPixmap(closedFolderIcon->width(), 1);
    VBitmap transparent(closedFolderIcon->width(), 1);
    transparent.fill(color0);
    fifo->setMask(transparent);
    showHiddenFilesFlag = false;
    sortFilesBy = 0;
    detailViewMode = false;
    // The provider replaces the built-in folder and file pictures with the system's, so it comes last.
    if (!provider)
        provider = velto_win_create_icon_provider();
}

VFileIconProvider* VFileDialog::iconProvider()
{
    makeFileDialogVariables();
    return provider;
}
