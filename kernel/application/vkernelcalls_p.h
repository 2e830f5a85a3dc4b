#ifndef VKERNELCALLS_P_H
#define VKERNELCALLS_P_H

// What the application's start-up, shut-down and window procedure call in code that other parts of the toolkit
// define: images. (What the code above the kernel provides is in ../vkernel_p.h.)

// ---- Images ----

/// Registers the PNG image format.
void velto_png_init();

#endif
