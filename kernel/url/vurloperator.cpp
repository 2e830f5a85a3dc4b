/*
 * Runs operations on a URL through a protocol object picked by the URL's protocol name, and keeps
 * the entries reported for it. Single operations go through startOperation(), which queues them on
 * that protocol or reports them as failed. A copy is a chain of signals between two temporary
 * operators: the get fills the put's buffer, continueCopy() queues the put, putFinished() queues a
 * move's removal, and finishedCopy() starts the next waiting file. Receivers of these signals may
 * delete the operator, so finishedCopy(), abandonCopies() and stop() check a life guard before
 * they touch members again.
 */
#include "vurl_p.h"

#include <vdir.h>
#include <vfileinfo.h>
#include <vguardedptr.h>
#include <vmap.h>
#include <vurloperator.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int CopyRemovalIntervalMs = 10000;

// failOperation() calls arg() twice with the protocol's name, so each of these formats needs both
// %1 and %2.
const char* const ListFormat = "The protocol `%1' is not supported\nor `%2' doesn't support listing directores";
const char* const MkdirFormat = "The protocol `%1' is not supported\nor `%2' doesn't support making directories";
const char* const RemoveFormat =
    "The protocol `%1' is not supported\nor `%2' doesn't support removing files or directories";
const char* const RenameFormat =
    "The protocol `%1' is not supported\nor `%2' doesn't support renaming files or directories";
const char* const GetFormat = "The protocol `%1' is not supported\nor `%2' doesn't support get";
const char* const PutFormat = "The protocol `%1' is not supported\nor `%2' doesn't support put.";
const char* const CopyFormat =
    "The protocol `%1' is not supported\nor `%2' doesn't support copying or moving files or directories";

bool endsWithSlash(const VString& text) { return !text.isEmpty() && text.at(text.length() - 1) == '/'; }

// The URL a destination text names: a URL text is parsed, a local path taken as it stands.
VUrl destinationOf(const VString& text)
{
    VString path = text;
    velto_url_slashify(path);
    // "C:\docs" is tested as "C:/docs" and then used literally, so a '#' or '%' in a folder's name
    // stays part of the path. A text with a protocol is parsed from its original form, not from
    // the slashified one.
    if (!velto_url_is_plain_local_text(path))
        return VUrl(text);
    VUrl url(VString("/"));
    url.setPath(path);
    return url;
}

// Local names compare without regard to case, as the file system does.
bool sameEntry(const VUrl& a, const VUrl& b)
{
    if (a.protocol() != b.protocol())
        return false;
    const VString pathA = a.path(true);
    const VString pathB = b.path(true);
    return a.isLocalFile() ? pathA.lower() == pathB.lower() : pathA == pathB;
}

// One file being copied: its get runs first on the get protocol, then its put on the put protocol, then (for
// a move) the removal of the source on the get protocol. Each protocol is owned by a temporary operator.
struct CopyRecord {
    // An operation belongs to the record until addOperation() hands it to a protocol. The get is
    // handed over at once; a put or removal that never gets that far has to be freed by whoever
    // drops the record.
    VNetworkOperation* getOperation = nullptr;
    VNetworkOperation* putOperation = nullptr;
    VNetworkOperation* removeOperation = nullptr;
    // The operators and protocols are held by guarded pointers because they can go while the
    // record still stands; test a protocol before using it.
    VGuardedPtr<VUrlOperator> source;
    VGuardedPtr<VUrlOperator> destination;
    VGuardedPtr<VNetworkProtocol> getProtocol;
    VGuardedPtr<VNetworkProtocol> putProtocol;
    // Tells the two phases apart: false while the get runs, true once the put protocol has the
    // put. abandonCopies() also reads it to know whether the put is still the record's to free.
    bool putQueued = false;
    // Set when the put's buffer could not grow, and never cleared, so that continueCopy() treats
    // the file as not read.
    bool dataLost = false;
};

} // namespace

