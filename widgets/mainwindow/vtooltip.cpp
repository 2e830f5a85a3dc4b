// Tool tips: the VToolTip front end, the tip groups, the tip window and the manager that runs them.

#include "vtooltip_p.h"

#include <vapplication.h>
#include <vwidget.h>

namespace {

constexpr int WakeUpDelayMs = 700; // resting time before the first tip shows
constexpr int AwakeDelayMs = 1;    // before the next tip while tips are awake
constexpr int ShownMs = 10000;     // how long a tip stays up
constexpr int StayAwakeMs = 2000;  // tips stay awake this long after one hid
const VPoint MouseOffset(2, 16);   // of the tip window from the mouse
constexpr int AboveMouseGap = 20;  // a tip that would leave the desktop at the bottom opens above the mouse

VTipManager* theManager = nullptr;
bool postRoutineAdded = false;
bool showTips = true; // the process-wide switch; nothing turns it off

} // namespace

// ---- The tip window ----

VTipLabel::VTipLabel(const VString& text) : VLabel(nullptr, "toolTipTip", FlagCustomize | FlagTool | FlagStaysOnTop)
{
    setMargin(1);
    setIndent(0);
    setAutoMask(false);
    setFrameStyle(VFrame::Box | VFrame::Plain);
    setLineWidth(1);
    setAlignment(AlignLeft | AlignTop);
    polish();
    setText(text);
    adjustSize();
}

// ---- The manager ----

VTipManager::Call::~Call()
{
    VTipManager* manager = m_manager;
    if (--manager->m_depth == 0 && manager->m_tips.empty())
        delete manager;
}

VTipManager* VTipManager::existing() { return theManager; }

VTipManager* VTipManager::instance()
{
    if (theManager)
        return theManager;
    theManager = new VTipManager;
    if (!postRoutineAdded) {
        vAddPostRoutine(cleanup);
        postRoutineAdded = true;
    }
    return theManager;
}

void VTipManager::cleanup()
{
    delete theManager;
    theManager = nullptr;
}

VTipManager::VTipManager() : VObject(nullptr, "toolTipManager")
{
    connect(&m_wakeUp, SIGNAL(timeout()), this, SLOT(showTip()));
    connect(&m_fallAsleep, SIGNAL(timeout()), this, SLOT(hideTip()));
}

VTipManager::~VTipManager()
{
    if (m_filterInstalled && velto_app && !VApplication::closingDown()) {
        VApplication::setGlobalMouseTracking(false);
        velto_app->removeEventFilter(this);
    }
    for (auto& entry : m_tips) {
        Record* record = entry.second;
        disconnect(entry.first, SIGNAL(destroyed()), this, SLOT(clientWidgetDestroyed()));
        while (record) {
            Record* next = record->next;
            delete record;
            record = next;
        }
    }
    m_tips.clear();
    if (m_label) {
        disconnect(m_label, SIGNAL(destroyed()), this, SLOT(labelDestroyed()));
        delete m_label;
    }
    if (theManager == this)
        theManager = nullptr;
}

VTipManager::Record* VTipManager::findRecord(VWidget* widget, const VRect& rect) const
{
    const auto found = m_tips.find(widget);
    if (found == m_tips.end())
        return nullptr;
    for (Record* record = found->second; record; record = record->next) {
        if (record->rect == rect)
            return record;
    }
    return nullptr;
}

bool VTipManager::unlink(Record* record)
{
    const auto found = m_tips.find(record->widget);
    if (found == m_tips.end())
        return false;
    if (found->second == record) {
        if (record->next) {
            found->second = record->next;
        } else {
            disconnect(record->widget, SIGNAL(destroyed()), this, SLOT(clientWidgetDestroyed()));
            m_tips.erase(found);
        }
        return true;
    }
    for (Record* before = found->second; before->next; before = before->next) {
        if (before->next == record) {
            before->next = record->next;
            return true;
        }
    }
    return false;
}

