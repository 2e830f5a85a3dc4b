#include <vcolor.h>
#include <viodevice.h>
#include <vimage.h>
#include <vimageio.h>

#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "vimageformats_p.h"

// X pixmaps: C text whose strings are a values line (width, height, colours, characters per pixel), one line
// per colour (a code, then key and value pairs) and one line of codes per image row.

namespace {

// The strings of an XPM text, from an array compiled into a program or from a device.
class XpmSource {
public:
    explicit XpmSource(const char* const* lines) : m_lines(lines) {}
    explicit XpmSource(VIODevice* device) : m_device(device) {}

    /// The bytes still to come, or -1 when not known (strings compiled into a program are trusted).
    VInt64 bytesLeft() const { return m_device ? velto_image_bytes_left(m_device) : -1; }

    bool next(std::string& s)
    {
        s.clear();
        if (m_lines) {
            if (!m_lines[m_index])
                return false;
            s = m_lines[m_index++];
            return true;
        }
        int c;
        while ((c = m_device->getch()) >= 0 && c != '"') {}
        if (c < 0)
            return false;
        while ((c = m_device->getch()) >= 0 && c != '"')
            s += char(c);
        return c >= 0;
    }

private:
    const char* const* m_lines = nullptr;
    int m_index = 0;
    VIODevice* m_device = nullptr;
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Reads a decimal number that fits an int at \a i; -1 when there is none.
int readInt(const std::string& s, size_t& i)
{
    while (i < s.size() && isBlank(s[i]))
        ++i;
    if (i >= s.size() || s[i] < '0' || s[i] > '9')
        return -1;
    VInt64 v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
        if ((v = v * 10 + (s[i] - '0')) > 0x7fffffff)
            return -1;
    return int(v);
}

// The colour of a colour line's value part; false when it names none.
bool colorOfSpec(const std::string& spec, VRgb& rgb, bool& transparent)
{
    std::string simple = " ";
    bool blank = false;
    for (char c : spec) {
        if (isBlank(c)) {
            blank = true;
            continue;
        }
        if (blank && simple.size() > 1)
            simple += ' ';
        blank = false;
        simple += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    size_t at = std::string::npos;
    size_t keyLength = 0;
    for (const char* key : {" c ", " g ", " g4 ", " m "}) {
        at = simple.find(key);
        if (at != std::string::npos) {
            keyLength = std::char_traits<char>::length(key);
            break;
        }
    }
    if (at == std::string::npos)
        return false;
    std::string value = simple.substr(at + keyLength);
    const size_t end = value.find(' ');
    if (end != std::string::npos)
        value.resize(end);
    transparent = value == "none";
    if (transparent) {
        rgb = 0x00c6c5c6u;
    } else {
        const VColor color{VString(value.c_str())};
        rgb = color.rgb() | 0xff000000u;
    }
    return true;
}

bool readXpm(XpmSource& source, VImage& image)
{
    std::string line;
    if (!source.next(line))
        return false;
    size_t i = 0;
    const int w = readInt(line, i);
    const int h = readInt(line, i);
    const int ncols = readInt(line, i);
    const int cpp = readInt(line, i);
    if (w < 0 || h < 0 || ncols < 0 || cpp < 1 || cpp >= 16)
        return false;
    // Each row is a string in double quotes, two bytes at the least: a row shorter than the picture leaves
    // the rest of its line as it is, so only a large picture needs a code for every pixel.
    const bool wide = ncols > 256;
    const VInt64 left = source.bytesLeft();
    if (left >= 0 && (VInt64(h) * 2 > left ||
                      (!velto_image_costs_little(w, h, wide ? 32 : 8) && VInt64(h) * (VInt64(w) * cpp + 2) > left)))
        return false;
    if (!image.create(w, h, wide ? 32 : 8, wide ? 0 : ncols))
        return false;
    // Codes map to colour-table indexes (8 bits) or to colours (32 bits); every 32-bit value is possible.
    std::unordered_map<std::string, VRgb> codes;
    for (int n = 0; n < ncols; ++n) {
        if (!source.next(line)) {
            vWarning("VImage: XPM color specification missing");
            return false;
        }
        if (line.size() < size_t(cpp)) {
            vWarning("VImage: XPM color specification is missing: %s", line.c_str());
            return false;
        }
        VRgb rgb = 0;
        bool transparent = false;
        if (!colorOfSpec(line.substr(size_t(cpp)), rgb, transparent)) {
            vWarning("VImage: XPM color specification is missing: %s", line.c_str());
            return false;
        }
        if (transparent)
            image.setAlpha(true);
        if (wide) {
            codes[line.substr(0, size_t(cpp))] = rgb;
        } else {
            image.setColor(n, rgb);
            codes[line.substr(0, size_t(cpp))] = VRgb(n);
        }
    }
    for (int y = 0; y < h; ++y) {
        if (!source.next(line)) {
            vWarning("VImage: XPM pixels missing on image line %d", y);
            return false;
        }
        uchar* out = image.scanLine(y);
        for (int x = 0; x < w && size_t(x + 1) * size_t(cpp) <= line.size(); ++x) {
            const auto it = codes.find(line.substr(size_t(x) * size_t(cpp), size_t(cpp)));
            if (wide)
                reinterpret_cast<VRgb*>(out)[x] = it == codes.end() ? 0xffffffffu : it->second;
            else
                out[x] = uchar(it == codes.end() ? 255 : it->second);
        }
    }
    return true;
}

} // namespace

bool velto_read_xpm_lines(VImageIO* io, const char* const* lines, VImage& image)
{
    XpmSource source(lines);
    const bool ok = readXpm(source, image);
    if (!ok)
        image = VImage();
    if (ok && io) {
        io->setImage(image);
        io->setStatus(0);
    }
    return ok;
}

void velto_read_xpm(VImageIO* io)
{
    VIODevice* dev = io->ioDevice();
    // The first line, up to 200 bytes, holds the "/* XPM */" mark.
    std::string first;
    int c = 0;
    while (first.size() < 199 && (c = dev->getch()) >= 0 && c != '\n')
        first += char(c);
    const size_t open = first.find("/*");
    if (open == std::string::npos || open + 8 > first.size() || first.compare(open + 3, 3, "XPM") != 0 ||
        first.compare(open + 7, 2, "*/") != 0)
        return;
    XpmSource source(dev);
    VImage image;
    if (readXpm(source, image)) {
        io->setImage(image);
        io->setStatus(0);
    }
}

void velto_write_xpm(VImageIO* io)
{
    VIODevice* dev = io->ioDevice();
    io->setStatus(1);
    const VImage image = io->image().depth() == 32 ? io->image() : io->image().convertDepth(32, 0);
    if (image.isNull())
        return;
    const int w = image.width();
    const int h = image.height();
    // Colours are numbered in the order they first occur.
    std::unordered_map<VRgb, int> numbers;
    std::vector<VRgb> colors;
    for (int y = 0; y < h; ++y) {
        const auto* in = reinterpret_cast<const VRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            if (numbers.emplace(in[x], int(colors.size())).second)
                colors.push_back(in[x]);
        }
    }
    // One character codes 64 colours, two 4096; more take as many as needed, so codes stay unique.
    int cpp = 1;
    for (VInt64 capacity = 64; capacity < VInt64(colors.size()); capacity *= 64)
        ++cpp;
    static const char alphabet[] = ".#abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    auto code = [cpp](int index) {
        std::string s(size_t(cpp), '.');
        for (int k = cpp - 1; k >= 0; --k, index /= 64)
            s[size_t(k)] = alphabet[index % 64];
        return s;
    };
    char buf[128];
    std::string text =
        "/* XPM */\nstatic char *" + std::string(velto_file_base_identifier(io->fileName()).data()) + "[]={\n";
    std::snprintf(buf, sizeof buf, "\"%d %d %d %d\"", w, h, int(colors.size()), cpp);
    text += buf;
    for (size_t n = 0; n < colors.size(); ++n) {
        const VRgb c = colors[n];
        if (image.hasAlpha() && vAlpha(c) == 0)
            std::snprintf(buf, sizeof buf, ",\n\"%s c None\"", code(int(n)).c_str());
        else
            std::snprintf(buf, sizeof buf, ",\n\"%s c #%02x%02x%02x\"", code(int(n)).c_str(), vRed(c), vGreen(c),
                          vBlue(c));
        text += buf;
    }
    auto flush = [&] {
        const bool ok = dev->writeBlock(text.data(), uint(text.size())) == int(text.size());
        text.clear();
        return ok;
    };
    for (int y = 0; y < h; ++y) {
        text += ",\n\"";
        const auto* in = reinterpret_cast<const VRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            text += code(numbers[in[x]]);
        text += '"';
        if (text.size() > 65536 && !flush())
            return;
    }
    text += "};\n";
    if (flush())
        io->setStatus(0);
}
