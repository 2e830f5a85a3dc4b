// What happens between the C runtime's start-up and the program's main: the message handler, the
// application name, the split of the command line and the instance handle.

#include <vmain.h>

#include <varray.h>
#include <vcstring.h>

#include "vcommandline_p.h"
#include "ventry_p.h"

#include <windows.h>

#include <vector>

#undef main

namespace {

// Prepares the process before the program's main: vWinMain installs the message handler, takes the
// application name from the module's path, builds the arguments and records the instance handle.
// The handler goes in first, so that messages from the later steps reach the debugger output. The
// first argument points into the static name buffer rather than at a copy. Flags make both
// vWinMain and the name set-up take effect once.
constexpr std::size_t ApplicationNameSize = 120;
constexpr DWORD LongestModulePath = 32768;

bool entryDone = false;
bool applicationNameDone = false;
char applicationName[ApplicationNameSize];
HINSTANCE instanceHandle = nullptr;

// The module's full path, however long: a cut path would give a wrong base name.
std::vector<char> modulePath()
{
    std::vector<char> path(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameA(nullptr, path.data(), DWORD(path.size()));
        // A length equal to the buffer size means the path was cut, so the buffer doubles from 260
        // until the path fits or the size reaches 33280. A failed call returns 0 and yields an
        // empty string.
        if (length < path.size() || path.size() >= LongestModulePath) {
            path.resize(length < path.size() ? length : path.size() - 1);
            path.push_back('\0');
            return path;
        }
        path.resize(path.size() * 2);
    }
}

} // namespace

void velto_init_application_name()
{
    if (applicationNameDone)
        return;
    applicationNameDone = true;

    const std::vector<char> path = modulePath();
    const char* name = path.data();
    for (const char* p = path.data(); *p; ++p) {
        if (*p == '\\')
            name = p + 1;
    }
    std::size_t length = 0;
    while (name[length] && length < ApplicationNameSize - 1) {
        applicationName[length] = name[length];
        ++length;
    }
    applicationName[length] = '\0';
    constexpr std::size_t SuffixLength = 4;
    // "editor.exe" becomes "editor", while a file named just ".exe" keeps its name.
    if (length > SuffixLength && vstricmp(applicationName + length - SuffixLength, ".exe") == 0)
        applicationName[length - SuffixLength] = '\0';
}

const char* velto_application_name() { return applicationName; }

HINSTANCE velto_instance_handle() { return instanceHandle; }

void velto_set_instance_handle(HINSTANCE instance) { instanceHandle = instance; }

void velto_win_message_handler(int type, const char* text)
{
    VCString line(text ? text : "(null)");
    line += "\n";
    OutputDebugStringA(line.data());
    // The text is already out when a fatal message ends the process.
    if (type == VFatalMsg)
        ExitProcess(1);
}

void vWinMain(HINSTANCE instance, HINSTANCE, char* commandLine, int, int& argc, VArray<char*>& argv)
{
    if (entryDone) {
        vWarning("Velto internal error: vWinMain should be called only once");
        return;
    }
    entryDone = true;
    vInstallMessageHandler(velto_win_message_handler);
    velto_init_application_name();
    argc = 1;
    // Makes room for the name when the caller passes an empty array.
    if (argv.size() == 0)
        argv.resize(1);
    argv.data()[0] = applicationName;
    if (commandLine)
        velto_split_command_line(commandLine, argc, argv);
    velto_set_instance_handle(instance);
}
