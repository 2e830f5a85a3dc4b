#ifndef VURLINFO_H
#define VURLINFO_H

/// VUrlInfo: one entry of a directory listing as a network protocol reports it.

#include <vdatetime.h>
#include <vstring.h>

#include <memory>

class VUrlOperator;
struct VUrlInfoPrivate;

/// Name, permissions, owner, group, size, times and type flags of one entry. A default entry is a readable,
/// writable file of size 0 with a null name.
class VUrlInfo {
public:
    VUrlInfo();
    /// The entry \a name (".", when empty) as \a url's info() tells it.
    VUrlInfo(const VUrlOperator& url, const VString& name);
    VUrlInfo(const VString& name, int permissions, const VString& owner, const VString& group, uint size,
             const VDateTime& lastModified, const VDateTime& lastRead, bool isDir, bool isFile, bool isSymLink,
             bool isWritable, bool isReadable, bool isExecutable);
    VUrlInfo(const VUrlInfo& info);
    virtual ~VUrlInfo();
    VUrlInfo& operator=(const VUrlInfo& info);

    virtual void setName(const VString& name);
    virtual void setDir(bool isDir);
    virtual void setFile(bool isFile);
    virtual void setSymLink(bool isSymLink);
    virtual void setOwner(const VString& owner);
    virtual void setGroup(const VString& group);
    virtual void setSize(uint size);
    virtual void setWritable(bool isWritable);
    virtual void setReadable(bool isReadable);
    virtual void setPermissions(int permissions);
    virtual void setLastModified(const VDateTime& lastModified);

    VString name() const;
    int permissions() const;
    VString owner() const;
    VString group() const;
    /// In bytes.
    uint size() const;
    VDateTime lastModified() const;
    VDateTime lastRead() const;
    bool isDir() const;
    bool isFile() const;
    bool isSymLink() const;
    bool isWritable() const;
    bool isReadable() const;
    bool isExecutable() const;

    /// Sort keys of the comparisons.
    enum SortKey { ByName = 0, ByTime = 1, BySize = 2 };

    /// Whether \a a comes after \a b by \a sortBy: the name in code order, the last modification, or the size.
    /// Any other key gives false.
    static bool greaterThan(const VUrlInfo& a, const VUrlInfo& b, int sortBy);
    /// The negation of greaterThan, so equal entries count as less: not a strict order, never for std::sort.
    static bool lessThan(const VUrlInfo& a, const VUrlInfo& b, int sortBy);
    /// Equal names, times or sizes; false for any other key.
    static bool equal(const VUrlInfo& a, const VUrlInfo& b, int sortBy);

private:
    std::unique_ptr<VUrlInfoPrivate> d;
};

#endif
