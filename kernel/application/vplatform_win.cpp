// The Windows half of the application's life: start-up, the desktop's colours and fonts, the built-in palette, the
// window classes, the screen's device context and the shut-down.

#include "ventry_p.h"

#include "../font/vplatformfont_p.h"
#include "../paint/vgdi_p.h"
#include "../paint/vpainter_p.h"
#include "../vkernel_p.h"
#include "vwinapp_p.h"

#include <vapplication.h>
#include <vbrush.h>
#include <vcolor.h>
#include <vcstring.h>
#include <vcursor.h>
#include <vfont.h>
#include <vmain.h>
#include <vpalette.h>
#include <vpixmapcache.h>
#include <vwidget.h>

#include <ole2.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Brings up and tears down what the application needs from Windows. velto_init sets up OLE,
// colours, fonts, cursors and painting, then chooses the application font and a standard palette;
// velto_cleanup takes painting, cursors, fonts and colours down in the reverse order. If the
// application follows the desktop settings, velto_set_windows_resources then puts palettes made
// from the system colours over the standard one and gives several widget classes their own fonts
// and palettes. This flag links both ends, as it tells velto_cleanup whether OLE has to be closed.
bool oleInitialized = false;

VColor fromColorRef(COLORREF color)
{
    return VColor(int(GetRValue(color)), int(GetGValue(color)), int(GetBValue(color)));
}

VColor systemColor(int index) { return fromColorRef(GetSysColor(index)); }

// The channel-wise mean of the foreground and button colours, which disabled text uses.
VColor disabledColor(const VColorGroup& group)
{
    // Integer division rounds each channel down: a foreground of 0 on a button of 192 gives 96,
    // halfway between text and surface.
    const VColor& f = group.foreground();
    const VColor& b = group.button();
    return VColor((f.red() + b.red()) / 2, (f.green() + b.green()) / 2, (f.blue() + b.blue()) / 2);
}

// Keeps the surface brushes of the given group and greys its text. The selection colours are not
// carried over, so callers that want the system's call setSelectionFromSystem on the result.
VColorGroup disabledGroup(const VColorGroup& group)
{
    const VColor disabled = disabledColor(group);
    return VColorGroup(VBrush(disabled), group.brush(VColorGroup::Button), group.brush(VColorGroup::Light),
                       group.brush(VColorGroup::Dark), group.brush(VColorGroup::Mid), VBrush(disabled), VBrush(white),
                       VBrush(white), group.brush(VColorGroup::Background));
}

void setSelectionFromSystem(VColorGroup& group)
{
    group.setColor(VColorGroup::Highlight, systemColor(COLOR_HIGHLIGHT));
    group.setColor(VColorGroup::HighlightedText, systemColor(COLOR_HIGHLIGHTTEXT));
}

VColorGroup normalGroupFromSystem()
{
    VColorGroup group;
    group.setColor(VColorGroup::Foreground, systemColor(COLOR_WINDOWTEXT));
    group.setColor(VColorGroup::Button, systemColor(COLOR_BTNFACE));
    group.setColor(VColorGroup::Light, systemColor(COLOR_BTNHIGHLIGHT));
    group.setColor(VColorGroup::Midlight, systemColor(COLOR_3DLIGHT));
    group.setColor(VColorGroup::Dark, systemColor(COLOR_BTNSHADOW));
    // Derived from the button face, while the other roles here take a system colour unchanged.
    group.setColor(VColorGroup::Mid, systemColor(COLOR_BTNFACE).dark(150));
    group.setColor(VColorGroup::Text, systemColor(COLOR_WINDOWTEXT));
    group.setColor(VColorGroup::BrightText, systemColor(COLOR_BTNHIGHLIGHT));
    group.setColor(VColorGroup::ButtonText, systemColor(COLOR_BTNTEXT));
    group.setColor(VColorGroup::Base, systemColor(COLOR_WINDOW));
    group.setColor(VColorGroup::Background, systemColor(COLOR_BTNFACE));
    group.setColor(VColorGroup::Shadow, systemColor(COLOR_3DDKSHADOW));
    group.setColor(VColorGroup::Highlight, systemColor(COLOR_HIGHLIGHT));
    group.setColor(VColorGroup::HighlightedText, systemColor(COLOR_HIGHLIGHTTEXT));
    return group;
}

