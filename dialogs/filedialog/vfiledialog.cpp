#include "vfiledialog_p.h"

#include <vapplication.h>
#include <vdir.h>
#include <vfileinfo.h>
#include <vregexp.h>
#include <vstyle.h>

// clang-format off
V_META_OBJECT(VFileDialog,
    V_ENUM(Mode, AnyFile, ExistingFile, Directory, ExistingFiles),
    V_ENUM(ViewMode, Detail, List),
    V_ENUM(PreviewMode, NoPreview, Contents, Info),
    V_PROPERTY(VString, selectedFile, selectedFile),
    V_PROPERTY(VString, selectedFilter, selectedFilter),
    V_PROPERTY(VStringList, selectedFiles, selectedFiles),
    V_PROPERTY(VString, dirPath, dirPath),
    V_PROPERTY(bool, showHiddenFiles, showHiddenFiles, setShowHiddenFiles),
    V_PROPERTY(Mode, mode, mode, setMode),
    V_PROPERTY(ViewMode, viewMode, viewMode, setViewMode),
    V_PROPERTY(PreviewMode, previewMode, previewMode, setPreviewMode),
    V_PROPERTY(bool, infoPreview, isInfoPreviewEnabled, setInfoPreviewEnabled),
    V_PROPERTY(bool, contentsPreview, isContentsPreviewEnabled, setContentsPreviewEnabled),
    V_SLOT(setDir, (const VString&)),
    V_SLOT(setUrl, (const VUrlOperator&)),
    V_SLOT(setFilter, (const VString&)),
    V_SLOT(setFilters, (const VString&)),
    V_SLOT(setFilters, (const char**)),
    V_SLOT(setFilters, (const VStringList&)),
    V_SLOT(detailViewSelectionChanged, ()),
    V_SLOT(listBoxSelectionChanged, ()),
    V_SLOT(changeMode, (int)),
    V_SLOT(fileNameEditReturnPressed, ()),
    V_SLOT(stopCopy, ()),
    V_SLOT(removeProgressDia, ()),
    V_SLOT(fileSelected, (int)),
    V_SLOT(fileHighlighted, (int)),
    V_SLOT(dirSelected, (int)),
    V_SLOT(pathSelected, (int)),
    V_SLOT(updateFileNameEdit, (VListViewItem*)),
    V_SLOT(selectDirectoryOrFile, (VListViewItem*)),
    V_SLOT(popupContextMenu, (VListViewItem*, const VPoint&, int)),
    V_SLOT(popupContextMenu, (VListBoxItem*, const VPoint&)),
    V_SLOT(updateFileNameEdit, (VListBoxItem*)),
    V_SLOT(selectDirectoryOrFile, (VListBoxItem*)),
    V_SLOT(fileNameEditDone, ()),
    V_SLOT(okClicked, ()),
    V_SLOT(filterClicked, ()),
    V_SLOT(cancelClicked, ()),
    V_SLOT(cdUpClicked, ()),
    V_SLOT(newFolderClicked, ()),
    V_SLOT(fixupNameEdit, ()),
    V_SLOT(doMimeTypeLookup, ()),
    V_SLOT(updateGeometries, ()),
    V_SLOT(modeButtonsDestroyed, ()),
    V_SLOT(urlStart, (VNetworkOperation*)),
    V_SLOT(urlFinished, (VNetworkOperation*)),
    V_SLOT(dataTransferProgress, (int, int, VNetworkOperation*)),
    V_SLOT(insertEntry, (const VValueList<VUrlInfo>&, VNetworkOperation*)),
    V_SLOT(removeEntry, (VNetworkOperation*)),
    V_SLOT(createdDirectory, (const VUrlInfo&, VNetworkOperation*)),
    V_SLOT(itemChanged, (VNetworkOperation*)),
    V_SLOT(goBack, ()),
    V_SIGNAL(fileHighlighted, (const VString&)),
    V_SIGNAL(fileSelected, (const VString&)),
    V_SIGNAL(dirEntered, (const VString&)))
// clang-format on

