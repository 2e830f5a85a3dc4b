#ifndef VWIDGET_H
#define VWIDGET_H

/// VWidget: the base of every window and control. A widget owns one native window from its constructor on,
/// inherits its palette, font and enabled state from its parent, and receives the events of its window through
/// virtual handlers.

#include <vcolor.h>
#include <vdragevent.h>
#include <vevent.h>
#include <vfont.h>
#include <vlist.h>
#include <vobject.h>
#include <vpaintdevice.h>
#include <vpalette.h>
#include <vpoint.h>
#include <vrect.h>
#include <vregion.h>
#include <vsize.h>
#include <vstring.h>
#include <vwindowdefs.h>

class VBitmap;
class VCursor;
class VFocusData;
class VFontMetrics;
class VLayout;
class VPixmap;
class VSizePolicy;
class VStyle;
class VWidget;
struct VWidgetExtra;
struct VTopLevelExtra;
struct tagMSG;

/// A list of widgets, such as VApplication::topLevelWidgets gives.
using VWidgetList = VList<VWidget>;
using VWidgetListIterator = VListIterator<VWidget>;

class VWidget : public VObject, public VPaintDevice {
    V_OBJECT(VWidget, VObject)
public:
    /// State bits (widgetState()).
    enum WidgetState : uint {
        StateCreated = 0x1, ///< the native window exists
        StateDisabled = 0x2,
        StateVisible = 0x4,
        StateExplicitlyHidden = 0x8, ///< hidden by hide() or born hidden; show() clears it
        StateOwnCursor = 0x10,
        StateMouseTracking = 0x20,
        StateKeyCompression = 0x40,
        StateUpdatesBlocked = 0x80,
        StateInPaint = 0x100,          ///< a paint message is being handled
        StateApplyingGeometry = 0x400, ///< a geometry change is being applied; requests meanwhile are queued
        StateExplicitSize = 0x800,     ///< the size was set by resize() or setGeometry()
        StateAutoMask = 0x1000,
        StatePolished = 0x2000,
        StateModal = 0x8000,        ///< a top-level widget made with FlagModal
        StateDisabledOwn = 0x200000 ///< disabled by its own setEnabled(false), not only through its parent
    };

    /// Widget flags, the constructor's \a flags (widgetFlags()). The low four bits are the type bits.
    enum WidgetFlags : uint {
        FlagTopLevel = 0x1,
        FlagModal = 0x2,
        FlagPopup = 0x4,
        FlagDesktop = 0x8,
        TypeMask = 0xf,
        FlagCustomize = 0x10, ///< the decoration flags below are used as given
        FlagNormalBorder = 0x20,
        FlagDialogBorder = 0x40,
        FlagTitle = 0x80,
        FlagSysMenu = 0x100,
        FlagMinimizeButton = 0x200,
        FlagMaximizeButton = 0x400,
        FlagTool = 0x800,
        FlagStaysOnTop = 0x1000,
        FlagDialog = 0x2000, ///< dialog decoration; set for modal widgets
        FlagContextHelp = 0x4000,
        FlagDestructiveClose = 0x10000, ///< close() deletes the widget
        FlagPaintDesktop = 0x20000,     ///< a desktop widget that shares the desktop window's handle
        FlagPaintWholeWindow = 0x40000, ///< painters draw on the whole window, frame included
        FlagNoAutoErase = 0x80000,      ///< stored; no effect
        FlagResizeNoErase = 0x100000,   ///< the repaint after a resize does not erase
        FlagPressToChild = 0x200000,    ///< takes a press that its ancestor's window receives over it
        FlagNoRepaintOnResize = 0x400000,
        FlagUpdateNoErase = 0x800000 ///< update() does not erase the background
    };

    enum BackgroundMode {
        FixedColor = 0,
        FixedPixmap = 1,
        NoBackground = 2,
        PaletteForeground = 3,
        PaletteButton = 4,
        PaletteLight = 5,
        PaletteMidlight = 6,
        PaletteDark = 7,
        PaletteMid = 8,
        PaletteText = 9,
        PaletteBrightText = 10,
        PaletteBase = 11,
        PaletteBackground = 12,
        PaletteShadow = 13,
        PaletteHighlight = 14,
        PaletteHighlightedText = 15
    };
    enum PropagationMode { NoChildren = 0, AllChildren = 1, SameFont = 2, SamePalette = 2 };
    /// Bit 0 (TabFocus) is the Tab bit: the widget is reached with the Tab key.
    enum FocusPolicy { NoFocus = 0, TabFocus = 1, ClickFocus = 2, StrongFocus = 3, WheelFocus = 7 };

