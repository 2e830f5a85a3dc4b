/*
 * Pins down how VObject keeps its tree, names, class data, event filters and posted events, also
 * when memory runs out or handlers delete objects. Node logs the events and destruction that reach
 * it and Witness logs destroyed() signals, so a test builds a small tree, disturbs it and compares
 * the logs with an exact order. Destruction goes through the global journal, which outlives a
 * single test and must be cleared before it is compared. Child events are posted rather than sent,
 * so velto_send_posted_events() has to run before childEvents is read. The case without an
 * application object runs in a child process.
 */
#include <doctest.h>
#include <kernel/application/vapplication_p.h>
#include <kernel/object/vobject_p.h>
#include <vevent.h>
#include <vguardedptr.h>
#include <vmetaobject.h>
#include <vobject.h>
#include <vobjectlist.h>
#include <vsignalrecorder.h>
#include <vtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Writes down what happens to objects, in order.
std::vector<std::string> journal;

// The general test object: its handlers either count or hand over to a std::function that a test
// sets, so a test can put its own behaviour into a destructor or a filter without another class.
class Node : public VObject {
    V_OBJECT(Node, VObject)
public:
    explicit Node(VObject* parent = nullptr, const char* name = nullptr) : VObject(parent, name) {}
    ~Node() override
    {
        // The name is written before onDestroy runs, so an object deleted by the hook is logged
        // after this one. Children follow too, because VObject's destructor, which deletes them,
        // runs after this body.
        journal.push_back(std::string("~") + name());
        if (onDestroy)
            onDestroy();
    }
    // Sets the flag on an object that is no VWidget, which is enough to take the widget branch of
    // insertChild() without creating a window.
    void markAsWidget() { setObjectFlag(IsWidget); }
    bool hasTimers() const { return testObjectFlag(HasTimers); }
    std::function<void()> onDestroy;
    std::vector<int> childEvents;
    std::function<bool(VObject*, VEvent*)> filter;
    int timerEvents = 0;

    // Returning true takes the event and ends the filtering; a node without a filter function lets
    // everything pass.
    bool eventFilter(VObject* watched, VEvent* event) override { return filter ? filter(watched, event) : false; }

protected:
    // Keeps only the type, since a removal event can arrive after the child it tells of has been
    // deleted.
    void childEvent(VChildEvent* event) override { childEvents.push_back(event->type()); }
    void timerEvent(VTimerEvent*) override { ++timerEvents; }
};

// Adds no behaviour; it gives the class tests a second level below Node, so that inherits() and
// queryList() have a subclass to tell from its base.
class Leaf : public Node {
    V_OBJECT(Leaf, Node)
public:
    using Node::Node;
};

// Records the parent each object had when its destroyed() was emitted.
class Witness : public VObject {
    V_OBJECT(Witness, VObject)
public:
    // Several objects may be connected to the one slot; died() tells them apart by sender().
    void watch(VObject* object) { VObject::connect(object, SIGNAL(destroyed()), this, SLOT(died())); }
    std::vector<std::string> deaths;

private:
    void died()
    {
        // The sender is in the middle of its destruction here, so the slot copies the name at once
        // and keeps no pointer. The parent link is read now because the tests check that it is
        // already cut when destroyed() goes out.
        const VObject* dying = sender();
        deaths.push_back(std::string(dying->name()) + (dying->parent() ? " with parent" : " without parent"));
    }
};

// A class whose meta-object no other test asks for, so that it is still to be built.
class Unbuilt : public VObject {
    V_OBJECT(Unbuilt, VObject)
public:
    int pings = 0;

private:
    void ping() { ++pings; }
};

// Walks the whole chain of parentless objects instead of looking at its head, since any object
// made later, such as a test's own parent node, comes before the one looked for. It compares
// addresses only and does not read through the argument.
bool isParentless(const VObject* object)
{
    for (const VObject* o = VObjectAccess::firstParentless(); o; o = VObjectAccess::nextSibling(o)) {
        if (o == object)
            return true;
    }
    return false;
}

// Takes ownership of the list and deletes it after copying the names; the listed objects stay
// alive. The list must not be null, so a query that finds nothing has to return an empty list for
// this to work.
std::vector<std::string> names(VObjectList* list)
{
    std::vector<std::string> result;
    for (VObjectListIt it(*list); it.current(); ++it)
        result.push_back(it.current()->name());
    delete list;
    return result;
}

} // namespace

