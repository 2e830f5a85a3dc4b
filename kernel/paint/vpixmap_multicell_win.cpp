/*
 * Packs small pictures as bands of rows into tall shared pixmaps and finds them again by cell and
 * first row. Entering picks a list by width class and depth, takes the first free band that is
 * high enough, copies the picture in and drops the pixmap's own bitmap; leaving copies it back out
 * and frees the band. The lists and the two flags are shared by the whole process. They come to
 * life with the first picture stored, and a post routine takes them down, after which entering is
 * refused and leaving only drops the reference.
 */
#include "vpixmap_p.h"

#include "../application/vapplication_p.h"
#include "../../tools/win/vwinsystem_p.h"

#include <memory>
#include <vector>

// On Windows 95/98 every bitmap costs scarce system memory, so small memory-optimised pictures share a few
// tall pixmaps: each picture is a band of rows in a cell pixmap of its width class and depth.

namespace {

constexpr int ListCount = 8;
constexpr int MaxCellHeight = 2048;
constexpr int LargestCellWidth = 128;

struct Band {
    short start;
    short size;
};

// The free bands cover all 2048 rows from the start, while the pixmap behind them begins small and
// grows when a band reaches past its last row.
struct CellPixmap {
    std::unique_ptr<VPixmap> pixmap;
    int maxHeight = MaxCellHeight;
    std::vector<Band> freeBands; // ordered by start

    // The pixmap starts with four times its width in rows, so a cell 16 wide has 64. NormalOptim
    // matters: a memory-optimised cell would try to enter the storage itself.
    CellPixmap(int width, int depth)
        : pixmap(new VPixmap(width, 4 * width, depth, VPixmap::NormalOptim))
        , freeBands{{0, MaxCellHeight}}
    {
        // The stored pictures are copied into it behind its back: it must count as drawn, or growing it
        // would throw them away.
        VPixmapAccess::setUninitialised(*pixmap, false);
    }
    // This works because free() joins neighbouring bands, so a cell without pictures has come back
    // to a single band.
    bool isEmpty() const { return freeBands.size() == 1 && freeBands[0].start == 0 && freeBands[0].size == maxHeight; }
    int allocate(int height);
    void free(int start, int height);
};

using CellList = std::vector<std::unique_ptr<CellPixmap>>;

// Lists 0 to 3 hold pictures of the display depth and 4 to 7 those of depth 1, each by width class
// 16, 32, 64 and 128.
std::unique_ptr<CellList> lists[ListCount];
bool active = false;
bool shutDown = false;

int widthClass(int w)
{
    if (w <= 0 || w > LargestCellWidth)
        return -1;
    int cls = 0;
    // The smallest class that holds the width wins: 16 gives class 0, 17 gives class 1 and 100
    // gives class 3.
    while ((16 << cls) < w)
        ++cls;
    return cls;
}

int listIndex(int w, int depth)
{
    const int cls = widthClass(w);
    if (cls < 0)
        return -1;
    return depth == 1 ? cls + 4 : cls;
}

int CellPixmap::allocate(int height)
{
    auto it = freeBands.begin();
    while (it != freeBands.end() && it->size < height)
        ++it;
    if (it == freeBands.end())
        return -1;
    // The picture takes the top of the band. A band used up exactly is erased, so no band of size
    // 0 stays in the list.
    const int offset = it->start;
    if (it->size > height) {
        it->start = short(it->start + height);
        it->size = short(it->size - height);
    } else {
        freeBands.erase(it);
    }
    // Doubling goes from 64 rows to 128 for a band at row 60 with 10 rows. Resizing gives the cell
    // pixmap a new context, so its handle has to be fetched after allocating, not before.
    int grown = pixmap->height();
    while (grown < offset + height)
        grown *= 2;
    if (grown > pixmap->height())
        pixmap->resize(pixmap->width(), grown);
    return offset;
}

void CellPixmap::free(int start, int height)
{
    // The freed rows join the band ending at their start, the band beginning at their end, or
    // both; otherwise they become a band of their own at the sorted place. With {0, 10} and {30,
    // 2018} free, freeing 20 rows at 10 leaves {0, 2048}.
    auto found = freeBands.begin();
    while (found != freeBands.end() && found->start < start)
        ++found;
    if (found != freeBands.begin()) {
        auto before = found - 1;
        if (before->start + before->size == start) {
            before->size = short(before->size + height);
            if (found != freeBands.end() && before->start + before->size == found->start) {
                before->size = short(before->size + found->size);
                freeBands.erase(found);
            }
            return;
        }
    }
    if (found != freeBands.end() && found->start == start + height) {
        found->start = short(start);
        found->size = short(found->size + height);
        return;
    }
    freeBands.insert(found, Band{short(start), short(height)});
}

void cleanup()
{
    if (!active)
        return;
    // The flag falls before the lists do, so that a pixmap outliving them no longer follows its
    // reference into a deleted cell.
    active = false;
    shutDown = true;
    for (auto& list : lists)
        list.reset();
}

} // namespace

// The cell pointer stays good while its list grows, because the list holds cells by pointer and
// drops only empty ones.
struct VMultiCellRef {
    CellPixmap* cell;
    int offset;
};

