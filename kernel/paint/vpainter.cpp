/*
 * Keeps a painter's drawing state and maps logical coordinates to device coordinates. Setters
 * store the new value first and then pass it on, as a command when the device is an external one.
 * Changes to the window, the viewport and the world matrix all meet in updateXForm, which leaves a
 * combined matrix and a transform kind for map and xForm to read. save and restore keep whole
 * states on a stack, and restore goes back through most of the setters so that the device follows.
 */
#include "vpainter_p.h"

#include "../font/vfont_p.h"

#include <vfontinfo.h>
#include <vfontmetrics.h>
#include <vwidget.h>

#include <algorithm>

namespace {

// Compares exactly, so a matrix that is off by a rounding error is no identity and keeps the world
// transformation switched on.
bool isIdentity(const VWMatrix& m)
{
    return m.m11() == 1.0 && m.m22() == 1.0 && m.m12() == 0.0 && m.m21() == 0.0 && m.dx() == 0.0 && m.dy() == 0.0;
}

// No array gives an empty vector, which restore turns back into a null pointer.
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
    // Set whether or not begin succeeded, so the flag does not tell that the painter is active.
    setFlags(BegunInConstructor);
}

VPainter::VPainter(const VPaintDevice* device, const VWidget* copyAttributes)
{
    init();
    begin(device, copyAttributes);
    setFlags(BegunInConstructor);
}

// An active painter is ended first, while its state is still whole; the tab array is the painter's
// own and goes last.
VPainter::~VPainter()
{
    if (isActive())
        end();
    delete[] m_tabArray;
}

void VPainter::init()
{
    m_backgroundColor = VColor();
    m_backgroundColor = white;
    m_brushOriginX = m_brushOriginY = 0;
    m_font = VFont();
    m_pen = VPen();
    m_brush = VBrush();
    m_clipRegion = VRegion();
    m_worldMatrix = VWMatrix();
    m_combinedMatrix = VWMatrix();
    initPlatform();
}

// Overwrites the tab pointer without deleting it, so it may run only while the painter owns no
// array, as in the constructors. The plain assignment to m_flags also drops every other flag.
void VPainter::initPlatform()
{
    m_flags = IsStartingUp;
    m_backgroundMode = TransparentMode;
    m_rasterOp = CopyROP;
    m_tabStops = 0;
    m_tabArray = nullptr;
    m_tabArrayLength = 0;
    m_device = nullptr;
    m_dc = nullptr;
    m_transformKind = TransformNone;
}

// Uses m_device without a null test, so callers check the ExternalDevice flag first.
bool VPainter::sendCommand(int command, VPaintCommandParam* params) { return m_device->cmd(command, this, params); }

bool VPainter::begin(const VPaintDevice* device, const VWidget* copyAttributes)
{
    if (!copyAttributes) {
        vWarning("VPainter::begin: The widget to copy attributes from cannot be null");
        return false;
    }
    if (!begin(device))
        return false;
    // The attributes follow begin because begin resets whatever was set before it.
    setPen(VPen(copyAttributes->foregroundColor()));
    setBackgroundColor(copyAttributes->backgroundColor());
    setFont(copyAttributes->font());
    return true;
}

VFontMetrics VPainter::fontMetrics() const
{
    // A measuring device is answered from the font alone. Otherwise the object is built on the
    // painter itself, a tie that unbindFontObjects cuts later.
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
    // An inactive painter gets a warning but still stores the pen; only updatePen is left out. The
    // other pen and brush setters work the same way.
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
    // Replaces the whole pen, so an earlier width or style is lost.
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
    // Giving only a style sets the colour to black instead of keeping that of the previous brush.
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
    m_tabStops = distance;
    if (isActive() && testFlags(ExternalDevice)) {
        VPaintCommandParam param[1];
        param[0].ival = distance;
        sendCommand(VPaintDevice::CmdSetTabStops, param);
    }
}

