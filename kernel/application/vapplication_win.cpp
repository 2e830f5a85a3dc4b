// The parts of the application that ask Windows or work on widgets: settings, the mouse-leave timer, deferred
// geometry, delivery rules for widgets, minimising, background filling and the session's close requests.

#include "vapplication_internal_p.h"

#include "../vcheckednew_p.h"
#include "../../tools/win/vwinhandle_p.h"

#include <vapplication.h>
#include <vcolor.h>
#include <vcstring.h>
#include <vstyle.h>
#include <vevent.h>
#include <vlist.h>
#include <vpaintdevice.h>
#include <vpixmap.h>
#include <vwidget.h>

#include <algorithm>
#include <deque>
#include <memory>

namespace {

struct ConfigureRequest {
    HWND window;
    int kind;
    int x, y, width, height;
};

std::deque<ConfigureRequest>* configureRequests = nullptr;

} // namespace

// ---- Settings ----

void VApplication::beep() { MessageBeep(MB_OK); }

int VApplication::cursorFlashTime()
{
    const UINT blink = GetCaretBlinkTime();
    if (blink == 0)
        return 1000;
    // A desktop set not to blink the caret answers INFINITE, which doubled as an int would be a negative time.
    if (blink == INFINITE)
        return 0;
    return int(blink) * 2;
}

int VApplication::doubleClickInterval()
{
    const UINT interval = GetDoubleClickTime();
    return interval == 0 ? 400 : int(interval);
}

// ---- The mouse leaving the application ----

void velto_system_timer_expired()
{
    const HWND cursorWindow = velto_cursor_window();
    if (!cursorWindow || !velto_app)
        return;
    POINT cursor;
    if (!GetCursorPos(&cursor))
        return;
    const HWND under = WindowFromPoint(cursor);
    // The desktop widget holds the desktop window's handle, which is no window of the application.
    const VWidget* underWidget = under ? VWidget::find(under) : nullptr;
    if (under == cursorWindow || (underWidget && !underWidget->isDesktop()))
        return;
    VWidget* left = VWidget::find(cursorWindow);
    velto_set_cursor_window(nullptr);
    if (left) {
        VEvent leave(VEvent::Leave);
        velto_notify(left, &leave);
    }
}

// ---- Deferred geometry ----

void velto_add_configure_request(HWND window, int kind, int x, int y, int width, int height)
{
    if (!configureRequests)
        configureRequests = new std::deque<ConfigureRequest>;
    configureRequests->push_back({window, kind, x, y, width, height});
}

bool velto_has_configure_requests() { return configureRequests && !configureRequests->empty(); }

void velto_replay_configure_requests()
{
    while (configureRequests && !configureRequests->empty()) {
        const ConfigureRequest request = configureRequests->front();
        VWidget* widget = VWidget::find(request.window);
        if (widget && widget->testWState(VWidget::StateApplyingGeometry))
            return; // the widget is still inside its move or size message
        configureRequests->pop_front();
        if (widget)
            widget->setGeometry(request.x, request.y, request.width, request.height);
    }
    delete configureRequests;
    configureRequests = nullptr;
}

// ---- Posted paint events and styles ----

void velto_repaint_posted(VObject* receiver, const VRegion& erase, const VRegion& noErase)
{
    if (!receiver->isWidgetType())
        return;
    VWidget* widget = static_cast<VWidget*>(receiver);
    if (!widget->testWState(VWidget::StateVisible))
        return;
    const VLifeGuard guard(widget);
    if (!erase.isEmpty())
        widget->repaint(erase, true);
    if (guard && !noErase.isEmpty())
        widget->repaint(noErase, false);
}

// ---- Minimising ----

void VApplication::Internal::followMinimizedState(VWidget* widget, bool minimized)
{
    const VLifeGuard guard(widget);
    VTopLevelExtra* top = VWidgetAccess::topData(widget);
    if (minimized) {
        top->showMode |= VTopLevelExtra::MinimizedBit;
        if (widget->isVisible()) {
            VWidgetAccess::clearState(widget, VWidget::StateVisible);
            VHideEvent hidden(true);
            velto_notify(widget, &hidden);
            if (!guard)
                return;
            VWidgetAccess::hideChildren(widget, true);
        }
    } else if (top->showMode & VTopLevelExtra::MinimizedBit) {
        top->showMode &= ~uint(VTopLevelExtra::MinimizedBit);
        if (!widget->isVisible()) {
            VWidgetAccess::setState(widget, VWidget::StateVisible);
            VWidgetAccess::clearState(widget, VWidget::StateExplicitlyHidden);
            VWidgetAccess::showChildren(widget, true);
            if (!guard)
                return;
            VShowEvent shown(true);
            velto_notify(widget, &shown);
        }
    }
    if (!guard)
        return;
    const VString iconText = widget->iconText();
    const VString caption = widget->caption();
    const VString& title = IsIconic(widget->winId()) && !iconText.isEmpty() ? iconText : caption;
    if (title.isEmpty())
        return;
    VWin::setWindowText(widget->winId(), title);
}

