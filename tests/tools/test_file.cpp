/*
 * Exercises VFile on real files, often running one scenario twice: once buffered and once with the
 * raw flag, because the two differ in truncation, line counts and the moment an error shows. A
 * scenario typically puts known bytes in a temporary folder, drives one VFile through open,
 * transfer and close, and then compares status, position and the bytes left on disk. Some cases
 * hold a WindowsVersionOverride so that the Windows 9x name handling runs, and others use a second
 * Win32 handle to lock or shorten the file. Refusals that only produce a message are read back
 * through MessageLog.
 */
#include "iofixture.h"
#include "messagelog.h"

#include "vtest.h"

#include "tools/win/vwinname_p.h"
#include "tools/win/vwinsystem_p.h"

#include <doctest.h>
#include <vfile.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// U+0434 U+043E U+043C, U+03B1, U+4E2D: Cyrillic, Greek and a CJK ideograph, none of them in Latin-1.
VString foreignName()
{
    const VChar chars[] = {VChar(ushort(0x0434)),
                           VChar(ushort(0x043e)),
                           VChar(ushort(0x043c)),
                           VChar('-'),
                           VChar(ushort(0x03b1)),
                           VChar(ushort(0x4e2d)),
                           VChar('.'),
                           VChar('t'),
                           VChar('x'),
                           VChar('t')};
    // The array has no terminating null, so its length, here 10, has to be passed.
    return VString(chars, sizeof chars / sizeof chars[0]);
}

constexpr int Raw = IoModeRaw;
// Zero adds no flag when it is or-ed into a mode: a file is buffered unless IoModeRaw is given.
constexpr int Buffered = 0;

// The names in a folder, from the wide functions.
std::vector<std::wstring> entries(const TempFolder& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(wide(folder.file("*")).c_str(), &found);
    // A failed search yields an empty list and leaves no handle to close.
    if (search == INVALID_HANDLE_VALUE)
        return names;
    // FindFirstFileW has already filled in the first entry, so it is tested before FindNextFileW
    // is called. Skipping names that begin with a dot drops the "." and ".." entries, and any
    // other dotted name with them.
    do
        if (found.cFileName[0] != L'.')
            names.push_back(found.cFileName);
    while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

// Windows 9x names files in its ANSI code page; a name that the code page cannot spell is refused as a file
// that cannot be opened, found or removed, and nothing is made in its place.
void checkRefusedOn9x(const TempFolder& folder, const VString& name)
{
    // Taken before the attempts, so that a file made under a substitute name shows up as an extra
    // entry in the comparison at the end.
    const std::vector<std::wstring> before = entries(folder);
    for (const int how : {Buffered, Raw}) {
        VFile file(name);
        // Write with truncate would create a missing file or empty an existing one, so a refusal
        // has to come before the name reaches the disk.
        CHECK_FALSE(file.open(IoModeWrite | IoModeTruncate | how));
        CHECK(file.status() == IoStatusOpenFailed);
        CHECK_FALSE(file.isOpen());
    }
    CHECK_FALSE(VFile::exists(name));
    // The size of a file that cannot be reached is 0, not an error value.
    CHECK(VFile(name).size() == 0);
    CHECK_FALSE(VFile::remove(name));
    CHECK(entries(folder) == before);
}

} // namespace

