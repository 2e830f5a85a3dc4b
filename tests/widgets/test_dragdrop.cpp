// Drag and drop through OLE: whole drags by the real pointer, and our data object and drop target called through
// their COM interfaces as another program would call them.

#include <doctest.h>
#include <vapplication.h>
#include <vdragevent.h>
#include <vdragobject.h>
#include <vfontmetrics.h>
#include <vlineedit.h>
#include <vwidget.h>

#include "dragtest.h"
#include "vtest.h"
#include "widget/vwidget_p.h"

#include <ole2.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

// A null toLatin1() becomes an empty string, since std::string may not be built from a null
// pointer.
std::string latin(const VString& s)
{
    const char* text = s.toLatin1();
    return text ? text : "";
}

POINT global(VWidget* w, int x, int y)
{
    const VPoint p = w->mapToGlobal(VPoint(x, y));
    return POINT{p.x(), p.y()};
}

class TargetEdit : public VLineEdit {
public:
    explicit TargetEdit(VWidget* parent) : VLineEdit(parent) {}
    // Handed to PointerDrag by address as its arrived flag, hence the volatile LONG set with
    // InterlockedExchange. It is not cleared again, so one instance serves one pointer drag.
    volatile LONG entered = 0;
    int leaves = 0;
    bool deleteOnDrop = false;

protected:
    void dragEnterEvent(VDragEnterEvent* event) override
    {
        InterlockedExchange(&entered, 1);
        VLineEdit::dragEnterEvent(event);
    }
    void dragLeaveEvent(VDragLeaveEvent* event) override
    {
        ++leaves;
        VLineEdit::dragLeaveEvent(event);
    }
    void dropEvent(VDropEvent* event) override
    {
        VLineEdit::dropEvent(event);
        // The base class finishes the drop first. Deleting comes last because no member may be
        // touched afterwards; the drop target up the stack then has to carry on without its
        // widget.
        if (deleteOnDrop)
            delete this;
    }
};

// ---- Another program's side: a plain window with its own drop target, and a data object of its own ----

class OutsideTarget : public dtest::ForeignDropTarget {
public:
    OutsideTarget() : ForeignDropTarget(DROPEFFECT_MOVE) {}

