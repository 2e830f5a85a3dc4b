// The converters between MIME types and Windows clipboard formats, and the clipboard's file-list block. Nothing
// here calls Windows: the few platform facts come through the functions at the end of the private header.

#include "vmimeconverter_p.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <memory>

#include <vbuffer.h>
#include <vdatastream.h>
#include <vdragobject.h>
#include <vimage.h>
#include <vimageio.h>
#include <vpostroutine.h>
#include <vstringlist.h>

#include "../image/vimageformats_p.h"

namespace {

std::vector<VMimeConverter*>& converters()
{
    static std::vector<VMimeConverter*> list;
    return list;
}

struct RegisteredFormat {
    int cf;
    VCString name;
};

std::vector<RegisteredFormat>& registeredFormats()
{
    static std::vector<RegisteredFormat> list;
    return list;
}

bool equalNoCase(const char* a, const char* b) { return a && b && vstricmp(a, b) == 0; }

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

bool isOutputFormat(const char* name)
{
    VStrList formats = VImageIO::outputFormats();
    for (const char* f = formats.first(); f; f = formats.next()) {
        if (equalNoCase(f, name))
            return true;
    }
    return false;
}

// ---- Images: the device-independent bitmap ----

class VImageMimeConverter : public VMimeConverter {
public:
    const char* convertorName() override { return "Image"; }
    int countCf() override { return 1; }
    int cf(int index) override { return index == 0 ? CfDib : 0; }
    bool canConvert(const char* mime, int cf) override { return cf == CfDib && accepts(mime); }
    const char* mimeFor(int cf) override { return cf == CfDib ? "image/bmp" : nullptr; }
    int cfFor(const char* mime) override { return accepts(mime) ? CfDib : 0; }

    VByteArray convertToMime(VByteArray data, const char* mime, int cf) override
    {
        if (cf != CfDib || !startsWithNoCase(mime, "image/"))
            return VByteArray();
        VImage image;
        VBuffer in(data);
        in.open(IoModeRead);
        VDataStream stream(&in);
        stream.setByteOrder(VDataStream::ByteOrderLittleEndian);
        if (!velto_read_dib(stream, image))
            return VByteArray();
        VByteArray out;
        VBuffer buffer(out);
        buffer.open(IoModeWrite);
        VImageIO io(&buffer, VCString(mime + 6).upper().data());
        io.setImage(image);
        if (!io.write())
            return VByteArray();
        buffer.close();
        return out;
    }

    VByteArray convertFromMime(VByteArray data, const char*, int cf) override
    {
        if (cf != CfDib)
            return VByteArray();
        VImage image;
        if (!image.readFromData(data) || image.isNull())
            return VByteArray();
        VByteArray out;
        VBuffer buffer(out);
        buffer.open(IoModeWrite);
        VDataStream stream(&buffer);
        stream.setByteOrder(VDataStream::ByteOrderLittleEndian);
        if (!velto_write_dib(stream, image))
            return VByteArray();
        buffer.close();
        return out;
    }

private:
    // "image/" and the name of a format images can be written in.
    static bool accepts(const char* mime) { return startsWithNoCase(mime, "image/") && isOutputFormat(mime + 6); }
};

// ---- Text: code-page text and UTF-16 ----

class VTextMimeConverter : public VMimeConverter {
public:
    const char* convertorName() override { return "Text"; }
    int countCf() override { return 2; }
    int cf(int index) override { return index == 0 ? CfUnicodeText : index == 1 ? CfText : 0; }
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
            for (std::size_t i = 0; i < size && bytes[i]; ++i) {
                if (bytes[i] != '\r')
                    text += bytes[i];
            }
            return bytesOf(text.c_str(), text.size() + 1);
        }
        if (cf == CfUnicodeText) {
            std::size_t end = 0;
            while (end + 1 < size && (bytes[end] || bytes[end + 1]))
                end += 2;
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
        if (first == 0xff && second == 0xfe) {
            std::string text(bytes + 2, size - 2);
            text.append(2, '\0');
            return bytesOf(text.data(), text.size());
        }
        // Big-endian, with or without its byte-order mark.
        std::size_t begin = first == 0xfe && second == 0xff ? 2 : 0;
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
    while (!converters().empty())
        delete converters().back();
    registeredFormats().clear();
}

// Little-endian 32-bit fields of the dropped-files block.
constexpr std::size_t DropFilesHeaderSize = 20;

std::uint32_t readField(const char* block, std::size_t offset)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | uchar(block[offset + std::size_t(i)]);
    return value;
}

