/*
 * Decodes and encodes Japanese text as EUC-JP, Shift_JIS and JIS7, with the character mappings
 * left to a VJpUnicodeConv held by the codec. Decoding is a state machine fed one byte at a time:
 * a codec's toUnicode runs a fresh decoder over the whole text and then calls finish, while a
 * decoder from makeDecoder keeps its state between blocks. EUC-JP and Shift_JIS encode each
 * character independently through encodeEach, but JIS7 has its own loop because it must track the
 * selected character set. The heuristics score sample bytes and charset names for choosing a
 * codec.
 */
#include "vjpcodecs_p.h"

#include "vdoublebytecodec_p.h"
#include "vjpunicode_p.h"
#include "vtextcodec_p.h"

#include <vchar.h>
#include <vcstring.h>
#include <vstring.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr VUInt16 Replacement = 0xFFFD;
constexpr uchar Esc = 0x1B;
constexpr uchar So = 0x0E;
constexpr uchar Si = 0x0F;

bool inRange(uint byte, uint first, uint last) { return byte >= first && byte <= last; }

// A mapping's result as a character: U+FFFD where the rules give none.
void appendMapped(VCharSink& text, uint code) { text.append(code ? VUInt16(code) : Replacement); }

// Encoded bytes as a codec's result: the bytes, then a 0; \a lenInOut receives their number.
VCString toCString(const std::string& bytes, int& lenInOut)
{
    VCString result(int(bytes.size()) + 1);
    // Set before the check, so a result without a buffer reports no bytes.
    lenInOut = 0;
    if (!result.data())
        return result;
    std::memcpy(result.data(), bytes.data(), bytes.size());
    result.data()[bytes.size()] = 0;
    lenInOut = int(bytes.size());
    return result;
}

// The number of characters to encode: a negative length encodes none.
int encodeCount(const VString& uc, int lenInOut) { return lenInOut < 0 ? 0 : vMin(lenInOut, int(uc.length())); }

// Encodes the first lenInOut characters of uc a character at a time, at most widest bytes each: ASCII as itself,
// any other character through encodeWide(out, high byte, low byte), which appends its bytes or returns false
// for a character the encoding lacks; that one becomes '?'.
template <class EncodeWide>
VCString encodeEach(const VString& uc, int& lenInOut, int widest, EncodeWide encodeWide)
{
    const int n = encodeCount(uc, lenInOut);
    std::string out;
    out.reserve(size_t(widest * n));
    for (int i = 0; i < n; ++i) {
        // The converter takes a character as two halves: U+3042 is passed as 0x30 and 0x42.
        const uint c = uc.at(uint(i)).code();
        if (c < 0x80)
            out += char(c);
        else if (!encodeWide(out, c >> 8, c & 0xFF))
            out += '?';
    }
    return toCString(out, lenInOut);
}

// The name scores of the Japanese codecs, which differ only in their names and base scores.
struct NameScores {
    int japanese; // a hint of "ja_JP" or "japan" without a '.'
    int ja;       // a hint of "ja" without a '.'
    const char* names[4];
    bool euc; // "euc" is a name too: base + 4 after a '.', 1 alone
};

int nameScore(const VTextCodec* codec, const NameScores& scores, const char* hint)
{
    if (!hint)
        return 0;
    const char* dot = std::strchr(hint, '.');
    const char* part = hint;
    int base = 0;
    bool dotted = false;
    // The longer prefixes are tested first, because "ja" also matches the beginning of "ja_JP" and
    // "japan".
    if (velto_starts_with_no_case(hint, "ja_JP") || velto_starts_with_no_case(hint, "japan")) {
        if (!dot)
            return scores.japanese;
        base = 3;
    } else if (velto_starts_with_no_case(hint, "ja")) {
        if (!dot)
            return scores.ja;
        base = 2;
    }
    // A nonzero base implies that a dot was found, since the hints without one have already
    // returned. "ja_JP.SJIS" scores 3 + 4 = 7 for Shift_JIS, and "SJIS" alone scores 4.
    if (base) {
        part = dot + 1;
        dotted = true;
    }
    // Unused slots of the name list are null and have to be skipped before the comparison.
    for (const char* name : scores.names) {
        if (name && velto_equals_no_case(part, name))
            return base + 4;
    }
    if (scores.euc && velto_equals_no_case(part, "euc"))
        return dotted ? base + 4 : 1;
    return VTextCodec::simpleNameMatch(codec->name(), part);
}

} // namespace

