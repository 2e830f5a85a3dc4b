#include <vimage.h>

#include <algorithm>
#include <vector>

// Smooth scaling by area averaging, and the mask that guesses the background from the corners.

namespace {

// Fixed point: a source pixel or line contributes its share of Scale to each target one it covers.
constexpr int Scale = 4096;
constexpr int Half = 2048;

// The sums gathered for one target pixel. With alpha, colours are weighted by it, so that transparent
// pixels do not darken their neighbours.
struct Sum {
    VInt64 r = 0, g = 0, b = 0;
    int a = Half;
    int plainR = Half, plainG = Half, plainB = Half;

    void add(int f, VRgb c, bool alpha)
    {
        if (alpha) {
            const int weight = f * vAlpha(c);
            r += VInt64(weight) * vRed(c);
            g += VInt64(weight) * vGreen(c);
            b += VInt64(weight) * vBlue(c);
            a += weight;
        } else {
            plainR += f * vRed(c);
            plainG += f * vGreen(c);
            plainB += f * vBlue(c);
        }
    }

    VRgb take(bool alpha)
    {
        VRgb result;
        if (alpha) {
            const VInt64 weight = a - Half;
            auto channel = [weight](VInt64 sum) {
                return weight > 0 ? int(std::min<VInt64>(255, (sum + weight / 2) / weight)) : 0;
            };
            result = vRgba(channel(r), channel(g), channel(b), std::min(255, a / Scale));
        } else {
            result =
                vRgba(std::min(255, plainR / Scale), std::min(255, plainG / Scale), std::min(255, plainB / Scale), 255);
        }
        *this = Sum();
        return result;
    }
};

// Factors below one would never complete a target pixel; a huge enlargement gives a factor beyond an int.
VInt64 factor(int to, int from) { return std::max<VInt64>(1, VInt64(double(to) / double(from) * double(Scale))); }

void scale32(const VImage& src, VImage& dst)
{
    const int sw = src.width();
    const int sh = src.height();
    const int dw = dst.width();
    const int dh = dst.height();
    const bool alpha = src.hasAlpha();
    const VInt64 sx = factor(dw, sw);
    const VInt64 sy = factor(dh, sh);
    std::vector<Sum> columns(static_cast<size_t>(sw));
    std::vector<VRgb> line(static_cast<size_t>(sw));
    const VRgb* current = nullptr;
    int nextSourceLine = 0;
    VInt64 yLeft = sy;
    bool needLine = true;
    auto readLine = [&] {
        if (needLine && nextSourceLine < sh) {
            current = reinterpret_cast<const VRgb*>(src.scanLine(nextSourceLine++));
            needLine = false;
        }
    };
    for (int y = 0; y < dh; ++y) {
        const VRgb* vertical;
        if (sh == dh) {
            vertical = reinterpret_cast<const VRgb*>(src.scanLine(y));
        } else {
            int toFill = Scale;
            while (yLeft < toFill) {
                readLine();
                for (int x = 0; x < sw; ++x)
                    columns[size_t(x)].add(int(yLeft), current[x], alpha);
                toFill -= yLeft;
                yLeft = sy;
                needLine = true;
            }
            readLine();
            for (int x = 0; x < sw; ++x) {
                columns[size_t(x)].add(toFill, current[x], alpha);
                line[size_t(x)] = columns[size_t(x)].take(alpha);
            }
            yLeft -= toFill;
            if (yLeft == 0) {
                yLeft = sy;
                needLine = true;
            }
            vertical = line.data();
        }

        auto* out = reinterpret_cast<VRgb*>(dst.scanLine(y));
        if (sw == dw) {
            std::copy(vertical, vertical + sw, out);
            continue;
        }
        Sum sum;
        int toFill = Scale;
        int x = 0;
        for (int i = 0; i < sw && x < dw; ++i) {
            VInt64 left = sx;
            while (left >= toFill && x < dw) {
                sum.add(toFill, vertical[i], alpha);
                out[x++] = sum.take(alpha);
                left -= toFill;
                toFill = Scale;
            }
            if (x < dw && left > 0) {
                sum.add(int(left), vertical[i], alpha);
                toFill -= int(left);
            }
        }
        // A truncated factor leaves the last pixels short: they take the rest from the last source pixel.
        while (x < dw) {
            sum.add(toFill, vertical[sw - 1], alpha);
            out[x++] = sum.take(alpha);
            toFill = Scale;
        }
    }
}

} // namespace

