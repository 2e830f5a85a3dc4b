#ifndef VPUSHBUTTON_H
#define VPUSHBUTTON_H

/// VPushButton: the command button of dialogs. In a dialog it can be the default button, which Return clicks;
/// an auto-default button becomes the default while it has the focus. It may show an icon beside its label, a
/// menu mark, and open a popup menu while it is held. The style draws it.
///
///     VPushButton* ok = new VPushButton(tr("&OK"), dialog);
///     VObject::connect(ok, SIGNAL(clicked()), dialog, SLOT(accept()));

#include <vbutton.h>

class VIconSet;
class VPopupMenu;

class VPushButton : public VButton {
    V_OBJECT(VPushButton, VButton)
public:
    /// A button labelled \a text. It is auto-default when its window is a VDialog.
    explicit VPushButton(const VString& text, VWidget* parent = nullptr, const char* name = nullptr);
    ~VPushButton() override;

    /// Makes the button a Toggle button (true) or a SingleShot one.
    virtual void setToggleButton(bool toggle);

    bool autoDefault() const { return m_pushFlags & AutoDefaultBit; }
    /// Only in a dialog: the button becomes the default button whenever it gets the focus.
    virtual void setAutoDefault(bool on);
    bool isDefault() const { return m_pushFlags & DefaultBit; }
    /// Only in a dialog: the button is the one Return clicks, drawn with the default frame.
    virtual void setDefault(bool on);
    bool isMenuButton() const { return m_pushFlags & MenuButtonBit; }
    /// Draws a menu mark and reserves room for it.
    virtual void setIsMenuButton(bool on);

    /// The icon shown left of the label, or null.
    VIconSet* iconSet() const;
    void setIconSet(const VIconSet& iconSet);
    /// The popup menu opened while the button is held, or null.
    VPopupMenu* popup() const;
    /// Opens \a menu below the button when it is pressed; null detaches the menu. The menu is not owned.
    void setPopup(VPopupMenu* menu);

    using VWidget::move;
    using VWidget::resize;
    using VWidget::setGeometry;
    void move(int x, int y) override;
    void resize(int w, int h) override;
    void setGeometry(int x, int y, int w, int h) override;
    void setGeometry(const VRect& r) override;

    VSize sizeHint() const override;
    VSizePolicy sizePolicy() const override;

    // Slots
    /// Switches a toggle button on or off; nothing for a SingleShot button.
    virtual void setOn(bool on);
    /// Runs the popup menu below the button while the button is down.
    void popupPressed();

protected:
    void focusInEvent(VFocusEvent* event) override;
    void focusOutEvent(VFocusEvent* event) override;
    void resizeEvent(VResizeEvent* event) override;
    void updateMask() override;
    void drawButton(VPainter* p) override;
    void drawButtonLabel(VPainter* p) override;

private:
    enum PushFlagBits : uint { AutoDefaultBit = 0x1, DefaultBit = 0x2, MenuButtonBit = 0x20 };

    void init();
    bool inDialog() const;
    void paintDefaultBand(VPainter* p, int di);

    uint m_pushFlags = 0;
};

#endif
