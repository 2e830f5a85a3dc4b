#ifndef VEDITMENU_P_H
#define VEDITMENU_P_H

// The context menu that the one-line and the multi-line editor share: Undo, Redo, Cut, Copy, Paste, Clear and
// Select All.

#include <vpoint.h>
#include <vstring.h>

class VPopupMenu;
class VWidget;

class VEditMenu {
public:
    enum Command { NoCommand, Undo, Redo, Cut, Copy, Paste, Clear, SelectAll };
    /// What can be done now; each flag enables its item.
    struct Enabled {
        bool undo = false;
        bool redo = false;
        bool cut = false;
        bool copy = false;
        bool paste = false;
        bool clear = false;
        bool selectAll = false;
    };

    /// Builds the menu as a child of \a owner, its texts translated by the owner class's \a tr.
    VEditMenu(VWidget* owner, VString (*tr)(const char*), const char* name = nullptr);

    VPopupMenu* menu() const { return m_menu; }

    /// Enables the items, runs the menu at \a globalPos and gives the chosen command. The menu's loop may delete
    /// the owner and with it this object: the caller guards the owner before calling.
    Command exec(const Enabled& enabled, const VPoint& globalPos);

    /// Carries out \a command through the editor's slots of the same names.
    template <class Editor>
    static void run(Editor* editor, Command command)
    {
        switch (command) {
        case Undo:
            editor->undo();
            break;
        case Redo:
            editor->redo();
            break;
        case Cut:
            editor->cut();
            break;
        case Copy:
            editor->copy();
            break;
        case Paste:
            editor->paste();
            break;
        case Clear:
            editor->clear();
            break;
        case SelectAll:
            editor->selectAll();
            break;
        case NoCommand:
            break;
        }
    }

private:
    VPopupMenu* m_menu;
    int m_undo, m_redo, m_cut, m_copy, m_paste, m_clear, m_selectAll;
};

#endif
