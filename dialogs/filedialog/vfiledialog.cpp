/*
 * Builds the file dialog, keeps its two file views, mode buttons and preview pane in step, and
 * offers static calls that ask for one file name. Those calls put their start into the shared
 * working directory, then use the system's dialog under the Windows style or run a dialog of this
 * class and delete it. The constructor has init make every widget before anything is listed, and
 * init's steps depend on their order. The directory shown is held in d->url, whose signals are
 * connected to the dialog's slots. The last functions turn filter texts into the form the system's
 * dialog takes.
 */
#include "vfiledialog_p.h"

#include "../../tools/win/vwinsystem_p.h"

#include <vapplication.h>
#include <vbuttongroup.h>
#include <vcombobox.h>
#include <vdir.h>
#include <vfileinfo.h>
#include <vfontmetrics.h>
#include <vguardedptr.h>
#include <viconset.h>
#include <vlabel.h>
#include <vlayout.h>
#include <vobjectlist.h>
#include <vpushbutton.h>
#include <vsizegrip.h>
#include <vsplitter.h>
#include <vstyle.h>
#include <vtimer.h>
#include <vtoolbutton.h>
#include <vtooltip.h>
#include <vwidgetstack.h>

#include <algorithm>
#include <vector>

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

// The ids of the view and preview buttons in the mode group; the two views sit in the stack under their
// buttons' ids, so that a click raises its page. The preview ids name no page of the stack.
constexpr int ListViewId = 0;
constexpr int DetailViewId = 1;
// These two are also the page ids in the preview stack, a different stack from the one with the
// views.
constexpr int PreviewInfoId = 2;
constexpr int PreviewContentsId = 3;

constexpr int OuterMargin = 6;
constexpr int SideSpacing = 5;
constexpr int ColumnMargin = 5;
constexpr int PathSpacing = 8;
constexpr int UpSpacing = 2;
constexpr int NewFolderSpacing = 4;
constexpr int ButtonSpacing = 15;
constexpr int MinimumToolHeight = 20;
constexpr int MinimumToolWidth = 21;
constexpr int MinimumButtonWidth = 75;
constexpr int MinimumButtonHeight = 20;
constexpr int FilesMinimumWidth = 50;
constexpr int FilesExtraHeight = 25;
// A desktop smaller than this in either direction gets the fixed small dialog size; see sizeFirst.
constexpr int SmallDesktopWidth = 1024;
constexpr int SmallDesktopHeight = 768;
constexpr int SmallDialogWidth = 420;
constexpr int SmallDialogHeight = 236;
constexpr int ExtraWidth = 300;
constexpr int ExtraHeight = 82;

// Where a static function starts: a directory as given, else the text of the URL naming a file. A local path is
// taken as written, so that '#' and '%' in it stay parts of names.
void startAt(const VString& startWith)
{
    // This is a reference to the shared string, so what is assigned here stays for later calls
    // too, even when the user cancels. An empty startWith leaves the directory of the last call in
    // place.
    VString& directory = velto_file_dialog_working_directory();
    if (!startWith.isEmpty()) {
        const VUrlOperator start = velto_file_dialog_url(startWith);
        if (start.isLocalFile() && VFileInfo(start.path()).isDir())
            directory = startWith;
        else
            directory = start.toString(false, false);
    }
    // Tests for null, not for empty: the current directory is filled in only where no directory
    // has been set at all.
    if (directory.isNull())
        directory = VDir::currentPath();
}

// Asked on each call, so a change of the application's style takes effect with the next static
// call.
bool showsSystemDialog() { return VApplication::style().guiStyle() == WindowsStyle; }

VToolButton* makeToolButton(VWidget* parent, const char* name, const VString& tip, const VPixmap& picture)
{
    VToolButton* button = new VToolButton(parent, name);
    VToolTip::add(button, tip);
    button->setIconSet(VIconSet(picture));
    // The button takes the focus by Tab, not by a click, so clicking it leaves the focus in the
    // view or the name field.
    button->setFocusPolicy(VWidget::TabFocus);
    if (VWin::hasFlatFileDialogTools())
        button->setAutoRaise(true);
    return button;
}

// Takes the larger width and the larger height separately, so the result can differ from both: 80
// x 20 and 60 x 25 give 80 x 25.
VSize largerOf(const VSize& a, const VSize& b)
{
    return VSize(std::max(a.width(), b.width()), std::max(a.height(), b.height()));
}

