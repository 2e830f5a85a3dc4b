#ifndef VSIZEGRIP_P_H
#define VSIZEGRIP_P_H

class VWidget;

/// Removes the mouse-move messages already queued for \a widget's window, so that a slow resize keeps up with the
/// mouse instead of replaying every position it passed.
void velto_drop_queued_mouse_moves(VWidget* widget);

#endif
