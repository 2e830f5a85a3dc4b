#include <vpostroutine.h>

#include <vector>

// The clean-up routines the application runs when it goes, in a file of their own: the parsers of outside
// input register theirs too, and they are built without the rest of the application.

namespace {

std::vector<VCleanUpFunction>& postRoutines()
{
    static std::vector<VCleanUpFunction>* routines = new std::vector<VCleanUpFunction>;
    return *routines;
}

} // namespace

void vAddPostRoutine(VCleanUpFunction routine)
{
    if (routine)
        postRoutines().push_back(routine);
}

// Declared for the platform's shut-down in vapplication_p.h, which this file leaves out so that it does not
// bring in the application.
void velto_run_post_routines()
{
    std::vector<VCleanUpFunction>& routines = postRoutines();
    while (!routines.empty()) {
        // Taken out before the call, so that a routine that registers another runs once, and the new one too.
        const VCleanUpFunction routine = routines.back();
        routines.pop_back();
        routine();
    }
}
