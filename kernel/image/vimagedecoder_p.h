#ifndef VIMAGEDECODER_P_H
#define VIMAGEDECODER_P_H

// The format types of incremental decoding that the image layer defines.

#include <vimagedecoder.h>

/// Tells \a decoder how many bytes its whole stream holds, where the reader knows: formats then refuse a
/// picture larger than the bytes still to come could describe.
void velto_image_decoder_set_stream_size(VImageDecoder& decoder, VInt64 size);
/// The bytes of the stream from the start of the buffer that \a format is decoding, or -1 when not known.
VInt64 velto_image_stream_left(const VImageFormat& format);

/// GIF87a and GIF89a streams, one frame after another in one 8-bit image.
class VGIFFormatType : public VImageFormatType {
public:
    VImageFormat* decoderFor(const uchar* buffer, int length) override;
    const char* formatName() const override { return "GIF"; }
};

#endif
