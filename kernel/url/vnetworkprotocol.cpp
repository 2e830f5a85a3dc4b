#include "vurl_p.h"

#include <vdict.h>
#include <vguardedptr.h>
#include <vlocalfs.h>
#include <vmap.h>
#include <vnetworkprotocol.h>
#include <vpostroutine.h>
#include <vtimer.h>
#include <vurlinfo.h>
#include <vurloperator.h>

#include <algorithm>
#include <deque>
#include <vector>

namespace {

// An operation deleted after free() waits this long after its last use.
constexpr int OperationLingerMs = 1000;
constexpr int ProtocolRegistryBuckets = 17;
constexpr int DefaultRemovalIntervalMs = 10000;

VDict<VNetworkProtocolFactoryBase>* protocolRegistry = nullptr;

void deleteProtocolRegistry()
{
    delete protocolRegistry;
    protocolRegistry = nullptr;
}

VDict<VNetworkProtocolFactoryBase>* registry()
{
    if (!protocolRegistry) {
        protocolRegistry = new VDict<VNetworkProtocolFactoryBase>(ProtocolRegistryBuckets);
        protocolRegistry->setAutoDelete(true);
        vAddPostRoutine(deleteProtocolRegistry);
        protocolRegistry->insert("file", new VNetworkProtocolFactory<VLocalFs>);
    }
    return protocolRegistry;
}

} // namespace

bool velto_url_other_protocols_registered()
{
    if (!protocolRegistry)
        return false;
    for (VDictIterator<VNetworkProtocolFactoryBase> it(*protocolRegistry); it.current(); ++it) {
        if (it.currentKey() != "file")
            return true;
    }
    return false;
}

// ---- Operations ----

struct VNetworkOperationPrivate {
    int operation = 0;
    int state = VNetworkProtocol::Waiting;
    VMap<int, VString> args;
    VMap<int, VByteArray> rawArgs;
    VString protocolDetail;
    int errorCode = VNetworkProtocol::NoError;
    VTimer* deleteTimer = nullptr;
};

VNetworkOperation::VNetworkOperation(int operation, const VString& arg0, const VString& arg1, const VString& arg2)
    : d(std::make_unique<VNetworkOperationPrivate>())
{
    d->operation = operation;
    d->args[0] = arg0;
    d->args[1] = arg1;
    d->args[2] = arg2;
    d->deleteTimer = new VTimer(this);
    connect(d->deleteTimer, SIGNAL(timeout()), this, SLOT(deleteMe()));
}

VNetworkOperation::~VNetworkOperation() = default;

void VNetworkOperation::touch() const
{
    if (d->deleteTimer->isActive())
        d->deleteTimer->start(OperationLingerMs);
}

void VNetworkOperation::setState(int state)
{
    touch();
    d->state = state;
}

void VNetworkOperation::setProtocolDetail(const VString& detail)
{
    touch();
    d->protocolDetail = detail;
}

void VNetworkOperation::setErrorCode(int errorCode)
{
    touch();
    d->errorCode = errorCode;
}

void VNetworkOperation::setRawArg(int index, const VByteArray& data)
{
    touch();
    d->rawArgs[index] = data;
}

int VNetworkOperation::operation() const
{
    touch();
    return d->operation;
}

int VNetworkOperation::state() const
{
    touch();
    return d->state;
}

VString VNetworkOperation::arg(int index) const
{
    touch();
    const auto it = std::as_const(d->args).find(index);
    return it == std::as_const(d->args).end() ? VString() : *it;
}

VByteArray VNetworkOperation::rawArg(int index) const
{
    touch();
    const auto it = std::as_const(d->rawArgs).find(index);
    return it == std::as_const(d->rawArgs).end() ? VByteArray() : *it;
}

VByteArray& VNetworkOperation::rawArgBuffer(int index)
{
    touch();
    return d->rawArgs[index];
}

VString VNetworkOperation::protocolDetail() const
{
    touch();
    return d->protocolDetail;
}

int VNetworkOperation::errorCode() const
{
    touch();
    return d->errorCode;
}

void VNetworkOperation::free() { d->deleteTimer->start(OperationLingerMs); }

void VNetworkOperation::deleteMe() { delete this; }

// clang-format off
V_META_OBJECT(VNetworkOperation,
    V_SLOT(deleteMe, ()))
// clang-format on

// ---- Protocols ----

struct VNetworkProtocolPrivate {
    VUrlOperator* url = nullptr;
    std::deque<VNetworkOperation*> queue;
    VNetworkOperation* inProgress = nullptr;
    VTimer* startTimer = nullptr;
    VTimer* removeTimer = nullptr;
    int removeInterval = DefaultRemovalIntervalMs;
    bool autoDelete = false;
    // Guarded: a stopped operation deletes itself while it is still listed here.
    std::vector<VGuardedPtr<VNetworkOperation>> finished;
    int handlerDepth = 0;
    bool deletePending = false;

