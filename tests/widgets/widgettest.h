#ifndef WIDGETTEST_H
#define WIDGETTEST_H

// Shared by the widget tests: a palette in which every role has its own colour, so that a pixel names the role
// that drew it, and waiting for a window to show what a test expects.

#include <vpalette.h>
#include <vwidget.h>

#include "vtest.h"

#include <functional>
#include <map>
#include <utility>

namespace wtest {

enum : VRgb {
    Foreground = 0x0a0b0c,
    Button = 0xb4b8bc,
    Light = 0xfafaf0,
    Midlight = 0xdcdcd0,
    Dark = 0x786850,
    Mid = 0x9c9480,
    Text = 0x3c0014,
    ButtonText = 0x00321e,
    Base = 0xf0ffff,
    Background = 0xc8c0d4,
    Shadow = 0x281e3c,
    Highlight = 0x1e46a0,
    HighlightedText = 0xfff064,
};

inline VColorGroup distinctGroup()
{
    VColorGroup g;
    const std::pair<VColorGroup::ColorRole, VRgb> roles[] = {{VColorGroup::Foreground, Foreground},
                                                             {VColorGroup::Button, Button},
                                                             {VColorGroup::Light, Light},
                                                             {VColorGroup::Midlight, Midlight},
                                                             {VColorGroup::Dark, Dark},
                                                             {VColorGroup::Mid, Mid},
                                                             {VColorGroup::Text, Text},
                                                             {VColorGroup::ButtonText, ButtonText},
                                                             {VColorGroup::Base, Base},
                                                             {VColorGroup::Background, Background},
                                                             {VColorGroup::Shadow, Shadow},
                                                             {VColorGroup::Highlight, Highlight},
                                                             {VColorGroup::HighlightedText, HighlightedText}};
    for (const auto& [role, rgb] : roles)
        g.setColor(role, VColor(rgb, 0xffffffff));
    return g;
}

inline VPalette distinctPalette()
{
    const VColorGroup g = distinctGroup();
    return VPalette(g, g, g);
}

/// Grabs \a widget until \a condition holds for the grab or the deadline passes; the last grab stays in \a grab.
inline bool waitForGrab(VWidget* widget, vtest::Grab& grab, const std::function<bool(const vtest::Grab&)>& condition)
{
    return vtest::waitUntil([&] {
        grab = vtest::grabWindow(widget->winId());
        return !grab.isNull() && condition(grab);
    });
}

/// How many pixels of each colour the rectangle (x, y, w, h) of \a grab holds.
inline std::map<unsigned, int> colours(const vtest::Grab& grab, int x, int y, int w, int h)
{
    std::map<unsigned, int> counts;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            ++counts[grab.pixel(i, j)];
    return counts;
}

} // namespace wtest

#endif
