#ifndef VIODEVICE_H
#define VIODEVICE_H

/// The abstract byte device under files, buffers, string devices and the streams that read and write them.

#include <vglobal.h>

// Open modes: the low byte of the flags word.
constexpr int IoModeRead = 0x0001;      ///< reading allowed
constexpr int IoModeWrite = 0x0002;     ///< writing allowed
constexpr int IoModeReadWrite = 0x0003; ///< both
constexpr int IoModeAppend = 0x0004;    ///< writing starts at the end; implies writing
constexpr int IoModeTruncate = 0x0008;  ///< the contents are emptied on open
constexpr int IoModeTranslate = 0x0010; ///< text mode: files translate line ends
constexpr int IoModeRaw = 0x0040;       ///< unbuffered: files use descriptors instead of streams
constexpr int IoModeMask = 0x00ff;

// Access types: bits 8-11.
constexpr int IoTypeDirect = 0x0100;     ///< positions can be set and the size is known
constexpr int IoTypeSequential = 0x0200; ///< the end is found by reading
constexpr int IoTypeMask = 0x0f00;

// States: bits 12-15.
constexpr int IoStateOpen = 0x1000;
constexpr int IoStateMask = 0xf000;

// Status codes: the last error; only a device's own open or reset clears them.
constexpr int IoStatusOk = 0;
constexpr int IoStatusReadFailed = 1;
constexpr int IoStatusWriteFailed = 2;
constexpr int IoStatusNoResources = 4; ///< no more handles, disk full, or no memory to grow
constexpr int IoStatusOpenFailed = 5;
constexpr int IoStatusCloseFailed = 8;

/// A byte device with an open mode, a position and a status code. Failures are reported through the result
/// (false or -1), a warning, and for data errors the status.
class VIODevice {
public:
    VIODevice() = default;
    virtual ~VIODevice();
    VIODevice(const VIODevice&) = delete;
    VIODevice& operator=(const VIODevice&) = delete;

    virtual bool open(int mode) = 0;
    virtual void close() = 0;
    virtual void flush() = 0;

    /// Length in bytes.
    virtual uint size() const = 0;
    /// Sets the position; one past the last byte is accepted, beyond that warns and returns false.
    virtual bool at(int position);
    virtual int at() const;
    /// True at or beyond the end; sequential and translated devices read a byte and push it back to find out.
    virtual bool atEnd() const;

    /// Returns the bytes read, or -1.
    virtual int readBlock(char* data, uint length) = 0;
    /// Returns the bytes written, or -1.
    virtual int writeBlock(const char* data, uint length) = 0;
    /// Reads up to and including a line feed, at most \a maximum - 1 bytes, and stores a 0 after them. This
    /// base version returns the bytes stored counting the 0, or 0 at the end; the devices that override it
    /// return the count without the 0.
    virtual int readLine(char* data, uint maximum);

    /// The next byte as 0-255, or -1.
    virtual int getch() = 0;
    /// Writes the low byte; returns the argument or -1.
    virtual int putch(int byte) = 0;
    /// Pushes a byte back so that the next read returns it; returns it, or -1.
    virtual int ungetch(int byte) = 0;

    int flags() const { return m_flags; }
    int mode() const { return m_flags & IoModeMask; }
    /// The access type bits: IoTypeDirect, IoTypeSequential, or 0 for a device that has set none.
    int type() const { return m_flags & IoTypeMask; }
    int state() const { return m_flags & IoStateMask; }
    int status() const { return m_status; }
    bool isOpen() const { return state() == IoStateOpen; }
    bool isReadable() const { return (m_flags & IoModeRead) != 0; }
    bool isWritable() const { return (m_flags & IoModeWrite) != 0; }
    bool isRaw() const { return (m_flags & IoModeRaw) != 0; }
    bool isTranslated() const { return (m_flags & IoModeTranslate) != 0; }
    bool isDirectAccess() const { return (m_flags & IoTypeMask) == IoTypeDirect; }
    bool isSequentialAccess() const { return (m_flags & IoTypeMask) == IoTypeSequential; }

    /// Replaces the mode byte; bits outside it warn and are merged in all the same.
    void setMode(int mode);
    /// Replaces the state bits; bits outside them warn and are merged in all the same.
    void setState(int state);
    void setStatus(int status) { m_status = status; }

protected:
    /// For the devices' operations: warns "Class::function: What not open" or "... Read/Write operation not
    /// permitted" and returns false unless the device is open with \a access (IoModeRead or IoModeWrite).
    bool checkAccess(const char* className, const char* what, const char* function, int access) const;
    void setFlags(int flags) { m_flags = flags; }
    void setType(int type) { m_flags = (m_flags & ~IoTypeMask) | (type & IoTypeMask); }

    int m_position = 0;

private:
    int m_flags = 0;
    int m_status = IoStatusOk;
};

#endif