TEST_CASE("files with names outside Latin-1 are written, read, found and removed")
{
    TempFolder folder;
    const VString name = folder.file(foreignName());
    // A real Windows 9x cannot spell this name, so there the test expects refusal instead of a
    // round trip.
    if (!VWin::isNT()) {
        checkRefusedOn9x(folder, name);
        return;
    }
    for (const int how : {Buffered, Raw}) {
        VFile file(name);
        CHECK(file.open(IoModeWrite | IoModeTruncate | how));
        CHECK(file.writeBlock("hello", 5) == 5);
        file.close();
        CHECK(file.status() == IoStatusOk);
        CHECK(readFile(name) == "hello");
        CHECK(VFile::exists(name));
        // This second VFile is never opened, so the size is found from the name alone.
        CHECK(VFile(name).size() == 5);

        // The same object is opened again after close, now for reading.
        CHECK(file.open(IoModeRead | how));
        // Eight zeroed bytes take the five that are read, which leaves a terminator for the
        // std::string below.
        char data[8] = {};
        CHECK(file.readBlock(data, sizeof data) == 5);
        CHECK(std::string(data) == "hello");
        file.close();
        // Removing the file here lets the raw pass start without one, as the buffered pass did.
        CHECK(VFile::remove(name));
        CHECK_FALSE(VFile::exists(name));
    }
}

TEST_CASE("on Windows 9x files are opened through the ANSI code page")
{
    TempFolder folder;
    const VString name = folder.file("ansi.txt");
    writeFile(name, "abc");
    // Declared after the folder and the file are made, so the set-up runs without it. Locals are
    // destroyed in reverse order, so it is also gone before the folder is.
    const vtest::WindowsVersionOverride windows95(2);
    VFile file(name);
    CHECK(file.open(IoModeRead));
    CHECK(file.size() == 3);
    CHECK(file.getch() == 'a');
    file.close();
    CHECK(VFile::exists(name));
    CHECK(VFile::remove(name));
    CHECK_FALSE(VFile::exists(name));
}

TEST_CASE("on Windows 9x a name the ANSI code page cannot spell is refused, never taken for a look-alike")
{
    TempFolder folder;
    // This file is the bait: if the look-alike name were converted to bat.txt, the truncating open
    // would empty it and the remove would delete it.
    writeFile(folder.file("bat.txt"), "kept");
    const vtest::WindowsVersionOverride windows95(2);
    // The code page has no a with macron; converted as best it can, the name would be bat.txt.
    const VChar lookAlike[] = {VChar('b'), VChar(ushort(0x0101)), VChar('t'), VChar('.'), VChar('t'), VChar('x'),
                               VChar('t')};
    for (const VString& name : {folder.file(VString(lookAlike, 7)), folder.file(foreignName())}) {
        CAPTURE(latin1(name));
        checkRefusedOn9x(folder, name);
    }
    // The list of names would not reveal a file that had been emptied, so the content is checked
    // too.
    CHECK(readFile(folder.file("bat.txt")) == "kept");
    // A null result is how the conversion reports a name it cannot spell; a name it can spell
    // comes back byte for byte, with 0xE9 unchanged.
    CHECK(velto_ansi_name(folder.file(VString(lookAlike, 7))).isNull());
    CHECK(std::string(velto_ansi_name("caf\xe9.txt").data()) == "caf\xe9.txt");
}

TEST_CASE("on Windows 9x a network name gets backslashes around its server")
{
    // Only the two leading slashes and the one after the server change; the slash before f.txt
    // stays as it is.
    CHECK(latin1(velto_win95_name("//host/share/f.txt")) == "\\\\host\\share/f.txt");
    CHECK(latin1(velto_win95_name("//host")) == "\\\\host");
    CHECK(latin1(velto_win95_name("C:/a/b")) == "C:/a/b");
    // A double slash further inside the path does not make it a network name, so nothing is
    // changed.
    CHECK(latin1(velto_win95_name("/x//y")) == "/x//y");
}

TEST_CASE("writing alone empties a buffered file but not a raw one")
{
    TempFolder folder;
    const VString name = folder.file("kept.txt");
    for (const int how : {Buffered, Raw}) {
        writeFile(name, "abcdef");
        VFile file(name);
        CHECK(file.open(IoModeWrite | how));
        file.writeBlock("XY", 2);
        file.close();
        // Neither open asks for truncation. The raw write replaces the first two of six bytes and
        // leaves "cdef", while the buffered open has already emptied the file.
        CHECK(readFile(name) == (how == Raw ? "XYcdef" : "XY"));
    }
}

