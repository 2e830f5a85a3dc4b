#include <doctest.h>
#include <vbuffer.h>
#include <vdatastream.h>
#include <vfile.h>
#include <vimage.h>
#include <vimageio.h>

#include <string>

#include "image/vimageformats_p.h"
#include "vtest.h"

namespace {

using vtest::ExpectWarning;
using vtest::TempDir;

VByteArray bytesOf(const std::string& s)
{
    VByteArray a;
    a.duplicate(s.data(), uint(s.size()));
    return a;
}

// Reads \a data in \a format (detected when null); a null image on failure, with the status in \a status.
VImage readImage(const std::string& data, const char* format = nullptr, int* status = nullptr)
{
    VBuffer buffer(bytesOf(data));
    buffer.open(IoModeRead);
    VImageIO io(&buffer, format);
    const bool ok = io.read();
    CHECK(ok == (io.status() == 0));
    if (status)
        *status = io.status();
    return ok ? io.image() : VImage();
}

std::string writeImage(const VImage& image, const char* format, bool* ok = nullptr)
{
    VByteArray array;
    VBuffer buffer(array);
    buffer.open(IoModeWrite);
    VImageIO io(&buffer, format);
    io.setImage(image);
    const bool written = io.write();
    if (ok)
        *ok = written;
    buffer.close();
    return std::string(array.data() ? array.data() : "", array.size());
}

VRgb pixel(const VImage& image, int x, int y)
{
    switch (image.depth()) {
    case 1:
        return image.color(
            (image.scanLine(y)[x >> 3] >> (image.bitOrder() == VImage::LittleEndian ? x & 7 : 7 - (x & 7))) & 1);
    case 8:
        return image.color(image.scanLine(y)[x]);
    default:
        return reinterpret_cast<const VRgb*>(image.scanLine(y))[x];
    }
}

template <class F>
VImage imageOf(int w, int h, F f)
{
    VImage image(w, h, 32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            reinterpret_cast<VRgb*>(image.scanLine(y))[x] = f(x, y);
    return image;
}

std::string le32(int v)
{
    const uint u = uint(v);
    return std::string{char(u), char(u >> 8), char(u >> 16), char(u >> 24)};
}
std::string le16(int v) { return std::string{char(v), char(v >> 8)}; }

// A bitmap file with a 40-byte header.
std::string bmp(int w, int h, int bits, int compression, int colorsUsed, const std::string& table,
                const std::string& rows)
{
    const int offset = 54 + int(table.size());
    return "BM" + le32(offset + int(rows.size())) + le32(0) + le32(offset) + le32(40) + le32(w) + le32(h) + le16(1) +
           le16(bits) + le32(compression) + le32(int(rows.size())) + le32(0) + le32(0) + le32(colorsUsed) + le32(0) +
           table + rows;
}

// A 4 x 4 1-bit bitmap with the core header, whose header size field says \a headerSize.
std::string coreBmp(int headerSize)
{
    return "BM" + le32(0) + le32(0) + le32(32) + le32(headerSize) + le16(4) + le16(4) + le16(1) + le16(1) +
           std::string("\xff\xff\xff\0\0\0", 6) + std::string(16, '\0');
}

void expectSamePixels(const VImage& a, const VImage& b)
{
    REQUIRE(a.width() == b.width());
    REQUIRE(a.height() == b.height());
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            CHECK((pixel(a, x, y) & 0xffffffu) == (pixel(b, x, y) & 0xffffffu));
}

} // namespace

TEST_CASE("image formats are detected from their first bytes")
{
    VBuffer buffer(bytesOf(std::string("BM\0\0", 4)));
    buffer.open(IoModeRead);
    CHECK(std::string(VImageIO::detectFormat(&buffer)) == "BMP");
    CHECK(buffer.at() == 0);
    struct Case {
        const char* data;
        const char* format;
    };
    for (const Case& c :
         {Case{"P1\n1 1\n0", "PBM"}, Case{"P6 1 1 255 abc", "PPMRAW"}, Case{"P5 ", "PGMRAW"}, Case{"hello", nullptr}}) {
        VBuffer b(bytesOf(c.data));
        b.open(IoModeRead);
        const char* found = VImageIO::detectFormat(&b);
        CHECK((found ? std::string(found) : "") == (c.format ? c.format : ""));
    }

    VStrList out = VImageIO::outputFormats();
    std::string names;
    for (char* s = out.first(); s; s = out.next())
        names += std::string(s) + " ";
    CHECK(names.find("BMP PBM PGM") == 0);
    CHECK(names.find("RAW") == std::string::npos);
}

TEST_CASE("image operations fail with a status and leave no broken file")
{
    const TempDir dir;
    const VString path = VString(dir.filePath("out.bmp").c_str());
    {
        VImageIO io(path, "BMP");
        CHECK_FALSE(io.write()); // a null image
        CHECK(io.status() != 0);
        CHECK_FALSE(VFile::exists(path));
    }
    {
        ExpectWarning warning("VImageIO::write: No such image format handler: GIF");
        VImageIO io(path, "GIF");
        io.setImage(VImage(2, 2, 32));
        CHECK_FALSE(io.write());
    }
    for (VImageIO* io : {new VImageIO(static_cast<VIODevice*>(nullptr), "BMP"),
                         new VImageIO(VString(dir.filePath("missing.bmp").c_str()), nullptr)}) {
        CHECK_FALSE(io->read());
        CHECK(io->status() != 0);
        delete io;
    }
    int status = 0;
    CHECK(readImage("not an image", nullptr, &status).isNull());
    CHECK(status != 0);

    // Through a named file, and a portable map read back byte for byte (no line-end translation).
    VImage gray(3, 1, 8, 256);
    for (int i = 0; i < 256; ++i)
        gray.setColor(i, vRgba(i, i, i, 255));
    gray.scanLine(0)[0] = 13;
    gray.scanLine(0)[1] = 10;
    gray.scanLine(0)[2] = 0x1a;
    VImageIO out(VString(dir.filePath("g.pgm").c_str()), "PGM");
    out.setImage(gray);
    REQUIRE(out.write());
    VImageIO in(VString(dir.filePath("g.pgm").c_str()), nullptr);
    REQUIRE(in.read());
    CHECK(std::string(in.format()) == "PGMRAW");
    expectSamePixels(in.image(), gray);
}

TEST_CASE("bitmaps are read in every depth and compression")
{
    // 1 bit, palette black then white: read inverted with white first.
    const std::string table2 = std::string("\0\0\0\0\xff\xff\xff\0", 8);
    VImage mono = readImage(bmp(3, 2, 1, 0, 0, table2, std::string("\x80\0\0\0\x40\0\0\0", 8)));
    REQUIRE(mono.depth() == 1);
    CHECK(mono.color(0) == 0xffffffffu);
    CHECK(mono.color(1) == 0xff000000u);
    CHECK(pixel(mono, 1, 0) == 0xffffffffu); // bottom row first in the file: bit of x=1 set -> white
    CHECK(pixel(mono, 0, 0) == 0xff000000u);
    CHECK(pixel(mono, 0, 1) == 0xffffffffu);

    // 4 bits with 16 colours.
    std::string table16;
    for (int i = 0; i < 16; ++i)
        table16 += std::string{char(i), char(i * 2), char(i * 3), 0};
    const VImage four = readImage(bmp(3, 1, 4, 0, 0, table16, std::string("\x12\x30\0\0", 4)));
    REQUIRE(four.depth() == 8);
    CHECK(four.colorCount() == 16);
    CHECK(four.scanLine(0)[0] == 1);
    CHECK(four.scanLine(0)[1] == 2);
    CHECK(four.scanLine(0)[2] == 3);
    CHECK(four.color(3) == vRgba(9, 6, 3, 255));

    // 24 bits: opaque pixels, no table.
    const VImage wide = readImage(bmp(1, 1, 24, 0, 0, "", std::string("\x01\x02\x03\0", 4)));
    REQUIRE(wide.depth() == 32);
    CHECK(wide.colorCount() == 0);
    CHECK(pixel(wide, 0, 0) == 0xff030201u);

    // RLE8 with a run, a delta, an absolute run; ended by the data, not by an end code.
    const std::string rle = std::string("\x02\x05\x00\x02\x01\x01\x00\x03\x07\x08\x09\x00", 12);
    const VImage packed = readImage(bmp(4, 2, 8, 1, 10, std::string(40, '\0'), rle));
    REQUIRE(packed.depth() == 8);
    CHECK(packed.scanLine(1)[0] == 5);
    CHECK(packed.scanLine(1)[1] == 5);
    CHECK(packed.scanLine(0)[3] == 7); // the delta moved up a line and right to column 3
    CHECK(packed.scanLine(0)[0] == 0);

    // RLE4: a run alternates nibbles.
    const VImage nibbles = readImage(bmp(3, 1, 4, 2, 16, table16, std::string("\x03\xab\x00\x01", 4)));
    REQUIRE(!nibbles.isNull());
    CHECK(nibbles.scanLine(0)[0] == 10);
    CHECK(nibbles.scanLine(0)[1] == 11);
    CHECK(nibbles.scanLine(0)[2] == 10);
}

TEST_CASE("malformed bitmaps fail or stay inside the image")
{
    const std::string table = std::string(1024, '\0');
    struct Case {
        const char* what;
        std::string data;
    };
    const Case failing[] = {
        {"top-down", bmp(2, -2, 8, 0, 0, table, std::string(8, '\0'))},
        {"colour count negative", bmp(2, 2, 8, 0, -5, table, std::string(8, '\0'))},
        {"colour count huge", bmp(2, 2, 8, 0, 0x40000000, table, std::string(8, '\0'))},
        {"colour count 257", bmp(2, 2, 8, 0, 257, table, std::string(8, '\0'))},
        {"16 bits", bmp(2, 2, 16, 0, 0, "", std::string(8, '\0'))},
        {"RLE with 24 bits", bmp(2, 2, 24, 1, 0, "", std::string(8, '\0'))},
        {"huge", bmp(0x7fffffff, 0x7fffffff, 24, 0, 0, "", "")},
        {"truncated header", bmp(2, 2, 8, 0, 0, table, "").substr(0, 30)},
        {"truncated table", bmp(2, 2, 8, 0, 0, table, "").substr(0, 60)},
        {"no BM", "XM" + bmp(2, 2, 8, 0, 0, table, std::string(8, '\0')).substr(2)},
        // Header sizes other than 40 and 64 read the core header; the table lies beyond any position.
        {"header size at the int limit", coreBmp(0x7fffffff)},
        {"header size negative", coreBmp(int(0x80000000u))},
        // More pixels than the rest of the file could describe: rows take their bytes, runs 255 pixels a pair.
        {"rows beyond the data", bmp(65535, 65535, 1, 0, 0, table.substr(0, 8), std::string(300, '\x55'))},
        {"runs beyond the data", bmp(65535, 65535, 8, 1, 0, table, std::string("\xff\x01\0\x01", 4))},
    };
    for (const Case& c : failing) {
        CAPTURE(c.what);
        int status = 0;
        CHECK(readImage(c.data, "BMP", &status).isNull());
        CHECK(status != 0);
    }
    // Runs, deltas and absolute runs past the right or top edge are dropped; short rows read as zeros.
    const std::string wild = std::string("\xff\x05\x00\x02\xff\xff\x00\x05\x01\x02\x03\x04\x05\x00", 14);
    const VImage clipped = readImage(bmp(2, 2, 8, 1, 0, table, wild));
    REQUIRE(!clipped.isNull());
    CHECK(clipped.scanLine(1)[1] == 5);
    const VImage shortRows = readImage(bmp(4, 3, 8, 0, 0, table, std::string("\x09\x09\x09\x09", 4)));
    REQUIRE(!shortRows.isNull());
    CHECK(shortRows.scanLine(2)[0] == 9);
    CHECK(shortRows.scanLine(0)[0] == 0);
    // Files cut far short of their rows keep the rows they hold, in every depth.
    const VImage cut8 = readImage(bmp(600, 400, 8, 0, 0, table, std::string(1200, '\x07')));
    REQUIRE(!cut8.isNull());
    CHECK(cut8.scanLine(399)[599] == 7);
    CHECK(cut8.scanLine(398)[599] == 7);
    CHECK(cut8.scanLine(397)[0] == 0);
    const VImage cut24 = readImage(bmp(300, 200, 24, 0, 0, "", std::string(900, '\x40') + "\x10\x20\x30"));
    REQUIRE(!cut24.isNull());
    CHECK(pixel(cut24, 299, 199) == 0xff404040u);
    CHECK(pixel(cut24, 0, 0) == 0u);
    const VImage cut1 =
        readImage(bmp(640, 480, 1, 0, 0, std::string("\xff\xff\xff\0\0\0\0\0", 8), std::string(80, '\xff')));
    REQUIRE(!cut1.isNull());
    CHECK(pixel(cut1, 639, 479) == 0xff000000u);
    CHECK(pixel(cut1, 0, 478) == 0xffffffffu);
    // End-of-line codes leave rows blank, of any width, even with no table before them; only a picture of
    // more than 16 MB needs runs that could fill it.
    const std::string blankRows = std::string("\0\0\0\0\0\0\0\x01", 8);
    const VImage blank = readImage(bmp(1000, 3, 8, 1, 0, table, blankRows));
    REQUIRE(!blank.isNull());
    CHECK(blank.width() == 1000);
    const VImage plain = readImage(bmp(100000, 3, 8, 1, 2, table.substr(0, 8), blankRows));
    REQUIRE(!plain.isNull());
    CHECK(plain.scanLine(2)[99999] == 0);
    CHECK(readImage(bmp(100000, 200, 8, 1, 2, table.substr(0, 8), blankRows)).isNull());
    // Past 16 MB an end-of-line code counts as a pair's 255 pixels: a few kilobytes of them make no picture
    // of many megabytes.
    std::string endsOfLines;
    for (int y = 0; y < 4096; ++y)
        endsOfLines.append(2, '\0');
    CHECK(readImage(bmp(8192, 4096, 8, 1, 2, table.substr(0, 8), endsOfLines)).isNull());
    // Runs of 255 pixels fill rows wider than a run; a file cut after a few runs keeps the pixels they give.
    const std::string row = std::string("\xff\x01\xff\x01\x5a\x01\0\0", 8);
    const std::string runs = bmp(600, 4, 8, 1, 2, table.substr(0, 8), row + row + row + row + std::string("\0\x01", 2));
    const VImage wide = readImage(runs);
    REQUIRE(!wide.isNull());
    CHECK(wide.scanLine(0)[599] == 1);
    const VImage cut = readImage(runs.substr(0, 54 + 8 + 4));
    REQUIRE(!cut.isNull());
    CHECK(cut.scanLine(3)[509] == 1);
    CHECK(cut.scanLine(3)[510] == 0);
    CHECK(cut.scanLine(0)[0] == 0);
}

TEST_CASE("bitmaps written read back the same")
{
    VImage small(3, 2, 8, 2);
    small.setColor(0, 0xff102030u);
    small.setColor(1, 0xffa0b0c0u);
    small.scanLine(1)[2] = 1;
    const std::string file = writeImage(small, "BMP");
    CHECK(file.substr(0, 2) == "BM");
    CHECK(file.substr(10, 4) == le32(62));
    CHECK(file.substr(28, 2) == le16(4)); // 4 bits a pixel, rows of 4 bytes
    CHECK(file.size() == 62 + 8);
    const VImage back = readImage(file);
    CHECK(back.depth() == 8);
    expectSamePixels(back, small);

    const VImage rgb = imageOf(5, 3, [](int x, int y) { return vRgba(40 * x, 60 * y, 7, x == 0 ? 0 : 255); });
    const VImage rgbBack = readImage(writeImage(rgb, "BMP"));
    CHECK(rgbBack.depth() == 32);
    expectSamePixels(rgbBack, rgb);
    CHECK(vAlpha(pixel(rgbBack, 0, 0)) == 255);

    VImage little(10, 2, 1, 2, VImage::LittleEndian);
    little.setColor(0, 0xffffffffu);
    little.setColor(1, 0xff000000u);
    little.scanLine(0)[0] = 0x01;
    little.scanLine(1)[1] = 0x02;
    const VImage littleBack = readImage(writeImage(little, "BMP"));
    expectSamePixels(littleBack, little);

    VImage many(300, 1, 8, 256);
    for (int i = 0; i < 256; ++i)
        many.setColor(i, vRgba(i, 255 - i, i / 2, 255));
    for (int x = 0; x < 300; ++x)
        many.scanLine(0)[x] = uchar(x);
    expectSamePixels(readImage(writeImage(many, "BMP")), many);

    // The clipboard form has no file header.
    VByteArray array;
    VBuffer buffer(array);
    buffer.open(IoModeReadWrite);
    VDataStream stream(&buffer);
    REQUIRE(velto_write_dib(stream, small));
    buffer.at(0);
    VImage dib;
    REQUIRE(velto_read_dib(stream, dib));
    expectSamePixels(dib, small);
}

TEST_CASE("portable maps are read in all six types")
{
    struct Case {
        const char* data;
        int depth;
        VRgb first, last;
    };
    const Case cases[] = {
        {"P1\n# comment longer than a hundred bytes ..........................................................."
         "..........................\n3 1\n101",
         1, 0xff000000u, 0xff000000u},
        {"P1 3 1 1 0 0", 1, 0xff000000u, 0xffffffffu},
        {"P4 3 1 \xa0", 1, 0xff000000u, 0xff000000u},
        {"P2 2 1 4 0 4", 8, 0xff000000u, 0xffffffffu},
        {"P5 2 1 255 \x10\x20", 8, 0xff101010u, 0xff202020u},
        {"P3 2 1 255 1 2 3 4 5 6", 32, 0xff010203u, 0xff040506u},
        {"P6 2 1 255 \x01\x02\x03\x04\x05\x06", 32, 0xff010203u, 0xff040506u},
    };
    for (const Case& c : cases) {
        CAPTURE(c.data);
        const VImage image = readImage(c.data);
        REQUIRE(!image.isNull());
        CHECK(image.depth() == c.depth);
        CHECK(pixel(image, 0, 0) == c.first);
        CHECK(pixel(image, image.width() - 1, 0) == c.last);
    }
    // A raw map that the file cuts short keeps the samples it holds; text maps end at their last number.
    const VImage grey = readImage("P5 2 1 255 \x01");
    REQUIRE(!grey.isNull());
    CHECK(pixel(grey, 0, 0) == 0xff010101u);
    CHECK(pixel(grey, 1, 0) == 0xff000000u);
    const VImage colour = readImage("P6 2 2 255 \x01\x02\x03\x04\x05\x06\x07");
    REQUIRE(!colour.isNull());
    CHECK(pixel(colour, 1, 0) == 0xff040506u);
    CHECK(pixel(colour, 0, 1) == 0u);
    for (const char* bad :
         {"P1 2 1 0", "P2 2 1 255 1", "P5 2 1 65535 \x01\x02\x03\x04", "P2 4294967297 1 255 0", "P1 0 1", "P7 1 1 0",
          "P3 40000 1 255", "P1 1 1 2", "P6 32767 32767 255 \x01\x02\x03", "P4 32767 32767 \x01"}) {
        CAPTURE(bad);
        int status = 0;
        CHECK(readImage(bad, nullptr, &status).isNull());
        CHECK(status != 0);
    }
}

TEST_CASE("portable maps written read back the same")
{
    const VImage rgb = imageOf(4, 3, [](int x, int y) { return vRgba(50 * x, 80 * y, 9, 255); });
    const std::string ppm = writeImage(rgb, "PPM");
    CHECK(ppm.substr(0, 11) == "P6\n4 3\n255\n");
    expectSamePixels(readImage(ppm), rgb);

    // "PGM" of a 32-bit image is a pixel map of equal components.
    const std::string pgm = writeImage(rgb, "PGM");
    CHECK(pgm.substr(0, 2) == "P6");
    const VImage grayBack = readImage(pgm);
    CHECK(vRed(pixel(grayBack, 1, 1)) == vGray(pixel(rgb, 1, 1)));

    VImage indexed(2, 1, 8, 2);
    indexed.setColor(0, vRgba(30, 30, 30, 255));
    indexed.setColor(1, vRgba(200, 200, 200, 255));
    indexed.scanLine(0)[1] = 1;
    const std::string p5 = writeImage(indexed, "PGM");
    CHECK(p5 == std::string("P5\n2 1\n255\n\x1e\xc8", 13));

    // 1-bit, dark colour first: written with 1 meaning black.
    VImage mono(9, 1, 1, 2, VImage::LittleEndian);
    mono.setColor(0, 0xff000000u);
    mono.setColor(1, 0xffffffffu);
    mono.scanLine(0)[0] = 0x01; // pixel 0 white
    const std::string pbm = writeImage(mono, "PBM");
    CHECK(pbm == std::string("P4\n9 1\n\x7f\xff", 9));
    expectSamePixels(readImage(pbm), mono);
    expectSamePixels(readImage(writeImage(rgb, "PBMRAW")), rgb.convertDepth(1));
}

TEST_CASE("X bitmaps are read, written and refused when damaged")
{
    const std::string xbm = "#define a_width 10\n#define a_height 2\nstatic char a_bits[] = {\n"
                            " 0x01, 0x02,\n0xFf,0x00 };\n";
    const VImage image = readImage(xbm);
    REQUIRE(!image.isNull());
    CHECK(image.bitOrder() == VImage::LittleEndian);
    CHECK(image.bytesPerLine() == 4);
    CHECK(pixel(image, 0, 0) == 0xff000000u);
    CHECK(pixel(image, 1, 0) == 0xffffffffu);
    CHECK(pixel(image, 9, 0) == 0xff000000u);
    CHECK(pixel(image, 7, 1) == 0xff000000u);
    CHECK(pixel(image, 8, 1) == 0xffffffffu);

    // Written: lower-case digits, 15 values a line, read back the same; no file name gives "dummy".
    VImage wide(40, 4, 1, 2, VImage::LittleEndian);
    wide.setColor(0, 0xffffffffu);
    wide.setColor(1, 0xff000000u);
    wide.scanLine(2)[4] = 0xab;
    const std::string out = writeImage(wide, "XBM");
    CHECK(out.find("#define dummy_width 40\n#define dummy_height 4\nstatic char dummy_bits[] = {\n 0x00,") == 0);
    CHECK(out.find("0x00,0xab,\n 0x00,") != std::string::npos);
    CHECK(out.find("0x00 };\n") == out.size() - 8);
    expectSamePixels(readImage(out), wide);

    // A value cut by the end of its line is not read from the next one; short data leaves zeros.
    const VImage cut = readImage("#define a_width 8\n#define a_height 2\n{ 0x1\n0x02 };");
    REQUIRE(!cut.isNull());
    CHECK(cut.scanLine(0)[0] == 0x02);
    CHECK(cut.scanLine(1)[0] == 0);
    const VImage partial = readImage("#define a_width 16\n#define a_height 64\n{ 0x01, 0x80,\n0xff");
    REQUIRE(!partial.isNull());
    CHECK(pixel(partial, 0, 0) == 0xff000000u);
    CHECK(pixel(partial, 15, 0) == 0xff000000u);
    CHECK(pixel(partial, 7, 1) == 0xff000000u);
    CHECK(pixel(partial, 8, 1) == 0xffffffffu);
    CHECK(pixel(partial, 0, 63) == 0xffffffffu);
    for (const char* bad :
         {"#define a_width 0\n#define a_height 1\n0x00", "#define a_width 4294967297\n#define a_height 1\n0x00",
          "#define a_width 8\n#define a_height 1\n", "#define  8\n#define a_height 1\n0x00", "#define a_width 8\n",
          // More rows than the values that follow could fill.
          "#define a_width 32767\n#define a_height 32767\n{ 0x01, 0x02 };\n"}) {
        CAPTURE(bad);
        CHECK(readImage(bad, "XBM").isNull());
    }
    CHECK(std::string(velto_file_base_identifier("C:\\pics/dir\\9my-icon.xbm").data()) == "my");
    CHECK(std::string(velto_file_base_identifier("").data()) == "dummy");
}

TEST_CASE("writers report a device that takes nothing")
{
    VByteArray array;
    VBuffer buffer(array);
    buffer.open(IoModeRead); // not writable
    for (const char* format : {"BMP", "PPM", "PBM", "XBM"}) {
        CAPTURE(format);
        VImageIO io(&buffer, format);
        io.setImage(imageOf(3, 3, [](int, int) { return 0xff00ff00u; }));
        ExpectWarning warning("Write operation not permitted", vtest::ExpectMessage::AnyNumber);
        CHECK_FALSE(io.write());
        CHECK(io.status() != 0);
    }
}

TEST_CASE("X pixmaps are read from text and from compiled strings, and written back")
{
    static const char* const lines[] = {"4 2 3 1", ". c None", "# c #FF0000 m white", "a g4 #00ff00", ".#a#",
                                        "a.x",     nullptr};
    const VImage image(lines);
    REQUIRE(!image.isNull());
    CHECK(image.depth() == 8);
    CHECK(image.hasAlpha());
    CHECK(image.color(0) == 0x00c6c5c6u);
    CHECK(image.color(1) == 0xffff0000u);
    CHECK(image.color(2) == 0xff00ff00u);
    CHECK(image.scanLine(0)[3] == 1);
    CHECK(image.scanLine(1)[2] == 255); // an unknown code
    CHECK(image.scanLine(1)[3] == 0);   // a short row leaves the rest

    const std::string text = "/* XPM */\nstatic char *a[]={\n\"2 1 2 2\",\n\"ab c #0000ff\",\n\"cd s mask c none\","
                             "\n\"abcd\"};\n";
    const VImage read = readImage(text);
    REQUIRE(!read.isNull());
    CHECK(pixel(read, 0, 0) == 0xff0000ffu);
    CHECK(vAlpha(pixel(read, 1, 0)) == 0);

    // Rows shorter than the picture leave the rest of their lines, however little of it they fill.
    const VImage shortRows = readImage(
        "/* XPM */\nstatic char *a[]={\n\"40 3 2 1\",\n\". c #ff0000\",\n\"# c #0000ff\",\n\"#\",\n\"\",\n\".#\"};\n");
    REQUIRE(!shortRows.isNull());
    CHECK(shortRows.width() == 40);
    CHECK(shortRows.scanLine(0)[0] == 1);
    CHECK(shortRows.scanLine(0)[39] == 0);
    CHECK(shortRows.scanLine(2)[1] == 1);
    CHECK(pixel(shortRows, 1, 2) == 0xff0000ffu);
    // Rows that the rest of the text could not hold, two quotes each, fail the read before the image is
    // made, so before its colours are looked for; a picture of more than 16 MB needs every row's codes.
    std::string emptyRows;
    for (int y = 0; y < 1000; ++y)
        emptyRows += ",\n\"\"";
    const std::string head = "/* XPM */\nstatic char *a[]={\n\"";
    CHECK_FALSE(readImage(head + "4000 1000 1 1\",\n\". c #ff0000\"" + emptyRows + "};\n").isNull());
    {
        ExpectWarning none("never", 0);
        CHECK(readImage(head + "1 92999999 432 1\",\n\"a c #ff0000\",\n};\n").isNull());
        CHECK(readImage(head + "20000 1000 1 1\",\n\". c #ff0000\"" + emptyRows + "};\n").isNull());
    }

    // Written: one character a pixel up to 64 colours, then two; "None" for transparent pixels.
    const VImage many = imageOf(65, 1, [](int x, int) { return vRgba(x, 0, 0, 255); });
    const std::string out = writeImage(many, "XPM");
    CHECK(out.find("/* XPM */\nstatic char *dummy[]={\n\"65 1 65 2\",\n\"..") == 0);
    CHECK(out.find("\"#. c #400000\"") != std::string::npos);
    expectSamePixels(readImage(out), many);
    VImage clear = imageOf(2, 1, [](int x, int) { return x ? 0xff102030u : 0u; });
    clear.setAlpha(true);
    const std::string clearOut = writeImage(clear, "XPM");
    CHECK(clearOut.find("\". c None\"") != std::string::npos);
    CHECK(clearOut.find("\"# c #102030\"") != std::string::npos);
    CHECK(clearOut.substr(clearOut.size() - 7) == "\".#\"};\n");

    struct Case {
        const char* const* lines;
        const char* warning;
    };
    static const char* const noCpp[] = {"1 1 1 0", ".c red", ".", nullptr};
    static const char* const bigCpp[] = {"1 1 1 16", nullptr};
    static const char* const shortColor[] = {"1 1 1 3", "ab", "abc", nullptr};
    static const char* const noColor[] = {"1 1 2 1", ". c #000000", nullptr};
    static const char* const noKey[] = {"1 1 1 1", ". q #000000", ".", nullptr};
    static const char* const noRow[] = {"1 2 1 1", ". c #000000", ".", nullptr};
    static const char* const hugeSize[] = {"99999999999 1 1 1", ". c #000000", ".", nullptr};
    for (const Case& c :
         {Case{noCpp, nullptr}, Case{bigCpp, nullptr}, Case{shortColor, "XPM color specification is missing: ab"},
          Case{noColor, "XPM color specification missing"}, Case{noKey, "XPM color specification is missing: . q"},
          Case{noRow, "XPM pixels missing on image line 1"}, Case{hugeSize, nullptr}}) {
        CAPTURE(c.lines[0]);
        ExpectWarning warning(c.warning ? c.warning : "never", c.warning ? 1 : 0);
        CHECK(VImage(c.lines).isNull());
    }
}

TEST_CASE("images are read from bytes in memory and find the format of a file")
{
    const std::string ppm("P6 2 1 255 \x01\x02\x03\x04\x05\x06", 17);
    VImage image(1, 1, 8);
    CHECK(image.readFromData(reinterpret_cast<const uchar*>(ppm.data()), uint(ppm.size())));
    CHECK(image.width() == 2);
    CHECK(pixel(image, 1, 0) == 0xff040506u);
    CHECK_FALSE(image.readFromData(bytesOf("P6 0 1 255 \x01"), "PPMRAW"));
    CHECK(image.width() == 2); // unchanged by the failed read
    CHECK(image.readFromData(bytesOf(ppm)));

    const TempDir dir;
    REQUIRE(dir.write("pic.dat", "#define x_width 1\n#define x_height 1\n0x01"));
    const char* format = VImage::detectFormat(VString(dir.filePath("pic.dat").c_str()));
    CHECK(std::string(format ? format : "") == "XBM");
    CHECK(VImage::detectFormat(VString(dir.filePath("none.dat").c_str())) == nullptr);
    CHECK(VImage::outputFormats().count() == 7); // BMP PBM PGM PNG PPM XBM XPM
    CHECK(VImage::inputFormats().count() == 8);  // and GIF, which is only read
}
