/*
 * Builds and searches the run-time descriptions of classes: their slots, signals, properties and
 * enumerations, chained to those of their superclasses. build() turns a class's entry table into
 * arrays, create() takes these over and registers the result in one process-wide dictionary, and
 * linkProperties() then ties properties to enumerations and inherited accessors. The superclass
 * has to be registered or passed in by that time, since the chain is set only there. Lookups walk
 * from the class upwards, so the nearest match wins. velto_delete_meta_objects() ends the life of
 * everything registered.
 */
#include "vobject_p.h"

#include <vmetaobject.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// The class dictionary. Meta-objects are kept in the order they were built; the map finds them by name.
struct ClassDictionary {
    // This list decides what gets deleted, so it also holds a meta-object whose name was already
    // taken in the map.
    std::vector<VMetaObject*> all;
    // The keys are views of the class names passed to create(), not copies, so those texts must
    // outlive the entries. Of two classes with one name, the first stays.
    std::unordered_map<std::string_view, VMetaObject*> byName;
};

ClassDictionary* classDictionary = nullptr;

constexpr char SourceName[] = "kernel\\vmetaobject";

// The cast matters: a plain char may be negative beyond ASCII, and isalnum() is undefined for such
// values.
bool isIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)); }

bool sameType(const char* a, const char* b)
{
    // A null type matches only another null, and strcmp() is never handed one.
    if (!a || !b)
        return a == b;
    return std::strcmp(a, b) == 0;
}

} // namespace

struct VMetaObject::Private {
    // The keys view the names in the member tables, so those texts must live as long as lookups
    // are made.
    std::unordered_map<std::string_view, VMetaData*> slotByName;
    std::unordered_map<std::string_view, VMetaData*> signalByName;
    // The records' name pointers lead into these arrays. Growing or moving the vector moves only
    // the owning pointers, so the names stay valid.
    std::vector<std::unique_ptr<char[]>> texts; // the normalised signatures of the tables
    // The variable build() stored the meta-object in; the destructor nulls it so that it does not
    // dangle.
    VMetaObject** classPointer = nullptr;
};

// Returns an array from new[] that the caller must release with delete[]. Blanks go, except for
// one between two identifier characters: "set( unsigned   int , int )" becomes "set(unsigned
// int,int)". The result is never longer than the input, so the input's length plus the terminator
// is room enough.
char* velto_normalize_signature(const char* signature)
{
    const std::size_t length = std::strlen(signature);
    char* result = new char[length + 1];
    std::size_t out = 0;
    const char* p = signature;
    while (*p && isSpace(*p))
        ++p;
    while (*p) {
        if (isSpace(*p)) {
            while (*p && isSpace(*p))
                ++p;
            // A run of blanks between two identifier characters keeps one blank: "unsigned int".
            if (out > 0 && isIdentifierChar(result[out - 1]) && *p && isIdentifierChar(*p))
                result[out++] = ' ';
            continue;
        }
        result[out++] = *p++;
    }
    result[out] = '\0';
    // Shifts the text from the closing bracket on, terminator included, over the word, so
    // "changed(void)" becomes "changed()". The ranges overlap, hence memmove(). With the blanks
    // already gone, "( void )" is caught as well.
    if (char* voidArgs = std::strstr(result, "(void)")) {
        std::memmove(voidArgs + 1, voidArgs + 5, std::strlen(voidArgs + 5) + 1);
    }
    return result;
}

// Steps up with the count: 5 gives 5, 6 gives 11, 10 gives 17, and from 14 on the result stays 23.
int velto_meta_dict_size(int count)
{
    if (count < 6)
        return 5;
    if (count < 10)
        return 11;
    if (count < 14)
        return 17;
    return 23;
}

VMetaObject* velto_find_meta_object(const char* className)
{
    // The null check on the name is needed because the map's key is a string_view, which cannot be
    // made from a null pointer.
    if (!classDictionary || !className)
        return nullptr;
    const auto it = classDictionary->byName.find(className);
    return it == classDictionary->byName.end() ? nullptr : it->second;
}

void velto_delete_meta_objects()
{
    if (!classDictionary)
        return;
    ClassDictionary* dictionary = classDictionary;
    // Cleared before the deletes, so that a lookup made while they run finds no dictionary instead
    // of half-deleted entries. A later create() starts a new one.
    classDictionary = nullptr;
    for (VMetaObject* meta : dictionary->all)
        delete meta;
    delete dictionary;
}

