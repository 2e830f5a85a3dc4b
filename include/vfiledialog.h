#ifndef VFILEDIALOG_H
#define VFILEDIALOG_H

/// VFileDialog: choosing a file to open, a name to save under, a directory or several files. The static functions
/// are the usual way in; under the Windows look they show the system's own open and save dialogs, under every
/// other look the toolkit's own dialog.
///
///     const VString name = VFileDialog::getOpenFileName(VString(), "Text files (*.txt);;All files (*)", this);
///     if (!name.isEmpty())
///         load(name);
///
/// The dialog itself lists a directory through a VUrlOperator, in columns of names (List) or in rows with the
/// size, type, date and attributes of each entry (Detail). It keeps a history of the directories shown, offers a
/// name field with completion, a combo box of file types, tool buttons (back, one directory up, new folder, the
/// two views), a context menu, renaming in place, drag and drop, and a progress window while files are copied.
///
///     VFileDialog dialog(VString(), "Images (*.png *.gif)", this, "pick", true);
///     dialog.setMode(VFileDialog::ExistingFiles);
///     if (dialog.exec() == VDialog::Accepted)
///         for (const VString& path : dialog.selectedFiles())
///             open(path);

#include <vdialog.h>
#include <vstringlist.h>
#include <vvaluelist.h>

#include <memory>

class VFileIconProvider;
class VFileListBox;
class VFileListBoxItem;
class VFileListView;
class VFileListViewItem;
class VLineEdit;
class VListBoxItem;
class VListViewItem;
class VNetworkOperation;
class VPoint;
class VPushButton;
class VUrl;
class VUrlInfo;
class VUrlOperator;
struct VFileDialogPrivate;

class VFileDialog : public VDialog {
    V_OBJECT(VFileDialog, VDialog)
public:
    /// What the dialog chooses: any name (existing or new), an existing file, a directory, or several existing
    /// files. ExistingFile does not test that the file exists.
    enum Mode { AnyFile, ExistingFile, Directory, ExistingFiles };
    /// The two views of the entries: rows with columns of details, or names in columns.
    enum ViewMode { Detail, List };
    /// What the preview pane beside the entries shows.
    enum PreviewMode { NoPreview, Contents, Info };

    /// A dialog showing \a dirName (a directory, or a file whose directory is shown and whose name is put into the
    /// name field; the directory remembered by earlier dialogs when empty), with the file types of \a filter
    /// ("Text (*.txt);;All (*)"; "All files (*)" when empty). It starts in mode ExistingFile.
    explicit VFileDialog(const VString& dirName = VString(), const VString& filter = VString(),
                         VWidget* parent = nullptr, const char* name = nullptr, bool modal = false);
    /// Ends a rename in progress and frees the entries.
    ~VFileDialog() override;

    // ---- Static functions ----

    /// Asks for an existing file to open, starting in the directory or at the file \a startWith (the last
    /// directory chosen when empty), offering the file types of \a filter ("Text (*.txt);;All (*)"). The
    /// chosen file's absolute path, or the null string when the user cancels. Where the system's dialog is
    /// shown, a name longer than the system takes for a path gives an empty string that is not null.
    static VString getOpenFileName(const VString& startWith = VString(), const VString& filter = VString(),
                                   VWidget* parent = nullptr, const char* name = nullptr);
    /// Asks for a name to save under, as getOpenFileName does; the file need not exist yet.
    static VString getSaveFileName(const VString& startWith = VString(), const VString& filter = VString(),
                                   VWidget* parent = nullptr, const char* name = nullptr);
    /// The process-wide provider of the entries' pictures: the system's icons for file types.
    static VFileIconProvider* iconProvider();
    /// The items of a filter text, separated by ";;", or by line feeds when it holds no ";;"; empty items are
    /// dropped, and an empty text gives an empty list.
    static VStringList makeFiltersList(const VString& filter);

    // ---- What was chosen ----

    /// The chosen file or directory as a path (the text of its URL for other protocols); null when there is none.
    VString selectedFile() const;
    /// The file type chosen in the combo box.
    VString selectedFilter() const;
    /// In mode ExistingFiles every selected file, in the order shown; otherwise selectedFile() alone.
    VStringList selectedFiles() const;
    /// The directory shown, ending in '/'.
    VString dirPath() const;
    /// Shows the directory of \a name and selects it: a name relative to the directory shown, or an absolute
    /// path or URL.
    void setSelection(const VString& name);
    /// Adds \a filter to the file types unless one with the same pattern is there, and applies it.
    void addFilter(const VString& filter);

    // ---- Modes ----

    Mode mode() const;
    /// Changes what may be chosen and lists the directory again. Directory disables the file types.
    void setMode(Mode mode);
    ViewMode viewMode() const;
    void setViewMode(ViewMode mode);
    /// The preview whose button is on; NoPreview when neither is enabled and on.
    PreviewMode previewMode() const;
    void setPreviewMode(PreviewMode mode);
    /// Whether the button of the information preview is offered.
    bool isInfoPreviewEnabled() const;
    void setInfoPreviewEnabled(bool enable);
    /// Whether the button of the contents preview is offered.
    bool isContentsPreviewEnabled() const;
    void setContentsPreviewEnabled(bool enable);
    /// Whether entries whose names start with '.' are listed; one setting for every dialog of the program.
    bool showHiddenFiles() const;
    void setShowHiddenFiles(bool show);

