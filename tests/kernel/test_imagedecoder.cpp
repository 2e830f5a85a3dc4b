#include <doctest.h>
#include <vbuffer.h>
#include <vimage.h>
#include <vimagedecoder.h>
#include <vimageio.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "vtest.h"

// Incremental decoding and GIF streams, made here by a small encoder so that every field can be chosen.

namespace {

using Bytes = std::vector<uint8_t>;

void put16(Bytes& b, int v)
{
    b.push_back(uint8_t(v & 0xff));
    b.push_back(uint8_t((v >> 8) & 0xff));
}

// LZW data for \a pixels with codes that never grow: a clear code comes before the table would need a
// wider one. \a startWithClear false leaves out the first clear code; \a surplus codes follow the pixels.
Bytes lzw(const std::vector<int>& codesIn, int minCodeSize, bool startWithClear = true)
{
    const int clear = 1 << minCodeSize;
    const int size = minCodeSize + 1;
    std::vector<int> codes;
    if (startWithClear)
        codes.push_back(clear);
    int next = clear + 2;
    bool first = true;
    for (int c : codesIn) {
        if (!first && next + 1 >= (1 << size)) {
            codes.push_back(clear);
            next = clear + 2;
            first = true;
        }
        codes.push_back(c);
        if (!first)
            ++next;
        first = false;
    }
    codes.push_back(clear + 1);
    Bytes out;
    uint32_t acc = 0;
    int bits = 0;
    for (int c : codes) {
        acc |= uint32_t(c) << bits;
        bits += size;
        while (bits >= 8) {
            out.push_back(uint8_t(acc & 0xff));
            acc >>= 8;
            bits -= 8;
        }
    }
    if (bits > 0)
        out.push_back(uint8_t(acc & 0xff));
    return out;
}

struct Frame {
    int left = 0, top = 0, w = 0, h = 0;
    std::vector<int> pixels; // in the order they are sent (pass order when interlaced)
    std::vector<uint32_t> localColors;
    bool interlaced = false;
    int transparent = -1;
    int disposal = 0;
    int delay = -1; // no graphic control block when -1 and no transparency
    int minCodeSize = 0;
    bool startWithClear = true;
};

int tableBits(size_t n)
{
    int bits = 0;
    while ((2u << bits) < n)
        ++bits;
    return bits;
}

void putTable(Bytes& b, const std::vector<uint32_t>& colors)
{
    const size_t n = size_t(2) << tableBits(colors.size());
    for (size_t i = 0; i < n; ++i) {
        const uint32_t c = i < colors.size() ? colors[i] : 0;
        b.push_back(uint8_t(c >> 16));
        b.push_back(uint8_t(c >> 8));
        b.push_back(uint8_t(c));
    }
}

Bytes gif(int sw, int sh, const std::vector<uint32_t>& global, const std::vector<Frame>& frames, int loop = -1,
          int background = 0)
{
    Bytes b = {'G', 'I', 'F', '8', '9', 'a'};
    put16(b, sw);
    put16(b, sh);
    b.push_back(uint8_t(global.empty() ? 0 : 0x80 | tableBits(global.size())));
    b.push_back(uint8_t(background));
    b.push_back(0);
    if (!global.empty())
        putTable(b, global);
    if (loop >= 0) {
        const char app[] = "NETSCAPE2.0";
        b.push_back('!');
        b.push_back(0xff);
        b.push_back(11);
        b.insert(b.end(), app, app + 11);
        b.push_back(3);
        b.push_back(1);
        put16(b, loop);
        b.push_back(0);
    }
    for (const Frame& f : frames) {
        if (f.delay >= 0 || f.transparent >= 0 || f.disposal) {
            b.insert(b.end(), {'!', 0xf9, 4});
            b.push_back(uint8_t(f.disposal << 2 | (f.transparent >= 0 ? 1 : 0)));
            put16(b, f.delay < 0 ? 0 : f.delay);
            b.push_back(uint8_t(f.transparent < 0 ? 0 : f.transparent));
            b.push_back(0);
        }
        b.push_back(',');
        put16(b, f.left);
        put16(b, f.top);
        put16(b, f.w);
        put16(b, f.h);
        uint8_t flags = f.interlaced ? 0x40 : 0;
        if (!f.localColors.empty())
            flags |= uint8_t(0x80 | tableBits(f.localColors.size()));
        b.push_back(flags);
        if (!f.localColors.empty())
            putTable(b, f.localColors);
        const int minCode = f.minCodeSize ? f.minCodeSize : 8;
        b.push_back(uint8_t(minCode));
        const Bytes data = lzw(f.pixels, minCode, f.startWithClear);
        for (size_t i = 0; i < data.size(); i += 255) {
            const size_t n = std::min<size_t>(255, data.size() - i);
            b.push_back(uint8_t(n));
            b.insert(b.end(), data.begin() + long(i), data.begin() + long(i + n));
        }
        b.push_back(0);
    }
    b.push_back(';');
    return b;
}

// What a consumer was told, one line each.
struct Recorder : VImageConsumer {
    std::vector<std::string> calls;
    int frames = 0;
    void end() override { calls.push_back("end"); }
    void changed(const VRect& r) override
    {
        calls.push_back("changed " + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
                        std::to_string(r.width()) + "x" + std::to_string(r.height()));
    }
    void frameDone(const VPoint& p, const VRect&) override
    {
        ++frames;
        calls.push_back("frame at " + std::to_string(p.x()) + "," + std::to_string(p.y()));
    }
    void frameDone() override
    {
        ++frames;
        calls.push_back("frame");
    }
    void setLooping(int n) override { calls.push_back("loop " + std::to_string(n)); }
    void setFramePeriod(int ms) override { calls.push_back("period " + std::to_string(ms)); }
    void setSize(int w, int h) override { calls.push_back("size " + std::to_string(w) + "x" + std::to_string(h)); }
    bool saw(const std::string& call) const
    {
        for (const std::string& c : calls)
            if (c == call)
                return true;
        return false;
    }
};

// Feeds \a data in portions of \a portion bytes (the whole at once when 0), each portion until it is used up;
// the last result of decode.
int feed(VImageDecoder& decoder, const Bytes& data, size_t portion = 0)
{
    size_t at = 0;
    int r = 1;
    while (at < data.size()) {
        const size_t n = portion ? std::min(portion, data.size() - at) : data.size() - at;
        size_t used = 0;
        while (used < n) {
            r = decoder.decode(data.data() + at + used, int(n - used));
            if (r <= 0)
                return r;
            used += size_t(r);
        }
        at += n;
    }
    return r;
}

std::string pixels(const VImage& image)
{
    std::string s;
    for (int y = 0; y < image.height(); ++y)
        s.append(reinterpret_cast<const char*>(image.scanLine(y)), size_t(image.width() * image.depth() / 8));
    return s;
}

std::vector<int> rows(int w, const std::vector<int>& order)
{
    std::vector<int> p;
    for (int r : order)
        for (int x = 0; x < w; ++x)
            p.push_back(r * 16 + x);
    return p;
}

const std::vector<uint32_t> Gray4 = {0x000000, 0x555555, 0xaaaaaa, 0xffffff};

VImage readGif(const Bytes& data, int* status = nullptr)
{
    VByteArray array;
    array.duplicate(reinterpret_cast<const char*>(data.data()), uint(data.size()));
    VBuffer buffer(array);
    buffer.open(IoModeRead);
    VImageIO io(&buffer, nullptr);
    const bool ok = io.read();
    if (status)
        *status = io.status();
    return ok ? io.image() : VImage();
}

std::vector<uint32_t> ramp()
{
    std::vector<uint32_t> colors;
    for (int i = 0; i < 256; ++i)
        colors.push_back(uint32_t(i) << 16 | uint32_t(255 - i));
    return colors;
}

} // namespace

