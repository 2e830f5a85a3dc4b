/*
 * Removes one window's waiting WM_MOUSEMOVE messages in a loop; other kinds stay queued.
 */
#include "vsizegrip_p.h"

#include <vwidget.h>

#include "../../kernel/application/vwinapp_p.h"

#include <windows.h>

void velto_drop_queued_mouse_moves(VWidget* widget)
{
    MSG message;
    while (VWin::peekMessage(&message, widget->winId(), WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE)) {}
}
