#include <vapplication.h>
#include <vbuttongroup.h>
#include <vcombobox.h>
#include <vdrawutil.h>
#include <vfontmetrics.h>
#include <vframe.h>
#include <vgroupbox.h>
#include <vheader.h>
#include <vhbox.h>
#include <vkeycode.h>
#include <vlabel.h>
#include <vlineedit.h>
#include <vlistbox.h>
#include <vlistview.h>
#include <vmainwindow.h>
#include <vmenubar.h>
#include <vmultilineedit.h>
#include <vpainter.h>
#include <vpalette.h>
#include <vpixmap.h>
#include <vpopupmenu.h>
#include <vprogressbar.h>
#include <vpushbutton.h>
#include <vscrollbar.h>
#include <vsizegrip.h>
#include <vsplitter.h>
#include <vstatusbar.h>
#include <vtabbar.h>
#include <vstyle.h>
#include <vtableview.h>
#include <vtoolbar.h>
#include <vtoolbutton.h>
#include <vwidgetstack.h>

#include "vtest.h"

#include <doctest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The style's controls in their states, drawn side by side: raised, sunken and default buttons, indicators
// off, unchanged and on, radio buttons off and on, arrows enabled and disabled, a combo button and sliders.
class StyleSampler : public VWidget {
public:
    explicit StyleSampler(VWidget* parent) : VWidget(parent, "sampler") {}
    bool painted = false;

protected:
    void paintEvent(VPaintEvent*) override
    {
        VPainter p(this);
        VStyle& s = style();
        const VColorGroup& g = colorGroup();
        s.drawButton(&p, 4, 4, 75, 23, g, false);
        s.drawButton(&p, 84, 4, 75, 23, g, true);
        p.setPen(g.shadow());
        p.drawRect(164, 4, 75, 23);
        s.drawButton(&p, 165, 5, 73, 21, g, false);
        s.drawFocusRect(&p, VRect(169, 9, 65, 13), g);
        s.drawItem(&p, 4, 4, 75, 23, AlignCenter, g, true, nullptr, "Raised");
        s.drawItem(&p, 85, 5, 75, 23, AlignCenter, g, true, nullptr, "Sunken");
        s.drawItem(&p, 164, 4, 75, 23, AlignCenter, g, true, nullptr, "Default");
        // Each look's indicators in their own sizes.
        const VSize check = s.indicatorSize();
        for (int state = 0; state < 3; ++state)
            s.drawIndicator(&p, 4 + 20 * state, 34, check.width(), check.height(), g, state);
        p.setBackgroundColor(g.background());
        const VSize radio = s.exclusiveIndicatorSize();
        s.drawExclusiveIndicator(&p, 70, 32, radio.width(), radio.height(), g, false);
        s.drawExclusiveIndicator(&p, 90, 32, radio.width(), radio.height(), g, true);
        for (int type = UpArrow; type <= RightArrow; ++type) {
            s.drawArrow(&p, type, false, 110 + 16 * type, 32, 16, 16, g, true);
            s.drawArrow(&p, type, false, 110 + 16 * type, 50, 16, 16, g, false);
        }
        // The combo button places its arrow from the painter's origin, as a combo box paints itself.
        p.save();
        p.translate(4, 54);
        s.drawComboButton(&p, 0, 0, 100, 21, g);
        p.restore();
        s.drawSliderGroove(&p, 180, 34, 60, 20, g, 10, Horizontal);
        s.drawSlider(&p, 200, 34, 11, 20, g, Horizontal, false, true);
        s.drawCheckMark(&p, 244, 34, 16, 16, g, false, false);
        painted = true;
    }
};

