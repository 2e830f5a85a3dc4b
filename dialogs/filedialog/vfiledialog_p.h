#ifndef VFILEDIALOG_P_H
#define VFILEDIALOG_P_H

// The file dialog's private record, its entries and views, its process-wide state, and the system's own open and
// save dialogs behind the static functions.

#include <vfiledialog.h>
#include <vfileiconprovider.h>
#include <vlineedit.h>
#include <vlist.h>
#include <vlistbox.h>
#include <vlistview.h>
#include <vmap.h>
#include <vpixmap.h>
#include <vpoint.h>
#include <vsemimodal.h>
#include <vstringlist.h>
#include <vurlinfo.h>
#include <vurloperator.h>

struct tagOFNA;
struct tagOFNW;

// ---- Process-wide state ----

class VSize;

/// The directory remembered between dialogs and the static functions' calls; the current directory at first.
/// Made by makeFileDialogVariables().
extern VString* workingDirectory;
/// The size of the last dialog closed by accepting, cancelling or opening an entry; null until then.
extern VSize* lastSize;
/// The next dialog opens in the detail view.
extern bool detailViewMode;
/// The entries' order, as VDir sort codes: 0 name, 1 time, 2 size, 3 unsorted.
extern int sortFilesBy;
/// Shown from the first entry of that order (true) or from the last.
extern bool sortAscending;
/// Entries whose names start with '.' are listed.
extern bool showHiddenFilesFlag;

/// *workingDirectory, made on first use.
VString& velto_file_dialog_working_directory();

/// The system's open dialog: \a initial preselected, the file types of \a filter, starting in \a workingDirectory,
/// which it updates to the chosen file's directory. The chosen file's absolute path, or the null string; an empty
/// string that is not null when the name chosen is longer than the system takes for a path.
VString velto_win_get_open_file_name(const VString& initial, const VString& filter, VString* workingDirectory,
                                     VWidget* parent, const char* name);
/// The system's save dialog, as velto_win_get_open_file_name.
VString velto_win_get_save_file_name(const VString& initial, const VString& filter, VString* workingDirectory,
                                     VWidget* parent, const char* name);

/// The items of a filter text: separated by ";;", or by line feeds when it has no ";;"; "All Files (*.*)" for
/// an empty text.
VStringList velto_win_filter_list(const VString& filter);
/// The wildcard pattern of one filter item: the text between its closing parentheses, blanks turned into ';'.
VString velto_win_extract_pattern(const VString& item);
/// The system dialog's filter block: each item's text and pattern, each ended by a zero, and a final zero.
VString velto_win_filter(const VString& filter);

/// The dialog record with buffers of its own: the owner window, the preselected name (cut to fit), the
/// starting directory, the title, the filter block and the mode's flags. The free functions release both.
tagOFNA* velto_win_make_ofn_ansi(VWidget* parent, const VString& initial, const VString& directory,
                                 const VString& title, const VString& filter, int mode);
tagOFNW* velto_win_make_ofn_wide(VWidget* parent, const VString& initial, const VString& directory,
                                 const VString& title, const VString& filter, int mode);
void velto_win_free_ofn_ansi(tagOFNA*& record);
void velto_win_free_ofn_wide(tagOFNW*& record);
/// What a system dialog that returned no name leaves its caller: the null string when the user cancelled or the
/// system failed, an empty string that is not null when the name chosen is longer than the record's buffer.
VString velto_win_no_choice();

// ---- Built-in pictures ----

// The dialog's pictures, made by makeFileDialogVariables() and freed when the application ends. fifo is a
// transparent row as wide as a folder, for entries that are neither files nor directories.
extern VPixmap* openFolderIcon;
extern VPixmap* closedFolderIcon;
extern VPixmap* symLinkDirIcon;
extern VPixmap* symLinkFileIcon;
extern VPixmap* fileIcon;
extern VPixmap* fifo;
extern VPixmap* startCopyIcon;
extern VPixmap* endCopyIcon;
// The tool buttons' pictures.
extern VPixmap* cdToParentIcon;
extern VPixmap* newFolderIcon;
extern VPixmap* detailViewIcon;
extern VPixmap* multiColumnListViewIcon;
extern VPixmap* previewInfoViewIcon;
extern VPixmap* previewContentsViewIcon;
extern VPixmap* goBackIcon;

/// The built-in picture of an entry's kind: a link to a file, another link, a directory, a file, or a special
/// entry (the transparent row).
const VPixmap* velto_file_dialog_kind_picture(bool symLink, bool file, bool dir);
/// Makes the pictures and the icon provider on first use.
void makeFileDialogVariables();
/// Frees the pictures; the icon provider stays.
void cleanupFileDialogVariables();

