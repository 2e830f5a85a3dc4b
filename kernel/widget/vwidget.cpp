// Widget construction and destruction, the widget mapper, extra data, and the settings that widgets take from
// their parents: enabled state, palette, font, background and style.

#include "vwidget_p.h"

#include "../application/vapplication_p.h"
#include "../object/vobject_p.h"
#include "../vcheckednew_p.h"

#include <vapplication.h>
#include <vcursor.h>
#include <vfocusdata.h>
#include <vfontmetrics.h>
#include <vpixmap.h>
#include <vstyle.h>

#include <vector>

VWidgetMapper* velto_widget_mapper = nullptr;
int velto_installing_empty_background = 0;

VWidgetExtra::VWidgetExtra() = default;
VWidgetExtra::~VWidgetExtra() = default;
VTopLevelExtra::VTopLevelExtra() = default;
VTopLevelExtra::~VTopLevelExtra() = default;

namespace {

// The source name under which a failed allocation of the mapper or of extra data is reported.
constexpr char WidgetSourceName[] = "kernel\\vwidget";

VWidget* asWidget(VObject* object)
{
    return object && object->isWidgetType() ? static_cast<VWidget*>(object) : nullptr;
}

bool isAncestorOrSelf(const VWidget* ancestor, const VWidget* widget)
{
    for (const VWidget* w = widget; w; w = w->parentWidget()) {
        if (w == ancestor)
            return true;
    }
    return false;
}

} // namespace

// ---- Construction and destruction ----

VWidget::VWidget(VWidget* parent, const char* name, uint flags)
    : VObject(parent, name)
    , VPaintDevice(VPaintDevice::Widget)
    , m_flags(flags)
    , m_palette(parent ? parent->palette() : VApplication::palette())
    , m_font(parent ? parent->font() : VApplication::font())
{
    setObjectFlag(IsWidget);
    m_background = m_palette.active().background();
    create(nullptr, true, false);
    if (!isDesktop())
        setBackgroundFromMode();
    VApplication::postEvent(this, new VMoveEvent(m_framePos, m_framePos));
    VApplication::postEvent(this, new VResizeEvent(size(), size()));
    if (isTopLevel()) {
        setWidgetState(StateExplicitlyHidden);
        if (isModal())
            setWidgetState(StateModal);
        VFocusData* chain = focusData();
        if (!chain->focusWidgets.containsRef(this))
            chain->focusWidgets.append(this);
        return;
    }
    if (parent && !parent->isEnabled())
        setWidgetState(StateDisabled);
    if (parent && parent->isVisibleTo(nullptr))
        setWidgetState(StateExplicitlyHidden);
}

VWidget::~VWidget()
{
    if (paintingActive())
        vWarning("%s (%s): deleted while being painted", "VWidget", name());

    // One focus-out, and the focus stays where it was: it does not move on to another widget.
    if (focusWidget() == this)
        clearFocus();
    if (VApplication::focusWidget() == this)
        velto_set_focus_widget(nullptr);

    VWidget* window = topLevelWidget();
    VTopLevelExtra* top = window->m_extra ? window->m_extra->topExtra.get() : nullptr;
    if (top && top->focusData) {
        VWidgetList& list = top->focusData->focusWidgets;
        std::vector<VWidget*> leaving;
        for (VWidgetListIterator it(list); it.current(); ++it) {
            if (isAncestorOrSelf(this, it.current()))
                leaving.push_back(it.current());
        }
        for (VWidget* w : leaving)
            list.removeRef(w);
    }

    if (velto_app && velto_app->mainWidget() == this) {
        velto_app->setMainWidget(nullptr);
        velto_app->quit();
    }

    if (isTopLevel() && isVisible() && m_window)
        hide();

    VObjectAccess::deleteChildren(this);
    deleteExtra();
    destroy(true, true);
}

VWidget* VWidget::topLevelWidget() const
{
    const VWidget* w = this;
    while (!w->isTopLevel() && w->parentWidget())
        w = w->parentWidget();
    return const_cast<VWidget*>(w);
}

void VWidget::setName(const char* name) { VObject::setName(name); }

// ---- The widget mapper ----

