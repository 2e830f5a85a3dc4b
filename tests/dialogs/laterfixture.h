#ifndef LATERFIXTURE_H
#define LATERFIXTURE_H

// Work for the event loop of a modal dialog: a function run once, after a delay, from inside the loop.

#include <vobject.h>
#include <vtimer.h>

#include <functional>

class Later : public VObject {
    V_OBJECT(Later, VObject)
public:
    Later(int ms, std::function<void()> what) : m_what(std::move(what)) { VTimer::singleShot(ms, this, SLOT(fire())); }

    // Slots
    void fire()
    {
        if (m_what)
            m_what();
    }

private:
    std::function<void()> m_what;
};

#endif
