#include <vtoolbutton.h>

#include "vtoolbutton_p.h"

// What the styles ask a tool button when they draw it. Apart from the rest of the button, which knows tool bars
// and main windows: every style draws tool buttons, and a program without them should not link those.

VToolButton* velto_tool_button_under_mouse = nullptr;

bool VToolButton::uses3D() const { return !d->autoRaise || (velto_tool_button_under_mouse == this && isEnabled()); }

bool VToolButton::autoRaise() const { return d->autoRaise; }
