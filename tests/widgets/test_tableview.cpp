/*
 * Tests the scrolling table widget through a subclass whose cells fill themselves with colours
 * computed from row and column, so that one pixel of a window grab tells which cell was drawn
 * there. Most tests build a grid of known size, change offsets, flags or counts, and then compare
 * the table's arithmetic with numbers worked out by hand, or poll the screen until the expected
 * colour appears. Painting is asynchronous, so pixel checks mostly wait instead of grabbing once.
 * The grid also counts size queries for cells outside the table, and several tests end by
 * requiring that count to be zero.
 */
#include <vapplication.h>
#include <vpainter.h>
#include <vscrollbar.h>
#include <vtableview.h>

#include "vtest.h"

#include <doctest.h>

#include <memory>
#include <vector>

namespace {

// Every result of cellRgb ends in 0x80, while this ends in 0x20, so no cell can be mistaken for
// bare background. Cell colours repeat after five rows and three columns: row 5 looks like row 0.
constexpr VRgb Background = 0x20c020;

// A distinct colour for every cell of a small grid.
VRgb cellRgb(int row, int col) { return VRgb(0x100000 * ((row * 3 + 1) % 15) + 0x1000 * ((col * 5 + 2) % 15) + 0x80); }

// A table whose cells fill themselves with their colour. Sizes are fixed unless widths or heights are given; a
// size asked for a cell that does not exist is counted, as that is always a fault of the table.
class Grid : public VTableView {
public:
    explicit Grid(VWidget* parent = nullptr) : VTableView(parent, "grid")
    {
        setBackgroundColor(VColor(Background, 0xffffffff));
    }

    // Sizes by index for the variable-size case; cells past the end of a vector get DefaultSize.
    // Assigning to a vector tells the table nothing, so the tests fill it first and then call a
    // setter such as setNumRows, which makes the table take the new sizes into account.
    std::vector<int> widths;
    std::vector<int> heights;
    // Mutable because the size functions that count here are const.
    mutable int badSizeQueries = 0;
    // Goes up with each painted cell; a value above zero is how the tests learn that a first paint
    // has happened.
    int paintedCells = 0;
    // Painting reaches this far beyond the cell on each side; the table's clipping must hide it.
    int overdraw = 0;

    int cellWidth(int col) const override { return sizeOf(widths, col, numCols()); }
    int cellHeight(int row) const override { return sizeOf(heights, row, numRows()); }

    using VTableView::cellHeight;
    using VTableView::cellWidth;
    using VTableView::colXPos;
    using VTableView::findCol;
    using VTableView::findRawRow;
    using VTableView::findRow;
    using VTableView::horizontalScrollBar;
    using VTableView::lastRowVisible;
    using VTableView::maxXOffset;
    using VTableView::maxYOffset;
    using VTableView::rowIsVisible;
    using VTableView::rowYPos;
    using VTableView::setWideCellWidth;
    using VTableView::verticalScrollBar;
    using VTableView::viewHeight;
    using VTableView::viewWidth;

protected:
    // Looks the index up against the table's current count, not the vector's length. With two
    // columns and an empty vector, column 1 gives 10 and column 2 is a bad query; with no columns,
    // even column 0 is one.
    int sizeOf(const std::vector<int>& sizes, int index, int count) const
    {
        // A bad query still returns a positive size, so a summing loop in the table advances and
        // the test ends with a failed count.
        if (index < 0 || index >= count) {
            ++badSizeQueries;
            return 1;
        }
        return index < int(sizes.size()) ? sizes[std::size_t(index)] : DefaultSize;
    }
    static constexpr int DefaultSize = 10;

