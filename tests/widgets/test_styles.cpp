/*
 * Checks the Windows, Motif, CDE and Platinum looks by what they measure, what they draw and what
 * they do to palettes and widgets. Drawing tests paint on a Canvas with a colour group whose roles
 * are set to different colours and then compare single pixels, so a wrong role or a shift by one
 * pixel shows. They share four style objects that are built on first use and not installed in the
 * application. Tests that install a style pass a new one, because the application deletes the
 * style it replaces, and they leave a plain Windows style behind. The start-up option is tried in
 * child programs, each with its own VApplication.
 */
#include <vapplication.h>
#include <vbitmap.h>
#include <vdrawutil.h>
#include <vfontmetrics.h>
#include <vimage.h>
#include <vlayout.h>
#include <vpainter.h>
#include <vpalette.h>
#include <vpixmap.h>
#include <vwidget.h>
#include <vcdestyle.h>
#include <vcombobox.h>
#include <vdialog.h>
#include <vlistbox.h>
#include <vlistview.h>
#include <vmenubar.h>
#include <vmotifstyle.h>
#include <vplatinumstyle.h>
#include <vpopupmenu.h>
#include <vprogressbar.h>
#include <vpushbutton.h>
#include <vscrollbar.h>
#include <vtabbar.h>
#include <vtoolbutton.h>
#include <viconset.h>
#include <vwindowsstyle.h>

#include "vkernel_p.h"
#include "vsignalrecorder.h"
#include "vtest.h"

#include <doctest.h>

#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace {

// Every role its own colour, so that a pixel names the role that drew it.
enum : VRgb {
    // The values have no alpha byte, and Canvas::at() strips it from what it reads, so the two
    // compare directly. Paper belongs to no role: a pixel of that colour was not drawn on. A new
    // entry has to differ from all the others, or tests could no longer tell the two roles apart.
    Fg = 0x101010,
    Btn = 0xc0c0c0,
    Lt = 0xf0f0f0,
    Mlt = 0xe0e0e0,
    Dk = 0x808080,
    Md = 0xa0a0a0,
    Txt = 0x200000,
    BtnTxt = 0x002000,
    Bse = 0xffffe0,
    Bg = 0xd0d0d0,
    Shd = 0x404040,
    Hl = 0x000080,
    HlTxt = 0x00ffff,
    Paper = 0x123456,
};

VColorGroup distinctGroup()
{
    VColorGroup g;
    // Roles missing from this table keep the colour that a default-constructed group gives them,
    // so a pixel test should not count on them.
    const std::pair<VColorGroup::ColorRole, VRgb> roles[] = {{VColorGroup::Foreground, Fg},
                                                             {VColorGroup::Button, Btn},
                                                             {VColorGroup::Light, Lt},
                                                             {VColorGroup::Midlight, Mlt},
                                                             {VColorGroup::Dark, Dk},
                                                             {VColorGroup::Mid, Md},
                                                             {VColorGroup::Text, Txt},
                                                             {VColorGroup::ButtonText, BtnTxt},
                                                             {VColorGroup::Base, Bse},
                                                             {VColorGroup::Background, Bg},
                                                             {VColorGroup::Shadow, Shd},
                                                             {VColorGroup::Highlight, Hl},
                                                             {VColorGroup::HighlightedText, HlTxt}};
    for (const auto& [role, rgb] : roles)
        g.setColor(role, VColor(rgb, 0xffffffff));
    return g;
}

// A pixmap filled with Paper to draw on, read back as an image.
class Canvas {
public:
    // The fill goes straight to the pixmap before the painter starts, so each canvas begins as
    // Paper all over, and the painter stays open until the first read.
    Canvas(int w, int h) : m_pixmap(w, h)
    {
        m_pixmap.fill(VColor(Paper, 0xffffffff));
        m_painter.begin(&m_pixmap);
    }
    // Good for drawing until the first call of at() or inked(), which ends the painter. Drawing
    // after that would not reach the image, which is converted just once.
    VPainter* painter() { return &m_painter; }
    // Returns the colour without its top byte. The coordinates are not checked, so the caller has
    // to keep them inside the size given to the constructor.
    VRgb at(int x, int y)
    {
        finish();
        return reinterpret_cast<const VRgb*>(m_image.scanLine(y))[x] & 0xffffffu;
    }
    /// How many pixels are not Paper.
    int inked()
    {
        finish();
        int n = 0;
        // Each at() calls finish() again, which returns at once now that the painter has ended.
        for (int y = 0; y < m_image.height(); ++y)
            for (int x = 0; x < m_image.width(); ++x)
                n += at(x, y) != Paper;
        return n;
    }

private:
    void finish()
    {
        // The open painter doubles as the mark that the drawing has not been read back yet: the
        // first call converts the pixmap, later ones leave at this test.
        if (!m_painter.isActive())
            return;
        m_painter.end();
        // A depth of 32 makes each scan line an array of VRgb, which at() relies on when it casts
        // the line and indexes it by x.
        m_image = m_pixmap.convertToImage().convertDepth(32);
    }
    // Declared before the painter, so it is destroyed after it; a canvas dropped without a read
    // still has its pixmap while the painter goes.
    VPixmap m_pixmap;
    VPainter m_painter;
    VImage m_image;
};

// Built on the first call, which test cases make after vtest::application(), and kept until the
// program ends. As test cases share the object, none may leave it changed. It must not be passed
// to VApplication::setStyle() either, because the application deletes a style when the next one
// replaces it, and this one is not on the heap.
VWindowsStyle& windowsStyle()
{
    static VWindowsStyle style;
    return style;
}

VMotifStyle& motifStyle()
{
    static VMotifStyle style;
    return style;
}

VCDEStyle& cdeStyle()
{
    static VCDEStyle style;
    return style;
}

VPlatinumStyle& platinumStyle()
{
    static VPlatinumStyle style;
    return style;
}

} // namespace

TEST_CASE("the application's default style is the Windows look, and each look is made by name")
{
    vtest::application();
    VStyle& style = VApplication::style();
    CHECK(std::string(style.className()) == "VWindowsStyle");

    // Each row names a look, the class and direct base class its meta object has to report, the
    // family code from guiStyle() and the width of the default-button indicator. The family is
    // coarser than the class: CDE reports MotifStyle, and Platinum reports WindowsStyle.
    const struct {
        const char* name;
        const char* className;
        const char* superClass;
        GUIStyle code;
        int indicatorWidth;
    } looks[] = {
        {"windows", "VWindowsStyle", "VCommonStyle", WindowsStyle, 1},
        {"motif", "VMotifStyle", "VCommonStyle", MotifStyle, 3},
        {"cde", "VCDEStyle", "VMotifStyle", MotifStyle, 3},
        {"platinum", "VPlatinumStyle", "VWindowsStyle", WindowsStyle, 3},
    };
    for (const auto& look : looks) {
        CAPTURE(look.name);
        // createStyle() returns a new object that the caller owns; here it is examined without
        // being installed, and deleted at the end of each pass.
        std::unique_ptr<VStyle> made(velto_upward.createStyle(look.name));
        REQUIRE(made);
        CHECK(std::string(made->className()) == look.className);
        CHECK(std::string(made->metaObject()->superClassName()) == look.superClass);
        CHECK(made->inherits("VCommonStyle"));
        CHECK(made->guiStyle() == look.code);
        CHECK(made->defaultButtonIndicatorWidth() == look.indicatorWidth);
    }
    CHECK(velto_upward.createStyle("nonsense") == nullptr);
    // Names are matched by case here, while the command-line option is tried below with CDE and
    // Platinum in capitals and still has to find its look.
    CHECK(velto_upward.createStyle("Motif") == nullptr);
    // The Motif looks come without highlight colours, as the application asks for them.
    std::unique_ptr<VStyle> motif(velto_upward.createStyle("motif"));
    CHECK_FALSE(static_cast<VMotifStyle*>(motif.get())->useHighlightColors());
}

namespace {

// A program started with \a option (and \a value, when given) runs in the look of \a className, its palette
// polished by it, and its lists and menus coloured as after changing to that look while running.
int startInLook(const char* option, const char* value, const char* name, const char* className)
{
    char program[] = "prog";
    // The strings own writable buffers, since argv needs char pointers that are not const. They
    // have to live as long as the application object, which is declared after them and so goes
    // first.
    std::string first(option), second(value ? value : "");
    // Without a value the third entry is already the closing null pointer and argc is 2; with one,
    // argc is 3 and the last entry closes the array.
    char* argv[] = {program, first.data(), value ? second.data() : nullptr, nullptr};
    int argc = value ? 3 : 2;
    VApplication app(argc, argv);
    // The application takes the options it knows out of argv, so the count falls from 2 or 3 to 1,
    // the program name alone.
    if (argc != 1)
        return 1;
    if (std::string(VApplication::style().className()) != className)
        return 2;
    VPalette polished = VApplication::palette();
    // Polishing a copy once more must change nothing. If the start-up had skipped the polish, the
    // copy would come out different from the application's palette.
    VApplication::style().polish(polished);
    if (polished != VApplication::palette())
        return 3;
    VListBox list(nullptr, "list");
    VListView view(nullptr, "view");
    VPopupMenu menu(nullptr, "menu");
    VMenuBar bar(nullptr, "bar");
    // Copies taken before setStyle() below, so that they can be compared with the palettes after
    // the change.
    const VPalette atStart[] = {VApplication::palette(&list), VApplication::palette(&view),
                                VApplication::palette(&menu), VApplication::palette(&bar)};
    // The Motif looks select in inverse video everywhere, lists and menus included.
    const bool inverse = VApplication::style().guiStyle() == MotifStyle;
    for (int i = 0; i < 4; ++i) {
        const VColorGroup& g = atStart[i].active();
        // Fails in both directions: when a Motif look does not select in inverse video, and when
        // Platinum does. Widget i gives the code 4 + i, so the popup menu gives 6.
        if ((g.highlight() == g.text() && g.highlightedText() == g.base()) != inverse)
            return 4 + i;
    }
    // Sets the same look again, this time through the path for running programs. Widget palettes
    // that only one of the two paths coloured would now differ.
    VApplication::setStyle(velto_upward.createStyle(name));
    const VPalette changed[] = {VApplication::palette(&list), VApplication::palette(&view),
                                VApplication::palette(&menu), VApplication::palette(&bar)};
    for (int i = 0; i < 4; ++i) {
        if (atStart[i] != changed[i])
            return 8 + i;
    }
    return 0;
}

} // namespace

// The name is the key by which runChild() starts this body, so it has to match the list in the
// test case below. The three children cover both spellings of the option, with an equals sign and
// with a separate value.
VTEST_CHILD("motif look option") { return startInLook("-style=motif", nullptr, "motif", "VMotifStyle"); }
VTEST_CHILD("cde look option") { return startInLook("-style", "CDE", "cde", "VCDEStyle"); }
VTEST_CHILD("platinum look option") { return startInLook("-style=Platinum", nullptr, "platinum", "VPlatinumStyle"); }

TEST_CASE("the -style option starts a program in the look it names")
{
    for (const char* child : {"motif look option", "cde look option", "platinum look option"}) {
        CAPTURE(std::string(child));
        // Each look needs a process of its own, because the option is read when the application
        // object is constructed and this program already has one.
        CHECK(vtest::runChild(child).exitCode == 0);
    }
}

