#include <vimage.h>
#include <vimagedecoder.h>
#include <vimageio.h>
#include <viodevice.h>

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <algorithm>
#include <vector>

#include "vimagedecoder_p.h"
#include "vimageformats_p.h"
#include "vpng_p.h"

// PNG through libpng: the whole-file reader and writer of the image registry and the incremental decoder.
//
// libpng reports errors by jumping back to the recovery point that png_jmpbuf marks. Every function that
// sets one, and every callback libpng calls below it, keeps only plain values in its frame, so that the jump
// skips no destructor: what must be freed lives with the caller.

namespace {

bool littleEndian() { return VImage::machineByteOrder() == VImage::LittleEndian; }

void noFlush(png_structp) {}

// Errors end at the recovery point of the call that met them; neither they nor warnings are printed.
void jumpOnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void ignoreWarning(png_structp, png_const_charp) {}

// Whether a picture of this header could come out of \a bytesLeft bytes of data at deflate's greatest
// expansion; any picture could when they are not known (-1).
bool fitsData(png_structp png, png_infop info, VInt64 bytesLeft)
{
    if (bytesLeft < 0)
        return true;
    const VInt64 rowBits =
        VInt64(png_get_image_width(png, info)) * png_get_channels(png, info) * png_get_bit_depth(png, info);
    const VInt64 rowBytes = (rowBits + 7) / 8;
    const VInt64 most = bytesLeft * DeflateMaxRatio;
    return rowBytes > 0 && VInt64(png_get_image_height(png, info)) <= most / rowBytes;
}

// Both readers: the transforms that give the picture in the image's layout, then the image itself. False
// when the picture is more than \a bytesLeft bytes could hold (-1: not known), when the image cannot be
// made, or when the rows would not fit its lines.
bool setUpImage(png_structp png, png_infop info, VImage& image, VInt64 bytesLeft)
{
    if (!fitsData(png, info, bytesLeft))
        return false;
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    double fileGamma = 0;
    if (png_get_gAMA(png, info, &fileGamma))
        png_set_gamma(png, 2.2, fileGamma);
    const bool tRNS = png_get_valid(png, info, PNG_INFO_tRNS);
    png_colorp palette = nullptr;
    int paletteSize = 0;
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_get_PLTE(png, info, &palette, &paletteSize);
    if (littleEndian())
        png_set_bgr(png);

    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth == 1) {
        png_set_invert_mono(png);
        png_read_update_info(png, info);
        if (!image.create(int(width), int(height), 1, 2, VImage::BigEndian))
            return false;
        image.setColor(0, 0xffffffffu);
        image.setColor(1, 0xff000000u);
    } else if (colorType == PNG_COLOR_TYPE_GRAY) {
        if (bitDepth == 16)
            png_set_strip_16(png);
        else if (bitDepth < 8)
            png_set_packing(png);
        const int count = bitDepth >= 8 ? 256 : 1 << bitDepth;
        png_read_update_info(png, info);
        if (!image.create(int(width), int(height), 8, count))
            return false;
        for (int i = 0; i < count; ++i) {
            const uint g = uint(i * 255 / (count - 1));
            image.setColor(i, 0xff000000u | g << 16 | g << 8 | g);
        }
        png_bytep alphas = nullptr;
        int transCount = 0;
        png_color_16p transColor = nullptr;
        if (tRNS && png_get_tRNS(png, info, &alphas, &transCount, &transColor) && transColor) {
            const int g = bitDepth > 8 ? transColor->gray >> 8 : transColor->gray;
            image.setAlpha(true);
            if (g < count)
                image.setColor(g, image.color(g) & 0x00ffffffu);
        }
    } else if (colorType == PNG_COLOR_TYPE_PALETTE && palette && paletteSize <= 256) {
        if (bitDepth != 1)
            png_set_packing(png);
        png_read_update_info(png, info);
        const int depth = bitDepth == 1 ? 1 : 8;
        if (!image.create(int(width), int(height), depth, paletteSize, VImage::BigEndian))
            return false;
        png_bytep alphas = nullptr;
        int transCount = 0;
        if (!tRNS || !png_get_tRNS(png, info, &alphas, &transCount, nullptr))
            transCount = 0;
        image.setAlpha(transCount > 0);
        for (int i = 0; i < paletteSize; ++i) {
            const uint a = i < transCount ? alphas[i] : 255;
            image.setColor(i,
                           VRgb(a) << 24 | VRgb(palette[i].red) << 16 | VRgb(palette[i].green) << 8 | palette[i].blue);
        }
    } else {
        if (bitDepth == 16)
            png_set_strip_16(png);
        png_set_expand(png);
        if (colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb(png);
        const bool alpha = (colorType & PNG_COLOR_MASK_ALPHA) || tRNS;
        if (!alpha)
            png_set_filler(png, 0xff, littleEndian() ? PNG_FILLER_AFTER : PNG_FILLER_BEFORE);
        if (!littleEndian())
            png_set_swap_alpha(png);
        png_read_update_info(png, info);
        if (!image.create(int(width), int(height), 32))
            return false;
        image.setAlpha(alpha);
    }
    return png_get_rowbytes(png, info) <= size_t(image.bytesPerLine());
}

// ---- Whole files ----

void readFromDevice(png_structp png, png_bytep data, png_size_t length)
{
    auto* device = static_cast<VIODevice*>(png_get_io_ptr(png));
    const png_bytep start = data;
    const png_size_t wanted = length;
    while (length > 0) {
        const int chunk = length > 0x10000000 ? 0x10000000 : int(length);
        const int n = device->readBlock(reinterpret_cast<char*>(data), uint(chunk));
        if (n < 1)
            png_error(png, "Read Error");
        data += n;
        length -= png_size_t(n);
    }
    // libpng takes a chunk's data as long as its header says, and for an ancillary chunk allocates that much
    // before reading it, even where it only warns that the chunk is too large: the data must be in the file.
    constexpr png_uint_32 ChunkHeader = PNG_IO_READING | PNG_IO_CHUNK_HDR;
    if (wanted == 8 && png_get_io_state(png) == ChunkHeader) {
        const VInt64 left = velto_image_bytes_left(device);
        if (left >= 0 && VInt64(png_get_uint_32(start)) > left)
            png_error(png, "Chunk longer than the file");
    }
}

// The limits the data left on the device sets: no picture wider or taller, and no text or profile larger,
// than those bytes could inflate to.
void limitToData(png_structp png, VInt64 bytesLeft)
{
    if (bytesLeft < 0)
        return;
    const VInt64 most = std::min<VInt64>(std::max<VInt64>(bytesLeft, 1) * DeflateMaxRatio, PNG_UINT_31_MAX);
    // Each row starts with a filter byte; a pixel takes at least one bit.
    png_set_user_limits(png, png_uint_32(std::min<VInt64>(most * 8, PNG_UINT_31_MAX)), png_uint_32(most));
    png_set_chunk_malloc_max(png, png_alloc_size_t(most));
}

void writeToDevice(png_structp png, png_bytep data, png_size_t length)
{
    auto* device = static_cast<VIODevice*>(png_get_io_ptr(png));
    if (length > 0x7fffffff || device->writeBlock(reinterpret_cast<const char*>(data), uint(length)) != int(length))
        png_error(png, "Write Error");
}

// Status 0, or -4 when libpng reports an error or the picture does not fit an image or the data.
int readImage(png_structp png, png_infop info, png_infop endInfo, VImage& image, VInt64 bytesLeft)
{
    if (setjmp(png_jmpbuf(png)))
        return -4;
    png_read_info(png, info);
    png_set_interlace_handling(png);
    if (!setUpImage(png, info, image, bytesLeft))
        return -4;
    png_read_image(png, image.lineTable());
    png_read_end(png, endInfo);
    return 0;
}

} // namespace

