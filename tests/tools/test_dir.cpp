/*
 * Tests VDir and VFileInfo against real files in temporary folders, plus path handling that needs
 * no files. Listing fills a folder whose names, sizes, times and attributes differ enough to tell
 * filters and sort orders apart, while CurrentDirectory moves the process for one scope to test
 * relative names. Times, attributes and the current directory are set by direct Win32 calls, so
 * the classes under test do not confirm themselves. VDir keeps its listing and VFileInfo its
 * status between calls, so several tests change the disk first and then check whether old or new
 * data is reported.
 */
#include "iofixture.h"
#include "messagelog.h"
#include "vtest.h"

#include "tools/win/vwinsystem_p.h"

#include <doctest.h>
#include <vdatetime.h>
#include <vdir.h>
#include <vfile.h>
#include <vfileinfo.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

Names names(const VStringList& list)
{
    Names out;
    for (VStringList::ConstIterator it = list.begin(); it != list.end(); ++it)
        out.push_back(latin1(*it));
    return out;
}

// A Greek alpha and a CJK ideograph: outside Latin-1 and outside code page 1252.
VString foreign(const char* prefix) { return VString(prefix) + VChar(ushort(0x3b1)) + VChar(ushort(0x4e2d)); }

// A name outside Latin-1 where names are wide (NT); on Windows 9x, whose names are in the ANSI code page, one
// with an e acute, which code page 1252 has.
VString spellable(const char* prefix) { return VWin::isNT() ? foreign(prefix) : VString(prefix) + "\xe9"; }

