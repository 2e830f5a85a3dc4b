/*
 * Holds a region as a GDI handle in counted data that copies of a VRegion share. The set
 * operations go through winCombine, which builds fresh data and leaves both operands untouched.
 * Code that alters a handle in place must call detach first, as translate does, or the other
 * holders of the same data would change too. Pictures take a path of their own: fromBits finds
 * runs of set bits, and RegionBuilder turns them into GDI regions block by block.
 */
#include <vregion.h>

#include <vpointarray.h>

#include <windows.h>

#include "../../tools/win/vwinhandle_p.h"

#include <vector>

using Region = VGdiObject<HRGN>;

// A region GDI could not make is none, which every operation takes as the empty region; its owner warns.
struct VRegion::Data {
    int count = 1;
    Region rgn;
    bool isNull = false;
};

namespace {

// Rectangles gathered before they are handed to GDI in one piece.
constexpr int RectsPerFlush = 256;

Region owned(HRGN rgn) { return Region(rgn); }

Region emptyRgn() { return owned(CreateRectRgn(0, 0, 0, 0)); }

// CombineRgn writes into a region that already exists, hence the empty one made first.
Region copyOf(HRGN source)
{
    Region rgn = emptyRgn();
    CombineRgn(rgn.get(), source, nullptr, RGN_COPY);
    return rgn;
}

} // namespace

// The count starts at 1 for the static itself, so the releases of its users leave it at 1 and
// never reach the delete.
VRegion::Data* VRegion::nullData()
{
    // Shared by every default region and never freed: it owns no handle.
    static Data null{1, {}, true};
    return &null;
}

VRegion::VRegion(Data* data) : d(data) { V_CHECK_PTR(d); }

VRegion::VRegion() : d(nullData()) { ++d->count; }

VRegion::VRegion(const VRect& r, RegionType type) : VRegion(new Data)
{
    // VRect's right and bottom lie inside the rectangle while GDI's lie just past it, hence the +
    // 1 below: x 0 and width 10 give right 9, and GDI gets 10.
    const VRect n = r.normalize();
    // A rectangle without width or height covers no pixel, however it normalises.
    if (r.width() == 0 || r.height() == 0)
        d->rgn = emptyRgn();
    else if (type == Ellipse)
        d->rgn = owned(CreateEllipticRgn(n.left(), n.top(), n.right() + 1, n.bottom() + 1));
    else
        d->rgn = owned(CreateRectRgn(n.left(), n.top(), n.right() + 1, n.bottom() + 1));
}

VRegion::VRegion(int x, int y, int w, int h, RegionType type) : VRegion(VRect(x, y, w, h), type) {}

VRegion::VRegion(const VPointArray& points, bool winding) : VRegion(new Data)
{
    static_assert(sizeof(VPoint) == sizeof(POINT), "points go to GDI as they are stored");
    // Fewer than three points enclose nothing, and GDI makes no region of them.
    if (points.size() >= 3)
        d->rgn = owned(CreatePolygonRgn(reinterpret_cast<const POINT*>(points.data()), int(points.size()),
                                        winding ? WINDING : ALTERNATE));
    // Reached with too few points and also when CreatePolygonRgn failed.
    if (!d->rgn)
        d->rgn = emptyRgn();
}

VRegion::VRegion(const VRegion& r) : d(r.d) { ++d->count; }

VRegion& VRegion::operator=(const VRegion& r)
{
    // Counting the new data before releasing the old keeps self-assignment from deleting data that
    // is still needed.
    ++r.d->count;
    release(d);
    d = r.d;
    return *this;
}

VRegion::~VRegion() { release(d); }

void VRegion::release(Data* data)
{
    if (--data->count != 0)
        return;
    delete data;
}

bool VRegion::isNull() const { return d->isNull; }

bool VRegion::isEmpty() const
{
    if (d->isNull || !d->rgn)
        return true;
    RECT box;
    return GetRgnBox(d->rgn.get(), &box) == NULLREGION;
}

VRect VRegion::boundingRect() const
{
    RECT box;
    if (!d->rgn)
        return VRect();
    const int kind = GetRgnBox(d->rgn.get(), &box);
    if (kind == ERROR || kind == NULLREGION)
        return VRect();
    VRect r;
    r.setCoords(box.left, box.top, box.right - 1, box.bottom - 1);
    return r;
}

bool VRegion::operator==(const VRegion& r) const
{
    if (d == r.d)
        return true;
    if (!d->rgn || !r.d->rgn)
        return !d->rgn && !r.d->rgn;
    return EqualRgn(d->rgn.get(), r.d->rgn.get());
}

void VRegion::translate(int dx, int dy)
{
    if (!d->rgn)
        return;
    detach();
    OffsetRgn(d->rgn.get(), dx, dy);
}

VRegion VRegion::unite(const VRegion& r) const { return winCombine(r, Unite); }

VRegion VRegion::intersect(const VRegion& r) const { return winCombine(r, Intersect); }

VRegion VRegion::subtract(const VRegion& r) const { return winCombine(r, Subtract); }

VRegion VRegion::eor(const VRegion& r) const { return winCombine(r, Eor); }

