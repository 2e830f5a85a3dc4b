#include <vdrawutil.h>
#include <vfontmetrics.h>
#include <viconset.h>
#include <vmenudata.h>
#include <vpainter.h>
#include <vpalette.h>
#include <vpixmap.h>
#include <vpopupmenu.h>
#include <vwindowsstyle.h>

#include "vstyle_p.h"

// The popup-menu rows of the Windows look: a check or icon column at the left, the label, the accelerator
// column at the right and the submenu arrow.

namespace {

constexpr int PopupLineWidth = 2;
constexpr int IconGap = 6;
constexpr int CheckColumn = 12;
constexpr int TrailingSpaceWithColumn = 14;
constexpr int TrailingSpace = 12;
constexpr int LabelGap = 5;
constexpr int AcceleratorGap = 17;
constexpr int MenuTextFlags = AlignVCenter | SingleLine | DontClip | ShowPrefix;

void drawLabel(VPainter* p, const VRect& r, const VString& text, bool embossed, const VColorGroup& g)
{
    if (embossed) {
        const VPen pen = p->pen();
        p->setPen(g.light());
        p->drawText(r.x() + 1, r.y() + 1, r.width(), r.height(), MenuTextFlags, text);
        p->setPen(pen);
    }
    p->drawText(r, MenuTextFlags, text);
}

} // namespace

void VWindowsStyle::polishPopupMenu(VPopupMenu* menu)
{
    menu->setMouseTracking(true);
    if (!menu->testWState(VWidget::StatePolished))
        menu->setCheckable(true);
    menu->setLineWidth(PopupLineWidth);
}

int VWindowsStyle::extraPopupMenuItemWidth(bool checkable, int maxpmw, VMenuItem* item, const VFontMetrics&)
{
    int w = velto_style::menuItemBaseWidth(item);
    if (item->isSeparator())
        return w;
    if (maxpmw)
        w += maxpmw + IconGap;
    if (checkable && maxpmw < CheckColumn)
        w += CheckColumn - maxpmw;
    w += (maxpmw > 0 || checkable) ? TrailingSpaceWithColumn : TrailingSpace;
    return w;
}

int VWindowsStyle::popupMenuItemHeight(bool, VMenuItem* item, const VFontMetrics& fm)
{
    return velto_style::menuItemHeight(item, fm);
}

void VWindowsStyle::drawPopupMenuItem(VPainter* p, bool checkable, int maxpmw, int tab, VMenuItem* item,
                                      const VPalette& palette, bool active, bool enabled, int x, int y, int w, int h)
{
    const VColorGroup& g = palette.active();
    const VColorGroup& ig = enabled ? palette.active() : palette.disabled();
    if (checkable && maxpmw <= CheckColumn)
        maxpmw = CheckColumn;

    if (item && item->isSeparator()) {
        velto_style::drawMenuSeparator(p, g, x, y, w);
        return;
    }
    const VBrush& rowFill = g.brush(active ? VColorGroup::Highlight : VColorGroup::Button);
    p->fillRect(x, y, w, h, rowFill);
    if (!item)
        return;

    const VBrush& button = g.brush(VColorGroup::Button);
    if (item->isChecked()) {
        const VBrush& fill = (active && enabled) ? button : g.brush(VColorGroup::Midlight);
        vDrawShadePanel(p, x, y, maxpmw, h, g, true, 1, &fill);
    } else if (!active) {
        p->fillRect(x, y, maxpmw, h, button);
    }

    if (item->iconSet()) {
        const VIconSet::Mode mode = !enabled ? VIconSet::Disabled : active ? VIconSet::Active : VIconSet::Normal;
        const VPixmap icon = item->iconSet()->pixmap(VIconSet::Small, mode);
        if (active && enabled && !item->isChecked())
            vDrawShadePanel(p, x, y, maxpmw, h, g, false, 1, &button);
        VRect place(0, 0, icon.width(), icon.height());
        place.moveCenter(VPoint((2 * x + maxpmw - 1) / 2, (2 * y + h - 1) / 2));
        p->setPen(ig.text());
        p->drawPixmap(place.topLeft(), icon);
        p->fillRect(x + maxpmw + 1, y, w - maxpmw - 1, h, rowFill);
    } else if (checkable && item->isChecked()) {
        drawCheckMark(p, x + 2, y + 2, maxpmw + 2, h - 4, ig, active, !enabled);
    }

    if (!enabled)
        p->setPen(ig.text());
    else
        p->setPen(active ? g.highlightedText() : g.buttonText());
    const int xm = maxpmw + LabelGap;
    const bool embossed = !enabled && !active;

    if (VCustomMenuItem* custom = item->custom()) {
        p->save();
        if (embossed) {
            p->setPen(ig.light());
            custom->paint(p, ig, false, enabled, x + xm + 1, y + 3, w - xm - tab + 1, h - 4);
            p->setPen(ig.text());
        }
        custom->paint(p, ig, active, enabled, x + xm, y + 2, w - xm - tab + 1, h - 4);
        p->restore();
    }

    if (!item->text().isNull()) {
        const velto_style::SplitLabel parts = velto_style::splitAtTab(item->text());
        if (!parts.accelerator.isNull())
            drawLabel(p, VRect(x + w - tab - AcceleratorGap, y + 2, tab, h - 4), parts.accelerator, embossed, ig);
        drawLabel(p, VRect(x + xm, y + 2, w - xm - tab + 1, h - 4), parts.label, embossed, ig);
    } else if (const VPixmap* pixmap = item->pixmap()) {
        velto_style::drawMenuPixmap(p, *pixmap, x + xm, y + 2);
    }

    if (item->popup()) {
        const int dim = (h - 4) / 2;
        const int ax = x + w - dim - 8;
        const int ay = y + h / 2 - dim / 2;
        if (active) {
            const VColor& faded = enabled ? white : palette.disabled().text();
            const VColorGroup onHighlight(faded, g.highlight(), white, white, faded, faded, white);
            drawArrow(p, RightArrow, false, ax, ay, dim, dim, onHighlight, true);
        } else {
            drawArrow(p, RightArrow, false, ax, ay, dim, dim, g, item->isEnabled());
        }
    }
}
