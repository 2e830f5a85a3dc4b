#ifndef VTOOLTIP_P_H
#define VTOOLTIP_P_H

// The tool-tip manager: one process-wide object that keeps the tips of every widget, watches the application's
// events for hovering, runs the wake-up and fall-asleep timers and owns the tip window.

#include <vguardedptr.h>
#include <vlabel.h>
#include <vtimer.h>
#include <vtooltip.h>

#include <unordered_map>

/// The tip window.
class VTipLabel : public VLabel {
    V_OBJECT(VTipLabel, VLabel)
public:
    explicit VTipLabel(const VString& text);
};

class VTipManager : public VObject {
    V_OBJECT(VTipManager, VObject)
public:
    /// The manager, made on first use.
    static VTipManager* instance();
    /// The manager if it exists, else null.
    static VTipManager* existing();

    /// Whole-widget tips, as the static VToolTip functions use them.
    static VRect wholeWidget() { return VRect(VPoint(-32767, -32767), VPoint(32766, 32766)); }
    /// The geometry value that means "no label geometry".
    static VRect noGeometry() { return VRect(VPoint(-1, -1), VPoint(-3, -3)); }

    void add(VWidget* widget, const VRect& rect, const VString& text, VToolTipGroup* group, const VString& groupText,
             VToolTip* tipObject, bool temporary, const VRect& geometry = noGeometry());
    void remove(VWidget* widget, const VRect& rect);
    void removeFromGroup(VToolTipGroup* group);
    /// Removes every record that \a tipObject made or registered.
    void removeTipObject(VToolTip* tipObject);

    /// The tip window, null until a tip was first shown.
    VTipLabel* label() const { return m_label; }

    // Slots
    void showTip();
    void hideTip();
    void labelDestroyed();
    void clientWidgetDestroyed();

protected:
    bool eventFilter(VObject* watched, VEvent* event) override;

private:
    struct Record {
        VRect rect;
        VString text;
        VString groupText;
        VToolTipGroup* group;
        VToolTip* tipObject;
        bool temporary;
        VRect geometry;
        VWidget* widget; // the widget whose chain holds the record
        Record* next;
    };

    /// Counts the manager's own calls in progress; the outermost one deletes an empty manager as it returns.
    class Call {
    public:
        explicit Call(VTipManager* manager) : m_manager(manager) { ++manager->m_depth; }
        ~Call();
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

    private:
        VTipManager* m_manager;
    };

    VTipManager();
    ~VTipManager() override;

    static void cleanup();
    Record* findRecord(VWidget* widget, const VRect& rect) const;
    /// Takes \a record out of its widget's chain; false when it is in none.
    bool unlink(Record* record);
    /// Unlinks and deletes \a record, hiding it first when it is shown.
    void discard(Record* record);
    void hideTipNow();
    bool handleMouseMove(VWidget* watched, VWidget* tipped, VMouseEvent* event);

    VTimer m_wakeUp;
    VTimer m_fallAsleep;
    std::unordered_map<VWidget*, Record*> m_tips;
    VTipLabel* m_label = nullptr;
    VPoint m_position;
    VGuardedPtr<VWidget> m_widget;
    Record* m_currentTip = nullptr;
    Record* m_previousTip = nullptr;
    VGuardedPtr<VToolTipGroup> m_announcedGroup; // told showTip on the first move, before any label showed
    bool m_filterInstalled = false;
    int m_depth = 0;
};

#endif
