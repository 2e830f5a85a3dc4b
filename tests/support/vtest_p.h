#ifndef VTEST_P_H
#define VTEST_P_H

// Between the parts of the test support.

namespace vtest {

/// Traps if a block held back after delete was written to, or a guard zone behind one was.
void checkHeldBackMemory();
/// Gives every block held back after delete back to the C library (after checking it).
void releaseHeldBackMemory();

/// Messages that arrived while no test case ran and no expectation claimed them.
int messagesOutsideTests();

/// Starts the thread that ends the program, naming the test case, when one runs too long.
void startWatchdog();
/// The watchdog's view of the test case now running (null: none), with its time limit in seconds.
void watchTestCase(const char* name, double limitSeconds);

/// Forgets the mouse buttons a test case pressed and never released, so that the next one starts with none.
void forgetHeldButtons();

/// Makes a crash end the program at once, naming the test case, instead of waiting on a dialog.
void setQuietErrorMode();

/// Keeps the toolkit's look options of the test program's command line ("-style=motif", "-style cde") for the
/// application object, and takes them out of the arguments that the test framework reads.
void takeToolkitArguments(int& argc, char** argv);

} // namespace vtest

#endif