/// A decoder of a Japanese codec, fed one byte at a time; its state carries over between calls.
class VJpDecoder : public VTextDecoder {
public:
    explicit VJpDecoder(const VJpUnicodeConv* conv) : m_conv(conv) {}

    VString toUnicode(const char* chars, int len) override
    {
        // One byte can complete two characters: an ASCII byte that breaks off a waiting sequence
        // gives U+FFFD and then itself. A sequence still open at the end of the block is kept for
        // the next call, so finish is not called here.
        VCharSink text(len + 1);
        feedAll(chars, len, text);
        return text.toString();
    }

    void feedAll(const char* chars, int len, VCharSink& text)
    {
        for (int i = 0; chars && i < len; ++i)
            feed(uchar(chars[i]), text);
    }

    // Takes one byte and appends no character while a sequence is open, otherwise one or two.
    virtual void feed(uchar byte, VCharSink& text) = 0;
    /// Ends the text: a character still incomplete gives U+FFFD.
    virtual void finish(VCharSink& text) = 0;

protected:
    // Borrowed from the codec that made the decoder, so that codec has to live longer.
    const VJpUnicodeConv* m_conv;
};

namespace {

// State 0 expects the start of a character, state 1 the byte after m_first, and state 2 the last
// byte of a three-byte sequence begun by 0x8F.
class VEucJpDecoder : public VJpDecoder {
public:
    using VJpDecoder::VJpDecoder;

    void feed(uchar byte, VCharSink& text) override
    {
        switch (m_state) {
        case 0:
            if (byte < 0x80) {
                text.append(byte);
            } else if (byte == 0x8E || byte == 0x8F || inRange(byte, 0xA1, 0xFE)) {
                m_first = byte;
                m_state = 1;
            } else {
                text.append(Replacement);
            }
            return;
        case 1:
            // 0x8E introduces a single half-width katakana byte, which has a narrower range than
            // the bytes of the two-byte sets.
            if (m_first == 0x8E) {
                if (!inRange(byte, 0xA1, 0xDF))
                    return broken(byte, text);
                appendMapped(text, m_conv->jisx0201ToUnicode(0, byte));
            } else if (!inRange(byte, 0xA1, 0xFE)) {
                return broken(byte, text);
            } else if (m_first == 0x8F) {
                m_second = byte;
                m_state = 2;
                return;
            } else {
                // EUC sets the high bit on both JIS bytes, and the converter wants them without
                // it: 0xA4 0xA2 is looked up as 0x24 0x22.
                appendMapped(text, m_conv->jisx0208ToUnicode(m_first & 0x7F, byte & 0x7F));
            }
            m_state = 0;
            return;
        default:
            if (!inRange(byte, 0xA1, 0xFE))
                return broken(byte, text);
            appendMapped(text, m_conv->jisx0212ToUnicode(m_second & 0x7F, byte & 0x7F));
            m_state = 0;
        }
    }

    void finish(VCharSink& text) override
    {
        // An open sequence gives one U+FFFD, whether one or two of its bytes have been read.
        if (m_state)
            text.append(Replacement);
        m_state = 0;
    }

private:
    // A byte that cannot go on the sequence: U+FFFD for the sequence, and an ASCII byte is text of its own.
    void broken(uchar byte, VCharSink& text)
    {
        text.append(Replacement);
        // The state returns to 0 before the byte is fed again, so the nested call takes the ASCII
        // branch and goes no deeper. A byte of 0x80 or above is consumed with the broken sequence.
        m_state = 0;
        if (byte < 0x80)
            feed(byte, text);
    }

    int m_state = 0;
    uchar m_first = 0;
    uchar m_second = 0;
};

// State 1 means that m_lead waits for its trail byte; half-width katakana are complete in one byte
// and never leave state 0.
class VSjisDecoder : public VJpDecoder {
public:
    using VJpDecoder::VJpDecoder;

