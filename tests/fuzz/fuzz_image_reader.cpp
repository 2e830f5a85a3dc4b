// One image format's reader (IMAGE_READER) over arbitrary bytes. A read must fail cleanly or give an image
// whose every line and colour can be walked; nothing may crash, hang or read beyond the input.
#include <vbuffer.h>
#include <vbytearray.h>
#include <vimage.h>
#include <vimageio.h>

#include <cstddef>
#include <cstdint>

#include "walkimage.h"
#include "image/vimageformats_p.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    VByteArray bytes;
    bytes.duplicate(reinterpret_cast<const char*>(data), uint(size));
    VBuffer buffer(bytes);
    buffer.open(IoModeRead);
    VImageIO io(&buffer, nullptr);
    io.setStatus(1);
    IMAGE_READER(&io);
    if (io.status() == 0)
        walkImage(io.image());
    return 0;
}
