#ifndef VFILEDIALOG_H
#define VFILEDIALOG_H

/// VFileDialog: choosing a file to open or a name to save under. The static functions are the usual way in;
/// under the Windows look they show the system's own open and save dialogs.
///
///     const VString name = VFileDialog::getOpenFileName(VString(), "Text files (*.txt);;All files (*)", this);
///     if (!name.isEmpty())
///         load(name);

#include <vdialog.h>

class VFileIconProvider;

class VFileDialog : public VDialog {
    V_OBJECT(VFileDialog, VDialog)
public:
    /// What the dialog chooses: any name, an existing file, a directory, or several existing files.
    enum Mode { AnyFile, ExistingFile, Directory, ExistingFiles };

    /// Asks for an existing file to open, starting in the directory or at the file \a startWith (the last
    /// directory chosen when empty), offering the file types of \a filter ("Text (*.txt);;All (*)"). The
    /// chosen file's absolute path, or the null string when the user cancels.
    static VString getOpenFileName(const VString& startWith = VString(), const VString& filter = VString(),
                                   VWidget* parent = nullptr, const char* name = nullptr);
    /// Asks for a name to save under, as getOpenFileName does; the file need not exist yet.
    static VString getSaveFileName(const VString& startWith = VString(), const VString& filter = VString(),
                                   VWidget* parent = nullptr, const char* name = nullptr);
    /// The process-wide provider of the entries' pictures: the system's icons for file types.
    static VFileIconProvider* iconProvider();
};

#endif
