/*
 * Shows how far a task has come, as a row of blocks beside a percentage or as one continuous bar
 * with the text in its middle. The setters store the numbers, setIndicator turns them into a
 * cached text and percentage, and drawContents picks the look through continuousLook. While the
 * bar is hidden, setProgress and setTotalSteps leave the text alone, so show brings it up to date
 * first. A progress of -1 stands for not started.
 */
#include <vdrawutil.h>
#include <vfontmetrics.h>
#include <vpainter.h>
#include <vpalette.h>
#include <vprogressbar.h>
#include <vsizepolicy.h>
#include <vstyle.h>

#include <algorithm>
#include <cstdint>

namespace {

// One block and the gap after it; a block is 7 pixels wide and at most 12 high, 2 pixels inside the groove.
constexpr int BlockPitch = 9;
constexpr int BlockWidth = 7;
constexpr int BlockMaxHeight = 12;
constexpr int GrooveInset = 2;
// Totals above this are counted in thousands, so that progress x 100 stays inside an int.
constexpr int LargeTotal = 2147483;
constexpr int LargeTotalUnit = 1000;
constexpr int MotifLineWidth = 2;
// The size hint: this many text lines wide, and a line high with room for the frame.
constexpr int HintLinesWide = 4;
constexpr int HintFrameRoom = 8;

// The widest text the bar shows: room is kept for it whatever the progress.
const char* const WidestText = "100%";

// Where the blocks look puts its groove and its text inside \a bar.
struct BlockLayout {
    int textWidth;
    int blocks;     // how many blocks fit
    int grooveLeft; // from bar.left()
    int grooveWidth;

    BlockLayout(const VFontMetrics& fm, const VRect& bar)
    {
        textWidth = fm.width(WidestText);
        // With a bar 200 wide and a text 34 wide, (200 - 34 - 2) / 9 gives 18 blocks. They take
        // 162 pixels, so the groove starts at 2 and is 164 wide, and the text fills 166 to 200. A
        // bar too narrow for one block gets none, not a negative count.
        blocks = std::max(0, (bar.width() - textWidth - GrooveInset) / BlockPitch);
        const int blockArea = BlockPitch * blocks;
        grooveLeft = (bar.width() - blockArea - textWidth) / 2;
        grooveWidth = blockArea + GrooveInset;
    }
    VRect groove(const VRect& bar) const
    {
        return VRect(bar.left() + grooveLeft, bar.top(), grooveWidth, bar.height());
    }
    VRect text(const VRect& bar) const
    {
        return VRect(bar.left() + grooveLeft + grooveWidth, bar.top(), textWidth, bar.height());
    }
};

} // namespace

VProgressBar::VProgressBar(int totalSteps, VWidget* parent, const char* name, uint flags)
    : VFrame(parent, name, flags)
    , m_totalSteps(totalSteps)
{
    setFrameForStyle();
}

VProgressBar::~VProgressBar() = default;

void VProgressBar::setFrameForStyle()
{
    if (style().guiStyle() == MotifStyle) {
        setFrameStyle(WinPanel | Sunken);
        setLineWidth(MotifLineWidth);
    } else {
        setFrameStyle(NoFrame);
        setLineWidth(1);
    }
}

bool VProgressBar::continuousLook() const
{
    // An explicit choice made through setCenterIndicator counts only while the style is not being
    // followed.
    if (m_followsStyle)
        return style().guiStyle() == MotifStyle;
    return m_centerIndicator;
}

// Maps the -1 of a reset bar to 0 and a progress beyond a lowered total to that total. The inner
// max keeps the upper bound from falling below the lower one, which std::clamp requires.
int VProgressBar::displayedProgress() const { return std::clamp(m_progress, 0, std::max(m_totalSteps, 0)); }