TEST_CASE("opening fails with status 5 for a missing folder, a directory and a locked file, and harms nothing")
{
    MessageLog log;
    TempFolder folder;
    const VString missing = folder.file("no such folder/file.txt");
    const VString locked = folder.file("locked.txt");
    writeFile(locked, "keep me");
    // Another handle that lets others only read: opening for writing is refused, as for a read-only file
    // (which the tests cannot make: they run with the rights of the Unix superuser).
    const HANDLE lock =
        CreateFileW(wide(locked).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);

    for (const int how : {Buffered, Raw}) {
        CAPTURE(how);
        VFile file(missing);
        CHECK_FALSE(file.open(IoModeWrite | how));
        CHECK(file.status() == IoStatusOpenFailed);
        // Read-write mode creates a missing file, but it does not create the missing folder above
        // it.
        CHECK_FALSE(file.open(IoModeReadWrite | how));
        CHECK(file.status() == IoStatusOpenFailed);
        CHECK_FALSE(file.isOpen());

        // The folder exists but is no file, so even opening it for reading has to fail.
        file.setName(folder.path());
        CHECK_FALSE(file.open(IoModeRead | how));
        CHECK(file.status() == IoStatusOpenFailed);

        // Read and write on a locked file must fail rather than fall back to creating it afresh.
        file.setName(locked);
        CHECK_FALSE(file.open(IoModeReadWrite | how));
        CHECK(file.status() == IoStatusOpenFailed);
        CHECK(readFile(locked) == "keep me");
        // The lock shares reading, so the same object opens normally after its failures and sees
        // all 7 bytes.
        CHECK(file.open(IoModeRead | how));
        CHECK(file.size() == 7);
    }
    // The lock does not share deletion, so the file could not be deleted while this handle stayed
    // open.
    CloseHandle(lock);
    // These failures are reported through the status alone; no message is sent.
    CHECK(log.count() == 0);
}

TEST_CASE("read and write without truncation create a missing file and keep an existing one")
{
    TempFolder folder;
    for (const int how : {Buffered, Raw}) {
        // Each mode gets its own name, so that the first open in both passes meets a missing file.
        const VString name = folder.file(how == Raw ? "raw.txt" : "buffered.txt");
        VFile file(name);
        CHECK(file.open(IoModeReadWrite | how));
        file.writeBlock("abc", 3);
        file.close();
        // The second open finds the three bytes: it must neither empty the file nor start at its
        // end.
        CHECK(file.open(IoModeReadWrite | how));
        CHECK(file.size() == 3);
        CHECK(file.getch() == 'a');
        file.close();
        CHECK(readFile(name) == "abc");
    }
}

