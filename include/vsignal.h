#ifndef VSIGNAL_H
#define VSIGNAL_H

/// VSignal: an object that carries one signal, x(int), for code without a class of its own, such as menu and
/// accelerator items.

#include <vobject.h>

class VSignal : public VObject {
    V_OBJECT(VSignal, VObject)
public:
    explicit VSignal(VObject* parent = nullptr, const char* name = nullptr);
    ~VSignal() override;

    /// Connects x(int) to \a member (a SLOT() or SIGNAL() text) of \a receiver; the connection's result.
    bool connect(const VObject* receiver, const char* member);
    /// Disconnects x(int) from \a member of \a receiver; nulls match all.
    bool disconnect(const VObject* receiver, const char* member);

    /// Emits x(int) with the value, 0 unless setParameter stored another.
    void activate();
    void setParameter(int value);

    // Signals
    /// A placeholder: the signal is emitted by activate(). Calling it only warns.
    void x(int value);
};

#endif
