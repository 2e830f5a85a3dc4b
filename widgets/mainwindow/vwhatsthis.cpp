// "What's This" help: the texts attached to widgets, the mode in which a click asks for them, the Shift+F1 key,
// the what's-this button and the popup that shows a text.

#include <vwhatsthis.h>

#include <vapplication.h>
#include <vbitmap.h>
#include <vfontmetrics.h>
#include <vkeycode.h>
#include <vpainter.h>
#include <vpixmap.h>
#include <vregion.h>
#include <vsimplerichtext.h>
#include <vstylesheet.h>
#include <vtoolbutton.h>
#include <vtooltip.h>
#include <vwidget.h>

#include "vwhatsthis_p.h"

#include "../../kernel/vkernel_p.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace {

// The what's-this cursor: an arrow with a question mark. '#' is black, '.' white, ' ' transparent; the hot spot
// is the arrow's tip at (1, 1).
const char* const CursorRows[] = {
    "                                ", " #                              ", " ##             .......         ",
    " #.#           ..#####..        ", " #..#         ..#######..       ", " #...#        .###...###.       ",
    " #....#       .##.. ..##.       ", " #.....#      ....  ..##.       ", " #......#          ..###.       ",
    " #.......#        ..###..       ", " #........#       .###..        ", " #.....#####      .##..         ",
    " #..#..#          .##.          ", " #.# #..#         ....          ", " ##  #..#         .##.          ",
    " #    #..#        .##.          ", "      #..#        ....          ", "       ##                       ",
    "                                ", "                                ", "                                ",
    "                                ", "                                ", "                                ",
    "                                ", "                                ", "                                ",
    "                                ", "                                ", "                                ",
    "                                ", "                                ",
};
constexpr int CursorSize = 32;
constexpr int CursorHotSpot = 1;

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

VBitmap cursorBitmap(bool mask)
{
    constexpr int BytesPerRow = CursorSize / 8;
    uchar bits[CursorSize * BytesPerRow] = {};
    for (int y = 0; y < CursorSize; ++y) {
        for (int x = 0; x < CursorSize; ++x) {
            const char c = CursorRows[y][x];
            if (mask ? c != ' ' : c == '#')
                bits[y * BytesPerRow + x / 8] |= uchar(1 << (x % 8));
        }
    }
    return VBitmap(CursorSize, CursorSize, bits, true);
}

bool postRoutineAdded = false;

} // namespace

VWhatsThisPrivate* VWhatsThisPrivate::global = nullptr;

VWhatsThisEntry::~VWhatsThisEntry()
{
    if (count != 0)
        vFatal("Internal error #10%d in What's This", count);
}

// ---- The global object ----

VWhatsThisPrivate::VWhatsThisPrivate()
    : VObject(nullptr, "global what's this object")
    , m_cursor(cursorBitmap(false), cursorBitmap(true), CursorHotSpot, CursorHotSpot)
{}

VWhatsThisPrivate* VWhatsThisPrivate::instance()
{
    if (!global) {
        global = new VWhatsThisPrivate;
        if (!postRoutineAdded) {
            vAddPostRoutine(cleanup);
            postRoutineAdded = true;
        }
    }
    return global;
}

void VWhatsThisPrivate::cleanup()
{
    delete global;
    global = nullptr;
}

VWhatsThisPrivate::~VWhatsThisPrivate()
{
    if (m_waiting) {
        VApplication::restoreOverrideCursor();
        if (velto_app)
            velto_app->removeEventFilter(this);
    }
    for (VWidget* widget : m_watched)
        disconnect(widget, SIGNAL(destroyed()), this, SLOT(cleanupWidget()));
    for (VWidget* topLevel : m_topLevels)
        topLevel->removeEventFilter(this);
    for (auto& entry : m_entries) {
        VWhatsThisEntry* e = entry.second;
        if (--e->count == 0)
            delete e;
    }
    m_entries.clear();
    delete m_popup;
    if (global == this)
        global = nullptr;
}

VWhatsThisEntry* VWhatsThisPrivate::entryOf(VWidget* widget) const
{
    const auto found = m_entries.find(widget);
    return found == m_entries.end() ? nullptr : found->second;
}

void VWhatsThisPrivate::watch(VWidget* widget)
{
    // Once per widget: a connection for each add would stack up.
    if (m_watched.insert(widget).second)
        connect(widget, SIGNAL(destroyed()), this, SLOT(cleanupWidget()));
}

void VWhatsThisPrivate::unwatchIfUnused(VWidget* widget)
{
    if (m_entries.count(widget) || m_topLevels.count(widget))
        return;
    if (m_watched.erase(widget))
        disconnect(widget, SIGNAL(destroyed()), this, SLOT(cleanupWidget()));
}

void VWhatsThisPrivate::add(VWidget* widget, const VString& text)
{
    if (!widget)
        return;
    remove(widget);
    auto* entry = new VWhatsThisEntry;
    entry->text = text;
    m_entries.emplace(widget, entry);
    VWidget* topLevel = widget->topLevelWidget();
    if (topLevel && m_topLevels.insert(topLevel).second) {
        topLevel->installEventFilter(this);
        watch(topLevel);
    }
    watch(widget);
}

void VWhatsThisPrivate::remove(VWidget* widget)
{
    const auto found = m_entries.find(widget);
    if (found == m_entries.end())
        return;
    VWhatsThisEntry* entry = found->second;
    m_entries.erase(found);
    if (--entry->count == 0)
        delete entry;
    unwatchIfUnused(widget);
}

