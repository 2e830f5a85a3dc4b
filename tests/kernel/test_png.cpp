/*
 * Sends pictures through two readers, the whole-file one behind VImageIO and the incremental
 * VImageDecoder, and checks that both give the same colours and that damaged input fails in both.
 * Small helpers write to memory, read back by either route and reduce pictures to comparable lists
 * of colours, while chunksOf looks at the raw stream. Other cases use streams built by libpng,
 * bytes damaged on purpose and stored sample files. Child programs run in processes of their own
 * where the order of first use matters or where files are made for outside tools.
 */
#include <doctest.h>
#include <vapplication.h>
#include <vbuffer.h>
#include <vdir.h>
#include <vfile.h>
#include <vimage.h>
#include <vimagedecoder.h>
#include <vimageio.h>
#include <vstringlist.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "image/vpng_p.h"
#include <png.h>
#include "vtest.h"

// PNG files through the image registry, the incremental decoder and the multi-frame writer.

namespace {

// Encodes in memory through the registry. A failed write can still return bytes, so success is
// told by ok and not by the string.
std::string writePng(const VImage& image, bool* ok = nullptr)
{
    VByteArray array;
    VBuffer buffer(array);
    buffer.open(IoModeWrite);
    VImageIO io(&buffer, "PNG");
    io.setImage(image);
    const bool written = io.write();
    if (ok)
        *ok = written;
    buffer.close();
    return std::string(array.data() ? array.data() : "", array.size());
}

// No format name is given, so the registry recognises the data by itself; that is why the same
// helper also reads the GIF files and portable maps further down. A failure gives a null image,
// and status receives the code in either case.
VImage readPng(const std::string& data, int* status = nullptr)
{
    VByteArray array;
    array.duplicate(data.data(), uint(data.size()));
    VBuffer buffer(array);
    buffer.open(IoModeRead);
    VImageIO io(&buffer, nullptr);
    const bool ok = io.read();
    if (status)
        *status = io.status();
    return ok ? io.image() : VImage();
}

// Keeps just the offset reported with each finished frame, so the number of offsets is also the
// number of frames.
struct Frames : VImageConsumer {
    std::vector<VPoint> offsets;
    void end() override {}
    void changed(const VRect&) override {}
    void frameDone(const VPoint& offset, const VRect&) override { offsets.push_back(offset); }
    void frameDone() override {}
    void setLooping(int) override {}
    void setFramePeriod(int) override {}
    void setSize(int, int) override {}
};

// The image the incremental decoder gives for \a data fed in portions of \a portion bytes; null on failure.
VImage decodePng(const std::string& data, size_t portion, Frames* frames = nullptr)
{
    vtest::application();
    Frames own;
    VImageDecoder decoder(frames ? frames : &own);
    size_t at = 0;
    while (at < data.size()) {
        const size_t n = std::min(portion, data.size() - at);
        // The decoder may take fewer bytes than it is offered; the position moves on by what it
        // took and the rest is offered again.
        const int r = decoder.decode(reinterpret_cast<const uchar*>(data.data() + at), int(n));
        // Zero counts as failure too: bytes are still left, and going on would loop forever.
        if (r <= 0)
            return VImage();
        at += size_t(r);
    }
    return decoder.image();
}

// The raw bytes of each row without the padding at its end: a row of 10 pixels at 1 bit gives (10
// + 7) / 8 = 2 bytes. Pictures compare equal here only if depth, bit order and indices agree as
// well.
std::string pixelsOf(const VImage& image)
{
    std::string s;
    for (int y = 0; y < image.height(); ++y)
        s.append(reinterpret_cast<const char*>(image.scanLine(y)), size_t((image.width() * image.depth() + 7) / 8));
    return s;
}

// Looks each pixel up in the colour table, so that pictures of different depth or bit order can be
// compared by what they show.
std::vector<VRgb> colorsOf(const VImage& image)
{
    std::vector<VRgb> colors;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (image.depth() == 32) {
                colors.push_back(reinterpret_cast<const VRgb*>(image.scanLine(y))[x]);
            } else if (image.depth() == 8) {
                colors.push_back(image.color(image.scanLine(y)[x]));
            } else {
                // Pixel 9 is in byte 1; its bit is shifted down by 1 when the least significant
                // bit comes first, and by 7 - 1 = 6 otherwise.
                const int bit =
                    (image.scanLine(y)[x >> 3] >> (image.bitOrder() == VImage::LittleEndian ? x & 7 : 7 - (x & 7))) & 1;
                colors.push_back(image.color(bit));
            }
        }
    return colors;
}