void writeField(char* block, std::size_t offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        block[offset + std::size_t(i)] = char(value >> (8 * i));
}

} // namespace

// ---- The converter list ----

VMimeConverter::VMimeConverter() { converters().push_back(this); }

VMimeConverter::~VMimeConverter()
{
    auto& list = converters();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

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

std::vector<VMimeConverter*> VMimeConverter::all() { return converters(); }

void velto_init_mime_converters()
{
    if (!converters().empty())
        return;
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
    const bool listed = std::any_of(list.begin(), list.end(), [cf](const RegisteredFormat& f) { return f.cf == cf; });
    if (!listed)
        list.push_back({cf, VCString(mime).copy()});
    return cf;
}

// ---- The dropped-files block ----

VByteArray velto_dropfiles_to_uri_list(const char* block, uint size)
{
    if (!block || size < DropFilesHeaderSize)
        return VByteArray();
    const std::uint32_t offset = readField(block, 0);
    const bool wide = readField(block, 16) != 0;
    if (offset < DropFilesHeaderSize || offset >= size)
        return VByteArray();
    std::string list;
    std::size_t at = offset;
    const std::size_t unit = wide ? 2 : 1;
    while (at + unit <= size) {
        // One name: up to its zero character or the block's end.
        std::size_t end = at;
        while (end + unit <= size && (block[end] || (wide && block[end + 1])))
            end += unit;
        if (end == at)
            break;
        VString name;
        if (wide) {
            std::vector<VChar> characters;
            for (std::size_t i = at; i < end; i += 2)
                characters.emplace_back(uchar(block[i]), uchar(block[i + 1]));
            name = VString(characters.data(), uint(characters.size()));
        } else {
            name = VString::fromLocal8Bit(block + at, int(end - at));
        }
        const VCString uri = VUriDrag::localFileToUri(name);
        list.append(uri.data() ? uri.data() : "");
        list.append("\r\n");
        at = end + unit;
    }
    return bytesOf(list.data(), list.size());
}

VByteArray velto_uri_list_to_dropfiles(const VByteArray& uriList, const VPoint& position, bool wide)
{
    VStoredDrag source("text/uri-list");
    source.setEncodedData(uriList);
    VStringList files;
    VUriDrag::decodeLocalFiles(&source, files);

    std::vector<std::string> names;
    std::size_t total = 0;
    for (VString file : files) {
        for (uint i = 0; i < file.length(); ++i) {
            if (file.at(i) == '/')
                file[int(i)] = VChar('\\');
        }
        std::string encoded;
        if (wide) {
            for (uint i = 0; i < file.length(); ++i) {
                encoded += char(file.at(i).code() & 0xff);
                encoded += char(file.at(i).code() >> 8);
            }
            total += file.length() + 1;
        } else {
            const VCString local = file.toLocal8Bit();
            encoded.assign(local.data() ? local.data() : "");
            total += encoded.size() + 1;
        }
        names.push_back(std::move(encoded));
    }
    // The size other programs have always been given; the part after the last name is zeroed.
    const std::size_t size = 2 * (22 + total);
    std::string block(size, '\0');
    writeField(block.data(), 0, DropFilesHeaderSize);
    writeField(block.data(), 4, std::uint32_t(position.x()));
    writeField(block.data(), 8, std::uint32_t(position.y()));
    writeField(block.data(), 12, 1);
    writeField(block.data(), 16, wide ? 1 : 0);
    std::size_t at = DropFilesHeaderSize;
    const std::size_t unit = wide ? 2 : 1;
    for (const std::string& name : names) {
        std::memcpy(block.data() + at, name.data(), name.size());
        at += name.size() + unit;
    }
    return bytesOf(block.data(), block.size());
}