// A small table of numbered cells with grid lines, scrolled to show both bars.
class GalleryTable : public VTableView {
public:
    explicit GalleryTable(VWidget* parent) : VTableView(parent, "table")
    {
        setFrameStyle(VFrame::WinPanel | VFrame::Sunken);
        setBackgroundMode(PaletteBase);
        setNumRows(20);
        setNumCols(6);
        setCellWidth(36);
        setCellHeight(18);
        setTableFlags(TableAutoVerScrollBar | TableAutoHorScrollBar);
    }

protected:
    void paintCell(VPainter* p, int row, int col) override
    {
        const VColorGroup& g = colorGroup();
        p->setPen(g.mid());
        p->drawLine(35, 0, 35, 17);
        p->drawLine(0, 17, 35, 17);
        p->setPen(g.text());
        p->drawText(0, 0, 35, 17, AlignCenter, VString::number(row * 10 + col));
    }
};

// A 16 x 16 picture for tool buttons: a dark square with a light window in it.
VPixmap toolPicture(const VColorGroup& g)
{
    VPixmap pm(16, 16);
    pm.fill(g.dark());
    VPainter p(&pm);
    p.fillRect(3, 3, 10, 7, VBrush(g.light()));
    p.fillRect(3, 11, 10, 2, VBrush(g.highlight()));
    return pm;
}

// Push buttons, tool buttons, labels and boxes in their states, in the band below the other samples.
void addButtonsAndBoxes(VWidget* window, int top)
{
    const VColorGroup& g = window->colorGroup();
    auto* normal = new VPushButton("&Normal", window);
    normal->setGeometry(4, top, 80, 24);
    auto* down = new VPushButton("Down", window);
    down->setGeometry(88, top, 80, 24);
    down->setDown(true);
    auto* on = new VPushButton("On", window);
    on->setGeometry(172, top, 80, 24);
    on->setToggleButton(true);
    on->setOn(true);
    auto* off = new VPushButton("Disabled", window);
    off->setGeometry(256, top, 80, 24);
    off->setEnabled(false);
    auto* menu = new VPushButton("Menu", window);
    menu->setGeometry(340, top, 76, 24);
    menu->setIsMenuButton(true);

    const int tools = top + 30;
    const VPixmap picture = toolPicture(g);
    auto* raised = new VToolButton(window, "raised");
    raised->setPixmap(picture);
    raised->setGeometry(4, tools, 26, 26);
    auto* flat = new VToolButton(window, "flat");
    flat->setPixmap(picture);
    flat->setAutoRaise(true);
    flat->setGeometry(34, tools, 26, 26);
    auto* toolOn = new VToolButton(window, "on");
    toolOn->setPixmap(picture);
    toolOn->setToggleButton(true);
    toolOn->setOn(true);
    toolOn->setGeometry(64, tools, 26, 26);
    for (int type = UpArrow; type <= RightArrow; ++type)
        (new VToolButton(type, window))->setGeometry(94 + 20 * type, tools + 3, 18, 20);
    auto* labelled = new VToolButton(window, "labelled");
    labelled->setPixmap(picture);
    labelled->setUsesTextLabel(true);
    labelled->setTextLabel("Open", false);
    labelled->setGeometry(176, tools - 4, 48, 40);

    auto* plain = new VLabel("Plain label", window);
    plain->setGeometry(232, tools, 90, 20);
    auto* framed = new VLabel("Framed, right", window);
    framed->setFrameStyle(VFrame::WinPanel | VFrame::Sunken);
    framed->setAlignment(AlignRight | AlignVCenter);
    framed->setGeometry(326, tools, 90, 22);
    auto* wrapped = new VLabel("A word-wrapped label that breaks its text into lines", window);
    wrapped->setAlignment(AlignLeft | AlignTop | WordBreak);
    wrapped->setGeometry(232, tools + 26, 184, 34);

    const int boxes = tools + 40;
    auto* group = new VGroupBox(window);
    group->setTitle("&Group box");
    group->setColumnLayout(2, Horizontal);
    new VLabel("One", group);
    new VLabel("Two", group);
    new VPushButton("Three", group);
    group->setGeometry(4, boxes, 222, 80);
    auto* buttons = new VButtonGroup(window);
    buttons->setTitle("Exclusive");
    buttons->setExclusive(true);
    buttons->setGeometry(232, boxes + 24, 184, 56);
    auto* row = new VHBox(buttons);
    row->setGeometry(8, 18, 168, 30);
    for (const char* text : {"A", "B", "C"}) {
        auto* b = new VPushButton(text, row);
        b->setToggleButton(true);
        buttons->insert(b);
    }
    buttons->setButton(1);
}