// ---- The dialog's private record ----

class VButtonGroup;
class VComboBox;
class VFDProgressDialog;
class VHBoxLayout;
class VLabel;
class VSizeGrip;
class VSplitter;
class VTimer;
class VToolButton;
class VBoxLayout;
class VWidgetStack;

/// The entries of the directory shown, in display order: directories first, ".." first of all, then by the
/// process-wide sort code. Owns its entries. Sorted by the list's own sort, never by std::sort: with "unsorted"
/// the comparison is not an order.
class VUrlInfoSortedList : public VList<VUrlInfo> {
public:
    VUrlInfoSortedList() { setAutoDelete(true); }

protected:
    int compareItems(Item a, Item b) override;
};

struct VFileDialogPrivate {
    /// A record with the column texts and nothing else made yet.
    VFileDialogPrivate();
    ~VFileDialogPrivate();
    VFileDialogPrivate(const VFileDialogPrivate&) = delete;
    VFileDialogPrivate& operator=(const VFileDialogPrivate&) = delete;

    VStringList history;        // URLs of the directories listed, oldest first (back button)
    bool geometryDirty = false; // set once the combo boxes exist
    VComboBox* paths = nullptr; // "directory history/editor"
    VComboBox* types = nullptr; // "file types"
    VLabel* pathL = nullptr;
    VLabel* fileL = nullptr;
    VLabel* typeL = nullptr;
    VBoxLayout* topLevelLayout = nullptr; // the main column
    VHBoxLayout* buttonLayout = nullptr;
    VHBoxLayout* leftLayout = nullptr;
    VHBoxLayout* rightLayout = nullptr;
    VWidgetStack* stack = nullptr; // holds moreFiles and files
    VToolButton* cdToParent = nullptr;
    VToolButton* newFolder = nullptr;
    VToolButton* detailView = nullptr;
    VToolButton* mcView = nullptr;
    VToolButton* previewInfo = nullptr;
    VToolButton* previewContents = nullptr;
    VToolButton* goBack = nullptr;       // only where the system has a back button in its own dialogs
    VButtonGroup* modeButtons = nullptr; // parentless; null once destroyed
    VString currentFileName;             // what the dialog would return (URL text), null for nothing
    VFileListViewItem* last = nullptr;   // the item most recently appended to files
    VUrlInfoSortedList sortedList;
    VList<VFileListViewItem> pendingItems; // waiting for their type picture; not owned
    VFileListBox* moreFiles = nullptr;
    VFileDialog::Mode mode = VFileDialog::AnyFile;
    // The texts of the Attributes and Type columns, translated once.
    VString rw, ro, wo, inaccessible;
    VString symLinkToFile, file, symLinkToDir, dir, symLinkToSpecial, special;
    VWidgetStack* preview = nullptr;
    bool infoPreview = false;
    bool contentsPreview = false;
    VSplitter* splitter = nullptr;
    VUrlOperator url;    // the directory shown; its name filter is the current pattern
    VUrlOperator oldUrl; // the directory shown before the last change of url
    VWidget* infoPreviewWidget = nullptr;
    VWidget* contentsPreviewWidget = nullptr;
    // No previewer draws into the preview pages, so these stay null.
    VObject* infoPreviewer = nullptr;
    VObject* contentsPreviewer = nullptr;
    bool hadDotDot = false;
    bool ignoreNextKeyPress = false;
    VFDProgressDialog* progressDia = nullptr;
    bool checkForFilter = false;
    bool ignoreReturn = false;
    bool ignoreStop = false;
    VSizeGrip* grip = nullptr;
    VTimer* mimeTypeTimer = nullptr;
    VNetworkOperation* currListChildren = nullptr; // the listing whose results are believed
    unsigned pendingGeneration = 0; // moves on whenever items leave pendingItems other than by their lookup
    bool fallingBack = false;       // the listing running returns to oldUrl after a failure
};

// ---- Locations ----

/// \a location as an operator. A path without a protocol names a local file exactly as written: '%', '#' and '?'
/// in it are parts of names, never escapes, references or queries.
VUrlOperator velto_file_dialog_url(const VString& location);
/// The entry \a name of \a directory (a name or a relative or absolute path), local names taken as written.
VUrlOperator velto_file_dialog_entry_url(const VUrlOperator& directory, const VString& name);
/// The pattern of a filter text: the text between its final parentheses, or the whole text. \a withHash lets the
/// pattern hold '#'.
VString velto_file_dialog_filter_pattern(const VString& filter, bool withHash);

// ---- Entries ----