VMetaData* VMetaObject::newMetaData(int count) { return count > 0 ? new VMetaData[count] : nullptr; }

VMetaEnum* VMetaObject::newMetaEnum(int count) { return count > 0 ? new VMetaEnum[count] : nullptr; }

VMetaEnumItem* VMetaObject::newEnumItems(int count) { return count > 0 ? new VMetaEnumItem[count]() : nullptr; }

VMetaProperty* VMetaObject::newMetaProperty(int count) { return count > 0 ? new VMetaProperty[count] : nullptr; }

VMetaObject* VMetaObject::create(const char* className, const char* superclassName, VMetaData* slots, int slotCount,
                                 VMetaData* signals, int signalCount)
{
    return create(className, superclassName, slots, slotCount, signals, signalCount, nullptr, 0, nullptr, 0);
}

// Takes ownership of the tables and of each enumeration's items: the destructor frees them with
// delete[], so they must come from new[], as the helpers above provide. The caller must not touch
// them after a null return.
VMetaObject* VMetaObject::create(const char* className, const char* superclassName, VMetaData* slots, int slotCount,
                                 VMetaData* signals, int signalCount, VMetaProperty* properties, int propertyCount,
                                 VMetaEnum* enums, int enumCount)
{
    if (!classDictionary)
        classDictionary = velto_checked_new<ClassDictionary>(SourceName, __LINE__);
    VMetaObject* meta = new VMetaObject;
    meta->d = classDictionary ? velto_checked_new<Private>(SourceName, __LINE__) : nullptr;
    meta->m_className = className;
    meta->m_superclassName = superclassName ? superclassName : "";
    // Each count is forced to 0 when its table is null, so loops over a table need no null check
    // of their own.
    meta->m_slots = slotCount > 0 ? slots : nullptr;
    meta->m_slotCount = meta->m_slots ? slotCount : 0;
    meta->m_signals = signalCount > 0 ? signals : nullptr;
    meta->m_signalCount = meta->m_signals ? signalCount : 0;
    meta->m_properties = propertyCount > 0 ? properties : nullptr;
    meta->m_propertyCount = meta->m_properties ? propertyCount : 0;
    meta->m_enums = enumCount > 0 ? enums : nullptr;
    meta->m_enumCount = meta->m_enums ? enumCount : 0;
    // Without its dictionaries the class has no meta-object; the tables given to it go with it.
    if (!meta->d) {
        delete meta;
        return nullptr;
    }
    // emplace() keeps the first entry, so of two slots with the same name in a table only the
    // earlier is found by name; both still count in numSlots().
    for (int i = 0; i < meta->m_slotCount; ++i)
        meta->d->slotByName.emplace(meta->m_slots[i].name, &meta->m_slots[i]);
    for (int i = 0; i < meta->m_signalCount; ++i)
        meta->d->signalByName.emplace(meta->m_signals[i].name, &meta->m_signals[i]);
    classDictionary->all.push_back(meta);
    classDictionary->byName.emplace(className, meta);
    // A superclass that is not registered by now leaves this null, and the chain ends here.
    meta->m_superclass = velto_find_meta_object(meta->m_superclassName);
    return meta;
}

VMetaObject::~VMetaObject()
{
    // d is null when create() gave up half-way. The comparison leaves the variable alone if it has
    // since been set to another meta-object.
    if (d && d->classPointer && *d->classPointer == this)
        *d->classPointer = nullptr;
    delete[] m_slots;
    delete[] m_signals;
    // The items are separate arrays reached only through their records, so they must go before the
    // records do.
    for (int i = 0; i < m_enumCount; ++i)
        delete[] m_enums[i].items;
    delete[] m_enums;
    delete[] m_properties;
    // Frees only the array of pointers; the records they point to belonged to m_signals.
    delete[] m_signalOfEntry;
    delete d;
}