// A preview that is switched off keeps its button, and its id in the mode group, but the button is
// hidden at size 0 x 0 and takes no room in the tool row.
void placePreviewButton(VToolButton* button, bool enabled, const VSize& size)
{
    if (enabled) {
        button->setFixedSize(size);
        button->show();
    } else {
        button->setFixedSize(0, 0);
        button->hide();
    }
}

} // namespace

// The texts are translated when a dialog is made, so a translator installed later shows only in
// dialogs made after it.
VFileDialogPrivate::VFileDialogPrivate()
    : rw(VFileDialog::tr("Read-write"))
    , ro(VFileDialog::tr("Read-only"))
    , wo(VFileDialog::tr("Write-only"))
    , inaccessible(VFileDialog::tr("Inaccessible"))
    , symLinkToFile(VFileDialog::tr("Symlink to File"))
    , file(VFileDialog::tr("File"))
    , symLinkToDir(VFileDialog::tr("Symlink to Directory"))
    , dir(VFileDialog::tr("Dir"))
    , symLinkToSpecial(VFileDialog::tr("Symlink to Special"))
    , special(VFileDialog::tr("Special"))
{}

VFileDialogPrivate::~VFileDialogPrivate() = default;

// Creates the shared variables on first use, so a caller may ask before any dialog exists. The
// reference is to the shared string itself: assigning to it moves the start of later dialogs.
VString& velto_file_dialog_working_directory()
{
    makeFileDialogVariables();
    return *workingDirectory;
}

VString VFileDialog::getOpenFileName(const VString& startWith, const VString& filter, VWidget* parent, const char* name)
{
    makeFileDialogVariables();
    startAt(startWith);
    // The start is already in workingDirectory, so the first argument stays empty and the
    // directory is passed by pointer.
    if (showsSystemDialog())
        return velto_win_get_open_file_name(VString(), filter, workingDirectory, parent, name);
    return runDialog(tr("Open"), filter, parent, name, true);
}

VString VFileDialog::getSaveFileName(const VString& startWith, const VString& filter, VWidget* parent, const char* name)
{
    makeFileDialogVariables();
    startAt(startWith);
    if (showsSystemDialog())
        return velto_win_get_save_file_name(VString(), filter, workingDirectory, parent, name);
    return runDialog(tr("Save as"), filter, parent, name, false);
}

// Runs a modal dialog of this class and gives back the chosen name, or a null string when the user
// cancels or the dialog is deleted while it runs.
VString VFileDialog::runDialog(const VString& caption, const VString& filter, VWidget* parent, const char* name,
                               bool open)
{
    const VStringList filters = makeFiltersList(filter);
    // Guarded: a parent deleted while the dialog runs takes the dialog with it.
    VGuardedPtr<VFileDialog> dialog(new VFileDialog(*workingDirectory, VString(), parent, name, true));
    V_CHECK_PTR(dialog.get());
    dialog->setCaption(caption);
    dialog->setFilters(filters);
    if (open)
        dialog->setMode(ExistingFile);
    const int code = dialog->exec();
    // The guard has become null if the dialog went away during exec(); nothing of it, its private
    // record included, may be used then.
    if (!dialog)
        return VString();
    VString result;
    if (code == Accepted) {
        // Both the name and the directory are read before the dialog is deleted below. Only an
        // accepted dialog moves the working directory to the one it showed last.
        result = dialog->selectedFile();
        *workingDirectory = dialog->d->url.toString(false, false);
    }
    delete dialog.get();
    return result;
}

VFileDialog::VFileDialog(const VString& dirName, const VString& filter, VWidget* parent, const char* name, bool modal)
    : VDialog(parent, name, modal, 0)
    , d(std::make_unique<VFileDialogPrivate>())
{
    // Has to come first: everything below uses the widgets and the URL connections that init
    // makes.
    init();
    // Set without setMode's side effects: nothing is listed yet.
    d->mode = ExistingFile;
    rereadDir();
    // The start may name a file as well as a directory, which is why it goes to setSelection and
    // not to setDir; runDialog passes the working directory in here, and startAt may have put a
    // file's URL into it.
    if (!dirName.isEmpty())
        setSelection(dirName);
    else if (workingDirectory && !workingDirectory->isEmpty())
        setDir(*workingDirectory);
    if (!filter.isEmpty())
        setFilters(filter);
    else // offered, not applied: the operator's own filter already lists everything
        d->types->insertItem(tr("All files (*)"));
}

