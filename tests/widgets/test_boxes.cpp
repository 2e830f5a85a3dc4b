/*
 * Checks how group boxes and row and column boxes place their frame, their title and their
 * children, and where a title's letter sends the focus. Each case calls vtest::application()
 * before it makes a widget, then builds a window, changes the box and compares geometry or focus.
 * Layout results are polled with waitUntil, because they arrive while events are processed.
 * makeChildren gives the boxes widgets of a known minimum size, and inCells judges them by their
 * positions relative to each other, so the cases need no exact pixel values for a grid.
 */
#include <vaccel.h>
#include <vapplication.h>
#include <vbutton.h>
#include <vfontmetrics.h>
#include <vgroupbox.h>
#include <vhbox.h>
#include <vlayout.h>
#include <vpushbutton.h>
#include <vvbox.h>

#include "radiobutton.h"
#include "vtest.h"

#include <doctest.h>

#include <vector>

#include <windows.h>

namespace {

// The order of the result is the order of creation, which is also the order in which the layouts
// fill their cells, so callers can match children to cells by index.
std::vector<VWidget*> makeChildren(VWidget* parent, int count)
{
    std::vector<VWidget*> children;
    for (int i = 0; i < count; ++i) {
        VWidget* w = new VWidget(parent);
        w->setMinimumSize(20, 10);
        w->show();
        children.push_back(w);
    }
    return children;
}

// Whether the children sit in the given (row, column) cells: same column, same x; same row, same y.
bool inCells(const std::vector<VWidget*>& children, const std::vector<std::pair<int, int>>& cells)
{
    // Compares each child with every other one. cells needs an entry for every child, as it is
    // indexed in step with children.
    for (std::size_t i = 0; i < children.size(); ++i) {
        for (std::size_t j = 0; j < children.size(); ++j) {
            const bool sameRow = cells[i].first == cells[j].first;
            const bool sameColumn = cells[i].second == cells[j].second;
            // Works in both directions: children of one row must share y, and children of
            // different rows must not. For the cells {0, 0} and {1, 0} the x values must be equal
            // and the y values must differ.
            if (sameRow != (children[i]->y() == children[j]->y()))
                return false;
            if (sameColumn != (children[i]->x() == children[j]->x()))
                return false;
            // Different positions are not enough: a higher row number must also lie further down,
            // and below, a higher column number further right.
            if (cells[i].first < cells[j].first && children[i]->y() >= children[j]->y())
                return false;
            if (cells[i].second < cells[j].second && children[i]->x() >= children[j]->x())
                return false;
        }
    }
    return true;
}

} // namespace

TEST_CASE("a group box shows as much of its title as fits")
{
    vtest::application();
    VWidget host;
    VGroupBox box(&host);
    box.resize(200, 100);
    CHECK(box.frameStyle() == (VFrame::Box | VFrame::Sunken));
    CHECK(box.columns() == -1);
    CHECK(box.orientation() == Horizontal);
    // With a title the frame's top line starts half a text height down. With a font 16 pixels
    // high, half is 8 and the frame is (0, 8, 200, 92).
    const int half = box.fontMetrics().height() / 2;
    box.setTitle("Options");
    CHECK(box.frameRect() == VRect(0, half, 200, 100 - half));

    // Too narrow for any character: the frame covers the whole box.
    box.resize(5, 100);
    vtest::processEvents();
    CHECK(box.frameRect() == VRect(0, 0, 5, 100));
    box.resize(200, 100);
    vtest::processEvents();
    CHECK(box.frameRect().top() == half);
}

