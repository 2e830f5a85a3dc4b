/*
 * Holds one directory entry's name, owner, group, size, times and flags as a value. The fields sit
 * in a VUrlInfoPrivate that is complete in this file alone, so whatever reads or sets them has to
 * go through the methods here. Each object owns a struct of its own, and copying or assigning
 * duplicates all of it, so changing one object leaves its copies as they were. The static
 * comparisons pick one field by sortBy and read both structs directly.
 */
#include <vurlinfo.h>
#include <vurloperator.h>

// The defaults describe a readable and writable plain file without a name. VUrlOperator::info()
// returns exactly this for an entry it does not know.
struct VUrlInfoPrivate {
    VString name;
    int permissions = 0;
    VString owner;
    VString group;
    uint size = 0;
    VDateTime lastModified;
    VDateTime lastRead;
    bool isDir = false;
    bool isFile = true;
    bool isSymLink = false;
    bool isWritable = true;
    bool isReadable = true;
    bool isExecutable = false;
};

VUrlInfo::VUrlInfo() : d(std::make_unique<VUrlInfoPrivate>()) {}

// An empty name asks about the directory itself, as ".". info() returns an object even for an
// unknown name, so there is a struct to copy.
VUrlInfo::VUrlInfo(const VUrlOperator& url, const VString& name)
    : d(std::make_unique<VUrlInfoPrivate>(*url.info(name.isEmpty() ? VString(".") : name).d))
{}

VUrlInfo::VUrlInfo(const VString& name, int permissions, const VString& owner, const VString& group, uint size,
                   const VDateTime& lastModified, const VDateTime& lastRead, bool isDir, bool isFile, bool isSymLink,
                   bool isWritable, bool isReadable, bool isExecutable)
    : d(std::make_unique<VUrlInfoPrivate>())
{
    d->name = name;
    d->permissions = permissions;
    d->owner = owner;
    d->group = group;
    d->size = size;
    d->lastModified = lastModified;
    // lastRead, like isExecutable, gets a value of its own only here; otherwise it keeps its
    // default or comes along when a whole struct is copied.
    d->lastRead = lastRead;
    d->isDir = isDir;
    d->isFile = isFile;
    d->isSymLink = isSymLink;
    d->isWritable = isWritable;
    d->isReadable = isReadable;
    d->isExecutable = isExecutable;
}

VUrlInfo::VUrlInfo(const VUrlInfo& info) : d(std::make_unique<VUrlInfoPrivate>(*info.d)) {}

// Defaulted here, where VUrlInfoPrivate is complete, as the unique_ptr needs in order to delete
// it.
VUrlInfo::~VUrlInfo() = default;

VUrlInfo& VUrlInfo::operator=(const VUrlInfo& info)
{
    if (this != &info)
        *d = *info.d;
    return *this;
}

void VUrlInfo::setName(const VString& name) { d->name = name; }

// The flags are independent: after setDir(true) on a default object isFile() is still true until
// setFile(false) is called too.
void VUrlInfo::setDir(bool isDir) { d->isDir = isDir; }

void VUrlInfo::setFile(bool isFile) { d->isFile = isFile; }

void VUrlInfo::setSymLink(bool isSymLink) { d->isSymLink = isSymLink; }

void VUrlInfo::setOwner(const VString& owner) { d->owner = owner; }

void VUrlInfo::setGroup(const VString& group) { d->group = group; }

void VUrlInfo::setSize(uint size) { d->size = size; }

void VUrlInfo::setWritable(bool isWritable) { d->isWritable = isWritable; }

void VUrlInfo::setReadable(bool isReadable) { d->isReadable = isReadable; }

void VUrlInfo::setPermissions(int permissions) { d->permissions = permissions; }

void VUrlInfo::setLastModified(const VDateTime& lastModified) { d->lastModified = lastModified; }

VString VUrlInfo::name() const { return d->name; }

int VUrlInfo::permissions() const { return d->permissions; }

VString VUrlInfo::owner() const { return d->owner; }

VString VUrlInfo::group() const { return d->group; }

uint VUrlInfo::size() const { return d->size; }

VDateTime VUrlInfo::lastModified() const { return d->lastModified; }

VDateTime VUrlInfo::lastRead() const { return d->lastRead; }

bool VUrlInfo::isDir() const { return d->isDir; }

bool VUrlInfo::isFile() const { return d->isFile; }

bool VUrlInfo::isSymLink() const { return d->isSymLink; }

bool VUrlInfo::isWritable() const { return d->isWritable; }

bool VUrlInfo::isReadable() const { return d->isReadable; }

bool VUrlInfo::isExecutable() const { return d->isExecutable; }

// With BySize, 300 against 200 gives true and 200 against 200 gives false. An unknown sortBy gives
// false.
bool VUrlInfo::greaterThan(const VUrlInfo& a, const VUrlInfo& b, int sortBy)
{
    switch (sortBy) {
    case ByName:
        return a.d->name > b.d->name;
    case ByTime:
        return a.d->lastModified > b.d->lastModified; // the date first, then the time
    case BySize:
        return a.d->size > b.d->size;
    default:
        return false;
    }
}

bool VUrlInfo::lessThan(const VUrlInfo& a, const VUrlInfo& b, int sortBy) { return !greaterThan(a, b, sortBy); }

bool VUrlInfo::equal(const VUrlInfo& a, const VUrlInfo& b, int sortBy)
{
    switch (sortBy) {
    case ByName:
        return a.d->name == b.d->name;
    case ByTime:
        return a.d->lastModified == b.d->lastModified;
    case BySize:
        return a.d->size == b.d->size;
    default:
        return false;
    }
}