VFileDialog::~VFileDialog()
{
    // The children outlive the private record, so their last events must not reach the dialog's filter.
    const std::unique_ptr<VObjectList> editors(d->paths->queryList("VLineEdit"));
    // The back of this list may be null, when the path combo has no line edit, so each entry is
    // tested before use.
    for (VObject* watched :
         std::initializer_list<VObject*>{nameEdit, files, files->viewport(), d->moreFiles, d->moreFiles->viewport(),
                                         d->paths, editors ? editors->first() : nullptr})
        if (watched)
            watched->removeEventFilter(this);
    // The views are emptied while d still exists; the widgets themselves are destroyed later, by
    // the base class.
    files->clear();
    d->moreFiles->clear();
    // Deleting the group emits destroyed(), and modeButtonsDestroyed then writes to d, so this
    // must stay before the reset. If the group is already gone the pointer is null and nothing
    // happens.
    delete d->modeButtons;
    d.reset();
}

// Makes all widgets in an order in which each step finds what it needs: the tool buttons connect
// to the views and the stack, the labels name the combos as their partners, and the layout takes
// in all of them.
void VFileDialog::init()
{
    makeFileDialogVariables();
    d->mimeTypeTimer = new VTimer(this);
    connect(d->mimeTypeTimer, SIGNAL(timeout()), this, SLOT(doMimeTypeLookup()));
    connectUrl();

    nameEdit = new VLineEdit(this, "name/filter editor");
    connect(nameEdit, SIGNAL(textChanged(const VString&)), this, SLOT(fileNameEditDone()));
    nameEdit->installEventFilter(this);

    makeViews();

    okB = new VPushButton(tr("OK"), this, "OK");
    okB->setDefault(true);
    // There is no name to accept yet.
    okB->setEnabled(false);
    connect(okB, SIGNAL(clicked()), this, SLOT(okClicked()));
    cancelB = new VPushButton(tr("Cancel"), this, "Cancel");
    connect(cancelB, SIGNAL(clicked()), this, SLOT(cancelClicked()));

    makeCombos();
    d->pathL = new VLabel(d->paths, tr("Look &in:"), this);
    d->fileL = new VLabel(nameEdit, tr("File &name:"), this);
    d->typeL = new VLabel(d->types, tr("File &type:"), this);
    makeToolButtons();
    makeLayout();

    // Made after the stack, which makeViews put into the same splitter, so the preview comes
    // second, behind the files.
    d->preview = new VWidgetStack(d->splitter);
    d->infoPreviewWidget = new VWidget(d->preview);
    d->contentsPreviewWidget = new VWidget(d->preview);
    d->preview->addWidget(d->infoPreviewWidget, PreviewInfoId);
    d->preview->addWidget(d->contentsPreviewWidget, PreviewContentsId);
    d->grip = new VSizeGrip(this);
    d->grip->lower();

    // Does its work here because makeCombos has set geometryDirty; without that flag it would
    // return at once and the fixed sizes would be missing.
    updateGeometries();
    setTabOrders();
    sizeFirst();

    // makeToolButtons has set up the list view. When the shared setting asks for details, the page
    // and both buttons are switched together, as in setViewMode.
    if (detailViewMode) {
        d->stack->raiseWidget(files);
        d->mcView->setOn(false);
        d->detailView->setOn(true);
    }
    // The pane stays hidden until changeMode shows it for a preview button.
    d->preview->hide();
    nameEdit->setFocus();
    connect(nameEdit, SIGNAL(returnPressed()), this, SLOT(fileNameEditReturnPressed()));
}

