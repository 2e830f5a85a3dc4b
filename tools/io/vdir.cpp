#include <vdir.h>

#include <vcstring.h>
#include <vfile.h>
#include <vregexp.h>

#include "vdir_p.h"
#include "vfile_p.h"

#include <algorithm>
#include <vector>

namespace {

// Drives A to Z, one bit each in the system's drive mask.
constexpr int DriveLetterCount = 26;

VString withSlashes(const VString& path)
{
    VString result = path;
    for (uint i = 0; i < result.length(); ++i)
        if (result.at(i) == '\\')
            result[int(i)] = '/';
    return result;
}

bool endsWith(const VString& text, char c) { return !text.isEmpty() && text.at(text.length() - 1) == c; }

// The patterns of a name filter: blanks separate them, or ';' when there is no blank.
VStringList velto_make_filter_list(const VString& patterns)
{
    if (patterns.isEmpty())
        return VStringList();
    const char separator = patterns.find(' ') < 0 && patterns.find(';') >= 0 ? ';' : ' ';
    VStringList list = VStringList::split(VChar(separator), patterns, false);
    for (VStringList::Iterator it = list.begin(); it != list.end(); ++it)
        if (endsWith(*it, ';'))
            (*it).truncate((*it).length() - 1);
    return list;
}

VStrList encodedNames(const VStringList& names)
{
    VStrList result(true);
    for (VStringList::ConstIterator it = names.begin(); it != names.end(); ++it)
        result.append(VFile::encodeName(*it).data());
    return result;
}

bool isExecutableName(const VString& name)
{
    static const char* const extensions[] = {".exe", ".com", ".bat", ".pif", ".cmd"};
    const VString lower = withSlashes(name).lower();
    for (const char* extension : extensions) {
        const VString ending(extension);
        if (lower.length() >= ending.length() && lower.right(ending.length()) == ending)
            return true;
    }
    return false;
}

// One listed entry while it is sorted.
struct SortItem {
    VFileInfo* info;
    VString name;
    bool directory;
    int order;
};

int compareItems(const SortItem& a, const SortItem& b, int sortSpec)
{
    const int key = sortSpec & VDir::SortKeyMask;
    int result = 0;
    if ((sortSpec & VDir::SortDirsFirst) && a.directory != b.directory) {
        result = a.directory ? -1 : 1;
    } else if (key == VDir::SortByTime) {
        const VDateTime first = a.info->lastModified();
        const VDateTime second = b.info->lastModified();
        result = first > second ? -1 : second > first ? 1 : 0;
    } else if (key == VDir::SortBySize) {
        const uint first = a.info->size();
        const uint second = b.info->size();
        result = first > second ? -1 : second > first ? 1 : 0;
    }
    if (result == 0 && key != VDir::SortNone)
        result = a.name.compare(b.name);
    if (result == 0)
        result = a.order - b.order;
    return (sortSpec & VDir::SortReversed) ? -result : result;
}

} // namespace

VString velto_make_absolute(const VString& name)
{
    if (name.at(1) != ':' && name.at(1) != '/')
        return VString(VChar(char('A' + velto_current_drive() - 1))) + ":" + name;
    if (name.at(1) == ':' && name.at(2) != '/') {
        // A drive-relative name, D:x or D: alone, continues from that drive's own current directory.
        const int drive = name.at(0).upper().code() - 'A' + 1;
        VString current = withSlashes(velto_drive_directory(drive));
        if (current.isEmpty())
            current = name.left(2);
        if (!endsWith(current, '/'))
            current += '/';
        return current + name.mid(2);
    }
    return name;
}

VDir::VDir() : m_path("."), m_nameFilter("*") {}

VDir::VDir(const VString& path, const VString& nameFilter, int sortSpec, int filterSpec)
    : m_path(cleanPath(path))
    , m_nameFilter(nameFilter.isEmpty() ? VString("*") : nameFilter)
    , m_filterSpec(filterSpec)
    , m_sortSpec(sortSpec)
{
    if (m_path.isEmpty())
        m_path = ".";
}

