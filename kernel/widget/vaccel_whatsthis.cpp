#include <vaccel.h>

#include "../vkernel_p.h"

// An item's "What's This" text. Apart from the rest of the accelerator: giving help a text brings the popup that
// shows it, which a program whose accelerators have no texts does without.

void VAccel::setWhatsThisText(int id, const VString& text)
{
    velto_install_whats_this_popup();
    storeWhatsThisText(id, text);
}