void VPainter::setTabArray(int* tabs)
{
    if (!isActive())
        vWarning("VPainter::setTabArray: Will be reset by begin()");
    // The painter's own array may be passed in; freeing it before the copy would read deleted
    // memory, so it is kept and only sent again.
    if (tabs != m_tabArray) {
        delete[] m_tabArray;
        m_tabArray = nullptr;
        m_tabArrayLength = 0;
        if (tabs) {
            int n = 0;
            // The list ends at its first 0, and that 0 is counted and copied too: {40, 80, 0}
            // stops at n = 2 and gives a length of 3.
            while (tabs[n])
                ++n;
            m_tabArrayLength = n + 1;
            m_tabArray = new int[std::size_t(m_tabArrayLength)];
            V_CHECK_PTR(m_tabArray);
            std::copy(tabs, tabs + m_tabArrayLength, m_tabArray);
        }
    }
    if (isActive() && testFlags(ExternalDevice)) {
        VPaintCommandParam param[2];
        param[0].ival = m_tabArrayLength;
        param[1].ivec = m_tabArray;
        sendCommand(VPaintDevice::CmdSetTabArray, param);
    }
}

// ---- Save and restore ---------------------------------------------------------------------------------

void VPainter::save()
{
    if (testFlags(ExternalDevice)) {
        // A pending font change goes out before CmdSave, so that it belongs to the state the
        // device is told to save.
        if (testFlags(DirtyFont))
            updateFont();
        sendCommand(VPaintDevice::CmdSave, nullptr);
    }
    // Made on the first save, which is why restore tests for null as well as for an empty stack.
    if (!m_stateStack)
        m_stateStack = std::make_unique<std::vector<VPainterState>>();
    VPainterState s;
    s.font = m_font;
    s.pen = m_pen;
    s.brush = m_brush;
    s.backgroundColor = m_backgroundColor;
    s.backgroundMode = m_backgroundMode;
    s.rasterOp = m_rasterOp;
    s.brushOrigin = VPoint(m_brushOriginX, m_brushOriginY);
    s.window = VRect(m_windowX, m_windowY, m_windowWidth, m_windowHeight);
    s.viewport = VRect(m_viewportX, m_viewportY, m_viewportWidth, m_viewportHeight);
    s.worldMatrix = m_worldMatrix;
    s.viewXForm = testFlags(ViewXForm);
    s.worldXForm = testFlags(WorldXForm);
    s.clipRegion = m_clipRegion;
    s.clipping = testFlags(ClipOn);
    s.tabStops = m_tabStops;
    s.tabArray = copyTabs(m_tabArray, m_tabArrayLength);
    // Moved rather than copied: the painter goes on with an empty matrix stack, so
    // restoreWorldMatrix cannot pop a matrix that was pushed before this save.
    s.worldMatrixStack = std::move(m_worldMatrixStack);
    // A moved-from vector has unspecified contents; clearing it makes it surely empty.
    m_worldMatrixStack.clear();
    m_stateStack->push_back(std::move(s));
}

