// The file dialog's two views of a directory: renaming an entry in place, dragging the selected files out as a
// URI list, taking dropped files in, entering a directory that a drag rests on, and (in the detail view) sorting
// by a clicked header.

#include "vfiledialog_p.h"

#include <vapplication.h>
#include <vdragevent.h>
#include <vdragobject.h>
#include <vevent.h>
#include <vdir.h>
#include <vfileinfo.h>
#include <vheader.h>
#include <vkeycode.h>
#include <vstrlist.h>
#include <vtimer.h>
#include <vvbox.h>

namespace {

constexpr int ChangeDirDelayMs = 750;
constexpr int NoPictureWidth = 16;
constexpr int EditorExtraWidth = 6;
const VPoint NoPosition(-1, -1);

// The sort codes of the directory listing.
constexpr int SortByName = VDir::SortByName;
constexpr int SortByTime = VDir::SortByTime;
constexpr int SortBySize = VDir::SortBySize;

constexpr int SizeColumn = 1;
constexpr int DateColumn = 3;

bool isDirectoryEntry(const VUrlOperator& url, const VString& name) { return VUrlInfo(url, name).isDir(); }

// A slow second click or F2 may rename an entry of a writable directory, never "..", and not while several
// files are chosen.
bool mayRename(const VFileDialog* dialog, const VUrlOperator& url, const VString& name)
{
    return dialog->mode() != VFileDialog::ExistingFiles && VUrlInfo(url, VString(".")).isWritable() && name != "..";
}

void renameEntry(VUrlOperator& url, const VString& oldName, const VString& newName)
{
    if (newName.isEmpty() || newName == oldName)
        return;
    url.rename(oldName, newName);
}

// The editor's box lies over the item's name, right of its picture, at least as high as the editor.
void placeRenameEditor(VRenameEdit* editor, const VRect& r, int pictureWidth, int itemWidth, const VString& text)
{
    VWidget* box = editor->parentWidget();
    const int h = vMax(r.height(), editor->height() + 2);
    box->setGeometry(r.left() + pictureWidth, r.top() + r.height() / 2 - h / 2,
                     itemWidth - pictureWidth + EditorExtraWidth, h);
    editor->setText(text);
    editor->selectAll();
    editor->setFrame(false);
    // A hidden editor cannot take the focus.
    box->show();
    editor->setFocus();
}

VRenameEdit* makeRenameEditor(VScrollView* view)
{
    auto* box = new VVBox(view->viewport(), nullptr, 0, true);
    box->setFrameStyle(VFrame::Box | VFrame::Plain);
    auto* editor = new VRenameEdit(box);
    editor->setFixedHeight(editor->sizeHint().height());
    box->hide();
    box->setBackgroundMode(VWidget::PaletteBase);
    return editor;
}

void endRenameEditor(VScrollView* view, VRenameEdit* editor)
{
    const bool hadFocus = editor->hasFocus();
    editor->parentWidget()->hide();
    view->viewport()->setFocusProxy(view);
    if (hadFocus)
        view->viewport()->setFocus();
}

// The dialog's directory as a local path ending in '/', or its URL text for another protocol.
VString directoryText(const VUrlOperator& url)
{
    return url.isLocalFile() ? url.dirPath() : url.toString(false, false);
}

// The drag of the named entries: file URIs for local ones, built from their literal paths.
void dragEntries(VWidget* viewport, const VUrlOperator& url, const VStringList& names, VObject* receiver)
{
    VStrList uris(true);
    const bool local = url.isLocalFile();
    for (const VString& name : names) {
        const VString entry = velto_file_dialog_entry(url, name);
        const VCString uri = local ? VUriDrag::localFileToUri(entry) : VUriDrag::unicodeUriToUri(entry);
        uris.append(uri.data() ? uri.data() : "");
    }
    auto* drag = new VUriDrag(viewport);
    drag->setUris(uris);
    VObject::connect(drag, SIGNAL(destroyed()), receiver, SLOT(dragObjDestroyed()));
    drag->drag();
}

VString withoutTrailingSlash(const VString& path)
{
    VString text = VDir::cleanPath(path);
    while (text.length() > 1 && text.at(text.length() - 1) == '/' && text.at(text.length() - 2) != ':')
        text.truncate(text.length() - 1);
    return text;
}

// Whether the local file \a source already lies in \a directory: copying it there would copy it onto itself.
bool liesIn(const VString& source, const VString& directory)
{
    const VString parent = withoutTrailingSlash(VFileInfo(source).dirPath(true));
    return parent.lower() == withoutTrailingSlash(directory).lower();
}

// Copies or moves the dropped URIs into \a destination. Each URI is decoded once, as UTF-8: a local one to its
// path, which the operator then takes literally, so the copy lands at the destination under the source's own
// last name. A source already in the destination is left alone.
void dropInto(VUrlOperator& url, const VMimeSource* data, const VString& destination, bool move)
{
    VStrList uris;
    if (!VUriDrag::decode(data, uris))
        return;
    const bool localDestination = url.isLocalFile();
    VStringList sources;
    for (const char* uri = uris.first(); uri; uri = uris.next()) {
        const VString local = VUriDrag::uriToLocalFile(uri);
        if (local.isNull()) {
            sources.append(VString::fromLatin1(uri));
            continue;
        }
        if (local.isEmpty() || (localDestination && liesIn(local, destination)))
            continue;
        sources.append(local);
    }
    if (!sources.isEmpty())
        url.copy(sources, destination, move);
}

// Where a drop goes: into the directory entry under the drag, or into the dialog's directory.
VString dropDestination(const VUrlOperator& url, const VString& dropEntry)
{
    return dropEntry.isNull() ? directoryText(url) : velto_file_dialog_entry(url, dropEntry);
}

// Drops on empty space are refused only for a drag that started here and would land in the directory it
// came from.
bool acceptsOnEmptySpace(VFileDialog* dialog, VWidget* viewport, VWidget* source, const VString& startDragDir)
{
    if (source != viewport)
        return true;
    return startDragDir != dialog->dirPath();
}

void acceptDropAction(VDropEvent* event)
{
    event->accept();
    event->acceptAction();
}

VString nameOf(const VListBoxItem* item) { return item->text(); }
VString nameOf(const VListViewItem* item) { return item->text(0); }

const VPixmap* pictureOf(const VListBoxItem* item) { return item->pixmap(); }
const VPixmap* pictureOf(const VListViewItem* item) { return item->pixmap(0); }

VListBoxItem* currentOf(const VListBox& view) { return view.item(view.currentItem()); }
VListViewItem* currentOf(const VListView& view) { return view.currentItem(); }

// ---- What both views do alike. View is VFileListBox or VFileListView. ----

template <class View>
void connectView(View& view)
{
    view.changeDirTimer = new VTimer(&view);
    view.lined = makeRenameEditor(&view);
    view.renameTimer = new VTimer(&view);
    VObject::connect(view.lined, SIGNAL(returnPressed()), &view, SLOT(rename()));
    VObject::connect(view.lined, SIGNAL(escapePressed()), &view, SLOT(cancelRename()));
    VObject::connect(view.renameTimer, SIGNAL(timeout()), &view, SLOT(doubleClickTimeout()));
    VObject::connect(view.changeDirTimer, SIGNAL(timeout()), &view, SLOT(changeDirDuringDrag()));
    VObject::connect(&view, SIGNAL(contentsMoving(int, int)), &view, SLOT(contentsMoved(int, int)));
    view.viewport()->setAcceptDrops(true);
}

// An item being deleted must not be renamed, dragged or entered afterwards.
template <class View, class Item>
void forget(View& view, Item* item)
{
    if (item == view.renameItem)
        view.renameItem = nullptr;
    if (item == view.dragItem)
        view.dragItem = nullptr;
    if (item == view.currDropItem) {
        view.currDropItem = nullptr;
        view.changeDirTimer->stop();
    }
    // The editor renames the current item; once that has gone it has nothing left to rename.
    if (view.renaming && item == currentOf(view))
        view.cancelRename();
}

// A clearing frees every item: none is dragged or waited on afterwards.
template <class View>
void forgetItems(View& view)
{
    view.renameItem = nullptr;
    view.dragItem = nullptr;
    view.currDropItem = nullptr;
    view.changeDirTimer->stop();
}

template <class View>
void openRenameEditor(View& view, bool check, int itemWidth)
{
    auto* item = currentOf(view);
    if (check && (!view.renameItem || view.renameItem != item))
        return;
    if (!item)
        return;
    view.setSelected(item, true);
    const VPixmap* picture = pictureOf(item);
    const int pictureWidth = picture ? picture->width() : NoPictureWidth;
    placeRenameEditor(view.lined, view.itemRect(item), pictureWidth, itemWidth, nameOf(item));
    view.viewport()->setFocusProxy(view.lined);
    view.renaming = true;
}

template <class View>
void renameCurrent(View& view, VUrlOperator& url)
{
    if (auto* item = currentOf(view))
        renameEntry(url, nameOf(item), view.lined->text());
    view.cancelRename();
}

template <class View>
void closeRenameEditor(View& view)
{
    view.renameItem = nullptr;
    view.renaming = false;
    endRenameEditor(&view, view.lined);
}

// The start of every press: a rename in progress ends (whether one was is the result), the view takes the focus.
template <class View>
bool beginPress(View& view, const VPoint& pos)
{
    view.pressPos = pos;
    view.mousePressed = false;
    const bool wasRenaming = view.renaming;
    view.cancelRename();
    if (!view.hasFocus() && !view.viewport()->hasFocus())
        view.setFocus();
    return wasRenaming;
}

// After a left press: a file may be dragged; a second press on the current entry renames it unless a double
// click follows. \a remembered is the current item before the press, \a mayBe what the view adds to the test.
template <class View, class Item>
void endLeftPress(View& view, const VUrlOperator& url, Item* remembered, bool wasRenaming, bool mayBe)
{
    Item* now = currentOf(view);
    view.mousePressed = now && !isDirectoryEntry(url, nameOf(now));
    if (remembered && view.itemAt(view.pressPos) == remembered && !view.firstMousePressEvent && !wasRenaming &&
        now == remembered && mayBe && mayRename(view.filedialog, url, nameOf(remembered))) {
        view.renameTimer->start(VApplication::doubleClickInterval(), true);
        view.renameItem = remembered;
    }
    view.firstMousePressEvent = false;
}

// A move far enough from a press on a file drags the selected entries; false when the move is no drag.
template <class View>
bool dragOnMove(View& view, const VUrlOperator& url, const VPoint& p, bool itemMustContainPoint)
{
    if (!view.dragItem)
        view.dragItem = view.itemAt(p);
    view.renameTimer->stop();
    if ((view.pressPos - p).manhattanLength() <= VApplication::startDragDistance() || !view.mousePressed)
        return false;
    auto* item = view.dragItem;
    view.dragItem = nullptr;
    if (!item || (itemMustContainPoint && !view.itemRect(item).contains(p)))
        return true;
    const VStringList names = view.selectedNames();
    if (view.lined->parentWidget()->isVisible())
        view.cancelRename();
    const VLifeGuard guard(&view);
    dragEntries(view.viewport(), url, names, &view);
    if (guard)
        view.mousePressed = false;
    return true;
}

template <class View>
bool acceptsDropAt(View& view, const VUrlOperator& url, const VPoint& p, VWidget* source)
{
    auto* item = view.itemAt(p);
    if (item && view.itemRect(item).contains(p))
        return isDirectoryEntry(url, nameOf(item));
    return acceptsOnEmptySpace(view.filedialog, view.viewport(), source, view.startDragDir);
}

// The directory entry under the drag becomes current; resting there enters it.
template <class View>
void placeDropItem(View& view, const VUrlOperator& url, const VPoint& p)
{
    view.changeDirTimer->stop();
    auto* item = p == NoPosition ? nullptr : view.itemAt(p);
    if (item && (!isDirectoryEntry(url, nameOf(item)) || !view.itemRect(item).contains(p)))
        item = nullptr;
    view.currDropItem = item;
    if (item)
        view.setCurrentItem(item);
    view.changeDirTimer->start(ChangeDirDelayMs);
}

template <class View>
void enterDrag(View& view, const VUrlOperator& url, VDragEnterEvent* event)
{
    view.startDragUrl = url;
    view.startDragDir = view.filedialog->dirPath();
    view.currDropItem = nullptr;
    if (!VUriDrag::canDecode(event)) {
        event->ignore();
        return;
    }
    VStringList local;
    VUriDrag::decodeLocalFiles(event, local);
    view.urls = int(local.count());
    VPoint at = event->pos();
    if (view.acceptDrop(at, VDropEvent::source())) {
        event->accept();
    } else {
        event->ignore();
        at = NoPosition;
    }
    view.setCurrentDropItem(at);
    view.oldDragPos = event->pos();
}

template <class View>
void moveDrag(View& view, VDragMoveEvent* event)
{
    if (view.acceptDrop(event->pos(), VDropEvent::source())) {
        if (event->action() == VDropEvent::Copy || event->action() == VDropEvent::Move)
            acceptDropAction(event);
        if (event->pos() != view.oldDragPos)
            view.setCurrentDropItem(event->pos());
    } else {
        view.changeDirTimer->stop();
        event->ignore();
        view.setCurrentDropItem(NoPosition);
    }
    view.oldDragPos = event->pos();
}

template <class View>
void leaveDrag(View& view)
{
    view.changeDirTimer->stop();
    view.setCurrentDropItem(NoPosition);
}

template <class View>
void enterDropItem(View& view, const VUrlOperator& url)
{
    if (!view.currDropItem)
        return;
    view.changeDirTimer->stop();
    const VString target = velto_file_dialog_entry(url, nameOf(view.currDropItem));
    view.currDropItem = nullptr;
    view.filedialog->setDir(target);
}

template <class View>
void dropOn(View& view, VUrlOperator& url, VDropEvent* event)
{
    view.changeDirTimer->stop();
    if (!VUriDrag::canDecode(event)) {
        event->ignore();
        return;
    }
    const VString destination = dropDestination(url, view.currDropItem ? nameOf(view.currDropItem) : VString());
    view.currDropItem = nullptr;
    acceptDropAction(event);
    dropInto(url, event, destination, event->action() == VDropEvent::Move);
}

} // namespace

