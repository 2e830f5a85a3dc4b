/*
 * Stores C strings in a list, either as private copies that it frees or as the caller's own
 * pointers; m_deepCopies decides this in newItem(), and auto-delete is set to match.
 */
#include <vcstring.h>
#include <vdatastream.h>
#include <vstrlist.h>

#include <cstring>

VStrList::VStrList(bool deepCopies) : m_deepCopies(deepCopies) { setAutoDelete(deepCopies); }

// The base copy would store the other list's pointers through the base newItem(), so the strings are
// appended here, where our own newItem() is reached.
VStrList::VStrList(const VStrList& other) : VList<char>(), m_deepCopies(other.m_deepCopies)
{
    setAutoDelete(m_deepCopies);
    appendAll(other);
}

VStrList::~VStrList() { clear(); }

VStrList& VStrList::operator=(const VStrList& other)
{
    if (&other == this)
        return *this;
    // The old strings must go under the old auto-delete setting, before the other list's choice is
    // taken over.
    clear();
    m_deepCopies = other.m_deepCopies;
    setAutoDelete(m_deepCopies);
    VList<char>::operator=(other);
    return *this;
}

VCollection::Item VStrList::newItem(Item item) { return m_deepCopies ? vstrdup(static_cast<const char*>(item)) : item; }

void VStrList::deleteItem(Item item)
{
    if (m_autoDelete)
        delete[] static_cast<char*>(item);
}

// Null sorts before every string and equals only null; the check also keeps null away from
// strcmp().
int VStrList::compareItems(Item a, Item b)
{
    if (!a || !b)
        return a == b ? 0 : (a ? 1 : -1);
    return std::strcmp(static_cast<const char*>(a), static_cast<const char*>(b));
}

VDataStream& VStrList::read(VDataStream& stream, Item& item)
{
    char* text = nullptr;
    stream >> text;
    item = text;
    return stream;
}

VDataStream& VStrList::write(VDataStream& stream, Item item) const { return stream << static_cast<const char*>(item); }