// clang-format off
V_META_OBJECT(Node,
    V_SLOT(markAsWidget, ()))
V_META_OBJECT(Leaf,
    V_SLOT(markAsWidget, ()))
V_META_OBJECT(Witness,
    V_SLOT(died, ()))
V_META_OBJECT(Unbuilt,
    V_SLOT(ping, ()))
// clang-format on

TEST_CASE("a new child is its parent's last child, and the parent is posted one child-inserted event")
{
    // The parent is followed by a flush, so that the only events waiting afterwards are those that
    // the two insertions post. The children are reachable through firstChild() and lastChild() at
    // once, while childEvents stays empty until the second flush.
    Node parent(nullptr, "parent");
    velto_send_posted_events();
    Node* first = new Node(&parent, "first");
    Node* second = new Node(&parent, "second");
    CHECK(parent.firstChild() == first);
    CHECK(parent.lastChild() == second);
    CHECK(parent.childCount() == 2);
    CHECK(first->parent() == &parent);
    CHECK(parent.childEvents.empty());
    velto_send_posted_events();
    CHECK(parent.childEvents == std::vector<int>{VEvent::ChildInserted, VEvent::ChildInserted});
}

TEST_CASE("parentless objects are listed newest first until they get a parent")
{
    Node older(nullptr, "older");
    Node newer(nullptr, "newer");
    CHECK(VObjectAccess::firstParentless() == &newer);
    CHECK(VObjectAccess::nextSibling(&newer) == &older);
    Node parent;
    parent.insertChild(&newer);
    // The node named parent is itself parentless and newer than both others, so the list's head
    // can no longer answer the question and the list is searched.
    CHECK_FALSE(isParentless(&newer));
    // Besides testing the way back into the list, this keeps newer from being deleted by its
    // parent: newer is on the stack, and parent, declared last, is destroyed first.
    parent.removeChild(&newer);
    CHECK(isParentless(&newer));
    CHECK(newer.parent() == nullptr);
    CHECK(parent.childCount() == 0);
    CHECK(parent.children().isEmpty());
}

TEST_CASE("an object moved to another parent is in no parentless list, and a dying child is never listed")
{
    Node first;
    Node second;
    Node* child = new Node(&first, "child");
    second.insertChild(child);
    CHECK(child->parent() == &second);
    CHECK(first.childCount() == 0);
    CHECK_FALSE(isParentless(child));

    Node* dying = new Node(&first, "dying");
    // The head is noted while the dying child still has its parent. Its destructor cuts that link,
    // and must do so without passing the object through the parentless list as removeChild() does.
    const VObject* listedBefore = VObjectAccess::firstParentless();
    delete dying;
    CHECK(VObjectAccess::firstParentless() == listedBefore);
}

TEST_CASE("inserting a child twice, or reparenting a widget, warns")
{
    Node parent;
    Node* child = new Node(&parent, "kid");
    {
        // The message names the object as class and name, Node::kid. The second insertion is
        // refused, so the count stays at 1 instead of the child being linked twice.
        vtest::ExpectWarning warning("VObject::insertChild: Object Node::kid already in list");
        parent.insertChild(child);
    }
    CHECK(parent.childCount() == 1);

    Node other;
    Node* widget = new Node(&other, "widget");
    widget->markAsWidget();
    {
        vtest::ExpectWarning warning("VObject::insertChild: Cannot reparent a widget, use VWidget::reparent() instead");
        parent.insertChild(widget);
    }
    // The warning does not stop the move: the flagged object leaves other and becomes the last
    // child of parent.
    CHECK(widget->parent() == &parent);
    CHECK(parent.lastChild() == widget);
}

TEST_CASE("deleting a parent deletes its subtree children first to last, each after its parent link is cut")
{
    // Nodes destroyed by earlier tests have written here too, so the journal must be emptied
    // first.
    journal.clear();
    Witness witness;
    Node* root = new Node(nullptr, "root");
    Node* a = new Node(root, "a");
    Node* a1 = new Node(a, "a1");
    Node* b = new Node(root, "b");
    for (VObject* o : {static_cast<VObject*>(a), static_cast<VObject*>(a1), static_cast<VObject*>(b)})
        witness.watch(o);
    delete root;
    // A parent's name comes before its children's, as ~Node logs before the base destructor
    // deletes them, so the order is pre-order: a1 follows a and precedes b.
    CHECK(journal == std::vector<std::string>{"~root", "~a", "~a1", "~b"});
    CHECK(witness.deaths == std::vector<std::string>{"a without parent", "a1 without parent", "b without parent"});
}

