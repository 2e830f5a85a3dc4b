#ifndef VJPUNICODE_P_H
#define VJPUNICODE_P_H

#include <vglobal.h>

/// JIS X 0208 and JIS X 0212 as Unicode values: velto_jisx..._cells[94 * rows[row - 0x21] + cell - 0x21],
/// where a row of 0xFF holds nothing; 0 = no character.
extern const uchar velto_jisx0208_rows[94];
extern const VUInt16 velto_jisx0208_cells[];
extern const uchar velto_jisx0212_rows[94];
extern const VUInt16 velto_jisx0212_cells[];

/// Maps between Unicode and the Japanese character sets (ASCII, JIS X 0201 Roman and katakana,
/// JIS X 0208, JIS X 0212) and between JIS X 0208 and Shift_JIS. Every operation takes the high and the
/// low byte of a code and gives a code, 0 when there is none. The vendors disagree on a few characters;
/// the rule, a subclass chosen by the environment variable UNICODEMAP_JP, picks one convention.
class VJpUnicodeConv {
public:
    /// Bits of the rule word above the rule number.
    enum Flag { NecVdc = 0x100, Udc = 0x200, IbmVdc = 0x400 };

    explicit VJpUnicodeConv(int rule) : m_rule(rule) {}
    virtual ~VJpUnicodeConv() = default;

    virtual uint asciiToUnicode(uint h, uint l) const;
    virtual uint jisx0201LatinToUnicode(uint h, uint l) const;
    /// JIS row and cell, 0x21-0x7E each.
    virtual uint jisx0208ToUnicode(uint h, uint l) const;
    virtual uint jisx0212ToUnicode(uint h, uint l) const;
    /// Unicode row and cell.
    virtual uint unicodeToAscii(uint h, uint l) const;
    virtual uint unicodeToJisx0201Latin(uint h, uint l) const;
    /// Row << 8 | cell.
    virtual uint unicodeToJisx0208(uint h, uint l) const;
    virtual uint unicodeToJisx0212(uint h, uint l) const;

    /// Roman below 0x80, half-width katakana for 0xA1-0xDF.
    uint jisx0201ToUnicode(uint h, uint l) const;
    uint unicodeToJisx0201(uint h, uint l) const;
    /// h 0 gives JIS X 0201; otherwise a lead and a trail byte through JIS X 0208.
    uint sjisToUnicode(uint h, uint l) const;
    /// A JIS X 0201 byte, or lead << 8 | trail; 0 for a character found only in JIS X 0212.
    uint unicodeToSjis(uint h, uint l) const;

    /// A converter for the rule word \a rule; 0 reads the rule from UNICODEMAP_JP.
    static VJpUnicodeConv* newConverter(int rule);

    /// Shift_JIS bytes of a JIS X 0208 code (lead << 8 | trail), and back; 0 for none.
    static uint jisx0208ToSjis(uint h, uint l);
    static uint sjisToJisx0208(uint h, uint l);

protected:
    bool hasFlag(Flag flag) const { return (m_rule & flag) != 0; }

private:
    int m_rule;
};

#endif