struct VUrlOperatorPrivate {
    VMap<VString, VUrlInfo> entries;
    // Null when no protocol object was found for the URL, and after reset(); startOperation() then
    // fails each operation.
    VNetworkProtocol* protocol = nullptr;
    VString nameFilter = "*";
    std::vector<CopyRecord> copies;
    // The protocol of the put queued last, kept for stop(); finishedCopy() clears it.
    VGuardedPtr<VNetworkProtocol> currentCopyProtocol;
    // Files whose copy has not started yet. The destination and the move flag below hold for the
    // whole list.
    VStringList waitingCopies;
    VString waitingDestination;
    bool waitingMove = false;
    // Operations that no protocol took over, which the destructor therefore frees. They are
    // guarded because a receiver of finished() may have disposed of one earlier.
    std::vector<VGuardedPtr<VNetworkOperation>> failedOperations;

    // Matches a get only until its put is queued, so late signals from a finished get no longer
    // reach the record. findPut() takes over from there.
    std::vector<CopyRecord>::iterator findGet(VNetworkOperation* operation)
    {
        return std::find_if(copies.begin(), copies.end(), [operation](const CopyRecord& record) {
            return record.getOperation == operation && !record.putQueued;
        });
    }
    std::vector<CopyRecord>::iterator findPut(VNetworkOperation* operation)
    {
        return std::find_if(copies.begin(), copies.end(), [operation](const CopyRecord& record) {
            return record.putOperation == operation && record.putQueued;
        });
    }
};

VUrlOperator::VUrlOperator() : d(std::make_unique<VUrlOperatorPrivate>()) {}

VUrlOperator::VUrlOperator(const VString& url) : VUrl(url), d(std::make_unique<VUrlOperatorPrivate>())
{
    attachProtocol();
}

// Running copies and failed operations stay with url, since their records and signals are tied to
// it. The new operator attaches a protocol object of its own.
VUrlOperator::VUrlOperator(const VUrlOperator& url) : VObject(), VUrl(url), d(std::make_unique<VUrlOperatorPrivate>())
{
    d->entries = url.d->entries;
    d->waitingCopies = url.d->waitingCopies;
    d->waitingDestination = url.d->waitingDestination;
    d->waitingMove = url.d->waitingMove;
    attachProtocol();
}

VUrlOperator::VUrlOperator(const VUrlOperator& base, const VString& relUrl, bool checkSlash)
    : VUrl(base, relUrl, checkSlash)
    , d(std::make_unique<VUrlOperatorPrivate>())
{
    // "." names the same directory as base, so its entries and name filter still apply. For
    // another relUrl the entries start empty and the filter is an empty text rather than "*".
    if (relUrl == ".") {
        d->entries = base.d->entries;
        d->nameFilter = base.d->nameFilter;
        d->waitingCopies = base.d->waitingCopies;
        d->waitingDestination = base.d->waitingDestination;
        d->waitingMove = base.d->waitingMove;
    } else {
        d->nameFilter = "";
    }
    attachProtocol();
}

VUrlOperator::~VUrlOperator()
{
    // Nothing the stopped copies report leaves an operator that is going; destroyed() still does.
    const bool wasBlocked = signalsBlocked();
    blockSignals(true);
    d->waitingCopies.clear();
    abandonCopies();
    releaseProtocol();
    blockSignals(wasBlocked);
    for (VNetworkOperation* operation : d->failedOperations) {
        if (operation)
            operation->free();
    }
}

VUrlOperator& VUrlOperator::operator=(const VUrlOperator& url)
{
    if (this == &url)
        return *this;
    // Must come before attachProtocol() below, which overwrites the pointer without releasing what
    // it held.
    releaseProtocol();
    VUrl::operator=(url);
    d->entries = url.d->entries;
    d->nameFilter = url.d->nameFilter;
    d->waitingCopies = url.d->waitingCopies;
    d->waitingDestination = url.d->waitingDestination;
    d->waitingMove = url.d->waitingMove;
    d->currentCopyProtocol = nullptr;
    attachProtocol();
    return *this;
}

VUrlOperator& VUrlOperator::operator=(const VString& url)
{
    VUrl::operator=(url);
    return *this;
}

