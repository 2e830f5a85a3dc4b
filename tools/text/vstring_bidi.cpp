// Logical-to-visual reordering: a reduced bidirectional algorithm with explicit embeddings and
// overrides, a few weak-type rules, a table for neutrals and reversal of runs by level.
#include <vstring.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int NoOverride = -1;
// Levels are raised only below this, so they stay within a byte.
constexpr int LevelCeiling = 254;

struct Embedding {
    int level;
    int override;
};

bool isNeutral(int type)
{
    return type == VChar::DirB || type == VChar::DirS || type == VChar::DirWS || type == VChar::DirON ||
           type == VChar::DirNSM;
}

// The row or column of the neutral table for a resolved type; -1 for any other type.
int neutralIndex(int type)
{
    switch (type) {
    case VChar::DirR:
        return 0;
    case VChar::DirL:
        return 1;
    case VChar::DirEN:
        return 2;
    case VChar::DirAN:
        return 3;
    default:
        return -1;
    }
}

// What a run of neutrals becomes between the types prev and next; Base means the paragraph's.
int resolveNeutral(int prev, int next, int base)
{
    constexpr int Base = -1;
    static const int table[4][4] = {
        {VChar::DirR, Base, VChar::DirR, VChar::DirR},
        {Base, VChar::DirL, VChar::DirL, Base},
        {VChar::DirR, VChar::DirL, VChar::DirEN, VChar::DirR},
        {VChar::DirR, Base, Base, VChar::DirAN},
    };
    const int row = neutralIndex(prev);
    const int column = neutralIndex(next);
    if (row < 0 || column < 0)
        return base;
    const int value = table[row][column];
    return value == Base ? base : value;
}

int nextOdd(int level) { return level % 2 == 0 ? level + 1 : level + 2; }
int nextEven(int level) { return level % 2 == 0 ? level + 2 : level + 1; }

// The paragraph's base level: that of the first strong character or embedding, -1 for a text with neither.
int baseLevel(const VChar* text, int n)
{
    for (int i = 0; i < n; ++i) {
        const VChar c = text[i];
        const int dir = c.direction();
        if (c == VChar::RLE || c == VChar::RLO || dir == VChar::DirR || dir == VChar::DirAL)
            return 1;
        if (c == VChar::LRE || c == VChar::LRO || dir == VChar::DirL)
            return 0;
    }
    return -1;
}

// Each character's direction, its embedding level, and its type after any override of the embedding around it.
void resolveEmbeddings(const VChar* text, int n, int base, std::vector<int>& directions, std::vector<int>& levels,
                       std::vector<int>& types)
{
    std::vector<Embedding> stack;
    int level = base;
    int override = NoOverride;
    for (int i = 0; i < n; ++i) {
        const VChar c = text[i];
        const bool opensRtl = c == VChar::RLE || c == VChar::RLO;
        const bool opensLtr = c == VChar::LRE || c == VChar::LRO;
        if (opensRtl || opensLtr) {
            stack.push_back({level, override});
            if (level < LevelCeiling)
                level = opensRtl ? nextOdd(level) : nextEven(level);
            override = c == VChar::RLO ? VChar::DirR : c == VChar::LRO ? VChar::DirL : NoOverride;
        } else if (c == VChar::PDF && !stack.empty()) {
            level = stack.back().level;
            override = stack.back().override;
            stack.pop_back();
        }
        directions[size_t(i)] = c.direction();
        levels[size_t(i)] = level;
        types[size_t(i)] = override != NoOverride ? override : directions[size_t(i)];
    }
}

