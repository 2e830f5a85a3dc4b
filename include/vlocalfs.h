#ifndef VLOCALFS_H
#define VLOCALFS_H

/// VLocalFs: the network protocol of "file" URLs, over the local file system.

#include <vdir.h>
#include <vnetworkprotocol.h>

/// Lists, makes, removes and renames entries of the attached operator's directory and reads and writes files.
/// Reads and writes go in blocks of 1 KiB to 1 MiB and let the application process events between blocks, so a
/// stop() ends them at the next block; a stopped write leaves the part already written.
class VLocalFs : public VNetworkProtocol {
    V_OBJECT(VLocalFs, VNetworkProtocol)
public:
    VLocalFs();
    /// All six operations.
    int supportedOperations() const override;

    /// The size of the blocks in which \a bytes bytes are read or written.
    static int blockSize(uint bytes);

protected:
    void operationListChildren(VNetworkOperation* operation) override;
    void operationMkDir(VNetworkOperation* operation) override;
    void operationRemove(VNetworkOperation* operation) override;
    void operationRename(VNetworkOperation* operation) override;
    void operationGet(VNetworkOperation* operation) override;
    void operationPut(VNetworkOperation* operation) override;

private:
    void useDirectory();
    void succeed(VNetworkOperation* operation);
    void fail(VNetworkOperation* operation, int errorCode, const VString& message);

    VDir m_dir;
};

#endif
