// The file dialog's keys, its context menus and the file operations the user starts from them: deleting an entry,
// going one directory up and making a new folder. The operations only ask the dialog's URL operator to act; the
// views follow when it reports (see the listing code).

#include "vfiledialog_p.h"

#include "../../kernel/application/vdeferral_p.h"

#include <vapplication.h>
#include <vcombobox.h>
#include <vdir.h>
#include <vevent.h>
#include <vkeycode.h>
#include <vlineedit.h>
#include <vmessagebox.h>
#include <vpopupmenu.h>
#include <vsizegrip.h>

#include <cctype>

namespace {

// The sort codes of the directory listing.
constexpr int SortByName = VDir::SortByName;
constexpr int SortByTime = VDir::SortByTime;
constexpr int SortBySize = VDir::SortBySize;
constexpr int SortUnsorted = VDir::SortNone;

// A name shown inside rich text must read as itself, whatever entities or tags it holds.
VString escapedForRichText(const VString& name)
{
    VString escaped;
    for (uint i = 0; i < name.length(); ++i) {
        const VChar c = name.at(i);
        if (c == '&')
            escaped += "&amp;";
        else if (c == '<')
            escaped += "&lt;";
        else if (c == '>')
            escaped += "&gt;";
        else
            escaped += c;
    }
    return escaped;
}

bool isOneOf(const VObject* o, const VObject* a, const VObject* b) { return o && (o == a || o == b); }

VListViewItem* topLevelItemNamed(const VListView* view, const VString& name)
{
    for (VListViewItem* item = view->firstChild(); item; item = item->nextSibling()) {
        if (item->text(0) == name)
            return item;
    }
    return nullptr;
}

VListBoxItem* listBoxItemNamed(const VListBox* box, const VString& name)
{
    for (VListBoxItem* item = box->firstItem(); item; item = item->next()) {
        if (item->text() == name)
            return item;
    }
    return nullptr;
}

} // namespace

// ---- Keys --------------------------------------------------------------------------------------------------------

void VFileDialog::keyPressEvent(VKeyEvent* event)
{
    const int key = event->key();
    const bool enter = key == Key_Return || key == Key_Enter;
    if (!d->ignoreNextKeyPress && enter) {
        event->ignore();
        if (d->paths->hasFocus()) {
            event->accept();
            if (d->url == VUrl(d->paths->currentText()))
                nameEdit->setFocus();
        } else if (d->types->hasFocus()) {
            event->accept();
            nameEdit->setFocus();
        } else if (nameEdit->hasFocus()) {
            returnInNameField(event);
        } else if (files->hasFocus() || d->moreFiles->hasFocus()) {
            event->accept();
        }
    } else if (key == Key_Escape) {
        event->ignore();
    }
    d->ignoreNextKeyPress = false;
    if (!event->isAccepted())
        VDialog::keyPressEvent(event);
}

// Return in the name field enters a directory it names; in the several-files mode it selects a listed file by
// its name. Anything else is left to the OK button.
void VFileDialog::returnInNameField(VKeyEvent* event)
{
    const VString text = nameEdit->text();
    const VUrlInfo info(d->url, text);
    if (d->currentFileName.isNull()) {
        event->accept();
        if (info.isDir()) {
            nameEdit->setText(VString(""));
            setDir(velto_file_dialog_entry(d->url, info.name()));
        }
        return;
    }
    if (d->mode != ExistingFiles || !info.isFile())
        return;
    if (VListViewItem* item = topLevelItemNamed(files, text)) {
        files->setSelected(item, true);
        return;
    }
    event->accept();
}

bool VFileDialog::eventFilter(VObject* o, VEvent* e)
{
    VFileListBox* moreFiles = d->moreFiles;
    // The name field is watched before the views and the grip exist.
    if (!files || !moreFiles)
        return VDialog::eventFilter(o, e);
    const bool onFiles = isOneOf(o, files, files->viewport());
    const bool onMoreFiles = isOneOf(o, moreFiles, moreFiles->viewport());
    if (e->type() == VEvent::Resize) {
        placeGrip();
        return false;
    }
    if (e->type() == VEvent::KeyPress)
        return filterKeyPress(o, static_cast<VKeyEvent*>(e), onFiles, onMoreFiles);
    if (e->type() == VEvent::FocusIn) {
        if (o == nameEdit) {
            fileNameEditDone();
            return false;
        }
        if (moreFiles->renaming || files->renaming) {
            VRenameEdit* editor = moreFiles->renaming ? moreFiles->lined : files->lined;
            editor->setFocus();
            return true;
        }
        if (onMoreFiles && !static_cast<VWidget*>(o)->hasFocus())
            static_cast<VWidget*>(o)->setFocus();
        return false;
    }
    return VDialog::eventFilter(o, e);
}