    /// Makes a widget and its native window. Without \a parent the widget is a top-level window, hidden until
    /// show(). A child made inside a shown window also waits for its own show(); one made in a hidden window is
    /// shown with it.
    explicit VWidget(VWidget* parent = nullptr, const char* name = nullptr, uint flags = 0);
    /// Hides the widget if it is a shown window, deletes its children and destroys its native window.
    ~VWidget() override;

    /// The widget of a native window handle, or null.
    static VWidget* find(HWND window);
    HWND winId() const { return m_window; }

    uint widgetState() const { return m_state; }
    uint widgetFlags() const { return m_flags; }
    bool testWState(uint bits) const { return m_state & bits; }
    bool testWFlags(uint bits) const { return m_flags & bits; }
    bool isTopLevel() const { return m_flags & FlagTopLevel; }
    bool isModal() const { return m_flags & FlagModal; }
    bool isPopup() const { return m_flags & FlagPopup; }
    bool isDesktop() const { return m_flags & FlagDesktop; }
    VWidget* parentWidget() const { return static_cast<VWidget*>(parent()); }
    /// The widget itself when it is a top-level one, else its nearest top-level ancestor (the last ancestor when
    /// none is marked top-level).
    VWidget* topLevelWidget() const;

    // ---- Look ----

    /// The widget's own style when it has one, else the application style.
    VStyle& style() const;
    const VColor& backgroundColor() const { return m_background; }
    /// The Foreground colour of colorGroup().
    const VColor& foregroundColor() const;
    /// The background pixmap, or null.
    const VPixmap* backgroundPixmap() const;
    BackgroundMode backgroundMode() const;
    virtual void setBackgroundMode(BackgroundMode mode);
    virtual void setBackgroundColor(const VColor& color);
    virtual void setBackgroundPixmap(const VPixmap& pixmap);

    /// The disabled group when the widget is disabled, the active one when its window is active, else the
    /// inactive one.
    const VColorGroup& colorGroup() const;
    const VPalette& palette() const { return m_palette; }
    /// Gives the widget a palette of its own; the children follow (palette-change events).
    virtual void setPalette(const VPalette& palette);
    void setPalette(const VPalette& palette, bool iReallyMeanIt);
    /// Makes the widget follow its parent's (or its class's) palette again.
    void unsetPalette();
    bool ownPalette() const { return m_focusWord & OwnPaletteBit; }

    const VFont& font() const { return m_font; }
    /// Gives the widget a font of its own; the children follow (font-change events).
    virtual void setFont(const VFont& font);
    void unsetFont();
    bool ownFont() const { return m_focusWord & OwnFontBit; }
    VFontMetrics fontMetrics() const;
    /// Kept for compatibility: children always follow.
    virtual void setFontPropagation(PropagationMode mode);
    virtual void setPalettePropagation(PropagationMode mode);
    PropagationMode fontPropagation() const { return AllChildren; }
    PropagationMode palettePropagation() const { return AllChildren; }

    /// The widget's cursor; the parent's when it has none of its own, the arrow for a top-level widget.
    const VCursor& cursor() const;
    virtual void setCursor(const VCursor& cursor);
    /// Makes a child use its parent's cursor again; a top-level widget keeps its cursor.
    virtual void unsetCursor();
    /// Ends a mouse grab: the held buttons no longer belong to this widget and the mouse capture is released.
    void releaseMouse();

    // ---- State ----

    bool isEnabled() const { return !(m_state & StateDisabled); }
    /// Enabling or disabling reaches every child that is not disabled on its own.
    virtual void setEnabled(bool enable);
    bool hasMouseTracking() const { return m_state & StateMouseTracking; }
    virtual void setMouseTracking(bool enable);
    bool isUpdatesEnabled() const { return !(m_state & StateUpdatesBlocked); }
    virtual void setUpdatesEnabled(bool enable);
    virtual void setKeyCompression(bool compress);

    // ---- Visibility, polish and closing ----