TEST_CASE("style measurements across the four looks")
{
    vtest::application();
    const VFontMetrics fm(VApplication::font());
    VPopupMenu menu(nullptr, "measured menu");
    // The tab splits the item into its text and its accelerator, which makes the look reserve room
    // for the accelerator column.
    const int tabbed = menu.insertItem("&Open\tCtrl+O");
    const int separator = menu.insertSeparator();

    // A bar 100 long and 16 wide whose page is about a fifth of its range.
    VWidget holder(nullptr, "holder");
    // The bar is a child of holder and is declared after it, so it is destroyed first and holder
    // does not delete an object on the stack.
    VScrollBar bar(Horizontal, &holder, "measured bar");
    bar.resize(100, 16);
    bar.setRange(0, 100);
    bar.setSteps(1, 43);

    struct ScrollMetrics {
        int buttonSize, sliderMin, sliderMax, sliderLength;
    };
    // One row for each look, with the values expected of it. The slider numbers hang together. In
    // the Windows row two buttons of 16 leave 68 pixels, of which a page of 43 in 143 takes 20 in
    // whole pixels, so the slider can start from 16 up to 16 + 68 - 20 = 64. In the Motif row the
    // room is 72 from x 14, which gives 21 and 14 + 72 - 21 = 65.
    const struct {
        VStyle& style;
        VRect buttonRect, toolButtonRect;
        int frameWidth, handleExtent;
        VSize radio, check;
        int sliderLength, dragDistance, splitterWidth, shift;
        VRect combo, comboFocus; // of a combo box at (10, 0), 100 x 24
        int menuWidth;           // besides the text of a checkable menu's item with an accelerator
        ScrollMetrics scroll;
        // Platinum differs in kind here: both its buttons sit at the right end, so x 70 is SubLine
        // and x 90 is AddLine, while x 0 is already SubPage because the slider starts at 1.
        VStyle::ScrollControl over[6]; // at x = 0, 10, 20, 50, 70, 90 with the slider at its start
        int hugeRangeSlider, halfRangeSlider;
    } looks[] = {
        {windowsStyle(),
         VRect(VPoint(2, 2), VPoint(7, 7)),
         VRect(VPoint(7, 7), VPoint(12, 12)),
         2,
         11,
         VSize(12, 12),
         VSize(13, 13),
         11,
         20,
         6,
         1,
         VRect(VPoint(12, 2), VPoint(91, 21)),
         VRect(VPoint(13, 3), VPoint(90, 20)),
         48,
         {16, 16, 64, 20},
         {VStyle::SubLine, VStyle::SubLine, VStyle::Slider, VStyle::AddPage, VStyle::AddPage, VStyle::AddLine},
         9,
         34},
        {motifStyle(),
         VRect(VPoint(2, 2), VPoint(7, 7)),
         VRect(VPoint(7, 7), VPoint(12, 12)),
         2,
         9,
         VSize(13, 13),
         VSize(13, 13),
         30,
         -1,
         10,
         0,
         VRect(VPoint(13, 3), VPoint(91, 20)),
         VRect(VPoint(93, 2), VPoint(106, 19)),
         36,
         {12, 14, 65, 21},
         {VStyle::SubLine, VStyle::SubLine, VStyle::Slider, VStyle::AddPage, VStyle::AddPage, VStyle::AddLine},
         9,
         36},
        {cdeStyle(),
         VRect(VPoint(1, 1), VPoint(8, 8)),
         VRect(VPoint(6, 6), VPoint(13, 13)),
         1,
         9,
         VSize(13, 13),
         VSize(13, 13),
         30,
         -1,
         10,
         0,
         VRect(VPoint(12, 2), VPoint(91, 21)),
         VRect(VPoint(93, 2), VPoint(107, 20)),
         36,
         {14, 15, 64, 21},
         {VStyle::SubLine, VStyle::SubLine, VStyle::Slider, VStyle::AddPage, VStyle::AddPage, VStyle::AddLine},
         9,
         35},
        {platinumStyle(),
         VRect(VPoint(3, 3), VPoint(6, 6)),
         VRect(VPoint(7, 7), VPoint(12, 12)),
         2,
         11,
         VSize(18, 18),
         VSize(15, 13),
         17,
         -1,
         6,
         0,
         VRect(VPoint(13, 3), VPoint(90, 20)),
         VRect(VPoint(14, 4), VPoint(89, 19)),
         48,
         {16, 1, 48, 20},
         {VStyle::SubPage, VStyle::Slider, VStyle::Slider, VStyle::AddPage, VStyle::SubLine, VStyle::AddLine},
         9,
         33},
    };
    for (const auto& look : looks) {
        VStyle& style = look.style;
        CAPTURE(std::string(style.className()));
        CHECK(style.buttonRect(0, 0, 10, 10) == look.buttonRect);
        CHECK(style.toolButtonRect(5, 5, 10, 10) == look.toolButtonRect);
        CHECK(style.defaultFrameWidth() == look.frameWidth);
        CHECK(style.scrollBarExtent() == VSize(16, 16));
        CHECK(style.toolBarHandleExtent() == look.handleExtent);
        CHECK(style.exclusiveIndicatorSize() == look.radio);
        CHECK(style.indicatorSize() == look.check);
        CHECK(style.sliderLength() == look.sliderLength);
        CHECK(style.maximumSliderDragDistance() == look.dragDistance);
        CHECK(style.splitterWidth() == look.splitterWidth);
        // Starting from -1, which no row expects, shows up a look that leaves the arguments
        // unwritten; a start of 0 would hide that for the looks without a shift.
        int dx = -1, dy = -1;
        style.getButtonShift(dx, dy);
        CHECK((dx == look.shift && dy == look.shift));
        CHECK(style.comboButtonRect(10, 0, 100, 24) == look.combo);
        CHECK(style.comboButtonFocusRect(10, 0, 100, 24) == look.comboFocus);
        CHECK(style.popupSubmenuIndicatorWidth(fm) == fm.ascent() + 6);
        CHECK(style.extraPopupMenuItemWidth(true, 0, menu.findItem(tabbed), fm) == look.menuWidth);
        // The separator's extra width is the same for all four looks, unlike that of a text item,
        // so it is not in the table.
        CHECK(style.extraPopupMenuItemWidth(true, 0, menu.findItem(separator), fm) == 10);
        CHECK(style.popupMenuItemHeight(false, menu.findItem(tabbed), fm) == fm.height() + 8);
        CHECK(style.popupMenuItemHeight(false, menu.findItem(separator), fm) == 2);

        // The previous pass left the bar with the empty range 5 to 5, so the normal range and
        // steps have to be set again before measuring.
        bar.setRange(0, 100);
        bar.setSteps(1, 43);
        int sliderMin = 0, sliderMax = 0, sliderLength = 0, buttonSize = 0;
        style.scrollBarMetrics(&bar, sliderMin, sliderMax, sliderLength, buttonSize);
        CHECK(buttonSize == look.scroll.buttonSize);
        CHECK(sliderMin == look.scroll.sliderMin);
        CHECK(sliderMax == look.scroll.sliderMax);
        CHECK(sliderLength == look.scroll.sliderLength);
        const int xs[] = {0, 10, 20, 50, 70, 90};
        for (int i = 0; i < 6; ++i) {
            CAPTURE(xs[i]);
            // The slider is said to stand at its least position, so for the Windows look it covers
            // x 16 to 35: x 10 is still the button, x 20 the slider and x 50 the page area.
            CHECK(style.scrollBarPointOver(&bar, sliderMin, VPoint(xs[i], 8)) == look.over[i]);
        }
        // The bar covers x 0 to 99 and y 0 to 15, so this point is one pixel too far right and the
        // next one is one pixel too high.
        CHECK(style.scrollBarPointOver(&bar, sliderMin, VPoint(100, 8)) == VStyle::NoScrollControl);
        CHECK(style.scrollBarPointOver(&bar, sliderMin, VPoint(50, -1)) == VStyle::NoScrollControl);

        // The whole int range with a page of one, and half of it with a page as long: no overflow, no division
        // by zero, the same clamps.
        bar.setRange(INT_MIN, INT_MAX);
        // The span from INT_MIN to INT_MAX does not fit an int, and a page of 1 in it would round
        // to a slider of no length. All looks then fall back to the same shortest slider, 9.
        bar.setSteps(1, 1);
        style.scrollBarMetrics(&bar, sliderMin, sliderMax, sliderLength, buttonSize);
        CHECK(sliderLength == look.hugeRangeSlider);
        bar.setRange(0, 0x3fffffff);
        // Range and page add up to 0x7fffffff, the greatest int, with the page a hair over half.
        // The slider gets half the room in whole pixels: 34 of 68 for Windows, 36 of 72 for Motif,
        // 35 of 70 for CDE and 33 of 67 for Platinum.
        bar.setSteps(1, 0x40000000);
        style.scrollBarMetrics(&bar, sliderMin, sliderMax, sliderLength, buttonSize);
        CHECK(sliderLength == look.halfRangeSlider);
        // An empty range gives the slider the whole room.
        bar.setRange(5, 5);
        style.scrollBarMetrics(&bar, sliderMin, sliderMax, sliderLength, buttonSize);
        // A slider as long as its room cannot move, so its least and greatest positions fall
        // together.
        CHECK(sliderMax == sliderMin);
    }

    const struct {
        int height, width;
    } indicator[] = {{-10, 12}, {0, 12}, {20, 12}, {42, 12}, {43, 13}, {45, 13}, {46, 14}};
    // The expected widths agree with (height - 4) / 3 in whole numbers, but not less than 12: 42
    // gives 38 / 3 = 12, 43 gives 39 / 3 = 13, 45 still 13, and 46 gives 42 / 3 = 14. The heights
    // of 0 and below end at the lower limit too.
    for (const auto& c : indicator) {
        CAPTURE(c.height);
        CHECK(windowsStyle().menuButtonIndicatorWidth(c.height) == c.width);
    }
}

TEST_CASE("a style's own record goes with it")
{
    vtest::application();
    auto* first = new VWindowsStyle;
    // The value 7 differs from the 1 that the constructor sets, so it would be recognised if it
    // turned up in a later style.
    first->setDefaultButtonIndicatorWidth(7);
    CHECK(first->defaultButtonIndicatorWidth() == 7);
    delete first;
    // Whether or not it lands at the same address, a new style starts from its constructor's values.
    for (int i = 0; i < 4; ++i) {
        // Each pass frees its style before the next one is made, which gives the allocator several
        // chances to hand out a used address again.
        std::unique_ptr<VWindowsStyle> next(new VWindowsStyle);
        CHECK(next->defaultButtonIndicatorWidth() == 1);
        CHECK(next->scrollBarExtent() == VSize(16, 16));
    }
}

TEST_CASE("the shaded panel checks its size")
{
    vtest::application();
    const VColorGroup g = distinctGroup();
    VWindowsStyle& style = windowsStyle();
    {
        Canvas c(20, 20);
        // The qualified name calls the base class version directly and goes round the override in
        // VWindowsStyle. A width or a height of 0 draws nothing and gives no warning, unlike the
        // negative line width below.
        style.VStyle::drawPanel(c.painter(), 2, 2, 0, 10, g, false, 1);
        style.VStyle::drawPanel(c.painter(), 2, 2, 10, 0, g, false, 1);
        CHECK(c.inked() == 0);
    }
    {
        Canvas c(20, 20);
        // The guard has to exist before the call, since it is the call that raises the warning.
        const vtest::ExpectWarning warning("ASSERT: \"w > 0 && h > 0 && lineWidth >= 0\" in kernel/vstyle (449)");
        style.VStyle::drawPanel(c.painter(), 2, 2, 10, 10, g, false, -1);
        CHECK(c.inked() == 0);
    }
    {
        // One line of light above and left, dark below and right; two lines for width 2 other than the
        // Windows bevel.
        Canvas c(20, 20);
        const VBrush fill(VColor(Bse, 0xffffffff));
        style.drawPanel(c.painter(), 2, 2, 10, 10, g, false, 1, &fill);
        // The panel covers 2 to 11 both ways. The light lines stop at 10, and the corners (11, 2)
        // and (2, 11) belong to the dark lines, so a change in the order of drawing would show
        // there. The fill takes the rest, 3 to 10.
        CHECK(c.at(2, 2) == Lt);
        CHECK(c.at(10, 2) == Lt);
        CHECK(c.at(2, 10) == Lt);
        CHECK(c.at(11, 2) == Dk);
        CHECK(c.at(2, 11) == Dk);
        CHECK(c.at(11, 11) == Dk);
        CHECK(c.at(3, 3) == Bse);
        CHECK(c.at(10, 10) == Bse);
        CHECK(c.at(12, 12) == Paper);
    }
}