void VFileDialog::connectUrl()
{
    // Only a first value: the constructor moves on to the wanted directory once all widgets exist.
    // oldUrl starts out equal to it.
    d->url = VUrlOperator(VDir::currentPath());
    d->oldUrl = d->url;
    d->currListChildren = nullptr;
    // The connections belong to this one object inside d. Changing directory must therefore change
    // d->url in place; a different operator would send its signals to nobody here.
    VUrlOperator* url = &d->url;
    connect(url, SIGNAL(start(VNetworkOperation*)), this, SLOT(urlStart(VNetworkOperation*)));
    connect(url, SIGNAL(finished(VNetworkOperation*)), this, SLOT(urlFinished(VNetworkOperation*)));
    connect(url, SIGNAL(newChildren(const VValueList<VUrlInfo>&, VNetworkOperation*)), this,
            SLOT(insertEntry(const VValueList<VUrlInfo>&, VNetworkOperation*)));
    connect(url, SIGNAL(removed(VNetworkOperation*)), this, SLOT(removeEntry(VNetworkOperation*)));
    connect(url, SIGNAL(createdDirectory(const VUrlInfo&, VNetworkOperation*)), this,
            SLOT(createdDirectory(const VUrlInfo&, VNetworkOperation*)));
    connect(url, SIGNAL(itemChanged(VNetworkOperation*)), this, SLOT(itemChanged(VNetworkOperation*)));
    connect(url, SIGNAL(dataTransferProgress(int, int, VNetworkOperation*)), this,
            SLOT(dataTransferProgress(int, int, VNetworkOperation*)));
}

// Makes the detail view and the list view as two pages of one stack. Each has its own signals
// connected to the slot overloads for its item type, so a change in how one view reacts usually
// needs the same change for the other.
void VFileDialog::makeViews()
{
    d->splitter = new VSplitter(this);
    d->stack = new VWidgetStack(d->splitter, "files and more files");

    files = new VFileListView(d->stack, this);
    files->addColumn(tr("Name"));
    files->addColumn(tr("Size"));
    // Column 1 is the size; aligned right, the digits of the numbers stand under each other.
    files->setColumnAlignment(1, AlignRight);
    files->addColumn(tr("Type"));
    files->addColumn(tr("Date"));
    files->addColumn(tr("Attributes"));
    // Room for two lines of text and some extra: with a line spacing of 16 the minimum height is 2
    // * 16 + 25 = 57.
    files->setMinimumSize(FilesMinimumWidth, 2 * fontMetrics().lineSpacing() + FilesExtraHeight);
    connect(files, SIGNAL(selectionChanged()), this, SLOT(detailViewSelectionChanged()));
    connect(files, SIGNAL(currentChanged(VListViewItem*)), this, SLOT(updateFileNameEdit(VListViewItem*)));
    connect(files, SIGNAL(doubleClicked(VListViewItem*)), this, SLOT(selectDirectoryOrFile(VListViewItem*)));
    connect(files, SIGNAL(returnPressed(VListViewItem*)), this, SLOT(selectDirectoryOrFile(VListViewItem*)));
    connect(files, SIGNAL(rightButtonPressed(VListViewItem*, const VPoint&, int)), this,
            SLOT(popupContextMenu(VListViewItem*, const VPoint&, int)));
    files->installEventFilter(this);
    // A scrolling view gets its mouse events through the viewport, so the filter has to sit on
    // both widgets; the destructor takes it off both again.
    files->viewport()->installEventFilter(this);

    d->moreFiles = new VFileListBox(d->stack, this);
    // As many rows as fit the height, with further entries in columns to the right; variable
    // widths let each column be as wide as its own names need.
    d->moreFiles->setRowMode(VListBox::FitToHeight);
    d->moreFiles->setVariableWidth(true);
    connect(d->moreFiles, SIGNAL(selected(VListBoxItem*)), this, SLOT(selectDirectoryOrFile(VListBoxItem*)));
    connect(d->moreFiles, SIGNAL(selectionChanged()), this, SLOT(listBoxSelectionChanged()));
    connect(d->moreFiles, SIGNAL(highlighted(VListBoxItem*)), this, SLOT(updateFileNameEdit(VListBoxItem*)));
    connect(d->moreFiles, SIGNAL(rightButtonPressed(VListBoxItem*, const VPoint&)), this,
            SLOT(popupContextMenu(VListBoxItem*, const VPoint&)));
    d->moreFiles->installEventFilter(this);
    d->moreFiles->viewport()->installEventFilter(this);

    d->stack->addWidget(d->moreFiles, ListViewId);
    d->stack->addWidget(files, DetailViewId);
}

