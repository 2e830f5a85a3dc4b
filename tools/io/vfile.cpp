#include <vfile.h>

#include <vcstring.h>

#include "vfile_p.h"

#include <cerrno>
#include <climits>
#include <cstring>

namespace {

int saturatedInt(VInt64 value)
{
    if (value < 0)
        return 0;
    return value > INT_MAX ? INT_MAX : int(value);
}

uint saturatedUint(VInt64 value)
{
    if (value < 0)
        return 0;
    return value > VInt64(UINT_MAX) ? UINT_MAX : uint(value);
}

int writeFailureStatus() { return errno == ENOSPC ? IoStatusNoResources : IoStatusWriteFailed; }

} // namespace

VFile::VFile() { reset(); }

VFile::VFile(const VString& name) : m_name(name) { reset(); }

VFile::~VFile()
{
    if (isOpen())
        close();
}

void VFile::reset()
{
    setFlags(IoTypeDirect);
    setStatus(IoStatusOk);
    m_stream = nullptr;
    m_descriptor = 0;
    m_length = 0;
    m_position = 0;
    m_direction = Direction::None;
    m_readFailedAt = -1;
    m_pushedBack = 0;
}

void VFile::setName(const VString& name)
{
    if (isOpen()) {
        vWarning("VFile::setName: File is open");
        close();
    }
    m_name = name;
}

bool VFile::open(int mode)
{
    if (isOpen()) {
        vWarning("VFile::open: File already open");
        return false;
    }
    if (m_name.isNull()) {
        vWarning("VFile::open: No file name specified");
        return false;
    }
    reset();
    setMode(mode);
    if (!isReadable() && !isWritable()) {
        vWarning("VFile::open: File access not specified");
        return false;
    }
    errno = 0;
    const bool opened = isRaw() ? openRaw() : openBuffered();
    if (opened) {
        VFileStatus status;
        const int descriptor = m_stream ? velto_file_stream_descriptor(m_stream) : m_descriptor;
        const bool known = velto_file_fstat(descriptor, &status);
        if (!known || (status.mode & FileTypeMask) != FileTypeDirectory) {
            m_length = known ? saturatedInt(status.size) : 0;
            m_position = (mode & IoModeAppend) ? m_length : 0;
            setState(IoStateOpen);
            return true;
        }
        if (m_stream)
            std::fclose(m_stream);
        else
            velto_file_close(m_descriptor);
        errno = 0;
    }
    const int error = errno;
    reset();
    setStatus(error == EMFILE ? IoStatusNoResources : IoStatusOpenFailed);
    return false;
}

bool VFile::openRaw()
{
    const int requested = mode();
    VFileOpenFlags flags;
    flags.read = isReadable();
    flags.text = isTranslated();
    if (requested & IoModeAppend) {
        flags.write = true;
        flags.create = true;
        flags.truncate = (requested & IoModeTruncate) != 0;
        flags.append = !flags.truncate;
        setMode(requested | IoModeWrite);
    } else if (isWritable()) {
        flags.write = true;
        flags.create = true;
        flags.truncate = (requested & IoModeTruncate) != 0;
    }
    m_descriptor = velto_file_open(m_name, flags);
    return m_descriptor != -1;
}

bool VFile::openBuffered()
{
    const int requested = mode();
    char how[4] = {};
    bool mayCreate = false;
    if (requested & IoModeAppend) {
        std::strcpy(how, isReadable() ? "a+" : "a");
        setMode(requested | IoModeWrite);
    } else if (isReadable() && isWritable()) {
        if (requested & IoModeTruncate) {
            std::strcpy(how, "w+");
        } else {
            std::strcpy(how, "r+");
            mayCreate = true;
        }
    } else {
        std::strcpy(how, isReadable() ? "r" : "w");
    }
    std::strcat(how, isTranslated() ? "t" : "b");
    m_stream = velto_file_fopen(m_name, how);
    // Only a missing file may be created: any other failure of "r+" (a locked or read-only file) must not
    // turn into "w+", which would empty it.
    if (!m_stream && mayCreate && errno == ENOENT) {
        how[0] = 'w';
        m_stream = velto_file_fopen(m_name, how);
    }
    return m_stream != nullptr;
}

void VFile::close()
{
    if (!isOpen()) {
        setStatus(IoStatusCloseFailed);
        return;
    }
    int result = 0;
    if (m_stream) {
        // A stream that cannot write out its buffer has failed to close, whatever fclose says of it.
        const bool flushed = std::fflush(m_stream) == 0;
        result = std::fclose(m_stream);
        if (!flushed)
            result = -1;
    } else {
        result = velto_file_close(m_descriptor);
    }
    reset();
    if (result == -1)
        setStatus(IoStatusCloseFailed);
}

