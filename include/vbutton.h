#ifndef VBUTTON_H
#define VBUTTON_H

/// VButton: the abstract base of push buttons and tool buttons. It holds the label (a text or a pixmap), the
/// accelerator taken from the text's '&' letter, the toggle type and state, and turns mouse, key and accelerator
/// input into pressed(), released(), clicked(), toggled() and stateChanged(). It draws nothing itself: a subclass
/// implements drawButton and drawButtonLabel.
///
/// A button made with a VButtonGroup as its parent joins that group.

#include <vstring.h>
#include <vwidget.h>

#include <memory>

class VButtonGroup;
class VPixmap;

class VButton : public VWidget {
    V_OBJECT(VButton, VWidget)
public:
    enum ToggleType { SingleShot = 0, Toggle = 1, Tristate = 2 };
    enum ToggleState { Off = 0, NoChange = 1, On = 2 };

    /// A single-shot button without label, reached with Tab.
    explicit VButton(VWidget* parent = nullptr, const char* name = nullptr, uint flags = 0);
    /// Leaves the group and stops the repeat timer.
    ~VButton() override;

    /// The label text; null while a pixmap is shown.
    const VString& text() const { return m_text; }
    /// Shows \a text, dropping a pixmap; its '&' letter becomes the accelerator (Alt and the letter).
    virtual void setText(const VString& text);
    /// The label picture, or null.
    const VPixmap* pixmap() const { return m_pixmap.get(); }
    /// Shows \a pixmap in place of the text. A depth-1 pixmap without a mask is its own mask.
    virtual void setPixmap(const VPixmap& pixmap);
    /// The accelerator key, 0 without one.
    int accel() const;
    /// A key (as VAccel takes it) that clicks the button with animateClick(); 0 removes it.
    virtual void setAccel(int key);

    bool isToggleButton() const { return toggleType() != SingleShot; }
    ToggleType toggleType() const { return ToggleType(m_flags & ToggleTypeMask); }
    /// Drawn pressed.
    bool isDown() const { return m_flags & DownBit; }
    /// Draws the button pressed or not, without emitting anything; stops auto-repeat.
    virtual void setDown(bool down);
    bool isOn() const { return toggleState() != Off; }
    ToggleState toggleState() const { return ToggleState((m_flags & StateMask) >> StateShift); }
    bool autoResize() const { return m_flags & AutoResizeBit; }
    /// With automatic resizing the button takes its size hint whenever its label changes.
    virtual void setAutoResize(bool on);
    bool autoRepeat() const { return m_flags & AutoRepeatBit; }
    /// A held button clicks 300 ms after the press and every 100 ms after that while the mouse stays on it.
    virtual void setAutoRepeat(bool on);
    /// The group the button belongs to, or null.
    VButtonGroup* group() const;
    /// True when the group keeps one of its toggle buttons on: it is exclusive, or it is for radio buttons and
    /// this is one.
    bool isExclusiveToggle() const;

    // Slots
    /// Shows a press at once and a release and click 100 ms later; what the accelerator does.
    void animateClick();
    /// Switches a toggle button on when it is off, else off.
    void toggle();

    // Signals
    void pressed();
    void released();
    void clicked();
    void toggled(bool on);
    void stateChanged(int state);

protected:
    virtual void setToggleType(ToggleType type);
    /// Warns and changes nothing for a SingleShot button.
    virtual void setState(ToggleState state);
    /// Whether a press at \a pos (widget coordinates) hits the button; the whole rectangle here.
    virtual bool hitButton(const VPoint& pos) const;
    /// Draws the whole button; nothing here.
    virtual void drawButton(VPainter* p);
    /// Draws the label; nothing here.
    virtual void drawButtonLabel(VPainter* p);
    virtual void setGroup(VButtonGroup* group);

    void mousePressEvent(VMouseEvent* event) override;
    void mouseReleaseEvent(VMouseEvent* event) override;
    void mouseMoveEvent(VMouseEvent* event) override;
    void keyPressEvent(VKeyEvent* event) override;
    void keyReleaseEvent(VKeyEvent* event) override;
    void focusInEvent(VFocusEvent* event) override;
    void focusOutEvent(VFocusEvent* event) override;
    /// Paints through a shared off-screen buffer up to 300 x 100 pixels, so that the button does not flicker.
    void paintEvent(VPaintEvent* event) override;
    void enabledChange(bool oldEnabled) override;
    bool focusNextPrevChild(bool next) override;

private:
    enum FlagBits : uint {
        ToggleTypeMask = 0x3,
        DownBit = 0x4,
        StateMask = 0x18,
        StateShift = 3,
        MousePressedBit = 0x20,
        AutoResizeBit = 0x40,
        AnimatingBit = 0x80,
        AutoRepeatBit = 0x100
    };
    struct Private;

    // Slots
    void animateTimeout();
    void autoRepeatTimeout();

    Private* ensurePrivate();
    void setFlag(uint bit, bool on);
    void stopRepeatTimer();
    void startRepeatTimer(int msec);
    /// Steps the toggle state as a completed click does; false when the button was deleted meanwhile.
    bool nextState();
    /// Emits toggled and stateChanged for a move from \a oldState; false when the button was deleted meanwhile.
    bool emitStateChange(ToggleState oldState);
    /// Emits released() and clicked(); false when the button was deleted meanwhile.
    bool emitReleaseAndClick();

    friend class VButtonGroup;

    VString m_text;
    std::unique_ptr<VPixmap> m_pixmap;
    uint m_flags = 0;
    std::unique_ptr<Private> d;
};

#endif