    void feed(uchar byte, VCharSink& text) override
    {
        if (m_state == 0) {
            // NUL bypasses the converter because appendMapped reads a result of 0 as unmapped and
            // would turn it into U+FFFD.
            if (byte == 0) {
                text.append(0);
            } else if (byte < 0x80 || inRange(byte, 0xA1, 0xDF)) {
                // The rule decides whether 0x5C is a backslash or a yen sign.
                appendMapped(text, m_conv->jisx0201ToUnicode(0, byte));
            } else if (inRange(byte, 0x81, 0x9F) || inRange(byte, 0xE0, 0xFC)) {
                m_lead = byte;
                m_state = 1;
            } else {
                text.append(Replacement);
            }
            return;
        }
        // Reset first, so an ASCII byte fed again below is read as the start of a character.
        m_state = 0;
        // Trail bytes run from 0x40 to 0xFC without 0x7F. They overlap ASCII, so a byte such as
        // 0x5C is the second half of a character here and a character of its own in state 0.
        if (byte < 0x40 || byte == 0x7F || byte > 0xFC) {
            text.append(Replacement);
            if (byte < 0x80)
                feed(byte, text);
        } else if (m_lead >= 0xF0) {
            // The user-defined area.
            text.append(Replacement);
        } else {
            appendMapped(text, m_conv->sjisToUnicode(m_lead, byte));
        }
    }

    void finish(VCharSink& text) override
    {
        if (m_state)
            text.append(Replacement);
        m_state = 0;
    }

private:
    int m_state = 0;
    uchar m_lead = 0;
};

// The sets that escape sequences select.
enum Jis7Set { Ascii, Roman, Katakana, Jisx0208Old, Jisx0208, Jisx0212, Invalid };

// m_set is the character set in force, and it lasts across calls until an escape or a shift
// changes it. m_escape routes bytes to the escape parser, and m_pending marks a first byte in
// m_first that waits for its partner.
class VJis7Decoder : public VJpDecoder {
public:
    using VJpDecoder::VJpDecoder;

    void feed(uchar byte, VCharSink& text) override
    {
        if (m_escape) {
            escape(byte);
            return;
        }
        if (byte == Esc || byte == So || byte == Si) {
            // Switching sets in the middle of a pair ends that pair with U+FFFD; its first byte
            // must not join a byte of another set.
            dropPending(text);
            if (byte == Esc) {
                m_escape = true;
                m_collected = 0;
            } else if (byte == So) {
                m_saved = m_set;
                m_set = Katakana;
            } else {
                // Shift-in goes back only to a one-byte set. After shifting out from JIS X 0208,
                // it selects ASCII.
                m_set = m_saved == Ascii || m_saved == Roman ? m_saved : Ascii;
            }
            return;
        }
        switch (m_set) {
        case Ascii:
            if (byte < 0x80)
                text.append(byte);
            else
                appendMapped(text, m_conv->jisx0201ToUnicode(0, byte));
            break;
        case Roman:
            if (byte == 0)
                text.append(0);
            else
                appendMapped(text, m_conv->jisx0201ToUnicode(0, byte));
            break;
        // Seven-bit katakana get the high bit back for the lookup: 0x31 is looked up as 0xB1.
        case Katakana:
            // Controls and spaces stand for themselves in every set.
            if (byte < 0x21)
                text.append(byte);
            else
                appendMapped(text, m_conv->jisx0201ToUnicode(0, byte | 0x80));
            break;
        case Jisx0208Old:
        case Jisx0208:
        case Jisx0212:
            // A control or space inside a pair drops the first byte as U+FFFD and then stands for
            // itself, so line ends survive damaged text.
            if (byte < 0x21) {
                dropPending(text);
                text.append(byte);
            } else if (!m_pending) {
                m_first = byte;
                m_pending = true;
            } else {
                m_pending = false;
                // The high bit is ignored, so pairs sent with it set map like seven-bit ones. The
                // old and new JIS X 0208 sets use the same mapping.
                const uint h = m_first & 0x7F;
                const uint l = byte & 0x7F;
                appendMapped(text,
                             m_set == Jisx0212 ? m_conv->jisx0212ToUnicode(h, l) : m_conv->jisx0208ToUnicode(h, l));
            }
            break;
        // After an unknown escape, each byte gives U+FFFD until another escape or a shift selects
        // a set.
        default:
            text.append(Replacement);
        }
    }

    void finish(VCharSink& text) override
    {
        // Only a pending first byte leaves a mark; an escape cut off by the end adds no character.
        dropPending(text);
        m_escape = false;
    }

private:
    void dropPending(VCharSink& text)
    {
        if (m_pending)
            text.append(Replacement);
        m_pending = false;
    }

    // The test for 0 is needed because strchr also finds the terminator of its string.
    static bool isIntermediate(uchar byte) { return byte && std::strchr("()*+-./", byte); }

