// The Windows clipboard: delayed rendering of what we put there, a MIME source that reads whatever is there,
// and the clipboard-viewer chain that reports changes.

#include <vclipboard.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include <vapplication.h>
#include <vguardedptr.h>
#include <vmime.h>
#include <vwidget.h>

#include "../../tools/win/vwincalls_p.h"
#include "../../tools/win/vwinhandle_p.h"
#include "../../tools/win/vwinsystem_p.h"
#include "vexchange_p.h"
#include "vmimeconverter_p.h"

namespace {

// Reads whatever is on the clipboard now; every call opens the clipboard and closes it again.
class ClipboardReader : public VMimeSource {
public:
    const char* format(int n) const override;
    bool provides(const char* mimeType) const override;
    VByteArray encodedData(const char* mimeType) const override;
};

struct ClipboardState {
    std::unique_ptr<VMimeSource> source;
    std::vector<int> announced;
    ClipboardReader reader;
};

ClipboardState* state = nullptr;
VGuardedPtr<VWidget> ownerWidget;
HWND ownerWindow = nullptr;
HWND nextViewer = nullptr;
bool viewerInstalled = false;

void deleteState()
{
    delete state;
    state = nullptr;
    ownerWidget = nullptr;
    ownerWindow = nullptr;
}

ClipboardState& clipboardState()
{
    if (!state) {
        state = new ClipboardState;
        vAddPostRoutine(deleteState);
    }
    return *state;
}

// The window the clipboard is opened with: the main widget's, or a hidden one of our own. A deleted owner is
// replaced by another at the next use.
HWND owner()
{
    if (!ownerWidget) {
        VWidget* main = VApplication::mainWidget();
        ownerWidget = main ? main : new VWidget(nullptr, "internalClipboardOwner");
        ownerWindow = ownerWidget->winId();
    }
    return ownerWindow;
}

VByteArray copyOf(const char* data, std::size_t size)
{
    VByteArray bytes;
    bytes.duplicate(data, uint(size));
    return bytes;
}

// Hands the clipboard the bytes of format \a cf, made from the first type of the stored source that a converter
// turns into that format. The clipboard must be open (by whoever asked).
void render(int cf)
{
    if (!state || !state->source)
        return;
    const VMimeSource& source = *state->source;
    for (int i = 0; const char* format = source.format(i); ++i) {
        VMimeConverter* converter = VMimeConverter::converterFor(format, cf);
        if (!converter)
            continue;
        const VCString type(format);
        const VByteArray bytes = converter->convertFromMime(source.encodedData(type.data()), type.data(), cf);
        VGlobalMemory block = velto_global_copy(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.data(), bytes.size());
        // The clipboard owns the block once it takes it.
        if (block && SetClipboardData(UINT(cf), block.get()))
            block.release();
        return;
    }
}

void passOn(const MSG& message)
{
    if (!nextViewer)
        return;
    VWin::sendMessage(nextViewer, message.message, message.wParam, message.lParam);
}

// ---- The reading source ----

const char* ClipboardReader::format(int n) const
{
    if (n < 0)
        return nullptr;
    const VScopedClipboard clipboard(owner());
    if (!clipboard.isOpen())
        return nullptr;
    for (UINT cf = EnumClipboardFormats(0); cf; cf = EnumClipboardFormats(cf)) {
        const char* mime = VMimeConverter::mimeForCf(int(cf));
        if (mime && n-- == 0)
            return mime;
    }
    return nullptr;
}

bool ClipboardReader::provides(const char* mimeType) const
{
    const VScopedClipboard clipboard(owner());
    if (!clipboard.isOpen())
        return false;
    for (UINT cf = EnumClipboardFormats(0); cf; cf = EnumClipboardFormats(cf)) {
        if (VMimeConverter::converterFor(mimeType, int(cf)))
            return true;
    }
    return false;
}

VByteArray ClipboardReader::encodedData(const char* mimeType) const
{
    if (!mimeType)
        return VByteArray();
    // A type of our own that another program put there is known by its registered name.
    if (!VMimeConverter::converterFor(mimeType, 0))
        velto_register_mime_type(mimeType);
    const VScopedClipboard clipboard(owner());
    if (!clipboard.isOpen())
        return VByteArray();
    for (VMimeConverter* converter : VMimeConverter::all()) {
        const int cf = converter->cfFor(mimeType);
        if (cf == 0 || !IsClipboardFormatAvailable(UINT(cf)))
            continue;
        HANDLE handle = GetClipboardData(UINT(cf));
        if (!handle)
            continue;
        const VScopedGlobalLock lock(handle);
        if (!lock.data())
            continue;
        return converter->convertToMime(copyOf(static_cast<const char*>(lock.data()), lock.size()), mimeType, cf);
    }
    return VByteArray();
}

} // namespace

