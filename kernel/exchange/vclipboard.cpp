// The application's clipboard object and its text helpers; the Windows side is in vclipboard_win.cpp.

#include <vclipboard.h>

#include <vapplication.h>
#include <vdragobject.h>
#include <vpostroutine.h>

#include "vexchange_p.h"

namespace {

VClipboard* clipboardInstance = nullptr;

} // namespace

VClipboard* VApplication::clipboard()
{
    if (!clipboardInstance) {
        clipboardInstance = new VClipboard;
        vAddPostRoutine(VClipboard::cleanup);
    }
    return clipboardInstance;
}

void VClipboard::cleanup()
{
    delete clipboardInstance;
    clipboardInstance = nullptr;
}

VObject* velto_existing_clipboard() { return clipboardInstance; }

VString VClipboard::text() const
{
    VString text;
    if (!VTextDrag::decode(data(), text))
        return VString();
    return text;
}

void VClipboard::setText(const VString& text) { setData(new VTextDrag(text)); }

V_META_OBJECT(VClipboard, V_SLOT(ownerDestroyed, ()), V_SIGNAL(dataChanged, ()))
