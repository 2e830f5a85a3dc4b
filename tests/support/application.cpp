// The test programs' one application object.

#include "vtest.h"
#include "vtest_p.h"

#include <vapplication.h>

#include <cstring>

namespace {

char programName[] = "velto_test";
// The program's name, the look options of the command line (at most "-style" and its name), and the end.
char* toolkitArguments[4] = {programName, nullptr, nullptr, nullptr};
int toolkitArgumentCount = 1;

} // namespace

void vtest::takeToolkitArguments(int& argc, char** argv)
{
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const bool joined = std::strncmp(argv[i], "-style=", 7) == 0;
        const bool separate = std::strcmp(argv[i], "-style") == 0 && i + 1 < argc;
        if (!joined && !separate) {
            argv[kept++] = argv[i];
            continue;
        }
        toolkitArgumentCount = 1;
        toolkitArguments[toolkitArgumentCount++] = argv[i];
        if (separate)
            toolkitArguments[toolkitArgumentCount++] = argv[++i];
    }
    argv[kept] = nullptr;
    argc = kept;
}

VApplication& vtest::application()
{
    // Never deleted: the process ends with it, and no test may see the toolkit shut down under it.
    static int argc = toolkitArgumentCount;
    static VApplication* app = new VApplication(argc, toolkitArguments);
    return *app;
}