// The chunk names of a PNG stream in order, with the length of each.
std::vector<std::pair<std::string, uint>> chunksOf(const std::string& png)
{
    std::vector<std::pair<std::string, uint>> chunks;
    // The chunks start after the 8 bytes of the signature.
    size_t at = 8;
    while (at + 8 <= png.size()) {
        const auto* p = reinterpret_cast<const uchar*>(png.data() + at);
        const uint length = uint(p[0]) << 24 | uint(p[1]) << 16 | uint(p[2]) << 8 | p[3];
        chunks.emplace_back(png.substr(at + 4, 4), length);
        // A chunk is a length of 4 bytes, a name of 4, the data and a checksum of 4, so an empty
        // one takes 12 bytes. The length counts the data alone.
        at += 12 + length;
    }
    return chunks;
}

// The colour depends on the position, so that moved pixels or swapped channels show. Pixel (2, 1)
// with alpha is vRgba(80, 50, 180, 90); without alpha the last value is 255.
VImage pattern32(int w, int h, bool alpha)
{
    VImage image(w, h, 32);
    image.setAlpha(alpha);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            reinterpret_cast<VRgb*>(image.scanLine(y))[x] =
                vRgba(x * 40, y * 50, 200 - x * 10, alpha ? (x + y) * 30 % 256 : 255);
    return image;
}

} // namespace

TEST_CASE("PNG images read back as they were written, whole and incrementally")
{
    VImage palette(5, 3, 8, 5);
    // Entry 3 is the one transparent colour, which fixes the length of the transparency table
    // checked at the end of this test.
    for (int i = 0; i < 5; ++i)
        palette.setColor(i, vRgba(i * 50, 255 - i * 50, 7, i == 3 ? 0 : 255));
    palette.setAlpha(true);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            palette.scanLine(y)[x] = uchar((x + y) % 5);
    VImage mono(10, 2, 1, 2, VImage::LittleEndian);
    mono.setColor(0, 0xffffffffu);
    mono.setColor(1, 0xff000000u);
    mono.scanLine(0)[0] = 0x01; // the leftmost pixel
    mono.scanLine(1)[1] = 0x02; // pixel 9
    struct Case {
        const char* what;
        VImage image;
        // The colour type of the PNG header: 2 is true colour, 3 a palette, 6 true colour with
        // alpha.
        int colorType;
    };
    const Case cases[] = {
        {"32 bits with alpha", pattern32(6, 4, true), 6},
        {"32 bits opaque", pattern32(7, 3, false), 2},
        {"palette", palette, 3},
        {"1 bit, least significant bit first", mono, 3},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        bool ok = false;
        const std::string png = writePng(c.image, &ok);
        REQUIRE(ok);
        // The colour type is at byte 25: 8 of signature, 8 of length and name, 4 of width, 4 of
        // height and 1 of bit depth come before it.
        CHECK(uchar(png[25]) == c.colorType);
        const VImage whole = readPng(png);
        REQUIRE(!whole.isNull());
        CHECK(whole.size() == c.image.size());
        CHECK(whole.hasAlpha() == c.image.hasAlpha());
        // Colours are compared here and not bytes, since the bit order of the picture read back
        // need not be that of the one written.
        CHECK(colorsOf(whole) == colorsOf(c.image));
        // Portions of one byte put a break at every place in the stream where input can stop.
        const VImage bytewise = decodePng(png, 1);
        CHECK(colorsOf(bytewise) == colorsOf(whole));
        CHECK(pixelsOf(bytewise) == pixelsOf(whole));
    }
    // Pixels beyond the colour table are written as black.
    VImage short8(3, 1, 8, 2);
    short8.setColor(0, 0xff102030u);
    short8.setColor(1, 0xff405060u);
    // Index 7 lies beyond the two colours, so the table in the file must grow to 8 entries for the
    // index to stay valid.
    short8.scanLine(0)[2] = 7;
    bool written = false;
    const VImage widened = readPng(writePng(short8, &written));
    CHECK(written);
    REQUIRE(widened.colorCount() == 8);
    CHECK(widened.color(0) == 0xff102030u);
    CHECK(widened.color(7) == 0xff000000u);
    CHECK(widened.scanLine(0)[2] == 7);

    // Only the entries up to the last transparent one are in the transparency table.
    bool tableSeen = false;
    // The palette has 5 colours and the last transparent one is entry 3, so the table covers
    // entries 0 to 3 in 4 bytes.
    for (const auto& [name, length] : chunksOf(writePng(palette)))
        if (name == "tRNS")
            tableSeen = length == 4;
    CHECK(tableSeen);
}

