#ifndef VPIXMAP_P_H
#define VPIXMAP_P_H

// The pixmap's shared record and what the pixmap, bitmap, storage and printer files share.

#include <vbitmap.h>
#include <vimage.h>
#include <vpixmap.h>

#include "vgdi_p.h"

#include <cstring>

struct VMultiCellRef;

struct VPixmap::Data {
    int count = 1;
    int w = 0;
    int h = 0;
    short depth = 0; // 1, the display depth, or 0 for invalid parameters
    bool uninitialised = true;
    bool bitmap = false;
    bool selfMask = false;
    bool multiCell = false;
    int serial = 0;
    VBitmap* mask = nullptr;
    VPixmap* maskedCopy = nullptr; // made by masked bitBlt on Windows 95/98
    // The bitmap and its memory context are the record's, so that every copy sees the picture move in and
    // out of the shared storage.
    VMemoryBitmap picture;
    VMultiCellRef* cell = nullptr; // while multiCell
    int optimization = VPixmap::NormalOptim;
};

/// Gives the private parts of pixmaps to the other pixmap files and to the painter.
struct VPixmapAccess {
    using Data = VPixmap::Data;
    static Data* data(const VPixmap& pixmap) { return pixmap.data; }
    static void sync(VPixmap& pixmap) { pixmap.syncHandle(); }
    /// Gives \a pixmap a bitmap of its own of its size and depth, selected into a new memory context; false
    /// when Windows cannot make one.
    static bool allocate(Data* data);
    /// The context and first row through which \a pixmap's picture is reached, in its own context or in the
    /// shared storage.
    static HDC pictureContext(const VPixmap& pixmap, int* yOffset);
    /// Copies a \a w x \a h part of \a src to \a dst as it is (mask ignored).
    static void copyPicture(const VPixmap& src, int sx, int sy, VPixmap& dst, int dx, int dy, int w, int h);
    /// A new pixmap of \a pixmap's kind (depth, bitmap flag) and of the given size and optimisation.
    static VPixmap make(int w, int h, int depth, bool bitmap, VPixmap::Optimization optimization)
    {
        return VPixmap(w, h, depth, bitmap, optimization);
    }
    static void setUninitialised(VPixmap& pixmap, bool uninitialised) { pixmap.setUninitialised(uninitialised); }
};

/// A DIB header with a full colour table behind it: GDI reads 2^depth entries for depths up to 8 whatever
/// the picture holds, so the table is always there, zero-filled past the colours given.
struct VDibInfo {
    /// A top-down picture of \a w x \a h pixels of \a bitCount bits with \a colorsUsed table entries and
    /// \a sizeImage bytes of pixels (0: GDI works it out); the table is zeroed.
    VDibInfo(int w, int h, int bitCount, int colorsUsed, int sizeImage = 0)
    {
        std::memset(this, 0, sizeof(*this));
        header.biSize = sizeof(BITMAPINFOHEADER);
        header.biWidth = w;
        header.biHeight = -h;
        header.biPlanes = 1;
        header.biBitCount = WORD(bitCount);
        header.biCompression = BI_RGB;
        header.biSizeImage = DWORD(sizeImage);
        header.biClrUsed = DWORD(colorsUsed);
    }
    /// The table takes the image's colours (at most 256) as blue, green, red and 0.
    void setColors(const VImage& image)
    {
        const int n = vMin(image.colorCount(), 256);
        for (int i = 0; i < n; ++i) {
            const VRgb c = image.color(i);
            colors[i] = RGBQUAD{BYTE(vBlue(c)), BYTE(vGreen(c)), BYTE(vRed(c)), 0};
        }
    }

    BITMAPINFOHEADER header;
    RGBQUAD colors[256];
};

/// Gives a stored picture a bitmap of its own for the scope, so that GDI can read or write it, and puts it back
/// into the shared storage afterwards.
class VScopedOwnBitmap {
public:
    explicit VScopedOwnBitmap(const VPixmap* pixmap);
    ~VScopedOwnBitmap();
    VScopedOwnBitmap(const VScopedOwnBitmap&) = delete;
    VScopedOwnBitmap& operator=(const VScopedOwnBitmap&) = delete;

private:
    VPixmap* m_pixmap;
    bool m_stored;
};

// Shared storage of small pictures on Windows 95/98 (vpixmap_multicell_win.cpp).

/// Moves \a pixmap's picture into the shared storage; its first row there, or -1 when it stays where it is.
int velto_multicell_enter(VPixmap* pixmap);
/// Gives \a pixmap a bitmap and context of its own again, with its picture unless \a discard.
void velto_multicell_leave(VPixmap* pixmap, bool discard);
/// The context of the storage pixmap holding \a data's picture and the picture's first row in it.
HDC velto_multicell_context(const VPixmapAccess::Data* data, int* offset);
/// Test seams: the free row ranges of the storage list \a index (its first cell pixmap), as start and size
/// pairs, and the number of cell pixmaps in it.
int velto_multicell_cells(int index);
int velto_multicell_free_bands(int index, int cell, short* starts, short* sizes, int max);
int velto_multicell_cell_height(int index, int cell);

#endif
