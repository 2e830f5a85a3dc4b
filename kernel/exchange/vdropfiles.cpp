// The dropped-files block of the clipboard and of drops, read into a URI list and written from one. Portable, so
// that the reading of dropped data can be fuzzed.

#include "vmimeconverter_p.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <vdragobject.h>
#include <vmime.h>
#include <vstringlist.h>

namespace {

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

// The URI list being written as a block, offered as the source that the URI decoder reads.
class UriListSource : public VMimeSource {
public:
    explicit UriListSource(const VByteArray& list) : m_list(list) {}
    const char* format(int n) const override { return n == 0 ? "text/uri-list" : nullptr; }
    VByteArray encodedData(const char* mimeType) const override { return provides(mimeType) ? m_list : VByteArray(); }

private:
    VByteArray m_list;
};

VByteArray bytesOf(const char* data, std::size_t size)
{
    VByteArray result;
    result.duplicate(data, uint(size));
    return result;
}

} // namespace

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
    const UriListSource source(uriList);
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
            // A name that the code page cannot spell would come out as a look-alike, which names another file for
            // the program that takes the drop: it is left out.
            const VCString local = file.toLocal8Bit();
            if (!local.data() || VString::fromLocal8Bit(local.data()) != file)
                continue;
            encoded.assign(local.data());
            total += encoded.size() + 1;
        }
        names.push_back(std::move(encoded));
    }
    std::string block(velto_dropfiles_block_size(total), '\0');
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