// Rounded tabs above a page, the first one selected, as the style draws them.
class GalleryTabs : public VTabBar {
public:
    explicit GalleryTabs(VWidget* parent) : VTabBar(parent, "tabs") {}

protected:
    void paintEvent(VPaintEvent*) override
    {
        VPainter p(this);
        const VColorGroup& g = colorGroup();
        VTab tabs[] = {{VRect(0, 0, 64, 24)}, {VRect(62, 2, 64, 22)}, {VRect(124, 2, 64, 22)}};
        const char* labels[] = {"Selected", "Second", "Third"};
        for (int i = 0; i < 3; ++i) {
            style().drawTab(&p, this, &tabs[i], i == 0);
            style().drawItem(&p, tabs[i].r.x(), tabs[i].r.y() + 2, tabs[i].r.width(), tabs[i].r.height() - 2,
                             AlignCenter, g, true, nullptr, labels[i]);
        }
    }
};

// Scroll bars, progress bars, a splitter, a widget stack, tabs and a size grip, in a column \a left from the left edge.
void addRangesAndContainers(VWidget* window, int left)
{
    auto* bar = new VScrollBar(Horizontal, window, "scroll bar");
    bar->setGeometry(left, 8, 200, 16);
    bar->setValue(40);
    auto* empty = new VScrollBar(Horizontal, window, "empty scroll bar");
    empty->setGeometry(left, 28, 200, 16);
    empty->setRange(0, 0);
    auto* vertical = new VScrollBar(Vertical, window, "vertical scroll bar");
    vertical->setGeometry(left + 204, 8, 16, 140);
    vertical->setRange(0, 20);
    vertical->setValue(20);

    auto* blocks = new VProgressBar(100, window, "blocks");
    blocks->setGeometry(left, 52, 200, 20);
    blocks->setProgress(60);
    auto* centred = new VProgressBar(100, window, "centred");
    centred->setCenterIndicator(true);
    centred->setGeometry(left, 76, 200, 20);
    centred->setProgress(30);

    auto* splitter = new VSplitter(window, "splitter");
    splitter->setFrameStyle(VFrame::Panel | VFrame::Sunken);
    splitter->setGeometry(left, 102, 200, 46);
    for (const char* text : {"Left", "Middle", "Right"}) {
        auto* pane = new VLabel(text, splitter);
        pane->setAlignment(AlignCenter);
        pane->setBackgroundMode(VWidget::PaletteBase);
    }

    auto* stack = new VWidgetStack(window, "stack");
    stack->setFrameStyle(VFrame::WinPanel | VFrame::Sunken);
    stack->setGeometry(left, 154, 220, 40);
    const char* pages[] = {"First page", "Second page, raised", "Third page"};
    for (int i = 0; i < 3; ++i) {
        auto* page = new VLabel(pages[i], stack);
        page->setAlignment(AlignCenter);
        stack->addWidget(page, i);
    }
    stack->raiseWidget(1);

    auto* tabs = new GalleryTabs(window);
    tabs->setGeometry(left, 200, 200, 24);
    auto* grip = new VSizeGrip(window, "grip");
    grip->setGeometry(left + 207, 211, 13, 13);
}

} // namespace

