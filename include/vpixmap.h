#ifndef VPIXMAP_H
#define VPIXMAP_H

/// VPixmap: an off-screen picture in the display's format, painted on with VPainter and copied with bitBlt.
/// Copies share one picture until one of them changes. A pixmap may carry a mask (a VBitmap) whose set
/// pixels mark the opaque part of the picture.

#include <vcolor.h>
#include <vpaintdevice.h>
#include <vpoint.h>
#include <vrect.h>
#include <vsize.h>
#include <vwindowdefs.h>

class VBitmap;
class VImage;
class VString;
class VWidget;
class VWMatrix;

class VPixmap : public VPaintDevice {
public:
    /// How a picture is converted from an image: Auto keeps two-colour black-and-white images monochrome,
    /// Color never makes a monochrome picture, Mono always does.
    enum ColorMode { Auto = 0, Color = 1, Mono = 2 };
    /// DefaultOptim is NormalOptim. MemoryOptim keeps small pictures in shared storage on Windows 95/98;
    /// BestOptim keeps the masked copies that bitBlt makes there.
    enum Optimization { DefaultOptim = 0, MemoryOptim = 1, NormalOptim = 2, BestOptim = 3 };

    /// The null pixmap.
    VPixmap();
    /// A pixmap of \a depth 1 or the display depth (-1); any other depth warns and gives a null pixmap. Its
    /// contents are undefined until it is drawn on or filled.
    VPixmap(int w, int h, int depth = -1, Optimization optimization = DefaultOptim);
    VPixmap(const VSize& size, int depth = -1, Optimization optimization = DefaultOptim);
    /// A picture read from the lines of an XPM image; its transparent pixels become the mask.
    VPixmap(const char* xpm[]);
    VPixmap(const char* const xpm[]);
    /// Shares \a pixmap's picture; a pixmap that is being painted on is copied instead.
    VPixmap(const VPixmap& pixmap);
    ~VPixmap() override;
    /// As the copy; refused with a warning while this pixmap is being painted on.
    VPixmap& operator=(const VPixmap& pixmap);

    bool isNull() const;
    int width() const;
    int height() const;
    VSize size() const { return VSize(width(), height()); }
    VRect rect() const { return VRect(0, 0, width(), height()); }
    /// 1 for monochrome pictures, else the display depth.
    int depth() const;
    /// The depth of the display, found once.
    static int defaultDepth();

    /// Paints the whole picture in \a color.
    void fill(const VColor& color = white);
    /// Paints the whole picture with \a widget's background: its colour, or its background pixmap tiled as if
    /// the pixmap lay at (\a xOffset, \a yOffset) in the widget.
    void fill(const VWidget* widget, int xOffset, int yOffset);
    void fill(const VWidget* widget, const VPoint& offset) { fill(widget, offset.x(), offset.y()); }
    /// Changes the size, keeping the top-left part of the picture and of the mask; a size of 0 or less gives
    /// the null pixmap.
    void resize(int w, int h);
    void resize(const VSize& size) { resize(size.width(), size.height()); }

    /// The mask, or null when there is none. It belongs to the pixmap.
    const VBitmap* mask() const;
    /// Sets a copy of \a mask as the mask; a null bitmap removes it, one of another size warns and changes
    /// nothing.
    void setMask(const VBitmap& mask);
    /// True when the pixmap is its own mask.
    bool selfMask() const;
    /// A mask that leaves out the pixels of the corner colour (only those touching the edge when
    /// \a clipTight is true).
    VBitmap createHeuristicMask(bool clipTight = true) const;

    /// The picture under \a matrix, moved so that it starts at (0, 0); see trueMatrix.
    VPixmap xForm(const VWMatrix& matrix) const;
    /// \a matrix followed by the translation that brings a \a w x \a h picture's mapped corners to (0, 0).
    static VWMatrix trueMatrix(const VWMatrix& matrix, int w, int h);

    /// The picture as an image (8 or 32 bits, or 1 bit without a mask); a null image on failure.
    VImage convertToImage() const;
    /// Takes the picture from \a image; false for a null image or when no picture could be made.
    bool convertFromImage(const VImage& image, ColorMode mode = Auto);
    /// As above with image conversion flags (colour mode in bits 0-1, dithering in the others).
    bool convertFromImage(const VImage& image, int conversionFlags);
    /// Reads the image file \a fileName (of \a format, or a detected one) into the picture.
    bool load(const VString& fileName, const char* format = nullptr, ColorMode mode = Auto);
    bool load(const VString& fileName, const char* format, int conversionFlags);

    /// A number that only pixmaps sharing one picture have in common.
    int serialNumber() const;
    Optimization optimization() const;
    void setOptimization(Optimization optimization);
    static Optimization defaultOptimization() { return NormalOptim; }

    /// Makes the picture this pixmap's own before a change.
    virtual void detach();
    /// A pixmap of its own with the same picture, and the mask unless \a ignoreMask.
    VPixmap copy(bool ignoreMask = false) const;

    /// The memory device context holding the picture; null for the null pixmap and for a picture kept in
    /// shared storage (see multiCellContext).
    HDC handle() const;
    /// The Windows bitmap of the picture; null as for handle().
    HBITMAP hbm() const;
    /// For a picture kept in shared storage: the context of the storage and the first row of the picture
    /// in it. Otherwise null and 0.
    HDC multiCellContext() const;
    int multiCellOffset() const;
    bool isMultiCell() const;

protected:
    /// A monochrome picture from packed rows of bits, each row starting on a byte; a set bit is color1.
    /// \a xbitmapOrder reads the least significant bit of each byte first.
    VPixmap(int w, int h, const uchar* bits, bool xbitmapOrder);
    VPixmap(int w, int h, int depth, bool bitmap, Optimization optimization);
    int metric(int metric) const override;

private:
    struct Data;
    void init(int w, int h, int depth, bool bitmap, Optimization optimization);
    void release();
    void syncHandle();
    bool isBitmap() const;
    bool isUninitialised() const;
    void setUninitialised(bool uninitialised);

    Data* data;

    friend class VBitmap;
    friend class VPainter;
    friend struct VPixmapAccess;
    friend struct VMultiCellStorage;
};

#endif