void VProgressBar::reset()
{
    m_progress = -1;
    // Forgets the cached percentage too; otherwise returning to the same value would look
    // unchanged to setIndicator and the text would stay empty.
    m_percentage = -1;
    // Without a total the indicator is not recomputed, yet the old percentage must not stay.
    if (m_totalSteps == 0)
        m_text = VString("");
    else
        setIndicator(m_text, m_progress, m_totalSteps);
    update();
    if (autoMask())
        updateMask();
}

void VProgressBar::setTotalSteps(int totalSteps)
{
    const int old = m_totalSteps;
    m_totalSteps = totalSteps;
    // The stored progress is not touched when the total drops below it; setIndicator and
    // displayedProgress limit it when it is shown.
    if (isVisible() && setIndicator(m_text, m_progress, m_totalSteps))
        repaint(totalSteps != old);
    if (autoMask())
        updateMask();
}

void VProgressBar::setProgress(int progress)
{
    // Values out of range are ignored, not clamped: 101 of 100 leaves the bar as it was.
    if (progress == m_progress || progress < 0 || progress > m_totalSteps)
        return;
    const bool back = progress < m_progress;
    m_progress = progress;
    if (!isVisible())
        return;
    const bool changed = setIndicator(m_text, m_progress, m_totalSteps);
    // Going back needs the flag even if the percentage is the same, because drawBlocks paints just
    // the blocks now shown and would leave the surplus ones standing.
    repaint(changed || back);
    if (autoMask())
        updateMask();
}

void VProgressBar::setCenterIndicator(bool on)
{
    // While the style is followed, even an unchanged value goes on, since the call also ends the
    // following.
    if (!m_followsStyle && m_centerIndicator == on)
        return;
    m_centerIndicator = on;
    m_followsStyle = false;
    repaint(false);
    if (autoMask())
        updateMask();
}

void VProgressBar::setIndicatorFollowsStyle(bool on)
{
    if (on == m_followsStyle)
        return;
    m_followsStyle = on;
    repaint(false);
    if (autoMask())
        updateMask();
}

bool VProgressBar::setIndicator(VString& text, int progress, int totalSteps)
{
    // Avoids a division by zero. The result tells callers whether the text was written, so they
    // can skip needless repaints.
    if (totalSteps == 0)
        return false;
    if (progress < 0) {
        text = VString("");
        return true;
    }
    // A total lowered below the progress shows as done, not as more than 100%.
    if (totalSteps > 0 && progress > totalSteps)
        progress = totalSteps;
    if (totalSteps > LargeTotal) {
        progress /= LargeTotalUnit;
        totalSteps /= LargeTotalUnit;
    }
    // Rounds down, so 100% appears only when done: 999 of 1000 gives 99. For a total of 5000000
    // and a progress of 1234567 the scaled values are 5000 and 1234, which gives 24.
    const int percentage = int(std::int64_t(progress) * 100 / totalSteps);
    if (percentage == m_percentage)
        return false;
    m_percentage = percentage;
    text.sprintf("%d%%", percentage);
    return true;
}

void VProgressBar::show()
{
    setIndicator(m_text, m_progress, m_totalSteps);
    VFrame::show();
}

VSize VProgressBar::sizeHint() const
{
    constPolish();
    // A font 16 pixels high gives a hint of 64 by 24.
    const int h = fontMetrics().height();
    return VSize(HintLinesWide * h, h + HintFrameRoom);
}

VSize VProgressBar::minimumSizeHint() const { return VWidget::minimumSizeHint(); }

VSizePolicy VProgressBar::sizePolicy() const { return VSizePolicy(VSizePolicy::Expanding, VSizePolicy::Fixed); }

void VProgressBar::styleChange(VStyle& oldStyle)
{
    setFrameForStyle();
    VFrame::styleChange(oldStyle);
}

void VProgressBar::drawContents(VPainter* p)
{
    const VRect bar = contentsRect();
    if (continuousLook())
        drawContinuous(p, bar);
    else
        drawBlocks(p, bar);
}

