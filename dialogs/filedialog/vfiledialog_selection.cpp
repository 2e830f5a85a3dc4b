// The file dialog's selection, name field, filters and accepting, and moving to another directory.
//
// Names of local entries are taken exactly as they stand. A '%', '#' or '?' in a file name is part of the name:
// nothing here hands an entry's or a typed name to URL parsing or %XX-decoding, so 'a%41.txt' stays 'a%41.txt'.

#include "vfiledialog_p.h"

#include <vcombobox.h>
#include <vpushbutton.h>
#include <vregexp.h>
#include <vsize.h>

namespace {

bool isDrivePath(const VString& text)
{
    const VChar letter = text.at(0);
    const bool isLetter = (letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z');
    return isLetter && text.at(1) == ':';
}

bool isAbsoluteLocalPath(const VString& text) { return text.at(0) == '/' || isDrivePath(text); }

// A text without a protocol: a name, a relative path or an absolute local path.
bool isPlainLocalText(const VString& text) { return isAbsoluteLocalPath(text) || VUrl::isRelativeUrl(text); }

VString withForwardSlashes(const VString& text)
{
    VString path;
    for (uint i = 0; i < text.length(); ++i)
        path += text.at(i) == '\\' ? VChar('/') : text.at(i);
    return path;
}

bool endsWithSlash(const VString& text) { return text.right(1) == "/"; }

// The dialog's own texts of local directories read "file:" and the path as it stands once another protocol is
// registered; that path is taken as written too. "file:///C:/x" and "file:/C:/x" name the same path; a host
// ("file://server/x") is left to the URL parser.
VString withoutLocalProtocol(const VString& text)
{
    if (text.left(5).lower() != "file:")
        return text;
    VString rest = text.mid(5);
    if (rest.left(3) == "///")
        rest = rest.mid(2);
    else if (rest.left(2) == "//")
        return text;
    if (rest.isEmpty())
        return text;
    return rest.at(0) == '/' && isDrivePath(rest.mid(1)) ? rest.mid(1) : rest;
}

} // namespace

VUrlOperator velto_file_dialog_url(const VString& location)
{
    const VString path = withForwardSlashes(withoutLocalProtocol(location));
    if (!isPlainLocalText(path))
        return VUrlOperator(location);
    VUrlOperator url(VString("/"));
    url.setPath(path);
    return url;
}

VUrlOperator velto_file_dialog_entry_url(const VUrlOperator& directory, const VString& name)
{
    const VString text = withForwardSlashes(name);
    if (!directory.isLocalFile() || !isPlainLocalText(text))
        return VUrlOperator(directory, name, false);
    // Resolving against "/" keeps the directory's protocol and host but not its entries, as for any other name.
    VUrlOperator url(directory, VString("/"), false);
    if (isAbsoluteLocalPath(text)) {
        url.setPath(text);
        return url;
    }
    VString base = directory.path(true);
    if (!endsWithSlash(base))
        base += '/';
    url.setPath(base + text);
    return url;
}

// The pattern of a filter text such as 'Text files (*.txt *.log)': what stands between its final parentheses,
// or the whole text when it does not end in such a group. The parentheses are plain characters to VRegExp.
VString velto_file_dialog_filter_pattern(const VString& filter, bool withHash)
{
    static const VRegExp hashed("([a-zA-Z0-9\\.\\*\\?\\ \\+\\;\\#]*)$");
    static const VRegExp plain("([a-zA-Z0-9\\.\\*\\?\\ \\+\\;]*)$");
    int length = 0;
    const int at = (withHash ? hashed : plain).match(filter, 0, &length);
    return at >= 0 ? filter.mid(uint(at + 1), uint(length - 2)) : filter;
}

// ---- What is chosen ----

VString VFileDialog::selectedFile() const { return d->currentFileName; }

VString VFileDialog::selectedFilter() const { return d->types->currentText(); }

VStringList VFileDialog::selectedFiles() const
{
    VStringList list;
    if (d->mode != ExistingFiles) {
        list.append(selectedFile());
        return list;
    }
    for (VListViewItem* row = files->firstChild(); row; row = row->nextSibling()) {
        if (row->isSelected())
            list.append(velto_file_dialog_entry(d->url, static_cast<VFileListViewItem*>(row)->info.name()));
    }
    return list;
}

VString VFileDialog::dirPath() const { return d->url.dirPath(); }

bool VFileDialog::showHiddenFiles() const { return showHiddenFilesFlag; }

void VFileDialog::setShowHiddenFiles(bool show)
{
    if (showHiddenFilesFlag == show)
        return;
    showHiddenFilesFlag = show;
    rereadDir();
}

bool VFileDialog::trySetSelection(bool isDir, const VUrlOperator& url, bool updateNameEdit)
{
    const VString path = url.path(true);
    if (!isDir && !path.isEmpty() && endsWithSlash(path))
        isDir = true;
    const VString name = url.fileName();
    if (name.find('*') >= 0 && d->checkForFilter) {
        addFilter(name);
        d->currentFileName = VString();
        d->url.setPath(d->url.dirPath());
        nameEdit->setText(VString());
        return false;
    }

    const VString old = d->currentFileName;
    const VString text = url.toString(false, false);
    if (d->mode == Directory)
        d->currentFileName = isDir ? text : VString();
    else
        d->currentFileName = isDir ? VString() : text;

    if (updateNameEdit && !d->currentFileName.isEmpty())
        nameEdit->setText(name);
    updateOkButton(isDir);
    if (!d->currentFileName.isEmpty() && d->currentFileName != old)
        fileHighlighted(d->currentFileName);
    return !d->currentFileName.isNull();
}

void VFileDialog::updateOkButton(bool isDir)
{
    if (d->currentFileName.isNull() && !isDir) {
        if (d->mode != Directory)
            okB->setEnabled(false);
        return;
    }
    okB->setEnabled(true);
    if (d->currentFileName.isNull())
        okB->setText(tr("Open"));
    else if (d->mode == AnyFile)
        okB->setText(tr("Save"));
    else
        okB->setText(tr("OK"));
}

// ---- The name field and the views ----

void VFileDialog::fileNameEditDone()
{
    if (d->mode == ExistingFiles)
        return;
    const VString text = nameEdit->text();
    trySetSelection(VUrlInfo(d->url, text).isDir(), velto_file_dialog_entry_url(d->url, text), false);
}

void VFileDialog::fixupNameEdit()
{
    const VFileListViewItem* item = static_cast<VFileListViewItem*>(files->currentItem());
    if (!item || d->mode == ExistingFiles || !item->info.isFile())
        return;
    nameEdit->setText(item->info.name());
}

void VFileDialog::updateFileNameEdit(VListViewItem* row)
{
    if (!row)
        return;
    if (d->mode == ExistingFiles) {
        detailViewSelectionChanged();
        return;
    }
    if (!row->isSelected())
        return;
    VFileListViewItem* item = static_cast<VFileListViewItem*>(row);
    if (item->i && !item->i->selected()) {
        const bool wasBlocked = d->moreFiles->signalsBlocked();
        d->moreFiles->blockSignals(true);
        d->moreFiles->setSelected(item->i, true);
        d->moreFiles->blockSignals(wasBlocked);
    }
    trySetSelection(item->info.isDir(), velto_file_dialog_entry_url(d->url, item->info.name()), true);
}

void VFileDialog::updateFileNameEdit(VListBoxItem* row)
{
    if (!row || d->mode == ExistingFiles)
        return;
    VFileListViewItem* twin = static_cast<VFileListBoxItem*>(row)->i;
    if (!twin)
        return;
    files->setSelected(twin, row->selected());
    updateFileNameEdit(twin);
}

void VFileDialog::detailViewSelectionChanged()
{
    if (d->mode == ExistingFiles)
        showSelectedNames(true);
}

void VFileDialog::listBoxSelectionChanged()
{
    if (d->mode == ExistingFiles)
        showSelectedNames(false);
}

// Several files: the name field lists every selected file, each between double quotes and followed by a blank.
// The view whose selection changed leads; its twin rows follow it while the dialog is shown.
void VFileDialog::showSelectedNames(bool fromDetailView)
{
    nameEdit->setText(VString());
    VString text;
    VObject* follower = fromDetailView ? static_cast<VObject*>(d->moreFiles) : files;
    const bool wasBlocked = follower->signalsBlocked();
    follower->blockSignals(true);
    for (VListViewItem* row = files->firstChild(); row; row = row->nextSibling()) {
        VFileListViewItem* item = static_cast<VFileListViewItem*>(row);
        VFileListBoxItem* twin = item->i;
        bool selected = item->isSelected();
        if (twin && !fromDetailView)
            selected = twin->selected();
        if (isVisible() && twin && item->isSelected() != twin->selected()) {
            if (fromDetailView)
                d->moreFiles->setSelected(twin, selected);
            else
                files->setSelected(item, selected);
        }
        if (selected && !item->info.isDir())
            text += VString("\"%1\" ").arg(item->info.name());
    }
    follower->blockSignals(wasBlocked);
    nameEdit->setText(text);
    nameEdit->setCursorPosition(int(text.length()));
    okB->setText(tr("Open"));
    okB->setEnabled(true);
}

// ---- Accepting ----

// What the next dialog starts with: this directory, this view and this size.
void VFileDialog::rememberState()
{
    velto_file_dialog_working_directory() = d->url.toString(false, false);
    detailViewMode = files->isVisible();
    if (lastSize)
        *lastSize = size();
    else
        lastSize = new VSize(size());
}

bool VFileDialog::anyRowSelected() const
{
    for (VListViewItem* row = files->firstChild(); row; row = row->nextSibling()) {
        if (row->isSelected())
            return true;
    }
    for (VListBoxItem* row = d->moreFiles->firstItem(); row; row = row->next()) {
        if (row->selected())
            return true;
    }
    return false;
}

// The entry that OK means when nothing is chosen yet: the current row of the view with the focus, else what the
// name field names.
VUrlInfo VFileDialog::entryMeant() const
{
    VFileListViewItem* row = static_cast<VFileListViewItem*>(files->currentItem());
    const bool detailHasFocus = files->hasFocus() || files->viewport()->hasFocus();
    const bool listHasFocus = d->moreFiles->hasFocus() || d->moreFiles->viewport()->hasFocus();
    const int listCurrent = d->moreFiles->currentItem();
    const bool fromDetail = row && files->isVisible() && detailHasFocus;
    const bool fromList = listCurrent >= 0 && d->moreFiles->isVisible() && listHasFocus;
    if (fromDetail || fromList) {
        if (row && files->isVisible())
            return row->info;
        const VFileListBoxItem* item = static_cast<VFileListBoxItem*>(d->moreFiles->item(listCurrent));
        if (item && item->i)
            return item->i->info;
    }
    return VUrlInfo(d->url, nameEdit->text());
}

// Each accept() ends the function: what follows would change the selection the dialog was accepted with.
void VFileDialog::okClicked()
{
    const VString text = nameEdit->text();
    if (text.find('*') >= 0) {
        addFilter(text);
        const bool wasBlocked = nameEdit->signalsBlocked();
        nameEdit->blockSignals(true);
        nameEdit->setText(VString());
        nameEdit->blockSignals(wasBlocked);
        return;
    }
    rememberState();

    if (d->mode == Directory) {
        if (d->ignoreReturn) {
            d->ignoreReturn = false;
            return;
        }
        d->currentFileName = d->url.toString(false, false);
        accept();
        return;
    }
    if (d->mode == ExistingFiles && anyRowSelected()) {
        accept();
        return;
    }
    if (!d->currentFileName.isNull() && d->currentFileName.find('*') < 0) {
        fileSelected(d->currentFileName);
        accept();
        return;
    }

    const VUrlInfo entry = entryMeant();
    if (entry.isDir()) {
        enterDirectory(entry.name());
        return;
    }
    if (text.find('/') < 0 && text.find('\\') < 0)
        addFilter(text);
    else if (text.at(0) == '/' || text.at(0) == '\\')
        setDir(text);
    nameEdit->setText(VString());
}

// Shows the directory \a name of the one shown and selects it as a directory.
void VFileDialog::enterDirectory(const VString& name)
{
    setUrl(velto_file_dialog_entry_url(d->url, name + "/"));
    d->checkForFilter = true;
    trySetSelection(true, d->url, true);
    d->checkForFilter = false;
}

void VFileDialog::cancelClicked()
{
    rememberState();
    reject();
}

void VFileDialog::fileNameEditReturnPressed()
{
    if (d->mode != Directory) {
        okClicked();
        return;
    }
    d->currentFileName = VString();
    const VString text = nameEdit->text();
    if (text.isEmpty()) {
        // An empty name chooses the directory shown, as the OK button does.
        d->currentFileName = d->url.toString(false, false);
        fileSelected(d->currentFileName);
        accept();
        return;
    }
    const VFileListViewItem* row = static_cast<VFileListViewItem*>(files->currentItem());
    const VUrlInfo entry = row && row->isSelected() ? row->info : VUrlInfo(d->url, text);
    if (entry.isDir())
        enterDirectory(text);
    nameEdit->setText(VString());
    d->ignoreReturn = true;
}

// Once the dialog is accepted nothing may touch the name field: its textChanged() would replace the selection.
void VFileDialog::selectDirectoryOrFile(VListViewItem* row)
{
    rememberState();
    if (!row)
        return;
    const VString oldText = nameEdit->text();
    const VFileListViewItem* item = static_cast<VFileListViewItem*>(row);
    const VString name = item->info.name();
    if (item->info.isDir()) {
        setUrl(velto_file_dialog_entry_url(d->url, name + "/"));
        if (d->mode == Directory)
            trySetSelection(VUrlInfo(d->url, ".").isDir(), d->url, true);
    } else {
        const bool selected =
            row->isSelectable() && trySetSelection(false, velto_file_dialog_entry_url(d->url, name), true);
        if (selected && d->mode != Directory) {
            fileSelected(d->currentFileName);
            accept();
            return;
        }
        if (d->mode == Directory) {
            d->currentFileName = d->url.toString(false, false);
            accept();
            return;
        }
    }
    if (!oldText.isEmpty())
        nameEdit->setText(oldText);
}

void VFileDialog::selectDirectoryOrFile(VListBoxItem* row)
{
    if (!row)
        return;
    VFileListViewItem* twin = static_cast<VFileListBoxItem*>(row)->i;
    if (!twin)
        return;
    files->setSelected(twin, row->selected());
    selectDirectoryOrFile(twin);
}

// ---- Moving ----

void VFileDialog::setDir(const VString& path)
{
    if (path.isEmpty())
        return;
    setUrl(velto_file_dialog_url(path));
}

void VFileDialog::setUrl(const VUrlOperator& url)
{
    takeUrl(url);
    showUrl(d->url.isDir());
}

void VFileDialog::setSelection(const VString& name)
{
    takeUrl(VUrl::isRelativeUrl(withForwardSlashes(name)) ? velto_file_dialog_entry_url(d->url, name)
                                                          : velto_file_dialog_url(name));
    bool known = false;
    bool isDir = d->url.isDir(&known);
    if (!known)
        isDir = endsWithSlash(d->url.path(true));
    if (isDir && !endsWithSlash(d->url.path(false)))
        d->url.setPath(d->url.path(false) + "/");
    showUrl(isDir);
}

// The new directory keeps the current filter.
void VFileDialog::takeUrl(const VUrlOperator& url)
{
    d->oldUrl = d->url;
    const VString nameFilter = d->url.nameFilter();
    d->url = url;
    d->url.setNameFilter(nameFilter);
}

// Lists the directory of url; a url naming a file lists its directory and puts the name into the name field.
void VFileDialog::showUrl(bool isDir)
{
    d->checkForFilter = true;
    if (isDir) {
        trySetSelection(true, d->url, false);
        rereadDir();
        dirEntered(d->url.dirPath());
        nameEdit->setText(VString());
    } else {
        const VUrlOperator file(d->url);
        d->url.setPath(d->url.dirPath());
        trySetSelection(false, file, false);
        rereadDir();
        dirEntered(d->url.dirPath());
        nameEdit->setText(file.fileName());
    }
    d->checkForFilter = false;
}

// ---- Filters ----

VStringList VFileDialog::makeFiltersList(const VString& filter)
{
    if (filter.isEmpty())
        return VStringList();
    const bool byLines = filter.find(";;") < 0 && filter.find('\n') >= 0;
    return VStringList::split(byLines ? VString("\n") : VString(";;"), filter);
}

void VFileDialog::setFilter(const VString& filter)
{
    if (filter.isNull())
        return;
    d->url.setNameFilter(velto_file_dialog_filter_pattern(filter, true));
    rereadDir();
}

void VFileDialog::addFilter(const VString& filter)
{
    if (filter.isEmpty())
        return;
    const VString pattern = velto_file_dialog_filter_pattern(filter, false);
    for (int index = 0; index < d->types->count(); ++index) {
        if (velto_file_dialog_filter_pattern(d->types->text(index), false) == pattern) {
            d->types->setCurrentItem(index);
            setFilter(pattern);
            return;
        }
    }
    d->types->insertItem(filter);
    d->types->setCurrentItem(d->types->count() - 1);
    setFilter(filter);
}

void VFileDialog::setFilters(const VStringList& filters)
{
    if (filters.isEmpty())
        return;
    d->types->clear();
    for (VStringList::ConstIterator it = filters.begin(); it != filters.end(); ++it)
        d->types->insertItem(*it);
    d->types->setCurrentItem(0);
    setFilter(*filters.begin());
}

void VFileDialog::setFilters(const char** filters)
{
    if (!filters || !filters[0])
        return;
    VStringList list;
    for (const char** filter = filters; *filter; ++filter)
        list.append(VString(*filter));
    setFilters(list);
}

void VFileDialog::setFilters(const VString& filters) { setFilters(makeFiltersList(filters)); }
