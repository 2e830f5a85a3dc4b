#include "textfile.h"

#include <vbuffer.h>
#include <vfile.h>
#include <vfileinfo.h>
#include <vtextstream.h>

#include <cstring>

namespace {

// Reading takes one carriage return off the end of every line, as files with CR LF line ends need. A line of
// the text that itself ends in a carriage return is written with one more, which reading takes off again.
VString keepLineEndCarriageReturns(const VString& text)
{
    const int length = int(text.length());
    VString written;
    int from = 0;
    for (int cr = text.find('\r'); cr >= 0; cr = text.find('\r', cr + 1)) {
        if (cr + 1 < length && text.at(uint(cr + 1)) != '\n')
            continue;
        written += text.mid(uint(from), uint(cr + 1 - from));
        written += '\r';
        from = cr + 1;
    }
    if (from == 0)
        return text;
    written += text.mid(uint(from));
    return written;
}

VByteArray encoded(const VString& text, int encoding)
{
    VByteArray bytes;
    VBuffer buffer(bytes);
    buffer.open(IoModeWrite);
    {
        VTextStream out(&buffer);
        out.setEncoding(encoding);
        out << text;
    }
    buffer.close();
    return bytes;
}

// What loading bytes shows: every line, joined by line feeds; null when the reading stopped short.
VString decoded(const VByteArray& bytes)
{
    VBuffer buffer(bytes);
    buffer.open(IoModeRead);
    const TextLines read = readTextLines(buffer);
    if (!read.complete)
        return VString();
    VString text("");
    for (std::size_t i = 0; i < read.lines.size(); ++i) {
        if (i > 0)
            text += '\n';
        text += read.lines[i];
    }
    return text;
}

bool holdsExactly(const VString& fileName, const VByteArray& bytes)
{
    VFile file(fileName);
    if (!file.open(IoModeRead) || file.size() != bytes.size())
        return false;
    VByteArray back(int(bytes.size()));
    const int got = bytes.isEmpty() ? 0 : file.readBlock(back.data(), back.size());
    file.close();
    return got == int(bytes.size()) && (bytes.isEmpty() || std::memcmp(back.data(), bytes.data(), bytes.size()) == 0);
}

bool writeNewFile(const VString& fileName, const VByteArray& bytes)
{
    VFile file(fileName);
    if (!file.open(IoModeWrite))
        return false;
    const bool written = bytes.isEmpty() || file.writeBlock(bytes.data(), bytes.size()) == int(bytes.size());
    // Closing writes out what the stream still buffers: on a full disk that is where the failure shows.
    file.close();
    return written && file.status() == IoStatusOk;
}

} // namespace

TextLines readTextLines(VIODevice& device)
{
    TextLines read;
    VTextStream in(&device);
    while (!in.atEnd()) {
        const VString line = in.readLine();
        if (line.isNull())
            break;
        read.lines.push_back(line);
    }
    // The end of the file and a failed read leave the same status, and a U+FFFF at the start of a line ends the
    // lines as the end does: only the position tells whether every byte was read.
    read.complete = uint(device.at()) >= device.size();
    return read;
}

bool encodeText(const VString& text, VByteArray* bytes)
{
    const VString written = keepLineEndCarriageReturns(text);
    const VString expected =
        text.length() > 0 && text.at(text.length() - 1) == '\n' ? text.left(text.length() - 1) : text;
    // Text the 8-bit default encoding cannot hold, or that would read back as something else (a start that looks
    // like a byte-order mark), is written as UTF-16 with a byte-order mark.
    for (const int encoding : {int(VTextStream::EncodingLocale), int(VTextStream::EncodingUnicode)}) {
        *bytes = encoded(written, encoding);
        if (decoded(*bytes) == expected)
            return true;
    }
    *bytes = VByteArray();
    return false;
}

VString unusedNameBeside(const VString& fileName, const char* ending)
{
    VString name = fileName + ending;
    for (int n = 2; VFileInfo(name).exists(); ++n)
        name = fileName + ending + VString::number(n);
    return name;
}

bool writeTextFile(const VString& fileName, const VString& text)
{
    VByteArray bytes;
    if (!encodeText(text, &bytes))
        return false;
    const VFileInfo old(fileName);
    if (old.exists() && (!old.isFile() || !old.isWritable()))
        return false;
    const VString fresh = unusedNameBeside(fileName, ".new");
    if (writeNewFile(fresh, bytes) && holdsExactly(fresh, bytes) && replaceFile(fresh, fileName))
        return true;
    VFile::remove(fresh);
    return false;
}
