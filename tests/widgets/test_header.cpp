#include <vapplication.h>
#include <vcursor.h>
#include <vfontmetrics.h>
#include <vheader.h>

#include "vsignalrecorder.h"
#include "vtest.h"

#include <doctest.h>

#include <memory>
#include <set>
#include <string>

namespace {

using Args = vtest::SignalRecorder::Arguments;

// A shown horizontal header of three 88-pixel sections, 400 by 24 pixels.
std::unique_ptr<VHeader> shownHeader()
{
    auto header = std::make_unique<VHeader>(3, nullptr, "header");
    header->setGeometry(100, 100, 400, 24);
    header->show();
    vtest::waitUntil([&] { return header->isVisible(); });
    vtest::processEvents();
    return header;
}

// Presses the left button at \a from, moves through \a via and releases at the last point.
void drag(VHeader& header, int from, std::initializer_list<int> via)
{
    vtest::mousePress(header.winId(), vtest::LeftButton, from, 12);
    int last = from;
    for (int x : via) {
        vtest::mouseMove(header.winId(), x, 12);
        last = x;
    }
    vtest::mouseRelease(header.winId(), vtest::LeftButton, last, 12);
}

// Deletes its victim when a signal reaches it.
class HeaderKiller : public VObject {
    V_OBJECT(HeaderKiller, VObject)
public:
    VHeader* victim = nullptr;
    void kill()
    {
        delete victim;
        victim = nullptr;
    }
};

} // namespace

// clang-format off
V_META_OBJECT(HeaderKiller,
    V_SLOT(kill, ()))
// clang-format on

TEST_CASE("a header maps positions to indices and indices to sections")
{
    vtest::application();
    VHeader header(4);
    header.resize(300, 20);
    CHECK(header.count() == 4);
    CHECK(header.cellPos(2) == 176);
    CHECK(header.cellPos(4) == 352);
    CHECK(header.cellPos(5) == 0);
    CHECK(header.cellAt(-1) == -1);
    CHECK(header.cellAt(0) == 0);
    CHECK(header.cellAt(87) == 0);
    CHECK(header.cellAt(88) == 1);
    CHECK(header.cellAt(351) == 3);
    CHECK(header.cellAt(352) == -1);
    CHECK(header.sectionRect(1) == VRect(88, 0, 88, 20));
    CHECK(header.sectionRect(9) == header.rect());

    header.setCellSize(1, 40);
    CHECK(header.cellPos(3) == 216);
    header.setCellSize(-1, 500); // outside the header: ignored
    header.setCellSize(4, 500);
    CHECK(header.cellPos(4) == 304);

    header.moveCell(0, 4); // to the end
    CHECK(header.mapToSection(3) == 0);
    CHECK(header.mapToIndex(0) == 3);
    CHECK(header.mapToSection(0) == 1);
    CHECK(header.cellPos(1) == 40);
    header.moveCell(3, 0); // back to the front
    CHECK(header.mapToSection(0) == 0);
    CHECK(header.cellAt(100) == 1);

    // Moves with an end outside the header change nothing; the spare position after the last index is no
    // section to move.
    header.moveCell(4, 0);
    header.moveCell(1, 5);
    header.moveCell(2, 2);
    for (int i = 0; i < 4; ++i)
        CHECK(header.mapToSection(i) == i);
    CHECK(header.mapToSection(4) == -1);
    CHECK(header.mapToIndex(-1) == -1);

    header.setOffset(50);
    CHECK(header.cellPos(1) == 38);
    CHECK(header.cellAt(0) == 0);
    CHECK(header.cellAt(40) == 1);
}