// Goes over the entries twice: once to count each kind, so that the arrays are allocated at their
// final size, and once to fill them. The arrays must not move afterwards, because the name maps,
// m_signalOfEntry and enumData keep addresses into them. Returns null when create() does, leaving
// the class pointer unset.
VMetaObject* VMetaObject::build(const char* className, const char* superclassName, VMetaObject* superclass,
                                const velto_meta::Entry* entries, int count, VMetaObject** classPointer)
{
    using velto_meta::Entry;
    int slotCount = 0;
    int signalCount = 0;
    int propertyCount = 0;
    int enumCount = 0;
    for (int i = 0; i < count; ++i) {
        switch (entries[i].kind) {
        case Entry::Slot:
            ++slotCount;
            break;
        case Entry::Signal:
            ++signalCount;
            break;
        case Entry::Property:
            ++propertyCount;
            break;
        // Whatever is no slot, signal or property counts as an enumeration, sets included. The
        // filling pass has the same default, so the counts agree.
        default:
            ++enumCount;
            break;
        }
    }
    VMetaData* slots = newMetaData(slotCount);
    VMetaData* signals = newMetaData(signalCount);
    VMetaProperty* properties = newMetaProperty(propertyCount);
    VMetaEnum* enums = newMetaEnum(enumCount);
    std::vector<std::unique_ptr<char[]>> texts;
    // Holds each entry's index among the signals, or -1: the entries slot, signal, property,
    // signal give -1, 0, -1, 1.
    std::vector<int> signalIndexOfEntry(count, -1);
    int slot = 0;
    int signal = 0;
    int property = 0;
    int enumeration = 0;
    for (int i = 0; i < count; ++i) {
        const Entry& entry = entries[i];
        switch (entry.kind) {
        case Entry::Slot:
        case Entry::Signal: {
            // The normalised text is handed to texts at once, which frees it on every way out; the
            // record only borrows it.
            texts.emplace_back(velto_normalize_signature(entry.signature));
            VMetaData& record = entry.kind == Entry::Slot ? slots[slot++] : signals[signal];
            record.name = texts.back().get();
            record.member = entry.thunk;
            if (entry.kind == Entry::Signal)
                signalIndexOfEntry[i] = signal++;
            break;
        }
        case Entry::Property: {
            VMetaProperty& record = properties[property++];
            record.type = entry.type;
            record.name = entry.name;
            record.readMember = entry.read;
            record.writeMember = entry.write;
            record.resetMember = entry.reset;
            record.readKind = entry.readKind;
            record.writeKind = entry.writeKind;
            record.flags = entry.flags;
            record.valueType = entry.valueType;
            break;
        }
        default: {
            VMetaEnum& record = enums[enumeration++];
            record.name = entry.name;
            record.count = entry.count;
            record.set = entry.kind == Entry::Set;
            // The items are copied, as the destructor deletes them and the entry table must stay
            // untouched.
            record.items = newEnumItems(entry.count);
            const auto* items = static_cast<const VMetaEnumItem*>(entry.items);
            for (int k = 0; k < entry.count; ++k)
                record.items[k] = items[k];
            break;
        }
        }
    }

    VMetaObject* meta = create(className, superclassName, slots, slotCount, signals, signalCount, properties,
                               propertyCount, enums, enumCount);
    if (!meta)
        return nullptr;
    // A superclass passed in replaces the one create() found by name, provided the names agree.
    // This matters when two classes share a name, since the dictionary knows only the first.
    if (superclass && superclassName && std::strcmp(superclass->m_className, superclassName) == 0)
        meta->m_superclass = superclass;
    // Moving the vector leaves the character arrays where they are, so the keys create() put into
    // the maps stay good.
    meta->d->texts = std::move(texts);
    meta->d->classPointer = classPointer;
    meta->m_entryCount = count;
    meta->m_signalOfEntry = count > 0 ? new const VMetaData*[count] : nullptr;
    // Runs parallel to the entries, so a signal's record is found by its entry's position; the
    // other positions hold null.
    for (int i = 0; i < count; ++i)
        meta->m_signalOfEntry[i] = signalIndexOfEntry[i] >= 0 ? &meta->m_signals[signalIndexOfEntry[i]] : nullptr;
    *classPointer = meta;

    // Has to come after m_superclass is final, because it searches the superclasses.
    meta->linkProperties();
    return meta;
}

