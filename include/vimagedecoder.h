#ifndef VIMAGEDECODER_H
#define VIMAGEDECODER_H

/// Images decoded from data that arrives in portions. A VImageDecoder buffers the first bytes until a
/// registered VImageFormatType recognises them, then hands every portion to that format's decoder, which
/// reports its progress to a VImageConsumer. GIF and PNG are registered.

#include <vglobal.h>
#include <vimage.h>
#include <vpoint.h>
#include <vrect.h>
#include <vstrlist.h>

/// Told what a decoder has found out; a consumer implements every operation.
class VImageConsumer {
public:
    virtual ~VImageConsumer() = default;
    /// The data stream has ended.
    virtual void end() = 0;
    /// An area of the image changed.
    virtual void changed(const VRect& area) = 0;
    /// A frame is complete, to be shown at \a offset; \a rect is its area in the image.
    virtual void frameDone(const VPoint& offset, const VRect& rect) = 0;
    /// A frame is complete.
    virtual void frameDone() = 0;
    /// The animation's loop count; 0 loops for ever.
    virtual void setLooping(int count) = 0;
    /// Milliseconds until the next frame.
    virtual void setFramePeriod(int milliseconds) = 0;
    /// The image's size became known.
    virtual void setSize(int width, int height) = 0;
};

/// The decoder of one format, fed the data in portions.
class VImageFormat {
public:
    virtual ~VImageFormat() = default;
    /// Decodes up to \a length bytes into \a image; the number of bytes consumed, 0 or less on failure.
    virtual int decode(VImage& image, VImageConsumer* consumer, const uchar* buffer, int length) = 0;

private:
    friend class VImageDecoder;
    friend VInt64 velto_image_stream_left(const VImageFormat& format);
    VInt64 m_streamLeft = -1;
};

/// A format that incremental decoding knows. Constructing one registers it (the most recent is asked
/// first); destroying it takes it out.
class VImageFormatType {
public:
    VImageFormatType();
    virtual ~VImageFormatType();
    VImageFormatType(const VImageFormatType&) = delete;
    VImageFormatType& operator=(const VImageFormatType&) = delete;
    /// A new decoder when the first \a length bytes are this format's, else null. The caller owns it.
    virtual VImageFormat* decoderFor(const uchar* buffer, int length) = 0;
    virtual const char* formatName() const = 0;
};

/// Decodes an image from bytes that arrive in pieces: it finds the format from the first bytes, then feeds
/// them to that format's decoder, which reports progress to the consumer.
class VImageDecoder {
public:
    /// A decoder reporting to \a consumer, which it does not own.
    explicit VImageDecoder(VImageConsumer* consumer);
    ~VImageDecoder();
    VImageDecoder(const VImageDecoder&) = delete;
    VImageDecoder& operator=(const VImageDecoder&) = delete;

    /// Takes the next \a length bytes; the number used. Until the format is known the bytes are kept; when
    /// 32 of them name no format, 0. A failing format decoder is dropped and its result (0 or less) returned.
    int decode(const uchar* buffer, int length);
    /// The image as decoded so far.
    const VImage& image() const { return m_image; }

    /// The format whose header \a buffer starts with, or null.
    static const char* formatName(const uchar* buffer, int length);
    /// The names of the registered formats, sorted.
    static VStrList inputFormats();
    static void registerFormatType(VImageFormatType* type);
    static void unregisterFormatType(VImageFormatType* type);

private:
    friend void velto_image_decoder_set_stream_size(VImageDecoder& decoder, VInt64 size);
    void tellStreamLeft(VInt64 position);

    static constexpr int HeaderSize = 32;
    VImageFormat* m_format = nullptr;
    VImageConsumer* m_consumer;
    VImage m_image;
    uchar m_header[HeaderSize];
    int m_headerFill = 0;
    VInt64 m_streamSize = -1;
    VInt64 m_used = 0;
};

#endif
