#ifndef VSIZEGRIP_H
#define VSIZEGRIP_H

/// VSizeGrip: the ribbed square in a window's bottom-right corner. Dragging it with the left button resizes the
/// top-level window it sits in, or the child window of a workspace that holds it.

#include <vwidget.h>

class VSizeGrip : public VWidget {
    V_OBJECT(VSizeGrip, VWidget)
public:
    explicit VSizeGrip(VWidget* parent = nullptr, const char* name = nullptr);
    ~VSizeGrip() override;

    VSize sizeHint() const override;
    VSizePolicy sizePolicy() const override;

protected:
    void mousePressEvent(VMouseEvent* event) override;
    void mouseMoveEvent(VMouseEvent* event) override;
    void paintEvent(VPaintEvent* event) override;

private:
    VWidget* windowToResize() const;

    VPoint m_pressPosition;
    VSize m_pressSize = VSize(-1, -1);
};

#endif
