// The file dialog's directory listing: starting a listing, collecting and sorting the entries, filling both views,
// the type pictures fetched afterwards, the history and the copy progress window.

#include "vfiledialog_p.h"

#include <vapplication.h>
#include <vcombobox.h>
#include <vfileinfo.h>
#include <vmessagebox.h>
#include <vnetworkprotocol.h>
#include <vtimer.h>
#include <vtoolbutton.h>

namespace {

// After a stop the progress dialog goes this long later, from the event loop.
constexpr int ProgressCloseDelayMs = 100;

bool isDotDot(const VString& name) { return name == ".."; }

// Paths like "//server/share" are network shares; their listings say nothing sensible about a parent.
bool isSharePath(const VString& cleanPath) { return cleanPath.left(2) == "//"; }

// Failures after which the directory shown before is listed again, as with a listing that failed. Only ListError
// has a name here: the local files report no other of these codes, which are left to protocols registered from
// outside.
bool returnsToOldDirectory(int errorCode)
{
    switch (errorCode) {
    case 1:
    case 2:
    case 4:
    case 5:
    case 6:
    case VNetworkProtocol::ListError:
    case 13:
        return true;
    default:
        return false;
    }
}

// Directory mode chooses directories through the directory itself, so no row may be selected; ExistingFiles takes
// several files and never a directory.
bool rowSelectable(VFileDialog::Mode mode, const VUrlInfo& entry)
{
    if (mode == VFileDialog::Directory)
        return false;
    return !(mode == VFileDialog::ExistingFiles && entry.isDir());
}

} // namespace

// Directories first, ".." first of all, then by the process-wide key. With the key "unsorted" no comparison says
// equal or greater, so every pair answers "less": the list's heap sort copes with that, std::sort would not.
int VUrlInfoSortedList::compareItems(Item a, Item b)
{
    const VUrlInfo* first = static_cast<const VUrlInfo*>(a);
    const VUrlInfo* second = static_cast<const VUrlInfo*>(b);
    if (!first || !second)
        return 0;
    if (first->isDir() && !second->isDir())
        return -1;
    if (second->isDir() && !first->isDir())
        return 1;
    if (isDotDot(first->name()))
        return -1;
    if (isDotDot(second->name()))
        return 1;
    if (VUrlInfo::equal(*first, *second, sortFilesBy))
        return 0;
    if (VUrlInfo::greaterThan(*first, *second, sortFilesBy))
        return 1;
    if (VUrlInfo::lessThan(*first, *second, sortFilesBy))
        return -1;
    return 0;
}

// ---- Pending type pictures ----

// Every way out of pendingItems but the lookup's own step moves the generation on, so that a lookup coming back
// from the event loop can tell whether the item it holds may have gone.
void VFileDialog::forgetPendingItems()
{
    d->pendingItems.clear();
    ++d->pendingGeneration;
}

void VFileDialog::forgetPendingItem(VFileListViewItem* item)
{
    if (d->pendingItems.removeRef(item))
        ++d->pendingGeneration;
}

// Emptied before the views are cleared, so that the items' destructors find nothing to search.
void VFileDialog::clearViews()
{
    forgetPendingItems();
    files->clear();
    d->moreFiles->clear();
    files->setSorting(-1);
    d->last = nullptr;
}

// ---- Listing ----

void VFileDialog::rereadDir()
{
    d->fallingBack = false;
    startListing();
}

void VFileDialog::startListing()
{
    forgetPendingItems();
    if (d->mimeTypeTimer->isActive())
        d->mimeTypeTimer->stop();
    d->currListChildren = d->url.listChildren();
}

void VFileDialog::urlStart(VNetworkOperation* operation)
{
    if (!operation || operation->operation() != VNetworkProtocol::ListChildren)
        return;
    const VLifeGuard guard(this);
    velto_app->processEvents();
    if (!guard)
        return;

    d->sortedList.clear();
    files->clearSelection();
    d->moreFiles->clearSelection();
    clearViews();
    addToPaths(d->url.toString(false, false));
    d->hadDotDot = false;
    d->cdToParent->setEnabled(!isRoot(d->url));
    addToHistory(d->url.toString(false, false));
}