TEST_CASE("one window shows frames of every shape and the style's controls")
{
    vtest::application();
    VWidget window(nullptr, "gallery");
    window.setCaption("Velto gallery");
    window.setGeometry(60, 60, 652, 552);
    struct Sample {
        int style, lineWidth, midLineWidth;
    };
    const Sample samples[] = {
        {VFrame::Box | VFrame::Plain, 1, 0},         {VFrame::Box | VFrame::Raised, 1, 1},
        {VFrame::Box | VFrame::Sunken, 2, 1},        {VFrame::Panel | VFrame::Raised, 2, 0},
        {VFrame::Panel | VFrame::Sunken, 1, 0},      {VFrame::WinPanel | VFrame::Raised, 1, 0},
        {VFrame::WinPanel | VFrame::Sunken, 1, 0},   {VFrame::StyledPanel | VFrame::Sunken, 2, 0},
        {VFrame::PopupPanel | VFrame::Raised, 2, 0}, {VFrame::HLine | VFrame::Sunken, 1, 0},
        {VFrame::VLine | VFrame::Sunken, 1, 0},      {VFrame::HLine | VFrame::Plain, 2, 0},
    };
    std::vector<VFrame*> frames;
    for (int i = 0; i < int(std::size(samples)); ++i) {
        auto* frame = new VFrame(&window);
        frame->setFrameStyle(samples[i].style);
        frame->setLineWidth(samples[i].lineWidth);
        frame->setMidLineWidth(samples[i].midLineWidth);
        frame->setGeometry(280 + (i % 3) * 44, 8 + (i / 3) * 44, 38, 38);
        frames.push_back(frame);
    }
    auto* sampler = new StyleSampler(&window);
    sampler->setGeometry(0, 0, 275, 90);
    // Line editors: with a selection, in password mode and disabled; and a table with its scroll bars.
    auto* edit = new VLineEdit(&window, "edit");
    edit->setGeometry(4, 96, 160, 24);
    edit->setText("Selected text");
    edit->setSelection(0, 8);
    auto* password = new VLineEdit(&window, "password");
    password->setGeometry(4, 124, 160, 24);
    password->setEchoMode(VLineEdit::Password);
    password->setText("secret");
    auto* disabled = new VLineEdit(&window, "disabled");
    disabled->setGeometry(4, 152, 160, 24);
    disabled->setText("Disabled");
    disabled->setEnabled(false);
    auto* table = new GalleryTable(&window);
    table->setGeometry(170, 96, 106, 148);
    table->setTopLeftCell(2, 1);
    addButtonsAndBoxes(&window, 250);
    addRangesAndContainers(&window, 424);
    // A multi-line editor broken anywhere at its width, with the wrap marks and a selection over two rows.
    auto* editor = new VMultiLineEdit(&window, "editor");
    editor->setGeometry(4, 410, 644, 112);
    editor->setWrapPolicy(VMultiLineEdit::Anywhere);
    editor->setWordWrap(VMultiLineEdit::WidgetWidth);
    editor->setText(
        "A multi-line editor: this paragraph is long enough to be broken at the editor's width, "
        "anywhere, with a mark at each break. It goes on for a while, so that the mark is seen at the end of "
        "more than one row.\nA second paragraph.\n\tIndented by a tab.");
    // A list box with two items selected and a picture item; an editable and a read-only combo box.
    auto* list = new VListBox(&window, "list");
    list->setGeometry(424, 232, 110, 172);
    list->setSelectionMode(VListBox::Extended);
    VPixmap picture(12, 12);
    picture.fill(VColor(0x2060c0, 0xffffffff));
    for (const char* text : {"First", "Second", "Third", "Fourth", "Fifth", "Sixth", "Seventh", "Eighth"})
        list->insertItem(VString(text));
    list->insertItem(picture, "Picture", 3);
    list->setSelected(1, true);
    list->setSelected(2, true);
    auto* editable = new VComboBox(true, &window, "editable");
    editable->setGeometry(540, 232, 108, 22);
    editable->insertItem("Editable");
    editable->insertItem("Another");
    auto* readOnly = new VComboBox(false, &window, "read-only");
    readOnly->setGeometry(540, 260, 108, 22);
    readOnly->insertItem(picture, "Read-only");
    readOnly->insertItem("Second");
    // A status bar with a message over its normal item, a permanent item and the size grip.
    auto* status = new VStatusBar(&window, "status");
    status->setGeometry(0, 526, 652, 26);
    status->addWidget(new VLabel("Normal", status), 1);
    auto* permanent = new VLabel("Line 1", status);
    status->addWidget(permanent, 0, true);
    status->message("Ready");
    window.show();
    CHECK(vtest::waitUntil([&] { return sampler->painted; }));
    // The endurance run (scripts/endure) keeps the window open for its random input until that closes it.
    if (std::getenv("VELTO_GALLERY_HOLD")) {
        VApplication& app = vtest::application();
        VObject::connect(&app, SIGNAL(lastWindowClosed()), &app, SLOT(quit()));
        app.exec();
        return;
    }
    // Selected once the rows are broken at the editor's shown width.
    editor->setCursorPosition(0, 3);
    editor->setCursorPosition(1, 10, true);
    vtest::processEvents();

    const vtest::Grab grab = vtest::grabWindow(window.winId());
    REQUIRE(!grab.isNull());
    const VColorGroup& g = window.colorGroup();
    if (const char* path = std::getenv("VELTO_GALLERY_PPM"))
        CHECK(grab.savePpm(path));
    // Screenshots in the other looks (-style=motif) need not match the Windows look's pixels below.
    if (std::string(VApplication::style().className()) != "VWindowsStyle")
        return;
    // The raised button's outer corner and the sunken one's; the sunken Windows panel frame.
    CHECK(grab.pixel(4, 4) == g.light().rgb());
    CHECK(grab.pixel(84, 4) == g.shadow().rgb());
    const VRect winPanel = frames[6]->geometry();
    CHECK(grab.pixel(winPanel.left(), winPanel.top()) == g.dark().rgb());
    CHECK(grab.pixel(winPanel.left() + 1, winPanel.top() + 1) == g.shadow().rgb());
    CHECK(grab.pixel(editor->x(), editor->y()) == g.dark().rgb());
    const VPoint permanentCorner = window.mapFromGlobal(permanent->mapToGlobal(VPoint(-1, -1)));
    CHECK(grab.pixel(permanentCorner.x(), permanentCorner.y()) == g.dark().rgb());
    // The list box's second item is selected; the read-only combo box shows its picture.
    const VPoint second = window.mapFromGlobal(list->viewport()->mapToGlobal(list->itemRect(list->item(1)).topLeft()));
    CHECK(grab.pixel(second.x() + 1, second.y() + 1) == g.highlight().rgb());
    CHECK(grab.pixel(readOnly->x() + 10, readOnly->y() + 11) == 0x2060c0);
}

