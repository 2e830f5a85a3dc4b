// Times the list box with 100,000 and with 10,000 text items: filling it, showing it (layout and the first paint),
// selecting everything, jumping to the last item and clearing it, so that an operation that grows faster than the
// item count shows as a ratio; and filling and showing against the system's LISTBOX control in the same run. Both
// are shown in a 300 x 400 window. Prints what it measured; exits with 1 when a bound is broken.

#include <vapplication.h>
#include <vlistbox.h>
#include <vstring.h>

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "benchclock.h"

namespace {

using bench::report;
using bench::secondsOf;

void pumpMessages()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

std::vector<VString> makeTexts(int count)
{
    std::vector<VString> texts;
    texts.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        texts.push_back(VString("Entry number ") + VString::number(i) + VString(" of the list"));
    return texts;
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

Figures measureListBox(const std::vector<VString>& texts)
{
    Figures f;
    auto box = std::make_unique<VListBox>(nullptr, "list");
    box->setGeometry(40, 40, 300, 400);
    box->setSelectionMode(VListBox::Multi);
    f.fill = secondsOf([&] {
        for (const VString& text : texts)
            box->insertItem(text);
    });
    f.show = secondsOf([&] {
        box->show();
        paintNow(*box);
    });
    pumpMessages();
    f.selectAll = secondsOf([&] {
        box->selectAll(true);
        paintNow(*box);
    });
    f.toEnd = secondsOf([&] {
        box->setCurrentItem(int(box->count()) - 1);
        box->ensureCurrentVisible();
        paintNow(*box);
    });
    pumpMessages();
    f.clear = secondsOf([&] {
        box->clear();
        paintNow(*box);
    });
    box.reset();
    pumpMessages();
    return f;
}

// The system's list box with the default GUI font: its strings added one by one, then shown.
double measureSystemListBox(const std::vector<VString>& texts)
{
    std::vector<std::wstring> wide;
    wide.reserve(texts.size());
    for (const VString& text : texts) {
        std::wstring w;
        for (uint i = 0; i < text.length(); ++i)
            w += wchar_t(text.at(i).code());
        wide.push_back(w);
    }
    const HWND list = CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", L"",
                                      WS_OVERLAPPEDWINDOW | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_EXTENDEDSEL, 380,
                                      40, 300, 400, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(list, WM_SETFONT, WPARAM(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    const double seconds = secondsOf([&] {
        for (const std::wstring& w : wide)
            SendMessageW(list, LB_ADDSTRING, 0, LPARAM(w.c_str()));
        ShowWindow(list, SW_SHOW);
        UpdateWindow(list);
    });
    DestroyWindow(list);
    pumpMessages();
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    VApplication app(argc, argv);
    const std::vector<VString> big = makeTexts(100000);
    const std::vector<VString> small(big.begin(), big.begin() + 10000);

    const double system = measureSystemListBox(big);
    const Figures large = measureListBox(big);
    const Figures little = measureListBox(small);

    std::printf("system LISTBOX, 100,000 items: fill and show %.1f ms\n", system * 1e3);
    std::printf("list box, 100,000 items: fill %.1f ms, show %.1f ms, select all %.1f ms, to the end %.1f ms, "
                "clear %.1f ms\n",
                large.fill * 1e3, large.show * 1e3, large.selectAll * 1e3, large.toEnd * 1e3, large.clear * 1e3);
    // A step that takes well under a millisecond is timer noise: an allowance of 1 ms keeps it from counting.
    const auto ratio = [](double a, double b) { return a / (b + 0.001); };
    bool ok = true;
    ok &= report("fill and show 100,000 items (no slower than LISTBOX)", (large.fill + large.show) * 1e3, system * 1e3,
                 "ms");
    ok &= report("fill, 100,000 against 10,000", ratio(large.fill, little.fill), 15, "x");
    ok &= report("show, 100,000 against 10,000", ratio(large.show, little.show), 15, "x");
    ok &= report("select all, 100,000 against 10,000", ratio(large.selectAll, little.selectAll), 15, "x");
    ok &= report("jump to the end, 100,000 against 10,000", ratio(large.toEnd, little.toEnd), 15, "x");
    ok &= report("clear, 100,000 against 10,000", ratio(large.clear, little.clear), 15, "x");
    return ok ? 0 : 1;
}
