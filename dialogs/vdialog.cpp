// The dialog base: placement on first show, the nested loop of a modal dialog, the result code, the default
// button and the dialog keys.

#include <vdialog.h>

#include <vapplication.h>
#include <vkeycode.h>
#include <vobjectlist.h>
#include <vpushbutton.h>

#include <algorithm>
#include <memory>

#include "../kernel/vkernel_p.h"

VDialog::VDialog(VWidget* parent, const char* name, bool modal, uint flags)
    : VWidget(parent, name, flags | (modal ? FlagModal : 0u) | FlagTopLevel | FlagDialog)
{
    // The push buttons of a dialog reach it through these.
    VDefaultButtonCalls& calls = velto_upward.defaultButton;
    // The hooks are shared by all dialogs, so the first one constructed fills them in. The casts
    // rely on the widget passed in being a VDialog.
    if (!calls.setDefaultButton) {
        calls.setDefaultButton = [](VWidget* dialog, VPushButton* button) {
            static_cast<VDialog*>(dialog)->setDefaultButton(button);
        };
        calls.hideDefault = [](VWidget* dialog) { static_cast<VDialog*>(dialog)->hideDefault(); };
    }
}

VDialog::~VDialog()
{
    // A visible modal dialog ends its loop; exec then sees that the dialog is gone.
    hide();
}

int VDialog::exec()
{
    if (!testWFlags(FlagModal))
        vWarning("VDialog::exec: Calling this function for a modeless dialog makes no sense");
    // Cleared first, so a dialog that is hidden without done gives 0 and not the result of an
    // earlier run.
    m_result = 0;
    const VLifeGuard guard(this);
    // For a modal dialog this returns only after the nested loop has ended. By then the dialog may
    // have been deleted, hence the guard before m_result is read.
    show();
    if (!guard)
        return 0;
    return m_result;
}

void VDialog::done(int result)
{
    // Hiding asks the loop to end, but exec cannot continue until this call has returned, so the
    // result stored next is still in time.
    hide();
    m_result = result;
}

void VDialog::accept() { done(Accepted); }

void VDialog::reject() { done(Rejected); }

void VDialog::show()
{
    if (isVisible())
        return;
    // The size has to be settled before centring, which works from width() and height(). A size or
    // place set explicitly is kept.
    if (!(m_placement & Resized))
        adjustSize();
    if (!(m_placement & Moved))
        centre();
    VWidget::show();
    if (!testWFlags(FlagModal) || !velto_app)
        return;
    const VLifeGuard guard(this);
    // Noted before entering, as the loop will run one level deeper: shown from level 1, the
    // dialog's loop is level 2. hide passes this number to exitLoop.
    m_loopLevel = VApplication::loopLevel() + 1;
    velto_app->enterLoop();
    if (guard)
        m_loopLevel = 0;
}

// Centres on the parent's top-level window, or on the desktop without a parent, then pulls the
// dialog back inside the desktop. With a desktop 800 wide, a dialog 300 wide, a frame of 4 and a
// centre at 750, x starts as 596; the right edge would be at 900, so x becomes 496.
void VDialog::centre()
{
    const VWidget* topLevel = parentWidget() ? parentWidget()->topLevelWidget() : nullptr;
    const VWidget* desktop = VApplication::desktop();

    // The window frame's size, taken from a window that has one already: ours has none yet.
    int extraW = 0;
    int extraH = 0;
    if (const std::unique_ptr<VWidgetList> list{VApplication::topLevelWidgets()}) {
        for (VWidget* w = list->first(); w && !(extraW && extraH); w = list->next()) {
            extraW = std::max(extraW, w->geometry().x() - w->frameGeometry().x());
            extraH = std::max(extraH, w->geometry().y() - w->frameGeometry().y());
        }
    }

    VPoint centre(desktop->width() / 2, desktop->height() / 2);
    if (topLevel) {
        const VRect& r = topLevel->geometry();
        centre = VPoint(r.x() + r.width() / 2, r.y() + r.height() / 2);
    }
    int x = centre.x() - width() / 2 - extraW;
    int y = centre.y() - height() / 2 - extraH;
    if (x + extraW + width() > desktop->width())
        x = desktop->width() - width() - extraW;
    if (y + extraH + height() > desktop->height())
        y = desktop->height() - height() - extraH;
    // Applied last, so a dialog larger than the desktop keeps its top left corner on the screen.
    move(VPoint(std::max(x, 0), std::max(y, 0)));
}