VString velto_file_dialog_entry(const VUrlOperator& url, const VString& name)
{
    if (!url.isLocalFile())
        return VUrlOperator(url, name).toString(false, false);
    return url.dirPath() + name;
}

// ---- The rename editor -------------------------------------------------------------------------------------------

void VRenameEdit::keyPressEvent(VKeyEvent* event)
{
    if (event->key() == Key_Escape)
        escapePressed();
    else
        VLineEdit::keyPressEvent(event);
    event->accept();
}

void VRenameEdit::focusOutEvent(VFocusEvent*) { escapePressed(); }

// ---- The list of names in columns --------------------------------------------------------------------------------

VFileListBox::VFileListBox(VWidget* parent, VFileDialog* dialog)
    : VListBox(parent, "filelistbox", 0)
    , filedialog(dialog)
{
    connectView(*this);
}

VFileListBox::~VFileListBox()
{
    // The items go first, while this view can still hear of them.
    renaming = false;
    VListBox::clear();
}

void VFileListBox::show()
{
    setBackgroundMode(PaletteBase);
    viewport()->setBackgroundMode(PaletteBase);
    VListBox::show();
}

void VFileListBox::clear()
{
    cancelRename();
    forgetItems(*this);
    VListBox::clear();
}

void VFileListBox::itemRemoved(VListBoxItem* item) { forget(*this, item); }

