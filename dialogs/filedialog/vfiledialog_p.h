#ifndef VFILEDIALOG_P_H
#define VFILEDIALOG_P_H

// The file dialog's shared state and the system's own open and save dialogs behind the static functions.

#include <vfiledialog.h>
#include <vfileiconprovider.h>
#include <vmap.h>
#include <vpixmap.h>
#include <vsemimodal.h>
#include <vstringlist.h>

struct tagOFNA;
struct tagOFNW;

/// The directory remembered between the static functions' calls; the current directory at first.
VString& velto_file_dialog_working_directory();

/// The system's open dialog: \a initial preselected, the file types of \a filter, starting in \a workingDirectory,
/// which it updates to the chosen file's directory. The chosen file's absolute path, or the null string.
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

/// Makes the pictures and the icon provider on first use.
void makeFileDialogVariables();
/// Frees the pictures; the icon provider stays.
void cleanupFileDialogVariables();

// ---- Copy progress ----

class VLabel;
class VProgressBar;
class VTimer;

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
