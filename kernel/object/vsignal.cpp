/*
 * Wraps a single signal, x(int), in an object: receivers connect to it, and activate() emits it
 * with the value last given to setParameter().
 */
#include "../application/vapplication_p.h"

#include <vsignal.h>

#include <unordered_map>

namespace {

// The values live beside the objects, created on first use and freed with the other clean-up routines.
std::unordered_map<const VSignal*, int>* signalValues = nullptr;

void freeSignalValues()
{
    delete signalValues;
    // Signals destroyed after this clean-up find null and skip the erase.
    signalValues = nullptr;
}

} // namespace

VSignal::VSignal(VObject* parent, const char* name) : VObject(parent, name)
{
    initMetaObject();
    setObjectFlag(IsSignalObject);
}

VSignal::~VSignal()
{
    // The map is keyed by address, so a leftover value would pass to a later signal created at the
    // same place.
    if (signalValues)
        signalValues->erase(this);
}

bool VSignal::connect(const VObject* receiver, const char* member)
{
    return VObject::connect(this, SIGNAL(x(int)), receiver, member);
}

bool VSignal::disconnect(const VObject* receiver, const char* member)
{
    return VObject::disconnect(this, SIGNAL(x(int)), receiver, member);
}

void VSignal::activate()
{
    // Without a call to setParameter() the receivers get 0.
    int value = 0;
    if (signalValues) {
        const auto it = signalValues->find(this);
        if (it != signalValues->end())
            value = it->second;
    }
    activateSignal("x(int)", value);
}

void VSignal::setParameter(int value)
{
    if (!signalValues) {
        signalValues = new std::unordered_map<const VSignal*, int>;
        // Registered whenever the map is created, so also for one created after an earlier
        // clean-up.
        vAddPostRoutine(freeSignalValues);
    }
    (*signalValues)[this] = value;
}

void VSignal::x(int) { vWarning("VSignal: Internal error"); }

// clang-format off
V_META_OBJECT(VSignal,
    V_SIGNAL_DEFINED(x, (int)))
// clang-format on
