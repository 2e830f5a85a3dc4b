// The status bar: a temporary message over the normal items, permanent items after them, and a size grip.

#include <vstatusbar.h>

#include <vdrawutil.h>
#include <vfontmetrics.h>
#include <vlayout.h>
#include <vpainter.h>
#include <vsizegrip.h>
#include <vtimer.h>

#include <vector>

namespace {

// The layout's fixed gaps, in pixels.
constexpr int OuterGap = 3;      // above and at the left of the items
constexpr int ItemGap = 4;       // after each item, for its sunken frame
constexpr int GripGap = 2;       // on both sides of the size grip
constexpr int BottomGap = 2;     // below the items
constexpr int MessageIndent = 6; // of the message from the left and right edges

} // namespace

struct VStatusBarPrivate {
    struct Item {
        int stretch;
        VWidget* widget;
        bool permanent;
    };
    std::vector<Item> items; // normal items first
    VString temporary;
    VBoxLayout* box = nullptr;
    VTimer* timer = nullptr;
    VSizeGrip* resizer = nullptr;
};

VStatusBar::VStatusBar(VWidget* parent, const char* name) : VWidget(parent, name), d(new VStatusBarPrivate)
{
    setSizeGripEnabled(true);
}

VStatusBar::~VStatusBar()
{
    // The item widgets die with the widget part, after this part: they must not call back into it.
    for (const auto& item : d->items)
        disconnect(item.widget, SIGNAL(destroyed()), this, SLOT(itemDestroyed()));
}

void VStatusBar::addWidget(VWidget* widget, int stretch, bool permanent)
{
    if (!widget)
        return;
    removeWidget(widget);
    VStatusBarPrivate::Item item{stretch, widget, permanent};
    auto place = d->items.end();
    if (!permanent) {
        place = d->items.begin();
        while (place != d->items.end() && !place->permanent)
            ++place;
    }
    d->items.insert(place, item);
    connect(widget, SIGNAL(destroyed()), this, SLOT(itemDestroyed()));
    if (!permanent && !d->temporary.isEmpty())
        widget->hide();
    reformat();
}

void VStatusBar::removeWidget(VWidget* widget)
{
    for (auto it = d->items.begin(); it != d->items.end(); ++it) {
        if (it->widget == widget) {
            disconnect(widget, SIGNAL(destroyed()), this, SLOT(itemDestroyed()));
            d->items.erase(it);
            reformat();
            return;
        }
    }
}

void VStatusBar::itemDestroyed()
{
    // The widget is being destroyed: only its address is compared.
    const VObject* gone = sender();
    for (auto it = d->items.begin(); it != d->items.end(); ++it) {
        if (it->widget == gone) {
            d->items.erase(it);
            reformat();
            return;
        }
    }
}

bool VStatusBar::isSizeGripEnabled() const { return d->resizer; }

void VStatusBar::setSizeGripEnabled(bool enabled)
{
    if (enabled == bool(d->resizer))
        return;
    if (enabled) {
        d->resizer = new VSizeGrip(this, "VStatusBar::resizer");
    } else {
        delete d->resizer;
        d->resizer = nullptr;
    }
    reformat();
}

VString VStatusBar::currentMessage() const { return d->temporary; }

void VStatusBar::reformat()
{
    delete d->box;
    d->box = new VBoxLayout(this, VBoxLayout::TopToBottom, 0, -1);
    d->box->addSpacing(OuterGap);
    auto* row = new VBoxLayout(d->box, VBoxLayout::LeftToRight, -1);
    row->addSpacing(OuterGap);

    int maxH = fontMetrics().height();
    auto addItems = [&](bool permanent) {
        for (const auto& item : d->items) {
            if (item.permanent != permanent)
                continue;
            row->addWidget(item.widget, item.stretch, 0);
            row->addSpacing(ItemGap);
            maxH = std::max(maxH, item.widget->sizeHint().height());
        }
    };
    addItems(false);
    row->addStretch(0);
    addItems(true);
    if (d->resizer) {
        maxH = std::max(maxH, d->resizer->sizeHint().height());
        row->addSpacing(GripGap);
        row->addWidget(d->resizer, 0, AlignBottom);
        row->addSpacing(GripGap);
    }
    row->addStrut(maxH);
    d->box->addSpacing(BottomGap);
    d->box->activate();
    update();
}

void VStatusBar::message(const VString& text)
{
    if (text == d->temporary)
        return;
    d->temporary = text;
    delete d->timer;
    d->timer = nullptr;
    hideOrShow();
}

void VStatusBar::message(const VString& text, int ms)
{
    d->temporary = text;
    if (!d->timer) {
        d->timer = new VTimer(this);
        connect(d->timer, SIGNAL(timeout()), this, SLOT(timerExpired()));
    }
    if (ms > 0)
        d->timer->start(ms);
    hideOrShow();
}

void VStatusBar::timerExpired()
{
    // The timer is spent whatever the message is now: an empty one would leave it repeating for ever.
    delete d->timer;
    d->timer = nullptr;
    clear();
}

void VStatusBar::clear()
{
    if (d->temporary.isEmpty())
        return;
    delete d->timer;
    d->timer = nullptr;
    d->temporary = VString();
    hideOrShow();
}

void VStatusBar::hideOrShow()
{
    const bool covered = !d->temporary.isEmpty();
    for (const auto& item : d->items) {
        if (item.permanent)
            continue;
        if (covered)
            item.widget->hide();
        else
            item.widget->show();
    }
    update();
}

void VStatusBar::paintEvent(VPaintEvent*)
{
    const bool covered = !d->temporary.isEmpty();
    VPainter p(this);
    for (const auto& item : d->items) {
        if (covered && !item.permanent)
            continue;
        const VRect r = item.widget->geometry();
        vDrawShadeRect(&p, r.x() - 1, r.y() - 1, r.width() + 2, r.height() + 2, colorGroup(), true, 1, 0, nullptr);
    }
    if (covered) {
        p.setPen(colorGroup().text());
        p.drawText(MessageIndent, 0, width() - 2 * MessageIndent, height(), AlignLeft | AlignVCenter | SingleLine,
                   d->temporary);
    }
}

// clang-format off
V_META_OBJECT(VStatusBar,
    V_SLOT(message, (const VString&)),
    V_SLOT(message, (const VString&, int)),
    V_SLOT(clear, ()),
    V_SLOT(timerExpired, ()),
    V_SLOT(itemDestroyed, ()))
// clang-format on
