#ifndef VDIALOG_H
#define VDIALOG_H

/// VDialog: the base of dialog windows. A dialog is a top-level window with dialog decoration, modal or modeless;
/// it carries a result code, centres itself over its parent's window when it is first shown, runs a nested event
/// loop while a modal dialog is visible, and handles the dialog keys: Escape rejects, Return and Enter click the
/// default button, the arrow keys move the focus between buttons.
///
///     VDialog dialog(window, "options", true);
///     ...
///     if (dialog.exec() == VDialog::Accepted)
///         apply();

#include <vguardedptr.h>
#include <vwidget.h>

#include <vector>

class VPushButton;

class VDialog : public VWidget {
    V_OBJECT(VDialog, VWidget)
public:
    enum DialogCode { Rejected = 0, Accepted = 1 };

    /// A dialog window: modal with \a modal, with \a flags besides the top-level and dialog flags.
    explicit VDialog(VWidget* parent = nullptr, const char* name = nullptr, bool modal = false, uint flags = 0);
    /// Hides the dialog first, so that a visible modal dialog ends its loop.
    ~VDialog() override;

    /// Shows a modal dialog and returns its result once it is hidden; 0 when the dialog was deleted meanwhile.
    /// A modeless dialog is shown, with a warning, and 0 returned at once.
    int exec();
    /// The result code that done() stored.
    int result() const { return m_result; }

    /// Centres the dialog unless the program placed it, sizes it unless the program sized it, shows it and, for a
    /// modal dialog, returns only once it is hidden.
    void show() override;
    /// Hides the dialog; a modal dialog's loop ends once every loop it runs has returned.
    void hide() override;

    using VWidget::move;
    using VWidget::resize;
    using VWidget::setGeometry;
    void move(int x, int y) override;
    void resize(int w, int h) override;
    void setGeometry(int x, int y, int w, int h) override;
    void setGeometry(const VRect& r) override;

    /// Called by a push button made default: the other push buttons lose their default state. The first default
    /// button stays the dialog's main one and gets its state back when \a button is null.
    virtual void setDefaultButton(VPushButton* button);
    /// Every push button of the dialog loses its default state.
    void hideDefault();

    // Slots
    /// Hides the dialog, then stores \a result.
    virtual void done(int result);
    /// done(Accepted).
    virtual void accept();
    /// done(Rejected).
    virtual void reject();

protected:
    void setResult(int result) { m_result = result; }
    void keyPressEvent(VKeyEvent* event) override;
    void closeEvent(VCloseEvent* event) override;

private:
    enum PlacementBit { Moved = 0x1, Resized = 0x2 };

    void centre();
    std::vector<VPushButton*> pushButtons() const;

    int m_result = 0;
    uint m_placement = 0;
    VGuardedPtr<VPushButton> m_mainDefault;
    int m_loopLevel = 0; // the nesting level of this dialog's own event loop, 0 while it runs none
};

#endif
