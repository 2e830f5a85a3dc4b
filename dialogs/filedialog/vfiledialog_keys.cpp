// The file dialog's keys, context menus and file operations: deleting, going one directory up, a new folder.
//
// Placeholders for now: the keys go to the dialog's own handling.

#include "vfiledialog_p.h"

void VFileDialog::keyPressEvent(VKeyEvent* event) { VDialog::keyPressEvent(event); }
bool VFileDialog::eventFilter(VObject* watched, VEvent* event) { return VDialog::eventFilter(watched, event); }
void VFileDialog::popupContextMenu(VListViewItem*, const VPoint&, int) {}
void VFileDialog::popupContextMenu(VListBoxItem*, const VPoint&) {}
void VFileDialog::popupContextMenu(const VString&, PopupAction& action, const VPoint&) { action = PA_Cancel; }
void VFileDialog::deleteFile(const VString&) {}
void VFileDialog::cdUpClicked() {}
void VFileDialog::newFolderClicked() {}
