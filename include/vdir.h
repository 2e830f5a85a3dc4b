#ifndef VDIR_H
#define VDIR_H

/// Directories: paths, listings with name patterns, filters and sorting, and the path functions.

#include <vfileinfo.h>
#include <vlist.h>
#include <vstring.h>
#include <vstringlist.h>
#include <vstrlist.h>

#include <memory>

/// A list of file information items; a directory's own list deletes its items.
using VFileInfoList = VList<VFileInfo>;
using VFileInfoListIterator = VListIterator<VFileInfo>;

/// A directory named by a path with '/' separators, kept cleaned. Lists its entries filtered by wildcard
/// patterns (separated by blanks, or by ';' when there is no blank) and by type and attributes, sorted by
/// name, time or size. Listings are cached until the path, the patterns, the filter or the sorting change.
class VDir {
public:
    enum FilterSpec {
        FilterDirs = 0x001,
        FilterFiles = 0x002,
        FilterDrives = 0x004,     ///< part of the default; listing ignores it
        FilterReadable = 0x010,   ///< every entry counts as readable
        FilterWritable = 0x020,   ///< entries without the read-only attribute
        FilterExecutable = 0x040, ///< names ending in .exe, .com, .bat, .pif or .cmd
        FilterModified = 0x080,   ///< entries with the archive attribute
        FilterHidden = 0x100,     ///< include hidden entries
        FilterSystem = 0x200,     ///< include system entries
        FilterDefault = FilterDirs | FilterFiles | FilterDrives
    };

    enum SortSpec {
        SortByName = 0,
        SortByTime = 1, ///< newest first
        SortBySize = 2, ///< largest first
        SortNone = 3,   ///< in listing order
        SortKeyMask = 0x03,
        SortDirsFirst = 0x04,
        SortReversed = 0x08,
        SortIgnoreCase = 0x10,
        SortDefault = SortByName | SortIgnoreCase
    };

    /// The directory ".", every name, the default filter and sorting.
    VDir();
    /// An empty path becomes ".", an empty filter "*".
    VDir(const VString& path, const VString& nameFilter = VString(), int sortSpec = SortDefault,
         int filterSpec = FilterDefault);
    /// Copies the path and the settings; the listing is made afresh.
    VDir(const VDir& other);
    VDir& operator=(const VDir& other);
    virtual ~VDir();

    virtual void setPath(const VString& path);
    virtual VString path() const;
    /// Relative paths joined to the current directory (a drive's own for C:x), cleaned.
    virtual VString absPath() const;
    /// The path as the file system resolves it; null when it cannot be entered.
    virtual VString canonicalPath() const;
    /// The last component of the path.
    virtual VString dirName() const;
    /// \a fileName in this directory; an absolute name stands as it is when \a acceptAbsPath is set.
    virtual VString filePath(const VString& fileName, bool acceptAbsPath = true) const;
    virtual VString absFilePath(const VString& fileName, bool acceptAbsPath = true) const;
    /// Changes to a subdirectory, "..", or (when accepted) an absolute path; false, and no change, when
    /// the result does not exist.
    virtual bool cd(const VString& dirName, bool acceptAbsPath = true);
    virtual bool cdUp();

    VString nameFilter() const { return m_nameFilter; }
    /// An empty filter means "*".
    virtual void setNameFilter(const VString& nameFilter);
    int filter() const { return m_filterSpec; }
    virtual void setFilter(int filterSpec);
    int sorting() const { return m_sortSpec; }
    virtual void setSorting(int sortSpec);
    bool matchAllDirs() const { return m_matchAllDirs; }
    /// Directories are listed whatever the name patterns say.
    virtual void setMatchAllDirs(bool enable);

    /// The names of entryList in the local 8-bit encoding, as deep copies.
    virtual VStrList encodedEntryList(const VString& nameFilter, int filterSpec = -1, int sortSpec = -1) const;
    virtual VStrList encodedEntryList(int filterSpec = -1, int sortSpec = -1) const;
    /// Lists with these patterns, filter and sorting (-1: the directory's own); empty on failure.
    virtual VStringList entryList(const VString& nameFilter, int filterSpec = -1, int sortSpec = -1) const;
    /// The cached names while nothing changed and both arguments are -1.
    virtual VStringList entryList(int filterSpec = -1, int sortSpec = -1) const;
    /// The directory's own list, valid until the next listing; null when the directory cannot be read.
    virtual const VFileInfoList* entryInfoList(const VString& nameFilter, int filterSpec = -1, int sortSpec = -1) const;
    virtual const VFileInfoList* entryInfoList(int filterSpec = -1, int sortSpec = -1) const;

    virtual bool mkdir(const VString& dirName, bool acceptAbsPath = true) const;
    virtual bool rmdir(const VString& dirName, bool acceptAbsPath = true) const;
    virtual bool isReadable() const;
    /// Whether the entry \a name exists; an empty name warns and gives false.
    virtual bool exists(const VString& name, bool acceptAbsPath = true);
    /// Whether the path is an existing directory.
    virtual bool exists() const;
    /// "/", "//" or a drive root such as C:/.
    virtual bool isRoot() const;
    virtual bool isRelative() const;
    virtual void convertToAbs();
    virtual bool operator==(const VDir& other) const;
    virtual bool operator!=(const VDir& other) const;
    /// Removes a file; an empty name warns and gives false.
    virtual bool remove(const VString& fileName, bool acceptAbsPath = true);
    /// Moves an entry; empty names warn and give false.
    virtual bool rename(const VString& name, const VString& newName, bool acceptAbsPaths = true);

    /// The process's current directory, with '/'.
    static VString currentPath();
    /// '/' turned into '\'.
    static VString nativeSeparators(const VString& path);
    /// Folds ".", ".." and repeated separators without asking the file system; '\' becomes '/'.
    static VString cleanPath(const VString& path);
    /// True unless the path (after an optional drive letter and ':') starts with '/' or '\'.
    static bool pathIsRelative(const VString& path);
    /// One entry per drive root (a:/, c:/ ...), made on the first call and kept for the rest of the run.
    static const VFileInfoList* driveList();

protected:
    /// Lists the directory into the cached lists; false on failure.
    virtual bool readDirEntries(const VString& nameFilter, int filterSpec, int sortSpec) const;

private:
    int resolvedFilter(int filterSpec) const { return filterSpec == -1 ? m_filterSpec : filterSpec; }
    int resolvedSorting(int sortSpec) const { return sortSpec == -1 ? m_sortSpec : sortSpec; }

    VString m_path;
    mutable std::unique_ptr<VStringList> m_names;
    mutable std::unique_ptr<VFileInfoList> m_infos;
    VString m_nameFilter;
    int m_filterSpec = FilterDefault;
    int m_sortSpec = SortDefault;
    mutable bool m_dirty = true;
    bool m_matchAllDirs = false;
};

#endif