TEST_CASE("a read-write file is repositioned between reading and writing")
{
    TempFolder folder;
    const VString name = folder.file("mixed.txt");
    for (const int how : {Buffered, Raw}) {
        writeFile(name, "abcdef");
        VFile file(name);
        // C streams need a reposition when they switch between reading and writing; here the
        // caller does none. Reading takes a at 0, X lands at 1, reading takes c at 2, YZ fills 3
        // and 4, and the last read finds only f at 5, which leaves the position at 6.
        CHECK(file.open(IoModeReadWrite | how));
        CHECK(file.getch() == 'a');
        CHECK(file.putch('X') == 'X');
        CHECK(file.getch() == 'c');
        CHECK(file.writeBlock("YZ", 2) == 2);
        char rest[4] = {};
        CHECK(file.readBlock(rest, 3) == 1);
        CHECK(std::string(rest) == "f");
        CHECK(file.at() == 6);
        file.close();
        CHECK(readFile(name) == "aXcYZf");
    }

    // In text mode the stream's offset counts the carriage returns that reading left out, so the write
    // lands where reading stopped, not at the count of characters read.
    writeFile(name, "a\r\nbc");
    VFile text(name);
    CHECK(text.open(IoModeReadWrite | IoModeTranslate));
    CHECK(text.getch() == 'a');
    CHECK(text.getch() == '\n');
    // Two characters were read but three bytes consumed, so X replaces b at offset 3; offset 2
    // would have overwritten the line feed.
    CHECK(text.putch('X') == 'X');
    text.close();
    CHECK(readFile(name) == "a\r\nXc");

    // Bytes pushed back there stand for what the file holds: a line feed for a pair or for itself alone.
    struct PushBack {
        std::string content;
        int reads;
        // Pushed back in this order, so the byte read last comes first.
        std::vector<int> back;
        std::string written;
    };
    // In the first case four reads reach offset 5; b steps back to 4 and the lone line feed to 3,
    // where X lands. In the second, five reads reach offset 7; c steps back to 6, the line feed to
    // 4 because it stands for a pair, and b to 3.
    const PushBack cases[] = {
        {"a\r\n\nbc", 4, {'b', '\n'}, "a\r\nXbc"},
        {"\r\nab\r\ncd", 5, {'c', '\n', 'b'}, "\r\naX\r\ncd"},
    };
    for (const PushBack& c : cases) {
        writeFile(name, c.content);
        VFile pushed(name);
        CHECK(pushed.open(IoModeReadWrite | IoModeTranslate));
        for (int i = 0; i < c.reads; ++i)
            CHECK(pushed.getch() != -1);
        for (const int byte : c.back)
            CHECK(pushed.ungetch(byte) == byte);
        CHECK(pushed.putch('X') == 'X');
        pushed.close();
        CHECK(readFile(name) == c.written);
    }
}

TEST_CASE("pushed-back bytes are kept in memory and never written to the file")
{
    TempFolder folder;
    const VString name = folder.file("unget.txt");
    writeFile(name, "abc");
    for (const int how : {Buffered, Raw}) {
        VFile file(name);
        CHECK(file.open(IoModeRead | how));
        CHECK(file.getch() == 'a');
        CHECK(file.getch() == 'b');
        CHECK(file.ungetch('b') == 'b');
        // Two bytes are pushed back in a row, and each moves the position back by one, from 2 to
        // 0.
        CHECK(file.ungetch('a') == 'a');
        CHECK(file.at() == 0);
        CHECK_FALSE(file.atEnd());
        char data[4] = {};
        // The block is joined from both sources: a and b come from memory, c from the file.
        CHECK(file.readBlock(data, 3) == 3);
        CHECK(std::string(data) == "abc");
        CHECK(file.atEnd());
        CHECK(file.ungetch('c') == 'c');
        // A pushed-back byte is there to be read again, so the file is no longer at its end.
        CHECK_FALSE(file.atEnd());
        CHECK(file.getch() == 'c');
    }

    // In append mode nothing goes to the end of the file either.
    VFile file(name);
    CHECK(file.open(IoModeRead | IoModeAppend | Raw));
    // Append mode opens at the end, so the position is moved before reading. Had the pushed-back b
    // been written, append mode would have left "abcb".
    file.at(1);
    CHECK(file.getch() == 'b');
    CHECK(file.ungetch('b') == 'b');
    CHECK(file.getch() == 'b');
    file.close();
    CHECK(readFile(name) == "abc");
}

TEST_CASE("append mode with reading gives a writable file positioned at its end")
{
    TempFolder folder;
    const VString name = folder.file("log.txt");
    writeFile(name, "one\n");
    for (const int how : {Buffered, Raw}) {
        VFile file(name);
        // No write flag is given: append is enough to make the file writable. Both passes add to
        // the same file, hence two copies of "two" at the end.
        CHECK(file.open(IoModeRead | IoModeAppend | how));
        CHECK(file.isWritable());
        CHECK(file.at() == int(file.size()));
        CHECK(file.writeBlock("two\n", 4) == 4);
        file.close();
    }
    CHECK(readFile(name) == "one\ntwo\ntwo\n");
}

