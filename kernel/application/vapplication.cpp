// The application object: construction, the toolkit's command-line options, the style, palettes and fonts, and
// the order in which everything is torn down again.

#include "vapplication_p.h"

#include "../vcheckednew_p.h"
#include "../vkernel_p.h"
#include "../widget/vwidget_p.h"

#include "../object/vobject_p.h"

#include <vapplication.h>
#include <vcstring.h>
#include <vfont.h>
#include <vlist.h>
#include <vpalette.h>
#include <vsessionmanager.h>
#include <vstyle.h>
#include <vwidget.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

VApplication* velto_app = nullptr;
VWidget* velto_focus_widget = nullptr;
VWidget* velto_active_window = nullptr;
VWidget* velto_desktop_widget = nullptr;
bool velto_modal_active = false;

namespace {

bool running = false;
bool closingDownFlag = false;
bool constructing = false;

// Palettes or fonts registered for classes, in registration order: the first one a widget's class inherits wins.
template <class T>
using ClassTable = std::vector<std::pair<std::string, T>>;

struct Settings {
    VStyle* style = nullptr;
    std::unique_ptr<VPalette> standardPalette;
    std::unique_ptr<VPalette> palette;
    std::unique_ptr<ClassTable<VPalette>> classPalettes;
    std::unique_ptr<VFont> font;
    std::unique_ptr<ClassTable<VFont>> classFonts;
    VWidget* mainWidget = nullptr;
};

Settings settings;

// The source name under which a failed allocation of the settings' tables and singletons is reported.
constexpr char SourceName[] = "kernel\\vapplication";

char* emptyArguments[] = {nullptr};

template <class T>
void registerForClass(std::unique_ptr<ClassTable<T>>& table, const char* className, const T& value)
{
    if (!table)
        table = velto_checked_unique<ClassTable<T>>(SourceName, __LINE__);
    if (!table)
        return;
    for (auto& entry : *table) {
        if (entry.first == className) {
            entry.second = value;
            return;
        }
    }
    table->emplace_back(className, value);
}

// Stores \a value for \a className, or as the application's value, which drops every class's; true when a class
// table was dropped.
template <class T>
bool storeSetting(std::unique_ptr<T>& application, std::unique_ptr<ClassTable<T>>& table, const T& value,
                  const char* className)
{
    if (className) {
        registerForClass(table, className, value);
        return false;
    }
    if (application)
        *application = value;
    else
        application = velto_checked_unique<T>(SourceName, __LINE__, value);
    const bool dropped = table != nullptr;
    table.reset();
    return dropped;
}

template <class T>
const T* lookUpForClass(const ClassTable<T>* table, const VWidget* widget)
{
    if (!table || !widget)
        return nullptr;
    const char* className = widget->className();
    for (const auto& entry : *table) {
        if (entry.first == className)
            return &entry.second;
    }
    for (const auto& entry : *table) {
        if (widget->inherits(entry.first.c_str()))
            return &entry.second;
    }
    return nullptr;
}

bool isRunningAndOpen() { return running && !closingDownFlag; }

// Sends \a type to the widgets concerned by a new application or class setting: all of them after a class table
// was dropped, else the top-level widgets (no class) or those inheriting the class.
void informWidgets(int type, const char* className, bool tableDropped)
{
    VWidgetSnapshot(false).forEach([&](VWidget* widget) {
        const bool concerned = tableDropped || (className ? widget->inherits(className) : widget->isTopLevel());
        if (!concerned)
            return;
        VEvent event(type);
        velto_notify(widget, &event);
    });
}

// The constructor has the styles fill in their entry before anything asks for one.
VStyle* newStyle(const char* name) { return velto_upward.createStyle(name); }

} // namespace

// ---- Construction ----

VApplication::VApplication(int& argc, char** argv)
{
    constructing = true;
    m_sessionManager = nullptr;
    m_sessionRestored = false;
    if (velto_app)
        vWarning("VApplication: There should be max one application object");
    velto_app = this;
    // The styles and "What's This" help fill in their upward calls first: the command line may name a style.
    velto_install_styles();
    velto_install_whats_this();
    if (argc == 0 || !argv) {
        argc = 0;
        argv = emptyArguments;
    }
    velto_init(&argc, argv);
    processCommandLine(argc, argv);
    initialize(argc, argv);
}

