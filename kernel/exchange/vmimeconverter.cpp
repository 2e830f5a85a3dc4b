// The converters between MIME types and Windows clipboard formats, and the clipboard's file-list block. Nothing
// here calls Windows: the few platform facts come through the functions at the end of the private header.

#include "vmimeconverter_p.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <memory>

#include <vpostroutine.h>
#include <vstringlist.h>

#include "vexchange_p.h"

// Translates data between MIME types and clipboard formats through a process-wide list of
// converters. Constructing a converter adds it to the list and destroying it takes it out;
// look-ups walk the list and the first converter that accepts a pair of type and format does the
// work. Bitmaps go through the function pointers held here, which may be null, so the image
// converter tests them before each call. Formats registered by name live in a second list, which
// backs the catch-all converter at the end.
VImageExchangeCalls velto_image_exchange;

namespace {

// Built on first use, so it exists by the time the first converter's constructor adds to it. It
// holds bare pointers, but deleteConverters() deletes whatever is still listed, so a converter
// must come from new or be gone before then.
std::vector<VMimeConverter*>& converters()
{
    static std::vector<VMimeConverter*> list;
    return list;
}

struct RegisteredFormat {
    int cf;
    VCString name;
};

// Filled by velto_register_mime_type() alone, with one entry for each format number and never the
// number 0.
std::vector<RegisteredFormat>& registeredFormats()
{
    static std::vector<RegisteredFormat> list;
    return list;
}

bool equalNoCase(const char* a, const char* b) { return a && b && vstricmp(a, b) == 0; }

// A match also tells the caller that the text is at least as long as the prefix, which is what
// makes skipping six characters after "image/" valid.
bool startsWithNoCase(const char* text, const char* prefix)
{
    return text && vstrnicmp(text, prefix, uint(std::strlen(prefix))) == 0;
}

VByteArray bytesOf(const char* data, std::size_t size)
{
    VByteArray result;
    result.duplicate(data, uint(size));
    return result;
}

// ---- Images: the device-independent bitmap ----

class VImageMimeConverter : public VMimeConverter {
public:
    const char* convertorName() override { return "Image"; }
    int countCf() override { return 1; }
    int cf(int index) override { return index == 0 ? CfDib : 0; }
    bool canConvert(const char* mime, int cf) override { return cf == CfDib && accepts(mime); }
    // A program without the image formats could not give the bitmap's bytes, so it does not name them either.
    const char* mimeFor(int cf) override
    {
        return cf == CfDib && velto_image_exchange.dibToFormat ? "image/bmp" : nullptr;
    }
    int cfFor(const char* mime) override { return accepts(mime) ? CfDib : 0; }

    VByteArray convertToMime(VByteArray data, const char* mime, int cf) override
    {
        if (cf != CfDib || !startsWithNoCase(mime, "image/") || !velto_image_exchange.dibToFormat)
            return VByteArray();
        // The registry's format name is the upper-cased rest of the type: "image/png" asks for
        // "PNG".
        return velto_image_exchange.dibToFormat(data, VCString(mime + 6).upper().data());
    }

    // The MIME type is not needed, since the reader recognizes the image format from the data.
    VByteArray convertFromMime(VByteArray data, const char*, int cf) override
    {
        if (cf != CfDib || !velto_image_exchange.imageToDib)
            return VByteArray();
        return velto_image_exchange.imageToDib(data);
    }

private:
    // "image/" and the name of a format images can be written in.
    static bool accepts(const char* mime)
    {
        return startsWithNoCase(mime, "image/") && velto_image_exchange.isOutputFormat &&
               velto_image_exchange.isOutputFormat(mime + 6);
    }
};

// ---- Text: code-page text and UTF-16 ----

class VTextMimeConverter : public VMimeConverter {
public:
    const char* convertorName() override { return "Text"; }
    int countCf() override { return 2; }
    // UTF-16 comes before code-page text, so a caller that walks the indexes meets the form that
    // loses no characters first.
    int cf(int index) override { return index == 0 ? CfUnicodeText : index == 1 ? CfText : 0; }
    // cfFor() gives 0 for a type it does not know, so without the test for 0 an unknown type would
    // match format 0.
    bool canConvert(const char* mime, int cf) override { return cf != 0 && cf == cfFor(mime); }

