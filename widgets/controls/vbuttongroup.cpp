/*
 * Keeps a list of buttons with ids, passes their signals on with the id added, and makes a choice
 * exclusive. insert() connects a button to the group's slots, which find out through sender()
 * which button is meant. When a button goes on, buttonToggled() switches the other governed
 * buttons off and hands it the Tab stop; moveFocus() does the arrow keys by screen position. The
 * list holds plain pointers, so both sides must cut the link: a dying button calls remove(), and a
 * dying group resets the group of its buttons.
 */
#include <vapplication.h>
#include <vbutton.h>
#include <vbuttongroup.h>
#include <vkeycode.h>

#include <cstdlib>
#include <vector>

namespace {

// Ids the group gives itself count down from here, across all groups.
int nextAutomaticId = -2;

struct Entry {
    VButton* button;
    int id;
};

} // namespace

struct VButtonGroup::Buttons {
    std::vector<Entry> entries;

    // Compares addresses without following the argument, so null or a button deleted meanwhile
    // gives null. The returned entry is valid until the list next changes.
    const Entry* find(const VObject* button) const
    {
        for (const Entry& entry : entries) {
            if (entry.button == button)
                return &entry;
        }
        return nullptr;
    }
};

VButtonGroup::VButtonGroup(VWidget* parent, const char* name) : VGroupBox(parent, name), m_buttons(new Buttons) {}

VButtonGroup::~VButtonGroup()
{
    Buttons* buttons = m_buttons;
    // A null list marks the group as going away: remove() and senderId() then return early instead
    // of touching the entries.
    m_buttons = nullptr;
    for (const Entry& entry : buttons->entries)
        entry.button->setGroup(nullptr);
    delete buttons;
}

void VButtonGroup::setExclusive(bool on) { m_exclusive = on; }

void VButtonGroup::setRadioButtonExclusive(bool on) { m_radioExclusive = on; }

int VButtonGroup::insert(VButton* button, int id)
{
    // A button belongs to one group at a time; leaving the old one also drops its connections, so
    // inserting twice into the same group does not double the signals.
    if (button->group())
        button->group()->remove(button);
    // With three buttons listed, id -1 becomes 3. An id below -1 is replaced by the next automatic
    // one, first -2, then -3. So -1 is never stored and can stand for "no button".
    if (id < -1)
        id = nextAutomaticId--;
    else if (id == -1)
        id = int(m_buttons->entries.size());
    button->setGroup(this);
    m_buttons->entries.push_back({button, id});
    connect(button, SIGNAL(pressed()), this, SLOT(buttonPressed()));
    connect(button, SIGNAL(released()), this, SLOT(buttonReleased()));
    connect(button, SIGNAL(clicked()), this, SLOT(buttonClicked()));
    connect(button, SIGNAL(toggled(bool)), this, SLOT(buttonToggled(bool)));
    if (button->inherits("VRadioButton"))
        setRadioButtonExclusive(true);
    // Only the button that is on is reached with Tab.
    if (button->isToggleButton() && !button->isOn()) {
        const VButton* on = selected();
        if (on && (on->focusPolicy() & TabFocus))
            button->setFocusPolicy(VWidget::FocusPolicy(button->focusPolicy() & ~TabFocus));
    }
    return id;
}

void VButtonGroup::remove(VButton* button)
{
    if (!m_buttons)
        return;
    std::vector<Entry>& entries = m_buttons->entries;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->button != button)
            continue;
        entries.erase(it);
        button->setGroup(nullptr);
        disconnect(button, nullptr, this, nullptr);
        return;
    }
}

VButton* VButtonGroup::find(int id) const
{
    // If two entries share an id, the one inserted first is returned.
    for (const Entry& entry : m_buttons->entries) {
        if (entry.id == id)
            return entry.button;
    }
    return nullptr;
}

int VButtonGroup::id(VButton* button) const
{
    const Entry* entry = m_buttons->find(button);
    return entry ? entry->id : -1;
}

VButton* VButtonGroup::selected()
{
    for (const Entry& entry : m_buttons->entries) {
        VButton* b = entry.button;
        if (b->inherits("VRadioButton") && b->isToggleButton() && b->isOn())
            return b;
    }
    return nullptr;
}

void VButtonGroup::setButton(int id)
{
    // Switching on emits toggled(true), and buttonToggled() then switches the others off. An
    // unknown id does nothing.
    if (VButton* button = find(id))
        button->setState(VButton::On);
}

int VButtonGroup::senderId() const
{
    const Entry* entry = m_buttons ? m_buttons->find(sender()) : nullptr;
    return entry ? entry->id : -1;
}

void VButtonGroup::buttonPressed()
{
    const int id = senderId();
    if (id != -1)
        pressed(id);
}

void VButtonGroup::buttonReleased()
{
    const int id = senderId();
    if (id != -1)
        released(id);
}

void VButtonGroup::buttonClicked()
{
    const VObject* bt = sender();
    V_ASSERT(bt->inherits("VButton"));
    const int id = senderId();
    if (id != -1)
        clicked(id);
}