void VApplication::processCommandLine(int& argc, char** argv)
{
    if (!constructing)
        return;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (!argument || argument[0] != '-') {
            argv[kept++] = argv[i];
            continue;
        }
        if (std::strcmp(argument, "-vdebug") == 0 || std::strcmp(argument, "-vdevel") == 0)
            continue;
        if (vstrnicmp(argument, "-style=", 7) == 0) {
            const char* name = argument + 7;
            if (vstricmp(name, "windows") == 0 || vstricmp(name, "motif") == 0 || vstricmp(name, "platinum") == 0 ||
                vstricmp(name, "cde") == 0) {
                VCString lower(name);
                if (VStyle* style = newStyle(lower.lower().data()))
                    setStyle(style);
                continue;
            }
            argv[kept++] = argv[i];
            continue;
        }
        if (std::strcmp(argument, "-style") == 0 && i + 1 < argc) {
            VCString name(argv[++i]);
            name = name.lower();
            if (name == "windows" || name == "motif" || name == "platinum" || name == "cde")
                if (VStyle* style = newStyle(name.data()))
                    setStyle(style);
            continue;
        }
        if (std::strcmp(argument, "-session") == 0 && i + 1 < argc) {
            const char* id = argv[++i];
            if (id && *id) {
                m_sessionId = VString::fromLatin1(id);
                m_sessionRestored = true;
            }
            continue;
        }
        argv[kept++] = argv[i];
    }
    if (argc > 0)
        argc = kept;
}

void VApplication::initialize(int argc, char** argv)
{
    m_argc = argc;
    m_argv = argv;
    m_quit = false;
    m_returnCode = 0;
    velto_create_widget_mapper();
    palette();
    running = true;
    if (!settings.style) {
        settings.style = newStyle("windows");
    }
    // PNG joins the image formats with the first image operation of any kind (see the image registry and
    // incremental decoding), so that a program that never touches an image does not carry its library.
    // A look whose palette differs from the system's replaces the class palettes of the lists and menus too, as
    // when the look is changed later; otherwise their selections would keep the system's highlight colours.
    VPalette adjusted = settings.palette->copy();
    settings.style->polish(adjusted);
    if (adjusted != *settings.palette)
        setPalette(adjusted, true);
    settings.style->polish(this);
    m_sessionManager = velto_checked_new<VSessionManager>(SourceName, __LINE__, this, m_sessionId);
}

// ---- Destruction ----

VApplication::~VApplication()
{
    VWidget* desktop = velto_desktop_widget;
    velto_desktop_widget = nullptr;
    delete desktop;
    if (velto_upward.renderClipboard)
        velto_upward.renderClipboard();
    closingDownFlag = true;
    velto_destroy_all_windows();

    settings.standardPalette.reset();
    settings.palette.reset();
    settings.font.reset();
    settings.classPalettes.reset();
    settings.classFonts.reset();
    delete settings.style;
    settings.style = nullptr;
    settings.mainWidget = nullptr;

    velto_cleanup();

    // Children and connections go before the meta-objects, whose texts their disconnection reads. As for every
    // dying object, destroyed() is emitted even with blocked signals, for the guarded pointers' sake.
    setObjectFlag(SignalsBlocked, false);
    destroyed();
    VObjectAccess::dropConnections(this);
    VObjectAccess::deleteChildren(this);
    VObjectAccess::dropConnections(this);
    m_sessionManager = nullptr;
    velto_delete_meta_objects();

    velto_app = nullptr;
    running = false;
    closingDownFlag = false;
    constructing = false;
}

// ---- Look ----

VStyle& VApplication::style() { return *settings.style; }

void VApplication::setStyle(VStyle* style)
{
    VStyle* old = settings.style;
    // Widgets always have a style to ask, so none at all is no request.
    if (!style || style == old)
        return;
    settings.style = style;
    if (!running) {
        delete old;
        return;
    }
    if (old) {
        if (isRunningAndOpen()) {
            VWidgetSnapshot(false).forEach([old](VWidget* w) {
                if (!w->isDesktop() && w->testWState(VWidget::StatePolished))
                    old->unPolish(w);
            });
        }
        old->unPolish(velto_app);
    }
    if (!settings.standardPalette)
        velto_create_standard_palette();
    VPalette adjusted = settings.standardPalette->copy();
    style->polish(adjusted);
    if (!settings.palette || adjusted != *settings.palette)
        setPalette(adjusted, true);
    style->polish(velto_app);
    if (old) {
        if (isRunningAndOpen())
            velto_style_changed(old, style);
        delete old;
    }
}