void VFile::flush()
{
    if (!isOpen() || !m_stream)
        return;
    errno = 0;
    if (std::fflush(m_stream) != 0)
        setStatus(writeFailureStatus());
}

uint VFile::size() const
{
    VFileStatus status;
    if (!isOpen())
        return velto_file_stat(m_name, &status) ? saturatedUint(status.size) : 0;
    const int descriptor = m_stream ? velto_file_stream_descriptor(m_stream) : m_descriptor;
    const uint onDisk = velto_file_fstat(descriptor, &status) ? saturatedUint(status.size) : 0;
    // Bytes still in the stream's buffer are part of the file as far as callers are concerned.
    return vMax(onDisk, uint(m_length));
}

bool VFile::at(int position)
{
    if (!isOpen()) {
        vWarning("VFile::at: File is not open");
        return false;
    }
    const bool moved = m_stream ? std::fseek(m_stream, position, SEEK_SET) == 0
                                : velto_file_seek(m_descriptor, position, SEEK_SET) != -1;
    if (!moved) {
        vWarning("VFile::at: Cannot set file position %d", position);
        return false;
    }
    m_position = position;
    m_pushedBack = 0;
    m_direction = Direction::None;
    m_readFailedAt = -1;
    return true;
}

int VFile::at() const { return m_position; }

bool VFile::atEnd() const
{
    if (!isOpen()) {
        vWarning("VFile::atEnd: File is not open");
        return false;
    }
    // A read that failed here (an error, or a file shortened under us) is the end for a reading loop.
    if (m_readFailedAt == m_position)
        return true;
    if (m_pushedBack > 0)
        return false;
    if (!isTranslated() && m_position < m_length)
        return false;
    return VIODevice::atEnd();
}

void VFile::prepare(Direction direction)
{
    if (direction == Direction::Writing) {
        // Bytes pushed back, or a stream that was last read, put the file's own position away from ours.
        if (m_pushedBack > 0 || (m_stream && m_direction == Direction::Reading)) {
            // Without pushed-back bytes the stream stands where reading stopped, and only it knows that
            // offset in text mode, where our position counts no carriage returns.
            if (m_stream && m_pushedBack == 0)
                std::fseek(m_stream, 0, SEEK_CUR);
            else if (m_stream && isTranslated())
                stepBackOverPushedBack();
            else if (m_stream)
                std::fseek(m_stream, m_position, SEEK_SET);
            else
                velto_file_seek(m_descriptor, m_position, SEEK_SET);
            m_pushedBack = 0;
        }
        // Appending writes go to the end wherever the position stands.
        if (mode() & IoModeAppend)
            m_position = m_length;
    } else if (direction == Direction::Reading && m_stream && m_direction == Direction::Writing) {
        // The run-time library forbids reading straight after writing without a positioning call.
        std::fseek(m_stream, 0, SEEK_CUR);
    }
    m_direction = direction;
}

// A translated stream stands after the bytes it read, and each pushed-back line feed stood for one or
// two of them. Whether the two bytes before a line feed were a carriage-return pair shows by reading them
// again: only a pair comes back as one line feed that ends exactly where the pair did.
void VFile::stepBackOverPushedBack()
{
    std::fseek(m_stream, 0, SEEK_CUR);
    long offset = std::ftell(m_stream);
    for (int i = m_pushedBack - 1; i >= 0 && offset > 0; --i) {
        long back = 1;
        if (m_pushBack[i] == '\n' && offset >= 2 && std::fseek(m_stream, offset - 2, SEEK_SET) == 0 &&
            std::getc(m_stream) == '\n' && std::ftell(m_stream) == offset)
            back = 2;
        offset -= back;
    }
    std::fseek(m_stream, offset, SEEK_SET);
}

uint VFile::takePushedBack(char* data, uint length)
{
    uint taken = 0;
    while (taken < length && m_pushedBack > 0)
        data[taken++] = char(m_pushBack[--m_pushedBack]);
    return taken;
}

void VFile::noteReadFailure()
{
    setStatus(IoStatusReadFailed);
    m_readFailedAt = m_position;
}

void VFile::noteWriteFailure()
{
    setStatus(writeFailureStatus());
    const VInt64 position = m_stream ? VInt64(std::ftell(m_stream)) : velto_file_seek(m_descriptor, 0, SEEK_CUR);
    if (position >= 0)
        m_position = saturatedInt(position);
}

