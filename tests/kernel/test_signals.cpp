/*
 * Exercises how VObject connects, emits and disconnects signals, and what becomes of connections
 * when either end dies. A typical case connects a signal of one small test object to a slot of
 * another, emits by calling the signal like a plain function, then compares the log that the
 * receiving object kept. Cases that provoke warnings declare the expected text first, in a scope
 * that encloses the offending call. Each case builds its own objects, so the cases share no state
 * and can run in any order.
 */
#include <doctest.h>
#include <vguardedptr.h>
#include <vobject.h>
#include <vsignal.h>
#include <vsignalrecorder.h>
#include <vstring.h>
#include <vtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A sender that logs what its two notification hooks are told, so a case can check both that a
// hook ran and with which text.
class App : public VObject {
    V_OBJECT(App, VObject)
public:
    using VObject::VObject;
    void emitLastWindowClosed() { lastWindowClosed(); }
    // Texts are kept just as the hook got them, leading digit included: "2lastWindowClosed()", not
    // "lastWindowClosed()".
    std::vector<std::string> connected;
    std::vector<std::string> disconnected;

    // Signals
    void lastWindowClosed();

protected:
    void connectNotify(const char* signal) override { connected.push_back(signal); }
    void disconnectNotify(const char* signal) override { disconnected.push_back(signal ? signal : "(all)"); }
};

// A sender with signals of several shapes, and a receiver whose slots run arbitrary code.
class Sender : public VObject {
    // The signals below have no written bodies. Their names and argument types must agree with the
    // V_SIGNAL entries further down, since connections are looked up by that text.
    V_OBJECT(Sender, VObject)
public:
    using VObject::VObject;
    // Runs the argument comparison alone, with no receiver and no connection made. Both texts come
    // without the leading digit that connect() needs.
    bool fits(const char* signal, const char* member) { return checkConnectArgs(signal, nullptr, member); }

    // Signals
    void fired();
    void toggled(bool on);
    void valueChanged(int value);
    void moved(int x, int y);
    void textChanged(const VString& text);
    void picked(VObject* object);
    void relayed(int value);
};

// Each slot reports through note(), so the log gets one entry per delivery, in delivery order,
// with the arguments written into the text.
class Receiver : public VObject {
    V_OBJECT(Receiver, VObject)
public:
    using VObject::VObject;
    std::vector<std::string> calls;
    // Runs inside the slot, after the call is logged. Cases use it to delete objects or change
    // connections in the middle of an emission; left empty, it does nothing.
    std::function<void()> action;
    // Taken while the slot runs, and overwritten by the next call. It is not cleared when that
    // sender dies, so compare it but don't follow it.
    VObject* lastSender = nullptr;

    void quit() { note("quit"); }
    void take(int value) { note("take " + std::to_string(value)); }
    void takeLong(long value) { note("takeLong " + std::to_string(value)); }
    void takeTwo(int a, int b) { note("takeTwo " + std::to_string(a) + "," + std::to_string(b)); }
    void takeText(const VString& text) { note(std::string("takeText ") + text.toLatin1()); }
    // The text must not be null, as it is appended to a std::string.
    void takeTextPointer(const char* text) { note(std::string("takePointer ") + text); }
    void setEnabled(bool on) { note(on ? "enabled" : "disabled"); }
    void tick() { note("tick"); }

private:
    void note(const std::string& call)
    {
        // Sender and call are stored before the action runs, because the action may delete this
        // very object; no member may be used after it.
        lastSender = sender();
        calls.push_back(call);
        if (action)
            action();
    }
};

// Its table lists tick() again although Receiver implements it, so the same slot text exists at
// two levels of the class chain.
class Derived : public Receiver {
    V_OBJECT(Derived, Receiver)
public:
    using Receiver::Receiver;
};