void VFileListBox::startRename(bool check)
{
    VListBoxItem* item = currentOf(*this);
    openRenameEditor(*this, check, item ? item->width(this) : 0);
}

void VFileListBox::rename() { renameCurrent(*this, filedialog->d->url); }

void VFileListBox::cancelRename()
{
    closeRenameEditor(*this);
    updateItem(currentItem());
}

void VFileListBox::keyPressEvent(VKeyEvent* event)
{
    if (renaming && (event->key() == Key_Return || event->key() == Key_Enter))
        return;
    cancelRename();
    VListBox::keyPressEvent(event);
}

void VFileListBox::viewportMousePressEvent(VMouseEvent* event)
{
    const bool wasRenaming = beginPress(*this, event->pos());
    // Either press may run a nested loop (a right press opens the context menu) that closes the dialog.
    const VLifeGuard guard(this);
    if (event->button() != LeftButton) {
        VListBox::viewportMousePressEvent(event);
        if (guard)
            firstMousePressEvent = false;
        return;
    }
    const int before = currentItem();
    VListBoxItem* remembered = item(before);
    const bool wasSelected = remembered && remembered->selected();
    VListBox::viewportMousePressEvent(event);
    if (guard)
        endLeftPress(*this, filedialog->d->url, remembered, wasRenaming, wasSelected && currentItem() == before);
}

