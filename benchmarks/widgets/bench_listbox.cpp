// Times the list box with 100,000 and with 10,000 text items: filling it, showing it (layout and the first paint),
// selecting everything, jumping to the last item and clearing it, so that an operation that grows faster than the
// item count shows as a ratio. Side by side with the system's LISTBOX control, both 450 x 600 with the default GUI
// font: filling and showing 100,000 items, and jumping to the last one until its highlight is on the screen. Each of
// those figures runs until the toolkit's own loop has no message left, and is the median of three rounds taken in
// turn. A split of the list box's showing (asking every item its size, the layout, the first paint) is printed
// beside them.
// Prints what it measured; exits with 1 when a bound is broken.

#include <vapplication.h>
#include <vlistbox.h>
#include <vpalette.h>
#include <vstring.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "benchclock.h"

namespace {

using bench::Clock;
using bench::report;
using bench::secondsOf;

constexpr int Width = 450;
constexpr int Height = 600;
constexpr int Rounds = 3;
// A jump whose highlight has not appeared by then counts as broken.
constexpr auto DrawDeadline = std::chrono::seconds(5);

std::vector<VString> makeTexts(int count)
{
    std::vector<VString> texts;
    texts.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        texts.push_back(VString("Entry number ") + VString::number(i) + VString(" of the list"));
    return texts;
}

std::vector<std::wstring> wideTexts(const std::vector<VString>& texts)
{
    std::vector<std::wstring> wide;
    wide.reserve(texts.size());
    for (const VString& text : texts) {
        std::wstring w;
        for (uint i = 0; i < text.length(); ++i)
            w += wchar_t(text.at(i).code());
        wide.push_back(w);
    }
    return wide;
}

// The system control's own loop, run until no message is left.
void pumpMessages()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// The toolkit's loop, run until no message is left: posted events and paints included.
void settle(VApplication& app) { app.processEvents(); }

// Runs \a loop until no message is left and \a drawn holds, waiting for the next message between rounds; false
// when the deadline passes first.
bool runUntilDrawn(const std::function<void()>& loop, const std::function<bool()>& drawn)
{
    const Clock::time_point deadline = Clock::now() + DrawDeadline;
    for (;;) {
        loop();
        if (drawn())
            return true;
        if (Clock::now() > deadline)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
    }
}

// Whether the pixel at (x, y) of \a window shows \a color.
bool shows(HWND window, int x, int y, COLORREF color)
{
    const HDC dc = GetDC(window);
    const COLORREF pixel = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return pixel == color;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Figures {
    double fill = 0;
    double show = 0;
    double selectAll = 0;
    double toEnd = 0;
    double clear = 0;
};

// Lays out and paints now what a shown list box would paint at the next turn of the event loop.
void paintNow(VListBox& box)
{
    box.numItemsVisible();
    box.viewport()->repaint(false);
    UpdateWindow(box.winId());
}

void fill(VListBox& box, const std::vector<VString>& texts)
{
    for (const VString& text : texts)
        box.insertItem(text);
}

// The rows against 10,000 items: each step is timed with the paint it causes.
Figures measureListBox(VApplication& app, const std::vector<VString>& texts)
{
    Figures f;
    auto box = std::make_unique<VListBox>(nullptr, "list");
    box->setGeometry(40, 40, Width, Height);
    box->setSelectionMode(VListBox::Multi);
    f.fill = secondsOf([&] { fill(*box, texts); });
    f.show = secondsOf([&] {
        box->show();
        settle(app);
    });
    f.selectAll = secondsOf([&] {
        box->selectAll(true);
        paintNow(*box);
    });
    f.toEnd = secondsOf([&] {
        box->setCurrentItem(int(box->count()) - 1);
        box->ensureCurrentVisible();
        paintNow(*box);
    });
    settle(app);
    f.clear = secondsOf([&] {
        box->clear();
        paintNow(*box);
    });
    box.reset();
    settle(app);
    return f;
}

// Jumps to the last item of a shown list box of \a texts and times it until the item is drawn highlighted and the
// loop is idle; a negative figure when it never was.
double measureJump(VApplication& app, const std::vector<VString>& texts)
{
    VListBox box(nullptr, "jump");
    box.setGeometry(40, 40, Width, Height);
    fill(box, texts);
    box.show();
    settle(app);
    const int last = int(box.count()) - 1;
    const VRgb highlight = box.colorGroup().highlight().rgb();
    const COLORREF color = RGB(vRed(highlight), vGreen(highlight), vBlue(highlight));
    const HWND view = box.viewport()->winId();
    const auto drawn = [&] {
        const VRect cell = box.itemRect(box.item(last));
        return cell.isValid() && shows(view, cell.right() - 10, cell.center().y(), color);
    };
    bool ok = false;
    const double seconds = secondsOf([&] {
        box.setCurrentItem(last);
        ok = runUntilDrawn([&] { settle(app); }, drawn);
    });
    return ok ? seconds : -1;
}

struct SystemFigures {
    double fillShow = 0;
    double jump = 0;
};

// The system's list box with the default GUI font: its strings added one by one, then shown; then the last one
// selected.
SystemFigures measureSystemListBox(const std::vector<std::wstring>& texts)
{
    SystemFigures f;
    const HWND list =
        CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", L"", WS_OVERLAPPEDWINDOW | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 540,
                        40, Width, Height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(list, WM_SETFONT, WPARAM(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    f.fillShow = secondsOf([&] {
        for (const std::wstring& w : texts)
            SendMessageW(list, LB_ADDSTRING, 0, LPARAM(w.c_str()));
        ShowWindow(list, SW_SHOW);
        pumpMessages();
    });
    const int last = int(texts.size()) - 1;
    const COLORREF color = GetSysColor(COLOR_HIGHLIGHT);
    const auto drawn = [&] {
        RECT cell = {};
        SendMessageW(list, LB_GETITEMRECT, WPARAM(last), LPARAM(&cell));
        return shows(list, cell.right - 10, (cell.top + cell.bottom) / 2, color);
    };
    bool ok = false;
    f.jump = secondsOf([&] {
        SendMessageW(list, LB_SETCURSEL, WPARAM(last), 0);
        ok = runUntilDrawn(pumpMessages, drawn);
    });
    if (!ok)
        f.jump = -1;
    DestroyWindow(list);
    pumpMessages();
    return f;
}

// Where showing 100,000 items goes: asking every item its width and height, the layout (which measures the items
// itself as it goes), and the first paint of a laid-out list; each timed apart on a list box of its own.
struct Split {
    double fill = 0;
    double measure = 0;
    double layout = 0;
    double paint = 0;
};

Split splitShow(VApplication& app, const std::vector<VString>& texts)
{
    Split s;
    VListBox box(nullptr, "split");
    box.setGeometry(40, 40, Width, Height);
    s.fill = secondsOf([&] { fill(box, texts); });
    long sum = 0;
    s.measure = secondsOf([&] {
        for (const VListBoxItem* i = box.firstItem(); i; i = i->next())
            sum += i->width(&box) + i->height(&box);
    });
    s.layout = secondsOf([&] { sum += box.numItemsVisible(); });
    box.show();
    settle(app);
    s.paint = secondsOf([&] {
        box.viewport()->repaint(false);
        settle(app);
    });
    return sum > 0 ? s : Split{};
}

} // namespace

int main(int argc, char** argv)
{
    VApplication app(argc, argv);
    const std::vector<VString> big = makeTexts(100000);
    const std::vector<VString> small(big.begin(), big.begin() + 10000);
    const std::vector<std::wstring> wide = wideTexts(big);

    std::vector<double> systemFillShow, systemJump, fillShow, jump;
    std::vector<Figures> large, little;
    for (int round = 0; round < Rounds; ++round) {
        const SystemFigures system = measureSystemListBox(wide);
        systemFillShow.push_back(system.fillShow);
        systemJump.push_back(system.jump);
        large.push_back(measureListBox(app, big));
        fillShow.push_back(large.back().fill + large.back().show);
        jump.push_back(measureJump(app, big));
        little.push_back(measureListBox(app, small));
    }
    const Split split = splitShow(app, big);

    // The rows against 10,000 take the round whose figures for 100,000 items fill and show in the median time.
    const auto middle = [&](const std::vector<Figures>& figures) {
        std::vector<Figures> sorted = figures;
        std::sort(sorted.begin(), sorted.end(),
                  [](const Figures& a, const Figures& b) { return a.fill + a.show < b.fill + b.show; });
        return sorted[sorted.size() / 2];
    };
    const Figures l = middle(large);
    const Figures s = middle(little);
    const double system = median(systemFillShow);
    const double systemToEnd = median(systemJump);
    const double toEnd = median(jump);

    std::printf("system LISTBOX, 100,000 items: fill and show %.1f ms, jump to the end until drawn %.1f ms\n",
                system * 1e3, systemToEnd * 1e3);
    std::printf("list box, 100,000 items: fill %.1f ms, show %.1f ms, select all %.1f ms, to the end %.1f ms, "
                "clear %.1f ms\n",
                l.fill * 1e3, l.show * 1e3, l.selectAll * 1e3, l.toEnd * 1e3, l.clear * 1e3);
    std::printf("list box, 100,000 items shown, apart: fill %.1f ms, item sizes %.1f ms, layout %.1f ms, first "
                "paint %.1f ms\n",
                split.fill * 1e3, split.measure * 1e3, split.layout * 1e3, split.paint * 1e3);
    // A step that takes well under a millisecond is timer noise: an allowance of 1 ms keeps it from counting.
    const auto ratio = [](double a, double b) { return a / (b + 0.001); };
    bool ok = true;
    ok &= report("fill and show 100,000 items (1/20 of LISTBOX)", median(fillShow) * 1e3, system * 1e3 / 20, "ms");
    ok &= report("jump to the end until drawn (1.2 x LISTBOX)", toEnd * 1e3, systemToEnd * 1.2e3, "ms");
    ok &= toEnd >= 0 && systemToEnd >= 0;
    ok &= report("fill, 100,000 against 10,000", ratio(l.fill, s.fill), 15, "x");
    ok &= report("show, 100,000 against 10,000", ratio(l.show, s.show), 15, "x");
    ok &= report("select all, 100,000 against 10,000", ratio(l.selectAll, s.selectAll), 15, "x");
    ok &= report("jump to the end, 100,000 against 10,000", ratio(l.toEnd, s.toEnd), 15, "x");
    ok &= report("clear, 100,000 against 10,000", ratio(l.clear, s.clear), 15, "x");
    return ok ? 0 : 1;
}
