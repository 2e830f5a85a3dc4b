// URLs as values: parsing, the text form, encoding, relative references, path editing and clean paths, and the
// entry records that listings report.

#include <doctest.h>
#include <vcstring.h>
#include <vdir.h>
#include <vurl.h>
#include <vurlinfo.h>

#include <string>

namespace {

std::string str(const VString& s)
{
    const VCString utf8 = s.toUtf8();
    return utf8.data() ? utf8.data() : "";
}

struct ParseCase {
    const char* text;
    bool valid;
    const char* protocol;
    const char* user;
    const char* password;
    const char* host;
    int port;
    const char* path; // the stored path
    const char* ref;
    const char* query;
};

} // namespace

TEST_CASE("a URL text splits into its parts, and a bad one is invalid")
{
    const ParseCase cases[] = {
        {"proto://me:secret@host:81/a/b#ref?query", true, "proto", "me", "secret", "host", 81, "/a/b", "ref", "query"},
        {"proto://host/p?q#r", true, "proto", "", "", "host", -1, "/p", "", "q#r"},
        {"proto://host:/x", true, "proto", "", "", "host", 0, "/x", "", ""},
        {"proto://host", true, "proto", "", "", "host", -1, "/", "", ""},
        {"c:\\dir\\file", true, "file", "", "", "", -1, "c:/dir/file", "", ""},
        {"c:", true, "file", "", "", "", -1, "c:/", "", ""},
        {"/home/x", true, "file", "", "", "", -1, "/home/x", "", ""},
        {"dir/x", true, "file", "", "", "", -1, "dir/x", "", ""},
        {"mailto:someone", true, "mailto", "", "", "", -1, "someone", "", ""},
        {"file:///C:/x", true, "file", "", "", "", -1, "C:/x", "", ""},
        {"file://server/share", true, "file", "", "", "", -1, "//server/share", "", ""},
        {"file:/dir", true, "file", "", "", "", -1, "/dir", "", ""},
        // Only the path is decoded, and only where a '%' has two hexadecimal digits.
        {"file:/a%41%4a/100%.txt#r%41", true, "file", "", "", "", -1, "/aAJ/100%.txt", "r%41", ""},
        {"/dir/a#b", true, "file", "", "", "", -1, "/dir/a", "b", ""},
        {"1.txt", false, nullptr, nullptr, nullptr, nullptr, -1, nullptr, nullptr, nullptr},
        {"12", false, nullptr, nullptr, nullptr, nullptr, -1, nullptr, nullptr, nullptr},
        {"", false, nullptr, nullptr, nullptr, nullptr, -1, nullptr, nullptr, nullptr},
        {"proto:://x", false, nullptr, nullptr, nullptr, nullptr, -1, nullptr, nullptr, nullptr},
    };
    for (const ParseCase& c : cases) {
        const std::string shown = c.text;
        CAPTURE(shown);
        const VUrl url{VString(c.text)};
        CHECK(url.isValid() == c.valid);
        if (!c.valid)
            continue;
        CHECK(str(url.protocol()) == c.protocol);
        CHECK(str(url.user()) == c.user);
        CHECK(str(url.password()) == c.password);
        CHECK(str(url.host()) == c.host);
        CHECK(url.port() == c.port);
        CHECK(str(url.path(false)) == c.path);
        CHECK(str(url.ref()) == c.ref);
        CHECK(str(url.query()) == c.query);
    }
    CHECK_FALSE(VUrl().isValid());
}

TEST_CASE("the text form gives back what was parsed, and a mail address keeps its form")
{
    CHECK(str(VUrl(VString("proto://me:secret@host:81/a/b#ref?query"))) == "proto://me:secret@host:81/a/b#ref?query");
    CHECK(str(VUrl(VString("proto://host/x")).toString(false, false)) == "proto://host/x");
    // "mailto://someone" would read back as a host.
    const VUrl mail(VString("mailto:someone@example.org"));
    CHECK(str(mail) == "mailto:someone@example.org");
    CHECK(str(VUrl(VString(mail)).path(false)) == "someone@example.org");
    CHECK(str(VUrl(VString("proto://h/a b")).toString(true, false)) == "proto://h/a%20b");
    // Local files are their paths, unless the protocol is asked for.
    const VUrl local(VString("/no such dir/x"));
    CHECK(str(local.toString(false, false)) == "/no such dir/x");
    CHECK(str(local.toString(false, true)) == "file:/no such dir/x");
}

