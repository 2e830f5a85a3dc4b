#ifndef WALKIMAGE_H
#define WALKIMAGE_H

// Reads the lines and every colour of an image, so that the sanitizers see any line or table that does not
// hold what the image says. A few bytes of input may describe a picture of a gigabyte, which is allowed:
// of such a picture every line's ends and a sample of whole lines are read.

#include <vimage.h>

inline unsigned walkImage(const VImage& image)
{
    constexpr int WholeLines = 1 << 22; // bytes read whole in all
    unsigned sum = 0;
    const int h = image.height();
    const int bpl = image.bytesPerLine();
    const int step = bpl > 0 && VInt64(bpl) * h > WholeLines ? int(VInt64(bpl) * h / WholeLines) + 1 : 1;
    for (int y = 0; y < h; ++y) {
        const uchar* line = image.scanLine(y);
        if (bpl > 0)
            sum += line[0] + line[bpl - 1];
        if (y % step == 0 || y == h - 1)
            for (int i = 0; i < bpl; ++i)
                sum += line[i];
    }
    for (int i = 0; i < image.colorCount(); ++i)
        sum += image.color(i);
    return sum;
}

#endif