TEST_CASE("labels are measured in the header's direction")
{
    vtest::application();
    VHeader header;
    const VFontMetrics fm = header.fontMetrics();
    CHECK(header.addLabel(VString("Name")) == 0);
    CHECK(header.addLabel(VString("Size"), 60) == 1);
    CHECK(header.cellSize(0) == fm.boundingRect(VString("Name")).width() - 1 + 13);
    CHECK(header.cellSize(1) == 60);
    CHECK(header.sizeHint() == VSize(header.cellSize(0) + 60, fm.lineSpacing() + 6));

    VHeader column;
    column.setOrientation(Vertical);
    column.addLabel(VString("Row"));
    CHECK(column.cellSize(0) == fm.lineSpacing() + 6);
    CHECK(column.sizeHint().width() == fm.boundingRect(VString("Row")).width() - 1 + 13);
}

TEST_CASE("dragging a border resizes the section once the drag ends unless tracking")
{
    vtest::application();
    auto header = shownHeader();
    vtest::SignalRecorder sizes(header.get(), SIGNAL(sizeChange(int, int, int)));
    vtest::SignalRecorder clicks(header.get(), SIGNAL(clicked(int)));

    drag(*header, 86, {100, 120});
    CHECK(header->cellSize(0) == 120);
    REQUIRE(sizes.count() == 1);
    CHECK(sizes.arguments(0) == Args{"0", "88", "120"});

    // Far to the left the section stops at 8 pixels, and a release exactly there still reports the drag.
    sizes.clear();
    drag(*header, 120 + 88 - 1, {50, 0, 128});
    CHECK(header->cellSize(1) == 8);
    REQUIRE(sizes.count() == 1);
    CHECK(sizes.arguments(0) == Args{"1", "88", "8"});

    // With tracking on every step is reported.
    sizes.clear();
    header->setTracking(true);
    drag(*header, 119, {130, 140});
    CHECK(sizes.count() == 2);
    CHECK(sizes.arguments(1) == Args{"0", "130", "140"});

    // Within 4 pixels of the header's left edge there is no border to grab: that is a click.
    sizes.clear();
    vtest::mouseClick(header->winId(), vtest::LeftButton, 1, 12);
    CHECK(sizes.isEmpty());
    CHECK(clicks.count() == 1);

    // Sections made unresizable, also those added later, ignore the drag.
    header->setResizeEnabled(false);
    const int added = header->addLabel(VString("Later"), 50);
    drag(*header, header->cellPos(added) + 48, {header->cellPos(added) + 80});
    CHECK(header->cellSize(added) == 50);
    drag(*header, 139, {200});
    CHECK(header->cellSize(0) == 140);
    CHECK(sizes.isEmpty());
}

TEST_CASE("clicking and dragging sections")
{
    vtest::application();
    auto header = shownHeader();
    vtest::SignalRecorder sectionClicks(header.get(), SIGNAL(sectionClicked(int)));
    vtest::SignalRecorder clicks(header.get(), SIGNAL(clicked(int)));
    vtest::SignalRecorder moves(header.get(), SIGNAL(moved(int, int)));
    vtest::SignalRecorder indices(header.get(), SIGNAL(indexChange(int, int, int)));

    vtest::mouseClick(header->winId(), vtest::LeftButton, 130, 12);
    CHECK(sectionClicks.arguments(0) == Args{"1"});
    CHECK(clicks.arguments(0) == Args{"1"});

    // Index 0 carried past the middle of the last section goes to the end.
    drag(*header, 40, {60, 120, 200, 240});
    CHECK(moves.arguments(0) == Args{"0", "3"});
    CHECK(indices.arguments(0) == Args{"1", "0", "3"});
    CHECK(header->mapToSection(2) == 0);

    // Carried a little and dropped on its own place it is a click on the section now at index 0.
    sectionClicks.clear();
    clicks.clear();
    drag(*header, 20, {30, 35});
    CHECK(moves.count() == 1);
    CHECK(sectionClicks.arguments(0) == Args{"0"});
    CHECK(clicks.arguments(0) == Args{"1"});

    // A release outside the section is no click.
    drag(*header, 20, {20, 20});
    vtest::mousePress(header->winId(), vtest::LeftButton, 200, 12);
    vtest::mouseRelease(header->winId(), vtest::LeftButton, 200, 40);
    CHECK(clicks.count() == 2);

    // A section that may not be clicked blocks the press: no click and no move.
    header->setClickEnabled(false, 2);
    drag(*header, 130, {150, 20});
    CHECK(moves.count() == 1);
    CHECK(clicks.count() == 2);
    CHECK(header->mapToIndex(2) == 1);

    // Without moving, a drag of a section is a click.
    header->setMovingEnabled(false);
    drag(*header, 20, {200});
    CHECK(moves.count() == 1);
}

