#ifndef VTEXTCODEC_H
#define VTEXTCODEC_H

/// Conversion between Unicode strings and 8-bit encodings, and the process-wide registry of codecs.

#include <vglobal.h>

class VByteArray;
class VCString;
class VChar;
class VString;

/// A stateful converter from bytes to Unicode, made by a codec. It may keep a partial character
/// between calls, so text can be fed to it in pieces of any size.
class VTextDecoder {
public:
    virtual ~VTextDecoder();
    /// The characters completed by the next \a len bytes at \a chars.
    virtual VString toUnicode(const char* chars, int len) = 0;
};

/// A stateful converter from Unicode to bytes, made by a codec.
class VTextEncoder {
public:
    virtual ~VTextEncoder();
    /// The bytes of the first \a lenInOut characters of \a uc; \a lenInOut receives the number of
    /// bytes produced (without any terminating 0).
    virtual VCString fromUnicode(const VString& uc, int& lenInOut) = 0;
};

/// Converts between VString and one 8-bit encoding. Every codec registers itself when constructed;
/// the registry keeps its codecs until the process ends and is searched newest first.
/// Bytes that cannot be decoded become U+FFFD; characters that cannot be encoded become '?'.
class VTextCodec {
public:
    /// Codecs are owned by the registry; deleting one warns, and takes it out of the registry.
    virtual ~VTextCodec();

    virtual const char* name() const = 0;
    /// The IANA character-set number (a few codecs have private numbers).
    virtual int mibEnum() const = 0;

    /// A new decoder; the caller deletes it.
    virtual VTextDecoder* makeDecoder() const;
    /// A new encoder; the caller deletes it.
    virtual VTextEncoder* makeEncoder() const;

    /// The text of \a len bytes at \a chars.
    virtual VString toUnicode(const char* chars, int len) const;
    /// The bytes of the first \a lenInOut characters of \a uc (all of them when negative);
    /// \a lenInOut receives the number of bytes produced.
    virtual VCString fromUnicode(const VString& uc, int& lenInOut) const;

    /// True when \a s comes back unchanged after encoding and decoding.
    virtual bool canEncode(const VString& s) const;
    virtual bool canEncode(VChar c) const;

    /// How well the bytes fit this encoding; -1 means they cannot be in it.
    virtual int heuristicContentMatch(const char* chars, int len) const = 0;
    /// How well a charset or locale name fits this codec; 0 for none.
    virtual int heuristicNameMatch(const char* hint) const;

    /// The whole string.
    VCString fromUnicode(const VString& uc) const;
    /// The first \a len bytes of \a a (never more than its size).
    VString toUnicode(const VByteArray& a, int len) const;
    /// All bytes of \a a.
    VString toUnicode(const VByteArray& a) const;
    /// The bytes up to the terminating 0; a null pointer gives the null string.
    VString toUnicode(const char* chars) const;

    /// The newest codec with this MIB number, or null.
    static VTextCodec* codecForMib(int mib);
    /// The codec whose name score for \a hint is highest and above \a accuracy (the newest among
    /// equals), or null.
    static VTextCodec* codecForName(const char* hint, int accuracy = 0);
    /// The codec of the system's 8-bit encoding (the Windows ANSI code page); made once, never null.
    static VTextCodec* codecForLocale();

    /// strlen(hint) when the two are equal; strlen(hint) - 1 when they are equal after
    /// lettersAndNumbers; otherwise (also for a null argument) 0.
    static int simpleNameMatch(const char* name, const char* hint);
    /// A normalised lower-case form of a name: 'ISO_8859-1' becomes 'iso 8859 1', 'eucJP' 'euc jp'.
    static VString lettersAndNumbers(const char* text);

protected:
    /// Registers the codec at the front of the registry (filling the registry first when needed).
    VTextCodec();

private:
    VTextCodec(const VTextCodec&) = delete;
    VTextCodec& operator=(const VTextCodec&) = delete;
};

#endif
