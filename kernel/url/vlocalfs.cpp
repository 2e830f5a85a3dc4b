#include "vurl_p.h"

#include <vapplication.h>
#include <vfile.h>
#include <vfileinfo.h>
#include <vlocalfs.h>
#include <vurlinfo.h>
#include <vurloperator.h>

#include <climits>

namespace {

constexpr int MinimumBlock = 1024;
constexpr int MaximumBlock = 1024 * 1024;
constexpr int BlocksPerTransfer = 100;

VUrlInfo entryOf(const VFileInfo& file)
{
    return VUrlInfo(file.fileName(), 0, VString(), VString(), file.size(), file.lastModified(), file.lastAccessed(),
                    file.isDir(), file.isFile(), file.isSymLink(), file.isWritable(), file.isReadable(),
                    file.isExecutable());
}

// A name, relative path or local path without a protocol names its entry literally, whatever characters it
// holds; only a text with a protocol is a URL, resolved to its path.
VString entryPath(const VString& name)
{
    VString text = name;
    velto_url_slashify(text);
    if (velto_url_is_plain_local_text(text))
        return text;
    return VUrl(name).path(true);
}

void letEventsRun()
{
    if (velto_app)
        velto_app->processEvents();
}

} // namespace

VLocalFs::VLocalFs() = default;

int VLocalFs::supportedOperations() const
{
    return ListChildren | MakeDirectory | RemoveEntry | RenameEntry | GetData | PutData;
}

int VLocalFs::blockSize(uint bytes)
{
    if (bytes == 0)
        return MinimumBlock;
    const uint block = bytes / BlocksPerTransfer;
    if (block < uint(MinimumBlock))
        return MinimumBlock;
    return block > uint(MaximumBlock) ? MaximumBlock : int(block);
}

void VLocalFs::useDirectory()
{
    m_dir = VDir(url()->path(true), VString(), VDir::SortByName | VDir::SortIgnoreCase, VDir::FilterDefault);
    m_dir.setNameFilter(VString());
}

void VLocalFs::succeed(VNetworkOperation* operation)
{
    operation->setState(Done);
    finished(operation);
}

void VLocalFs::fail(VNetworkOperation* operation, int errorCode, const VString& message)
{
    operation->setState(Failed);
    operation->setProtocolDetail(message);
    operation->setErrorCode(errorCode);
    finished(operation);
}

void VLocalFs::operationListChildren(VNetworkOperation* operation)
{
    operation->setState(InProgress);
    // A stopped protocol has no operator and so no directory.
    if (!url()) {
        fail(operation, ListError, tr("Could not read directory\n"));
        return;
    }
    useDirectory();
    m_dir.setNameFilter(url()->nameFilter());
    m_dir.setMatchAllDirs(true);
    const int filter = VDir::FilterDirs | VDir::FilterFiles | VDir::FilterDrives | VDir::FilterHidden;
    const VFileInfoList* files = m_dir.isReadable() ? m_dir.entryInfoList(filter) : nullptr;
    if (!files) {
        fail(operation, ListError, tr("Could not read directory\n") + url()->path(true));
        return;
    }
    VValueList<VUrlInfo> entries;
    for (VFileInfoListIterator it(*files); it.current(); ++it)
        entries.append(entryOf(*it.current()));
    start(operation);
    if (operationInProgress() != operation)
        return;
    newChildren(entries, operation);
    succeed(operation);
}

void VLocalFs::operationMkDir(VNetworkOperation* operation)
{
    operation->setState(InProgress);
    const VString name = operation->arg(0);
    if (!url()) {
        fail(operation, MakeDirectoryError, tr("Could not create directory\n") + name);
        return;
    }
    useDirectory();
    if (!m_dir.mkdir(name, true)) {
        fail(operation, MakeDirectoryError, tr("Could not create directory\n") + name);
        return;
    }
    const VUrlInfo entry = entryOf(VFileInfo(m_dir, name));
    newChild(entry, operation);
    operation->setState(Done);
    createdDirectory(entry, operation);
    finished(operation);
}