void velto_read_png(VImageIO* io)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, jumpOnError, ignoreWarning);
    if (!png) {
        io->setStatus(-1);
        return;
    }
    png_infop info = png_create_info_struct(png);
    png_infop endInfo = info ? png_create_info_struct(png) : nullptr;
    if (!info || !endInfo) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        io->setStatus(info ? -3 : -2);
        return;
    }
    png_set_read_fn(png, io->ioDevice(), readFromDevice);
    const VInt64 bytesLeft = velto_image_bytes_left(io->ioDevice());
    limitToData(png, bytesLeft);
    VImage image;
    const int status = readImage(png, info, endInfo, image, bytesLeft);
    png_destroy_read_struct(&png, &info, &endInfo);
    if (status == 0)
        io->setImage(image);
    io->setStatus(status);
}

// ---- Writing ----

VPNGWriter::VPNGWriter(VIODevice* device) : m_device(device) {}

namespace {

// What the writer hands libpng, kept outside the recovery point's frame.
struct WriteJob {
    const VImage* image;
    int offsetX;
    int offsetY;
    bool firstFrame;
    int looping;
    int disposal;
    int delay;
    png_color* palette;
    int paletteSize;
    png_byte* alphas;
    int alphaCount;
    png_text* earlyTexts;
    int earlyCount;
    png_text* lateTexts;
    int lateCount;
};

bool writeImage(png_structp png, png_infop info, const WriteJob& job)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    const VImage& image = *job.image;
    const int depth = image.depth();
    const int colorType =
        depth == 32 ? (image.hasAlpha() ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB) : PNG_COLOR_TYPE_PALETTE;
    png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), depth == 1 ? 1 : 8, colorType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (job.paletteSize > 0)
        png_set_PLTE(png, info, job.palette, job.paletteSize);
    if (job.alphaCount > 0)
        png_set_tRNS(png, info, job.alphas, job.alphaCount, nullptr);
    if (littleEndian())
        png_set_bgr(png);
    if (job.offsetX || job.offsetY)
        png_set_oFFs(png, info, job.offsetX, job.offsetY, PNG_OFFSET_PIXEL);
    if (!job.firstFrame)
        png_set_sig_bytes(png, 8);
    if (image.resolutionX() > 0 || image.resolutionY() > 0)
        png_set_pHYs(png, info, png_uint_32(image.resolutionX()), png_uint_32(image.resolutionY()),
                     PNG_RESOLUTION_METER);
    if (job.earlyCount)
        png_set_text(png, info, job.earlyTexts, job.earlyCount);
    png_write_info(png, info);
    if (depth != 1)
        png_set_packing(png);
    if (depth == 32 && !image.hasAlpha())
        png_set_filler(png, 0, littleEndian() ? PNG_FILLER_AFTER : PNG_FILLER_BEFORE);
    if (job.looping >= 0 && job.firstFrame) {
        png_byte loop[13];
        std::memcpy(loop, "NETSCAPE2.0", 11);
        loop[11] = png_byte(job.looping & 0xff);
        loop[12] = png_byte((job.looping >> 8) & 0xff);
        png_write_chunk(png, reinterpret_cast<png_const_bytep>("gIFx"), loop, sizeof loop);
    }
    if (job.delay >= 0 || job.disposal != 0) {
        const int centiseconds = job.delay >= 0 ? job.delay / 10 : 0;
        png_byte control[4] = {png_byte(job.disposal), 0, png_byte((centiseconds >> 8) & 0xff),
                               png_byte(centiseconds & 0xff)};
        png_write_chunk(png, reinterpret_cast<png_const_bytep>("gIFg"), control, sizeof control);
    }
    png_write_image(png, image.lineTable());
    if (job.lateCount)
        png_set_text(png, info, job.lateTexts, job.lateCount);
    png_write_end(png, info);
    return true;
}

} // namespace

