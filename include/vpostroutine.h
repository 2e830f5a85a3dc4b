#ifndef VPOSTROUTINE_H
#define VPOSTROUTINE_H

/// Clean-up routines, run when the application object is destroyed. Code that keeps process-wide data
/// registers one; code that need not link the application (the parsers of outside input) includes only this.

using VCleanUpFunction = void (*)();
/// Registers \a routine to be called by the application's destructor; the routine registered last runs first.
void vAddPostRoutine(VCleanUpFunction routine);

#endif
