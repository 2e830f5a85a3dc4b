#ifndef VMAINWINDOW_P_H
#define VMAINWINDOW_P_H

// The main window's private state, the layouts that place its docks and the strip of hidden tool bars. Shared
// by vmainwindow.cpp (bookkeeping), vmainwindow_layout.cpp and vmainwindow_move.cpp (mouse and dock menus).

#include <vcursor.h>
#include <vguardedptr.h>
#include <vlayout.h>
#include <vmainwindow.h>
#include <vpainter.h>
#include <vtooltip.h>

#include <array>
#include <memory>
#include <vector>

class VBoxLayout;
class VHideDock;
class VMainWindowLayout;
class VToolLayout;

constexpr int DockCount = 7;

/// One managed tool bar: where it lives, where it came from and how it may move.
struct VMainWindowToolBarEntry {
    VMainWindowToolBarEntry(VToolBar* bar, bool startsLine);

    /// Compared by address only: the tool bar may be on its way out.
    VToolBar* toolBar;
    /// Null once the tool bar has begun to die; nothing of it may then be touched.
    VGuardedPtr<VToolBar> alive;
    /// Restore points: a hidden tool bar that was taken out directly in front of (behind) this one on its line.
    VMainWindowToolBarEntry* hiddenBefore = nullptr;
    VMainWindowToolBarEntry* hiddenAfter = nullptr;
    bool newLine;
    std::vector<int> disabledDocks;
    /// The dock it was last placed in and its position there; not updated when it goes to the hidden dock.
    int dock = VMainWindow::Top;
    int index = 0;
    /// Start along its line that the user asked for; -1 for none.
    int extraOffset = -1;
};

using VToolBarEntryList = std::vector<std::unique_ptr<VMainWindowToolBarEntry>>;

struct VMainWindowPrivate {
    VMainWindowPrivate();

    /// The list of a dock code, or null for a code outside the enum.
    VToolBarEntryList* list(int dock);
    const VToolBarEntryList* list(int dock) const;

    // One list per dock code, owning its entries.
    std::array<VToolBarEntryList, DockCount> docks;

    VToolLayout* left = nullptr;
    VToolLayout* right = nullptr;
    VToolLayout* top = nullptr;
    VToolLayout* bottom = nullptr;

    VGuardedPtr<VMenuBar> menuBar;
    VGuardedPtr<VStatusBar> statusBar;
    VGuardedPtr<VToolTipGroup> toolTipGroup;
    VGuardedPtr<VWidget> centralWidget;

    VBoxLayout* topLayout = nullptr;

    bool bigPixmaps = false;
    bool textLabels = false;
    bool rightJustification = false;

    // Moving a tool bar with the mouse.
    VPoint lastPosition;
    std::unique_ptr<VPainter> rubberBand;
    VRect movingRect;  // the rubber band last drawn or recorded
    VRect pressedRect; // the tool bar's rectangle at the press
    bool rectDrawn = false;
    bool movedEnough = false;
    int currentDock = 0;
    int pressedDock = 0;
    VHideDock* hideDock = nullptr;
    VPoint pressOffset;
    int cachedSideOffset = -1;
    VGuardedPtr<VWidget> updatesBlocked; // the widget whose updates the rubber band switched off
    VGuardedPtr<VToolBar> movingToolBar;

    bool movable = true;
    bool opaque = false;
    bool moving = false;
    bool dockMenu = true;

    VCursor savedCursor;
    std::array<bool, DockCount> dockEnabled;
};

/// The tool bars of one dock, filled into lines. Nested in the window's layout; it places the tool bars itself and
/// shows no items to the generic layout code.
class VToolLayout : public VLayout {
public:
    VToolLayout(VLayout* parent, VToolBarEntryList* entries, int direction, bool rightJustify);

    /// The extent across that the dock's lines take within \a r; unless \a testOnly, the tool bars are placed.
    int layoutItems(const VRect& r, bool testOnly);
    /// The width the dock takes for height \a h (side docks).
    int widthForHeight(int h) const;

    void addItem(VLayoutItem* item) override;
    VSize sizeHint() const override;
    VSize minimumSize() const override;
    VSize maximumSize() const override;
    int expanding() const override;
    void setGeometry(const VRect& r) override;
    bool isEmpty() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int w) const override;
    void invalidate() override;

private:
    struct Cache {
        bool valid = false;
        int key = 0;
        int answer = 0;
    };

    VToolBarEntryList* m_entries;
    int m_direction;
    bool m_rightJustify;
    mutable Cache m_widthCache;
    mutable Cache m_heightCache;
};

/// The middle row: left tool bars, central widget, right tool bars.
class VMainWindowLayout : public VLayout {
public:
    explicit VMainWindowLayout(VLayout* parent);

    void setLeftDock(VToolLayout* layout) { m_left = layout; }
    void setRightDock(VToolLayout* layout) { m_right = layout; }
    void setCentralWidget(VWidget* widget) { m_central = widget; }

    /// The width the row needs within \a r; unless \a testOnly, the parts are placed.
    int layoutItems(const VRect& r, bool testOnly);

    void addItem(VLayoutItem* item) override;
    VSize sizeHint() const override;
    VSize minimumSize() const override;
    VSize maximumSize() const override;
    int expanding() const override;
    void setGeometry(const VRect& r) override;
    bool isEmpty() const override;
    bool hasHeightForWidth() const override;
    void invalidate() override;

private:
    VToolLayout* m_left = nullptr;
    VToolLayout* m_right = nullptr;
    VWidget* m_central = nullptr;
};

/// The strip under the menu bar with one handle for each hidden tool bar.
class VHideDock : public VWidget {
public:
    static constexpr int HandleWidth = 30;

    VHideDock(VMainWindow* window, VMainWindowPrivate* d);
    ~VHideDock() override;

    /// Forgets the window's private data, which goes before its children do.
    void detach();

    /// The index in the hidden list of the handle at \a x, or -1.
    int handleAt(int x) const;
    /// The handle rectangle of the entry at \a index of the hidden list, or an invalid one when it shows none.
    VRect handleRect(int index) const;

protected:
    void paintEvent(VPaintEvent* event) override;
    void mousePressEvent(VMouseEvent* event) override;
    void mouseReleaseEvent(VMouseEvent* event) override;
    void mouseMoveEvent(VMouseEvent* event) override;

private:
    void highlightAt(const VPoint& p);
    void showHandleMenu(int index, const VPoint& globalPos);

    VMainWindow* m_window;
    VMainWindowPrivate* d;
    int m_highlighted = -1;
    bool m_pressed = false;
    std::unique_ptr<VToolTip> m_tip;
};

class VHideDockTip : public VToolTip {
public:
    VHideDockTip(VHideDock* dock, VMainWindowPrivate* d);
    void detach() { d = nullptr; }

protected:
    void maybeTip(const VPoint& position) override;

private:
    VHideDock* m_dock;
    VMainWindowPrivate* d;
};

/// Texts of the dock menus, translated in the main window's context.
VString vMainWindowText(const char* text);

#endif