    // The painter's origin is the cell's own corner. With overdraw 6, a cell of 30 x 20 is filled
    // from (-6, -6) at 42 x 32, reaching into its neighbours on every side unless the table clips
    // it.
    void paintCell(VPainter* p, int row, int col) override
    {
        ++paintedCells;
        // A fixed size of 0 means that columns have their own widths, so the column is asked only
        // then.
        const int w = cellWidth() ? cellWidth() : cellWidth(col);
        const int h = cellHeight() ? cellHeight() : cellHeight(row);
        p->fillRect(-overdraw, -overdraw, w + 2 * overdraw, h + 2 * overdraw, VColor(cellRgb(row, col), 0xffffffff));
    }
};

// A top-level grid of the given client size, shown and painted once.
std::unique_ptr<Grid> shownGrid(int w, int h, int rows, int cols, int cellW, int cellH,
                                int frameStyle = VFrame::NoFrame)
{
    auto grid = std::make_unique<Grid>();
    grid->setFrameStyle(frameStyle);
    grid->setNumRows(rows);
    grid->setNumCols(cols);
    grid->setCellWidth(cellW);
    grid->setCellHeight(cellH);
    grid->setGeometry(100, 100, w, h);
    grid->show();
    // A table without rows or columns has no cell to paint, so waiting for paintedCells would run
    // into the timeout; for it, the window being on screen is enough.
    vtest::waitUntil(
        [&] { return (grid->paintedCells > 0 || rows == 0 || cols == 0) && vtest::shownOnScreen(grid->winId()); });
    vtest::processEvents();
    return grid;
}

// Waits until the pixel at (x, y) of the grid's window shows \a rgb.
bool showsAt(const Grid& grid, int x, int y, VRgb rgb)
{
    // Takes a fresh grab on every try, since the paint may come after the call that caused it. An
    // empty grab counts as not yet, and is tested before its pixel is read.
    return vtest::waitUntil([&] {
        const vtest::Grab grab = vtest::grabWindow(grid.winId());
        return !grab.isNull() && grab.pixel(x, y) == rgb;
    });
}

} // namespace

// Fifty rows of 10 pixels make 500, seen through a view of 100. At offset 25, row 2 (20 to 29) is
// cut at the top and row 12 (120 to 129) at the bottom. Doctest runs the opening part again for
// each subcase, so every one of them starts from a new grid at offset 25.
TEST_CASE("a table of fixed cells maps view positions to cells and back")
{
    vtest::application();
    auto grid = shownGrid(120, 100, 50, 4, 30, 10);

    grid->setYOffset(25);
    CHECK(grid->topCell() == 2);
    CHECK(grid->findRow(0) == 2);
    CHECK(grid->findRow(4) == 2);
    CHECK(grid->findRow(5) == 3);
    int y = 0;
    CHECK(grid->rowYPos(3, &y));
    CHECK(y == 5);
    CHECK_FALSE(grid->rowYPos(1, &y));
    CHECK(grid->lastRowVisible() == 12);
    int cellMax = 0;
    int cellMin = 0;
    // The raw search also reports the row's extent in view coordinates, beyond the view's edge if
    // need be: 120 - 25 = 95 to 129 - 25 = 104.
    CHECK(grid->findRawRow(99, &cellMax, &cellMin) == 12);
    CHECK(cellMin == 95);
    CHECK(cellMax == 104);
    CHECK(grid->findCol(95) == 3);
    // The four columns end at 120, which is also the view's width.
    CHECK(grid->findCol(121) == -1);

    SUBCASE("a row cut at the bottom is neither found nor counted as visible")
    {
        grid->setTableFlags(VTableView::TableCutCellsVer);
        // Row 12 would need view lines up to 104 but the view ends at 99, so the last whole row is
        // 11, at 85 to 94.
        CHECK(grid->findRow(99) == -1);
        CHECK(grid->lastRowVisible() == 11);
    }
    SUBCASE("snapping to the grid keeps offsets on row boundaries")
    {
        grid->setTableFlags(VTableView::TableSnapToVerGrid);
        // Setting the flag moves the present offset at once: 25 is 5 past row 2, half a row, so it
        // goes up to 30. Below, 24 is only 4 past and goes back to 20.
        CHECK(grid->yOffset() == 30); // a delta of at least half a row goes to the next row
        grid->setYOffset(24);
        CHECK(grid->yOffset() == 20);
        CHECK(grid->topCell() == 2);
    }
    SUBCASE("the largest offset leaves the last row at the bottom, or at the top on request")
    {
        CHECK(grid->maxYOffset() == 500 - 100);
        grid->setTableFlags(VTableView::TableScrollLastVerCell);
        CHECK(grid->maxYOffset() == 500 - 10);
        // 480 is allowed while the last row may stand at the top. Clearing the flag must pull the
        // offset back to 400, or the view would show empty space below row 49.
        grid->setYOffset(480);
        grid->clearTableFlags(VTableView::TableScrollLastVerCell);
        CHECK(grid->yOffset() == 400);
    }
    SUBCASE("a cell position outside the view is refused")
    {
        // Row 40 starts at 400, exactly the largest offset, so rows 40 to 49 fill the view.
        grid->setTopLeftCell(40, -1);
        CHECK(grid->yOffset() == 400); // limited to the largest offset
        CHECK(grid->topCell() == 40);
        CHECK_FALSE(grid->rowIsVisible(39));
        CHECK(grid->rowIsVisible(49));
        CHECK_FALSE(grid->rowIsVisible(50));
    }
}

