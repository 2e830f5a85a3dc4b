// Times reading a 2048 x 2048 PNG picture through the image registry against libpng reading the same bytes
// into rows of its own, in the same run: the toolkit may add at most a fifth. Each read, libpng's as the
// toolkit's, gets memory of its own for the picture, as reading a new picture does: the 16 MB of a picture cost
// the system more than a tenth of the read the first time they are written, and rows kept from an earlier read
// would spare libpng alone that. Those are timed too, for comparison. Prints what it measured; exits with 1 when
// the bound is broken.

#include <vbuffer.h>
#include <vimage.h>
#include <vimageio.h>

#include <png.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Size = 2048;
constexpr double Allowed = 1.2;

VImage picture()
{
    VImage image(Size, Size, 32);
    image.setAlpha(true);
    unsigned seed = 12345;
    for (int y = 0; y < Size; ++y) {
        auto* line = reinterpret_cast<VRgb*>(image.scanLine(y));
        for (int x = 0; x < Size; ++x) {
            seed = seed * 1103515245u + 12345u;
            // Smooth colours with a little noise, as in a photograph: neither trivial nor incompressible.
            line[x] = vRgba((x + (seed >> 28)) & 255, (y + (seed >> 24 & 7)) & 255, (x ^ y) & 255, 255 - (x & 63));
        }
    }
    return image;
}

struct Source {
    const std::string* data;
    size_t at;
};

void readMemory(png_structp png, png_bytep out, png_size_t length)
{
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (source->at + length > source->data->size())
        png_error(png, "short");
    std::memcpy(out, source->data->data() + source->at, length);
    source->at += length;
}

// libpng alone: the same transform, rows of its own.
bool readWithLibpng(const std::string& data, std::vector<png_byte>& pixels, std::vector<png_bytep>& rows)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    Source source{&data, 0};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, readMemory);
    png_read_info(png, info);
    png_set_bgr(png);
    png_read_update_info(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    pixels.resize(rowBytes * height);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = pixels.data() + y * rowBytes;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

bool readWithToolkit(const std::string& data)
{
    VByteArray array;
    array.setRawData(data.data(), uint(data.size()));
    bool ok = false;
    {
        VBuffer buffer(array);
        buffer.open(IoModeRead);
        VImageIO io(&buffer, "PNG");
        ok = io.read() && io.image().width() == Size;
    }
    array.resetRawData(data.data(), uint(data.size()));
    return ok;
}

template <class F>
double best(F work)
{
    double fastest = 1e9;
    for (int round = 0; round < 5; ++round) {
        const auto start = Clock::now();
        if (!work())
            return -1;
        fastest = std::min(fastest, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return fastest;
}

} // namespace

int main(int, char**)
{
    VByteArray array;
    VBuffer buffer(array);
    buffer.open(IoModeWrite);
    VImageIO out(&buffer, "PNG");
    out.setImage(picture());
    if (!out.write()) {
        std::printf("writing the picture failed\n");
        return 1;
    }
    buffer.close();
    const std::string data(array.data(), array.size());

    const double alone = best([&] {
        std::vector<png_byte> pixels;
        std::vector<png_bytep> rows;
        return readWithLibpng(data, pixels, rows);
    });
    std::vector<png_byte> keptPixels;
    std::vector<png_bytep> keptRows;
    const double reusing = best([&] { return readWithLibpng(data, keptPixels, keptRows); });
    const double toolkit = best([&] { return readWithToolkit(data); });
    if (alone <= 0 || reusing <= 0 || toolkit <= 0) {
        std::printf("reading the picture failed\n");
        return 1;
    }
    const double ratio = toolkit / alone;
    std::printf("libpng alone into rows kept from the read before: %.2f ms\n", reusing * 1e3);
    std::printf("%-70s libpng: %7.2f ms  toolkit: %7.2f ms  ratio %4.2f (at most %.1f)\n", "reading a 2048 x 2048 PNG",
                alone * 1e3, toolkit * 1e3, ratio, Allowed);
    return ratio <= Allowed ? 0 : 1;
}
