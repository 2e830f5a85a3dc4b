// The widget's meta-object: its slots, properties and enumerations.

#include <vcursor.h>
#include <vwidget.h>

#ifdef VELTO_HAVE_PIXMAPS
#include <vpixmap.h>
// Lists what can be reached on a widget by name at run time: slots with their parameter types,
// properties with the members that read, write and reset them, and the enumerations, some of which
// serve as property types. One V_META_OBJECT table serves builds with and without
// VELTO_HAVE_PIXMAPS; the macro defined here is what differs. With pixmaps it passes the read and
// write members on, as for any other property with flags. Both forms take the same four arguments,
// so backgroundPixmap and icon keep their places in the table, and a change to the arguments has
// to be made in both.
#define VELTO_PIXMAP_PROPERTY(flags, name, read, write) V_PROPERTY_FLAGS(flags, VPixmap, name, read, write)
#else
// No pixmap can be made yet: the pixmap properties are listed, with no members to read or write them.
#define VELTO_PIXMAP_PROPERTY(flags, name, read, write) V_PROPERTY_FLAGS(flags, VPixmap, name, V_NONE, V_NONE)
#endif

// A slot is listed by signature, so an overloaded one such as update has an entry for each
// parameter list. focusProxyDestroyed is among them because setFocusProxy connects to it through
// SLOT(). A property gives its type and name, then its reader, writer and reset member:
// frameGeometry ends after the reader and cannot be set, while palette goes on to unsetPalette.
// Members need not share the property's name: size is written by resize(), which also marks the
// size as explicit, and font is read through fontCopy. Writing minimumWidth keeps the minimum
// height, as setMinimumWidth passes it back unchanged.
V_META_OBJECT(
    VWidget, V_SLOT(setEnabled, (bool)), V_SLOT(setCaption, (const VString&)), V_SLOT(setIcon, (const VPixmap&)),
    V_SLOT(setIconText, (const VString&)), V_SLOT(setMouseTracking, (bool)), V_SLOT(setFocus, ()),
    V_SLOT(clearFocus, ()), V_SLOT(setUpdatesEnabled, (bool)), V_SLOT(update, ()), V_SLOT(update, (int, int, int, int)),
    V_SLOT(update, (const VRect&)), V_SLOT(repaint, ()), V_SLOT(repaint, (bool)),
    V_SLOT(repaint, (int, int, int, int, bool)), V_SLOT(repaint, (const VRect&, bool)),
    V_SLOT(repaint, (const VRegion&, bool)), V_SLOT(show, ()), V_SLOT(hide, ()), V_SLOT(iconify, ()),
    V_SLOT(showMinimized, ()), V_SLOT(showMaximized, ()), V_SLOT(showFullScreen, ()), V_SLOT(showNormal, ()),
    V_SLOT(polish, ()), V_SLOT(constPolish, ()), V_SLOT(close, ()), V_SLOT(raise, ()), V_SLOT(lower, ()),
    V_SLOT(move, (int, int)), V_SLOT(move, (const VPoint&)), V_SLOT(resize, (int, int)), V_SLOT(resize, (const VSize&)),
    V_SLOT(setGeometry, (int, int, int, int)), V_SLOT(setGeometry, (const VRect&)), V_SLOT(focusProxyDestroyed, ()),
    V_PROPERTY(bool, isTopLevel, isTopLevel), V_PROPERTY(bool, isModal, isModal), V_PROPERTY(bool, isPopup, isPopup),
    V_PROPERTY(bool, isDesktop, isDesktop), V_PROPERTY(bool, enabled, isEnabled, setEnabled),
    V_PROPERTY(VRect, geometry, geometry, setGeometry), V_PROPERTY(VRect, frameGeometry, frameGeometry),
    V_PROPERTY(int, x, x), V_PROPERTY(int, y, y), V_PROPERTY(VPoint, pos, pos), V_PROPERTY(VSize, frameSize, frameSize),
    V_PROPERTY_FLAGS(VMetaProperty::Marker1, VSize, size, size, resize), V_PROPERTY(int, width, width),
    V_PROPERTY(int, height, height), V_PROPERTY(VRect, rect, rect), V_PROPERTY(VRect, childrenRect, childrenRect),
    V_PROPERTY(VRegion, childrenRegion, childrenRegion), V_PROPERTY(VSize, minimumSize, minimumSize, setMinimumSize),
    V_PROPERTY(VSize, maximumSize, maximumSize, setMaximumSize),
    V_PROPERTY_FLAGS(VMetaProperty::Marker2, int, minimumWidth, minimumWidth, setMinimumWidth),
    V_PROPERTY_FLAGS(VMetaProperty::Marker2, int, minimumHeight, minimumHeight, setMinimumHeight),
    V_PROPERTY_FLAGS(VMetaProperty::Marker2, int, maximumWidth, maximumWidth, setMaximumWidth),
    V_PROPERTY_FLAGS(VMetaProperty::Marker2, int, maximumHeight, maximumHeight, setMaximumHeight),
    V_PROPERTY(VSize, sizeIncrement, sizeIncrement, setSizeIncrement),
    V_PROPERTY(VSize, baseSize, baseSize, setBaseSize),
    V_PROPERTY_FLAGS(VMetaProperty::Marker1, BackgroundMode, backgroundMode, backgroundMode, setBackgroundMode),
    V_PROPERTY_FLAGS(VMetaProperty::Marker1, VColor, backgroundColor, backgroundColor, setBackgroundColor),
    V_PROPERTY(VColor, foregroundColor, foregroundColor),
    VELTO_PIXMAP_PROPERTY(VMetaProperty::Marker1, backgroundPixmap, backgroundPixmap, setBackgroundPixmap),
    V_PROPERTY(VColorGroup, colorGroup, colorGroup), V_PROPERTY(VPalette, palette, palette, setPalette, unsetPalette),
    V_PROPERTY(VFont, font, fontCopy, setFont, unsetFont), V_PROPERTY(VCursor, cursor, cursor, setCursor, unsetCursor),
    V_PROPERTY(VString, caption, caption, setCaption), VELTO_PIXMAP_PROPERTY(0, icon, icon, setIcon),
    V_PROPERTY(VString, iconText, iconText, setIconText),
    V_PROPERTY(bool, mouseTracking, hasMouseTracking, setMouseTracking),
    V_PROPERTY(bool, isActiveWindow, isActiveWindow), V_PROPERTY(bool, focusEnabled, isFocusEnabled),
    V_PROPERTY(FocusPolicy, focusPolicy, focusPolicy, setFocusPolicy), V_PROPERTY(bool, focus, hasFocus),
    V_PROPERTY_FLAGS(VMetaProperty::Marker1, bool, updatesEnabled, isUpdatesEnabled, setUpdatesEnabled),
    V_PROPERTY(bool, visible, isVisible), V_PROPERTY(bool, visibleToTLW, isVisibleToTLW),
    V_PROPERTY(VRect, visibleRect, visibleRect), V_PROPERTY(bool, minimized, isMinimized),
    V_PROPERTY(VSize, sizeHint, sizeHint), V_PROPERTY(VSize, minimumSizeHint, minimumSizeHint),
    V_PROPERTY(VRect, microFocusHint, microFocusHint), V_PROPERTY(bool, acceptDrops, acceptDrops, setAcceptDrops),
    V_PROPERTY(bool, autoMask, autoMask, setAutoMask), V_PROPERTY(bool, customWhatsThis, customWhatsThis),
    V_ENUM(BackgroundMode, FixedColor, FixedPixmap, NoBackground, PaletteForeground, PaletteButton, PaletteLight,
           PaletteMidlight, PaletteDark, PaletteMid, PaletteText, PaletteBrightText, PaletteBase, PaletteBackground,
           PaletteShadow, PaletteHighlight, PaletteHighlightedText),
    V_ENUM(PropagationMode, NoChildren, AllChildren, SameFont, SamePalette),
    V_ENUM(FocusPolicy, NoFocus, TabFocus, ClickFocus, StrongFocus, WheelFocus))
