#include "vpainter_p.h"

#include "../font/vfont_p.h"

#include <vfontinfo.h>
#include <vfontmetrics.h>
#include <vwidget.h>

#include <algorithm>

namespace {

bool isIdentity(const VWMatrix& m)
{
    return m.m11() == 1.0 && m.m22() == 1.0 && m.m12() == 0.0 && m.m21() == 0.0 && m.dx() == 0.0 && m.dy() == 0.0;
}

std::vector<int> copyTabs(const int* tabs, int len)
{
    if (!tabs || len <= 0)
        return {};
    return std::vector<int>(tabs, tabs + len);
}

} // namespace

VPainter::VPainter() { init(); }

VPainter::VPainter(const VPaintDevice* device)
{
    init();
    begin(device);
    setf(CtorBegin);
}

VPainter::VPainter(const VPaintDevice* device, const VWidget* copyAttributes)
{
    init();
    begin(device, copyAttributes);
    setf(CtorBegin);
}

VPainter::~VPainter()
{
    if (isActive())
        end();
    delete[] m_tabarray;
}

void VPainter::init()
{
    m_bg_col = VColor();
    m_bg_col = white;
    m_bro_x = m_bro_y = 0;
    m_font = VFont();
    m_pen = VPen();
    m_brush = VBrush();
    m_crgn = VRegion();
    m_wxmat = VWMatrix();
    m_xmat = VWMatrix();
    initPlatform();
}

void VPainter::initPlatform()
{
    m_flags = IsStartingUp;
    m_bg_mode = TransparentMode;
    m_rop = CopyROP;
    m_tabstops = 0;
    m_tabarray = nullptr;
    m_tabarraylen = 0;
    m_device = nullptr;
    m_dc = nullptr;
    m_txop = TxNone;
}

bool VPainter::sendCommand(int command, VPaintCommandParam* params) { return m_device->cmd(command, this, params); }

bool VPainter::begin(const VPaintDevice* device, const VWidget* copyAttributes)
{
    if (!copyAttributes) {
        vWarning("VPainter::begin: The widget to copy attributes from cannot be null");
        return false;
    }
    if (!begin(device))
        return false;
    setPen(VPen(copyAttributes->foregroundColor()));
    setBackgroundColor(copyAttributes->backgroundColor());
    setFont(copyAttributes->font());
    return true;
}

VFontMetrics VPainter::fontMetrics() const
{
    if (m_device && m_device->devType() == VPaintDevice::Measure)
        return VFontMetrics(m_font);
    return VFontMetrics(this);
}

VFontInfo VPainter::fontInfo() const
{
    if (m_device && m_device->devType() == VPaintDevice::Measure)
        return VFontInfo(m_font);
    return VFontInfo(this);
}

// ---- Pens, brushes and tabs ---------------------------------------------------------------------------

void VPainter::setPen(const VPen& pen)
{
    if (!isActive())
        vWarning("VPainter::setPen: Will be reset by begin()");
    m_pen = pen;
    if (isActive())
        updatePen();
}

void VPainter::setPen(PenStyle style)
{
    if (!isActive())
        vWarning("VPainter::setPen: Will be reset by begin()");
    m_pen = VPen(style);
    if (isActive())
        updatePen();
}

void VPainter::setPen(const VColor& color)
{
    if (!isActive())
        vWarning("VPainter::setPen: Will be reset by begin()");
    m_pen = VPen(color, 0, SolidLine);
    if (isActive())
        updatePen();
}

void VPainter::setBrush(const VBrush& brush)
{
    if (!isActive())
        vWarning("VPainter::setBrush: Will be reset by begin()");
    m_brush = brush;
    if (isActive())
        updateBrush();
}

void VPainter::setBrush(BrushStyle style)
{
    if (!isActive())
        vWarning("VPainter::setBrush: Will be reset by begin()");
    m_brush = VBrush(black, style);
    if (isActive())
        updateBrush();
}

void VPainter::setBrush(const VColor& color)
{
    if (!isActive())
        vWarning("VPainter::setBrush: Will be reset by begin()");
    m_brush = VBrush(color, SolidPattern);
    if (isActive())
        updateBrush();
}

void VPainter::setTabStops(int distance)
{
    if (!isActive())
        vWarning("VPainter::setTabStops: Will be reset by begin()");
    m_tabstops = distance;
    if (isActive() && testf(ExtDev)) {
        VPaintCommandParam param[1];
        param[0].ival = distance;
        sendCommand(VPaintDevice::CmdSetTabStops, param);
    }
}