void VFileDialog::makeCombos()
{
    d->paths = new VComboBox(true, this, "directory history/editor");
    d->paths->setDuplicatesEnabled(false);
    // The combo does not add typed text to its list by itself; what the user enters only reaches
    // setDir through activated().
    d->paths->setInsertionPolicy(VComboBox::NoInsertion);
    // The list may be null, and then the combo starts without drives.
    if (const VFileInfoList* drives = VDir::driveList()) {
        VFileInfoListIterator it(*drives);
        for (const VFileInfo* drive; (drive = it.current()) != nullptr; ++it)
            d->paths->insertItem(*openFolderIcon, drive->absoluteFilePath());
    }
    connect(d->paths, SIGNAL(activated(const VString&)), this, SLOT(setDir(const VString&)));
    d->paths->installEventFilter(this);
    // The caller owns the list that queryList returns, but not the widgets in it, so only the list
    // is freed here. The combo's inner line edit gets the keys typed into it, so it needs the
    // filter as well as the combo.
    const std::unique_ptr<VObjectList> editors(d->paths->queryList("VLineEdit"));
    if (editors && editors->first())
        editors->first()->installEventFilter(this);

    d->types = new VComboBox(true, this, "file types");
    d->types->setDuplicatesEnabled(false);
    connect(d->types, SIGNAL(activated(const VString&)), this, SLOT(setFilter(const VString&)));
    // Makes the updateGeometries call in init compute the sizes for the first time.
    d->geometryDirty = true;
}

void VFileDialog::makeToolButtons()
{
    // Without a back button d->goBack stays null, so the layout, the tab order and the geometry
    // code each test it.
    if (VWin::hasFileDialogBackButton()) {
        d->goBack = makeToolButton(this, "go back", tr("Back"), *goBackIcon);
        // At the start there is no earlier directory to return to.
        d->goBack->setEnabled(false);
        connect(d->goBack, SIGNAL(clicked()), this, SLOT(goBack()));
    }
    d->cdToParent = makeToolButton(this, "cd to parent", tr("One directory up"), *cdToParentIcon);
    connect(d->cdToParent, SIGNAL(clicked()), this, SLOT(cdUpClicked()));
    d->newFolder = makeToolButton(this, "new folder", tr("Create New Folder"), *newFolderIcon);
    connect(d->newFolder, SIGNAL(clicked()), this, SLOT(newFolderClicked()));
    d->mcView = makeToolButton(this, "mclistbox view", tr("List View"), *multiColumnListViewIcon);
    d->detailView = makeToolButton(this, "list view", tr("Detail View"), *detailViewIcon);
    d->previewInfo = makeToolButton(this, "preview info view", tr("Preview File Info"), *previewInfoViewIcon);
    d->previewContents =
        makeToolButton(this, "preview info view", tr("Preview File Contents"), *previewContentsViewIcon);
    for (VToolButton* toggle : {d->mcView, d->detailView, d->previewInfo, d->previewContents})
        toggle->setToggleButton(true);

    // Without a parent the group shows nothing of its own; the dialog deletes it.
    d->modeButtons = new VButtonGroup(nullptr, "invisible group");
    // All four buttons share one exclusive group, so a view and a preview are not both pressed:
    // clicking a preview button releases the view button.
    d->modeButtons->setExclusive(true);
    // The slot clears d->modeButtons, so changeMode does not look into a deleted group.
    connect(d->modeButtons, SIGNAL(destroyed()), this, SLOT(modeButtonsDestroyed()));
    d->modeButtons->insert(d->mcView, ListViewId);
    d->modeButtons->insert(d->detailView, DetailViewId);
    d->modeButtons->insert(d->previewInfo, PreviewInfoId);
    d->modeButtons->insert(d->previewContents, PreviewContentsId);
    // A click sends its id two ways. For the ids 0 and 1 the stack raises the view of that id; the
    // ids 2 and 3 match no page there, and changeMode raises the preview for them.
    connect(d->modeButtons, SIGNAL(clicked(int)), d->stack, SLOT(raiseWidget(int)));
    connect(d->modeButtons, SIGNAL(clicked(int)), this, SLOT(changeMode(int)));
    // Either view button ends a rename in both views, as the edited item may be on the page that
    // is about to be covered.
    for (VToolButton* view : {d->detailView, d->mcView}) {
        connect(view, SIGNAL(clicked()), files, SLOT(cancelRename()));
        connect(view, SIGNAL(clicked()), d->moreFiles, SLOT(cancelRename()));
    }

    // The list view is the first choice; init switches to details afterwards if that is the shared
    // setting.
    d->stack->raiseWidget(d->moreFiles);
    d->mcView->setOn(true);
}