TEST_CASE("a child whose deletion deletes its sibling, the next and last child, is deleted once")
{
    journal.clear();
    Node* root = new Node(nullptr, "root");
    Node* first = new Node(root, "first");
    Node* last = new Node(root, "last");
    // The root is in the middle of deleting its children when this removes the one it would take
    // next. A next pointer fetched before deleting first would dangle; the journal shows ~last
    // exactly once if the loop copes.
    first->onDestroy = [last] { delete last; };
    delete root;
    CHECK(journal == std::vector<std::string>{"~root", "~first", "~last"});
}

TEST_CASE("a walk over the children visits each child once while handlers delete and add children")
{
    Node parent;
    Node* a = new Node(&parent, "a");
    Node* b = new Node(&parent, "b");
    Node* c = new Node(&parent, "c");
    std::vector<std::string> visited;
    for (VObject* child : parent.children()) {
        visited.push_back(child->name());
        // Visiting a removes c before it is reached and appends a node the walk must not meet, so
        // only b is left to visit. Deleting b then takes away the walk's current position, and the
        // loop still has to find its end.
        if (child == a) {
            delete c; // the last child, not yet visited
            new Node(&parent, "added");
        }
        if (child == b)
            delete b; // the child being visited
    }
    CHECK(visited == std::vector<std::string>{"a", "b"});
    // Of a, b, c and added, the handlers deleted c and b, which leaves a and added.
    CHECK(parent.childCount() == 2);

    std::vector<std::string> backward;
    for (VObject* child : parent.childrenBackward())
        backward.push_back(child->name());
    CHECK(backward == std::vector<std::string>{"added", "a"});
}

TEST_CASE("a walk meets a child raised ahead of it once, and one raised after its visit not again")
{
    Node parent;
    Node* a = new Node(&parent, "a");
    Node* b = new Node(&parent, "b");
    Node* c = new Node(&parent, "c");
    std::vector<std::string> visited;
    for (VObject* child : parent.children()) {
        visited.push_back(child->name());
        // The children go from a, b, c to a, c, b and then to c, b, a. The walk has met a, goes on
        // with c and b, and must not report a again although it now stands at the end.
        if (child == a) {
            VObjectAccess::moveToEnd(b); // not met yet: met after c
            VObjectAccess::moveToEnd(a); // met already
        }
    }
    CHECK(visited == std::vector<std::string>{"a", "c", "b"});
    CHECK(parent.firstChild() == c);
    // Turns c, b, a into a, c, b, so b becomes the last child.
    VObjectAccess::moveToFront(a);
    CHECK(parent.firstChild() == a);
    CHECK(parent.lastChild() == b);
}

TEST_CASE("a walk ends when a handler deletes the object whose children it walks")
{
    Node* parent = new Node;
    new Node(parent, "a");
    new Node(parent, "b");
    int visits = 0;
    for (VObject* child : parent->children()) {
        (void)child;
        ++visits;
        // After this the child pointer dangles too, so the body only counts. The loop's own state
        // must notice that the parent is gone before it looks for a next child.
        delete parent;
    }
    CHECK(visits == 1);
}

TEST_CASE("a life guard turns false when its object is deleted")
{
    Node* node = new Node;
    const VLifeGuard outer(node);
    {
        // This guard goes out of scope while outer still watches the same object, so its departure
        // must leave outer registered; other is then added after that removal. Both remaining
        // guards have to be cleared by the one deletion.
        const VLifeGuard inner(node);
        CHECK(inner);
    }
    const VLifeGuard other(node);
    CHECK(outer.object() == node);
    delete node;
    CHECK_FALSE(outer);
    CHECK_FALSE(other);
    CHECK(outer.object() == nullptr);
}

TEST_CASE("names: unnamed, a default, and renaming to the object's own name")
{
    Node unnamed;
    CHECK(std::string(unnamed.name()) == "unnamed");
    CHECK(std::string(unnamed.name("x")) == "x");
    // The argument is returned as it is for an unnamed object, so an explicit null gives null and
    // not the text "unnamed" that name() without an argument gives.
    CHECK(unnamed.name(nullptr) == nullptr);
    Node named(nullptr, "lamp");
    // The new name is the very string the object already returns as its own, so setName() must
    // copy it before releasing the old one.
    named.setName(named.name());
    CHECK(std::string(named.name()) == "lamp");
    named.setName(nullptr);
    CHECK(std::string(named.name()) == "unnamed");
}

