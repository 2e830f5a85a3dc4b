// URL operators over the local-file protocol on real folders with awkward names: listing, making, renaming and
// removing entries, reading and writing files, copying and moving them, stopping in mid-copy and failing writes.
// After each, the whole tree on disk is compared with what it should be.

#include <doctest.h>
#include <vapplication.h>
#include <vcstring.h>
#include <vdragobject.h>
#include <vguardedptr.h>
#include <vlocalfs.h>
#include <vnetworkprotocol.h>
#include <vtest.h>
#include <vurloperator.h>

#include "tests/tools/iofixture.h"

#include <windows.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

std::string str(const VString& s)
{
    const VCString utf8 = s.toUtf8();
    return utf8.data() ? utf8.data() : "";
}

VString u8(const char* text) { return VString::fromUtf8(text); }

VByteArray array(const std::string& s)
{
    VByteArray a;
    a.duplicate(s.data(), uint(s.size()));
    return a;
}

std::string pattern(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = char('a' + (i * 7 + i / 251) % 26);
    return bytes;
}

// A temporary folder, written and read through the wide Windows calls so that the library is not its own witness.
class Folder {
public:
    /// The folder's path with '/' separators and no final one.
    const VString& root() const { return m_temp.path(); }
    VString path(const char* name) const { return m_temp.file(u8(name)); }

    void file(const char* name, const std::string& bytes) const
    {
        writeFile(path(name), bytes);
        REQUIRE(readFile(path(name)) == bytes);
    }
    void dir(const char* name) const { REQUIRE(CreateDirectoryW(wide(path(name)).c_str(), nullptr)); }

    /// Holds \a name open without sharing, so that no other opening of it succeeds (permissions do not stop
    /// the administrator the tests may run as).
    class Lock {
    public:
        Lock(const Folder& folder, const char* name)
            : m_handle(
                  CreateFileW(wide(folder.path(name)).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr))
        {
            REQUIRE(m_handle != INVALID_HANDLE_VALUE);
        }
        ~Lock() { CloseHandle(m_handle); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        HANDLE m_handle;
    };

    /// Every entry below the folder, by its path relative to it: a file's bytes, or "<dir>".
    std::map<std::string, std::string> tree() const
    {
        std::map<std::string, std::string> entries;
        collect(root(), "", entries);
        return entries;
    }

private:
    static void collect(const VString& dir, const std::string& prefix, std::map<std::string, std::string>& entries)
    {
        WIN32_FIND_DATAW data;
        const HANDLE find = FindFirstFileW(wide(dir + "/*").c_str(), &data);
        if (find == INVALID_HANDLE_VALUE)
            return;
        do {
            const VString name = fromWide(data.cFileName);
            if (name == "." || name == "..")
                continue;
            const std::string key = prefix + str(name);
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                entries[key] = "<dir>";
                collect(dir + "/" + name, key + "/", entries);
            } else {
                entries[key] = readFile(dir + "/" + name);
            }
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }

    TempFolder m_temp;
};

using Tree = std::map<std::string, std::string>;

// What an operation ended with.
struct Outcome {
    int operation;
    int state;
    int error;
    std::string detail;
    std::string arg; // argument 0
};

} // namespace

// Everything a URL operator reports, in order.
class OperationLog : public VObject {
    V_OBJECT(OperationLog, VObject)
public:
    explicit OperationLog(VUrlOperator* url)
    {
        connect(url, SIGNAL(start(VNetworkOperation*)), this, SLOT(started(VNetworkOperation*)));
        connect(url, SIGNAL(finished(VNetworkOperation*)), this, SLOT(ended(VNetworkOperation*)));
        connect(url, SIGNAL(newChildren(const VValueList<VUrlInfo>&, VNetworkOperation*)), this,
                SLOT(listed(const VValueList<VUrlInfo>&, VNetworkOperation*)));
        connect(url, SIGNAL(createdDirectory(const VUrlInfo&, VNetworkOperation*)), this,
                SLOT(created(const VUrlInfo&, VNetworkOperation*)));
        connect(url, SIGNAL(removed(VNetworkOperation*)), this, SLOT(removedEntry(VNetworkOperation*)));
        connect(url, SIGNAL(itemChanged(VNetworkOperation*)), this, SLOT(changed(VNetworkOperation*)));
        connect(url, SIGNAL(data(const VByteArray&, VNetworkOperation*)), this,
                SLOT(received(const VByteArray&, VNetworkOperation*)));
        connect(url, SIGNAL(dataTransferProgress(int, int, VNetworkOperation*)), this,
                SLOT(progressed(int, int, VNetworkOperation*)));
        connect(url, SIGNAL(startedNextCopy(const VList<VNetworkOperation>&)), this,
                SLOT(nextCopy(const VList<VNetworkOperation>&)));
    }

