// Standard-shape cursors. Windows' own cursors are shared system objects: they are loaded, never destroyed.

#include <vapplication.h>
#include <vcursor.h>
#include <vwidget.h>

#include "../../tools/vwindows_p.h"

#include <windows.h>

struct VCursor::Data {
    int count = 1;
    int shape = ArrowCursor;
    HCURSOR handle = nullptr;
};

const VCursor arrowCursor;

namespace {

LPCWSTR systemCursor(int shape)
{
    switch (shape) {
    case ArrowCursor: return IDC_ARROW;
    case UpArrowCursor: return IDC_UPARROW;
    case CrossCursor: return IDC_CROSS;
    case WaitCursor: return IDC_WAIT;
    case IbeamCursor: return IDC_IBEAM;
    case SizeVerCursor: return IDC_SIZENS;
    case SizeHorCursor: return IDC_SIZEWE;
    case SizeBDiagCursor: return IDC_SIZENESW;
    case SizeFDiagCursor: return IDC_SIZENWSE;
    case SizeAllCursor: return IDC_SIZEALL;
    case ForbiddenCursor: return IDC_NO;
    default: return nullptr;
    }
}

HCURSOR loadSystemCursor(int shape)
{
    LPCWSTR id = systemCursor(shape);
    if (!id)
        return nullptr;
    if (velto_win_unicode())
        return LoadCursorW(nullptr, id);
    return LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(id));
}

} // namespace

VCursor::VCursor(int shape) : d(new Data)
{
    d->shape = shape >= ArrowCursor && shape <= LastCursor ? shape : int(ArrowCursor);
}

VCursor::VCursor(const VCursor& cursor) : d(cursor.d)
{
    if (d)
        ++d->count;
}

VCursor& VCursor::operator=(const VCursor& cursor)
{
    if (cursor.d)
        ++cursor.d->count;
    this->~VCursor();
    d = cursor.d;
    return *this;
}

VCursor::~VCursor()
{
    if (d && --d->count == 0)
        delete d;
    d = nullptr;
}

int VCursor::shape() const { return d ? d->shape : int(ArrowCursor); }

HCURSOR VCursor::handle() const
{
    if (!d)
        return loadSystemCursor(ArrowCursor);
    // The blank, split and hand shapes are drawn by the toolkit and have no handle yet.
    if (!d->handle)
        d->handle = loadSystemCursor(d->shape);
    return d->handle;
}

VPoint VCursor::pos()
{
    POINT p = {0, 0};
    GetCursorPos(&p);
    return VPoint(p.x, p.y);
}

void velto_set_cursor(VWidget* widget, const VCursor& cursor)
{
    if (VApplication::overrideCursor())
        return;
    POINT p = {0, 0};
    GetCursorPos(&p);
    if (widget->winId() && WindowFromPoint(p) == widget->winId())
        SetCursor(cursor.handle());
}