// ---- Background ----

void velto_erase_background(HDC dc, int x, int y, int w, int h, const VColor& color, const VPixmap* pixmap, int ox,
                            int oy)
{
    if (pixmap) {
        if (pixmap->width() > 0)
            velto_fill_tiled(dc, x, y, w, h, pixmap, ox, oy);
        return;
    }
    const VGdiObject<HBRUSH> brush(CreateSolidBrush(color.pixel()));
    const VScopedSelection selected(dc, brush.get());
    PatBlt(dc, x, y, w, h, PATCOPY);
}

void velto_style_changed(VStyle* old, VStyle* style)
{
    VWidgetSnapshot(false).forEach([style, old](VWidget* w) {
        if (w->isDesktop())
            return;
        // Polishing may delete the widget, so the guard comes first.
        const VLifeGuard guard(w);
        if (w->testWState(VWidget::StatePolished))
            style->polish(w);
        if (guard)
            VApplication::Internal::styleChange(w, *old);
        if (guard && w->isVisible())
            w->update();
    });
}

// ---- The desktop ----

VWidget* VApplication::desktop()
{
    if (!velto_desktop_widget)
        velto_desktop_widget =
            velto_checked_new<VWidget>("kernel\\vapplication", __LINE__, nullptr, "desktop", VWidget::FlagDesktop);
    return velto_desktop_widget;
}

namespace {

// Windows 9x brushes take only 8 x 8 pixels of a pattern, so small pixmaps are tiled by hand from a tile grown by
// doubling: at most 32678 pixels (sic), no wider or higher than half the area needs.
constexpr VInt64 SmallPixmapArea = 8192;
constexpr VInt64 TileAreaLimit = 32678;

VPixmap grownTile(const VPixmap& pixmap, int w, int h)
{
    int tw = pixmap.width();
    int th = pixmap.height();
    while (VInt64(tw) * th < TileAreaLimit && tw < w / 2)
        tw *= 2;
    while (VInt64(tw) * th < TileAreaLimit && th < h / 2)
        th *= 2;
    VPixmap tile(tw, th, pixmap.depth(), VPixmap::NormalOptim);
    bitBlt(&tile, 0, 0, &pixmap, 0, 0, pixmap.width(), pixmap.height(), CopyROP, true);
    for (int filled = pixmap.width(); filled < tw; filled *= 2)
        bitBlt(&tile, filled, 0, &tile, 0, 0, std::min(filled, tw - filled), pixmap.height(), CopyROP, true);
    for (int filled = pixmap.height(); filled < th; filled *= 2)
        bitBlt(&tile, 0, filled, &tile, 0, 0, tw, std::min(filled, th - filled), CopyROP, true);
    return tile;
}

void tileByCopies(HDC dc, int x, int y, int w, int h, HDC source, int tw, int th, int cellOffset, int ox, int oy)
{
    // Every row starts at the cell's own offset in shared storage; only the first row starts inside the tile.
    int rowStart = ((oy % th) + th) % th;
    for (int yp = y; yp < y + h;) {
        const int rowHeight = std::min(th - rowStart, y + h - yp);
        int columnStart = ((ox % tw) + tw) % tw;
        for (int xp = x; xp < x + w;) {
            const int columnWidth = std::min(tw - columnStart, x + w - xp);
            BitBlt(dc, xp, yp, columnWidth, rowHeight, source, columnStart, rowStart + cellOffset, SRCCOPY);
            xp += columnWidth;
            columnStart = 0;
        }
        yp += rowHeight;
        rowStart = 0;
    }
}

} // namespace

void velto_fill_tiled(HDC dc, int x, int y, int w, int h, const VPixmap* pixmap, int ox, int oy)
{
    if (VWin::hasLargePatternBrushes()) {
        const VGdiObject<HBRUSH> brush(CreatePatternBrush(pixmap->hbm()));
        const VScopedSelection selected(dc, brush.get());
        POINT origin;
        if (ox || oy)
            SetBrushOrgEx(dc, -ox, -oy, &origin);
        PatBlt(dc, x, y, w, h, PATCOPY);
        if (ox || oy)
            SetBrushOrgEx(dc, origin.x, origin.y, nullptr);
        return;
    }
    const VInt64 area = VInt64(pixmap->width()) * pixmap->height();
    if (area < SmallPixmapArea && area < 16 * VInt64(w) * h) {
        const VPixmap tile = grownTile(*pixmap, w, h);
        tileByCopies(dc, x, y, w, h, tile.handle(), tile.width(), tile.height(), 0, ox, oy);
        return;
    }
    if (pixmap->isMultiCell()) {
        tileByCopies(dc, x, y, w, h, pixmap->multiCellContext(), pixmap->width(), pixmap->height(),
                     pixmap->multiCellOffset(), ox, oy);
        return;
    }
    tileByCopies(dc, x, y, w, h, pixmap->handle(), pixmap->width(), pixmap->height(), 0, ox, oy);
}