    std::vector<std::string> events;
    std::vector<Outcome> outcomes;
    std::vector<std::string> names; // of every listed entry but "." and "..", sorted
    std::string bytes;
    std::vector<std::string> progress; // "operation:done/total"
    std::vector<uint> copyOperationCounts;
    std::function<void(int, int, VNetworkOperation*)> onProgress;
    std::function<void(VNetworkOperation*)> onFinished;

    int finishedCount(int operation) const
    {
        return int(std::count_if(outcomes.begin(), outcomes.end(),
                                 [operation](const Outcome& o) { return o.operation == operation; }));
    }
    const Outcome* lastOutcome(int operation) const
    {
        for (auto it = outcomes.rbegin(); it != outcomes.rend(); ++it) {
            if (it->operation == operation)
                return &*it;
        }
        return nullptr;
    }

private:
    // Slots
    void started(VNetworkOperation* op) { events.push_back("start " + std::to_string(op->operation())); }
    void ended(VNetworkOperation* op)
    {
        outcomes.push_back({op->operation(), op->state(), op->errorCode(), str(op->protocolDetail()), str(op->arg(0))});
        events.push_back("finished " + std::to_string(op->operation()));
        if (onFinished)
            onFinished(op);
    }
    void listed(const VValueList<VUrlInfo>& entries, VNetworkOperation*)
    {
        events.push_back("newChildren");
        for (const VUrlInfo& entry : entries) {
            if (entry.name() != "." && entry.name() != "..")
                names.push_back(str(entry.name()));
        }
        std::sort(names.begin(), names.end());
    }
    void created(const VUrlInfo& entry, VNetworkOperation*) { events.push_back("created " + str(entry.name())); }
    void removedEntry(VNetworkOperation* op) { events.push_back("removed " + str(op->arg(0))); }
    void changed(VNetworkOperation* op) { events.push_back("changed " + str(op->arg(1))); }
    void received(const VByteArray& data, VNetworkOperation*)
    {
        if (data.size())
            bytes.append(data.data(), data.size());
        events.push_back("data " + std::to_string(data.size()));
    }
    void progressed(int done, int total, VNetworkOperation* op)
    {
        progress.push_back(std::to_string(op->operation()) + ":" + std::to_string(done) + "/" + std::to_string(total));
        if (onProgress)
            onProgress(done, total, op);
    }
    void nextCopy(const VList<VNetworkOperation>& operations) { copyOperationCounts.push_back(operations.count()); }
};

// clang-format off
V_META_OBJECT(OperationLog,
    V_SLOT(started, (VNetworkOperation*)),
    V_SLOT(ended, (VNetworkOperation*)),
    V_SLOT(listed, (const VValueList<VUrlInfo>&, VNetworkOperation*)),
    V_SLOT(created, (const VUrlInfo&, VNetworkOperation*)),
    V_SLOT(removedEntry, (VNetworkOperation*)),
    V_SLOT(changed, (VNetworkOperation*)),
    V_SLOT(received, (const VByteArray&, VNetworkOperation*)),
    V_SLOT(progressed, (int, int, VNetworkOperation*)),
    V_SLOT(nextCopy, (const VList<VNetworkOperation>&)))
// clang-format on

namespace {

constexpr int Done = VNetworkProtocol::Done;
constexpr int Failed = VNetworkProtocol::Failed;

// Windows 95 and 98 name files in the ANSI code page, which has neither Cyrillic nor Japanese: there the two
// names outside Latin-1 are ones of its own letters, sorting where those do, and a test below shows what
// becomes of the others.
const char* beetle() { return vtest::spelledName("Жук", "ßig"); }
const char* japan() { return vtest::spelledName("日本", "þorn"); }

// The awkward names every folder test starts from.
std::vector<const char*> awkwardNames()
{
    return {"a#b", "100%.txt", "a%41", "1.txt", "a&b", "with blank", "Ünïcødé", beetle(), japan()};
}

Tree fillAwkward(const Folder& folder)
{
    Tree expected;
    for (const char* name : awkwardNames()) {
        const std::string bytes = std::string("content of ") + name;
        folder.file(name, bytes);
        expected[name] = bytes;
    }
    // Neighbours that a misread name would hit instead.
    folder.file("a", "neighbour a");
    folder.file("aA", "neighbour aA");
    folder.file("100", "neighbour 100");
    expected["a"] = "neighbour a";
    expected["aA"] = "neighbour aA";
    expected["100"] = "neighbour 100";
    folder.dir("sub");
    expected["sub"] = "<dir>";
    return expected;
}

bool waitFor(const OperationLog& log, int operation, int count = 1)
{
    return vtest::waitUntil([&] { return log.finishedCount(operation) >= count; });
}

} // namespace

