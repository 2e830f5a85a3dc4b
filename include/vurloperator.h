#ifndef VURLOPERATOR_H
#define VURLOPERATOR_H

/// VUrlOperator: a URL that lists, makes, removes, renames, reads, writes, copies and moves the entries it names,
/// through the network protocol registered for its protocol.

#include <vlist.h>
#include <vnetworkprotocol.h>
#include <vobject.h>
#include <vstringlist.h>
#include <vurl.h>
#include <vurlinfo.h>
#include <vvaluelist.h>

#include <memory>

struct VUrlOperatorPrivate;

/// Each request becomes a VNetworkOperation queued on the operator's protocol object; results come back as the
/// operator's signals, finished() last. Entries reported by listings are cached by name for info() and isDir().
///
/// Names given to mkdir, remove and rename are entries of the operator's directory, taken literally; remove also
/// takes a local path (literally) or a file URL (decoded once). Locations given to get, put and copy are URL
/// texts resolved against the operator; for a local operator a text without a protocol (a plain name, or a path
/// such as C:/dir/a%41.txt) is taken literally, never %XX-decoded. The protocol handler receives exactly the path
/// so resolved.
class VUrlOperator : public VObject, public VUrl {
    V_OBJECT(VUrlOperator, VObject)
public:
    /// An invalid URL without a protocol object.
    VUrlOperator();
    /// Parses \a url and attaches a protocol object for its protocol.
    explicit VUrlOperator(const VString& url);
    /// Copies the URL, the entry cache and the waiting copies; a protocol object of its own.
    VUrlOperator(const VUrlOperator& url);
    /// \a relUrl resolved against \a base as by VUrl; for exactly "." the base's entries and name filter are kept.
    VUrlOperator(const VUrlOperator& base, const VString& relUrl, bool checkSlash = false);
    /// Releases the protocol object (after its handler has returned, when one runs).
    ~VUrlOperator() override;
    VUrlOperator& operator=(const VUrlOperator& url);
    /// Resets the URL and parses \a url; a protocol object for the new protocol replaces the old one.
    VUrlOperator& operator=(const VString& url);

    /// Lists the directory; its entries arrive through newChildren(). Null when the URL is invalid or the
    /// protocol cannot list (reported through finished()). The same holds for the other requests.
    virtual VNetworkOperation* listChildren();
    virtual VNetworkOperation* mkdir(const VString& dirname);
    virtual VNetworkOperation* remove(const VString& filename);
    virtual VNetworkOperation* rename(const VString& oldname, const VString& newname);
    /// Reads the URL, or \a location resolved against it; the bytes arrive through data().
    virtual VNetworkOperation* get(const VString& location = VString());
    /// Writes \a data to the URL, or to \a location resolved against it.
    virtual VNetworkOperation* put(const VByteArray& data, const VString& location = VString());
    /// Copies (or moves) the files \a files into the directory \a dest one after the other; startedNextCopy()
    /// tells when each starts.
    virtual void copy(const VStringList& files, const VString& dest, bool move = false);
    /// Copies (or moves) the file \a from into the directory \a to: a get, a put and, for a move, a remove. The put
    /// runs only after the get is done and the remove only after the put is done; a file copied onto itself is
    /// neither written nor removed. The created operations (not owned by the caller).
    virtual VList<VNetworkOperation> copy(const VString& from, const VString& to, bool move = false);
    /// Whether the URL names a directory: asked of the file system for a local file, of the cached entry "."
    /// otherwise. \a ok, when given, becomes false when nothing could tell (the result is then true).
    virtual bool isDir(bool* ok = nullptr);
    /// The wildcard patterns that listings match, separated by blanks or ';'.
    virtual void setNameFilter(const VString& nameFilter);
    VString nameFilter() const;
    /// The cached entry \a entry; synthetic ones for "." and ".." when not cached; a default entry otherwise.
    virtual VUrlInfo info(const VString& entry) const;
    /// Stops every request and copy in progress and clears the waiting ones.
    virtual void stop();

    void setPath(const VString& path) override;
    bool cdUp() override;

    // Signals
    void newChildren(const VValueList<VUrlInfo>& entries, VNetworkOperation* operation);
    void finished(VNetworkOperation* operation);
    void start(VNetworkOperation* operation);
    void createdDirectory(const VUrlInfo& entry, VNetworkOperation* operation);
    void removed(VNetworkOperation* operation);
    void itemChanged(VNetworkOperation* operation);
    void data(const VByteArray& data, VNetworkOperation* operation);
    void dataTransferProgress(int bytesDone, int bytesTotal, VNetworkOperation* operation);
    void startedNextCopy(const VList<VNetworkOperation>& operations);
    void connectionStateChanged(int state, const VString& text);

protected:
    void reset() override;
    bool parse(const VString& url) override;
    /// Whether the URL is valid.
    virtual bool checkValid();
    /// Empties the entry cache.
    virtual void clearEntries();

private:
    // Slots
    void copyGotData(const VByteArray& data, VNetworkOperation* operation);
    void continueCopy(VNetworkOperation* operation);
    void finishedCopy();
    void addEntry(const VValueList<VUrlInfo>& entries);
    void putFinished(VNetworkOperation* operation);

    void attachProtocol();
    void releaseProtocol();
    void adoptProtocol(VNetworkProtocol* protocol);
    void abandonCopies();
    VUrl resolved(const VString& location) const;
    VNetworkOperation* startOperation(VNetworkOperation* operation, const char* unsupportedFormat);
    void failOperation(VNetworkOperation* operation, const char* format);

    std::unique_ptr<VUrlOperatorPrivate> d;
};

#endif
