/*
 * Checks a label from three sides: the state its setters leave behind, the sizes it asks for, and
 * the pixels and focus changes it produces in a window. Each case calls vtest::application()
 * before it makes a widget. State and size cases work on a host that stays hidden, while focus and
 * drawing cases show a window and wait for the focus or a first paint before they send keys or
 * grab pixels. The drawing cases share one palette and a label that counts its paints, so a
 * grabbed colour tells which part drew it.
 */
#include <vapplication.h>
#include <vfontmetrics.h>
#include <vlabel.h>
#include <vlineedit.h>
#include <vmovie.h>
#include <vpainter.h>
#include <vpalette.h>
#include <vpixmap.h>
#include <vsizepolicy.h>

#include "vtest.h"

#include <doctest.h>

#include <windows.h>

namespace {

// Three distinct colours, so one pixel tells text or frame, background and picture apart. Dot
// equals the #c01010 used in the markup below, which lets the rich text case count red pixels with
// it.
constexpr VRgb Fg = 0x101080, Bg = 0x20c020, Dot = 0xc01010;

// One group fills all three places, so the expected colours do not depend on which of them the
// widget draws with.
VPalette labelPalette()
{
    VColorGroup g;
    g.setColor(VColorGroup::Foreground, VColor(Fg, 0xffffffff));
    g.setColor(VColorGroup::Background, VColor(Bg, 0xffffffff));
    g.setColor(VColorGroup::Text, VColor(Fg, 0xffffffff));
    return VPalette(g, g, g);
}

// A label that counts its paintings.
class Probe : public VLabel {
public:
    explicit Probe(VWidget* parent) : VLabel(parent, "probe") {}
    int paints = 0;

protected:
    void drawContents(VPainter* p) override
    {
        // Counted before the base class draws: a count above zero means a paint has begun, which
        // is why the cases still process events before they grab.
        ++paints;
        VLabel::drawContents(p);
    }
};

VPixmap solid(int w, int h, VRgb rgb)
{
    VPixmap pm(w, h);
    pm.fill(VColor(rgb, 0xffffffff));
    return pm;
}

} // namespace

TEST_CASE("a label shows one of a text and a pixmap")
{
    vtest::application();
    VWidget host;
    VLabel label("Name", &host);
    CHECK(label.text() == VString("Name"));
    CHECK(label.alignment() == (AlignLeft | AlignVCenter | ExpandTabs));

    label.setPixmap(solid(10, 10, Dot));
    REQUIRE(label.pixmap());
    // While a pixmap or a movie is shown the text is null, not merely empty; clear() further down
    // gives the other state, empty but not null.
    CHECK(label.text().isNull());
    // The same text again is new now, and replaces the pixmap.
    label.setText("Name");
    CHECK(label.pixmap() == nullptr);
    CHECK(label.text() == VString("Name"));

    label.setPixmap(solid(10, 10, Dot));
    // An empty text is still a new content and removes the pixmap.
    label.setText("");
    CHECK(label.pixmap() == nullptr);
    CHECK(label.text().isEmpty());

    // The label's own pixmap may be given back to it.
    label.setPixmap(solid(12, 7, Dot));
    // The argument is reached through the label's own pointer, so the picture has to outlive the
    // replacement of the old content. The unequal sides, 12 by 7, would show a lost or stale one.
    label.setPixmap(*label.pixmap());
    REQUIRE(label.pixmap());
    CHECK(label.pixmap()->width() == 12);
    CHECK(label.sizeHint() == VSize(12, 7));

    label.setNum(42);
    CHECK(label.text() == VString("42"));
    // Six significant digits are kept, so 3.14159265 becomes 3.14159.
    label.setNum(3.14159265);
    CHECK(label.text() == VString("3.14159"));
    label.clear();
    CHECK(label.text().isEmpty());
    CHECK_FALSE(label.text().isNull());

    // A null movie counts as content too: movie() gives a pointer, and only the object behind it
    // is null.
    label.setMovie(VMovie());
    REQUIRE(label.movie());
    CHECK(label.movie()->isNull());
    CHECK(label.text().isNull());
    label.setMovie(*label.movie());
    REQUIRE(label.movie());
    label.setText("After");
    CHECK(label.movie() == nullptr);
}

