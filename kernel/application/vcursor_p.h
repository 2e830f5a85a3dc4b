#ifndef VCURSOR_P_H
#define VCURSOR_P_H

// The shared data of cursors, for the files that make cursors from pictures.

#include <vcursor.h>
#include <vpoint.h>

#include "../../tools/win/vwinowner_p.h"

#include <vector>

/// The two planes that CreateCursor takes: rows of 16-bit words, the most significant bit leftmost. A pixel is
/// transparent unless set.
struct VCursorPlanes {
    enum Pixel { Transparent, Black, White, Inverted };

    VCursorPlanes() = default;
    VCursorPlanes(int w, int h);
    void set(int x, int y, Pixel pixel);

    int width = 0;
    int height = 0;
    int rowBytes = 0;
    std::vector<uchar> andPlane;
    std::vector<uchar> xorPlane;
};

struct VCursorData {
    int count = 1;
    int shape = ArrowCursor;
    VPoint hotSpot;
    VCursorPlanes planes;     // drawn shapes and bitmap cursors, filled before their handle is made
    VCursorHandle handle;     // Windows' own (LoadCursor), or made by CreateCursor and destroyed with the data
    bool triedHandle = false; // a handle that could not be made is not asked for again at every mouse move
};

/// New data of \a shape with one reference.
VCursorData* velto_new_cursor_data(int shape);
/// Makes \a cursor use \a data, whose reference it takes over, dropping its own.
void velto_adopt_cursor_data(VCursor& cursor, VCursorData* data);

#endif
