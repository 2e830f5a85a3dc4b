#include "vkernel_p.h"

// The data-exchange services are part of the kernel on Windows, so their entries start filled in.
#ifdef _WIN32
VUpwardCalls velto_upward = {
    velto_init_mime_converters, velto_register_drop_target, velto_revoke_drop_target, velto_existing_clipboard, {}};
#else
VUpwardCalls velto_upward;
#endif