// A class whose superclass was declared without V_OBJECT.
class Plain : public Receiver {
public:
    using Receiver::Receiver;
};
// Has V_OBJECT while its direct superclass Plain does not, which breaks the chain of class
// descriptions at Plain.
class Orphan : public Plain {
    V_OBJECT(Orphan, Plain)
public:
    using Plain::Plain;
    // Lets the case trigger the superclass check directly, without having to make a connection
    // first.
    void init() { initMetaObject(); }
};

} // namespace

// clang-format off
V_META_OBJECT(App,
    V_SIGNAL(lastWindowClosed, ()))
V_META_OBJECT(Sender,
    V_SIGNAL(fired, ()),
    V_SIGNAL(toggled, (bool)),
    V_SIGNAL(valueChanged, (int)),
    V_SIGNAL(moved, (int, int)),
    V_SIGNAL(textChanged, (const VString&)),
    V_SIGNAL(picked, (VObject*)),
    V_SIGNAL(relayed, (int)))
V_META_OBJECT(Receiver,
    V_SLOT(quit, ()),
    V_SLOT(take, (int)),
    V_SLOT(takeLong, (long)),
    V_SLOT(takeTwo, (int, int)),
    V_SLOT(takeText, (const VString&)),
    V_SLOT(takeTextPointer, (const char*)),
    V_SLOT(setEnabled, (bool)),
    V_SLOT(tick, ()))
V_META_OBJECT(Derived,
    V_SLOT(tick, ()))
V_META_OBJECT(Orphan,
    V_SLOT(tick, ()))
// clang-format on

TEST_CASE("a connected signal calls its slot, and the sender hears of the connection")
{
    App app;
    Receiver receiver;
    // The texts are spelled out to pin down what the macros produce: a leading 2 marks a signal, a
    // leading 1 a slot.
    CHECK(VObject::connect(&app, "2lastWindowClosed()", &receiver, "1quit()"));
    CHECK(app.connected == std::vector<std::string>{"2lastWindowClosed()"});
    const VConnectionList* list = app.receivers(SIGNAL(lastWindowClosed()));
    CHECK(list);
    // CHECK records a failure but carries on, so this return keeps the lines below from following
    // a null list.
    if (!list)
        return;
    CHECK(list->count() == 1);
    CHECK(list->first()->object() == &receiver);
    // The stored member name has lost its leading digit.
    CHECK(std::string(list->first()->memberName()) == "quit()");
    CHECK(list->first()->numArgs() == 0);
    app.emitLastWindowClosed();
    CHECK(receiver.calls == std::vector<std::string>{"quit"});
    CHECK(receiver.lastSender == &app);
}

TEST_CASE("signals carry their arguments, and members may take fewer of them")
{
    Sender sender;
    Receiver receiver;
    CHECK(VObject::connect(&sender, SIGNAL(moved(int, int)), &receiver, SLOT(takeTwo(int, int))));
    // A member with fewer parameters gets the leading arguments: moved(3, 4) arrives here as
    // take(3), and at quit() as nothing.
    CHECK(VObject::connect(&sender, SIGNAL(moved(int, int)), &receiver, SLOT(take(int))));
    CHECK(VObject::connect(&sender, SIGNAL(moved(int, int)), &receiver, SLOT(quit())));
    CHECK(VObject::connect(&sender, SIGNAL(textChanged(const VString&)), &receiver, SLOT(takeText(const VString&))));
    CHECK(VObject::connect(&sender, SIGNAL(toggled(bool)), &receiver, SLOT(tick())));
    sender.moved(3, 4);
    sender.textChanged("abc");
    sender.toggled(true);
    // The three members on moved() run in the order in which they were connected.
    CHECK(receiver.calls == std::vector<std::string>{"takeTwo 3,4", "take 3", "quit", "takeText abc", "tick"});
}

TEST_CASE("a signal connected to a signal re-emits it")
{
    Sender first;
    Sender second;
    Receiver receiver;
    CHECK(VObject::connect(&first, SIGNAL(valueChanged(int)), &second, SIGNAL(relayed(int))));
    CHECK(VObject::connect(&second, SIGNAL(relayed(int)), &receiver, SLOT(take(int))));
    first.valueChanged(9);
    CHECK(receiver.calls == std::vector<std::string>{"take 9"});
    // The receiver sees the object that emitted last in the chain, not the one where the chain
    // began.
    CHECK(receiver.lastSender == &second);
}