int velto_multicell_enter(VPixmap* pixmap)
{
    if (!VWin::hasScarceBitmapMemory() || shutDown)
        return -1;
    if (!active) {
        active = true;
        vAddPostRoutine(cleanup);
    }
    VPixmapAccess::Data* data = VPixmapAccess::data(*pixmap);
    // A picture stored already is first moved out, which frees its old band and gives the copy
    // below a source.
    if (data->multiCell)
        velto_multicell_leave(pixmap, false);
    const int index = listIndex(data->w, data->depth);
    if (index < 0)
        return -1;
    if (!lists[index])
        lists[index] = std::make_unique<CellList>();
    CellList& list = *lists[index];
    CellPixmap* cell = nullptr;
    int offset = -1;
    for (auto& candidate : list) {
        offset = candidate->allocate(data->h);
        if (offset >= 0) {
            cell = candidate.get();
            break;
        }
    }
    if (!cell) {
        // The remainder turns the index back into a width: 6 % 4 is 2, so the cell is 64 wide. The
        // new cell joins the list only once the picture has found room; one higher than 2048 rows
        // fits nowhere and gives -1.
        auto fresh = std::make_unique<CellPixmap>(16 << (index % 4), data->depth);
        offset = fresh->pixmap->isNull() ? -1 : fresh->allocate(data->h);
        if (offset < 0)
            return -1;
        cell = fresh.get();
        list.push_back(std::move(fresh));
    }
    // A pixmap under construction has no bitmap yet, so there is nothing to copy and it just gets
    // the band.
    if (data->picture) {
        BitBlt(cell->pixmap->handle(), 0, offset, data->w, data->h, data->picture.dc(), 0, 0, SRCCOPY);
        data->picture.reset();
    }
    data->multiCell = true;
    data->cell = new VMultiCellRef{cell, offset};
    V_CHECK_PTR(data->cell);
    VPixmapAccess::sync(*pixmap);
    return offset;
}

void velto_multicell_leave(VPixmap* pixmap, bool discard)
{
    VPixmapAccess::Data* data = VPixmapAccess::data(*pixmap);
    if (!data->multiCell)
        return;
    data->multiCell = false;
    // The reference is copied before it is deleted, since the copy back and the freeing below
    // still need it.
    const VMultiCellRef ref = *data->cell;
    delete data->cell;
    data->cell = nullptr;
    // After the storage is gone its bands mean nothing: only the reference goes.
    if (!active)
        return;
    if (data->picture)
        velto_assert_failed("hdc == 0", __FILE__, __LINE__);
    // The band is freed only after its rows have been copied out. With discard no bitmap is made,
    // which suits a record about to be deleted.
    if (!discard && VPixmapAccess::allocate(data))
        BitBlt(data->picture.dc(), 0, 0, data->w, data->h, ref.cell->pixmap->handle(), 0, ref.offset, SRCCOPY);
    VPixmapAccess::sync(*pixmap);
    ref.cell->free(ref.offset, data->h);
    const int index = listIndex(data->w, data->depth);
    if (!(index >= 0 && lists[index]))
        velto_assert_failed("i >= 0 && mcp_lists[i]", __FILE__, __LINE__);
    if (index < 0 || !lists[index])
        return;
    CellList& list = *lists[index];
    // Each list keeps at least one cell pixmap for the next picture.
    if (ref.cell->isEmpty() && list.size() >= 2) {
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->get() == ref.cell) {
                list.erase(it);
                break;
            }
        }
    }
}

VScopedOwnBitmap::VScopedOwnBitmap(const VPixmap* pixmap)
    : m_pixmap(const_cast<VPixmap*>(pixmap))
    , m_stored(pixmap->isMultiCell())
{
    if (m_stored)
        velto_multicell_leave(m_pixmap, false);
}

VScopedOwnBitmap::~VScopedOwnBitmap()
{
    // Only a picture that was stored at the start goes back, and it may land in another band than
    // before.
    if (m_stored)
        velto_multicell_enter(m_pixmap);
}

HDC velto_multicell_context(const VPixmapAccess::Data* data, int* offset)
{
    if (!data->multiCell || !data->cell) {
        *offset = 0;
        return nullptr;
    }
    *offset = data->cell->offset;
    return data->cell->cell->pixmap->handle();
}

int velto_multicell_cells(int index)
{
    return index >= 0 && index < ListCount && lists[index] ? int(lists[index]->size()) : 0;
}

int velto_multicell_free_bands(int index, int cell, short* starts, short* sizes, int max)
{
    if (cell >= velto_multicell_cells(index))
        return 0;
    const auto& bands = (*lists[index])[size_t(cell)]->freeBands;
    // At most max pairs are written, but the result is the full number of bands and may be larger.
    const int n = vMin(int(bands.size()), max);
    for (int i = 0; i < n; ++i) {
        starts[i] = bands[size_t(i)].start;
        sizes[i] = bands[size_t(i)].size;
    }
    return int(bands.size());
}

int velto_multicell_cell_height(int index, int cell)
{
    if (cell >= velto_multicell_cells(index))
        return 0;
    return (*lists[index])[size_t(cell)]->pixmap->height();
}
