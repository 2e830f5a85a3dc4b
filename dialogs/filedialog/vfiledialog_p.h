#ifndef VFILEDIALOG_P_H
#define VFILEDIALOG_P_H

// The file dialog's shared state and the system's own open and save dialogs behind the static functions.

#include <vfiledialog.h>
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

#endif
