#ifndef VTEXTSTREAM_H
#define VTEXTSTREAM_H

/// Text reading and writing over a device or a string, in the locale's encoding, Latin-1 or UTF-16.

#include <viodevice.h>
#include <vstring.h>

#include <memory>

class VTextCodec;
class VTextDecoder;

/// The device over a string that a text stream on a string works through: the string's characters as
/// bytes, low byte first, two per character. Writes must start at an even position and be of even length.
class VStringBuffer : public VIODevice {
public:
    /// The string stays the caller's.
    explicit VStringBuffer(VString* string);
    ~VStringBuffer() override;

    bool open(int mode) override;
    void close() override;
    void flush() override;
    /// Twice the string's length.
    uint size() const override;
    /// Unlike other devices, the position just past the end is refused.
    bool at(int position) override;
    int readBlock(char* data, uint length) override;
    /// Replaces the characters from position / 2 on, growing the string when the range passes its end.
    int writeBlock(const char* data, uint length) override;
    int getch() override;
    /// Always fails: a single byte is not a character.
    int putch(int byte) override;
    int ungetch(int byte) override;

private:
    VString* m_string;
};

/// Reads lines and writes text and numbers over an I/O device. At the end of the input reading gives the
/// null string; device errors are left in the device's status.
class VTextStream {
public:
    enum Encoding {
        EncodingLocale = 0, ///< the system code page; Latin-1 where that is 1252. A byte-order mark wins.
        EncodingLatin1 = 1,
        EncodingUnicode = 2, ///< UTF-16 with a byte-order mark; little-endian unless a read mark says else
        EncodingUnicodeBigEndian = 3,
        EncodingUnicodeLittleEndian = 4,
        EncodingRawUnicode = 5 ///< UTF-16 in memory order, no mark
    };

    enum FormatFlag {
        FormatLeft = 0x0002,     ///< pad after the item instead of before it
        FormatInternal = 0x0008, ///< signed decimal numbers: padding between the sign and the digits
        FormatBinary = 0x0010,
        FormatOctal = 0x0020,
        FormatDecimal = 0x0040,
        FormatHex = 0x0080,
        FormatBaseMask = 0x00f0,  ///< exactly one of the four base bits chooses the base; anything else is decimal
        FormatShowBase = 0x0100,  ///< prefix "0b", "0" or "0x"
        FormatUppercase = 0x0400, ///< "0B", "0X" and digits A-F
        FormatShowPlus = 0x0800   ///< '+' before non-negative decimal numbers
    };

    /// A stream over a device that stays the caller's, in EncodingLocale.
    explicit VTextStream(VIODevice* device);
    /// A stream over a string, through a VStringBuffer opened with \a mode, in EncodingRawUnicode.
    VTextStream(VString* string, int mode);
    virtual ~VTextStream();
    VTextStream(const VTextStream&) = delete;
    VTextStream& operator=(const VTextStream&) = delete;

    /// Values outside Encoding change nothing.
    void setEncoding(int encoding);
    /// Format flags 0, width 0, fill ' '.
    void reset();

    int flags() const { return m_flags; }
    /// Returns the previous flags.
    int setFlags(int flags);
    int width() const { return m_width; }
    /// The minimum width of the next item only; returns the previous width.
    int setWidth(int width);
    int fill() const { return m_fill; }
    /// The low byte is used, as a Latin-1 character; returns the previous fill.
    int setFill(int fill);

    /// True at the end of the device, unless decoded characters are still waiting; false without a device.
    bool atEnd() const;

    /// The next line without its line feed and without one carriage return before it; an empty line is an
    /// empty, non-null string, the end of the input the null string.
    VString readLine();

    VTextStream& operator<<(char c);
    VTextStream& operator<<(int i);
    VTextStream& operator<<(unsigned int i);
    VTextStream& operator<<(unsigned long i);
    VTextStream& operator<<(const char* latin1);
    VTextStream& operator<<(const VString& s);
    VTextStream& operator<<(VTextStream& (*manipulator)(VTextStream&)) { return manipulator(*this); }

private:
    bool hasDevice(const char* warning) const;
    bool detectMark();
    VChar readChar();
    VChar readCodecChar();
    bool readChunk(VString& line, bool& started);
    VString decodeChunk(const char* bytes, uint count, int before);
    bool consume(VString& line, bool& started, const VString& text, uint from);

    void putChar(VChar c);
    void writeUnits(const VChar* chars, uint length);
    void writeMarkIfPending();
    void write8BitBlock(const char* bytes, uint length);
    void writeChars(const VChar* chars, uint length);
    void writeLatin1(const char* text, uint length);
    void writeNumber(int format, VUInt32 value, bool negative);

    VIODevice* m_device;
    int m_flags = 0;
    int m_width = 0;
    int m_fill = ' ';
    int m_precision = 6;
    bool m_ownsDevice = false;
    VTextCodec* m_codec = nullptr;
    std::unique_ptr<VTextDecoder> m_decoder;
    // The decoder holds no part of a character: it is new, or the last byte it took was a line feed.
    bool m_decoderAtLineStart = true;
    bool m_latin1 = true;
    bool m_littleEndian = false;
    bool m_markPending = true;
    // Characters a decoder delivered beyond the one asked for, handed out before anything new is read.
    VString m_queued;
    uint m_queuedAt = 0;
};

/// Writes a line feed.
VTextStream& endl(VTextStream& stream);

#endif