/// One entry in the detail view. Owns a copy of the entry and gives the texts of the five columns and the
/// entry's picture; its twin in the list box shows the same name and picture.
class VFileListViewItem : public VListViewItem {
public:
    /// A top-level item of \a view placed after the dialog's last item, which it then becomes.
    VFileListViewItem(VFileDialogPrivate* dialog, const VUrlInfo& entry, VListView* view);
    /// Leaves the dialog's pending items.
    ~VFileListViewItem() override;

    /// Name, size, type, date and attributes; "<--->" past them.
    VString text(int column) const override;
    /// Column 0: the type picture when one was set, else the built-in picture of the entry's kind.
    const VPixmap* pixmap(int column) const override;

    VUrlInfo info;
    VFileDialogPrivate* d = nullptr;
    VFileListBoxItem* i = nullptr; // the twin, null until linked
    bool hasMimePixmap = false;
};

/// One entry in the list box: the twin's name and picture, laid out with a small margin.
class VFileListBoxItem : public VListBoxItem {
public:
    /// Appended to \a listbox (none when it is null).
    VFileListBoxItem(VListBox* listbox, VFileListViewItem* twin);
    /// Inserted into \a listbox after \a after.
    VFileListBoxItem(VListBox* listbox, VFileListViewItem* twin, VListBoxItem* after);

    VString text() const override;
    const VPixmap* pixmap() const override;
    int height(const VListBox* listbox) const override;
    int width(const VListBox* listbox) const override;
    void setText(const VString& text) override;

    VFileListViewItem* i = nullptr;

protected:
    void paint(VPainter* p) override;
};

/// The text of the entry \a name of the directory that \a url shows; for a local directory its path, the name
/// joined literally ('a#b' and 'a%41' name themselves).
VString velto_file_dialog_entry(const VUrlOperator& url, const VString& name);

// ---- Views ----

class VDragEnterEvent;
class VDragLeaveEvent;
class VDragMoveEvent;
class VDropEvent;

/// The line editor laid over an entry while it is renamed. Escape and any loss of focus cancel.
class VRenameEdit : public VLineEdit {
    V_OBJECT(VRenameEdit, VLineEdit)
public:
    explicit VRenameEdit(VWidget* parent) : VLineEdit(parent) {}

    // Signals
    void escapePressed();

protected:
    void keyPressEvent(VKeyEvent* event) override;
    void focusOutEvent(VFocusEvent* event) override;
};

/// The file dialog's names in columns: renaming in place, dragging the selected files out, accepting drops.
class VFileListBox : public VListBox {
    V_OBJECT(VFileListBox, VListBox)
public:
    VFileListBox(VWidget* parent, VFileDialog* dialog);
    ~VFileListBox() override;

    /// Opens the rename editor over the current item; with \a check only while that is still renameItem.
    void startRename(bool check = true);
    /// Ends a rename, then deletes every item.
    void clear();
    void show() override;

    /// Whether a drop at \a pos from \a source would be taken.
    bool acceptDrop(const VPoint& pos, VWidget* source);
    void setCurrentDropItem(const VPoint& pos);
    /// Forgets \a item, which is being deleted: it is no longer renamed, dragged or entered.
    void itemRemoved(VListBoxItem* item);
    /// The names of the selected entries, in the order shown.
    VStringList selectedNames() const;

    // Slots
    void rename();
    void cancelRename();
    void doubleClickTimeout();
    void changeDirDuringDrag();
    void dragObjDestroyed();
    void contentsMoved(int x, int y);

    VRenameEdit* lined = nullptr;
    VFileDialog* filedialog = nullptr;
    bool renaming = false;
    VTimer* renameTimer = nullptr;
    VListBoxItem* renameItem = nullptr;
    VListBoxItem* dragItem = nullptr;
    VPoint pressPos;
    VPoint oldDragPos;
    bool mousePressed = false;
    int urls = 0;
    VString startDragDir;
    VListBoxItem* currDropItem = nullptr;
    VTimer* changeDirTimer = nullptr;
    bool firstMousePressEvent = true;
    VUrlOperator startDragUrl;

protected:
    void keyPressEvent(VKeyEvent* event) override;
    void viewportMousePressEvent(VMouseEvent* event) override;
    void viewportMouseReleaseEvent(VMouseEvent* event) override;
    void viewportMouseDoubleClickEvent(VMouseEvent* event) override;
    void viewportMouseMoveEvent(VMouseEvent* event) override;
    void viewportDragEnterEvent(VDragEnterEvent* event) override;
    void viewportDragMoveEvent(VDragMoveEvent* event) override;
    void viewportDragLeaveEvent(VDragLeaveEvent* event) override;
    void viewportDropEvent(VDropEvent* event) override;
};