void VPainter::setTabArray(int* tabs)
{
    if (!isActive())
        vWarning("VPainter::setTabArray: Will be reset by begin()");
    if (tabs != m_tabarray) {
        delete[] m_tabarray;
        m_tabarray = nullptr;
        m_tabarraylen = 0;
        if (tabs) {
            int n = 0;
            while (tabs[n])
                ++n;
            m_tabarraylen = n + 1;
            m_tabarray = new int[std::size_t(m_tabarraylen)];
            V_CHECK_PTR(m_tabarray);
            std::copy(tabs, tabs + m_tabarraylen, m_tabarray);
        }
    }
    if (isActive() && testf(ExtDev)) {
        VPaintCommandParam param[2];
        param[0].ival = m_tabarraylen;
        param[1].ivec = m_tabarray;
        sendCommand(VPaintDevice::CmdSetTabArray, param);
    }
}

// ---- Save and restore ---------------------------------------------------------------------------------

void VPainter::save()
{
    if (testf(ExtDev)) {
        if (testf(DirtyFont))
            updateFont();
        sendCommand(VPaintDevice::CmdSave, nullptr);
    }
    if (!m_ps_stack)
        m_ps_stack = std::make_unique<std::vector<VPainterState>>();
    VPainterState s;
    s.font = m_font;
    s.pen = m_pen;
    s.brush = m_brush;
    s.bgc = m_bg_col;
    s.bgm = m_bg_mode;
    s.rop = m_rop;
    s.bro = VPoint(m_bro_x, m_bro_y);
    s.wr = VRect(m_wx, m_wy, m_ww, m_wh);
    s.vr = VRect(m_vx, m_vy, m_vw, m_vh);
    s.wm = m_wxmat;
    s.vxf = testf(VxF);
    s.wxf = testf(WxF);
    s.rgn = m_crgn;
    s.clip = testf(ClipOn);
    s.ts = m_tabstops;
    s.ta = copyTabs(m_tabarray, m_tabarraylen);
    s.wmstack = std::move(m_wm_stack);
    m_wm_stack.clear();
    m_ps_stack->push_back(std::move(s));
}

void VPainter::restore()
{
    if (testf(ExtDev))
        sendCommand(VPaintDevice::CmdRestore, nullptr);
    if (!m_ps_stack || m_ps_stack->empty()) {
        vWarning("VPainter::restore: Empty stack error");
        return;
    }
    VPainterState s = std::move(m_ps_stack->back());
    m_ps_stack->pop_back();
    const bool all = testf(VolatileDC);
    if (all || s.font != m_font)
        setFont(s.font);
    if (all || s.pen != m_pen)
        setPen(s.pen);
    if (all || s.brush != m_brush)
        setBrush(s.brush);
    if (all || s.bgc != m_bg_col)
        setBackgroundColor(s.bgc);
    if (all || s.bgm != m_bg_mode)
        setBackgroundMode(BGMode(s.bgm));
    if (all || s.rop != m_rop)
        setRasterOp(RasterOp(s.rop));
    if (all || s.bro != VPoint(m_bro_x, m_bro_y))
        setBrushOrigin(s.bro);
    if (all || s.wr != window())
        setWindow(s.wr);
    if (all || s.vr != viewport())
        setViewport(s.vr);
    if (all || s.wm != m_wxmat)
        setWorldMatrix(s.wm, false);
    if (all || s.vxf != hasViewXForm())
        setViewXForm(s.vxf);
    if (all || s.wxf != hasWorldXForm())
        setWorldXForm(s.wxf);
    if (all || s.rgn != m_crgn)
        setClipRegion(s.rgn);
    if (all || s.clip != hasClipping())
        setClipping(s.clip);
    m_tabstops = s.ts;
    delete[] m_tabarray;
    m_tabarray = nullptr;
    m_tabarraylen = int(s.ta.size());
    if (m_tabarraylen) {
        m_tabarray = new int[s.ta.size()];
        V_CHECK_PTR(m_tabarray);
        std::copy(s.ta.begin(), s.ta.end(), m_tabarray);
    }
    m_wm_stack = std::move(s.wmstack);
}

// ---- Transformations ----------------------------------------------------------------------------------

void VPainter::setViewXForm(bool on)
{
    if (!isActive()) {
        vWarning("VPainter::setViewXForm: Will be reset by begin()");
        return;
    }
    if (on == hasViewXForm())
        return;
    setf(VxF, on);
    if (testf(ExtDev)) {
        VPaintCommandParam param[1];
        param[0].ival = on;
        sendCommand(VPaintDevice::CmdSetViewXForm, param);
    }
    updateXForm();
}

