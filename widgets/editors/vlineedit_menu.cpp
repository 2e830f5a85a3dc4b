#include <vlineedit.h>

#include "vlineedit_p.h"

// The context menu waits for the popup menu; until then a right click does nothing.
void VLineEdit::makeContextMenu() {}

void VLineEdit::showContextMenu(VMouseEvent*) {}