TEST_CASE("GIF animations decode the same whole or byte by byte, and tell their consumer as they go")
{
    Frame first;
    first.w = 4;
    first.h = 3;
    first.pixels = rows(4, {0, 1, 2});
    first.delay = 5;
    Frame second;
    second.left = 1;
    second.top = 1;
    second.w = 2;
    second.h = 2;
    second.pixels = {0, 1, 1, 0};
    second.localColors = {0xff0000, 0x00ff00};
    second.transparent = 1;
    const Bytes data = gif(4, 3, ramp(), {first, second}, 3);

    Recorder whole;
    VImageDecoder wholeDecoder(&whole);
    CHECK(feed(wholeDecoder, data) > 0);
    Recorder single;
    VImageDecoder singleDecoder(&single);
    CHECK(feed(singleDecoder, data, 1) > 0);
    CHECK(pixels(wholeDecoder.image()) == pixels(singleDecoder.image()));
    CHECK(whole.calls == single.calls);
    CHECK(whole.frames == 2);

    const std::vector<std::string> expected = {"loop 3",          "period 50",       "size 4x3", "changed 0,0 4x1",
                                               "changed 0,1 4x1", "changed 0,2 4x1", "frame",    "period 0",
                                               "changed 1,1 2x1", "changed 1,2 2x1", "frame",    "end"};
    CHECK(whole.calls == expected);
    const VImage& image = wholeDecoder.image();
    REQUIRE(image.depth() == 8);
    CHECK(image.scanLine(0)[3] == 3);
    CHECK(image.scanLine(2)[0] == 32);
    // The second frame's own table holds its transparent entry; its transparent pixels keep the first frame's.
    CHECK(image.hasAlpha());
    CHECK(image.color(0) == 0xffff0000u);
    CHECK(image.color(1) == 0x0000ff00u);
    CHECK(image.scanLine(1)[1] == 0);
    CHECK(image.scanLine(1)[2] == 18);
    CHECK(image.scanLine(2)[1] == 33);
    CHECK(image.scanLine(2)[2] == 0);
}

