/*
 * Watches an object through its destroyed() signal and nulls the stored pointer then; a null
 * object connects nothing.
 */
#include <vguardedptr.h>

VGuardedPtrPrivate::VGuardedPtrPrivate(VObject* object) : VObject(nullptr, "_ptrpriv"), m_object(object)
{
    if (object)
        connect(object, SIGNAL(destroyed()), this, SLOT(objectDestroyed()));
}

void VGuardedPtrPrivate::objectDestroyed() { m_object = nullptr; }

// clang-format off
V_META_OBJECT(VGuardedPtrPrivate,
    V_SLOT(objectDestroyed, ()))
// clang-format on