// The directory combo box stays in descending order: the text goes in after the last item greater than it.
void VFileDialog::addToPaths(const VString& text)
{
    int index = d->paths->count() - 1;
    while (index >= 0 && d->paths->text(index) <= text)
        --index;
    ++index;
    if (index == d->paths->count() || d->paths->text(index) != text)
        d->paths->insertItem(*openFolderIcon, text, index);
    d->paths->setCurrentItem(index);
}

void VFileDialog::addToHistory(const VString& text)
{
    if (!d->goBack)
        return;
    if (d->history.isEmpty() || *d->history.fromLast() != text) {
        d->history.append(text);
        if (d->history.count() > 1)
            d->goBack->setEnabled(true);
    }
}

void VFileDialog::insertEntry(const VValueList<VUrlInfo>& entries, VNetworkOperation* operation)
{
    if (operation && operation->operation() == VNetworkProtocol::ListChildren && operation != d->currListChildren)
        return;
    const bool local = d->url.isLocalFile();
    for (VValueList<VUrlInfo>::ConstIterator it = entries.begin(); it != entries.end(); ++it) {
        const VUrlInfo& entry = *it;
        const VString name = entry.name();
        if (isDotDot(name)) {
            d->hadDotDot = true;
            if (isRoot(d->url) || isSharePath(d->url.path(true)))
                continue;
        } else if (name == ".") {
            continue;
        } else if (!showHiddenFilesFlag && name.left(1) == ".") {
            continue;
        }
        // Local listings arrive whole and are shown sorted when they end; others show each entry as it comes.
        if (!local)
            appendItems(entry, nullptr);
        d->sortedList.append(new VUrlInfo(entry));
    }
}

// A pair of rows for \a entry: the detail row after the last one, its twin after \a after in the list box (at the
// end for null). The twin, so that the next pair can follow it.
VFileListBoxItem* VFileDialog::appendItems(const VUrlInfo& entry, VFileListBoxItem* after)
{
    VFileListViewItem* item = new VFileListViewItem(d.get(), entry, files);
    VFileListBoxItem* twin =
        after ? new VFileListBoxItem(d->moreFiles, item, after) : new VFileListBoxItem(d->moreFiles, item);
    item->i = twin;
    if (!rowSelectable(d->mode, entry)) {
        item->setSelectable(false);
        twin->setSelectable(false);
    }
    return twin;
}

void VFileDialog::urlFinished(VNetworkOperation* operation)
{
    if (!operation)
        return;
    if (operation->state() == VNetworkProtocol::Failed) {
        reportFailure(operation);
        return;
    }
    if (operation == d->currListChildren) {
        d->fallingBack = false;
        if (!d->hadDotDot && !isRoot(d->url) && !isSharePath(d->url.path(true))) {
            VValueList<VUrlInfo> entries;
            entries.append(dotDotEntry());
            insertEntry(entries, nullptr);
        }
        resortDir();
        return;
    }
    if (operation->operation() == VNetworkProtocol::PutData) {
        rereadDir();
        closeProgressDialog();
    }
}

// Some protocols leave ".." out of their listings.
VUrlInfo VFileDialog::dotDotEntry() const
{
    VUrlInfo entry(d->url, "..");
    entry.setName("..");
    entry.setDir(true);
    entry.setFile(false);
    entry.setSymLink(false);
    entry.setSize(0);
    return entry;
}

// A failed listing goes back to the directory shown before, once: when that cannot be listed either, the failure
// is only reported, so that two unreadable directories do not report each other for ever.
void VFileDialog::reportFailure(VNetworkOperation* operation)
{
    if (d->paths->hasFocus())
        d->ignoreNextKeyPress = true;
    closeProgressDialog();
    const int errorCode = operation->errorCode();
    const VString detail = operation->protocolDetail();
    const bool fallBack = returnsToOldDirectory(errorCode) && !d->fallingBack;
    d->fallingBack = false;
    const VLifeGuard guard(this);
    VMessageBox::critical(this, tr("ERROR"), detail, VString(), VString(), VString(), 0, -1);
    if (!guard || !fallBack)
        return;
    d->url = d->oldUrl;
    d->fallingBack = true;
    startListing();
}

