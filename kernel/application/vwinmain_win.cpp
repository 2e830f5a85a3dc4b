// WinMain alone in its file, so that it is linked only into programs that include <vmain.h>; a test
// program with a main of its own never reaches it.

#include <vmain.h>

#include <varray.h>

#include <windows.h>

#undef main

int velto_entry_point_anchor = 0;

// The runtime's needs of Windows (vruntime_win.cpp) come with the entry.
extern int velto_runtime_anchor;
[[gnu::used]] static int* const velto_runtime_reference = &velto_runtime_anchor;

// Weak, so that a program whose files include <vmain.h> but that keeps its own main still links.
int velto_main(int argc, char** argv) __attribute__((weak));

namespace {
constexpr int InitialArgumentSlots = 8;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand)
{
    VArray<char*> argv(InitialArgumentSlots);
    int argc = 0;
    vWinMain(instance, previousInstance, commandLine, showCommand, argc, argv);
    if (!velto_main) {
        vFatal("Velto: The program has no main function");
        return 1;
    }
    return velto_main(argc, argv.data());
}