TEST_CASE("malformed connection texts are refused with their warnings")
{
    Sender sender(nullptr, "sender");
    Receiver receiver(nullptr, "receiver");
    struct Case {
        const char* signal;
        const char* member;
        std::vector<std::string> warnings;
    };
    // Each row breaks one rule: signal without its digit, slot given as signal, member without its
    // digit, unknown slot, missing parentheses, slot known only with other argument types, and a
    // stray blank. The blank stays part of the name, so " fired()" is looked up and not found. The
    // wrong-type row also expects the near match to be offered as a candidate.
    const Case cases[] = {
        {"fired()", SLOT(quit()), {"VObject::connect: Use the SIGNAL macro to bind Sender::fired()"}},
        {SLOT(fired()), SLOT(quit()), {"VObject::connect: Attempt to bind non-signal Sender::fired()"}},
        {SIGNAL(fired()), "quit()", {"VObject::connect: Use the SLOT or SIGNAL macro to connect Receiver::quit()"}},
        {SIGNAL(fired()),
         SLOT(quitt()),
         {"VObject::connect: No such slot Receiver::quitt()", "VObject::connect:  (sender name:   'sender')",
          "VObject::connect:  (receiver name: 'receiver')"}},
        {SIGNAL(fired),
         SLOT(quit()),
         {"VObject::connect: Parentheses expected, signal Sender::fired", "(sender name:   'sender')",
          "(receiver name: 'receiver')"}},
        {SIGNAL(fired()),
         SLOT(takeText(const char*)),
         {"VObject::connect: No such slot Receiver::takeText(const char*)",
          "VObject::connect:  Candidate: takeText(const VString&)", "(sender name:", "(receiver name:"}},
        {"2 fired()", SLOT(quit()), {"No such signal Sender:: fired()", "(sender name:", "(receiver name:"}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.signal);
        CAPTURE(c.member);
        // Held by pointer so that each expectation can be ended one at a time, at a chosen moment.
        std::vector<std::unique_ptr<vtest::ExpectWarning>> expected;
        for (const std::string& warning : c.warnings)
            expected.push_back(std::make_unique<vtest::ExpectWarning>(warning));
        CHECK_FALSE(VObject::connect(&sender, c.signal, &receiver, c.member));
        // Emptied by hand because the standard does not promise in which order a vector destroys
        // its elements.
        while (!expected.empty())
            expected.pop_back(); // expectations end in the reverse order of their making
    }
    // A null list shows that none of the refused attempts left even an empty list behind.
    CHECK(sender.receivers(SIGNAL(fired())) == nullptr);
    vtest::ExpectWarning nulls("VObject::connect: Cannot connect Sender::fired() to (null)::(null)");
    CHECK_FALSE(VObject::connect(&sender, SIGNAL(fired()), nullptr, nullptr));
}

TEST_CASE("a signature with (void) is the one with ()")
{
    Sender sender;
    Receiver receiver;
    // The blanks inside "( void )" are dropped as well, so both texts match the members declared
    // with ().
    CHECK(VObject::connect(&sender, "2fired(void)", &receiver, "1quit( void )"));
    sender.fired();
    CHECK(receiver.calls == std::vector<std::string>{"quit"});
}

TEST_CASE("argument test: a member may take the signal's arguments or a leading part of them")
{
    Sender sender;
    CHECK(sender.fits("moved(int,int)", "take(int)"));
    CHECK(sender.fits("moved(int,int)", "takeTwo(int,int)"));
    CHECK(sender.fits("moved(int,int)", "quit()"));
    // Nothing looks the member up here: "three" exists nowhere, and only the argument lists are
    // compared.
    CHECK_FALSE(sender.fits("moved(int,int)", "three(int,int,int)"));
    CHECK_FALSE(sender.fits("valueChanged(int)", "takeLong(long)"));
    CHECK_FALSE(sender.fits("fired()", "take(int)"));
    // "in" is a leading part of the text "int,int" but not a whole argument, so the comparison has
    // to end at a comma or at the end of the list.
    CHECK_FALSE(sender.fits("moved(int,int)", "take(in)"));
}

