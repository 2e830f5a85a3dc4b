// The file dialog's selection, name field, filters and accepting, and moving to another directory.
//
// Placeholders for now: nothing can be selected or accepted yet.

#include "vfiledialog_p.h"

#include <vcombobox.h>

VStringList VFileDialog::makeFiltersList(const VString& filter)
{
    if (filter.isEmpty())
        return VStringList();
    const bool byLines = filter.find(";;") < 0 && filter.find('\n') >= 0;
    return VStringList::split(byLines ? VString("\n") : VString(";;"), filter);
}

VString VFileDialog::selectedFile() const { return d->currentFileName; }
VString VFileDialog::selectedFilter() const { return d->types ? d->types->currentText() : VString(); }
VStringList VFileDialog::selectedFiles() const { return VStringList(); }
VString VFileDialog::dirPath() const { return d->url.dirPath(); }
void VFileDialog::setSelection(const VString&) {}
void VFileDialog::addFilter(const VString&) {}
bool VFileDialog::showHiddenFiles() const { return showHiddenFilesFlag; }
void VFileDialog::setShowHiddenFiles(bool) {}
void VFileDialog::setDir(const VString&) {}
void VFileDialog::setUrl(const VUrlOperator&) {}
void VFileDialog::setFilter(const VString&) {}
void VFileDialog::setFilters(const VString&) {}
void VFileDialog::setFilters(const char**) {}
void VFileDialog::setFilters(const VStringList&) {}
bool VFileDialog::trySetSelection(bool, const VUrlOperator&, bool) { return false; }
void VFileDialog::detailViewSelectionChanged() {}
void VFileDialog::listBoxSelectionChanged() {}
void VFileDialog::fileNameEditReturnPressed() {}
void VFileDialog::updateFileNameEdit(VListViewItem*) {}
void VFileDialog::updateFileNameEdit(VListBoxItem*) {}
void VFileDialog::selectDirectoryOrFile(VListViewItem*) {}
void VFileDialog::selectDirectoryOrFile(VListBoxItem*) {}
void VFileDialog::fileNameEditDone() {}
void VFileDialog::okClicked() {}
void VFileDialog::cancelClicked() {}
void VFileDialog::fixupNameEdit() {}
