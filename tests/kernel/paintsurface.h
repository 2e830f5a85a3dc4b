#ifndef PAINTSURFACE_H
#define PAINTSURFACE_H

// A device of the system type whose pixels the tests read: a top-down 32-bit picture in a memory context.
// PaintSystem stands in for the application's start-up of colours and the painter's caches.

#include <vcolor.h>
#include <vfont.h>
#include <vpaintdevice.h>

#include "vtest.h"

#include "font/vfont_p.h"
#include "paint/vpainter_p.h"

#include <windows.h>

class PaintSurface : public VPaintDevice {
public:
    PaintSurface(int w, int h, unsigned fill = 0xffffff) : VPaintDevice(VPaintDevice::System), m_w(w), m_h(h)
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        m_dc = CreateCompatibleDC(nullptr);
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
        m_old = SelectObject(m_dc, m_bitmap);
        this->fill(fill);
        m_hdc = m_dc;
    }
    ~PaintSurface() override
    {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }

    void fill(unsigned rgb)
    {
        GdiFlush();
        for (int i = 0; i < m_w * m_h; ++i)
            m_bits[i] = rgb;
    }
    unsigned pixel(int x, int y) const
    {
        GdiFlush();
        return m_bits[y * m_w + x] & 0xffffff;
    }
    /// How many pixels hold \a rgb.
    int count(unsigned rgb) const
    {
        GdiFlush();
        int n = 0;
        for (int i = 0; i < m_w * m_h; ++i)
            n += (m_bits[i] & 0xffffff) == rgb;
        return n;
    }
    /// The smallest rectangle around the pixels that are not \a background.
    VRect inked(unsigned background = 0xffffff) const
    {
        GdiFlush();
        int x1 = m_w, y1 = m_h, x2 = -1, y2 = -1;
        for (int y = 0; y < m_h; ++y)
            for (int x = 0; x < m_w; ++x)
                if ((m_bits[y * m_w + x] & 0xffffff) != background) {
                    x1 = std::min(x1, x);
                    y1 = std::min(y1, y);
                    x2 = std::max(x2, x);
                    y2 = std::max(y2, y);
                }
        return VRect(VPoint(x1, y1), VPoint(x2, y2));
    }
    int metric(int m) const override
    {
        switch (m) {
        case MetricWidth:
            return m_w;
        case MetricHeight:
            return m_h;
        case MetricDepth:
            return 32;
        default:
            return 0;
        }
    }

private:
    int m_w;
    int m_h;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    unsigned* m_bits = nullptr;
};

/// The application, and its colours, fonts and painter caches again: other tests' fixtures clean those up.
struct PaintSystem {
    PaintSystem()
    {
        vtest::application();
        VColor::initialize();
        velto_font_init();
        velto_painter_init();
    }
};

#endif