TEST_CASE("PNG texts go before or after the pixels by length, compressed when long, and read back")
{
    VImage image = pattern32(2, 2, false);
    // The lengths sit on both sides of two limits: 39 characters stay plain and 40 are compressed;
    // 200 still go before the pixels and 201 after them.
    image.setText("Short", nullptr, VString(std::string(39, 's').c_str()));
    image.setText("Packed", nullptr, VString(std::string(40, 'p').c_str()));
    image.setText("Early", nullptr, VString(std::string(200, 'e').c_str()));
    image.setText("Late", nullptr, VString(std::string(201, 'l').c_str()));
    // A character above 127 must survive in a plain text chunk.
    image.setText("Latin", nullptr, VString("caf\xe9"));
    const std::string png = writePng(image);
    std::vector<std::string> order;
    for (const auto& [name, length] : chunksOf(png))
        order.push_back(name);
    // The texts come in the order of their keys: Early, Latin, Packed and Short before the pixels,
    // then Late after them. A change in how the keys are sorted changes this list.
    const std::vector<std::string> expected = {"IHDR", "zTXt", "tEXt", "zTXt", "tEXt", "IDAT", "zTXt", "IEND"};
    CHECK(order == expected);

    // The whole-file reader takes no text; the incremental one takes all of it.
    CHECK(readPng(png).textKeys().isEmpty());
    // With 7 bytes at a time, the 8 bytes of length and name that open a chunk are spread over at
    // least two calls.
    const VImage decoded = decodePng(png, 7);
    CHECK(decoded.textKeys().count() == 5);
    CHECK(decoded.text(VImageTextKey("Late", nullptr)) == VString(std::string(201, 'l').c_str()));
    CHECK(decoded.text(VImageTextKey("Short", nullptr)) == VString(std::string(39, 's').c_str()));
    CHECK(decoded.text(VImageTextKey("Latin", nullptr)) == VString("caf\xe9"));
}

