// Window captions and icons, the input method's font and window, window masks, drop acceptance and the
// widget's metrics as a paint device.

#include "vwidget_p.h"

#include "../application/vapplication_p.h"
#include "../vkernel_p.h"
#include "../../tools/win/vwincalls_p.h"
#include "../../tools/win/vwinhandle_p.h"

#include <vapplication.h>
#include <vcstring.h>

#include <windows.h>

#include <imm.h>

// ---- Caption and icon text ----

VString VWidget::caption() const { return m_extra && m_extra->topExtra ? m_extra->topExtra->caption : VString(); }

// Does nothing when the text equals the present caption, so CaptionChange is sent for real changes
// only. reparent() counts on this test: it blanks the stored caption first so that setting the
// same text again reaches the new window.
void VWidget::setCaption(const VString& text)
{
    if (caption() == text)
        return;
    // Stored before the event goes out, so a handler that calls caption() reads the new text.
    // topData() supplies the top-level record even for a widget that had none.
    topData()->caption = text;
    VWin::setWindowText(m_window, text);
    VDataEvent event(VEvent::CaptionChange);
    velto_notify(this, &event);
}

VString VWidget::iconText() const { return m_extra && m_extra->topExtra ? m_extra->topExtra->iconText : VString(); }

void VWidget::setIconText(const VString& text) { topData()->iconText = text; }

// ---- Icon ----