TEST_CASE("class names are tested along the superclass chain")
{
    Leaf leaf;
    CHECK(std::string(leaf.className()) == "Leaf");
    CHECK(leaf.inherits("Leaf"));
    CHECK(leaf.inherits("Node"));
    CHECK(leaf.inherits("VObject"));
    // The comparison is case-sensitive, and Witness shares only the base VObject with Leaf, so
    // neither name is found on the chain from Leaf through Node to VObject.
    CHECK_FALSE(leaf.inherits("leaf"));
    CHECK_FALSE(leaf.inherits("Witness"));
}

TEST_CASE("queryList finds descendants by class and by name, in pre-order")
{
    Node root(nullptr, "root");
    Node* a = new Node(&root, "alpha");
    new Leaf(a, "leaf1");
    new Node(&root);
    new Leaf(&root, "leaf2");
    // The last argument false keeps the search to direct children, so leaf1, a child of alpha, is
    // left out. With the default it appears right after alpha, before its parent's siblings.
    CHECK(names(root.queryList(nullptr, nullptr, true, false)) ==
          std::vector<std::string>{"alpha", "unnamed", "leaf2"});
    CHECK(names(root.queryList()) == std::vector<std::string>{"alpha", "leaf1", "unnamed", "leaf2"});
    CHECK(names(root.queryList("Leaf")) == std::vector<std::string>{"leaf1", "leaf2"});
    CHECK(names(root.queryList(nullptr, "leaf[0-9]")) == std::vector<std::string>{"leaf1", "leaf2"});
    // With the third argument false the name must match exactly, and no object is called just
    // "leaf". As a pattern, the default, part of a name is enough: "2" finds leaf2 below.
    CHECK(names(root.queryList(nullptr, "leaf", false)).empty());
    CHECK(names(root.queryList(nullptr, "unnamed", false)) == std::vector<std::string>{"unnamed"});
    CHECK(names(root.queryList("Leaf", "2", true, false)) == std::vector<std::string>{"leaf2"});
}

TEST_CASE("event filters: the last installed is asked first, and one that takes the event stops the others")
{
    Node watched;
    Node first;
    Node second;
    std::vector<std::string> asked;
    first.filter = [&](VObject* object, VEvent*) {
        CHECK(object == &watched);
        asked.push_back("first");
        return false;
    };
    second.filter = [&](VObject*, VEvent* event) {
        asked.push_back("second");
        return event->type() == VEvent::User;
    };
    // The filter installed second is asked first. It takes the User event, so first does not see
    // it and event() returns true; User + 1 passes both, and the result is false.
    watched.installEventFilter(&first);
    watched.installEventFilter(&second);
    VEvent user(VEvent::User);
    CHECK(watched.event(&user));
    CHECK(asked == std::vector<std::string>{"second"});
    asked.clear();
    VEvent other(VEvent::User + 1);
    CHECK_FALSE(watched.event(&other));
    CHECK(asked == std::vector<std::string>{"second", "first"});

    watched.removeEventFilter(&second);
    asked.clear();
    CHECK_FALSE(watched.event(&user));
    CHECK(asked == std::vector<std::string>{"first"});
}