void VPainter::restore()
{
    // The device is told to return to its own saved state first; the setters below then run on top
    // of that.
    if (testFlags(ExternalDevice))
        sendCommand(VPaintDevice::CmdRestore, nullptr);
    if (!m_stateStack || m_stateStack->empty()) {
        vWarning("VPainter::restore: Empty stack error");
        return;
    }
    VPainterState s = std::move(m_stateStack->back());
    m_stateStack->pop_back();
    // With this flag every attribute is set again, equal or not; without it only those that differ
    // from the saved state are.
    const bool all = testFlags(VolatileDC);
    if (all || s.font != m_font)
        setFont(s.font);
    if (all || s.pen != m_pen)
        setPen(s.pen);
    if (all || s.brush != m_brush)
        setBrush(s.brush);
    if (all || s.backgroundColor != m_backgroundColor)
        setBackgroundColor(s.backgroundColor);
    if (all || s.backgroundMode != m_backgroundMode)
        setBackgroundMode(BGMode(s.backgroundMode));
    if (all || s.rasterOp != m_rasterOp)
        setRasterOp(RasterOp(s.rasterOp));
    if (all || s.brushOrigin != VPoint(m_brushOriginX, m_brushOriginY))
        setBrushOrigin(s.brushOrigin);
    if (all || s.window != window())
        setWindow(s.window);
    if (all || s.viewport != viewport())
        setViewport(s.viewport);
    if (all || s.worldMatrix != m_worldMatrix)
        setWorldMatrix(s.worldMatrix, false);
    // The two switches come after the window, viewport and matrix, because setWindow and
    // setViewport turn the view transformation on and setWorldMatrix turns the world one on or
    // off. Restored earlier, they would be overwritten.
    if (all || s.viewXForm != hasViewXForm())
        setViewXForm(s.viewXForm);
    if (all || s.worldXForm != hasWorldXForm())
        setWorldXForm(s.worldXForm);
    if (all || s.clipRegion != m_clipRegion)
        setClipRegion(s.clipRegion);
    if (all || s.clipping != hasClipping())
        setClipping(s.clipping);
    // The tabs are put back directly, not through their setters, so no tab command is sent here.
    m_tabStops = s.tabStops;
    delete[] m_tabArray;
    m_tabArray = nullptr;
    m_tabArrayLength = int(s.tabArray.size());
    if (m_tabArrayLength) {
        m_tabArray = new int[s.tabArray.size()];
        V_CHECK_PTR(m_tabArray);
        std::copy(s.tabArray.begin(), s.tabArray.end(), m_tabArray);
    }
    // Brings back the matrices pushed before the save and drops those pushed since.
    m_worldMatrixStack = std::move(s.worldMatrixStack);
}

// ---- Transformations ----------------------------------------------------------------------------------