// Weak types. The nearest earlier AN, AL or B decides whether a European digit is Arabic.
void resolveWeakTypes(const std::vector<int>& directions, std::vector<int>& types)
{
    const int n = int(types.size());
    int lastNumberContext = -1;
    for (int i = 0; i < n; ++i) {
        const int dir = directions[size_t(i)];
        int& type = types[size_t(i)];
        switch (dir) {
        case VChar::DirEN:
            if (lastNumberContext == VChar::DirAN || lastNumberContext == VChar::DirAL)
                type = VChar::DirAN;
            break;
        case VChar::DirES:
        case VChar::DirCS:
            if (i > 0 && i < n - 1 && types[size_t(i - 1)] == types[size_t(i + 1)])
                type = types[size_t(i - 1)];
            else
                type = VChar::DirON;
            break;
        case VChar::DirET:
            if ((i > 0 && types[size_t(i - 1)] == VChar::DirEN) || (i < n - 1 && types[size_t(i + 1)] == VChar::DirEN))
                type = VChar::DirEN;
            else
                type = VChar::DirON;
            break;
        case VChar::DirAL:
            type = VChar::DirR;
            break;
        default:
            break;
        }
        if (dir == VChar::DirAN || dir == VChar::DirAL || dir == VChar::DirB)
            lastNumberContext = dir;
    }
}

// Each run of neutrals takes the type its neighbours give it; the ends of the text count as the base direction.
void resolveNeutrals(int base, std::vector<int>& types)
{
    const int n = int(types.size());
    for (int i = 0; i < n;) {
        if (!isNeutral(types[size_t(i)])) {
            ++i;
            continue;
        }
        int end = i;
        while (end < n && isNeutral(types[size_t(end)]))
            ++end;
        const int prev = i > 0 ? types[size_t(i - 1)] : base;
        const int next = end < n ? types[size_t(end)] : base;
        const int value = resolveNeutral(prev, next, base);
        std::fill(types.begin() + i, types.begin() + end, value);
        i = end;
    }
}

// Raises the levels of the characters whose resolved type runs against their embedding's direction.
void resolveImplicitLevels(int base, const std::vector<int>& types, std::vector<int>& levels)
{
    int last = base;
    for (size_t i = 0; i < types.size(); ++i) {
        const int t = types[i];
        int& v = levels[i];
        if (v % 2 == 1) {
            if (t == VChar::DirL || t == VChar::DirEN || t == VChar::DirAN)
                v += 1;
            last = t;
        } else if (t == VChar::DirEN && last == VChar::DirL) {
            // Digits after left-to-right text stay at its level.
        } else {
            if (t == VChar::DirR)
                v += 1;
            else if (t == VChar::DirAN || t == VChar::DirEN)
                v += 2;
            last = t;
        }
    }
}

// Reverses, from the highest level down to 1, every run of characters at that level or above.
void reverseRuns(VChar* out, std::vector<int>& levels)
{
    const int n = int(levels.size());
    const int highest = *std::max_element(levels.begin(), levels.end());
    for (int k = highest; k >= 1; --k) {
        for (int i = 0; i < n;) {
            if (levels[size_t(i)] < k) {
                ++i;
                continue;
            }
            int end = i;
            while (end < n && levels[size_t(end)] >= k)
                ++end;
            std::reverse(out + i, out + end);
            std::reverse(levels.begin() + i, levels.begin() + end);
            i = end;
        }
    }
}

VString reorderWhole(const VString& s)
{
    const int n = int(s.length());
    const VChar* text = s.unicode();
    const int base = baseLevel(text, n);
    if (base < 0)
        return s;

    std::vector<int> levels(static_cast<size_t>(n));
    std::vector<int> types(static_cast<size_t>(n));
    std::vector<int> directions(static_cast<size_t>(n));
    resolveEmbeddings(text, n, base, directions, levels, types);
    resolveWeakTypes(directions, types);
    resolveNeutrals(base, types);
    resolveImplicitLevels(base, types, levels);

    VString result = s;
    result.detach();
    reverseRuns(result.writableAt(0), levels);
    return result;
}
} // namespace

VString VString::visual(int index, int len) const
{
    const int length = int(this->length());
    if (index < 0)
        index = 0;
    if (index >= length)
        return *this;
    if (len < 0 || len > length - index)
        len = length - index;
    if (index == 0 && len == length)
        return reorderWhole(*this);
    VString result = *this;
    result.replace(uint(index), uint(len), reorderWhole(mid(uint(index), uint(len))));
    return result;
}