TEST_CASE("the Windows bevels by their colour roles")
{
    vtest::application();
    const VColorGroup g = distinctGroup();
    VWindowsStyle& style = windowsStyle();
    // outer top-left, outer bottom-right, inner top-left, inner bottom-right, inside.
    struct Expected {
        VRgb c1, c2, c3, c4, inside;
    };
    const VBrush base(VColor(Bse, 0xffffffff));
    const struct {
        const char* name;
        std::function<void(VPainter*)> draw;
        Expected expected;
    } cases[] = {
        {"raised button", [&](VPainter* p) { style.drawButton(p, 2, 2, 12, 10, g, false); }, {Lt, Shd, Btn, Dk, Btn}},
        {"sunken button",
         [&](VPainter* p) { style.drawButton(p, 2, 2, 12, 10, g, true, &base); },
         {Shd, Lt, Dk, Btn, Bse}},
        {"bevel button",
         [&](VPainter* p) { style.drawBevelButton(p, 2, 2, 12, 10, g, false); },
         {Lt, Shd, Btn, Dk, Btn}},
        {"raised panel",
         [&](VPainter* p) { style.drawPanel(p, 2, 2, 12, 10, g, false, 2, &base); },
         {Lt, Shd, Mlt, Dk, Bse}},
        {"sunken panel",
         [&](VPainter* p) { style.drawPanel(p, 2, 2, 12, 10, g, true, 2, &base); },
         {Dk, Lt, Shd, Mlt, Bse}},
        {"popup panel",
         [&](VPainter* p) { style.drawPopupPanel(p, 2, 2, 12, 10, g, 1, &base); },
         {Mlt, Shd, Lt, Dk, Bse}},
        {"splitter", [&](VPainter* p) { style.drawSplitter(p, 2, 2, 12, 10, g, Vertical); }, {Mlt, Shd, Lt, Dk, Paper}},
    };
    for (const auto& k : cases) {
        CAPTURE(k.name);
        // A new canvas for each case, because reading the first pixel ends the painter.
        Canvas c(20, 20);
        k.draw(c.painter());
        // (2, 2, 12, 10): right edge 13, bottom edge 11.
        CHECK(c.at(2, 2) == k.expected.c1);
        // The top line ends at 12, one short of the right edge, as the corner (13, 2) belongs to
        // the outer right line. The inner ring repeats this one pixel further in, with (12, 3) and
        // (3, 10) on its right and bottom lines.
        CHECK(c.at(12, 2) == k.expected.c1);
        CHECK(c.at(2, 10) == k.expected.c1);
        CHECK(c.at(13, 2) == k.expected.c2);
        CHECK(c.at(2, 11) == k.expected.c2);
        CHECK(c.at(13, 11) == k.expected.c2);
        CHECK(c.at(3, 3) == k.expected.c3);
        CHECK(c.at(11, 3) == k.expected.c3);
        CHECK(c.at(3, 9) == k.expected.c3);
        CHECK(c.at(12, 3) == k.expected.c4);
        CHECK(c.at(3, 10) == k.expected.c4);
        // The inside runs from (4, 4) to (11, 9); these are its two opposite corners.
        CHECK(c.at(4, 4) == k.expected.inside);
        CHECK(c.at(11, 9) == k.expected.inside);
        CHECK(c.at(14, 12) == Paper);
        CHECK(c.at(1, 1) == Paper);
    }
}

TEST_CASE("Windows arrows, enabled and disabled")
{
    vtest::application();
    const VColorGroup g = distinctGroup();
    VWindowsStyle& style = windowsStyle();
    {
        // Centre (10, 10): the down arrow's rows are 7, 5, 3 wide and a tip below.
        Canvas c(20, 20);
        style.drawArrow(c.painter(), DownArrow, false, 5, 5, 10, 10, g, true);
        CHECK(c.at(6, 8) == BtnTxt);
        CHECK(c.at(12, 8) == BtnTxt);
        CHECK(c.at(13, 8) == Paper);
        CHECK(c.at(7, 9) == BtnTxt);
        CHECK(c.at(11, 9) == BtnTxt);
        CHECK(c.at(6, 9) == Paper);
        CHECK(c.at(9, 11) == BtnTxt);
        CHECK(c.at(9, 12) == Paper);
        // The total has to match as well, so a stray pixel anywhere on the canvas fails the test
        // even if the points above are right.
        CHECK(c.inked() == 7 + 5 + 3 + 1);
    }
    {
        Canvas c(20, 20);
        style.drawArrow(c.painter(), DownArrow, false, 5, 5, 10, 10, g, false);
        // A disabled arrow is drawn twice, in Light one pixel right and down and in Mid at its own
        // place. The tip at (9, 11) is therefore Mid, and its shadow at (10, 12) stays Light.
        CHECK(c.at(9, 11) == Md);
        CHECK(c.at(10, 12) == Lt);
    }
    {
        // Pressed: one pixel right and down, over the fill.
        Canvas c(20, 20);
        const VBrush fill(VColor(Bse, 0xffffffff));
        style.drawArrow(c.painter(), UpArrow, true, 5, 5, 10, 10, g, true, &fill);
        // A corner of the area beside the arrow's tip has to show the fill, so the brush covers
        // the background and not the arrow.
        CHECK(c.at(6, 6) == Bse);
        CHECK(c.at(10, 9) == BtnTxt);
        CHECK(c.at(7, 12) == BtnTxt);
        CHECK(c.at(13, 12) == BtnTxt);
    }
    {
        Canvas c(20, 20);
        const VBrush fill(VColor(Bse, 0xffffffff));
        // Neither 4 nor -1 is an arrow type. Such a call has to leave the canvas alone altogether,
        // the fill included.
        style.drawArrow(c.painter(), 4, false, 5, 5, 10, 10, g, true, &fill);
        style.drawArrow(c.painter(), -1, false, 5, 5, 10, 10, g, true, &fill);
        CHECK(c.inked() == 0);
    }
}

TEST_CASE("Windows indicators")
{
    vtest::application();
    const VColorGroup g = distinctGroup();
    VWindowsStyle& style = windowsStyle();
    {
        Canvas c(20, 20);
        // The state argument is 2 for on, 0 for off and 1 for unchanged, as the three blocks here
        // and the table of pixels further down use it.
        style.drawIndicator(c.painter(), 0, 0, 13, 13, g, 2);
        CHECK(c.at(0, 0) == Dk);
        CHECK(c.at(12, 12) == Lt);
        CHECK(c.at(1, 1) == Shd);
        CHECK(c.at(2, 2) == Bse);
        // The mark: columns 3 to 5 from rows 5 to 7 going down, 6 to 9 going up.
        CHECK(c.at(3, 5) == Txt);
        CHECK(c.at(3, 7) == Txt);
        // Each column of the mark is three pixels high, so row 8 is free again after rows 5 to 7,
        // and column 9 covers rows 3 to 5 and is free at 6.
        CHECK(c.at(3, 8) == Bse);
        CHECK(c.at(5, 9) == Txt);
        CHECK(c.at(9, 3) == Txt);
        CHECK(c.at(9, 5) == Txt);
        CHECK(c.at(9, 6) == Bse);
    }
    {
        Canvas c(20, 20);
        // The last argument says that the box is held down. The field then takes the button colour
        // instead of Base, and with state 0 there is no mark at (3, 5).
        style.drawIndicator(c.painter(), 0, 0, 13, 13, g, 0, true);
        CHECK(c.at(2, 2) == Btn);
        CHECK(c.at(3, 5) == Btn);
    }
    {
        Canvas c(20, 20);
        style.drawIndicator(c.painter(), 0, 0, 13, 13, g, 1);
        // The unchanged state keeps the shape of the mark but draws it in Dark instead of Text.
        CHECK(c.at(3, 5) == Dk);
    }
    {
        Canvas c(20, 20);
        // The square around the round button is painted in the painter's background colour, so it
        // is set to a known one first; without it the corner test below would have nothing to
        // expect.
        c.painter()->setBackgroundColor(VColor(Bg, 0xffffffff));
        style.drawExclusiveIndicator(c.painter(), 2, 2, 12, 12, g, true);
        CHECK(c.at(2, 2) == Bg);
        // Coordinates are written as the origin 2 plus an offset within the 12 x 12 button. Going
        // inwards from the top come Dark and Shadow, from the right Light and Midlight, and then
        // the Base field.
        CHECK(c.at(2 + 4, 2 + 0) == Dk);
        CHECK(c.at(2 + 4, 2 + 1) == Shd);
        CHECK(c.at(2 + 11, 2 + 5) == Lt);
        CHECK(c.at(2 + 10, 2 + 5) == Mlt);
        CHECK(c.at(2 + 3, 2 + 5) == Bse);
        CHECK(c.at(2 + 5, 2 + 4) == Txt);
        CHECK(c.at(2 + 6, 2 + 7) == Txt);
        CHECK(c.at(2 + 4, 2 + 5) == Txt);
        // The corner of the dot stays Base while its neighbours (5, 4) and (4, 5) are Text, which
        // makes the dot round.
        CHECK(c.at(2 + 4, 2 + 4) == Bse);
    }
}

TEST_CASE("Windows combo button and slider")
{
    vtest::application();
    const VColorGroup g = distinctGroup();
    VWindowsStyle& style = windowsStyle();
    {
        // Drawn at x = 10, the arrow button still sits w - 18 from the left edge.
        Canvas c(60, 20);
        style.drawComboButton(c.painter(), 10, 0, 40, 20, g, false);
        CHECK(c.at(10, 0) == Mlt);
        CHECK(c.at(13, 3) == Bse);
        // With w = 40 the button starts at column 22 and ends at column 37, where its outer right
        // line is Shadow. Inside that ring come Light at 23 and Dark at 36.
        CHECK(c.at(22, 2) == Mlt);
        CHECK(c.at(23, 3) == Lt);
        CHECK(c.at(36, 3) == Dk);
        CHECK(c.at(37, 3) == Shd);
        CHECK(c.at(24, 4) == Btn);
    }
    {
        Canvas c(30, 30);
        // The last two arguments ask for ticks above and below. With neither, the handle is a
        // plain raised rectangle from (2, 2) to (12, 21).
        style.drawSlider(c.painter(), 2, 2, 11, 20, g, Horizontal, false, false);
        CHECK(c.at(2, 2) == Lt);
        CHECK(c.at(12, 21) == Shd);
        CHECK(c.at(5, 5) == Btn);
    }
    {
        // Ticks below: the handle points down, its tip at the middle of the bottom.
        Canvas c(30, 30);
        style.drawSlider(c.painter(), 2, 2, 11, 20, g, Horizontal, false, true);
        CHECK(c.at(2, 2) == Lt);
        // The middle of 11 columns from x 2 is 2 + 11 / 2 = 7. The two bottom corners lie outside
        // the point, and the look paints them in Background, so they do not keep Paper.
        CHECK(c.at(7, 21) != Bg);
        CHECK(c.at(2, 21) == Bg);
        CHECK(c.at(12, 21) == Bg);
    }
    {
        Canvas c(30, 30);
        // The centre 10 counts from the top edge y = 2, so it is row 12 on the canvas, and the
        // groove takes the four rows 10 to 13 around it.
        style.drawSliderGroove(c.painter(), 2, 2, 20, 20, g, 10, Horizontal);
        CHECK(c.at(2, 10) == Dk);
        CHECK(c.at(5, 11) == Shd);
        CHECK(c.at(5, 13) == Lt);
    }
}

TEST_CASE("the tool bar handle of the Windows code")
{
    vtest::application();
    const VColorGroup g = distinctGroup();
    VWindowsStyle& style = windowsStyle();
    Canvas c(30, 30);
    // The rectangle starts at (5, 5), and the checks below write each point as that origin plus an
    // offset. Each panel is three rows high, Light on its first and Dark on its last, and leaves
    // the left edge of the strip free.
    style.drawToolBarHandle(c.painter(), VRect(5, 5, 20, 11), Vertical, false, g);
    // Two raised one-pixel panels across the strip at rows 4 and 7.
    CHECK(c.at(5 + 2, 5 + 4) == Lt);
    CHECK(c.at(5 + 2, 5 + 6) == Dk);
    CHECK(c.at(5 + 2, 5 + 7) == Lt);
    CHECK(c.at(5 + 2, 5 + 9) == Dk);
    CHECK(c.at(5 + 0, 5 + 4) == Paper);
}

namespace {

// All three states share one group, so widgets drawn with this palette give the same pixels
// whether they are active or not.
VPalette distinctPalette()
{
    const VColorGroup g = distinctGroup();
    return VPalette(g, g, g);
}

struct Pixel {
    int x, y;
    VRgb rgb;
};

} // namespace