    void removeFromQueue(VNetworkOperation* operation)
    {
        queue.erase(std::remove(queue.begin(), queue.end(), operation), queue.end());
    }
};

VNetworkProtocol::VNetworkProtocol() : d(std::make_unique<VNetworkProtocolPrivate>())
{
    d->startTimer = new VTimer(this);
    connect(d->startTimer, SIGNAL(timeout()), this, SLOT(startOps()));
    d->removeTimer = new VTimer(this);
    connect(d->removeTimer, SIGNAL(timeout()), this, SLOT(removeMe()));
    connect(this, SIGNAL(newChild(const VUrlInfo&, VNetworkOperation*)), this,
            SLOT(emitNewChildren(const VUrlInfo&, VNetworkOperation*)));
    connect(this, SIGNAL(finished(VNetworkOperation*)), this, SLOT(processNextOperation(VNetworkOperation*)));
}

VNetworkProtocol::~VNetworkProtocol()
{
    d->removeTimer->stop();
    if (d->inProgress) {
        d->removeFromQueue(d->inProgress);
        d->inProgress->free();
        d->inProgress = nullptr;
    }
    for (VNetworkOperation* operation : d->queue)
        operation->free();
    d->queue.clear();
    for (VNetworkOperation* operation : d->finished) {
        if (operation)
            operation->free();
    }
    d->finished.clear();
    delete d->startTimer;
    d->startTimer = nullptr;
}

namespace {

// The signals a protocol forwards to the URL operator it is attached to, and what receives each.
struct Forwarding {
    const char* signal;
    const char* member;
};

// clang-format off
constexpr Forwarding Forwardings[] = {
    {SIGNAL(data(const VByteArray&, VNetworkOperation*)), SIGNAL(data(const VByteArray&, VNetworkOperation*))},
    {SIGNAL(finished(VNetworkOperation*)), SIGNAL(finished(VNetworkOperation*))},
    {SIGNAL(start(VNetworkOperation*)), SIGNAL(start(VNetworkOperation*))},
    {SIGNAL(newChildren(const VValueList<VUrlInfo>&, VNetworkOperation*)),
     SIGNAL(newChildren(const VValueList<VUrlInfo>&, VNetworkOperation*))},
    {SIGNAL(newChildren(const VValueList<VUrlInfo>&, VNetworkOperation*)), SLOT(addEntry(const VValueList<VUrlInfo>&))},
    {SIGNAL(createdDirectory(const VUrlInfo&, VNetworkOperation*)),
     SIGNAL(createdDirectory(const VUrlInfo&, VNetworkOperation*))},
    {SIGNAL(removed(VNetworkOperation*)), SIGNAL(removed(VNetworkOperation*))},
    {SIGNAL(itemChanged(VNetworkOperation*)), SIGNAL(itemChanged(VNetworkOperation*))},
    {SIGNAL(dataTransferProgress(int, int, VNetworkOperation*)),
     SIGNAL(dataTransferProgress(int, int, VNetworkOperation*))},
    {SIGNAL(connectionStateChanged(int, const VString&)), SIGNAL(connectionStateChanged(int, const VString&))},
};
// clang-format on

} // namespace

void VNetworkProtocol::connectForwarding(bool connecting)
{
    for (const Forwarding& forwarding : Forwardings) {
        if (connecting)
            connect(this, forwarding.signal, d->url, forwarding.member);
        else
            disconnect(this, forwarding.signal, d->url, forwarding.member);
    }
}

void VNetworkProtocol::setUrl(VUrlOperator* url)
{
    if (d->url)
        connectForwarding(false);
    d->url = url;
    if (d->url)
        connectForwarding(true);
    if (!d->inProgress && !d->queue.empty())
        d->startTimer->start(1, true);
}

void VNetworkProtocol::setAutoDelete(bool autoDelete, int interval)
{
    d->autoDelete = autoDelete;
    d->removeInterval = interval;
}

int VNetworkProtocol::supportedOperations() const { return 0; }

void VNetworkProtocol::addOperation(VNetworkOperation* operation)
{
    d->queue.push_back(operation);
    if (!d->inProgress)
        d->startTimer->start(1, true);
}

void VNetworkProtocol::clearOperationQueue()
{
    d->inProgress = nullptr;
    std::deque<VNetworkOperation*> waiting;
    waiting.swap(d->queue);
    for (VNetworkOperation* operation : waiting)
        delete operation;
}

void VNetworkProtocol::stop()
{
    VNetworkOperation* operation = d->inProgress;
    // The operation in progress may still sit at the head of the queue, which deletes what it holds.
    if (operation)
        d->removeFromQueue(operation);
    clearOperationQueue();
    if (!operation)
        return;
    operation->setState(Stopped);
    operation->setProtocolDetail(tr("Operation stopped by the user"));
    const VLifeGuard guard(this);
    finished(operation);
    if (!guard)
        return;
    setUrl(nullptr);
    operation->free();
}

VUrlOperator* VNetworkProtocol::url() const { return d->url; }