void VTipManager::discard(Record* record)
{
    // Out of the chain first: hiding removes a shown temporary record itself, and must not find this one again.
    if (!unlink(record))
        return;
    if (record == m_currentTip)
        hideTipNow();
    if (record == m_currentTip)
        m_currentTip = nullptr;
    if (record == m_previousTip)
        m_previousTip = nullptr;
    delete record;
}

void VTipManager::add(VWidget* widget, const VRect& rect, const VString& text, VToolTipGroup* group,
                      const VString& groupText, VToolTip* tipObject, bool temporary, const VRect& geometry)
{
    if (!widget)
        return;
    const Call call(this);
    const auto found = m_tips.find(widget);
    const bool plain = !tipObject && !temporary;
    if (plain && found != m_tips.end()) {
        // A new plain tip for a rectangle replaces the earlier one instead of hiding it underneath.
        for (Record* record = found->second; record; record = record->next) {
            if (record->rect == rect && !record->tipObject && !record->temporary) {
                record->text = text;
                record->group = group;
                record->groupText = groupText;
                record->geometry = geometry;
                return;
            }
        }
    }
    auto* record = new Record{rect, text, groupText, group, tipObject, temporary, geometry, widget, nullptr};
    if (found == m_tips.end()) {
        m_tips.emplace(widget, record);
        connect(widget, SIGNAL(destroyed()), this, SLOT(clientWidgetDestroyed()));
    } else {
        record->next = found->second;
        found->second = record;
    }

    if (!m_filterInstalled && velto_app) {
        velto_app->installEventFilter(this);
        VApplication::setGlobalMouseTracking(true);
        m_filterInstalled = true;
    }
    if (temporary && rect.contains(m_position) && (!group || group->enabled()))
        showTip();
}

void VTipManager::remove(VWidget* widget, const VRect& rect)
{
    const Call call(this);
    if (Record* record = findRecord(widget, rect))
        discard(record);
}

void VTipManager::removeFromGroup(VToolTipGroup* group)
{
    for (auto& entry : m_tips) {
        for (Record* record = entry.second; record; record = record->next) {
            if (record->group == group)
                record->group = nullptr;
        }
    }
}

void VTipManager::removeTipObject(VToolTip* tipObject)
{
    const Call call(this);
    const auto found = m_tips.find(tipObject->parentWidget());
    if (found == m_tips.end())
        return;
    for (Record* record = found->second; record;) {
        Record* next = record->next;
        if (record->tipObject == tipObject)
            discard(record);
        record = next;
    }
}

void VTipManager::clientWidgetDestroyed()
{
    const Call call(this);
    // The widget is being destroyed: its address is only a key.
    auto* widget = static_cast<VWidget*>(sender());
    const auto found = m_tips.find(widget);
    if (found == m_tips.end())
        return;
    Record* record = found->second;
    m_tips.erase(found);
    for (Record* r = record; r; r = r->next) {
        if (r == m_currentTip)
            hideTipNow();
    }
    while (record) {
        Record* next = record->next;
        if (record == m_currentTip)
            m_currentTip = nullptr;
        if (record == m_previousTip)
            m_previousTip = nullptr;
        delete record;
        record = next;
    }
}

void VTipManager::labelDestroyed() { m_label = nullptr; }