void VButtonGroup::buttonToggled(bool on)
{
    // Going off needs no action. This also ends the nested calls at once that the setState(Off)
    // below causes through toggled(false).
    if (!on || (!m_exclusive && !m_radioExclusive))
        return;
    VObject* source = sender();
    V_ASSERT(source && source->inherits("VButton"));
    // Something else connected to this slot is no button of the group: after the report, leave it alone.
    if (!source || !source->inherits("VButton"))
        return;
    VButton* bt = static_cast<VButton*>(source);
    V_ASSERT(bt->isToggleButton());
    if (!m_exclusive && !bt->inherits("VRadioButton"))
        return;
    const auto governed = [this](const VButton* b) { return m_exclusive || b->inherits("VRadioButton"); };
    // Switching a button off may run any slot; walk a copy, and keep only the buttons still listed.
    const std::vector<Entry> entries = m_buttons->entries;
    // Tab stops are moved only if some governed button had one before; otherwise the focus
    // policies stay as they were set.
    bool tab = false;
    for (const Entry& entry : entries) {
        if (governed(entry.button) && (entry.button->focusPolicy() & TabFocus))
            tab = true;
    }
    const VLifeGuard guard(this);
    for (const Entry& entry : entries) {
        if (!guard)
            return;
        VButton* b = entry.button;
        // find() must come before any use of b: an earlier slot may have deleted that button, and
        // then only the copy still names it.
        if (b != bt && m_buttons->find(b) && b->isToggleButton() && b->isOn() && governed(b))
            b->setState(VButton::Off);
    }
    if (!guard || !tab)
        return;
    for (const Entry& entry : m_buttons->entries) {
        VButton* b = entry.button;
        if (governed(b) && b->isToggleButton())
            b->setFocusPolicy(VWidget::FocusPolicy(b->focusPolicy() & ~TabFocus));
    }
    // The Tab stop was taken from the governed toggle buttons just above, so the one switched on
    // gets it back, provided a slot has not removed it from the group.
    if (m_buttons->find(bt))
        bt->setFocusPolicy(VWidget::FocusPolicy(bt->focusPolicy() | TabFocus));
}

void VButtonGroup::moveFocus(int key)
{
    VWidget* focus = VApplication::focusWidget();
    const Entry* focused = m_buttons->find(focus);
    if (!focused)
        return;
    VButton* f = focused->button;
    // The centre of a button's own rectangle, on the screen.
    const auto centre = [](const VButton* b) { return b->mapToGlobal(b->rect().center()); };
    // A candidate must lie more along the arrow than across it, and the nearest wins. For
    // Key_Right, an offset of (40, 10) qualifies with squared distance 1700, while (30, 30) does
    // not, as 30 is not less than 30. On equal distance the earlier entry stays.
    const VPoint g = centre(f);
    VButton* winner = nullptr;
    long long best = 0;
    for (const Entry& entry : m_buttons->entries) {
        VButton* b = entry.button;
        if (b == f || !b->isEnabled() || b->testWState(VWidget::StateExplicitlyHidden))
            continue;
        const VPoint p = centre(b);
        const long long dx = p.x() - g.x();
        const long long dy = p.y() - g.y();
        bool inDirection = false;
        switch (key) {
        case Key_Left:
            inDirection = dx < 0 && std::llabs(dy) < std::llabs(dx);
            break;
        case Key_Right:
            inDirection = dx > 0 && std::llabs(dy) < std::llabs(dx);
            break;
        case Key_Up:
            inDirection = dy < 0 && std::llabs(dx) < std::llabs(dy);
            break;
        case Key_Down:
            inDirection = dy > 0 && std::llabs(dx) < std::llabs(dy);
            break;
        default:
            break;
        }
        const long long distance = dx * dx + dy * dy;
        if (inDirection && (!winner || distance < best)) {
            winner = b;
            best = distance;
        }
    }
    if (!winner)
        return;
    const VLifeGuard guard(winner);
    const bool bothRadio = f->inherits("VRadioButton") && winner->inherits("VRadioButton");
    // When the focused button is the chosen one and the choice is exclusive, the choice moves
    // along with the focus; otherwise just the focus moves.
    if (f->isOn() && winner->isToggleButton() && (m_exclusive || bothRadio)) {
        if (f->focusPolicy() & TabFocus) {
            f->setFocusPolicy(VWidget::FocusPolicy(f->focusPolicy() & ~TabFocus));
            winner->setFocusPolicy(VWidget::FocusPolicy(winner->focusPolicy() | TabFocus));
        }
        winner->setState(VButton::On);
        if (!guard)
            return;
        // Ending the animation by hand sends pressed(), released() and clicked() right away
        // instead of after the delay. Each call can run slots that delete the winner, hence the
        // test after every step.
        winner->animateClick();
        if (!guard)
            return;
        winner->animateTimeout();
        if (!guard)
            return;
    }
    winner->setFocus();
}

// clang-format off
V_META_OBJECT(VButtonGroup,
    V_SLOT(buttonPressed, ()),
    V_SLOT(buttonReleased, ()),
    V_SLOT(buttonClicked, ()),
    V_SLOT(buttonToggled, (bool)),
    V_SIGNAL(pressed, (int)),
    V_SIGNAL(released, (int)),
    V_SIGNAL(clicked, (int)),
    V_PROPERTY(bool, exclusive, isExclusive, setExclusive),
    V_PROPERTY(bool, radioButtonExclusive, isRadioButtonExclusive, setRadioButtonExclusive))
// clang-format on
