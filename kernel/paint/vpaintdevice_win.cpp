// The block copy between paint devices, with the 16 raster operations and source masks.

#include "vgdi_p.h"
#include "../../tools/win/vntgdi_p.h"
#include "vpaintdevice_p.h"
#include "vpainter_p.h"

#include "../../tools/win/vwinsystem_p.h"

#include <vbitmap.h>
#include <vpixmap.h>
#include <vwidget.h>

namespace {

// Indexed by RasterOp, so the order must follow that enumeration. In maskRop the first entry,
// SRCCOPY (0x00CC0020), becomes 0xCCAA0000.
constexpr DWORD ternaryRops[16] = {SRCCOPY,  SRCPAINT, SRCINVERT, 0x220326,   NOTSRCCOPY, MERGEPAINT,
                                   0x990066, SRCAND,   DSTINVERT, BLACKNESS,  WHITENESS,  0xAA0029,
                                   SRCERASE, 0xDD0228, 0x7700E6,  NOTSRCERASE};

// The four-operand code of MaskBlt: the raster operation where the mask is set, the destination elsewhere.
DWORD maskRop(RasterOp rop) { return ((ternaryRops[rop] << 8) & 0xff000000) | 0x00aa0000; }

// A widget's own context, or one borrowed from its window for the copy.
class DeviceContext {
public:
    // Uses the context a device already has. Only a widget without one borrows from its window;
    // another device without a handle leaves null, which bitBlt tests for once pixmaps have
    // supplied theirs.
    DeviceContext(const VPaintDevice* device, bool destination)
    {
        m_dc = device->handle();
        if (m_dc || device->devType() != VPaintDevice::Widget)
            return;
        const auto* w = static_cast<const VWidget*>(device);
        const bool whole = destination && w->testWFlags(VWidget::FlagPaintWholeWindow);
        m_borrowed = VScopedWindowDC(w->winId(), whole);
        m_dc = m_borrowed.get();
    }
    HDC get() const { return m_dc; }
    void setDC(HDC dc) { m_dc = dc; }

private:
    HDC m_dc = nullptr;
    VScopedWindowDC m_borrowed;
};

bool copyableType(int type)
{
    return type == VPaintDevice::Widget || type == VPaintDevice::Pixmap || type == VPaintDevice::System;
}

} // namespace

void bitBlt(VPaintDevice* dst, int dx, int dy, const VPaintDevice* src, int sx, int sy, int sw, int sh, RasterOp rop,
            bool ignoreMask)
{
    if (!src || !dst) {
        V_ASSERT(src != 0);
        V_ASSERT(dst != 0);
        return;
    }
    if (src->isExtDev())
        return;
    // A negative size means up to the far edge of the source: with a source 100 wide and sx = 30,
    // sw becomes 70.
    if (sw < 0)
        sw = src->metric(VPaintDevice::MetricWidth) - sx;
    if (sh < 0)
        sh = src->metric(VPaintDevice::MetricHeight) - sy;
    if (sw <= 0 || sh <= 0)
        return;

    // Comes before the type and rop checks, because an external device being painted takes the
    // copy by its own route; rop and ignoreMask are not passed on.
    if (dst->isExtDev() && dst->paintingActive()) {
        velto_blt_to_external(dst, dx, dy, src, sx, sy, sw, sh);
        return;
    }
    if (!copyableType(src->devType())) {
        vWarning("bitBlt: Cannot bitBlt from device type %x", src->devType());
        return;
    }
    if (!copyableType(dst->devType())) {
        vWarning("bitBlt: Cannot bitBlt to device type %x", dst->devType());
        return;
    }
    // The unsigned cast turns a negative value into a large one, so this single test keeps the
    // index into ternaryRops in range.
    if (uint(rop) > uint(LastROP)) {
        vWarning("bitBlt: Invalid ROP code");
        return;
    }
    if (dst->isExtDev()) {
        vWarning("bitBlt: Cannot bitBlt to device");
        return;
    }
    if (dst->devType() == VPaintDevice::Pixmap)
        velto_pixmap_prepare_copy(dst);

    VBltSource source;
    if (src->devType() == VPaintDevice::Pixmap)
        source = velto_pixmap_blt_source(src, ignoreMask);
    DeviceContext srcDC(src, false);
    if (source.dc)
        srcDC.setDC(source.dc);
    // Row 0 of a pixmap lies yOffset rows down in the context it supplied: with an offset of 32,
    // row 5 is read at 37.
    sy += source.yOffset;
    DeviceContext dstDC(dst, true);
    if (dst->devType() == VPaintDevice::Pixmap) {
        const VBltSource target = velto_pixmap_blt_source(dst, true);
        if (target.dc)
            dstDC.setDC(target.dc);
        dy += target.yOffset;
    }
    if (!srcDC.get() || !dstDC.get()) {
        velto_assert_failed("src_dc && dst_dc", __FILE__, __LINE__);
        return;
    }

    if (!source.mask && !source.selfMask) {
        BitBlt(dstDC.get(), dx, dy, sw, sh, srcDC.get(), sx, sy, ternaryRops[rop]);
        return;
    }
    if (source.selfMask) {
        // The bitmap is its own mask: its ink takes the colour of the pen that paints on the destination.
        const VPainter* painter = VPaintDeviceAccess::painter(dst);
        // With no painter at work on the destination there is no pen to ask, and the ink is black.
        // This path does not use rop.
        const VColor ink = painter ? VPainterAccess::penColor(painter) : black;
        velto_paint_ink(dstDC.get(), dx, dy, sw, sh, srcDC.get(), sx, sy, ink.pixel());
        return;
    }
    if (!VWin::hasMaskBlt()) {
        velto_masked_copy_9x(dstDC.get(), dx, dy, src, srcDC.get(), sx, sy, sw, sh, source.mask);
        return;
    }
    // GDI reads the mask bitmap itself, which must not be selected into its own context meanwhile.
    HDC maskOwner = static_cast<const VPixmap*>(src)->mask()->handle();
    // The one-pixel bitmap takes the mask's place in its context. It is declared before the
    // selection, so on return the mask is selected back first and the placeholder is deleted
    // afterwards, when no context holds it.
    const VGdiObject<HBITMAP> placeholder(CreateBitmap(1, 1, 1, 1, nullptr));
    const VScopedSelection freed(maskOwner, placeholder.get());
    // The offset belongs to the picture only; the mask is read at the caller's original row, so
    // yOffset is taken off again.
    velto_gdi_mask_blt(dstDC.get(), dx, dy, sw, sh, srcDC.get(), sx, sy, source.mask, sx, sy - source.yOffset,
                       maskRop(rop));
}