void VTipManager::showTip()
{
    const Call call(this);
    VWidget* widget = m_widget;
    if (!widget || !showTips)
        return;
    const auto found = m_tips.find(widget);
    if (found == m_tips.end())
        return;
    Record* record = found->second;
    while (record && !record->rect.contains(m_position))
        record = record->next;
    if (!record)
        return;
    if (record->tipObject) {
        // maybeTip shows what it wants through VToolTip::tip, which comes back here with a temporary record.
        record->tipObject->maybeTip(m_position);
        return;
    }
    if (record->group && !record->group->enabled())
        return;

    if (m_label) {
        m_label->setText(record->text);
        m_label->adjustSize();
    } else {
        m_label = new VTipLabel(record->text);
        connect(m_label, SIGNAL(destroyed()), this, SLOT(labelDestroyed()));
    }
    const bool hasGeometry = record->geometry != noGeometry();
    VPoint p;
    if (hasGeometry) {
        m_label->resize(record->geometry.size());
        p = widget->mapToGlobal(record->geometry.topLeft());
        m_label->setAlignment(WordBreak | AlignCenter);
        m_label->resize(m_label->width(), m_label->heightForWidth(record->geometry.width() - 4));
    } else {
        p = widget->mapToGlobal(m_position) + MouseOffset;
    }
    const VWidget* desktop = VApplication::desktop();
    if (p.x() + m_label->width() > desktop->width())
        p.setX(desktop->width() - m_label->width());
    if (p.y() + m_label->height() > desktop->height())
        p.setY(p.y() - (m_label->height() + AboveMouseGap));
    if (!m_label->text().isEmpty()) {
        m_label->move(p);
        m_label->show();
        m_label->raise();
        m_fallAsleep.start(ShownMs, true);
    }
    VToolTipGroup* group = record->group;
    m_previousTip = nullptr;
    m_currentTip = record;
    if (group && group->delay() && !record->groupText.isEmpty())
        group->showTip(record->groupText);
}

void VTipManager::hideTip()
{
    const Call call(this);
    hideTipNow();
}

void VTipManager::hideTipNow()
{
    VToolTipGroup* removeFrom = nullptr;
    if (m_label && m_label->isVisible()) {
        m_label->hide();
        m_fallAsleep.start(StayAwakeMs, true);
        m_wakeUp.stop();
        if (m_currentTip)
            removeFrom = m_currentTip->group;
    } else if (m_wakeUp.isActive()) {
        m_wakeUp.stop();
        // A group without delay was told on the first move, before any label showed: tell it the tip went.
        if (m_announcedGroup)
            removeFrom = m_announcedGroup;
        else if (m_currentTip && m_currentTip->group && !m_currentTip->group->delay() &&
                 !m_currentTip->groupText.isEmpty())
            removeFrom = m_currentTip->group;
    }
    m_announcedGroup = nullptr;

    Record* shown = m_currentTip;
    m_previousTip = shown;
    m_currentTip = nullptr;
    m_widget = nullptr;
    if (shown && shown->temporary)
        discard(shown);
    if (removeFrom)
        removeFrom->removeTip();
}

bool VTipManager::eventFilter(VObject* watched, VEvent* event)
{
    if (!velto_app || !VApplication::focusWidget() || !watched || !watched->isWidgetType() || !event)
        return false;
    const int type = event->type();
    if (type == VEvent::Timer || type == VEvent::Paint)
        return false;
    const Call call(this);
    if (type == VEvent::FocusIn || type == VEvent::FocusOut) {
        hideTipNow();
        m_fallAsleep.stop();
        return false;
    }

    auto* object = static_cast<VWidget*>(watched);
    VWidget* tipped = object;
    while (m_tips.find(tipped) == m_tips.end() && !tipped->isTopLevel() && tipped->parentWidget())
        tipped = tipped->parentWidget();
    if (m_tips.find(tipped) == m_tips.end()) {
        if (type >= VEvent::MouseButtonPress && type <= VEvent::Leave)
            hideTipNow();
        return false;
    }

    switch (type) {
    case VEvent::MouseButtonPress:
    case VEvent::MouseButtonRelease:
    case VEvent::MouseButtonDblClick:
    case VEvent::KeyPress:
    case VEvent::KeyRelease:
        hideTipNow();
        m_fallAsleep.stop();
        break;
    case VEvent::Leave:
    case VEvent::Hide:
        if (tipped == m_widget.get())
            hideTipNow();
        break;
    case VEvent::MouseMove:
        handleMouseMove(object, tipped, static_cast<VMouseEvent*>(event));
        break;
    default:
        break;
    }
    return false;
}