TEST_CASE("telling pixels of the four looks")
{
    vtest::application();
    const VColorGroup g = distinctGroup();
    const VPalette palette = distinctPalette();
    const VRgb Wht = 0xffffff;
    // Two shades that looks derive from a role instead of taking from the group. They are computed
    // with the same dark() call and cut to 24 bits, as Canvas::at() returns them.
    const VRgb Dk2 = VColor(Dk, 0xffffffff).dark().rgb() & 0xffffffu;
    const VRgb Md2 = VColor(Md, 0xffffffff).dark().rgb() & 0xffffffu;

    // Only a dialog's buttons can be its default.
    VDialog dialog(nullptr, "dialog");
    // The widgets on the stack come after their parents dialog and holder and so are destroyed
    // before them. Reversing a pair would let the parent delete a stack object.
    VPushButton defaultButton("Default", &dialog, "default button");
    defaultButton.setPalette(palette);
    defaultButton.resize(80, 25);
    defaultButton.setDefault(true);
    VWidget holder(nullptr, "holder");
    VScrollBar bar(Horizontal, &holder, "drawn bar");
    bar.setPalette(palette);
    bar.resize(100, 16);
    bar.setRange(0, 100);
    bar.setSteps(1, 43);
    VTabBar tabs(&holder, "drawn tabs");
    tabs.setPalette(palette);
    tabs.resize(200, 24);
    VTabBar tabsBelow(&holder, "tabs below");
    tabsBelow.setShape(VTabBar::RoundedBelow);
    tabsBelow.setPalette(palette);
    tabsBelow.resize(200, 24);
    VScrollBar emptyBar(Horizontal, &holder, "empty bar");
    emptyBar.setPalette(palette);
    emptyBar.resize(100, 16);
    // With the least and the greatest value equal, the slider has no place to move to; the last
    // row draws this bar.
    emptyBar.setRange(5, 5);
    VPopupMenu menu(nullptr, "drawn menu");
    const int checked = menu.insertItem("&Wrap\tCtrl+W");
    menu.setItemChecked(checked, true);
    VPopupMenu* submenu = new VPopupMenu(&menu, "drawn submenu");
    const int more = menu.insertItem("&More", submenu);

    // The order has to match the four lists in each row's expected array: Windows, Motif, CDE,
    // Platinum.
    VStyle* styles[] = {&windowsStyle(), &motifStyle(), &cdeStyle(), &platinumStyle()};
    enum { W, M, C, P };
    // Each row draws one control with every look and lists the pixels that tell the looks apart.
    // An empty list means that the look is still drawn but nothing is compared. The lambdas hold
    // the widgets and colours above by reference.
    const struct {
        const char* what;
        std::function<void(VStyle&, VPainter*)> draw;
        std::vector<Pixel> expected[4];
    } rows[] = {
        {"raised button (2, 2, 12, 10)",
         [&](VStyle& s, VPainter* p) { s.drawButton(p, 2, 2, 12, 10, g, false); },
         {{{2, 2, Lt}, {3, 3, Btn}, {5, 5, Btn}, {12, 10, Dk}, {13, 11, Shd}},
          {{2, 2, Lt}, {3, 3, Lt}, {5, 5, Btn}, {12, 10, Dk}, {13, 11, Dk}},
          {{2, 2, Lt}, {3, 3, Btn}, {5, 5, Btn}, {12, 10, Btn}, {13, 11, Dk}},
          {{2, 2, Bg}, {3, 3, Shd}, {4, 4, Btn}, {5, 5, Wht}, {6, 6, Btn}, {12, 10, Shd}, {13, 11, Bg}}}},
        {"sunken button (2, 2, 12, 10)",
         [&](VStyle& s, VPainter* p) { s.drawButton(p, 2, 2, 12, 10, g, true); },
         {{{2, 2, Shd}, {3, 3, Dk}, {5, 5, Btn}, {12, 10, Btn}, {13, 11, Lt}},
          {{2, 2, Dk}, {3, 3, Dk}, {5, 5, Md}, {12, 10, Lt}, {13, 11, Lt}},
          {{2, 2, Dk}, {3, 3, Md}, {5, 5, Md}, {12, 10, Md}, {13, 11, Lt}},
          {{2, 2, Bg}, {3, 3, Shd}, {4, 3, Dk2}, {4, 4, Dk}, {12, 10, Shd}, {11, 9, Dk}, {13, 11, Bg}}}},
        {"small raised bevel button (2, 2, 12, 10)",
         [&](VStyle& s, VPainter* p) { s.drawBevelButton(p, 2, 2, 12, 10, g, false); },
         {{{2, 2, Lt}, {3, 3, Btn}, {13, 11, Shd}},
          {{2, 2, Lt}, {3, 3, Lt}, {13, 11, Dk}},
          {{2, 2, Lt}, {3, 3, Btn}, {13, 11, Dk}},
          {{2, 2, Dk}, {3, 3, Lt}, {12, 10, Md}, {13, 11, Dk2}, {4, 4, Btn}}}},
        {"large sunken bevel button (0, 0, 40, 40)",
         [&](VStyle& s, VPainter* p) { s.drawBevelButton(p, 0, 0, 40, 40, g, true); },
         {{{0, 0, Shd}, {39, 39, Lt}},
          {{0, 0, Dk}, {1, 1, Dk}, {2, 2, Md}, {39, 39, Lt}},
          {{0, 0, Dk}, {1, 1, Md}, {39, 39, Lt}},
          {{1, 1, Dk2}, {38, 38, Mlt}, {37, 37, Btn}, {39, 39, Dk}, {10, 10, Md}}}},
        {"right arrow (2, 2, 9, 9)",
         [&](VStyle& s, VPainter* p) { s.drawArrow(p, RightArrow, false, 2, 2, 9, 9, g, true); },
         {{{8, 6, BtnTxt}, {2, 6, Paper}},
          {{2, 6, Lt}, {3, 2, Lt}, {3, 10, Dk}, {8, 6, Dk}, {4, 6, Btn}},
          {{2, 6, Lt}, {3, 2, Lt}, {3, 10, Dk}, {8, 6, Btn}, {4, 6, Btn}},
          {{8, 6, BtnTxt}, {2, 6, Paper}}}},
        {"disabled right arrow (2, 2, 9, 9)",
         [&](VStyle& s, VPainter* p) { s.drawArrow(p, RightArrow, false, 2, 2, 9, 9, g, false); },
         {{{8, 6, Md}, {9, 7, Lt}},
          {{2, 6, Btn}, {3, 10, Btn}, {4, 6, Md}},
          {{2, 6, Btn}, {3, 10, Btn}, {4, 6, Md}},
          {{8, 6, Md}, {9, 7, Lt}}}},
        {"pressed down arrow (2, 2, 9, 9)",
         [&](VStyle& s, VPainter* p) { s.drawArrow(p, DownArrow, true, 2, 2, 9, 9, g, true); },
         {{{7, 6, BtnTxt}},
          {{6, 2, Dk}, {2, 3, Dk}, {10, 3, Lt}},
          {{6, 2, Dk}, {2, 3, Dk}, {10, 3, Lt}},
          {{7, 6, BtnTxt}}}},
        {"check box on (0, 0, 13, 13)",
         [&](VStyle& s, VPainter* p) { s.drawIndicator(p, 0, 0, 13, 13, g, 2); },
         {{{0, 0, Dk}, {1, 1, Shd}, {3, 5, Txt}, {12, 12, Lt}},
          {{0, 0, Dk}, {1, 1, Dk}, {3, 5, Md}, {12, 12, Lt}},
          {{0, 0, Dk}, {1, 1, Btn}, {3, 5, Fg}, {12, 12, Lt}},
          {{0, 0, Shd}, {1, 1, Lt}, {3, 5, Fg}, {9, 11, Dk}, {12, 12, Bg}}}},
        {"check box off and pressed (0, 0, 13, 13)",
         [&](VStyle& s, VPainter* p) { s.drawIndicator(p, 0, 0, 13, 13, g, 0, true); },
         {{{2, 2, Btn}, {3, 5, Btn}},
          {{0, 0, Dk}, {2, 2, Md}},
          {{0, 0, Dk}, {2, 2, Md}},
          {{0, 0, Shd}, {1, 1, Md2}, {2, 2, Dk}}}},
        {"check box off (0, 0, 13, 13)",
         [&](VStyle& s, VPainter* p) { s.drawIndicator(p, 0, 0, 13, 13, g, 0); },
         {{{0, 0, Dk}, {2, 2, Bse}},
          {{0, 0, Lt}, {1, 1, Lt}, {2, 2, Btn}, {12, 12, Dk}},
          {{0, 0, Lt}, {1, 1, Btn}, {12, 12, Dk}},
          {{0, 0, Shd}, {1, 1, Lt}, {2, 2, Btn}}}},
        {"check box unchanged (0, 0, 13, 13)",
         [&](VStyle& s, VPainter* p) { s.drawIndicator(p, 0, 0, 13, 13, g, 1); },
         {{{3, 5, Dk}},
          {{0, 0, Txt}, {12, 0, Txt}, {6, 6, Txt}, {2, 2, Btn}},
          {{0, 0, Dk}, {3, 5, Dk}, {2, 2, Btn}},
          {{3, 5, Fg}, {9, 6, Fg}, {10, 7, Dk}, {3, 7, Btn}}}},
        {"radio button on (2, 2)",
         [&](VStyle& s, VPainter* p) {
             p->setBackgroundColor(VColor(Bg, 0xffffffff));
             // The looks differ in the size of their radio button (12, 13, 13 and 18), so the size
             // is asked of the style. The point (8, 8) falls on the mark in all of them.
             const VSize size = s.exclusiveIndicatorSize();
             s.drawExclusiveIndicator(p, 2, 2, size.width(), size.height(), g, true);
         },
         {{{8, 8, Txt}, {2, 8, Dk}, {13, 8, Lt}},
          {{8, 8, Md}, {2, 8, Dk}, {13, 8, Lt}, {2, 2, Bg}},
          {{8, 8, Dk}, {2, 8, Dk}, {13, 8, Lt}, {2, 2, Bg}},
          {{8, 8, Fg}, {2, 8, Shd}, {13, 8, Dk}, {2, 2, Bg}}}},
        {"active popup-menu row (2, 2, 12, 10)",
         [&](VStyle& s, VPainter* p) {
             // Without an item the call draws just the background of the active row: a highlight
             // bar in the Windows looks, a bevel in the Motif looks.
             s.drawPopupMenuItem(p, false, 0, 0, nullptr, palette, true, true, 2, 2, 12, 10);
         },
         {{{2, 2, Hl}, {5, 5, Hl}, {13, 11, Hl}},
          {{2, 2, Lt}, {3, 3, Lt}, {5, 5, Btn}, {12, 10, Dk}, {13, 11, Dk}},
          {{2, 2, Btn}, {3, 3, Dk}, {5, 5, Btn}, {12, 10, Lt}, {13, 11, Btn}},
          {{2, 2, Hl}, {5, 5, Hl}, {13, 11, Hl}}}},
        {"default push button 80 x 25",
         [&](VStyle& s, VPainter* p) { s.drawPushButton(&defaultButton, p); },
         {{{0, 0, Shd}, {1, 1, Lt}, {3, 3, Btn}, {7, 7, Btn}},
          {{0, 0, Dk}, {1, 1, Paper}, {3, 3, Lt}, {4, 4, Lt}, {79, 24, Lt}, {7, 7, Btn}},
          {{0, 0, Dk}, {1, 1, Paper}, {3, 3, Lt}, {4, 4, Btn}, {79, 24, Lt}, {7, 7, Btn}},
          {{0, 0, Paper}, {1, 1, Bg}, {3, 3, Md}, {4, 4, Bg}, {5, 5, Shd}, {7, 7, Wht}}}},
        {"scroll bar 100 x 16 at its minimum",
         [&](VStyle& s, VPainter* p) {
             int sliderMin = 0, sliderMax = 0, sliderLength = 0, buttonSize = 0;
             // The slider is drawn at the position that the same look measured. For Windows that
             // is 16 with a length of 20, so its outer right line falls on 35, the Shadow pixel
             // expected at (35, 15).
             s.scrollBarMetrics(&bar, sliderMin, sliderMax, sliderLength, buttonSize);
             s.drawScrollBarControls(p, &bar, sliderMin, VStyle::AllScrollControls, VStyle::NoScrollControl);
         },
         {{{0, 0, Mlt}, {1, 1, Lt}, {16, 0, Mlt}, {35, 15, Shd}},
          {{0, 0, Dk}, {99, 15, Lt}, {13, 8, Dk}, {14, 2, Lt}, {15, 3, Lt}, {50, 8, Md}, {85, 8, Md}, {86, 8, Lt}},
          {{0, 0, Dk}, {99, 15, Lt}, {14, 8, Dk}, {15, 1, Lt}, {16, 2, Btn}, {50, 8, Md}, {85, 8, Lt}},
          {{0, 0, Paper},
           {1, 0, Shd},
           {21, 0, Shd},
           {30, 0, Dk2},
           {50, 8, Md},
           {68, 0, Shd},
           {84, 0, Shd},
           {99, 15, Shd}}}},
        {"slider handle (2, 2, 17, 24), horizontal",
         [&](VStyle& s, VPainter* p) { s.drawSlider(p, 2, 2, 17, 24, g, Horizontal, false, false); },
         {{{2, 2, Lt}, {18, 25, Shd}},
          {{2, 2, Lt}, {3, 3, Lt}, {9, 5, Dk}, {10, 5, Lt}, {18, 25, Dk}},
          {{2, 2, Lt}, {3, 3, Btn}, {9, 5, Dk}, {10, 5, Lt}, {18, 25, Dk}},
          {{2, 2, Paper}, {3, 2, Shd}, {3, 3, Lt}, {10, 25, Shd}, {2, 25, Paper}}}},
        {"check mark (0, 0, 16, 16)",
         [&](VStyle& s, VPainter* p) { s.drawCheckMark(p, 0, 0, 16, 16, g, false, false); },
         {{{3, 7, Txt}, {3, 9, Txt}, {9, 5, Txt}, {4, 10, Txt}},
          {{4, 5, Dk}, {9, 10, Lt}, {6, 7, Md}, {3, 7, Paper}},
          {{4, 8, Txt}, {2, 3, Dk}, {11, 14, Lt}, {5, 7, Paper}},
          {{3, 7, Txt}, {3, 9, Txt}, {9, 5, Txt}, {4, 10, Txt}}}},
        {"combo box 100 x 24",
         [&](VStyle& s, VPainter* p) { s.drawComboButton(p, 0, 0, 100, 24, g); },
         {{{0, 0, Mlt}, {5, 5, Bse}, {82, 2, Mlt}},
          {{0, 0, Lt}, {1, 1, Lt}, {5, 5, Btn}, {89, 4, Lt}, {85, 16, Lt}, {90, 18, Dk}, {90, 17, Btn}},
          {{0, 0, Lt}, {1, 1, Btn}, {89, 4, Lt}, {90, 17, Lt}, {90, 19, Dk}, {90, 18, Btn}},
          {{0, 0, Bg}, {1, 1, Shd}, {3, 3, Wht}, {82, 5, Lt}, {80, 5, Md}, {90, 10, Fg}}}},
        {"selected rounded tab above (0, 0, 64, 24)",
         [&](VStyle& s, VPainter* p) {
             // The tab is not part of the tab bar; it only brings the rectangle, while the bar
             // supplies the palette and the shape.
             VTab tab{VRect(0, 0, 64, 24)};
             s.drawTab(p, &tabs, &tab, true);
         },
         {{{1, 10, Mlt}, {30, 0, Lt}, {30, 1, Mlt}, {62, 10, Dk}, {63, 10, Shd}, {30, 23, Bg}},
          {{1, 10, Lt}, {30, 0, Lt}, {30, 1, Lt}, {62, 10, Dk}, {63, 10, Dk}, {30, 22, Bg}, {30, 23, Bg}},
          {{1, 10, Bg}, {30, 0, Lt}, {30, 1, Paper}, {62, 10, Dk}, {63, 10, Paper}, {30, 23, Bg}},
          {{1, 10, Mlt}, {30, 0, Lt}, {30, 1, Mlt}, {62, 10, Dk}, {63, 10, Shd}, {30, 23, Bg}}}},
        {"tool bar handle (5, 5, 20, 11) across the top, with its border",
         [&](VStyle& s, VPainter* p) { s.drawToolBarHandle(p, VRect(5, 5, 20, 11), Vertical, false, g, true); },
         {{{7, 9, Lt}, {7, 11, Dk}, {7, 12, Lt}, {5, 9, Paper}},
          {{6, 13, Dk}, {6, 14, Lt}, {10, 11, Dk}, {9, 10, Lt}, {24, 8, 0x808080}, {5, 9, Paper}},
          {{6, 13, Dk}, {6, 14, Lt}, {10, 11, Dk}, {9, 10, Lt}, {24, 8, 0x808080}, {5, 9, Paper}},
          {{7, 9, Lt}, {7, 11, Dk}, {7, 12, Lt}, {5, 9, Paper}}}},
        {"splitter handle (0, 0, 60, 10), vertical",
         [&](VStyle& s, VPainter* p) { s.drawSplitter(p, 0, 0, 60, 10, g, Vertical); },
         {{{0, 0, Mlt}, {59, 9, Shd}},
          {{5, 4, Dk}, {5, 5, Lt}, {40, 1, Lt}, {47, 7, Dk}, {44, 3, Btn}, {50, 4, Dk}, {0, 0, Paper}},
          {{5, 4, Dk}, {5, 5, Lt}, {40, 1, Lt}, {47, 7, Dk}, {44, 3, Btn}, {50, 4, Dk}, {0, 0, Paper}},
          {{0, 0, Mlt}, {59, 9, Shd}}}},
        {"splitter handle (0, 0, 10, 40), horizontal",
         [&](VStyle& s, VPainter* p) { s.drawSplitter(p, 0, 0, 10, 40, g, Horizontal); },
         {{{0, 0, Mlt}, {9, 39, Shd}},
          {{4, 5, Dk}, {5, 5, Lt}, {1, 10, Lt}, {4, 13, Btn}, {8, 17, Dk}, {4, 30, Dk}, {5, 30, Lt}, {0, 5, Paper}},
          {{4, 5, Dk}, {5, 5, Lt}, {1, 10, Lt}, {4, 13, Btn}, {8, 17, Dk}, {4, 30, Dk}, {5, 30, Lt}, {0, 5, Paper}},
          {{0, 0, Mlt}, {9, 39, Shd}}}},
        {"slider handle (2, 2, 24, 17), vertical",
         [&](VStyle& s, VPainter* p) { s.drawSlider(p, 2, 2, 24, 17, g, Vertical, false, false); },
         {{},
          {{2, 2, Lt}, {3, 3, Lt}, {25, 18, Dk}, {10, 9, Dk}, {10, 10, Lt}, {5, 5, Btn}},
          {{2, 2, Lt}, {3, 3, Btn}, {25, 18, Dk}, {10, 9, Dk}, {10, 10, Lt}, {5, 5, Btn}},
          {{2, 10, Shd}, {10, 2, Shd}, {3, 10, Lt}, {25, 10, Shd}, {25, 2, Paper}, {7, 10, Lt}, {8, 10, Dk},
           {15, 10, Lt}, {16, 10, Dk}, {17, 10, Btn}}}},
        {"slider groove (2, 2, 30, 10), horizontal, centred at 5",
         [&](VStyle& s, VPainter* p) { s.drawSliderGroove(p, 2, 2, 30, 10, g, 5, Horizontal); },
         {{},
          {{2, 2, Dk}, {31, 11, Lt}, {10, 6, Paper}},
          {{2, 2, Dk}, {31, 11, Lt}, {10, 6, Paper}},
          {{2, 2, Bg}, {3, 4, Bg}, {3, 5, Shd}, {4, 4, Dk}, {2, 6, Dk}, {3, 6, Shd}, {10, 7, Dk}, {10, 9, Shd},
           {10, 10, Lt}, {30, 5, Dk}, {30, 9, Lt}, {29, 8, Dk}, {31, 10, Bg}}}},
        {"radio button off (2, 2)",
         [&](VStyle& s, VPainter* p) {
             p->setBackgroundColor(VColor(Bg, 0xffffffff));
             const VSize size = s.exclusiveIndicatorSize();
             s.drawExclusiveIndicator(p, 2, 2, size.width(), size.height(), g, false);
         },
         {{},
          {{2, 8, Lt}, {14, 8, Dk}, {8, 8, Btn}, {2, 2, Bg}},
          {{2, 6, Lt}, {13, 9, Dk}, {7, 7, Bg}, {2, 2, Bg}},
          {{7, 2, Shd}, {9, 3, Lt}, {9, 16, Dk}, {10, 10, Btn}, {2, 2, Bg}}}},
        {"focus rectangles (2, 2, 20, 10) on a light colour, (30, 2, 20, 10) at the border on a dark one, "
         "(60, 2, 20, 10) without",
         [&](VStyle& s, VPainter* p) {
             // The Motif looks pick the line colour by the background: black on the light one,
             // white on the dark one, and Foreground when no colour is given. The flag in the
             // second call moves the rectangle in by one pixel, so (30, 2) stays Paper and (31, 3)
             // is drawn. The Windows lists check just that the inside stays empty.
             const VColor light(Bse, 0xffffffff), dark(Shd, 0xffffffff);
             s.drawFocusRect(p, VRect(2, 2, 20, 10), g, &light);
             s.drawFocusRect(p, VRect(30, 2, 20, 10), g, &dark, true);
             s.drawFocusRect(p, VRect(60, 2, 20, 10), g);
         },
         {{{5, 5, Paper}},
          {{2, 2, 0}, {21, 11, 0}, {5, 5, Paper}, {30, 2, Paper}, {31, 3, Wht}, {48, 10, Wht}, {60, 2, Fg}, {79, 11, Fg}},
          {{2, 2, 0}, {21, 11, 0}, {5, 5, Paper}, {30, 2, Paper}, {31, 3, Wht}, {48, 10, Wht}, {60, 2, Fg}, {79, 11, Fg}},
          {{5, 5, Paper}}}},
        {"selected rounded tab below (0, 0, 64, 24)",
         [&](VStyle& s, VPainter* p) {
             VTab tab{VRect(0, 0, 64, 24)};
             // The same tab as in the row above the tool bar handle, but with a bar whose shape is
             // RoundedBelow, so the dark edge moves to the bottom and the left line to column 0.
             s.drawTab(p, &tabsBelow, &tab, true);
         },
         {{{0, 10, Lt}, {1, 10, Bg}, {62, 10, Dk}, {30, 22, Dk}, {63, 10, Shd}, {30, 23, Shd}},
          {{0, 10, Lt}, {1, 10, Bg}, {62, 10, Dk}, {30, 22, Dk}, {63, 10, Dk}, {30, 23, Dk}},
          {{0, 10, Lt}, {1, 10, Bg}, {62, 10, Dk}, {30, 22, Dk}, {63, 10, Paper}, {30, 23, Paper}},
          {{0, 10, Lt}, {1, 10, Bg}, {62, 10, Dk}, {30, 22, Dk}, {63, 10, Shd}, {30, 23, Shd}}}},
        {"active checked popup-menu item (0, 0, 100, 22) of a checkable menu",
         [&](VStyle& s, VPainter* p) {
             s.drawPopupMenuItem(p, true, 0, 30, menu.findItem(checked), palette, true, true, 0, 0, 100, 22);
         },
         {{{0, 0, Dk}, {11, 21, Lt}, {95, 10, Hl}},
          {{0, 0, Lt}, {1, 1, Lt}, {99, 21, Dk}, {98, 20, Dk}, {95, 3, Btn}, {4, 8, Dk}, {5, 9, Dk}, {6, 10, Md},
           {9, 13, Lt}},
          {{1, 1, Dk}, {98, 20, Lt}, {95, 3, Btn}, {2, 6, Dk}, {11, 17, Lt}, {4, 12, Txt}, {3, 12, Btn}},
          {{0, 0, Dk}, {11, 21, Lt}, {95, 10, Hl}}}},
        {"active popup-menu item (0, 0, 100, 22) with a submenu",
         [&](VStyle& s, VPainter* p) {
             // The Motif looks must draw a raised arrow for the submenu near the right end;
             // nothing is compared for the other two.
             s.drawPopupMenuItem(p, false, 0, 0, menu.findItem(more), palette, true, true, 0, 0, 100, 22);
         },
         {{},
          {{83, 11, Dk}, {84, 15, Lt}},
          {{83, 11, Dk}, {84, 15, Lt}},
          {}}},
        {"scroll bar 100 x 16 with an empty range",
         [&](VStyle& s, VPainter* p) {
             int sliderMin = 0, sliderMax = 0, sliderLength = 0, buttonSize = 0;
             // The slider fills its whole room here. For Motif that is 72 pixels from 14, hence
             // the dark corner at (85, 13); for CDE 70 from 15, ending at 84; for Platinum 67 from
             // 1, ending at 67.
             s.scrollBarMetrics(&emptyBar, sliderMin, sliderMax, sliderLength, buttonSize);
             s.drawScrollBarControls(p, &emptyBar, sliderMin, VStyle::AllScrollControls, VStyle::NoScrollControl);
         },
         {{},
          {{14, 2, Lt}, {15, 3, Lt}, {85, 13, Dk}, {50, 8, Btn}, {13, 8, Dk}, {86, 8, Lt}},
          {{15, 1, Lt}, {16, 2, Btn}, {84, 14, Dk}, {50, 8, Btn}},
          {{1, 0, Shd},
           {2, 1, Lt},
           {67, 15, Shd},
           {68, 0, Shd},
           {29, 8, Lt},
           {30, 8, Dk},
           {45, 8, Btn},
           {74, 8, Md},
           {78, 12, Lt},
           {94, 8, Md},
           {95, 9, Lt}}}},
    };
    for (const auto& row : rows) {
        CAPTURE(std::string(row.what));
        for (int i = 0; i < 4; ++i) {
            CAPTURE(std::string(styles[i]->className()));
            // Large enough for the widest control, 100, and the tallest, 40. A new row has to fit
            // as well, because Canvas::at() does not check its coordinates.
            Canvas c(110, 45);
            row.draw(*styles[i], c.painter());
            // Each pixel is captured before its check, so a failure names the control, the look
            // and the point.
            for (const Pixel& px : row.expected[i]) {
                CAPTURE(px.x);
                CAPTURE(px.y);
                CHECK(c.at(px.x, px.y) == px.rgb);
            }
        }
    }
}

