/*
 * Checks on real windows which push button of a dialog is the default one and how large such
 * buttons are. The first case moves the focus between three buttons and then reads pixels of the
 * default one, so the palette is set before the dialog is shown. The second compares size hints
 * inside and outside a dialog.
 */
#include <vapplication.h>
#include <vdialog.h>
#include <vfontmetrics.h>
#include <vpalette.h>
#include <vpushbutton.h>

#include "vtest.h"

#include <doctest.h>

namespace {

// Five distinct colours, so that a single pixel tells which palette role painted it.
constexpr VRgb Btn = 0x30c030, Shd = 0x400040, Bg = 0x2080c0, Dk = 0x806000, Lt = 0xf8f0e0;

VPalette dialogPalette()
{
    // One group serves all three states of the palette, so the pixels checked do not depend on
    // whether the window is active.
    VColorGroup g;
    g.setColor(VColorGroup::Button, VColor(Btn, 0xffffffff));
    g.setColor(VColorGroup::Shadow, VColor(Shd, 0xffffffff));
    g.setColor(VColorGroup::Background, VColor(Bg, 0xffffffff));
    g.setColor(VColorGroup::Dark, VColor(Dk, 0xffffffff));
    g.setColor(VColorGroup::Light, VColor(Lt, 0xffffffff));
    return VPalette(g, g, g);
}

} // namespace

TEST_CASE("push buttons in a dialog follow the focus as the default button")
{
    vtest::application();
    VDialog dialog(nullptr, "dialog");
    dialog.setPalette(dialogPalette());
    dialog.setGeometry(80, 80, 300, 120);
    VPushButton* ok = new VPushButton("OK", &dialog);
    VPushButton* cancel = new VPushButton("Cancel", &dialog);
    VPushButton* plain = new VPushButton("Plain", &dialog);
    ok->setGeometry(10, 10, 80, 24);
    cancel->setGeometry(100, 10, 80, 24);
    plain->setGeometry(190, 10, 80, 24);
    CHECK(ok->autoDefault());
    // With auto-default off, this button can take the focus without becoming the default, and then
    // no button is the default.
    plain->setAutoDefault(false);
    CHECK_FALSE(plain->autoDefault());
    dialog.show();
    dialog.setActiveWindow();

    ok->setFocus();
    CHECK(vtest::waitUntil([&] { return ok->isDefault(); }));
    cancel->setFocus();
    CHECK(vtest::waitUntil([&] { return cancel->isDefault() && !ok->isDefault(); }));
    plain->setFocus();
    CHECK(vtest::waitUntil([&] { return plain->hasFocus(); }));
    CHECK_FALSE(ok->isDefault());
    CHECK_FALSE(cancel->isDefault());
    CHECK_FALSE(plain->isDefault());

    // The default button has a shadow outline around its bevel.
    cancel->setFocus();
    CHECK(vtest::waitUntil([&] { return cancel->isDefault(); }));
    // Lets pending paint events run, so that the grab shows the outline and not the frame before
    // it.
    vtest::processEvents();
    const vtest::Grab g = vtest::grabWindow(cancel->winId());
    CHECK(g.pixel(0, 0) == Shd);
    CHECK(g.pixel(1, 1) == Lt);
}

TEST_CASE("a dialog's push buttons keep the Windows width and height")
{
    vtest::application();
    VDialog dialog;
    VPushButton ok("OK", &dialog);
    // Auto-default adds the indicator on both sides; then narrow dialog buttons become 80 wide.
    CHECK(ok.sizeHint() == VSize(80, 22));
    VWidget window;
    VPushButton outside("OK", &window);
    CHECK(outside.sizeHint().width() < 80);
}