// Expects that no protocol is held: callers are constructors or have called releaseProtocol()
// first. A null result is kept and shows up later as a failed operation.
void VUrlOperator::attachProtocol()
{
    d->protocol = VNetworkProtocol::getNetworkProtocol(protocol());
    if (d->protocol)
        d->protocol->setUrl(this);
}

// The member is cleared before dispose(), so that code reached from there finds no protocol
// instead of one that is going.
void VUrlOperator::releaseProtocol()
{
    VNetworkProtocol* old = d->protocol;
    d->protocol = nullptr;
    if (old)
        old->dispose();
}

// Takes ownership of a protocol made elsewhere. copy() uses it because it must look at both
// protocols before it makes the operators that will own them.
void VUrlOperator::adoptProtocol(VNetworkProtocol* protocol)
{
    releaseProtocol();
    d->protocol = protocol;
    protocol->setUrl(this);
}

// Local names are joined as text, not parsed: on a local operator at "/home/u" the location
// "a#b.txt" becomes "/home/u/a#b.txt", with the '#' part of the name. An empty location means the
// operator's own URL.
VUrl VUrlOperator::resolved(const VString& location) const
{
    if (location.isEmpty())
        return *this;
    VString text = location;
    velto_url_slashify(text);
    if (!isLocalFile() || !velto_url_is_plain_local_text(text))
        return VUrl(*this, location, false);
    // The cast copies the URL part alone, so no second operator with its own protocol is made.
    VUrl url(static_cast<const VUrl&>(*this));
    // at(0) needs a text that is not empty; the early return sees to that, and slashify with its
    // default argument replaces characters without dropping any.
    if (text.at(0) == '/' || velto_url_is_drive_path(text)) {
        url.setPath(text);
    } else {
        VString directory = path(true);
        if (directory.isEmpty())
            directory = "/";
        if (!endsWithSlash(directory))
            directory += '/';
        url.setPath(directory + text);
    }
    return url;
}

// Takes over operation and fills in state, detail and error code before finished() goes out, so
// receivers see the complete result. The signal comes last because a receiver may delete this
// operator.
void VUrlOperator::failOperation(VNetworkOperation* operation, const char* format)
{
    operation->setState(VNetworkProtocol::Failed);
    operation->setProtocolDetail(tr(format).arg(protocol()).arg(protocol()));
    operation->setErrorCode(VNetworkProtocol::UnsupportedError);
    d->failedOperations.emplace_back(operation);
    finished(operation);
}

// The operations are bit flags, so one '&' tells whether the protocol offers this one. On failure
// the caller gets null, while receivers of finished() get the operation with its error.
VNetworkOperation* VUrlOperator::startOperation(VNetworkOperation* operation, const char* unsupportedFormat)
{
    if (d->protocol && (d->protocol->supportedOperations() & operation->operation())) {
        d->protocol->addOperation(operation);
        // A new listing starts from an empty map, so entries that have since disappeared do not
        // linger; addEntry() fills it again.
        if (operation->operation() == VNetworkProtocol::ListChildren)
            clearEntries();
        return operation;
    }
    failOperation(operation, unsupportedFormat);
    return nullptr;
}

VNetworkOperation* VUrlOperator::listChildren()
{
    if (!checkValid())
        return nullptr;
    return startOperation(new VNetworkOperation(VNetworkProtocol::ListChildren, VString(), VString(), VString()),
                          ListFormat);
}

VNetworkOperation* VUrlOperator::mkdir(const VString& dirname)
{
    if (!checkValid())
        return nullptr;
    return startOperation(new VNetworkOperation(VNetworkProtocol::MakeDirectory, dirname, VString(), VString()),
                          MkdirFormat);
}

VNetworkOperation* VUrlOperator::remove(const VString& filename)
{
    if (!checkValid())
        return nullptr;
    return startOperation(new VNetworkOperation(VNetworkProtocol::RemoveEntry, filename, VString(), VString()),
                          RemoveFormat);
}

