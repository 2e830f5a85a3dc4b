// The wrappers of the printing calls, which only a program that prints reaches.

#include "vwincalls_p.h"

#include "vwinsystem_p.h"

BOOL VWin::printDialog(PRINTDLGW* record)
{
    // PRINTDLGA and PRINTDLGW differ only in the types of two name pointers that the printer never sets.
    static_assert(sizeof(PRINTDLGA) == sizeof(PRINTDLGW), "one record serves both forms");
    return isNT() ? PrintDlgW(record) : PrintDlgA(reinterpret_cast<PRINTDLGA*>(record));
}

int VWin::startDocument(HDC dc, const VString& name)
{
    if (isNT()) {
        DOCINFOW info = {};
        info.cbSize = sizeof(info);
        info.lpszDocName = velto_win_wide_text(name);
        return StartDocW(dc, &info);
    }
    const char* latin1 = name.toLatin1();
    DOCINFOA info = {};
    info.cbSize = sizeof(info);
    info.lpszDocName = latin1 ? latin1 : "";
    return StartDocA(dc, &info);
}
