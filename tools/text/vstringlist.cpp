#include <vstringlist.h>

namespace {

void appendPart(VStringList& list, const VString& str, uint from, uint n, bool allowEmptyEntries)
{
    if (n)
        list.append(str.mid(from, n));
    else if (allowEmptyEntries)
        list.append(VString());
}

} // namespace

VStringList VStringList::split(const VString& sep, const VString& str, bool allowEmptyEntries)
{
    VStringList list;
    uint from = 0;
    // An empty separator would be found at the same place for ever.
    if (!sep.isEmpty()) {
        for (int at; (at = str.find(sep, int(from))) >= 0; from = uint(at) + sep.length())
            appendPart(list, str, from, uint(at) - from, allowEmptyEntries);
    }
    appendPart(list, str, from, str.length() - vMin(from, str.length()), allowEmptyEntries);
    return list;
}

VStringList VStringList::split(const VChar& sep, const VString& str, bool allowEmptyEntries)
{
    return split(VString(sep), str, allowEmptyEntries);
}