void VFileDialog::closeProgressDialog()
{
    if (!d->progressDia)
        return;
    d->ignoreStop = true;
    VFDProgressDialog* window = d->progressDia;
    d->progressDia = nullptr;
    window->close();
    delete window;
}

void VFileDialog::resortDir()
{
    d->sortedList.sort();
    if (files->firstChild() || d->moreFiles->count())
        clearViews();
    forgetPendingItems();
    d->last = nullptr;

    VFileListBoxItem* after = nullptr;
    VUrlInfo* entry = sortAscending ? d->sortedList.first() : d->sortedList.last();
    while (entry) {
        after = appendItems(*entry, after);
        d->pendingItems.append(after->i);
        entry = sortAscending ? d->sortedList.next() : d->sortedList.prev();
    }
    d->mimeTypeTimer->start(0);
}

// The file that the provider looks at: for a local folder the entry in it, otherwise the bare name.
VString VFileDialog::entryPath(const VString& name) const
{
    if (!d->url.isLocalFile())
        return name;
    VString path = d->url.path(true);
    if (path.right(1) != "/")
        path += '/';
    return path + name;
}

// Whether \a item, first of the pending items at \a generation, still is: compared by address only, never read.
bool VFileDialog::stillFirstPending(const VFileListViewItem* item, unsigned generation)
{
    return generation == d->pendingGeneration && d->pendingItems.first() == item;
}

// One entry per turn of the event loop. The lookup lets the event loop run twice while it holds the first pending
// item; a reread, resort or removal may delete that item meanwhile, so it is trusted again only when nothing has
// left pendingItems since.
void VFileDialog::doMimeTypeLookup()
{
    VFileIconProvider* provider = iconProvider();
    if (!provider) {
        forgetPendingItems();
        d->mimeTypeTimer->stop();
        return;
    }
    d->mimeTypeTimer->stop();
    VFileListViewItem* item = d->pendingItems.first();
    if (!item)
        return;

    const VFileInfo info(entryPath(item->info.name()));
    const VPixmap* found = provider->pixmap(info);
    const VPixmap* current = item->pixmap(0);
    VRect area;
    if (found && found != current && (!current || found->serialNumber() != current->serialNumber()) &&
        !(fifo && found->serialNumber() == fifo->serialNumber())) {
        // The provider's picture lives only until its next call, which the event loop may make.
        const VPixmap picture = *found;
        item->hasMimePixmap = true;
        const VLifeGuard guard(this);
        const unsigned generation = d->pendingGeneration;
        velto_app->processEvents();
        if (!guard)
            return;
        if (!stillFirstPending(item, generation)) {
            d->mimeTypeTimer->start(0);
            return;
        }
        files->setUpdatesEnabled(false);
        files->viewport()->setUpdatesEnabled(false);
        item->setPixmap(0, picture);
        velto_app->processEvents();
        if (!guard)
            return;
        files->setUpdatesEnabled(true);
        files->viewport()->setUpdatesEnabled(true);
        if (!stillFirstPending(item, generation)) {
            d->mimeTypeTimer->start(0);
            return;
        }
        area = files->isVisible() ? files->itemRect(item) : d->moreFiles->itemRect(item->i);
    }
    d->pendingItems.takeFirst();
    if (area.isValid()) {
        VWidget* viewport = d->moreFiles->isVisible() ? d->moreFiles->viewport() : files->viewport();
        viewport->repaint(area, false);
    }
    d->mimeTypeTimer->start(0);
}

// The row and the entry are looked up each on its own: in descending order the views and sortedList run opposite
// ways, so one walk cannot find both.
void VFileDialog::removeEntry(VNetworkOperation* operation)
{
    if (!operation)
        return;
    const VString name = operation->arg(0);
    VFileListViewItem* previous = nullptr;
    for (VListViewItem* row = files->firstChild(); row; row = row->nextSibling()) {
        VFileListViewItem* item = static_cast<VFileListViewItem*>(row);
        if (item->info.name() != name) {
            previous = item;
            continue;
        }
        forgetPendingItem(item);
        if (d->last == item)
            d->last = previous;
        files->itemRemoved(item);
        d->moreFiles->itemRemoved(item->i);
        delete item->i;
        delete item;
        break;
    }
    for (VUrlInfo* entry = d->sortedList.first(); entry; entry = d->sortedList.next()) {
        if (entry->name() == name) {
            d->sortedList.remove();
            break;
        }
    }
}