VNetworkOperation* VUrlOperator::rename(const VString& oldname, const VString& newname)
{
    if (!checkValid())
        return nullptr;
    return startOperation(new VNetworkOperation(VNetworkProtocol::RenameEntry, oldname, newname, VString()),
                          RenameFormat);
}

VNetworkOperation* VUrlOperator::get(const VString& location)
{
    if (!checkValid())
        return nullptr;
    // Encodes the separators of the resolved path, so that a protocol parsing the text gets the
    // same path back: a file "50%.txt" travels with its '%' encoded.
    const VString target = velto_url_exact_text(resolved(location));
    return startOperation(new VNetworkOperation(VNetworkProtocol::GetData, target, VString(), VString()), GetFormat);
}

VNetworkOperation* VUrlOperator::put(const VByteArray& data, const VString& location)
{
    if (!checkValid())
        return nullptr;
    const VString target = velto_url_exact_text(resolved(location));
    auto* operation = new VNetworkOperation(VNetworkProtocol::PutData, target, VString(), VString());
    // The bytes travel as argument 1, the same one that copyGotData() fills for a copy.
    operation->setRawArg(1, data);
    return startOperation(operation, PutFormat);
}

// Replaces a list that is still waiting rather than adding to it, then starts the first file
// through finishedCopy(), the same way each later one starts.
void VUrlOperator::copy(const VStringList& files, const VString& dest, bool move)
{
    d->waitingCopies = files;
    d->waitingDestination = dest;
    d->waitingMove = move;
    finishedCopy();
}

// Starts one file and returns its operations in the order they run: get, put and, for a move that
// can remove its source, the removal. The list is empty when nothing was started. Only the get is
// queued here; the others follow from signals.
VList<VNetworkOperation> VUrlOperator::copy(const VString& from, const VString& to, bool move)
{
    VList<VNetworkOperation> operations;
    const VUrl source = resolved(from);
    VNetworkProtocol* getProtocol = VNetworkProtocol::getNetworkProtocol(source.protocol());
    if (!getProtocol)
        return operations;
    const VUrl directory = destinationOf(to);
    VNetworkProtocol* putProtocol = VNetworkProtocol::getNetworkProtocol(directory.protocol());
    if (!putProtocol) {
        // No operator has adopted the protocol yet, so it is deleted directly.
        delete getProtocol;
        return operations;
    }
    VUrl target = directory;
    // The destination is a directory and the file keeps its name: "/a/b.txt" copied to "/c" is
    // written as "/c/b.txt".
    target.addPath(source.fileName());
    const VString sourceText = velto_url_exact_text(source);
    const VString targetText = velto_url_exact_text(target);

    constexpr int Transfer = VNetworkProtocol::GetData | VNetworkProtocol::PutData;
    if ((getProtocol->supportedOperations() & Transfer) != Transfer) {
        delete getProtocol;
        delete putProtocol;
        failOperation(new VNetworkOperation(VNetworkProtocol::GetData, sourceText, targetText, VString()), CopyFormat);
        return operations;
    }
    // A file copied or moved onto itself is already where it is to be: writing it would empty it first.
    if (sameEntry(source, target)) {
        delete getProtocol;
        delete putProtocol;
        return operations;
    }

    // A default-made operator has no protocol, and assigning through VUrl changes only its URL.
    // The path is cut to the file's directory before the protocol is adopted, so the protocol is
    // given the final URL.
    auto* sourceOperator = new VUrlOperator;
    static_cast<VUrl&>(*sourceOperator) = source;
    sourceOperator->setPath(sourceOperator->dirPath());
    sourceOperator->adoptProtocol(getProtocol);
    connect(getProtocol, SIGNAL(data(const VByteArray&, VNetworkOperation*)), this,
            SLOT(copyGotData(const VByteArray&, VNetworkOperation*)));
    connect(getProtocol, SIGNAL(dataTransferProgress(int, int, VNetworkOperation*)), this,
            SIGNAL(dataTransferProgress(int, int, VNetworkOperation*)));
    connect(getProtocol, SIGNAL(finished(VNetworkOperation*)), this, SLOT(continueCopy(VNetworkOperation*)));
    connect(getProtocol, SIGNAL(finished(VNetworkOperation*)), this, SIGNAL(finished(VNetworkOperation*)));
    getProtocol->setAutoDelete(true, CopyRemovalIntervalMs);

    CopyRecord record;
    record.getOperation = new VNetworkOperation(VNetworkProtocol::GetData, sourceText, VString(), VString());
    operations.append(record.getOperation);
    getProtocol->addOperation(record.getOperation);
    record.putOperation = new VNetworkOperation(VNetworkProtocol::PutData, targetText, VString(), VString());
    operations.append(record.putOperation);

    auto* destinationOperator = new VUrlOperator;
    static_cast<VUrl&>(*destinationOperator) = directory;
    destinationOperator->adoptProtocol(putProtocol);
    connect(putProtocol, SIGNAL(dataTransferProgress(int, int, VNetworkOperation*)), this,
            SIGNAL(dataTransferProgress(int, int, VNetworkOperation*)));
    connect(putProtocol, SIGNAL(finished(VNetworkOperation*)), this, SIGNAL(finished(VNetworkOperation*)));
    connect(putProtocol, SIGNAL(finished(VNetworkOperation*)), this, SLOT(putFinished(VNetworkOperation*)));
    // The next file waits for this put, not for a move's removal: that one ends on getProtocol,
    // which is not connected to finishedCopy().
    connect(putProtocol, SIGNAL(finished(VNetworkOperation*)), this, SLOT(finishedCopy()));

    record.source = sourceOperator;
    record.destination = destinationOperator;
    record.getProtocol = getProtocol;
    record.putProtocol = putProtocol;
    // A move from a protocol without RemoveEntry runs as a plain copy: no removal is made and the
    // source stays.
    if (move && (getProtocol->supportedOperations() & VNetworkProtocol::RemoveEntry)) {
        record.removeOperation = new VNetworkOperation(VNetworkProtocol::RemoveEntry, sourceText, VString(), VString());
        operations.append(record.removeOperation);
        // The source's protocol must outlive the put, after which the source is removed.
        getProtocol->setAutoDelete(false, CopyRemovalIntervalMs);
    }
    d->copies.push_back(record);
    return operations;
}

