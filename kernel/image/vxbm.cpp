#include <viodevice.h>
#include <vimage.h>
#include <vimageio.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "vimageformats_p.h"
#include "../../tools/text/vhexdigit_p.h"

// X bitmaps: two "#define name_width N" lines, then C text in which every "0x" is followed by two hex
// digits, rows of whole bytes, least significant bit first, 1 meaning black.

namespace {

// One line of at most \a maximum bytes (the rest of a longer line is left for the next call), without its
// line end; false at the end of the data.
bool readLine(VIODevice* dev, std::string& line, size_t maximum)
{
    line.clear();
    int c = 0;
    while (line.size() < maximum && (c = dev->getch()) >= 0) {
        if (c == '\n')
            return true;
        line += char(c);
    }
    return !line.empty();
}

bool isIdentChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The number right after "#define", blanks, a name and blanks at the start of \a line; -1 when there is none
// or it does not fit an int.
int defineValue(const std::string& line)
{
    size_t i = 7;
    if (line.compare(0, 7, "#define") != 0)
        return -1;
    auto blanks = [&] {
        const size_t from = i;
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        return i > from;
    };
    if (!blanks())
        return -1;
    const size_t name = i;
    while (i < line.size() && isIdentChar(line[i]))
        ++i;
    if (i == name || !blanks())
        return -1;
    if (i >= line.size() || line[i] < '0' || line[i] > '9')
        return -1;
    VInt64 v = 0;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i)
        if ((v = v * 10 + (line[i] - '0')) > 0x7fffffff)
            return -1;
    return int(v);
}

bool writeText(VIODevice* dev, const std::string& s)
{
    return dev->writeBlock(s.data(), uint(s.size())) == int(s.size());
}

} // namespace

VCString velto_file_base_identifier(const VString& fileName)
{
    std::string name = fileName.isEmpty() ? std::string() : std::string(fileName.toLatin1());
    for (char sep : {'/', '\\'}) {
        const size_t at = name.rfind(sep);
        if (at != std::string::npos)
            name = name.substr(at);
    }
    size_t i = 0;
    while (i < name.size() && !((name[i] >= 'a' && name[i] <= 'z') || (name[i] >= 'A' && name[i] <= 'Z')))
        ++i;
    if (i == name.size())
        return VCString("dummy");
    size_t end = i;
    while (end < name.size() && isIdentChar(name[end]))
        ++end;
    return VCString(name.substr(i, end - i).c_str());
}

void velto_read_xbm(VImageIO* io)
{
    VIODevice* dev = io->ioDevice();
    std::string line;
    if (!readLine(dev, line, 299))
        return;
    const int w = defineValue(line);
    if (!readLine(dev, line, 299))
        return;
    const int h = defineValue(line);
    if (w < 1 || w > 32767 || h < 1 || h > 32767)
        return;
    size_t at = std::string::npos;
    while ((at = line.find("0x")) == std::string::npos)
        if (!readLine(dev, line, 299))
            return;
    // Every byte of the rows is "0x" and two digits, from the first "0x" on. A file cut short keeps the rows
    // it holds, so only a large picture must be filled.
    const int perRow = (w + 7) / 8;
    const VInt64 left = velto_image_bytes_left(dev);
    if (left >= 0 && !velto_image_costs_little(w, h, 1) && VInt64(h) * perRow * 4 > left + VInt64(line.size() - at))
        return;
    VImage image;
    if (!image.create(w, h, 1, 2, VImage::LittleEndian))
        return;
    image.setColor(0, 0xffffffffu);
    image.setColor(1, 0xff000000u);
    int x = 0;
    int y = 0;
    while (y < h) {
        // A value is "0x" and two digits inside this line; anything shorter sends us to the next line.
        if (at != std::string::npos && at + 4 <= line.size()) {
            const int hi = velto_hex_value(uchar(line[at + 2]));
            const int lo = velto_hex_value(uchar(line[at + 3]));
            image.scanLine(y)[x] = uchar((vMax(hi, 0) << 4) | vMax(lo, 0));
            if (++x == perRow) {
                x = 0;
                ++y;
            }
            at = line.find("0x", at + 2);
            continue;
        }
        if (!readLine(dev, line, 299))
            break;
        at = line.find("0x");
    }
    io->setImage(image);
    io->setStatus(0);
}

void velto_write_xbm(VImageIO* io)
{
    VIODevice* dev = io->ioDevice();
    io->setStatus(1);
    VImage image = io->image();
    if (image.depth() != 1)
        image = image.convertDepth(1, 0);
    if (image.bitOrder() != VImage::LittleEndian)
        image = image.toBitOrder(VImage::LittleEndian);
    if (image.isNull())
        return;
    const VCString id = velto_file_base_identifier(io->fileName());
    const int w = image.width();
    const int h = image.height();
    char buf[200];
    std::snprintf(buf, sizeof buf, "#define %s_width %d\n#define %s_height %d\nstatic char %s_bits[] = {\n ", id.data(),
                  w, id.data(), h, id.data());
    std::string text = buf;
    const bool reversed = image.colorCount() == 2 && vGray(image.color(0)) < vGray(image.color(1));
    static const char digits[] = "0123456789abcdef";
    const int perRow = (w + 7) / 8;
    VInt64 count = 0;
    const VInt64 total = VInt64(h) * perRow;
    for (int y = 0; y < h; ++y) {
        const uchar* line = image.scanLine(y);
        for (int i = 0; i < perRow; ++i) {
            const int b = reversed ? 255 - line[i] : line[i];
            text += "0x";
            text += digits[b >> 4];
            text += digits[b & 15];
            if (++count < total)
                text += count % 15 == 0 ? ",\n " : ",";
        }
        if (text.size() > 65536) {
            if (!writeText(dev, text))
                return;
            text.clear();
        }
    }
    text += " };\n";
    if (writeText(dev, text))
        io->setStatus(0);
}