TEST_CASE("buffered and raw reads report a short read at the end, then failure")
{
    TempFolder folder;
    const VString name = folder.file("short.txt");
    writeFile(name, "abcd");
    for (const int how : {Buffered, Raw}) {
        VFile file(name);
        CHECK(file.open(IoModeRead | how));
        char data[16] = {};
        // Getting 4 of 10 bytes still counts as success. Only the next read, which finds nothing,
        // sets the failure status, and it returns 0 rather than -1.
        CHECK(file.readBlock(data, 10) == 4);
        CHECK(file.status() == IoStatusOk);
        CHECK(file.atEnd());
        CHECK(file.readBlock(data, 10) == 0);
        CHECK(file.status() == IoStatusReadFailed);
        CHECK(file.getch() == -1);
    }
}

TEST_CASE("buffered line reads count every byte they consume, also 0 bytes, and end with failure")
{
    TempFolder folder;
    const VString name = folder.file("lines.txt");
    // The length is given because the literal holds a 0 byte, at which the string would otherwise
    // stop after one character.
    writeFile(name, std::string("a\0b\nlast", 8));
    VFile file(name);
    CHECK(file.open(IoModeRead));
    char line[32];
    CHECK(file.readLine(line, sizeof line) == 4);
    // Five bytes are compared: the four of the line and the terminator stored behind them.
    CHECK(std::memcmp(line, "a\0b\n", 5) == 0);
    CHECK(file.at() == 4);
    // A size of 3 leaves room for two characters and the terminator; the rest of the line stays
    // for the next call.
    CHECK(file.readLine(line, 3) == 2);
    CHECK(std::string(line) == "la");
    CHECK(file.readLine(line, sizeof line) == 2);
    CHECK(std::string(line) == "st");
    CHECK(file.atEnd());
    CHECK(file.readLine(line, sizeof line) == -1);
    CHECK(file.status() == IoStatusReadFailed);
    file.close();

    // Raw files read lines byte by byte, and their count includes the terminator.
    CHECK(file.open(IoModeRead | IoModeRaw));
    // The first line has 4 bytes, so the raw count is 5 while the position is still 4.
    CHECK(file.readLine(line, sizeof line) == 5);
    CHECK(file.at() == 4);
}

TEST_CASE("a text-mode file translates line ends and finds its end by reading")
{
    TempFolder folder;
    const VString name = folder.file("crlf.txt");
    writeFile(name, "a\r\nb\r\n");
    VFile file(name);
    CHECK(file.open(IoModeRead | IoModeTranslate));
    char line[8];
    CHECK(file.readLine(line, sizeof line) == 2);
    CHECK(std::string(line) == "a\n");
    CHECK_FALSE(file.atEnd());
    CHECK(file.readLine(line, sizeof line) == 2);
    // Four characters have come out of six bytes, so comparing the characters read with the file
    // size would not reveal the end.
    CHECK(file.atEnd());
}

TEST_CASE("the size of an open file includes bytes not yet flushed")
{
    TempFolder folder;
    const VString name = folder.file("grow.txt");
    VFile file(name);
    CHECK(file.open(IoModeReadWrite | IoModeTruncate));
    file.writeBlock("12345", 5);
    // The size counts the five written bytes before any flush or close, and the position, also 5,
    // is therefore the end.
    CHECK(file.size() == 5);
    CHECK(file.atEnd());
    file.at(0);
    CHECK_FALSE(file.atEnd());
}