bool VPNGWriter::write(const VImage& source, int offsetX, int offsetY)
{
    if (source.isNull())
        return false;
    // PNG keeps the leftmost pixel in the most significant bit.
    const VImage image = source.depth() == 1 && source.bitOrder() == VImage::LittleEndian
                             ? source.toBitOrder(VImage::BigEndian)
                             : source;
    WriteJob job = {};
    job.image = &image;
    job.offsetX = offsetX + image.offset().x();
    job.offsetY = offsetY + image.offset().y();
    job.firstFrame = m_frames == 0;
    job.looping = m_looping;
    job.disposal = m_disposal;
    job.delay = m_frameDelay;

    std::vector<png_color> palette;
    std::vector<png_byte> alphas;
    if (image.depth() != 32) {
        // libpng refuses pixels beyond the palette: it reaches the highest index used, black past the colours.
        int entries = 2;
        if (image.depth() == 8) {
            int highest = 0;
            for (int y = 0; y < image.height(); ++y) {
                const uchar* line = image.scanLine(y);
                highest = std::max(highest, int(*std::max_element(line, line + image.width())));
            }
            entries = std::max(highest + 1, std::min(256, image.colorCount()));
        }
        palette.resize(size_t(entries));
        for (int i = 0; i < entries && i < image.colorCount(); ++i) {
            const VRgb c = image.color(i);
            palette[size_t(i)] = png_color{png_byte(vRed(c)), png_byte(vGreen(c)), png_byte(vBlue(c))};
        }
        if (image.hasAlpha()) {
            int last = -1;
            for (int i = 0; i < image.colorCount() && i < entries; ++i)
                if (vAlpha(image.color(i)) < 255)
                    last = i;
            for (int i = 0; i <= last; ++i)
                alphas.push_back(png_byte(vAlpha(image.color(i))));
        }
        job.palette = palette.data();
        job.paletteSize = int(palette.size());
        job.alphas = alphas.data();
        job.alphaCount = int(alphas.size());
    }

    // Short texts go before the pixels, long ones after them; short ones are not worth compressing.
    std::vector<VCString> strings;
    std::vector<png_text> early, late;
    const VValueList<VImageTextKey> keys = image.textKeys();
    strings.reserve(size_t(keys.count()) * 2);
    for (auto it = keys.begin(); it != keys.end(); ++it) {
        const VString text = image.text(*it);
        strings.push_back((*it).key);
        strings.push_back(VCString(text.toLatin1()));
        png_text entry = {};
        entry.compression = text.length() < 40 ? PNG_TEXT_COMPRESSION_NONE : PNG_TEXT_COMPRESSION_zTXt;
        entry.key = strings[strings.size() - 2].data();
        entry.text = strings.back().data();
        entry.text_length = std::strlen(entry.text);
        (text.length() <= 200 ? early : late).push_back(entry);
    }
    job.earlyTexts = early.data();
    job.earlyCount = int(early.size());
    job.lateTexts = late.data();
    job.lateCount = int(late.size());

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, jumpOnError, ignoreWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    png_set_write_fn(png, m_device, writeToDevice, noFlush);
    const bool ok = writeImage(png, info, job);
    png_destroy_write_struct(&png, &info);
    if (ok)
        ++m_frames;
    return ok;
}

