#include <vtextstream.h>

#include <vcstring.h>
#include <vtextcodec.h>

#include "../win/vwinsystem_p.h"

#include <cstring>
#include <vector>

namespace {

// Reading returns this at the end of the input; a U+FFFF in the text reads the same way.
constexpr ushort velto_text_eof = 0xffff;
constexpr ushort ByteOrderMark = 0xfeff;
constexpr int Latin1CodePage = 1252;
constexpr int Latin1Mib = 4;
// Bytes asked of the device per line read; longer lines take several reads.
constexpr uint ChunkBytes = 4096;

constexpr int SignedNumber = 0x100;
constexpr int UnsignedNumber = 0x200;
constexpr int SizeShort = 0x10;
constexpr int SizeInt = 0x20;
constexpr int SizeLong = 0x30;
constexpr int SizeMask = 0x30;
// Binary digits at most for each size; long is 32 bits on Windows.
constexpr int ShortBits = 16;
constexpr int IntBits = 32;

bool isEnd(VChar c) { return c.code() == velto_text_eof; }

// Whether decoded text holds a line feed or the end character, either of which ends a line, other than a
// last line feed that the last byte gave (\a lastLineFeed).
bool endsLine(const VString& text, bool lastLineFeed = false)
{
    const uint n = text.length();
    for (uint i = 0; i < n; ++i) {
        const VChar c = text.at(i);
        if (isEnd(c) || (c == '\n' && !(lastLineFeed && i + 1 == n)))
            return true;
    }
    return false;
}

// Makes room for \a n more characters at the end of \a line and returns where they go. A null line becomes
// an empty, non-null one (setLength gives it a buffer of its own).
VChar* appendSpace(VString& line, uint n)
{
    const uint old = line.length();
    // A line's first part gets a buffer of its own size: a document read line by line keeps every line, and
    // the growth rule's rounding up would add half as much again to its memory.
    if (old == 0 && n > 0)
        line = VString(nullptr, n);
    line.setLength(old + n);
    return n > 0 ? line.writableAt(old) : nullptr;
}

void appendChars(VString& line, const VChar* chars, uint n)
{
    VChar* to = appendSpace(line, n);
    if (n > 0)
        std::memcpy(static_cast<void*>(to), chars, n * sizeof(VChar));
}

} // namespace

VStringBuffer::VStringBuffer(VString* string) : m_string(string) {}

VStringBuffer::~VStringBuffer() = default;

bool VStringBuffer::open(int mode)
{
    if (!m_string) {
        vWarning("VStringBuffer::open: No string");
        return false;
    }
    if (isOpen()) {
        vWarning("VStringBuffer::open: Buffer already open");
        return false;
    }
    setMode(mode);
    if (mode & IoModeTruncate)
        m_string->truncate(0);
    m_position = (mode & IoModeAppend) ? int(size()) : 0;
    setState(IoStateOpen);
    setStatus(IoStatusOk);
    return true;
}

void VStringBuffer::close()
{
    if (!isOpen())
        return;
    m_position = 0;
    setFlags(IoTypeDirect);
}

void VStringBuffer::flush() {}

uint VStringBuffer::size() const { return m_string ? m_string->length() * 2 : 0; }

bool VStringBuffer::at(int position)
{
    if (!isOpen()) {
        vWarning("VStringBuffer::at: Buffer is not open");
        return false;
    }
    if (uint(position) >= size()) {
        vWarning("VStringBuffer::at: Index %d out of range", position);
        return false;
    }
    m_position = position;
    return true;
}

int VStringBuffer::readBlock(char* data, uint length)
{
    if (!data) {
        velto_check_allocation(true, "tools\\vtextstream", __LINE__);
        return -1;
    }
    if (!checkAccess("VStringBuffer", "Buffer", "readBlock", IoModeRead))
        return -1;
    const uint end = size();
    if (uint(m_position) >= end) {
        setStatus(IoStatusReadFailed);
        return -1;
    }
    const uint count = vMin(length, end - uint(m_position));
    for (uint i = 0; i < count; ++i) {
        const uint at = uint(m_position) + i;
        const ushort code = m_string->at(at / 2).code();
        data[i] = char((at & 1) ? code >> 8 : code & 0xff);
    }
    m_position += int(count);
    return int(count);
}

