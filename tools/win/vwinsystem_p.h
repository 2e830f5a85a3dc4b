#ifndef VWINSYSTEM_P_H
#define VWINSYSTEM_P_H

// What differs between the Windows systems, each question answered here once. The version code is read in
// one place, from the foundation's files (used before any application exists) up to the application's
// start-up; VApplication::windowsVersion() answers the same. The toolkit's files ask the named questions
// below rather than compare versions; the choice between a wide and an ANSI call is made by the wrappers
// of vwincalls_p.h alone.

namespace VWinVersion {
constexpr int Win32s = 1;
constexpr int Windows95 = 2;
constexpr int Windows98 = 3;
constexpr int NT = 16;  // NT before version 5
constexpr int NT5 = 32; // NT 5 and later
} // namespace VWinVersion

/// The code of the Windows the process runs on (VWinVersion), found once and then cached, unless a forced
/// code is set.
int velto_windows_version();

/// Test seam: makes velto_windows_version() answer \a code from now on (0 returns to the real one) and
/// gives the code forced before (0 when none was). Set it before the application object exists: the
/// platform start-up decides once whether the wide functions are used.
int velto_force_windows_version(int code);

/// The system's ANSI code page (GetACP).
int velto_ansi_code_page();

namespace VWin {

/// NT-family Windows, where every call that takes a name or a text has a wide form.
inline bool isNT() { return velto_windows_version() >= VWinVersion::NT; }

/// Drawing through a world transform (velto_gdi_set_world_transform): NT's GDI, where gdi32 exports it.
bool hasWorldTransform();

/// A masked copy in one call (velto_gdi_mask_blt): NT's GDI, where gdi32 exports it.
bool hasMaskBlt();

/// A pattern brush tiles a bitmap of any size; Windows 95 and 98 take only its top left 8 by 8 pixels.
inline bool hasLargePatternBrushes() { return isNT(); }

/// A geometric pen keeps its dashes, end caps and joins on a plain line; Windows 95 and 98 keep them only
/// in paths, so a line there is drawn with a cosmetic pen.
inline bool hasStyledGeometricPens() { return isNT(); }

/// Each font may keep a device context of its own; Windows 95 and 98 have few for the whole system, so
/// their fonts share one.
inline bool hasDeviceContextsToSpare() { return isNT(); }

/// GetCharABCWidthsFloatW measures the bearings of a font that is not TrueType (NT); before NT a synthesised
/// font's overhang stands for them.
inline bool hasFractionalCharWidths() { return isNT(); }

/// Every bitmap costs scarce memory shared by the whole system (Windows 95 and 98), so small pictures that
/// ask to save memory share a few large bitmaps.
inline bool hasScarceBitmapMemory() { return !isNT(); }

/// A cursor may be larger than the system's cursor size; Windows 95 and 98 show only that size.
inline bool hasCursorsOfAnySize() { return isNT(); }

/// A printer context keeps its attributes across a page change; before NT, StartPage resets them.
inline bool keepsPrinterContextAcrossPages() { return isNT(); }

/// A dropped-files record holds its names in UTF-16 (NT); Windows 95 and 98 read them in the ANSI code page.
inline bool hasWideDroppedFileNames() { return isNT(); }

/// GetDIBits reads a device bitmap into a top-down record; before NT only bottom-up.
inline bool readsBitmapBitsTopDown() { return isNT(); }

/// GetTextExtentPoint32 counts a synthesised font's overhang into the width (before NT).
inline bool countsOverhangInTextExtents() { return !isNT(); }

/// The stock font for the interface is DEFAULT_GUI_FONT (Windows 95 and 98); NT and Win32s use SYSTEM_FONT.
inline bool hasDefaultGuiFont() { return !isNT() && velto_windows_version() != VWinVersion::Win32s; }

/// The newer look of the interface that Windows 98 and NT 5 and later share, which the two questions below
/// ask about by what it changes.
inline bool hasNewerInterfaceLook()
{
    const int version = velto_windows_version();
    return version == VWinVersion::Windows98 || version == VWinVersion::NT5;
}

/// An inactive window shows its selection in the window colours (Windows 98, NT 5 and later) rather than the
/// highlight colours.
inline bool showsInactiveSelectionInWindowColours() { return hasNewerInterfaceLook(); }

/// A flat tool button that is on, or raised under the mouse, shows a bevel one line wide (Windows 98, NT 5 and
/// later) rather than the full button bevel.
inline bool hasFlatToolBevels() { return hasNewerInterfaceLook(); }

/// The file dialogs have a Back button to the folder shown before (NT 5 and later).
inline bool hasFileDialogBackButton() { return velto_windows_version() == VWinVersion::NT5; }

/// The file dialogs' tool buttons are flat, raised under the mouse (NT 5 and later).
inline bool hasFlatFileDialogTools() { return velto_windows_version() == VWinVersion::NT5; }

} // namespace VWin

#endif
