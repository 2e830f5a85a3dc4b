#include <vcollection.h>

#include <new>

void VCollection::deleteItem(Item item)
{
    // The untyped base knows no destructor to run; it can only give the memory back.
    if (m_autoDelete && item)
        ::operator delete(item);
}
