// The test programs' one application object.

#include "vtest.h"

#include <vapplication.h>

VApplication& vtest::application()
{
    // Never deleted: the process ends with it, and no test may see the toolkit shut down under it.
    static int argc = 1;
    static char name[] = "velto_test";
    static char* argv[] = {name, nullptr};
    static VApplication* app = new VApplication(argc, argv);
    return *app;
}
