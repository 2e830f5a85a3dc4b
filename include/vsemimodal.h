#ifndef VSEMIMODAL_H
#define VSEMIMODAL_H

/// VSemiModal: a window that may be modal without a nested event loop. It only places itself: centred over its
/// parent, or on the desktop without one, unless the program moved it.

#include <vwidget.h>

class VSemiModal : public VWidget {
    V_OBJECT(VSemiModal, VWidget)
public:
    explicit VSemiModal(VWidget* parent = nullptr, const char* name = nullptr, bool modal = false, uint flags = 0);
    ~VSemiModal() override;

    void show() override;

    using VWidget::move;
    using VWidget::resize;
    using VWidget::setGeometry;
    void move(int x, int y) override;
    void resize(int w, int h) override;
    void setGeometry(int x, int y, int w, int h) override;
    void setGeometry(const VRect& r) override;

private:
    enum PlacementBit { Moved = 0x1, Resized = 0x2 };

    uint m_placement = 0;
};

#endif
