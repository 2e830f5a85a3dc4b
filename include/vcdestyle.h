#ifndef VCDESTYLE_H
#define VCDESTYLE_H

#include <vmotifstyle.h>

/// The Motif look with one-pixel bevels and its own arrows, radio indicators and check indicators. Its GUI style
/// code is MotifStyle, so whatever branches on the code treats it as Motif.
class VCDEStyle : public VMotifStyle {
    V_OBJECT(VCDEStyle, VMotifStyle)
public:
    /// With \a useHighlightColors false, selections are drawn in inverse video, as in the Motif look.
    explicit VCDEStyle(bool useHighlightColors = false);
    ~VCDEStyle() override;

    void drawArrow(VPainter* p, int type, bool down, int x, int y, int w, int h, const VColorGroup& g, bool enabled,
                   const VBrush* fill = nullptr) override;
    void drawExclusiveIndicator(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, bool on,
                                bool down = false, bool enabled = true) override;
    void drawIndicator(VPainter* p, int x, int y, int w, int h, const VColorGroup& g, int state, bool down = false,
                       bool enabled = true) override;
    /// 1: every bevel of the Motif look becomes one pixel thick.
    int defaultFrameWidth() const override;
};

#endif