TEST_CASE("interlaced GIF passes show each line over the rows below and skip passes without rows")
{
    const std::vector<int> order = {0, 8, 4, 12, 2, 6, 10, 14, 1, 3, 5, 7, 9, 11, 13, 15};
    Frame frame;
    frame.w = 2;
    frame.h = 16;
    frame.interlaced = true;
    frame.pixels = rows(2, order);
    VImageDecoder full(nullptr);
    feed(full, gif(2, 16, ramp(), {frame}));
    for (int y = 0; y < 16; ++y)
        CHECK(full.image().scanLine(y)[1] == y * 16 + 1);

    frame.pixels = rows(2, {0, 8});
    VImageDecoder coarse(nullptr);
    feed(coarse, gif(2, 16, ramp(), {frame}));
    for (int y = 0; y < 16; ++y)
        CHECK(coarse.image().scanLine(y)[0] == (y < 8 ? 0 : 8 * 16));

    // Three lines: the second pass has no row, the third starts at row 2.
    frame.h = 3;
    frame.pixels = rows(2, {0, 2, 1});
    VImageDecoder small(nullptr);
    feed(small, gif(2, 3, ramp(), {frame}));
    for (int y = 0; y < 3; ++y)
        CHECK(small.image().scanLine(y)[0] == y * 16);

    // While transparent pixels let earlier ones through, nothing is copied down.
    Frame base;
    base.w = 2;
    base.h = 8;
    base.pixels = std::vector<int>(16, 7);
    Frame over = frame;
    over.h = 8;
    over.pixels = {1, 1};
    over.transparent = 9;
    VImageDecoder layered(nullptr);
    feed(layered, gif(2, 8, ramp(), {base, over}));
    CHECK(layered.image().scanLine(0)[0] == 1);
    CHECK(layered.image().scanLine(1)[0] == 7);
}