int VStringBuffer::writeBlock(const char* data, uint length)
{
    if (!data && length > 0) {
        vWarning("VStringBuffer::writeBlock: Null pointer error");
        return -1;
    }
    if (!checkAccess("VStringBuffer", "Buffer", "writeBlock", IoModeWrite))
        return -1;
    if (m_position & 1) {
        vWarning("VStringBuffer::writeBlock: non-even index - non Unicode");
        return -1;
    }
    if (length & 1) {
        vWarning("VStringBuffer::writeBlock: non-even length - non Unicode");
        return -1;
    }
    const uint count = length / 2;
    std::vector<VChar> chars(count);
    for (uint i = 0; i < count; ++i)
        chars[i] = VChar(uchar(data[2 * i]), uchar(data[2 * i + 1]));
    m_string->replace(uint(m_position) / 2, count, chars.data(), count);
    m_position += int(length);
    return int(length);
}

int VStringBuffer::getch()
{
    if (!checkAccess("VStringBuffer", "Buffer", "getch", IoModeRead))
        return -1;
    if (uint(m_position) >= size()) {
        setStatus(IoStatusReadFailed);
        return -1;
    }
    const ushort code = m_string->at(uint(m_position) / 2).code();
    const int byte = (m_position & 1) ? code >> 8 : code & 0xff;
    ++m_position;
    return byte;
}

int VStringBuffer::putch(int byte)
{
    const char c = char(byte);
    return writeBlock(&c, 1) == 1 ? byte : -1;
}

int VStringBuffer::ungetch(int byte)
{
    if (!checkAccess("VStringBuffer", "Buffer", "ungetch", IoModeRead))
        return -1;
    if (byte == -1 || m_position == 0)
        return -1;
    --m_position;
    return byte;
}

VTextStream::VTextStream(VIODevice* device) : m_device(device)
{
    setEncoding(EncodingLocale);
    reset();
}

VTextStream::VTextStream(VString* string, int mode) : m_device(new VStringBuffer(string)), m_ownsDevice(true)
{
    m_device->open(mode);
    setEncoding(EncodingRawUnicode);
    reset();
}

VTextStream::~VTextStream()
{
    if (m_ownsDevice)
        delete m_device;
}

void VTextStream::setEncoding(int encoding)
{
    switch (encoding) {
    case EncodingLocale:
        // Code page 1252 is read as Latin-1, which keeps the common case free of codec calls.
        m_codec = velto_ansi_code_page() == Latin1CodePage ? nullptr : VTextCodec::codecForLocale();
        if (m_codec && m_codec->mibEnum() == Latin1Mib)
            m_codec = nullptr;
        m_latin1 = true;
        m_markPending = true;
        break;
    case EncodingLatin1:
        m_codec = nullptr;
        m_latin1 = true;
        m_markPending = false;
        break;
    case EncodingUnicode:
    case EncodingUnicodeLittleEndian:
    case EncodingUnicodeBigEndian:
        m_codec = nullptr;
        m_latin1 = false;
        m_markPending = true;
        m_littleEndian = encoding != EncodingUnicodeBigEndian;
        break;
    case EncodingRawUnicode:
        m_codec = nullptr;
        m_latin1 = false;
        m_markPending = false;
        m_littleEndian = true;
        break;
    default:
        break;
    }
}

void VTextStream::reset()
{
    m_flags = 0;
    m_width = 0;
    m_fill = ' ';
    m_precision = 6;
}

int VTextStream::setFlags(int flags)
{
    const int previous = m_flags;
    m_flags = flags;
    return previous;
}

int VTextStream::setWidth(int width)
{
    const int previous = m_width;
    m_width = width;
    return previous;
}

int VTextStream::setFill(int fill)
{
    const int previous = m_fill;
    m_fill = fill;
    return previous;
}

bool VTextStream::atEnd() const
{
    if (!m_device)
        return false;
    if (m_queuedAt < m_queued.length())
        return false;
    return m_device->atEnd();
}

bool VTextStream::hasDevice(const char* warning) const
{
    if (m_device)
        return true;
    vWarning("%s", warning);
    return false;
}

bool VTextStream::detectMark()
{
    m_markPending = false;
    const int first = m_device->getch();
    if (first == -1)
        return false;
    const int second = m_device->getch();
    if ((first == 0xfe && second == 0xff) || (first == 0xff && second == 0xfe)) {
        m_codec = nullptr;
        m_latin1 = false;
        m_littleEndian = first == 0xff;
        return true;
    }
    if (second != -1)
        m_device->ungetch(second);
    m_device->ungetch(first);
    return true;
}