VDir::VDir(const VDir& other)
    : m_path(other.m_path)
    , m_nameFilter(other.m_nameFilter)
    , m_filterSpec(other.m_filterSpec)
    , m_sortSpec(other.m_sortSpec)
    , m_matchAllDirs(other.m_matchAllDirs)
{}

VDir& VDir::operator=(const VDir& other)
{
    if (this == &other)
        return *this;
    m_path = other.m_path;
    m_nameFilter = other.m_nameFilter;
    m_filterSpec = other.m_filterSpec;
    m_sortSpec = other.m_sortSpec;
    m_matchAllDirs = other.m_matchAllDirs;
    m_names.reset();
    m_infos.reset();
    m_dirty = true;
    return *this;
}

VDir::~VDir() = default;

void VDir::setPath(const VString& path)
{
    m_path = cleanPath(path);
    if (m_path.isEmpty())
        m_path = ".";
    m_dirty = true;
}

VString VDir::path() const { return m_path; }

VString VDir::absPath() const
{
    if (!pathIsRelative(m_path))
        return cleanPath(m_path);
    if (m_path.at(1) == ':')
        return cleanPath(velto_make_absolute(m_path));
    VString current = currentPath();
    if (!endsWith(current, '/'))
        current += '/';
    return cleanPath(current + m_path);
}

VString VDir::canonicalPath() const
{
    const VString saved = velto_working_directory();
    VString result;
    if (velto_change_directory(m_path))
        result = withSlashes(velto_working_directory());
    velto_change_directory(saved);
    return result;
}

VString VDir::dirName() const
{
    const int separator = m_path.findRev('/');
    return separator < 0 ? m_path : m_path.mid(uint(separator) + 1);
}

VString VDir::filePath(const VString& fileName, bool acceptAbsPath) const
{
    if (acceptAbsPath && !pathIsRelative(fileName))
        return fileName;
    VString result = m_path;
    const bool separated = !m_path.isEmpty() && endsWith(m_path, '/');
    if (!separated && !fileName.isNull() && fileName.at(0) != '/')
        result += '/';
    return result + fileName;
}

VString VDir::absFilePath(const VString& fileName, bool acceptAbsPath) const
{
    if (acceptAbsPath && !pathIsRelative(fileName))
        return fileName;
    const VString base = absPath();
    VString result = base;
    if (!endsWith(base, '/') && !fileName.isNull() && fileName.at(0) != '/')
        result += '/';
    return result + fileName;
}

bool VDir::cd(const VString& dirName, bool acceptAbsPath)
{
    if (dirName.isEmpty() || dirName == ".")
        return true;
    const VString old = m_path;
    if (acceptAbsPath && !pathIsRelative(dirName)) {
        m_path = cleanPath(dirName);
    } else {
        if (!isRoot())
            m_path += '/';
        m_path += dirName;
        if (dirName.find('/') >= 0 || old == "." || dirName == "..")
            m_path = cleanPath(m_path);
    }
    if (!exists()) {
        m_path = old;
        return false;
    }
    m_dirty = true;
    return true;
}

bool VDir::cdUp() { return cd("..", true); }

void VDir::setNameFilter(const VString& nameFilter)
{
    m_nameFilter = nameFilter.isEmpty() ? VString("*") : nameFilter;
    m_dirty = true;
}

void VDir::setFilter(int filterSpec)
{
    if (filterSpec == m_filterSpec)
        return;
    m_filterSpec = filterSpec;
    m_dirty = true;
}

void VDir::setSorting(int sortSpec)
{
    if (sortSpec == m_sortSpec)
        return;
    m_sortSpec = sortSpec;
    m_dirty = true;
}

void VDir::setMatchAllDirs(bool enable)
{
    if (enable == m_matchAllDirs)
        return;
    m_matchAllDirs = enable;
    m_dirty = true;
}

VStrList VDir::encodedEntryList(const VString& nameFilter, int filterSpec, int sortSpec) const
{
    return encodedNames(entryList(nameFilter, filterSpec, sortSpec));
}