void VPainter::setWorldXForm(bool on)
{
    if (!isActive()) {
        vWarning("VPainter::setWorldXForm: Will be reset by begin()");
        return;
    }
    if (on == hasWorldXForm())
        return;
    setf(WxF, on);
    if (testf(ExtDev)) {
        VPaintCommandParam param[1];
        param[0].ival = on;
        sendCommand(VPaintDevice::CmdSetWorldXForm, param);
    }
    updateXForm();
}

VRect VPainter::window() const { return VRect(m_wx, m_wy, m_ww, m_wh); }

VRect VPainter::viewport() const { return VRect(m_vx, m_vy, m_vw, m_vh); }

void VPainter::setWindow(int x, int y, int w, int h)
{
    if (!isActive())
        vWarning("VPainter::setWindow: Will be reset by begin()");
    m_wx = x;
    m_wy = y;
    m_ww = w;
    m_wh = h;
    if (testf(ExtDev)) {
        const VRect r(x, y, w, h);
        VPaintCommandParam param[1];
        param[0].rect = &r;
        sendCommand(VPaintDevice::CmdSetWindow, param);
    }
    if (hasViewXForm())
        updateXForm();
    else
        setViewXForm(true);
}

void VPainter::setViewport(int x, int y, int w, int h)
{
    if (!isActive())
        vWarning("VPainter::setViewport: Will be reset by begin()");
    m_vx = x;
    m_vy = y;
    m_vw = w;
    m_vh = h;
    if (testf(ExtDev)) {
        const VRect r(x, y, w, h);
        VPaintCommandParam param[1];
        param[0].rect = &r;
        sendCommand(VPaintDevice::CmdSetViewport, param);
    }
    if (hasViewXForm())
        updateXForm();
    else
        setViewXForm(true);
}

void VPainter::setWorldMatrix(const VWMatrix& m, bool combine)
{
    if (!isActive())
        vWarning("VPainter::setWorldMatrix: Will be reset by begin()");
    m_wxmat = combine ? m * m_wxmat : m;
    if (testf(ExtDev)) {
        VPaintCommandParam param[2];
        param[0].matrix = &m;
        param[1].ival = combine;
        sendCommand(VPaintDevice::CmdSetWorldMatrix, param);
    }
    if (isIdentity(m_wxmat))
        setWorldXForm(false);
    else if (hasWorldXForm())
        updateXForm();
    else
        setWorldXForm(true);
}

void VPainter::translate(double dx, double dy)
{
    VWMatrix m;
    m.translate(dx, dy);
    setWorldMatrix(m, true);
}

void VPainter::scale(double sx, double sy)
{
    VWMatrix m;
    m.scale(sx, sy);
    setWorldMatrix(m, true);
}

void VPainter::saveWorldMatrix() { m_wm_stack.push_back(m_wxmat); }

void VPainter::restoreWorldMatrix()
{
    if (m_wm_stack.empty()) {
        vWarning("VPainter::restoreWorldMatrix: Empty stack error");
        return;
    }
    const VWMatrix m = m_wm_stack.back();
    m_wm_stack.pop_back();
    setWorldMatrix(m, false);
}

void VPainter::updateXForm()
{
    VWMatrix m;
    if (hasViewXForm()) {
        // A window without width or height cannot be divided by; that axis stays unscaled.
        const double sx = m_ww != 0 ? double(m_vw) / m_ww : 1.0;
        const double sy = m_wh != 0 ? double(m_vh) / m_wh : 1.0;
        m.setMatrix(sx, 0, 0, sy, m_vx - m_wx * sx, m_vy - m_wy * sy);
    }
    if (hasWorldXForm())
        m = hasViewXForm() ? m_wxmat * m : m_wxmat;
    m_xmat = m;
    if (m.m12() != 0.0 || m.m21() != 0.0 || m.m11() < 0.0 || m.m22() < 0.0)
        m_txop = TxRotShear;
    else if (m.m11() != 1.0 || m.m22() != 1.0)
        m_txop = TxScale;
    else if (m.dx() != 0.0 || m.dy() != 0.0)
        m_txop = TxTranslate;
    else
        m_txop = TxNone;
    if (m_txop >= TxScale)
        setf(DirtyFont);
}

// ---- Mapping ------------------------------------------------------------------------------------------

void VPainter::map(int x, int y, int* rx, int* ry) const
{
    switch (m_txop) {
    case TxNone:
        *rx = x;
        *ry = y;
        break;
    case TxTranslate:
        *rx = int(x + m_xmat.dx());
        *ry = int(y + m_xmat.dy());
        break;
    case TxScale:
        *rx = vRound(m_xmat.m11() * x + m_xmat.dx());
        *ry = vRound(m_xmat.m22() * y + m_xmat.dy());
        break;
    default:
        *rx = vRound(m_xmat.m11() * x + m_xmat.m21() * y + m_xmat.dx());
        *ry = vRound(m_xmat.m12() * x + m_xmat.m22() * y + m_xmat.dy());
        break;
    }
}

