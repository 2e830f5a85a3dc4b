// The popup of "What's This" help: a box below the point with the text, plain or rich, and a hatched shadow. It
// comes with everything that gives help a text, through velto_install_whats_this_popup().

#include <vwhatsthis.h>

#include <vapplication.h>
#include <vfontmetrics.h>
#include <vpainter.h>
#include <vregion.h>
#include <vsimplerichtext.h>
#include <vstylesheet.h>
#include <vtooltip.h>
#include <vwidget.h>

#include "vwhatsthis_p.h"

#include "../../kernel/vkernel_p.h"

#include <algorithm>
#include <memory>

namespace {

// The popup's box is the text plus these margins; the window adds the drop shadow.
constexpr int TextLeft = 12;
constexpr int TextTop = 8;
constexpr int BoxExtraW = 24;
constexpr int BoxExtraH = 16;
constexpr int ShadowWidth = 6;
constexpr int BelowPoint = 2; // the popup opens this far below the point
// A box wider than its widget by more than this is centred under the widget rather than under the point.
constexpr int CentringSlack = 16;
constexpr int MinTextWidth = 200; // plain text wraps at a third of the desktop, within these bounds
constexpr int MaxTextWidth = 300;
constexpr int MeasureHeight = 1000;
constexpr int PlainTextFlags = AlignLeft | AlignTop | ExpandTabs | WordBreak;

} // namespace

void VWhatsThisPrivate::popUp(VWidget* widget, const VString& text, const VPoint& position)
{
    if (text.isEmpty())
        return;
    if (!m_popup) {
        m_popup = new VWidget(nullptr, "automatic what's this? widget", VWidget::FlagPopup);
        m_popup->setBackgroundMode(VWidget::NoBackground);
        m_popup->setPalette(VToolTip::palette());
        m_popup->installEventFilter(this);
    }

    const VWidget* desktop = VApplication::desktop();
    std::unique_ptr<VSimpleRichText> rich;
    VRect r;
    if (VStyleSheet::mightBeRichText(text)) {
        rich = std::make_unique<VSimpleRichText>(text, m_popup->font());
        rich->adjustSize();
        r = VRect(0, 0, rich->width(), rich->height());
    } else {
        const int sw = std::clamp(desktop->width() / 3, MinTextWidth, MaxTextWidth);
        r = m_popup->fontMetrics().boundingRect(0, 0, sw, MeasureHeight, PlainTextFlags, text);
    }
    const int w = r.width();
    const int h = r.height();
    const int boxW = w + BoxExtraW;
    const int boxH = h + BoxExtraH;

    int x;
    if (widget && widget->width() + CentringSlack < boxW)
        x = widget->mapToGlobal(VPoint(0, 0)).x() + widget->width() / 2 - boxW / 2;
    else
        x = position.x() - boxW / 2;
    if (x + boxW > desktop->width()) {
        const int widgetRight = widget ? widget->mapToGlobal(VPoint(widget->width(), 0)).x() : -1;
        x = (widget && widgetRight <= desktop->width() ? widgetRight : desktop->width()) - boxW;
    }
    x = std::max(x, 0);

    int y = position.y() + BelowPoint;
    if (y + boxH > desktop->height()) {
        const int widgetBottom = widget ? widget->mapToGlobal(VPoint(0, widget->height())).y() : -1;
        y = (widget && widgetBottom <= desktop->height() ? widgetBottom : desktop->height()) - boxH;
    }
    y = std::max(y, 0);

    m_popup->setGeometry(x, y, boxW + ShadowWidth, boxH + ShadowWidth);
    m_popup->show();
    paintPopup(w, h, text, rich.get());
}

void VWhatsThisPrivate::paintPopup(int w, int h, const VString& text, const VSimpleRichText* rich)
{
    const VColorGroup& g = m_popup->colorGroup();
    VPainter p(m_popup);
    p.setPen(g.foreground());
    p.drawRect(0, 0, w + BoxExtraW, h + BoxExtraH);
    p.setPen(g.mid());
    p.setBrush(g.background());
    p.drawRect(1, 1, w + BoxExtraW - 2, h + BoxExtraH - 2);
    p.setPen(g.foreground());
    if (rich) {
        VColorGroup inForeground = g;
        inForeground.setColor(VColorGroup::Text, g.foreground());
        p.save();
        p.setClipRect(VRect(TextLeft, TextTop, w, h));
        rich->draw(&p, TextLeft, TextTop, VRegion(TextLeft, TextTop, w, h), inForeground);
        p.restore();
    } else {
        p.drawText(TextLeft, TextTop, w, h, PlainTextFlags, text);
    }

    // A hatched shadow ShadowWidth pixels wide along the right and bottom edges: diagonal strokes every second
    // pixel, cut short at its top right corner and at its bottom left one.
    p.setPen(g.shadow());
    const int left = w + BoxExtraW;
    const int right = left + ShadowWidth - 1;
    const int bottom = h + BoxExtraH;
    constexpr int Slant = ShadowWidth - 1;
    p.drawPoint(right, ShadowWidth);
    p.drawLine(left + 3, ShadowWidth, right, ShadowWidth + 2);
    p.drawLine(left + 1, ShadowWidth, right, ShadowWidth + 4);
    int y = ShadowWidth + 1;
    for (; y < bottom; y += 2)
        p.drawLine(left, y, right, y + Slant);
    int n = left + (bottom - y);
    for (; n > ShadowWidth; n -= 2)
        p.drawLine(n, bottom, n + Slant, bottom + Slant);
    if (n > 0) {
        int top = bottom - n + ShadowWidth;
        int end = n + Slant;
        for (int i = 0; i < (n + 1) / 2; ++i, top += 2, end -= 2)
            p.drawLine(ShadowWidth, top, end, bottom + Slant);
    }
}

void velto_install_whats_this_popup()
{
    VWhatsThisPrivate::showPopup = [](VWhatsThisPrivate* help, VWidget* widget, const VString& text,
                                      const VPoint& position) { help->popUp(widget, text, position); };
}

void VWhatsThis::add(VWidget* widget, const VString& text)
{
    velto_install_whats_this_popup();
    VWhatsThisPrivate::instance()->add(widget, text);
}

void VWhatsThis::leaveWhatsThisMode(const VString& text, const VPoint& position)
{
    velto_install_whats_this_popup();
    VWhatsThisPrivate::leaveWith(text, position);
}