TEST_CASE("listing a folder reports each awkward name once, as it is on disk")
{
    vtest::application();
    const Folder folder;
    const Tree expected = fillAwkward(folder);
    VUrlOperator url(folder.root() + "/");
    OperationLog log(&url);
    REQUIRE(url.listChildren() != nullptr);
    REQUIRE(waitFor(log, VNetworkProtocol::ListChildren));

    std::vector<std::string> names;
    for (const auto& entry : expected)
        names.push_back(entry.first);
    CHECK(log.names == names);
    CHECK(log.events == std::vector<std::string>{"start 1", "newChildren", "finished 1"});
    CHECK(log.outcomes[0].state == Done);
    CHECK(url.info(u8("a#b")).size() == expected.at("a#b").size());
    CHECK(url.info(u8(" ") + u8(beetle()) + " ").size() == expected.at(beetle()).size());
    CHECK(url.info(u8("sub")).isDir());
    CHECK(url.info(u8("missing")).name().isNull());
    CHECK(folder.tree() == expected);

    // The name filter picks files; directories are always listed.
    url.setNameFilter(VString("*.txt"));
    log.names.clear();
    REQUIRE(url.listChildren() != nullptr);
    CHECK(url.info(u8("a#b")).name().isNull()); // the cache is empty until the entries arrive
    REQUIRE(waitFor(log, VNetworkProtocol::ListChildren, 2));
    CHECK(log.names == std::vector<std::string>{"1.txt", "100%.txt", "sub"});
}

TEST_CASE("a folder that cannot be read, an unknown protocol and an invalid URL fail as reported")
{
    vtest::application();
    const Folder folder;
    VUrlOperator missing(folder.path("no such folder") + "/");
    OperationLog log(&missing);
    REQUIRE(missing.listChildren() != nullptr);
    REQUIRE(waitFor(log, VNetworkProtocol::ListChildren));
    CHECK(log.events == std::vector<std::string>{"finished 1"});
    CHECK(log.outcomes[0].state == Failed);
    CHECK(log.outcomes[0].error == VNetworkProtocol::ListError);
    CHECK(log.outcomes[0].detail.find("Could not read directory\n") == 0);

    VUrlOperator unknown(VString("nosuch://host/x"));
    OperationLog unknownLog(&unknown);
    CHECK(unknown.listChildren() == nullptr);
    REQUIRE(unknownLog.outcomes.size() == 1);
    CHECK(unknownLog.outcomes[0].state == Failed);
    CHECK(unknownLog.outcomes[0].error == VNetworkProtocol::UnsupportedError);
    CHECK(unknownLog.outcomes[0].detail ==
          "The protocol `nosuch' is not supported\nor `nosuch' doesn't support listing directores");
    CHECK(unknown.get() == nullptr);
    CHECK(unknownLog.outcomes[1].detail == "The protocol `nosuch' is not supported\nor `nosuch' doesn't support get");
    // Without a protocol object, moving about asks nothing of one.
    unknown.setPath(VString("/y"));
    unknown.cdUp();
    unknown.stop();

    bool ok = true;
    CHECK(unknown.isDir(&ok));
    CHECK_FALSE(ok);
    const VUrlInfo dot(unknown, VString());
    CHECK(str(dot.name()) == ".");
    CHECK(dot.isDir());
    CHECK_FALSE(dot.isWritable());
    CHECK(dot.isReadable());
    CHECK(str(dot.owner()) == "(unknown)");

    VUrlOperator invalid(VString("1.txt"));
    OperationLog invalidLog(&invalid);
    CHECK(invalid.listChildren() == nullptr);
    CHECK(invalid.remove(VString("x")) == nullptr);
    vtest::processEvents();
    CHECK(invalidLog.events.empty());
}

TEST_CASE("making, renaming and removing touch exactly the entry named")
{
    vtest::application();
    const Folder folder;
    Tree expected = fillAwkward(folder);
    VUrlOperator url(folder.root());
    OperationLog log(&url);

    REQUIRE(url.mkdir(u8("new#dir %41")) != nullptr);
    REQUIRE(waitFor(log, VNetworkProtocol::MakeDirectory));
    expected["new#dir %41"] = "<dir>";
    CHECK(log.events == std::vector<std::string>{"newChildren", "created new#dir %41", "finished 2"});
    CHECK(url.info(u8("new#dir %41")).isDir());
    CHECK(folder.tree() == expected);
    REQUIRE(url.mkdir(u8("sub")) != nullptr);
    REQUIRE(waitFor(log, VNetworkProtocol::MakeDirectory, 2));
    CHECK(log.outcomes.back().error == VNetworkProtocol::MakeDirectoryError);

    REQUIRE(url.rename(u8("a%41"), u8("b%42#")) != nullptr);
    REQUIRE(waitFor(log, VNetworkProtocol::RenameEntry));
    CHECK(log.lastOutcome(VNetworkProtocol::RenameEntry)->state == Done);
    expected["b%42#"] = expected.at("a%41");
    expected.erase("a%41");
    CHECK(folder.tree() == expected);
    url.rename(u8(beetle()), u8("1.txt"));
    REQUIRE(waitFor(log, VNetworkProtocol::RenameEntry, 2));
    CHECK(log.lastOutcome(VNetworkProtocol::RenameEntry)->error == VNetworkProtocol::RenameError);
    CHECK(log.lastOutcome(VNetworkProtocol::RenameEntry)->detail ==
          std::string("Could not rename\n") + beetle() + "\nto\n1.txt");
    CHECK(folder.tree() == expected);

    for (const char* name : {"a#b", "b%42#", "1.txt", "100%.txt", japan(), "with blank"}) {
        const std::string shown = name;
        CAPTURE(shown);
        const int before = log.finishedCount(VNetworkProtocol::RemoveEntry);
        REQUIRE(url.remove(u8(name)) != nullptr);
        REQUIRE(waitFor(log, VNetworkProtocol::RemoveEntry, before + 1));
        CHECK(log.lastOutcome(VNetworkProtocol::RemoveEntry)->state == Done);
        expected.erase(name);
        CHECK(folder.tree() == expected);
    }
    CHECK(std::find(log.events.begin(), log.events.end(), "removed a#b") != log.events.end());
    // Directories are not removed, and a missing entry fails.
    for (const char* name : {"sub", "missing"}) {
        const int before = log.finishedCount(VNetworkProtocol::RemoveEntry);
        url.remove(u8(name));
        REQUIRE(waitFor(log, VNetworkProtocol::RemoveEntry, before + 1));
        CHECK(log.lastOutcome(VNetworkProtocol::RemoveEntry)->error == VNetworkProtocol::RemoveError);
        CHECK(folder.tree() == expected);
    }
}