void VFileDialog::makeLayout()
{
    // Three parts side by side: a left row that is still empty, the main column, and a right row
    // that is empty too. The main column alone has a stretch factor and takes the extra width.
    VHBoxLayout* lay = new VHBoxLayout(this, OuterMargin);
    d->leftLayout = new VHBoxLayout(lay, SideSpacing);
    d->topLevelLayout = new VBoxLayout(VBoxLayout::TopToBottom);
    d->topLevelLayout->setMargin(ColumnMargin);
    lay->addLayout(d->topLevelLayout, 1);

    d->buttonLayout = new VHBoxLayout(d->topLevelLayout, 0);
    d->buttonLayout->addWidget(d->pathL);
    d->buttonLayout->addSpacing(PathSpacing);
    d->buttonLayout->addWidget(d->paths);
    d->buttonLayout->addSpacing(PathSpacing);
    if (d->goBack)
        d->buttonLayout->addWidget(d->goBack);
    d->buttonLayout->addWidget(d->cdToParent);
    d->buttonLayout->addSpacing(UpSpacing);
    d->buttonLayout->addWidget(d->newFolder);
    d->buttonLayout->addSpacing(NewFolderSpacing);
    for (VToolButton* button : {d->mcView, d->detailView, d->previewInfo, d->previewContents})
        d->buttonLayout->addWidget(button);

    d->topLevelLayout->addWidget(d->splitter);
    // Each call appends its row to the main column, so these must follow the splitter to stand
    // below it, the name row above the type row.
    addButtonRow(d->fileL, nameEdit, okB);
    addButtonRow(d->typeL, d->types, cancelB);

    d->rightLayout = new VHBoxLayout(lay, SideSpacing);
}

// Label, field, gap and button in one row. The rows know nothing of each other; their columns line
// up because updateGeometries gives the labels one fixed size and the buttons another.
void VFileDialog::addButtonRow(VWidget* label, VWidget* field, VWidget* button)
{
    VHBoxLayout* row = new VHBoxLayout(d->topLevelLayout);
    row->addWidget(label);
    row->addWidget(field);
    row->addSpacing(ButtonSpacing);
    row->addWidget(button);
}