void velto_write_png(VImageIO* io)
{
    VPNGWriter writer(io->ioDevice());
    io->setStatus(writer.write(io->image(), 0, 0) ? 0 : -1);
}

// ---- Incremental decoding ----

namespace {

void storeTexts(png_structp png, png_infop info, VImage& image)
{
    png_textp texts = nullptr;
    const int n = png_get_text(png, info, &texts, nullptr);
    for (int i = 0; i < n; ++i) {
        const png_text& t = texts[i];
        if (!t.key || !t.text)
            continue;
        // International texts are UTF-8 and may name a language; the others are Latin-1.
        if (t.compression >= PNG_ITXT_COMPRESSION_NONE)
            image.setText(t.key, t.lang && *t.lang ? t.lang : nullptr, VString::fromUtf8(t.text, int(t.itxt_length)));
        else
            image.setText(t.key, nullptr, VString::fromLatin1(t.text, int(t.text_length)));
    }
}

class VPNGFormat : public VImageFormat {
public:
    ~VPNGFormat() override { destroy(); }
    int decode(VImage& image, VImageConsumer* consumer, const uchar* buffer, int length) override;

private:
    enum State { NotStarted, FrameEnded, InStream, Failed };
    static void infoCallback(png_structp png, png_infop info);
    static void rowCallback(png_structp png, png_bytep row, png_uint_32 rowNumber, int pass);
    static void endCallback(png_structp png, png_infop info);
    bool start(const uchar* buffer);
    bool process(const uchar* buffer, int length);
    void destroy()
    {
        if (m_png)
            png_destroy_read_struct(&m_png, m_info ? &m_info : nullptr, nullptr);
        m_png = nullptr;
        m_info = nullptr;
    }

