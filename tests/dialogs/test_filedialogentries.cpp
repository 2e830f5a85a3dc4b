// The file dialog's entries: the texts and pictures of a detail-view row and the layout of its list-box twin.

#include <vapplication.h>
#include <vcstring.h>
#include <vfontmetrics.h>
#include <vimage.h>

#include "vtest.h"

#include "dialogs/filedialog/vfiledialog_p.h"

#include <doctest.h>

#include <windows.h>

#include <string>

namespace {

// A null byte pointer, which toUtf8() can hand back for a null string, becomes an empty
// std::string, because constructing a std::string from null is undefined.
std::string text(const VString& s)
{
    const VCString utf8 = s.toUtf8();
    return utf8.data() ? utf8.data() : "";
}

// entry() turns this into two flags: Directory sets the directory flag, PlainFile the file flag,
// and Special leaves both false, which is how a pipe reaches the dialog.
enum Kind { PlainFile, Directory, Special };

// The same date serves as both dates of the VUrlInfo. The writable flag goes in before the
// readable one, the reverse of this helper's own parameters, so keep that in mind when adding a
// case.
VUrlInfo entry(const char* name, Kind kind, bool link, bool readable, bool writable, uint size,
               const VDateTime& modified)
{
    return VUrlInfo(name, 0, VString(), VString(), size, modified, modified, kind == Directory, kind == PlainFile, link,
                    writable, readable, false);
}

const VDateTime Summer(VDate(2024, 7, 15), VTime(23, 30, 0));

} // namespace

TEST_CASE("a detail-view entry shows its size, kind, own date and time, access and picture")
{
    vtest::application();
    makeFileDialogVariables();
    struct Case {
        VUrlInfo info;
        const char* size;
        const char* type;
        const char* date;
        const char* attributes;
        // The address of the icon variable is stored, not the icon, so the pointer is read when
        // the check runs, after the item has been built.
        VPixmap* const* picture;
    };
    const Case cases[] = {
        {entry("empty.txt", PlainFile, false, true, true, 0, Summer), "0", "File", "07/15/24  23:30:00", "Read-write",
         &fileIcon},
        {entry("big.bin", PlainFile, false, true, false, 4000000000u, VDateTime(VDate(2040, 1, 2), VTime(3, 4, 5))),
         "4000000000", "File", "01/02/40  03:04:05", "Read-only", &fileIcon},
        {entry("docs", Directory, false, false, true, 4096, VDateTime()), "", "Dir", "????", "Write-only",
         &closedFolderIcon},
        {entry("to-docs", Directory, true, false, false, 0, Summer), "", "Symlink to Directory", "07/15/24  23:30:00",
         "Inaccessible", &symLinkDirIcon},
        {entry("to-file", PlainFile, true, true, true, 12, Summer), "12", "Symlink to File", "07/15/24  23:30:00",
         "Read-write", &symLinkFileIcon},
        {entry("to-pipe", Special, true, true, true, 0, Summer), "", "Symlink to Special", "07/15/24  23:30:00",
         "Read-write", &symLinkDirIcon},
        {entry("pipe", Special, false, true, true, 0, Summer), "", "Special", "07/15/24  23:30:00", "Read-write",
         &fifo},
    };
    VFileDialogPrivate dialog;
    VListView view;
    for (const Case& c : cases) {
        CAPTURE(text(c.info.name()));
        VFileListViewItem item(&dialog, c.info, &view);
        // Building a row registers it as the dialog's last one, which is what the next row is
        // placed after.
        CHECK(dialog.last == &item);
        CHECK(text(item.text(0)) == text(c.info.name()));
        CHECK(text(item.text(1)) == c.size);
        CHECK(text(item.text(2)) == c.type);
        CHECK(text(item.text(3)) == c.date);
        CHECK(text(item.text(4)) == c.attributes);
        CHECK(text(item.text(5)) == "<--->");
        CHECK(item.pixmap(0) == *c.picture);
        CHECK(item.pixmap(1) == nullptr);
        // The item dies at the end of this pass. Without the reset the next constructor would find
        // a pointer to a destroyed row.
        dialog.last = nullptr;
    }
    // The special entry's picture is one transparent row as wide as a folder, so its name lines up.
    CHECK(fifo->width() == closedFolderIcon->width());
    CHECK(fifo->height() == 1);
    // At depth 32 a pixel is one unsigned with alpha in its top byte, which the shift by 24 below
    // relies on.
    const VImage row = fifo->convertToImage().convertDepth(32);
    CHECK(row.hasAlpha());
    for (int x = 0; x < row.width(); ++x)
        CHECK((reinterpret_cast<const unsigned*>(row.scanLine(0))[x] >> 24) == 0);
}

