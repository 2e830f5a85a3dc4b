#ifndef VPROGRESSBAR_H
#define VPROGRESSBAR_H

/// VProgressBar: how far an operation of a known number of steps has come, with a percentage beside it (a row of
/// blocks) or centred on it (a continuous bar). The style picks the look unless the caller forces it.

#include <vframe.h>
#include <vstring.h>

class VProgressBar : public VFrame {
    V_OBJECT(VProgressBar, VFrame)
public:
    /// A bar of \a totalSteps steps that has not started (progress -1).
    explicit VProgressBar(int totalSteps = 100, VWidget* parent = nullptr, const char* name = nullptr, uint flags = 0);
    ~VProgressBar() override;

    int totalSteps() const { return m_totalSteps; }
    /// The steps done; -1 before the operation starts.
    int progress() const { return m_progress; }

    /// True: a continuous bar with the text centred on it. Setting it stops following the style.
    bool centerIndicator() const { return m_centerIndicator; }
    void setCenterIndicator(bool on);
    bool indicatorFollowsStyle() const { return m_followsStyle; }
    void setIndicatorFollowsStyle(bool on);

    void show() override;
    VSize sizeHint() const override;
    VSize minimumSizeHint() const override;
    VSizePolicy sizePolicy() const override;

    // Slots
    /// Back to not started; the text is emptied.
    void reset();
    virtual void setTotalSteps(int totalSteps);
    /// Ignored when \a progress is negative, above the total or unchanged.
    virtual void setProgress(int progress);

protected:
    void styleChange(VStyle& oldStyle) override;
    void drawContents(VPainter* p) override;
    void drawContentsMask(VPainter* p) override;

    /// Puts the percentage of \a progress in \a totalSteps into \a text ("42%"; empty before the start); false when
    /// the text stays as it was.
    virtual bool setIndicator(VString& text, int progress, int totalSteps);

private:
    bool continuousLook() const;
    void setFrameForStyle();
    void drawBlocks(VPainter* p, const VRect& bar);
    void drawContinuous(VPainter* p, const VRect& bar);
    int displayedProgress() const;

    int m_totalSteps;
    int m_progress = -1;
    int m_percentage = -1;
    VString m_text;
    bool m_centerIndicator = true;
    bool m_followsStyle = true;
};

#endif
