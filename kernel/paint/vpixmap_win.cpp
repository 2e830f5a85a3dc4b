/*
 * Implements pixmaps as handles to a counted record that holds size, depth, mask and either a
 * bitmap of its own or a place in the shared storage. Copying a pixmap shares the record, and
 * drawing code calls detach() first, which splits off a private picture once a drawn one has
 * several owners. Code that replaces the record or moves the picture calls syncHandle()
 * afterwards, as m_hdc is only a cached context. Pictures are reached through pictureContext(),
 * whose row offset has to be added to y because a stored picture rarely begins at row 0.
 */
#include "vpixmap_p.h"

#include <vapplication.h>
#include <vimage.h>
#include <vwidget.h>

#include "../../tools/win/vwinsystem_p.h"
#include "vpaintdevice_p.h"
#include "vpainter_p.h"

#include <vector>

namespace {

// Numbers belong to records, so pixmaps sharing a picture report the same serial and a private
// copy gets a new one.
int serialCounter = 0;

int normalised(int optimization)
{
    // The default is resolved when it is stored, so changing it later leaves existing pixmaps as
    // they are.
    return optimization == VPixmap::DefaultOptim ? VPixmap::defaultOptimization() : optimization;
}

} // namespace

namespace {
VScopedWindowDC screen;
}

HDC velto_display_dc()
{
    // The context is made on first use and kept; a call after the release makes a new one.
    if (!screen.get())
        screen = VScopedWindowDC::screen();
    return screen.get();
}

void velto_release_display_dc() { screen = VScopedWindowDC(); }

int VPixmap::defaultDepth()
{
    // The display is asked once, so all pixmaps are measured against the same depth for the life
    // of the process.
    static const int depth = GetDeviceCaps(velto_display_dc(), BITSPIXEL);
    return depth;
}

bool VPixmapAccess::allocate(Data* data)
{
    HDC screen = velto_display_dc();
    // Colour bitmaps are modelled on the screen's context: a new memory context holds a monochrome
    // bitmap and would give a monochrome result.
    HBITMAP hbm = data->depth == 1 ? CreateBitmap(data->w, data->h, 1, 1, nullptr)
                                   : CreateCompatibleBitmap(screen, data->w, data->h);
    // The bitmap stays selected into its context for the pixmap's life; both go with the pixmap's data.
    data->picture = VMemoryBitmap::orNone(hbm, screen);
    return bool(data->picture);
}

HDC VPixmapAccess::pictureContext(const VPixmap& pixmap, int* yOffset)
{
    *yOffset = 0;
    if (pixmap.data->multiCell)
        return velto_multicell_context(pixmap.data, yOffset);
    return pixmap.data->picture.dc();
}

void VPixmapAccess::copyPicture(const VPixmap& src, int sx, int sy, VPixmap& dst, int dx, int dy, int w, int h)
{
    // Either side may lie in the shared storage, hence two offsets. Without a context on both
    // sides, as with a null pixmap, nothing is copied.
    int srcOffset = 0;
    int dstOffset = 0;
    HDC from = pictureContext(src, &srcOffset);
    HDC to = pictureContext(dst, &dstOffset);
    if (from && to)
        BitBlt(to, dx, dy + dstOffset, w, h, from, sx, sy + srcOffset, SRCCOPY);
}

VPixmap::VPixmap() : VPaintDevice(Pixmap) { init(0, 0, 0, false, DefaultOptim); }

VPixmap::VPixmap(int w, int h, int depth, Optimization optimization) : VPaintDevice(Pixmap)
{
    init(w, h, depth, false, optimization);
}

VPixmap::VPixmap(const VSize& size, int depth, Optimization optimization) : VPaintDevice(Pixmap)
{
    init(size.width(), size.height(), depth, false, optimization);
}

VPixmap::VPixmap(int w, int h, int depth, bool bitmap, Optimization optimization) : VPaintDevice(Pixmap)
{
    init(w, h, depth, bitmap, optimization);
}

