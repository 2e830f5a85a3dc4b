#ifndef WIDGETFIXTURE_H
#define WIDGETFIXTURE_H

// The application object that the widget tests share (one per test process), and small recorders of what
// widgets receive.

#include <vapplication.h>
#include <vtest.h>
#include <vevent.h>
#include <vobject.h>
#include <vwidget.h>

#include <string>
#include <vector>

namespace widgettest {

using vtest::application;

/// Delivers the posted events and the waiting Windows messages.
inline void settle()
{
    application().processEvents();
    VApplication::sendPostedEvents();
}

/// Records the types of the events its watched objects receive.
class EventLog : public VObject {
public:
    explicit EventLog(VObject* watched = nullptr)
    {
        if (watched)
            watch(watched);
    }
    void watch(VObject* watched) { watched->installEventFilter(this); }
    bool eventFilter(VObject* watched, VEvent* event) override
    {
        entries.push_back({watched, event->type()});
        return false;
    }
    int count(int type, const VObject* watched = nullptr) const
    {
        int n = 0;
        for (const Entry& e : entries) {
            if (e.type == type && (!watched || e.watched == watched))
                ++n;
        }
        return n;
    }
    void clear() { entries.clear(); }

    struct Entry {
        VObject* watched;
        int type;
    };
    std::vector<Entry> entries;
};

} // namespace widgettest

#endif
