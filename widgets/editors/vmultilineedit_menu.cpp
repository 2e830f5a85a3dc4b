// The multi-line editor's context menu.

#include "vmultilineedit_p.h"

#include <vpopupmenu.h>

void VMultiLineEdit::makeContextMenu()
{
    d->menu = new VPopupMenu(this, "context menu");
    d->idUndo = d->menu->insertItem(tr("Undo"));
    d->idRedo = d->menu->insertItem(tr("Redo"));
    d->menu->insertSeparator();
    d->idCut = d->menu->insertItem(tr("Cut"));
    d->idCopy = d->menu->insertItem(tr("Copy"));
    d->idPaste = d->menu->insertItem(tr("Paste"));
    d->idClear = d->menu->insertItem(tr("Clear"));
    d->menu->insertSeparator();
    d->idSelectAll = d->menu->insertItem(tr("Select All"));
}

void VMultiLineEdit::showContextMenu(const VPoint& globalPos)
{
    VPopupMenu* menu = d->menu;
    const bool editable = !m_readOnly;
    const bool empty = rowCount() == 1 && d->rows[0].text.isEmpty();
    const int lastLine = rowCount() - 1;
    const bool allSelected = m_markOn && m_anchorX == 0 && m_anchorY == 0 && m_dragY == lastLine &&
                             m_dragX == int(d->rows.back().text.length());
    menu->setItemEnabled(d->idUndo, !d->undoList.empty());
    menu->setItemEnabled(d->idRedo, !d->redoList.empty());
    menu->setItemEnabled(d->idCut, editable && m_markOn);
    menu->setItemEnabled(d->idCopy, m_markOn);
    menu->setItemEnabled(d->idPaste, editable && !VEditClipboard::text().isEmpty());
    menu->setItemEnabled(d->idClear, editable && !empty);
    menu->setItemEnabled(d->idSelectAll, !empty && !allSelected);

    const VLifeGuard guard(this);
    const int id = menu->exec(globalPos);
    if (!guard)
        return;
    if (id == d->idUndo)
        undo();
    else if (id == d->idRedo)
        redo();
    else if (id == d->idCut)
        cut();
    else if (id == d->idCopy)
        copy();
    else if (id == d->idPaste)
        paste();
    else if (id == d->idClear)
        clear();
    else if (id == d->idSelectAll)
        selectAll();
}
