/*
 * Answers questions about one file name: what the disk says of it, and how the name splits into
 * directory, base name and extension. Every name is stored with '/' separators, and the splitting
 * methods rely on that. Type, size and times come from one status record that readStatus fetches
 * on first need and keeps until setFile or an assignment replaces it. The access tests ask the
 * system at each call instead, so they can disagree with a record read earlier.
 */
#include <vfileinfo.h>

#include <vdir.h>

#include "vdir_p.h"
#include "vfile_p.h"

#include <climits>

namespace {

bool isRoot(const VString& name)
{
    // Roots keep their final '/': cut from "c:/", it would leave "c:", which names the drive's
    // current directory.
    const uint length = name.length();
    if (name == "/" || name == "//")
        return true;
    return length == 3 && name.at(1) == ':' && name.at(2) == '/';
}

// '/' separators, and no final '/' unless the name is a root.
VString slashify(const VString& name)
{
    VString result = name;
    for (uint i = 0; i < result.length(); ++i)
        if (result.at(i) == '\\')
            result[int(i)] = '/';
    const uint length = result.length();
    if (length > 0 && result.at(length - 1) == '/' && !isRoot(result))
        result.truncate(length - 1);
    return result;
}

// A name the file system cannot answer for may still be a network server or share, which count as
// directories: //server and //server/share, but not //server/share/x.
bool isNetworkRoot(const VString& name)
{
    if (name.length() < 2)
        return false;
    const VChar separator = name.at(0);
    if ((separator != '/' && separator != '\\') || name.at(1) != separator)
        return false;
    // For "//server/share" the search from 2 finds 8 and the next finds nothing, so it counts. For
    // "//server/share/x" the next finds 14, which is not the last index 15, so it does not.
    const int serverEnd = name.find(separator, 2);
    if (serverEnd < 0)
        return true;
    const int shareEnd = name.find(separator, serverEnd + 1);
    return shareEnd < 0 || uint(shareEnd) == name.length() - 1;
}

VDateTime dateTimeOf(VInt64 seconds)
{
    // Clamped because the conversion to uint would wrap: -1 would become 4294967295, a date far in
    // the future.
    VDateTime result;
    result.setTime_t(uint(vMin(vMax(seconds, VInt64(0)), VInt64(UINT_MAX))));
    return result;
}

} // namespace

VFileInfo::VFileInfo() = default;

VFileInfo::VFileInfo(const VString& file) : m_name(slashify(file)) {}

VFileInfo::VFileInfo(const VDir& dir, const VString& file) : m_name(slashify(dir.filePath(file, true))) {}

// The copy owns its own record, so it answers from the same snapshot without asking the disk
// again.
VFileInfo::VFileInfo(const VFileInfo& other)
    : m_name(other.m_name)
    , m_status(other.m_status ? new VFileStatus(*other.m_status) : nullptr)
{}

VFileInfo& VFileInfo::operator=(const VFileInfo& other)
{
    if (this == &other)
        return *this;
    m_name = other.m_name;
    m_status.reset(other.m_status ? new VFileStatus(*other.m_status) : nullptr);
    return *this;
}

VFileInfo::~VFileInfo() = default;

void VFileInfo::setFile(const VString& file)
{
    m_name = slashify(file);
    // Without this the new name would be answered with the old file's status.
    m_status.reset();
}

void VFileInfo::setFile(const VDir& dir, const VString& file) { setFile(dir.filePath(file, true)); }

bool VFileInfo::exists() const { return velto_file_access(m_name, FileAccessExists); }

bool VFileInfo::isReadable() const { return velto_file_access(m_name, FileAccessRead); }

bool VFileInfo::isWritable() const { return velto_file_access(m_name, FileAccessWrite); }

// On Windows the execute bit is masked out further down, so this gives the same answer as
// exists().
bool VFileInfo::isExecutable() const { return velto_file_access(m_name, FileAccessExecute); }

// True means m_status is filled. A success is cached, a failure is not, so a file created later is
// still noticed.
bool VFileInfo::readStatus() const
{
    if (m_status)
        return true;
    m_status.reset(new VFileStatus);
    if (velto_file_stat(m_name, m_status.get()))
        return true;
    if (isNetworkRoot(m_name)) {
        *m_status = VFileStatus();
        m_status->mode = FileTypeDirectory;
        m_status->links = 1;
        return true;
    }
    // An empty record left here would pass for a successful read at the next call.
    m_status.reset();
    return false;
}

bool VFileInfo::isFile() const { return readStatus() && (m_status->mode & FileTypeMask) == FileTypeRegular; }

bool VFileInfo::isDir() const { return readStatus() && (m_status->mode & FileTypeMask) == FileTypeDirectory; }

bool VFileInfo::isSymLink() const { return false; }

uint VFileInfo::size() const
{
    if (!readStatus())
        return 0;
    // Files beyond the range of uint report 4294967295 rather than a wrapped, small size.
    return uint(vMin(vMax(m_status->size, VInt64(0)), VInt64(UINT_MAX)));
}

VDateTime VFileInfo::lastModified() const { return readStatus() ? dateTimeOf(m_status->modified) : VDateTime(); }

VDateTime VFileInfo::lastAccessed() const { return readStatus() ? dateTimeOf(m_status->accessed) : VDateTime(); }

VString VFileInfo::fileName() const
{
    int separator = m_name.findRev('/');
    if (separator < 0)
        separator = m_name.findRev(':');
    // With no '/', a colon separates: "c:a.txt" gives "a.txt".
    return separator < 0 ? m_name : m_name.mid(uint(separator) + 1);
}

VString VFileInfo::extension(bool complete) const
{
    const VString name = fileName();
    // For "a.tar.gz" the complete extension is "tar.gz", the short one "gz".
    const int dot = complete ? name.find('.') : name.findRev('.');
    if (dot < 0)
        return VString("");
    const VString rest = name.mid(uint(dot) + 1);
    return rest.isNull() ? VString("") : rest;
}

VString VFileInfo::dirPath(bool absPath) const
{
    const VString name = absPath ? absoluteFilePath() : m_name;
    const int separator = name.findRev('/');
    if (separator < 0) {
        if (name.at(1) == ':')
            return absPath ? name.left(2) + "/" : name.left(2);
        return VString(".");
    }
    if (separator == 0)
        return VString("/");
    // "c:/x" gives "c:/", with the slash kept so that the result stays the root.
    if (separator == 2 && name.at(1) == ':')
        return name.left(3);
    return name.left(uint(separator));
}

VString VFileInfo::absoluteFilePath() const
{
    VString candidate = m_name;
    // A name such as "c:x" is relative to its drive, so the current path is not put before it.
    if (VDir::pathIsRelative(m_name) && m_name.at(1) != ':')
        candidate = VDir::currentPath() + "/" + m_name;
    return VDir::cleanPath(velto_make_absolute(candidate));
}

VDir VFileInfo::dir(bool absPath) const
{
    return VDir(dirPath(absPath), VString(), VDir::SortDefault, VDir::FilterDefault);
}

VString VFileInfo::linkTarget() const { return VString(); }
