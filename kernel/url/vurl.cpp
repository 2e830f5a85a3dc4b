#include "vurl_p.h"

#include "../../tools/text/vhexdigit_p.h"

#include <vurl.h>

struct VUrlPrivate {
    VString protocol;
    VString user;
    VString password;
    VString host;
    VString path;
    VString cleanPath;
    VString reference;
    VString query;
    bool isValid = false;
    int port = -1;
    bool cleanPathDirty = true;
};

namespace {

// Parser states; a state also says which field the character that led to it goes to.
enum ParseState {
    StateError = 0,
    StateProtocol = 1,
    StateAfterProtocol = 2,
    StateFirstSlash = 3,
    StateSecondSlash = 4,
    StateUser = 5,
    StatePassword = 6,
    StateHost = 7,
    StatePath = 8,
    StateReference = 9,
    StateQuery = 10,
    StatePort = 11,
    StateStop = 12
};

// Character classes, the columns of the state table.
enum CharClass {
    ClassOther = 1,
    ClassDigit = 2,
    ClassSlash = 3,
    ClassColon = 4,
    ClassAt = 5,
    ClassHash = 6,
    ClassQuestion = 7,
    ClassCount = 8
};

constexpr int StateCount = 12;

// clang-format off
constexpr int ParseTable[StateCount][ClassCount] = {
    //  -  other digit '/'  ':'  '@'  '#'  '?'
    {   0,   1,    0,   8,   0,   0,   0,   0 }, // start; "other" is patched per text
    {   0,   1,    0,   0,   2,   0,   0,   0 }, // protocol
    {   0,   8,    8,   3,   0,   0,   0,   0 }, // after the protocol's ':'
    {   0,   8,    0,   4,   0,   0,   0,   0 }, // after the first '/'
    {   0,   5,    5,   4,   6,   7,   0,   0 }, // after the second '/'; "other" and digits are patched
    {   0,   5,    5,   5,   6,   7,   5,   5 }, // user
    {   0,   6,    6,   6,   6,   7,   6,   6 }, // password
    {   0,   7,    7,   8,  11,   7,   9,  10 }, // host
    {   0,   8,    8,   8,   8,   8,   9,  10 }, // path
    {   0,   9,    9,   9,   9,   9,   9,  10 }, // reference
    {   0,  10,   10,  10,  10,  10,  10,  10 }, // query
    {   0,   0,   11,   8,   0,   0,   0,   0 }, // port
};
// clang-format on

int charClass(VChar c)
{
    if (c.code() > 0xff)
        return ClassOther;
    switch (c.cell()) {
    case '#':
        return ClassHash;
    case '/':
        return ClassSlash;
    case ':':
        return ClassColon;
    case '?':
        return ClassQuestion;
    case '@':
        return ClassAt;
    default:
        return c.cell() >= '0' && c.cell() <= '9' ? ClassDigit : ClassOther;
    }
}

bool startsWith(const VString& text, const char* prefix)
{
    for (uint i = 0; prefix[i]; ++i) {
        if (text.at(i) != VChar(prefix[i]))
            return false;
    }
    return true;
}

bool endsWithSlash(const VString& text) { return !text.isEmpty() && text.at(text.length() - 1) == '/'; }

bool isSeparator(VChar c) { return c == '/' || c == '\\'; }

// Null and empty count as the same text.
bool sameText(const VString& a, const VString& b) { return (a.isEmpty() && b.isEmpty()) || a == b; }

void appendEscape(VString& out, VChar c)
{
    static const char digits[] = "0123456789ABCDEF";
    out += '%';
    out += digits[c.cell() >> 4];
    out += digits[c.cell() & 0xf];
}

// The directory part of a path by the file-information rules: "." without a separator, "/" for the root,
// the drive prefix kept.
VString directoryPart(const VString& path)
{
    const int slash = path.findRev('/');
    if (slash < 0)
        return path.length() >= 2 && path.at(1) == ':' ? path.left(2) : VString(".");
    if (slash == 0)
        return VString("/");
    if (slash == 2 && path.at(1) == ':')
        return path.left(3);
    return path.left(uint(slash));
}

// The path that replacing the last component of cleanPath with name gives.
VString pathWithFileName(const VString& cleanPath, const VString& name)
{
    VString fileName = name;
    velto_url_slashify(fileName);
    uint leading = 0;
    while (fileName.at(leading) == '/')
        ++leading;
    fileName.remove(0, leading);

    VString path = cleanPath.isEmpty() ? VString("/") : cleanPath;
    if (!endsWithSlash(path)) {
        const int slash = path.findRev('/');
        if (slash < 0)
            path = "/";
        else
            path.truncate(uint(slash) + 1);
    }
    return path + fileName;
}

// Whether a path is relative: empty, or without a separator after an optional drive prefix.
bool isRelativePath(const VString& path)
{
    if (path.isEmpty())
        return true;
    const uint start = path.length() >= 2 && path.at(1) == ':' ? 2 : 0;
    return !isSeparator(path.at(start));
}

} // namespace