TEST_CASE("a connection whose arguments do not fit is made with a warning and never called")
{
    Sender sender;
    Receiver receiver;
    {
        vtest::ExpectWarning warning(
            "VObject::connect: Incompatible sender/receiver arguments\n\tSender::valueChanged(int) "
            "--> Receiver::takeLong(long)");
        // The mismatch only warns: connect() still returns true. The argument types must match by
        // name, so int is not widened to long.
        CHECK(VObject::connect(&sender, SIGNAL(valueChanged(int)), &receiver, SLOT(takeLong(long))));
    }
    {
        // A fragment of the warning is enough for an expectation to match.
        vtest::ExpectWarning warning("Incompatible sender/receiver arguments");
        CHECK(VObject::connect(&sender, SIGNAL(fired()), &receiver, SLOT(take(int))));
    }
    {
        vtest::ExpectWarning warning("Incompatible sender/receiver arguments");
        // Calling this slot would read an object pointer as text, which is why the connection has
        // to stay silent.
        CHECK(VObject::connect(&sender, SIGNAL(picked(VObject*)), &receiver, SLOT(takeTextPointer(const char*))));
    }
    sender.valueChanged(1);
    sender.fired();
    sender.picked(&sender);
    CHECK(receiver.calls.empty());
}

TEST_CASE("a blocked sender reaches nobody until it is unblocked")
{
    Sender sender;
    Receiver receiver;
    VObject::connect(&sender, SIGNAL(fired()), &receiver, SLOT(tick()));
    sender.blockSignals(true);
    sender.fired();
    CHECK(receiver.calls.empty());
    sender.blockSignals(false);
    sender.fired();
    // One call, not two: the emission made while blocked was dropped, not held back for later.
    CHECK(receiver.calls.size() == 1);
}

TEST_CASE("connecting twice calls twice; disconnecting one signal from one receiver keeps the list")
{
    Sender sender;
    Receiver receiver;
    Receiver other;
    VObject::connect(&sender, SIGNAL(fired()), &receiver, SLOT(tick()));
    VObject::connect(&sender, SIGNAL(fired()), &receiver, SLOT(tick()));
    VObject::connect(&sender, SIGNAL(fired()), &other, SLOT(tick()));
    VObject::connect(&sender, SIGNAL(valueChanged(int)), &receiver, SLOT(take(int)));
    sender.fired();
    CHECK(receiver.calls.size() == 2);
    // With no member named, both duplicate connections to this receiver go: three on the signal
    // become one.
    CHECK(VObject::disconnect(&sender, SIGNAL(fired()), &receiver));
    CHECK(sender.receivers(SIGNAL(fired()))->count() == 1);
    CHECK(VObject::disconnect(&sender, SIGNAL(fired()), &other, SLOT(tick())));
    // Removing the last connection of one signal leaves an empty list in place, so callers must
    // test for both null and empty.
    const VConnectionList* emptied = sender.receivers(SIGNAL(fired()));
    CHECK(emptied);
    CHECK((emptied && emptied->isEmpty()));
    CHECK(VObject::disconnect(&sender, SIGNAL(fired()), &other, SLOT(tick()))); // matches nothing, still true
    receiver.calls.clear();
    sender.fired();
    sender.valueChanged(5);
    // The connection on valueChanged() to the same receiver was not touched by disconnecting
    // fired().
    CHECK(receiver.calls == std::vector<std::string>{"take 5"});
}

