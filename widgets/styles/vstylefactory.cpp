#include <vstring.h>
#include <vwindowsstyle.h>

#include "../../kernel/vkernel_p.h"

#include <cstring>

// The application makes its styles by name; the looks not built here give null, and the application keeps
// the style it has.
VStyle* velto_create_style(const char* name)
{
    if (name && std::strcmp(name, "windows") == 0)
        return new VWindowsStyle;
    return nullptr;
}