TEST_CASE("an object's list or connection that cannot be allocated is reported as out of memory and not made")
{
    Node watched;
    Node filter;
    int asked = 0;
    filter.filter = [&](VObject*, VEvent*) {
        ++asked;
        return true;
    };
    VEvent user(VEvent::User);

    // doctest runs the test body again for each subcase, so each starts with a fresh watched
    // object and filter and a count of zero.
    SUBCASE("an event filter")
    {
        {
            const vtest::ExpectFatal fatal("In file kernel\\vobject, line ");
            // Declared after the expectation, so it is destroyed first and allocations work again
            // before the expectation ends. The block closes before the checks for the same reason:
            // they must run with memory available.
            const vtest::FailingAllocations failing;
            watched.installEventFilter(&filter);
        }
        CHECK_FALSE(watched.event(&user));
        CHECK(asked == 0);
        // The failed installation must not leave half its work behind, such as a connection from
        // the filter's destroyed() signal. Installing once more then has to succeed and ask the
        // filter once.
        CHECK(filter.receivers(SIGNAL(destroyed())) == nullptr);
        watched.installEventFilter(&filter);
        CHECK(watched.event(&user));
        CHECK(asked == 1);
    }
    SUBCASE("a connection")
    {
        Witness witness;
        // Asking for the meta-object builds it while memory is still available. Otherwise
        // connect() would fail on building it, as in the meta-object subcase, and not on the
        // connection itself.
        REQUIRE(witness.metaObject());
        auto* sender = new Node(nullptr, "sender");
        {
            const vtest::ExpectFatal fatal("In file kernel\\vobject, line ");
            const vtest::FailingAllocations failing;
            CHECK_FALSE(VObject::connect(sender, SIGNAL(destroyed()), &witness, SLOT(died())));
        }
        CHECK(sender->receivers(SIGNAL(destroyed())) == nullptr);
        delete sender;
        CHECK(witness.deaths.empty());
    }
    SUBCASE("a meta-object: the class has none until one can be built")
    {
        Unbuilt receiver;
        {
            const vtest::ExpectFatal fatal("In file kernel\\vmetaobject, line ", vtest::ExpectMessage::AnyNumber);
            const vtest::ExpectWarning warning("VObject: Object Unbuilt::unnamed has no meta object");
            const vtest::FailingAllocations failing;
            CHECK_FALSE(VObject::connect(&watched, SIGNAL(destroyed()), &receiver, SLOT(ping())));
        }
        // A failed build must not be remembered as final: the next request, with allocations
        // working, builds the meta-object, and connecting to ping() then succeeds.
        REQUIRE(receiver.metaObject());
        CHECK(receiver.inherits("VObject"));
        CHECK(VObject::connect(&filter, SIGNAL(destroyed()), &receiver, SLOT(ping())));
    }
    SUBCASE("a query's result")
    {
        // The child gives the query something to collect. It is declared after watched and
        // therefore destroyed before it, so the parent does not try to delete an object on the
        // stack.
        Node child(&watched, "child");
        const vtest::ExpectFatal fatal("In file kernel\\vobject, line ");
        const vtest::FailingAllocations failing;
        CHECK(watched.queryList() == nullptr);
    }
}

TEST_CASE("a deleted filter leaves every list it was in, also one it was installed in twice")
{
    Node watched;
    Node other;
    Node* filter = new Node;
    int asked = 0;
    filter->filter = [&](VObject*, VEvent*) {
        ++asked;
        return false;
    };
    // Two installations make two entries, so the first event asks the filter twice. Removing one
    // leaves a single entry and the count goes from 2 to 3; after the deletion neither object asks
    // it again.
    watched.installEventFilter(filter);
    watched.installEventFilter(filter);
    other.installEventFilter(filter);
    VEvent event(VEvent::User);
    watched.event(&event);
    CHECK(asked == 2);
    watched.removeEventFilter(filter); // one installation remains
    watched.event(&event);
    CHECK(asked == 3);
    delete filter;
    watched.event(&event);
    other.event(&event);
    CHECK(asked == 3);
}

TEST_CASE("a filter that deletes itself while asked leaves the others asked")
{
    Node watched;
    Node later;
    Node* selfish = new Node;
    int laterAsked = 0;
    later.filter = [&](VObject*, VEvent*) {
        ++laterAsked;
        return false;
    };
    selfish->filter = [selfish](VObject*, VEvent*) {
        // This also destroys the std::function whose body is running, so nothing captured may be
        // used afterwards; returning a constant needs none of it.
        delete selfish;
        return false;
    };
    watched.installEventFilter(&later);
    watched.installEventFilter(selfish);
    VEvent event(VEvent::User);
    CHECK_FALSE(watched.event(&event));
    CHECK(laterAsked == 1);
    CHECK_FALSE(watched.event(&event));
    CHECK(laterAsked == 2);
}

TEST_CASE("a filter that removes the next and last filter is asked once, and the removed one not at all")
{
    Node watched;
    Node last;
    Node first;
    int firstAsked = 0;
    int lastAsked = 0;
    last.filter = [&](VObject*, VEvent*) {
        ++lastAsked;
        return false;
    };
    first.filter = [&](VObject* object, VEvent*) {
        ++firstAsked;
        // Filters are asked from the last installed to the first, so last is the next one due when
        // it is removed. The running pass must see the removal and end without asking it.
        object->removeEventFilter(&last);
        return false;
    };
    watched.installEventFilter(&last);
    watched.installEventFilter(&first);
    VEvent event(VEvent::User);
    CHECK_FALSE(watched.event(&event));
    CHECK(firstAsked == 1);
    CHECK(lastAsked == 0);
}

