#ifndef VWIDGET_P_H
#define VWIDGET_P_H

// The widget's private records and the calls that the application's window procedure, the event loop and the
// layouts make into the widget kernel.

#include <vintdict.h>
#include <vwidget.h>

#include "../../tools/win/vwinowner_p.h"

#include <memory>

class VCursor;
class VFocusData;
class VOleDropTarget;
class VPixmap;
class VStyle;

/// The top-level part of a widget's extra data.
struct VTopLevelExtra {
    VString caption;
    VString iconText;
    VPixmap* icon = nullptr;               // owned
    std::unique_ptr<VFocusData> focusData; // made on first need
    int frameWidth = 0;                    // the whole window, frame included
    int frameHeight = 0;
    short incrementWidth = 0;
    short incrementHeight = 0;
    uint showMode = 0; // ShowMinimizedBit, FullScreenBit and the pending show mode
    short baseWidth = 0;
    short baseHeight = 0;
    VScopedIcon windowIcon;
    VRect normalGeometry{0, 0, -1, -1}; // the geometry to restore after full screen; invalid while unset
    // What full-screen mode replaced, given back by showNormal.
    uint savedFlags = 0;
    VWidget* savedParent = nullptr;
    std::unique_ptr<VLifeGuard> savedParentGuard;

    enum ShowModeBits : uint {
        MinimizedBit = 0x1,
        FullScreenBit = 0x2,
        PendingShift = 2,
        PendingMask = 0xc,
        PendingMinimized = 1,
        PendingMaximized = 2
    };
    int pendingShowMode() const { return int((showMode & PendingMask) >> PendingShift); }
    void setPendingShowMode(int mode) { showMode = (showMode & ~uint(PendingMask)) | (uint(mode) << PendingShift); }

    VTopLevelExtra();
    ~VTopLevelExtra();
};

/// The rarely used settings of a widget, made on first need.
struct VWidgetExtra {
    short minWidth = 0;
    short minHeight = 0;
    short maxWidth = VSize::NoLimit;
    short maxHeight = VSize::NoLimit;
    VPixmap* backgroundPixmap = nullptr; // owned
    VWidget* focusProxy = nullptr;
    std::unique_ptr<VCursor> cursor;
    std::unique_ptr<VTopLevelExtra> topExtra;
    VOleDropTarget* dropTarget = nullptr;
    uchar backgroundMode = VWidget::PaletteBackground;
    VStyle* style = nullptr; // not owned; null means the application style
    VRect microFocusHint{0, 0, -1, -1};
    // The last geometry request queued while Windows delivered a move or size message; later requests start
    // from it.
    bool hasQueuedGeometry = false;
    VRect queuedGeometry;

    VWidgetExtra();
    ~VWidgetExtra();
};

// ---- The widget mapper: native window handles to widgets ----

/// Window handles to widgets, with a one-entry cache of the last look-up.
class VWidgetMapper : public VIntDict<VWidget> {
public:
    static constexpr uint Buckets = 3733;
    VWidgetMapper() : VIntDict<VWidget>(Buckets) {}
    HWND cachedWindow = nullptr;
    VWidget* cachedWidget = nullptr;
};

/// The one mapper, or null before the application starts and after its windows are destroyed.
extern VWidgetMapper* velto_widget_mapper;

/// Makes the mapper; the application calls it when it starts.
void velto_create_widget_mapper();
/// A new list, owned by the caller, of the widgets in the mapper (only the top-level ones when asked), in the
/// mapper's order; empty without a mapper.
VWidgetList* velto_widget_list(VWidgetMapper* mapper, bool onlyTopLevel);
/// Forgets \a widget as the active window and as the target of a mouse press.
void velto_deactivate_widget_cleanup(VWidget* widget);
/// Destroys the native windows of every remaining widget and deletes the mapper; at the application's end.
void velto_destroy_all_windows();
/// Passes \a widget's font to the input method of its window.
void velto_set_ime_font(VWidget* widget);
/// Deletes a pixmap held by a widget (null is fine).
void velto_delete_pixmap(VPixmap* pixmap);
/// True when no top-level widget is left that is shown, not the desktop, not a popup and not a dialog.
bool velto_no_more_top_levels();
/// The widget at the end of \a widget's chain of focus proxies: the one that takes the focus in its place.
VWidget* velto_focus_proxy_end(const VWidget* widget);
/// Gives the focus to \a widget, with the mouse as the reason of the change.
void velto_focus_by_mouse(VWidget* widget);
/// A click on \a widget focuses the end of its proxy chain when that widget takes focus by clicking.
void velto_give_click_focus(VWidget* widget);
/// The number of installations of an empty background in progress (setBackgroundMode(NoBackground)).
extern int velto_installing_empty_background;

/// What the window procedure and the layouts may do to a widget beyond its public interface.
struct VWidgetAccess {
    static void setState(VWidget* w, uint bits) { w->setWidgetState(bits); }
    static void clearState(VWidget* w, uint bits) { w->clearWidgetState(bits); }
    static void setOuterRect(VWidget* w, const VRect& r) { w->setOuterRect(r); }
    static void setClientRect(VWidget* w, const VRect& r) { w->setClientRect(r); }
    static bool winEvent(VWidget* w, tagMSG* message) { return w->winEvent(message); }
    static void showChildren(VWidget* w, bool spontaneous) { w->showChildren(spontaneous); }
    static void hideChildren(VWidget* w, bool spontaneous) { w->hideChildren(spontaneous); }
    static VWidgetExtra* extra(const VWidget* w) { return w->m_extra; }
    static VTopLevelExtra* topData(VWidget* w) { return w->topData(); }
    static void setLayout(VWidget* w, VLayout* layout) { w->m_layout = layout; }
    static bool focusNextPrevChild(VWidget* w, bool next) { return w->focusNextPrevChild(next); }
    static void setHdc(VWidget* w, HDC dc) { w->m_hdc = dc; }
    static void destroy(VWidget* w) { w->destroy(true, true); }
    static void create(VWidget* w, HWND window, bool initialize, bool destroyOld)
    {
        w->create(window, initialize, destroyOld);
    }
};

#endif
