// The factory that finds MIME sources by name: stored ones first, then files.

#include <vmime.h>

#include <map>
#include <memory>

#include <vcstring.h>
#include <vdir.h>
#include <vdragobject.h>
#include <vfile.h>
#include <vfileinfo.h>
#include <vimage.h>
#include <vimageio.h>
#include <vpixmap.h>
#include <vpostroutine.h>

// ---- The factory ----

struct VMimeSourceFactory::Data {
    // Owns the sources given to setData(); an entry here hides a file of the same name.
    std::map<VString, std::unique_ptr<VMimeSource>> stored;
    std::map<VString, VString> extensions;
    VStringList path;
    // Owns the source made by the latest file look-up, because data() hands out a bare pointer.
    std::unique_ptr<VMimeSource> lastFileSource;
};

namespace {

VMimeSourceFactory* defaultFactoryInstance = nullptr;

// Runs as a post routine. Clearing the pointer lets a later defaultFactory() call build a new
// factory instead of returning a deleted one.
void deleteDefaultFactory()
{
    delete defaultFactoryInstance;
    defaultFactoryInstance = nullptr;
}

// "/..." or a drive form such as "C:".
bool isAbsoluteName(const VString& name)
{
    if (name.at(0) == '/')
        return true;
    // Any non-zero Latin-1 character before the colon counts, not just a letter.
    const VChar first = name.at(0);
    return first.code() != 0 && first.code() <= 0xff && name.at(1) == ':';
}

std::unique_ptr<VMimeSource> readFile(const VString& fileName, const std::map<VString, VString>& extensions)
{
    const VFileInfo info(fileName);
    if (!info.isReadable())
        return nullptr;
    VCString type = "application/octet-stream";
    // A mapped extension wins over the file's contents; image detection runs only for an extension
    // that is not in the map, and what neither recognizes stays "application/octet-stream".
    const auto mapped = extensions.find(info.extension(false));
    if (mapped != extensions.end()) {
        type = mapped->second.toLatin1();
    } else if (const char* format = VImageIO::detectFormat(fileName)) {
        type = "image/";
        type += VCString(format).lower().data();
    }
    VFile file(fileName);
    if (!file.open(IoModeRead))
        return nullptr;
    VByteArray bytes(int(file.size()));
    // An empty file skips the read and still gives a source, one with no bytes. A negative count
    // is a read error and gives null.
    const int read = bytes.size() ? file.readBlock(bytes.data(), bytes.size()) : 0;
    if (read < 0)
        return nullptr;
    // The read may deliver fewer bytes than the size announced, so the array is cut to what
    // arrived.
    bytes.resize(uint(read));
    auto source = std::make_unique<VStoredDrag>(type);
    source->setEncodedData(bytes);
    return source;
}

} // namespace

VMimeSourceFactory::VMimeSourceFactory() : d(new Data)
{
    d->extensions[VString("htm")] = VString("text/html;charset=iso8859-1");
    d->extensions[VString("html")] = VString("text/html;charset=iso8859-1");
    d->extensions[VString("txt")] = VString("text/plain");
    d->extensions[VString("xml")] = VString("text/xml;charset=utf8");
    d->extensions[VString("jpg")] = VString("image/jpeg");
}

VMimeSourceFactory::~VMimeSourceFactory()
{
    d->stored.clear();
    d->lastFileSource.reset();
    delete d;
}

VMimeSourceFactory* VMimeSourceFactory::defaultFactory()
{
    if (!defaultFactoryInstance) {
        defaultFactoryInstance = new VMimeSourceFactory;
        vAddPostRoutine(deleteDefaultFactory);
    }
    return defaultFactoryInstance;
}

// Looks among the stored sources first, whatever the form of the name, then on disk. The factory
// keeps ownership of the result.
const VMimeSource* VMimeSourceFactory::data(const VString& absName) const
{
    const auto stored = d->stored.find(absName);
    if (stored != d->stored.end())
        return stored->second.get();
    std::unique_ptr<VMimeSource> found;
    if (isAbsoluteName(absName)) {
        found = readFile(absName, d->extensions);
    } else {
        // Folders are tried in path order and the first readable file wins: with "/docs" in the
        // path, "a.html" is tried as "/docs/a.html".
        for (const VString& folder : d->path) {
            VString candidate = folder;
            if (candidate.right(1) != "/")
                candidate += '/';
            candidate += absName;
            found = readFile(candidate, d->extensions);
            if (found)
                break;
        }
    }
    // Replaces the previous file source even when nothing was found, so a pointer from an earlier
    // file look-up is valid only until the next look-up that misses the stored sources.
    d->lastFileSource = std::move(found);
    return d->lastFileSource.get();
}

const VMimeSource* VMimeSourceFactory::data(const VString& absOrRelName, const VString& context) const
{
    return data(makeAbsolute(absOrRelName, context));
}

// Resolves a name against the folder that holds the context: "img/a.png" seen from
// "/docs/index.html" becomes "/docs/img/a.png". Without an absolute context the name comes back
// unchanged, to be searched for along the path; an empty name means the context itself.
VString VMimeSourceFactory::makeAbsolute(const VString& absOrRelName, const VString& context) const
{
    if (context.isNull() || !isAbsoluteName(context))
        return absOrRelName;
    if (absOrRelName.isEmpty())
        return context;
    const VFileInfo info(VFileInfo(context).dir(true), absOrRelName);
    return info.absoluteFilePath();
}

void VMimeSourceFactory::setText(const VString& absName, const VString& text) { setData(absName, new VTextDrag(text)); }

void VMimeSourceFactory::setImage(const VString& absName, const VImage& image)
{
    setData(absName, new VImageDrag(image));
}

void VMimeSourceFactory::setPixmap(const VString& absName, const VPixmap& pixmap)
{
    setData(absName, new VImageDrag(pixmap.convertToImage()));
}

// Takes ownership of the source. One stored earlier under the name is deleted, which ends the
// pointers data() gave out for it.
void VMimeSourceFactory::setData(const VString& absName, VMimeSource* data)
{
    std::unique_ptr<VMimeSource>& slot = d->stored[absName];
    // Storing the source already kept under the name changes nothing.
    if (slot.get() == data)
        return;
    slot.reset(data);
}

void VMimeSourceFactory::setFilePath(const VStringList& path) { d->path = path; }

VStringList VMimeSourceFactory::filePath() const { return d->path; }

// Replaces an existing mapping, the built-in ones included. The extension is written without its
// dot, as in the constructor's keys.
void VMimeSourceFactory::setExtensionType(const VString& extension, const char* mimeType)
{
    d->extensions[extension] = VString(mimeType);
}
