#ifndef VMAINWINDOW_H
#define VMAINWINDOW_H

/// VMainWindow: the frame of an application window. From top to bottom it holds an optional menu bar, a strip of
/// handles for hidden tool bars, the top tool bars, a middle row of left tool bars, the central widget and right
/// tool bars, the bottom tool bars and an optional status bar. The menu bar, status bar and tool-tip group are made
/// on first request. Tool bars can be dragged by their handles into another dock, clicked away into the hidden
/// strip and brought back from it, or moved through the dock menus (a right click on a handle or on the window).
///
///     VMainWindow window;
///     VToolBar* files = new VToolBar(&window, "file tools");   // joins the top dock
///     files->setLabel("File Operations");
///     window.setCentralWidget(new VWidget(&window));
///     window.statusBar()->message("Ready", 2000);
///     window.show();

#include <vwidget.h>

#include <memory>

class VMenuBar;
class VMouseEvent;
class VStatusBar;
class VToolBar;
class VToolTipGroup;
struct VMainWindowPrivate;
struct VMainWindowToolBarEntry;

class VMainWindow : public VWidget {
    V_OBJECT(VMainWindow, VWidget)
public:
    /// Where a tool bar lives. Top and Bottom lay tool bars out horizontally, Left and Right vertically; Hidden
    /// shows them as handles under the menu bar; Unmanaged and Undocked are not laid out.
    enum ToolBarDock { Unmanaged = 0, Undocked = 1, Top = 2, Bottom = 3, Right = 4, Left = 5, Hidden = 6 };
    /// Where a tool bar goes next to another one: in front of it or behind it on its line, on a new line in front
    /// of its line or behind it, or nowhere new.
    enum ToolBarPosition { Before = 0, After = 1, Above = 2, Below = 3, KeepPlace = 4 };

    explicit VMainWindow(VWidget* parent = nullptr, const char* name = nullptr, uint flags = 0);
    ~VMainWindow() override;

    // ---- Parts ----

    /// The menu bar: a VMenuBar child adopted or, without one, "automatic menu bar" made now.
    VMenuBar* menuBar() const;
    /// Deletes the old menu bar and uses \a menuBar; null or the current one changes nothing.
    virtual void setMenuBar(VMenuBar* menuBar);
    /// The status bar: a VStatusBar child adopted or, without one, "automatic status bar" made now. The tool-tip
    /// group's long texts go to it.
    VStatusBar* statusBar() const;
    /// Deletes the old status bar and uses \a statusBar; null or the current one changes nothing.
    virtual void setStatusBar(VStatusBar* statusBar);
    /// The tool-tip group whose tips speak through the status bar; "automatic tool tip group" is made on first use.
    VToolTipGroup* toolTipGroup() const;
    /// Deletes the old group and uses \a group; null or the current one changes nothing.
    virtual void setToolTipGroup(VToolTipGroup* group);
    /// Makes \a widget (null allowed) fill the middle of the window and shows it.
    virtual void setCentralWidget(VWidget* widget);
    VWidget* centralWidget() const;

    // ---- Docks ----

    /// Whether any tool bar may go to \a dock; all docks are enabled at first. False for codes outside the enum.
    virtual void setDockEnabled(ToolBarDock dock, bool enable);
    bool isDockEnabled(ToolBarDock dock) const;
    /// Whether \a toolBar may go to \a dock; nothing, or false, for a tool bar this window does not manage.
    void setDockEnabled(VToolBar* toolBar, ToolBarDock dock, bool enable);
    bool isDockEnabled(VToolBar* toolBar, ToolBarDock dock) const;

    /// Appends \a toolBar to \a dock, on a new line when \a newLine says so. The window becomes its parent and its
    /// main window; a tool bar of another window leaves that one. Enables the dock for it.
    void addToolBar(VToolBar* toolBar, ToolBarDock dock = Top, bool newLine = false);
    /// The same, giving the tool bar \a label first.
    void addToolBar(VToolBar* toolBar, const VString& label, ToolBarDock dock = Top, bool newLine = false);
    /// Moves \a toolBar to the end of \a dock. A code outside the enum unmanages the tool bar.
    void moveToolBar(VToolBar* toolBar, ToolBarDock dock = Top);
    /// Moves \a toolBar to position \a index of \a dock (the end when out of range), starting a new line when
    /// \a newLine is true, at \a extraOffset pixels along its line (-1: where it falls).
    void moveToolBar(VToolBar* toolBar, ToolBarDock dock, bool newLine, int index, int extraOffset = -1);
    /// Moves \a toolBar into \a dock at \a position relative to \a relative; without \a relative, or with one
    /// that is not in \a dock, to the end.
    void moveToolBar(VToolBar* toolBar, ToolBarDock dock, VToolBar* relative, ToolBarPosition position);
    /// Stops managing \a toolBar; the tool bar itself stays.
    void removeToolBar(VToolBar* toolBar);
    /// Clears every tool bar's offset along its line and, unless \a keepNewLines, its line breaks, so that each
    /// dock takes as few lines as fit. Only while tool bars are movable.
    void lineUpToolBars(bool keepNewLines = false);