    /// Watches the keys and focus changes of the name field, the views and the path combo box.
    bool eventFilter(VObject* watched, VEvent* event) override;

    // Slots
    /// Shows the directory \a path; nothing for an empty path.
    void setDir(const VString& path);
    /// Shows the directory of \a url; a URL naming a file shows its directory and puts the name in the name field.
    void setUrl(const VUrlOperator& url);
    /// Lists only the entries that match the pattern of \a filter: the text between its last parentheses, or
    /// the whole text without them.
    void setFilter(const VString& filter);
    /// Replaces the file types by those of \a filters (see makeFiltersList) and applies the first.
    void setFilters(const VString& filters);
    /// The same from a null-terminated array of Latin-1 texts.
    void setFilters(const char** filters);
    void setFilters(const VStringList& filters);

    // Signals
    /// A file was chosen in the views or the name field (its path).
    void fileHighlighted(const VString& path);
    /// The dialog is accepted with \a path.
    void fileSelected(const VString& path);
    /// Another directory is shown; \a path ends in '/'.
    void dirEntered(const VString& path);

protected:
    /// Return and Enter open what the name field or a view names before they reach the default button.
    void keyPressEvent(VKeyEvent* event) override;
    void resizeEvent(VResizeEvent* event) override;

private:
    friend class VFileListBox;
    friend class VFileListView;
    friend class VFileListViewItem;
    friend class VFileListBoxItem;

    /// What the context menu reports.
    enum PopupAction {
        PA_Open,
        PA_Delete,
        PA_Rename,
        PA_SortName,
        PA_SortSize,
        PA_SortDate,
        PA_SortUnsorted,
        PA_Cancel,
        PA_Reload,
        PA_Hidden
    };

    // Construction
    static VString runDialog(const VString& caption, const VString& filter, VWidget* parent, const char* name,
                             bool open);
    void init();
    void connectUrl();
    void makeViews();
    void makeCombos();
    void makeToolButtons();
    void makeLayout();
    void addButtonRow(VWidget* label, VWidget* field, VWidget* button);
    void setTabOrders();
    void sizeFirst();
    void placeGrip();

    // Listing
    void rereadDir();
    void resortDir();
    bool isRoot(const VUrl& url) const;
    void startListing();
    void clearViews();
    void forgetPendingItems();
    void forgetPendingItem(VFileListViewItem* item);
    VFileListBoxItem* appendItems(const VUrlInfo& entry, VFileListBoxItem* after);
    void addToPaths(const VString& text);
    void addToHistory(const VString& text);
    VUrlInfo dotDotEntry() const;
    VString entryPath(const VString& name) const;
    bool stillFirstPending(const VFileListViewItem* item, unsigned generation);
    void reportFailure(VNetworkOperation* operation);
    void closeProgressDialog();

    // Selection
    bool trySetSelection(bool isDir, const VUrlOperator& url, bool updateNameEdit);
    void updateOkButton(bool isDir);
    void showSelectedNames(bool fromDetailView);
    void rememberState();
    bool anyRowSelected() const;
    VUrlInfo entryMeant() const;
    void enterDirectory(const VString& name);
    void takeUrl(const VUrlOperator& url);
    void showUrl(bool isDir);

    // File operations
    void popupContextMenu(const VString& name, PopupAction& action, const VPoint& pos);
    void deleteFile(const VString& name);
    void returnInNameField(VKeyEvent* event);
    bool filterKeyPress(VObject* watched, VKeyEvent* event, bool onFiles, bool onMoreFiles);
    void startRenameByKey(bool inDetailView);
    bool completeName(VKeyEvent* event);
    void runContextMenu(const VString& name, const VPoint& pos, bool inDetailView);
    void actOnViewChoice(PopupAction action);

    // Slots
    void detailViewSelectionChanged();
    void listBoxSelectionChanged();
    void changeMode(int id);
    void fileNameEditReturnPressed();
    void stopCopy();
    void removeProgressDia();
    void fileSelected(int index);
    void fileHighlighted(int index);
    void dirSelected(int index);
    void pathSelected(int index);
    void updateFileNameEdit(VListViewItem* item);
    void selectDirectoryOrFile(VListViewItem* item);
    void popupContextMenu(VListViewItem* item, const VPoint& pos, int column);
    void popupContextMenu(VListBoxItem* item, const VPoint& pos);
    void updateFileNameEdit(VListBoxItem* item);
    void selectDirectoryOrFile(VListBoxItem* item);
    void fileNameEditDone();
    void okClicked();
    void filterClicked();
    void cancelClicked();
    void cdUpClicked();
    void newFolderClicked();
    void fixupNameEdit();
    void doMimeTypeLookup();
    void updateGeometries();
    void modeButtonsDestroyed();
    void urlStart(VNetworkOperation* operation);
    void urlFinished(VNetworkOperation* operation);
    void dataTransferProgress(int bytesDone, int bytesTotal, VNetworkOperation* operation);
    void insertEntry(const VValueList<VUrlInfo>& entries, VNetworkOperation* operation);
    void removeEntry(VNetworkOperation* operation);
    void createdDirectory(const VUrlInfo& entry, VNetworkOperation* operation);
    void itemChanged(VNetworkOperation* operation);
    void goBack();

    std::unique_ptr<VFileDialogPrivate> d;
    VFileListView* files = nullptr;
    VLineEdit* nameEdit = nullptr;
    VPushButton* okB = nullptr;
    VPushButton* cancelB = nullptr;
};

#endif
