#include <vpostroutine.h>
#include <vimagedecoder.h>

#include "vimageformats_p.h"
#include "vpng_p.h"

// PNG joins incremental decoding, once. Apart from the registry's part (vpng_init.cpp), so that incremental
// decoding does not bring the registry.

namespace {

VImageFormatType* pngType = nullptr;
// Set while the type is being made: making it sets up incremental decoding when that does not exist yet, which
// asks for PNG again.
bool registering = false;

void cleanUpPng()
{
    delete pngType;
    pngType = nullptr;
}

} // namespace

void velto_png_type_init()
{
    if (pngType || registering)
        return;
    registering = true;
    pngType = velto_new_png_format_type();
    vAddPostRoutine(cleanUpPng);
    registering = false;
}
