/*
 * Exercises the meta-object system: member tables, lookup by name, typed property access, and the
 * building and freeing of the tables. Small classes declare themselves with V_OBJECT, and the
 * V_META_OBJECT tables below them list the slots, enums and properties that the tests then query
 * through staticMetaObject() or metaObject(). The tables refer to each other along the superclass
 * chain, which the lookups follow when asked to. The tests share one set of meta-objects, and
 * velto_delete_meta_objects() discards it, so a pointer fetched before that call must not be used
 * after it.
 */
#include <doctest.h>
#include <kernel/object/vobject_p.h>
#include <vcstring.h>
#include <vmetaobject.h>
#include <vobject.h>
#include <vstring.h>
#include <vtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// The getters differ on purpose in how they hand out their value: by value, by const reference and
// by pointer. Each form is read in its own way by the property code.
class Gadget : public VObject {
    V_OBJECT(Gadget, VObject)
public:
    enum Mode { Off, On, Auto };
    using VObject::VObject;

    Mode mode() const { return m_mode; }
    void setMode(Mode mode) { m_mode = mode; }
    // Returns int although the property is declared with the type name Alignment, so the link to
    // that enumerator has to come from the name in the table.
    int alignment() const { return m_alignment; }
    void setAlignment(int alignment) { m_alignment = alignment; }
    const VString& label() const { return m_label; }
    void setLabel(const VString& label) { m_label = label; }
    void resetLabel() { m_label = "default"; }
    // Shares the label's text and has no setter. A null return stands for "no title", which a read
    // turns into a null string.
    const VString* title() const { return m_hasTitle ? &m_label : nullptr; }
    int size() const { return m_size; }
    bool m_hasTitle = false;
    int m_size = 3;

private:
    Mode m_mode = Off;
    int m_alignment = AlignLeft;
    VString m_label;
};

// Completes and overrides some of Gadget's properties.
class Gizmo : public Gadget {
    V_OBJECT(Gizmo, Gadget)
public:
    using Gadget::Gadget;
    // Stores twice the value, so a test can tell that this setter ran: writing 5 reads back as 10.
    void setSize(int size) { m_size = size * 2; }
    // Published under the name label, which Gadget already uses for a VString, to provoke the type
    // clash.
    bool isLabelled() const { return !label().isEmpty(); }
    // No class in the chain offers a getter for this, so the property cannot be completed.
    void setGhost(int) {}
    Orientation direction() const { return Vertical; }
};

// Slots only in the superclass.
class Quiet : public Gadget {
    V_OBJECT(Quiet, Gadget)
public:
    using Gadget::Gadget;
};

// Another test file has a class of this name too.
class Sender : public VObject {
    V_OBJECT(Sender, VObject)
public:
    void onlyHere() {}
};

// Lists a slot onlyHere() in its own table too, while the method itself is inherited from Sender.
class Relay : public Sender {
    V_OBJECT(Relay, Sender)
};

// A class with no members of its own, as most styles are.
class Bare : public Gadget {
    V_OBJECT(Bare, Gadget)
};

} // namespace

// clang-format off
V_META_OBJECT(Gadget,
    V_SLOT(resetLabel, ()),
    V_ENUM(Mode, Off, On, Auto),
    V_PROPERTY(Mode, mode, mode, setMode),
    V_PROPERTY_FLAGS(VMetaProperty::AssumedSet, Alignment, alignment, alignment, setAlignment),
    V_PROPERTY(VString, label, label, setLabel, resetLabel),
    V_PROPERTY(VString, title, title),
    V_PROPERTY(int, size, size))
V_META_OBJECT(Gizmo,
    V_PROPERTY(int, size, V_NONE, setSize),
    V_PROPERTY(bool, label, isLabelled),
    V_PROPERTY(int, ghost, V_NONE, setGhost),
    V_PROPERTY_FLAGS(VMetaProperty::AssumedEnum, Alignment, placement, alignment),
    V_PROPERTY_FLAGS(VMetaProperty::AssumedSet, Orientation, direction, direction))
V_META_OBJECT(Quiet,
    V_PROPERTY(int, size, size))
V_META_OBJECT(Sender,
    V_SLOT(onlyHere, ()))
V_META_OBJECT(Relay,
    V_SLOT(onlyHere, ()))
V_META_OBJECT(Bare)
// clang-format on

