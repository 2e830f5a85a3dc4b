/*
 * Holds the one-line editor's state between calls: its timers, pixmap, menu, flags and the undo
 * and redo lists, whose entries pair a text with a cursor position.
 */
#ifndef VLINEEDIT_P_H
#define VLINEEDIT_P_H

// The one-line editor's private state, shared by its source files.

#include <memory>
#include <vector>

#include "veditmenu_p.h"

#include <vguardedptr.h>
#include <vlineedit.h>
#include <vpixmap.h>
#include <vtimer.h>
#include <vvalidator.h>

struct VLineEditUndoState {
    VString text;
    int cursor;
};

struct VLineEditData {
    bool frame = true;
    VLineEdit::EchoMode mode = VLineEdit::Normal;
    VGuardedPtr<VValidator> validator;
    std::unique_ptr<VPixmap> pm;
    bool pmDirty = true;
    VTimer* blinkTimer = nullptr;
    VTimer* dragTimer = nullptr;
    VTimer* dndTimer = nullptr;
    VRect cursorRect;
    bool ignoreNextRelease = false;
    bool offsetDirty = false;
    std::unique_ptr<VEditMenu> menu; // its popup is a child of the editor
    // The context menu offers undo while this list has an entry, and redo by the same test on the
    // next list.
    std::vector<VLineEditUndoState> undoList;
    std::vector<VLineEditUndoState> redoList;
    bool undo = true;
    bool newStep = false;
    bool deleting = false;
    bool mousePressed = false;
    VPoint pressPos;
    bool dragPrimed = false;
};

#endif
