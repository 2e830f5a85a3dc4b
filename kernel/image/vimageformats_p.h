#ifndef VIMAGEFORMATS_P_H
#define VIMAGEFORMATS_P_H

// The read and write functions of the built-in image formats.

#include <vglobal.h>

class VCString;
class VDataStream;
class VString;
class VImage;
class VImageIO;

void velto_read_bmp(VImageIO* io);
void velto_write_bmp(VImageIO* io);
/// Device-independent bitmap data (information header, colour table, rows), as the clipboard holds it.
bool velto_read_dib(VDataStream& stream, VImage& image);
bool velto_write_dib(VDataStream& stream, const VImage& image);

class VIODevice;
int velto_read_pnm_int(VIODevice* device);
void velto_read_pnm(VImageIO* io);
void velto_write_pnm(VImageIO* io);

void velto_read_xbm(VImageIO* io);
void velto_write_xbm(VImageIO* io);
void velto_read_xpm(VImageIO* io);
void velto_write_xpm(VImageIO* io);
/// Reads an XPM from its strings; \a io, when not null, receives the image and status 0.
bool velto_read_xpm_lines(VImageIO* io, const char* const* lines, VImage& image);
void velto_read_png(VImageIO* io);
void velto_write_png(VImageIO* io);
/// Registers the PNG format with the image registry and with incremental decoding, once.
void velto_png_init();
/// Registers the PNG format type with incremental decoding alone, once; the image registry's part comes with
/// velto_png_init, which the registry calls when it is set up.
void velto_png_type_init();
/// Reads the first frame of a format that incremental decoding knows.
void velto_image_read_incremental(VImageIO* io);

/// The bytes \a device holds after its position: the limit of what a reader can still be given, against
/// which it measures what a header claims. A sequential device that knows its size gives that size; one that
/// does not gives -1, and nothing is refused.
VInt64 velto_image_bytes_left(VIODevice* device);
/// Deflate's greatest expansion, in bytes out for each byte in.
constexpr VInt64 DeflateMaxRatio = 1032;
/// A picture of at most this many bytes (about 4000 x 4000 at 8 bits) costs little whatever the data, so any
/// input may make one. Files cut short, rows that run-length codes leave blank and rows shorter than the picture
/// describe more pixels than their bytes could, and a reader cannot tell them from a header that lies; a
/// larger picture is made only from data that could fill it at its format's greatest expansion.
constexpr VInt64 AnyPictureBytes = VInt64(1) << 24;
/// Whether an image of this size and depth holds at most AnyPictureBytes, each line counted some bytes more;
/// a size no image can have (not positive) costs nothing either, as making the image fails.
bool velto_image_costs_little(int width, int height, int depth);

/// Warns "VImage::<function>: Index <index> out of range".
void velto_image_index_warning(const char* function, int index);

/// The identifier written XBM and XPM text take from a file name: "dummy" when it has none.
VCString velto_file_base_identifier(const VString& fileName);

#endif
