#ifndef VBUTTONGROUP_H
#define VBUTTONGROUP_H

/// VButtonGroup: a group box that numbers the buttons in it, passes on their presses, releases and clicks with
/// the button's number, can keep one of its toggle buttons on (all of them, or only its radio buttons), and moves
/// the focus between its buttons with the arrow keys. A button made in a button group joins it.
///
///     VButtonGroup* views = new VButtonGroup(this);
///     new VPushButton(tr("List"), views);      // id 0
///     new VPushButton(tr("Detail"), views);    // id 1
///     VObject::connect(views, SIGNAL(clicked(int)), this, SLOT(setView(int)));

#include <vgroupbox.h>

class VButton;

class VButtonGroup : public VGroupBox {
    V_OBJECT(VButtonGroup, VGroupBox)
public:
    explicit VButtonGroup(VWidget* parent = nullptr, const char* name = nullptr);
    /// The buttons stay, without a group.
    ~VButtonGroup() override;

    /// Whether every toggle button of the group is exclusive: switching one on switches the others off.
    bool isExclusive() const { return m_exclusive; }
    virtual void setExclusive(bool on);
    /// Whether the radio buttons of the group are exclusive; the first radio button inserted switches it on.
    bool isRadioButtonExclusive() const { return m_radioExclusive; }
    virtual void setRadioButtonExclusive(bool on);

    /// Adds \a button (taking it from its old group) and returns its id: \a id itself when it is 0 or more, the
    /// number of buttons listed before it for -1, and the next automatic id (-2, -3 and so on) below -1.
    int insert(VButton* button, int id = -1);
    /// Takes \a button out of the group; nothing when it is not in it.
    void remove(VButton* button);
    /// The button of \a id, or null.
    VButton* find(int id) const;
    /// The id of \a button, or -1.
    int id(VButton* button) const;
    /// The first radio button of the group that is on, or null.
    VButton* selected();
    /// Switches the button of \a id on.
    virtual void setButton(int id);
    /// Gives the focus to the nearest enabled, visible button in the direction of the arrow key \a key, from the
    /// focused button of the group.
    virtual void moveFocus(int key);

    // Signals
    void pressed(int id);
    void released(int id);
    void clicked(int id);

private:
    // Slots
    void buttonPressed();
    void buttonReleased();
    void buttonClicked();
    void buttonToggled(bool on);

    /// The id of the button whose signal is being delivered, -1 when it is not listed.
    int senderId() const;

    struct Buttons;
    Buttons* m_buttons; // insertion order
    bool m_exclusive = false;
    bool m_radioExclusive = false;
};

#endif