TEST_CASE("the masks of the four looks cover what their controls draw")
{
    vtest::application();
    VStyle* styles[] = {&windowsStyle(), &motifStyle(), &cdeStyle(), &platinumStyle()};
    // One expected bit of a mask: set where the control covers the pixel, clear where the parent
    // should show through.
    struct Bit {
        int x, y;
        bool set;
    };
    const struct {
        const char* what;
        std::function<void(VStyle&, VPainter*)> draw;
        std::vector<Bit> expected[4];
    } rows[] = {
        {"radio mask at (2, 2)",
         [](VStyle& s, VPainter* p) {
             const VSize size = s.exclusiveIndicatorSize();
             s.drawExclusiveIndicatorMask(p, 2, 2, size.width(), size.height(), true);
         },
         {{{8, 8, true}},
          {{8, 8, true}, {2, 8, true}, {8, 2, true}, {14, 8, true}, {8, 14, true}, {3, 3, false}, {13, 13, false}},
          {{8, 8, true}, {2, 8, true}, {8, 2, true}, {14, 8, true}, {8, 14, true}, {3, 3, false}, {13, 13, false}},
          {{10, 10, true}, {2, 2, false}, {7, 2, true}}}},
        {"check mask at (2, 2), on",
         [](VStyle& s, VPainter* p) {
             const VSize size = s.indicatorSize();
             // For Platinum the box is 15 wide but the mark reaches beyond its square part, so
             // (16, 3) has to be covered when the box is on. The row for the off state expects the
             // same point to be clear.
             s.drawIndicatorMask(p, 2, 2, size.width(), size.height(), 2);
         },
         {{{2, 2, true}, {14, 14, true}, {15, 15, false}},
          {{2, 2, true}, {14, 14, true}, {15, 15, false}},
          {{2, 2, true}, {14, 14, true}, {15, 15, false}},
          {{2, 2, true}, {14, 14, true}, {15, 4, true}, {16, 3, true}, {16, 14, false}}}},
        {"check mask at (2, 2), off",
         [](VStyle& s, VPainter* p) {
             const VSize size = s.indicatorSize();
             s.drawIndicatorMask(p, 2, 2, size.width(), size.height(), 0);
         },
         {{{2, 2, true}}, {{2, 2, true}}, {{2, 2, true}}, {{2, 2, true}, {14, 14, true}, {16, 3, false}}}},
        {"slider mask (2, 2, 17, 24), horizontal",
         [](VStyle& s, VPainter* p) { s.drawSliderMask(p, 2, 2, 17, 24, Horizontal, false, false); },
         {{{2, 2, true}, {18, 25, true}},
          {{2, 2, true}, {18, 25, true}},
          {{2, 2, true}, {18, 25, true}},
          {{2, 2, false}, {3, 2, true}, {10, 10, true}, {10, 25, true}, {2, 25, false}, {18, 25, false}}}},
        {"slider groove mask (2, 2, 30, 10), centred at 5",
         [](VStyle& s, VPainter* p) { s.drawSliderGrooveMask(p, 2, 2, 30, 10, 5, Horizontal); },
         {{{10, 2, false}},
          {{2, 2, true}, {31, 11, true}, {10, 6, false}},
          {{2, 2, true}, {31, 11, true}, {10, 6, false}},
          {{2, 2, false}, {10, 7, true}, {10, 4, true}}}},
    };
    for (const auto& row : rows) {
        CAPTURE(std::string(row.what));
        for (int i = 0; i < 4; ++i) {
            CAPTURE(std::string(styles[i]->className()));
            // The third argument clears the bitmap, so a set bit can come only from the drawing
            // below.
            VBitmap mask(30, 30, true);
            VPainter p(&mask);
            // Masks are drawn in ones. Pen and brush are preset to color1, as a caller would do
            // for outline and filling.
            p.setPen(color1);
            p.setBrush(color1);
            row.draw(*styles[i], &p);
            // The painter is closed before the bitmap is converted, so that all drawing has
            // reached it.
            p.end();
            const VImage bits = mask.convertToImage();
            // The bit arithmetic below holds for one bit per pixel only, so another depth must
            // stop the test here.
            REQUIRE(bits.depth() == 1);
            for (const Bit& b : row.expected[i]) {
                CAPTURE(b.x);
                CAPTURE(b.y);
                // The leftmost pixel is the highest bit of its byte. For x = 10 the byte is 10 >>
                // 3 = 1 and the shift 7 - (10 & 7) = 5.
                CHECK((((bits.scanLine(b.y)[b.x >> 3] >> (7 - (b.x & 7))) & 1) != 0) == b.set);
            }
        }
    }
}