TEST_CASE("an open menu with a submenu, from a window's menu bar")
{
    vtest::application();
    VWidget window(nullptr, "menu gallery");
    window.setCaption("Velto menus");
    window.setGeometry(60, 300, 420, 160);
    auto* bar = new VMenuBar(&window);
    auto* file = new VPopupMenu(&window, "file");
    auto* recent = new VPopupMenu(file, "recent");
    file->setAccel(AccelControl | Key_N, file->insertItem("&New"));
    file->setAccel(AccelControl | Key_O, file->insertItem("&Open..."));
    file->insertItem("&Recent files", recent);
    file->insertSeparator();
    const int wrap = file->insertItem("&Word wrap");
    file->setItemChecked(wrap, true);
    const int print = file->insertItem("&Print");
    file->setAccel(AccelControl | Key_P, print);
    file->setItemEnabled(print, false);
    file->insertSeparator();
    file->insertItem("E&xit");
    recent->insertItem("&1 notes.txt");
    recent->insertItem("&2 letter.txt");
    bar->insertItem("&File", file);
    bar->insertItem("&Edit");
    bar->insertItem("&Help");
    window.show();
    CHECK(vtest::waitUntil([&] { return bar->isVisible(); }));

    // Open File with the mouse and rest on the submenu's row until the submenu appears. Menus of the Motif code
    // follow the mouse only while a button is held, so there the press that opens File is held.
    const bool motifCode = bar->style().guiStyle() == MotifStyle;
    const VFontMetrics fm = bar->fontMetrics();
    const int fileCenter = 2 + fm.boundingRect("&File").width() / 2;
    if (motifCode) {
        vtest::mouseMove(bar->winId(), fileCenter, bar->height() / 2);
        vtest::mousePress(bar->winId(), vtest::LeftButton, fileCenter, bar->height() / 2);
    } else {
        vtest::mouseClick(bar->winId(), vtest::LeftButton, fileCenter, bar->height() / 2);
    }
    CHECK(vtest::waitUntil([&] { return file->isVisible(); }));
    const int rowHeight = fm.height() + 8;
    const int recentRow = file->frameWidth() + 2 * rowHeight + rowHeight / 2;
    for (int x = 40; x <= 48; ++x)
        vtest::mouseMove(file->winId(), x, recentRow);
    CHECK(vtest::waitUntil([&] { return recent->isVisible(); }));
    for (int x = 20; x <= 28; ++x)
        vtest::mouseMove(recent->winId(), x, recent->frameWidth() + rowHeight / 2);
    vtest::processEvents();

    // The submenu opens to the right of its row, overlapping the menu by a few pixels.
    CHECK(recent->x() > file->x() + file->width() - 10);
    CHECK(recent->y() == file->mapToGlobal(VPoint(0, file->frameWidth() + 2 * rowHeight + 2)).y());
    const vtest::Grab menu = vtest::grabWindow(file->winId());
    REQUIRE(!menu.isNull());
    const VColorGroup& g = file->palette().active();
    // The active row: highlighted in the Windows code, raised on the button colour in the Motif code.
    CHECK(menu.pixel(file->frameWidth() + 2, recentRow) == (motifCode ? g.button() : g.highlight()).rgb());
    CHECK(menu.pixel(file->frameWidth() + 2, file->frameWidth() + rowHeight / 2) == g.button().rgb());
    if (const char* path = std::getenv("VELTO_GALLERY_MENU_PPM"))
        CHECK(vtest::grabWindow(VApplication::desktop()->winId()).savePpm(path));
    if (motifCode) {
        // Letting go over the submenu's first item chooses it, which closes both menus.
        vtest::mouseRelease(recent->winId(), vtest::LeftButton, 28, recent->frameWidth() + rowHeight / 2);
        CHECK(vtest::waitUntil([&] { return !file->isVisible(); }));
    }
    recent->hide();
    file->hide();
}