/// The file dialog's detail view: the same as VFileListBox, and clicks on the header set the dialog's order.
class VFileListView : public VListView {
    V_OBJECT(VFileListView, VListView)
public:
    VFileListView(VWidget* parent, VFileDialog* dialog);
    ~VFileListView() override;

    /// Opens the rename editor over the current item; with \a check only while that is still renameItem.
    void startRename(bool check = true);
    /// Ends a rename, then deletes every item.
    void clear() override;
    /// Column -1 switches the view's own sorting off; any other column sets the dialog's order and re-sorts it.
    void setSorting(int column, bool ascending = true) override;

    bool acceptDrop(const VPoint& pos, VWidget* source);
    void setCurrentDropItem(const VPoint& pos);
    void itemRemoved(VListViewItem* item);
    VStringList selectedNames() const;

    // Slots
    void rename();
    void cancelRename();
    void changeSortColumn2(int index);
    void doubleClickTimeout();
    void changeDirDuringDrag();
    void dragObjDestroyed();
    void contentsMoved(int x, int y);

    VRenameEdit* lined = nullptr;
    VFileDialog* filedialog = nullptr;
    bool renaming = false;
    VTimer* renameTimer = nullptr;
    VListViewItem* renameItem = nullptr;
    VPoint pressPos;
    VPoint oldDragPos;
    bool mousePressed = false;
    int urls = 0;
    VString startDragDir;
    VListViewItem* currDropItem = nullptr;
    VListViewItem* dragItem = nullptr;
    VTimer* changeDirTimer = nullptr;
    bool firstMousePressEvent = true;
    bool ascending = true;
    int sortcolumn = 0;
    VUrlOperator startDragUrl;

protected:
    void keyPressEvent(VKeyEvent* event) override;
    void viewportMousePressEvent(VMouseEvent* event) override;
    void viewportMouseReleaseEvent(VMouseEvent* event) override;
    void viewportMouseDoubleClickEvent(VMouseEvent* event) override;
    void viewportMouseMoveEvent(VMouseEvent* event) override;
    void viewportDragEnterEvent(VDragEnterEvent* event) override;
    void viewportDragMoveEvent(VDragMoveEvent* event) override;
    void viewportDragLeaveEvent(VDragLeaveEvent* event) override;
    void viewportDropEvent(VDropEvent* event) override;
};

// ---- Copy progress ----

class VProgressBar;

/// A sheet travelling from one folder to another, eleven frames of 150 ms, independent of the real progress.
class VFDProgressAnimation : public VWidget {
    V_OBJECT(VFDProgressAnimation, VWidget)
public:
    /// Shows the first frame; the frames move only after start().
    explicit VFDProgressAnimation(VWidget* parent);
    void start();
    /// The frame shown, 0 to 10.
    int step() const { return m_step; }

    // Slots
    void next();

protected:
    void paintEvent(VPaintEvent* event) override;

private:
    int m_step = -1;
    VTimer* m_timer = nullptr;
};

/// The window that shows a copy or move: the animation, what is read and written with a bar each, and Cancel.
class VFDProgressDialog : public VSemiModal {
    V_OBJECT(VFDProgressDialog, VSemiModal)
public:
    /// \a fileName is the name being read; both bars have \a totalSteps steps (the bytes of the transfer).
    VFDProgressDialog(VWidget* parent, const VString& fileName, int totalSteps);
    ~VFDProgressDialog() override;

    void setReadProgress(int progress);
    void setWriteProgress(int progress);
    /// Shows "Write: " and \a name.
    void setWriteLabel(const VString& name);

    // Signals
    void cancelled();

private:
    VProgressBar* m_readBar = nullptr;
    VProgressBar* m_writeBar = nullptr;
    VLabel* m_writeLabel = nullptr;
    VFDProgressAnimation* m_animation = nullptr;
};

// ---- The system's icons ----

class VFileInfo;
struct HKEY__;

/// The text of the value \a name (null: the key's default value) of the open key \a key, up to its first zero
/// byte and never past the bytes the value holds; the null string when it cannot be read.
VString velto_win_reg_query_default(HKEY__* key, const char* name);

/// The small icons that the registry associates with file types, cached by extension; programs show their
/// own last icon. Made once by makeFileDialogVariables() and kept until the process ends.
class VWindowsIconProvider : public VFileIconProvider {
public:
    explicit VWindowsIconProvider(VObject* parent = nullptr, const char* name = nullptr);
    ~VWindowsIconProvider() override;

    const VPixmap* pixmap(const VFileInfo& info) override;

private:
    VPixmap m_defaultFolder;
    VPixmap m_defaultFile;
    VPixmap m_defaultExe;
    VPixmap m_pix;
    int m_pixw = 16;
    int m_pixh = 16;
    VMap<VString, VPixmap> m_cache;
};

#endif