TEST_CASE("a filter that deletes the watched object ends the filtering")
{
    Node* watched = new Node;
    Node killer;
    Node bystander;
    int bystanderAsked = 0;
    bystander.filter = [&](VObject*, VEvent*) {
        ++bystanderAsked;
        return false;
    };
    killer.filter = [&](VObject* object, VEvent*) {
        // The list being walked belongs to the object deleted here. The pass must stop without
        // touching it again, which leaves bystander unasked and the result false.
        delete object;
        return false;
    };
    watched->installEventFilter(&bystander);
    watched->installEventFilter(&killer);
    VEvent event(VEvent::User);
    CHECK_FALSE(watched->activateFilters(&event));
    CHECK(bystanderAsked == 0);
}

TEST_CASE(
    "an object deleted while its signals are blocked still clears its guarded pointers and leaves its filter lists")
{
    Node watched;
    Witness witness;
    Node* filter = new Node(nullptr, "filter");
    int asked = 0;
    filter->filter = [&](VObject*, VEvent*) {
        ++asked;
        return false;
    };
    watched.installEventFilter(filter);
    witness.watch(filter);
    const VGuardedPtr<Node> guarded(filter);
    // Blocking would normally silence destroyed(), on which the witness relies. The destructor
    // must send it all the same, or the guarded pointer and the entry in watched would outlive the
    // filter.
    filter->blockSignals(true);
    delete filter;
    REQUIRE(guarded.isNull());
    CHECK(witness.deaths == std::vector<std::string>{"filter without parent"});
    VEvent event(VEvent::User);
    CHECK_FALSE(watched.event(&event));
    CHECK(asked == 0);
}

TEST_CASE("event dispatches timer and child events and refuses a null event")
{
    Node node;
    VTimerEvent timer(7);
    // The result tells whether the object handled the event: true for timer and child events,
    // false for a paint event, which a plain VObject does not handle.
    CHECK(node.event(&timer));
    CHECK(node.timerEvents == 1);
    VChildEvent removed(VEvent::ChildRemoved, nullptr);
    CHECK(node.event(&removed));
    CHECK(node.childEvents == std::vector<int>{VEvent::ChildRemoved});
    VEvent paint(VEvent::Paint);
    CHECK_FALSE(node.event(&paint));
    vtest::ExpectWarning warning("VObject::event: Null events are not permitted");
    CHECK_FALSE(node.event(nullptr));
}

// The test program makes its application object on first use, so the case without one runs in a process of its own.
VTEST_CHILD("removed child without application")
{
    Node parent;
    Node* child = new Node(&parent);
    parent.removeChild(child);
    delete child;
    velto_send_posted_events();
    // The exit code carries the result, 0 for success. An empty log means that neither the
    // insertion nor the removal was posted to the parent.
    return parent.childEvents.empty() ? 0 : 1;
}

TEST_CASE("without an application object a removed child is announced to nobody")
{
    const vtest::ProcessResult result = vtest::runChild("removed child without application");
    CHECK(result.exitCode == 0);
}

TEST_CASE("deleting an object drops its posted events")
{
    vtest::application();
    Node parent;
    Node* child = new Node(&parent);
    // Delivers the insertion first, while the child still exists, so that the later flush is left
    // with the User event and the removal.
    velto_send_posted_events();
    VEvent* posted = new VEvent(VEvent::User);
    // From here the event belongs to the queue, so the test does not delete it. Deleting the child
    // must take it out, or the next flush would deliver to a dead object.
    velto_post_event(child, posted);
    CHECK(posted->isPosted());
    delete child;
    velto_send_posted_events(); // the child's own event went with it; the parent hears of the removal
    CHECK(parent.childEvents == std::vector<int>{VEvent::ChildInserted, VEvent::ChildRemoved});
}

TEST_CASE("blocking signals changes no other object flag, and starting a timer marks the object")
{
    vtest::application();
    Node node;
    CHECK(node.startTimer(10) > 0);
    CHECK(node.hasTimers());
    // Sets a second flag next to the blocking one, so that a block or unblock that overwrote the
    // flags as a whole would show up in isWidgetType().
    node.markAsWidget();
    node.blockSignals(true);
    CHECK(node.signalsBlocked());
    CHECK(node.isWidgetType());
    node.blockSignals(false);
    CHECK_FALSE(node.signalsBlocked());
    CHECK(node.isWidgetType());
}
