#include <vcdestyle.h>
#include <vmotifstyle.h>
#include <vplatinumstyle.h>
#include <vstring.h>
#include <vwindowsstyle.h>

#include "../../kernel/vkernel_p.h"

#include <cstring>

namespace {

// The application makes its styles by name; an unknown name gives null, and the application keeps the style it has.
// The Motif looks are made with inverse-video selections, as the application asks for them.
VStyle* createStyle(const char* name)
{
    if (!name)
        return nullptr;
    if (std::strcmp(name, "windows") == 0)
        return new VWindowsStyle;
    if (std::strcmp(name, "motif") == 0)
        return new VMotifStyle(false);
    if (std::strcmp(name, "cde") == 0)
        return new VCDEStyle(false);
    if (std::strcmp(name, "platinum") == 0)
        return new VPlatinumStyle;
    return nullptr;
}

} // namespace

void velto_install_styles() { velto_upward.createStyle = createStyle; }