void velto_create_widget_mapper()
{
    velto_widget_mapper = velto_checked_new<VWidgetMapper>(WidgetSourceName, __LINE__);
}

VWidget* VWidget::find(HWND window)
{
    VWidgetMapper* mapper = velto_widget_mapper;
    if (!mapper)
        return nullptr;
    if (window != mapper->cachedWindow) {
        VWidget* widget = mapper->find(reinterpret_cast<VGDict::IntKeyType>(window));
        mapper->cachedWindow = widget ? window : nullptr;
        mapper->cachedWidget = widget;
    }
    return mapper->cachedWidget;
}

void VWidget::setWinId(HWND window)
{
    VWidgetMapper* mapper = velto_widget_mapper;
    if (!mapper)
        return;
    if (m_window) {
        if (mapper->cachedWindow == m_window) {
            mapper->cachedWindow = nullptr;
            mapper->cachedWidget = nullptr;
        }
        // The desktop window's handle may be held by two widgets: take out this widget's entry only.
        mapper->removeInt(reinterpret_cast<VGDict::IntKeyType>(m_window), static_cast<VWidget*>(this));
    }
    m_window = window;
    if (window)
        mapper->insert(reinterpret_cast<VGDict::IntKeyType>(window), this);
}

VWidgetList* velto_widget_list(VWidgetMapper* mapper, bool onlyTopLevel)
{
    VWidgetList* list = new VWidgetList;
    if (!mapper)
        return list;
    for (VIntDictIterator<VWidget> it(*mapper); it.current(); ++it) {
        VWidget* w = it.current();
        if (!onlyTopLevel || w->isTopLevel())
            list->append(w);
    }
    return list;
}

// ---- Extra data ----

void VWidget::createExtra()
{
    if (m_extra)
        return;
    m_extra = velto_checked_new<VWidgetExtra>(WidgetSourceName, __LINE__);
}

VTopLevelExtra* VWidget::topData()
{
    createExtra();
    if (!m_extra->topExtra) {
        m_extra->topExtra = std::make_unique<VTopLevelExtra>();
        m_extra->topExtra->frameWidth = width();
        m_extra->topExtra->frameHeight = height();
    }
    return m_extra->topExtra.get();
}

void VWidget::deleteExtra()
{
    if (!m_extra)
        return;
    velto_delete_pixmap(m_extra->backgroundPixmap);
    m_extra->backgroundPixmap = nullptr;
    m_extra->cursor.reset();
    setAcceptDrops(false);
    if (VTopLevelExtra* top = m_extra->topExtra.get()) {
        velto_delete_pixmap(top->icon);
        top->icon = nullptr;
        m_extra->topExtra.reset();
    }
    delete m_extra;
    m_extra = nullptr;
}

// ---- Style ----

VStyle& VWidget::style() const
{
    if (m_extra && m_extra->style)
        return *m_extra->style;
    return VApplication::style();
}

void VWidget::styleChange(VStyle&)
{
    update();
    updateGeometry();
}

void VWidget::fontChange(const VFont&)
{
    update();
    updateGeometry();
}

// ---- State ----

void VWidget::setWidgetState(uint bits) { m_state |= bits; }

void VWidget::setWidgetFlags(uint bits) { m_flags |= bits; }

void VWidget::setMouseTracking(bool enable)
{
    if (enable)
        setWidgetState(StateMouseTracking);
    else
        clearWidgetState(StateMouseTracking);
}

void VWidget::setUpdatesEnabled(bool enable)
{
    if (enable)
        clearWidgetState(StateUpdatesBlocked);
    else
        setWidgetState(StateUpdatesBlocked);
}

void VWidget::setKeyCompression(bool compress)
{
    if (compress)
        setWidgetState(StateKeyCompression);
    else
        clearWidgetState(StateKeyCompression);
}