// Appends one chunk to the put's data: with 3 bytes held and 2 arriving, the buffer grows to 5 and
// the copy starts at offset 3. After one failed resize later chunks are not added either, since
// they would leave a gap.
void VUrlOperator::copyGotData(const VByteArray& data, VNetworkOperation* operation)
{
    const auto it = d->findGet(operation);
    if (it != d->copies.end()) {
        VByteArray& buffer = it->putOperation->rawArgBuffer(1);
        const uint old = buffer.size();
        if (!it->dataLost && buffer.resize(old + data.size()))
            std::copy(data.data(), data.data() + data.size(), buffer.data() + old);
        else
            it->dataLost = true; // a put of part of the file would pass for the whole
    }
    // The parameter hides the signal of the same name, hence this->. The signal goes out last,
    // when the iterator is no longer used, because a receiver may change the list of copies.
    this->data(data, operation);
}

// Ends the read phase. Only a get that is Done, with all its data kept and its put protocol still
// there, leads to a put; an empty file passes too, with an empty buffer.
void VUrlOperator::continueCopy(VNetworkOperation* operation)
{
    if (!operation || operation->operation() != VNetworkProtocol::GetData)
        return;
    const auto it = d->findGet(operation);
    if (it == d->copies.end())
        return;
    if (VNetworkProtocol* getProtocol = it->getProtocol) {
        // The get protocol may still run a move's removal, whose signals must not come back into
        // the copy's read phase.
        disconnect(getProtocol, SIGNAL(data(const VByteArray&, VNetworkOperation*)), this,
                   SLOT(copyGotData(const VByteArray&, VNetworkOperation*)));
        disconnect(getProtocol, SIGNAL(finished(VNetworkOperation*)), this, SLOT(continueCopy(VNetworkOperation*)));
    }
    if (operation->state() == VNetworkProtocol::Done && !it->dataLost && it->putProtocol) {
        // Set before addOperation(), so that findPut() recognises the put however soon it
        // finishes.
        it->putQueued = true;
        it->putProtocol->setAutoDelete(true, CopyRemovalIntervalMs);
        d->currentCopyProtocol = it->putProtocol;
        it->putProtocol->addOperation(it->putOperation);
        return;
    }
    // The file could not be read whole: the destination is not touched and the source stays.
    const CopyRecord record = *it;
    // record is a copy because erase() invalidates the iterator, and its pointers are still needed
    // below.
    d->copies.erase(it);
    record.putOperation->free();
    if (record.removeOperation)
        record.removeOperation->free();
    delete record.source.get();
    delete record.destination.get();
    // No put was queued, so no put protocol will report an end; the next waiting file has to be
    // started from here.
    finishedCopy();
}

