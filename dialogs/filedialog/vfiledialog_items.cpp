// The file dialog's entries: a detail-view row with the entry's columns and picture, and its list-box twin.

#include "vfiledialog_p.h"

VFileListViewItem::VFileListViewItem(VFileDialogPrivate* dialog, const VUrlInfo& entry, VListView* view)
    : VListViewItem(view, dialog->last)
    , info(entry)
    , d(dialog)
{
    setup();
    d->last = this;
}

VFileListViewItem::~VFileListViewItem() { d->pendingItems.removeRef(this); }

VString VFileListViewItem::text(int column) const { return column == 0 ? info.name() : VString(); }
const VPixmap* VFileListViewItem::pixmap(int column) const { return VListViewItem::pixmap(column); }

VFileListBoxItem::VFileListBoxItem(VListBox* listbox, VFileListViewItem* twin) : VListBoxItem(listbox), i(twin) {}

VFileListBoxItem::VFileListBoxItem(VListBox* listbox, VFileListViewItem* twin, VListBoxItem* after) : i(twin)
{
    if (listbox)
        listbox->insertItem(this, after);
}

VString VFileListBoxItem::text() const { return i->text(0); }
const VPixmap* VFileListBoxItem::pixmap() const { return i->pixmap(0); }
int VFileListBoxItem::height(const VListBox*) const { return 0; }
int VFileListBoxItem::width(const VListBox*) const { return 0; }
void VFileListBoxItem::setText(const VString& text) { VListBoxItem::setText(text); }
void VFileListBoxItem::paint(VPainter*) {}