TEST_CASE("a group box lays its children out in strips")
{
    vtest::application();
    VWidget window;
    window.setGeometry(60, 60, 300, 300);
    VGroupBox* box = new VGroupBox(&window);
    box->setTitle("Grid");
    box->setGeometry(0, 0, 300, 300);
    window.show();

    SUBCASE("two columns filled row by row; a later child takes the next cell")
    {
        std::vector<VWidget*> children = makeChildren(box, 5);
        box->setColumnLayout(2, Horizontal);
        CHECK(box->columns() == 2);
        // Made after the layout, unlike the first five. Those fill (0, 0) to (2, 0), so this one
        // must land in the free cell (2, 1).
        children.push_back(new VWidget(box));
        children.back()->setMinimumSize(20, 10);
        children.back()->show();
        CHECK(vtest::waitUntil([&] { return inCells(children, {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}}); }));
    }
    SUBCASE("three rows filled column by column")
    {
        const std::vector<VWidget*> children = makeChildren(box, 4);
        // With Vertical the number counts rows: the first three children fill column 0 and the
        // fourth starts column 1.
        box->setColumnLayout(3, Vertical);
        CHECK(box->columns() == 3);
        CHECK(box->orientation() == Vertical);
        CHECK(vtest::waitUntil([&] { return inCells(children, {{0, 0}, {1, 0}, {2, 0}, {0, 1}}); }));
    }
    SUBCASE("no layout leaves the children where they are, and the title can still change")
    {
        std::vector<VWidget*> children = makeChildren(box, 2);
        box->setColumnLayout(1, Horizontal);
        vtest::processEvents();
        // Moved by hand while the one-column layout still exists. The layout is then taken away,
        // so neither the new title nor the resize may bring the child back to its cell.
        children[0]->move(150, 150);
        box->setColumnLayout(0, Horizontal);
        CHECK(box->layout() == nullptr);
        box->setTitle("A much longer title than before");
        box->resize(250, 250);
        vtest::processEvents();
        CHECK(children[0]->pos() == VPoint(150, 150));
    }
    SUBCASE("a window made inside the box is not a cell")
    {
        box->setColumnLayout(1, Horizontal);
        VWidget* popup = new VWidget(box, "popup", VWidget::FlagTopLevel);
        popup->setGeometry(400, 400, 150, 140);
        // Events run before the geometry is read, so that placed holds where the popup really
        // stands and a later difference can come only from what follows.
        vtest::processEvents();
        const VRect placed = popup->geometry();
        VWidget* cell = new VWidget(box);
        cell->show();
        vtest::processEvents();
        CHECK(popup->geometry() == placed);
        CHECK(vtest::waitUntil([&] { return cell->x() == 8; }));
        delete popup;
    }
}

TEST_CASE("the title's letter moves the focus into the group box")
{
    vtest::application();
    VWidget window;
    window.setGeometry(60, 60, 300, 200);
    VPushButton* outside = new VPushButton("Out", &window);
    outside->setGeometry(200, 150, 60, 24);
    VGroupBox* box = new VGroupBox(&window);
    box->setGeometry(0, 0, 180, 190);
    box->setTitle("&Choice");
    box->setColumnLayout(1, Horizontal);
    VPushButton* first = new VPushButton("First", box);
    VRadioButton* r1 = new VRadioButton("R1", box);
    VRadioButton* r2 = new VRadioButton("R2", box);
    window.show();
    window.setActiveWindow();
    // The focus starts outside the box, so that its arrival inside can be put down to the key.
    outside->setFocus();
    CHECK(vtest::waitUntil([&] { return outside->hasFocus(); }));

    SUBCASE("to its radio button that is on")
    {
        // The last child is switched on: "First" and R1 come before it, so reaching R2 shows that
        // the state decides and not the order.
        r2->setOn(true);
        vtest::keyClick(window.winId(), 'C', vtest::AltModifier);
        CHECK(vtest::waitUntil([&] { return r2->hasFocus(); }));
    }
    SUBCASE("else to its first widget that takes Tab")
    {
        vtest::keyClick(window.winId(), 'C', vtest::AltModifier);
        CHECK(vtest::waitUntil([&] { return first->hasFocus(); }));
        // A widget inside that has the focus keeps it.
        r1->setFocus();
        CHECK(vtest::waitUntil([&] { return r1->hasFocus(); }));
        box->fixFocus();
        CHECK(r1->hasFocus());
    }
}

TEST_CASE("row and column boxes lay out the children made in them")
{
    vtest::application();
    VWidget window;
    window.setGeometry(60, 60, 300, 200);
    VHBox* row = new VHBox(&window);
    row->setGeometry(0, 0, 300, 50);
    VVBox* column = new VVBox(&window);
    column->setGeometry(0, 60, 300, 140);
    CHECK(column->inherits("VHBox"));
    const std::vector<VWidget*> inRow = makeChildren(row, 3);
    const std::vector<VWidget*> inColumn = makeChildren(column, 2);
    // The hint already covers the children before the window is shown: three of them, 20 pixels
    // wide at least, make 60 or more.
    CHECK(row->sizeHint().width() >= 3 * 20);
    window.show();
    CHECK(vtest::waitUntil([&] {
        return inRow[0]->x() < inRow[1]->x() && inRow[1]->x() < inRow[2]->x() && inRow[0]->y() == inRow[2]->y();
    }));
    CHECK(
        vtest::waitUntil([&] { return inColumn[0]->y() < inColumn[1]->y() && inColumn[0]->x() == inColumn[1]->x(); }));

    // A frame width set later becomes the margin.
    CHECK(column->layout()->margin() == 0);
    column->setFrameStyle(VFrame::Box | VFrame::Plain);
    // A plain box frame is as wide as its line, so the margin becomes 3 and the column's children
    // move from the edge to x = 3.
    column->setLineWidth(3);
    CHECK(column->layout()->margin() == column->frameWidth());
    CHECK(vtest::waitUntil([&] { return inColumn[0]->x() == 3; }));
}