// A missing handle counts as the empty region. With only this region's handle, Unite, Subtract and
// Eor copy it; with only r's, Unite and Eor copy that one, while Subtract and Intersect keep the
// empty region made at the start. The result does not report isNull, even when both operands do.
VRegion VRegion::winCombine(const VRegion& r, int op) const
{
    VRegion result(new Data);
    result.d->rgn = emptyRgn();
    HRGN h1 = d->rgn.get();
    HRGN h2 = r.d->rgn.get();
    int mode = 0;
    switch (op) {
    case Unite:
        mode = RGN_OR;
        break;
    case Intersect:
        mode = RGN_AND;
        break;
    case Subtract:
        mode = RGN_DIFF;
        break;
    case Eor:
        mode = RGN_XOR;
        break;
    default:
        vWarning("VRegion: Internal error in winCombine");
        return result;
    }
    if (h1 && h2)
        CombineRgn(result.d->rgn.get(), h1, h2, mode);
    else if (h1 && op != Intersect)
        CombineRgn(result.d->rgn.get(), h1, nullptr, RGN_COPY);
    else if (h2 && (op == Unite || op == Eor))
        CombineRgn(result.d->rgn.get(), h2, nullptr, RGN_COPY);
    return result;
}

VRegion VRegion::copy() const
{
    VRegion r(new Data);
    r.d->isNull = d->isNull;
    if (d->rgn)
        r.d->rgn = copyOf(d->rgn.get());
    return r;
}

void VRegion::detach()
{
    // The copy has data of its own with a count of 1, and the assignment gives back this region's
    // share of the old data.
    if (d->count != 1)
        *this = copy();
}

HRGN VRegion::handle() const { return d->rgn.get(); }

namespace {

// Collects the runs of one picture as rectangles and hands them to GDI in blocks.
class RegionBuilder {
public:
    explicit RegionBuilder(int width) : m_width(width) { m_rects.reserve(RectsPerFlush); }

    void addRun(int x0, int x1, int y)
    {
        m_rects.push_back(RECT{x0, y, x1, y + 1});
        if (int(m_rects.size()) == RectsPerFlush)
            flush(y);
    }

    void flush(int y)
    {
        if (m_rects.empty())
            return;
        std::vector<uchar> buffer(sizeof(RGNDATAHEADER) + m_rects.size() * sizeof(RECT));
        auto* header = reinterpret_cast<RGNDATAHEADER*>(buffer.data());
        header->dwSize = sizeof(RGNDATAHEADER);
        header->iType = RDH_RECTANGLES;
        header->nCount = DWORD(m_rects.size());
        header->nRgnSize = 0;
        header->rcBound = RECT{0, m_top, m_width - 1, y};
        memcpy(buffer.data() + sizeof(RGNDATAHEADER), m_rects.data(), m_rects.size() * sizeof(RECT));
        // A part that could not be made is left out.
        Region part =
            owned(ExtCreateRegion(nullptr, DWORD(buffer.size()), reinterpret_cast<const RGNDATA*>(buffer.data())));
        // The first part GDI makes becomes the result itself; later ones are merged into it.
        if (!m_result)
            m_result = std::move(part);
        else if (part)
            CombineRgn(m_result.get(), m_result.get(), part.get(), RGN_OR);
        m_rects.clear();
        m_top = y;
    }

    // A picture without set bits produces no part and still gets a real, empty region.
    Region take()
    {
        if (m_result)
            return std::move(m_result);
        return emptyRgn();
    }

private:
    int m_width;
    int m_top = 0;
    std::vector<RECT> m_rects;
    Region m_result;
};

} // namespace

// Bits run from the highest of each byte to the lowest, and a run ends before its second x. In a
// row starting with 0x1c the bits 3 to 5 are set: a run opens at x 3 and closes at x 6, and
// addRun(3, 6, y) stores one rectangle.
VRegion VRegion::fromBits(const uchar* bits, int bytesPerLine, int width, int height)
{
    RegionBuilder builder(width);
    for (int y = 0; y < height; ++y) {
        const uchar* row = bits + std::ptrdiff_t(y) * bytesPerLine;
        bool inRun = false;
        int runStart = 0;
        int x = 0;
        while (x < width) {
            // The width test below keeps a last, partly used byte out of the shortcut, as its bits
            // past the width must not decide anything.
            const uchar byte = row[x / 8];
            // Whole bytes that continue the present state are passed over at once.
            if (x % 8 == 0 && width - x >= 8 && byte == (inRun ? 0xff : 0x00)) {
                x += 8;
                continue;
            }
            const bool set = (byte & (0x80 >> (x % 8))) != 0;
            if (set && !inRun) {
                inRun = true;
                runStart = x;
            } else if (!set && inRun) {
                inRun = false;
                builder.addRun(runStart, x, y);
            }
            ++x;
        }
        // A run that reaches the right edge has met no clear bit to close it.
        if (inRun)
            builder.addRun(runStart, width, y);
    }
    builder.flush(height);
    VRegion region(new Data);
    region.d->rgn = builder.take();
    return region;
}
