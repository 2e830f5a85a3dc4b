#ifndef VUTF8_P_H
#define VUTF8_P_H

// UTF-8 of the 16-bit characters, shared by the UTF-8 codec and by VString's own conversions. Nothing here
// belongs to the codec registry, so that a program that converts strings to and from UTF-8 does not link every
// codec with its tables.

#include <vcstring.h>
#include <vstring.h>

#include "vtextcodec_p.h"

inline bool velto_utf8_is_continuation(uchar byte) { return (byte & 0xC0) == 0x80; }

/// Reads UTF-8 one byte at a time, across calls. Whatever cannot be a character of the 16-bit range becomes one
/// U+FFFD: a stray continuation byte, a lead byte that no sequence of ours starts, a whole four-byte sequence, a
/// sequence cut short (the byte that cut it is then read afresh), and an overlong form, which would otherwise
/// smuggle in characters such as '/' or U+0000.
class VUtf8Reader {
public:
    void decode(const char* chars, int len, VCharSink& text);
    /// Ends the input: a sequence still waiting for bytes is undecodable.
    void finish(VCharSink& text);

private:
    void feed(uchar byte, VCharSink& text);
    void start(uchar byte, VCharSink& text);
    void begin(VUInt32 bits, int length);
    VUInt16 completed() const;

    VUInt32 m_partial = 0;
    int m_length = 0;
    int m_needed = 0;
};

/// The text of \a len bytes of UTF-8, all of the input: a sequence cut off by the end is undecodable.
VString velto_utf8_decode(const char* chars, int len);
/// The first \a lenInOut characters of \a uc (none when negative) as UTF-8, followed by a 0 byte;
/// \a lenInOut receives the number of bytes before it.
VCString velto_utf8_encode(const VString& uc, int& lenInOut);

#endif
