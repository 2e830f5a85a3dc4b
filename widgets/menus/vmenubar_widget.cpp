#include <vmenubar.h>

#include "../../kernel/vkernel_p.h"

// The kernel's layouts keep a menu bar's room free above what they manage; this gives them the widget. A file of
// its own: a layout refers to it whether or not the program has a menu bar, and the bar's code should come only
// with a bar.

VWidget* velto_menu_bar_widget(VMenuBar* bar) { return bar; }
