#ifndef VMETAOBJECT_H
#define VMETAOBJECT_H

/// Run-time class information: the slots, signals, properties and enumerations of a class, built once from its
/// V_META_OBJECT list (see vobjectdefs.h) and kept in one process-wide dictionary by class name.

#include <vobjectdefs.h>
#include <vstring.h>

class VCString;

/// One slot or signal: its normalised signature and the thunk that calls it.
struct VMetaData {
    const char* name = nullptr; ///< normalised signature without code character, such as "setEnabled(bool)"
    VMemberThunk member = nullptr;
};

/// One enumerator.
struct VMetaEnumItem {
    const char* key;
    int value;
};

/// One enumeration, or a set of bit flags that combine.
struct VMetaEnum {
    const char* name = nullptr;
    int count = 0;
    VMetaEnumItem* items = nullptr; ///< owned
    bool set = false;
};

/// One property. Read, write and reset go through typed thunks; read() and write() check the value type.
struct VMetaProperty {
    enum Flag {
        AssumedEnum = 0x01,      ///< the type is taken to be an enumeration of a superclass, still to be found
        AssumedSet = 0x02,       ///< the type is taken to be a set of a superclass, still to be found
        AssumedEnumOrSet = 0x04, ///< the type is an enumeration or set of a superclass, either accepted
        InheritMarker2 = 0x08,   ///< Marker2 is to be taken from the superclass's property of the same name
        InheritMarker1 = 0x10,   ///< Marker1 is to be taken from the superclass's property of the same name
        Marker1 = 0x20,          ///< stored and passed on for tools; the toolkit gives it no meaning
        Marker2 = 0x40           ///< likewise
    };
    /// How a member gives or takes the value.
    enum Kind { NoMember = 0, ByValue = 1, ByReference = 2, ByPointer = 3, AsText = 4 };

    const char* type = nullptr; ///< the type's name as recorded, such as "bool", "VRect" or "BackgroundMode"
    const char* name = nullptr;
    void (*readMember)(VObject*, void*) = nullptr;
    void (*writeMember)(VObject*, const void*) = nullptr;
    void (*resetMember)(VObject*) = nullptr;
    VMetaEnum* enumData = nullptr; ///< the enumeration the type names, when it names one
    int readKind = NoMember;
    int writeKind = NoMember;
    int flags = 0;
    const void* valueType = nullptr; ///< identifies the C++ type that read and write use

    /// Readable and completely resolved.
    bool isValid() const { return readMember && !(flags & (AssumedEnum | InheritMarker2 | InheritMarker1)); }
    bool isWritable() const { return writeMember != nullptr; }

    /// Reads the property of \a object into \a value. False, leaving \a value alone, when the property cannot be read
    /// or its value is not a \a T (for the "name" property, a const char*).
    template <class T>
    bool read(const VObject* object, T* value) const
    {
        if (!readMember || valueType != velto_meta::typeTag<T>())
            return false;
        readMember(const_cast<VObject*>(object), value);
        return true;
    }

    /// Writes \a value into the property of \a object; false when it is read-only or takes no \a T.
    template <class T>
    bool write(VObject* object, const T& value) const
    {
        if (!writeMember || valueType != velto_meta::typeTag<T>())
            return false;
        writeMember(object, &value);
        return true;
    }

    /// Calls the reset member; false when there is none.
    bool reset(VObject* object) const
    {
        if (!resetMember)
            return false;
        resetMember(object);
        return true;
    }
};

/// The meta-object of one class. Built on first use by the class's staticMetaObject; owned by the class dictionary.
class VMetaObject {
public:
    /// Builds and registers a meta-object from tables made with the allocators below, which it takes over.
    /// The superclass is looked up in the class dictionary by \a superclassName; it stays null when not found.
    static VMetaObject* create(const char* className, const char* superclassName, VMetaData* slots, int slotCount,
                               VMetaData* signals, int signalCount, VMetaProperty* properties, int propertyCount,
                               VMetaEnum* enums, int enumCount);
    /// The short form, with slots and signals only.
    static VMetaObject* create(const char* className, const char* superclassName, VMetaData* slots, int slotCount,
                               VMetaData* signals, int signalCount);
    virtual ~VMetaObject();