TEST_CASE("a table refuses negative counts and cell sizes beyond 32767 pixels")
{
    vtest::application();
    Grid grid;
    grid.setCellWidth(20);
    grid.setCellHeight(10);
    grid.setNumRows(3);
    struct Case {
        const char* warning;
        // A plain function pointer is enough because the lambdas capture nothing; the grid is
        // handed in, so all cases work on the same one and a refused call must leave it as it was.
        void (*call)(Grid&);
    } cases[] = {
        {"VTableView::setNumRows: (grid) Negative argument -1.", [](Grid& g) { g.setNumRows(-1); }},
        {"VTableView::setNumCols: (grid) Negative argument -2.", [](Grid& g) { g.setNumCols(-2); }},
        {"VTableView::setCellWidth: (grid) Argument out of range (40000)", [](Grid& g) { g.setCellWidth(40000); }},
        {"VTableView::setCellWidth: (grid) Argument out of range (-1)", [](Grid& g) { g.setCellWidth(-1); }},
        {"VTableView::setCellHeight: (grid) Argument out of range (32768)", [](Grid& g) { g.setCellHeight(32768); }},
    };
    for (const Case& c : cases) {
        CAPTURE(c.warning);
        // Needs a name: an unnamed temporary would be destroyed at the end of its own statement,
        // before the call that should warn.
        const vtest::ExpectWarning warning(c.warning);
        c.call(grid);
    }
    // The refused calls changed nothing: the earlier values stand, and the column count, never set
    // to a valid number, is still 0.
    CHECK(grid.numRows() == 3);
    CHECK(grid.numCols() == 0);
    CHECK(grid.cellWidth() == 20);
    CHECK(grid.cellHeight() == 10);
    // The largest width accepted here. Below, 0 is valid as well and hands the width over to the
    // columns.
    grid.setCellWidth(32767);
    CHECK(grid.cellWidth() == 32767);
    grid.setCellWidth(0);
    CHECK(grid.cellWidth() == 0);
}

TEST_CASE("an empty table of variable cells finds nothing, scrolls nowhere and paints only its background")
{
    vtest::application();
    auto grid = shownGrid(80, 60, 0, 0, 0, 0);
    CHECK(grid->findRow(10) == -1);
    CHECK(grid->findCol(10) == -1);
    CHECK(grid->maxXOffset() == 0);
    CHECK(grid->maxYOffset() == 0);
    // These flags work from the last column and from row boundaries, neither of which an empty
    // table has; the offsets must stay 0 without a size being asked for.
    grid->setTableFlags(VTableView::TableScrollLastHorCell | VTableView::TableSnapToVerGrid);
    CHECK(grid->maxXOffset() == 0);
    CHECK(grid->maxYOffset() == 0);
    grid->setTopLeftCell(5, 5);
    CHECK(grid->xOffset() == 0);
    CHECK(grid->yOffset() == 0);
    grid->repaint();
    CHECK(showsAt(*grid, 40, 30, Background));
    CHECK(grid->badSizeQueries == 0);

    // Cells beyond the count are never summed.
    grid->clearTableFlags();
    grid->widths = {30, 40};
    grid->heights = {10};
    grid->setNumCols(2);
    grid->setNumRows(1);
    // Row 7 and column 9 lie beyond the one row and two columns. The offsets stop at the sum of
    // the cells that exist, 30 + 40 = 70 across and 10 down, and the query count shows that no
    // other cell was asked.
    grid->setTopLeftCell(7, 9);
    CHECK(grid->xOffset() == 70);
    CHECK(grid->yOffset() == 10);
    CHECK(grid->badSizeQueries == 0);
}

