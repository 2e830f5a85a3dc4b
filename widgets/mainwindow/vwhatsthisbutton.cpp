// The what's-this button: a toggle tool button that enters "What's This" mode when it is released on.

#include <vpixmap.h>
#include <vtoolbutton.h>
#include <vwhatsthis.h>

#include "vwhatsthis_p.h"

namespace {

// The what's-this button's picture: a black arrow beside a dark blue question mark.
const char* const ButtonImage[] = {
    "16 16 3 1",        "  c None",         "# c #000000",      "o c #000080",      "                ",
    " #        oooo  ", " ##      oo  oo ", " ###     oo  oo ", " ####        oo ", " #####      oo  ",
    " ######    oo   ", " #######   oo   ", " ########  oo   ", " #####          ", " ## ##     oo   ",
    " #   ##    oo   ", "     ##         ", "      ##        ", "      ##        ", "                ",
};

} // namespace

class VWhatsThisButton : public VToolButton {
    V_OBJECT(VWhatsThisButton, VToolButton)
public:
    VWhatsThisButton(VWidget* parent, const char* name);
    ~VWhatsThisButton() override;

    // Slots
    void mouseReleased();
};

VWhatsThisButton::VWhatsThisButton(VWidget* parent, const char* name) : VToolButton(parent, name)
{
    setPixmap(VPixmap(ButtonImage));
    setToggleButton(true);
    setAutoRaise(true);
    setFocusPolicy(NoFocus);
    setTextLabel(tr("What's this?"));
    VWhatsThisPrivate::instance()->buttons.insert(this);
    connect(this, SIGNAL(released()), this, SLOT(mouseReleased()));
}

VWhatsThisButton::~VWhatsThisButton()
{
    if (VWhatsThisPrivate::global)
        VWhatsThisPrivate::global->buttons.erase(this);
}

void VWhatsThisButton::mouseReleased()
{
    VWhatsThisPrivate* d = VWhatsThisPrivate::instance();
    if (!d->isWaiting() && isOn())
        d->enterMode();
}

// clang-format off
V_META_OBJECT(VWhatsThisButton,
    V_SLOT(mouseReleased, ()))
// clang-format on

VToolButton* VWhatsThis::whatsThisButton(VWidget* parent)
{
    VWhatsThisPrivate::instance();
    return new VWhatsThisButton(parent, "automatic what's this? button");
}