void VWidget::setEnabled(bool enable)
{
    if (enable)
        clearWidgetState(StateDisabledOwn);
    else
        setWidgetState(StateDisabledOwn);

    if (enable) {
        if (!isTopLevel() && parentWidget() && !parentWidget()->isEnabled())
            return;
        if (isEnabled())
            return;
        clearWidgetState(StateDisabled);
        const VLifeGuard guard(this);
        setBackgroundFromMode();
        enabledChange(true);
        if (!guard)
            return;
        for (VObject* child : children()) {
            VWidget* w = asWidget(child);
            if (w && !w->testWState(StateDisabledOwn))
                w->setEnabled(true);
        }
        return;
    }

    if (!isEnabled())
        return;
    const VLifeGuard guard(this);
    if (focusWidget() == this) {
        focusNextPrevChild(true);
        if (!guard)
            return;
    }
    setWidgetState(StateDisabled);
    setBackgroundFromMode();
    enabledChange(false);
    if (!guard)
        return;
    for (VObject* child : children()) {
        VWidget* w = asWidget(child);
        if (!w || !w->isEnabled())
            continue;
        const VLifeGuard childGuard(w);
        w->setEnabled(false);
        if (childGuard)
            w->clearWidgetState(StateDisabledOwn);
    }
}

void VWidget::enabledChange(bool) { update(); }

void VWidget::backgroundColorChange(const VColor&) { update(); }

void VWidget::backgroundPixmapChange(const VPixmap&) { update(); }

// ---- Palette and font ----

const VColorGroup& VWidget::colorGroup() const
{
    if (!isEnabled())
        return m_palette.disabled();
    if (isActiveWindow())
        return m_palette.active();
    return m_palette.inactive();
}

const VColor& VWidget::foregroundColor() const { return colorGroup().foreground(); }

void VWidget::propagateToChildren(int eventType)
{
    for (VObject* child : children()) {
        if (!child->isWidgetType())
            continue;
        VDataEvent event(eventType);
        velto_notify(child, &event);
    }
}

void VWidget::setPalette(const VPalette& palette)
{
    m_focusWord |= OwnPaletteBit;
    if (palette == m_palette)
        return;
    const VPalette old = m_palette;
    m_palette = palette;
    const VLifeGuard guard(this);
    setBackgroundFromMode();
    paletteChange(old);
    if (!guard)
        return;
    propagateToChildren(VEvent::PaletteChange);
    if (guard)
        update();
}

void VWidget::setPalette(const VPalette& palette, bool) { setPalette(palette); }

void VWidget::paletteChange(const VPalette&) {}

void VWidget::unsetPalette()
{
    if (!ownPalette())
        return;
    const VLifeGuard guard(this);
    if (VApplication::palette(this) == VApplication::palette())
        setPalette(parentWidget() ? parentWidget()->palette() : VApplication::palette());
    else
        setPalette(VApplication::palette(this));
    if (guard)
        m_focusWord &= ~OwnPaletteBit;
}

void VWidget::setFont(const VFont& font)
{
    m_focusWord |= OwnFontBit;
    if (font == m_font)
        return;
    const VFont old = m_font;
    m_font = font;
    m_font.handle();
    const VLifeGuard guard(this);
    fontChange(old);
    if (!guard)
        return;
    propagateToChildren(VEvent::FontChange);
    if (guard && hasFocus())
        velto_set_ime_font(this);
}

void VWidget::unsetFont()
{
    if (!ownFont())
        return;
    const VLifeGuard guard(this);
    if (VApplication::font(this) == VApplication::font())
        setFont(parentWidget() ? parentWidget()->font() : VApplication::font());
    else
        setFont(VApplication::font(this));
    if (guard)
        m_focusWord &= ~OwnFontBit;
}

void VWidget::setFontPropagation(PropagationMode) {}

void VWidget::setPalettePropagation(PropagationMode) {}

// The font or palette a widget without one of its own follows: its class's when one is registered, else its
// parent's.
void VWidget::followParentFont()
{
    if (ownFont() || isDesktop())
        return;
    const VFont classFont = VApplication::font(this);
    const VLifeGuard guard(this);
    if (classFont == VApplication::font())
        setFont(parentWidget() ? parentWidget()->font() : VApplication::font());
    else
        setFont(classFont);
    if (guard)
        m_focusWord &= ~OwnFontBit;
}