TEST_CASE("an entry's type picture replaces its kind's, and it leaves the pending list when it goes")
{
    vtest::application();
    makeFileDialogVariables();
    VFileDialogPrivate dialog;
    VListView view;
    // Both rows are made on the heap so that they can be deleted one by one while the view and the
    // dialog are still alive.
    auto* first = new VFileListViewItem(&dialog, entry("a.txt", PlainFile, false, true, true, 1, Summer), &view);
    auto* second = new VFileListViewItem(&dialog, entry("b.txt", PlainFile, false, true, true, 1, Summer), &view);
    // Each new item goes after the last one made.
    CHECK(view.firstChild() == first);
    CHECK(first->nextSibling() == second);
    first->setPixmap(0, *closedFolderIcon);
    // Serial numbers tell whether two pixmaps hold the same picture even where the row keeps an
    // object of its own, so the pointers are not compared here.
    CHECK(first->pixmap(0)->serialNumber() == closedFolderIcon->serialNumber());
    dialog.pendingItems.append(first);
    dialog.pendingItems.append(second);
    // The row's destructor has to take it out of pendingItems; otherwise the list would keep a
    // dangling pointer. Two entries become one, and the one left must be the second.
    delete first;
    CHECK(dialog.pendingItems.count() == 1);
    CHECK(dialog.pendingItems.first() == second);
    delete second;
    CHECK(dialog.pendingItems.isEmpty());
}

TEST_CASE("a list-box entry shows its twin's name and picture with room around them")
{
    vtest::application();
    makeFileDialogVariables();
    VFileDialogPrivate dialog;
    VListView view;
    VFileListViewItem fileRow(&dialog, entry("notes.txt", PlainFile, false, true, true, 1, Summer), &view);
    VFileListViewItem pipeRow(&dialog, entry("pipe", Special, false, true, true, 0, Summer), &view);

    VWidget window;
    window.setGeometry(50, 50, 300, 120);
    VListBox box(&window);
    box.setGeometry(0, 0, 300, 120);
    VPalette palette = box.palette();
    // Pure green behind pure magenta makes the text findable by an exact match with 0xff00ff in
    // the grabbed pixels.
    palette.setColor(VPalette::Normal, VColorGroup::Base, VColor(0x00, 0xff, 0x00));
    palette.setColor(VPalette::Normal, VColorGroup::Text, VColor(0xff, 0x00, 0xff));
    box.setPalette(palette);
    auto* file = new VFileListBoxItem(&box, &fileRow);
    auto* pipe = new VFileListBoxItem(&box, &pipeRow, file);
    fileRow.i = file;
    pipeRow.i = pipe;
    REQUIRE(box.count() == 2);
    CHECK(box.item(1) == pipe);
    CHECK(text(pipe->text()) == "pipe");
    CHECK(file->pixmap() == fileIcon);

    const VFontMetrics fm = box.fontMetrics();
    const int bearings = fm.minLeftBearing() + fm.minRightBearing();
    // The taller of picture and font decides, plus 2 pixels: a font height of 13 gives 18, one of
    // 20 gives 22. The pipe's picture is one row high, so there the font alone counts.
    CHECK(file->height(&box) == std::max(16, fm.height()) + 2);
    CHECK(file->width(&box) == 16 + 6 + fm.width("notes.txt") - bearings + 6);
    CHECK(pipe->height(&box) == fm.height() + 2);
    CHECK(pipe->width(&box) == 16 + 6 + fm.width("pipe") - bearings + 6);

    window.show();
    REQUIRE(vtest::waitUntil([&] { return IsWindowVisible(box.viewport()->winId()); }));
    vtest::processEvents();
    const VRect cell = box.itemRect(file);
    REQUIRE(cell.isValid());
    const vtest::Grab grab = vtest::grabWindow(box.viewport()->winId());
    // The picture's top-left black pixel of its outline, at (2, 1) in the cell plus its own offset.
    const VImage icon = fileIcon->convertToImage().convertDepth(32);
    int opaque = 0, matched = 0;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x) {
            const unsigned argb = reinterpret_cast<const unsigned*>(icon.scanLine(y))[x];
            if ((argb >> 24) == 0)
                continue;
            ++opaque;
            // The icon is drawn 2 pixels right and 1 down from the cell's corner. Transparent
            // pixels were skipped, since the background shows through them.
            matched += grab.pixel(cell.x() + 2 + x, cell.y() + 1 + y) == (argb & 0xffffff);
        }
    // Without this an icon with no opaque pixel would pass the next check as 0 == 0.
    CHECK(opaque > 0);
    CHECK(matched == opaque);
    // The text starts 4 pixels after the picture, and its ink stays above the baseline's descent room.
    int firstInk = -1;
    int lowestInk = -1;
    // The scan starts at column 18, right behind the picture, so ink drawn before column 20 is
    // found and fails the check. The break leaves the inner loop, and the condition on firstInk
    // ends the outer one.
    for (int x = cell.x() + 16 + 2; x < cell.x() + cell.width() && firstInk < 0; ++x)
        for (int y = cell.y(); y < cell.y() + cell.height(); ++y)
            if (grab.pixel(x, y) == 0xff00ff) {
                firstInk = x - cell.x();
                break;
            }
    for (int y = cell.y(); y < cell.y() + cell.height(); ++y)
        for (int x = cell.x() + 20; x < cell.x() + cell.width(); ++x)
            if (grab.pixel(x, y) == 0xff00ff)
                lowestInk = y - cell.y();
    // This also fails when no ink was found, as firstInk is then still -1; the check on lowestInk
    // alone would let that pass.
    CHECK(firstInk >= 20);
    CHECK(firstInk <= 20 + fm.width('n'));
    // In a cell 18 pixels high the lowest ink may be in row 15, counted from 0.
    CHECK(lowestInk <= file->height(&box) - 2 - 1);
}