// Links each property whose type names an enumeration to it: at once when the class lists the enumeration itself,
// by resolveProperty when a superclass does. Completes the properties that lack something or override another.
void VMetaObject::linkProperties()
{
    for (int i = 0; i < m_propertyCount; ++i) {
        VMetaProperty& p = m_properties[i];
        constexpr int assumed =
            VMetaProperty::AssumedEnum | VMetaProperty::AssumedSet | VMetaProperty::AssumedEnumOrSet;
        // A property that already carries an assumption skips this search and goes to
        // resolveProperty() below.
        if (!p.enumData && !(p.flags & assumed)) {
            for (int k = 0; k < m_enumCount; ++k) {
                if (std::strcmp(m_enums[k].name, p.type) == 0) {
                    p.enumData = &m_enums[k];
                    break;
                }
            }
            // The flag for either kind is used because nothing was claimed about the type, so
            // resolveProperty() links it without a warning.
            if (!p.enumData && m_superclass && m_superclass->enumerator(p.type, true))
                p.flags |= VMetaProperty::AssumedEnumOrSet;
        }
        constexpr int unresolved = assumed | VMetaProperty::InheritMarker1 | VMetaProperty::InheritMarker2;
        // A property is completed when it lacks something, and checked against the one it overrides.
        const bool overrides = m_superclass && m_superclass->property(p.name, true);
        if (!p.readMember || (p.flags & unresolved) || overrides)
            resolveProperty(&p);
    }
}

// Names are compared exactly, so they must be normalised first: "changed( int )" does not find the
// "changed(int)" that build() stored.
VMetaData* VMetaObject::findMember(int kind, const char* name, bool searchSuperclasses) const
{
    if ((kind != SlotMember && kind != SignalMember) || !name)
        return nullptr;
    for (const VMetaObject* meta = this; meta; meta = searchSuperclasses ? meta->m_superclass : nullptr) {
        // d needs no check here, since create() returns no meta-object without it.
        const auto& index = kind == SlotMember ? meta->d->slotByName : meta->d->signalByName;
        const auto it = index.find(name);
        if (it != index.end())
            return it->second;
    }
    return nullptr;
}

VMetaData* VMetaObject::slot(const char* name, bool searchSuperclasses) const
{
    return findMember(SlotMember, name, searchSuperclasses);
}

VMetaData* VMetaObject::signal(const char* name, bool searchSuperclasses) const
{
    return findMember(SignalMember, name, searchSuperclasses);
}

const VMetaProperty* VMetaObject::property(const char* name, bool searchSuperclasses) const
{
    if (!name)
        return nullptr;
    for (const VMetaObject* meta = this; meta; meta = searchSuperclasses ? meta->m_superclass : nullptr) {
        for (int i = 0; i < meta->m_propertyCount; ++i) {
            const VMetaProperty& p = meta->m_properties[i];
            // Invalid properties are skipped, so one that could not be resolved does not hide a
            // valid one of the same name further up.
            if (p.isValid() && std::strcmp(p.name, name) == 0)
                return &p;
        }
    }
    return nullptr;
}

const VMetaEnum* VMetaObject::enumerator(const char* name, bool searchSuperclasses) const
{
    if (!name)
        return nullptr;
    for (const VMetaObject* meta = this; meta; meta = searchSuperclasses ? meta->m_superclass : nullptr) {
        for (int i = 0; i < meta->m_enumCount; ++i) {
            if (std::strcmp(meta->m_enums[i].name, name) == 0)
                return &meta->m_enums[i];
        }
    }
    return nullptr;
}

bool VMetaObject::inherits(const char* className) const
{
    if (!className)
        return false;
    // Starts at the class itself, so a class inherits its own name.
    for (const VMetaObject* meta = this; meta; meta = meta->m_superclass) {
        if (std::strcmp(meta->m_className, className) == 0)
            return true;
    }
    return false;
}

// Adds up whole tables, so a slot listed both here and in a superclass counts twice.
int VMetaObject::numSlots(bool searchSuperclasses) const
{
    int n = 0;
    for (const VMetaObject* meta = this; meta; meta = searchSuperclasses ? meta->m_superclass : nullptr)
        n += meta->m_slotCount;
    return n;
}

int VMetaObject::numSignals(bool searchSuperclasses) const
{
    int n = 0;
    for (const VMetaObject* meta = this; meta; meta = searchSuperclasses ? meta->m_superclass : nullptr)
        n += meta->m_signalCount;
    return n;
}

// The index covers this class's own table only, so the range to walk is numSlots(false), not the
// total with superclasses. An index outside it gives null.
const VMetaData* VMetaObject::slotAt(int index) const
{
    return index >= 0 && index < m_slotCount ? &m_slots[index] : nullptr;
}

const VMetaData* VMetaObject::signalAt(int index) const
{
    return index >= 0 && index < m_signalCount ? &m_signals[index] : nullptr;
}

const VMetaProperty* VMetaObject::propertyAt(int index) const
{
    return index >= 0 && index < m_propertyCount ? &m_properties[index] : nullptr;
}