// Checks that offsets and positions survive beyond the 16-bit range, first with one fixed wide
// column, then with a column that states its own width. The painted pixel shows that drawing copes
// with a cell origin 70000 pixels left of the view.
TEST_CASE("a column wider than 32767 pixels scrolls to any pixel of it")
{
    vtest::application();
    auto grid = shownGrid(120, 40, 1, 1, 10, 20);
    grid->setWideCellWidth(100000);
    CHECK(grid->cellWidth() == 100000);
    CHECK(grid->totalWidth() == 100000);
    CHECK(grid->maxXOffset() == 100000 - 120);
    grid->setXOffset(70000);
    CHECK(grid->xOffset() == 70000);
    CHECK(grid->leftCell() == 0);
    int x = 0;
    CHECK(grid->colXPos(0, &x));
    CHECK(x == -70000);
    CHECK(grid->findCol(50) == 0);
    grid->repaint();
    CHECK(showsAt(*grid, 50, 10, cellRgb(0, 0)));

    // The same with the column's own width.
    grid->widths = {90000, 10};
    grid->setCellWidth(0);
    grid->setNumCols(2);
    grid->setXOffset(89995);
    CHECK(grid->leftCell() == 0);
    // View x 2 is table x 89997, inside column 0, which ends at 89999; x 7 is 90002, in column 1.
    CHECK(grid->findCol(2) == 0);
    CHECK(grid->findCol(7) == 1);
}

TEST_CASE("the paint loop fills cells in their places, clipped, and the rest with the background")
{
    vtest::application();
    auto grid = shownGrid(100, 80, 3, 2, 30, 20, VFrame::Box | VFrame::Plain);
    // Frame width 1: cells start at (1, 1).
    CHECK(showsAt(*grid, 1, 1, cellRgb(0, 0)));
    // With the frame pixel, columns start at 1 and 31 and end at 60, and rows start at 1, 21 and
    // 41. Thus (45, 55) falls into column 1 of row 2.
    CHECK(showsAt(*grid, 31, 1, cellRgb(0, 1)));
    CHECK(showsAt(*grid, 45, 55, cellRgb(2, 1)));
    CHECK(showsAt(*grid, 80, 10, Background)); // right of the last column
    CHECK(showsAt(*grid, 10, 70, Background)); // below the last row

    // Painting beyond a cell is cut off at its edges when asked.
    grid->overdraw = 6;
    grid->setTableFlags(VTableView::TableClipCellPainting);
    grid->repaint();
    // Each of these points lies within 6 pixels of a cell edge, where a neighbour's overdraw would
    // show without clipping: cell (0, 1) would reach back to x 25, over 28, and row 1 back to y
    // 15, over 18.
    CHECK(showsAt(*grid, 28, 10, cellRgb(0, 0)));
    CHECK(showsAt(*grid, 33, 10, cellRgb(0, 1)));
    CHECK(showsAt(*grid, 10, 18, cellRgb(0, 0)));
    // Column 1 ends at 60 and its overdraw would reach 66.
    CHECK(showsAt(*grid, 64, 10, Background));

    // A scroll moves the cells.
    grid->overdraw = 0;
    // The 60 x 60 pixels of cells fit into the view, so normally there is nothing to scroll;
    // letting the last row and column go to the top left makes the offset (30, 20) possible.
    grid->setTableFlags(VTableView::TableScrollLastVerCell | VTableView::TableScrollLastHorCell);
    grid->setOffset(30, 20);
    CHECK(showsAt(*grid, 5, 5, cellRgb(1, 1)));
    CHECK(showsAt(*grid, 5, 25, cellRgb(2, 1)));
}