TEST_CASE("removing by a path without a protocol takes the path literally, and a file URL decodes once")
{
    vtest::application();
    const Folder folder;
    Tree expected = fillAwkward(folder);
    folder.file("sub/x#y", "in sub");
    folder.file("sub/x", "neighbour x");
    expected["sub/x"] = "neighbour x";
    VUrlOperator url(folder.root());
    OperationLog log(&url);

    const VString absoluteHash = folder.path("a#b");
    const VString absoluteEscape = folder.path("a%41");
    const VString fileUrl = "file:///" + folder.path("100%25.txt");
    int removals = 0;
    for (const VString& name : {absoluteHash, absoluteEscape, VString("sub/x#y"), fileUrl}) {
        const std::string shown = str(name);
        CAPTURE(shown);
        REQUIRE(url.remove(name) != nullptr);
        REQUIRE(waitFor(log, VNetworkProtocol::RemoveEntry, ++removals));
        CHECK(log.lastOutcome(VNetworkProtocol::RemoveEntry)->state == Done);
    }
    expected.erase("a#b");
    expected.erase("a%41");
    expected.erase("100%.txt");
    CHECK(folder.tree() == expected);
}

TEST_CASE("on Windows 95 and 98 an entry the code page cannot spell fails to be made, written or removed")
{
    vtest::application();
    const Folder folder;
    folder.file("Жук", "content of Жук");
    const Tree expected = folder.tree();
    const vtest::WindowsVersionOverride windows95(2);
    VUrlOperator url(folder.root());
    OperationLog log(&url);
    REQUIRE(url.mkdir(u8("Ящик")) != nullptr);
    REQUIRE(waitFor(log, VNetworkProtocol::MakeDirectory));
    CHECK(log.lastOutcome(VNetworkProtocol::MakeDirectory)->state == Failed);
    REQUIRE(url.put(array("new"), u8("日本")) != nullptr);
    REQUIRE(waitFor(log, VNetworkProtocol::PutData));
    CHECK(log.lastOutcome(VNetworkProtocol::PutData)->state == Failed);
    REQUIRE(url.remove(u8("Жук")) != nullptr);
    REQUIRE(waitFor(log, VNetworkProtocol::RemoveEntry));
    CHECK(log.lastOutcome(VNetworkProtocol::RemoveEntry)->state == Failed);
    CHECK(folder.tree() == expected);
}

