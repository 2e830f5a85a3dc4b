#ifndef VCOMBOBOX_P_H
#define VCOMBOBOX_P_H

// The combo box's private state, shared by its item and painting code (vcombobox.cpp) and its drop-down list
// handling (vcombobox_popup.cpp).

#include <climits>
#include <vcombobox.h>

class VLineEdit;
class VListBox;
class VTimer;

struct VComboBoxPrivate {
    int current = 0;
    int maxCount = INT_MAX;
    int sizeLimit = 10;
    VComboBox::Policy policy = VComboBox::AtBottom;
    bool autoResize = false;
    bool poppedUp = false;
    bool mouseWasInsideList = false;
    bool arrowPressed = false; // the press began on the arrow area
    bool arrowDown = false;    // the arrow is drawn pressed
    bool discardNextPress = false;
    bool shortClick = false;
    bool useCompletion = false;
    bool completeNow = false; // a completion is due after the last key
    int completeAt = 0;       // the cursor position when that key arrived
    bool duplicatesEnabled = true;
    int rollOutHeight = 0; // where showMore stops; nothing sets it yet
    VLineEdit* ed = nullptr;
    VTimer* moreTimer = nullptr;
    VListBox* listBox = nullptr;
};

#endif