VImage VImage::smoothScaled(int w, int h) const
{
    if (isNull() || w <= 0 || h <= 0)
        return VImage();
    if (w == width() && h == height())
        return *this;
    const bool grey = depth() != 32 && !hasAlpha() && isGrayscale();
    const VImage source = depth() == 32 ? *this : convertDepth(32);
    VImage result;
    if (source.isNull() || !result.create(w, h, 32))
        return VImage();
    result.setAlpha(source.hasAlpha());
    scale32(source, result);
    // Grey pictures stay 8-bit, with an exact palette of the greys they have.
    return grey ? result.convertDepth(8, 0) : result;
}

VImage VImage::backgroundMask(bool clipTight) const
{
    if (isNull())
        return VImage();
    const VImage image = depth() == 32 ? *this : convertDepth(32, 0);
    const int w = image.width();
    const int h = image.height();
    VImage mask;
    if (image.isNull() || !mask.create(w, h, 1, 2, LittleEndian))
        return VImage();
    mask.setColor(0, 0x00ffffffu);
    mask.setColor(1, 0x00000000u);
    auto rgb = [&](int x, int y) { return reinterpret_cast<const VRgb*>(image.scanLine(y))[x] & 0xffffffu; };

    const VRgb topLeft = rgb(0, 0), topRight = rgb(w - 1, 0);
    const VRgb bottomLeft = rgb(0, h - 1), bottomRight = rgb(w - 1, h - 1);
    VRgb background = topLeft;
    if (topLeft != topRight && topLeft != bottomLeft && topLeft != bottomRight) {
        background = topRight;
        if (topRight != bottomLeft && topRight != bottomRight && bottomLeft == bottomRight)
            background = bottomRight;
    }

    // Background is what the corner colour reaches from the border through pixels of that colour.
    std::fill(mask.pixelData(), mask.pixelData() + mask.byteCount(), uchar(0xff));
    auto bit = [&](int x, int y) { return (mask.scanLine(y)[x >> 3] >> (x & 7)) & 1; };
    auto setBit = [&](int x, int y, bool on) {
        uchar& byte = mask.scanLine(y)[x >> 3];
        byte = uchar(on ? byte | (1 << (x & 7)) : byte & ~(1 << (x & 7)));
    };
    std::vector<std::pair<int, int>> stack;
    auto clear = [&](int x, int y) {
        if (bit(x, y) && rgb(x, y) == background) {
            setBit(x, y, false);
            stack.emplace_back(x, y);
        }
    };
    for (int x = 0; x < w; ++x) {
        clear(x, 0);
        clear(x, h - 1);
    }
    for (int y = 0; y < h; ++y) {
        clear(0, y);
        clear(w - 1, y);
    }
    while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        if (x > 0)
            clear(x - 1, y);
        if (x + 1 < w)
            clear(x + 1, y);
        if (y > 0)
            clear(x, y - 1);
        if (y + 1 < h)
            clear(x, y + 1);
    }

    if (!clipTight) {
        // The foreground grows by one pixel into the background around it.
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (rgb(x, y) == background)
                    continue;
                if (x > 0)
                    setBit(x - 1, y, true);
                if (x + 1 < w)
                    setBit(x + 1, y, true);
                if (y > 0)
                    setBit(x, y - 1, true);
                if (y + 1 < h)
                    setBit(x, y + 1, true);
            }
        }
    }
    return mask;
}
