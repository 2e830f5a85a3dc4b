#ifndef VMIME_H
#define VMIME_H

/// VMimeSource: data offered under MIME type names. VMimeSourceFactory: turns a name (an image's source, a
/// help page) into a MIME source, from data stored under that name or from a file found on a search path.

#include <vbytearray.h>
#include <vstring.h>
#include <vstringlist.h>

class VImage;
class VPixmap;

/// The abstract provider of data under MIME type names. Drag objects, drop events and the clipboard's data
/// are MIME sources.
class VMimeSource {
public:
    VMimeSource() = default;
    virtual ~VMimeSource();

    /// The \a n-th MIME type offered (from 0), or null after the last.
    virtual const char* format(int n = 0) const = 0;
    /// Whether one of the types format() lists equals \a mimeType, ignoring case.
    virtual bool provides(const char* mimeType) const;
    /// The bytes offered under \a mimeType; empty when it is not offered.
    virtual VByteArray encodedData(const char* mimeType) const = 0;
};

/// Finds MIME sources by name. Stored sources come first, then readable files: an absolute name is read as it
/// stands, a relative one in each folder of the search path in turn. The factory owns every source it returns.
class VMimeSourceFactory {
public:
    /// A factory with no search path and the extension types "htm", "html", "txt", "xml" and "jpg".
    VMimeSourceFactory();
    /// Deletes the stored sources and the last source read from a file.
    virtual ~VMimeSourceFactory();
    VMimeSourceFactory(const VMimeSourceFactory&) = delete;
    VMimeSourceFactory& operator=(const VMimeSourceFactory&) = delete;

    /// The process-wide factory, made on first use and deleted when the application ends.
    static VMimeSourceFactory* defaultFactory();

    /// The source stored under \a absName, else the file of that name read as a source, else null. A source
    /// read from a file lives until the next call that finds no stored source.
    virtual const VMimeSource* data(const VString& absName) const;
    /// data(makeAbsolute(absOrRelName, context)).
    const VMimeSource* data(const VString& absOrRelName, const VString& context) const;
    /// \a absOrRelName taken in the folder of \a context when \a context is an absolute name; \a context for an
    /// empty name; the name unchanged when the context is not absolute.
    virtual VString makeAbsolute(const VString& absOrRelName, const VString& context) const;

    /// Store \a text, \a image or \a pixmap as a source under \a absName.
    virtual void setText(const VString& absName, const VString& text);
    virtual void setImage(const VString& absName, const VImage& image);
    virtual void setPixmap(const VString& absName, const VPixmap& pixmap);
    /// Stores \a data under \a absName, deleting the source stored there before (unless it is \a data itself);
    /// the factory owns \a data from now on.
    virtual void setData(const VString& absName, VMimeSource* data);

    /// The folders searched for relative names.
    virtual void setFilePath(const VStringList& path);
    virtual VStringList filePath() const;
    /// Files ending in "." \a extension (compared case-sensitively) are of type \a mimeType.
    virtual void setExtensionType(const VString& extension, const char* mimeType);

private:
    struct Data;
    Data* d;
};

#endif