    /// Table allocators; each gives null for a count of 0 or less.
    static VMetaData* newMetaData(int count);
    static VMetaEnum* newMetaEnum(int count);
    static VMetaEnumItem* newEnumItems(int count);
    static VMetaProperty* newMetaProperty(int count);

    const char* className() const { return m_className; }
    const char* superClassName() const { return m_superclassName; }
    VMetaObject* superClass() const { return m_superclass; }

    /// Slot or signal by normalised signature without code character; a subclass's member hides its superclass's.
    VMetaData* slot(const char* name, bool searchSuperclasses = false) const;
    VMetaData* signal(const char* name, bool searchSuperclasses = false) const;
    /// The kinds of member; they are also the code characters of SLOT() ('1') and SIGNAL() ('2') texts.
    enum MemberKind { SlotMember = 1, SignalMember = 2 };
    /// \a kind a MemberKind; any other kind finds nothing.
    VMetaData* findMember(int kind, const char* name, bool searchSuperclasses) const;
    /// The first valid property of that name, in table order, then in the superclasses when asked.
    const VMetaProperty* property(const char* name, bool searchSuperclasses = false) const;
    const VMetaEnum* enumerator(const char* name, bool searchSuperclasses = false) const;
    /// True when this class or a superclass is named \a className (case-sensitive).
    bool inherits(const char* className) const;

    int numSlots(bool searchSuperclasses = false) const;
    int numSignals(bool searchSuperclasses = false) const;
    int numProperties() const { return m_propertyCount; }
    int numEnumerators() const { return m_enumCount; }
    /// The records of this class's own tables, in table order.
    const VMetaData* slotAt(int index) const;
    const VMetaData* signalAt(int index) const;
    const VMetaProperty* propertyAt(int index) const;
    const VMetaEnum* enumeratorAt(int index) const;

    /// Completes \a property, one of this class's own, from the properties and enumerations of the superclasses.
    void resolveProperty(VMetaProperty* property);

    /// Builds a class's meta-object from its V_META_OBJECT entries and stores it in \a classPointer, which is reset
    /// to null when the meta-objects are freed. \a superclass is the meta-object the direct superclass gave; it is
    /// the link when it carries \a superclassName, so that two classes of one name elsewhere do not mix. Used by the
    /// macros.
    static VMetaObject* build(const char* className, const char* superclassName, VMetaObject* superclass,
                              const velto_meta::Entry* entries, int count, VMetaObject** classPointer);

    /// The signal record that the signal function at \a entry of the V_META_OBJECT list emits. Used by the macros.
    const VMetaData* signalOfEntry(int entry) const
    {
        return entry >= 0 && entry < m_entryCount ? m_signalOfEntry[entry] : nullptr;
    }

private:
    VMetaObject() = default;
    VMetaObject(const VMetaObject&) = delete;
    VMetaObject& operator=(const VMetaObject&) = delete;
    struct Private;

    void linkProperties();

    const char* m_className = nullptr;
    const char* m_superclassName = nullptr;
    VMetaObject* m_superclass = nullptr;
    VMetaData* m_slots = nullptr;
    int m_slotCount = 0;
    VMetaData* m_signals = nullptr;
    int m_signalCount = 0;
    VMetaProperty* m_properties = nullptr;
    int m_propertyCount = 0;
    VMetaEnum* m_enums = nullptr;
    int m_enumCount = 0;
    const VMetaData** m_signalOfEntry = nullptr; // for each V_META_OBJECT entry, the signal it defines, or null
    int m_entryCount = 0;
    Private* d = nullptr; // name look-ups, owned texts and the class pointer
    friend struct VMetaObjectAccess;
};

/// Normalises a signature for look-up: leading and inner white space goes, except that one blank is kept between
/// two identifier characters, and the first "(void)" becomes "()". The caller owns the returned text (delete[]).
char* velto_normalize_signature(const char* signature);

/// The same as a VCString: the normalised texts that the tables hold and that look-ups compare.
VCString velto_remove_white_space(const char* signature);

/// The translation of \a text in \a context (a class name): there are no translators, so the text itself, read as
/// Latin-1; a null text gives the null string. A class's tr() calls it with its class name.
VString velto_translate(const char* context, const char* text);

/// The bucket count a member dictionary of \a count members is given: 5, 11, 17 or 23.
int velto_meta_dict_size(int count);

/// The meta-object registered for \a className, or null.
VMetaObject* velto_find_meta_object(const char* className);

#endif
