// The one-line editor's context menu: what it offers depends on the text, the selection and the clipboard.

#include <vapplication.h>
#include <vclipboard.h>
#include <vlineedit.h>

#include "veditmenu_p.h"
#include "vlineedit_p.h"

void VLineEdit::showContextMenu(VMouseEvent* event)
{
    const bool hasText = !m_text.isEmpty();
    const bool allSelected = minMark() == 0 && maxMark() == int(m_text.length());
    VEditMenu::Enabled enabled;
    enabled.undo = !d->undoList.empty();
    enabled.redo = !d->redoList.empty();
    enabled.cut = hasMarkedText();
    enabled.copy = hasMarkedText();
    enabled.paste = !VApplication::clipboard()->text().isEmpty();
    enabled.clear = hasText;
    enabled.selectAll = hasText && !allSelected;

    const VLifeGuard guard(this);
    const VEditMenu::Command command = d->menu->exec(enabled, event->globalPos());
    if (guard)
        VEditMenu::run(this, command);
}