TEST_CASE("a main window shows tool bars in every dock, a hidden one's handle and the status bar")
{
    vtest::application();
    VMainWindow window(nullptr, "docks");
    window.setCaption("Velto docks");
    window.setGeometry(60, 60, 420, 300);
    window.menuBar()->insertItem("&File");
    window.menuBar()->insertItem("&Edit");
    auto* central = new VWidget(&window, "central");
    central->setBackgroundColor(white);
    window.setCentralWidget(central);
    const struct {
        VMainWindow::ToolBarDock dock;
        int length;
        bool newLine;
    } bars[] = {
        {VMainWindow::Top, 120, false},    {VMainWindow::Top, 90, false},     {VMainWindow::Top, 150, true},
        {VMainWindow::Left, 100, false},   {VMainWindow::Right, 80, false},   {VMainWindow::Bottom, 200, false},
        {VMainWindow::Hidden, 100, false}, {VMainWindow::Hidden, 100, false},
    };
    std::vector<VToolBar*> toolBars;
    for (const auto& b : bars) {
        auto* bar = new VToolBar(&window);
        auto* content = new VWidget(bar);
        const bool side = b.dock == VMainWindow::Left || b.dock == VMainWindow::Right;
        content->setFixedSize(side ? 20 : b.length - 13, side ? b.length - 13 : 20);
        window.moveToolBar(bar, b.dock, b.newLine, 99);
        toolBars.push_back(bar);
    }
    window.statusBar()->message("Ready");
    window.show();
    CHECK(vtest::waitUntil([&] { return toolBars[3]->x() == 0 && toolBars[4]->isVisible() && central->x() > 0; }));
    vtest::processEvents();

    const vtest::Grab grab = vtest::grabWindow(window.winId());
    REQUIRE(!grab.isNull());
    const VColorGroup& g = window.colorGroup();
    if (const char* path = std::getenv("VELTO_DOCKS_PPM"))
        CHECK(grab.savePpm(path));
    if (std::string(VApplication::style().className()) != "VWindowsStyle")
        return;
    // The hidden dock's handles lie in the strip under the menu bar, raised by light lines.
    const int strip = window.menuBar()->height() + 2;
    CHECK(grab.pixel(2, strip + 4) == g.light().rgb());
    CHECK(grab.pixel(32, strip + 4) == g.light().rgb());
    CHECK(grab.pixel(62, strip + 4) != g.light().rgb());
    // The central widget lies between the side docks.
    CHECK(grab.pixel(central->x() + 5, central->y() + 5) == 0xffffff);
}

