// The multi-line editor's context menu waits for the popup menu; until then a right click does nothing.

#include "vmultilineedit_p.h"

void VMultiLineEdit::makeContextMenu() {}

void VMultiLineEdit::showContextMenu(const VPoint&) {}