void VWidget::applyWindowIcon()
{
    // A null icon is passed on as well: WM_SETICON with a null handle takes the present icon off
    // the window. The handle stays owned by windowIcon, since the window only refers to it.
    HICON icon = m_extra && m_extra->topExtra ? m_extra->topExtra->windowIcon.get() : nullptr;
    SendMessageA(m_window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    SendMessageA(m_window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
}

// ---- Input method ----

void velto_set_ime_font(VWidget* widget)
{
    const VScopedImeContext context(widget->winId());
    HFONT font = widget->font().handle();
    VWin::setCompositionFont(context.get(), font);
}

// Places the system caret and the input method at the rectangle where text is being entered, then
// remembers that rectangle for microFocusHint(). The input method's window is moved only when text
// is true; its font is passed on in either case.
void VWidget::setMicroFocusHint(int x, int y, int w, int h, bool text)
{
    // A hidden caret marks the position for tools that follow the caret.
    CreateCaret(m_window, nullptr, w, h);
    HideCaret(m_window);
    SetCaretPos(x, y);
    velto_set_ime_font(this);
    if (text) {
        // Adds up the offsets of the widget and its parents, stopping before the top-level one. A
        // hint at (3, 4) in a widget at (10, 20), inside a panel at (5, 5) of the window, gives
        // (18, 29).
        VPoint p(x, y);
        for (const VWidget* w = this; w && !w->isTopLevel(); w = w->parentWidget())
            p += w->geometry().topLeft();
        COMPOSITIONFORM form = {};
        form.dwStyle = CFS_FORCE_POSITION;
        form.ptCurrentPos.x = p.x();
        form.ptCurrentPos.y = p.y();
        const VScopedImeContext context(m_window);
        ImmSetCompositionWindow(context.get(), &form);
    }
    const VRect r(x, y, w, h);
    // Compared with the effective hint, default included, so a hint equal to the default makes no
    // extra record.
    if (r != microFocusHint()) {
        createExtra();
        m_extra->microFocusHint = r;
    }
}

VRect VWidget::microFocusHint() const
{
    if (m_extra && m_extra->microFocusHint.isValid())
        return m_extra->microFocusHint;
    // Without a hint the answer is a vertical line in the middle, one pixel wide because both
    // corners belong to the rectangle. A widget of 101 by 21 gives x = 50 and y from 0 to 20.
    return VRect(VPoint(width() / 2, 0), VPoint(width() / 2, height() - 1));
}

// ---- Masks ----

void VWidget::setMask(const VRegion& region)
{
    // A null region has no handle to copy: it covers nothing, so the window shows nothing.
    VGdiObject<HRGN> copy(CreateRectRgn(0, 0, 0, 0));
    if (region.handle())
        CombineRgn(copy.get(), region.handle(), nullptr, RGN_COPY);
    // The mask comes in client coordinates, but SetWindowRgn counts from the corner of the frame.
    // With the client area at (104, 130) and the frame at (100, 100) on the screen, the copy moves
    // by (4, 30). Working on a copy leaves the caller's region unmoved.
    OffsetRgn(copy.get(), m_clientRect.left() - m_framePos.x(), m_clientRect.top() - m_framePos.y());
    // The window owns the region once it has taken it.
    if (SetWindowRgn(m_window, copy.get(), TRUE))
        copy.release();
}

void VWidget::clearMask() { SetWindowRgn(m_window, nullptr, TRUE); }

void VWidget::setAutoMask(bool enable)
{
    if (enable) {
        setWidgetState(StateAutoMask);
        updateMask();
    } else {
        clearWidgetState(StateAutoMask);
        clearMask();
    }
}

// ---- Drops ----

bool VWidget::acceptDrops() const { return m_extra && m_extra->dropTarget; }

void VWidget::setAcceptDrops(bool on)
{
    if (on) {
        createExtra();
        // A widget that already has a target keeps it, so repeated calls register once. Where no
        // registration hook is installed, the widget goes on reporting that it takes no drops.
        if (!m_extra->dropTarget && velto_upward.registerDropTarget)
            m_extra->dropTarget = velto_upward.registerDropTarget(this);
        return;
    }
    if (m_extra && m_extra->dropTarget) {
        VOleDropTarget* target = m_extra->dropTarget;
        // Cleared before the hook runs, so acceptDrops() is already false during the revocation
        // and a nested call finds nothing to revoke.
        m_extra->dropTarget = nullptr;
        if (velto_upward.revokeDropTarget)
            velto_upward.revokeDropTarget(this, target);
    }
}

// ---- Metrics ----

int VWidget::metric(int m) const
{
    // Width and height come from the widget itself and need no screen DC; the other metrics are
    // read from the screen.
    if (m == MetricWidth)
        return width();
    if (m == MetricHeight)
        return height();
    // The range test relies on MetricWidth being the lowest and MetricDpiY the highest of the
    // metric values.
    if (m < MetricWidth || m > MetricDpiY) {
        vWarning("VWidget::metric: Invalid metric command");
        return 0;
    }
    const VScopedWindowDC screenDC = VScopedWindowDC::screen();
    const HDC screen = screenDC.get();
    int result = 0;
    switch (m) {
    case MetricWidthMM:
        // Multiplies before dividing, since the integer quotient of millimetres by pixels would
        // mostly be zero. A screen 320 mm and 1920 pixels wide makes a widget of 960 pixels 320 *
        // 960 / 1920 = 160 mm.
        result = GetDeviceCaps(screen, HORZSIZE) * width() / GetDeviceCaps(screen, HORZRES);
        break;
    case MetricHeightMM:
        result = GetDeviceCaps(screen, VERTSIZE) * height() / GetDeviceCaps(screen, VERTRES);
        break;
    case MetricNumColors:
        // On a palette device the size of the palette counts; NUMCOLORS would give only the
        // reserved colours there. On displays deeper than 8 bits a pixel NUMCOLORS is -1, and that
        // is returned as it is.
        if (GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE)
            result = GetDeviceCaps(screen, SIZEPALETTE);
        else
            result = GetDeviceCaps(screen, NUMCOLORS);
        break;
    case MetricDepth:
        result = GetDeviceCaps(screen, BITSPIXEL);
        break;
    case MetricDpiX:
        result = GetDeviceCaps(screen, LOGPIXELSX);
        break;
    case MetricDpiY:
        result = GetDeviceCaps(screen, LOGPIXELSY);
        break;
    default:
        break;
    }
    return result;
}