    VWidget* deleteOnDrop = nullptr;
    std::vector<int> formats;
    HRESULT dibQuery = E_FAIL;
    HRESULT nextResult = E_FAIL;
    std::wstring unicodeText;
    std::string codePageText;
    // Holds a reference of its own taken in Drop, so a test can question the data object after the
    // drag has ended. The test must give it back with Release; null means that Drop has not run.
    IDataObject* kept = nullptr;

    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override
    {
        IEnumFORMATETC* list = nullptr;
        if (data->EnumFormatEtc(DATADIR_GET, &list) == S_OK) {
            FORMATETC f;
            while (list->Next(1, &f, nullptr) == S_OK)
                formats.push_back(f.cfFormat);
            // The loop has run the enumerator to its end, so Reset precedes Skip. Skipping n - 2
            // of n formats leaves two, and asking for three must then hand over two and return
            // S_FALSE. A wrong count is turned into E_FAIL, so nextResult covers both answers. The
            // subtraction counts on at least two formats being listed.
            list->Reset();
            FORMATETC many[3];
            ULONG fetched = 0;
            list->Skip(ULONG(formats.size() - 2));
            nextResult = list->Next(3, many, &fetched);
            if (fetched != 2)
                nextResult = E_FAIL;
            list->Release();
        }
        FORMATETC dib = {CF_DIB, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        dibQuery = data->QueryGetData(&dib);
        unicodeText = read<wchar_t>(data, CF_UNICODETEXT);
        const std::basic_string<char> text = read<char>(data, CF_TEXT);
        codePageText = text;
        data->AddRef();
        kept = data;
        *effect = DROPEFFECT_MOVE;
        delete deleteOnDrop;
        return S_OK;
    }

    // C must be the character type of the format: wchar_t for CF_UNICODETEXT, char for CF_TEXT.
    // The block has to be null-terminated, as the string constructor stops there. An empty result
    // also stands for a refused GetData.
    template <typename C>
    static std::basic_string<C> read(IDataObject* data, int cf)
    {
        FORMATETC f = {CLIPFORMAT(cf), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM medium{};
        if (data->GetData(&f, &medium) != S_OK)
            return {};
        const C* text = static_cast<const C*>(GlobalLock(medium.hGlobal));
        // Copied while the block is locked; ReleaseStgMedium may free the memory, so the pointer
        // is dead after it.
        std::basic_string<C> result(text);
        GlobalUnlock(medium.hGlobal);
        ReleaseStgMedium(&medium);
        return result;
    }
};

// A plain window of another program's kind, with its drop target.
struct OutsideWindow {
    // Declared ahead of the window because the window is built with its address, and so also
    // destroyed after it.
    OutsideTarget target;
    dtest::ForeignWindow window;

    OutsideWindow(int x, int y) : window(&target, x, y, 200, 100) {}
};

// Offers Unicode text "from outside", or nothing the toolkit knows.
class OutsideData : public IDataObject {
public:
    explicit OutsideData(bool text) : m_text(text) {}
    // Starts at one for the test's own hold. Release does not delete at zero, as the tests keep
    // these objects on the stack; a count back at one shows that the drop target returned what it
    // took.
    ULONG count = 1;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (iid == IID_IUnknown || iid == IID_IDataObject) {
            *out = this;
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++count; }
    ULONG STDMETHODCALLTYPE Release() override { return --count; }
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* f, STGMEDIUM* medium) override
    {
        if (QueryGetData(f) != S_OK)
            return DV_E_FORMATETC;
        // The array includes its terminator, so four wchar_t, or 8 bytes, go into the block. With
        // pUnkForRelease null the receiver owns the block and frees it through ReleaseStgMedium.
        const wchar_t text[] = L"out";
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof text);
        std::memcpy(GlobalLock(block), text, sizeof text);
        GlobalUnlock(block);
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = block;
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* f) override
    {
        // tymed is a set of flags, so a request naming other media besides TYMED_HGLOBAL is still
        // met. A refusal is S_FALSE, which SUCCEEDED accepts, so GetData compares with S_OK.
        return m_text && f->cfFormat == CF_UNICODETEXT && (f->tymed & TYMED_HGLOBAL) ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

private:
    bool m_text;
};

// Drags a text when pressed, and hears how the drag ended.
class DragSource : public VWidget {
public:
    // Static so that it can be read after the widget has been deleted. It keeps its value between
    // test cases, so a test that waits on it must clear it first.
    static inline bool finished = false;
    explicit DragSource(VWidget* parent) : VWidget(parent) {}
    bool done = false;
    bool moved = false;
    int responses = 0;
    bool dropped = false;

protected:
    void mousePressEvent(VMouseEvent*) override
    {
        auto* drag = new VTextDrag(VString("dragged out"), this);
        // drag() returns when the drag is over, and the drop may delete this widget in the
        // meantime. The guard tells whether it still exists; up to that test the code after drag()
        // uses a local and the static flag. done is set last, so whoever waits for it finds moved
        // filled in.
        const VLifeGuard guard(this);
        const bool result = drag->drag();
        finished = true;
        if (!guard)
            return;
        moved = result;
        done = true;
    }
    bool event(VEvent* e) override
    {
        if (e->type() == VEvent::DragResponse) {
            ++responses;
            dropped = static_cast<VDragResponseEvent*>(e)->dragAccepted();
            return true;
        }
        return VWidget::event(e);
    }
};

struct Window {
    VWidget top;
    Window()
    {
        top.setGeometry(40, 40, 420, 120);
        top.show();
        // The real pointer works on what is on the screen, so the window has to be visible there
        // before a press is aimed at it.
        vtest::waitUntil([&] { return top.isActiveWindow() && vtest::shownOnScreen(top.winId()); });
    }
};

// A drag source in a window of ours and, apart from it, a window of another program's kind, with the pointer drag from
// the one to the other made ready but not started.
struct DragOut {
    Window w;
    DragSource* source = placedSource(&w.top);
    OutsideWindow outside{300, 300};
    dtest::PointerDrag drag;

    DragOut()
    {
        vtest::processEvents();
        drag.from = global(source, 50, 50);
        drag.to = POINT{350, 350};
        drag.arrived = &outside.target.entered;
    }

private:
    static DragSource* placedSource(VWidget* parent)
    {
        auto* source = new DragSource(parent);
        source->setGeometry(10, 10, 100, 100);
        source->show();
        return source;
    }
};

IDropTarget* dropTargetOf(VWidget* w)
{
    // The toolkit's drop target is an IDropTarget first of all.
    return reinterpret_cast<IDropTarget*>(VWidgetAccess::extra(w)->dropTarget);
}

} // namespace