// Links each widget to the one before it in the list. Without a back button the list has 11
// entries and 10 links, and the path combo leads straight to the button for the parent directory.
void VFileDialog::setTabOrders()
{
    std::vector<VWidget*> order{d->paths};
    if (d->goBack)
        order.push_back(d->goBack);
    for (VWidget* widget : std::initializer_list<VWidget*>{d->cdToParent, d->newFolder, d->mcView, d->detailView,
                                                           d->moreFiles, files, nameEdit, d->types, okB, cancelB})
        order.push_back(widget);
    for (size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// The size is worked out once and kept in the shared lastSize, so later dialogs open with the kept
// size and skip the desktop test.
void VFileDialog::sizeFirst()
{
    if (!lastSize) {
        const VWidget* desktop = VApplication::desktop();
        const int dw = desktop->width();
        const int dh = desktop->height();
        VSize size(SmallDialogWidth, SmallDialogHeight);
        if (dw >= SmallDesktopWidth && dh >= SmallDesktopHeight) {
            const VSize hint = files->sizeHint();
            // The width is at most two thirds of the desktop, the height between one third and two
            // thirds. On 1280 x 1024 with a hint of 250 x 300, the width is min(550, 853) = 550
            // and the height min(382, 682) = 382, above the lower limit of 341.
            size = VSize(std::min(hint.width() + ExtraWidth, dw * 2 / 3),
                         std::max(std::min(hint.height() + ExtraHeight, dh * 2 / 3), dh / 3));
        }
        lastSize = new VSize(size);
    }
    resize(*lastSize);
}

VFileDialog::Mode VFileDialog::mode() const { return d->mode; }

void VFileDialog::setMode(Mode mode)
{
    // Setting the mode already in force lists nothing again and leaves the selection alone.
    if (mode == d->mode)
        return;
    d->mode = mode;
    // Only Directory chooses no file type; every other mode gives the choice back.
    d->types->setEnabled(mode != Directory);
    // Only ExistingFiles lets the user pick several entries. Both views get the setting, the
    // covered one too, so that switching views does not change what can be selected.
    const bool extended = mode == ExistingFiles;
    files->setSelectionMode(extended ? VListView::Extended : VListView::Single);
    d->moreFiles->setSelectionMode(extended ? VListBox::Extended : VListBox::Single);
    rereadDir();
    // After the new listing the shown directory itself is tried as the selection, under the rules
    // of the new mode.
    trySetSelection(VUrlInfo(d->url, ".").isDir(), d->url, true);
}

// The raised page, not the visible one: a dialog not shown yet reports the view it will show.
VFileDialog::ViewMode VFileDialog::viewMode() const
{
    return d->stack->visibleWidget() == d->moreFiles ? List : Detail;
}

// Does by hand what a click on a view button does through the group: raise the page and set both
// buttons, so that viewMode and the buttons agree.
void VFileDialog::setViewMode(ViewMode mode)
{
    const bool detail = mode == Detail;
    if (detail)
        d->stack->raiseWidget(files);
    else
        d->stack->raiseWidget(d->moreFiles);
    d->detailView->setOn(detail);
    d->mcView->setOn(!detail);
}

// Whether a button is on, not whether it is visible: a dialog not shown yet reports what it will show.
VFileDialog::PreviewMode VFileDialog::previewMode() const
{
    // A pressed button counts only while its preview is enabled, so switching a preview off makes
    // this answer NoPreview even if the button is still on.
    if (d->infoPreview && d->previewInfo->isOn())
        return Info;
    if (d->contentsPreview && d->previewContents->isOn())
        return Contents;
    return NoPreview;
}

void VFileDialog::setPreviewMode(PreviewMode mode)
{
    if (mode == NoPreview) {
        d->previewInfo->setOn(false);
        d->previewContents->setOn(false);
    } else if (mode == Info && d->infoPreview) {
        d->previewInfo->setOn(true);
        d->previewContents->setOn(false);
        // The group reports clicks only, so the pane has to be raised and shown by a direct call
        // here.
        changeMode(PreviewInfoId);
    } else if (mode == Contents && d->contentsPreview) {
        d->previewInfo->setOn(false);
        d->previewContents->setOn(true);
        changeMode(PreviewContentsId);
    }
}

bool VFileDialog::isInfoPreviewEnabled() const { return d->infoPreview; }

void VFileDialog::setInfoPreviewEnabled(bool enable)
{
    if (enable == d->infoPreview)
        return;
    d->infoPreview = enable;
    // The button changes between size 0 x 0 and the tool size, so the sizes have to be computed
    // again; without the flag updateGeometries would return at once.
    d->geometryDirty = true;
    updateGeometries();
}

bool VFileDialog::isContentsPreviewEnabled() const { return d->contentsPreview; }

void VFileDialog::setContentsPreviewEnabled(bool enable)
{
    if (enable == d->contentsPreview)
        return;
    d->contentsPreview = enable;
    d->geometryDirty = true;
    updateGeometries();
}

// Shows the preview pane for a preview button and hides it for a view button. Ids come from clicks
// in the group or from setPreviewMode; with both previews disabled, an unknown id or no group
// left, nothing happens.
void VFileDialog::changeMode(int id)
{
    if (!d->infoPreview && !d->contentsPreview)
        return;
    const VButton* button = d->modeButtons ? d->modeButtons->find(id) : nullptr;
    if (!button)
        return;
    if (button == d->previewInfo || button == d->previewContents) {
        const bool info = button == d->previewInfo;
        if (!(info ? d->infoPreview : d->contentsPreview))
            return;
        d->preview->raiseWidget(info ? d->infoPreviewWidget : d->contentsPreviewWidget);
        d->preview->show();
    } else {
        d->preview->hide();
    }
}

// Gives labels, fields and buttons their fixed sizes from their size hints. It works only when
// geometryDirty is set, which happens in makeCombos and when a preview is switched on or off; a
// new cause for other sizes must set the flag before calling.
void VFileDialog::updateGeometries()
{
    if (!d->geometryDirty)
        return;
    d->geometryDirty = false;

    d->pathL->setFixedSize(d->pathL->sizeHint());
    // The name and type labels get the largest of the three hints, so the fields beside them start
    // at the same place. The path label keeps its own size, as the tool buttons share its row.
    const VSize labels = largerOf(largerOf(d->pathL->sizeHint(), d->fileL->sizeHint()), d->typeL->sizeHint());
    d->fileL->setFixedSize(labels);
    d->typeL->setFixedSize(labels);

    // The fields may shrink to two thirds of the type combo's hint: 150 gives a minimum width of
    // 100. Minimum and maximum height are the same, the tallest of the three hints, so they grow
    // in width only.
    const int w = d->types->sizeHint().width() * 2 / 3;
    const int h =
        std::max({d->paths->sizeHint().height(), nameEdit->sizeHint().height(), d->types->sizeHint().height()});
    for (VWidget* field : std::initializer_list<VWidget*>{d->paths, nameEdit, d->types}) {
        field->setMinimumSize(w, h);
        field->setMaximumSize(VSize::NoLimit, h);
    }

    // Reads the minimum height set in the loop above, so it must come after it. A height of 24
    // gives buttons of 25 x 24; a height of 18 is raised to 20 and gives 21 x 20.
    const int toolHeight = std::max(d->paths->minimumHeight(), MinimumToolHeight);
    const VSize tool(std::max(MinimumToolWidth, toolHeight + 1), toolHeight);
    for (VToolButton* button : {d->goBack, d->cdToParent, d->newFolder, d->mcView, d->detailView})
        if (button)
            button->setFixedSize(tool);
    placePreviewButton(d->previewInfo, d->infoPreview, tool);
    placePreviewButton(d->previewContents, d->contentsPreview, tool);

    // OK and Cancel share one size, at least 75 x 20: hints of 50 x 23 and 60 x 23 give 75 x 23
    // for both.
    const VSize buttons =
        largerOf(VSize(MinimumButtonWidth, MinimumButtonHeight), largerOf(okB->sizeHint(), cancelB->sizeHint()));
    okB->setFixedSize(buttons);
    cancelB->setFixedSize(buttons);

    // Applies the new fixed sizes now instead of at the next layout event.
    d->topLevelLayout->activate();
    placeGrip();
}

// The size grip sits in the dialog's bottom right corner.
void VFileDialog::placeGrip()
{
    if (!d->grip)
        return;
    const VSize grip = d->grip->sizeHint();
    d->grip->setGeometry(width() - grip.width(), height() - grip.height(), grip.width(), grip.height());
}

// Called through the group's destroyed() signal, whether the dialog's destructor or someone else
// deletes it. From then on changeMode returns early and the destructor's delete finds null.
void VFileDialog::modeButtonsDestroyed() { d->modeButtons = nullptr; }

void VFileDialog::resizeEvent(VResizeEvent*) { updateGeometries(); }

// Connected to nothing that emits: the views' own signals carry what the dialog needs.
void VFileDialog::fileSelected(int) {}
void VFileDialog::fileHighlighted(int) {}
void VFileDialog::dirSelected(int) {}
void VFileDialog::pathSelected(int) {}
void VFileDialog::filterClicked() {}

// An empty filter still gives one entry, so the system's dialog has a type to offer.
VStringList velto_win_filter_list(const VString& filter)
{
    return VFileDialog::makeFiltersList(filter.isEmpty() ? VFileDialog::tr("All Files (*.*)") : filter);
}

// Windows separates the patterns of one filter by semicolons, the dialog's own filters by spaces:
// "*.cpp *.h" becomes "*.cpp;*.h". Each space is replaced on its own, so two in a row give two
// semicolons.
VString velto_win_extract_pattern(const VString& item)
{
    const VString pattern = velto_file_dialog_filter_pattern(item, true);
    VString separated;
    for (uint i = 0; i < pattern.length(); ++i)
        separated += pattern.at(i) == ' ' ? VChar(';') : pattern.at(i);
    return separated;
}

// Builds the list of pairs that the Windows file dialogs expect: the text shown, a zero, the
// patterns, a zero, for each filter in order. The string has zeros inside it, so it must be handed
// on with its full length; code that stops at the first zero would see only the first text.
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
    // One more zero after the last pair ends the whole list. A single filter with the pattern
    // *.txt thus ends in "*.txt" and two zeros.
    block += zero;
    return block;
}
