#ifndef VIMAGE_H
#define VIMAGE_H

/// VImage: a device-independent picture of depth 1, 8 (indexes into a colour table) or 32 (VRgb words), with
/// lines 32-bit aligned. Copies share one record until one of them changes.

#include <vcolor.h>
#include <vcstring.h>
#include <vglobal.h>
#include <vpoint.h>
#include <vsize.h>
#include <vstrlist.h>
#include <vstring.h>
#include <vvaluelist.h>

class VPixmap;

/// The key of an image's text entry: a keyword and a language, ordered by keyword, then language.
struct VImageTextKey {
    VImageTextKey() = default;
    VImageTextKey(const VCString& k, const VCString& l) : key(k), lang(l) {}
    VCString key;
    VCString lang;
    bool operator<(const VImageTextKey& other) const
    {
        return key < other.key || (!(other.key < key) && lang < other.lang);
    }
    bool operator==(const VImageTextKey& other) const { return key == other.key && lang == other.lang; }
};

class VImage {
public:
    /// Bit orders of 1-bit images.
    enum Endian { IgnoreEndian = 0, BigEndian = 1, LittleEndian = 2 };
    /// Conversion flags (one int): colour mode in bits 0-1, alpha dithering in bits 2-3, colour dithering in
    /// bits 4-5, and ColorDitherAlways.
    enum ConversionFlags {
        AutoColor = 0,
        MonoOnly = 2,
        ColorOnly = 3,
        AlphaDitherThreshold = 0x00,
        AlphaDitherOrdered = 0x04,
        AlphaDitherDiffuse = 0x08,
        ColorDitherDiffuse = 0x00,
        ColorDitherOrdered = 0x10,
        ColorDitherThreshold = 0x20,
        ColorDitherAlways = 0x40
    };

    /// The null image.
    VImage();
    VImage(int w, int h, int depth, int numColors = 0, int bitOrder = IgnoreEndian);
    /// The picture of an XPM text compiled into the program, one string a line; null when it is malformed.
    explicit VImage(const char* const xpm[]);
    explicit VImage(char* xpm[]) : VImage(const_cast<const char* const*>(xpm)) {}
    VImage(const VImage& image);
    VImage& operator=(const VImage& image);
    /// The picture of \a pixmap (see VPixmap::convertToImage).
    VImage& operator=(const VPixmap& pixmap);
    ~VImage();

    /// Makes a new picture whose pixels are all 0; false (and a null image) for sizes of 0 or less, a depth
    /// other than 1, 8 and 32, a 1-bit image without a bit order, or a picture too large to hold.
    bool create(int w, int h, int depth, int numColors = 0, int bitOrder = IgnoreEndian);
    /// A deep copy.
    VImage copy() const;
    void detach();

    bool isNull() const;
    int width() const;
    int height() const;
    VSize size() const { return VSize(width(), height()); }
    int depth() const;
    int colorCount() const;
    int byteCount() const;
    int bytesPerLine() const;
    int bitOrder() const;
    bool hasAlpha() const;
    void setAlpha(bool alpha);
    uchar* pixelData() const;
    /// The table of line addresses, one for each line; null for a null image.
    uchar** lineTable() const;
    uchar* scanLine(int line) const;
    VRgb color(int i) const;
    void setColor(int i, VRgb color);
    void setColorCount(int n);
    /// Dots per metre.
    int resolutionX() const;
    int resolutionY() const;
    void setResolutionX(int dpm);
    void setResolutionY(int dpm);
    VPoint offset() const;
    void setOffset(const VPoint& offset);

    void fill(uint pixel);
    /// Inverts every colour; with \a keepAlpha the alpha of a 32-bit image stays.
    void invert(bool keepAlpha = true);
    /// Whether every pixel (32 bits) or every colour-table entry is grey.
    bool isGrayscale() const;
    /// 2 on a little-endian machine, 1 on a big-endian one.
    static int machineByteOrder();

    /// The text stored under \a key; a null string when there is none.
    VString text(const VImageTextKey& key) const;
    VValueList<VImageTextKey> textKeys() const;
    void setText(const char* key, const char* lang, const VString& text);

    /// Reads the image from \a len bytes in \a format (detected when null); on failure the image stays.
    bool readFromData(const uchar* buf, uint len, const char* format = nullptr);
    bool readFromData(const VByteArray& data, const char* format = nullptr);
    /// The format of an image file, or null (see VImageIO).
    static const char* detectFormat(const VString& fileName);
    /// The names of the formats images can be read from, sorted (see VImageIO).
    static VStrList inputFormats();
    /// The names of the formats images can be written in, sorted.
    static VStrList outputFormats();

    /// The picture at another depth (1, 8 or 32), dithered as \a flags say when colours are lost.
    VImage convertDepth(int depth, int flags) const;
    VImage convertDepth(int depth) const { return convertDepth(depth, 0); }
    /// A 1-bit image in the other bit order; a null image for other depths.
    VImage toBitOrder(int order) const;
    /// A 1-bit mask (most significant bit first) whose set bits are the opaque pixels; null without alpha.
    VImage alphaMask(int flags = 0) const;
    /// A 1-bit mask (least significant bit first) whose set bits are the foreground: every pixel but those
    /// of the corner colour that reach the border through that colour. Without \a clipTight the foreground
    /// grows by one pixel.
    VImage backgroundMask(bool clipTight = true) const;
    /// The picture scaled to \a w x \a h by averaging the source pixels each target pixel covers: 32 bits,
    /// or 8 bits for a grey picture without alpha; a null image for a size of 0 or less.
    VImage smoothScaled(int w, int h) const;

private:
    struct Data;
    Data* d;
    void reset();
};

/// Whether red, green and blue are equal.
bool velto_is_gray(VRgb rgb);
/// Converts an 8- or 32-bit image to a 1-bit one (colour 0 white, colour 1 black, most significant bit first);
/// in alpha mode the set bits are the opaque pixels.
void velto_image_mono(const VImage& source, VImage& result, int flags, bool alphaMode);
/// The table whose entry b is b with its bits in reverse order.
const uchar* velto_bit_flip_table();

#endif
