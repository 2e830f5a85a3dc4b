#ifndef VKERNELCALLS_P_H
#define VKERNELCALLS_P_H

// What the application's start-up, shut-down and window procedure call in code that other parts of the toolkit
// define: images. (What the code above the kernel provides is in ../vkernel_p.h.)
//
// VELTO_DEFINED_ELSEWHERE marks a function whose definition has not joined the library yet. It is weak: the
// caller tests it and does without it meanwhile (no PNG format is registered). A weak reference does not pull a
// definition out of a static library, so the mark must go as soon as the definition is in.

#include <vwindowdefs.h>

#define VELTO_DEFINED_ELSEWHERE __attribute__((weak))

// ---- Images ----

/// Registers the PNG image format.
void velto_png_init() VELTO_DEFINED_ELSEWHERE;

/// Calls \a function when it is in the library.
template <class... A>
inline void velto_call_if_linked(void (*function)(A...), A... arguments)
{
    if (function)
        function(arguments...);
}

#endif
