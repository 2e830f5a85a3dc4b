#include <vaccel.h>
#include <vapplication.h>
#include <vbitmap.h>
#include <vbutton.h>
#include <vdrawutil.h>
#include <vevent.h>
#include <vfocusdata.h>
#include <vfontmetrics.h>
#include <vgroupbox.h>
#include <vlayout.h>
#include <vpainter.h>
#include <vregion.h>
#include <vstyle.h>

#include "vmask_p.h"

namespace {

constexpr int OuterMargin = 8;
constexpr int GridSpacing = 5;
constexpr int TitleIndent = 8;
constexpr int FocusAccelItem = 0;

} // namespace

VGroupBox::VGroupBox(VWidget* parent, const char* name) : VFrame(parent, name, 0) { setFrameStyle(Box | Sunken); }

VGroupBox::~VGroupBox() = default;

int VGroupBox::columns() const { return m_direction == Horizontal ? m_columns : m_rows; }

void VGroupBox::setTitle(const VString& title)
{
    if (m_title == title)
        return;
    delete m_accel;
    m_accel = nullptr;
    m_title = title;
    if (const int key = VAccel::shortcutKey(title)) {
        m_accel = new VAccel(this, "automatic focus-change accelerator");
        m_accel->insertItem(key, FocusAccelItem);
        m_accel->connectItem(FocusAccelItem, this, SLOT(fixFocus()));
    }
    calculateFrame();
    sizeTitleSpacer();
    if (isVisible()) {
        update();
        updateGeometry();
    }
}

void VGroupBox::setAlignment(int alignment)
{
    m_alignment = alignment;
    update();
}

int VGroupBox::titleWidth() const
{
    if (m_visibleLength <= 0)
        return 0;
    const VFontMetrics fm = fontMetrics();
    return fm.width(m_title, m_visibleLength) + 2 * fm.width(VChar(' '));
}

void VGroupBox::calculateFrame()
{
    // Keep the longest leading part of the title that leaves room in the box. Longer prefixes are never
    // narrower, so the fitting length is found by halving.
    const VFontMetrics fm = fontMetrics();
    const int blanks = 2 * fm.width(VChar(' '));
    int fits = 0;
    int tooLong = m_title.length() + 1;
    while (tooLong - fits > 1) {
        const int middle = fits + (tooLong - fits) / 2;
        if (fm.width(m_title, middle) + blanks < width())
            fits = middle;
        else
            tooLong = middle;
    }
    m_visibleLength = fits;
    if (m_visibleLength > 0) {
        const int top = fm.height() / 2;
        setFrameRect(VRect(0, top, width(), height() - top));
    } else {
        setFrameRect(VRect());
    }
}

void VGroupBox::sizeTitleSpacer()
{
    if (!m_titleSpacer)
        return;
    if (m_visibleLength > 0)
        m_titleSpacer->changeSize(titleWidth(), fontMetrics().height(), VSizePolicy::Minimum, VSizePolicy::Fixed);
    else
        m_titleSpacer->changeSize(0, 0, VSizePolicy::Minimum, VSizePolicy::Fixed);
}

VRect VGroupBox::titleRect() const
{
    const int tw = titleWidth();
    const int boxWidth = frameRect().width();
    int x = TitleIndent;
    if (m_alignment & AlignHCenter)
        x = boxWidth / 2 - tw / 2;
    else if (m_alignment & AlignRight)
        x = boxWidth - tw - TitleIndent;
    return VRect(x, 0, tw, fontMetrics().height());
}

void VGroupBox::paintEvent(VPaintEvent* event)
{
    VPainter p;
    p.begin(this);
    if (m_visibleLength > 0) {
        const VRect title = titleRect();
        vDrawItem(&p, style().guiStyle(), title.x(), title.y(), title.width(), title.height(), AlignCenter | ShowPrefix,
                  colorGroup(), isEnabled(), nullptr, m_title, m_visibleLength);
        p.setClipRegion(event->region().subtract(VRegion(title)));
    }
    drawFrame(&p);
    drawContents(&p);
}

void VGroupBox::resizeEvent(VResizeEvent* event)
{
    VFrame::resizeEvent(event);
    calculateFrame();
}

