// Drag and drop through OLE: the drag manager runs DoDragDrop with a data object and a drop source of ours,
// and a widget that accepts drops has a drop target that turns OLE's calls into drag events. The data of both
// directions goes through the clipboard-format converters.

#include <windows.h>

#include <ole2.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <vapplication.h>
#include <vbitmap.h>
#include <vdragevent.h>
#include <vdragobject.h>
#include <vguardedptr.h>
#include <vpainter.h>
#include <vwidget.h>

#include "../../tools/win/vwinhandle_p.h"
#include "../../tools/win/vwinsystem_p.h"
#include "../application/vapplication_p.h"
#include "vexchange_p.h"
#include "vdragmanager_p.h"
#include "vmimeconverter_p.h"

namespace {

VDragManager* manager = nullptr;

// The drag in progress over one of our windows, and the answers gathered from it.
VComPtr<IDataObject> currentDataObject;
VGuardedPtr<VWidget> dropWidget;
bool actionAccepted = false;
VScopedIcon dragCursors[VDragManager::CursorCount];

void setCurrentDataObject(IDataObject* data)
{
    if (data)
        data->AddRef();
    currentDataObject = VComPtr<IDataObject>::orNone(data);
}

FORMATETC formatEtc(int cf)
{
    FORMATETC f{};
    f.cfFormat = CLIPFORMAT(cf);
    f.ptd = nullptr;
    f.dwAspect = DVASPECT_CONTENT;
    f.lindex = -1;
    f.tymed = TYMED_HGLOBAL;
    return f;
}

bool asksForGlobalContent(const FORMATETC* f) { return f->dwAspect == DVASPECT_CONTENT && (f->tymed & TYMED_HGLOBAL); }

// The first type of \a object that a converter turns into \a cf, with that converter.
VMimeConverter* converterOf(const VMimeSource& object, int cf, VCString* type)
{
    for (int i = 0; const char* format = object.format(i); ++i) {
        if (VMimeConverter* converter = VMimeConverter::converterFor(format, cf)) {
            *type = format;
            return converter;
        }
    }
    return nullptr;
}

// The reference counting and interface query that every COM object here shares.
template <typename Interface, const IID& InterfaceId>
class ComObject : public Interface {
public:
    virtual ~ComObject() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == InterfaceId) {
            *out = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_count; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG count = --m_count;
        if (count == 0)
            delete this;
        return count;
    }

private:
    ULONG m_count = 1;
};

// ---- The format enumerator ----

class FormatEnumerator : public ComObject<IEnumFORMATETC, IID_IEnumFORMATETC> {
public:
    FormatEnumerator(std::vector<FORMATETC> formats, std::size_t index) : m_formats(std::move(formats)), m_index(index)
    {}

    HRESULT STDMETHODCALLTYPE Next(ULONG n, FORMATETC* out, ULONG* fetched) override
    {
        if (!out)
            return E_INVALIDARG;
        ULONG copied = 0;
        while (copied < n && m_index < m_formats.size())
            out[copied++] = m_formats[m_index++];
        if (fetched)
            *fetched = copied;
        return copied == n ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG n) override
    {
        const std::size_t left = m_formats.size() - m_index;
        m_index += std::min<std::size_t>(n, left);
        return n <= left ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Reset() override
    {
        m_index = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IEnumFORMATETC** out) override
    {
        if (!out)
            return E_INVALIDARG;
        *out = new FormatEnumerator(m_formats, m_index);
        return S_OK;
    }

private:
    std::vector<FORMATETC> m_formats;
    std::size_t m_index;
};

// ---- The data object of a drag started here ----

class DataObject : public ComObject<IDataObject, IID_IDataObject> {
public:
    explicit DataObject(VDragObject* object) : m_object(object) {}

