#ifndef VLINEEDIT_P_H
#define VLINEEDIT_P_H

// The one-line editor's private state, shared by its source files.

#include <memory>
#include <vector>

#include <vguardedptr.h>
#include <vlineedit.h>
#include <vpixmap.h>
#include <vtimer.h>
#include <vvalidator.h>

class VPopupMenu;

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
    VPopupMenu* menu = nullptr; // a child of the editor
    int idUndo = 0;
    int idRedo = 0;
    int idCut = 0;
    int idCopy = 0;
    int idPaste = 0;
    int idClear = 0;
    int idSelectAll = 0;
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
