#ifndef VSPLITTER_P_H
#define VSPLITTER_P_H

#include <vsplitter.h>

#include <vector>

/// The bar between two panes of a splitter, which the user drags.
class VSplitterBar : public VWidget {
public:
    VSplitterBar(Orientation orientation, VSplitter* parent, const char* name = nullptr);

    void setOrientation(int orientation);
    int id() const { return m_id; }
    void setId(int id) { m_id = id; }

    VSize sizeHint() const override;
    VSizePolicy sizePolicy() const override;

protected:
    void mousePressEvent(VMouseEvent* event) override;
    void mouseReleaseEvent(VMouseEvent* event) override;
    void mouseMoveEvent(VMouseEvent* event) override;
    void paintEvent(VPaintEvent* event) override;

private:
    // The mouse position along the splitter, less where the press was made on the bar.
    int dragPosition(const VMouseEvent* event) const;

    int m_orientation = Horizontal;
    int m_id = 0;
    VSplitter* m_splitter;
};

/// One pane or bar of a splitter, in screen order.
struct VSplitter::Entry {
    int mode;
    int size; ///< the remembered extent along the splitter
    bool isBar;
    VWidget* widget;
};

struct VSplitter::Private {
    std::vector<Entry> list;
    bool opaque = false;
    bool firstShow = true;
};

#endif