TEST_CASE("Motif and CDE arrows keep to the square centred in their rectangle, and fill from size 7")
{
    vtest::application();
    const VColorGroup g = distinctGroup();
    VStyle* styles[] = {&motifStyle(), &cdeStyle()};
    for (VStyle* style : styles) {
        CAPTURE(std::string(style->className()));
        // Relies on the arrow types being consecutive values from UpArrow to RightArrow.
        for (int type = UpArrow; type <= RightArrow; ++type) {
            CAPTURE(type);
            for (int s = 1; s <= 12; ++s) {
                CAPTURE(s);
                // Taller than wide: the square is centred vertically.
                const int x = 3, y = 4, w = s, h = s + 5;
                // For s = 4 the area is 4 x 9, the offset (9 - 4) / 2 = 2, and the square covers
                // rows 6 to 9 with y = 4.
                const VRect square(x, y + (h - s) / 2, s, s);
                for (const bool enabled : {true, false}) {
                    // The greatest area, 12 x 17 at (3, 4), ends at column 14 and row 20, so there
                    // is room on all sides to catch pixels drawn outside the square.
                    Canvas c(24, 30);
                    style->drawArrow(c.painter(), type, false, x, y, w, h, g, enabled);
                    int inked = 0, filled = 0, outside = 0;
                    for (int py = 0; py < 30; ++py) {
                        for (int px = 0; px < 24; ++px) {
                            const VRgb rgb = c.at(px, py);
                            if (rgb == Paper)
                                continue;
                            ++inked;
                            outside += !square.contains(VPoint(px, py));
                            // The inside of the arrow is Button when enabled and Mid when
                            // disabled, as the table of pixels above also expects.
                            filled += rgb == (enabled ? Btn : Md);
                        }
                    }
                    CHECK(outside == 0);
                    // A square of one pixel is too small for an arrow and stays empty; from 2 on
                    // something must be drawn.
                    CHECK((inked > 0) == (s >= 2));
                    // The limit for the filling is checked for enabled arrows alone; disabled ones
                    // are held just to the two checks above.
                    if (enabled)
                        CHECK((filled > 0) == (s >= 7));
                }
            }
        }
    }
    // Up and down arrows stand on their base: dark at the bottom of an up arrow, light at the top of a down one.
    Canvas up(20, 20);
    cdeStyle().drawArrow(up.painter(), UpArrow, false, 0, 0, 10, 10, g, true);
    CHECK(up.at(5, 9) == Dk);
    Canvas left(20, 20);
    motifStyle().drawArrow(left.painter(), LeftArrow, false, 0, 0, 10, 10, g, true);
    // The base of a left arrow is its right edge, and both that and the tip at column 0 are dark.
    CHECK(left.at(9, 5) == Dk);
    CHECK(left.at(0, 5) == Dk);
}

TEST_CASE("the Motif looks adjust the palette: a light colour apart from the base colour, inverse-video selections")
{
    vtest::application();
    VColorGroup g = distinctGroup();
    // Light and Base are made equal on purpose: a light bevel line would then vanish against the
    // base colour, and this is the case in which the Motif looks darken Light.
    g.setColor(VColorGroup::Light, white);
    g.setColor(VColorGroup::Base, white);
    // The disabled group gets its own Text and Base, so the checks can show that each group takes
    // its selection colours from itself and not from the active one.
    VColorGroup disabled = g;
    disabled.setColor(VColorGroup::Text, VColor(0x0000ff, 0xffffffff));
    disabled.setColor(VColorGroup::Base, VColor(0x00ff00, 0xffffffff));
    const VPalette original(g, disabled, g);
    const VColor darkened = white.dark(108);
    // If dark(108) gave white again, the checks for the darkened colour would pass without any
    // change, so the difference is tested first.
    CHECK(darkened != white);

    // The casts give both entries one type, which the list needs; VCDEStyle derives from
    // VMotifStyle.
    for (VMotifStyle* style : {static_cast<VMotifStyle*>(&motifStyle()), static_cast<VMotifStyle*>(&cdeStyle())}) {
        CAPTURE(std::string(style->className()));
        // polish() changes the palette it is given, so each style works on its own copy and the
        // original stays fit for the comparisons that follow.
        VPalette p = original.copy();
        style->polish(p);
        CHECK(p.active().light() == darkened);
        CHECK(p.disabled().light() == darkened);
        CHECK(p.inactive().light() == darkened);
        CHECK(p.active().highlight() == g.text());
        CHECK(p.active().highlightedText() == g.base());
        CHECK(p.disabled().highlight() == disabled.text());
        CHECK(p.disabled().highlightedText() == disabled.base());
        CHECK(p.inactive().highlight() == g.text());
        CHECK(p.active().button() == g.button());
    }

    // Built with true, the style keeps the palette's highlight colours instead of turning to
    // inverse video. Light is darkened all the same, so the two adjustments do not depend on each
    // other.
    VMotifStyle colourful(true);
    VPalette p = original.copy();
    colourful.polish(p);
    CHECK(p.active().light() == darkened);
    CHECK(p.active().highlight() == g.highlight());
    CHECK(p.active().highlightedText() == g.highlightedText());

    // The Windows looks leave the palette alone.
    VPalette q = original.copy();
    platinumStyle().polish(q);
    CHECK(q == original);
}