VPixmap::VPixmap(const VPixmap& pixmap) : VPaintDevice(Pixmap), data(pixmap.data)
{
    // The share is counted before the assignment below, which releases it again; otherwise the
    // source would lose an owner it still has.
    ++data->count;
    // A picture that is being painted changes under the copy: take a picture of its own now.
    if (pixmap.paintingActive())
        *this = pixmap.copy();
    syncHandle();
}

VPixmap::~VPixmap()
{
    // A painter still at work gives its objects back while the context is surely there: a copy sharing the picture
    // keeps the context after this pixmap, and Windows would not delete what stays selected in it.
    if (VPainter* painter = VPaintDeviceAccess::painter(this))
        VPainterAccess::handBack(painter);
    release();
}

void VPixmap::init(int w, int h, int depth, bool bitmap, Optimization optimization)
{
    data = new Data;
    V_CHECK_PTR(data);
    data->bitmap = bitmap;
    data->serial = ++serialCounter;
    data->optimization = normalised(optimization);
    const int displayDepth = defaultDepth();
    // On a 32-bit display, depth 1 stays 1, while -1 and 32 give 32. A depth of 16 gives 0, which
    // is refused below unless the pixmap is null.
    if (depth == 1)
        data->depth = 1;
    else if (depth < 0 || depth == displayDepth)
        data->depth = short(displayDepth);
    else
        data->depth = 0;
    syncHandle();
    // A size of zero is a proper null pixmap and passes without a warning; negative sizes do not.
    if (w == 0 || h == 0)
        return;
    if (w < 0 || h < 0 || data->depth == 0) {
        vWarning("VPixmap: Invalid pixmap parameters");
        return;
    }
    // The size has to be in the record before a place is sought, since both the storage and
    // allocate() read it there.
    data->w = w;
    data->h = h;
    if (data->optimization == MemoryOptim && VWin::hasScarceBitmapMemory() && velto_multicell_enter(this) >= 0)
        return;
    // This is reached when the storage does not apply or has refused with -1. A failed allocation
    // takes the size back, which makes the pixmap null.
    if (!VPixmapAccess::allocate(data)) {
        data->w = 0;
        data->h = 0;
        vWarning("VPixmap: Pixmap allocation failed");
    }
    syncHandle();
}

void VPixmap::release()
{
    // With other owners left, data still points at their record, so a caller that lives on has to
    // set data at once.
    if (--data->count != 0)
        return;
    delete data->mask;
    delete data->maskedCopy;
    // This must come before the record goes: leaving reads the reference, and the height of the
    // band to free, from it.
    if (data->multiCell)
        velto_multicell_leave(this, true);
    delete data;
    data = nullptr;
}

void VPixmap::syncHandle() { m_hdc = data->picture.dc(); }

VPixmap& VPixmap::operator=(const VPixmap& pixmap)
{
    if (paintingActive()) {
        vWarning("VPixmap::operator=: Cannot assign to pixmap during painting");
        return *this;
    }
    if (pixmap.paintingActive()) {
        // The source changes while it is painted: a private picture, taken now.
        VPixmap fresh(pixmap.width(), pixmap.height(), pixmap.depth(), pixmap.isBitmap(),
                      Optimization(pixmap.data->optimization));
        // Marked as drawn, or detach() would keep sharing this picture and resize() would not
        // carry it over.
        fresh.data->uninitialised = false;
        VPixmapAccess::copyPicture(pixmap, 0, 0, fresh, 0, 0, pixmap.width(), pixmap.height());
        if (pixmap.data->selfMask)
            fresh.setMask(*static_cast<const VBitmap*>(&fresh));
        else if (pixmap.data->mask)
            fresh.setMask(*pixmap.data->mask);
        // The extra count outlives the local: it goes to 2 here and back to 1 when fresh is
        // destroyed, leaving this pixmap as the owner.
        ++fresh.data->count;
        release();
        data = fresh.data;
    } else {
        // Counting before releasing makes self-assignment work: a sole owner goes from 1 to 2 and
        // back to 1 instead of deleting its record.
        ++pixmap.data->count;
        release();
        data = pixmap.data;
    }
    syncHandle();
    return *this;
}

