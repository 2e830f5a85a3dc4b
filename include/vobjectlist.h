#ifndef VOBJECTLIST_H
#define VOBJECTLIST_H

/// Lists of objects, such as VObject::queryList gives.

#include <vlist.h>
#include <vobject.h>

/// A list of object pointers, as VObject::queryList gives; like every VList it deletes nothing unless
/// auto-delete is turned on.
class VObjectList : public VList<VObject> {
public:
    VObjectList() = default;
    VObjectList(const VObjectList& other) = default;
    VObjectList& operator=(const VObjectList& other) = default;
};

using VObjectListIt = VListIterator<VObject>;

#endif