namespace {

// Counts the widgets a style polishes and unpolishes.
class CountingStyle : public VMotifStyle {
public:
    using VMotifStyle::polish;
    // This override would hide the polish() versions for palettes and applications; the
    // using-declaration above keeps them callable.
    void polish(VWidget* w) override
    {
        ++polished;
        VMotifStyle::polish(w);
    }
    void unPolish(VWidget* w) override
    {
        ++unpolished;
        VMotifStyle::unPolish(w);
    }
    // Static, because the application deletes the style when the next one is set, and the counts
    // are read after that. A test has to reset them itself.
    static inline int polished = 0;
    static inline int unpolished = 0;
};

// Puts the Windows look back, whatever a test case left installed.
struct RestoreWindowsStyle {
    // Runs at the end of the test case, also when a REQUIRE ends it early. The object should be
    // declared before the widgets, so that they are destroyed first and the change of style does
    // not have to deal with them.
    ~RestoreWindowsStyle() { VApplication::setStyle(new VWindowsStyle); }
};

} // namespace

TEST_CASE("changing the style while windows are open repolishes, recolours and lays them out again")
{
    vtest::application();
    const RestoreWindowsStyle restore;
    // Copied before the first change, since the application's palette is polished anew with each
    // style.
    const VColor windowsHighlight = VApplication::palette().active().highlight();
    const VColor text = VApplication::palette().active().text();
    // The Motif look is recognised below by the highlight becoming the text colour, which would
    // prove nothing if the two were already equal.
    REQUIRE(windowsHighlight != text);

    VWidget window(nullptr, "restyled window");
    window.setGeometry(100, 100, 240, 120);
    auto* layout = new VVBoxLayout(&window, 4);
    auto* button = new VPushButton("Button", &window, "restyled button");
    layout->addWidget(button);
    auto* bar = new VScrollBar(Horizontal, &window, "restyled bar");
    layout->addWidget(bar);
    auto* combo = new VComboBox(false, &window, "restyled combo");
    combo->insertItem("One");
    layout->addWidget(combo);
    layout->addStretch();
    VPopupMenu menu(&window, "restyled menu");
    menu.insertItem("Item");
    auto* progress = new VProgressBar(10, &window, "restyled progress");
    layout->addWidget(progress);
    auto* menuBar = new VMenuBar(&window, "restyled menu bar");
    menuBar->insertItem("&File");
    window.show();
    // Waits for the layout to give the button its preferred height, so that the height stored next
    // is that of the Windows look.
    REQUIRE(vtest::waitUntil([&] { return window.isVisible() && button->height() == button->sizeHint().height(); }));
    const int windowsHeight = button->height();
    CHECK(bar->backgroundMode() == VWidget::PaletteBackground);
    CHECK(menu.isCheckable());

    // The counters are shared by all objects of the class, so they start again from 0 here.
    CountingStyle::polished = CountingStyle::unpolished = 0;
    VApplication::setStyle(new CountingStyle);
    CHECK(CountingStyle::polished > 0);
    // Inverse video: polishing makes the text colour the highlight. The next line checks that an
    // open window received the new palette too.
    CHECK(VApplication::palette().active().highlight() == text);
    CHECK(window.palette().active().highlight() == text);
    CHECK(bar->backgroundMode() == VWidget::PaletteMid);
    // The Motif button has no Windows height to snap to, and the layout gives it its new size.
    const int motifHeight = button->sizeHint().height();
    // Without a difference in height the wait below would succeed at once and say nothing about
    // the layout.
    CHECK(motifHeight != windowsHeight);
    // The layout runs again only when events are processed, hence a wait and not a direct check.
    CHECK(vtest::waitUntil([&] { return button->height() == motifHeight; }));
    CHECK(menu.lineWidth() == 2);
    CHECK_FALSE(menu.hasMouseTracking());
    // The Motif code frames menu bars raised and progress bars sunken.
    CHECK(menuBar->frameStyle() == (VFrame::Panel | VFrame::Raised));
    CHECK(menuBar->lineWidth() == 2);
    CHECK(progress->frameStyle() == (VFrame::WinPanel | VFrame::Sunken));
    CHECK(progress->lineWidth() == 2);
    // The combo box draws the Motif bevel, two pixels of light, and the small bar under its arrow.
    const VColorGroup& cg = combo->colorGroup();
    // Asked of the style now installed, with the combo's real size, so the point for the small bar
    // follows the widget's width.
    const VRect focus = VApplication::style().comboButtonFocusRect(0, 0, combo->width(), combo->height());
    // Repainting comes some time after setStyle(), so the window is grabbed again and again until
    // the pixels fit or the time is up. The test for a null grab comes first, as it has no pixels
    // to read.
    CHECK(vtest::waitUntil([&] {
        vtest::processEvents();
        const vtest::Grab grab = vtest::grabWindow(combo->winId());
        return !grab.isNull() && grab.pixel(0, 0) == cg.light().rgb() && grab.pixel(1, 1) == cg.light().rgb() &&
               grab.pixel(focus.left() + 3, focus.bottom() - 1) == cg.dark().rgb();
    }));

    // Saved before the next change so that it holds just what the counting style polished while it
    // was installed.
    const int polishedByFirst = CountingStyle::polished;
    VApplication::setStyle(new VCDEStyle);
    // The old style let go of every widget it had polished before it went.
    CHECK(CountingStyle::unpolished >= polishedByFirst);
    CHECK(VApplication::style().guiStyle() == MotifStyle);
    CHECK(bar->backgroundMode() == VWidget::PaletteMid);

    VApplication::setStyle(new VPlatinumStyle);
    // The earlier highlight comes back, so the Motif change was made to a copy and has not been
    // kept as the palette to start from.
    CHECK(VApplication::palette().active().highlight() == windowsHighlight);
    CHECK(bar->backgroundMode() == VWidget::PaletteBackground);
    // Platinum's button has the same preferred height as the Windows one, so the layout has to
    // return to the first value.
    CHECK(vtest::waitUntil([&] { return button->height() == windowsHeight; }));
    CHECK(menu.hasMouseTracking());
    CHECK(menuBar->frameStyle() == VFrame::NoFrame);
    CHECK(progress->frameStyle() == VFrame::NoFrame);
    CHECK(progress->lineWidth() == 1);
}

TEST_CASE("menus of the Motif code skip disabled rows and choose with Space; the Windows code's stop on them and "
          "ignore Space")
{
    vtest::application();
    const RestoreWindowsStyle restore;
    // Virtual key codes of Windows, as keyClick() sends keys to a window and not to a widget.
    constexpr int VkSpace = 0x20;
    constexpr int VkDown = 0x28;
    // The Windows pass has to come first, since it uses the look already installed; the second
    // pass replaces it and leaves the way back to the restore object.
    for (const bool motif : {false, true}) {
        CAPTURE(motif);
        if (motif)
            VApplication::setStyle(new VMotifStyle);
        VPopupMenu menu(nullptr, "keyed menu");
        menu.insertItem("One");
        const int off = menu.insertItem("Off");
        const int last = menu.insertItem("Last");
        menu.setItemEnabled(off, false);
        // Connected before the menu opens, so that no activation can be missed.
        vtest::SignalRecorder activated(&menu, SIGNAL(activated(int)));
        menu.popup(VPoint(300, 300));
        REQUIRE(vtest::waitUntil([&] { return menu.isVisible(); }));
        // The first Down reaches One. The second reaches Last with the Motif code, which passes
        // over the disabled Off, but stops on Off with the Windows code. Space then either chooses
        // Last or does nothing.
        vtest::keyClick(menu.winId(), VkDown);
        vtest::keyClick(menu.winId(), VkDown);
        vtest::keyClick(menu.winId(), VkSpace);
        if (motif) {
            CHECK_FALSE(menu.isVisible());
            REQUIRE(activated.count() == 1);
            // The recorder keeps arguments as text, so the item's id is turned into a string for
            // the comparison.
            CHECK(activated.arguments(0) == vtest::SignalRecorder::Arguments{std::to_string(last)});
        } else {
            CHECK(activated.isEmpty());
            CHECK(menu.isVisible());
            // With the Windows code the menu is still open here and has to be closed before it
            // goes out of scope.
            menu.hide();
        }
    }
}

namespace {

// The names of the recording styles alive, by address.
std::map<const VStyle*, std::string> styleTags;

// A Windows look that writes down what it is asked to do to the application and to one widget.
class RecordingStyle : public VWindowsStyle {
public:
    // Stores two pointers it does not own. The journal has to outlive the style, because even the
    // destructor writes to it; the watched widget is only compared by address.
    RecordingStyle(std::vector<std::string>* journal, std::string tag, const VWidget* watched)
        : m_journal(journal)
        , m_tag(std::move(tag))
        , m_watched(watched)
    {
        // Widgets are told of a change with a reference to the old style as VStyle, which has no
        // tag, so the tag is filed under the address.
        styleTags[this] = m_tag;
    }
    ~RecordingStyle() override
    {
        // The last entry a style writes. Its place in the journal shows that the style was deleted
        // after all widgets had been told of the change.
        note("deleted");
        styleTags.erase(this);
    }

    void polish(VPalette& palette) override
    {
        // Written before the base class does its work, as in the other overrides, so the order of
        // entries is the order of the calls.
        note("polish palette");
        VWindowsStyle::polish(palette);
    }
    void polish(VApplication* application) override
    {
        note("polish application");
        VWindowsStyle::polish(application);
    }
    void unPolish(VApplication* application) override
    {
        note("unpolish application");
        VWindowsStyle::unPolish(application);
    }
    void polish(VWidget* widget) override
    {
        // Other widgets may be polished in the same change; their entries would make the expected
        // journal depend on what else is open.
        if (widget == m_watched)
            note("polish widget");
        VWindowsStyle::polish(widget);
    }
    void unPolish(VWidget* widget) override
    {
        if (widget == m_watched)
            note("unpolish widget");
        VWindowsStyle::unPolish(widget);
    }

private:
    void note(const char* what) { m_journal->push_back(m_tag + " " + what); }
    std::vector<std::string>* m_journal;
    std::string m_tag;
    const VWidget* m_watched;
};

class StyleWatcher : public VWidget {
public:
    // Has to be set before the first change of style, because styleChange() uses it without a test
    // for null.
    std::vector<std::string>* journal = nullptr;

protected:
    void styleChange(VStyle& old) override
    {
        // The old style is still alive during this call, so its entry can be found. A style that
        // is not a recording one has no entry and is reported as windows.
        const auto tag = styleTags.find(&old);
        journal->push_back("style change from " + (tag != styleTags.end() ? tag->second : std::string("windows")));
        VWidget::styleChange(old);
    }
};

} // namespace

TEST_CASE("a new style unpolishes with the old one, polishes the palette, application and widgets, tells each "
          "widget, and then deletes the old style")
{
    vtest::application();
    // Declared before the widget and used by the styles, so it has to be the last of them to go.
    std::vector<std::string> journal;
    StyleWatcher widget;
    widget.journal = &journal;
    widget.show();
    // The widget must have been polished once by the old style, or the changes below would not
    // treat it as a widget in use.
    REQUIRE(vtest::waitUntil([&] { return widget.testWState(VWidget::StatePolished); }));

    VApplication::setStyle(new RecordingStyle(&journal, "A", &widget));
    // No entry for unpolishing appears, since the style being replaced is a plain one that records
    // nothing.
    CHECK(journal == std::vector<std::string>{"A polish palette", "A polish application", "A polish widget",
                                              "style change from windows"});
    journal.clear();
    VApplication::setStyle(new RecordingStyle(&journal, "B", &widget));
    // The full order: A lets go of the widget and then of the application, B polishes palette,
    // application and widget, the widget hears of the change, and A is deleted last. Polishing the
    // widget before telling it means that styleChange() already sees B's settings.
    CHECK(journal == std::vector<std::string>{"A unpolish widget", "A unpolish application", "B polish palette",
                                              "B polish application", "B polish widget", "style change from A",
                                              "A deleted"});
    journal.clear();
    // Also leaves a plain style installed, so that no recording style stays behind with pointers
    // to the journal and the widget of this test.
    VApplication::setStyle(new VWindowsStyle);
    CHECK(journal ==
          std::vector<std::string>{"B unpolish widget", "B unpolish application", "style change from B", "B deleted"});
}

