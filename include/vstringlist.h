#ifndef VSTRINGLIST_H
#define VSTRINGLIST_H

/// The implicitly shared list of strings.

#include <vstring.h>
#include <vvaluelist.h>

/// A value list of VString: copies share one body until one of them changes.
class VStringList : public VValueList<VString> {
public:
    VStringList() = default;
    VStringList(const VValueList<VString>& other) : VValueList<VString>(other) {}

    /// The parts of \a str between the occurrences of \a sep, found left to right without overlapping.
    /// An empty part becomes a null string when \a allowEmptyEntries is set and is dropped otherwise. An
    /// empty \a sep matches nowhere, so \a str is the only part.
    static VStringList split(const VString& sep, const VString& str, bool allowEmptyEntries = false);
    static VStringList split(const VChar& sep, const VString& str, bool allowEmptyEntries = false);
};

#endif
