#ifndef VEXCHANGE_P_H
#define VEXCHANGE_P_H

// What the data exchange gives the rest of the kernel, which calls it through the entries that
// velto_install_data_exchange (vexchange_win.cpp) fills in with these (see vkernel_p.h).

class VObject;
class VOleDropTarget;
class VWidget;

/// Creates the converters between MIME types and Windows clipboard formats, once.
void velto_init_mime_converters();
VOleDropTarget* velto_register_drop_target(VWidget* widget);
void velto_revoke_drop_target(VWidget* widget, VOleDropTarget* target);
VObject* velto_existing_clipboard();
void velto_clipboard_render_all();

#endif