VStrList VDir::encodedEntryList(int filterSpec, int sortSpec) const
{
    return encodedNames(entryList(filterSpec, sortSpec));
}

VStringList VDir::entryList(const VString& nameFilter, int filterSpec, int sortSpec) const
{
    if (!readDirEntries(nameFilter, resolvedFilter(filterSpec), resolvedSorting(sortSpec)))
        return VStringList();
    return *m_names;
}

VStringList VDir::entryList(int filterSpec, int sortSpec) const
{
    if (!m_dirty && filterSpec == -1 && sortSpec == -1 && m_names)
        return *m_names;
    return entryList(m_nameFilter, filterSpec, sortSpec);
}

const VFileInfoList* VDir::entryInfoList(const VString& nameFilter, int filterSpec, int sortSpec) const
{
    if (!readDirEntries(nameFilter, resolvedFilter(filterSpec), resolvedSorting(sortSpec)))
        return nullptr;
    return m_infos.get();
}

const VFileInfoList* VDir::entryInfoList(int filterSpec, int sortSpec) const
{
    if (!m_dirty && filterSpec == -1 && sortSpec == -1 && m_infos)
        return m_infos.get();
    return entryInfoList(m_nameFilter, filterSpec, sortSpec);
}

bool VDir::readDirEntries(const VString& nameFilter, int filterSpec, int sortSpec) const
{
    if (m_names) {
        m_names->clear();
        m_infos->clear();
    } else {
        m_names.reset(new VStringList);
        m_infos.reset(new VFileInfoList);
        m_infos->setAutoDelete(true);
    }
    // A failed listing leaves nothing worth returning from the cache.
    m_dirty = true;

    std::vector<VRegExp> patterns;
    const VStringList texts = velto_make_filter_list(nameFilter);
    for (VStringList::ConstIterator it = texts.begin(); it != texts.end(); ++it)
        patterns.emplace_back(*it, false, true);
    const bool includeHidden = (filterSpec & FilterHidden) || (!nameFilter.isEmpty() && nameFilter.at(0) == '.');

    if (m_path.isEmpty()) {
        vWarning("VDir::readDirEntries: No directory name specified");
        return false;
    }
    std::vector<VDirEntry> entries;
    if (!velto_list_directory(m_path, &entries)) {
        vWarning("VDir::readDirEntries: Cannot read the directory: %s (UTF8)", m_path.toUtf8().data());
        return false;
    }

    std::vector<SortItem> items;
    for (const VDirEntry& entry : entries) {
        const bool named = std::any_of(patterns.begin(), patterns.end(),
                                       [&](const VRegExp& pattern) { return pattern.match(entry.name) >= 0; });
        if (!named && !(entry.directory && m_matchAllDirs))
            continue;
        if (!(entry.directory ? filterSpec & FilterDirs : filterSpec & FilterFiles))
            continue;
        if ((filterSpec & FilterWritable) && entry.readOnly)
            continue;
        if ((filterSpec & FilterExecutable) && !isExecutableName(entry.name))
            continue;
        if ((filterSpec & FilterModified) && !entry.archive)
            continue;
        if ((entry.hidden && !includeHidden) || (entry.system && !(filterSpec & FilterSystem)))
            continue;
        VFileInfo* info = new VFileInfo(filePath(entry.name));
        const VString name = info->fileName();
        items.push_back({info, (sortSpec & SortIgnoreCase) ? name.lower() : name, entry.directory, int(items.size())});
    }
    std::sort(items.begin(), items.end(),
              [sortSpec](const SortItem& a, const SortItem& b) { return compareItems(a, b, sortSpec) < 0; });
    for (const SortItem& item : items) {
        m_infos->append(item.info);
        m_names->append(item.info->fileName());
    }
    m_dirty = !(filterSpec == m_filterSpec && sortSpec == m_sortSpec && nameFilter == m_nameFilter);
    return true;
}

bool VDir::mkdir(const VString& dirName, bool acceptAbsPath) const
{
    return velto_make_directory(filePath(dirName, acceptAbsPath));
}

bool VDir::rmdir(const VString& dirName, bool acceptAbsPath) const
{
    return velto_remove_directory(filePath(dirName, acceptAbsPath));
}

