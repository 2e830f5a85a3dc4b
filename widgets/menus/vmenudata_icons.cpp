#include <viconset.h>
#include <vmenudata.h>

// Items with an icon set. Apart from the other items: copying an icon set needs its table of operations, which
// can read image files, and a menu without icons should not link the image registry.

int VMenuData::insertItem(const VIconSet& icon, const VString& text, const VObject* receiver, const char* member,
                          int accel, int id, int index)
{
    bool inserted;
    const int newId = insertAny(&text, nullptr, nullptr, new VIconSet(icon), id, index, nullptr, nullptr, &inserted);
    return insertConnected(newId, inserted, receiver, member, accel);
}

int VMenuData::insertItem(const VIconSet& icon, const VString& text, int id, int index)
{
    bool inserted;
    return insertAny(&text, nullptr, nullptr, new VIconSet(icon), id, index, nullptr, nullptr, &inserted);
}

int VMenuData::insertItem(const VIconSet& icon, const VString& text, VPopupMenu* popup, int id, int index)
{
    bool inserted;
    return insertAny(&text, nullptr, popup, new VIconSet(icon), id, index, nullptr, nullptr, &inserted);
}
