#include <vpostroutine.h>
#include <vimageio.h>

#include "vimageformats_p.h"
#include "vpng_p.h"

// PNG joins the image registry here, and incremental decoding in vpng_type.cpp: the readers themselves know
// neither, so that they can be built and fuzzed on their own.

namespace {

// Cleared with the registry's other handlers, so that a registry made again gets PNG again.
bool defined = false;

void forgetHandler() { defined = false; }

} // namespace

void velto_png_init()
{
    velto_png_type_init();
    if (defined)
        return;
    // Set first: defining the handler sets up the registry when there is none, which calls this again.
    defined = true;
    vAddPostRoutine(forgetHandler);
    VImageIO::defineHandler("PNG", "^.PNG\r", nullptr, velto_read_png, velto_write_png);
}
