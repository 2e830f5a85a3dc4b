#ifndef VMIMECONVERTER_P_H
#define VMIMECONVERTER_P_H

// The converters between MIME types and Windows clipboard formats, shared by the clipboard and by drag and drop.
// Each converter made joins a process-wide list, in the order of every look-up: "Image", "Text", "Uris",
// "Any-Mime".

#include <vbytearray.h>
#include <vcstring.h>
#include <vpoint.h>

#include <cstddef>
#include <vector>

// Windows clipboard format numbers.
constexpr int CfText = 1;
constexpr int CfDib = 8;
constexpr int CfUnicodeText = 13;
constexpr int CfHDrop = 15;

class VMimeConverter {
public:
    VMimeConverter();
    virtual ~VMimeConverter();
    VMimeConverter(const VMimeConverter&) = delete;
    VMimeConverter& operator=(const VMimeConverter&) = delete;

    virtual const char* convertorName() = 0;
    /// The number of clipboard formats handled, and the \a index-th of them.
    virtual int countCf() = 0;
    virtual int cf(int index) = 0;
    virtual bool canConvert(const char* mime, int cf) = 0;
    /// The MIME type of a clipboard format, or null.
    virtual const char* mimeFor(int cf) = 0;
    /// The clipboard format of a MIME type, or 0.
    virtual int cfFor(const char* mime) = 0;
    /// Clipboard bytes to MIME bytes and back.
    virtual VByteArray convertToMime(VByteArray data, const char* mime, int cf) = 0;
    virtual VByteArray convertFromMime(VByteArray data, const char* mime, int cf) = 0;

    /// The first converter that can convert (\a mime, \a cf), or null.
    static VMimeConverter* converterFor(const char* mime, int cf);
    /// The first MIME type a converter gives for \a cf, or null.
    static const char* mimeForCf(int cf);
    static std::vector<VMimeConverter*> all();
};

/// The image work of the "Image" converter. The image registry fills it in before the program starts, so it is
/// there exactly when the program links the image formats; until then the converter neither names the bitmap
/// format nor accepts or converts any image type, so a bitmap on the clipboard or dropped is not offered at all.
struct VImageExchangeCalls {
    /// Whether images can be written in the format \a name (compared without regard to case).
    bool (*isOutputFormat)(const char* name) = nullptr;
    /// A device-independent bitmap written in \a format; empty on failure.
    VByteArray (*dibToFormat)(const VByteArray& dib, const char* format) = nullptr;
    /// Image data of any readable format as a device-independent bitmap; empty on failure.
    VByteArray (*imageToDib)(const VByteArray& data) = nullptr;
};

extern VImageExchangeCalls velto_image_exchange;

/// The calls above, as the image formats provide them.
VImageExchangeCalls velto_image_exchange_calls();

/// Registers \a mime as a clipboard format (once) and gives its number.
int velto_register_mime_type(const char* mime);

/// The names in a DROPFILES block of \a size bytes, each turned into a "file:" URI followed by CR LF. The header
/// and the offset are checked, and reading stops at the block's end.
VByteArray velto_dropfiles_to_uri_list(const char* block, uint size);
/// A DROPFILES block for the local files of a URI list, with the mouse at \a position; the names in UTF-16
/// when \a wide, else in the system code page.
VByteArray velto_uri_list_to_dropfiles(const VByteArray& uriList, const VPoint& position, bool wide);
/// The size of the block velto_uri_list_to_dropfiles writes for names of \a characters characters in all, the zero
/// after each included: two bytes a character, wide or not, and room for 22 more, which holds the header and the
/// list's closing zero. Other programs have always been given that size; what follows the last name is zero.
constexpr std::size_t velto_dropfiles_block_size(std::size_t characters)
{
    constexpr std::size_t ReservedCharacters = 22;
    return 2 * (ReservedCharacters + characters);
}

// ---- Provided by the platform half ----

/// RegisterClipboardFormat for \a name, as a 16-bit number (0 on failure).
int velto_register_clipboard_format(const char* name);
/// The pointer's screen position.
VPoint velto_cursor_position();
/// Whether dropped files are written with wide names (NT-based Windows).
bool velto_wide_file_names();

#endif