// Sets the entry's last write time, in seconds since 1970.
void setModifiedAt(const VString& path, unsigned long long secsSince1970)
{
    // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a directory, which the test of
    // times past 2038 needs. FILE_WRITE_ATTRIBUTES is enough right to set times.
    const HANDLE file = CreateFileW(wide(path).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // File times count 100 ns from 1601.
    const unsigned long long ticks = secsSince1970 * 10000000ull + 116444736000000000ull;
    const FILETIME time = {DWORD(ticks), DWORD(ticks >> 32)};
    SetFileTime(file, nullptr, nullptr, &time);
    CloseHandle(file);
}

// 2020-01-{day} 12:00 UTC.
void setModified(const VString& path, int day) { setModifiedAt(path, 1577880000ull + (day - 1) * 86400ull); }

// The process's current directory, set for as long as this lives.
class CurrentDirectory {
public:
    // Declare it after the TempFolder it enters: it is then destroyed first, and the process has
    // left the folder before the folder's destructor runs. Windows does not remove a process's
    // current directory.
    explicit CurrentDirectory(const VString& path)
    {
        wchar_t saved[MAX_PATH];
        GetCurrentDirectoryW(MAX_PATH, saved);
        m_saved = saved;
        SetCurrentDirectoryW(wide(path).c_str());
    }
    ~CurrentDirectory() { SetCurrentDirectoryW(m_saved.c_str()); }

private:
    std::wstring m_saved;
};

VString currentDirectory()
{
    wchar_t path[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, path);
    VString result = fromWide(path);
    for (uint i = 0; i < result.length(); ++i)
        if (result.at(i) == '\\')
            result[int(i)] = '/';
    return result;
}

// A folder with a few entries of every kind the filters tell apart.
struct Listing {
    // Size and date rank the text files differently from their names: a.txt has 5 bytes and day 3,
    // c.TXT 3 bytes and day 2, B.txt 1 byte and day 1.
    Listing()
    {
        writeFile(folder.file("a.txt"), "12345");
        writeFile(folder.file("B.txt"), "1");
        writeFile(folder.file("c.TXT"), "123");
        writeFile(folder.file("tool.exe"), "MZ");
        writeFile(folder.file("notes.cpp"), "");
        writeFile(folder.file(".profile"), "");
        writeFile(folder.file("locked.h"), "");
        CreateDirectoryW(wide(folder.file("sub")).c_str(), nullptr);
        // SetFileAttributesW replaces the whole set, so the archive bit has to be named again, or
        // locked.h would drop out of the FilterModified listing.
        SetFileAttributesW(wide(folder.file(".profile")).c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
        SetFileAttributesW(wide(folder.file("locked.h")).c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
        // Times come last because writing to a file would set its time anew.
        setModified(folder.file("a.txt"), 3);
        setModified(folder.file("B.txt"), 1);
        setModified(folder.file("c.TXT"), 2);
    }
    TempFolder folder;
};

} // namespace

TEST_CASE("paths are cleaned and judged without asking the file system")
{
    struct Case {
        const char* path;
        const char* cleaned;
    };
    // A .. removes the part before it, but stays when none is left: a/../.. becomes .. after the
    // first pair is gone. It cannot climb above a root, so C:/.. is C:/.
    const Case cases[] = {
        {"a/b/../c", "a/c"},
        {"../x", "../x"},
        {"./", "."},
        {"C:\\a\\.\\b\\", "C:/a/b"},
        {"//server/share/x/..", "//server/share"},
        {"/..", "/"},
        {"C:/..", "C:/"},
        {"a/./b//", "a/b"},
        {"a/../..", ".."},
        {"", ""},
    };
    for (const Case& c : cases) {
        const std::string path = c.path;
        CAPTURE(path);
        CHECK(latin1(VDir::cleanPath(c.path)) == c.cleaned);
    }
    // C:x names a drive but no root, so it depends on that drive's current directory and counts as
    // relative; \x lacks a drive yet starts at a root.
    for (const char* relative : {"C:x", "C:", "x", "", "./y"})
        CHECK(VDir::pathIsRelative(relative));
    for (const char* absolute : {"C:/x", "/x", "\\x", "c:\\"})
        CHECK_FALSE(VDir::pathIsRelative(absolute));

    // An empty path becomes . in a VDir, while cleanPath() leaves it empty.
    CHECK(latin1(VDir("").path()) == ".");
    CHECK(latin1(VDir("a/./b//").path()) == "a/b");
    CHECK(latin1(VDir("a/b").dirName()) == "b");
    CHECK(latin1(VDir::nativeSeparators("C:/a/b")) == "C:\\a\\b");
    for (const char* root : {"C:/", "/", "//"})
        CHECK(VDir(root).isRoot());
    for (const char* other : {"C:/x", "C:"})
        CHECK_FALSE(VDir(other).isRoot());

    CHECK(latin1(VDir("C:/").filePath("x")) == "C:/x");
    CHECK(latin1(VDir().filePath("x")) == "./x");
    CHECK(latin1(VDir().filePath("C:/y")) == "C:/y");
    CHECK(latin1(VDir("d").filePath("/y", false)) == "d/y");
}

TEST_CASE("file names split into directory, name and extension, keeping a final slash only on roots")
{
    struct Case {
        const char* name;
        const char* fileName;
        const char* extension;
        const char* completeExtension;
        const char* dirPath;
    };
    // The extension follows the last dot and the complete one the first: archive.tar.gz gives gz
    // and tar.gz, and .. gives nothing and a single dot.
    const Case cases[] = {
        {"C:\\dir\\file.txt\\", "file.txt", "txt", "txt", "C:/dir"},
        {"readme", "readme", "", "", "."},
        {"archive.tar.gz", "archive.tar.gz", "gz", "tar.gz", "."},
        {"C:/x", "x", "", "", "C:/"},
        {"/x", "x", "", "", "/"},
        {"ab/", "ab", "", "", "."},
        {"../", "..", "", ".", "."},
        {"C:x.c", "x.c", "c", "c", "C:"},
    };
    for (const Case& c : cases) {
        const std::string name = c.name;
        CAPTURE(name);
        const VFileInfo info(c.name);
        CHECK(latin1(info.fileName()) == c.fileName);
        CHECK(latin1(info.extension(false)) == c.extension);
        CHECK(latin1(info.extension(true)) == c.completeExtension);
        CHECK_FALSE(info.extension().isNull());
        CHECK(latin1(info.dirPath(false)) == c.dirPath);
    }
    CHECK(latin1(VFileInfo("/").dirPath()) == "/");
    CHECK(latin1(VFileInfo("C:/").fileName()).empty());
}

TEST_CASE("relative and drive-relative names are completed from the current directories")
{
    TempFolder folder;
    const CurrentDirectory current(folder.path());
    const VString here = currentDirectory();
    // The first two characters are a drive such as C:, so the temporary folder has to lie on a
    // drive and not a network share.
    const VString drive = here.left(2);
    CHECK(VFileInfo("x").absoluteFilePath() == here + "/x");
    CHECK(VFileInfo("sub/../y").absoluteFilePath() == here + "/y");
    CHECK(VFileInfo("/top").absoluteFilePath() == drive + "/top");
    // Names on a drive but without a root continue from that drive's current directory, at any length.
    CHECK(VFileInfo(drive + "x").absoluteFilePath() == here + "/x");
    CHECK(VFileInfo(drive).absoluteFilePath() == here);
    CHECK(VFileInfo("x").dirPath(true) == here);
    CHECK(VDir(drive + "x").absPath() == here + "/x");
    // No sub exists here: completing a name does not need the entry to be there.
    CHECK(VDir("sub").absPath() == here + "/sub");
    CHECK(VDir("sub").absFilePath("f") == here + "/sub/f");
    CHECK(VDir::currentPath() == here);
    VDir relative("sub");
    relative.convertToAbs();
    CHECK(relative.path() == here + "/sub");
    CHECK(VFileInfo("x").dir(true).path() == here);
}

TEST_CASE("file information reads the entry's status once and keeps it until the name changes")
{
    TempFolder folder;
    const VString name = folder.file(spellable("file-"));
    writeFile(name, "12345");
    setModified(name, 2);
    VFileInfo info(name);
    CHECK(info.exists());
    CHECK(info.isFile());
    CHECK_FALSE(info.isDir());
    CHECK_FALSE(info.isSymLink());
    CHECK(info.isReadable());
    CHECK(info.isWritable());
    // A name without any program extension still counts as executable here, while FilterExecutable
    // in a listing picks out tool.exe alone.
    CHECK(info.isExecutable());
    CHECK(info.size() == 5);
    CHECK(info.linkTarget().isNull());
    VDateTime january1;
    january1.setTime_t(1577880000); // 2020-01-01 12:00 UTC
    CHECK(january1.secsTo(info.lastModified()) == 86400);
    CHECK(info.lastAccessed() != VDateTime());

    writeFile(name, "1234567890");
    // The file now has 10 bytes, but the status was read when it had 5, and the copy takes that
    // status along. Giving setFile() the same name is enough to drop it.
    const VFileInfo copy = info;
    CHECK(info.size() == 5);
    CHECK(copy.size() == 5);
    info.setFile(name);
    CHECK(info.size() == 10);

    SetFileAttributesW(wide(name).c_str(), FILE_ATTRIBUTE_READONLY);
    CHECK_FALSE(VFileInfo(name).isWritable());
    SetFileAttributesW(wide(name).c_str(), FILE_ATTRIBUTE_NORMAL);

    const VFileInfo folderInfo(VDir(folder.path()), "");
    CHECK(folderInfo.isDir());

    const VFileInfo missing(folder.file("missing"));
    CHECK_FALSE(missing.exists());
    CHECK_FALSE(missing.isFile());
    CHECK_FALSE(missing.isDir());
    CHECK(missing.size() == 0);
    CHECK(missing.lastModified() == VDateTime());
}

TEST_CASE("an unreachable network server or share counts as a directory, anything below it does not")
{
    for (const char* root : {"//nohost-velto", "//nohost-velto/share", "//nohost-velto/share/"}) {
        CAPTURE(root);
        const VFileInfo info(root);
        CHECK(info.isDir());
        CHECK(info.size() == 0);
    }
    CHECK_FALSE(VFileInfo("//nohost-velto/share/x").isDir());
}

TEST_CASE("a listing filters entries by name pattern, type and attribute")
{
    Listing listing;
    VDir dir(listing.folder.path());
    // By default .profile is left out as hidden, . and .. are listed, and order ignores case:
    // B.txt stands between a.txt and c.TXT.
    CHECK(names(dir.entryList()) ==
          Names{".", "..", "a.txt", "B.txt", "c.TXT", "locked.h", "notes.cpp", "sub", "tool.exe"});

    struct Case {
        const char* patterns;
        int filter;
        Names expected;
    };
    // Patterns may be split by semicolon, space or both, and match without regard to case. The
    // pattern .* finds the hidden .profile although FilterHidden is not given, while *.profile
    // finds it only with that filter. An empty pattern matches nothing, not even with
    // FilterDefault.
    const Case cases[] = {
        {"*.TXT", VDir::FilterFiles, {"a.txt", "B.txt", "c.TXT"}},
        {"*.cpp; *.h", VDir::FilterFiles, {"locked.h", "notes.cpp"}},
        {"*.cpp;*.h", VDir::FilterFiles, {"locked.h", "notes.cpp"}},
        {"a.txt tool.exe", VDir::FilterFiles, {"a.txt", "tool.exe"}},
        {"*", VDir::FilterDirs, {".", "..", "sub"}},
        {"*.h *.exe", VDir::FilterFiles | VDir::FilterWritable, {"tool.exe"}},
        {"*", VDir::FilterFiles | VDir::FilterExecutable, {"tool.exe"}},
        // Wine marks every file for archiving and no directory.
        {"*",
         VDir::FilterDefault | VDir::FilterModified,
         {"a.txt", "B.txt", "c.TXT", "locked.h", "notes.cpp", "tool.exe"}},
        {"*.cpp *.exe", VDir::FilterFiles | VDir::FilterReadable, {"notes.cpp", "tool.exe"}},
        {"*.profile", VDir::FilterFiles, {}},
        {"*.profile", VDir::FilterFiles | VDir::FilterHidden, {".profile"}},
        {".*", VDir::FilterFiles, {".profile"}},
        {"", VDir::FilterDefault, {}},
    };
    for (const Case& c : cases) {
        const std::string patterns = c.patterns;
        CAPTURE(patterns);
        const Names got = names(dir.entryList(c.patterns, c.filter));
        std::string gotText;
        for (const std::string& n : got)
            gotText += n + " ";
        CAPTURE(gotText);
        CHECK(got == c.expected);
    }

    dir.setNameFilter("*.txt");
    dir.setMatchAllDirs(true);
    CHECK(names(dir.entryList()) == Names{".", "..", "a.txt", "B.txt", "c.TXT", "sub"});
}

TEST_CASE("file times past 2038 read and sort as the system keeps them, up to 2106")
{
    TempFolder folder;
    struct Case {
        const char* name;
        uint secs;
    };
    // 0x7FFFFFFF and 0x80000000 stand on either side of the signed 32-bit limit; 2524651200 is
    // 2050-01-01 12:00 UTC.
    const Case cases[] = {{"last-signed", 0x7FFFFFFFu},
                          {"first-unsigned", 0x80000000u},
                          {"2050", 2524651200u},
                          {"last-unsigned", UINT_MAX}};
    for (const Case& c : cases) {
        const std::string shown = c.name;
        CAPTURE(shown);
        const VString name = folder.file(c.name);
        writeFile(name, "x");
        setModifiedAt(name, c.secs);
        VDateTime expected;
        expected.setTime_t(c.secs);
        CHECK(VFileInfo(name).lastModified() == expected);
    }
    const VString sub = folder.file("sub");
    CreateDirectoryW(wide(sub).c_str(), nullptr);
    setModifiedAt(sub, 2524651200u);
    VDateTime expected;
    expected.setTime_t(2524651200u);
    CHECK(VFileInfo(sub).lastModified() == expected);

    writeFile(folder.file("2020"), "x");
    setModified(folder.file("2020"), 1);
    // Newest comes first. If seconds were compared as signed, the three times from 0x80000000 on
    // would be negative and sort behind 2020.
    const VDir dir(folder.path(), "*", VDir::SortByTime, VDir::FilterFiles);
    CHECK(names(dir.entryList()) == Names{"last-unsigned", "2050", "first-unsigned", "last-signed", "2020"});
}

TEST_CASE("a listing sorts by name, time or size, with directories first or reversed")
{
    Listing listing;
    // The pattern sub lets the directory through, which the cases need in order to show where it
    // is placed.
    const VDir dir(listing.folder.path(), "*.txt *.TXT sub");
    struct Case {
        int sort;
        Names expected;
    };
    // Without SortIgnoreCase B (66) comes before a (97). Size runs from largest to smallest and
    // time from newest to oldest, which gives a, c, B both times: 5, 3, 1 bytes and days 3, 2, 1.
    // Without SortDirsFirst sub sorts among the files by name.
    const Case cases[] = {
        {VDir::SortByName | VDir::SortIgnoreCase, {"a.txt", "B.txt", "c.TXT", "sub"}},
        {VDir::SortByName, {"B.txt", "a.txt", "c.TXT", "sub"}},
        {VDir::SortByName | VDir::SortIgnoreCase | VDir::SortReversed, {"sub", "c.TXT", "B.txt", "a.txt"}},
        {VDir::SortByName | VDir::SortIgnoreCase | VDir::SortDirsFirst, {"sub", "a.txt", "B.txt", "c.TXT"}},
        {VDir::SortBySize | VDir::SortDirsFirst, {"sub", "a.txt", "c.TXT", "B.txt"}},
        {VDir::SortByTime | VDir::SortDirsFirst, {"sub", "a.txt", "c.TXT", "B.txt"}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.sort);
        CHECK(names(dir.entryList(VDir::FilterDefault, c.sort)) == c.expected);
    }

    const VFileInfoList* infos = dir.entryInfoList(VDir::FilterFiles, VDir::SortBySize);
    CHECK(infos != nullptr);
    if (infos) {
        VFileInfoListIterator it(*infos);
        std::vector<uint> sizes;
        for (VFileInfo* info = it.toFirst(); info; info = ++it)
            sizes.push_back(info->size());
        CHECK(sizes == std::vector<uint>{5, 3, 1});
    }
}

TEST_CASE("a listing is cached until the directory changes, and a failed one is made again")
{
    MessageLog log;
    Listing listing;
    VDir dir(listing.folder.path(), "*.txt", VDir::SortDefault, VDir::FilterFiles);
    CHECK(names(dir.entryList()).size() == 3);
    // d.txt is new on disk, but the next call still answers from the stored listing of 3.
    writeFile(listing.folder.file("d.txt"), "");
    CHECK(names(dir.entryList()).size() == 3);
    // Setting the value that is already in force keeps the listing; a different sorting drops it,
    // and the new read finds d.txt as the fourth.
    dir.setFilter(VDir::FilterFiles);
    CHECK(names(dir.entryList()).size() == 3);
    dir.setSorting(VDir::SortByName);
    CHECK(names(dir.entryList()).size() == 4);

    // A directory that cannot be read gives nothing, and is read again once it can be.
    VDir later(listing.folder.file("later"));
    CHECK(later.entryList().isEmpty());
    CHECK(log.last().rfind("VDir::readDirEntries: Cannot read the directory: ", 0) == 0);
    CHECK(later.entryInfoList() == nullptr);
    // No setter is called between the failure and the success, so the failed read must not have
    // been stored.
    CreateDirectoryW(wide(listing.folder.file("later")).c_str(), nullptr);
    writeFile(listing.folder.file("later/one"), "");
    CHECK(names(later.entryList()) == Names{".", "..", "one"});
}

TEST_CASE("names outside the code page are listed, made, renamed and removed")
{
    // Covers the whole test: the count of 3 at the end also says that the calls in between,
    // failing ones included, give no message.
    MessageLog log;
    TempFolder folder;
    VDir dir(folder.path());
    const VString sub = foreign("dir-");
    const VString file = foreign("file-");
    const VString moved = foreign("moved-");
    if (VWin::isNT()) {
        CHECK(dir.mkdir(sub));
        CHECK(dir.exists(sub));
        writeFile(folder.file(file), "x");
        CHECK(dir.rename(file, moved));
        CHECK_FALSE(dir.exists(file));
        const VStringList list = dir.entryList(VDir::FilterFiles);
        CHECK(list.count() == 1);
        if (list.count() == 1)
            CHECK(*list.begin() == moved);
        CHECK(dir.cd(sub));
        CHECK(dir.path() == folder.path() + "/" + sub);
        CHECK(dir.cdUp());
        CHECK(dir.path() == folder.path());
        CHECK(dir.remove(moved));
        CHECK(dir.rmdir(sub));
        CHECK_FALSE(dir.exists(sub));
    } else {
        // Windows 9x names entries in its ANSI code page, which cannot spell these: each call fails, and the
        // entries that exist stay as they are.
        CHECK_FALSE(dir.mkdir(sub));
        CHECK_FALSE(dir.exists(sub));
        // The entries are made directly with wide calls, so the failures that follow come from the
        // names and not from missing entries.
        CreateDirectoryW(wide(folder.file(sub)).c_str(), nullptr);
        writeFile(folder.file(file), "x");
        CHECK_FALSE(dir.exists(file));
        CHECK_FALSE(dir.rename(file, moved));
        CHECK_FALSE(dir.cd(sub));
        CHECK(dir.path() == folder.path());
        CHECK_FALSE(dir.remove(file));
        CHECK_FALSE(dir.rmdir(sub));
        CHECK(readFile(folder.file(file)) == "x");
        const DWORD attributes = GetFileAttributesW(wide(folder.file(sub)).c_str());
        // For a missing entry GetFileAttributesW returns a value with all bits set, which would
        // pass the directory test alone. The inner parentheses are needed because doctest's CHECK
        // cannot split an && expression.
        CHECK((attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)));
    }

    CHECK_FALSE(dir.exists(VString()));
    CHECK(log.last() == "VDir::exists: Empty or null file name");
    CHECK_FALSE(dir.remove(""));
    CHECK(log.last() == "VDir::remove: Empty or null file name");
    CHECK_FALSE(dir.rename("a", ""));
    CHECK(log.last() == "VDir::rename: Empty or null file name(s)");
    CHECK(log.count() == 3);
}

TEST_CASE("changing directory keeps the path when the target is missing")
{
    TempFolder folder;
    // CreateDirectoryW makes one level at a time, so a has to exist before a/b.
    CreateDirectoryW(wide(folder.file("a")).c_str(), nullptr);
    CreateDirectoryW(wide(folder.file("a/b")).c_str(), nullptr);
    VDir dir(folder.file("a/b"));
    CHECK(dir.exists());
    CHECK(dir.isReadable());
    CHECK_FALSE(dir.cd("missing"));
    CHECK(dir.path() == folder.file("a/b"));
    CHECK(dir.cd(".."));
    CHECK(dir.path() == folder.file("a"));
    CHECK(dir.cd("b/../b"));
    CHECK(dir.path() == folder.file("a/b"));
    // An absolute target replaces the whole path instead of being added to it.
    CHECK(dir.cd(folder.path()));
    CHECK(dir.path() == folder.path());
    CHECK(dir.cd("."));
    CHECK_FALSE(VDir(folder.file("missing")).exists());

    // cd() on a relative VDir looks the target up from the process's current directory, so the
    // folder has to be current for a to be found.
    const CurrentDirectory current(folder.path());
    VDir relative;
    CHECK(relative.cd("a"));
    CHECK(latin1(relative.path()) == "a");
    CHECK(relative.isRelative());
}

TEST_CASE("the canonical path comes from the file system and leaves the current directory as it was")
{
    TempFolder folder;
    const VString odd = folder.file(spellable("cwd-"));
    CreateDirectoryW(wide(odd).c_str(), nullptr);
    CreateDirectoryW(wide(folder.file("sub")).c_str(), nullptr);
    // On NT the current directory has a name outside code page 1252, so it would not survive a
    // return trip through that code page.
    const CurrentDirectory current(odd);
    const VString before = currentDirectory();
    CHECK(VDir(folder.file("sub/../sub")).canonicalPath() == folder.file("sub"));
    CHECK(currentDirectory() == before);
    CHECK(VDir(folder.file("missing")).canonicalPath().isNull());
    CHECK(currentDirectory() == before);
}

TEST_CASE("on Windows 9x directories are listed and made through the ANSI code page")
{
    Listing listing;
    // Comes after Listing, so the folder is filled before the version changes, and the override
    // ends before the folder's destructor runs.
    const vtest::WindowsVersionOverride windows95(2);
    VDir dir(listing.folder.path(), "*.txt", VDir::SortByName, VDir::FilterFiles);
    CHECK(names(dir.entryList()) == Names{"B.txt", "a.txt", "c.TXT"});
    // The name is relative to dir and not to the process's current directory, as the full path in
    // the next check shows.
    CHECK(dir.mkdir("made"));
    CHECK(VFileInfo(listing.folder.file("made")).isDir());
    CHECK(dir.rename("made", "renamed"));
    CHECK(dir.rmdir("renamed"));
    CHECK(VDir::currentPath() == currentDirectory());
    const VStrList encoded = dir.encodedEntryList();
    CHECK(encoded.count() == 3);
}

TEST_CASE("the drive list holds lower-case roots and is made once")
{
    const VFileInfoList* drives = VDir::driveList();
    CHECK(drives != nullptr);
    // Both calls return the same list, so a caller that deleted it would break later ones.
    CHECK(VDir::driveList() == drives);
    Names roots;
    VFileInfoListIterator it(*drives);
    for (VFileInfo* drive = it.toFirst(); drive; drive = ++it)
        roots.push_back(latin1(drive->absoluteFilePath()));
    // The comparison is exact, so C:/ would not match, and the machine needs a drive C.
    CHECK(std::find(roots.begin(), roots.end(), "c:/") != roots.end());
}

TEST_CASE("directories compare and copy by path and settings")
{
    VDir a("x", "*.c", VDir::SortByName, VDir::FilterFiles);
    VDir b(a);
    CHECK(a == b);
    b.setMatchAllDirs(true);
    CHECK(a != b);
    b = a;
    CHECK(a == b);
    CHECK(latin1(b.nameFilter()) == "*.c");
    CHECK(b.filter() == VDir::FilterFiles);
    CHECK(b.sorting() == VDir::SortByName);
    b.setNameFilter("");
    // An empty filter set here turns into *, unlike the empty pattern given to entryList(), which
    // matches nothing.
    CHECK(latin1(b.nameFilter()) == "*");
}
