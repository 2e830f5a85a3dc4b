#ifndef VSIZEPOLICY_H
#define VSIZEPOLICY_H

/// VSizePolicy: how a widget's size may differ from its size hint, horizontally and vertically, packed in one
/// 16-bit word (horizontal type in bits 0-5, vertical type in bits 6-11, height-for-width in 0x1000).

#include <vglobal.h>

class VSizePolicy {
public:
    /// Bits of a size type.
    enum SizeTypeBit { MayGrow = 1, ExpandBit = 2, MayShrink = 4 };
    enum SizeType {
        Fixed = 0,
        Minimum = MayGrow,
        Preferred = MayGrow | MayShrink,
        Expanding = MayGrow | ExpandBit | MayShrink
    };
    /// The directions in which an item wants to expand.
    enum ExpandData { NoDirection = 0, Horizontally = 1, Vertically = 2, BothDirections = 3 };

    constexpr VSizePolicy() = default;
    constexpr VSizePolicy(SizeType horizontal, SizeType vertical, bool heightForWidth = false)
        : m_word(ushort(horizontal | (vertical << VerticalShift) | (heightForWidth ? HeightForWidthBit : 0)))
    {}

    constexpr SizeType horData() const { return SizeType(m_word & TypeMask); }
    constexpr SizeType verData() const { return SizeType((m_word >> VerticalShift) & TypeMask); }
    constexpr bool hasHeightForWidth() const { return m_word & HeightForWidthBit; }
    constexpr bool mayGrowHorizontally() const { return int(horData()) & MayGrow; }
    constexpr bool mayGrowVertically() const { return int(verData()) & MayGrow; }
    constexpr bool mayShrinkHorizontally() const { return int(horData()) & MayShrink; }
    constexpr bool mayShrinkVertically() const { return int(verData()) & MayShrink; }
    /// The directions whose type has the expand bit.
    constexpr int expanding() const
    {
        return ((int(horData()) & ExpandBit) ? int(Horizontally) : 0) |
               ((int(verData()) & ExpandBit) ? int(Vertically) : 0);
    }
    /// The packed word.
    constexpr uint word() const { return m_word; }

    constexpr bool operator==(const VSizePolicy& p) const { return m_word == p.m_word; }
    constexpr bool operator!=(const VSizePolicy& p) const { return m_word != p.m_word; }

private:
    static constexpr int VerticalShift = 6;
    static constexpr uint TypeMask = 0x3f;
    static constexpr uint HeightForWidthBit = 0x1000;
    ushort m_word = 0;
};

#endif