namespace {

// Write callback for libpng; the pointer registered with png_set_write_fn is the string that
// collects the stream.
void appendTo(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}
void noFlush(png_structp) {}

// A 1 x 1 grey PNG with an international text before the pixels and one after them, written by libpng.
std::string pngWithInternationalTexts()
{
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, appendTo, noFlush);
    png_set_IHDR(png, info, 1, 1, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The literal is split before its last letter because e is a hexadecimal digit and would be
    // taken into the escape before it. The arrays are writable because png_text holds plain char
    // pointers.
    char key[] = "Title", lang[] = "de",
         text[] = "Gr\xc3\xbc\xc3\x9f"
                  "e",
         late[] = "Comment", packed[] = "sp\xc3\xa4t";
    png_text before = {};
    before.compression = PNG_ITXT_COMPRESSION_NONE;
    before.key = key;
    before.lang = lang;
    before.text = text;
    png_set_text(png, info, &before, 1);
    // Writes the text set so far, which puts it in front of the pixels.
    png_write_info(png, info);
    png_byte row[1] = {128};
    png_write_row(png, row);
    // Zeroed, so the language stays null and the text is looked up without one later.
    png_text after = {};
    after.compression = PNG_ITXT_COMPRESSION_zTXt;
    after.key = late;
    after.text = packed;
    png_set_text(png, info, &after, 1);
    // A text set after png_write_info goes out here, behind the pixel data.
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace

TEST_CASE("international PNG texts are read as UTF-8 under their language, compressed or not")
{
    const VImage image = decodePng(pngWithInternationalTexts(), 3);
    REQUIRE(!image.isNull());
    CHECK(image.text(VImageTextKey("Title", "de")) == VString::fromUtf8("Gr\xc3\xbc\xc3\x9f"
                                                                        "e"));
    CHECK(image.text(VImageTextKey("Comment", nullptr)) == VString::fromUtf8("sp\xc3\xa4t"));
}

TEST_CASE("PNG frames written into one stream decode one after another at their offsets")
{
    VByteArray array;
    VBuffer buffer(array);
    buffer.open(IoModeWrite);
    VPNGWriter writer(&buffer);
    writer.setLooping(0);
    writer.setFrameDelay(120);
    VImage first = pattern32(3, 2, false);
    // This frame is written at (0, 0) below, so the offset that comes back can only be the image's
    // own.
    first.setOffset(VPoint(5, 6));
    REQUIRE(writer.write(first, 0, 0));
    REQUIRE(writer.write(pattern32(2, 2, true), 2, 1));
    buffer.close();
    const std::string stream(array.data(), array.size());
    int loops = 0, controls = 0, signatures = 0;
    for (const auto& [name, length] : chunksOf(stream)) {
        // Each comparison adds 0 or 1, so a chunk with the right name but another length is not
        // counted.
        loops += name == "gIFx" && length == 13;
        controls += name == "gIFg" && length == 4;
    }
    // The second frame continues the same stream: a repeated signature would mean two files joined
    // together.
    for (size_t at = stream.find("\x89PNG"); at != std::string::npos; at = stream.find("\x89PNG", at + 1))
        ++signatures;
    CHECK(loops == 1);
    CHECK(controls == 2);
    CHECK(signatures == 1);

    // The whole stream at once also tests that the decoder gets past the border between the frames
    // when the bytes of both are at hand.
    for (size_t portion : {size_t(1), stream.size()}) {
        CAPTURE(portion);
        Frames frames;
        const VImage last = decodePng(stream, portion, &frames);
        REQUIRE(frames.offsets.size() == 2);
        CHECK(frames.offsets[0] == VPoint(5, 6));   // the first frame keeps its own offset,
        // The second frame was written at (2, 1): less the first one's (5, 6), that is (-3, -5).
        CHECK(frames.offsets[1] == VPoint(-3, -5)); // later ones are relative to it
        CHECK(last.size() == VSize(2, 2));
        CHECK(last.hasAlpha());
    }
}

TEST_CASE("damaged PNG data and failing devices fail with their status")
{
    const std::string png = writePng(pattern32(16, 16, true));
    int status = 0;
    // The signature and the header chunk take 33 bytes. The cuts fall inside the header chunk,
    // inside the length and name of the next chunk, in the middle, and, as the closing chunk takes
    // 12 bytes, one byte before the end of the last chunk in front of it.
    for (size_t cut : {size_t(12), size_t(40), png.size() / 2, png.size() - 13}) {
        CAPTURE(cut);
        CHECK(readPng(png.substr(0, cut), &status).isNull());
        CHECK(status == -4);
    }
    std::string flipped = png;
    // Byte 40 is the last letter of the second chunk's name: the chunk starts at 33, and its name
    // follows the 4 bytes of length.
    flipped[40] = char(flipped[40] ^ 0x55);
    CHECK(readPng(flipped, &status).isNull());
    CHECK(status == -4);

    // A width beyond what an image can hold: a 40000 x 40000 header.
    std::string huge = png;
    // Bytes 16 to 23 hold width and height. The count of 8 is needed because the literal contains
    // zero bytes.
    huge.replace(16, 8, std::string("\0\0\x9c\x40\0\0\x9c\x40", 8));
    CHECK(readPng(huge, &status).isNull());
    CHECK(status != 0);

    // After a failure the incremental decoder takes nothing more.
    VImageDecoder decoder(nullptr);
    const auto* bytes = reinterpret_cast<const uchar*>(flipped.data());
    int used = 0, r = 0;
    // The loop ends when all bytes are taken or at the first result that is not positive; the
    // checks after it require the second, with a result of exactly 0.
    while (used < int(flipped.size()) && (r = decoder.decode(bytes + used, 1)) > 0)
        used += r;
    CHECK(r == 0);
    CHECK(used < int(flipped.size()));

    // A device that takes nothing fails the write, and the file is never made for a null image.
    VByteArray array;
    VBuffer readOnly(array);
    // Opened for reading only, so the buffer refuses what the writer sends.
    readOnly.open(IoModeRead);
    VImageIO io(&readOnly, "PNG");
    io.setImage(pattern32(2, 2, false));
    const vtest::ExpectWarning refused("Write operation not permitted", vtest::ExpectMessage::AnyNumber);
    CHECK_FALSE(io.write());
    // A failing device gives -1, where damaged data gave -4 above.
    CHECK(io.status() == -1);
}

namespace {

// A buffer that remembers the largest block a reader asked it for.
class AskedBuffer : public VBuffer {
public:
    explicit AskedBuffer(const VByteArray& array) : VBuffer(array) {}
    uint largest = 0;
    int readBlock(char* data, uint length) override
    {
        // Recorded before the base class answers, so a request for more than the buffer holds
        // counts in full.
        largest = std::max(largest, length);
        return VBuffer::readBlock(data, length);
    }
};

} // namespace

TEST_CASE("a PNG chunk longer than the rest of its file fails before its data is asked for")
{
    // libpng allocates and clears a text chunk's length before reading it, so the largest block asked of
    // the device is what the chunk cost.
    const std::string png = writePng(pattern32(4, 4, false));
    // The closing chunk is 12 bytes long; the extra chunk goes in front of it, where a text is
    // allowed.
    const size_t end = png.size() - 12;
    // The length field says 0x65000025, about 1.7 thousand million bytes, while the chunk brings
    // 11 + 20 = 31.
    const std::string text = std::string("\x65\x00\x00\x25tEXt", 8) + "date:create" + std::string(20, '\0');
    const std::string claimed = png.substr(0, end) + text + png.substr(end);
    VByteArray array;
    array.duplicate(claimed.data(), uint(claimed.size()));
    AskedBuffer buffer(array);
    buffer.open(IoModeRead);
    VImageIO io(&buffer, "PNG");
    CHECK_FALSE(io.read());
    CHECK(io.status() == -4);
    // No request may be larger than the whole file, which holds only if the claimed length is
    // checked against what is left first.
    CHECK(buffer.largest <= claimed.size());

    // A chunk that fits is read as before.
    const std::string fitting =
        png.substr(0, end) + std::string("\0\0\0\x03tEXta\0b", 11) + "\xdc\x49\xa2\x3b" + png.substr(end);
    // The chunk just built has 3 bytes of data, the key a, a zero and the text b, followed by its
    // 4 bytes of checksum.
    int status = 0;
    readPng(fitting, &status);
    CHECK(status == 0);
}

namespace {

// A file that cannot be opened gives the same empty string as an empty file; the callers notice by
// the null image.
std::string fileBytes(const std::string& path)
{
    VFile file(VString(path.c_str()));
    if (!file.open(IoModeRead))
        return std::string();
    std::string bytes;
    char buffer[4096];
    int n = 0;
    while ((n = file.readBlock(buffer, sizeof buffer)) > 0)
        bytes.append(buffer, size_t(n));
    return bytes;
}

// Colours with the alpha of fully opaque pixels made 255, so that pictures without alpha compare.
std::vector<VRgb> opaqueColorsOf(const VImage& image)
{
    std::vector<VRgb> colors = colorsOf(image);
    if (!image.hasAlpha())
        for (VRgb& c : colors)
            c |= 0xff000000u;
    return colors;
}

} // namespace

TEST_CASE("pictures that other programs wrote decode to the pixels they were made from")
{
    const std::string dir = VELTO_TEST_DATA "/";
    // Builds the expected colours from a portable map, which has no alpha: it comes from a second
    // map when one is named, else from the constant, such as 153 of 255 for 60 per cent.
    auto reference = [&](const char* name, const char* alphaName = nullptr, int alpha = 255) {
        VImage image = readPng(fileBytes(dir + name));
        REQUIRE(!image.isNull());
        image = image.convertDepth(32);
        const VImage mask = alphaName ? readPng(fileBytes(dir + alphaName)) : VImage();
        std::vector<VRgb> colors = opaqueColorsOf(image);
        for (size_t i = 0; i < colors.size(); ++i) {
            // The mask must have the size of the picture, and its index is used as the alpha
            // directly. In a mask 6 pixels wide, pixel 13 is row 2, column 1.
            const int a = mask.isNull() ? alpha : mask.scanLine(int(i) / mask.width())[i % size_t(mask.width())];
            colors[i] = (colors[i] & 0xffffffu) | VRgb(a) << 24;
        }
        return colors;
    };
    struct Case {
        const char* file;
        std::vector<VRgb> expected;
    };
    // The references are read while the table is built, so an unreadable map ends the test before
    // the first case.
    const Case cases[] = {
        {"rgb.png", reference("pic.ppm")},
        {"rgb16.png", reference("pic.ppm")},
        {"interlaced.png", reference("pic.ppm")},
        {"palette.png", reference("few.ppm")},
        {"gray.png", reference("gray.pgm")},
        {"alpha.png", reference("pic.ppm", "mask.pgm")},
        {"rgba.png", reference("pic.ppm", nullptr, 153)},
        {"few.gif", reference("few.ppm")},
        {"pic.gif", reference("pic16.ppm")},
        {"interlaced16.gif", reference("pic16.ppm")},
        {"anim.gif", reference("few.ppm")},
    };
    for (const Case& c : cases) {
        CAPTURE(c.file);
        const std::string data = fileBytes(dir + c.file);
        const VImage image = readPng(data);
        REQUIRE(!image.isNull());
        CHECK(opaqueColorsOf(image) == c.expected);
        if (std::string(c.file) != "anim.gif") // the registry reads the first frame, the decoder all
            CHECK(opaqueColorsOf(decodePng(data, 1)) == opaqueColorsOf(image));
    }
    // The second frame of the animation.
    const std::string anim = fileBytes(dir + "anim.gif");
    VImageDecoder decoder(nullptr);
    int used = 0;
    int r = 0;
    while (used < int(anim.size()) &&
           (r = decoder.decode(reinterpret_cast<const uchar*>(anim.data()) + used, int(anim.size()) - used)) > 0)
        used += r;
    CHECK(used == int(anim.size()));
    // Once all bytes are taken the decoder holds the last frame; the first one matched few.ppm
    // above.
    CHECK(opaqueColorsOf(decoder.image()) == reference("pic16.ppm"));
}

TEST_CASE("the PNG reference images read whole and incrementally to the same pixels")
{
    const VDir dir(VELTO_PNGSUITE, "*.png");
    const VStringList names = dir.entryList();
    // The images are optional: without them the test passes with a message.
    if (names.isEmpty()) {
        MESSAGE("no reference images at " VELTO_PNGSUITE);
        return;
    }
    // Guards against a folder or pattern that finds only a few of the files.
    CHECK(names.count() > 40);
    for (auto it = names.begin(); it != names.end(); ++it) {
        const std::string name = (*it).toLatin1();
        CAPTURE(name);
        const std::string data = fileBytes(std::string(VELTO_PNGSUITE "/") + name);
        const VImage whole = readPng(data);
        // Each file listed must be readable, so pictures damaged on purpose cannot be put in this
        // folder.
        REQUIRE(!whole.isNull());
        const VImage bytewise = decodePng(data, 1);
        CHECK(colorsOf(bytewise) == colorsOf(whole));
        if (name == "basn0g02.png") { // 2-bit grey becomes 8-bit with the four greys
            CHECK(whole.depth() == 8);
            REQUIRE(whole.colorCount() == 4);
            // Grey level n of 0 to 3 becomes n * 255 / 3: level 1 is 85 or 0x55, level 2 is 170 or
            // 0xaa.
            CHECK(whole.color(1) == 0xff555555u);
            CHECK(whole.color(2) == 0xffaaaaaau);
        }
    }
}

// For the check by outside programs (outside_tools.sh): PNG files of each kind, each beside the portable map of
// its pixels, in the current folder. Exit code 0 when all were written.
VTEST_CHILD("write sample pictures")
{
    VImage palette(5, 3, 8, 5);
    for (int i = 0; i < 5; ++i)
        palette.setColor(i, vRgba(i * 50, 255 - i * 50, 7, 255));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            palette.scanLine(y)[x] = uchar((x + 2 * y) % 5);
    VImage mono(11, 2, 1, 2, VImage::LittleEndian);
    mono.setColor(0, 0xffffffffu);
    mono.setColor(1, 0xff000000u);
    // With the least significant bit first, 0x05 sets pixels 0 and 2.
    mono.scanLine(0)[0] = 0x05;
    // In the second byte 0x06 sets pixels 9 and 10, the last of the 11.
    mono.scanLine(1)[1] = 0x06;
    const VImage rgba = pattern32(6, 4, true);
    // A portable pixmap has no place for alpha, so the alpha of the rgba sample goes into a grey
    // map of its own. Entry i is grey i, which lets the alpha value serve as the index.
    VImage alpha(6, 4, 8, 256);
    for (int i = 0; i < 256; ++i)
        alpha.setColor(i, vRgba(i, i, i, 255));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            alpha.scanLine(y)[x] = uchar(vAlpha(reinterpret_cast<const VRgb*>(rgba.scanLine(y))[x]));
    const struct {
        const char* name;
        VImage image;
    } samples[] = {{"rgb", pattern32(7, 3, false)}, {"rgba", rgba}, {"palette", palette}, {"mono", mono}};
    auto write = [](const VImage& image, const std::string& file, const char* format) {
        VImageIO io(VString(file.c_str()), format);
        io.setImage(image);
        return io.write();
    };
    bool ok = write(alpha, "rgba-alpha.pgm", "PGM");
    for (const auto& sample : samples) {
        // The write stands before the && so that it runs even after an earlier failure and the
        // remaining files are still made.
        ok = write(sample.image, std::string(sample.name) + ".png", "PNG") && ok;
        ok = write(sample.image.convertDepth(32), std::string(sample.name) + ".ppm", "PPM") && ok;
    }
    return ok ? 0 : 1;
}

namespace {

const uchar PngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool lists(VStrList list, const char* name)
{
    for (const char* f = list.first(); f; f = list.next()) {
        if (std::strcmp(f, name) == 0)
            return true;
    }
    return false;
}

// PNG as the image formats of a program offer it, whichever of them the program asks first; the number of the
// first that is missing.
int pngEverywhere(bool decoderFirst)
{
    int argc = 0;
    VApplication app(argc, nullptr);
    const char* sniffed = nullptr;
    // The decoder is asked either here, before the registry's lists, or after them; moving this
    // call would make both children test the same order.
    if (decoderFirst)
        sniffed = VImageDecoder::formatName(PngSignature, int(sizeof PngSignature));
    if (!lists(VImageIO::outputFormats(), "PNG") || !lists(VImageIO::inputFormats(), "PNG"))
        return 1;
    if (!decoderFirst)
        sniffed = VImageDecoder::formatName(PngSignature, int(sizeof PngSignature));
    // Judged at one place for both orders, so code 2 covers the recognised name as well as the
    // decoder's own list.
    if (!sniffed || std::strcmp(sniffed, "PNG") != 0 || !lists(VImageDecoder::inputFormats(), "PNG"))
        return 2;
    const VImage image = pattern32(5, 4, true);
    const std::string data = writePng(image);
    // Raw bytes can be compared here because the picture has 32 bits with alpha and should come
    // back in the same layout.
    if (pixelsOf(readPng(data)) != pixelsOf(image) || pixelsOf(decodePng(data, 3)) != pixelsOf(image))
        return 3;
    return 0;
}

} // namespace

// Only one of the two can be the first asked in a process, so each order gets its own child.
VTEST_CHILD("png asked of incremental decoding first") { return pngEverywhere(true); }

VTEST_CHILD("png asked of the image registry first") { return pngEverywhere(false); }

TEST_CASE("a program finds PNG in every image format list, whichever it asks first")
{
    // The names must match those given to VTEST_CHILD letter for letter.
    for (const char* child : {"png asked of incremental decoding first", "png asked of the image registry first"}) {
        const vtest::ProcessResult result = vtest::runChild(child);
        INFO(child, " ", result.err);
        // Any other code tells the step that failed: 1 for the registry, 2 for the decoder, 3 for
        // the pixels.
        CHECK(result.exitCode == 0);
    }
}
