// The file dialog's two views of the entries and the rename editor: renaming in place, drag and drop, and the
// detail view's header sorting.
//
// Placeholders for now: plain views without renaming or drag and drop.

#include "vfiledialog_p.h"

#include <vevent.h>

// clang-format off
V_META_OBJECT(VRenameEdit,
    V_SIGNAL(escapePressed, ()))
V_META_OBJECT(VFileListBox,
    V_SLOT(rename, ()),
    V_SLOT(cancelRename, ()),
    V_SLOT(doubleClickTimeout, ()),
    V_SLOT(changeDirDuringDrag, ()),
    V_SLOT(dragObjDestroyed, ()),
    V_SLOT(contentsMoved, (int, int)))
V_META_OBJECT(VFileListView,
    V_SLOT(rename, ()),
    V_SLOT(cancelRename, ()),
    V_SLOT(changeSortColumn2, (int)),
    V_SLOT(doubleClickTimeout, ()),
    V_SLOT(changeDirDuringDrag, ()),
    V_SLOT(dragObjDestroyed, ()),
    V_SLOT(contentsMoved, (int, int)))
// clang-format on

void VRenameEdit::keyPressEvent(VKeyEvent* event) { VLineEdit::keyPressEvent(event); }
void VRenameEdit::focusOutEvent(VFocusEvent* event) { VLineEdit::focusOutEvent(event); }

VFileListBox::VFileListBox(VWidget* parent, VFileDialog* dialog)
    : VListBox(parent, "filelistbox", 0)
    , filedialog(dialog)
{}

VFileListBox::~VFileListBox() = default;
void VFileListBox::startRename(bool) {}
void VFileListBox::clear() { VListBox::clear(); }
void VFileListBox::show() { VListBox::show(); }
bool VFileListBox::acceptDrop(const VPoint&, VWidget*) { return false; }
void VFileListBox::setCurrentDropItem(const VPoint&) {}
void VFileListBox::rename() {}
void VFileListBox::cancelRename() {}
void VFileListBox::doubleClickTimeout() {}
void VFileListBox::changeDirDuringDrag() {}
void VFileListBox::dragObjDestroyed() {}
void VFileListBox::contentsMoved(int, int) {}
void VFileListBox::keyPressEvent(VKeyEvent* event) { VListBox::keyPressEvent(event); }
void VFileListBox::viewportMousePressEvent(VMouseEvent* event) { VListBox::viewportMousePressEvent(event); }
void VFileListBox::viewportMouseReleaseEvent(VMouseEvent* event) { VListBox::viewportMouseReleaseEvent(event); }
void VFileListBox::viewportMouseDoubleClickEvent(VMouseEvent* event) { VListBox::viewportMouseDoubleClickEvent(event); }
void VFileListBox::viewportMouseMoveEvent(VMouseEvent* event) { VListBox::viewportMouseMoveEvent(event); }
void VFileListBox::viewportDragEnterEvent(VDragEnterEvent* event) { VListBox::viewportDragEnterEvent(event); }
void VFileListBox::viewportDragMoveEvent(VDragMoveEvent* event) { VListBox::viewportDragMoveEvent(event); }
void VFileListBox::viewportDragLeaveEvent(VDragLeaveEvent* event) { VListBox::viewportDragLeaveEvent(event); }
void VFileListBox::viewportDropEvent(VDropEvent* event) { VListBox::viewportDropEvent(event); }

VFileListView::VFileListView(VWidget* parent, VFileDialog* dialog) : VListView(parent), filedialog(dialog) {}
VFileListView::~VFileListView() = default;
void VFileListView::startRename(bool) {}
void VFileListView::clear() { VListView::clear(); }
void VFileListView::setSorting(int column, bool ascending) { VListView::setSorting(column, ascending); }
bool VFileListView::acceptDrop(const VPoint&, VWidget*) { return false; }
void VFileListView::setCurrentDropItem(const VPoint&) {}
void VFileListView::rename() {}
void VFileListView::cancelRename() {}
void VFileListView::changeSortColumn2(int) {}
void VFileListView::doubleClickTimeout() {}
void VFileListView::changeDirDuringDrag() {}
void VFileListView::dragObjDestroyed() {}
void VFileListView::contentsMoved(int, int) {}
void VFileListView::keyPressEvent(VKeyEvent* event) { VListView::keyPressEvent(event); }
void VFileListView::viewportMousePressEvent(VMouseEvent* event) { VListView::viewportMousePressEvent(event); }
void VFileListView::viewportMouseReleaseEvent(VMouseEvent* event) { VListView::viewportMouseReleaseEvent(event); }
void VFileListView::viewportMouseDoubleClickEvent(VMouseEvent* event)
{
    VListView::viewportMouseDoubleClickEvent(event);
}
void VFileListView::viewportMouseMoveEvent(VMouseEvent* event) { VListView::viewportMouseMoveEvent(event); }
void VFileListView::viewportDragEnterEvent(VDragEnterEvent* event) { VListView::viewportDragEnterEvent(event); }
void VFileListView::viewportDragMoveEvent(VDragMoveEvent* event) { VListView::viewportDragMoveEvent(event); }
void VFileListView::viewportDragLeaveEvent(VDragLeaveEvent* event) { VListView::viewportDragLeaveEvent(event); }
void VFileListView::viewportDropEvent(VDropEvent* event) { VListView::viewportDropEvent(event); }
