#ifndef VURL_H
#define VURL_H

/// VUrl: a URL split into protocol, user, password, host, port, path, reference and query.

#include <vstring.h>

#include <memory>

struct VUrlPrivate;

/// A URL value. Parses protocol ":" ["//" [user [":" password] "@"] host [":" port]] path ["#" reference]
/// ["?" query] (the reference comes before the query), rebuilds the text, resolves references relative to a base
/// and normalises paths. Texts without a protocol are local files (protocol "file"); backslashes count as '/'.
/// Only the path is %XX-decoded when parsed. Not a VObject; VUrlOperator builds on it.
class VUrl {
public:
    /// An invalid URL with null fields.
    VUrl();
    /// Parses \a url; a text without a protocol gets "file".
    explicit VUrl(const VString& url);
    VUrl(const VUrl& url);
    /// \a relUrl resolved against \a base. With \a checkSlash, a base whose path does not end in '/' has its last
    /// component replaced; otherwise the text is appended to the whole base path.
    VUrl(const VUrl& base, const VString& relUrl, bool checkSlash = false);
    virtual ~VUrl();

    VUrl& operator=(const VUrl& url);
    /// Resets the URL, then parses \a url.
    VUrl& operator=(const VString& url);

    VString protocol() const;
    virtual void setProtocol(const VString& protocol);
    VString user() const;
    virtual void setUser(const VString& user);
    VString password() const;
    virtual void setPassword(const VString& password);
    VString host() const;
    virtual void setHost(const VString& host);
    /// -1 when the URL names none.
    int port() const;
    virtual void setPort(int port);

    /// The stored path (\a cleaned false), or that path normalised: ".", ".." and repeated slashes folded, and for
    /// existing local files resolved through the file system.
    VString path(bool cleaned = true) const;
    /// Stores \a path with its backslashes turned into '/'; it is not decoded.
    virtual void setPath(const VString& path);
    /// Splits \a pathAndQuery at the first '?'; the path part is %XX-decoded, the query stored as it is.
    virtual void setEncodedPathAndQuery(const VString& pathAndQuery);
    /// The query, without its '?'.
    VString query() const;
    virtual void setQuery(const VString& query);
    /// The reference, without its '#'.
    VString ref() const;
    virtual void setRef(const VString& reference);

    /// Appends one component to the path, with a '/' between them when neither side has one.
    virtual void addPath(const VString& path);
    /// Replaces the last path component with \a name. The name is taken as encoded: a %XX in it is decoded.
    virtual void setFileName(const VString& name);
    /// The last component of the stored path; null for an empty path.
    VString fileName() const;
    /// The directory part of the clean path, ending in '/'; null for an empty path.
    VString dirPath() const;

    /// The text of the URL. A local file is written as its path alone unless \a forcePrependProtocol is set or a
    /// protocol other than "file" is registered. With \a encodedPath the path is %XX-encoded.
    virtual VString toString(bool encodedPath = false, bool forcePrependProtocol = true) const;
    /// The text with both flags false.
    operator VString() const;
    /// Appends "/.." to the path; always true.
    virtual bool cdUp();

    bool isValid() const;
    /// Whether the protocol is "file".
    bool isLocalFile() const;

    /// Both valid and every field equal; a null field equals an empty one.
    bool operator==(const VUrl& url) const;
    bool operator!=(const VUrl& url) const { return !operator==(url); }

    /// True when \a url does not begin with '/' and has no protocol (no ':', or a '/' before the first ':').
    static bool isRelativeUrl(const VString& url);
    /// Replaces each of the characters <>#@"&%$:,;?={}|^~[]'` backslash, blank, line feed, tab and carriage
    /// return by '%' and two upper-case hexadecimal digits.
    static void encode(VString& url);
    /// Replaces each '%' followed by two hexadecimal digits by the character of that code, in one pass. Any other
    /// '%' stays as it is.
    static void decode(VString& url);

protected:
    /// Protocol "file", the other texts empty, no port, valid.
    virtual void reset();
    /// Parses \a url into the fields; the text's own protocol, if any, replaces the current one. The fields are
    /// appended to, so callers reset first. False, and the URL invalid, for an empty or malformed text.
    virtual bool parse(const VString& url);

private:
    std::unique_ptr<VUrlPrivate> d;
};

#endif
