#include <doctest.h>
#include <vobject.h>

#include <string>

namespace {

class Lamp : public VObject {
    V_OBJECT(Lamp, VObject)
public:
    explicit Lamp(VObject* parent = nullptr, const char* name = nullptr)
        : VObject(parent, name)
    {
    }
    bool isOn() const { return m_on; }
    void setOn(bool on)
    {
        if (m_on == on)
            return;
        m_on = on;
        toggled(on);
    }

    // Signals
    void toggled(bool on);

private:
    bool m_on = false;
};

} // namespace

V_META_OBJECT(Lamp,
    V_SLOT(setOn, (bool)),
    V_SIGNAL(toggled, (bool)),
    V_PROPERTY(bool, on, isOn, setOn))

TEST_CASE("a lamp's toggled signal switches a connected lamp")
{
    Lamp a;
    Lamp b;
    CHECK(VObject::connect(&a, SIGNAL(toggled(bool)), &b, SLOT(setOn(bool))));
    a.setOn(true);
    CHECK(b.isOn());
    CHECK(std::string(a.className()) == "Lamp");
}

TEST_CASE("a lamp's property reads and writes by name")
{
    Lamp lamp;
    const VMetaProperty* on = lamp.metaObject()->property("on", true);
    CHECK(on);
    if (!on)
        return;
    CHECK(on->write(&lamp, true));
    bool value = false;
    CHECK(on->read(&lamp, &value));
    CHECK(value);
    const VMetaProperty* nameProperty = lamp.metaObject()->property("name", true);
    CHECK(nameProperty);
    if (!nameProperty)
        return;
    CHECK(nameProperty->write(&lamp, static_cast<const char*>("kitchen")));
    CHECK(std::string(lamp.name()) == "kitchen");
    int wrong = 0;
    CHECK_FALSE(on->read(&lamp, &wrong));
}

TEST_CASE("deleting a parent deletes its children")
{
    VObject* parent = new VObject;
    Lamp* a = new Lamp(parent, "a");
    Lamp* b = new Lamp(parent, "b");
    CHECK(parent->childCount() == 2);
    CHECK(parent->firstChild() == a);
    CHECK(parent->lastChild() == b);
    const VLifeGuard guardA(a);
    const VLifeGuard guardB(b);
    delete parent;
    CHECK_FALSE(guardA);
    CHECK_FALSE(guardB);
}
