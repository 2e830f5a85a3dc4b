// Times the list view with 100,000 rows of three columns against the same view with 10,000, so that an operation
// that grows faster than the rows shows as a ratio: filling it, showing it, sorting it, selecting every row,
// jumping to the last row and clearing it, each with the repainting it causes, in a 450 x 600 window. Filling and
// showing are also timed for the system's list-view control in report mode in the same run. Prints what it
// measured; exits with 1 when a bound is broken.

#include <vapplication.h>
#include <vlistview.h>
#include <vstring.h>

#include <windows.h>

#include "benchclock.h"

#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using bench::Clock;
using bench::ratio;
using bench::report;
using bench::secondsOf;

struct Row {
    VString name;
    VString size;
    VString date;
};

// Names of letters and digits in a scrambled order, so that sorting has work to do.
std::vector<Row> makeRows(int count)
{
    std::vector<Row> rows;
    rows.reserve(std::size_t(count));
    unsigned seed = 7;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        char name[32];
        std::snprintf(name, sizeof name, "file%c%c%06u.txt", char('a' + (seed >> 16) % 26),
                      char('a' + (seed >> 8) % 26), (seed >> 4) % 1000000);
        char size[16];
        std::snprintf(size, sizeof size, "%u", (seed >> 3) % 100000);
        rows.push_back({VString(name), VString(size), VString("2026-12-29 06:30")});
    }
    return rows;
}

// Paints the view's visible rows now, as the deferred update would.
void paintNow(VListView& view) { view.viewport()->repaint(false); }

// Lets the deferred work of the last step (0 ms timers and the paint messages they cause) run out, untimed.
void settle(VApplication& app)
{
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(100);
    while (Clock::now() < end) {
        app.processEvents();
        Sleep(1);
    }
}

struct ViewFigures {
    double fill = 0;
    double show = 0;
    double sort = 0;
    double selectAll = 0;
    double end = 0;
    double clear = 0;
};

ViewFigures measureView(VApplication& app, const std::vector<Row>& rows)
{
    ViewFigures f;
    VListView view(nullptr, "view");
    view.setGeometry(40, 40, 450, 600);
    view.addColumn(VString("Name"));
    view.addColumn(VString("Size"), 80);
    view.addColumn(VString("Date"), 120);
    view.setSorting(-1);
    view.setSelectionMode(VListView::Extended);

    // The best of three fills, each into the emptied view, so that one slow round of the heap does not decide.
    f.fill = 1e300;
    for (int round = 0; round < 3; ++round) {
        view.clear();
        f.fill = std::min(f.fill, secondsOf([&] {
                              for (const Row& row : rows) {
                                  auto* item = new VListViewItem(&view);
                                  item->setText(0, row.name);
                                  item->setText(1, row.size);
                                  item->setText(2, row.date);
                              }
                          }));
    }
    f.show = secondsOf([&] {
        view.show();
        paintNow(view);
    });
    view.setFocus();
    settle(app);
    f.sort = secondsOf([&] {
        view.setSorting(0);
        view.firstChild();
        paintNow(view);
    });
    settle(app);
    f.selectAll = secondsOf([&] {
        view.selectAll(true);
        paintNow(view);
    });
    settle(app);
    f.end = secondsOf([&] {
        SendMessageW(view.winId(), WM_KEYDOWN, VK_END, 1);
        SendMessageW(view.winId(), WM_KEYUP, VK_END, 0xc0000001);
        paintNow(view);
    });
    settle(app);
    f.clear = secondsOf([&] {
        view.clear();
        paintNow(view);
    });
    settle(app);
    return f;
}

struct SystemFigures {
    double fill = 0;
    double show = 0;
};

// The system's list-view control in report mode with the same three columns, filled while hidden and then shown.
SystemFigures measureSystemListView(const std::vector<Row>& rows)
{
    SystemFigures f;
    const HWND list = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"", WS_OVERLAPPEDWINDOW | LVS_REPORT, 520, 40,
                                      450, 600, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    const wchar_t* titles[] = {L"Name", L"Size", L"Date"};
    const int widths[] = {140, 80, 120};
    for (int c = 0; c < 3; ++c) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = const_cast<wchar_t*>(titles[c]);
        column.cx = widths[c];
        SendMessageW(list, LVM_INSERTCOLUMNW, WPARAM(c), LPARAM(&column));
    }
    const auto wide = [](const VString& s) {
        std::wstring w;
        for (uint i = 0; i < s.length(); ++i)
            w += wchar_t(s.at(i).code());
        return w;
    };
    f.fill = secondsOf([&] {
        SendMessageW(list, LVM_SETITEMCOUNT, WPARAM(rows.size()), 0);
        int index = 0;
        for (const Row& row : rows) {
            std::wstring name = wide(row.name);
            std::wstring size = wide(row.size);
            std::wstring date = wide(row.date);
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = index;
            item.pszText = name.data();
            const int at = int(SendMessageW(list, LVM_INSERTITEMW, 0, LPARAM(&item)));
            item.iItem = at;
            item.iSubItem = 1;
            item.pszText = size.data();
            SendMessageW(list, LVM_SETITEMTEXTW, WPARAM(at), LPARAM(&item));
            item.iSubItem = 2;
            item.pszText = date.data();
            SendMessageW(list, LVM_SETITEMTEXTW, WPARAM(at), LPARAM(&item));
            ++index;
        }
    });
    f.show = secondsOf([&] {
        ShowWindow(list, SW_SHOW);
        UpdateWindow(list);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    });
    DestroyWindow(list);
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    VApplication app(argc, argv);
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    const std::vector<Row> big = makeRows(100000);
    const std::vector<Row> small(big.begin(), big.begin() + 10000);

    const SystemFigures system = measureSystemListView(big);
    const ViewFigures large = measureView(app, big);
    const ViewFigures little = measureView(app, small);

    std::printf("system list view, 100,000 rows: fill %.1f ms, show %.1f ms\n", system.fill * 1e3, system.show * 1e3);
    std::printf("list view, 100,000 rows: fill %.1f ms, show %.1f ms, sort %.1f ms, select all %.1f ms, end %.1f ms, "
                "clear %.1f ms\n",
                large.fill * 1e3, large.show * 1e3, large.sort * 1e3, large.selectAll * 1e3, large.end * 1e3,
                large.clear * 1e3);
    bool ok = true;
    ok &= report("fill and show 100,000 rows (no slower than the system's)", (large.fill + large.show) * 1e3,
                 (system.fill + system.show) * 1e3, "ms");
    ok &= report("fill, 100,000 rows against 10,000", ratio(large.fill, little.fill), 15, "x");
    ok &= report("show, 100,000 rows against 10,000", ratio(large.show, little.show), 15, "x");
    ok &= report("sort, 100,000 rows against 10,000", ratio(large.sort, little.sort), 15, "x");
    ok &= report("select all, 100,000 rows against 10,000", ratio(large.selectAll, little.selectAll), 15, "x");
    ok &= report("jump to the end, 100,000 rows against 10,000", ratio(large.end, little.end), 15, "x");
    ok &= report("clear, 100,000 rows against 10,000", ratio(large.clear, little.clear), 15, "x");
    return ok ? 0 : 1;
}
