/*
 * Lines up child widgets in a row, or in a column when built through VVBox, by giving the frame an
 * auto-adding box layout whose margin follows the frame width.
 */
#include <vapplication.h>
#include <vevent.h>
#include <vhbox.h>
#include <vlayout.h>
#include <vvbox.h>

VHBox::VHBox(VWidget* parent, const char* name, uint flags, bool allowLines)
    : VHBox(true, parent, name, flags, allowLines)
{}

VHBox::VHBox(bool horizontal, VWidget* parent, const char* name, uint flags, bool allowLines)
    : VFrame(parent, name, flags, allowLines)
{
    // The frame width serves as both margin and spacing here; frameChanged later renews the margin
    // alone.
    VBoxLayout* box = new VBoxLayout(this, horizontal ? VBoxLayout::LeftToRight : VBoxLayout::TopToBottom, frameWidth(),
                                     frameWidth(), name);
    box->setAutoAdd(true);
}

void VHBox::frameChanged()
{
    if (layout())
        layout()->setMargin(frameWidth());
    VFrame::frameChanged();
}

VSize VHBox::sizeHint() const
{
    // Children made since the last turn of the event loop join the layout only through their insert events.
    VApplication::sendPostedEvents(const_cast<VHBox*>(this), VEvent::ChildInserted);
    return VFrame::sizeHint();
}

VVBox::VVBox(VWidget* parent, const char* name, uint flags, bool allowLines)
    : VHBox(false, parent, name, flags, allowLines)
{}

V_META_OBJECT(VHBox)
V_META_OBJECT(VVBox)
