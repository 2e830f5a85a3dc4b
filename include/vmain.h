#ifndef VMAIN_H
#define VMAIN_H

/// The program's entry. A Velto program writes an ordinary `int main(int argc, char** argv)`; this header
/// (included by <vapplication.h>) renames it velto_main, and the toolkit's WinMain calls it with the
/// arguments split from the Windows command line, the application name first. Test programs that keep
/// a plain main of their own enter there instead, and WinMain stays unused.

#include <vglobal.h>
#include <vwindowdefs.h>

template <typename T>
class VArray;

/// The program's own main, renamed. Unlike main it returns nothing unless it says so: end it with a return.
int velto_main(int argc, char** argv);

/// The start-up work of WinMain, once per process: installs velto_win_message_handler, determines the
/// application name, sets \a argc to 1 and \a argv[0] to that name, splits \a commandLine in place into
/// the further arguments (growing \a argv as needed), and records \a instance. A second call warns and
/// changes nothing.
void vWinMain(HINSTANCE instance, HINSTANCE previousInstance, char* commandLine, int showCommand, int& argc,
              VArray<char*>& argv);

/// Fills the application name once: the module's file name without its folder and without a final
/// ".exe" (any case), at most 119 characters.
void velto_init_application_name();

/// The application name (also argv[0]); empty until velto_init_application_name() ran.
const char* velto_application_name();

/// The module instance recorded by vWinMain (null before).
HINSTANCE velto_instance_handle();

/// The application's message handler: the text and a newline go to the debugger output; a fatal
/// message then ends the process with exit code 1.
void velto_win_message_handler(int type, const char* text);

// Linking any file that includes this header brings in the toolkit's WinMain, which the C runtime
// reaches only after the toolkit's library has been searched.
extern "C" int velto_entry_point_anchor;
[[gnu::used]] static int* const velto_entry_point_reference = &velto_entry_point_anchor;

#define main velto_main

#endif
