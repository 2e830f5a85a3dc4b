// The editors' shared context menu.

#include "veditmenu_p.h"

#include <vpopupmenu.h>

#include <iterator>

// The menu is created as a child of the owner. The ids returned here are kept because exec() needs
// them to enable items and to recognise the choice.
VEditMenu::VEditMenu(VWidget* owner, VString (*tr)(const char*), const char* name) : m_menu(new VPopupMenu(owner, name))
{
    m_undo = m_menu->insertItem(tr("Undo"));
    m_redo = m_menu->insertItem(tr("Redo"));
    m_menu->insertSeparator();
    m_cut = m_menu->insertItem(tr("Cut"));
    m_copy = m_menu->insertItem(tr("Copy"));
    m_paste = m_menu->insertItem(tr("Paste"));
    m_clear = m_menu->insertItem(tr("Clear"));
    m_menu->insertSeparator();
    m_selectAll = m_menu->insertItem(tr("Select All"));
}

// Sets every item's state anew, so nothing carries over from the previous call, then runs the menu
// and translates the chosen id into a command.
VEditMenu::Command VEditMenu::exec(const Enabled& enabled, const VPoint& globalPos)
{
    m_menu->setItemEnabled(m_undo, enabled.undo);
    m_menu->setItemEnabled(m_redo, enabled.redo);
    m_menu->setItemEnabled(m_cut, enabled.cut);
    m_menu->setItemEnabled(m_copy, enabled.copy);
    m_menu->setItemEnabled(m_paste, enabled.paste);
    m_menu->setItemEnabled(m_clear, enabled.clear);
    m_menu->setItemEnabled(m_selectAll, enabled.selectAll);

    // The ids are read before the loop: afterwards this object may be gone.
    const int ids[] = {m_undo, m_redo, m_cut, m_copy, m_paste, m_clear, m_selectAll};
    // Must keep the order of ids, since the loop pairs the two arrays by index.
    const Command commands[] = {Undo, Redo, Cut, Copy, Paste, Clear, SelectAll};
    const int chosen = m_menu->exec(globalPos);
    for (int i = 0; i < int(std::size(ids)); ++i) {
        if (ids[i] == chosen)
            return commands[i];
    }
    // Reached when the returned id belongs to none of the items.
    return NoCommand;
}
