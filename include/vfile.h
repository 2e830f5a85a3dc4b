#ifndef VFILE_H
#define VFILE_H

/// A named file of the local file system as an I/O device.

#include <viodevice.h>
#include <vstring.h>

#include <cstdio>

class VCString;

/// A file device. By default it reads and writes through a buffered run-time stream; with IoModeRaw through
/// an unbuffered descriptor. Names may use '/' or '\'; names outside the ANSI code page work on NT-family
/// Windows. Positions and the length are 32-bit and saturate for larger files.
class VFile : public VIODevice {
public:
    VFile();
    explicit VFile(const VString& name);
    ~VFile() override;

    VString name() const { return m_name; }
    /// Closes an open file first, with a warning.
    void setName(const VString& name);

    /// Opens with IoModeRead and/or IoModeWrite and the other IoMode flags. Read and write together create a
    /// missing file; write alone empties a buffered file. Fails on directories, with status 5, or 4 when the
    /// process has no more file handles.
    bool open(int mode) override;
    /// Closes the file; a close that fails, or one of a file that was not open, leaves status 8.
    void close() override;
    /// Writes out buffered bytes; a failure sets status 4 (disk full) or 2.
    void flush() override;

    uint size() const override;
    bool at(int position) override;
    int at() const override;
    bool atEnd() const override;

    int readBlock(char* data, uint length) override;
    int writeBlock(const char* data, uint length) override;
    /// Buffered files return the bytes stored without the 0, or -1 at the end (status 1); raw files use the
    /// base reader, whose count includes the 0.
    int readLine(char* data, uint maximum) override;

    int getch() override;
    int putch(int byte) override;
    /// Keeps the byte in memory for the next read (up to 8 of them; none before the first byte); the file
    /// itself is never written.
    int ungetch(int byte) override;

    static bool exists(const VString& name);
    static bool remove(const VString& name);
    /// The name in the local 8-bit encoding.
    static VCString encodeName(const VString& name);

private:
    enum class Direction { None, Reading, Writing };

    void reset();
    bool openRaw();
    bool openBuffered();
    void prepare(Direction direction);
    void stepBackOverPushedBack();
    uint takePushedBack(char* data, uint length);
    void noteReadFailure();
    void noteWriteFailure();
    void raiseLength();

    static constexpr int PushBackCapacity = 8;

    VString m_name;
    std::FILE* m_stream = nullptr;
    int m_descriptor = 0;
    int m_length = 0;
    Direction m_direction = Direction::None;
    int m_readFailedAt = -1;
    int m_pushedBack = 0;
    unsigned char m_pushBack[PushBackCapacity] = {};
};

#endif
