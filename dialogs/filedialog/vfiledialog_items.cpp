// The file dialog's entries: a detail-view row with the entry's columns and picture, and its list-box twin.

#include "vfiledialog_p.h"

#include <vfontmetrics.h>
#include <vpainter.h>

#include <ctime>

namespace {

enum Column { NameColumn, SizeColumn, TypeColumn, DateColumn, AttributesColumn, FirstSpareColumn };

constexpr size_t DateBufferSize = 256;
// The list-box twin's layout: the picture sits at (PictureX, PictureY), the text TextGap past it, and the cell
// leaves room around both.
constexpr int PictureX = 2;
constexpr int PictureY = 1;
constexpr int TextGap = 4;
constexpr int VerticalRoom = 2;
constexpr int NoPictureWidth = 20;
constexpr int NoPictureTextX = 22;
constexpr int PictureRoom = 6;
constexpr int TrailingRoom = 6;

// The entry's own date and time in the locale's short forms. The fields are formatted as they stand, with no
// round trip through the C library's time conversions: that moved a time near midnight to the next day across a
// change of summer time, and could not reach past 2038.
VString dateText(const VDateTime& modified)
{
    const VDate& date = modified.date();
    if (date.isNull())
        return "????";
    const VTime& time = modified.time();
    std::tm broken{};
    broken.tm_year = date.year() - 1900;
    broken.tm_mon = date.month() - 1;
    broken.tm_mday = date.day();
    broken.tm_wday = date.dayOfWeek() % 7;
    broken.tm_yday = date.dayOfYear() - 1;
    broken.tm_hour = time.hour();
    broken.tm_min = time.minute();
    broken.tm_sec = time.second();
    broken.tm_isdst = -1;
    char buffer[DateBufferSize];
    const size_t length = std::strftime(buffer, sizeof buffer, "%x  %X", &broken);
    if (length == 0)
        return "????";
    return VString::fromLatin1(buffer, int(length));
}

} // namespace

VFileListViewItem::VFileListViewItem(VFileDialogPrivate* dialog, const VUrlInfo& entry, VListView* view)
    : VListViewItem(view, dialog->last)
    , info(entry)
    , d(dialog)
{
    setup();
    d->last = this;
}

VFileListViewItem::~VFileListViewItem() { d->pendingItems.removeRef(this); }

VString VFileListViewItem::text(int column) const
{
    makeFileDialogVariables();
    switch (column) {
    case NameColumn:
        return info.name();
    case SizeColumn:
        return info.isFile() ? VString::number(info.size()) : VString("");
    case TypeColumn:
        if (info.isFile())
            return info.isSymLink() ? d->symLinkToFile : d->file;
        if (info.isDir())
            return info.isSymLink() ? d->symLinkToDir : d->dir;
        return info.isSymLink() ? d->symLinkToSpecial : d->special;
    case DateColumn:
        return dateText(info.lastModified());
    case AttributesColumn:
        if (info.isReadable())
            return info.isWritable() ? d->rw : d->ro;
        return info.isWritable() ? d->wo : d->inaccessible;
    default:
        return "<--->";
    }
}

const VPixmap* VFileListViewItem::pixmap(int column) const
{
    if (column != NameColumn)
        return nullptr;
    if (const VPixmap* typePicture = VListViewItem::pixmap(column))
        return typePicture;
    return velto_file_dialog_kind_picture(info.isSymLink(), info.isFile(), info.isDir());
}

VFileListBoxItem::VFileListBoxItem(VListBox* listbox, VFileListViewItem* twin) : VListBoxItem(listbox), i(twin) {}

VFileListBoxItem::VFileListBoxItem(VListBox* listbox, VFileListViewItem* twin, VListBoxItem* after) : i(twin)
{
    if (listbox)
        listbox->insertItem(this, after);
}

VString VFileListBoxItem::text() const { return i ? i->text(NameColumn) : VString(); }

const VPixmap* VFileListBoxItem::pixmap() const { return i ? i->pixmap(NameColumn) : nullptr; }

int VFileListBoxItem::height(const VListBox* listbox) const
{
    const int fontHeight = listbox->fontMetrics().height();
    const VPixmap* picture = pixmap();
    return (picture ? std::max(picture->height(), fontHeight) : fontHeight) + VerticalRoom;
}

int VFileListBoxItem::width(const VListBox* listbox) const
{
    const VFontMetrics metrics = listbox->fontMetrics();
    const VPixmap* picture = pixmap();
    return (picture ? picture->width() + PictureRoom : NoPictureWidth) + metrics.width(text()) -
           metrics.minLeftBearing() - metrics.minRightBearing() + TrailingRoom;
}

void VFileListBoxItem::setText(const VString& text) { VListBoxItem::setText(text); }

void VFileListBoxItem::paint(VPainter* p)
{
    const VFontMetrics metrics = p->fontMetrics();
    const VPixmap* picture = pixmap();
    const int fontHeight = metrics.height();
    const int h = (picture ? std::max(picture->height(), fontHeight) : fontHeight) + VerticalRoom;
    if (picture)
        p->drawPixmap(PictureX, PictureY, *picture);
    const int x = picture ? picture->width() + TextGap : NoPictureTextX;
    p->drawText(x, h - metrics.descent() - VerticalRoom, text());
}