bool VPixmap::isNull() const { return data->w == 0; }

int VPixmap::width() const { return data->w; }

int VPixmap::height() const { return data->h; }

int VPixmap::depth() const { return data->depth; }

int VPixmap::serialNumber() const { return data->serial; }

VPixmap::Optimization VPixmap::optimization() const { return Optimization(data->optimization); }

const VBitmap* VPixmap::mask() const { return data->mask; }

bool VPixmap::selfMask() const { return data->selfMask; }

bool VPixmap::isBitmap() const { return data->bitmap; }

bool VPixmap::isUninitialised() const { return data->uninitialised; }

void VPixmap::setUninitialised(bool uninitialised) { data->uninitialised = uninitialised; }

HDC VPixmap::handle() const { return data->picture.dc(); }

HBITMAP VPixmap::hbm() const { return data->picture.bitmap(); }

bool VPixmap::isMultiCell() const { return data->multiCell; }

HDC VPixmap::multiCellContext() const
{
    if (!data->multiCell)
        return nullptr;
    int offset = 0;
    return velto_multicell_context(data, &offset);
}

int VPixmap::multiCellOffset() const
{
    if (!data->multiCell)
        return 0;
    int offset = 0;
    velto_multicell_context(data, &offset);
    return offset;
}

VPixmap VPixmap::copy(bool ignoreMask) const
{
    VPixmap pm(data->w, data->h, data->depth, data->bitmap, Optimization(data->optimization));
    if (!pm.isNull()) {
        pm.data->uninitialised = data->uninitialised;
        VPixmapAccess::copyPicture(*this, 0, 0, pm, 0, 0, data->w, data->h);
        if (!ignoreMask) {
            // Passing the copy to itself is how setMask() is told that the picture is its own
            // mask.
            if (data->selfMask)
                pm.setMask(*static_cast<const VBitmap*>(&pm));
            else if (data->mask)
                pm.setMask(*data->mask);
        }
    }
    return pm;
}

void VPixmap::detach()
{
    // Copies of a picture that was never drawn stay shared: there is nothing to keep apart yet.
    if (data->uninitialised || data->count == 1) {
        // Clearing the flag stands for the first drawing; from now on a detach with several owners
        // makes a copy.
        data->uninitialised = false;
    } else {
        VPixmap own = copy();
        // The count is raised for this pixmap, because own drops its share at the end of the
        // block.
        ++own.data->count;
        release();
        data = own.data;
        syncHandle();
    }
    // The masked copy was made from the picture as it was, and callers detach in order to change
    // it.
    delete data->maskedCopy;
    data->maskedCopy = nullptr;
}

void VPixmap::fill(const VColor& color)
{
    if (isNull())
        return;
    detach();
    int offset = 0;
    HDC dc = VPixmapAccess::pictureContext(*this, &offset);
    if (!dc)
        return;
    if (color == black) {
        PatBlt(dc, 0, offset, data->w, data->h, BLACKNESS);
    } else if (color == white) {
        PatBlt(dc, 0, offset, data->w, data->h, WHITENESS);
    } else {
        // The selection is declared after the brush and so ends first; the brush is out of the
        // context when it is deleted.
        const VGdiObject<HBRUSH> brush(CreateSolidBrush(color.pixel()));
        const VScopedSelection selected(dc, brush.get());
        PatBlt(dc, 0, offset, data->w, data->h, PATCOPY);
    }
}

