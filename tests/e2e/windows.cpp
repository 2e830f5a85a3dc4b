// The demo editor's windows, opened and closed many times over: what each one takes, it gives back.

#include "applicationwindow.h"

#include <vapplication.h>
#include <vguardedptr.h>

#include "vtest.h"

#include <doctest.h>

#include <cstdlib>

namespace {

// Opens an editor window, waits until it is on the screen and closes it, as its user would.
void openAndClose()
{
    auto* window = new ApplicationWindow;
    window->setCaption("Document");
    window->show();
    CHECK(vtest::waitUntil([&] { return window->isVisible(); }));
    vtest::processEvents();
    // Unchanged, it closes without a question and deletes itself.
    VGuardedPtr<ApplicationWindow> guard(window);
    CHECK(window->close());
    CHECK(vtest::waitUntil([&] { return guard.isNull(); }));
}

} // namespace

TEST_CASE("opening and closing many editor windows gives back their GDI objects and heap")
{
    vtest::application();
    // scripts/endure opens 200; the test run, 20.
    const char* count = std::getenv("VELTO_ENDURE_WINDOWS");
    const int windows = count ? std::atoi(count) : 20;
    // Caches that fill once (fonts, pictures, the style's brushes) fill here.
    for (int i = 0; i < 3; ++i)
        openAndClose();
    const int gdiBefore = vtest::liveGdiObjects();
    const std::size_t heapBefore = vtest::heapBytesInUse();
    for (int i = 0; i < windows; ++i)
        openAndClose();
    const int gdiAfter = vtest::liveGdiObjects();
    const std::size_t heapAfter = vtest::heapBytesInUse();
    MESSAGE("GDI objects ", gdiBefore, " -> ", gdiAfter, "; heap bytes ", heapBefore, " -> ", heapAfter, " after ",
            windows, " windows");
    // A leak of one object or one small block a window would show as a growth with the count.
    CHECK(gdiAfter <= gdiBefore + 4);
    CHECK(heapAfter <= heapBefore + 64 * 1024);
}
