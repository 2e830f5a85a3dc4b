#ifndef RADIOBUTTON_H
#define RADIOBUTTON_H

#include <vpushbutton.h>

// Group boxes and button groups know radio buttons only by class name; this toggle button is one for the tests.
class VRadioButton : public VPushButton {
    V_OBJECT(VRadioButton, VPushButton)
public:
    VRadioButton(const VString& text, VWidget* parent) : VPushButton(text, parent) { setToggleButton(true); }
};

#endif
