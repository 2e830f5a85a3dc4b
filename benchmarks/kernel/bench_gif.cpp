// Times decoding a GIF whose screen is filled behind a one-pixel frame and whose transparent index then
// changes through one graphic control extension, against the same with 200 such extensions before the
// next frame: the extensions are a few bytes each and may cost at most as much again as the screen once.
// Prints what it measured; exits with 1 when the bound is broken.

#include <vimage.h>
#include <vimagedecoder.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<unsigned char>;

constexpr int Screen = 4000;
constexpr int ManyChanges = 200;
constexpr double Allowed = 2.0;

void put16(Bytes& b, int v)
{
    b.push_back(static_cast<unsigned char>(v & 0xff));
    b.push_back(static_cast<unsigned char>(v >> 8));
}

// One 1 x 1 frame at the top left, with index 0.
void frame(Bytes& b)
{
    b.push_back(',');
    for (int v : {0, 0, 1, 1})
        put16(b, v);
    b.insert(b.end(), {0, 2, 2, 0x44, 0x01, 0});
}

// A graphic control extension whose transparent index is \a index.
void control(Bytes& b, int index) { b.insert(b.end(), {'!', 0xf9, 4, 1, 0, 0, static_cast<unsigned char>(index), 0}); }

// Four grey colours, background 1 filling the screen, transparent index 0; then \a changes extensions
// alternating between indexes 2 and 3, and a second frame.
Bytes animation(int changes)
{
    Bytes b = {'G', 'I', 'F', '8', '9', 'a'};
    put16(b, Screen);
    put16(b, Screen);
    b.insert(b.end(), {0x81, 1, 0, 0, 0, 0, 0x55, 0x55, 0x55, 0xaa, 0xaa, 0xaa, 0xff, 0xff, 0xff});
    control(b, 0);
    frame(b);
    for (int i = 0; i < changes; ++i)
        control(b, 2 + (i & 1));
    frame(b);
    b.push_back(';');
    return b;
}

bool decode(const Bytes& data)
{
    VImageDecoder decoder(nullptr);
    size_t used = 0;
    int r = 1;
    while (used < data.size() && (r = decoder.decode(data.data() + used, int(data.size() - used))) > 0)
        used += size_t(r);
    return used == data.size() && decoder.image().width() == Screen;
}

double best(const Bytes& data)
{
    double fastest = 1e9;
    for (int round = 0; round < 3; ++round) {
        const auto start = Clock::now();
        if (!decode(data))
            return -1;
        fastest = std::min(fastest, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return fastest;
}

} // namespace

int main(int, char**)
{
    const double one = best(animation(1));
    const double many = best(animation(ManyChanges));
    if (one <= 0 || many <= 0) {
        std::printf("decoding the animation failed\n");
        return 1;
    }
    const double ratio = many / one;
    std::printf("GIF of %d x %d: %d index changes take %.3f s, one %.3f s: %.2f times (at most %.1f)\n", Screen, Screen,
                ManyChanges, many, one, ratio, Allowed);
    return ratio <= Allowed ? 0 : 1;
}
