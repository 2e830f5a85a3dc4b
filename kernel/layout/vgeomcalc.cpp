#include <vgeomcalc.h>

namespace {

// Lengths are shared out in fixed point with 8 fractional bits; 64 bits keep large stretches exact.
constexpr VInt64 FixedOne = 256;

int pixels(VInt64 fixed) { return int(fixed / FixedOne + (fixed % FixedOne >= FixedOne / 2 ? 1 : 0)); }

// The records of one distribution, with the counters the passes keep.
class Distribution {
public:
    Distribution(VArray<VLayoutStruct>& chain, int start, int count) : m_chain(chain), m_start(start), m_count(count) {}

    // Checked access: a record outside the chain warns and stands for the first one.
    VLayoutStruct& operator[](int i) { return m_chain[m_start + i]; }
    int count() const { return m_count; }

    void shrinkBelowHints(int space);
    int growAboveHints(int space, VInt64 sumStretch, bool wannaGrow);
    void place(int pos, int extra, int spacer, int spacerCount);

private:
    VArray<VLayoutStruct>& m_chain;
    int m_start;
    int m_count;
};

// There is room for every minimum but not for every hint: take the overdraft from the records'
// hints in equal shares, fixing at its minimum any record that would go below it.
void Distribution::shrinkBelowHints(int space)
{
    int left = m_count;
    VInt64 overdraft = 0;
    for (int i = 0; i < m_count; ++i)
        overdraft += (*this)[i].sizeHint;
    overdraft -= space;

    for (int i = 0; i < m_count; ++i) {
        VLayoutStruct& r = (*this)[i];
        if (r.minimumSize >= r.sizeHint) {
            r.size = r.sizeHint;
            r.done = true;
            --left;
        }
    }
    bool restart = left > 0;
    while (restart) {
        restart = false;
        const VInt64 fpOver = overdraft * FixedOne;
        VInt64 acc = 0;
        for (int i = 0; i < m_count; ++i) {
            VLayoutStruct& r = (*this)[i];
            if (r.done)
                continue;
            acc += fpOver / left;
            const int w = pixels(acc);
            r.size = r.sizeHint - w;
            acc -= VInt64(w) * FixedOne;
            if (r.size < r.minimumSize) {
                r.size = r.minimumSize;
                r.done = true;
                overdraft -= r.sizeHint - r.minimumSize;
                --left;
                restart = left > 0;
                break;
            }
        }
    }
}

// Every hint fits: share what is left after the fixed records by stretch (or equally), fixing records
// that fall below their hint or above their maximum until the balance holds. Returns the space that
// no record could take.
int Distribution::growAboveHints(int space, VInt64 sumStretch, bool wannaGrow)
{
    int left = m_count;
    int sp = space;
    const auto fix = [&](VLayoutStruct& r, int size) {
        r.size = size;
        r.done = true;
        sp -= size;
        sumStretch -= r.stretch;
        --left;
    };
    for (int i = 0; i < m_count; ++i) {
        VLayoutStruct& r = (*this)[i];
        if (r.maximumSize <= r.sizeHint || (wannaGrow && !r.expansive))
            fix(r, r.sizeHint);
    }

    VInt64 deficit = 0;
    VInt64 surplus = 0;
    do {
        const VInt64 fpSpace = VInt64(sp) * FixedOne;
        VInt64 acc = 0;
        deficit = 0;
        surplus = 0;
        for (int i = 0; i < m_count; ++i) {
            VLayoutStruct& r = (*this)[i];
            if (r.done)
                continue;
            acc += sumStretch > 0 ? r.stretch * fpSpace / sumStretch : fpSpace / left;
            const int w = pixels(acc);
            r.size = w;
            acc -= VInt64(w) * FixedOne;
            if (w < r.sizeHint)
                deficit += r.sizeHint - w;
            else if (w > r.maximumSize)
                surplus += w - r.maximumSize;
        }
        if (deficit > 0 && surplus <= deficit) {
            for (int i = 0; i < m_count; ++i) {
                VLayoutStruct& r = (*this)[i];
                if (!r.done && r.size < r.sizeHint)
                    fix(r, r.sizeHint);
            }
        }
        if (surplus > 0 && surplus >= deficit) {
            for (int i = 0; i < m_count; ++i) {
                VLayoutStruct& r = (*this)[i];
                if (!r.done && r.size > r.maximumSize)
                    fix(r, r.maximumSize);
            }
        }
    } while (left > 0 && deficit != surplus);
    return left == 0 ? sp : 0;
}

// Lays the records out from \a pos, with equal gaps of the extra space before the first record and
// after each non-empty one.
void Distribution::place(int pos, int extra, int spacer, int spacerCount)
{
    const int gap = extra / (spacerCount + 2);
    int p = pos + gap;
    for (int i = 0; i < m_count; ++i) {
        VLayoutStruct& r = (*this)[i];
        r.pos = p;
        p += r.size;
        if (!r.empty)
            p += spacer + gap;
    }
}

} // namespace

void vGeomCalc(VArray<VLayoutStruct>& chain, int start, int count, int pos, int space, int spacer)
{
    if (count <= 0)
        return;
    Distribution records(chain, start, count);

    // Sums in 64 bits: stretch factors and lengths of many records may add up beyond an int.
    VInt64 hints = 0;
    VInt64 minimums = 0;
    VInt64 sumStretch = 0;
    int nonEmpty = 0;
    bool wannaGrow = false;
    for (int i = 0; i < count; ++i) {
        VLayoutStruct& r = records[i];
        r.done = false;
        hints += r.sizeHint;
        minimums += r.minimumSize;
        sumStretch += r.stretch;
        if (!r.empty)
            ++nonEmpty;
        wannaGrow = wannaGrow || r.expansive;
    }
    const int spacerCount = nonEmpty > 0 ? nonEmpty - 1 : 0;
    const VInt64 gaps = VInt64(spacerCount) * spacer;

    int extra = 0;
    if (space < minimums + gaps) {
        for (int i = 0; i < count; ++i) {
            records[i].size = records[i].minimumSize;
            records[i].done = true;
        }
    } else if (space < hints + gaps) {
        records.shrinkBelowHints(int(space - gaps));
    } else {
        extra = records.growAboveHints(int(space - gaps), sumStretch, wannaGrow);
    }
    records.place(pos, extra, spacer, spacerCount);
}