const VMetaEnum* VMetaObject::enumeratorAt(int index) const
{
    return index >= 0 && index < m_enumCount ? &m_enums[index] : nullptr;
}

// Fills the gaps of one of this class's properties from its superclasses, nearest first. An
// accessor is copied only while it is missing, so the nearest class that offers one supplies it,
// while the type check is repeated at every level.
void VMetaObject::resolveProperty(VMetaProperty* p)
{
    if (!p)
        return;
    // Every class of the chain is asked, not only the first that has the property.
    for (const VMetaObject* k = m_superclass; k; k = k->m_superclass) {
        const VMetaProperty* q = nullptr;
        for (int i = 0; i < k->m_propertyCount; ++i) {
            const VMetaProperty& candidate = k->m_properties[i];
            if (candidate.isValid() && std::strcmp(candidate.name, p->name) == 0) {
                q = &candidate;
                break;
            }
        }
        if (q) {
            // A clash of types only warns; the steps below still run.
            if (!sameType(p->type, q->type))
                vWarning("VMetaObject::resolveProperty: Attempt to override property type: %s %s::%s clashes "
                         "with %s %s::%s",
                         q->type, k->m_className, q->name, p->type, m_className, p->name);
            // Reader, kind and value type are taken over together, because the kind and type
            // describe that reader.
            if (!p->readMember && q->readMember) {
                p->readMember = q->readMember;
                p->readKind = q->readKind;
                if (!p->valueType || p->valueType != q->valueType) {
                    // The inherited reader decides the value type; a writer of another type would misread it.
                    if (p->writeMember && p->valueType != q->valueType)
                        p->writeMember = nullptr;
                    p->valueType = q->valueType;
                }
            }
            // Comes after the reader step, so a writer just dropped there can be replaced by the
            // one from the same superclass.
            if (!p->writeMember && q->writeMember) {
                p->writeMember = q->writeMember;
                p->writeKind = q->writeKind;
            }
            // A superclass that still carries the inherit flag has no answer of its own, so the
            // walk goes on. The first one without it settles the matter: the flag is cleared and
            // its Marker2, if set, is copied.
            if ((p->flags & VMetaProperty::InheritMarker2) && !(q->flags & VMetaProperty::InheritMarker2)) {
                p->flags &= ~VMetaProperty::InheritMarker2;
                if (q->flags & VMetaProperty::Marker2)
                    p->flags |= VMetaProperty::Marker2;
            }
            // Settled separately from Marker2, so the two answers may come from different classes.
            if ((p->flags & VMetaProperty::InheritMarker1) && !(q->flags & VMetaProperty::InheritMarker1)) {
                p->flags &= ~VMetaProperty::InheritMarker1;
                if (q->flags & VMetaProperty::Marker1)
                    p->flags |= VMetaProperty::Marker1;
            }
        }
        constexpr int assumed =
            VMetaProperty::AssumedEnum | VMetaProperty::AssumedSet | VMetaProperty::AssumedEnumOrSet;
        if ((p->flags & assumed) && p->type) {
            for (int i = 0; i < k->m_enumCount; ++i) {
                VMetaEnum& e = k->m_enums[i];
                if (std::strcmp(e.name, p->type) != 0)
                    continue;
                // A wrong guess between enumeration and set is reported but linked all the same; a
                // property that allows either gives no warning.
                const bool either = p->flags & VMetaProperty::AssumedEnumOrSet;
                if (e.set && !(p->flags & VMetaProperty::AssumedSet) && !either)
                    vWarning("VMetaObject::resolveProperty: The property %s %s::%s assumed that '%s' was listed in "
                             "V_ENUMS, but it was listed in V_SETS",
                             p->type, m_className, p->name, p->type);
                if (!e.set && !(p->flags & VMetaProperty::AssumedEnum) && !either)
                    vWarning("VMetaObject::resolveProperty: The property %s %s::%s assumed that '%s' was listed in "
                             "V_SETS, but it was listed in V_ENUMS",
                             p->type, m_className, p->name, p->type);
                p->flags &= ~VMetaProperty::AssumedEnum;
                // Points into the superclass's table, so the link is good only while that
                // meta-object lives.
                p->enumData = &e;
                break;
            }
        }
    }
    // Judged only after the whole chain was asked. An invalid property stays in the table:
    // propertyAt() still returns it, but property() passes over it.
    if (!p->isValid())
        vWarning("VMetaObject::resolveProperty: Could not resolve property %s::%s. Property not available.",
                 m_className, p->name);
}