void VGroupBox::updateMask()
{
    velto_paint_mask(this, [this](VPainter& p) {
        const VBrush one(color1);
        if (m_visibleLength > 0) {
            const int top = fontMetrics().height() / 2;
            p.fillRect(0, top, width(), height() - top, one);
            const VRect title = titleRect();
            p.drawText(title.x(), title.y(), title.width(), title.height(), AlignCenter, m_title, m_visibleLength);
        } else {
            p.fillRect(0, 0, width(), height(), one);
        }
    });
}

void VGroupBox::setColumnLayout(int strips, Orientation direction)
{
    // Deleting the outer layout takes the grid and the title spacer with it.
    delete layout();
    m_grid = nullptr;
    m_titleSpacer = nullptr;
    m_outerLayout = nullptr;
    m_rows = -1;
    m_columns = -1;
    if (strips == 0)
        return;
    m_outerLayout = new VVBoxLayout(this, OuterMargin, 0);
    m_titleSpacer = new VSpacerItem(0, 0, VSizePolicy::Minimum, VSizePolicy::Fixed);
    sizeTitleSpacer();
    m_outerLayout->addItem(m_titleSpacer);
    // Children made before now would otherwise arrive a second time through their pending insert events.
    VApplication::sendPostedEvents(this, VEvent::ChildInserted);
    m_direction = direction;
    if (strips == -1)
        return;
    if (direction == Horizontal) {
        m_rows = 1;
        m_columns = strips;
    } else {
        m_rows = strips;
        m_columns = 1;
    }
    m_grid = new VGridLayout(m_rows, m_columns, GridSpacing);
    m_grid->setAlignment(AlignTop);
    m_outerLayout->addLayout(m_grid, 0);
    m_nextRow = 0;
    m_nextColumn = 0;
    for (VObject* child : children()) {
        if (child->isWidgetType())
            insertWid(static_cast<VWidget*>(child));
    }
}

void VGroupBox::insertWid(VWidget* widget)
{
    // Dialogs and popups made with the box as parent are windows of their own, not cells.
    if (!m_grid || widget->isTopLevel())
        return;
    if (m_nextRow >= m_grid->numRows() || m_nextColumn >= m_grid->numCols())
        m_grid->expand(m_nextRow + 1, m_nextColumn + 1);
    m_grid->addWidget(widget, m_nextRow, m_nextColumn);
    if (m_direction == Horizontal) {
        if (++m_nextColumn >= m_columns) {
            m_nextColumn = 0;
            ++m_nextRow;
        }
    } else if (++m_nextRow >= m_rows) {
        m_nextRow = 0;
        ++m_nextColumn;
    }
}

void VGroupBox::childEvent(VChildEvent* event)
{
    VFrame::childEvent(event);
    if (event->inserted() && event->child()->isWidgetType())
        insertWid(static_cast<VWidget*>(event->child()));
}

void VGroupBox::focusInEvent(VFocusEvent*) { fixFocus(); }

void VGroupBox::fixFocus()
{
    VFocusData* focus = topLevelWidget()->focusData();
    VWidget* current = focus->home();
    VWidget* candidate = nullptr;
    VWidget* firstOnRadio = nullptr;
    VWidget* first = nullptr;
    VWidget* w = current;
    for (int i = 0; i < focus->count() && w; ++i, w = focus->next()) {
        if (!(w->focusPolicy() & TabFocus))
            continue;
        const VWidget* up = w;
        while (up && up != this && !up->isTopLevel())
            up = up->parentWidget();
        if (up != this)
            continue;
        if (w->hasFocus()) {
            candidate = w;
            break;
        }
        if (!firstOnRadio && w->inherits("VRadioButton") && static_cast<VButton*>(w)->isOn())
            firstOnRadio = w;
        if (!first)
            first = w;
    }
    if (!candidate)
        candidate = firstOnRadio ? firstOnRadio : first;
    if (candidate)
        candidate->setFocus();
}

// clang-format off
V_META_OBJECT(VGroupBox,
    V_SLOT(fixFocus, ()),
    V_PROPERTY(VString, title, title, setTitle),
    V_PROPERTY(Alignment, alignment, alignment, setAlignment),
    V_PROPERTY(Orientation, orientation, orientation, setOrientation),
    V_PROPERTY(int, columns, columns, setColumns))
// clang-format on
