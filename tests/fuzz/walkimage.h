#ifndef WALKIMAGE_H
#define WALKIMAGE_H

// Reads every byte of every line and every colour of an image, so that the sanitizers see any line or
// table that does not hold what the image says.

#include <vimage.h>

inline unsigned walkImage(const VImage& image)
{
    unsigned sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int i = 0; i < image.bytesPerLine(); ++i)
            sum += image.scanLine(y)[i];
    for (int i = 0; i < image.colorCount(); ++i)
        sum += image.color(i);
    return sum;
}

#endif