TEST_CASE("GIF frames smaller than the screen, without a global table and behind an extension decode")
{
    Frame frame;
    frame.left = 1;
    frame.top = 1;
    frame.w = 1;
    frame.h = 1;
    frame.pixels = {2};
    frame.transparent = 0;
    frame.localColors = Gray4;
    VImageDecoder decoder(nullptr);
    CHECK(feed(decoder, gif(3, 2, {}, {frame})) > 0);
    const VImage& image = decoder.image();
    REQUIRE(image.size() == VSize(3, 2));
    CHECK(pixels(image) == std::string("\0\0\0\0\2\0", 6));
    CHECK(image.color(0) == 0x00000000u);
    CHECK(image.color(2) == 0xffaaaaaau);

    // A transparent index beyond the frame's table is no transparency, and fills no screen with itself.
    frame.transparent = 7;
    VImageDecoder beyond(nullptr);
    feed(beyond, gif(3, 2, {}, {frame}));
    CHECK_FALSE(beyond.image().hasAlpha());
    CHECK(pixels(beyond.image()) == std::string("\0\0\0\0\2\0", 6));
    frame.localColors.clear();
    frame.transparent = 200;
    VImageDecoder beyondGlobal(nullptr);
    feed(beyondGlobal, gif(3, 2, Gray4, {frame}));
    REQUIRE(beyondGlobal.image().colorCount() == 4);
    CHECK(pixels(beyondGlobal.image()) == std::string("\0\0\0\0\2\0", 6));
}

TEST_CASE("changes of the transparent index between frames carry the transparent pixels along")
{
    // The first frame fills the screen with its transparent index 0; two extensions then make it 2 and
    // then 3 before the second frame, which keeps 3.
    Frame first;
    first.w = 2;
    first.h = 1;
    first.pixels = {0, 1};
    first.transparent = 0;
    Frame second;
    second.left = 3;
    second.w = 1;
    second.h = 1;
    second.pixels = {1};
    second.transparent = 3;
    Bytes data = gif(4, 1, Gray4, {first, second});
    const uint8_t control[] = {'!', 0xf9};
    const auto firstControl = std::search(data.begin(), data.end(), std::begin(control), std::end(control));
    const auto secondControl = std::search(firstControl + 1, data.end(), std::begin(control), std::end(control));
    REQUIRE(secondControl != data.end());
    const Bytes changes = {'!', 0xf9, 4, 1, 0, 0, 2, 0, '!', 0xf9, 4, 1, 0, 0, 3, 0};
    const long changesEnd = long(secondControl - data.begin() + long(changes.size()));
    data.insert(secondControl, changes.begin(), changes.end());

    // The decoder stops after each frame, which is then as it must be.
    Recorder recorder;
    VImageDecoder decoder(&recorder);
    std::vector<std::string> frames;
    size_t used = 0;
    int r = 0;
    while (used < data.size() && (r = decoder.decode(data.data() + used, int(data.size() - used))) > 0) {
        used += size_t(r);
        if (recorder.frames > int(frames.size()))
            frames.push_back(pixels(decoder.image()));
    }
    CHECK(frames == std::vector<std::string>{std::string("\0\1\0\0", 4), std::string("\3\1\3\1", 4)});
    const VImage& image = decoder.image();
    CHECK(vAlpha(image.color(3)) == 0);
    for (int opaque : {0, 1, 2})
        CHECK(vAlpha(image.color(opaque)) == 255);

    VImageDecoder single(nullptr);
    feed(single, data, 1);
    CHECK(pixels(single.image()) == frames.back());

    // A stream that ends after the changes, with no frame or trailer behind them, shows them.
    VImageDecoder cut(nullptr);
    feed(cut, Bytes(data.begin(), data.begin() + changesEnd));
    CHECK(pixels(cut.image()) == std::string("\3\1\3\3", 4));

    // Each change goes over the whole screen that the first frame filled. One-pixel frames that change it
    // again and again read on a screen of a quarter of a million pixels, whose every frame's bytes pay for
    // it; on a large screen they stop the stream instead of costing the screen each time.
    std::vector<Frame> flicker(40, Frame());
    for (size_t i = 0; i < flicker.size(); ++i) {
        flicker[i].w = flicker[i].h = 1;
        flicker[i].pixels = {1};
        flicker[i].transparent = int(i % 2);
    }
    Recorder paid;
    VImageDecoder animated(&paid);
    CHECK(feed(animated, gif(512, 512, Gray4, flicker)) > 0);
    CHECK(paid.frames == int(flicker.size()));
    CHECK(std::find(paid.calls.begin(), paid.calls.end(), "end") != paid.calls.end());
    CHECK(animated.image().scanLine(511)[511] == 1);
    Recorder costly;
    VImageDecoder stopped(&costly);
    CHECK(feed(stopped, gif(2048, 2048, Gray4, flicker)) < 0);
    CHECK(std::find(costly.calls.begin(), costly.calls.end(), "end") == costly.calls.end());
    CHECK(costly.frames < int(flicker.size()));
}