void VWidget::followParentPalette()
{
    if (ownPalette() || isDesktop())
        return;
    const VPalette classPalette = VApplication::palette(this);
    const VLifeGuard guard(this);
    if (classPalette == VApplication::palette())
        setPalette(parentWidget() ? parentWidget()->palette() : VApplication::palette());
    else
        setPalette(classPalette);
    if (guard)
        m_focusWord &= ~OwnPaletteBit;
}

// ---- Background ----

VWidget::BackgroundMode VWidget::backgroundMode() const
{
    return m_extra ? BackgroundMode(m_extra->backgroundMode) : PaletteBackground;
}

void VWidget::setBackgroundFromMode()
{
    VColorGroup::ColorRole role;
    switch (backgroundMode()) {
    case FixedColor:
    case FixedPixmap:
    case NoBackground:
        return;
    case PaletteForeground:
        role = VColorGroup::Foreground;
        break;
    case PaletteButton:
        role = VColorGroup::Button;
        break;
    case PaletteLight:
        role = VColorGroup::Light;
        break;
    case PaletteMidlight:
        role = VColorGroup::Midlight;
        break;
    case PaletteDark:
        role = VColorGroup::Dark;
        break;
    case PaletteMid:
        role = VColorGroup::Mid;
        break;
    case PaletteText:
        role = VColorGroup::Text;
        break;
    case PaletteBrightText:
        role = VColorGroup::BrightText;
        break;
    case PaletteBase:
        role = VColorGroup::Base;
        break;
    case PaletteShadow:
        role = VColorGroup::Shadow;
        break;
    case PaletteHighlight:
        role = VColorGroup::Highlight;
        break;
    case PaletteHighlightedText:
        role = VColorGroup::HighlightedText;
        break;
    case PaletteBackground:
    default:
        role = VColorGroup::Background;
        break;
    }
    const VBrush& brush = colorGroup().brush(role);
    if (const VPixmap* pixmap = brush.pixmap())
        setBackgroundPixmapDirect(*pixmap);
    else
        setBackgroundColorDirect(brush.color());
}

void VWidget::setBackgroundColorDirect(const VColor& color)
{
    const VColor old = m_background;
    m_background = color;
    if (m_extra) {
        velto_delete_pixmap(m_extra->backgroundPixmap);
        m_extra->backgroundPixmap = nullptr;
    }
    backgroundColorChange(old);
}

void VWidget::setBackgroundModeDirect(BackgroundMode mode)
{
    if (mode == PaletteBackground && !m_extra)
        return;
    createExtra();
    if (m_extra->backgroundMode == mode)
        return;
    m_extra->backgroundMode = uchar(mode);
    setBackgroundFromMode();
}

void VWidget::setBackgroundMode(BackgroundMode mode)
{
    if (mode == FixedColor || mode == FixedPixmap) {
        vWarning("May not pass FixedColor or FixedPixmap to setBackgroundMode()");
        return;
    }
    if (mode == NoBackground) {
        const VLifeGuard guard(this);
        installEmptyBackground();
        if (!guard)
            return;
    }
    setBackgroundModeDirect(mode);
}

void VWidget::setBackgroundColor(const VColor& color)
{
    setBackgroundModeDirect(FixedColor);
    setBackgroundColorDirect(color);
}

// ---- Cursor ----

const VCursor& VWidget::cursor() const
{
    if (testWState(StateOwnCursor))
        return m_extra && m_extra->cursor ? *m_extra->cursor : arrowCursor;
    if (!isTopLevel() && parentWidget())
        return parentWidget()->cursor();
    return arrowCursor;
}

void VWidget::setCursor(const VCursor& cursor)
{
    if (cursor.handle() != arrowCursor.handle() || (m_extra && m_extra->cursor)) {
        createExtra();
        // Copy first: the argument may be the cursor held now.
        m_extra->cursor = std::make_unique<VCursor>(cursor);
    }
    setWidgetState(StateOwnCursor);
    velto_set_cursor(this, this->cursor());
}

void VWidget::unsetCursor()
{
    if (isTopLevel())
        return;
    if (m_extra)
        m_extra->cursor.reset();
    clearWidgetState(StateOwnCursor);
    velto_set_cursor(this, cursor());
}

VFontMetrics VWidget::fontMetrics() const { return VFontMetrics(m_font); }
