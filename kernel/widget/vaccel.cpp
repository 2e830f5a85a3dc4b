// Keyboard accelerators: items and the event filter on the watched window.

#include "../vcheckednew_p.h"
#include "../vkernel_p.h"

#include <vaccel.h>
#include <vcursor.h>
#include <vevent.h>
#include <vguardedptr.h>
#include <vsignal.h>
#include <vwidget.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The source name under which a failed allocation of an item's signal is reported.
constexpr char SourceName[] = "kernel\\vaccel";

// Asks whether an accelerator exists for a key, activating nothing.
constexpr int AccelAvailableEvent = 32;

// Ids of items inserted without one, counting down from -2 over the whole process.
int nextAutomaticId = -2;

struct Item {
    int id;
    int key;
    bool enabled = true;
    std::unique_ptr<VSignal> signal; // made by connectItem
    VString whatsThis;
};

int modifiersOf(int state)
{
    int modifiers = 0;
    if (state & ShiftButton)
        modifiers |= AccelShift;
    if (state & ControlButton)
        modifiers |= AccelControl;
    if (state & AltButton)
        modifiers |= AccelAlt;
    return modifiers;
}

bool matches(const Item& item, int key, VChar ch)
{
    if (!(item.key & AccelUnicode))
        return item.key == key;
    const VChar itemChar(item.key & AccelKeyMask);
    const int itemModifiers = item.key & AccelModifierMask;
    if (!itemModifiers)
        return itemChar == ch && !(key & (AccelControl | AccelAlt));
    if (itemModifiers != (key & AccelModifierMask))
        return false;
    // Control with a letter types a control character: Control+A gives 1, which stands for 'a'.
    if ((key & AccelControl) && ch.code() < 0x20)
        ch = VChar(ch.code() + 96);
    return itemChar.lower() == ch.lower();
}

} // namespace

struct VAccel::Private {
    std::vector<std::unique_ptr<Item>> items; // the most recently inserted first
    bool enabled = true;
    bool ignoreWhatsThis = false;
    VGuardedPtr<VWidget> watched; // the top-level widget whose key presses are offered to us
    VGuardedPtr<VWidget> parent;  // the widget we belong to
    // The parent widget and its ancestors up to the watched window, each carrying our filter: whichever of them
    // is reparented gets the reparent event, which tells us that the window may have changed.
    std::vector<VGuardedPtr<VWidget>> chain;

    bool inChain(const VObject* object) const
    {
        return std::any_of(chain.begin(), chain.end(), [object](const auto& w) { return w.get() == object; });
    }

    Item* find(int id) const
    {
        for (const auto& item : items) {
            if (item->id == id)
                return item.get();
        }
        return nullptr;
    }

    Item* match(int key, VChar ch) const
    {
        for (const auto& item : items) {
            if (matches(*item, key, ch))
                return item.get();
        }
        return nullptr;
    }
};

VAccel::VAccel(VWidget* parent, const char* name) : VAccel(parent, parent, name) {}

VAccel::VAccel(VWidget* watch, VObject* parent, const char* name) : VObject(parent, name), d(new Private)
{
    initMetaObject();
    d->parent = watch;
    if (!watch) {
        vWarning("VAccel: An accelerator must have a parent or a watch widget");
        return;
    }
    watchWindow();
}

VAccel::~VAccel() = default;

void VAccel::watchWindow()
{
    std::vector<VWidget*> chain;
    for (VWidget* w = d->parent; w; w = w->isTopLevel() ? nullptr : w->parentWidget())
        chain.push_back(w);
    // Widgets on both the old and the new way up keep their filter: one of them is being told of its reparent.
    for (const VGuardedPtr<VWidget>& old : d->chain) {
        if (old && std::find(chain.begin(), chain.end(), old.get()) == chain.end())
            old->removeEventFilter(this);
    }
    std::vector<VGuardedPtr<VWidget>> watching;
    for (VWidget* w : chain) {
        if (!d->inChain(w))
            w->installEventFilter(this);
        watching.emplace_back(w);
    }
    d->chain = std::move(watching);
    d->watched = chain.empty() ? nullptr : chain.back();
}

bool VAccel::isEnabled() const { return d->enabled; }

void VAccel::setEnabled(bool enable) { d->enabled = enable; }

int VAccel::insertItem(int key, int id)
{
    if (id == -1)
        id = nextAutomaticId--;
    auto item = std::make_unique<Item>();
    item->id = id;
    item->key = key;
    d->items.insert(d->items.begin(), std::move(item));
    return id;
}

void VAccel::clear() { d->items.clear(); }

int VAccel::itemKey(int id)
{
    const Item* item = d->find(id);
    return item ? item->key : 0;
}

void VAccel::setItemEnabled(int id, bool enable)
{
    if (Item* item = d->find(id))
        item->enabled = enable;
}

bool VAccel::connectItem(int id, const VObject* receiver, const char* member)
{
    Item* item = d->find(id);
    if (!item)
        return false;
    if (!item->signal)
        item->signal = velto_checked_unique<VSignal>(SourceName, __LINE__);
    return item->signal && item->signal->connect(receiver, member);
}

void VAccel::storeWhatsThisText(int id, const VString& text)
{
    if (Item* item = d->find(id))
        item->whatsThis = text;
}

void VAccel::setIgnoreWhatsThisMode(bool ignore) { d->ignoreWhatsThis = ignore; }

bool VAccel::eventFilter(VObject* watched, VEvent* event)
{
    const int type = event->type();
    if (type == VEvent::Reparent && d->inChain(watched))
        watchWindow();
    VWidget* parent = d->parent;
    if (!d->enabled || (type != VEvent::Accel && type != AccelAvailableEvent) || !parent || !parent->isVisible())
        return false;

    auto* keyEvent = static_cast<VKeyEvent*>(event);
    const int key = keyEvent->key() | modifiersOf(keyEvent->state());
    const VChar ch = keyEvent->text().isEmpty() ? VChar::null : keyEvent->text().at(0);
    Item* item = d->match(key, ch);
    const VWhatsThisCalls& whatsThis = velto_upward.whatsThis;
    const bool whatsThisMode = whatsThis.inWhatsThisMode && whatsThis.inWhatsThisMode();
    if (!item || (!item->enabled && !whatsThisMode))
        return false;

    keyEvent->accept();
    if (type != VEvent::Accel)
        return true;
    if (whatsThisMode && !d->ignoreWhatsThis) {
        if (whatsThis.leaveWhatsThisMode)
            whatsThis.leaveWhatsThisMode(item->whatsThis, VCursor::pos());
    } else if (item->enabled) {
        // The slot may delete this accelerator, and the item with it: nothing is touched after the call.
        if (item->signal)
            item->signal->activate();
        else
            activated(item->id);
    }
    return true;
}

// clang-format off
V_META_OBJECT(VAccel,
    V_SIGNAL(activated, (int)))
// clang-format on
