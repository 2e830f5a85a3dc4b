#ifndef VWINCALLS_P_H
#define VWINCALLS_P_H

// One wrapper for each Windows call that has a wide and an ANSI form: the wide form on NT, the ANSI form on
// Windows 95 and 98, which have the wide names only as stubs. Texts go in and come out as the toolkit's
// strings, wide records stay wide; the ANSI form's texts are in the ANSI code page. The few that every
// program calls once, and the file dialogs' wrapper, which takes its caller's record makers, are defined
// here, the others in vwincalls_win.cpp, vwincalls_font_win.cpp, vwincalls_print_win.cpp and
// vwincalls_file_win.cpp. Calls made in
// one form on every system are made directly.

#include "vwinsystem_p.h"

#include <vstring.h>

#include <windows.h>

#include <commdlg.h>
#include <imm.h>

#include <sys/stat.h>

#include <cstdio>
#include <cwchar>

namespace VWin {

// ---- Messages and windows ----

inline BOOL peekMessage(MSG* message, HWND window, UINT first, UINT last, UINT remove)
{
    return isNT() ? PeekMessageW(message, window, first, last, remove)
                  : PeekMessageA(message, window, first, last, remove);
}

LRESULT defWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

/// GetMessage: above 0 for a message, 0 for WM_QUIT, -1 for an error.
inline BOOL getMessage(MSG* message, HWND window, UINT first, UINT last)
{
    return isNT() ? GetMessageW(message, window, first, last) : GetMessageA(message, window, first, last);
}

inline LRESULT dispatchMessage(const MSG* message)
{
    return isNT() ? DispatchMessageW(message) : DispatchMessageA(message);
}

inline LRESULT sendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return isNT() ? SendMessageW(window, message, wParam, lParam) : SendMessageA(window, message, wParam, lParam);
}

/// SetWindowLongPtr in the form of the window's own procedure, so that a subclassed window keeps its texts.
inline LONG_PTR setWindowLongPtr(HWND window, int index, LONG_PTR value)
{
    return IsWindowUnicode(window) ? SetWindowLongPtrW(window, index, value) : SetWindowLongPtrA(window, index, value);
}

void setWindowText(HWND window, const VString& text);

/// Registers the window class \a name with the icon resource \a icon of \a instance, or the system's
/// application icon where the program has none; a null \a icon gives the class none. Both names are ASCII,
/// under 64 characters.
void registerWindowClass(const char* name, UINT style, WNDPROC procedure, HINSTANCE instance, const char* icon);
void unregisterWindowClass(const char* name, HINSTANCE instance);

/// A system cursor (IDC_...), whose number is the same in either form.
inline HCURSOR loadSystemCursor(LPCWSTR id)
{
    return isNT() ? LoadCursorW(nullptr, id) : LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(id));
}

/// The module handle of the program itself.
inline HINSTANCE programModule() { return isNT() ? GetModuleHandleW(nullptr) : GetModuleHandleA(nullptr); }

// ---- Keyboard ----

/// A character message's code as a UTF-16 code unit: already one on NT; on Windows 95 and 98 a byte, or for
/// WM_IME_CHAR a double-byte code with the lead byte in bits 8 to 15, in the ANSI code page. 0 when it
/// names no character.
ushort characterOfMessage(UINT message, WPARAM code);

/// The UTF-16 code unit of the \a count bytes (1 or 2) at \a bytes in the ANSI code page; 0 when they are
/// not one character.
ushort characterOfAnsiBytes(const char* bytes, int count);

/// The character that \a virtualKey types unshifted (MapVirtualKey), as a UTF-16 code unit; 0 for none or a
/// dead key, which the top bit of the answer marks: bit 31 of the wide form's, bit 15 of the ANSI form's, whose
/// character is a byte in the ANSI code page.
inline ushort characterOfVirtualKey(UINT virtualKey)
{
    if (isNT()) {
        const UINT mapped = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_CHAR);
        return (mapped & 0x80000000u) ? 0 : ushort(mapped);
    }
    const UINT mapped = MapVirtualKeyA(virtualKey, MAPVK_VK_TO_CHAR);
    if (mapped & 0x8000u)
        return 0;
    const char byte = char(mapped & 0xff);
    return characterOfAnsiBytes(&byte, 1);
}

// ---- Fonts ----

/// The logical font of \a font (GetObject) as the wide record.
bool logicalFont(HGDIOBJ font, LOGFONTW* logical);

/// The menu, message and status fonts of the non-client metrics (SystemParametersInfo); nothing else of
/// the record is filled in.
bool nonClientFonts(NONCLIENTMETRICSW* metrics);

/// CreateFontIndirect with \a logical and the face name \a face, cut to the record's 31 units; the wide
/// form writes the name into \a logical.
HFONT createFont(LOGFONTW* logical, const VString& face);

/// Sets the input method's composition font of \a context to the logical font of \a font.
void setCompositionFont(HIMC context, HFONT font);

/// The face name of the font selected into \a dc.
VString textFace(HDC dc);

