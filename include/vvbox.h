#ifndef VVBOX_H
#define VVBOX_H

/// VVBox: a frame that lays out every child widget made in it in a column, top to bottom.

#include <vhbox.h>

class VVBox : public VHBox {
    V_OBJECT(VVBox, VHBox)
public:
    explicit VVBox(VWidget* parent = nullptr, const char* name = nullptr, uint flags = 0, bool allowLines = true);
};

#endif