VChar VTextStream::readChar()
{
    if (m_queuedAt < m_queued.length())
        return m_queued.at(m_queuedAt++);
    if (m_markPending && !detectMark())
        return VChar(velto_text_eof);
    if (m_codec)
        return readCodecChar();
    const int first = m_device->getch();
    if (first == -1)
        return VChar(velto_text_eof);
    if (m_latin1)
        return VChar(uchar(first));
    // An odd byte at the very end is no character; the input ends there.
    const int second = m_device->getch();
    if (second == -1)
        return VChar(velto_text_eof);
    return m_littleEndian ? VChar(uchar(first), uchar(second)) : VChar(uchar(second), uchar(first));
}

VChar VTextStream::readCodecChar()
{
    if (!m_decoder)
        m_decoder.reset(m_codec->makeDecoder());
    // A character may take several bytes, and a byte may finish more than one character; what is not
    // handed out now waits in the queue.
    for (;;) {
        const int byte = m_device->getch();
        if (byte == -1)
            return VChar(velto_text_eof);
        const char c = char(byte);
        const VString decoded = m_decoder->toUnicode(&c, 1);
        m_decoderAtLineStart = c == '\n';
        if (decoded.isEmpty())
            continue;
        if (decoded.length() > 1) {
            m_queued = decoded;
            m_queuedAt = 1;
        }
        return decoded.at(0);
    }
}

bool VTextStream::consume(VString& line, bool& started, const VString& text, uint from)
{
    uint stop = from;
    while (stop < text.length() && text.at(stop) != '\n' && !isEnd(text.at(stop)))
        ++stop;
    if (stop > from) {
        started = true;
        appendChars(line, text.unicode() + from, stop - from);
    }
    if (stop == text.length()) {
        m_queued = VString();
        m_queuedAt = 0;
        return false;
    }
    if (text.at(stop) == '\n') {
        started = true;
        if (line.isNull())
            line.setLength(0);
    }
    if (stop + 1 < text.length()) {
        m_queued = text;
        m_queuedAt = stop + 1;
    } else {
        m_queued = VString();
        m_queuedAt = 0;
    }
    return true;
}

bool VTextStream::readChunk(VString& line, bool& started)
{
    // One device call brings a whole line, or a long line's next part: a device's line reader stops after
    // the byte 0x0A, so it never reads beyond the line, and the position moves exactly as far as reading
    // character by character would take it.
    char bytes[ChunkBytes + 1];
    const int before = m_device->at();
    m_device->readLine(bytes, ChunkBytes);
    uint count = uint(vMax(m_device->at() - before, 0));
    if (count == 0)
        return false;
    if (m_codec)
        return consume(line, started, decodeChunk(bytes, count, before), 0);
    if (m_latin1) {
        const bool lineFeed = bytes[count - 1] == '\n';
        const uint n = count - (lineFeed ? 1 : 0);
        started = true;
        VChar* to = appendSpace(line, n);
        for (uint i = 0; i < n; ++i)
            to[i] = VChar(uchar(bytes[i]));
        return lineFeed;
    }
    bool oddEnd = false;
    if (count & 1) {
        // In little-endian text the 0x0A that stopped the read is the first byte of its character.
        const int byte = m_device->getch();
        if (byte == -1)
            oddEnd = true;
        else
            bytes[count++] = char(byte);
    }
    const uint units = count / 2;
    VChar chars[ChunkBytes / 2 + 1];
    uint kept = 0;
    bool done = oddEnd;
    for (uint i = 0; i < units; ++i) {
        const uchar a = uchar(bytes[2 * i]);
        const uchar b = uchar(bytes[2 * i + 1]);
        const VChar c = m_littleEndian ? VChar(a, b) : VChar(b, a);
        if (isEnd(c)) {
            // The end character ends the line; what follows it is for the next read.
            m_device->at(before + int(2 * i + 2));
            done = true;
            break;
        }
        started = true;
        if (c == '\n') {
            done = true;
            break;
        }
        chars[kept++] = c;
    }
    if (started)
        appendChars(line, chars, kept);
    return done;
}