void VWhatsThisPrivate::cleanupWidget()
{
    // The sender is being destroyed: only its address is used.
    auto* widget = static_cast<VWidget*>(sender());
    if (const auto found = m_entries.find(widget); found != m_entries.end()) {
        VWhatsThisEntry* entry = found->second;
        m_entries.erase(found);
        if (--entry->count == 0)
            delete entry;
    }
    m_topLevels.erase(widget);
    m_watched.erase(widget);
}

void VWhatsThisPrivate::enterMode()
{
    if (m_waiting)
        return;
    VApplication::setOverrideCursor(m_cursor);
    m_waiting = true;
    velto_app->installEventFilter(this);
}

void VWhatsThisPrivate::leaveMode()
{
    if (!m_waiting)
        return;
    // Switching a button off may run its slots; walk a copy.
    const std::vector<VToolButton*> snapshot(buttons.begin(), buttons.end());
    for (VToolButton* button : snapshot) {
        if (buttons.count(button))
            button->setOn(false);
    }
    VApplication::restoreOverrideCursor();
    m_waiting = false;
    velto_app->removeEventFilter(this);
}

bool VWhatsThisPrivate::eventFilter(VObject* watched, VEvent* event)
{
    if (!watched || !event)
        return false;
    if (watched == m_popup) {
        if (event->type() == VEvent::MouseButtonPress || event->type() == VEvent::KeyPress) {
            m_popup->hide();
            return true;
        }
        return false;
    }
    if (m_waiting)
        return filterWaiting(watched, event);
    return filterInactive(watched, event);
}

bool VWhatsThisPrivate::filterWaiting(VObject* watched, VEvent* event)
{
    const bool answersItself = watched->isWidgetType() && static_cast<VWidget*>(watched)->customWhatsThis();
    switch (event->type()) {
    case VEvent::MouseButtonPress: {
        auto* mouse = static_cast<VMouseEvent*>(event);
        if (!watched->isWidgetType() || mouse->button() == RightButton || answersItself)
            return false;
        auto* clicked = static_cast<VWidget*>(watched);
        VWidget* w = clicked;
        while (w && !entryOf(w))
            w = w->parentWidget();
        leaveMode();
        if (!w)
            return true;
        // The click's own widget maps the point: the help may have been found on one of its ancestors.
        say(w, entryOf(w)->text, clicked->mapToGlobal(mouse->pos()));
        return true;
    }
    case VEvent::MouseButtonRelease:
        if (static_cast<VMouseEvent*>(event)->button() == RightButton)
            return false;
        return !answersItself;
    case VEvent::MouseMove:
        return !answersItself;
    case VEvent::KeyPress: {
        auto* key = static_cast<VKeyEvent*>(event);
        if (key->key() == Key_Escape) {
            leaveMode();
            return true;
        }
        if (key->key() == Key_Menu || (key->key() == Key_F10 && key->state() == ShiftButton))
            return false;
        if (key->stateAfterKey() == key->state() && key->key() != Key_Meta)
            leaveMode();
        return false;
    }
    default:
        return false;
    }
}

bool VWhatsThisPrivate::filterInactive(VObject* watched, VEvent* event)
{
    if (event->type() != VEvent::Accel || !watched->isWidgetType())
        return false;
    auto* key = static_cast<VKeyEvent*>(event);
    auto* widget = static_cast<VWidget*>(watched);
    if (key->key() != Key_F1 || key->state() != ShiftButton || !widget->isTopLevel())
        return false;
    VWidget* focus = widget->focusWidget();
    const VWhatsThisEntry* entry = focus ? entryOf(focus) : nullptr;
    if (!entry || entry->text.isNull())
        return false;
    say(focus, entry->text, focus->mapToGlobal(VPoint(focus->width() / 2, focus->height() / 2)));
    key->accept();
    return true;
}

void VWhatsThisPrivate::say(VWidget* widget, const VString& text, const VPoint& position)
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

// clang-format off
V_META_OBJECT(VWhatsThisPrivate,
    V_SLOT(cleanupWidget, ()))
// clang-format on

// ---- The front end ----

void VWhatsThis::add(VWidget* widget, const VString& text) { VWhatsThisPrivate::instance()->add(widget, text); }

void VWhatsThis::remove(VWidget* widget) { VWhatsThisPrivate::instance()->remove(widget); }

void VWhatsThis::enterWhatsThisMode() { VWhatsThisPrivate::instance()->enterMode(); }

bool VWhatsThis::inWhatsThisMode() { return VWhatsThisPrivate::global && VWhatsThisPrivate::global->isWaiting(); }

void VWhatsThis::leaveWhatsThisMode(const VString& text, const VPoint& position)
{
    VWhatsThisPrivate* d = VWhatsThisPrivate::instance();
    if (!d->isWaiting())
        return;
    d->leaveMode();
    if (!text.isNull())
        d->say(nullptr, text, position);
}

// The kernel reaches the help through its table of upward calls: the title bar's help button and accelerators.
void velto_install_whats_this()
{
    velto_upward.whatsThis.enterWhatsThisMode = VWhatsThis::enterWhatsThisMode;
    velto_upward.whatsThis.inWhatsThisMode = VWhatsThis::inWhatsThisMode;
    velto_upward.whatsThis.leaveWhatsThisMode = [](const VString& text, const VPoint& position) {
        VWhatsThis::leaveWhatsThisMode(text, position);
    };
}
