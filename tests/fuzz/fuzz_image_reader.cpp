// One image reader (IMAGE_FORMAT, or format detection when it is empty) over arbitrary bytes. A read must
// fail cleanly or give an image whose every line can be walked; nothing may crash, hang or read beyond the
// input.
#include <vbuffer.h>
#include <vbytearray.h>
#include <vimage.h>
#include <vimageio.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    VByteArray bytes;
    bytes.duplicate(reinterpret_cast<const char*>(data), uint(size));
    VBuffer buffer(bytes);
    buffer.open(IoModeRead);
    VImageIO io(&buffer, IMAGE_FORMAT[0] ? IMAGE_FORMAT : nullptr);
    if (io.read()) {
        const VImage& image = io.image();
        unsigned sum = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int i = 0; i < image.bytesPerLine(); ++i)
                sum += image.scanLine(y)[i];
        for (int i = 0; i < image.colorCount(); ++i)
            sum += image.color(i);
        (void)sum;
    }
    return 0;
}
