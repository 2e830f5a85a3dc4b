#include <vpostroutine.h>
#include <viodevice.h>
#include <vimagedecoder.h>
#include <vimageio.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "vimagedecoder_p.h"
#include "vimageformats_p.h"

// Incremental decoding: the registry of format types, the decoder that picks one by the first bytes, and
// the image registry's reader for formats that have no reader of their own.

namespace {

// The most recently registered type comes first.
std::vector<VImageFormatType*>* formatTypes = nullptr;
VGIFFormatType* gifType = nullptr;

void cleanUpFormatTypes()
{
    delete gifType;
    gifType = nullptr;
    delete formatTypes;
    formatTypes = nullptr;
}

std::vector<VImageFormatType*>& ensureFormatTypes()
{
    if (!formatTypes) {
        formatTypes = new std::vector<VImageFormatType*>;
        V_CHECK_PTR(formatTypes);
        vAddPostRoutine(cleanUpFormatTypes);
        // Registers itself in the list just made.
        gifType = new VGIFFormatType;
        V_CHECK_PTR(gifType);
        // PNG goes in front of GIF, as it does when the image registry is set up first.
        velto_png_type_init();
    }
    return *formatTypes;
}

} // namespace

VImageFormatType::VImageFormatType() { VImageDecoder::registerFormatType(this); }

VImageFormatType::~VImageFormatType() { VImageDecoder::unregisterFormatType(this); }

void VImageDecoder::registerFormatType(VImageFormatType* type)
{
    std::vector<VImageFormatType*>& types = ensureFormatTypes();
    types.insert(types.begin(), type);
}

void VImageDecoder::unregisterFormatType(VImageFormatType* type)
{
    // Types outliving the list (deleted by later clean-up) have nothing to leave.
    if (!formatTypes)
        return;
    formatTypes->erase(std::remove(formatTypes->begin(), formatTypes->end(), type), formatTypes->end());
}

const char* VImageDecoder::formatName(const uchar* buffer, int length)
{
    for (VImageFormatType* type : ensureFormatTypes()) {
        if (VImageFormat* format = type->decoderFor(buffer, length)) {
            delete format;
            return type->formatName();
        }
    }
    return nullptr;
}

VStrList VImageDecoder::inputFormats()
{
    VStrList list(true);
    list.setAutoDelete(true);
    for (VImageFormatType* type : ensureFormatTypes()) {
        const char* name = type->formatName();
        uint i = 0;
        bool present = false;
        for (char* s = list.first(); s; s = list.next(), ++i) {
            const int c = std::strcmp(s, name);
            present = c == 0;
            if (c >= 0)
                break;
        }
        if (!present)
            list.insertAt(i, name);
    }
    return list;
}

VImageDecoder::VImageDecoder(VImageConsumer* consumer) : m_consumer(consumer) {}

VImageDecoder::~VImageDecoder() { delete m_format; }

void velto_image_decoder_set_stream_size(VImageDecoder& decoder, VInt64 size) { decoder.m_streamSize = size; }

VInt64 velto_image_stream_left(const VImageFormat& format) { return format.m_streamLeft; }

// The format is told how much of the stream lies from \a position on, when the stream's size is known.
void VImageDecoder::tellStreamLeft(VInt64 position)
{
    m_format->m_streamLeft = m_streamSize < 0 ? -1 : std::max<VInt64>(m_streamSize - position, 0);
}

int VImageDecoder::decode(const uchar* buffer, int length)
{
    if (m_format) {
        tellStreamLeft(m_used);
        const int r = m_format->decode(m_image, m_consumer, buffer, length);
        m_used += std::max(r, 0);
        return r;
    }
    const int n = std::max(0, std::min(length, HeaderSize - m_headerFill));
    if (n > 0)
        std::memcpy(m_header + m_headerFill, buffer, size_t(n));
    m_headerFill += n;
    for (VImageFormatType* type : ensureFormatTypes()) {
        m_format = type->decoderFor(m_header, m_headerFill);
        if (m_format)
            break;
    }
    if (!m_format) {
        m_used += n;
        return n;
    }
    // The buffered bytes, the stream's first, go first; the caller gives the rest of its portion on its
    // next call.
    int done = 0;
    while (done < m_headerFill) {
        tellStreamLeft(done);
        const int r = m_format->decode(m_image, m_consumer, m_header + done, m_headerFill - done);
        if (r < 1) {
            delete m_format;
            m_format = nullptr;
            return r;
        }
        done += r;
    }
    m_used += n;
    return n;
}

namespace {

// Counts the frames completed and ignores the rest.
class FrameCounter : public VImageConsumer {
public:
    int frames = 0;
    void end() override {}
    void changed(const VRect&) override {}
    void frameDone(const VPoint&, const VRect&) override { ++frames; }
    void frameDone() override { ++frames; }
    void setLooping(int) override {}
    void setFramePeriod(int) override {}
    void setSize(int, int) override {}
};

} // namespace

void velto_image_read_incremental(VImageIO* io)
{
    VIODevice* device = io->ioDevice();
    FrameCounter counter;
    VImageDecoder decoder(&counter);
    velto_image_decoder_set_stream_size(decoder, velto_image_bytes_left(device));
    const int start = device->at();
    int consumed = 0;
    int result = 0;
    constexpr int Portion = 2048;
    uchar buffer[Portion];
    while (counter.frames == 0) {
        const int length = device->readBlock(reinterpret_cast<char*>(buffer), Portion);
        result = length;
        if (length <= 0)
            break;
        const uchar* p = buffer;
        int left = length;
        while (left > 0 && counter.frames == 0) {
            result = decoder.decode(p, left);
            if (result <= 0)
                break;
            p += result;
            left -= result;
            consumed += result;
        }
        if (result <= 0)
            break;
    }
    if (counter.frames > 0) {
        if (device->isDirectAccess())
            device->at(start + consumed);
        io->setImage(decoder.image());
        io->setStatus(0);
        return;
    }
    // Data that ended, or that no format took, before a frame was complete read nothing.
    io->setStatus(result < 0 ? result : 1);
}