TEST_CASE("encoding escapes the special characters and decoding undoes exactly one level")
{
    VString special("<>#@\"&%$:,;?={}|^~[]'`\\ \n\t\r");
    VUrl::encode(special);
    CHECK(str(special) == "%3C%3E%23%40%22%26%25%24%3A%2C%3B%3F%3D%7B%7D%7C%5E%7E%5B%5D%27%60%5C%20%0A%09%0D");
    VString empty("");
    VUrl::encode(empty);
    CHECK(empty.isEmpty());

    const struct {
        const char* encoded;
        const char* decoded;
    } decodings[] = {
        {"a%41%4a", "aAJ"}, {"100%.txt", "100%.txt"}, {"trailing%", "trailing%"}, {"%4", "%4"}, {"%zz%4g", "%zz%4g"},
        {"%2541", "%41"},   {"%%41", "%A"},           {"plain", "plain"},
    };
    for (const auto& c : decodings) {
        const std::string shown = c.encoded;
        CAPTURE(shown);
        VString s(c.encoded);
        VUrl::decode(s);
        CHECK(str(s) == c.decoded);
    }
    // Encoding and decoding give back any text.
    VString mixed = VString::fromUtf8("100% a#b ?x Жж");
    const VString original = mixed;
    VUrl::encode(mixed);
    VUrl::decode(mixed);
    CHECK(mixed == original);
}

TEST_CASE("a relative reference resolves against its base, decoded once")
{
    const VUrl dir(VString("proto://h/dir/"));
    const VUrl file(VString("proto://h/dir/f.txt?q"));
    const struct {
        const VUrl* base;
        const char* text;
        bool checkSlash;
        const char* path;
        const char* ref;
        const char* query;
    } cases[] = {
        {&dir, "x.txt", false, "/dir/x.txt", "", ""},         {&file, "x.txt", true, "/dir/x.txt", "", "q"},
        {&file, "x.txt", false, "/dir/f.txt/x.txt", "", "q"}, {&file, "%2541", true, "/dir/%41", "", "q"},
        {&file, "%2541", false, "/dir/f.txt/%41", "", "q"},   {&dir, "#sec%41", false, "/dir/", "secA", ""},
        {&dir, "?a%41", false, "/dir/", "", "a%41"},          {&dir, "/abs/p%41?q", false, "/abs/pA", "", "q"},
        {&dir, "sub\\y", false, "/dir/sub/y", "", ""},
    };
    for (const auto& c : cases) {
        const std::string shown = c.text;
        CAPTURE(shown);
        const VUrl url(*c.base, VString(c.text), c.checkSlash);
        CHECK(str(url.path(false)) == c.path);
        CHECK(str(url.ref()) == c.ref);
        CHECK(str(url.query()) == c.query);
        CHECK(str(url.host()) == "h");
    }
    const VUrl other(dir, VString("other://g/z"));
    CHECK(str(other.protocol()) == "other");
    CHECK(str(other.host()) == "g");
    CHECK(str(other.path(false)) == "/z");

    CHECK(VUrl::isRelativeUrl(VString("a/b:c")));
    CHECK(VUrl::isRelativeUrl(VString("name")));
    CHECK_FALSE(VUrl::isRelativeUrl(VString("/x")));
    CHECK_FALSE(VUrl::isRelativeUrl(VString("c:/x")));
    CHECK_FALSE(VUrl::isRelativeUrl(VString("proto:x")));
}

