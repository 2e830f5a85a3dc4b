#ifndef VWINNAME_P_H
#define VWINNAME_P_H

// File names in the forms that the run-time library's wide and 8-bit calls take. For the file calls' wrappers
// (vwincalls_file_win.cpp) only.

#include <vcstring.h>
#include <vstring.h>

#include <cerrno>

/// The name as zero-terminated UTF-16; valid until the next call.
const wchar_t* velto_wide_name(const VString& name);

/// For Windows 9x: //server/share/rest becomes \\server\share/rest; other names are returned unchanged.
VString velto_win95_name(const VString& name);

/// The name adjusted for Windows 9x and converted to the ANSI code page; null when the code page cannot spell
/// it exactly.
VCString velto_ansi_name(const VString& name);

/// On Windows 9x: \a call with the name's 8-bit form, or \a failed without a call when the ANSI code page
/// cannot spell the name (a missing character would become '?' or a look-alike, naming another entry); errno
/// then says that the name is invalid.
template <typename Result, typename Call>
Result velto_with_ansi_name(const VString& name, Result failed, Call call)
{
    const VCString ansi = velto_ansi_name(name);
    if (ansi.isNull()) {
        errno = EINVAL;
        return failed;
    }
    return call(ansi.data());
}

/// Text from an 8-bit run-time call on Windows 9x, which speaks the ANSI code page.
VString velto_from_ansi_name(const char* name);

#endif
