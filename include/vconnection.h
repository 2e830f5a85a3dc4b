#ifndef VCONNECTION_H
#define VCONNECTION_H

/// Connection records: one per connected signal and member, kept in order of connection.

#include <vlinklist.h>
#include <vmetaobject.h>

class VConnectionList;

/// One connection of a signal to a receiver's slot or signal.
class VConnection {
public:
    VObject* object() const { return m_receiver; } ///< the receiver
    VObject* sender() const { return m_sender; }
    /// The member's normalised signature, as the receiver's meta-object holds it.
    const char* memberName() const { return m_member->name; }
    /// 0 when the member takes no arguments, else 1 plus the number of commas in its signature.
    int numArgs() const { return m_argCount; }

private:
    friend class VObject;
    friend class VConnectionList;
    friend struct VObjectAccess;
    VConnection(VObject* sender, VObject* receiver, const VMetaData* member, int argCount, bool callable)
        : m_sender(sender)
        , m_receiver(receiver)
        , m_member(member)
        , m_argCount(argCount)
        , m_callable(callable)
    {}

    VObject* m_sender;
    VObject* m_receiver;
    const VMetaData* m_member;
    int m_argCount;
    bool m_callable; // the arguments fit; a call of a connection that does not fit is skipped
    VConnectionList* m_list = nullptr;
    VLinks<VConnection> m_inSignal;   // the sender's list for the signal
    VLinks<VConnection> m_inReceiver; // the receiver's list of incoming connections, its senders
};

/// The connections of one signal of one object, in the order in which they were made.
class VConnectionList {
public:
    using Links = VLinkList<VConnection, &VConnection::m_inSignal>;

    int count() const { return m_links.count(); }
    bool isEmpty() const { return m_links.isEmpty(); }
    VConnection* first() const { return m_links.first(); }
    VConnection* next(const VConnection* connection) const { return Links::next(connection); }
    const char* signal() const { return m_signal; } ///< the signal's normalised signature

private:
    friend class VObject;
    friend class VSignalDict;
    friend struct VObjectAccess;
    explicit VConnectionList(const char* signal) : m_signal(signal) {}
    ~VConnectionList();
    VConnectionList(const VConnectionList&) = delete;
    VConnectionList& operator=(const VConnectionList&) = delete;

    const char* m_signal;
    Links m_links;
};

#endif