TEST_CASE("the object model's own meta-object")
{
    const VMetaObject* meta = VObject::staticMetaObject();
    CHECK(std::string(meta->className()) == "VObject");
    CHECK(std::string(meta->superClassName()).empty());
    CHECK(meta->superClass() == nullptr);
    CHECK(meta->numSlots() == 1);
    CHECK(std::string(meta->slotAt(0)->name) == "cleanupEventFilter()");
    CHECK(meta->numSignals() == 1);
    CHECK(std::string(meta->signalAt(0)->name) == "destroyed()");
    const VMetaProperty* name = meta->property("name");
    CHECK(name);
    // CHECK reports a failure but carries on, so the early return keeps the lines below from
    // dereferencing null.
    if (!name)
        return;
    CHECK(std::string(name->type) == "VCString");
    CHECK(name->readKind == VMetaProperty::AsText);
    CHECK(name->writeKind == VMetaProperty::AsText);
    CHECK(meta->numEnumerators() == 3);
    const VMetaEnum* alignment = meta->enumeratorAt(0);
    CHECK(std::string(alignment->name) == "Alignment");
    CHECK(alignment->set);
    CHECK(alignment->count == 8);
    CHECK(std::string(alignment->items[6].key) == "AlignCenter");
    CHECK(alignment->items[6].value == 36);
    CHECK(alignment->items[7].value == 1024);
    // An enum and not a set, which is why Gizmo's direction property, flagged as a set, draws a
    // warning.
    CHECK_FALSE(meta->enumerator("Orientation")->set);
    CHECK(meta->enumerator("TextFormat")->items[2].value == AutoText);
    CHECK(meta->enumerator("Alignment", true) == alignment);
}

TEST_CASE("member dictionaries are sized by the number of members")
{
    // The values sit on both sides of each step: the bucket count changes between 5 and 6, 9 and
    // 10, and 13 and 14, and then stays at 23, even for 35 members.
    const int counts[] = {5, 6, 9, 10, 13, 14, 35};
    const int buckets[] = {5, 11, 11, 17, 17, 23, 23};
    for (int i = 0; i < 7; ++i) {
        CAPTURE(counts[i]);
        CHECK(velto_meta_dict_size(counts[i]) == buckets[i]);
    }
}