    const char* mimeFor(int cf) override
    {
        if (cf == CfText)
            return "text/plain";
        if (cf == CfUnicodeText)
            return "text/plain;charset=utf16";
        return nullptr;
    }

    int cfFor(const char* mime) override
    {
        if (!mime)
            return 0;
        if (equalNoCase(mime, "text/plain"))
            return CfText;
        const VCString lower = VCString(mime).lower();
        const int at = lower.find("charset=");
        if (at < 0)
            return 0;
        VCString charset;
        // Starts after the eight characters of "charset=" and stops at a semicolon, so later
        // parameters do not matter: "text/plain;charset=UTF16;x=1" gives "utf16", as the type was
        // lower-cased before.
        for (const char* c = lower.data() + at + 8; *c && *c != ';'; ++c)
            charset += *c;
        if (charset == "system")
            return CfText;
        if (charset == "utf16")
            return CfUnicodeText;
        return 0;
    }

    VByteArray convertToMime(VByteArray data, const char*, int cf) override
    {
        const char* bytes = data.data();
        const std::size_t size = bytes ? data.size() : 0;
        if (cf == CfText) {
            std::string text;
            // The block may be larger than its text, so the first zero ends it. Carriage returns
            // are dropped, and a closing zero is counted in the result: "a\r\nb" becomes "a\nb"
            // and a zero, 4 bytes.
            for (std::size_t i = 0; i < size && bytes[i]; ++i) {
                if (bytes[i] != '\r')
                    text += bytes[i];
            }
            return bytesOf(text.c_str(), text.size() + 1);
        }
        if (cf == CfUnicodeText) {
            std::size_t end = 0;
            // Steps by whole 16-bit units up to a zero unit; the bound on end + 1 keeps a lone
            // last byte from being read as half a unit.
            while (end + 1 < size && (bytes[end] || bytes[end + 1]))
                end += 2;
            // The mark FF FE announces little-endian order to the reader, and the closing zero is
            // left out: 41 00 00 00 becomes FF FE 41 00.
            std::string text("\xff\xfe", 2);
            text.append(bytes ? bytes : "", end);
            return bytesOf(text.data(), text.size());
        }
        return VByteArray();
    }

    VByteArray convertFromMime(VByteArray data, const char*, int cf) override
    {
        const char* bytes = data.data();
        const std::size_t size = bytes ? data.size() : 0;
        if (cf == CfText) {
            std::string text;
            for (std::size_t i = 0; i < size; ++i) {
                // Only a line feed without a carriage return before it gets one, so text that
                // already has CR LF is not doubled: "a\nb" becomes "a\r\nb" plus the zero, 5
                // bytes.
                if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
                    text += '\r';
                text += bytes[i];
            }
            return bytesOf(text.c_str(), text.size() + 1);
        }
        if (cf != CfUnicodeText || size < 2)
            return VByteArray();
        const uchar first = uchar(bytes[0]);
        const uchar second = uchar(bytes[1]);
        // Already in the clipboard's byte order: the mark is removed and a 16-bit zero added as
        // the terminator.
        if (first == 0xff && second == 0xfe) {
            std::string text(bytes + 2, size - 2);
            text.append(2, '\0');
            return bytesOf(text.data(), text.size());
        }
        // Big-endian, with or without its byte-order mark.
        std::size_t begin = first == 0xfe && second == 0xff ? 2 : 0;
        // Rounds an odd size down, 5 to 4, so that the swap below reads whole pairs. FE FF 00 41
        // starts at 2 and gives 41 00, then the terminator 00 00.
        const std::size_t end = size & ~std::size_t(1);
        std::string text;
        for (; begin < end; begin += 2) {
            text += bytes[begin + 1];
            text += bytes[begin];
        }
        text.append(2, '\0');
        return bytesOf(text.data(), text.size());
    }
};

// ---- Files: the dropped-files block ----

class VUriMimeConverter : public VMimeConverter {
public:
    const char* convertorName() override { return "Uris"; }
    int countCf() override { return 1; }
    int cf(int index) override { return index == 0 ? CfHDrop : 0; }
    bool canConvert(const char* mime, int cf) override { return cf == CfHDrop && equalNoCase(mime, "text/uri-list"); }
    const char* mimeFor(int cf) override { return cf == CfHDrop ? "text/uri-list" : nullptr; }
    int cfFor(const char* mime) override { return equalNoCase(mime, "text/uri-list") ? CfHDrop : 0; }