void VProgressBar::drawBlocks(VPainter* p, const VRect& bar)
{
    const VColorGroup& g = colorGroup();
    const BlockLayout layout(p->fontMetrics(), bar);
    if (m_totalSteps > 0) {
        // In 64 bits: byte counts of a few megabytes times the block count overflow an int.
        const std::int64_t total = m_totalSteps;
        // Adding half the total rounds to the nearest block: 30 of 100 with 18 blocks is (540 +
        // 50) / 100, so 5 are filled.
        const int shown = int((std::int64_t(layout.blocks) * displayedProgress() + total / 2) / total);
        // A bar 20 high gets blocks of 12 starting 4 below its top; one 10 high gets blocks of 6
        // starting at 2. Below 4 the height stops at 0.
        const int blockHeight = std::max(0, std::min(bar.height() - 2 * GrooveInset, BlockMaxHeight));
        const int top = bar.top() + (bar.height() - 2 * GrooveInset - blockHeight) / 2 + GrooveInset;
        const int left = bar.left() + layout.grooveLeft + GrooveInset;
        for (int i = 0; i < std::min(shown, layout.blocks); ++i)
            p->fillRect(left + BlockPitch * i, top, BlockWidth, blockHeight, g.brush(VColorGroup::Highlight));
    }
    vDrawShadePanel(p, layout.groove(bar), g, true, 1, nullptr);
    const VRect text = layout.text(bar);
    // Clears the old percentage before the new one is written, as the repaint may not have erased
    // it.
    p->fillRect(text, g.brush(VColorGroup::Background));
    const VPen oldPen = p->pen();
    p->setPen(g.foreground());
    p->drawText(text, AlignRight | AlignVCenter, m_text);
    p->setPen(oldPen);
}

void VProgressBar::drawContinuous(VPainter* p, const VRect& bar)
{
    const VColorGroup& g = colorGroup();
    const bool motif = style().guiStyle() == MotifStyle;
    const int progress = displayedProgress();
    p->save();
    if (m_totalSteps > 0) {
        // The text is drawn twice under adjoining clips, so a letter on the border changes colour
        // midway. At 30 of 120 in a bar 200 wide, the first 50 pixels get the highlight colours
        // and the other 150 the normal ones. Without a total no clip is set, and the normal part
        // covers the whole bar.
        const int filled = int(std::int64_t(bar.width()) * progress / m_totalSteps);
        p->setPen(g.highlightedText());
        p->setClipRect(bar.x(), bar.y(), filled, bar.height());
        p->fillRect(bar, g.brush(VColorGroup::Highlight));
        p->drawText(bar, AlignCenter, m_text);
        p->setClipRect(bar.x() + filled, bar.y(), bar.width() - filled, bar.height());
    }
    if (m_progress != m_totalSteps)
        p->fillRect(bar, g.brush(motif ? VColorGroup::Background : VColorGroup::Base));
    p->setPen(motif ? g.foreground() : g.text());
    p->drawText(bar, AlignCenter, m_text);
    p->restore();
}

void VProgressBar::drawContentsMask(VPainter* p)
{
    const VRect bar = contentsRect();
    // The Motif style keeps the whole bar visible. Otherwise the groove and the text are marked
    // where the same BlockLayout puts them for drawBlocks.
    if (style().guiStyle() == MotifStyle) {
        p->drawRect(bar);
        return;
    }
    const BlockLayout layout(p->fontMetrics(), bar);
    p->drawRect(layout.groove(bar));
    p->drawText(layout.text(bar), AlignRight | AlignVCenter, m_text);
}

// clang-format off
V_META_OBJECT(VProgressBar,
    V_PROPERTY(int, totalSteps, totalSteps, setTotalSteps),
    V_PROPERTY(int, progress, progress, setProgress),
    V_PROPERTY(bool, centerIndicator, centerIndicator, setCenterIndicator),
    V_PROPERTY(bool, indicatorFollowsStyle, indicatorFollowsStyle, setIndicatorFollowsStyle),
    V_SLOT(reset, ()),
    V_SLOT(setTotalSteps, (int)),
    V_SLOT(setProgress, (int)))
// clang-format on
