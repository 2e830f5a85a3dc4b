// The multi-line editor's context menu: what it offers depends on the text, the selection and the clipboard.

#include "veditmenu_p.h"
#include "vmultilineedit_p.h"

// Works out which commands apply at the moment, passes them to the menu, then runs the chosen one
// on the editor.
void VMultiLineEdit::showContextMenu(const VPoint& globalPos)
{
    const bool editable = !m_readOnly;
    // There is always a row, so rows[0] is valid; two blank rows still count as text.
    const bool empty = rowCount() == 1 && d->rows[0].length == 0;
    const int lastLine = rowCount() - 1;
    const bool allSelected =
        m_markOn && m_anchorX == 0 && m_anchorY == 0 && m_dragY == lastLine && m_dragX == int(d->rows.back().length);
    VEditMenu::Enabled enabled;
    enabled.undo = !d->undoList.empty();
    enabled.redo = !d->redoList.empty();
    enabled.cut = editable && m_markOn;
    enabled.copy = m_markOn;
    enabled.paste = editable && !VEditClipboard::text().isEmpty();
    enabled.clear = editable && !empty;
    enabled.selectAll = !empty && !allSelected;

    // The editor may be destroyed while the menu is open; the command then must not touch it.
    const VLifeGuard guard(this);
    const VEditMenu::Command command = d->menu->exec(enabled, globalPos);
    if (guard)
        VEditMenu::run(this, command);
}