/// The metrics of the font selected into \a dc, as the wide record.
bool textMetrics(HDC dc, TEXTMETRICW* metrics);

/// The widths of the characters \a first to \a last, which the ANSI form takes up to 255 only.
bool charABCWidths(HDC dc, UINT first, UINT last, ABC* widths);
/// The widths of \a ch; false, filling nothing, where the ANSI code page has no single byte for it.
bool charABCWidths(HDC dc, VChar ch, ABC* widths);

/// GetKerningPairs; \a wide tells whether the pairs name characters in UTF-16 (else in the ANSI code page).
DWORD kerningPairs(HDC dc, DWORD count, KERNINGPAIR* pairs, bool* wide);

// ---- File dialogs ----

/// GetOpenFileName, or GetSaveFileName when \a save, with a record in this system's form, which \a makeAnsi
/// or \a makeWide builds and hands over in an owner that frees it. True with the name of the record's
/// file-name buffer in \a chosen when one was chosen; false when the dialog was cancelled or failed.
template <class MakeAnsi, class MakeWide>
bool fileNameDialog(bool save, MakeAnsi makeAnsi, MakeWide makeWide, VString* chosen)
{
    if (!isNT()) {
        const auto record = makeAnsi();
        if (!(save ? GetSaveFileNameA(record.get()) : GetOpenFileNameA(record.get())))
            return false;
        *chosen = VString::fromLocal8Bit(record->lpstrFile);
        return true;
    }
    const auto record = makeWide();
    if (!(save ? GetSaveFileNameW(record.get()) : GetOpenFileNameW(record.get())))
        return false;
    *chosen = VString(reinterpret_cast<const VChar*>(record->lpstrFile), uint(wcslen(record->lpstrFile)));
    return true;
}

// ---- Printing ----

/// PrintDlg; the record's name pointers stay unset, which makes one record serve both forms. The printer
/// settings (DEVMODE) and names (DEVNAMES) it leaves in the record are in the same form as the call, and are
/// read and written through the wrappers below.
BOOL printDialog(PRINTDLGW* record);

/// The orientation (DMORIENT_...) and paper (DMPAPER_...) of the printer settings \a devMode; false when
/// the block cannot be locked.
bool printerOrientationAndPaper(HGLOBAL devMode, short* orientation, short* paper);

/// Sets the orientation (DMORIENT_...) of the printer settings \a devMode, where the block can be locked.
void setPrinterOrientation(HGLOBAL devMode, short orientation);

/// The printer's device and driver names in \a devNames; false when the block cannot be locked.
bool printerNames(HGLOBAL devNames, VString* device, VString* driver);

/// StartDoc for the document \a name, which the ANSI form takes in the ANSI code page, with its default
/// character for what the code page cannot spell.
int startDocument(HDC dc, const VString& name);

// ---- Files ----
// The run-time library's and the system's calls that take a file name. On Windows 95 and 98 a name that the
// ANSI code page cannot spell exactly fails without a call (a missing character would become '?' or a
// look-alike, naming another entry), with errno EINVAL for the run-time's calls.

/// fopen with the 8-bit \a mode.
std::FILE* openFileStream(const VString& name, const char* mode);
/// _open with the run-time's flags \a how; -1 on failure, errno set.
int openFile(const VString& name, int how, int permissions);

// The runtime of Windows 98 and NT 4 has no status calls with 64-bit times, only those with 64-bit sizes and
// 32-bit times, which the 32-bit build therefore uses; 64-bit Windows has both.
#ifdef _WIN64
using FileStatusRecord = struct _stat64;
#else
using FileStatusRecord = struct _stat32i64;
#endif
/// The run-time's status of the entry \a name; 0 on success.
int fileStatus(const VString& name, FileStatusRecord* status);

/// remove
bool removeFile(const VString& name);
/// _access with \a mode.
bool fileAccess(const VString& name, int mode);
/// _mkdir
bool makeDirectory(const VString& path);
/// _rmdir
bool removeDirectory(const VString& path);
/// rename
bool renameEntry(const VString& from, const VString& to);
/// The working directory (_getcwd); null on failure.
VString workingDirectory();
/// _chdir
bool changeDirectory(const VString& path);
/// The working directory of \a drive, 1 for A: (_getdcwd); null on failure.
VString driveDirectory(int drive);

/// GetFileAttributes; INVALID_FILE_ATTRIBUTES on failure.
DWORD fileAttributes(const VString& name);

/// FindFirstFile with \a pattern, which fills the wide record from either form. On failure
/// INVALID_HANDLE_VALUE, with GetLastError's code in \a error (ERROR_INVALID_NAME for a pattern the ANSI code
/// page cannot spell); ERROR_SUCCESS there otherwise.
HANDLE findFirstFile(const VString& pattern, WIN32_FIND_DATAW* data, DWORD* error);
/// FindNextFile of a search that findFirstFile began, into the wide record.
bool findNextFile(HANDLE search, WIN32_FIND_DATAW* data);

} // namespace VWin

#endif