// ---- Platform facts for the converters ----

int velto_register_clipboard_format(const char* name) { return int(RegisterClipboardFormatA(name) & 0xffff); }

VPoint velto_cursor_position()
{
    POINT p{};
    GetCursorPos(&p);
    return VPoint(int(p.x), int(p.y));
}

bool velto_wide_file_names() { return VWin::hasWideDroppedFileNames(); }

void velto_clipboard_render_all()
{
    if (!state || !state->source || !ownerWindow || GetClipboardOwner() != ownerWindow)
        return;
    const VScopedClipboard clipboard(ownerWindow);
    if (!clipboard.isOpen() || GetClipboardOwner() != ownerWindow)
        return;
    for (int cf : state->announced)
        render(cf);
}

// ---- The clipboard object ----

VClipboard::VClipboard(VObject* parent, const char* name) : VObject(parent, name) {}

VClipboard::~VClipboard()
{
    if (viewerInstalled && ownerWindow) {
        ChangeClipboardChain(ownerWindow, nextViewer);
        viewerInstalled = false;
        nextViewer = nullptr;
    }
}

VMimeSource* VClipboard::data() const { return &clipboardState().reader; }

void VClipboard::setData(VMimeSource* source)
{
    ClipboardState& s = clipboardState();
    const VScopedClipboard clipboard(owner());
    if (!clipboard.isOpen()) {
        if (source != s.source.get())
            delete source;
        return;
    }
    if (source != s.source.get())
        s.source.reset(source);
    s.announced.clear();
    EmptyClipboard();
    if (!source)
        return;
    for (int i = 0; const char* type = source->format(i); ++i) {
        // Any type can go on the clipboard under its own registered name.
        velto_register_mime_type(type);
        for (VMimeConverter* converter : VMimeConverter::all()) {
            if (converter->cfFor(type) == 0)
                continue;
            for (int j = 0; j < converter->countCf(); ++j) {
                const int cf = converter->cf(j);
                if (!converter->canConvert(type, cf))
                    continue;
                if (std::find(s.announced.begin(), s.announced.end(), cf) != s.announced.end())
                    continue;
                s.announced.push_back(cf);
                SetClipboardData(UINT(cf), nullptr);
            }
        }
    }
}

void VClipboard::connectNotify(const char* signal)
{
    if (!signal || std::strcmp(signal, SIGNAL(dataChanged())) != 0 || viewerInstalled)
        return;
    const HWND window = owner();
    nextViewer = SetClipboardViewer(window);
    viewerInstalled = true;
    VObject::connect(static_cast<VWidget*>(ownerWidget), SIGNAL(destroyed()), this, SLOT(ownerDestroyed()));
}

void VClipboard::ownerDestroyed()
{
    if (viewerInstalled && ownerWindow)
        ChangeClipboardChain(ownerWindow, nextViewer);
    viewerInstalled = false;
    nextViewer = nullptr;
    ownerWidget = nullptr;
    ownerWindow = nullptr;
}

bool VClipboard::event(VEvent* event)
{
    if (event->type() != VEvent::Clipboard)
        return VObject::event(event);
    const MSG* message = static_cast<const MSG*>(static_cast<VDataEvent*>(event)->data());
    if (!message)
        return true;
    switch (message->message) {
    case WM_RENDERFORMAT:
        render(int(message->wParam));
        break;
    case WM_RENDERALLFORMATS:
        velto_clipboard_render_all();
        break;
    case WM_DRAWCLIPBOARD: {
        const VLifeGuard guard(this);
        dataChanged();
        if (guard)
            passOn(*message);
        break;
    }
    case WM_CHANGECBCHAIN:
        if (reinterpret_cast<HWND>(message->wParam) == nextViewer)
            nextViewer = reinterpret_cast<HWND>(message->lParam);
        else
            passOn(*message);
        break;
    default:
        break;
    }
    return true;
}