void VUrlOperator::putFinished(VNetworkOperation* operation)
{
    const auto it = d->findPut(operation);
    if (it == d->copies.end())
        return;
    const CopyRecord record = *it;
    // The record goes whatever the put's outcome was; only a move still has something to settle.
    d->copies.erase(it);
    if (!record.removeOperation)
        return;
    // The source goes only once its copy is known to be whole.
    if (operation->state() == VNetworkProtocol::Done && record.getProtocol) {
        // Automatic deletion was switched off so that the protocol lasted through the put. With
        // the removal as its last task it can be switched on again.
        record.getProtocol->setAutoDelete(true, CopyRemovalIntervalMs);
        record.getProtocol->addOperation(record.removeOperation);
        return;
    }
    // The failed put leaves the removal unqueued and the source's protocol without automatic
    // deletion, so both are disposed of here and the source file stays.
    record.removeOperation->free();
    delete record.source.get();
}

void VUrlOperator::finishedCopy()
{
    d->currentCopyProtocol = nullptr;
    const VLifeGuard guard(this);
    while (!d->waitingCopies.isEmpty()) {
        const VString name = *d->waitingCopies.begin();
        // Taken off the list before copy() runs, because copy() can emit finished() and a receiver
        // may change the list or stop the operator.
        d->waitingCopies.remove(d->waitingCopies.begin());
        const VList<VNetworkOperation> operations = copy(name, d->waitingDestination, d->waitingMove);
        // Emitted for an empty list as well. With "a" already in place and "b" waiting, receivers
        // get an empty list for "a" and then the operations of "b".
        startedNextCopy(operations);
        // A copy that started nothing (a file onto itself, an unknown protocol) lets the next one start now.
        if (!guard || !operations.isEmpty())
            return;
    }
}

// Stops and drops all running copies. Callers empty waitingCopies first: a stopped put can still
// reach finishedCopy(), which would start the next file.
void VUrlOperator::abandonCopies()
{
    std::vector<CopyRecord> records;
    // With the records moved out, findGet() and findPut() match nothing, so signals sent by stop()
    // cannot free or queue the same operations a second time.
    records.swap(d->copies);
    const VLifeGuard guard(this);
    for (const CopyRecord& record : records) {
        if (!record.putQueued)
            record.putOperation->free();
        if (record.removeOperation)
            record.removeOperation->free();
        if (record.getProtocol)
            record.getProtocol->stop();
        if (record.putProtocol)
            record.putProtocol->stop();
        if (!guard)
            return;
        // Deleting a temporary operator releases its protocol, after the protocol's handler has returned.
        delete record.source.get();
        delete record.destination.get();
    }
}

// Keys are trimmed as in info(), so both find the same entry; the entry itself keeps its name as
// given. A name listed again takes the place of the earlier one.
void VUrlOperator::addEntry(const VValueList<VUrlInfo>& entries)
{
    for (const VUrlInfo& entry : entries)
        d->entries.insert(entry.name().trimWhiteSpace(), entry);
}

// A local path is asked of the file system. Elsewhere the answer comes from the "." entry; without
// one the result is true as an assumption, and *ok set to false is the only sign of that.
bool VUrlOperator::isDir(bool* ok)
{
    if (ok)
        *ok = true;
    if (isLocalFile())
        return VFileInfo(path(true)).isDir();
    const auto it = std::as_const(d->entries).find(".");
    if (it != std::as_const(d->entries).end())
        return it->isDir();
    if (ok)
        *ok = false;
    return true;
}