void VFile::raiseLength()
{
    m_readFailedAt = -1;
    if (m_position > m_length)
        m_length = m_position;
}

int VFile::readBlock(char* data, uint length)
{
    if (!data) {
        vWarning("VFile::readBlock: Null pointer error");
        return -1;
    }
    if (!checkAccess("VFile", "File", "readBlock", IoModeRead))
        return -1;
    prepare(Direction::Reading);
    const uint pushed = takePushedBack(data, length);
    uint count = pushed;
    bool failed = false;
    if (count < length) {
        if (m_stream) {
            std::clearerr(m_stream);
            const uint got = uint(std::fread(data + count, 1, length - count, m_stream));
            failed = got < length - count && (std::ferror(m_stream) || count + got == 0);
            count += got;
        } else {
            const int got = velto_file_read(m_descriptor, data + count, length - count);
            failed = got < 0 || count + vMax(got, 0) == 0;
            count += uint(vMax(got, 0));
        }
    }
    m_position += int(count);
    if (failed)
        noteReadFailure();
    return int(count);
}

int VFile::writeBlock(const char* data, uint length)
{
    if (!data && length > 0) {
        vWarning("VFile::writeBlock: Null pointer error");
        return -1;
    }
    if (!checkAccess("VFile", "File", "writeBlock", IoModeWrite))
        return -1;
    prepare(Direction::Writing);
    errno = 0;
    const int written =
        m_stream ? int(std::fwrite(data, 1, length, m_stream)) : velto_file_write(m_descriptor, data, length);
    if (written == int(length))
        m_position += int(length);
    else
        noteWriteFailure();
    raiseLength();
    return written;
}

int VFile::readLine(char* data, uint maximum)
{
    if (maximum == 0)
        return 0;
    if (!data) {
        velto_check_allocation(true, "tools\\vfile", __LINE__);
        return -1;
    }
    if (!checkAccess("VFile", "File", "readLine", IoModeRead))
        return -1;
    if (isRaw())
        return VIODevice::readLine(data, maximum);
    prepare(Direction::Reading);
    uint stored = 0;
    bool complete = false;
    while (stored < maximum - 1 && m_pushedBack > 0) {
        data[stored] = char(m_pushBack[--m_pushedBack]);
        if (data[stored++] == '\n') {
            complete = true;
            break;
        }
    }
    if (!complete && stored < maximum - 1) {
        // Count what the stream delivers rather than the length of the text: a line may hold 0 bytes.
        const int got = velto_file_read_line(m_stream, data + stored, maximum - stored);
        if (got <= 0 && stored == 0) {
            data[0] = '\0';
            noteReadFailure();
            return -1;
        }
        stored += uint(vMax(got, 0));
    }
    data[stored] = '\0';
    m_position += int(stored);
    return int(stored);
}

int VFile::getch()
{
    if (!checkAccess("VFile", "File", "getch", IoModeRead))
        return -1;
    if (isRaw() || m_pushedBack > 0) {
        char byte = 0;
        return readBlock(&byte, 1) == 1 ? int(uchar(byte)) : -1;
    }
    prepare(Direction::Reading);
    const int byte = std::getc(m_stream);
    if (byte == EOF) {
        noteReadFailure();
        return -1;
    }
    ++m_position;
    return byte;
}

int VFile::putch(int byte)
{
    if (!checkAccess("VFile", "File", "putch", IoModeWrite))
        return -1;
    if (isRaw()) {
        const char c = char(byte);
        return writeBlock(&c, 1) == 1 ? byte : -1;
    }
    prepare(Direction::Writing);
    if (std::putc(byte, m_stream) == EOF) {
        setStatus(IoStatusWriteFailed);
        return -1;
    }
    ++m_position;
    raiseLength();
    return byte & 0xff;
}

int VFile::ungetch(int byte)
{
    if (!checkAccess("VFile", "File", "ungetch", IoModeRead))
        return -1;
    if (byte == -1)
        return -1;
    if (m_pushedBack == PushBackCapacity || m_position == 0) {
        setStatus(IoStatusReadFailed);
        return -1;
    }
    m_pushBack[m_pushedBack++] = uchar(byte);
    --m_position;
    m_readFailedAt = -1;
    return byte;
}

bool VFile::exists(const VString& name) { return velto_file_access(name, FileAccessExists); }

bool VFile::remove(const VString& name)
{
    if (name.isEmpty()) {
        vWarning("VFile::remove: Empty or null file name");
        return false;
    }
    return velto_file_remove_name(name);
}

VCString VFile::encodeName(const VString& name) { return name.toLocal8Bit(); }