bool VTipManager::handleMouseMove(VWidget* watched, VWidget* tipped, VMouseEvent* event)
{
    const VPoint pos = tipped->mapFromGlobal(watched->mapToGlobal(event->pos()));
    const bool buttonHeld = event->state() & MouseButtonMask;
    // Hiding tells the group, whose slots may delete the tipped widget.
    const VLifeGuard tippedAlive(tipped);
    if (m_currentTip && !m_currentTip->rect.contains(pos)) {
        hideTipNow();
        if (!buttonHeld)
            return false;
    }
    m_wakeUp.stop();
    if (buttonHeld) {
        hideTipNow();
        return false;
    }
    if (!tippedAlive || (m_label && m_label->isVisible()))
        return false;
    if (m_fallAsleep.isActive()) {
        m_wakeUp.start(AwakeDelayMs, true);
    } else {
        m_previousTip = nullptr;
        m_wakeUp.start(WakeUpDelayMs, true);
    }
    m_widget = tipped;
    m_position = pos;
    const auto found = m_tips.find(tipped);
    if (found == m_tips.end())
        return false;
    const Record* first = found->second;
    VToolTipGroup* group = first->group;
    if (group && group->enabled() && !group->delay() && !first->groupText.isEmpty()) {
        m_announcedGroup = group;
        group->showTip(first->groupText);
    }
    return false;
}

// clang-format off
V_META_OBJECT(VTipManager,
    V_SLOT(hideTip, ()),
    V_SLOT(labelDestroyed, ()),
    V_SLOT(clientWidgetDestroyed, ()),
    V_SLOT(showTip, ()))

V_META_OBJECT(VTipLabel)
// clang-format on

// ---- Groups ----

VToolTipGroup::VToolTipGroup(VObject* parent, const char* name) : VObject(parent, name) {}

VToolTipGroup::~VToolTipGroup()
{
    if (VTipManager* manager = VTipManager::existing())
        manager->removeFromGroup(this);
}

void VToolTipGroup::setDelay(bool delay) { m_delay = delay; }

void VToolTipGroup::setEnabled(bool enabled) { m_enabled = enabled; }

// clang-format off
V_META_OBJECT(VToolTipGroup,
    V_PROPERTY(bool, delay, delay, setDelay),
    V_PROPERTY(bool, enabled, enabled, setEnabled),
    V_SLOT(setDelay, (bool)),
    V_SLOT(setEnabled, (bool)),
    V_SIGNAL(showTip, (const VString&)),
    V_SIGNAL(removeTip, ()))
// clang-format on

// ---- The front end ----

VToolTip::VToolTip(VWidget* widget, VToolTipGroup* group) : m_parent(widget), m_group(group)
{
    VTipManager::instance()->add(widget, VTipManager::wholeWidget(), VString(), group, VString(), this, false);
}

VToolTip::~VToolTip()
{
    // Our records would otherwise call maybeTip on a deleted object at the next hover.
    if (VTipManager* manager = VTipManager::existing())
        manager->removeTipObject(this);
}

void VToolTip::add(VWidget* widget, const VString& text)
{
    VTipManager::instance()->add(widget, VTipManager::wholeWidget(), text, nullptr, VString(), nullptr, false);
}

void VToolTip::add(VWidget* widget, const VString& text, VToolTipGroup* group, const VString& longText)
{
    VTipManager::instance()->add(widget, VTipManager::wholeWidget(), text, group, longText, nullptr, false);
}

void VToolTip::remove(VWidget* widget)
{
    if (VTipManager* manager = VTipManager::existing())
        manager->remove(widget, VTipManager::wholeWidget());
}

VPalette VToolTip::palette()
{
    const VTipLabel label{VString("")};
    return VApplication::palette(&label);
}

void VToolTip::tip(const VRect& rect, const VString& text)
{
    VTipManager::instance()->add(m_parent, rect, text, nullptr, VString(), nullptr, true);
}
