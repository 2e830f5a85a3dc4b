#include <vpushbutton.h>

#include "vpushbutton_p.h"

// What the styles and tool bars ask a push button about its icon set and menu. Apart from the rest of the button:
// every style draws push buttons, and the button's own code (its icon set property among it) should come only with
// push buttons.

VPushButtonExtras* velto_push_button_extras = nullptr;

VPushButtonExtra* velto_push_button_extra(const VPushButton* button)
{
    if (!velto_push_button_extras)
        return nullptr;
    const auto found = velto_push_button_extras->find(button);
    return found == velto_push_button_extras->end() ? nullptr : found->second.get();
}

VIconSet* VPushButton::iconSet() const
{
    const VPushButtonExtra* extra = velto_push_button_extra(this);
    return extra ? extra->iconSet.get() : nullptr;
}

VPopupMenu* VPushButton::popup() const
{
    const VPushButtonExtra* extra = velto_push_button_extra(this);
    return extra ? extra->popup.get() : nullptr;
}