    bool isVisible() const { return m_state & StateVisible; }
    /// True when no widget from this one up to (not including) \a ancestor, or up to its window, is explicitly
    /// hidden.
    bool isVisibleTo(const VWidget* ancestor) const;
    bool isVisibleToTLW() const { return isVisible(); }
    /// The part of rect() not clipped away by visible ancestors.
    VRect visibleRect() const;
    bool isMinimized() const;
    virtual void show();
    virtual void hide();
    virtual void showMinimized();
    virtual void showMaximized();
    virtual void showNormal();
    void showFullScreen();
    void iconify() { showMinimized(); }
    /// Lets the application's style adjust the widget once, before it is first shown.
    virtual void polish();
    void constPolish() const;
    /// Sends a close event; when it is accepted, hides the widget and deletes it if \a alsoDelete or
    /// FlagDestructiveClose says so. True when the widget closed (also when its close handler deleted it).
    virtual bool close(bool alsoDelete);
    bool close() { return close(false); }
    void raise();
    void lower();

    // ---- Geometry ----
    // Geometry requests made while Windows delivers a move or size message to the widget are carried out after
    // that message, by the event loop.

    /// The client rectangle in the parent (on the screen for top-level widgets).
    const VRect& geometry() const { return m_clientRect; }
    /// The rectangle of the whole window, frame included.
    VRect frameGeometry() const;
    VSize frameSize() const;
    /// The frame's top-left corner in the parent.
    const VPoint& pos() const { return m_framePos; }
    int x() const { return m_framePos.x(); }
    int y() const { return m_framePos.y(); }
    VSize size() const { return m_clientRect.size(); }
    int width() const { return m_clientRect.width(); }
    int height() const { return m_clientRect.height(); }
    /// (0, 0, width - 1, height - 1).
    VRect rect() const { return VRect(0, 0, width(), height()); }
    /// The union of the child widgets' rectangles, hidden ones included.
    VRect childrenRect() const;
    VRegion childrenRegion() const;

    /// Moves the frame's top-left corner to (x, y).
    virtual void move(int x, int y);
    void move(const VPoint& p) { move(p.x(), p.y()); }
    /// Resizes the client area; sizes below 1 become 1 and the minimum and maximum sizes apply.
    virtual void resize(int w, int h);
    void resize(const VSize& s) { resize(s.width(), s.height()); }
    /// Places the client area at (x, y) with size (w, h).
    virtual void setGeometry(int x, int y, int w, int h);
    virtual void setGeometry(const VRect& r);

    VSize minimumSize() const;
    VSize maximumSize() const;
    int minimumWidth() const { return minimumSize().width(); }
    int minimumHeight() const { return minimumSize().height(); }
    int maximumWidth() const { return maximumSize().width(); }
    int maximumHeight() const { return maximumSize().height(); }
    /// Negative sizes become 0, with a warning.
    virtual void setMinimumSize(int w, int h);
    void setMinimumSize(const VSize& s) { setMinimumSize(s.width(), s.height()); }
    /// Sizes above 32767 become 32767 and negative ones 0, with a warning.
    virtual void setMaximumSize(int w, int h);
    void setMaximumSize(const VSize& s) { setMaximumSize(s.width(), s.height()); }
    void setMinimumWidth(int w);
    void setMinimumHeight(int h);
    void setMaximumWidth(int w);
    void setMaximumHeight(int h);
    void setFixedSize(int w, int h);
    void setFixedSize(const VSize& s) { setFixedSize(s.width(), s.height()); }
    void setFixedHeight(int h);
    VSize sizeIncrement() const;
    virtual void setSizeIncrement(int w, int h);
    void setSizeIncrement(const VSize& s) { setSizeIncrement(s.width(), s.height()); }
    VSize baseSize() const;
    void setBaseSize(int w, int h);
    void setBaseSize(const VSize& s) { setBaseSize(s.width(), s.height()); }

    /// The layout's size hint, else (-1, -1).
    virtual VSize sizeHint() const;
    virtual VSize minimumSizeHint() const;
    virtual VSizePolicy sizePolicy() const;
    virtual int heightForWidth(int width) const;
    /// Resizes to the size hint, or else to fit the children.
    virtual void adjustSize();
    /// Tells the parent's layout that the size hint or policy changed.
    void updateGeometry();

    VPoint mapToGlobal(const VPoint& p) const;
    VPoint mapFromGlobal(const VPoint& p) const;
    VPoint mapToParent(const VPoint& p) const;
    VPoint mapFromParent(const VPoint& p) const;

