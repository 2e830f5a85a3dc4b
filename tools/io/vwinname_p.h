#ifndef VWINNAME_P_H
#define VWINNAME_P_H

// File names in the forms that the run-time library's wide and 8-bit calls take. For the Windows halves of
// the file, file information and directory classes only.

#include <vcstring.h>
#include <vstring.h>

/// The name as zero-terminated UTF-16; valid until the next call.
const wchar_t* velto_wide_name(const VString& name);

/// For Windows 9x: //server/share/rest becomes \\server\share/rest; other names are returned unchanged.
VString velto_win95_name(const VString& name);

/// The name adjusted for Windows 9x and converted to the ANSI code page.
VCString velto_ansi_name(const VString& name);

/// Text from an 8-bit run-time call on Windows 9x, which speaks the ANSI code page.
VString velto_from_ansi_name(const char* name);

#endif
