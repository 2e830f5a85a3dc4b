// What widgets do with pixmaps: background pixmaps, window icons and bitmap masks.

#include "vwidget_p.h"

#include "../application/vapplication_p.h"
#include "../../tools/win/vwinhandle_p.h"

#include <vbitmap.h>
#include <vimage.h>
#include <vpainter.h>
#include <vpixmap.h>

#include <windows.h>

#include <algorithm>
#include <vector>

// Lives here because the private header only declares VPixmap: deleting through an incomplete type
// would not run its destructor, and this file has the full class.
void velto_delete_pixmap(VPixmap* pixmap) { delete pixmap; }

void VWidget::setBackgroundPixmapDirect(const VPixmap& pixmap)
{
    // Taken by value, since the held pixmap is deleted below while backgroundPixmapChange() still
    // needs the old one.
    const VPixmap old = m_extra && m_extra->backgroundPixmap ? *m_extra->backgroundPixmap : VPixmap();
    // A null pixmap normally removes the background. During installEmptyBackground() it is stored
    // instead, so the widget then holds a pixmap object that is itself null.
    if (!pixmap.isNull() || velto_installing_empty_background) {
        // Copy first: the argument may be the pixmap held now.
        VPixmap* copy = new VPixmap(pixmap);
        createExtra();
        delete m_extra->backgroundPixmap;
        m_extra->backgroundPixmap = copy;
    } else {
        if (!m_extra || !m_extra->backgroundPixmap) {
            backgroundPixmapChange(old);
            return;
        }
        delete m_extra->backgroundPixmap;
        m_extra->backgroundPixmap = nullptr;
    }
    // An empty background is installed without the change call.
    if (!velto_installing_empty_background)
        backgroundPixmapChange(old);
}

void VWidget::setBackgroundPixmap(const VPixmap& pixmap)
{
    // backgroundPixmapChange() may delete the widget, so the mode is set only if it is still
    // there.
    const VLifeGuard guard(this);
    setBackgroundPixmapDirect(pixmap);
    if (guard)
        setBackgroundModeDirect(FixedPixmap);
}

void VWidget::installEmptyBackground()
{
    // The count tells setBackgroundPixmapDirect(), reached through the call below, to store the
    // null pixmap. Being a count and not a flag, it stays raised until the outermost of nested
    // installations ends.
    ++velto_installing_empty_background;
    setBackgroundPixmap(VPixmap());
    --velto_installing_empty_background;
}

HBITMAP velto_create_icon_mask(const VBitmap& bitmap)
{
    const VImage image = bitmap.convertToImage();
    const int width = image.width();
    const int height = image.height();
    // CreateBitmap takes rows padded to 16 bits: a width of 16 gives 2 bytes a row, a width of 17
    // gives 4.
    const int rowBytes = (width + 15) / 16 * 2;
    std::vector<uchar> rows(std::size_t(rowBytes) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        // A set bit of the Windows AND mask means transparent: the bitmap's bits inverted.
        const uchar* line = image.scanLine(y);
        std::transform(line, line + rowBytes, rows.begin() + std::ptrdiff_t(y) * rowBytes,
                       [](uchar bits) { return uchar(~bits); });
    }
    return CreateBitmap(width, height, 1, 1, rows.data());
}

void VWidget::setIcon(const VPixmap& pixmap)
{
    // Copy first: the argument may be the icon held now.
    VPixmap* copy = pixmap.isNull() ? nullptr : new VPixmap(pixmap);
    VTopLevelExtra* top = topData();
    delete top->icon;
    top->icon = nullptr;
    // The old icon and its handle go even when the new pixmap is null; applyWindowIcon() then
    // sends a null handle.
    top->windowIcon = VScopedIcon();
    if (copy) {
        VPixmap colour(copy->width(), copy->height(), copy->depth());
        VBitmap mask(copy->width(), copy->height());
        if (const VBitmap* own = copy->mask()) {
            // Where the mask makes a pixel transparent, Windows combines the colour bitmap with
            // the screen by XOR, so only black leaves the background unchanged.
            colour.fill(black);
            bitBlt(&mask, 0, 0, own, 0, 0, own->width(), own->height(), CopyROP, true);
        } else {
            // Without a mask of its own the whole pixmap is opaque: all bits set here become all
            // zero in the inverted Windows mask.
            mask.fill(color1);
        }
        bitBlt(&colour, 0, 0, copy, 0, 0, copy->width(), copy->height(), CopyROP, false);
        // CreateIconIndirect copies both bitmaps, so this one and the colour pixmap may go at the
        // end of the block.
        const VGdiObject<HBITMAP> iconMask(velto_create_icon_mask(mask));
        ICONINFO info = {};
        info.fIcon = TRUE;
        info.hbmMask = iconMask.get();
        info.hbmColor = colour.depth() == 1 ? nullptr : colour.hbm();
        top->icon = copy;
        top->windowIcon = VScopedIcon(CreateIconIndirect(&info));
    }
    // WM_SETICON is handled before SendMessageA returns, and code run by it may delete the widget.
    const VLifeGuard guard(this);
    applyWindowIcon();
    if (!guard)
        return;
    VDataEvent event(VEvent::IconChange);
    velto_notify(this, &event);
}

void VWidget::setMask(const VBitmap& bitmap) { setMask(VRegion(bitmap)); }