TEST_CASE("a file shortened under a reader reports its end once a read fails")
{
    TempFolder folder;
    const VString name = folder.file("shrinking.txt");
    for (const int how : {Buffered, Raw}) {
        writeFile(name, std::string(100, 'x'));
        VFile file(name);
        CHECK(file.open(IoModeRead | how));
        // The VFile still has the file open, so this handle must share both reading and writing.
        const HANDLE other = CreateFileW(wide(name).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                         OPEN_EXISTING, 0, nullptr);
        SetFilePointer(other, 0, nullptr, FILE_BEGIN);
        // SetEndOfFile cuts at the current pointer, which was just set to 0, so all 100 bytes go.
        SetEndOfFile(other);
        CloseHandle(other);
        char data[8];
        // The file is already empty, but the reader does not notice until a read fails.
        CHECK_FALSE(file.atEnd());
        CHECK(file.readBlock(data, 8) == 0);
        CHECK(file.status() == IoStatusReadFailed);
        CHECK(file.atEnd());
    }
}

TEST_CASE("writes to a full device report disk full, through the write, the flush or the close")
{
    // Reaches the Unix device /dev/full, where writes fail for lack of space; this needs drive Z
    // to stand for the Unix root, as Wine sets it up by default.
    const VString full("Z:\\dev\\full");
    VFile raw(full);
    CHECK(raw.open(IoModeWrite | IoModeRaw));
    CHECK(raw.writeBlock("data", 4) == -1);
    CHECK(raw.status() == IoStatusNoResources);
    raw.close();

    VFile buffered(full);
    CHECK(buffered.open(IoModeReadWrite));
    // The four bytes only reach the buffer, so the write succeeds and the error waits for the
    // flush.
    CHECK(buffered.writeBlock("data", 4) == 4);
    CHECK(buffered.status() == IoStatusOk);
    buffered.flush();
    CHECK(buffered.status() == IoStatusNoResources);

    VFile closing(full);
    CHECK(closing.open(IoModeReadWrite));
    closing.putch('x');
    // With no flush before it, close is the first to send the byte, and it reports its own status
    // instead of IoStatusNoResources. Closing again keeps that status.
    closing.close();
    CHECK(closing.status() == IoStatusCloseFailed);
    closing.close();
    CHECK(closing.status() == IoStatusCloseFailed);
}

TEST_CASE("file operations are refused when closed, in the wrong mode or given no data")
{
    MessageLog log;
    TempFolder folder;
    VFile file;
    CHECK_FALSE(file.open(IoModeRead));
    CHECK(log.last() == "VFile::open: No file name specified");
    file.setName(folder.file("refuse.txt"));
    // Append alone says where to write but grants no access; a read or write flag must come with
    // it.
    CHECK_FALSE(file.open(IoModeAppend));
    CHECK(log.last() == "VFile::open: File access not specified");
    char data[4];
    CHECK(file.readBlock(data, 1) == -1);
    CHECK(log.last() == "VFile::readBlock: File not open");
    CHECK_FALSE(file.at(0));
    CHECK(log.last() == "VFile::at: File is not open");
    CHECK(file.size() == 0);

    CHECK(file.open(IoModeWrite));
    CHECK_FALSE(file.open(IoModeWrite));
    CHECK(log.last() == "VFile::open: File already open");
    // The file is open for writing only, yet the null pointer is reported, so that check comes
    // before the one on the mode.
    CHECK(file.readBlock(nullptr, 1) == -1);
    CHECK(log.last() == "VFile::readBlock: Null pointer error");
    CHECK(file.writeBlock(nullptr, 1) == -1);
    CHECK(log.last() == "VFile::writeBlock: Null pointer error");
    CHECK(file.getch() == -1);
    CHECK(log.last() == "VFile::getch: Read operation not permitted");
    CHECK(file.ungetch('x') == -1);
    CHECK(log.last() == "VFile::ungetch: Read operation not permitted");
    file.setName(folder.file("other.txt"));
    CHECK(log.last() == "VFile::setName: File is open");
    // Renaming an open file not only warns but also closes it.
    CHECK_FALSE(file.isOpen());
    CHECK_FALSE(VFile::remove(VString()));
    CHECK(log.last() == "VFile::remove: Empty or null file name");
}