void VFileListBox::viewportMouseReleaseEvent(VMouseEvent* event)
{
    const VLifeGuard guard(this);
    VListBox::viewportMouseReleaseEvent(event);
    if (!guard)
        return;
    mousePressed = false;
    dragItem = nullptr;
}

void VFileListBox::viewportMouseDoubleClickEvent(VMouseEvent* event)
{
    renameTimer->stop();
    VListBox::viewportMouseDoubleClickEvent(event);
}

void VFileListBox::viewportMouseMoveEvent(VMouseEvent* event)
{
    if (!dragOnMove(*this, filedialog->d->url, event->pos(), true))
        VListBox::viewportMouseMoveEvent(event);
}

// The selected rows' own names: what the user sees selected is what is dragged, whatever the name field says.
VStringList VFileListBox::selectedNames() const
{
    VStringList names;
    for (VListBoxItem* item = firstItem(); item; item = item->next()) {
        if (item->selected())
            names.append(item->text());
    }
    return names;
}

bool VFileListBox::acceptDrop(const VPoint& p, VWidget* source)
{
    return acceptsDropAt(*this, filedialog->d->url, p, source);
}

void VFileListBox::setCurrentDropItem(const VPoint& p) { placeDropItem(*this, filedialog->d->url, p); }

void VFileListBox::viewportDragEnterEvent(VDragEnterEvent* event) { enterDrag(*this, filedialog->d->url, event); }

