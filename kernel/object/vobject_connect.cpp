/*
 * Makes and breaks connections and calls the connected members when a signal is emitted. connect
 * and disconnect normalise the SIGNAL() and SLOT() texts, read the member kind from the leading
 * code character and look the rest up in the meta-objects. Whether a connection may be called is
 * settled once, when it is made, and emitSignal merely reads the result. Emission comes either
 * through velto_emit, with a meta-object entry, or through activateSignal, with a signal name and
 * at most one value; both end in emitSignal.
 */
#include "vobject_p.h"

#include <vobject.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

using Text = std::unique_ptr<char[]>;

// The unique_ptr frees the normalised array on each of the early returns in the callers.
Text normalized(const char* text) { return Text(velto_normalize_signature(text)); }

// The text after the code character, or the empty text itself.
const char* withoutCode(const char* text) { return *text ? text + 1 : text; }

// Expects a normalised signature and counts commas: "f()" gives 0, "f(int)" 1 and "f(int,bool)" 2.
int argumentCount(const char* member)
{
    if (std::strstr(member, "()"))
        return 0;
    int count = 1;
    for (const char* p = member; *p; ++p) {
        if (*p == ',')
            ++count;
    }
    return count;
}

// The default argument test, which also decides whether a connection is ever called: a member receives the
// addresses of the signal's arguments, so only a member whose argument types are the signal's (or a leading part
// of them) may be called, whatever an overridden checkConnectArgs says.
bool argumentsFit(const char* signal, const char* member)
{
    const char* s = std::strchr(signal, '(');
    const char* m = std::strchr(member, '(');
    if (!s || !m)
        return false;
    ++s;
    ++m;
    // A member without arguments fits any signal, since it reads none of the addresses.
    if (*m == ')')
        return true;
    if (std::strcmp(s, m) == 0)
        return true;
    const std::size_t memberLength = std::strlen(m);
    // A list that differs and is not shorter cannot be a leading part of the signal's.
    if (memberLength >= std::strlen(s))
        return false;
    // For signal "f(int,bool)" and member "g(int)", m is "int)" with length 4, so 3 characters are
    // compared and s[3] must be a comma. The comma test refuses "f(integer,bool)", where s[3] is
    // 'e'.
    return std::strncmp(s, m, memberLength - 1) == 0 && s[memberLength - 1] == ',';
}

// The member kind a normalised SLOT() or SIGNAL() text names by its code character; 0 for neither.
int memberKindOf(const char* text)
{
    // The code character is a digit whose value is the member kind. A plain name written without
    // the macro starts with some other character and gives 0.
    const int kind = text[0] - '0';
    return kind == VMetaObject::SlotMember || kind == VMetaObject::SignalMember ? kind : 0;
}

// Checks the code character of a normalised signal text, warning about a slot or a text without one.
bool isSignalText(const char* function, const char* verb, const VObject* sender, const char* signal)
{
    const int kind = memberKindOf(signal);
    if (kind == VMetaObject::SignalMember)
        return true;
    if (kind == VMetaObject::SlotMember)
        vWarning("VObject::%s: Attempt to %s non-signal %s::%s", function, verb, sender->className(),
                 withoutCode(signal));
    else
        vWarning("VObject::%s: Use the SIGNAL macro to %s %s::%s", function, verb, sender->className(), signal);
    return false;
}

void badMember(const char* function, int kind, const VObject* object, const char* member, const VObject* sender,
               const VObject* receiver)
{
    const char* kindName = kind == VMetaObject::SlotMember ? "slot" : "signal";
    // A text without a closing parenthesis gets its own message, since the likely mistake there is
    // a bare member name.
    if (std::strchr(member, ')'))
        vWarning("VObject::%s: No such %s %s::%s", function, kindName, object->className(), member);
    else
        vWarning("VObject::%s: Parentheses expected, %s %s::%s", function, kindName, object->className(), member);
    // A member that exists with const VString& in place of const char* is offered as a candidate.
    if (std::strstr(member, "const char*")) {
        std::string candidate = member;
        const std::string from = "const char*";
        const std::string to = "const VString&";
        // The search resumes behind each replacement: in "f(const char*,const char*)" the first
        // hit is at 2, the next search starts at 16, and both arguments are replaced.
        for (std::size_t at = candidate.find(from); at != std::string::npos; at = candidate.find(from, at + to.size()))
            candidate.replace(at, from.size(), to);
        const VMetaObject* meta = object->metaObject();
        if (meta && meta->findMember(kind, candidate.c_str(), true))
            vWarning("VObject::%s:  Candidate: %s", function, candidate.c_str());
    }
    vWarning("VObject::%s:  (sender name:   '%s')", function, sender->name());
    vWarning("VObject::%s:  (receiver name: '%s')", function, receiver->name());
}

} // namespace

bool VObject::checkConnectArgs(const char* signal, const VObject*, const char* member)
{
    return argumentsFit(signal, member);
}

void VObject::connectNotify(const char*) {}