void VDialog::hide()
{
    // Read before hiding, because afterwards the dialog no longer counts as visible.
    const bool endLoop = isVisible() && testWFlags(FlagModal);
    VWidget::hide();
    if (endLoop && m_loopLevel && velto_app) {
        // Our own loop, not the innermost: a message box above us may still be running its loop.
        velto_app->exitLoop(m_loopLevel);
        m_loopLevel = 0;
    }
}

void VDialog::move(int x, int y)
{
    m_placement |= Moved;
    VWidget::move(x, y);
}

void VDialog::resize(int w, int h)
{
    m_placement |= Resized;
    VWidget::resize(w, h);
}

void VDialog::setGeometry(int x, int y, int w, int h)
{
    m_placement |= Moved | Resized;
    VWidget::setGeometry(x, y, w, h);
}

void VDialog::setGeometry(const VRect& r)
{
    m_placement |= Moved | Resized;
    VWidget::setGeometry(r);
}

std::vector<VPushButton*> VDialog::pushButtons() const
{
    std::vector<VPushButton*> buttons;
    const std::unique_ptr<VObjectList> list{queryList("VPushButton")};
    for (VObject* o = list ? list->first() : nullptr; o; o = list->next())
        buttons.push_back(static_cast<VPushButton*>(o));
    return buttons;
}

// Leaves \a button as the only default. The main default is remembered while it is still among the
// dialog's buttons, and a null \a button hands the role back to it: if OK is the main default and
// Cancel takes over, a later null call makes OK the default again.
void VDialog::setDefaultButton(VPushButton* button)
{
    bool mainIsOurs = false;
    for (VPushButton* b : pushButtons()) {
        if (b != button)
            b->setDefault(false);
        if (b == m_mainDefault.get())
            mainIsOurs = true;
    }
    if (!mainIsOurs)
        m_mainDefault = button;
    else if (!button)
        m_mainDefault->setDefault(true);
}

void VDialog::hideDefault()
{
    for (VPushButton* b : pushButtons())
        b->setDefault(false);
}

void VDialog::keyPressEvent(VKeyEvent* event)
{
    // A key with any modifier or mouse button held is left to others, so Shift+Escape does not
    // reject here.
    if (event->state() != 0) {
        event->ignore();
        return;
    }
    switch (event->key()) {
    case Key_Escape:
        reject();
        break;
    case Key_Return:
    case Key_Enter:
        for (VPushButton* b : pushButtons()) {
            if (b->isDefault() && b->isVisible()) {
                // A disabled default button still ends the search, and the key is accepted without
                // effect.
                if (b->isEnabled())
                    b->clicked();
                break;
            }
        }
        break;
    case Key_Left:
    case Key_Up:
    case Key_Right:
    case Key_Down: {
        const VWidget* focus = focusWidget();
        // A focus widget with one of these policies may need the arrow keys itself, so the focus
        // moves only from other widgets.
        if (focus && (focus->focusPolicy() == StrongFocus || focus->focusPolicy() == WheelFocus)) {
            event->ignore();
            return;
        }
        focusNextPrevChild(event->key() == Key_Right || event->key() == Key_Down);
        break;
    }
    default:
        event->ignore();
        return;
    }
    event->accept();
}

void VDialog::closeEvent(VCloseEvent* event)
{
    event->accept();
    // Closing the window gives the same result as Escape.
    reject();
}

// clang-format off
V_META_OBJECT(VDialog,
    V_SLOT(done, (int)),
    V_SLOT(accept, ()),
    V_SLOT(reject, ()))
// clang-format on