bool VFileDialog::filterKeyPress(VObject* o, VKeyEvent* key, bool onFiles, bool onMoreFiles)
{
    VFileListBox* moreFiles = d->moreFiles;
    if (key->key() == Key_F5) {
        rereadDir();
        return true;
    }
    if (key->key() == Key_F2 && (onFiles || onMoreFiles)) {
        startRenameByKey(onFiles);
        return true;
    }
    if (moreFiles->renaming || files->renaming) {
        VRenameEdit* editor = moreFiles->renaming ? moreFiles->lined : files->lined;
        editor->setFocus();
        if (velto_app)
            velto_app->notify(editor, key);
        return true;
    }
    if (key->key() == Key_Backspace && (onFiles || onMoreFiles)) {
        cdUpClicked();
        return true;
    }
    if (key->key() == Key_Delete && (onFiles || onMoreFiles)) {
        if (onFiles && files->currentItem())
            deleteFile(files->currentItem()->text(0));
        else if (onMoreFiles && moreFiles->currentItem() != -1)
            deleteFile(moreFiles->currentText());
        return true;
    }
    if (o == files) {
        velto_defer_call(this, SLOT(fixupNameEdit()));
        return false;
    }
    if (o == nameEdit)
        return completeName(key);
    return false;
}

// F2 renames the current entry of a writable directory, never "..", and not while several files are chosen.
void VFileDialog::startRenameByKey(bool inDetailView)
{
    if (d->mode == ExistingFiles || !VUrlInfo(d->url, VString(".")).isWritable())
        return;
    if (inDetailView) {
        VListViewItem* item = files->currentItem();
        if (!files->isVisible() || !item || item->text(0) == "..")
            return;
        files->renameItem = item;
        files->startRename(true);
        return;
    }
    VFileListBox* moreFiles = d->moreFiles;
    const int current = moreFiles->currentItem();
    if (!moreFiles->isVisible() || current == -1 || moreFiles->text(current) == "..")
        return;
    moreFiles->renameItem = moreFiles->item(current);
    moreFiles->startRename(true);
}

// Typing a printable character at the end of the name field completes it to the first listed entry that starts
// with the text so far; the completed tail is marked, so the next character replaces it.
bool VFileDialog::completeName(VKeyEvent* key)
{
    const int code = uchar(key->ascii());
    if (!code || !std::isprint(code))
        return false;
    const VString text = nameEdit->text();
    const int cursor = nameEdit->cursorPosition();
    if (cursor != int(text.length()) && !nameEdit->hasMarkedText())
        return false;
    const VString typed = text.left(uint(cursor)) + VChar(uchar(code));
    for (VListViewItem* item = files->firstChild(); item; item = item->nextSibling()) {
        const VString name = item->text(0);
        if (name.left(typed.length()) != typed)
            continue;
        nameEdit->validateAndSet(name, cursor + 1, cursor + 1, int(name.length()));
        return true;
    }
    return false;
}

// ---- Context menus -----------------------------------------------------------------------------------------------

void VFileDialog::popupContextMenu(VListViewItem* item, const VPoint& p, int)
{
    if (d->mode == ExistingFiles)
        return;
    if (item) {
        files->setCurrentItem(item);
        files->setSelected(item, true);
    }
    runContextMenu(item ? item->text(0) : VString(), p, true);
}

void VFileDialog::popupContextMenu(VListBoxItem* item, const VPoint& p)
{
    if (d->mode == ExistingFiles)
        return;
    runContextMenu(item ? item->text() : VString(), p, false);
}

// The menu runs a nested loop in which the listing may be rebuilt and the items freed: only the entry's name
// survives it, and the entry is looked up by that name afterwards. One that has gone is left alone.
void VFileDialog::runContextMenu(const VString& name, const VPoint& p, bool inDetailView)
{
    PopupAction action = PA_Cancel;
    const VUrl shown(d->url);
    const VLifeGuard guard(this);
    popupContextMenu(name, action, p);
    if (!guard)
        return;
    // An entry of the same name in the directory the dialog has moved to is another entry.
    if (!name.isNull() && !(VUrl(d->url) == shown))
        return;
    if (name.isNull()) {
        actOnViewChoice(action);
        return;
    }
    VFileListBox* moreFiles = d->moreFiles;
    VListViewItem* row = inDetailView ? topLevelItemNamed(files, name) : nullptr;
    VListBoxItem* cell = inDetailView ? nullptr : listBoxItemNamed(moreFiles, name);
    if (!row && !cell)
        return;
    switch (action) {
    case PA_Open:
        if (row)
            selectDirectoryOrFile(row);
        else
            selectDirectoryOrFile(cell);
        break;
    case PA_Delete:
        deleteFile(name);
        break;
    case PA_Rename:
        // The editor opens over the current item, which is made the named one.
        if (row) {
            files->setCurrentItem(row);
            files->startRename(false);
        } else {
            moreFiles->setCurrentItem(cell);
            moreFiles->startRename(false);
        }
        break;
    default:
        break;
    }
}

