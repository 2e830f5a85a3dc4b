// The data exchange's entries in the table of upward calls. It exists on Windows alone; elsewhere they stay null.

#include "../vkernel_p.h"
#include "vexchange_p.h"

void velto_install_data_exchange()
{
    velto_upward.registerDropTarget = velto_register_drop_target;
    velto_upward.revokeDropTarget = velto_revoke_drop_target;
    velto_upward.existingClipboard = velto_existing_clipboard;
    velto_upward.renderClipboard = velto_clipboard_render_all;
    velto_init_mime_converters();
}