void VUrlOperator::setNameFilter(const VString& nameFilter) { d->nameFilter = nameFilter; }

VString VUrlOperator::nameFilter() const { return d->nameFilter; }

VUrlInfo VUrlOperator::info(const VString& entry) const
{
    const VString name = entry.trimWhiteSpace();
    const auto it = std::as_const(d->entries).find(name);
    if (it != std::as_const(d->entries).end())
        return *it;
    if (name == "." || name == "..") {
        return VUrlInfo(name, 0, tr("(unknown)"), tr("(unknown)"), 0, VDateTime(), VDateTime(), true, false, false,
                        false, true, false);
    }
    return VUrlInfo();
}

void VUrlOperator::stop()
{
    // The waiting copies go first, so that no stopped put starts the next one.
    d->waitingCopies.clear();
    const VLifeGuard guard(this);
    abandonCopies();
    if (!guard)
        return;
    // A put protocol whose record is already gone is still reached through this pointer. Its url()
    // is the temporary operator that owns it, and deleting that releases the protocol.
    if (VNetworkProtocol* current = d->currentCopyProtocol) {
        d->currentCopyProtocol = nullptr;
        VUrlOperator* owner = current->url();
        current->stop();
        if (!guard)
            return;
        delete owner;
    }
    if (d->protocol) {
        d->protocol->stop();
        if (!guard)
            return;
    }
    // The stopped protocol is replaced by a fresh one, so that the operator can be used again at
    // once.
    releaseProtocol();
    attachProtocol();
}

// The protocol is told of each change of path, here and in cdUp(), so that it works on the current
// URL.
void VUrlOperator::setPath(const VString& path)
{
    VUrl::setPath(path);
    if (d->protocol)
        d->protocol->setUrl(this);
}

bool VUrlOperator::cdUp()
{
    VUrl::cdUp();
    if (d->protocol)
        d->protocol->setUrl(this);
    return true;
}

// Leaves the operator without a protocol; a successful parse() or an assignment from another
// operator looks one up again.
void VUrlOperator::reset()
{
    VUrl::reset();
    releaseProtocol();
    d->nameFilter = "*";
}

// A text that fails to parse leaves the current protocol in place. After a success the protocol
// object is always replaced, even if its name is the same.
bool VUrlOperator::parse(const VString& url)
{
    if (!VUrl::parse(url))
        return false;
    releaseProtocol();
    attachProtocol();
    return true;
}

bool VUrlOperator::checkValid() { return isValid(); }

void VUrlOperator::clearEntries() { d->entries = VMap<VString, VUrlInfo>(); }

// clang-format off
V_META_OBJECT(VUrlOperator,
    V_SIGNAL(newChildren, (const VValueList<VUrlInfo>&, VNetworkOperation*)),
    V_SIGNAL(finished, (VNetworkOperation*)),
    V_SIGNAL(start, (VNetworkOperation*)),
    V_SIGNAL(createdDirectory, (const VUrlInfo&, VNetworkOperation*)),
    V_SIGNAL(removed, (VNetworkOperation*)),
    V_SIGNAL(itemChanged, (VNetworkOperation*)),
    V_SIGNAL(data, (const VByteArray&, VNetworkOperation*)),
    V_SIGNAL(dataTransferProgress, (int, int, VNetworkOperation*)),
    V_SIGNAL(startedNextCopy, (const VList<VNetworkOperation>&)),
    V_SIGNAL(connectionStateChanged, (int, const VString&)),
    V_SLOT(copyGotData, (const VByteArray&, VNetworkOperation*)),
    V_SLOT(continueCopy, (VNetworkOperation*)),
    V_SLOT(finishedCopy, ()),
    V_SLOT(addEntry, (const VValueList<VUrlInfo>&)),
    V_SLOT(putFinished, (VNetworkOperation*)))
// clang-format on
