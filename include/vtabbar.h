#ifndef VTABBAR_H
#define VTABBAR_H

/// VTabBar: the strip of tabs above or below a set of pages, as far as the styles draw it: its tab shape and, in
/// VTab, each tab's rectangle.

#include <vrect.h>
#include <vwidget.h>

/// One tab of a tab bar.
struct VTab {
    VRect r; ///< where the tab lies in the bar
};

class VTabBar : public VWidget {
    V_OBJECT(VTabBar, VWidget)
public:
    /// Rounded or triangular tabs, above the pages (their open side down) or below them.
    enum Shape { RoundedAbove = 0, RoundedBelow = 1, TriangularAbove = 2, TriangularBelow = 3 };

    explicit VTabBar(VWidget* parent = nullptr, const char* name = nullptr);
    ~VTabBar() override;

    Shape shape() const { return m_shape; }
    /// Repaints when the shape changes.
    virtual void setShape(Shape shape);

private:
    Shape m_shape = RoundedAbove;
};

#endif
