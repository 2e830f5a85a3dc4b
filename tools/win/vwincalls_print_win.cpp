// The wrappers of the printing calls, which only a program that prints reaches.

#include "vwincalls_p.h"

#include "vwinhandle_p.h"
#include "vwinsystem_p.h"

#include <vcstring.h>

BOOL VWin::printDialog(PRINTDLGW* record)
{
    // PRINTDLGA and PRINTDLGW differ only in the types of two name pointers that the printer never sets.
    static_assert(sizeof(PRINTDLGA) == sizeof(PRINTDLGW), "one record serves both forms");
    return isNT() ? PrintDlgW(record) : PrintDlgA(reinterpret_cast<PRINTDLGA*>(record));
}

namespace {

// The printer settings in the form of the dialog call that made them, locked for the scope.
template <class DevMode>
DevMode* lockedDevMode(const VScopedGlobalLock& lock)
{
    return static_cast<DevMode*>(lock.data());
}

template <class DevMode>
bool readOrientationAndPaper(HGLOBAL devMode, short* orientation, short* paper)
{
    const VScopedGlobalLock lock(devMode);
    const DevMode* settings = lockedDevMode<DevMode>(lock);
    if (!settings)
        return false;
    *orientation = settings->dmOrientation;
    *paper = settings->dmPaperSize;
    return true;
}

template <class DevMode>
void writeOrientation(HGLOBAL devMode, short orientation)
{
    const VScopedGlobalLock lock(devMode);
    if (DevMode* settings = lockedDevMode<DevMode>(lock))
        settings->dmOrientation = orientation;
}

} // namespace

bool VWin::printerOrientationAndPaper(HGLOBAL devMode, short* orientation, short* paper)
{
    // DEVMODEA and DEVMODEW differ in the width of the device name before these fields.
    return isNT() ? readOrientationAndPaper<DEVMODEW>(devMode, orientation, paper)
                  : readOrientationAndPaper<DEVMODEA>(devMode, orientation, paper);
}

void VWin::setPrinterOrientation(HGLOBAL devMode, short orientation)
{
    if (isNT())
        writeOrientation<DEVMODEW>(devMode, orientation);
    else
        writeOrientation<DEVMODEA>(devMode, orientation);
}

bool VWin::printerNames(HGLOBAL devNames, VString* device, VString* driver)
{
    const VScopedGlobalLock lock(devNames);
    if (!lock.data())
        return false;
    // The offsets count characters of the call's form from the start of the block.
    const auto* names = static_cast<const DEVNAMES*>(lock.data());
    if (isNT()) {
        const auto* base = static_cast<const wchar_t*>(lock.data());
        *device = velto_win_from_wide_text(base + names->wDeviceOffset);
        *driver = velto_win_from_wide_text(base + names->wDriverOffset);
    } else {
        const auto* base = static_cast<const char*>(lock.data());
        *device = velto_win_from_multibyte(base + names->wDeviceOffset, -1);
        *driver = velto_win_from_multibyte(base + names->wDriverOffset, -1);
    }
    return true;
}

int VWin::startDocument(HDC dc, const VString& name)
{
    if (isNT()) {
        DOCINFOW info = {};
        info.cbSize = sizeof(info);
        info.lpszDocName = velto_win_wide_text(name);
        return StartDocW(dc, &info);
    }
    const VCString spelled = velto_win_to_multibyte(name, -1);
    DOCINFOA info = {};
    info.cbSize = sizeof(info);
    info.lpszDocName = spelled.data() ? spelled.data() : "";
    return StartDocA(dc, &info);
}