    State m_state = NotStarted;
    bool m_firstFrame = true;
    int m_baseX = 0;
    int m_baseY = 0;
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
    VImageConsumer* m_consumer = nullptr;
    VImage* m_image = nullptr;
    int m_leftover = 0;
};

bool VPNGFormat::start(const uchar* buffer)
{
    m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, jumpOnError, ignoreWarning);
    if (!m_png)
        return false;
    m_info = png_create_info_struct(m_png);
    if (!m_info)
        return false;
    if (setjmp(png_jmpbuf(m_png)))
        return false;
    png_set_progressive_read_fn(m_png, this, infoCallback, rowCallback, endCallback);
    const bool continuing = m_state == FrameEnded;
    m_state = InStream;
    // A later frame may follow the previous one without a signature of its own: the reader is given one.
    if (continuing && buffer[0] != 0x89) {
        static const png_byte signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        png_process_data(m_png, m_info, const_cast<png_bytep>(signature), sizeof signature);
    }
    return true;
}

bool VPNGFormat::process(const uchar* buffer, int length)
{
    if (setjmp(png_jmpbuf(m_png)))
        return false;
    png_process_data(m_png, m_info, const_cast<png_bytep>(buffer), png_size_t(length));
    return true;
}

int VPNGFormat::decode(VImage& image, VImageConsumer* consumer, const uchar* buffer, int length)
{
    // After a failure libpng's structures are gone: nothing more is decoded.
    if (m_state == Failed || length <= 0)
        return 0;
    m_consumer = consumer;
    m_image = &image;
    if (m_state != InStream && !start(buffer)) {
        destroy();
        m_state = Failed;
        return 0;
    }
    m_leftover = 0;
    if (!process(buffer, length)) {
        destroy();
        m_state = Failed;
        return 0;
    }
    if (m_state != InStream)
        destroy();
    return length - m_leftover;
}

void VPNGFormat::infoCallback(png_structp png, png_infop info)
{
    auto* self = static_cast<VPNGFormat*>(png_get_progressive_ptr(png));
    png_set_interlace_handling(png);
    // What the stream still holds from the start of this portion, when its size is known.
    if (!setUpImage(png, info, *self->m_image, velto_image_stream_left(*self)))
        png_error(png, "Image too large");
    if (self->m_consumer)
        self->m_consumer->setSize(self->m_image->width(), self->m_image->height());
}

void VPNGFormat::rowCallback(png_structp png, png_bytep row, png_uint_32 rowNumber, int)
{
    auto* self = static_cast<VPNGFormat*>(png_get_progressive_ptr(png));
    if (row && int(rowNumber) < self->m_image->height())
        png_progressive_combine_row(png, self->m_image->scanLine(int(rowNumber)), row);
}

void VPNGFormat::endCallback(png_structp png, png_infop info)
{
    auto* self = static_cast<VPNGFormat*>(png_get_progressive_ptr(png));
    VImage& image = *self->m_image;
    const int ox = png_get_x_offset_pixels(png, info) - self->m_baseX;
    const int oy = png_get_y_offset_pixels(png, info) - self->m_baseY;
    if (self->m_firstFrame) {
        self->m_baseX = ox;
        self->m_baseY = oy;
        self->m_firstFrame = false;
    }
    image.setOffset(VPoint(ox, oy));
    image.setResolutionX(int(png_get_x_pixels_per_meter(png, info)));
    image.setResolutionY(int(png_get_y_pixels_per_meter(png, info)));
    storeTexts(png, info, image);
    if (self->m_consumer)
        self->m_consumer->frameDone(VPoint(ox, oy), VRect(0, 0, image.width(), image.height()));
    self->m_state = FrameEnded;
    self->m_leftover = int(png_process_data_pause(png, 0));
}

class VPNGFormatType : public VImageFormatType {
public:
    VImageFormat* decoderFor(const uchar* buffer, int length) override
    {
        if (length < 8 || png_sig_cmp(buffer, 0, 8) != 0)
            return nullptr;
        auto* format = new VPNGFormat;
        V_CHECK_PTR(format);
        return format;
    }
    const char* formatName() const override { return "PNG"; }
};

} // namespace

VImageFormatType* velto_new_png_format_type()
{
    auto* type = new VPNGFormatType;
    V_CHECK_PTR(type);
    return type;
}