namespace {

// Where a static function starts: a directory as given, else the file it names, "file:" prefix and all left
// for the system dialog to take apart.
void startAt(const VString& startWith)
{
    VString& directory = velto_file_dialog_working_directory();
    if (!startWith.isEmpty()) {
        const VString path = startWith.left(5) == "file:" ? startWith.mid(5) : startWith;
        directory = VFileInfo(path).isDir() ? startWith : path;
    }
    if (directory.isNull())
        directory = VDir::currentPath();
}

} // namespace

VString& velto_file_dialog_working_directory()
{
    makeFileDialogVariables();
    return *workingDirectory;
}

VFileDialog::VFileDialog(const VString&, const VString&, VWidget* parent, const char* name, bool modal)
    : VDialog(parent, name, modal, 0)
    , d(std::make_unique<VFileDialogPrivate>())
{
    makeFileDialogVariables();
}

VFileDialog::~VFileDialog() = default;

VFileDialog::Mode VFileDialog::mode() const { return d->mode; }
void VFileDialog::setMode(Mode mode) { d->mode = mode; }
VFileDialog::ViewMode VFileDialog::viewMode() const { return Detail; }
void VFileDialog::setViewMode(ViewMode) {}
VFileDialog::PreviewMode VFileDialog::previewMode() const { return NoPreview; }
void VFileDialog::setPreviewMode(PreviewMode) {}
bool VFileDialog::isInfoPreviewEnabled() const { return d->infoPreview; }
void VFileDialog::setInfoPreviewEnabled(bool enable) { d->infoPreview = enable; }
bool VFileDialog::isContentsPreviewEnabled() const { return d->contentsPreview; }
void VFileDialog::setContentsPreviewEnabled(bool enable) { d->contentsPreview = enable; }
void VFileDialog::changeMode(int) {}
void VFileDialog::updateGeometries() {}
void VFileDialog::modeButtonsDestroyed() { d->modeButtons = nullptr; }
void VFileDialog::resizeEvent(VResizeEvent*) { updateGeometries(); }
void VFileDialog::init() {}
void VFileDialog::makeViews() {}
void VFileDialog::makeCombos() {}
void VFileDialog::makeToolButtons() {}
void VFileDialog::makeLayout() {}
void VFileDialog::sizeFirst() {}

// Connected to nothing that emits: the views' own signals carry what the dialog needs.
void VFileDialog::fileSelected(int) {}
void VFileDialog::fileHighlighted(int) {}
void VFileDialog::dirSelected(int) {}
void VFileDialog::pathSelected(int) {}
void VFileDialog::filterClicked() {}

// The toolkit's own dialog is not there yet, so every look shows the system's dialogs.
VString VFileDialog::getOpenFileName(const VString& startWith, const VString& filter, VWidget* parent, const char* name)
{
    startAt(startWith);
    return velto_win_get_open_file_name(VString(), filter, &velto_file_dialog_working_directory(), parent, name);
}

VString VFileDialog::getSaveFileName(const VString& startWith, const VString& filter, VWidget* parent, const char* name)
{
    startAt(startWith);
    return velto_win_get_save_file_name(VString(), filter, &velto_file_dialog_working_directory(), parent, name);
}

VStringList velto_win_filter_list(const VString& filter)
{
    const VString text = filter.isEmpty() ? VFileDialog::tr("All Files (*.*)") : filter;
    if (text.isEmpty())
        return VStringList();
    const bool byLines = text.find(";;") < 0 && text.find('\n') >= 0;
    return VStringList::split(byLines ? VString("\n") : VString(";;"), text);
}

VString velto_win_extract_pattern(const VString& item)
{
    static const VRegExp parenthesised("([a-zA-Z0-9\\.\\*\\?\\ \\+\\;\\#]*)$");
    int length = 0;
    const int at = parenthesised.match(item, 0, &length);
    const VString pattern = at >= 0 ? item.mid(uint(at + 1), uint(length - 2)) : item;
    VString separated;
    for (uint i = 0; i < pattern.length(); ++i)
        separated += pattern.at(i) == ' ' ? VChar(';') : pattern.at(i);
    return separated;
}

VString velto_win_filter(const VString& filter)
{
    const VChar zero(ushort(0));
    VString block;
    const VStringList items = velto_win_filter_list(filter);
    for (VStringList::ConstIterator it = items.begin(); it != items.end(); ++it) {
        block += *it;
        block += zero;
        block += velto_win_extract_pattern(*it);
        block += zero;
    }
    block += zero;
    return block;
}
