#ifndef VSIGNALBLOCKER_P_H
#define VSIGNALBLOCKER_P_H

#include <vobject.h>

/// Blocks an object's signals for a stretch of silent changes, then puts back what was there before, unless
/// the object has gone in the meantime.
class VSignalBlocker {
public:
    explicit VSignalBlocker(VObject* object) : m_object(object), m_wasBlocked(object->signalsBlocked())
    {
        object->blockSignals(true);
    }
    ~VSignalBlocker()
    {
        if (m_guard)
            m_object->blockSignals(m_wasBlocked);
    }
    VSignalBlocker(const VSignalBlocker&) = delete;
    VSignalBlocker& operator=(const VSignalBlocker&) = delete;

private:
    VObject* m_object;
    bool m_wasBlocked;
    VLifeGuard m_guard{m_object};
};

#endif