void VFileListBox::viewportDragMoveEvent(VDragMoveEvent* event) { moveDrag(*this, event); }

void VFileListBox::viewportDragLeaveEvent(VDragLeaveEvent*) { leaveDrag(*this); }

void VFileListBox::contentsMoved(int, int) { leaveDrag(*this); }

void VFileListBox::changeDirDuringDrag() { enterDropItem(*this, filedialog->d->url); }

void VFileListBox::viewportDropEvent(VDropEvent* event) { dropOn(*this, filedialog->d->url, event); }

void VFileListBox::doubleClickTimeout()
{
    startRename(true);
    renameTimer->stop();
}

void VFileListBox::dragObjDestroyed() {}

// ---- The detail view ---------------------------------------------------------------------------------------------

VFileListView::VFileListView(VWidget* parent, VFileDialog* dialog) : VListView(parent), filedialog(dialog)
{
    connectView(*this);
    header()->setMovingEnabled(false);
    disconnect(header(), SIGNAL(sectionClicked(int)), this, SLOT(changeSortColumn(int)));
    connect(header(), SIGNAL(sectionClicked(int)), this, SLOT(changeSortColumn2(int)));
}

VFileListView::~VFileListView()
{
    // The items go first, while this view can still hear of them.
    renaming = false;
    VListView::clear();
}

