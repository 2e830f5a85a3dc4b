/*
 * Readies pixmaps for painters and block copies. A painter gets a detached pixmap with its own
 * bitmap, and when it ends a memory-optimised picture may go back to the shared storage. Block
 * copies read the picture where it lies, through a context and a row offset.
 */
#include "../../tools/win/vwinsystem_p.h"
#include "vpainter_p.h"
#include "vpixmap_p.h"

// What painters and block copies do with pixmaps.

void velto_pixmap_prepare_paint(VPaintDevice* device)
{
    auto* pixmap = static_cast<VPixmap*>(device);
    // Detaching comes first, because leaving the storage changes the record that copies may share.
    pixmap->detach();
    velto_multicell_leave(pixmap, false);
    VPixmapAccess::sync(*pixmap);
}

void velto_pixmap_painter_ended(VPaintDevice* device)
{
    auto* pixmap = static_cast<VPixmap*>(device);
    if (pixmap->optimization() == VPixmap::MemoryOptim && VWin::hasScarceBitmapMemory())
        velto_multicell_enter(pixmap);
    VPixmapAccess::sync(*pixmap);
}

VBltSource velto_pixmap_blt_source(const VPaintDevice* device, bool ignoreMask)
{
    const auto* pixmap = static_cast<const VPixmap*>(device);
    VBltSource source;
    source.dc = VPixmapAccess::pictureContext(*pixmap, &source.yOffset);
    if (ignoreMask)
        return source;
    // A self-masked pixmap has a mask bitmap too, so the flag has to be asked first.
    if (pixmap->selfMask())
        source.selfMask = true;
    else if (const VBitmap* mask = pixmap->mask())
        source.mask = mask->hbm();
    return source;
}

void velto_pixmap_prepare_copy(VPaintDevice* device) { static_cast<VPixmap*>(device)->detach(); }
