#ifndef VENTRY_P_H
#define VENTRY_P_H

#include <vwindowdefs.h>

/// Records \a instance as the module instance that velto_instance_handle() gives. vWinMain records the one
/// Windows passed; the platform start-up records the module's own when a program did not enter through
/// WinMain (a test program with a main of its own).
void velto_set_instance_handle(HINSTANCE instance);
/// The module instance recorded (null before); also declared for programs in <vmain.h>.
HINSTANCE velto_instance_handle();

#endif
