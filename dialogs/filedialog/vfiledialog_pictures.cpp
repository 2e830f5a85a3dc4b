// The file dialog's built-in pictures: entry kinds, tool buttons and the two ends of the copy animation.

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
// The tool buttons' pictures.

const char* const cdToParentIconXpm[] = {
    "15 13 3 1",
    ". c None",
    "# c #000000",
    "y c #e8c848",
    "...#...........",
    "..###..........",
    ".#####.........",
    "...#...........",
    "...#..####.....",
    "...#.#yyyy#....",
    "...###########.",
    "....#yyyyyyyyy#",
    "....#yyyyyyyyy#",
    "....#yyyyyyyyy#",
    "....#yyyyyyyyy#",
    "....#yyyyyyyyy#",
    "....###########",
};

const char* const newFolderIconXpm[] = {
    "15 14 4 1",
    ". c None",
    "# c #000000",
    "y c #e8c848",
    "s c #d02020",
    "..........s..s.",
    "...........ss..",
    ".........ssssss",
    "...........ss..",
    "..####....s..s.",
    ".#yyyy#........",
    "#############..",
    "#yyyyyyyyyyy#..",
    "#yyyyyyyyyyy#..",
    "#yyyyyyyyyyy#..",
    "#yyyyyyyyyyy#..",
    "#yyyyyyyyyyy#..",
    "#yyyyyyyyyyy#..",
    "#############..",
};

const char* const detailViewIconXpm[] = {
    "14 11 3 1",
    ". c None",
    "# c #000000",
    "b c #2050b0",
    "bb.##########.",
    "bb............",
    "..............",
    "bb.##########.",
    "bb............",
    "..............",
    "bb.##########.",
    "bb............",
    "..............",
    "bb.##########.",
    "bb............",
};

const char* const multiColumnListViewIconXpm[] = {
    "15 11 4 1",
    ". c None",
    "# c #000000",
    "b c #2050b0",
    "w c #ffffff",
    "bw.####.bw.####",
    "wb......wb.....",
    "...............",
    "bw.####.bw.####",
    "wb......wb.....",
    "...............",
    "bw.####.bw.####",
    "wb......wb.....",
    "...............",
    "bw.####.bw.####",
    "wb......wb.....",
};

const char* const previewInfoViewIconXpm[] = {
    "13 13 4 1",
    "# c #000000",
    "w c #ffffff",
    "b c #2050b0",
    "g c #c0c0c0",
    "ggggggggggggg",
    "g#########ggg",
    "g#wwwwwww#ggg",
    "g#wwwbwww#ggg",
    "g#wwwwwww#ggg",
    "g#wwbbwww#ggg",
    "g#wwwbwww#ggg",
    "g#wwwbwww#ggg",
    "g#wwwbwww#ggg",
    "g#wwbbbww#ggg",
    "g#wwwwwww#ggg",
    "g#########ggg",
    "ggggggggggggg",
};

const char* const previewContentsViewIconXpm[] = {
    "14 13 5 1",
    "# c #000000",
    "w c #ffffff",
    "g c #c0c0c0",
    "d c #606060",
    "b c #80b0e0",
    "gggggggggggggg",
    "g#########gggg",
    "g#wwwwwww#gggg",
    "g#wdddddw#gggg",
    "g#wwwwwww#gggg",
    "g#wddddd###ggg",
    "g#wwwww#bbb#gg",
    "g#wdddd#bbb#gg",
    "g#wwwww#bbb#gg",
    "g#######g###gg",
    "gggggggggg##gg",
    "ggggggggggg##g",
    "gggggggggggg#g",
};

const char* const goBackIconXpm[] = {
    "13 11 3 1",
    ". c None",
    "# c #000000",
    "g c #30a030",
    ".....#.......",
    "....##.......",
    "...#g#.......",
    "..#gg#######.",
    ".#ggggggggg#.",
    "#gggggggggg#.",
    ".#ggggggggg#.",
    "..#gg#######.",
    "...#g#.......",
    "....##.......",
    ".....#.......",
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
int sortFilesBy = VDir::SortByName;
bool sortAscending = true;
bool showHiddenFilesFlag = false;

VFileIconProvider* velto_win_create_icon_provider();

void cleanupFileDialogVariables()
{
    for (VPixmap** picture : {&openFolderIcon, &closedFolderIcon, &symLinkDirIcon, &symLinkFileIcon, &fileIcon, &fifo,
                              &startCopyIcon, &endCopyIcon, &cdToParentIcon, &newFolderIcon, &detailViewIcon,
                              &multiColumnListViewIcon, &previewInfoViewIcon, &previewContentsViewIcon, &goBackIcon}) {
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
    detailViewIcon = new VPixmap(detailViewIconXpm);
    multiColumnListViewIcon = new VPixmap(multiColumnListViewIconXpm);
    cdToParentIcon = new VPixmap(cdToParentIconXpm);
    newFolderIcon = new VPixmap(newFolderIconXpm);
    previewInfoViewIcon = new VPixmap(previewInfoViewIconXpm);
    previewContentsViewIcon = new VPixmap(previewContentsViewIconXpm);
    startCopyIcon = new VPixmap(startCopyIconXpm);
    endCopyIcon = new VPixmap(endCopyIconXpm);
    goBackIcon = new VPixmap(goBackIconXpm);
    fifo = new VPixmap(closedFolderIcon->width(), 1);
    VBitmap transparent(closedFolderIcon->width(), 1);
    transparent.fill(color0);
    fifo->setMask(transparent);
    showHiddenFilesFlag = false;
    sortFilesBy = VDir::SortByName;
    detailViewMode = false;
    // The provider replaces the built-in folder and file pictures with the system's, so it comes last.
    if (!provider)
        provider = velto_win_create_icon_provider();
}

const VPixmap* velto_file_dialog_kind_picture(bool symLink, bool file, bool dir)
{
    makeFileDialogVariables();
    if (symLink)
        return file ? symLinkFileIcon : symLinkDirIcon;
    if (dir)
        return closedFolderIcon;
    if (file)
        return fileIcon;
    return fifo;
}

VFileIconProvider* VFileDialog::iconProvider()
{
    makeFileDialogVariables();
    return provider;
}