TEST_CASE("disabled labels: embossed in the Windows looks, flat in the Motif looks")
{
    vtest::application();
    const VColorGroup g = distinctGroup();
    const struct {
        VStyle& style;
        bool embossed;
    } looks[] = {{windowsStyle(), true}, {motifStyle(), false}, {cdeStyle(), false}, {platinumStyle(), true}};
    for (const auto& look : looks) {
        CAPTURE(std::string(look.style.className()));
        Canvas c(60, 24);
        const VColor pen(Fg, 0xffffffff);
        // Draws text without a pixmap and with enabled set to false; a length of -1 stands for the
        // whole string.
        look.style.drawItem(c.painter(), 2, 2, 56, 20, AlignCenter, g, false, nullptr, "WWW", -1, &pen);
        int light = 0, text = 0;
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 60; ++x) {
                light += c.at(x, y) == Lt;
                // The flat looks and the embossed ones may take the text from the given pen or
                // from the group, so both colours count as text.
                text += c.at(x, y) == Txt || c.at(x, y) == Fg;
            }
        }
        CHECK(text > 0);
        // Light appears just as the second copy of an embossed label, so the count has to be 0 for
        // the Motif looks.
        CHECK((light > 0) == look.embossed);
    }
}

TEST_CASE("Platinum bevels by size, and its push buttons by kind")
{
    vtest::application();
    const VColorGroup g = distinctGroup();
    // Dark made darker twice. The ordinary bevel has it darkened once, so the corner pixel alone
    // tells which of the two bevels was drawn.
    const VRgb deepest = VColor(Dk, 0xffffffff).dark().dark().rgb() & 0xffffffu;
    // The deep bevel is for areas from 1600 pixels on that are no more than 10 pixels from square.
    const struct {
        int w, h;
        VRgb corner;
    } bevels[] = {{39, 41, VRgb(VColor(Dk, 0xffffffff).dark().rgb() & 0xffffffu)},
                  {40, 40, deepest},
                  {60, 40, VRgb(VColor(Dk, 0xffffffff).dark().rgb() & 0xffffffu)},
                  {45, 50, deepest}};
    for (const auto& b : bevels) {
        CAPTURE(b.w);
        CAPTURE(b.h);
        Canvas c(70, 60);
        platinumStyle().drawBevelButton(c.painter(), 0, 0, b.w, b.h, g, true);
        CHECK(c.at(0, 0) == b.corner);
    }

    // Drawn at x = 10, the combo box's arrow button still sits 20 pixels from the right edge of a widget as wide as
    // the button, counted from the widget's left edge.
    Canvas combo(60, 24);
    platinumStyle().drawComboButton(combo.painter(), 10, 0, 40, 20, g);
    CHECK(combo.at(40 - 20, 5) == Md);
    CHECK(combo.at(40 - 18, 5) == Lt);
    CHECK(combo.at(10, 0) == Bg);
    CHECK(combo.at(11, 1) == Shd);

    VDialog dialog(nullptr, "dialog");
    VPushButton button("Button", &dialog, "button");
    button.setPalette(distinctPalette());
    button.resize(80, 25);
    // Buttons in dialogs start out auto-default.
    button.setAutoDefault(false);
    // Draws the button afresh on each call, so it shows the settings in force at that moment.
    const auto corner = [&](int x, int y) {
        Canvas c(90, 30);
        platinumStyle().drawPushButton(&button, c.painter());
        return c.at(x, y);
    };
    // A plain button has the soft-cornered bevel; as a toggle button the small bevel with a dark corner.
    CHECK(corner(0, 0) == Bg);
    button.setToggleButton(true);
    CHECK(corner(0, 0) == Dk);
    button.setToggleButton(false);
    // An auto-default button that is not the default keeps room for the ring but draws none.
    button.setAutoDefault(true);
    CHECK_FALSE(button.isDefault());
    CHECK(corner(1, 1) == Paper);
    // The same soft corner as at (0, 0) of a plain button, moved in by the 3 pixels kept free for
    // the ring; (4, 4) is then the first pixel of its outline.
    CHECK(corner(3, 3) == Bg);
    CHECK(corner(4, 4) == Shd);
}

TEST_CASE("a Motif combo button 16 pixels high inside its bevel has an arrow 8 high in an area 12 wide")
{
    vtest::application();
    // buttonRect (10, 0, 100, 20) is (12, 2) to (107, 17), 16 high.
    CHECK(motifStyle().comboButtonRect(10, 0, 100, 20) == VRect(VPoint(13, 3), VPoint(107 - 12 - 1, 16)));
    const VRect focus = motifStyle().comboButtonFocusRect(10, 0, 100, 20);
    // The width of 12 is the arrow's 8 plus 4, and the rectangle must end within the button, whose
    // last column is 10 + 100 - 1 = 109.
    CHECK(focus.width() == 8 + 4);
    CHECK(focus.right() <= 109);
}

namespace {

// Whether two canvases of \a w x \a h hold the same pixels; reports the first difference.
bool samePixels(Canvas& a, Canvas& b, int w, int h)
{
    // Reading ends the painters of both canvases, so they must be fully drawn by now. The size
    // must fit both, as neither checks its coordinates.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (a.at(x, y) != b.at(x, y)) {
                // The check is sure to fail here and serves to report both colours with their
                // place. Returning at once keeps a shifted picture from giving a failure for each
                // pixel.
                CAPTURE(x);
                CAPTURE(y);
                CHECK(a.at(x, y) == b.at(x, y));
                return false;
            }
    return true;
}

} // namespace

TEST_CASE("the common push-button label puts a menu arrow right, the icon by its state left and the text between")
{
    vtest::application();
    VWindowsStyle& style = windowsStyle();
    constexpr VRgb Red = 0xff0000;
    // A child, so that no window frame sets a least width.
    VWidget host;
    VPushButton button("Go", &host);
    button.setPalette(distinctPalette());
    button.resize(100, 20);
    button.setIsMenuButton(true);
    VPixmap icon(8, 8);
    icon.fill(VColor(Red, 0xffffffff));
    // An icon of one colour that no role uses makes its place easy to find.
    button.setIconSet(VIconSet(icon, VIconSet::Small));

    const VRect r = style.buttonRect(0, 0, 100, 20);
    const int d = style.menuButtonIndicatorWidth(20);
    CHECK(d == 12);
    // With the 2-pixel inset of the Windows button, r is (2, 2) to (97, 17). The arrow's area then
    // starts at 2 + 96 - 12 = 86, and the icon covers 4 to 11 across and 6 to 13 down, as 2 + 16 /
    // 2 - 4 = 6.
    const int arrowLeft = r.x() + r.width() - d;
    const int iconX = r.x() + 2;
    const int iconY = r.y() + r.height() / 2 - 4;
    Canvas up(100, 20);
    style.drawPushButtonLabel(&button, up.painter());
    // Two opposite corners have to be red and the pixels just outside them Paper, which fixes both
    // the place and the size of the icon.
    CHECK(up.at(iconX, iconY) == Red);
    CHECK(up.at(iconX + 7, iconY + 7) == Red);
    CHECK(up.at(iconX - 1, iconY) == Paper);
    CHECK(up.at(iconX + 8, iconY + 7) == Paper);
    int arrowInk = 0;
    int textInk = 0;
    int strayInk = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 100; ++x) {
            const VRgb c = up.at(x, y);
            if (c == Paper || c == Red)
                continue;
            // Sorts each remaining pixel by its place: the arrow's area, the space between icon
            // and arrow, or anywhere else. The arrow area leaves 4 columns free at its right and 2
            // rows at top and bottom.
            const bool inArrow = x >= arrowLeft && x < arrowLeft + d - 4 && y >= r.y() + 2 && y < r.bottom() - 1;
            if (inArrow)
                ++arrowInk;
            else if (x >= iconX + 8 + 2 && x < arrowLeft)
                textInk += c == BtnTxt;
            else
                ++strayInk;
        }
    CHECK(arrowInk > 0);
    CHECK(textInk > 0);
    // Nothing may be drawn beside those areas, so the label method has to leave the bevel and the
    // background to others.
    CHECK(strayInk == 0);

    // Pressed, the label moves by the look's shift; disabled, the icon is its disabled picture.
    button.setDown(true);
    int dx = 0;
    int dy = 0;
    style.getButtonShift(dx, dy);
    Canvas down(100, 20);
    style.drawPushButtonLabel(&button, down.painter());
    // The shift comes from the style, 1 both ways for the Windows look, and must move the icon as
    // a whole, hence its two corners again.
    CHECK(down.at(iconX + dx, iconY + dy) == Red);
    CHECK(down.at(iconX + dx + 7, iconY + dy + 7) == Red);
    // Released before it is disabled, so that the icon is back at its first place and the last
    // check reads the right pixel.
    button.setDown(false);
    button.setEnabled(false);
    Canvas disabled(100, 20);
    style.drawPushButtonLabel(&button, disabled.painter());
    CHECK(disabled.at(iconX, iconY) != Red);
}

TEST_CASE("the common tool-button bevel follows the look, the Windows version, the state and raising")
{
    vtest::application();
    const VColorGroup g = distinctGroup();
    const VBrush plainFill(VColor(Btn, 0xffffffff));
    // A button that is on may get this dotted pattern instead of the plain fill, and samePixels()
    // sees the difference in every second pixel or so.
    const VBrush checkedFill(VColor(Lt, 0xffffffff), Dense4Pattern);
    // Each row is a situation with the bevel expected for it: one-line panel or full, plain or
    // dotted fill, with or without the extra frame. The fill is held by reference, so the two
    // brushes above must live as long as the table.
    const struct {
        const char* name;
        VCommonStyle& style;
        int version;
        bool on, autoRaise;
        bool flat; // drawn as a one-line panel
        const VBrush& fill;
        bool onFrame;
    } cases[] = {
        {"Windows 95, on: checked", windowsStyle(), 2, true, false, false, checkedFill, false},
        {"Windows 95, on and raising: still the full bevel", windowsStyle(), 2, true, true, false, checkedFill, false},
        {"Windows 2000, on, not raising: plain", windowsStyle(), 32, true, false, false, plainFill, false},
        {"Windows 2000, on and raising: flat, checked, framed", windowsStyle(), 32, true, true, true, checkedFill,
         true},
        {"Windows 98, off and raising: flat", windowsStyle(), 3, false, true, true, plainFill, false},
        {"NT 4, off and raising: the full bevel", windowsStyle(), 16, false, true, false, plainFill, false},
        {"Motif, on: plain", motifStyle(), 32, true, false, false, plainFill, false},
    };
    for (const auto& c : cases) {
        CAPTURE(c.name);
        // Holds the stated Windows version for this pass, and has to be there before the button is
        // drawn, as the style's choice depends on it.
        const vtest::WindowsVersionOverride version(c.version);
        VWidget host;
        VToolButton button(&host);
        button.setPalette(distinctPalette());
        button.resize(24, 22);
        // Comes before setOn(), because the on state belongs to a toggle button.
        button.setToggleButton(true);
        button.setOn(c.on);
        button.setAutoRaise(c.autoRaise);
        const int W = button.width();
        const int H = button.height();
        // Both canvases and all coordinates below take this size for granted.
        REQUIRE(button.size() == VSize(24, 22));
        Canvas drawn(W, H);
        c.style.drawToolButton(&button, drawn.painter());
        Canvas expected(W, H);
        // The expected picture is made with the look's own panel and bevel methods. What is tested
        // is therefore which of them the widget version chooses and with what fill, not how they
        // draw.
        VPainter* p = expected.painter();
        if (c.flat) {
            c.style.drawPanel(p, 0, 0, W, H, g, c.on, 1, &c.fill);
        } else {
            c.style.drawToolButton(p, 0, 0, W, H, g, c.on, &c.fill);
        }
        if (c.onFrame) {
            p->setPen(VColor(Btn, 0xffffffff));
            // Without this the rectangle would be filled and wipe out the dotted pattern inside
            // the frame.
            p->setBrush(NoBrush);
            p->drawRect(1, 1, W - 2, H - 2);
        }
        CHECK(samePixels(drawn, expected, W, H));
        if (c.onFrame) {
            // Looks at the frame directly as well: it lies one pixel inside the panel, at columns
            // 1 and W - 2.
            CHECK(drawn.at(1, H / 2) == Btn);
            CHECK(drawn.at(W - 2, 1) == Btn);
        }
    }
    Canvas none(24, 22);
    // The cast selects the version that takes a widget. A null button must draw nothing.
    windowsStyle().drawToolButton(static_cast<VToolButton*>(nullptr), none.painter());
    CHECK(none.inked() == 0);
}