    /// The drag object is gone or the drag is over: every later request fails.
    void detach() { m_object = nullptr; }

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override
    {
        if (!format || !medium)
            return E_INVALIDARG;
        *medium = STGMEDIUM{};
        VDragObject* object = m_object;
        if (!object || !asksForGlobalContent(format))
            return DV_E_FORMATETC;
        const int cf = int(format->cfFormat);
        for (int i = 0; const char* name = object->format(i); ++i) {
            VMimeConverter* converter = VMimeConverter::converterFor(name, cf);
            if (!converter)
                continue;
            const VCString type(name);
            const VByteArray bytes = converter->convertFromMime(object->encodedData(type.data()), type.data(), cf);
            if (bytes.isEmpty())
                continue;
            VGlobalMemory block = velto_global_copy(GMEM_DDESHARE, bytes.data(), bytes.size());
            if (!block)
                return E_OUTOFMEMORY;
            medium->tymed = TYMED_HGLOBAL;
            medium->hGlobal = block.release();
            medium->pUnkForRelease = nullptr;
            return S_OK;
        }
        return DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return DV_E_FORMATETC; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override
    {
        VDragObject* object = m_object;
        if (!object || !format || !asksForGlobalContent(format))
            return S_FALSE;
        VCString type;
        return converterOf(*object, int(format->cfFormat), &type) ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override
    {
        if (out)
            out->ptd = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override
    {
        if (!out)
            return E_INVALIDARG;
        *out = nullptr;
        if (direction == DATADIR_SET)
            return E_NOTIMPL;
        if (direction != DATADIR_GET)
            return E_INVALIDARG;
        VDragObject* object = m_object;
        if (!object)
            return E_UNEXPECTED;
        std::vector<FORMATETC> formats;
        for (VMimeConverter* converter : VMimeConverter::all()) {
            for (int j = 0; j < converter->countCf(); ++j) {
                const int cf = converter->cf(j);
                const char* mime = converter->mimeFor(cf);
                if (mime && object->provides(mime))
                    formats.push_back(formatEtc(cf));
            }
        }
        *out = new FormatEnumerator(std::move(formats), 0);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override
    {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    VGuardedPtr<VDragObject> m_object;
};

// ---- The drop source ----

class DropSource : public ComObject<IDropSource, IID_IDropSource> {
public:
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escapePressed, DWORD keyState) override
    {
        if (escapePressed)
            return DRAGDROP_S_CANCEL;
        if (!(keyState & MK_LBUTTON))
            return DRAGDROP_S_DROP;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD effect) override
    {
        int which = -1;
        switch (effect & ~DWORD(DROPEFFECT_SCROLL)) {
        case DROPEFFECT_MOVE:
            which = VDragManager::MovePointer;
            break;
        case DROPEFFECT_COPY:
            which = VDragManager::CopyPointer;
            break;
        case DROPEFFECT_LINK:
            which = VDragManager::LinkPointer;
            break;
        default:
            return DRAGDROP_S_USEDEFAULTCURSORS;
        }
        if (!dragCursors[which])
            return DRAGDROP_S_USEDEFAULTCURSORS;
        SetCursor(dragCursors[which].get());
        return S_OK;
    }
};

void destroyCursors()
{
    for (VScopedIcon& cursor : dragCursors)
        cursor = VScopedIcon();
}

} // namespace

HCURSOR velto_make_drag_cursor(const VPixmap& base, const VPixmap& picture, const VPoint& hotSpot)
{
    const int placeX = -hotSpot.x();
    const int placeY = -hotSpot.y();
    const int left = std::min(0, placeX);
    const int top = std::min(0, placeY);
    int w = std::max(base.width(), placeX + picture.width()) - left;
    int h = std::max(base.height(), placeY + picture.height()) - top;
    const VPoint basePosition(-left, -top);
    VPoint picturePosition(placeX - left, placeY - top);
    // Windows 95 and 98 show a cursor only at the system's cursor size. Where the pointer and the picture together
    // are wider or taller, the picture moves back by the excess, so that its far side stays in view; the hot spot
    // stays on the pointer.
    if (!VWin::hasCursorsOfAnySize()) {
        const int cursorWidth = GetSystemMetrics(SM_CXCURSOR);
        const int cursorHeight = GetSystemMetrics(SM_CYCURSOR);
        picturePosition -= VPoint(std::max(0, w - cursorWidth), std::max(0, h - cursorHeight));
        w = cursorWidth;
        h = cursorHeight;
    }
    VPixmap colour(w, h, -1, VPixmap::NormalOptim);
    colour.fill(VColor(0, 0, 0));
    VBitmap mask(w, h, true, VPixmap::NormalOptim);
    {
        VPainter p(&colour);
        p.drawPixmap(picturePosition, picture);
        p.drawPixmap(basePosition, base);
    }
    {
        VPainter p(&mask);
        if (const VBitmap* pictureMask = picture.mask())
            p.drawPixmap(picturePosition, *pictureMask);
        else
            p.fillRect(VRect(picturePosition, picture.size()), VBrush(color1));
        // Drawn through itself, the pointer's mask adds its inside to the picture's instead of replacing the
        // picture's in the pointer's rectangle.
        if (const VBitmap* baseMask = base.mask()) {
            VBitmap inside;
            inside = baseMask->copy();
            inside.setMask(inside);
            p.drawPixmap(basePosition, inside);
        }
    }
    // The pixmaps' bitmaps stay selected into their own contexts, so the cursor is made from copies. A mask's
    // "inside" bits are 0, which is what a cursor's AND mask wants where the picture shows.
    // A black-and-white picture makes a monochrome cursor: no colour bitmap, and a mask of twice the height whose
    // lower half holds the picture (white where a bit is set).
    const bool monochrome = picture.depth() == 1;
    const VScopedWindowDC screen = VScopedWindowDC::screen();
    VGdiObject<HBITMAP> colourBits;
    if (!monochrome)
        colourBits = VGdiObject<HBITMAP>(CreateCompatibleBitmap(screen.get(), w, h));
    const VGdiObject<HBITMAP> maskBits(CreateBitmap(w, monochrome ? 2 * h : h, 1, 1, nullptr));
    {
        const VScopedMemoryDC memory(screen.get());
        const VScopedSelection maskSelected(memory.get(), maskBits.get());
        BitBlt(memory.get(), 0, 0, w, h, mask.handle(), 0, 0, SRCCOPY);
        if (monochrome) {
            // Copied to one bit a pixel, the source's background colour becomes 1 and every other colour 0.
            SetBkColor(colour.handle(), RGB(255, 255, 255));
            BitBlt(memory.get(), 0, h, w, h, colour.handle(), 0, 0, SRCCOPY);
        } else {
            const VScopedSelection colourSelected(memory.get(), colourBits.get());
            BitBlt(memory.get(), 0, 0, w, h, colour.handle(), 0, 0, SRCCOPY);
        }
    }
    ICONINFO info{};
    info.fIcon = FALSE;
    info.xHotspot = DWORD(std::max(hotSpot.x(), 0));
    info.yHotspot = DWORD(std::max(hotSpot.y(), 0));
    info.hbmMask = maskBits.get();
    info.hbmColor = colourBits.get();
    return CreateIconIndirect(&info);
}

// ---- The drop target of a widget ----

class VOleDropTarget : public ComObject<IDropTarget, IID_IDropTarget> {
public:
    explicit VOleDropTarget(VWidget* widget) : m_widget(widget) {}

    void clearWidget() { m_widget = nullptr; }

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override
    {
        if (!effect)
            return E_INVALIDARG;
        VWidget* widget = m_widget;
        if (!widget) {
            *effect = DROPEFFECT_NONE;
            return S_OK;
        }
        setCurrentDataObject(data);
        VDragEnterEvent event(widget->mapFromGlobal(VPoint(int(point.x), int(point.y))));
        event.setAction(actionOf(*effect));
        deliver(widget, &event);
        chooseEffect(keyState, effect);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keyState, POINTL point, DWORD* effect) override
    {
        if (!effect)
            return E_INVALIDARG;
        VWidget* widget = m_widget;
        if (!widget) {
            *effect = DROPEFFECT_NONE;
            return S_OK;
        }
        VDragMoveEvent event(widget->mapFromGlobal(VPoint(int(point.x), int(point.y))));
        event.setAction(actionOf(*effect));
        if (m_accepted)
            event.accept();
        deliver(widget, &event);
        chooseEffect(keyState, effect);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override
    {
        m_accepted = false;
        setCurrentDataObject(nullptr);
        if (VWidget* widget = m_widget) {
            VDragLeaveEvent event;
            velto_notify(widget, &event);
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override
    {
        if (!effect)
            return E_INVALIDARG;
        // OLE may release this target from inside what the events do.
        AddRef();
        const HRESULT result = drop(data, keyState, point, effect);
        Release();
        return result;
    }

private:
    HRESULT drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect)
    {
        if (!chooseEffect(keyState, effect) || !m_widget) {
            *effect = DROPEFFECT_NONE;
            DragLeave();
            return DV_E_FORMATETC;
        }
        VWidget* widget = m_widget;
        if (manager && manager->object())
            dropWidget = widget;
        setCurrentDataObject(data);
        VDropEvent event(widget->mapFromGlobal(VPoint(int(point.x), int(point.y))));
        // The action follows the effect just chosen: a copy asked for with Ctrl must not move.
        event.setAction(actionOf(*effect));
        velto_notify(widget, &event);
        actionAccepted = event.isActionAccepted();
        velto_clear_button_down();
        DragLeave();
        return S_OK;
    }

    void deliver(VWidget* widget, VDropEvent* event)
    {
        velto_notify(widget, event);
        m_accepted = event->isAccepted();
        actionAccepted = event->isActionAccepted();
    }

    static VDropEvent::Action actionOf(DWORD effects)
    {
        if (effects & DROPEFFECT_MOVE)
            return VDropEvent::Move;
        if (effects & DROPEFFECT_LINK)
            return VDropEvent::Link;
        return VDropEvent::Copy;
    }

    // The effect for the keys held, among those allowed; false when there is none.
    bool chooseEffect(DWORD keyState, DWORD* effect) const
    {
        const DWORD allowed = *effect;
        *effect = DROPEFFECT_NONE;
        if (!m_accepted)
            return false;
        const bool control = keyState & MK_CONTROL;
        const bool shift = keyState & MK_SHIFT;
        DWORD wanted = DROPEFFECT_NONE;
        if (control && shift)
            wanted = DROPEFFECT_LINK;
        else if (control)
            wanted = DROPEFFECT_COPY;
        else if (shift)
            wanted = DROPEFFECT_MOVE;
        if (wanted != DROPEFFECT_NONE) {
            if (!(allowed & wanted))
                return false;
            *effect = wanted;
            return true;
        }
        for (DWORD choice : {DWORD(DROPEFFECT_MOVE), DWORD(DROPEFFECT_COPY), DWORD(DROPEFFECT_LINK)}) {
            if (allowed & choice) {
                *effect = choice;
                return true;
            }
        }
        return false;
    }

    VGuardedPtr<VWidget> m_widget;
    bool m_accepted = false;
};

// ---- Registration ----

VOleDropTarget* velto_register_drop_target(VWidget* widget)
{
    VComPtr<VOleDropTarget> target(new VOleDropTarget(widget));
    if (FAILED(RegisterDragDrop(widget->winId(), target.get())))
        return nullptr;
    CoLockObjectExternal(target.get(), TRUE, TRUE);
    // The widget holds this reference until velto_revoke_drop_target.
    return target.release();
}

void velto_revoke_drop_target(VWidget* widget, VOleDropTarget* target)
{
    if (!target)
        return;
    const VComPtr<VOleDropTarget> reference(target);
    target->clearWidget();
    CoLockObjectExternal(target, FALSE, TRUE);
    if (widget && widget->winId())
        RevokeDragDrop(widget->winId());
}

// ---- The data of the drag in progress ----

VWidget* VDropEvent::source() { return manager ? manager->dragSource() : nullptr; }

const char* VDropEvent::format(int n) const
{
    static VCString buffer;
    if (!currentDataObject || n < 0)
        return nullptr;
    for (VMimeConverter* converter : VMimeConverter::all()) {
        for (int j = 0; j < converter->countCf(); ++j) {
            FORMATETC f = formatEtc(converter->cf(j));
            if (currentDataObject->QueryGetData(&f) != S_OK || n-- > 0)
                continue;
            buffer = VCString(VMimeConverter::mimeForCf(int(f.cfFormat)));
            return buffer.data();
        }
    }
    return nullptr;
}

bool VDropEvent::provides(const char* mimeType) const
{
    if (!currentDataObject || !mimeType)
        return false;
    for (VMimeConverter* converter : VMimeConverter::all()) {
        if (converter->cfFor(mimeType) == 0)
            continue;
        for (int j = 0; j < converter->countCf(); ++j) {
            FORMATETC f = formatEtc(converter->cf(j));
            if (VMimeConverter::converterFor(mimeType, int(f.cfFormat)) && currentDataObject->QueryGetData(&f) == S_OK)
                return true;
        }
    }
    return false;
}

VByteArray VDropEvent::encodedData(const char* mimeType) const
{
    if (!currentDataObject || !mimeType)
        return VByteArray();
    for (VMimeConverter* candidate : VMimeConverter::all()) {
        if (candidate->cfFor(mimeType) == 0)
            continue;
        for (int j = 0; j < candidate->countCf(); ++j) {
            FORMATETC f = formatEtc(candidate->cf(j));
            VMimeConverter* converter = VMimeConverter::converterFor(mimeType, int(f.cfFormat));
            if (!converter)
                continue;
            STGMEDIUM filled{};
            if (currentDataObject->GetData(&f, &filled) != S_OK)
                continue;
            const VScopedStgMedium owner(filled);
            const STGMEDIUM& medium = owner.get();
            VByteArray result;
            if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal) {
                const VScopedGlobalLock lock(medium.hGlobal);
                if (const void* bytes = lock.data()) {
                    VByteArray raw;
                    raw.duplicate(static_cast<const char*>(bytes), uint(lock.size()));
                    result = converter->convertToMime(raw, mimeType, int(f.cfFormat));
                }
            }
            return result;
        }
    }
    return VByteArray();
}

// ---- The manager ----

VDragManager* VDragManager::instance() { return manager; }

VDragManager* VDragManager::make()
{
    if (!manager && velto_app)
        manager = new VDragManager;
    return manager;
}

VDragManager::VDragManager() : VObject(velto_app, "global drag manager")
{
    for (int i = 0; i < CursorCount; ++i)
        m_cursors[i] = velto_drag_cursor_pixmap(i);
}

VDragManager::~VDragManager()
{
    destroyCursors();
    if (manager == this)
        manager = nullptr;
}

void VDragManager::cancel(bool) { m_object = nullptr; }

void VDragManager::updatePixmap()
{
    destroyCursors();
    VDragObject* object = m_object;
    if (!object || object->pixmap().isNull())
        return;
    for (int i = 0; i < CursorCount; ++i)
        // A cursor that could not be made leaves the default one in its place.
        dragCursors[i] =
            VScopedIcon::orNone(velto_make_drag_cursor(m_cursors[i], object->pixmap(), object->pixmapHotSpot()));
}

bool VDragManager::drag(VDragObject* object, int mode)
{
    if (!object || object == m_object)
        return false;
    if (m_object)
        cancel();
    m_object = object;
    VObject* parent = object->parent();
    m_source = parent && parent->isWidgetType() ? static_cast<VWidget*>(parent) : nullptr;
    // The object is deleted when the drag ends, unless something deleted it before.
    const VGuardedPtr<VDragObject> dragged(object);
    dropWidget = nullptr;

    for (int i = 0; const char* type = object->format(i); ++i)
        velto_register_mime_type(type);

    const VComPtr<DropSource> source(new DropSource);
    const VComPtr<DataObject> data(new DataObject(object));
    DWORD allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    if (mode == VDragObject::DragCopy)
        allowed = DROPEFFECT_COPY;
    else if (mode == VDragObject::DragMove)
        allowed = DROPEFFECT_MOVE;
    allowed |= DROPEFFECT_LINK;
    actionAccepted = false;
    updatePixmap();

    DWORD effect = DROPEFFECT_NONE;
    const VLifeGuard guard(this);
    const HRESULT result = DoDragDrop(data.get(), source.get(), allowed, &effect);
    const bool dropped = result == DRAGDROP_S_DROP;
    // The button went up inside OLE's loop, so no widget holds it any more.
    velto_clear_button_down();
    if (!guard) {
        data->detach();
        return false;
    }

    if (VWidget* from = m_source) {
        VDragResponseEvent response(dropped);
        velto_notify(from, &response);
    }
    // Another program may hold on to the data object: from now on it answers nothing.
    data->detach();
    if (!dropWidget)
        actionAccepted = false;
    setCurrentDataObject(nullptr);
    m_source = nullptr;
    m_object = nullptr;
    delete static_cast<VDragObject*>(dragged);
    destroyCursors();
    return dropped && effect == DROPEFFECT_MOVE && !actionAccepted;
}

V_META_OBJECT(VDragManager)