TEST_CASE("a buddy label's letter focuses the buddy")
{
    vtest::application();
    VWidget window;
    window.setGeometry(60, 60, 300, 100);
    VWidget* edit = new VWidget(&window);
    edit->setGeometry(100, 10, 100, 20);
    edit->setFocusPolicy(VWidget::StrongFocus);
    VWidget* other = new VWidget(&window);
    other->setGeometry(100, 40, 100, 20);
    other->setFocusPolicy(VWidget::StrongFocus);
    VLabel* label = new VLabel(edit, "&Name", &window);
    label->setGeometry(10, 10, 80, 20);
    CHECK(label->buddy() == edit);
    CHECK((label->alignment() & ShowPrefix) != 0);
    window.show();
    window.setActiveWindow();
    other->setFocus();
    // The focus must be seen on the other widget first, or the check after the key could pass
    // without the key having done anything.
    CHECK(vtest::waitUntil([&] { return other->hasFocus(); }));

    vtest::keyClick(window.winId(), 'N', vtest::AltModifier);
    CHECK(vtest::waitUntil([&] { return edit->hasFocus(); }));

    // doctest runs the whole case again for each subcase, so each one starts with the buddy set
    // and focused.
    SUBCASE("without a buddy the letter is shown plain and does nothing")
    {
        label->setBuddy(nullptr);
        CHECK((label->alignment() & ShowPrefix) == 0);
        label->setAlignment(AlignRight);
        CHECK(label->alignment() == AlignRight);
        other->setFocus();
        vtest::keyClick(window.winId(), 'N', vtest::AltModifier);
        // There is no change to wait for here, so pending events are run before checking that the
        // focus stayed.
        vtest::processEvents();
        CHECK(other->hasFocus());
    }
    SUBCASE("a destroyed buddy is forgotten")
    {
        other->setFocus();
        CHECK(vtest::waitUntil([&] { return other->hasFocus(); }));
        delete edit;
        CHECK(label->buddy() == nullptr);
        vtest::keyClick(window.winId(), 'N', vtest::AltModifier);
        vtest::processEvents();
        CHECK(other->hasFocus());
    }
    SUBCASE("a buddy given twice still takes the focus")
    {
        // Setting the same buddy again must leave both the prefix flag and the working letter in
        // place.
        label->setBuddy(edit);
        CHECK((label->alignment() & ShowPrefix) != 0);
        other->setFocus();
        CHECK(vtest::waitUntil([&] { return other->hasFocus(); }));
        vtest::keyClick(window.winId(), 'N', vtest::AltModifier);
        CHECK(vtest::waitUntil([&] { return edit->hasFocus(); }));
    }
}

TEST_CASE("a buddy line edit gets the focus with its whole text selected")
{
    vtest::application();
    VWidget window;
    window.setGeometry(60, 60, 300, 100);
    VLineEdit* edit = new VLineEdit(&window);
    edit->setGeometry(100, 10, 100, 22);
    edit->setText("typed");
    VWidget* other = new VWidget(&window);
    other->setGeometry(100, 40, 100, 20);
    other->setFocusPolicy(VWidget::StrongFocus);
    new VLabel(edit, "&Name", &window);
    window.show();
    window.setActiveWindow();
    other->setFocus();
    CHECK(vtest::waitUntil([&] { return other->hasFocus(); }));
    vtest::keyClick(window.winId(), 'N', vtest::AltModifier);
    CHECK(vtest::waitUntil([&] { return edit->hasFocus(); }));
    CHECK(edit->markedText() == VString("typed"));
}

