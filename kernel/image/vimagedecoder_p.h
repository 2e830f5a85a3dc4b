#ifndef VIMAGEDECODER_P_H
#define VIMAGEDECODER_P_H

// The format types of incremental decoding that the image layer defines.

#include <vimagedecoder.h>

/// GIF87a and GIF89a streams, one frame after another in one 8-bit image.
class VGIFFormatType : public VImageFormatType {
public:
    VImageFormat* decoderFor(const uchar* buffer, int length) override;
    const char* formatName() const override { return "GIF"; }
};

#endif
