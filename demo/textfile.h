#ifndef DEMO_TEXTFILE_H
#define DEMO_TEXTFILE_H

// The editor's documents on disk: plain text in the text stream's default encoding, or UTF-16 with a byte-order
// mark where that encoding cannot hold the text. Reading splits at line feeds and drops a carriage return before
// a line feed, so a final line feed goes too; writing puts the text out as it is, with line feeds only.

#include <vbytearray.h>
#include <vstring.h>

#include <vector>

class VIODevice;

struct TextLines {
    std::vector<VString> lines;
    /// False when the reading stopped before the end of the device (a read failed, or U+FFFF began a line): the
    /// lines are only the first part of it.
    bool complete = true;
};

/// Reads an open device line by line until its end, or until a read fails.
TextLines readTextLines(VIODevice& device);

/// Sets \a bytes to what saving \a text writes, chosen so that reading them gives the text back but for a final
/// line feed. False when no encoding can (the text holds U+FFFF, which reading takes for the end).
bool encodeText(const VString& text, VByteArray* bytes);

/// Saves \a text under \a fileName without ever destroying the old file first: the text goes into a new file
/// beside it, which is closed and read back before it takes the old one's place. False when any step fails,
/// with the old file as it was and no new file left behind; an existing file that is write-protected, or no
/// plain file, is not replaced.
bool writeTextFile(const VString& fileName, const VString& text);

/// Puts the file \a from in the place of \a to, which may exist. False when it could not, with both files as
/// they were. The Windows half: NT replaces in one step, Windows 95 and 98 move the old file aside first.
bool replaceFile(const VString& from, const VString& to);

/// A name in the folder of \a fileName that no entry has yet: \a fileName with \a ending and, where needed, a
/// number added.
VString unusedNameBeside(const VString& fileName, const char* ending);

#endif