TEST_CASE("a label's size hint counts its frame, indent and word breaks")
{
    vtest::application();
    VWidget host;
    VLabel plain("Some text", &host);
    VLabel framed("Some text", &host);
    framed.setFrameStyle(VFrame::Box | VFrame::Plain);
    const int fw = framed.frameWidth();
    REQUIRE(fw > 0);
    const int xw = framed.fontMetrics().width('x');
    // With a frame and no indent set, the automatic indent adds one 'x' width on each axis. With a
    // frame of 1 and an 'x' of 6 pixels the hint grows by 2 + 6 = 8 both ways.
    CHECK(framed.sizeHint() == plain.sizeHint() + VSize(2 * fw + xw, 2 * fw + xw));
    CHECK(plain.sizePolicy() == VSizePolicy(VSizePolicy::Minimum, VSizePolicy::Minimum));

    // A positive indent counts twice on both axes and once more on the aligned one; setting it repaints nothing.
    plain.setIndent(10);
    CHECK(plain.indent() == 10);
    // Zero switches the automatic indent off, so taking away the frame leaves the bare text size
    // as the base.
    framed.setIndent(0);
    const VSize base = framed.sizeHint() - VSize(2 * fw, 2 * fw);
    framed.setIndent(10);
    // Left aligned and vertically centred: 2 * 10 + 10 = 30 across, but only 2 * 10 = 20 down.
    CHECK(framed.sizeHint() == base + VSize(2 * fw + 30, 2 * fw + 20));

    // Word-wrapped text asks for at most 80 'x' widths and grows in height as the width shrinks.
    VString words;
    for (int i = 0; i < 60; ++i)
        words += "word ";
    VLabel wrapped(words, &host);
    wrapped.setAlignment(AlignLeft | AlignTop | WordBreak);
    CHECK(wrapped.sizePolicy().hasHeightForWidth());
    CHECK(wrapped.sizeHint().width() <= 80 * xw);
    CHECK(wrapped.heightForWidth(100) > wrapped.heightForWidth(400));
    const VFontMetrics fm = wrapped.fontMetrics();
    // The last line carries no leading, so n lines are n * lineSpacing - leading high. With a
    // spacing of 16 and a leading of 1, three lines take 47, and 47 + 1 divides by 16.
    CHECK((wrapped.sizeHint().height() + fm.leading()) % fm.lineSpacing() == 0);
    // A short text fits at a quarter of the width and is not wrapped.
    VLabel shortOne("short", &host);
    shortOne.setAlignment(AlignLeft | WordBreak);
    CHECK(shortOne.sizeHint().height() == fm.height());
}

TEST_CASE("a label draws its pixmap inside the frame and the automatic indent")
{
    vtest::application();
    VWidget window;
    window.setPalette(labelPalette());
    window.setGeometry(60, 60, 200, 100);
    Probe* label = new Probe(&window);
    label->setFrameStyle(VFrame::Box | VFrame::Plain);
    label->setAlignment(AlignLeft | AlignTop);
    label->setPixmap(solid(10, 10, Dot));
    label->setGeometry(10, 10, 100, 60);
    window.show();
    CHECK(vtest::waitUntil([&] { return label->paints > 0; }));
    vtest::processEvents();

    // The frame plus half an 'x' width is where the picture starts; its 10 pixels cover m to m +
    // 9, and the checks probe both corners and the pixels just outside.
    const int m = label->frameWidth() + label->fontMetrics().width('x') / 2;
    const vtest::Grab g = vtest::grabWindow(label->winId());
    CHECK(g.pixel(m, m) == Dot);
    CHECK(g.pixel(m + 9, m + 9) == Dot);
    CHECK(g.pixel(m - 1, m) != Dot);
    CHECK(g.pixel(m, m - 1) != Dot);
    CHECK(g.pixel(m + 10, m) == Bg);
    CHECK(g.pixel(0, 0) == Fg);
}

TEST_CASE("a label shows markup as rich text unless told the text is plain")
{
    vtest::application();
    VWidget window;
    window.setPalette(labelPalette());
    window.setGeometry(60, 60, 300, 100);
    Probe* label = new Probe(&window);
    label->setAlignment(AlignLeft | AlignTop);
    label->setGeometry(0, 0, 300, 100);
    label->setText("<font color=#c01010>Red</font> and plain");
    const VFontMetrics fm = label->fontMetrics();
    // As rich text the tags take no room; the size policy asks for a height for the width.
    CHECK(label->sizeHint().width() < fm.width("<font color=#c01010>"));
    // Its narrowest width is that of its widest word.
    CHECK(label->minimumSizeHint().width() >= fm.width("plain"));
    // Being narrower than two words together shows that the text may break between them.
    CHECK(label->minimumSizeHint().width() < fm.width("Red and"));
    CHECK(label->sizePolicy().hasHeightForWidth());
    CHECK(label->heightForWidth(40) > label->heightForWidth(300));
    window.show();
    CHECK(vtest::waitUntil([&] { return label->paints > 0; }));
    vtest::processEvents();
    vtest::Grab g = vtest::grabWindow(label->winId());
    // Smoothed glyph edges blend with the background, so pixels of the exact colour are counted
    // instead of testing one fixed spot.
    int red = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < fm.width("Red"); ++x)
            red += g.pixel(x, y) == Dot;
    CHECK(red > 10);

    // The same markup as plain text is measured and drawn literally, tags included.
    label->setTextFormat(PlainText);
    label->setText("<b>x</b>");
    CHECK(label->sizeHint().width() == fm.width("<b>x</b>"));
    // Plain text without WordBreak gives no minimum of its own, reported as -1 on both axes.
    CHECK(label->minimumSizeHint() == VSize(-1, -1));
}
