/*
 * Copies the pixels of a window or the screen into a Grab, compares the two and writes a Grab out
 * as an image. Both grabWindow and shownOnScreen get their pixels from copyPixels, which blits
 * from a device context into a bitmap in memory and reads that. When nothing could be copied, the
 * Grab comes back as it was constructed.
 */
#include "vtest.h"

#include <windows.h>

#include "tools/win/vwinhandle_p.h"

#include <cstdio>

namespace {

// The pixels of the rectangle of \a source that starts at (x, y).
vtest::Grab copyPixels(HDC source, int x, int y, int width, int height)
{
    vtest::Grab grab;
    if (!source || width <= 0 || height <= 0)
        return grab;
    const VScopedMemoryDC memory(source);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // rows from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const auto bitmap =
        VGdiObject<HBITMAP>::orNone(CreateDIBSection(memory.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (bitmap && bits) {
        const VScopedSelection selected(memory.get(), bitmap.get());
        BitBlt(memory.get(), 0, 0, width, height, source, x, y, SRCCOPY);
        // GDI may hold the blit back in a batch; the bits may be read only once it is carried out.
        GdiFlush();
        const unsigned* pixels = static_cast<const unsigned*>(bits);
        grab.width = width;
        grab.height = height;
        // Rows of 32-bit pixels need no padding, so the bitmap is one run of width * height
        // values.
        grab.pixels.assign(pixels, pixels + std::size_t(width) * std::size_t(height));
        // The top byte of a BI_RGB pixel carries no colour. It is cleared so that equal colours
        // compare equal.
        for (unsigned& pixel : grab.pixels)
            pixel &= 0xffffff;
    }
    return grab;
}

} // namespace

vtest::Grab vtest::grabWindow(HWND window, bool clientOnly)
{
    RECT area;
    if (clientOnly ? !GetClientRect(window, &area) : !GetWindowRect(window, &area))
        return Grab();
    const VScopedWindowDC source(window, !clientOnly);
    // GetWindowRect answers in screen coordinates, so only differences count: left 100 and right
    // 420 make a width of 320.
    return copyPixels(source.get(), 0, 0, area.right - area.left, area.bottom - area.top);
}

// True only when the window's own pixels equal, one for one, those of an equally large piece of
// the screen starting at the client area's origin.
bool vtest::shownOnScreen(HWND window)
{
    const Grab drawn = grabWindow(window);
    if (drawn.isNull())
        return false;
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    const auto screen = VScopedWindowDC::screen();
    return copyPixels(screen.get(), origin.x, origin.y, drawn.width, drawn.height).pixels == drawn.pixels;
}

bool vtest::Grab::savePpm(const std::string& path) const
{
    // Binary mode, or a colour byte of 0x0a would be written as two bytes.
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    std::fprintf(file, "P6\n%d %d\n255\n", width, height);
    // A pixel is 0xRRGGBB and the format wants red first: 0x123456 is written as 12 34 56.
    for (const unsigned pixel : pixels) {
        const unsigned char rgb[3] = {static_cast<unsigned char>(pixel >> 16), static_cast<unsigned char>(pixel >> 8),
                                      static_cast<unsigned char>(pixel)};
        std::fwrite(rgb, 1, 3, file);
    }
    return std::fclose(file) == 0;
}