// An ANSI logical font as the wide record: the same fields, the face name from the ANSI code page.
void applicationFontFromSystem()
{
    // The fallback for when the description of the default GUI font can't be obtained; otherwise
    // it is replaced before being set.
    VFont font(VString::fromLatin1("MS Sans Serif"), 8, VFont::Normal, false);
    LOGFONTW logical = {};
    if (VWin::logicalFont(GetStockObject(DEFAULT_GUI_FONT), &logical))
        font = velto_font_from_logfont(logical, true);
    VApplication::setFont(font);
}

void classFontsFromSystem()
{
    NONCLIENTMETRICSW metrics = {};
    // Without the metrics no class font is set, and these widget classes keep the fonts they had.
    if (!VWin::nonClientFonts(&metrics))
        return;
    const VFont menu = velto_font_from_logfont(metrics.lfMenuFont, true);
    const VFont message = velto_font_from_logfont(metrics.lfMessageFont, true);
    const VFont status = velto_font_from_logfont(metrics.lfStatusFont, true);
    VApplication::setFont(menu, true, "VPopupMenu");
    VApplication::setFont(menu, true, "VMenuBar");
    VApplication::setFont(message, true, "VMessageBox");
    VApplication::setFont(status, true, "VTipLabel");
    VApplication::setFont(status, true, "VStatusBar");
}

// One group, normal, is changed step by step and reused for the application, the lists, the menus
// and the tips in turn, so the order of the blocks matters: moving the menu block up would give
// the application menu colours.
void palettesFromSystem()
{
    VColorGroup normal = normalGroupFromSystem();
    VColorGroup disabled = disabledGroup(normal);
    setSelectionFromSystem(disabled);
    VColorGroup inactive = normal;
    // The selection takes the background colour, which must differ from the base colour the list
    // is drawn on. If both were white, a selected row could not be told from the others, so the
    // normal highlight is kept then.
    if (VWin::showsInactiveSelectionInWindowColours() && inactive.background() != inactive.base()) {
        // Selections in inactive list windows are shown in the window colours.
        inactive.setColor(VColorGroup::Highlight, inactive.background());
        inactive.setColor(VColorGroup::HighlightedText, inactive.text());
    }
    // The normal group also serves as the inactive one, so updateActiveLook finds no difference
    // and skips the repaint for widgets with this palette. The list palettes below may differ
    // between the two.
    const VPalette application(normal, disabled, normal);
    VApplication::setPalette(application, true);
    velto_set_standard_palette(application);

    const VPalette lists(normal, disabled, inactive);
    VApplication::setPalette(lists, true, "VListView");
    VApplication::setPalette(lists, true, "VIconView");
    VApplication::setPalette(lists, true, "VListBox");

    normal.setColor(VColorGroup::Button, systemColor(COLOR_MENU));
    const VColor menuText = systemColor(COLOR_MENUTEXT);
    normal.setColor(VColorGroup::Text, menuText);
    normal.setColor(VColorGroup::Foreground, menuText);
    normal.setColor(VColorGroup::ButtonText, menuText);
    VColorGroup menuDisabled = disabledGroup(normal);
    setSelectionFromSystem(menuDisabled);
    VColorGroup menuInactive = normal;
    // The inactive group starts as a copy of the menu colours, so without this setting menus look
    // the same in active and inactive windows.
    if (VWin::showsInactiveSelectionInWindowColours())
        menuInactive.setColor(VColorGroup::ButtonText, menuInactive.dark());
    const VPalette menus(normal, menuDisabled, menuInactive);
    VApplication::setPalette(menus, true, "VPopupMenu");
    VApplication::setPalette(menus, true, "VMenuBar");

    const VColor infoBackground = systemColor(COLOR_INFOBK);
    const VColor infoText = systemColor(COLOR_INFOTEXT);
    // Each role that the menu block changed is overwritten here, so no menu colour reaches the
    // tips.
    normal.setColor(VColorGroup::Button, infoBackground);
    normal.setColor(VColorGroup::Background, infoBackground);
    normal.setColor(VColorGroup::Text, infoText);
    normal.setColor(VColorGroup::Foreground, infoText);
    normal.setColor(VColorGroup::ButtonText, infoText);
    const VPalette tips(normal, disabledGroup(normal), normal);
    VApplication::setPalette(tips, true, "VTipLabel");
}

} // namespace

