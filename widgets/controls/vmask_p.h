#ifndef VMASK_P_H
#define VMASK_P_H

#include <vbitmap.h>
#include <vpainter.h>
#include <vwidget.h>

/// Gives \a widget the mask that \a draw paints with the painter it is handed: what it covers, in color1 on a
/// cleared bitmap of the widget's size, stays visible.
template <class Draw>
void velto_paint_mask(VWidget* widget, Draw draw)
{
    VBitmap bitmap(widget->size(), true);
    VPainter p(&bitmap, widget);
    p.setPen(color1);
    p.setBrush(color1);
    draw(p);
    p.end();
    widget->setMask(bitmap);
}

#endif