    // One byte after ESC: an escape that names no set known here leaves the invalid set.
    void escape(uchar byte)
    {
        // Pessimistic default: the branches below replace it once a complete known sequence has
        // been read.
        m_set = Invalid;
        // A broken escape does not swallow the one that follows it.
        if (byte == Esc) {
            // m_escape stays true, so the next byte counts as the first one after the new ESC.
            m_collected = 0;
            return;
        }
        if (m_collected == 0) {
            if (byte == '$' || isIntermediate(byte))
                m_intro[m_collected++] = byte;
            else
                m_escape = false;
            return;
        }
        // ESC $ ( D takes three calls: '$' and '(' fill m_intro, then 'D' selects JIS X 0212. With
        // two bytes collected nothing more is stored, so the array cannot overflow.
        if (m_collected == 1 && m_intro[0] == '$') {
            if (isIntermediate(byte)) {
                m_intro[m_collected++] = byte;
                return;
            }
            if (byte == 0x40)
                m_set = Jisx0208Old;
            else if (byte == 'B')
                m_set = Jisx0208;
        } else if (m_collected == 1 && m_intro[0] == '(') {
            if (byte == 'B')
                m_set = Ascii;
            else if (byte == 'I')
                m_set = Katakana;
            else if (byte == 'J')
                m_set = Roman;
        } else if (m_collected == 2 && m_intro[1] == '(' && byte == 'D') {
            m_set = Jisx0212;
        }
        // The last byte of an escape is consumed even when the sequence is unknown.
        m_escape = false;
    }

    bool m_escape = false;
    int m_collected = 0;
    uchar m_intro[2] = {0, 0};
    // Text starts in ASCII, and a shift-in without an earlier shift-out also gives ASCII.
    int m_set = Ascii;
    int m_saved = Ascii;
    uchar m_first = 0;
    bool m_pending = false;
};

// For a bare "ja_JP" the three codecs score 3, 2 and 1 in this order, so EUC-JP ranks highest when
// the locale names no encoding.
constexpr NameScores EucJpNames = {3, 2, {"AJEC", "eucJP", "ujis", nullptr}, true};
constexpr NameScores SjisNames = {2, 1, {"mscode", "PCK", "SJIS", "ShiftJIS"}, false};
constexpr NameScores Jis7Names = {1, 0, {"JIS", "JIS7", "ISO-2022-JP", nullptr}, false};

} // namespace

VJpCodec::VJpCodec() : m_conv(VJpUnicodeConv::newConverter(0)) {}

VJpCodec::~VJpCodec() = default;

VTextDecoder* VJpCodec::makeDecoder() const { return newDecoder(); }

VString VJpCodec::toUnicode(const char* chars, int len) const
{
    if (!chars || len <= 0)
        return VString();
    // A new decoder for each call keeps state out of the codec, so an incomplete character cannot
    // leak into the next text.
    const std::unique_ptr<VJpDecoder> decoder(newDecoder());
    VCharSink text(len + 1);
    decoder->feedAll(chars, len, text);
    // Turns a sequence cut off by the end into U+FFFD; without this call it would vanish silently.
    decoder->finish(text);
    return text.toString();
}

// EUC-JP

const char* VEucJpCodec::name() const { return "eucJP"; }

int VEucJpCodec::mibEnum() const { return 18; }

VJpDecoder* VEucJpCodec::newDecoder() const { return new VEucJpDecoder(m_conv.get()); }

VCString VEucJpCodec::fromUnicode(const VString& uc, int& lenInOut) const
{
    // JIS X 0201 is tried before the two-byte sets, and JIS X 0212 last because it needs the 0x8F
    // prefix and three bytes.
    return encodeEach(uc, lenInOut, 3, [this](std::string& out, uint h, uint l) {
        if (const uint byte = m_conv->unicodeToJisx0201(h, l)) {
            // Half-width katakana need the 0x8E prefix; a result below 0x80 goes out as a plain
            // single byte.
            if (byte >= 0x80)
                out += char(0x8E);
            out += char(byte);
        } else if (const uint jis = m_conv->unicodeToJisx0208(h, l)) {
            out += char((jis >> 8) | 0x80);
            out += char((jis & 0xFF) | 0x80);
        } else if (const uint jis = m_conv->unicodeToJisx0212(h, l)) {
            out += char(0x8F);
            out += char((jis >> 8) | 0x80);
            out += char((jis & 0xFF) | 0x80);
        } else {
            return false;
        }
        return true;
    });
}

