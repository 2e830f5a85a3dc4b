#ifndef VHBOX_H
#define VHBOX_H

/// VHBox: a frame that lays out every child widget made in it in a row, left to right, without the caller
/// building a layout.

#include <vframe.h>

class VHBox : public VFrame {
    V_OBJECT(VHBox, VFrame)
public:
    explicit VHBox(VWidget* parent = nullptr, const char* name = nullptr, uint flags = 0, bool allowLines = true);

    /// The layout's size hint, counting children made since the last turn of the event loop.
    VSize sizeHint() const override;

protected:
    /// A column (\a horizontal false) or a row; margin and spacing are the frame width.
    VHBox(bool horizontal, VWidget* parent, const char* name, uint flags, bool allowLines);
    /// Keeps the layout's margin equal to the frame width.
    void frameChanged() override;
};

#endif