VNetworkOperation* VNetworkProtocol::operationInProgress() const { return d->inProgress; }

bool VNetworkProtocol::autoDelete() const { return d->autoDelete; }

void VNetworkProtocol::processOperation(VNetworkOperation* operation)
{
    if (!operation)
        return;
    switch (operation->operation()) {
    case ListChildren:
        operationListChildren(operation);
        break;
    case MakeDirectory:
        operationMkDir(operation);
        break;
    case RemoveEntry:
        operationRemove(operation);
        break;
    case RenameEntry:
        operationRename(operation);
        break;
    case GetData:
        operationGet(operation);
        break;
    case PutData:
        operationPut(operation);
        break;
    default:
        break;
    }
}

void VNetworkProtocol::operationListChildren(VNetworkOperation*) {}

void VNetworkProtocol::operationMkDir(VNetworkOperation*) {}

void VNetworkProtocol::operationRemove(VNetworkOperation*) {}

void VNetworkProtocol::operationRename(VNetworkOperation*) {}

void VNetworkProtocol::operationGet(VNetworkOperation*) {}

void VNetworkProtocol::operationPut(VNetworkOperation*) {}

bool VNetworkProtocol::checkConnection(VNetworkOperation*) { return true; }

void VNetworkProtocol::processNextOperation(VNetworkOperation* old)
{
    d->removeTimer->stop();
    if (old) {
        std::erase_if(d->finished, [](const VGuardedPtr<VNetworkOperation>& p) { return p.isNull(); });
        d->finished.emplace_back(old);
    }
    if (d->queue.empty()) {
        d->inProgress = nullptr;
        if (d->autoDelete)
            d->removeTimer->start(d->removeInterval, true);
        return;
    }

    VNetworkOperation* operation = d->queue.front();
    d->inProgress = nullptr;
    if (checkConnection(operation)) {
        d->inProgress = operation;
        d->queue.pop_front();
        // A handler may process events, during which its protocol may be released; the deletion then waits
        // until the outermost handler has returned.
        const VLifeGuard guard(this);
        ++d->handlerDepth;
        processOperation(operation);
        if (!guard)
            return;
        if (--d->handlerDepth == 0 && d->deletePending)
            delete this;
        return;
    }
    if (operation->state() == Failed) {
        d->inProgress = operation;
        d->queue.pop_front();
        clearOperationQueue();
        finished(operation);
        return;
    }
    d->startTimer->start(1, true);
    d->inProgress = operation;
}

void VNetworkProtocol::startOps() { processNextOperation(nullptr); }

void VNetworkProtocol::emitNewChildren(const VUrlInfo& entry, VNetworkOperation* operation)
{
    VValueList<VUrlInfo> entries;
    entries.append(entry);
    newChildren(entries, operation);
}

void VNetworkProtocol::removeMe()
{
    if (d->autoDelete && d->url)
        delete d->url; // the operator releases this protocol in turn
}

void VNetworkProtocol::dispose()
{
    if (d->handlerDepth == 0) {
        delete this;
        return;
    }
    if (d->deletePending)
        return;
    d->deletePending = true;
    d->autoDelete = false;
    d->removeTimer->stop();
    setUrl(nullptr);
    stop();
}

void VNetworkProtocol::registerNetworkProtocol(const VString& name, VNetworkProtocolFactoryBase* factory)
{
    registry()->insert(name, factory);
}

VNetworkProtocol* VNetworkProtocol::getNetworkProtocol(const VString& name)
{
    VDict<VNetworkProtocolFactoryBase>* factories = registry();
    if (name.isNull())
        return nullptr;
    VNetworkProtocolFactoryBase* factory = factories->find(name);
    return factory ? factory->createObject() : nullptr;
}

bool VNetworkProtocol::hasOnlyLocalFileSystem() { return protocolRegistry && !velto_url_other_protocols_registered(); }

// clang-format off
V_META_OBJECT(VNetworkProtocol,
    V_SIGNAL(data, (const VByteArray&, VNetworkOperation*)),
    V_SIGNAL(connectionStateChanged, (int, const VString&)),
    V_SIGNAL(finished, (VNetworkOperation*)),
    V_SIGNAL(start, (VNetworkOperation*)),
    V_SIGNAL(newChildren, (const VValueList<VUrlInfo>&, VNetworkOperation*)),
    V_SIGNAL(newChild, (const VUrlInfo&, VNetworkOperation*)),
    V_SIGNAL(createdDirectory, (const VUrlInfo&, VNetworkOperation*)),
    V_SIGNAL(removed, (VNetworkOperation*)),
    V_SIGNAL(itemChanged, (VNetworkOperation*)),
    V_SIGNAL(dataTransferProgress, (int, int, VNetworkOperation*)),
    V_SLOT(processNextOperation, (VNetworkOperation*)),
    V_SLOT(startOps, ()),
    V_SLOT(emitNewChildren, (const VUrlInfo&, VNetworkOperation*)),
    V_SLOT(removeMe, ()))
// clang-format on