int VEucJpCodec::heuristicContentMatch(const char* chars, int len) const
{
    if (!chars || len < 0)
        return -1;
    const uchar* bytes = reinterpret_cast<const uchar*>(chars);
    int score = 0;
    for (int i = 0; i < len; ++i) {
        const uchar byte = bytes[i];
        // EUC-JP uses no escape sequences, so an ESC rules it out as firmly as a NUL does.
        if (byte == 0 || byte == Esc)
            return -1;
        if (byte == '\t' || byte == '\n' || byte == '\r' || inRange(byte, 0x20, 0x7F)) {
            ++score;
        } else if (byte == 0x8E || byte == 0x8F || inRange(byte, 0xA1, 0xFE)) {
            if (i + 1 == len) {
                ++score;
                break;
            }
            const uchar next = bytes[i + 1];
            if (byte == 0x8E) {
                if (!inRange(next, 0xA1, 0xDF))
                    return -1;
                score += 3;
                ++i;
            } else if (!inRange(next, 0xA1, 0xFE)) {
                return -1;
            } else if (byte == 0x8F && i + 2 < len) {
                if (!inRange(bytes[i + 2], 0xA1, 0xFE))
                    return -1;
                score += 4;
                i += 2;
            } else {
                // Also covers a three-byte sequence of which only two bytes lie in the sample; it
                // scores 3 instead of 4.
                score += 3;
                ++i;
            }
        } else if (byte >= 0x80) {
            return -1;
        } else if (score > 0) {
            // Controls other than tab and line ends cost a point, but the score never drops below
            // 0, since a negative result means a mismatch.
            --score;
        }
    }
    return score;
}

int VEucJpCodec::heuristicNameMatch(const char* hint) const { return nameScore(this, EucJpNames, hint); }

// Shift_JIS

const char* VSjisCodec::name() const { return "SJIS"; }

int VSjisCodec::mibEnum() const { return 17; }

VJpDecoder* VSjisCodec::newDecoder() const { return new VSjisDecoder(m_conv.get()); }

VCString VSjisCodec::fromUnicode(const VString& uc, int& lenInOut) const
{
    return encodeEach(uc, lenInOut, 2, [this](std::string& out, uint h, uint l) {
        if (const uint byte = m_conv->unicodeToJisx0201(h, l)) {
            // Half-width katakana are single bytes in Shift_JIS and need no prefix.
            out += char(byte);
        } else if (const uint code = m_conv->unicodeToSjis(h, l)) {
            out += char(code >> 8);
            out += char(code & 0xFF);
        } else if (m_conv->unicodeToJisx0212(h, l)) {
            // A white square stands for a character that only JIS X 0212 has.
            out += char(0x81);
            out += char(0xA0);
        } else {
            return false;
        }
        return true;
    });
}

int VSjisCodec::heuristicContentMatch(const char* chars, int len) const
{
    if (!chars || len < 0)
        return -1;
    const uchar* bytes = reinterpret_cast<const uchar*>(chars);
    int score = 0;
    for (int i = 0; i < len; ++i) {
        const uchar byte = bytes[i];
        if (byte == 0 || byte == Esc)
            return -1;
        // A half-width katakana byte counts 1. The bytes 0xA4 0xA2 therefore score 2 here as two
        // katakana, but 3 in EUC-JP as one character, which favours EUC-JP for such text.
        if (byte == '\t' || byte == '\n' || byte == '\r' || inRange(byte, 0x20, 0x7F) || inRange(byte, 0xA1, 0xDF)) {
            ++score;
        } else if (byte >= 0x80) {
            if (!inRange(byte, 0x81, 0x9F) && !inRange(byte, 0xE0, 0xFC))
                return -1;
            if (i + 1 == len) {
                ++score;
                break;
            }
            const uchar next = bytes[i + 1];
            if (!inRange(next, 0x40, 0x7E) && !inRange(next, 0x80, 0xFC))
                return -1;
            // The trail byte is skipped, so it is not judged again as a character or a lead byte.
            score += 2;
            ++i;
        } else if (score > 0) {
            --score;
        }
    }
    return score;
}

int VSjisCodec::heuristicNameMatch(const char* hint) const { return nameScore(this, SjisNames, hint); }

// JIS7

const char* VJis7Codec::name() const { return "JIS7"; }

int VJis7Codec::mibEnum() const { return 16; }

VJpDecoder* VJis7Codec::newDecoder() const { return new VJis7Decoder(m_conv.get()); }

