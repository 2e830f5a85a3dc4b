/*
 * Measures and paints the rows of a popup menu. The two size methods and the drawing method have
 * to agree on geometry: the width calculation and the painting both widen a checkable menu's mark
 * column to at least twelve pixels. A row is laid out as mark or icon column, label or pixmap,
 * accelerator, then submenu arrow. Text splitting, separators and base sizes come from the
 * velto_style helpers.
 */
#include <vdrawutil.h>
#include <vfontmetrics.h>
#include <viconset.h>
#include <vmenudata.h>
#include <vmotifstyle.h>
#include <vpainter.h>
#include <vpalette.h>
#include <vpixmap.h>
#include <vpopupmenu.h>

#include "vstyle_p.h"

// The popup-menu rows of the Motif look: every row on the button colour, the active one raised, labels drawn
// once whether enabled or not.

namespace {

constexpr int PopupLineWidth = 2;
constexpr int CheckColumn = 12;
constexpr int ColumnGap = 2;
constexpr int IconSetExtraHeight = 2;
constexpr int LabelGap = 5;
constexpr int AcceleratorGap = 5;
constexpr int ActiveFrameWidth = 2;
constexpr int MenuTextFlags = AlignVCenter | SingleLine | DontClip | ShowPrefix;

} // namespace

void VMotifStyle::polishPopupMenu(VPopupMenu* menu)
{
    menu->setLineWidth(defaultFrameWidth());
    menu->setMouseTracking(false);
    // Checkability is reset only before the first polish, so polishing again keeps a setting made
    // since then.
    if (!menu->testWState(VWidget::StatePolished))
        menu->setCheckable(false);
    menu->setLineWidth(PopupLineWidth);
}

// A checkable menu with no icons gets 12 + 2 = 14 pixels on top of the base width; a non-checkable
// one with 20-pixel icons gets 22. With neither, nothing is added.
int VMotifStyle::extraPopupMenuItemWidth(bool checkable, int maxpmw, VMenuItem* item, const VFontMetrics&)
{
    if (item->isSeparator())
        return velto_style::menuItemBaseWidth(item);
    int w = velto_style::menuItemBaseWidth(item);
    if (checkable && maxpmw < CheckColumn)
        maxpmw = CheckColumn;
    if (maxpmw > 0 || checkable)
        w += ColumnGap;
    return w + maxpmw;
}

int VMotifStyle::popupMenuItemHeight(bool, VMenuItem* item, const VFontMetrics& fm)
{
    const int h = velto_style::menuItemHeight(item, fm);
    return item->iconSet() ? h + IconSetExtraHeight : h;
}

void VMotifStyle::drawPopupMenuItem(VPainter* p, bool checkable, int maxpmw, int tab, VMenuItem* item,
                                    const VPalette& palette, bool active, bool enabled, int x, int y, int w, int h)
{
    const VColorGroup& g = palette.active();
    const VColorGroup& ig = enabled ? palette.active() : palette.disabled();
    // Must match the minimum in extraPopupMenuItemWidth, or labels would start where no room was
    // measured for them.
    if (checkable && maxpmw <= CheckColumn)
        maxpmw = CheckColumn;

    if (item && item->isSeparator()) {
        velto_style::drawMenuSeparator(p, g, x, y, w);
        return;
    }
    const VBrush& button = g.brush(VColorGroup::Button);
    // A disabled row stays flat even while it is the active one.
    const bool raised = active && enabled;
    if (!raised) {
        p->fillRect(x, y, w, h, button);
    } else if (defaultFrameWidth() >= ActiveFrameWidth) {
        vDrawShadePanel(p, x, y, w, h, g, false, ActiveFrameWidth, &button);
    } else {
        p->fillRect(x, y, w, h, button);
        vDrawShadePanel(p, x + 1, y + 1, w - 2, h - 2, g, true, 1, &button);
    }
    // A null item is allowed and yields a blank row; everything below dereferences it.
    if (!item)
        return;

    const VRect column(x + 2, y + 2, maxpmw, h - 4);
    if (item->isChecked() && item->iconSet())
        vDrawShadePanel(p, column, g, true, 1, &g.brush(VColorGroup::Midlight));
    else if (!item->isChecked() && !active)
        p->fillRect(column, button);
    if (item->iconSet()) {
        const VIconSet::Mode mode = raised ? VIconSet::Active : VIconSet::Normal;
        const VPixmap icon = item->iconSet()->pixmap(VIconSet::Small, mode);
        VRect place(0, 0, icon.width(), icon.height());
        place.moveCenter(column.center());
        p->drawPixmap(place.topLeft(), icon);
    } else if (checkable && item->isChecked()) {
        drawCheckMark(p, column.x(), column.y(), column.width(), column.height(), ig, active, !enabled);
    }

    // The rows keep the button colour when active, so their labels keep the button's text colour.
    p->setPen(enabled ? g.buttonText() : ig.text());
    const int xm = maxpmw + LabelGap;
    if (VCustomMenuItem* custom = item->custom()) {
        p->save();
        custom->paint(p, ig, active, enabled, x + xm, y + 2, w - xm - tab + 1, h - 4);
        p->restore();
    }
    // Text wins over a pixmap when an item has both. A custom item does not end the row, so its
    // text is still drawn.
    if (!item->text().isNull()) {
        const velto_style::SplitLabel parts = velto_style::splitAtTab(item->text());
        if (!parts.accelerator.isNull())
            p->drawText(x + w - tab - AcceleratorGap, y + 2, tab, h - 4, MenuTextFlags, parts.accelerator);
        p->drawText(x + xm, y + 2, w - xm - tab + 1, h - 4, MenuTextFlags, parts.label);
    } else if (const VPixmap* pixmap = item->pixmap()) {
        velto_style::drawMenuPixmap(p, *pixmap, x + xm, y + 2);
    }

    if (item->popup()) {
        // For h = 20 the arrow is 8 pixels square and starts 6 below the row's top, which centres
        // it.
        const int dim = (h - 4) / 2;
        drawArrow(p, RightArrow, raised, x + w - dim - 8, y + h / 2 - (h - 4) / 4, dim, dim, g, item->isEnabled());
    }
}