TEST_CASE("get and put read and write exactly the named file, in blocks with progress")
{
    vtest::application();
    const Folder folder;
    Tree expected = fillAwkward(folder);
    VUrlOperator url(folder.root() + "/");
    OperationLog log(&url);

    REQUIRE(url.get(u8("100%.txt")) != nullptr);
    REQUIRE(waitFor(log, VNetworkProtocol::GetData));
    CHECK(log.bytes == expected.at("100%.txt"));

    log.bytes.clear();
    url.get(folder.path("a%41"));
    REQUIRE(waitFor(log, VNetworkProtocol::GetData, 2));
    CHECK(log.bytes == expected.at("a%41"));

    for (const char* name : {"a#b", "a%41", beetle()}) {
        const std::string shown = name;
        CAPTURE(shown);
        const int before = log.finishedCount(VNetworkProtocol::PutData);
        const std::string bytes = std::string("new ") + name;
        REQUIRE(url.put(array(bytes), u8(name)) != nullptr);
        REQUIRE(waitFor(log, VNetworkProtocol::PutData, before + 1));
        CHECK(log.lastOutcome(VNetworkProtocol::PutData)->state == Done);
        expected[name] = bytes;
        CHECK(folder.tree() == expected);
    }

    // An empty file, and 3000 bytes read in blocks of 1024.
    folder.file("empty", "");
    folder.file("three", pattern(3000));
    expected["empty"] = "";
    expected["three"] = pattern(3000);
    log.events.clear();
    log.progress.clear();
    url.get(u8("empty"));
    REQUIRE(waitFor(log, VNetworkProtocol::GetData, 3));
    CHECK(log.events == std::vector<std::string>{"data 0", "finished 32"});
    CHECK(log.progress == std::vector<std::string>{"32:0/0", "32:0/0"});
    log.bytes.clear();
    log.progress.clear();
    url.get(u8("three"));
    REQUIRE(waitFor(log, VNetworkProtocol::GetData, 4));
    CHECK(log.bytes == pattern(3000));
    CHECK(log.progress ==
          std::vector<std::string>{"32:0/3000", "32:0/3000", "32:1024/3000", "32:2048/3000", "32:3000/3000"});

    log.progress.clear();
    url.put(array(pattern(3072)), u8("put"));
    REQUIRE(waitFor(log, VNetworkProtocol::PutData, 4));
    CHECK(log.progress == std::vector<std::string>{"64:0/3072", "64:1024/3072", "64:2048/3072", "64:3072/3072"});
    expected["put"] = pattern(3072);
    CHECK(folder.tree() == expected);

    // A file in use and a directory in the way cannot be written.
    {
        const Folder::Lock inUse(folder, "1.txt");
        for (const char* name : {"1.txt", "sub"}) {
            const int before = log.finishedCount(VNetworkProtocol::PutData);
            url.put(array("lost"), u8(name));
            REQUIRE(waitFor(log, VNetworkProtocol::PutData, before + 1));
            CHECK(log.lastOutcome(VNetworkProtocol::PutData)->error == VNetworkProtocol::WriteError);
        }
    }
    CHECK(folder.tree() == expected);
    url.get(u8("missing"));
    REQUIRE(waitFor(log, VNetworkProtocol::GetData, 5));
    CHECK(log.lastOutcome(VNetworkProtocol::GetData)->error == VNetworkProtocol::ReadError);
}

TEST_CASE("copying and moving files with awkward names carries each whole to its place")
{
    vtest::application();
    const Folder folder;
    Tree expected = fillAwkward(folder);
    folder.dir("dest");
    expected["dest"] = "<dir>";
    folder.file("big", pattern(300000));
    expected["big"] = pattern(300000);
    VUrlOperator url(folder.root() + "/");
    OperationLog log(&url);

    VStringList sources;
    for (const char* name : {"a#b", "100%.txt", "a%41", beetle(), "big"})
        sources.append(folder.path(name));
    url.copy(sources, folder.path("dest"), false);
    REQUIRE(waitFor(log, VNetworkProtocol::PutData, 5));
    for (const char* name : {"a#b", "100%.txt", "a%41", beetle(), "big"})
        expected[std::string("dest/") + name] = expected.at(name);
    CHECK(folder.tree() == expected);
    CHECK(log.copyOperationCounts == std::vector<uint>{2, 2, 2, 2, 2});

    // Moving: each source goes only after its copy is whole.
    sources.clear();
    for (const char* name : {"1.txt", "a&b", japan()})
        sources.append(folder.path(name));
    folder.dir("moved");
    expected["moved"] = "<dir>";
    url.copy(sources, folder.path("moved"), true);
    REQUIRE(waitFor(log, VNetworkProtocol::RemoveEntry, 3));
    for (const char* name : {"1.txt", "a&b", japan()}) {
        expected[std::string("moved/") + name] = expected.at(name);
        expected.erase(name);
    }
    CHECK(folder.tree() == expected);
    for (const Outcome& outcome : log.outcomes)
        CHECK(outcome.state == Done);
}

TEST_CASE("a dragged file's URI gives back the path that a copy then takes literally")
{
    vtest::application();
    const Folder folder;
    Tree expected = fillAwkward(folder);
    folder.dir("dest");
    expected["dest"] = "<dir>";
    VUrlOperator url(folder.root() + "/");
    OperationLog log(&url);
    VStringList dropped;
    for (const char* name : awkwardNames()) {
        const VCString uri = VUriDrag::localFileToUri(folder.path(name));
        const VString path = VUriDrag::uriToLocalFile(uri.data());
        CHECK(path == folder.path(name));
        dropped.append(path);
        expected[std::string("dest/") + name] = expected.at(name);
    }
    url.copy(dropped, folder.path("dest"), false);
    REQUIRE(waitFor(log, VNetworkProtocol::PutData, int(dropped.count())));
    CHECK(folder.tree() == expected);
}

TEST_CASE("a file moved or copied onto itself stays as it was")
{
    vtest::application();
    const Folder folder;
    const Tree expected = fillAwkward(folder);
    VUrlOperator url(folder.root() + "/");
    OperationLog log(&url);

    VStringList sources;
    sources.append(folder.path("a#b"));
    sources.append(folder.path((std::string("./") + beetle()).c_str()));
    sources.append(folder.path("a%41"));
    url.copy(sources, folder.root(), true);
    url.copy(folder.path("100%.txt"), folder.root() + "/sub/..", false);
    vtest::waitUntil([] { return false; }, 300);
    CHECK(folder.tree() == expected);
    CHECK(log.outcomes.empty());
    CHECK(log.copyOperationCounts == std::vector<uint>{0, 0, 0});
}