void velto_url_slashify(VString& url, bool allowMultiple)
{
    if (url.isEmpty())
        return;
    VString result;
    bool afterSlash = false;
    for (uint i = 0; i < url.length(); ++i) {
        const VChar c = url.at(i);
        const bool slash = isSeparator(c);
        if (slash && afterSlash && !allowMultiple)
            continue;
        result += slash ? VChar('/') : c;
        afterSlash = slash;
    }
    url = result;
}

bool velto_url_is_drive_path(const VString& text)
{
    const VChar letter = text.at(0);
    const bool isLetter = (letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z');
    return isLetter && text.at(1) == ':';
}

bool velto_url_is_plain_local_text(const VString& text)
{
    return text.at(0) == '/' || velto_url_is_drive_path(text) || VUrl::isRelativeUrl(text);
}

VString velto_url_exact_text(const VUrl& url)
{
    const VString path = url.path(true);
    const bool relative = isRelativePath(path);
    VString encoded;
    for (uint i = 0; i < path.length(); ++i) {
        const VChar c = path.at(i);
        // Only a drive's colon stays. A relative path's first character is escaped too: no URL may start with
        // a digit, and one starting with "mailto" would be read as a mail address.
        const bool driveColon = i == 1 && !relative && path.at(0) != '/';
        const bool escape = c == '%' || c == '#' || c == '?' || c == '@' || (c == ':' && !driveColon) ||
                            (relative && i == 0 && c.code() <= 0xff);
        if (escape)
            appendEscape(encoded, c);
        else
            encoded += c;
    }
    if (!url.isLocalFile()) {
        VString text = url.protocol() + "://" + url.host();
        if (url.port() != -1)
            text += ":" + VString::number(url.port());
        return text + encoded;
    }
    if (relative)
        return encoded;
    if (startsWith(path, "//"))
        return "file:" + encoded;
    return "file://" + (encoded.at(0) == '/' ? encoded : "/" + encoded);
}

VUrl::VUrl() : d(std::make_unique<VUrlPrivate>()) {}

VUrl::VUrl(const VString& url) : d(std::make_unique<VUrlPrivate>())
{
    d->protocol = "file";
    parse(url);
}

VUrl::VUrl(const VUrl& url) : d(std::make_unique<VUrlPrivate>(*url.d)) {}

VUrl::VUrl(const VUrl& base, const VString& relUrl, bool checkSlash) : d(std::make_unique<VUrlPrivate>(*base.d))
{
    VString text = relUrl;
    velto_url_slashify(text);
    if (!isRelativeUrl(text)) {
        if (text.at(0) == '/') {
            setEncodedPathAndQuery(text);
        } else {
            reset();
            parse(text);
        }
        return;
    }
    if (text.at(0) == '#') {
        VString reference = text.mid(1);
        decode(reference);
        setRef(reference);
        return;
    }
    if (text.at(0) == '?') {
        setQuery(text.mid(1));
        return;
    }
    // The text is decoded here and only here.
    decode(text);
    const VString basePath = base.path(true);
    if (checkSlash && !endsWithSlash(basePath)) {
        d->path = pathWithFileName(basePath, text);
    } else {
        VString path = basePath.isEmpty() ? VString("/") : basePath;
        if (!endsWithSlash(path))
            path += '/';
        d->path = path + text;
    }
    d->cleanPathDirty = true;
}

VUrl::~VUrl() = default;

VUrl& VUrl::operator=(const VUrl& url)
{
    if (this != &url)
        *d = *url.d;
    return *this;
}

VUrl& VUrl::operator=(const VString& url)
{
    reset();
    parse(url);
    return *this;
}

VString VUrl::protocol() const { return d->protocol; }

void VUrl::setProtocol(const VString& protocol) { d->protocol = protocol; }

VString VUrl::user() const { return d->user; }

void VUrl::setUser(const VString& user) { d->user = user; }

VString VUrl::password() const { return d->password; }

void VUrl::setPassword(const VString& password) { d->password = password; }

VString VUrl::host() const { return d->host; }

void VUrl::setHost(const VString& host) { d->host = host; }

int VUrl::port() const { return d->port; }

void VUrl::setPort(int port) { d->port = port; }

VString VUrl::path(bool cleaned) const
{
    if (!cleaned)
        return d->path;
    if (!d->cleanPathDirty)
        return d->cleanPath;

    const VString& path = d->path;
    VString result;
    if (isRelativePath(path)) {
        result = path;
    } else if (isLocalFile() && isSeparator(path.at(0)) && isSeparator(path.at(1))) {
        // A network path keeps its two leading slashes.
        VString collapsed = path;
        velto_url_slashify(collapsed, false);
        d->cleanPath = "/" + velto_url_clean_dir_path(collapsed);
        d->cleanPathDirty = false;
        return d->cleanPath;
    } else if (isLocalFile()) {
        result = velto_url_local_path(path);
    } else {
        result = velto_url_clean_dir_path(path);
        if (endsWithSlash(path) && result != "/")
            result += '/';
    }
    velto_url_slashify(result, false);
    d->cleanPath = result;
    d->cleanPathDirty = false;
    return d->cleanPath;
}

void VUrl::setPath(const VString& path)
{
    d->path = path;
    velto_url_slashify(d->path);
    d->cleanPathDirty = true;
}

void VUrl::setEncodedPathAndQuery(const VString& pathAndQuery)
{
    const int question = pathAndQuery.find('?');
    if (question < 0) {
        d->path = pathAndQuery;
        d->query = "";
    } else {
        d->path = pathAndQuery.left(uint(question));
        d->query = pathAndQuery.mid(uint(question) + 1);
    }
    decode(d->path);
    d->cleanPathDirty = true;
}

VString VUrl::query() const { return d->query; }

void VUrl::setQuery(const VString& query) { d->query = query; }

VString VUrl::ref() const { return d->reference; }

void VUrl::setRef(const VString& reference) { d->reference = reference; }

void VUrl::addPath(const VString& path)
{
    if (path.isEmpty())
        return;
    VString component = path;
    velto_url_slashify(component);
    if (!this->path(true).isEmpty()) {
        if (component.at(0) != '/' && !endsWithSlash(d->path))
            d->path += '/';
        d->path += component;
    } else {
        d->path = component.at(0) == '/' ? component : "/" + component;
    }
    d->cleanPathDirty = true;
}

void VUrl::setFileName(const VString& name)
{
    VString path = pathWithFileName(this->path(true), name);
    if (!d->query.isEmpty())
        path += "?" + d->query;
    setEncodedPathAndQuery(path);
}

VString VUrl::fileName() const
{
    const VString& path = d->path;
    if (path.isEmpty())
        return VString();
    const int slash = path.findRev('/');
    if (slash >= 0)
        return path.mid(uint(slash) + 1);
    return path.length() >= 2 && path.at(1) == ':' ? path.mid(2) : path;
}

VString VUrl::dirPath() const
{
    const VString path = this->path(true);
    if (path.isEmpty())
        return VString();
    const VString directory = directoryPart(path);
    return endsWithSlash(directory) ? directory : directory + "/";
}

VString VUrl::toString(bool encodedPath, bool forcePrependProtocol) const
{
    VString path = this->path(true);
    if (encodedPath)
        encode(path);

    VString text;
    if (isLocalFile()) {
        text = forcePrependProtocol || velto_url_other_protocols_registered() ? d->protocol + ":" + path : path;
    } else if (d->protocol == "mailto" && d->host.isEmpty()) {
        // A mail address has no authority; "mailto://x" would read back as a host.
        text = d->protocol + ":" + path;
    } else {
        text = d->protocol + "://";
        if (!d->user.isEmpty() || !d->password.isEmpty()) {
            text += d->user;
            if (!d->password.isEmpty())
                text += ":" + d->password;
            text += '@';
        }
        text += d->host;
        if (d->port != -1)
            text += ":" + VString::number(d->port);
        text += path;
    }
    if (!d->reference.isEmpty())
        text += "#" + d->reference;
    if (!d->query.isEmpty())
        text += "?" + d->query;
    return text;
}

VUrl::operator VString() const { return toString(false, false); }

bool VUrl::cdUp()
{
    d->path += "/..";
    d->cleanPathDirty = true;
    return true;
}

bool VUrl::isValid() const { return d->isValid; }

bool VUrl::isLocalFile() const { return d->protocol == "file"; }

bool VUrl::operator==(const VUrl& url) const
{
    return isValid() && url.isValid() && sameText(d->protocol, url.d->protocol) && sameText(d->user, url.d->user) &&
           sameText(d->password, url.d->password) && sameText(d->host, url.d->host) && sameText(d->path, url.d->path) &&
           sameText(d->query, url.d->query) && sameText(d->reference, url.d->reference) && d->port == url.d->port;
}

bool VUrl::isRelativeUrl(const VString& url)
{
    if (url.at(0) == '/')
        return false;
    const int colon = url.find(':');
    if (colon < 0)
        return true;
    const int slash = url.find('/');
    return slash >= 0 && slash < colon;
}

void VUrl::encode(VString& url)
{
    static const char special[] = "<>#@\"&%$:,;?={}|^~[]'`\\ \n\t\r";
    VString result;
    bool changed = false;
    for (uint i = 0; i < url.length(); ++i) {
        const VChar c = url.at(i);
        bool escape = false;
        if (c.code() <= 0xff) {
            for (const char* s = special; *s; ++s) {
                if (c.cell() == uchar(*s)) {
                    escape = true;
                    break;
                }
            }
        }
        if (escape) {
            appendEscape(result, c);
            changed = true;
        } else {
            result += c;
        }
    }
    if (changed)
        url = result;
}

void VUrl::decode(VString& url)
{
    if (url.find('%') < 0)
        return;
    VString result;
    const uint length = url.length();
    for (uint i = 0; i < length; ++i) {
        const VChar c = url.at(i);
        if (c == '%' && i + 2 < length && velto_hex_value(url.at(i + 1).code()) >= 0 &&
            velto_hex_value(url.at(i + 2).code()) >= 0) {
            result += VChar(ushort(velto_hex_value(url.at(i + 1).code()) * 16 + velto_hex_value(url.at(i + 2).code())));
            i += 2;
        } else {
            result += c;
        }
    }
    url = result;
}

void VUrl::reset()
{
    d->protocol = "file";
    d->user = "";
    d->password = "";
    d->host = "";
    d->path = "";
    d->query = "";
    d->reference = "";
    d->isValid = true;
    d->port = -1;
    d->cleanPathDirty = true;
}

bool VUrl::parse(const VString& url)
{
    VString text = url;
    velto_url_slashify(text);
    if (text.isEmpty()) {
        d->isValid = false;
        return false;
    }
    d->cleanPathDirty = true;
    d->isValid = true;
    const VString oldProtocol = d->protocol;
    d->protocol = VString();

    int table[StateCount][ClassCount];
    for (int s = 0; s < StateCount; ++s) {
        for (int c = 0; c < ClassCount; ++c)
            table[s][c] = ParseTable[s][c];
    }

    // A text without ":/" (a mail address aside), or with a drive letter before it, is a bare path.
    const int colonSlash = text.find(VString(":/"));
    const bool noProtocol = (colonSlash < 0 && !startsWith(text, "mailto")) || colonSlash == 1;
    table[StateError][ClassOther] = noProtocol ? StatePath : StateProtocol;
    if (!noProtocol && colonSlash >= 0) {
        uint start = uint(colonSlash) + 1;
        while (text.at(start) == '/')
            ++start;
        const int end = text.find('/', int(start));
        const VString authority = end < 0 ? text.mid(start) : text.mid(start, uint(end) - start + 1);
        if (authority.find('@') < 0) {
            const int next = startsWith(text, "file") ? StatePath : StateHost;
            table[StateSecondSlash][ClassOther] = next;
            table[StateSecondSlash][ClassDigit] = next;
        }
    }

    VString portText;
    int state = StateError;
    for (uint i = 0; i < text.length(); ++i) {
        const VChar c = text.at(i);
        state = table[state][charClass(c)];
        switch (state) {
        case StateProtocol:
            d->protocol += c;
            break;
        case StateUser:
            d->user += c;
            break;
        case StatePassword:
            d->password += c;
            break;
        case StateHost:
            d->host += c;
            break;
        case StatePath:
            d->path += c;
            break;
        case StateReference:
            d->reference += c;
            break;
        case StateQuery:
            d->query += c;
            break;
        case StatePort:
            portText += c;
            break;
        default:
            break;
        }
        if (state == StateError || state == StateStop)
            break;
    }
    if (state == StateError) {
        d->isValid = false;
        return false;
    }

    if (!portText.isEmpty()) {
        const VString digits = portText.mid(1);
        d->port = digits.isEmpty() ? 0 : digits.toInt();
    }
    if (d->protocol.isEmpty())
        d->protocol = oldProtocol;
    if (d->path.isEmpty())
        d->path = "/";
    else if (d->path.length() == 2 && d->path.at(1) == ':')
        d->path += '/';
    if (d->password.at(0) == ':')
        d->password.remove(0, 1);
    if (d->path.at(0) == '@' || d->path.at(0) == ':')
        d->path.remove(0, 1);
    if (d->path.at(0) != '/' && !noProtocol && d->path.at(1) != ':' && d->protocol != "mailto")
        d->path.insert(0, VChar('/'));
    if (d->reference.at(0) == '#')
        d->reference.remove(0, 1);
    if (d->query.at(0) == '?')
        d->query.remove(0, 1);
    if (d->host.at(0) == '@')
        d->host.remove(0, 1);
    // file://server/share names a network path.
    constexpr uint FilePrefixLength = 7;
    if (d->protocol == "file" && startsWith(text, "file://") &&
        (text.length() <= FilePrefixLength || text.at(FilePrefixLength) != '/') && d->path.at(1) != '/')
        d->path.insert(0, VChar('/'));
    decode(d->path);
    d->cleanPathDirty = true;
    return true;
}