TEST_CASE("GIF disposal restores the background or the previous picture")
{
    Frame base;
    base.w = 3;
    base.h = 1;
    base.pixels = {1, 1, 1};
    Frame patch;
    patch.left = 1;
    patch.w = 1;
    patch.h = 1;
    patch.pixels = {3};
    Frame after = patch;
    after.left = 2;
    after.pixels = {2};
    for (const auto& [disposal, middle] : {std::pair{2, 2}, std::pair{3, 1}, std::pair{1, 3}}) {
        CAPTURE(disposal);
        patch.disposal = disposal;
        VImageDecoder decoder(nullptr);
        feed(decoder, gif(3, 1, Gray4, {base, patch, after}, -1, 2));
        CHECK(pixels(decoder.image()) == std::string{1, char(middle), 2});
    }
}

TEST_CASE("damaged and hostile GIF data fails quickly and writes only inside the frame")
{
    Frame frame;
    frame.w = 2;
    frame.h = 2;
    frame.pixels = {1, 2, 3, 0};
    const Bytes good = gif(2, 2, Gray4, {frame});
    int status = 0;
    CHECK_FALSE(readGif(good, &status).isNull());
    CHECK(status == 0);

    // Cut anywhere before the end of the frame, nothing is read.
    for (size_t cut : {size_t(3), size_t(10), size_t(30), good.size() - 4}) {
        CAPTURE(cut);
        CHECK(readGif(Bytes(good.begin(), good.begin() + long(cut)), &status).isNull());
        CHECK(status != 0);
    }

    // Surplus pixel data stays out of the rest of the screen; data without a first clear code still starts
    // the table.
    Frame big = frame;
    big.pixels = {1, 2, 3, 0, 3, 3, 3, 3, 3, 3};
    big.startWithClear = false;
    VImageDecoder surplus(nullptr);
    CHECK(feed(surplus, gif(2, 3, Gray4, {big})) > 0);
    CHECK(pixels(surplus.image()) == std::string("\1\2\3\0\0\0", 6));

    struct Case {
        const char* what;
        Bytes data;
    };
    Bytes codeSize13 = good;
    Bytes badIntroducer = good;
    Bytes hugeScreen = good;
    const size_t descriptor = 13 + 12;
    REQUIRE(codeSize13[descriptor] == ',');
    codeSize13[descriptor + 10] = 13;
    badIntroducer[descriptor] = 'x';
    hugeScreen[6] = hugeScreen[7] = hugeScreen[8] = hugeScreen[9] = 0xff;
    Frame wide = frame;
    wide.minCodeSize = 12;
    wide.pixels = {1, 5000, 2, 3};
    Bytes cycle = gif(2, 2, Gray4, {frame});
    // A screen more than the rest of the file could fill at LZW's greatest expansion, behind a tiny frame;
    // a screen of an ordinary size is read behind the tiniest frame.
    Frame dot = frame;
    dot.w = dot.h = 1;
    dot.pixels = {1};
    CHECK_FALSE(readGif(gif(1920, 1080, Gray4, {dot}, -1, 2)).isNull());
    const std::vector<Case> cases = {
        {"screen beyond the data", gif(61448, 33046, Gray4, {dot}, -1, 2)},
        {"minimum code size 13", codeSize13},
        {"unknown block", badIntroducer},
        {"screen too large to hold", hugeScreen},
        {"13-bit code", gif(2, 2, Gray4, {wide})},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        CHECK(readGif(c.data, &status).isNull());
        CHECK(status != 0);
    }

    // The trailer ends the stream: what follows is not taken, and the next call fails.
    Bytes trailing = good;
    trailing.push_back('x');
    VImageDecoder decoder(nullptr);
    int used = 0;
    int r = 0;
    while ((r = decoder.decode(trailing.data() + used, int(trailing.size()) - used)) > 0)
        used += r;
    CHECK(size_t(used) == good.size());
    CHECK(r == -1);
}

