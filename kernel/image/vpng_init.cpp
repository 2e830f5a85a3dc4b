#include <vpostroutine.h>
#include <vimagedecoder.h>
#include <vimageio.h>

#include "vimageformats_p.h"
#include "vpng_p.h"

// PNG joins the image registry and incremental decoding, once, here: the readers themselves know neither,
// so that they can be built and fuzzed on their own.

namespace {

VImageFormatType* pngType = nullptr;

void cleanUpPng()
{
    delete pngType;
    pngType = nullptr;
}

} // namespace

void velto_png_init()
{
    if (pngType)
        return;
    pngType = velto_new_png_format_type();
    vAddPostRoutine(cleanUpPng);
    VImageIO::defineHandler("PNG", "^.PNG\r", nullptr, velto_read_png, velto_write_png);
}
