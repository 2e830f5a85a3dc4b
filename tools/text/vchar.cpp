/*
 * Answers questions about one UTF-16 unit from static tables, where the high byte picks a row and
 * the low byte a cell in it. The class tests and case conversions go through category(), so the
 * category table decides what counts as a letter, mark or number. Category, direction and
 * decomposition rows are read without a null test and must exist for every high byte; case and
 * digit rows may be null.
 */
#include <vchar.h>
#include <vstring.h>

#include "vchar_tables_p.h"

namespace {

constexpr VUInt8 DirectionMask = 0x1f;

// The other case of a cased letter. A row whose letters have no partners has no case row at all, though
// its letters keep their upper- or lower-case category (Georgian capitals, Latin ligatures).
VChar casePartner(VChar c)
{
    const VUInt16* row = VCharTables::caseRows[c.row()];
    const VUInt16 partner = row ? row[c.cell()] : 0;
    return partner ? VChar(ushort(partner)) : c;
}

} // namespace

VChar::Category VChar::category() const { return Category(VCharTables::categoryRows[row()][cell()]); }

VChar::Direction VChar::direction() const
{
    return Direction(VCharTables::directionRows[row()][cell()] & DirectionMask);
}

VChar::Decomposition VChar::decompositionTag() const
{
    const VUInt16 index = VCharTables::decompositionRows[row()][cell()];
    return index ? Decomposition(VCharTables::decompositionWords[index]) : NoDecomposition;
}

VString VChar::decomposition() const
{
    // A record {tag, 0x00C0, 0x0041, 0x0300, 0} gives n = 2 and the text 0x0041 0x0300.
    const VUInt16 index = VCharTables::decompositionRows[row()][cell()];
    if (!index)
        return VString();
    // The record is {tag, this character, the decomposition..., 0}.
    const VUInt16* first = VCharTables::decompositionWords + index + 2;
    uint n = 0;
    while (first[n])
        ++n;
    VString result;
    result.setLength(n);
    for (uint i = 0; i < n; ++i)
        *result.writableAt(i) = VChar(ushort(first[i]));
    return result;
}

bool VChar::isPrint() const
{
    const Category c = category();
    return c != Other_Control && c != Other_NotAssigned;
}

bool VChar::isSpace() const
{
    // Tab to carriage return have the control category, so the separator test below would miss
    // them.
    if (m_row == 0 && m_cell >= 9 && m_cell <= 13)
        return true;
    const Category c = category();
    return c == Separator_Space || c == Separator_Line || c == Separator_Paragraph;
}

bool VChar::isMark() const
{
    const Category c = category();
    return c >= Mark_NonSpacing && c <= Mark_Enclosing;
}

bool VChar::isLetter() const
{
    const Category c = category();
    return c >= Letter_Uppercase && c <= Letter_Other;
}

bool VChar::isNumber() const
{
    const Category c = category();
    return c >= Number_DecimalDigit && c <= Number_Other;
}

bool VChar::isDigit() const { return category() == Number_DecimalDigit; }

int VChar::digitValue() const
{
    const VInt8* digits = VCharTables::digitRows[row()];
    return digits ? digits[cell()] : -1;
}

// The category is tested first because a case row holds partners in both directions: without the
// test, lower() would turn a small letter into its capital.
VChar VChar::lower() const { return category() == Letter_Uppercase ? casePartner(*this) : *this; }

VChar VChar::upper() const { return category() == Letter_Lowercase ? casePartner(*this) : *this; }