TEST_CASE("a selection dragged by the real pointer onto another editor is copied there")
{
    vtest::application();
    Window w;
    auto* source = new VLineEdit(&w.top);
    source->setGeometry(10, 10, 180, 30);
    auto* target = new TargetEdit(&w.top);
    target->setGeometry(220, 10, 180, 30);
    source->show();
    target->show();
    source->setText("hello world");
    source->setFocus();
    vtest::waitUntil([&] { return source->hasFocus(); });
    source->setSelection(6, 5);
    REQUIRE(latin(source->markedText()) == "world");

    // A press inside the selection is what begins a drag, so the point is taken between "wo" and
    // "rld": the width of "hello wo" plus 4 pixels. Half the height of 30 gives y.
    const int x = 4 + source->fontMetrics().width(VString("hello wo"));
    dtest::PointerDrag drag;
    drag.from = global(source, x, 15);
    drag.to = global(target, 20, 15);
    drag.arrived = &target->entered;
    drag.start();
    CHECK(vtest::waitUntil([&] { return latin(target->text()) == "world"; }, 15000));
    drag.finish();
    vtest::processEvents();
    CHECK(latin(source->text()) == "hello world");
}

TEST_CASE("a text dragged onto another program offers both text formats, and its data answers nothing afterwards")
{
    vtest::application();
    DragOut d;
    d.drag.start();
    CHECK(vtest::waitUntil([&] { return d.source->done; }, 15000));
    d.drag.finish();

    OutsideTarget& t = d.outside.target;
    CHECK(d.source->moved);
    CHECK(d.source->responses == 1);
    CHECK(d.source->dropped);
    CHECK(std::find(t.formats.begin(), t.formats.end(), CF_UNICODETEXT) != t.formats.end());
    CHECK(std::find(t.formats.begin(), t.formats.end(), CF_TEXT) != t.formats.end());
    CHECK(t.nextResult == S_FALSE);
    CHECK(t.dibQuery == S_FALSE);
    CHECK(t.unicodeText == L"dragged out");
    CHECK(t.codePageText == "dragged out");
    REQUIRE(t.kept);
    FORMATETC f = {CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    // The object outlives the drag through kept, but its content is withdrawn: data, query and
    // enumeration all refuse.
    CHECK(t.kept->GetData(&f, &medium) == DV_E_FORMATETC);
    CHECK(t.kept->QueryGetData(&f) == S_FALSE);
    IEnumFORMATETC* list = nullptr;
    CHECK(FAILED(t.kept->EnumFormatEtc(DATADIR_GET, &list)));
    // Zero means that the other holders have let go of the object and the test had the last
    // reference.
    CHECK(t.kept->Release() == 0);
}

TEST_CASE("a drag cancelled with Escape is no move, and its source still hears that it ended")
{
    vtest::application();
    DragOut d;
    d.drag.escape = true;
    d.drag.start();
    CHECK(vtest::waitUntil([&] { return d.source->done; }, 15000));
    d.drag.finish();
    CHECK_FALSE(d.source->moved);
    CHECK(d.source->responses == 1);
    CHECK_FALSE(d.source->dropped);
    CHECK(d.outside.target.kept == nullptr);
}

TEST_CASE("an editor's drop target, called as another program would, turns the calls into drag events")
{
    vtest::application();
    Window w;
    auto* edit = new TargetEdit(&w.top);
    edit->setGeometry(10, 10, 200, 30);
    edit->show();
    edit->setText("ab");
    vtest::processEvents();
    IDropTarget* target = dropTargetOf(edit);
    REQUIRE(target);
    // x 190 in a 200 wide editor is past the end of "ab", so this drop appends.
    const VPoint end = edit->mapToGlobal(VPoint(190, 15));
    const POINTL at = {end.x(), end.y()};
    OutsideData data(true);

    struct Case {
        const char* what;
        DWORD keys;
        DWORD allowed;
        DWORD effect;
    };
    // allowed is what the source permits, effect what the target must pick. Without keys a move is
    // preferred, and a copy is taken if a move is not allowed. A key is a firm wish: Ctrl with
    // DROPEFFECT_MOVE alone gives DROPEFFECT_NONE, with no fallback to the move.
    const Case cases[] = {
        {"no keys: a move", 0, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_MOVE},
        {"Ctrl: a copy", MK_CONTROL, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_COPY},
        {"Shift: a move", MK_SHIFT, DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK, DROPEFFECT_MOVE},
        {"Ctrl and Shift: a link", MK_CONTROL | MK_SHIFT, DROPEFFECT_COPY | DROPEFFECT_LINK, DROPEFFECT_LINK},
        {"Ctrl with only a move allowed: nothing", MK_CONTROL, DROPEFFECT_MOVE, DROPEFFECT_NONE},
        {"a copy only: a copy", 0, DROPEFFECT_COPY, DROPEFFECT_COPY},
    };
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    CHECK(target->DragEnter(&data, 0, at, &effect) == S_OK);
    CHECK(effect == DROPEFFECT_MOVE);
    for (const Case& c : cases) {
        CAPTURE(c.what);
        // effect carries the allowed set in and the chosen effect out, so it has to be refilled
        // before the next call.
        effect = c.allowed;
        CHECK(target->DragOver(c.keys, at, &effect) == S_OK);
        CHECK(effect == c.effect);
    }
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    CHECK(target->Drop(&data, MK_CONTROL, at, &effect) == S_OK);
    CHECK(effect == DROPEFFECT_COPY);
    // "ab" with "out" appended. The leave count shows that Drop also sends the editor a leave
    // event.
    CHECK(latin(edit->text()) == "about");
    CHECK(edit->leaves == 1);
    CHECK(data.count == 1);

    // Data it cannot read: refused, and the drag still leaves.
    OutsideData nothing(false);
    effect = DROPEFFECT_COPY;
    target->DragEnter(&nothing, 0, at, &effect);
    CHECK(effect == DROPEFFECT_NONE);
    effect = DROPEFFECT_COPY;
    CHECK(target->Drop(&nothing, 0, at, &effect) == DV_E_FORMATETC);
    CHECK(effect == DROPEFFECT_NONE);
    CHECK(edit->leaves == 2);
    CHECK(nothing.count == 1);
    CHECK(latin(edit->text()) == "about");

    // A drop goes in at the character under the drop point, wherever the cursor is.
    const VPoint mid = edit->mapToGlobal(VPoint(4 + edit->fontMetrics().width(VString("a")), 15));
    const POINTL between = {mid.x(), mid.y()};
    effect = DROPEFFECT_COPY;
    CHECK(target->DragEnter(&data, 0, between, &effect) == S_OK);
    effect = DROPEFFECT_COPY;
    CHECK(target->Drop(&data, 0, between, &effect) == S_OK);
    CHECK(latin(edit->text()) == "aoutbout");
    // "a", "out" and "bout" give "aoutbout", and the cursor ends behind the inserted text at 1 + 3
    // = 4.
    CHECK(edit->cursorPosition() == 4);
}

TEST_CASE("a widget deleted by its own drop leaves a drop target that answers nothing and is freed when let go")
{
    vtest::application();
    Window w;
    auto* edit = new TargetEdit(&w.top);
    edit->setGeometry(10, 10, 200, 30);
    edit->show();
    edit->deleteOnDrop = true;
    vtest::processEvents();
    IDropTarget* target = dropTargetOf(edit);
    REQUIRE(target);
    // This extra reference keeps the drop target alive when the editor goes and lets go of its
    // own.
    target->AddRef();
    const VPoint p = edit->mapToGlobal(VPoint(10, 15));
    const POINTL at = {p.x(), p.y()};
    OutsideData data(true);
    DWORD effect = DROPEFFECT_COPY;
    target->DragEnter(&data, 0, at, &effect);
    effect = DROPEFFECT_COPY;
    CHECK(target->Drop(&data, 0, at, &effect) == S_OK);
    // edit dangles from here on, so the remaining checks go through target.
    effect = DROPEFFECT_COPY;
    // A drop target without its widget still reports success but offers no effect.
    CHECK(target->DragEnter(&data, 0, at, &effect) == S_OK);
    CHECK(effect == DROPEFFECT_NONE);
    target->DragLeave();
    CHECK(data.count == 1);
    CHECK(target->Release() == 0);
}

TEST_CASE("a drag whose source widget, and with it the drag object, goes during the drop ends cleanly")
{
    vtest::application();
    DragOut d;
    // Drop deletes the source while its mousePressEvent is still inside drag(). d.source must not
    // be used after that, hence the wait on the static flag instead of done.
    d.outside.target.deleteOnDrop = d.source;
    DragSource::finished = false;
    d.drag.start();
    CHECK(vtest::waitUntil([&] { return DragSource::finished; }, 15000));
    d.drag.finish();
    REQUIRE(d.outside.target.kept);
    FORMATETC f = {CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    CHECK(d.outside.target.kept->QueryGetData(&f) == S_FALSE);
    CHECK(d.outside.target.kept->Release() == 0);
}