bool VDir::isReadable() const { return velto_file_access(m_path, FileAccessRead); }

bool VDir::exists(const VString& name, bool acceptAbsPath)
{
    if (name.isEmpty()) {
        vWarning("VDir::exists: Empty or null file name");
        return false;
    }
    return VFile::exists(filePath(name, acceptAbsPath));
}

bool VDir::exists() const
{
    const VFileInfo info(m_path);
    return info.exists() && info.isDir();
}

bool VDir::isRoot() const
{
    if (m_path == "/" || m_path == "//")
        return true;
    return m_path.length() == 3 && m_path.at(0).isLetter() && m_path.at(1) == ':' && m_path.at(2) == '/';
}

bool VDir::isRelative() const { return pathIsRelative(m_path); }

void VDir::convertToAbs() { m_path = absPath(); }

bool VDir::operator==(const VDir& other) const
{
    return m_path == other.m_path && m_nameFilter == other.m_nameFilter && m_matchAllDirs == other.m_matchAllDirs &&
           m_filterSpec == other.m_filterSpec && m_sortSpec == other.m_sortSpec;
}

bool VDir::operator!=(const VDir& other) const { return !(*this == other); }

bool VDir::remove(const VString& fileName, bool acceptAbsPath)
{
    if (fileName.isEmpty()) {
        vWarning("VDir::remove: Empty or null file name");
        return false;
    }
    return VFile::remove(filePath(fileName, acceptAbsPath));
}

bool VDir::rename(const VString& name, const VString& newName, bool acceptAbsPaths)
{
    if (name.isEmpty() || newName.isEmpty()) {
        vWarning("VDir::rename: Empty or null file name(s)");
        return false;
    }
    return velto_rename_entry(filePath(name, acceptAbsPaths), filePath(newName, acceptAbsPaths));
}

VString VDir::currentPath() { return withSlashes(velto_working_directory()); }

VString VDir::nativeSeparators(const VString& path)
{
    VString result = path;
    for (uint i = 0; i < result.length(); ++i)
        if (result.at(i) == '/')
            result[int(i)] = '\\';
    return result;
}

VString VDir::cleanPath(const VString& path)
{
    if (path.isEmpty())
        return path;
    VString name = withSlashes(path);
    const bool addedSlash = pathIsRelative(name);
    if (addedSlash)
        name = "/" + name;

    // Components from the last to the first, each ".." swallowing the next one met.
    VString result;
    int levels = 0;
    int end = int(name.length());
    while (end > 0) {
        const int slash = name.findRev('/', end - 1);
        if (slash < 0)
            break;
        const VString component = name.mid(uint(slash) + 1, uint(end - slash - 1));
        if (component == "..")
            ++levels;
        else if (!component.isEmpty() && component != "." && levels > 0)
            --levels;
        else if (!component.isEmpty() && component != ".")
            result = "/" + component + result;
        end = slash;
    }

    if (addedSlash) {
        for (; levels > 0; --levels)
            result = "/.." + result;
        return result.isEmpty() ? VString(".") : result.mid(1);
    }
    if (result.isEmpty())
        result = "/";
    if (name.at(0) == '/') {
        if (name.at(1) == '/')
            result = "/" + result;
        return result;
    }
    return name.left(2) + result;
}

bool VDir::pathIsRelative(const VString& path)
{
    if (path.isEmpty())
        return true;
    const uint at = path.at(0).isLetter() && path.at(1) == ':' ? 2 : 0;
    const VChar c = path.at(at);
    return c != '/' && c != '\\';
}

const VFileInfoList* VDir::driveList()
{
    static VFileInfoList* drives = nullptr;
    if (drives)
        return drives;
    drives = new VFileInfoList;
    drives->setAutoDelete(true);
    const uint mask = velto_logical_drives();
    for (int drive = 0; drive < DriveLetterCount; ++drive)
        if (mask & (1u << drive))
            drives->append(new VFileInfo(VString(VChar(char('a' + drive))) + ":/"));
    return drives;
}