TEST_CASE("a move whose write fails keeps its source, and the next file still goes")
{
    vtest::application();
    const Folder folder;
    Tree expected = fillAwkward(folder);
    folder.dir("dest");
    folder.file("dest/a#b", "copy in use");
    const std::string inTheWay = std::string("dest/") + beetle();
    folder.dir(inTheWay.c_str()); // a directory in the way
    expected["dest"] = "<dir>";
    expected["dest/a#b"] = "copy in use";
    expected[inTheWay] = "<dir>";
    VUrlOperator url(folder.root() + "/");
    OperationLog log(&url);
    {
        const Folder::Lock inUse(folder, "dest/a#b");
        VStringList sources;
        for (const char* name : {"a#b", beetle(), "a&b"})
            sources.append(folder.path(name));
        url.copy(sources, folder.path("dest"), true);
        REQUIRE(waitFor(log, VNetworkProtocol::PutData, 3));
        REQUIRE(waitFor(log, VNetworkProtocol::RemoveEntry, 1));
        vtest::waitUntil([] { return false; }, 200);
    }
    expected["dest/a&b"] = expected.at("a&b");
    expected.erase("a&b");
    CHECK(folder.tree() == expected);
    CHECK(log.finishedCount(VNetworkProtocol::RemoveEntry) == 1);
    int failedWrites = 0;
    for (const Outcome& outcome : log.outcomes)
        failedWrites += outcome.operation == VNetworkProtocol::PutData && outcome.error == VNetworkProtocol::WriteError;
    CHECK(failedWrites == 2);
}

