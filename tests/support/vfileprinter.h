#ifndef VFILEPRINTER_H
#define VFILEPRINTER_H

// A PostScript printer of Wine's own driver whose jobs go to a file, for tests that print and read the pages
// back with Ghostscript. Plain Windows calls: the test programs and the demo's walk-through both use it.

#include <string>

namespace vtest {

/// The printer's name, as Windows lists it.
inline constexpr const char* FilePrinterName = "Velto Test PS";

/// Installs the printer (its description file written beside \a output, a Windows path) with \a output as
/// its port and makes it the default printer; false when Windows refuses a step.
bool installFilePrinter(const std::string& output);
/// Removes the printer, if installed.
void removeFilePrinter();
/// The Unix name of a Windows path, from Wine's own kernel32; empty when it has none.
std::string unixName(const std::string& path);

} // namespace vtest

#endif
