#ifndef VREGEXP_H
#define VREGEXP_H

/// Compiled regular expressions and file-name wildcard patterns.

#include <vstring.h>

/// A small regular-expression language, or a wildcard pattern, compiled once and matched against
/// strings by backtracking.
///
/// The language: literal characters; '.' any character; '^' at the start and '$' at the end anchor
/// to the beginning and the end of the text; X* X+ X? repeat the previous item (zero or more, one or
/// more, at most once); [abc] [a-z] [^a-z] classes; escapes \b \f \n \r \t, octal \0 to \7,
/// hexadecimal \x, \s white space, \d digit (\S and \D mean the same), \< and \> word boundaries; any
/// other escaped character is itself. Parentheses and '|' are ordinary characters.
///
/// In wildcard mode '*' stands for any text and '?' for one character, and the pattern must cover
/// the whole text: *.txt matches a.txt but not a.txt.bak.
class VRegExp {
public:
    /// No pattern: match() always fails.
    VRegExp();
    /// Compiles \a pattern at once; \a caseSensitive does not apply to classes.
    VRegExp(const VString& pattern, bool caseSensitive = true, bool wildcard = false);
    VRegExp(const VRegExp& other);
    VRegExp& operator=(const VRegExp& other);
    ~VRegExp();

    /// Replaces the pattern, keeping the flags, and compiles it.
    VRegExp& operator=(const VString& pattern);

    const VString& pattern() const { return m_pattern; }
    /// False when the pattern is empty or did not compile.
    bool isValid() const { return m_program != nullptr; }

    /// The position of the first match at or after \a index in \a text, or -1 (also when the pattern
    /// is not valid or \a index is past the end). \a len, when given, receives the length of the
    /// match (0 when there is none). A '^' matches at \a index when \a indexIsStart is set, otherwise
    /// only at 0.
    int match(const VString& text, int index = 0, int* len = nullptr, bool indexIsStart = true) const;

private:
    friend class VString;
    /// match() with \a indexIsStart false, as if the character before \a index (above 0) were
    /// \a previous: VString::replace scans the original text while the text before has been replaced.
    int matchAfter(const VString& text, int index, int* len, VChar previous) const;
    int run(const VString& text, int index, int* len, bool indexIsStart, const VChar* previous) const;
    void compile();

    VString m_pattern;
    uint* m_program = nullptr;
    uint m_programSize = 0;
    int m_error = 0;
    bool m_caseSensitive = true;
    bool m_wildcard = false;
};

#endif