// Shrinking the counts must repaint the freed area: the colours painted earlier would otherwise
// stay on screen. The points left in the table are checked too, so that clearing too much also
// fails.
TEST_CASE("columns and rows taken from a shown table give their place back to the background")
{
    vtest::application();
    auto grid = shownGrid(120, 60, 2, 3, 30, 20);
    CHECK(showsAt(*grid, 75, 10, cellRgb(0, 2)));
    grid->setNumCols(1);
    CHECK(showsAt(*grid, 75, 10, Background));
    CHECK(showsAt(*grid, 45, 30, Background));
    CHECK(showsAt(*grid, 15, 30, cellRgb(1, 0)));
    grid->setNumRows(1);
    CHECK(showsAt(*grid, 15, 30, Background));
    CHECK(showsAt(*grid, 15, 10, cellRgb(0, 0)));
}

TEST_CASE("automatic scroll bars come and go with the size of the rows")
{
    vtest::application();
    // Starts with no rows and fixed sizes of 0, so that the heights can be filled in before the
    // table first needs them.
    auto grid = shownGrid(120, 100, 0, 1, 0, 0);
    grid->widths = {50};
    grid->heights = std::vector<int>(12, 10);
    grid->setTableFlags(VTableView::TableAutoVerScrollBar | VTableView::TableAutoHorScrollBar);
    // Eight rows take 80 of 100 pixels, so no bar is needed; twelve take 120 and bring one.
    grid->setNumRows(8);
    VScrollBar* bar = grid->verticalScrollBar();
    CHECK_FALSE(bar->isVisible());
    CHECK_FALSE(grid->testTableFlags(VTableView::TableVerScrollBar));

    grid->setNumRows(12);
    CHECK(grid->testTableFlags(VTableView::TableVerScrollBar));
    CHECK(vtest::waitUntil([&] { return bar->isVisible(); }));
    const int barWidth = bar->sizeHint().width();
    CHECK(bar->geometry() == VRect(120 - barWidth, 0, barWidth, 100));
    CHECK(grid->viewWidth() == 120 - barWidth);
    // The range is what does not fit: 120 - 100 = 20.
    CHECK(bar->maxValue() == 20);
    CHECK(bar->pageStep() == 100);
    CHECK(bar->lineStep() == 16);
    CHECK_FALSE(grid->testTableFlags(VTableView::TableHorScrollBar));

    // The bar scrolls the view.
    bar->setValue(15);
    CHECK(grid->yOffset() == 15);
    CHECK(grid->topCell() == 1);

    // The rows fit again, so besides hiding the bar the table must drop the offset of 15, or the
    // first row would stay out of reach.
    grid->setNumRows(8);
    CHECK_FALSE(grid->testTableFlags(VTableView::TableVerScrollBar));
    CHECK_FALSE(bar->isVisible());
    CHECK(grid->yOffset() == 0);
    CHECK(grid->badSizeQueries == 0);

    SUBCASE("a vertical bar that takes the room of the columns brings the horizontal one")
    {
        grid->widths = {110};
        // Changing the row count also makes the table look at the new column width. 110 fits into
        // 120 but not into what the vertical bar leaves, so one bar has to bring the other.
        grid->setNumRows(12);
        CHECK(grid->testTableFlags(VTableView::TableVerScrollBar));
        CHECK(grid->testTableFlags(VTableView::TableHorScrollBar));

        // The square between the two bars shows the palette's background, not the table's cells or colour.
        const int barHeight = grid->horizontalScrollBar()->sizeHint().height();
        const VRgb corner = grid->palette().active().background().rgb();
        CHECK(showsAt(*grid, 120 - barWidth / 2, 100 - barHeight / 2, corner));
    }
}