void VLocalFs::operationRemove(VNetworkOperation* operation)
{
    operation->setState(InProgress);
    const VString name = entryPath(operation->arg(0));
    if (!url()) {
        fail(operation, RemoveError, tr("Could not remove file or directory\n") + name);
        return;
    }
    useDirectory();
    if (!m_dir.remove(name, true)) {
        fail(operation, RemoveError, tr("Could not remove file or directory\n") + name);
        return;
    }
    operation->setState(Done);
    removed(operation);
    finished(operation);
}

void VLocalFs::operationRename(VNetworkOperation* operation)
{
    operation->setState(InProgress);
    const VString oldName = operation->arg(0);
    const VString newName = operation->arg(1);
    const VString message = tr("Could not rename\n%1\nto\n%2").arg(oldName).arg(newName);
    if (!url()) {
        fail(operation, RenameError, message);
        return;
    }
    useDirectory();
    if (!m_dir.rename(oldName, newName, true)) {
        fail(operation, RenameError, message);
        return;
    }
    operation->setState(Done);
    itemChanged(operation);
    finished(operation);
}

void VLocalFs::operationGet(VNetworkOperation* operation)
{
    operation->setState(InProgress);
    const VString path = VUrl(operation->arg(0)).path(true);
    VFile file(path);
    if (!file.open(IoModeRead)) {
        fail(operation, ReadError, tr("Could not open\n%1").arg(path));
        return;
    }
    // Sizes and progress counts are ints: a file of 2 GiB or more cannot be passed on whole.
    const uint size = file.size();
    if (size > uint(INT_MAX)) {
        file.close();
        fail(operation, ReadError, tr("Could not read\n%1").arg(path));
        return;
    }
    const int total = int(size);
    const VLifeGuard operationAlive(operation);
    const auto stopped = [&] { return !operationAlive || operationInProgress() != operation; };

    dataTransferProgress(0, total, operation);
    const int block = blockSize(size);
    int remaining = total;
    bool whole = true;
    if (total < block) {
        VByteArray bytes(total);
        whole = total == 0 || file.readBlock(bytes.data(), uint(total)) == total;
        if (whole)
            data(bytes, operation);
    } else {
        while (remaining > 0) {
            if (stopped()) {
                file.close();
                return;
            }
            const int count = remaining < block ? remaining : block;
            VByteArray bytes(count);
            if (file.readBlock(bytes.data(), uint(count)) != count) {
                whole = false;
                break;
            }
            data(bytes, operation);
            dataTransferProgress(total - remaining, total, operation);
            remaining -= count;
            letEventsRun();
        }
    }
    // The last block's events may have stopped the operation too.
    if (stopped()) {
        file.close();
        return;
    }
    file.close();
    if (!whole) {
        fail(operation, ReadError, tr("Could not read\n%1").arg(path));
        return;
    }
    dataTransferProgress(total, total, operation);
    succeed(operation);
}

void VLocalFs::operationPut(VNetworkOperation* operation)
{
    operation->setState(InProgress);
    const VString path = VUrl(operation->arg(0)).path(true);
    VFile file(path);
    if (!file.open(IoModeWrite)) {
        fail(operation, WriteError, tr("Could not write\n%1").arg(path));
        return;
    }
    const VByteArray bytes = operation->rawArg(1);
    const int total = int(bytes.size());
    const VLifeGuard operationAlive(operation);
    const auto stopped = [&] { return !operationAlive || operationInProgress() != operation; };

    dataTransferProgress(0, total, operation);
    const int block = blockSize(bytes.size());
    bool whole = true;
    int written = 0;
    if (total >= block) {
        while (total - written > block + 1) {
            if (stopped()) {
                file.close();
                return;
            }
            if (file.writeBlock(bytes.data() + written, uint(block)) != block) {
                whole = false;
                break;
            }
            file.flush();
            written += block;
            dataTransferProgress(written, total, operation);
            letEventsRun();
        }
        if (stopped()) {
            file.close();
            return;
        }
    }
    if (whole && total > written)
        whole = file.writeBlock(bytes.data() + written, uint(total - written)) == total - written;
    file.flush();
    file.close();
    // A full disk shows in the status of the write, the flush or the close.
    if (!whole || file.status() != IoStatusOk) {
        fail(operation, WriteError, tr("Could not write\n%1").arg(path));
        return;
    }
    dataTransferProgress(total, total, operation);
    succeed(operation);
}

V_META_OBJECT(VLocalFs)