TEST_CASE("a header deleted by a slot of its click signal is not touched again")
{
    vtest::application();
    HeaderKiller killer;
    killer.victim = shownHeader().release();
    VObject::connect(killer.victim, SIGNAL(sectionClicked(int)), &killer, SLOT(kill()));
    vtest::mouseClick(killer.victim->winId(), vtest::LeftButton, 30, 12);
    CHECK(killer.victim == nullptr);
}

TEST_CASE("an unlabelled section shows its number")
{
    vtest::application();
    VHeader labelled(4);
    labelled.setGeometry(100, 100, 400, 24);
    labelled.setLabel(3, VString("Col 3"));
    labelled.show();
    vtest::Grab expected;
    REQUIRE(vtest::waitUntil([&] {
        expected = vtest::grabWindow(labelled.winId());
        std::set<unsigned> seen(expected.pixels.begin(), expected.pixels.end());
        return seen.size() >= 3;
    }));
    labelled.hide();

    VHeader unlabelled(4);
    unlabelled.setGeometry(100, 100, 400, 24);
    unlabelled.show();
    CHECK(vtest::waitUntil([&] { return vtest::grabWindow(unlabelled.winId()).pixels == expected.pixels; }));
}

TEST_CASE("the pointer shows what a press would do, across the header's direction")
{
    vtest::application();
    for (Orientation orientation : {Horizontal, Vertical}) {
        CAPTURE(orientation);
        // Inside a window: a window keeps the pointer it was given.
        VWidget window(nullptr, "window");
        window.setGeometry(100, 100, 420, 420);
        VHeader& header = *new VHeader(3, &window, "header");
        header.setOrientation(orientation);
        const bool horizontal = orientation == Horizontal;
        header.setGeometry(0, 0, horizontal ? 400 : 60, horizontal ? 24 : 400);
        window.show();
        REQUIRE(vtest::waitUntil([&] { return header.isVisible(); }));
        vtest::processEvents();
        // (along, across) in the header's own direction.
        const auto at = [&](int along) { return horizontal ? VPoint(along, 12) : VPoint(30, along); };
        const auto move = [&](int along) { vtest::mouseMove(header.winId(), at(along).x(), at(along).y()); };
        vtest::SignalRecorder sizes(&header, SIGNAL(sizeChange(int, int, int)));

        move(86);
        CHECK(header.cursor().shape() == (horizontal ? SplitVCursor : SplitHCursor));
        move(40);
        CHECK(header.cursor().shape() == ArrowCursor);

        vtest::mousePress(header.winId(), vtest::LeftButton, at(86).x(), at(86).y());
        move(100);
        move(130);
        vtest::mouseRelease(header.winId(), vtest::LeftButton, at(130).x(), at(130).y());
        CHECK(header.cellSize(0) == 130);
        CHECK(sizes.arguments(0) == Args{"0", "88", "130"});

        // Carrying a section shows the moving pointer until the release.
        vtest::mousePress(header.winId(), vtest::LeftButton, at(160).x(), at(160).y());
        move(170);
        CHECK(header.cursor().shape() == (horizontal ? SizeHorCursor : SizeVerCursor));
        move(20);
        vtest::mouseRelease(header.winId(), vtest::LeftButton, at(20).x(), at(20).y());
        CHECK(header.mapToSection(0) == 1);
        CHECK(header.cursor().shape() == ArrowCursor);
    }
}