TEST_CASE("smooth scrolling follows the slider and snaps to the nearer row on release")
{
    vtest::application();
    auto grid = shownGrid(100, 100, 40, 1, 50, 10);
    // Both flags matter: smooth scrolling lets the offset follow the slider between rows, and the
    // grid flag rounds it once the slider is let go.
    grid->setTableFlags(VTableView::TableVerScrollBar | VTableView::TableSnapToVerGrid |
                        VTableView::TableSmoothVerScrolling);
    VScrollBar* bar = grid->verticalScrollBar();
    struct Case {
        int slider;
        int released;
    } cases[] = {{25, 30}, {24, 20}, {14, 10}};
    for (const Case& c : cases) {
        CAPTURE(c.slider);
        // Calling the bar's signals directly replaces a drag with the mouse and keeps the slider
        // positions exact.
        bar->sliderMoved(c.slider);
        CHECK(grid->yOffset() == c.slider);
        bar->sliderReleased();
        CHECK(grid->yOffset() == c.released);
        // The bar has to follow the snapped offset, not keep the place where the slider was
        // dropped.
        CHECK(bar->value() == c.released);
    }

    // Without smooth scrolling the slider moves the view by whole rows.
    grid->clearTableFlags(VTableView::TableSmoothVerScrolling);
    // 37 lies in row 3, which starts at 30. The row under the slider counts here, not the nearer
    // boundary, which would be 40.
    bar->sliderMoved(37);
    CHECK(grid->yOffset() == 30);
}

TEST_CASE("hiding the horizontal scroll bar repaints the strip it covered")
{
    vtest::application();
    auto grid = shownGrid(100, 80, 10, 10, 20, 20);
    grid->setTableFlags(VTableView::TableHorScrollBar);
    VScrollBar* bar = grid->horizontalScrollBar();
    CHECK(vtest::waitUntil([&] { return bar->isVisible(); }));
    const int barHeight = bar->sizeHint().height();
    CHECK(grid->viewHeight() == 80 - barHeight);
    const int y = 80 - barHeight / 2;
    // The strip lies over row 3 (60 to 79), so the same pixel must not have that row's colour
    // while the bar covers it. This first look makes the check after hiding mean something.
    CHECK(vtest::grabWindow(grid->winId()).pixel(10, y) != cellRgb(3, 0));

    grid->clearTableFlags(VTableView::TableHorScrollBar);
    CHECK_FALSE(bar->isVisible());
    CHECK(grid->viewHeight() == 80);
    CHECK(showsAt(*grid, 10, y, cellRgb(3, 0)));
}