TEST_CASE("disconnecting everything of a sender tells it once, with no signal")
{
    App app;
    Receiver receiver;
    VObject::connect(&app, SIGNAL(lastWindowClosed()), &receiver, SLOT(quit()));
    VObject::connect(&app, SIGNAL(destroyed()), &receiver, SLOT(tick()));
    CHECK(VObject::disconnect(&app));
    // One notification covers both signals, instead of one for each.
    CHECK(app.disconnected == std::vector<std::string>{"(all)"});
    // Disconnecting everything drops the lists themselves, so this is null and not empty.
    CHECK(app.receivers(SIGNAL(lastWindowClosed())) == nullptr);
    app.emitLastWindowClosed();
    CHECK(receiver.calls.empty());
    app.disconnected.clear();
    VObject::connect(&app, SIGNAL(lastWindowClosed()), &receiver, SLOT(quit()));
    CHECK(VObject::disconnect(&app, SIGNAL(lastWindowClosed())));
    CHECK(app.disconnected == std::vector<std::string>{"2lastWindowClosed()"});
}

TEST_CASE("disconnect refuses bad requests")
{
    Sender sender;
    Receiver receiver;
    CHECK_FALSE(VObject::disconnect(&sender)); // no connections at all
    VObject::connect(&sender, SIGNAL(fired()), &receiver, SLOT(tick()));
    {
        vtest::ExpectWarning warning("VObject::disconnect: Unexpected null parameter");
        // A member without a receiver is refused, as there is no object to look the member up on.
        CHECK_FALSE(VObject::disconnect(&sender, SIGNAL(fired()), nullptr, SLOT(tick())));
    }
    {
        vtest::ExpectWarning warning("VObject::disconnect: Use the SIGNAL macro to unbind Sender::fired()");
        CHECK_FALSE(VObject::disconnect(&sender, "fired()"));
    }
    {
        vtest::ExpectWarning warning("VObject::disconnect: No such signal Sender::nothing()");
        CHECK_FALSE(VObject::disconnect(&sender, SIGNAL(nothing())));
    }
    CHECK_FALSE(VObject::disconnect(&sender, SIGNAL(toggled(bool)))); // a signal that was never connected
    {
        vtest::ExpectWarning warning("VObject::disconnect: No such slot Receiver::tock()");
        vtest::ExpectWarning names("VObject::disconnect:  (", 2);
        CHECK_FALSE(VObject::disconnect(&sender, SIGNAL(fired()), &receiver, SLOT(tock())));
    }
    sender.fired();
    // The original connection still works, so none of the refused requests removed anything.
    CHECK(receiver.calls.size() == 1);
}

TEST_CASE("deleting the receiver inside its slot leaves the rest of the emission alone")
{
    Sender sender;
    // Allocated on the heap because its own slot deletes it.
    Receiver* doomed = new Receiver;
    Receiver after;
    VObject::connect(&sender, SIGNAL(fired()), doomed, SLOT(tick()));
    VObject::connect(&sender, SIGNAL(fired()), &after, SLOT(tick()));
    doomed->action = [doomed] { delete doomed; };
    sender.fired();
    CHECK(after.calls.size() == 1);
    // Deleting the receiver took its connection off the list during the emission, two down to one,
    // and the walk still went on to the next receiver.
    CHECK(sender.receivers(SIGNAL(fired()))->count() == 1);
}

TEST_CASE("a slot that deletes a later receiver, or disconnects the last connection, calls nothing twice")
{
    Sender sender;
    Receiver first;
    Receiver* second = new Receiver;
    VObject::connect(&sender, SIGNAL(fired()), &first, SLOT(tick()));
    VObject::connect(&sender, SIGNAL(fired()), second, SLOT(tick()));
    first.action = [&] {
        delete second;
        // Cleared because this action runs again in the second emission below, where deleting a
        // null pointer does nothing.
        second = nullptr;
    };
    sender.fired();
    CHECK(first.calls.size() == 1);

    Receiver third;
    Receiver last;
    first.calls.clear();
    VObject::connect(&sender, SIGNAL(fired()), &third, SLOT(tick()));
    VObject::connect(&sender, SIGNAL(fired()), &last, SLOT(tick()));
    // The order is first, third, last, so this removes the connection to last just before its turn
    // comes.
    third.action = [&] { VObject::disconnect(&sender, SIGNAL(fired()), &last); };
    sender.fired();
    CHECK(first.calls.size() == 1);
    CHECK(third.calls.size() == 1);
    CHECK(last.calls.empty());
}