void VFileListView::clear()
{
    cancelRename();
    forgetItems(*this);
    VListView::clear();
}

void VFileListView::itemRemoved(VListViewItem* item) { forget(*this, item); }

void VFileListView::startRename(bool check) { openRenameEditor(*this, check, columnWidth(0)); }

void VFileListView::rename() { renameCurrent(*this, filedialog->d->url); }

void VFileListView::cancelRename()
{
    closeRenameEditor(*this);
    if (VListViewItem* item = currentItem())
        repaintItem(item);
}

void VFileListView::keyPressEvent(VKeyEvent* event)
{
    if (renaming && (event->key() == Key_Return || event->key() == Key_Enter))
        return;
    cancelRename();
    VListView::keyPressEvent(event);
}

void VFileListView::viewportMousePressEvent(VMouseEvent* event)
{
    const bool wasRenaming = beginPress(*this, event->pos());
    const VLifeGuard guard(this);
    if (event->button() != LeftButton) {
        VListView::viewportMousePressEvent(event);
        if (guard)
            firstMousePressEvent = false;
        return;
    }
    VListViewItem* remembered = currentItem();
    VListView::viewportMousePressEvent(event);
    if (!guard)
        return;
    // Only the name column renames; a click on the size or the date selects.
    const bool inNameColumn = pressPos.x() + contentsX() <= columnWidth(0);
    endLeftPress(*this, filedialog->d->url, remembered, wasRenaming, inNameColumn);
}

void VFileListView::viewportMouseReleaseEvent(VMouseEvent* event)
{
    const VLifeGuard guard(this);
    VListView::viewportMouseReleaseEvent(event);
    if (!guard)
        return;
    mousePressed = false;
    dragItem = nullptr;
}

void VFileListView::viewportMouseDoubleClickEvent(VMouseEvent* event)
{
    renameTimer->stop();
    VListView::viewportMouseDoubleClickEvent(event);
}

// Moves that drag nothing stop here: the detail view has no rubber band of its own.
void VFileListView::viewportMouseMoveEvent(VMouseEvent* event)
{
    dragOnMove(*this, filedialog->d->url, event->pos(), false);
}

VStringList VFileListView::selectedNames() const
{
    VStringList names;
    for (VListViewItem* item = firstChild(); item; item = item->nextSibling()) {
        if (item->isSelected())
            names.append(item->text(0));
    }
    return names;
}

bool VFileListView::acceptDrop(const VPoint& p, VWidget* source)
{
    return acceptsDropAt(*this, filedialog->d->url, p, source);
}

void VFileListView::setCurrentDropItem(const VPoint& p) { placeDropItem(*this, filedialog->d->url, p); }

void VFileListView::viewportDragEnterEvent(VDragEnterEvent* event) { enterDrag(*this, filedialog->d->url, event); }

void VFileListView::viewportDragMoveEvent(VDragMoveEvent* event) { moveDrag(*this, event); }

void VFileListView::viewportDragLeaveEvent(VDragLeaveEvent*) { leaveDrag(*this); }

void VFileListView::contentsMoved(int, int) { leaveDrag(*this); }

void VFileListView::changeDirDuringDrag() { enterDropItem(*this, filedialog->d->url); }

void VFileListView::viewportDropEvent(VDropEvent* event) { dropOn(*this, filedialog->d->url, event); }

void VFileListView::doubleClickTimeout()
{
    startRename(true);
    renameTimer->stop();
}

void VFileListView::dragObjDestroyed() {}

void VFileListView::changeSortColumn2(int index)
{
    const int column = header()->mapToSection(index);
    setSorting(column, !(column == sortcolumn && ascending));
}

void VFileListView::setSorting(int column, bool increasing)
{
    if (column == -1) {
        VListView::setSorting(-1, increasing);
        return;
    }
    ascending = increasing;
    sortcolumn = column;
    sortAscending = increasing;
    sortFilesBy = column == SizeColumn ? SortBySize : column == DateColumn ? SortByTime : SortByName;
    filedialog->resortDir();
}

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