TEST_CASE("incremental decoding names the formats it knows and reads them through the registry")
{
    Frame dot;
    dot.w = dot.h = 1;
    dot.pixels = {3};
    const Bytes data = gif(1, 1, Gray4, {dot});
    CHECK(std::string(VImageDecoder::formatName(data.data(), int(data.size()))) == "GIF");
    CHECK(VImageDecoder::formatName(reinterpret_cast<const uchar*>("GIF87"), 5) == nullptr);

    VByteArray array;
    array.duplicate(reinterpret_cast<const char*>(data.data()), uint(data.size()));
    VBuffer buffer(array);
    buffer.open(IoModeRead);
    CHECK(std::string(VImageIO::detectFormat(&buffer)) == "GIF");
    VStrList input = VImageIO::inputFormats();
    std::string list;
    for (char* s = input.first(); s; s = input.next())
        list += std::string(s) + " ";
    CHECK(list == "BMP GIF PBM PGM PNG PPM XBM XPM ");
    // The registry has added PNG to incremental decoding.
    VStrList names = VImageDecoder::inputFormats();
    REQUIRE(names.count() == 2);
    CHECK(std::string(names.at(0)) == "GIF");
    CHECK(std::string(names.at(1)) == "PNG");

    const VImage image = readGif(data);
    REQUIRE(!image.isNull());
    CHECK(image.color(image.scanLine(0)[0]) == 0xffffffffu);
    // The device is left just after the first frame.
    buffer.at(0);
    VImageIO io(&buffer, "GIF");
    CHECK(io.read());
    CHECK(buffer.at() == int(data.size()) - 1);

    // Bytes that no format takes are refused once the header buffer is full.
    VImageDecoder decoder(nullptr);
    const std::string junk(40, 'j');
    CHECK(decoder.decode(reinterpret_cast<const uchar*>(junk.data()), 40) == 32);
    CHECK(decoder.decode(reinterpret_cast<const uchar*>(junk.data()), 8) == 0);
}

TEST_CASE("randomly damaged GIF and PNG data ends quickly, whole or byte by byte, without harm")
{
    // A two-frame interlaced GIF with a local table and transparency, and a PNG with alpha, as seeds.
    Frame first;
    first.w = 5;
    first.h = 9;
    first.interlaced = true;
    first.pixels = rows(5, {0, 8, 4, 2, 6, 1, 3, 5, 7});
    Frame second;
    second.left = 2;
    second.top = 3;
    second.w = 3;
    second.h = 2;
    second.pixels = {1, 0, 1, 0, 1, 0};
    second.localColors = Gray4;
    second.transparent = 0;
    second.disposal = 3;
    VImage picture(6, 5, 32);
    picture.setAlpha(true);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            reinterpret_cast<VRgb*>(picture.scanLine(y))[x] = vRgba(x * 40, y * 50, 9, x * 50);
    VByteArray pngBytes;
    VBuffer out(pngBytes);
    out.open(IoModeWrite);
    VImageIO writer(&out, "PNG");
    writer.setImage(picture);
    REQUIRE(writer.write());
    out.close();
    const std::vector<Bytes> seeds = {gif(5, 9, ramp(), {first, second}, 0),
                                      Bytes(pngBytes.data(), pngBytes.data() + pngBytes.size())};

    uint32_t state = 20240611;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (const Bytes& seed : seeds) {
        for (int round = 0; round < 300; ++round) {
            Bytes data = seed;
            const int changes = 1 + int(next() % 4);
            for (int i = 0; i < changes; ++i)
                data[next() % data.size()] = uint8_t(next());
            if (next() % 4 == 0)
                data.resize(next() % data.size());
            CAPTURE(round);
            const VImage image = readGif(data);
            if (!image.isNull())
                CHECK(image.bytesPerLine() * image.height() == image.byteCount());
            VImageDecoder decoder(nullptr);
            feed(decoder, data, 1 + next() % 7);
        }
    }
}