TEST_CASE("a file that shrinks while it is read fails the copy, which then neither writes nor removes")
{
    vtest::application();
    const Folder folder;
    Tree expected;
    folder.file("shrinks", pattern(300000));
    folder.dir("dest");
    VUrlOperator url(folder.root() + "/");
    OperationLog log(&url);
    bool cut = false;
    log.onProgress = [&](int done, int, VNetworkOperation* op) {
        if (cut || done == 0 || op->operation() != VNetworkProtocol::GetData)
            return;
        cut = true;
        const HANDLE h = CreateFileW(wide(folder.path("shrinks")).c_str(), GENERIC_WRITE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        REQUIRE(h != INVALID_HANDLE_VALUE);
        SetFilePointer(h, 5000, nullptr, FILE_BEGIN);
        SetEndOfFile(h);
        CloseHandle(h);
    };
    url.copy(folder.path("shrinks"), folder.path("dest"), true);
    REQUIRE(waitFor(log, VNetworkProtocol::GetData));
    vtest::waitUntil([] { return false; }, 200);
    CHECK(log.lastOutcome(VNetworkProtocol::GetData)->error == VNetworkProtocol::ReadError);
    CHECK(log.finishedCount(VNetworkProtocol::PutData) == 0);
    CHECK(log.finishedCount(VNetworkProtocol::RemoveEntry) == 0);
    expected["shrinks"] = pattern(5000);
    expected["dest"] = "<dir>";
    CHECK(folder.tree() == expected);
}

TEST_CASE("a file of 2 GiB or more fails its read instead of arriving cut short")
{
    vtest::application();
    const Folder folder;
    folder.dir("dest");
    {
        const HANDLE h =
            CreateFileW(wide(folder.path("huge")).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        REQUIRE(h != INVALID_HANDLE_VALUE);
        LARGE_INTEGER size;
        size.QuadPart = 0x80000000LL;
        SetFilePointerEx(h, size, nullptr, FILE_BEGIN);
        REQUIRE(SetEndOfFile(h));
        CloseHandle(h);
    }
    VUrlOperator url(folder.root() + "/");
    OperationLog log(&url);
    url.copy(folder.path("huge"), folder.path("dest"), true);
    REQUIRE(waitFor(log, VNetworkProtocol::GetData));
    CHECK(log.lastOutcome(VNetworkProtocol::GetData)->error == VNetworkProtocol::ReadError);
    CHECK(log.bytes.empty());
    CHECK(log.finishedCount(VNetworkProtocol::PutData) == 0);
    CHECK(log.finishedCount(VNetworkProtocol::RemoveEntry) == 0);
    WIN32_FILE_ATTRIBUTE_DATA data;
    REQUIRE(GetFileAttributesExW(wide(folder.path("huge")).c_str(), GetFileExInfoStandard, &data));
    CHECK(data.nFileSizeLow == 0x80000000u);
    CHECK(GetFileAttributesW(wide(folder.path("dest/huge")).c_str()) == INVALID_FILE_ATTRIBUTES);
}

TEST_CASE("stopping in mid-copy keeps the source, and the operator may go inside the transfer")
{
    vtest::application();
    const Folder folder;
    folder.file("big", pattern(2000000));
    folder.file("next", "next file");
    folder.dir("dest");
    Tree expected = folder.tree();
    VUrlOperator url(folder.root() + "/");
    OperationLog log(&url);

    SUBCASE("stopped while reading")
    {
        log.onProgress = [&](int done, int, VNetworkOperation* op) {
            if (done > 0 && op->operation() == VNetworkProtocol::GetData)
                url.stop();
        };
        VStringList sources;
        sources.append(folder.path("big"));
        sources.append(folder.path("next"));
        url.copy(sources, folder.path("dest"), true);
        REQUIRE(waitFor(log, VNetworkProtocol::GetData));
        vtest::waitUntil([] { return false; }, 300);
        CHECK(log.lastOutcome(VNetworkProtocol::GetData)->state == VNetworkProtocol::Stopped);
        CHECK(log.finishedCount(VNetworkProtocol::PutData) == 0);
        CHECK(folder.tree() == expected);
    }
    SUBCASE("stopped while writing leaves the source and the part written")
    {
        log.onProgress = [&](int done, int, VNetworkOperation* op) {
            if (done > 0 && op->operation() == VNetworkProtocol::PutData)
                url.stop();
        };
        url.copy(folder.path("big"), folder.path("dest"), true);
        REQUIRE(waitFor(log, VNetworkProtocol::PutData));
        vtest::waitUntil([] { return false; }, 300);
        CHECK(log.lastOutcome(VNetworkProtocol::PutData)->state == VNetworkProtocol::Stopped);
        CHECK(log.finishedCount(VNetworkProtocol::RemoveEntry) == 0);
        Tree tree = folder.tree();
        CHECK(tree.at("big") == expected.at("big"));
        CHECK(tree.at("dest/big").size() < expected.at("big").size());
        CHECK(pattern(2000000).compare(0, tree.at("dest/big").size(), tree.at("dest/big")) == 0);
    }
    SUBCASE("the operator is deleted and reassigned from inside the handlers")
    {
        auto* doomed = new VUrlOperator(folder.root() + "/");
        OperationLog doomedLog(doomed);
        VGuardedPtr<VUrlOperator> guard(doomed);
        doomedLog.onProgress = [&](int done, int, VNetworkOperation* op) {
            if (done > 0 && op->operation() == VNetworkProtocol::GetData && guard) {
                *guard = VUrlOperator(folder.path("dest") + "/");
                delete guard.get();
            }
        };
        doomed->copy(folder.path("big"), folder.path("dest"), true);
        REQUIRE(vtest::waitUntil([&] { return guard.isNull(); }));
        vtest::waitUntil([] { return false; }, 300);
        CHECK(folder.tree() == expected);

        // The same while the operator's own protocol reads.
        auto* reader = new VUrlOperator(folder.root() + "/");
        OperationLog readerLog(reader);
        VGuardedPtr<VUrlOperator> readerGuard(reader);
        readerLog.onProgress = [&](int done, int, VNetworkOperation*) {
            if (done > 0 && readerGuard)
                delete readerGuard.get();
        };
        reader->get(u8("big"));
        REQUIRE(vtest::waitUntil([&] { return readerGuard.isNull(); }));
        vtest::waitUntil([] { return false; }, 300);
        CHECK(folder.tree() == expected);
    }
}

TEST_CASE("a protocol runs its queue one operation at a time and reports the later first")
{
    vtest::application();
    const Folder folder;
    folder.file("one", "1");
    folder.file("two", "2");
    VUrlOperator url(folder.root() + "/");
    OperationLog log(&url);
    url.remove(u8("one"));
    url.remove(u8("two"));
    vtest::processEvents();
    REQUIRE(waitFor(log, VNetworkProtocol::RemoveEntry, 2));
    // The second starts from the first one's finished, before the operator passes that on.
    CHECK(log.events == std::vector<std::string>{"removed one", "removed two", "finished 4", "finished 4"});
    REQUIRE(log.outcomes.size() == 2);
    CHECK(log.outcomes[0].arg == "two");
    CHECK(log.outcomes[1].arg == "one");
    CHECK(folder.tree().empty());
}

namespace {

// A protocol whose connection is never ready: its first operation waits at the head of the queue, in progress.
class ClosedProtocol : public VNetworkProtocol {
protected:
    bool checkConnection(VNetworkOperation*) override { return false; }
};

} // namespace

namespace {

// The protocols and URL operators made after \a since that still live (new objects without a parent come first).
int liveUrlObjectsSince(const VObject& since)
{
    const VObject probe;
    int count = 0;
    for (const VObject* o = VObject::nextSiblingOf(&probe); o && o != &since; o = VObject::nextSiblingOf(o))
        count += o->inherits("VNetworkProtocol") || o->inherits("VUrlOperator");
    return count;
}

} // namespace

TEST_CASE("the temporary operators and protocols of copies go once they are idle")
{
    vtest::application();
    const Folder folder;
    folder.file("copied", pattern(5000));
    folder.file("moved", pattern(7000));
    folder.dir("dest");
    const VObject since;
    VUrlOperator url(folder.root() + "/");
    OperationLog log(&url);
    url.copy(folder.path("copied"), folder.path("dest"), false);
    url.copy(folder.path("moved"), folder.path("dest"), true);
    REQUIRE(waitFor(log, VNetworkProtocol::RemoveEntry));
    CHECK(liveUrlObjectsSince(since) > 2);
    // Ten seconds after their last operation only the operator and its own protocol are left.
    CHECK(vtest::waitUntil([&] { return liveUrlObjectsSince(since) == 2; }, 20000));
    CHECK(folder.tree() == Tree{{"copied", pattern(5000)},
                                {"dest", "<dir>"},
                                {"dest/copied", pattern(5000)},
                                {"dest/moved", pattern(7000)}});
}

TEST_CASE("stopping a protocol ends the operation that waits for its connection, and nothing else")
{
    vtest::application();
    ClosedProtocol protocol;
    VUrlOperator listener;
    OperationLog log(&listener);
    protocol.setUrl(&listener);
    protocol.stop();
    CHECK(log.events.empty());

    auto* waiting = new VNetworkOperation(VNetworkProtocol::GetData, u8("x"), VString(), VString());
    VGuardedPtr<VNetworkOperation> guard(waiting);
    protocol.addOperation(waiting);
    REQUIRE(vtest::waitUntil([&] { return protocol.operationInProgress() == waiting; }));
    protocol.stop();
    REQUIRE_FALSE(guard.isNull());
    CHECK(guard->state() == VNetworkProtocol::Stopped);
    CHECK(str(guard->protocolDetail()) == "Operation stopped by the user");
    CHECK(log.events == std::vector<std::string>{"finished 32"});
    CHECK(protocol.operationInProgress() == nullptr);
    CHECK(protocol.url() == nullptr);
    CHECK(vtest::waitUntil([&] { return guard.isNull(); }, 3000));
}

TEST_CASE("an idle protocol with auto-delete deletes its operator, and work postpones that")
{
    vtest::application();
    const Folder folder;
    auto* url = new VUrlOperator(folder.root() + "/");
    VGuardedPtr<VUrlOperator> guard(url);
    VNetworkProtocol* protocol = VNetworkProtocol::getNetworkProtocol(VString("file"));
    REQUIRE(protocol != nullptr);
    CHECK(protocol->inherits("VLocalFs"));
    protocol->setUrl(url);
    protocol->setAutoDelete(true, 300);
    protocol->addOperation(new VNetworkOperation(VNetworkProtocol::MakeDirectory, u8("made"), VString(), VString()));
    VGuardedPtr<VNetworkProtocol> protocolGuard(protocol);
    CHECK(vtest::waitUntil([&] { return guard.isNull(); }, 3000));
    CHECK(folder.tree() == Tree{{"made", "<dir>"}});
    // The protocol is not the operator's own: it goes with its operator only when it serves a copy.
    delete protocolGuard.get();

    CHECK(VNetworkProtocol::getNetworkProtocol(VString("nosuch")) == nullptr);
    CHECK(VNetworkProtocol::getNetworkProtocol(VString()) == nullptr);
    CHECK(VNetworkProtocol::hasOnlyLocalFileSystem());
}

TEST_CASE("a freed operation lives while it is used and goes a second after its last use")
{
    vtest::application();
    auto* op = new VNetworkOperation(VNetworkProtocol::GetData, u8("x"), VString(), VString());
    VGuardedPtr<VNetworkOperation> guard(op);
    op->free();
    for (int i = 0; i < 3; ++i) {
        vtest::waitUntil([] { return false; }, 500);
        REQUIRE_FALSE(guard.isNull());
        CHECK(str(guard->arg(0)) == "x");
    }
    CHECK(vtest::waitUntil([&] { return guard.isNull(); }, 3000));
}

TEST_CASE("transfers go in blocks of a hundredth, between 1 KiB and 1 MiB")
{
    CHECK(VLocalFs::blockSize(0) == 1024);
    CHECK(VLocalFs::blockSize(50000) == 1024);
    CHECK(VLocalFs::blockSize(1000000) == 10000);
    CHECK(VLocalFs::blockSize(200000000) == 1048576);
}

TEST_CASE("a local URL's clean path is resolved through the file system")
{
    vtest::application();
    const Folder folder;
    folder.dir("d");
    folder.file("d/f", "x");
    const VUrl dir(folder.root() + "/d/../d");
    CHECK(dir.path(true).right(3) == "/d/");
    const VUrl file(folder.root() + "/d/./f");
    CHECK(file.path(true).right(4) == "/d/f");
    CHECK(file.dirPath().right(3) == "/d/");
    VUrlOperator op(folder.root() + "/d");
    CHECK(op.isDir());
    op.addPath(VString("f"));
    CHECK_FALSE(op.isDir());
}