TEST_CASE("a header of sections and a list view of a small tree with columns")
{
    vtest::application();
    VWidget window(nullptr, "views");
    window.setCaption("Velto views");
    window.setGeometry(60, 60, 420, 300);
    // A header with a pressed-looking sort arrow in its second section and an unlabelled third one.
    auto* header = new VHeader(&window, "header");
    header->addLabel("Name", 120);
    header->addLabel("Size", 80);
    header->addLabel(VString(), 70);
    header->setSortIndicator(1, false);
    header->setGeometry(4, 4, 412, header->sizeHint().height());
    // A tree: folders open and closed, a selected current row, a text too long for its column, a right-aligned
    // column of sizes.
    auto* view = new VListView(&window, "tree");
    view->setGeometry(4, header->height() + 10, 412, 300 - header->height() - 14);
    view->addColumn("Name", 150);
    view->addColumn("Size", 60);
    view->addColumn("Kind", 100);
    view->setColumnAlignment(1, AlignRight);
    view->setRootIsDecorated(true);
    view->setAllColumnsShowFocus(true);
    const auto add = [&](VListViewItem* parent, const char* name, const char* size, const char* kind) {
        auto* item = new VListViewItem(view);
        item->setText(0, name);
        item->setText(1, size);
        item->setText(2, kind);
        if (parent)
            parent->insertItem(item);
        return item;
    };
    VListViewItem* docs = add(nullptr, "Documents", "", "Folder");
    VListViewItem* letters = add(docs, "Letters", "", "Folder");
    add(letters, "to the bank.txt", "2 KB", "Text");
    add(letters, "a letter with a name much too long for its column.txt", "5 KB", "Text");
    VListViewItem* report = add(docs, "Report.txt", "12 KB", "Text");
    VListViewItem* pictures = add(nullptr, "Pictures", "", "Folder");
    add(pictures, "Holiday.png", "640 KB", "Image");
    add(nullptr, "Readme.txt", "1 KB", "Text");
    docs->setOpen(true);
    letters->setOpen(true);
    window.show();
    view->setFocus();
    view->setCurrentItem(report);
    view->setSelected(report, true);
    CHECK(vtest::waitUntil([&] { return view->isVisible() && view->itemRect(report).isValid(); }));
    vtest::Grab grab;
    CHECK(vtest::waitUntil([&] {
        vtest::processEvents();
        // Where the selected row's middle is now, right of its text.
        const VPoint row = view->viewport()->mapToGlobal(VPoint(140, view->itemRect(report).center().y()));
        const VPoint inWindow = window.mapFromGlobal(row);
        grab = vtest::grabWindow(window.winId());
        return !grab.isNull() && grab.pixel(inWindow.x(), inWindow.y()) == view->colorGroup().highlight().rgb();
    }));
    if (const char* path = std::getenv("VELTO_VIEWS_PPM"))
        CHECK(grab.savePpm(path));
}
