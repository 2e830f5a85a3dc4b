#ifndef VTOOLBUTTON_H
#define VTOOLBUTTON_H

/// VToolButton: the button of tool bars. It shows an icon (small or big), optionally with a text label under it,
/// or an arrow; it may be drawn flat until the mouse is over it (auto-raise), and it may open a popup menu when it
/// is held. In a main window's tool bar it follows the window's big-pixmap and text-label settings.
///
///     VToolButton* open = new VToolButton(openIcon, tr("Open File"), VString(), this, SLOT(load()), fileTools);

#include <vbutton.h>

#include <memory>

class VIconSet;
class VPopupMenu;
class VToolBar;

class VToolButton : public VButton {
    V_OBJECT(VToolButton, VButton)
public:
    /// A button without label. In a tool bar it raises itself only under the mouse and follows the main window.
    explicit VToolButton(VWidget* parent = nullptr, const char* name = nullptr);
    /// A button that draws an arrow of \a arrowType (0 up, 1 down, 2 left, 3 right) and repeats while held.
    VToolButton(int arrowType, VWidget* parent, const char* name = nullptr);
    /// A button in \a parent (not null) showing \a pixmap, with \a textLabel as label and tool tip (and
    /// \a groupText as the tip's long text in the main window's tip group), whose clicked() calls \a slot of
    /// \a receiver when both are given.
    VToolButton(const VPixmap& pixmap, const VString& textLabel, const VString& groupText, VObject* receiver,
                const char* slot, VToolBar* parent, const char* name = nullptr);
    ~VToolButton() override;

    /// The icon set for the on state (\a on) or the off state. The off set follows the button pixmap while one is
    /// set: it is rebuilt when that pixmap changes, replacing a set given with setIconSet.
    VIconSet iconSet(bool on = false) const;
    /// Gives the icon set for the on state (\a on) of a toggle button, or for the off state.
    virtual void setIconSet(const VIconSet& set, bool on = false);
    bool usesBigPixmap() const { return m_toolFlags & BigPixmapBit; }
    bool usesTextLabel() const { return m_toolFlags & TextLabelBit; }
    /// The label drawn under the icon when text labels are used; also the tool tip.
    const VString& textLabel() const { return m_textLabel; }

    /// The popup menu opened when the button is held for popupDelay(), or null. Not owned.
    VPopupMenu* popup() const;
    void setPopup(VPopupMenu* menu);
    /// Milliseconds the button must be held before the popup opens; 600 at first.
    int popupDelay() const;
    void setPopupDelay(int msec);
    bool autoRaise() const;
    /// Draws the button flat until the mouse is over it. Does not repaint.
    void setAutoRaise(bool on);

    VSize sizeHint() const override;
    VSizePolicy sizePolicy() const override;

    // Slots
    virtual void setUsesBigPixmap(bool on);
    virtual void setUsesTextLabel(bool on);
    /// Stores the label; with \a tipToo the tool tip follows it (and is removed while the label is visible).
    virtual void setTextLabel(const VString& text, bool tipToo);
    void setTextLabel(const VString& text);
    virtual void setToggleButton(bool toggle);
    virtual void setOn(bool on);

protected:
    void enterEvent(VEvent* event) override;
    void leaveEvent(VEvent* event) override;
    void moveEvent(VMoveEvent* event) override;
    void drawButton(VPainter* p) override;
    void drawButtonLabel(VPainter* p) override;

    /// Whether the bevel shows: always without auto-raise, else while the mouse is over the enabled button.
    bool uses3D() const;

private:
    enum ToolFlagBits : uint { TextLabelBit = 0x1, BigPixmapBit = 0x2, ArrowBit = 0x4 };
    struct Private;

    // Slots
    void popupTimerDone();
    void popupPressed();

    // Property access.
    VIconSet onIconSet() const;
    VIconSet offIconSet() const;
    void setOnIconSet(const VIconSet& set);
    void setOffIconSet(const VIconSet& set);
    void setTextLabelOnly(const VString& text);

    void init();
    void followMainWindow(VWidget* toolBar);
    void tileParentBackground(VPainter* p);

    friend class VCommonStyle;

    VString m_textLabel;
    std::unique_ptr<Private> d;
    mutable std::unique_ptr<VIconSet> m_offIconSet;
    std::unique_ptr<VIconSet> m_onIconSet;
    uint m_toolFlags = 0;
};

#endif
