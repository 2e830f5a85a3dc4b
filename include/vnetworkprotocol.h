#ifndef VNETWORKPROTOCOL_H
#define VNETWORKPROTOCOL_H

/// Network protocols and their operations: a protocol runs queued requests (list, make directory, remove,
/// rename, get, put) one at a time from the event loop and reports the results to the URL operator it serves.

#include <vbytearray.h>
#include <vobject.h>
#include <vstring.h>
#include <vvaluelist.h>

#include <memory>

class VNetworkProtocol;
class VTimer;
class VUrlInfo;
class VUrlOperator;
struct VNetworkOperationPrivate;
struct VNetworkProtocolPrivate;

/// One request to a protocol: its kind, string and raw arguments, state, error code and detail text. Made by the
/// URL operator without a parent; after free() it deletes itself 1000 ms after it was last used.
class VNetworkOperation : public VObject {
    V_OBJECT(VNetworkOperation, VObject)
public:
    /// \a operation is one of VNetworkProtocol::Operation; the state starts waiting, the error code 0.
    VNetworkOperation(int operation, const VString& arg0, const VString& arg1, const VString& arg2);
    ~VNetworkOperation() override;

    void setState(int state);
    void setProtocolDetail(const VString& detail);
    void setErrorCode(int errorCode);
    void setRawArg(int index, const VByteArray& data);

    int operation() const;
    int state() const;
    /// String argument 0 to 2; null when unset.
    VString arg(int index) const;
    /// A copy of raw argument \a index.
    VByteArray rawArg(int index) const;
    /// Raw argument \a index itself, for appending to it.
    VByteArray& rawArgBuffer(int index);
    /// The text that explains a failure or a stop; null otherwise.
    VString protocolDetail() const;
    int errorCode() const;

    /// Schedules the operation's deletion 1000 ms from now; every later access postpones it by another 1000 ms.
    void free();

private:
    // Slots
    void deleteMe();

    void touch() const;

    std::unique_ptr<VNetworkOperationPrivate> d;
};

/// Makes protocol objects for one protocol name in the registry.
class VNetworkProtocolFactoryBase {
public:
    virtual ~VNetworkProtocolFactoryBase() = default;
    /// A new protocol object, owned by the caller.
    virtual VNetworkProtocol* createObject() = 0;
};

/// The factory of protocol class \a T.
template <class T>
class VNetworkProtocolFactory : public VNetworkProtocolFactoryBase {
public:
    VNetworkProtocol* createObject() override { return new T; }
};

/// The base of protocol implementations. Operations added to it wait in a queue; each starts from the event loop or
/// from the previous one's finished(), and goes to the handler for its kind. While attached to a URL operator the
/// protocol's signals are re-emitted by that operator.
class VNetworkProtocol : public VObject {
    V_OBJECT(VNetworkProtocol, VObject)
public:
    /// Operation kinds; also the bits of supportedOperations().
    enum Operation {
        ListChildren = 1,
        MakeDirectory = 2,
        RemoveEntry = 4,
        RenameEntry = 8,
        GetData = 32,
        PutData = 64
    };
    /// Operation states.
    enum State { Waiting = 0, InProgress = 1, Done = 2, Failed = 3, Stopped = 4 };
    /// Error codes of operations.
    enum Error {
        NoError = 0,
        UnsupportedError = 3,   ///< no protocol for the URL, or the protocol cannot do the operation
        ListError = 7,          ///< a directory could not be listed
        MakeDirectoryError = 8, ///< a directory could not be made
        RemoveError = 9,        ///< a file or directory could not be removed
        RenameError = 10,       ///< an entry could not be renamed
        ReadError = 11,         ///< a file could not be opened or read completely
        WriteError = 12         ///< a file could not be opened or written completely
    };

    VNetworkProtocol();
    /// Schedules the deletion of every operation it still holds.
    ~VNetworkProtocol() override;

    /// Attaches the protocol to \a url (null detaches it): the protocol's signals then reach the operator's.
    virtual void setUrl(VUrlOperator* url);
    /// With \a autoDelete, a protocol that stays idle for \a interval ms deletes the URL operator it is attached to.
    virtual void setAutoDelete(bool autoDelete, int interval = 10000);
    /// The Operation bits the protocol can carry out; none here.
    virtual int supportedOperations() const;
    /// Queues \a operation; it starts from the event loop when nothing is in progress.
    virtual void addOperation(VNetworkOperation* operation);
    /// Deletes every waiting operation.
    virtual void clearOperationQueue();
    /// Clears the queue and ends the operation in progress with state Stopped, then detaches from the operator.
    virtual void stop();

    VUrlOperator* url() const;
    VNetworkOperation* operationInProgress() const;
    bool autoDelete() const;

    /// Registers \a factory, which the registry then owns, for protocol \a name (case-sensitive). "file" is
    /// registered first by itself.
    static void registerNetworkProtocol(const VString& name, VNetworkProtocolFactoryBase* factory);
    /// A new protocol object for \a name, owned by the caller; null for a null or unregistered name.
    static VNetworkProtocol* getNetworkProtocol(const VString& name);
    /// Whether the registry exists and holds no protocol but "file".
    static bool hasOnlyLocalFileSystem();

    // Signals
    void data(const VByteArray& data, VNetworkOperation* operation);
    void connectionStateChanged(int state, const VString& text);
    void finished(VNetworkOperation* operation);
    void start(VNetworkOperation* operation);
    void newChildren(const VValueList<VUrlInfo>& entries, VNetworkOperation* operation);
    void newChild(const VUrlInfo& entry, VNetworkOperation* operation);
    void createdDirectory(const VUrlInfo& entry, VNetworkOperation* operation);
    void removed(VNetworkOperation* operation);
    void itemChanged(VNetworkOperation* operation);
    void dataTransferProgress(int bytesDone, int bytesTotal, VNetworkOperation* operation);

protected:
    /// Calls the handler for \a operation's kind.
    virtual void processOperation(VNetworkOperation* operation);
    virtual void operationListChildren(VNetworkOperation* operation);
    virtual void operationMkDir(VNetworkOperation* operation);
    virtual void operationRemove(VNetworkOperation* operation);
    virtual void operationRename(VNetworkOperation* operation);
    virtual void operationGet(VNetworkOperation* operation);
    virtual void operationPut(VNetworkOperation* operation);
    /// Whether \a operation may start now; true here.
    virtual bool checkConnection(VNetworkOperation* operation);

private:
    // Slots
    void processNextOperation(VNetworkOperation* old);
    void startOps();
    void emitNewChildren(const VUrlInfo& entry, VNetworkOperation* operation);
    void removeMe();

    /// Deletes the protocol now, or, while one of its handlers runs, stops and detaches it and deletes it when
    /// the handler has returned. The URL operator releases its protocols this way.
    void dispose();
    void connectForwarding(bool connect);

    friend class VUrlOperator;

    std::unique_ptr<VNetworkProtocolPrivate> d;
};

#endif
