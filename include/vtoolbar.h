#ifndef VTOOLBAR_H
#define VTOOLBAR_H

/// VToolBar: a row or column of buttons and other widgets in a dock of a VMainWindow. Its children are lined up
/// behind a handle by which the user moves it; one child may take the extra room. When the tool bar is too short
/// for its contents, an arrow button at its end offers the buttons that no longer fit in a menu.
///
///     VToolBar* tools = new VToolBar(mainWindow, "file tools");
///     new VToolButton(openIcon, "Open", "Opens a file", editor, SLOT(open()), tools);

#include <vguardedptr.h>
#include <vwidget.h>

#include <memory>

class VBoxLayout;
class VMainWindow;
struct VToolBarPrivate;

class VToolBar : public VWidget {
    V_OBJECT(VToolBar, VWidget)
public:
    /// A horizontal tool bar, child of \a mainWindow and appended to its top dock. Without a main window it warns
    /// and is a window of its own that no main window manages.
    explicit VToolBar(VMainWindow* mainWindow, const char* name = nullptr);
    ~VToolBar() override;

    /// The window that manages the tool bar, or null.
    VMainWindow* mainWindow() const;

    Orientation orientation() const { return m_orientation; }
    /// Lines the children up along \a orientation; the extension arrow is made anew when needed.
    virtual void setOrientation(Orientation orientation);
    /// Lets \a widget take the room the other children leave; makes the tool bar stretchable along itself when
    /// it is stretchable in neither direction.
    virtual void setStretchableWidget(VWidget* widget);
    /// Shown in the dock menu and as the tip of the tool bar's handle in the hidden strip.
    VString label() const { return m_label; }
    virtual void setLabel(const VString& label);

    /// A stretchable tool bar takes the free room of its line in the main window.
    bool isHorizontalStretchable() const;
    void setHorizontalStretchable(bool enable);
    bool isVerticalStretchable() const;
    void setVerticalStretchable(bool enable);

    /// The widget's minimum size with 0 along the orientation: a tool bar may be shorter than its contents.
    VSize minimumSize() const;
    VSize minimumSizeHint() const override;

    void show() override;
    void hide() override;
    bool event(VEvent* event) override;

    // Slots
    /// Shows the extension arrow when the tool bar is shorter than its contents, hides it when they fit.
    void updateArrowStuff();
    /// Fills the extension menu with the buttons that do not fit.
    void setupArrowMenu();

    // Signals
    void orientationChanged(Orientation orientation);

protected:
    void paintEvent(VPaintEvent* event) override;
    void resizeEvent(VResizeEvent* event) override;

private:
    friend class VMainWindow;

    void initialize();
    void paintToolBar();
    void startMoving(VToolBar* toolBar);
    void endMoving(VToolBar* toolBar);
    void popupSelected(int id);
    void emulateButtonClicked();
    void repaintWhileBlocked(bool erase);

    VBoxLayout* m_layout = nullptr;
    std::unique_ptr<VToolBarPrivate> d;
    Orientation m_orientation = Horizontal;
    VGuardedPtr<VMainWindow> m_mainWindow;
    VGuardedPtr<VWidget> m_stretchableWidget;
    VString m_label;
};

#endif