    // ---- Flags ----

    /// With right justification every tool bar of a line is stretched so that the lines are full.
    bool rightJustification() const;
    virtual void setRightJustification(bool enable);
    /// Tool buttons follow these two through pixmapSizeChanged and usesTextLabelChanged.
    bool usesBigPixmaps() const;
    virtual void setUsesBigPixmaps(bool enable);
    bool usesTextLabel() const;
    void setUsesTextLabel(bool enable);
    /// Movable tool bars draw their handles and can be dragged; otherwise they draw neither panel nor handle.
    bool toolBarsMovable() const;
    void setToolBarsMovable(bool enable);
    /// With opaque moving a dragged tool bar moves live instead of showing a rubber band.
    bool opaqueMoving() const;
    void setOpaqueMoving(bool enable);
    bool isDockMenuEnabled() const;
    void setDockMenuEnabled(bool enable);

    // ---- Layout ----

    /// Rebuilds the layout of menu bar, docks, central widget and status bar.
    virtual void setUpLayout();
    /// Lays the window out anew: with \a deleteLayout the layout is rebuilt (at once when visible), else the side
    /// docks are only laid out again.
    void triggerLayout(bool deleteLayout = true);

    // Slots
    /// Enters "What's This" mode.
    void whatsThis();

    // Signals
    void pixmapSizeChanged(bool big);
    void usesTextLabelChanged(bool on);
    void startMovingToolBar(VToolBar* toolBar);
    void endMovingToolBar(VToolBar* toolBar);
    void toolBarPositionChanged(VToolBar* toolBar);

    void show() override;
    VSize sizeHint() const override;
    VSize minimumSizeHint() const override;
    bool event(VEvent* event) override;
    bool eventFilter(VObject* watched, VEvent* event) override;

protected:
    void paintEvent(VPaintEvent* event) override;
    void resizeEvent(VResizeEvent* event) override;

private:
    friend class VHideDock;
    friend class VHideDockTip;
    friend class VToolBar;

    // Bookkeeping of the tool-bar entries.
    VMainWindowToolBarEntry* findEntry(const VToolBar* toolBar) const;
    std::unique_ptr<VMainWindowToolBarEntry> takeEntry(const VObject* toolBar, bool rememberRestorePoints,
                                                       int* fromDock);
    void removeEntry(const VObject* toolBar);
    void forgetEntry(VMainWindowToolBarEntry* entry);
    void adoptToolBar(VToolBar* toolBar);
    void prepareForDock(VToolBar* toolBar, int dock);
    void restoreToolBar(VMainWindowToolBarEntry* entry);
    void ensureLayout() const;
    VObject* firstChildInheriting(const char* className) const;
    void childRemoved(VObject* child);
    void refreshHideDock();

    // Moving with the mouse and the dock menus.
    void handleToolBarMouse(VToolBar* toolBar, VMouseEvent* event);
    void startMove(VToolBar* toolBar, VMouseEvent* event);
    void continueMove(VToolBar* toolBar, VMouseEvent* event);
    void finishMove(VToolBar* toolBar, VMouseEvent* event);
    void endMove(VToolBar* toolBar);
    void slideBack(VToolBar* toolBar, const VPoint& releasePoint);
    void drawRubberBand(const VRect& r);
    void showToolBarMenu(VToolBar* toolBar, const VPoint& globalPos);
    int dockAt(const VPoint& p, VToolBar* toolBar, VRect* rect, VRect* area) const;
    VRect movingRect(int dock, const VPoint& p, VToolBar* toolBar) const;
    void findPlace(VToolBar* toolBar, int dock, const VRect& area, VToolBar** relative, int* position);
    void leaveDock(int oldDock, VToolBar* toolBar);
    bool dockAllowed(VToolBar* toolBar, int dock) const;
    void showDockMenu(const VPoint& globalPos);

    std::unique_ptr<VMainWindowPrivate> d;
};

#endif