// The characters of a line's bytes, read from \a before on. The end character ends a line where reading
// character by character would stop, and the bytes after the one that completed it stay on the device.
VString VTextStream::decodeChunk(const char* bytes, uint count, int before)
{
    if (!m_decoder)
        m_decoder.reset(m_codec->makeDecoder());
    if (m_decoderAtLineStart) {
        // The common case: the whole line in one call.
        const VString text = m_decoder->toUnicode(bytes, int(count));
        m_decoderAtLineStart = bytes[count - 1] == '\n';
        if (!endsLine(text, m_decoderAtLineStart))
            return text;
        // Something inside the line ended it: a new decoder is where this one was at the line's start, and
        // takes the bytes again one at a time.
        m_decoder.reset(m_codec->makeDecoder());
    }
    VString text;
    for (uint i = 0; i < count; ++i) {
        const VString decoded = m_decoder->toUnicode(bytes + i, 1);
        text += decoded;
        m_decoderAtLineStart = bytes[i] == '\n';
        if (i + 1 < count && endsLine(decoded)) {
            m_device->at(before + int(i + 1));
            break;
        }
    }
    return text;
}

VString VTextStream::readLine()
{
    if (!hasDevice("VTextStream::readLine: No device"))
        return VString();
    VString line;
    bool started = false;
    // Whole lines come from the device's own line reader where positions tell how far it read.
    const bool chunks = m_device->isDirectAccess() && m_device->isOpen() && m_device->isReadable();
    for (;;) {
        if (m_queuedAt < m_queued.length()) {
            const VString queued = m_queued;
            if (consume(line, started, queued, m_queuedAt))
                break;
        }
        if (chunks && !m_markPending && readChunk(line, started))
            break;
        if (m_queuedAt < m_queued.length())
            continue;
        const VChar c = readChar();
        if (isEnd(c))
            break;
        started = true;
        if (line.isNull())
            line.setLength(0);
        if (c == '\n')
            break;
        line += c;
    }
    if (!started)
        return VString();
    if (!line.isEmpty() && line.at(line.length() - 1) == '\r')
        line.truncate(line.length() - 1);
    return line;
}

void VTextStream::writeUnits(const VChar* chars, uint length)
{
    std::vector<char> bytes(2 * size_t(length));
    for (uint i = 0; i < length; ++i) {
        const char low = char(chars[i].cell());
        const char high = char(chars[i].row());
        bytes[2 * i] = m_littleEndian ? low : high;
        bytes[2 * i + 1] = m_littleEndian ? high : low;
    }
    if (length > 0)
        m_device->writeBlock(bytes.data(), 2 * length);
}

void VTextStream::writeMarkIfPending()
{
    if (!m_markPending)
        return;
    m_markPending = false;
    if (!m_codec && !m_latin1) {
        const VChar mark(ByteOrderMark);
        writeUnits(&mark, 1);
    }
}

void VTextStream::putChar(VChar c)
{
    if (m_codec) {
        int length = 1;
        const VCString bytes = m_codec->fromUnicode(VString(c), length);
        if (length > 0)
            m_device->writeBlock(bytes.data(), uint(length));
        return;
    }
    if (m_latin1) {
        m_device->putch(c.row() ? '?' : c.cell());
        return;
    }
    writeMarkIfPending();
    writeUnits(&c, 1);
}

void VTextStream::writeChars(const VChar* chars, uint length)
{
    if (length == 0)
        return;
    if (!m_codec && !m_latin1) {
        writeMarkIfPending();
        writeUnits(chars, length);
        return;
    }
    if (m_codec) {
        // The locale codec has no state between characters, so one call serves the whole text.
        int produced = int(length);
        const VCString bytes = m_codec->fromUnicode(VString(chars, length), produced);
        if (produced > 0)
            m_device->writeBlock(bytes.data(), uint(produced));
        return;
    }
    std::vector<char> bytes(length);
    for (uint i = 0; i < length; ++i)
        bytes[i] = chars[i].row() ? '?' : char(chars[i].cell());
    m_device->writeBlock(bytes.data(), length);
}

void VTextStream::write8BitBlock(const char* bytes, uint length)
{
    writeMarkIfPending();
    if (length == 0)
        return;
    if (!m_codec && m_latin1) {
        m_device->writeBlock(bytes, length);
        return;
    }
    VString text;
    text.setLatin1(bytes, int(length));
    writeChars(text.unicode(), text.length());
}

void VTextStream::writeLatin1(const char* text, uint length)
{
    const int padding = m_width - int(length);
    if (padding <= 0) {
        write8BitBlock(text, length);
    } else {
        const std::vector<char> run(static_cast<size_t>(padding), static_cast<char>(m_fill));
        if (m_flags & FormatLeft) {
            write8BitBlock(text, length);
            write8BitBlock(run.data(), uint(padding));
        } else {
            write8BitBlock(run.data(), uint(padding));
            write8BitBlock(text, length);
        }
    }
    m_width = 0;
}

