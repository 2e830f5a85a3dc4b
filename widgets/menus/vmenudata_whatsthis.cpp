#include <vaccel.h>
#include <vmenudata.h>

#include "vmenudata_p.h"

#include "../../kernel/vkernel_p.h"

// An item's "What's This" text. A file of its own: giving help a text brings the popup that shows it, and the
// accelerators of the menus carry the texts only once some item has one.

void VMenuData::setWhatsThis(int id, const VString& text)
{
    VMenuData* holder;
    VMenuItem* item = findItem(id, &holder);
    if (!item)
        return;
    velto_install_whats_this_popup();
    velto_menu_accel_whats_this = [](VAccel* accel, int itemId, const VString& itemText) {
        accel->setWhatsThisText(itemId, itemText);
    };
    item->m_whatsThis = text;
    holder->menuContentsChanged();
}