TEST_CASE("looking members up: kinds, superclasses and normalised names")
{
    const VMetaObject* quiet = Quiet::staticMetaObject();
    CHECK(quiet->numSlots() == 0);
    CHECK(quiet->slot("resetLabel()") == nullptr);
    // Passing true extends the search to the superclasses. The result is the superclass's own
    // entry, not a copy, so the pointers are equal.
    CHECK(quiet->slot("resetLabel()", true) == Gadget::staticMetaObject()->slot("resetLabel()"));
    // The first argument selects the kind of member. With 3 nothing is found, even for a name that
    // slot() does find.
    CHECK(quiet->findMember(3, "resetLabel()", true) == nullptr);
    CHECK(quiet->signal("destroyed()", true) != nullptr);
    CHECK(quiet->inherits("Gadget"));
    CHECK_FALSE(quiet->inherits("Gizmo"));

    struct Case {
        const char* text;
        const char* normalized;
    };
    // A space survives only where it separates two words, as in "unsigned int". A lone void
    // argument disappears, and a leading digit keeps its space.
    const Case cases[] = {
        {"  moved ( int , int ) ", "moved(int,int)"},
        {"take(unsigned   int)", "take(unsigned int)"},
        {"take(const char *)", "take(const char*)"},
        {"take(const VString &, bool)", "take(const VString&,bool)"},
        {"fired(void)", "fired()"},
        {"2 fired()", "2 fired()"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        CHECK(std::string(velto_remove_white_space(c.text).data()) == c.normalized);
    }
}

TEST_CASE("properties read, write and reset by name, with their value types checked")
{
    Gadget gadget;
    const VMetaObject* meta = gadget.metaObject();
    const VMetaProperty* mode = meta->property("mode");
    CHECK(mode);
    if (!mode)
        return;
    CHECK(mode->enumData == meta->enumerator("Mode"));
    CHECK(mode->write(&gadget, Gadget::Auto));
    Gadget::Mode value = Gadget::Off;
    CHECK(mode->read(&gadget, &value));
    CHECK(value == Gadget::Auto);
    int wrongType = 0;
    CHECK_FALSE(mode->read(&gadget, &wrongType));
    // 2 is the number behind Auto, but it arrives as an int. The value's type has to match the
    // property's, so it is rejected.
    CHECK_FALSE(mode->write(&gadget, 2));

    const VMetaProperty* alignment = meta->property("alignment");
    // Gadget declares no Alignment of its own; the link leads to the enumerator in VObject's
    // table.
    CHECK(alignment->enumData == VObject::staticMetaObject()->enumerator("Alignment"));
    CHECK(alignment->isValid());

    const VMetaProperty* label = meta->property("label");
    CHECK(label->readKind == VMetaProperty::ByReference);
    CHECK(label->write(&gadget, VString("lamp")));
    CHECK(label->reset(&gadget));
    VString text;
    CHECK(label->read(&gadget, &text));
    CHECK(text == VString("default"));

    const VMetaProperty* title = meta->property("title");
    CHECK(title->readKind == VMetaProperty::ByPointer);
    CHECK_FALSE(title->isWritable());
    CHECK_FALSE(title->write(&gadget, VString("x")));
    CHECK_FALSE(title->reset(&gadget));
    CHECK(title->read(&gadget, &text));
    // The read succeeds with a null pointer from the getter and overwrites the "default" left in
    // text by the label check.
    CHECK(text.isNull());
    gadget.m_hasTitle = true;
    CHECK(title->read(&gadget, &text));
    CHECK(text == VString("default"));

    CHECK(meta->property("name") == nullptr);
    CHECK(meta->property("name", true) == VObject::staticMetaObject()->property("name"));
}

TEST_CASE("a subclass's properties are completed from its superclasses, with warnings where they clash")
{
    // The expectations are set up before Gizmo's meta-object is asked for, since its properties
    // are completed and the clashes reported at that point. Nothing earlier in the file builds it.
    vtest::ExpectWarning clash("VMetaObject::resolveProperty: Attempt to override property type: VString "
                               "Gadget::label clashes with bool Gizmo::label");
    vtest::ExpectWarning ghost("VMetaObject::resolveProperty: Could not resolve property Gizmo::ghost. "
                               "Property not available.");
    vtest::ExpectWarning assumed("VMetaObject::resolveProperty: The property Alignment Gizmo::placement assumed "
                                 "that 'Alignment' was listed in V_ENUMS, but it was listed in V_SETS");
    vtest::ExpectWarning assumedSet("VMetaObject::resolveProperty: The property Orientation Gizmo::direction "
                                    "assumed that 'Orientation' was listed in V_SETS, but it was listed in V_ENUMS");
    const VMetaObject* meta = Gizmo::staticMetaObject();
    Gizmo gizmo;
    const VMetaProperty* size = meta->property("size");
    CHECK(size);
    if (!size)
        return;
    // Gizmo's table gives only a setter for size. The getter used two lines below is taken over
    // from Gadget.
    CHECK(size->write(&gizmo, 5));
    int value = 0;
    CHECK(size->read(&gizmo, &value));
    CHECK(value == 10);
    // A property that could not be completed is left out altogether, also when superclasses are
    // searched.
    CHECK(meta->property("ghost", true) == nullptr);
    const VMetaProperty* placement = meta->property("placement");
    // The wrong assumption costs only a warning; the property is still linked to the right
    // enumerator.
    CHECK(placement->enumData == VObject::staticMetaObject()->enumerator("Alignment"));
    const VMetaProperty* direction = meta->property("direction");
    REQUIRE(direction);
    CHECK(direction->enumData == VObject::staticMetaObject()->enumerator("Orientation"));
    // Starts as true so that the false checked below must have been written by the read.
    bool labelled = true;
    CHECK(meta->property("label")->read(&gizmo, &labelled));
    CHECK_FALSE(labelled);
}

TEST_CASE("freeing the meta-objects resets every class's pointer, so that they are built afresh")
{
    // Makes sure there is something to free, even when this test runs alone.
    Gadget::staticMetaObject();
    velto_delete_meta_objects();
    CHECK(velto_find_meta_object("Gadget") == nullptr);
    CHECK(velto_find_meta_object("VObject") == nullptr);
    const VMetaObject* rebuilt = Gadget::staticMetaObject();
    CHECK(velto_find_meta_object("Gadget") == rebuilt);
    // Rebuilding Gadget has rebuilt VObject's meta-object as well, and the link points to the new
    // one.
    CHECK(rebuilt->superClass() == velto_find_meta_object("VObject"));
    Gadget gadget;
    CHECK(gadget.inherits("VObject"));
    CHECK(gadget.metaObject() == rebuilt);
}

TEST_CASE("a subclass links to its own superclass's meta-object, even when another class has that name")
{
    const VMetaObject* relay = Relay::staticMetaObject();
    // Compares pointers and not names, because a lookup by the name "Sender" could return the
    // other class of that name.
    CHECK(relay->superClass() == Sender::staticMetaObject());
    CHECK(relay->superClass()->slot("onlyHere()") != nullptr);
    const VMetaObject* bare = Bare::staticMetaObject();
    CHECK(std::string(bare->className()) == "Bare");
    CHECK(bare->numSlots() == 0);
    CHECK(bare->numProperties() == 0);
    CHECK(bare->inherits("Gadget"));
}

TEST_CASE("an object whose children and connections went early frees the meta-objects and still dies cleanly")
{
    VObject* owner = new Gadget;
    Gadget* child = new Gadget(owner);
    VObject::connect(child, SIGNAL(destroyed()), owner, SLOT(resetLabel()));
    // Together with the line above this connects the two objects in both directions, so either
    // one's end concerns the other.
    VObject::connect(owner, SIGNAL(destroyed()), child, SLOT(resetLabel()));
    // Deletes child, so that pointer must not be used from here on.
    VObjectAccess::deleteChildren(owner);
    VObjectAccess::dropConnections(owner);
    velto_delete_meta_objects();
    delete owner;
    // A null result shows that the destructor did not ask for the meta-object again, which would
    // have built a new one after the cleanup.
    CHECK(velto_find_meta_object("Gadget") == nullptr);
}
