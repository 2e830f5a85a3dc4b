// Incremental decoding over arbitrary bytes, fed in portions whose size the first byte gives, by a decoder
// told the size of its stream as a reader of a whole file tells it. Every call must end, consume no more
// than it was given, and leave an image whose every line and colour can be walked.
#include <vimage.h>
#include <vimagedecoder.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "image/vimagedecoder_p.h"
#include "image/vpng_p.h"
#include "walkimage.h"

namespace {

struct Consumer : VImageConsumer {
    void end() override {}
    void changed(const VRect&) override {}
    void frameDone(const VPoint&, const VRect&) override {}
    void frameDone() override {}
    void setLooping(int) override {}
    void setFramePeriod(int) override {}
    void setSize(int, int) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // GIF is known from the start; PNG joins as the application would add it.
    static VImageFormatType* const png = velto_new_png_format_type();
    (void)png;
    if (size < 1)
        return 0;
    const int portion = 1 + data[0] % 64;
    Consumer consumer;
    VImageDecoder decoder(&consumer);
    velto_image_decoder_set_stream_size(decoder, VInt64(size - 1));
    std::size_t at = 1;
    while (at < size) {
        const int n = int(size - at < std::size_t(portion) ? size - at : std::size_t(portion));
        const int r = decoder.decode(data + at, n);
        if (r <= 0)
            break;
        if (r > n)
            std::abort();
        at += std::size_t(r);
    }
    walkImage(decoder.image());
    return 0;
}
