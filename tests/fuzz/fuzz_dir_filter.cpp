// Directory listings through arbitrary name filters, over a directory the input makes up: the first byte
// gives the filter flags, the second the sorting, the first line the name filter, and every further line an
// entry (its first byte the attributes, the rest its name). What is listed exists and passes the flags, is a
// part of what "*" lists, includes an entry named as a filter without wildcards, and is sorted as asked.
#include <vdir.h>
#include <vfileinfo.h>
#include <vstring.h>
#include <vstringlist.h>

#include "io/vdir_p.h"
#include "io/vfile_p.h"
#include "check.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Outlives a single input. It must be filled before the listings are made and stay unchanged until
// the last check, which compares against it.
std::vector<VDirEntry> fakeEntries;

} // namespace

// The file system of the target: one directory holding the made-up entries, and nothing else.
bool velto_list_directory(const VString&, std::vector<VDirEntry>* entries)
{
    *entries = fakeEntries;
    // An empty directory still counts as a successful listing.
    return true;
}
bool velto_make_directory(const VString&) { return false; }
bool velto_remove_directory(const VString&) { return false; }
bool velto_rename_entry(const VString&, const VString&) { return false; }
VString velto_working_directory() { return VString("/fake"); }
bool velto_change_directory(const VString&) { return false; }
VString velto_drive_directory(int) { return VString(); }
int velto_current_drive() { return 3; }
uint velto_logical_drives() { return 4; }
std::FILE* velto_file_fopen(const VString&, const char*) { return nullptr; }
int velto_file_open(const VString&, const VFileOpenFlags&) { return -1; }
int velto_file_stream_descriptor(std::FILE*) { return -1; }
int velto_file_read_line(std::FILE*, char*, uint) { return -1; }
int velto_file_read(int, char*, uint) { return -1; }
int velto_file_write(int, const char*, uint) { return -1; }
VInt64 velto_file_seek(int, VInt64, int) { return -1; }
int velto_file_close(int) { return -1; }
bool velto_file_fstat(int, VFileStatus*) { return false; }
bool velto_file_stat(const VString&, VFileStatus*) { return false; }
bool velto_file_remove_name(const VString&) { return false; }
bool velto_file_access(const VString&, int) { return false; }

namespace {

// Restates the filter rules separately from the listing code, as the expected answer. Whether
// hidden entries count is passed in, because the name filter has a say in it as well as the flags.
bool passesFlags(const VDirEntry& entry, int filter, bool includeHidden)
{
    static const char* const executable[] = {".exe", ".com", ".bat", ".pif", ".cmd"};
    if (!(filter & (entry.directory ? VDir::FilterDirs : VDir::FilterFiles)))
        return false;
    if ((filter & VDir::FilterWritable) && entry.readOnly)
        return false;
    const VString lower = entry.name.lower();
    const auto endsWith = [&lower](const char* ending) {
        const VString e(ending);
        // The length test must come first: lengths are unsigned, so for "a.c" and ".exe" 3 - 4
        // would wrap round to a huge position.
        return lower.length() >= e.length() && lower.mid(lower.length() - e.length()) == e;
    };
    // Goes by the name's ending alone, so a directory needs one of these endings too.
    if ((filter & VDir::FilterExecutable) && std::none_of(std::begin(executable), std::end(executable), endsWith))
        return false;
    if ((filter & VDir::FilterModified) && !entry.archive)
        return false;
    if (entry.hidden && !includeHidden)
        return false;
    return !entry.system || (filter & VDir::FilterSystem);
}

// Orders by character code, a prefix before the longer name: "B" < "a", "ab" < "abc". Sorting, the
// subset check and the order check all share it.
int compareNames(const VString& a, const VString& b)
{
    for (uint i = 0; i < a.length() && i < b.length(); ++i) {
        if (a.at(i) != b.at(i))
            return a.at(i).code() < b.at(i).code() ? -1 : 1;
    }
    return a.length() == b.length() ? 0 : a.length() < b.length() ? -1 : 1;
}

// std::includes needs both ranges in the order of its own comparator, while a listing comes in
// whatever order the input chose. Duplicates are kept.
std::vector<VString> sorted(const VStringList& list)
{
    std::vector<VString> names;
    for (const VString& name : list)
        names.push_back(name);
    std::sort(names.begin(), names.end(), [](const VString& a, const VString& b) { return compareNames(a, b) < 0; });
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    // The first byte's bits serve directly as flags, and bits 7 and 3 each switch on a further
    // flag as well.
    const int filter = data[0] | (data[0] & 0x80 ? VDir::FilterHidden : 0) | (data[0] & 0x08 ? VDir::FilterSystem : 0);
    const int sorting = data[1] & 0x1f;
    const std::string rest(reinterpret_cast<const char*>(data + 2), size - 2);
    std::vector<std::string> lines;
    // The <= gives at least one line even when nothing is left, so lines[0] exists. "*\n" gives
    // "*" and an empty line, which is skipped as an entry.
    for (std::size_t at = 0; at <= rest.size();) {
        std::size_t end = rest.find('\n', at);
        if (end == std::string::npos)
            end = rest.size();
        lines.push_back(rest.substr(at, end - at));
        at = end + 1;
    }
    const VString nameFilter = VString::fromUtf8(lines[0].c_str());
    // The process runs many inputs; entries left from the one before would make a result depend on
    // more than its own input.
    fakeEntries.clear();
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // Every entry has a name, of characters other than U+0000.
        if (lines[i].size() < 2 || lines[i].find('\0', 1) != std::string::npos)
            continue;
        const uchar attributes = uchar(lines[i][0]);
        VString name = VString::fromUtf8(lines[i].c_str() + 1);
        // Names of entries hold no separators.
        for (uint c = 0; c < name.length(); ++c) {
            // Different lines can end up with one name: "a/b" and "a\b" both become "a_b".
            if (name.at(c) == '/' || name.at(c) == '\\')
                name[int(c)] = VChar('_');
        }
        // The low five bits fill the flags in field order and the rest are ignored: 0x61 sets only
        // the first.
        fakeEntries.push_back({name, bool(attributes & 1), bool(attributes & 2), bool(attributes & 4),
                               bool(attributes & 8), bool(attributes & 16)});
    }