void VObject::disconnectNotify(const char*) {}

bool VObject::connect(const VObject* sender_, const char* signal_, const VObject* receiver_, const char* member_)
{
    VObject* sender = const_cast<VObject*>(sender_);
    VObject* receiver = const_cast<VObject*>(receiver_);
    // The warning has to cope with the null parameters it reports, so each one is replaced by
    // "(null)".
    if (!sender || !signal_ || !receiver || !member_) {
        vWarning("VObject::connect: Cannot connect %s::%s to %s::%s", sender ? sender->className() : "(null)",
                 signal_ ? withoutCode(signal_) : "(null)", receiver ? receiver->className() : "(null)",
                 member_ ? withoutCode(member_) : "(null)");
        return false;
    }
    const Text signal = normalized(signal_);
    const Text member = normalized(member_);
    const VMetaObject* senderMeta = sender->queryMetaObject();
    if (!senderMeta)
        return false;
    if (!isSignalText("connect", "bind", sender, signal.get()))
        return false;
    const VMetaData* signalData = senderMeta->signal(signal.get() + 1, true);
    if (!signalData) {
        badMember("connect", VMetaObject::SignalMember, sender, signal.get() + 1, sender, receiver);
        return false;
    }
    const int memberKind = memberKindOf(member.get());
    if (!memberKind) {
        vWarning("VObject::%s: Use the SLOT or SIGNAL macro to %s %s::%s", "connect", "connect", receiver->className(),
                 member.get());
        return false;
    }
    const VMetaObject* receiverMeta = receiver->queryMetaObject();
    if (!receiverMeta)
        return false;
    const VMetaData* memberData = receiverMeta->findMember(memberKind, member.get() + 1, true);
    if (!memberData) {
        badMember("connect", memberKind, receiver, member.get() + 1, sender, receiver);
        return false;
    }
    // A false answer only warns: the connection is still made and true returned. Whether it is
    // ever called depends on argumentsFit below, not on an override of this check.
    if (!sender->checkConnectArgs(signalData->name, receiver, memberData->name))
        vWarning("VObject::connect: Incompatible sender/receiver arguments\n\t%s::%s --> %s::%s", sender->className(),
                 signalData->name, receiver->className(), memberData->name);

    // Everything that can fail comes before the first link is made, so a false return leaves no
    // half-made connection. An m_senders created here may stay empty, which disconnectAllSenders
    // allows for.
    if (!receiver->m_senders)
        receiver->m_senders = velto_checked_new<VObjectAccess::Senders>(ObjectSourceName, __LINE__);
    if (!receiver->m_senders)
        return false;
    if (!sender->m_connections)
        sender->m_connections = velto_checked_new<VSignalDict>(ObjectSourceName, __LINE__);
    if (!sender->m_connections)
        return false;
    // The key is the meta-object's own text, which velto_emit also passes on, so find() can match
    // by address before it compares characters.
    VConnectionList* list = sender->m_connections->findOrCreate(signalData->name);
    if (!list)
        return false;
    // The count is the member's, not the signal's; emitSignal compares it with its argument limit.
    VConnection* connection =
        new (std::nothrow) VConnection(sender, receiver, memberData, argumentCount(memberData->name),
                                       argumentsFit(signalData->name, memberData->name));
    velto_check_allocation(connection == nullptr, ObjectSourceName, __LINE__);
    if (!connection)
        return false;
    // The back pointer lets removeConnection unlink the connection without searching the sender's
    // dictionary.
    connection->m_list = list;
    list->m_links.append(connection);
    receiver->m_senders->append(connection);
    // The notification comes last, when the connection is complete, and carries the normalised
    // text with its code character.
    sender->connectNotify(signal.get());
    return true;
}

