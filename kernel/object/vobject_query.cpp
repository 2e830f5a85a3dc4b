/*
 * Searches the descendants of an object by class and by name or pattern; the starting object
 * itself is not tested. queryList packs its criteria into a Query, which collect carries down the
 * tree while matches tests each child.
 */
#include "vobject_p.h"

#include <vcstring.h>
#include <vobject.h>
#include <vobjectlist.h>
#include <vregexp.h>

#include <cstring>
#include <memory>

namespace {

struct Query {
    const char* inheritsClass;
    const char* objectName;
    const VRegExp* pattern;
    bool recursive;
};

bool matches(const VObject* object, const Query& query)
{
    // A null criterion accepts every object. One without a name is compared as "unnamed", since
    // that is what name() returns.
    if (query.inheritsClass && !object->inherits(query.inheritsClass))
        return false;
    // match() gives a position, so a hit at 0 counts.
    if (query.pattern)
        return query.pattern->match(VString::fromLatin1(object->name())) >= 0;
    return !query.objectName || std::strcmp(query.objectName, object->name()) == 0;
}

// Pre-order: each object before its own descendants. Nothing here runs a handler, so a plain walk is safe.
void collect(const VObject* parent, const Query& query, VObjectList* result)
{
    for (VObject* child = parent->firstChild(); child; child = VObject::nextSiblingOf(child)) {
        if (matches(child, query))
            result->append(child);
        // Descends even below a child that did not match.
        if (query.recursive)
            collect(child, query, result);
    }
}

} // namespace

VObjectList* VObject::queryList(const char* inheritsClass, const char* objectName, bool regexpMatch,
                                bool recursive) const
{
    // The caller owns the list and gets null if it cannot be allocated.
    VObjectList* result = velto_checked_new<VObjectList>(ObjectSourceName, __LINE__);
    if (!result)
        return nullptr;
    std::unique_ptr<VRegExp> pattern;
    if (regexpMatch && objectName)
        pattern = std::make_unique<VRegExp>(VString::fromLatin1(objectName), true, false);
    collect(this, {inheritsClass, objectName, pattern.get(), recursive}, result);
    return result;
}

VCString velto_remove_white_space(const char* signature)
{
    if (!signature)
        return VCString();
    const std::unique_ptr<char[]> text(velto_normalize_signature(signature));
    return VCString(text.get());
}
