#ifndef VTOOLTIP_H
#define VTOOLTIP_H

/// Tool tips: small label windows that show near the mouse once it has rested over a widget for a while, and at
/// once when it moves on to the next tipped widget while tips are awake. A tip may belong to a VToolTipGroup,
/// which passes a longer text to a status bar.
///
///     VToolTip::add(saveButton, tr("Save"), mainWindow->toolTipGroup(), tr("Saves the document"));

#include <vobject.h>
#include <vpalette.h>
#include <vrect.h>
#include <vstring.h>

class VWidget;

/// A group of tips whose long texts go to one receiver, usually a status bar.
class VToolTipGroup : public VObject {
    V_OBJECT(VToolTipGroup, VObject)
public:
    /// A group with delay and enabled on.
    explicit VToolTipGroup(VObject* parent = nullptr, const char* name = nullptr);
    /// The group's tips stay, without a group.
    ~VToolTipGroup() override;

    /// With delay on, showTip comes when the tip label shows; with it off, on the first mouse move over the widget.
    bool delay() const { return m_delay; }
    /// A disabled group's tips show no label.
    bool enabled() const { return m_enabled; }

    // Slots
    void setDelay(bool delay);
    void setEnabled(bool enabled);

    // Signals
    void showTip(const VString& longText);
    void removeTip();

private:
    bool m_delay = true;
    bool m_enabled = true;
};

/// A dynamic tip for a whole widget: when the mouse rests over the widget, maybeTip decides what to show, and calls
/// tip() for it. Deleting the object removes its tips.
class VToolTip {
public:
    /// Registers this object as the dynamic tip of the whole of \a widget, with \a group for tips it shows.
    explicit VToolTip(VWidget* widget, VToolTipGroup* group = nullptr);
    virtual ~VToolTip();
    VToolTip(const VToolTip&) = delete;
    VToolTip& operator=(const VToolTip&) = delete;

    /// A tip for the whole of \a widget; it replaces an earlier plain tip of the whole widget.
    static void add(VWidget* widget, const VString& text);
    /// The same with a group and the long text the group passes on.
    static void add(VWidget* widget, const VString& text, VToolTipGroup* group, const VString& longText);
    /// Removes the whole-widget tip of \a widget.
    static void remove(VWidget* widget);
    /// The palette tip windows are shown with.
    static VPalette palette();

    VWidget* parentWidget() const { return m_parent; }
    VToolTipGroup* group() const { return m_group; }

protected:
    /// Called when the mouse has rested at \a position (in the widget's coordinates); calls tip() to show one.
    virtual void maybeTip(const VPoint& position) = 0;
    /// Shows \a text for \a rect of the widget now; the tip is forgotten when it hides.
    void tip(const VRect& rect, const VString& text);

private:
    friend class VTipManager;

    VWidget* m_parent;
    VToolTipGroup* m_group;
};

#endif