void VPainter::setViewXForm(bool on)
{
    if (!isActive()) {
        vWarning("VPainter::setViewXForm: Will be reset by begin()");
        return;
    }
    // Returns without recomputing anything, so a caller that changed the window or viewport while
    // the switch was on must call updateXForm itself.
    if (on == hasViewXForm())
        return;
    // The flag has to change before updateXForm, which reads it.
    setFlags(ViewXForm, on);
    if (testFlags(ExternalDevice)) {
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
    setFlags(WorldXForm, on);
    if (testFlags(ExternalDevice)) {
        VPaintCommandParam param[1];
        param[0].ival = on;
        sendCommand(VPaintDevice::CmdSetWorldXForm, param);
    }
    updateXForm();
}

VRect VPainter::window() const { return VRect(m_windowX, m_windowY, m_windowWidth, m_windowHeight); }

VRect VPainter::viewport() const { return VRect(m_viewportX, m_viewportY, m_viewportWidth, m_viewportHeight); }

void VPainter::setWindow(int x, int y, int w, int h)
{
    if (!isActive())
        vWarning("VPainter::setWindow: Will be reset by begin()");
    m_windowX = x;
    m_windowY = y;
    m_windowWidth = w;
    m_windowHeight = h;
    if (testFlags(ExternalDevice)) {
        const VRect r(x, y, w, h);
        VPaintCommandParam param[1];
        param[0].rect = &r;
        sendCommand(VPaintDevice::CmdSetWindow, param);
    }
    // Setting a window also turns the view transformation on. When it is on already, setViewXForm
    // would return early and the new numbers would not reach the matrix, hence the direct call.
    if (hasViewXForm())
        updateXForm();
    else
        setViewXForm(true);
}

void VPainter::setViewport(int x, int y, int w, int h)
{
    if (!isActive())
        vWarning("VPainter::setViewport: Will be reset by begin()");
    m_viewportX = x;
    m_viewportY = y;
    m_viewportWidth = w;
    m_viewportHeight = h;
    if (testFlags(ExternalDevice)) {
        const VRect r(x, y, w, h);
        VPaintCommandParam param[1];
        param[0].rect = &r;
        sendCommand(VPaintDevice::CmdSetViewport, param);
    }
    // Chosen for the same reason as in setWindow.
    if (hasViewXForm())
        updateXForm();
    else
        setViewXForm(true);
}

void VPainter::setWorldMatrix(const VWMatrix& m, bool combine)
{
    if (!isActive())
        vWarning("VPainter::setWorldMatrix: Will be reset by begin()");
    // When combining, the new matrix acts before the old one: translate(10, 0) after scale(2, 2)
    // moves the drawing by 20 units, not 10.
    m_worldMatrix = combine ? m * m_worldMatrix : m;
    if (testFlags(ExternalDevice)) {
        VPaintCommandParam param[2];
        // The device is sent the matrix as given together with the combine flag, not the product
        // formed above.
        param[0].matrix = &m;
        param[1].ival = combine;
        sendCommand(VPaintDevice::CmdSetWorldMatrix, param);
    }
    // An identity matrix switches the world transformation off. If it was off already nothing
    // needs recomputing, since updateXForm reads the world matrix only while the switch is on.
    if (isIdentity(m_worldMatrix))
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

void VPainter::saveWorldMatrix() { m_worldMatrixStack.push_back(m_worldMatrix); }

void VPainter::restoreWorldMatrix()
{
    if (m_worldMatrixStack.empty()) {
        vWarning("VPainter::restoreWorldMatrix: Empty stack error");
        return;
    }
    // Copied out, because the pop destroys the element on the stack.
    const VWMatrix m = m_worldMatrixStack.back();
    m_worldMatrixStack.pop_back();
    setWorldMatrix(m, false);
}

// Must run after each change to the window, the viewport, the world matrix or their switches,
// since mapping reads only the results stored here.
void VPainter::updateXForm()
{
    VWMatrix m;
    if (hasViewXForm()) {
        // A window without width or height cannot be divided by; that axis stays unscaled.
        const double sx = m_windowWidth != 0 ? double(m_viewportWidth) / m_windowWidth : 1.0;
        const double sy = m_windowHeight != 0 ? double(m_viewportHeight) / m_windowHeight : 1.0;
        // The window's corner lands on the viewport's corner. With window x 50 and width 200 on
        // viewport x 10 and width 400, sx is 2 and the offset is 10 - 50 * 2 = -90, so x = 50 maps
        // to 10.
        m.setMatrix(sx, 0, 0, sy, m_viewportX - m_windowX * sx, m_viewportY - m_windowY * sy);
    }
    // The world matrix acts first and the view matrix on its result.
    if (hasWorldXForm())
        m = hasViewXForm() ? m_worldMatrix * m : m_worldMatrix;
    m_combinedMatrix = m;
    // Tested from the most general kind down. A negative scale counts as rotation, because the
    // rectangle form of map would otherwise return a negative width or height.
    if (m.m12() != 0.0 || m.m21() != 0.0 || m.m11() < 0.0 || m.m22() < 0.0)
        m_transformKind = TransformRotateShear;
    else if (m.m11() != 1.0 || m.m22() != 1.0)
        m_transformKind = TransformScale;
    else if (m.dx() != 0.0 || m.dy() != 0.0)
        m_transformKind = TransformTranslate;
    else
        m_transformKind = TransformNone;
    // The comparison relies on TransformScale and TransformRotateShear being the highest kinds.
    // These change the size of text, so the font has to be brought up to date.
    if (m_transformKind >= TransformScale)
        setFlags(DirtyFont);
}

// ---- Mapping ------------------------------------------------------------------------------------------

void VPainter::map(int x, int y, int* rx, int* ry) const
{
    switch (m_transformKind) {
    case TransformNone:
        *rx = x;
        *ry = y;
        break;
    // The fraction is cut off here, not rounded as in the cases below: x = 3 with dx = 0.6 gives
    // 3.
    case TransformTranslate:
        *rx = int(x + m_combinedMatrix.dx());
        *ry = int(y + m_combinedMatrix.dy());
        break;
    case TransformScale:
        *rx = vRound(m_combinedMatrix.m11() * x + m_combinedMatrix.dx());
        *ry = vRound(m_combinedMatrix.m22() * y + m_combinedMatrix.dy());
        break;
    // m21 and m12 let each axis contribute to the other, which the simpler cases can leave out.
    default:
        *rx = vRound(m_combinedMatrix.m11() * x + m_combinedMatrix.m21() * y + m_combinedMatrix.dx());
        *ry = vRound(m_combinedMatrix.m12() * x + m_combinedMatrix.m22() * y + m_combinedMatrix.dy());
        break;
    }
}

void VPainter::map(int x, int y, int w, int h, int* rx, int* ry, int* rw, int* rh) const
{
    switch (m_transformKind) {
    case TransformNone:
        *rx = x;
        *ry = y;
        *rw = w;
        *rh = h;
        break;
    case TransformTranslate:
        map(x, y, rx, ry);
        *rw = w;
        *rh = h;
        break;
    // Position and size are rounded separately. With m11 = 1.4 and no offset, x = 1 and w = 1 give
    // 1 and 1, so the edge lies at 2, while the point x = 2 maps to 3.
    case TransformScale:
        map(x, y, rx, ry);
        *rw = vRound(m_combinedMatrix.m11() * w);
        *rh = vRound(m_combinedMatrix.m22() * h);
        break;
    // A rotated rectangle cannot be given as a position and a size. xForm sends that kind through
    // a point array instead; a direct call gets its input back unmapped.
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
    // The points of the rectangle are mapped one by one, and the result is the upright rectangle
    // around them, which can be larger than the turned shape.
    if (m_transformKind == TransformRotateShear)
        return xForm(VPointArray(r)).boundingRect();
    int x, y, w, h;
    map(r.left(), r.top(), r.width(), r.height(), &x, &y, &w, &h);
    return VRect(x, y, w, h);
}

VPointArray VPainter::xForm(const VPointArray& a) const
{
    // The points are overwritten in place below, so the work is done on a copy and not on the
    // caller's array.
    VPointArray result = a.copy();
    if (m_transformKind == TransformNone)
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
    // An index equal to the size passes and gives an empty result.
    if (index < 0 || index > size)
        return VPointArray();
    // A negative count means all the rest, and one past the end is cut: with 5 points, index 3 and
    // npoints 4, two points are mapped.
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

// The colour is accepted but not used.
void VPainter::drawWinFocusRect(int x, int y, int w, int h, const VColor&) { drawWinFocusRect(x, y, w, h); }

void VPainter::drawWinFocusRect(const VRect& r) { drawWinFocusRect(r.left(), r.top(), r.width(), r.height()); }

void VPainter::drawWinFocusRect(const VRect& r, const VColor& background)
{
    drawWinFocusRect(r.left(), r.top(), r.width(), r.height(), background);
}

void VPainter::fillRect(int x, int y, int w, int h, const VBrush& brush)
{
    // Without this test the setters below would warn on an inactive painter.
    if (!isActive())
        return;
    // Kept as copies, since the setters replace the members. Going through the setters, both ways,
    // keeps the device in step with them.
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

// Fills with the background colour whatever the background mode is.
void VPainter::eraseRect(int x, int y, int w, int h) { fillRect(x, y, w, h, VBrush(m_backgroundColor)); }

void VPainter::eraseRect(const VRect& r) { fillRect(r, VBrush(m_backgroundColor)); }

void VPainter::drawText(const VRect& r, int tf, const VString& text, int len, VRect* brect, char** internal)
{
    drawText(r.left(), r.top(), r.width(), r.height(), tf, text, len, brect, internal);
}

VRect VPainter::boundingRect(int x, int y, int w, int h, int tf, const VString& text, int len, char** internal)
{
    // Empty text has a place but no size, and drawText is not called for it.
    if (text.isEmpty())
        return VRect(x, y, 0, 0);
    VRect brect;
    // DontPrint makes this a measuring run: drawText fills brect and paints nothing.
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
    clearFlags(FontMetricsBound | FontInfoBound);
}

// Accepts null and answers false for it, unlike velto_painter_font, which needs a painter.
bool velto_painter_is_active(const VPainter* painter) { return painter && painter->isActive(); }

VFont velto_painter_font(const VPainter* painter) { return painter->font(); }