// The choices of the menu over empty space: the sort order, hidden files and a new listing.
void VFileDialog::actOnViewChoice(PopupAction action)
{
    int sortBy = -1;
    switch (action) {
    case PA_SortName:
        sortBy = SortByName;
        break;
    case PA_SortSize:
        sortBy = SortBySize;
        break;
    case PA_SortDate:
        sortBy = SortByTime;
        break;
    case PA_SortUnsorted:
        sortBy = SortUnsorted;
        break;
    case PA_Hidden:
        showHiddenFilesFlag = !showHiddenFilesFlag;
        rereadDir();
        return;
    case PA_Reload:
        rereadDir();
        return;
    default:
        return;
    }
    sortFilesBy = sortBy;
    sortAscending = true;
    resortDir();
}

void VFileDialog::popupContextMenu(const VString& name, PopupAction& action, const VPoint& p)
{
    action = PA_Cancel;
    VPopupMenu menu(nullptr, "file dialog context menu");
    menu.setCheckable(true);
    if (!name.isEmpty()) {
        const VUrlInfo info(d->url, name);
        const bool open = info.isDir() || d->mode != AnyFile;
        const int openId = menu.insertItem(open ? tr("&Open") : tr("&Save"));
        menu.insertSeparator();
        const int renameId = menu.insertItem(tr("&Rename"));
        const int deleteId = menu.insertItem(tr("&Delete"));
        if (VUrlInfo(d->url, VString(".")).isWritable() && name != "..") {
            if (!info.isFile())
                menu.setItemEnabled(deleteId, false);
        } else {
            if (!info.isReadable())
                menu.setItemEnabled(openId, false);
            menu.setItemEnabled(renameId, false);
            menu.setItemEnabled(deleteId, false);
        }
        const int chosen = menu.exec(p);
        if (chosen == openId)
            action = PA_Open;
        else if (chosen == renameId)
            action = PA_Rename;
        else if (chosen == deleteId)
            action = PA_Delete;
        return;
    }
    const int reloadId = menu.insertItem(tr("R&eload"));
    VPopupMenu sortMenu(nullptr, "sort menu");
    const int byName = sortMenu.insertItem(tr("Sort by &Name"));
    const int bySize = sortMenu.insertItem(tr("Sort by &Size"));
    const int byDate = sortMenu.insertItem(tr("Sort by &Date"));
    sortMenu.insertSeparator();
    const int unsorted = sortMenu.insertItem(tr("&Unsorted"));
    const int sortBy = sortFilesBy;
    sortMenu.setItemChecked(byName, sortBy == SortByName);
    sortMenu.setItemChecked(bySize, sortBy == SortBySize);
    sortMenu.setItemChecked(byDate, sortBy == SortByTime);
    sortMenu.setItemChecked(unsorted, sortBy == SortUnsorted);
    menu.insertItem(tr("Sort"), &sortMenu);
    menu.insertSeparator();
    const int hiddenId = menu.insertItem(tr("Show &hidden files"));
    menu.setItemChecked(hiddenId, showHiddenFilesFlag);
    const int chosen = menu.exec(p);
    if (chosen == reloadId)
        action = PA_Reload;
    else if (chosen == hiddenId)
        action = PA_Hidden;
    else if (chosen == byName)
        action = PA_SortName;
    else if (chosen == bySize)
        action = PA_SortSize;
    else if (chosen == byDate)
        action = PA_SortDate;
    else if (chosen == unsorted)
        action = PA_SortUnsorted;
}

// ---- File operations ---------------------------------------------------------------------------------------------

void VFileDialog::deleteFile(const VString& name)
{
    if (name.isEmpty())
        return;
    const VUrlInfo info(d->url, name);
    VString what = tr("the file");
    if (info.isDir())
        what = tr("the directory");
    if (info.isSymLink())
        what = tr("the symlink");
    const VString question =
        tr("<velto>Do you really want to delete %1 \"%2\"?</velto>").arg(what).arg(escapedForRichText(name));
    const VUrl shown(d->url);
    const VLifeGuard guard(this);
    const int answer =
        VMessageBox::warning(this, tr("Delete %1").arg(what), question, tr("&Yes"), tr("&No"), VString(), 1, -1);
    // The question is about the entry of the directory shown when it was asked, not one of the same name in a
    // directory the dialog has moved to meanwhile.
    if (!guard || answer != 0 || !(VUrl(d->url) == shown))
        return;
    // The operator takes a plain entry name literally: 'notes#old' or 'a%41' is that entry and no other.
    d->url.remove(name);
}

void VFileDialog::cdUpClicked()
{
    const VString text = nameEdit->text();
    setUrl(VUrlOperator(d->url, VString("..")));
    if (!text.isEmpty())
        nameEdit->setText(text);
}

void VFileDialog::newFolderClicked()
{
    const VString base = tr("New Folder");
    VStringList taken;
    for (VListViewItemIterator it(files); it.current(); ++it) {
        const VString name = it.current()->text(0);
        if (name.find(base) >= 0)
            taken.append(name);
    }
    VString name = tr("New Folder 1");
    for (int n = 2; taken.contains(name); ++n)
        name = tr("New Folder %1").arg(n);
    d->url.mkdir(name);
}