// Needs colours and fonts to be initialized already, which is why velto_init calls it last.
void velto_set_windows_resources()
{
    classFontsFromSystem();
    palettesFromSystem();
}

// Built from fixed colours without asking the system, so it also serves applications that ignore
// the desktop settings.
void velto_create_standard_palette()
{
    const VColor standard(192, 192, 192);
    const VColor gray(160, 160, 164);
    const VColor darkGray(128, 128, 128);
    const VColor dark = standard.dark(150);
    const VColorGroup normal(black, standard, white, dark, gray, black, white);
    const VColorGroup disabled(darkGray, standard, white, dark, gray, darkGray, normal.background());
    velto_set_standard_palette(VPalette(normal, disabled, normal));
}

void velto_fix_tooltip_palette()
{
    const VColor paleYellow(255, 255, 220);
    // The same group is used for all three states, so tips look alike whether their window is
    // active, inactive or disabled.
    const VColorGroup group(black, paleYellow, VColor(96, 96, 96), black, black, black, paleYellow);
    VApplication::setPalette(VPalette(group, group, group), true, "VTipLabel");
}

int VApplication::windowsVersion() { return velto_windows_version(); }

void velto_init(int*, char**)
{
    velto_windows_version();
    velto_init_application_name();
    // A handle set before start-up is kept; the program's own module is just the default.
    if (!velto_instance_handle())
        velto_set_instance_handle(VWin::programModule());
    const HRESULT ole = OleInitialize(nullptr);
    // S_FALSE means that COM was already initialized on this thread. It counts as success and
    // needs its own OleUninitialize. A real failure gives a warning, and start-up goes on without
    // OLE.
    oleInitialized = ole == S_OK || ole == S_FALSE;
    if (!oleInitialized)
        vWarning("Velto: Could not initialize OLE (error %x)", unsigned(ole));
    velto_install_data_exchange();
    VColor::initialize();
    velto_font_init();
    VCursor::initializeStandard();
    velto_painter_init();
    if (velto_app)
        velto_app->setName(velto_application_name());
    applicationFontFromSystem();
    velto_start_system_timer();
    // A standard palette chosen earlier is kept here, but palettesFromSystem replaces it below
    // when the desktop settings are followed.
    if (!velto_standard_palette())
        velto_create_standard_palette();
    if (VApplication::desktopSettingsAware())
        velto_set_windows_resources();
}

void velto_cleanup()
{
    // Post routines run first, while fonts, colours and painting still exist for them to use. The
    // mouse code's freeTargets is one of them.
    velto_run_post_routines();
    velto_stop_system_timer();
    velto_cleanup_timers();
    velto_unregister_window_classes();
    VPixmapCache::clear();
    velto_painter_cleanup();
    VCursor::cleanupStandard();
    velto_font_cleanup();
    VColor::cleanup();
    velto_release_display_dc();
    // Only a successful OleInitialize is to be balanced.
    if (oleInitialized) {
        OleUninitialize();
        // Reset so that a second clean-up without a new velto_init does not close OLE twice.
        oleInitialized = false;
    }
    velto_forget_popup_opener();
}