VPalette VApplication::palette(const VWidget* widget)
{
    if (!velto_app)
        vWarning("VApplication::palette: This function can only be called after the VApplication object has been "
                 "created");
    if (!settings.palette) {
        if (!settings.standardPalette)
            velto_create_standard_palette();
        settings.palette = velto_checked_unique<VPalette>(SourceName, __LINE__, *settings.standardPalette);
        velto_fix_tooltip_palette();
    }
    if (const VPalette* own = lookUpForClass(settings.classPalettes.get(), widget))
        return *own;
    return *settings.palette;
}

void VApplication::setPalette(const VPalette& palette, bool inform, const char* className)
{
    VPalette adjusted = palette.copy();
    if (running && settings.style)
        settings.style->polish(adjusted);
    const bool tableDropped = storeSetting(settings.palette, settings.classPalettes, adjusted, className);
    if (!className)
        velto_fix_tooltip_palette();
    if (inform && isRunningAndOpen())
        informWidgets(VEvent::ApplicationPaletteChange, className, tableDropped);
}

VFont VApplication::font(const VWidget* widget)
{
    if (const VFont* own = lookUpForClass(settings.classFonts.get(), widget))
        return *own;
    if (!settings.font)
        settings.font = velto_checked_unique<VFont>(SourceName, __LINE__, VString::fromLatin1("Helvetica"), 12,
                                                    VFont::Normal, false);
    return *settings.font;
}

void VApplication::setFont(const VFont& font, bool inform, const char* className)
{
    const bool tableDropped = storeSetting(settings.font, settings.classFonts, font, className);
    if (inform && isRunningAndOpen())
        informWidgets(VEvent::ApplicationFontChange, className, tableDropped);
}

// ---- Widgets ----

VList<VWidget>* VApplication::topLevelWidgets() { return velto_widget_list(velto_widget_mapper, true); }

VWidgetSnapshot::VWidgetSnapshot(bool topLevelOnly)
{
    const std::unique_ptr<VWidgetList> widgets(velto_widget_list(velto_widget_mapper, topLevelOnly));
    for (VWidget* w = widgets->first(); w; w = widgets->next())
        m_guards.emplace_back(w);
}

VWidget* VApplication::focusWidget() { return velto_focus_widget; }

VWidget* VApplication::activeWindow() { return velto_active_window; }

VWidget* VApplication::mainWidget() { return settings.mainWidget; }

void VApplication::setMainWidget(VWidget* widget) { settings.mainWidget = widget; }

void VApplication::polish(VWidget* widget)
{
    if (settings.style)
        settings.style->polish(widget);
}

void VApplication::closeAllWindows()
{
    // Closing may delete widgets, so each round starts from a fresh list.
    for (;;) {
        const std::unique_ptr<VWidgetList> windows(topLevelWidgets());
        VWidget* target = nullptr;
        for (VWidget* w = windows->first(); w; w = windows->next()) {
            if (!w->testWState(VWidget::StateExplicitlyHidden)) {
                target = w;
                break;
            }
        }
        if (!target || !target->close(false))
            return;
    }
}

// ---- Session ----

void VApplication::saveState(VSessionManager&) {}

bool VApplication::winEventFilter(tagMSG*) { return false; }

// ---- Settings ----

VString VApplication::translate(const char*, const char* key) const
{
    if (!key)
        return VString();
    return VString::fromLatin1(key);
}

bool VApplication::closingDown() { return closingDownFlag; }

int VApplication::wheelScrollLines() { return 3; }

int VApplication::startDragTime() { return 500; }

int VApplication::startDragDistance() { return 4; }

bool VApplication::desktopSettingsAware() { return true; }

V_META_OBJECT(VApplication, V_SLOT(quit, ()), V_SLOT(closeAllWindows, ()), V_SIGNAL(lastWindowClosed, ()),
              V_SIGNAL(aboutToQuit, ()), V_SIGNAL(guiThreadAwake, ()))

// ---- Process-wide pieces that exist without an application object ----

VPalette* velto_standard_palette() { return settings.standardPalette.get(); }

void velto_set_standard_palette(const VPalette& palette)
{
    settings.standardPalette = velto_checked_unique<VPalette>(SourceName, __LINE__, palette);
}

VString velto_translate(const char* context, const char* text)
{
    if (velto_app)
        return velto_app->translate(context, text);
    if (!text)
        return VString();
    return VString::fromLatin1(text);
}