bool VObject::disconnect(const VObject* sender_, const char* signal_, const VObject* receiver_, const char* member_)
{
    VObject* sender = const_cast<VObject*>(sender_);
    VObject* receiver = const_cast<VObject*>(receiver_);
    // A null signal, receiver or member stands for all of them, but a member needs a receiver,
    // whose meta-object is used to look it up.
    if (!sender || (!receiver && member_)) {
        vWarning("VObject::disconnect: Unexpected null parameter");
        return false;
    }
    if (!sender->m_connections)
        return false;
    Text member;
    if (member_) {
        member = normalized(member_);
        const int memberKind = memberKindOf(member.get());
        if (!memberKind) {
            vWarning("VObject::%s: Use the SLOT or SIGNAL macro to %s %s::%s", "disconnect", "disconnect",
                     receiver->className(), member.get());
            return false;
        }
        const VMetaObject* receiverMeta = receiver->queryMetaObject();
        if (!receiverMeta)
            return false;
        if (!receiverMeta->findMember(memberKind, member.get() + 1, true)) {
            badMember("disconnect", memberKind, receiver, member.get() + 1, sender, receiver);
            return false;
        }
    }
    const char* memberName = member ? member.get() + 1 : nullptr;

    // Without a receiver the whole list goes; with one, only its matching connections, and the list stays.
    auto disconnectList = [&](VConnectionList* list) {
        if (!receiver) {
            sender->m_connections->remove(list);
            return;
        }
        VConnectionList::Links::Walk walk(&list->m_links);
        while (VConnection* connection = walk.take()) {
            if (connection->m_receiver != receiver)
                continue;
            // memberName points into a normalised copy, so the characters are compared, not the
            // addresses.
            if (memberName && std::strcmp(connection->memberName(), memberName) != 0)
                continue;
            removeConnection(connection);
        }
    };

    if (!signal_) {
        // Without a receiver, disconnectList erases from the dictionary's vector, so the loop runs
        // over a copy. Each pointer in it is used before its own list is deleted.
        const std::vector<VConnectionList*> lists = sender->m_connections->lists();
        for (VConnectionList* list : lists)
            disconnectList(list);
        // One notification covers the whole request, and the result is true even if no connection
        // matched.
        sender->disconnectNotify(nullptr);
        return true;
    }
    const Text signal = normalized(signal_);
    if (!isSignalText("disconnect", "unbind", sender, signal.get()))
        return false;
    VConnectionList* list = sender->m_connections->find(signal.get() + 1);
    // A signal that exists but was never connected returns false silently; the warning is for a
    // name the class does not have.
    if (!list) {
        const VMetaObject* meta = sender->metaObject();
        if (meta && !meta->signal(signal.get() + 1, true))
            vWarning("VObject::disconnect: No such signal %s::%s", sender->className(), signal.get() + 1);
        return false;
    }
    disconnectList(list);
    sender->disconnectNotify(signal.get());
    return true;
}

VConnectionList* VObject::receivers(const char* signal) const
{
    if (!m_connections || !signal)
        return nullptr;
    // A text with the code character is normalised first. A bare signature is looked up as it
    // stands, so it must already be in normalised form. The list returned still belongs to this
    // object.
    if (memberKindOf(signal) == VMetaObject::SignalMember) {
        const Text name = normalized(signal);
        return m_connections->find(name.get() + 1);
    }
    return m_connections->find(signal);
}

// ---- Emission ----

void VObject::velto_emit(VObject* sender, VMetaObject* (*meta)(), int entry, void** arguments)
{
    // Testing here spares the meta-object lookup when nobody listens; emitSignal repeats the test
    // for activateByName.
    if (!sender->m_connections || (sender->m_flags & SignalsBlocked))
        return;
    if (const VMetaData* signal = meta()->signalOfEntry(entry))
        sender->emitSignal(signal->name, arguments, -1);
}

void VObject::emitSignal(const char* signal, void** arguments, int argumentLimit)
{
    if (!m_connections || (m_flags & SignalsBlocked))
        return;
    VConnectionList* list = m_connections->find(signal);
    if (!list)
        return;
    // The walk survives whatever the members do: disconnect, connect, delete the sender or any receiver. Each
    // connection is called at most once, and one made during the emission is not called by it.
    VConnectionList::Links::Walk walk(&list->m_links);
    while (VConnection* connection = walk.take()) {
        if (!connection->m_callable)
            continue;
        // A limit of 0 skips members that take an argument, and a negative limit skips none.
        if (argumentLimit >= 0 && connection->m_argCount > argumentLimit)
            continue;
        VObject* receiver = connection->m_receiver;
        // Set before the call so that sender() answers inside the member. The receiver is not
        // touched after the call, which may have deleted it.
        receiver->m_sender = this;
        connection->m_member->member(receiver, arguments);
    }
}

void VObject::activateByName(const char* signal, void* argument, const char* argumentType)
{
    if (!m_connections || (m_flags & SignalsBlocked) || !signal)
        return;
    VConnectionList* list = m_connections->find(signal);
    if (!list)
        return;
    // The value reaches members that take an argument only when the signal's first argument has the value's type.
    int limit = 0;
    if (argumentType) {
        // For "x(int)" and type "int", three characters match and open[4] is ')', so the limit
        // becomes 1. For "x(integer)" open[4] is 'e' and the limit stays 0. With "x(int,bool)" it
        // is 1 too, as only one value is at hand.
        const char* open = std::strchr(list->m_signal, '(');
        const std::size_t length = std::strlen(argumentType);
        if (open && std::strncmp(open + 1, argumentType, length) == 0 &&
            (open[1 + length] == ')' || open[1 + length] == ','))
            limit = 1;
    }
    // A null argument comes with limit 0, so no member that would read it is called.
    void* arguments[] = {argument, nullptr};
    emitSignal(list->m_signal, arguments, limit);
}

void VObject::activateSignal(const char* signal) { activateByName(signal, nullptr, nullptr); }

// The parameter's address is good enough, because the members run before this returns.
void VObject::activateSignal(const char* signal, bool value) { activateByName(signal, &value, "bool"); }

void VObject::activateSignal(const char* signal, int value) { activateByName(signal, &value, "int"); }