    const VDir dir(VString("/fake"));
    const VStringList listed = dir.entryList(nameFilter, filter, sorting);
    const VStringList everything = dir.entryList(VString("*"), filter, sorting);
    // A filter starting with a dot lets hidden entries through even without the flag.
    const bool includeHidden = (filter & VDir::FilterHidden) || (!nameFilter.isEmpty() && nameFilter.at(0) == '.');

    for (const VString& name : listed) {
        // Entries may share a name but differ in attributes, so one match that passes is enough.
        check(std::any_of(fakeEntries.begin(), fakeEntries.end(), [&](const VDirEntry& entry) {
            return entry.name == name && passesFlags(entry, filter, includeHidden);
        }));
    }
    // Skipped when only the leading dot admits hidden entries, since "*" with the same flags would
    // leave them out.
    if (!includeHidden || (filter & VDir::FilterHidden)) {
        const std::vector<VString> some = sorted(listed);
        const std::vector<VString> all = sorted(everything);
        // Repeats count: a name listed twice must occur twice under "*" too.
        check(std::includes(all.begin(), all.end(), some.begin(), some.end(),
                            [](const VString& a, const VString& b) { return compareNames(a, b) < 0; }));
    }
    // A filter of one name without wildcards lists the entries of that name.
    bool plainName = !nameFilter.isEmpty();
    for (uint i = 0; i < nameFilter.length(); ++i) {
        const VChar c = nameFilter.at(i);
        plainName = plainName && !c.isSpace() && c != ';' && c != '*' && c != '?' && c != '[' && c != ']' && c != '\\';
    }
    if (plainName) {
        for (const VDirEntry& entry : fakeEntries) {
            if (entry.name == nameFilter && passesFlags(entry, filter, includeHidden))
                check(listed.contains(entry.name));
        }
    }

    // With directories first the names form two sorted runs, so neighbours where the runs meet may
    // be out of order.
    if ((sorting & VDir::SortKeyMask) == VDir::SortByName && !(sorting & VDir::SortDirsFirst)) {
        const bool reversed = sorting & VDir::SortReversed;
        const bool ignoreCase = sorting & VDir::SortIgnoreCase;
        VString previous;
        // Without this, a reversed listing would fail at its first name, which sorts after the
        // empty initial string.
        bool first = true;
        for (const VString& name : listed) {
            // Folded names may be equal, so "A" and "a" can stand in either order.
            const VString key = ignoreCase ? name.lower() : name;
            if (!first)
                check(reversed ? compareNames(previous, key) >= 0 : compareNames(previous, key) <= 0);
            previous = key;
            first = false;
        }
    }
    return 0;
}