void VPixmap::fill(const VWidget* widget, int xOffset, int yOffset)
{
    const VPixmap* background = widget->backgroundPixmap();
    if (!background) {
        fill(widget->backgroundColor());
        return;
    }
    if (background->isNull() || isNull())
        return;
    detach();
    int offset = 0;
    HDC dc = VPixmapAccess::pictureContext(*this, &offset);
    int tileOffset = 0;
    HDC tile = VPixmapAccess::pictureContext(*background, &tileOffset);
    if (!dc || !tile)
        return;
    // Tiles as if this pixmap lay at the offset in the widget: the first tile starts left of and above 0.
    const int tw = background->width();
    const int th = background->height();
    // The double remainder also handles negative offsets. With tiles 16 wide, an offset of 20
    // starts at -4 and one of -5 at -11, so the first tile begins between -15 and 0.
    const int x0 = -(((xOffset % tw) + tw) % tw);
    const int y0 = -(((yOffset % th) + th) % th);
    for (int y = y0; y < data->h; y += th) {
        for (int x = x0; x < data->w; x += tw)
            BitBlt(dc, x, y + offset, tw, th, tile, 0, tileOffset, SRCCOPY);
    }
}

void VPixmap::resize(int w, int h)
{
    if (w <= 0 || h <= 0) {
        *this = VPixmap(0, 0, 0, data->bitmap, Optimization(data->optimization));
        return;
    }
    // A pixmap resized to nothing has lost its depth, so the bitmap flag decides: 1 for bitmaps,
    // the display depth for others.
    const int newDepth = data->depth > 0 ? data->depth : data->bitmap ? 1 : defaultDepth();
    VPixmap pm(w, h, newDepth, data->bitmap, Optimization(data->optimization));
    if (!data->uninitialised && !isNull()) {
        pm.data->uninitialised = false;
        // Only the common part is carried over: from 100 x 50 to 80 x 60 that is 80 x 50. The rows
        // added below are not cleared here.
        VPixmapAccess::copyPicture(*this, 0, 0, pm, 0, 0, vMin(w, data->w), vMin(h, data->h));
    }
    if (data->selfMask) {
        pm.setMask(*static_cast<const VBitmap*>(&pm));
    } else if (data->mask) {
        // The mask is resized through a copy, which gets a new record and leaves the old mask
        // alone.
        VBitmap m = *data->mask;
        m.resize(w, h);
        pm.setMask(m);
    }
    *this = pm;
}

void VPixmap::setMask(const VBitmap& newMask)
{
    // Contexts are compared only when the mask has a bitmap of its own, so two stored or null
    // pictures are not taken for the same one.
    if (newMask.data == data || (newMask.data->picture && newMask.data->picture.dc() == data->picture.dc())) {
        // The pixmap masks itself: keep a picture of its own as the mask.
        VBitmap* own = new VBitmap;
        V_CHECK_PTR(own);
        static_cast<VPixmap&>(*own) = newMask.copy(true);
        delete data->mask;
        data->mask = own;
        data->selfMask = true;
        return;
    }
    // The new mask may be the old one (setMask(*mask())): copy it before the old one goes.
    VBitmap* replacement = nullptr;
    if (!newMask.isNull()) {
        // On a size mismatch the old mask stays in place. A null mask skips this test, leaves the
        // replacement null and so removes the mask.
        if (newMask.width() != width() || newMask.height() != height()) {
            vWarning("VPixmap::setMask: The pixmap and the mask must have the same size");
            return;
        }
        replacement = new VBitmap;
        V_CHECK_PTR(replacement);
        // A mask with a mask of its own is copied without it, so that masks do not nest.
        if (newMask.mask())
            static_cast<VPixmap&>(*replacement) = newMask.copy(true);
        else
            *replacement = newMask;
    }
    detach();
    data->selfMask = false;
    delete data->mask;
    data->mask = replacement;
}