void VFileDialog::itemChanged(VNetworkOperation* operation)
{
    if (!operation)
        return;
    const VString oldName = operation->arg(0);
    const VString newName = operation->arg(1);
    for (VListViewItem* row = files->firstChild(); row; row = row->nextSibling()) {
        VFileListViewItem* item = static_cast<VFileListViewItem*>(row);
        if (item->info.name() == oldName) {
            item->info.setName(newName);
            break;
        }
    }
    for (VUrlInfo* entry = d->sortedList.first(); entry; entry = d->sortedList.next()) {
        if (entry->name() == oldName) {
            entry->setName(newName);
            break;
        }
    }
    resortDir();
}

void VFileDialog::createdDirectory(const VUrlInfo& entry, VNetworkOperation*)
{
    resortDir();
    const VString name = entry.name();
    if (d->moreFiles->isVisible()) {
        for (VListBoxItem* item = d->moreFiles->firstItem(); item; item = item->next()) {
            if (item->text() != name)
                continue;
            d->moreFiles->setCurrentItem(item);
            d->moreFiles->renameItem = item;
            d->moreFiles->startRename(false);
            return;
        }
        return;
    }
    for (VListViewItem* item = files->firstChild(); item; item = item->nextSibling()) {
        if (item->text(0) != name)
            continue;
        files->setSelected(item, true);
        files->setCurrentItem(item);
        files->renameItem = item;
        files->startRename(false);
        return;
    }
}

bool VFileDialog::isRoot(const VUrl& url) const
{
    const VString path = url.path(true);
    if (path.length() == 3 && path.right(2) == ":/")
        return true;
    if (isSharePath(path)) {
        const int slashes = path.count('/');
        if (slashes <= 3 || (slashes == 4 && path.right(1) == "/"))
            return true;
    }
    return path == "/" && !url.isLocalFile();
}

// Only the last entry goes: after A, B, A, B the history still leads back through B and A.
void VFileDialog::goBack()
{
    if (!d->goBack || !d->goBack->isEnabled() || d->history.isEmpty())
        return;
    d->history.remove(d->history.fromLast());
    if (d->history.count() < 2)
        d->goBack->setEnabled(false);
    if (!d->history.isEmpty())
        setUrl(velto_file_dialog_url(*d->history.fromLast()));
}

// ---- Copy progress ----

void VFileDialog::dataTransferProgress(int bytesDone, int bytesTotal, VNetworkOperation* operation)
{
    if (!operation)
        return;
    const VUrl source(operation->arg(0));
    const VString label =
        source.isLocalFile() ? source.path(true) : tr("%1 (on %2)").arg(source.path(true)).arg(source.host());
    if (!d->progressDia && bytesDone < bytesTotal) {
        d->ignoreStop = false;
        d->progressDia = new VFDProgressDialog(this, label, bytesTotal);
        connect(d->progressDia, SIGNAL(cancelled()), this, SLOT(stopCopy()));
        d->progressDia->show();
    }
    if (!d->progressDia)
        return;
    if (operation->operation() == VNetworkProtocol::GetData) {
        d->progressDia->setReadProgress(bytesDone);
    } else if (operation->operation() == VNetworkProtocol::PutData) {
        d->progressDia->setWriteLabel(label);
        d->progressDia->setWriteProgress(bytesDone);
    }
}

void VFileDialog::stopCopy()
{
    if (d->ignoreStop)
        return;
    d->url.blockSignals(true);
    d->url.stop();
    if (d->progressDia) {
        d->ignoreStop = true;
        VTimer::singleShot(ProgressCloseDelayMs, this, SLOT(removeProgressDia()));
    }
    d->url.blockSignals(false);
}

void VFileDialog::removeProgressDia()
{
    delete d->progressDia;
    d->progressDia = nullptr;
}