    VByteArray convertToMime(VByteArray data, const char*, int cf) override
    {
        if (cf != CfHDrop)
            return VByteArray();
        return velto_dropfiles_to_uri_list(data.data(), data.data() ? data.size() : 0);
    }

    VByteArray convertFromMime(VByteArray data, const char*, int cf) override
    {
        if (cf != CfHDrop)
            return VByteArray();
        // The pointer's position is read at the moment of conversion and written into the block.
        return velto_uri_list_to_dropfiles(data, velto_cursor_position(), velto_wide_file_names());
    }
};

// ---- Any registered format, passed through unchanged ----

class VAnyMimeConverter : public VMimeConverter {
public:
    const char* convertorName() override { return "Any-Mime"; }
    int countCf() override { return int(registeredFormats().size()); }

    int cf(int index) override
    {
        const auto& list = registeredFormats();
        return index >= 0 && index < int(list.size()) ? list[std::size_t(index)].cf : 0;
    }

    // For a listed number the names are compared. For any other number the type is registered and
    // the numbers are compared, so a mere question can add an entry to the list, which cfFor() and
    // mimeFor() then find.
    bool canConvert(const char* mime, int cf) override
    {
        if (const char* name = mimeFor(cf))
            return equalNoCase(name, mime);
        return mime && velto_register_mime_type(mime) == cf;
    }

    const char* mimeFor(int cf) override
    {
        for (const RegisteredFormat& f : registeredFormats()) {
            if (f.cf == cf)
                return f.name.data();
        }
        return nullptr;
    }

    // Unlike canConvert(), this registers nothing: a type not yet listed gives 0.
    int cfFor(const char* mime) override
    {
        for (const RegisteredFormat& f : registeredFormats()) {
            if (equalNoCase(f.name.data(), mime))
                return f.cf;
        }
        return 0;
    }

    VByteArray convertToMime(VByteArray data, const char*, int) override { return data; }
    VByteArray convertFromMime(VByteArray data, const char*, int) override { return data; }
};

void deleteConverters()
{
    // Each delete shortens the list through the base destructor, which is what ends the loop;
    // holding an iterator across the delete would leave it invalid.
    while (!converters().empty())
        delete converters().back();
    registeredFormats().clear();
}

} // namespace

// ---- The converter list ----

VMimeConverter::VMimeConverter() { converters().push_back(this); }

VMimeConverter::~VMimeConverter()
{
    auto& list = converters();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// The order of the list decides between converters that accept the same pair, so the catch-all is
// asked only when those before it have refused.
VMimeConverter* VMimeConverter::converterFor(const char* mime, int cf)
{
    for (VMimeConverter* c : converters()) {
        if (c->canConvert(mime, cf))
            return c;
    }
    return nullptr;
}

const char* VMimeConverter::mimeForCf(int cf)
{
    for (VMimeConverter* c : converters()) {
        if (const char* mime = c->mimeFor(cf))
            return mime;
    }
    return nullptr;
}

// Returns a copy of the list, so creating or deleting converters does not disturb a caller's loop,
// though a pointer in the copy may outlive its converter.
std::vector<VMimeConverter*> VMimeConverter::all() { return converters(); }

void velto_init_mime_converters()
{
    // Makes a second call harmless. After deleteConverters() the list is empty again, and a new
    // call would build it anew.
    if (!converters().empty())
        return;
    // The results of new are not kept because the constructor lists each object. The order of
    // these lines is the look-up order, and the catch-all must stay last or it would take types
    // from the others.
    new VImageMimeConverter;
    new VTextMimeConverter;
    new VUriMimeConverter;
    new VAnyMimeConverter;
    vAddPostRoutine(deleteConverters);
}

int velto_register_mime_type(const char* mime)
{
    const int cf = velto_register_clipboard_format(mime);
    if (cf == 0)
        return 0;
    auto& list = registeredFormats();
    // Two spellings can share one number, as Windows ignores case in format names; the first
    // spelling stays listed and is the one mimeFor() reports.
    const bool listed = std::any_of(list.begin(), list.end(), [cf](const RegisteredFormat& f) { return f.cf == cf; });
    if (!listed)
        list.push_back({cf, VCString(mime).copy()});
    return cf;
}
