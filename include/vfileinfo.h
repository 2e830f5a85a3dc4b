#ifndef VFILEINFO_H
#define VFILEINFO_H

/// What the file system says about one entry, found by name and read on first need.

#include <vdatetime.h>
#include <vstring.h>

#include <memory>

class VDir;
struct VFileStatus;

/// A file-system entry by name. Names use '/' (a '\' becomes one); a final '/' is dropped except on a root
/// (/, //, C:/). The entry's status is read on the first query that needs it and kept; a failed read is
/// tried again next time.
class VFileInfo {
public:
    VFileInfo();
    explicit VFileInfo(const VString& file);
    /// The file \a file in \a dir (an absolute \a file stands as it is).
    VFileInfo(const VDir& dir, const VString& file);
    VFileInfo(const VFileInfo& other);
    VFileInfo& operator=(const VFileInfo& other);
    ~VFileInfo();

    void setFile(const VString& file);
    void setFile(const VDir& dir, const VString& file);

    bool exists() const;
    bool isFile() const;
    bool isDir() const;
    /// Always false: there are no links on this platform.
    bool isSymLink() const;
    /// Every existing entry counts as readable and executable; writable means not read-only.
    bool isReadable() const;
    bool isWritable() const;
    bool isExecutable() const;

    /// The text after the last '/', or after a drive's ':', or the whole name.
    VString fileName() const;
    /// After the first '.' of the file name (\a complete), or after the last one; empty without a '.'.
    VString extension(bool complete = true) const;
    /// The directory part: "." without one, "/" for the root, and C: or C:/ for a drive; made absolute and
    /// cleaned when \a absPath is set.
    VString dirPath(bool absPath = false) const;
    /// The name joined to the current directory (or that drive's current directory) and cleaned.
    VString absoluteFilePath() const;
    /// The directory of the entry, with the default filter and sorting.
    VDir dir(bool absPath = false) const;
    /// Always the null string.
    VString linkTarget() const;

    /// In bytes; 0 when the status cannot be read.
    uint size() const;
    /// Null when the status cannot be read.
    VDateTime lastModified() const;
    VDateTime lastAccessed() const;

private:
    bool readStatus() const;

    VString m_name;
    mutable std::unique_ptr<VFileStatus> m_status;
};

#endif