void VTextStream::writeNumber(int format, VUInt32 value, bool negative)
{
    static const char lowerDigits[] = "0123456789abcdef";
    static const char upperDigits[] = "0123456789ABCDEF";
    const bool upper = (m_flags & FormatUppercase) != 0;
    const bool showBase = (m_flags & FormatShowBase) != 0;
    const int base = m_flags & FormatBaseMask;

    // Room for 32 binary digits and a two-character prefix.
    char buffer[40];
    char* const end = buffer + sizeof buffer;
    char* p = end;
    const char* prefix = "";
    bool decimal = false;
    switch (base) {
    case FormatBinary: {
        const int sizeCode = format & SizeMask;
        const int most = sizeCode == SizeShort                           ? ShortBits
                         : (sizeCode == SizeInt || sizeCode == SizeLong) ? IntBits
                                                                         : 0;
        for (int n = 0; n < most && (n == 0 || value != 0); ++n) {
            *--p = char('0' + (value & 1));
            value >>= 1;
        }
        if (showBase)
            prefix = upper ? "0B" : "0b";
        break;
    }
    case FormatOctal:
        do {
            *--p = char('0' + (value & 7));
            value >>= 3;
        } while (value != 0);
        if (showBase)
            prefix = "0";
        break;
    case FormatHex: {
        const char* digits = upper ? upperDigits : lowerDigits;
        do {
            *--p = digits[value & 15];
            value >>= 4;
        } while (value != 0);
        if (showBase)
            prefix = upper ? "0X" : "0x";
        break;
    }
    default:
        decimal = true;
        if (negative)
            value = 0u - value;
        do {
            *--p = char('0' + value % 10);
            value /= 10;
        } while (value != 0);
        prefix = negative ? "-" : (m_flags & FormatShowPlus) ? "+" : "";
        break;
    }
    const size_t prefixLength = std::strlen(prefix);
    p -= prefixLength;
    std::memcpy(p, prefix, prefixLength);
    const uint length = uint(end - p);

    if (decimal && (m_flags & FormatInternal) && m_width != 0 && prefixLength > 0) {
        putChar(VChar(uchar(*p)));
        --m_width;
        writeLatin1(p + 1, length - 1);
        return;
    }
    if (m_width <= 0) {
        write8BitBlock(p, length);
    } else if (m_flags & FormatLeft) {
        writeLatin1(p, length);
    } else {
        const uint padding = m_width > int(length) ? uint(m_width) - length : 0;
        std::vector<char> text(padding, char(m_fill));
        text.insert(text.end(), p, end);
        write8BitBlock(text.data(), uint(text.size()));
    }
    m_width = 0;
}

VTextStream& VTextStream::operator<<(char c)
{
    if (hasDevice("VTextStream: No device"))
        putChar(VChar(uchar(c)));
    return *this;
}

VTextStream& VTextStream::operator<<(int i)
{
    if (hasDevice("VTextStream: No device"))
        writeNumber(SignedNumber | SizeInt, VUInt32(i), i < 0);
    return *this;
}

VTextStream& VTextStream::operator<<(unsigned int i)
{
    if (hasDevice("VTextStream: No device"))
        writeNumber(UnsignedNumber | SizeInt, VUInt32(i), false);
    return *this;
}

VTextStream& VTextStream::operator<<(unsigned long i)
{
    if (hasDevice("VTextStream: No device"))
        writeNumber(UnsignedNumber | SizeLong, VUInt32(i), false);
    return *this;
}

VTextStream& VTextStream::operator<<(const char* latin1)
{
    if (hasDevice("VTextStream: No device"))
        writeLatin1(latin1, latin1 ? uint(std::strlen(latin1)) : 0);
    return *this;
}

VTextStream& VTextStream::operator<<(const VString& s)
{
    if (!hasDevice("VTextStream: No device"))
        return *this;
    if (m_width > 0) {
        const VChar fill = VChar(uchar(m_fill));
        const VString justified =
            (m_flags & FormatLeft) ? s.leftJustify(uint(m_width), fill) : s.rightJustify(uint(m_width), fill);
        m_width = 0;
        writeChars(justified.unicode(), justified.length());
        return *this;
    }
    m_width = 0;
    writeChars(s.unicode(), s.length());
    return *this;
}

VTextStream& endl(VTextStream& stream) { return stream << '\n'; }