// Rows of 10 to 28 pixels repeat every seven, 133 pixels in total, so 10000 rows make 1428 * 133 +
// 58 = 189982. That is far past 16 bits and leaves 189862 to scroll in a view of 120. The input
// goes to the bar's own window, so the path from click to offset is tested whole.
TEST_CASE("the mouse scrolls a big table of rows of their own heights through its scroll bar")
{
    vtest::application();
    constexpr int Rows = 10000;
    auto grid = std::make_unique<Grid>();
    grid->widths = {60, 70};
    for (int r = 0; r < Rows; ++r)
        grid->heights.push_back(10 + (r % 7) * 3);
    grid->setNumCols(2);
    grid->setNumRows(Rows);
    grid->setTableFlags(VTableView::TableAutoVerScrollBar | VTableView::TableAutoHorScrollBar);
    grid->setGeometry(100, 100, 160, 120);
    grid->show();
    REQUIRE(vtest::waitUntil([&] { return grid->paintedCells > 0; }));
    VScrollBar* bar = grid->verticalScrollBar();
    REQUIRE(vtest::waitUntil([&] { return bar->isVisible(); }));
    // The columns take 130 of 160 pixels, which leaves room for the vertical bar.
    CHECK_FALSE(grid->testTableFlags(VTableView::TableHorScrollBar));
    CHECK(bar->maxValue() == grid->totalHeight() - 120);
    HWND w = bar->winId();
    const int barW = bar->width();
    const int barH = bar->height();

    // The lower arrow moves by the line step, the page area below the slider by the view's height.
    vtest::mouseClick(w, vtest::LeftButton, barW / 2, barH - barW / 2);
    CHECK(vtest::waitUntil([&] { return grid->yOffset() == 16; }));
    // Row 0 is 10 high and row 1 is 13, so offset 16 lies in row 1 (10 to 22).
    CHECK(grid->topCell() == 1);
    vtest::mouseClick(w, vtest::LeftButton, barW / 2, barH - barW - 4);
    CHECK(vtest::waitUntil([&] { return grid->yOffset() == 16 + 120; }));

    // Dragging the slider to the end shows the last rows.
    const int sliderTop = bar->sliderStart();
    // Two pixels below its top edge is inside the slider, so the press grabs it instead of paging.
    vtest::mousePress(w, vtest::LeftButton, barW / 2, sliderTop + 2);
    vtest::mouseMove(w, barW / 2, barH / 2);
    vtest::mouseMove(w, barW / 2, barH - 1);
    vtest::mouseRelease(w, vtest::LeftButton, barW / 2, barH - 1);
    CHECK(vtest::waitUntil([&] { return grid->yOffset() == grid->maxYOffset(); }));
    CHECK(grid->lastRowVisible() == Rows - 1);
    // The top row may be cut by the view's edge, so the row after it is checked, one pixel below
    // its start.
    const int top = grid->findRow(0);
    int y = 0;
    REQUIRE(grid->rowYPos(top + 1, &y));
    CHECK(showsAt(*grid, 5, y + 1, cellRgb(top + 1, 0)));
    CHECK(showsAt(*grid, 65, 119, cellRgb(Rows - 1, 1)));
    CHECK(grid->badSizeQueries == 0);
}

// Runs once with the grid inside a window and once as the window itself. At 100 x 30 the 600 x 200
// pixels of cells need both bars, so these exist before anything is visible, and the later resize
// must move the corner square along with them.
TEST_CASE("a table filled before its window is shown paints the square between its bars")
{
    vtest::application();
    // The bars and the square are made while the table is small and hidden, and placed when it first paints.
    for (const bool child : {true, false}) {
        CAPTURE(child);
        // Just one of these two is filled per pass. As a child the grid belongs to the window,
        // which deletes it; own stays empty then, so that it is not deleted twice.
        std::unique_ptr<VWidget> window;
        std::unique_ptr<Grid> own;
        Grid* grid = nullptr;
        if (child) {
            window = std::make_unique<VWidget>(nullptr, "window");
            grid = new Grid(window.get());
        } else {
            own = std::make_unique<Grid>();
            grid = own.get();
        }
        grid->resize(100, 30);
        grid->setTableFlags(VTableView::TableAutoVerScrollBar | VTableView::TableAutoHorScrollBar);
        grid->setNumRows(20);
        grid->setNumCols(20);
        grid->setCellWidth(30);
        grid->setCellHeight(10);
        // Makes sure both bars are on while still hidden; without them the corner check below
        // would not test what it is meant to.
        REQUIRE(grid->testTableFlags(VTableView::TableVerScrollBar));
        REQUIRE(grid->testTableFlags(VTableView::TableHorScrollBar));
        VWidget* top = child ? window.get() : grid;
        top->setGeometry(100, 100, 120, 100);
        grid->resize(120, 100);
        top->show();
        REQUIRE(vtest::waitUntil([&] { return grid->paintedCells > 0; }));
        const int barWidth = grid->verticalScrollBar()->sizeHint().width();
        const int barHeight = grid->horizontalScrollBar()->sizeHint().height();
        const VRgb corner = grid->palette().active().background().rgb();
        CHECK(showsAt(*grid, 120 - barWidth / 2, 100 - barHeight / 2, corner));
    }
}