TEST_CASE("path editing adds, replaces and splits components")
{
    VUrl url(VString("proto://h/a/b"));
    url.addPath(VString("c\\d"));
    CHECK(str(url.path(false)) == "/a/b/c/d");
    url.addPath(VString("/e"));
    CHECK(str(url.path(false)) == "/a/b/c/d/e");
    url.addPath(VString());
    CHECK(str(url.path(false)) == "/a/b/c/d/e");
    CHECK(str(url.fileName()) == "e");
    CHECK(str(url.dirPath()) == "/a/b/c/d/");

    url.setFileName(VString("//n%41me"));
    CHECK(str(url.path(false)) == "/a/b/c/d/nAme");

    VUrl empty(VString("proto://h"));
    empty.setPath(VString());
    empty.addPath(VString("x"));
    CHECK(str(empty.path(false)) == "/x");
    CHECK(VUrl().fileName().isNull());
    CHECK(VUrl().dirPath().isNull());
    CHECK(str(VUrl(VString("c:/f")).fileName()) == "f");

    VUrl up(VString("proto://h/a/b"));
    CHECK(up.cdUp());
    CHECK(str(up.path(false)) == "/a/b/..");
    CHECK(str(up.path(true)) == "/a");

    VUrl query(VString("proto://h/x"));
    query.setEncodedPathAndQuery(VString("/p%41?a%41"));
    CHECK(str(query.path(false)) == "/pA");
    CHECK(str(query.query()) == "a%41");
    query.setEncodedPathAndQuery(VString("/q"));
    CHECK(str(query.query()) == "");
}

TEST_CASE("a clean path folds dots and doubled slashes without losing characters")
{
    const struct {
        const char* text;
        const char* clean;
    } cases[] = {
        {"proto://h/a/./b/../c", "/a/c"},
        {"proto://h/a/b/", "/a/b/"},
        {"proto://h//a/bc", "/a/bc"},
        {"proto://h/", "/"},
        {"file://server/share/../x//y", "//server/x/y"},
        {"dir//x", "dir/x"},
        {"/no such folder/../kept", "/no such folder/../kept"},
    };
    for (const auto& c : cases) {
        const std::string shown = c.text;
        CAPTURE(shown);
        CHECK(str(VUrl(VString(c.text)).path(true)) == c.clean);
    }
}

TEST_CASE("URLs compare by their fields, a null field equal to an empty one")
{
    VUrl assigned;
    assigned = VString("proto://h/x");
    const VUrl constructed(VString("proto://h/x"));
    CHECK(assigned == constructed);
    CHECK_FALSE(assigned != constructed);
    CHECK_FALSE(constructed == VUrl(VString("proto://h/y")));
    CHECK_FALSE(VUrl() == VUrl());
    VUrl copy(constructed);
    CHECK(copy == constructed);
    copy.setPort(8);
    CHECK_FALSE(copy == constructed);
}

TEST_CASE("entry records compare by name, time or size, equal ones counting as less")
{
    const VUrlInfo fresh;
    CHECK(fresh.name().isNull());
    CHECK(fresh.isFile());
    CHECK(fresh.isReadable());
    CHECK(fresh.isWritable());
    CHECK_FALSE(fresh.isDir());
    CHECK_FALSE(fresh.isExecutable());
    CHECK(fresh.size() == 0);

    VDateTime early;
    early.setTime_t(1000);
    VDateTime late;
    late.setTime_t(2000);
    const VUrlInfo a(VString("a"), 0, VString(), VString(), 10, late, early, false, true, false, true, true, false);
    VUrlInfo b(a);
    CHECK(VUrlInfo::lessThan(a, b, VUrlInfo::ByName));
    CHECK_FALSE(VUrlInfo::greaterThan(a, b, VUrlInfo::ByName));
    CHECK(VUrlInfo::equal(a, b, VUrlInfo::ByName));
    b.setName(VString("b"));
    b.setSize(5);
    b.setLastModified(early);
    CHECK(VUrlInfo::greaterThan(b, a, VUrlInfo::ByName));
    CHECK(VUrlInfo::greaterThan(a, b, VUrlInfo::ByTime));
    CHECK(VUrlInfo::greaterThan(a, b, VUrlInfo::BySize));
    CHECK_FALSE(VUrlInfo::equal(a, b, VUrlInfo::BySize));
    CHECK_FALSE(VUrlInfo::greaterThan(a, b, 7));
    CHECK(VUrlInfo::lessThan(a, b, 7));
    CHECK_FALSE(VUrlInfo::equal(a, a, 7));
    CHECK(a.lastRead() == early);
}