    /// Moves the widget to \a parent (top-level without one) with \a flags, at \a p; a new native window is made.
    virtual void reparent(VWidget* parent, uint flags, const VPoint& p, bool showIt = false);
    /// The same, keeping the flags other than the type bits.
    void reparent(VWidget* parent, const VPoint& p, bool showIt = false);

    VLayout* layout() const { return m_layout; }

    // ---- Focus ----

    FocusPolicy focusPolicy() const { return FocusPolicy((m_focusWord >> 4) & 0xf); }
    bool isFocusEnabled() const { return focusPolicy() != NoFocus; }
    virtual void setFocusPolicy(FocusPolicy policy);
    /// Gives the keyboard focus to this widget (or its focus proxy) when its window is active; in an inactive
    /// window only the window's focus widget changes.
    virtual void setFocus();
    void clearFocus();
    bool hasFocus() const;
    VWidget* focusProxy() const;
    /// Lets \a proxy take the focus in this widget's place; a proxy that leads back here is ignored.
    virtual void setFocusProxy(VWidget* proxy);
    /// The focus widget of this widget's window, or null.
    VWidget* focusWidget() const;
    /// The window's focus chain, made when missing.
    VFocusData* focusData();
    /// Moves \a second right after \a first in the tab order of \a first's window.
    static void setTabOrder(VWidget* first, VWidget* second);
    bool isActiveWindow() const;
    virtual void setActiveWindow();

    // ---- Painting requests; ignored while the widget is hidden or its updates are off ----

    void update();
    /// A negative width or height reaches the right or bottom edge; an empty rectangle does nothing.
    void update(int x, int y, int w, int h);
    void update(const VRect& r) { update(r.x(), r.y(), r.width(), r.height()); }
    void repaint() { repaint(true); }
    void repaint(bool erase);
    void repaint(int x, int y, int w, int h, bool erase = true);
    void repaint(const VRect& r, bool erase = true) { repaint(r.x(), r.y(), r.width(), r.height(), erase); }
    /// Paints \a region now; the event always reports erase true.
    void repaint(const VRegion& region, bool erase = true);
    void erase() { erase(0, 0, width(), height()); }
    void erase(int x, int y, int w, int h);
    void erase(const VRect& r) { erase(r.x(), r.y(), r.width(), r.height()); }
    void erase(const VRegion& region);
    void scroll(int dx, int dy);
    void scroll(int dx, int dy, const VRect& r);

    // ---- Captions, icons, input method, masks and drops ----

    /// The caption, or the null string.
    VString caption() const;
    virtual void setCaption(const VString& caption);
    /// The icon, or null.
    const VPixmap* icon() const;
    virtual void setIcon(const VPixmap& icon);
    VString iconText() const;
    virtual void setIconText(const VString& text);
    /// Where text is entered: the caret and the input method's window follow it.
    virtual void setMicroFocusHint(int x, int y, int w, int h, bool text = true);
    VRect microFocusHint() const;
    /// Shapes the window to \a region (in widget coordinates).
    virtual void setMask(const VRegion& region);
    /// Shapes the window to the set pixels of \a bitmap.
    virtual void setMask(const VBitmap& bitmap);
    void clearMask();
    bool autoMask() const { return m_state & StateAutoMask; }
    virtual void setAutoMask(bool enable);
    bool acceptDrops() const;
    virtual void setAcceptDrops(bool on);
    /// True for a widget that answers "What's This" clicks itself.
    virtual bool customWhatsThis() const;

    // ---- Events ----

    bool event(VEvent* event) override;
    void setName(const char* name) override;

    // Slots (also callable directly)
    void focusProxyDestroyed();

protected:
    virtual void mousePressEvent(VMouseEvent* event);
    virtual void mouseReleaseEvent(VMouseEvent* event);
    virtual void mouseDoubleClickEvent(VMouseEvent* event);
    virtual void mouseMoveEvent(VMouseEvent* event);
    virtual void wheelEvent(VWheelEvent* event);
    virtual void keyPressEvent(VKeyEvent* event);
    virtual void keyReleaseEvent(VKeyEvent* event);
    virtual void focusInEvent(VFocusEvent* event);
    virtual void focusOutEvent(VFocusEvent* event);
    virtual void enterEvent(VEvent* event);
    virtual void leaveEvent(VEvent* event);
    virtual void paintEvent(VPaintEvent* event);
    virtual void moveEvent(VMoveEvent* event);
    virtual void resizeEvent(VResizeEvent* event);
    virtual void closeEvent(VCloseEvent* event);
    virtual void dragEnterEvent(VDragEnterEvent* event);
    virtual void dragMoveEvent(VDragMoveEvent* event);
    virtual void dragLeaveEvent(VDragLeaveEvent* event);
    virtual void dropEvent(VDropEvent* event);
    virtual void showEvent(VShowEvent* event);
    virtual void hideEvent(VHideEvent* event);
    /// Events of type User and above.
    virtual void customEvent(VEvent* event);
    /// Sees every Windows message of the widget's window first; true consumes it. The default gives false.
    virtual bool winEvent(tagMSG* message);