void VPainter::map(int x, int y, int w, int h, int* rx, int* ry, int* rw, int* rh) const
{
    switch (m_txop) {
    case TxNone:
        *rx = x;
        *ry = y;
        *rw = w;
        *rh = h;
        break;
    case TxTranslate:
        map(x, y, rx, ry);
        *rw = w;
        *rh = h;
        break;
    case TxScale:
        map(x, y, rx, ry);
        *rw = vRound(m_xmat.m11() * w);
        *rh = vRound(m_xmat.m22() * h);
        break;
    default:
        vWarning("VPainter::map: Internal error");
        *rx = x;
        *ry = y;
        *rw = w;
        *rh = h;
        break;
    }
}

VRect VPainter::xForm(const VRect& r) const
{
    if (m_txop == TxRotShear)
        return xForm(VPointArray(r)).boundingRect();
    int x, y, w, h;
    map(r.left(), r.top(), r.width(), r.height(), &x, &y, &w, &h);
    return VRect(x, y, w, h);
}

VPointArray VPainter::xForm(const VPointArray& a) const
{
    VPointArray result = a.copy();
    if (m_txop == TxNone)
        return result;
    for (uint i = 0; i < result.size(); ++i) {
        int x, y;
        map(result[i].x(), result[i].y(), &x, &y);
        result[i] = VPoint(x, y);
    }
    return result;
}

VPointArray VPainter::xForm(const VPointArray& a, int index, int npoints) const
{
    const int size = int(a.size());
    if (index < 0 || index > size)
        return VPointArray();
    if (npoints < 0 || index + npoints > size)
        npoints = size - index;
    VPointArray result(npoints);
    for (int i = 0; i < npoints; ++i) {
        int x, y;
        map(a[uint(index + i)].x(), a[uint(index + i)].y(), &x, &y);
        result[uint(i)] = VPoint(x, y);
    }
    return result;
}

// ---- Forwarding forms ---------------------------------------------------------------------------------

void VPainter::drawRect(const VRect& r) { drawRect(r.left(), r.top(), r.width(), r.height()); }

void VPainter::drawWinFocusRect(int x, int y, int w, int h, const VColor&) { drawWinFocusRect(x, y, w, h); }

void VPainter::drawWinFocusRect(const VRect& r) { drawWinFocusRect(r.left(), r.top(), r.width(), r.height()); }

void VPainter::drawWinFocusRect(const VRect& r, const VColor& background)
{
    drawWinFocusRect(r.left(), r.top(), r.width(), r.height(), background);
}

void VPainter::fillRect(int x, int y, int w, int h, const VBrush& brush)
{
    if (!isActive())
        return;
    const VPen oldPen = m_pen;
    const VBrush oldBrush = m_brush;
    setPen(NoPen);
    setBrush(brush);
    drawRect(x, y, w, h);
    setBrush(oldBrush);
    setPen(oldPen);
}

void VPainter::fillRect(const VRect& r, const VBrush& brush)
{
    fillRect(r.left(), r.top(), r.width(), r.height(), brush);
}

void VPainter::eraseRect(int x, int y, int w, int h) { fillRect(x, y, w, h, VBrush(m_bg_col)); }

void VPainter::eraseRect(const VRect& r) { fillRect(r, VBrush(m_bg_col)); }

void VPainter::drawText(const VRect& r, int tf, const VString& text, int len, VRect* brect, char** internal)
{
    drawText(r.left(), r.top(), r.width(), r.height(), tf, text, len, brect, internal);
}

VRect VPainter::boundingRect(int x, int y, int w, int h, int tf, const VString& text, int len, char** internal)
{
    if (text.isEmpty())
        return VRect(x, y, 0, 0);
    VRect brect;
    drawText(x, y, w, h, tf | DontPrint, text, len, &brect, internal);
    return brect;
}

VRect VPainter::boundingRect(const VRect& r, int tf, const VString& text, int len, char** internal)
{
    return boundingRect(r.left(), r.top(), r.width(), r.height(), tf, text, len, internal);
}

void VPainter::unbindFontObjects()
{
    // Metrics and info objects bound to this painter answer from their own font record from now on.
    VFontMetrics::reset(this);
    VFontInfo::reset(this);
    clearf(FontMet | FontInf);
}

bool velto_painter_is_active(const VPainter* painter) { return painter && painter->isActive(); }

VFont velto_painter_font(const VPainter* painter) { return painter->font(); }