VCString VJis7Codec::fromUnicode(const VString& uc, int& lenInOut) const
{
    // Indexed by Jis7Set, so its order must follow the enum. The last entry, for Invalid, selects
    // ASCII because an unmapped character is written as '?'.
    static const char* const escapes[] = {"\033(B", "\033(J", "\033(I", "\033$@", "\033$B", "\033$(D", "\033(B"};
    const int n = encodeCount(uc, lenInOut);
    std::string out;
    out.reserve(size_t(3 * n));
    // The set the reader is in after the bytes written so far. For "A", U+3042, "B", with U+3042
    // mapped to 0x2422, the output is A, ESC $ B, 0x24 0x22, ESC ( B, B.
    int written = Ascii;
    for (int i = 0; i < n; ++i) {
        const uint c = uc.at(uint(i)).code();
        const uint h = c >> 8;
        const uint l = c & 0xFF;
        int set;
        uint code;
        if (c < 0x80) {
            // Roman differs from ASCII at the backslash and the tilde, so other ASCII characters
            // can stay in Roman and save an escape.
            set = written == Roman && c != '\\' && c != '~' ? Roman : Ascii;
            code = c;
        } else if (const uint byte = m_conv->unicodeToJisx0201(h, l)) {
            set = byte >= 0x80 ? Katakana : Roman;
            // JIS7 sends seven-bit bytes; the escape, not the high bit, tells katakana from Roman.
            code = byte & 0x7F;
        } else if (const uint jis = m_conv->unicodeToJisx0208(h, l)) {
            set = Jisx0208;
            code = jis;
        } else if (const uint jis = m_conv->unicodeToJisx0212(h, l)) {
            set = Jisx0212;
            code = jis;
        } else {
            set = Invalid;
            code = '?';
        }
        if (set != written) {
            out += escapes[set];
            written = set;
        }
        if (set == Jisx0208 || set == Jisx0212)
            out += char(code >> 8);
        out += char(code & 0xFF);
    }
    // Encoded text ends in ASCII, so whatever is appended after it is not read in another set.
    if (written != Ascii)
        out += escapes[Ascii];
    return toCString(out, lenInOut);
}

int VJis7Codec::heuristicContentMatch(const char* chars, int len) const
{
    if (!chars || len < 0)
        return -1;
    const uchar* bytes = reinterpret_cast<const uchar*>(chars);
    int score = 0;
    // set and saved follow the same shift rules as m_set and m_saved in VJis7Decoder.
    int set = Ascii;
    int saved = Ascii;
    for (int i = 0; i < len; ++i) {
        const uchar byte = bytes[i];
        if (byte == 0)
            return -1;
        if (byte == Esc) {
            // An escape cut off by the end of the sample is a mismatch, unlike a pair cut off
            // there, which still scores 1.
            if (i + 2 >= len)
                return -1;
            const uchar a = bytes[i + 1];
            const uchar b = bytes[i + 2];
            if (a == '(' && b == 'B')
                set = Ascii;
            else if (a == '(' && b == 'I')
                set = Katakana;
            else if (a == '(' && b == 'J')
                set = Roman;
            else if (a == '$' && b == 0x40)
                set = Jisx0208Old;
            else if (a == '$' && b == 'B')
                set = Jisx0208;
            else
                return -1;
            // Escapes, shifts and pairs earn the points, while plain characters earn none; pure
            // ASCII text thus scores 0 and leaves the choice to other codecs.
            score += 3;
            i += 2;
        } else if (byte == So || byte == Si) {
            ++score;
            if (byte == So) {
                saved = set;
                set = Katakana;
            } else {
                set = saved == Ascii || saved == Roman ? saved : Ascii;
            }
        } else if (set == Ascii || set == Roman) {
            if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && score > 0)
                --score;
        } else if (set == Katakana) {
            // The high bit is set before the test, so seven-bit and eight-bit katakana both pass;
            // other bytes, spaces and line ends included, do not.
            if (!inRange(byte | 0x80, 0xA1, 0xDF))
                return -1;
        } else {
            if (!inRange(byte, 0x21, 0x7E))
                return -1;
            if (i + 1 == len) {
                ++score;
                break;
            }
            // Both halves of a pair must be printable seven-bit bytes, so a line end inside
            // two-byte text rules JIS7 out.
            if (!inRange(bytes[i + 1], 0x21, 0x7E))
                return -1;
            score += 2;
            ++i;
        }
    }
    return score;
}

int VJis7Codec::heuristicNameMatch(const char* hint) const { return nameScore(this, Jis7Names, hint); }