TEST_CASE("a slot that deletes the sender ends the emission")
{
    Sender* sender = new Sender;
    Receiver killer;
    Receiver later;
    VObject::connect(sender, SIGNAL(fired()), &killer, SLOT(tick()));
    VObject::connect(sender, SIGNAL(fired()), &later, SLOT(tick()));
    killer.action = [&] { delete sender; };
    sender->fired();
    CHECK(killer.calls.size() == 1);
    // This receiver was next in line, but its connection died with the sender.
    CHECK(later.calls.empty());
}

TEST_CASE("a slot that connects more during an emission is not called by that emission")
{
    Sender sender;
    Receiver receiver;
    VObject::connect(&sender, SIGNAL(fired()), &receiver, SLOT(tick()));
    // The new connection joins the list being walked, yet the running emission leaves it out; it
    // would first be called by the next one.
    receiver.action = [&] { VObject::connect(&sender, SIGNAL(fired()), &receiver, SLOT(quit())); };
    sender.fired();
    CHECK(receiver.calls == std::vector<std::string>{"tick"});
}

TEST_CASE("the sender stays set after the slot returns")
{
    Sender a;
    Sender b;
    Receiver receiver;
    VObject::connect(&a, SIGNAL(fired()), &receiver, SLOT(tick()));
    a.fired();
    CHECK(receiver.sender() == &a);
    b.fired();
    // b has no connection to the receiver, so its emission changes nothing there.
    CHECK(receiver.sender() == &a);
}

TEST_CASE("destroyed() reaches its receivers, and a dead sender's or receiver's connections are gone")
{
    Receiver* receiver = new Receiver;
    Sender* sender = new Sender;
    VObject::connect(sender, SIGNAL(destroyed()), receiver, SLOT(tick()));
    VObject::connect(sender, SIGNAL(fired()), receiver, SLOT(quit()));
    // Here the sender is on the receiving end, so its death must also remove this connection from
    // the other object's list.
    VObject::connect(receiver, SIGNAL(destroyed()), sender, SIGNAL(fired()));
    delete sender;
    CHECK(receiver->calls == std::vector<std::string>{"tick"});
    delete receiver; // would re-emit through the dead sender's connection if it were left

    Sender survivor;
    Receiver* gone = new Receiver;
    VObject::connect(&survivor, SIGNAL(fired()), gone, SLOT(tick()));
    delete gone;
    CHECK(survivor.receivers(SIGNAL(fired()))->isEmpty());
    survivor.fired();
}

TEST_CASE("a subclass's member is found first, and a superclass's is found through it")
{
    Sender sender;
    Derived derived;
    // The two lookups return different entries, which shows that the subclass's own table is
    // searched before its superclass's.
    CHECK(derived.metaObject()->slot("tick()") != derived.metaObject()->superClass()->slot("tick()"));
    // take(int) is listed only for Receiver, so the search has to climb one level to find it.
    CHECK(VObject::connect(&sender, SIGNAL(valueChanged(int)), &derived, SLOT(take(int))));
    sender.valueChanged(2);
    CHECK(derived.calls == std::vector<std::string>{"take 2"});
}

TEST_CASE("a class whose superclass lacks V_OBJECT is reported")
{
    vtest::ExpectWarning warning("Orphan::initMetaObject(): Warning:\n    The class \"Orphan\" contains the V_OBJECT "
                                 "macro, but inherits from the\n    \"Plain\" class");
    Orphan orphan;
    orphan.init();
}

