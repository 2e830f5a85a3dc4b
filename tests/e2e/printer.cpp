// e2e_printer install OUTPUT | remove: installs, as the default printer, a PostScript printer whose jobs go to
// the file OUTPUT (a Windows path), or removes it, for the demo's walk-through.

#include "vfileprinter.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "install") == 0)
        return vtest::installFilePrinter(argv[2]) ? 0 : 1;
    if (argc == 2 && std::strcmp(argv[1], "remove") == 0) {
        vtest::removeFilePrinter();
        return 0;
    }
    std::fprintf(stderr, "usage: e2e_printer install OUTPUT | remove\n");
    return 2;
}
