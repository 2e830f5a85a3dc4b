/*
 * Sets up a PostScript printer whose port is a file, so that a test can read what was printed.
 * installFilePrinter clears an earlier printer of the same name, provides the print processor,
 * writes the PPD beside the output, and then adds driver and printer in that order, because the
 * printer refers to the driver by name. It depends on Wine's path conversion and returns false
 * without it.
 */
#include "vfileprinter.h"

#include <windows.h>
#include <winspool.h>

#include <cstdio>
#include <string>

namespace {

constexpr const char* DriverName = "Velto Test PS Driver";

// Sizes are in points: A4 is 595 by 842, and the imageable area leaves 18 on each side, up to 577
// and 824.
constexpr const char* Ppd = R"ppd(*PPD-Adobe: "4.3"
*NickName: "Test PS"
*LanguageLevel: "2"
*ColorDevice: True
*DefaultResolution: 300dpi
*OpenUI *PageSize: PickOne
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageSize
*ImageableArea A4/A4: "18 18 577 824"
*PaperDimension A4/A4: "595 842"
*DefaultFont: Courier
*Font Courier: Standard "(002.004S)" Standard ROM
*Font Helvetica: Standard "(001.006S)" Standard ROM
)ppd";

bool writeFile(const std::string& path, const char* text)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool written = std::fputs(text, f) >= 0;
    // fclose comes first in the condition so that the file is closed even after a failed write; it
    // can also report a failure of buffered output.
    return std::fclose(f) == 0 && written;
}

// The spooler runs the print processor of the system's own environment. Wine installs it for NT's alone, so
// as Windows 95 or 98 every job would fail at its end: that environment gets a copy.
void providePrintProcessor()
{
    char own[MAX_PATH] = {};
    char nt[MAX_PATH] = {};
    DWORD size = 0;
    if (!GetPrintProcessorDirectoryA(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(own), sizeof own, &size) ||
        !GetPrintProcessorDirectoryA(nullptr, const_cast<char*>("Windows NT x86"), 1, reinterpret_cast<BYTE*>(nt),
                                     sizeof nt, &size) ||
        std::string(own) == nt)
        return;
    CreateDirectoryA(own, nullptr);
    // TRUE keeps a copy that is already there.
    CopyFileA((std::string(nt) + "\\winprint.dll").c_str(), (std::string(own) + "\\winprint.dll").c_str(), TRUE);
}

} // namespace

namespace vtest {

std::string unixName(const std::string& path)
{
    using Convert = char* (*)(const wchar_t*);
    // Looked up at run time because only Wine's kernel32 exports it; a direct import would keep
    // the program from starting on Windows.
    const auto convert = reinterpret_cast<Convert>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
    if (!convert)
        return std::string();
    std::wstring wide(path.begin(), path.end());
    char* name = convert(wide.c_str());
    if (!name)
        return std::string();
    std::string result = name;
    // The name comes from the process heap and is the caller's to free, after the copy above.
    HeapFree(GetProcessHeap(), 0, name);
    return result;
}

void removeFilePrinter()
{
    HANDLE printer = nullptr;
    // Deleting needs more than the default access.
    PRINTER_DEFAULTSA access = {nullptr, nullptr, PRINTER_ALL_ACCESS};
    if (OpenPrinterA(const_cast<char*>(vtest::FilePrinterName), &printer, &access)) {
        DeletePrinter(printer);
        ClosePrinter(printer);
    }
}

bool installFilePrinter(const std::string& output)
{
    removeFilePrinter();
    providePrintProcessor();
    const std::string ppd = output + ".ppd";
    if (!writeFile(ppd, Ppd))
        return false;
    DRIVER_INFO_3A driver = {};
    driver.cVersion = 3;
    driver.pName = const_cast<char*>(DriverName);
    driver.pDriverPath = const_cast<char*>("wineps.drv");
    driver.pConfigFile = const_cast<char*>("wineps.drv");
    driver.pDataFile = const_cast<char*>(ppd.c_str());
    if (!AddPrinterDriverExA(nullptr, 3, reinterpret_cast<BYTE*>(&driver),
                             APD_COPY_NEW_FILES | APD_COPY_FROM_DIRECTORY))
        return false;
    const std::string port = unixName(output);
    if (port.empty())
        return false;
    PRINTER_INFO_2A info = {};
    info.pPrinterName = const_cast<char*>(vtest::FilePrinterName);
    info.pPortName = const_cast<char*>(port.c_str());
    info.pDriverName = const_cast<char*>(DriverName);
    info.pPrintProcessor = const_cast<char*>("WinPrint");
    info.pDatatype = const_cast<char*>("RAW");
    HANDLE printer = AddPrinterA(nullptr, 2, reinterpret_cast<BYTE*>(&info));
    if (!printer)
        return false;
    ClosePrinter(printer);
    // False can also mean that the printer exists but did not become the default, so
    // removeFilePrinter is still needed then.
    return SetDefaultPrinterA(vtest::FilePrinterName);
}

} // namespace vtest
