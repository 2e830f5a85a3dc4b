#include <vapplication.h>
#include <vclipboard.h>
#include <vlineedit.h>
#include <vpopupmenu.h>

#include "vlineedit_p.h"

void VLineEdit::makeContextMenu()
{
    d->menu = new VPopupMenu(this);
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

void VLineEdit::showContextMenu(VMouseEvent* event)
{
    VPopupMenu* menu = d->menu;
    const bool hasText = !m_text.isEmpty();
    menu->setItemEnabled(d->idUndo, !d->undoList.empty());
    menu->setItemEnabled(d->idRedo, !d->redoList.empty());
    menu->setItemEnabled(d->idCut, hasMarkedText());
    menu->setItemEnabled(d->idCopy, hasMarkedText());
    menu->setItemEnabled(d->idPaste, !VApplication::clipboard()->text().isEmpty());
    menu->setItemEnabled(d->idClear, hasText);
    const bool allSelected = minMark() == 0 && maxMark() == int(m_text.length());
    menu->setItemEnabled(d->idSelectAll, hasText && !allSelected);

    const VLifeGuard guard(this);
    const int id = menu->exec(event->globalPos());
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