    /// Called to shape the window when autoMask() is on; the default does nothing.
    virtual void updateMask();
    virtual void styleChange(VStyle& oldStyle);
    virtual void enabledChange(bool oldEnabled);
    virtual void backgroundColorChange(const VColor& oldColor);
    virtual void backgroundPixmapChange(const VPixmap& oldPixmap);
    virtual void paletteChange(const VPalette& oldPalette);
    virtual void fontChange(const VFont& oldFont);

    /// Makes the native window, or adopts \a window; see the widget's geometry notes.
    virtual void create(HWND window = nullptr, bool initializeWindow = true, bool destroyOldWindow = true);
    virtual void destroy(bool destroyWindow = true, bool destroySubWindows = true);
    /// OR \a bits into the state word or the flags word.
    virtual void setWidgetState(uint bits);
    virtual void setWidgetFlags(uint bits);
    void clearWidgetState(uint bits) { m_state &= ~bits; }
    void clearWidgetFlags(uint bits) { m_flags &= ~bits; }
    /// Store geometry that Windows reported: the whole window, or the client area.
    virtual void setOuterRect(const VRect& r);
    virtual void setClientRect(const VRect& r);
    /// Moves the focus to the next (or previous) widget of the window's tab order; true when one took it.
    virtual bool focusNextPrevChild(bool next);

    /// The widget's metrics as a paint device.
    int metric(int metric) const override;

    void setWinId(HWND window);
    VWidgetExtra* extraData() const { return m_extra; }
    VTopLevelExtra* topData();
    void createExtra();
    void deleteExtra();
    void reparentFocusWidgets(VWidget* oldTopLevel);

    /// Shows or hides the children with the window, without changing their explicitly-hidden state.
    void showChildren(bool spontaneous);
    void hideChildren(bool spontaneous);

private:
    enum FocusWordBits : ushort { FocusPolicyMask = 0xf0, OwnFontBit = 0x100, OwnPaletteBit = 0x200 };

    enum NativeState { NativeMinimized, NativeMaximized, NativeNormal };

    VFont fontCopy() const { return m_font; }

    void chooseWindowStyles(HWND adopted, unsigned long& style, unsigned long& exStyle);
    HWND makeWindow(HWND adopted, const char* windowClass, unsigned long style, unsigned long exStyle);
    bool takeWindowGeometry(HWND window, bool initializeWindow);
    void internalSetGeometry(int x, int y, int w, int h, bool isMove);
    VRect requestedGeometry() const;
    void resizeWithinLimits(int w, int h);
    void giveDefaultSize();
    void showNativeState(NativeState state);
    void leaveFullScreen();
    void applyWindowIcon();
    void leaveModalOrPopup();
    bool mayPaint() const;
    void deliverKeyPress(VKeyEvent* event);
    void deliverKeyRelease(VKeyEvent* event);
    void followSettingsChange(int type);
    void installEmptyBackground();
    bool showFocusChange();
    void showWindow();
    void hideWindow();
    void setBackgroundFromMode();
    void setBackgroundColorDirect(const VColor& color);
    void setBackgroundPixmapDirect(const VPixmap& pixmap);
    void setBackgroundModeDirect(BackgroundMode mode);
    void propagateToChildren(int eventType);
    void followParentFont();
    void followParentPalette();

    friend struct VWidgetAccess;
    friend class VApplication;
    friend class VLayout;

    HWND m_window = nullptr;
    uint m_state = 0;
    uint m_flags;
    ushort m_focusWord = 0;
    VPoint m_framePos;
    VRect m_clientRect;
    VColor m_background;
    VPalette m_palette;
    VFont m_font;
    VLayout* m_layout = nullptr;
    VWidgetExtra* m_extra = nullptr;
    bool m_modalEntered = false; // entered modality in show(); left once, in hide() or destroy()
};

#endif