int VPixmap::metric(int m) const
{
    HDC dc = data->picture ? data->picture.dc() : multiCellContext();
    switch (m) {
    case MetricWidth:
        return data->w;
    case MetricHeight:
        return data->h;
    case MetricWidthMM:
    case MetricHeightMM: {
        // A null pixmap has no context to ask.
        if (!dc)
            return 0;
        const bool horizontal = m == MetricWidthMM;
        const int res = GetDeviceCaps(dc, horizontal ? HORZRES : VERTRES);
        if (res == 0)
            return 0;
        // Multiplying first keeps the precision: 200 pixels on a device of 1000 pixels and 300 mm
        // give 60, whereas 300 / 1000 would already be 0.
        return (horizontal ? data->w : data->h) * GetDeviceCaps(dc, horizontal ? HORZSIZE : VERTSIZE) / res;
    }
    case MetricNumColors:
        if (!dc)
            return 0;
        return (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) ? GetDeviceCaps(dc, SIZEPALETTE)
                                                            : GetDeviceCaps(dc, NUMCOLORS);
    case MetricDepth:
        return data->depth;
    case MetricDpiX:
        // A null pixmap answers with the screen's resolution.
        return GetDeviceCaps(dc ? dc : velto_display_dc(), LOGPIXELSX);
    case MetricDpiY:
        return GetDeviceCaps(dc ? dc : velto_display_dc(), LOGPIXELSY);
    default:
        vWarning("VPixmap::metric: Invalid metric command");
        return 0;
    }
}

void VPixmap::setOptimization(Optimization optimization)
{
    const int value = normalised(optimization);
    // The resolved value is compared, so asking for the default when it is already in effect
    // neither detaches nor moves anything.
    if (value == data->optimization)
        return;
    detach();
    data->optimization = value;
    if (value == MemoryOptim) {
        delete data->maskedCopy;
        data->maskedCopy = nullptr;
        // The storage may refuse the picture; it then keeps its own bitmap although the record
        // says MemoryOptim.
        if (VWin::hasScarceBitmapMemory() && !isNull())
            velto_multicell_enter(this);
    } else if (data->multiCell) {
        velto_multicell_leave(this, false);
    }
    syncHandle();
}

VPixmap::VPixmap(int w, int h, const uchar* bits, bool xbitmapOrder) : VPaintDevice(Pixmap)
{
    // The record starts out null and is filled in by hand, because the bitmap is created straight
    // from the bits.
    init(0, 0, 0, false, NormalOptim);
    if (w <= 0 || h <= 0)
        return;
    data->uninitialised = false;
    data->w = w;
    data->h = h;
    data->depth = 1;
    // GDI rows are 16-bit aligned, and a set bit there is white: color0.
    const int rowBytes = (w + 15) / 16 * 2;
    // Source rows are padded to whole bytes only: a width of 20 takes 3 bytes there and 4 in the
    // buffer.
    const int sourceBytes = (w + 7) / 8;
    std::vector<uchar> buffer(size_t(rowBytes) * size_t(h), 0);
    const uchar* flip = velto_bit_flip_table();
    for (int y = 0; y < h; ++y) {
        for (int i = 0; i < sourceBytes; ++i) {
            uchar b = bits[size_t(y) * size_t(sourceBytes) + size_t(i)];
            // X bitmaps keep the leftmost pixel in the lowest bit, GDI in the highest. A source
            // byte 0x01 is flipped to 0x80 and stored inverted as 0x7f.
            if (xbitmapOrder)
                b = flip[b];
            buffer[size_t(y) * size_t(rowBytes) + size_t(i)] = uchar(~b);
        }
    }
    data->picture = VMemoryBitmap::orNone(CreateBitmap(w, h, 1, 1, buffer.data()), velto_display_dc());
    if (!data->picture) {
        data->w = 0;
        data->h = 0;
        vWarning("VPixmap: Pixmap allocation failed");
        return;
    }
    syncHandle();
}