TEST_CASE("emitting by name passes a value only to members that take the signal's own type")
{
    Sender sender;
    Receiver receiver;
    VObject::connect(&sender, SIGNAL(valueChanged(int)), &receiver, SLOT(take(int)));
    VObject::connect(&sender, SIGNAL(valueChanged(int)), &receiver, SLOT(tick()));
    VObject::connect(&sender, SIGNAL(toggled(bool)), &receiver, SLOT(setEnabled(bool)));
    VObject::connect(&sender, SIGNAL(textChanged(const VString&)), &receiver, SLOT(takeText(const VString&)));
    VObject::connect(&sender, SIGNAL(textChanged(const VString&)), &receiver, SLOT(quit()));
    sender.activateSignal("valueChanged(int)", 4);
    sender.activateSignal("toggled(bool)", true);
    // An int does not fit const VString&, so takeText() is skipped while quit(), which takes no
    // arguments, still runs.
    sender.activateSignal("textChanged(const VString&)", 4);
    // Without a value, take(int) is passed over and only tick() runs, giving the fifth and last
    // entry of the log.
    sender.activateSignal("valueChanged(int)");
    CHECK(receiver.calls == std::vector<std::string>{"take 4", "tick", "enabled", "quit", "tick"});
}

TEST_CASE("the signal recorder writes down each emission with its sender and arguments")
{
    Sender sender;
    vtest::SignalRecorder moved(&sender, SIGNAL(moved(int, int)));
    vtest::SignalRecorder text(&sender, SIGNAL(textChanged(const VString&)));
    CHECK(moved.isConnected());
    sender.moved(1, -2);
    sender.textChanged(VString());
    CHECK(moved.count() == 1);
    CHECK(moved.at(0).sender == &sender);
    CHECK(moved.arguments(0) == vtest::SignalRecorder::Arguments{"1", "-2"});
    // A null string is written down as "(null)", which keeps it apart from an empty one.
    CHECK(text.arguments(0) == vtest::SignalRecorder::Arguments{"(null)"});
}

TEST_CASE("a signal object emits its stored value, 0 until one is stored")
{
    VSignal* signal = new VSignal;
    vtest::SignalRecorder x(signal, SIGNAL(x(int)));
    Receiver receiver;
    CHECK(signal->connect(&receiver, SLOT(take(int))));
    // Nothing has been stored yet, so this emits 0; the next activate() emits the stored 7.
    signal->activate();
    signal->setParameter(7);
    signal->activate();
    CHECK(receiver.calls == std::vector<std::string>{"take 0", "take 7"});
    CHECK(x.count() == 2);
    CHECK(signal->disconnect(&receiver, SLOT(take(int))));
    signal->activate();
    CHECK(receiver.calls.size() == 2);
    CHECK(signal->inherits("VSignal"));
    {
        vtest::ExpectWarning warning("VSignal: Internal error");
        // Calling the signal function directly is not the way to emit: it only reports an error,
        // and activate() has to be used.
        signal->x(3);
    }
    delete signal;
    VSignal fresh;
    fresh.connect(&receiver, SLOT(take(int)));
    fresh.activate(); // the dead object's value is not inherited by a new one at the same address
    CHECK(receiver.calls.back() == "take 0");
}

TEST_CASE("a guarded pointer reads null once its object is deleted, and guards another after assignment")
{
    Receiver* first = new Receiver;
    VGuardedPtr<Receiver> guarded(first);
    VGuardedPtr<Receiver> copy = guarded;
    VGuardedPtr<Receiver> empty;
    CHECK(empty.isNull());
    CHECK(guarded.get() == first);
    CHECK(copy->calls.empty());
    // Both pointers guard the same object, so both read null after this single delete.
    delete first;
    CHECK(guarded.isNull());
    CHECK(copy.get() == nullptr);
    Receiver second;
    guarded = &second;
    CHECK(guarded.get() == &second);
    // Assigning to one guarded pointer does not move the others: the copy still refers to the dead
    // object and stays null.
    CHECK(copy.isNull());
    copy = guarded;
    CHECK(copy.get() == guarded.get());
}
