/*
 * Compiles a pattern into an array of words and finds its leftmost match by backtracking.
 * VRegExp::compile() first rewrites a wildcard as an expression, then lets Compiler build the
 * words in a fixed buffer and copies them into an array that the VRegExp owns. Each search goes
 * through VRegExp::run(), which makes a Matcher for that one text and tries start positions from
 * left to right. The program depends on the pattern and both flags, so a change to one of them
 * needs a new compile(). An empty or malformed pattern leaves an error code and no program, and
 * searches then return -1.
 */
#include <vregexp.h>

#include <vchar.h>

#include "vhexdigit_p.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <unordered_set>
#include <vector>

namespace {

// Program words. A class word carries its entry count in the low 16 bits; each entry is
// (low << 16) | high, or the white-space or digit word.
constexpr uint Literal = 0x40000000;
// A class word has its count in the low half, so it is recognised under HighMask; the words from
// Space down to End are compared whole.
constexpr uint Class = 0x20010000;
constexpr uint NegatedClass = 0x20020000;
// Space, Digit, WordStart and WordEnd lie above 0xFFFF, which lets escaped() return them in the
// same uint as a plain character code.
constexpr uint Space = 0x10010000;
constexpr uint Digit = 0x10020000;
constexpr uint LineStart = 0x80010000;
constexpr uint LineEnd = 0x80020000;
constexpr uint WordStart = 0x80030000;
constexpr uint WordEnd = 0x80040000;
constexpr uint AnyChar = 0x80050000;
constexpr uint Closure = 0x80070000;
constexpr uint Option = 0x80080000;
// The same 0 also closes the item of a closure or option, so a walk over the program must step by
// whole items and not look for the first 0.
constexpr uint End = 0;

constexpr uint HighMask = 0xFFFF0000;

// ErrorEmpty is set by VRegExp::compile() itself; the other two come from Compiler. An error of 0
// does not prove that a program exists, since its allocation can fail.
constexpr int ErrorEmpty = 1;
constexpr int ErrorSyntax = 2;
constexpr int ErrorTooLong = 4;

// The compiled program, its end word included, must stay below this many words.
constexpr uint MaxProgramWords = 1024;

constexpr uint NoPosition = 0xFFFFFFFF;

// Only A to Z are folded, whatever the locale; accented Latin letters keep their case.
ushort asciiLower(ushort c) { return c >= 'A' && c <= 'Z' ? ushort(c + ('a' - 'A')) : c; }

bool isClassWord(uint word) { return (word & HighMask) == Class || (word & HighMask) == NegatedClass; }

uint itemWords(const uint* item) { return isClassWord(*item) ? 1 + (*item & 0xFFFF) : 1; }

// The added ^ and $ make a wildcard cover the whole text: *.cpp becomes ^.*\.cpp$. Each character
// yields at most two, hence the reserved size. A backslash is an ordinary character in a wildcard
// and is escaped like the dot.
VString wildcardToExpression(const VString& wildcard)
{
    std::vector<VChar> expression;
    expression.reserve(2 * wildcard.length() + 2);
    expression.push_back('^');
    const uint length = wildcard.length();
    for (uint i = 0; i < length; ++i) {
        const VChar c = wildcard.at(i);
        if (c == '*') {
            // A run of stars matches what one does; as one closure it is tried once, not once for every star.
            while (i + 1 < length && wildcard.at(i + 1) == '*')
                ++i;
            expression.push_back('.');
            expression.push_back('*');
        } else if (c == '?') {
            expression.push_back('.');
        } else if (c == '.' || c == '+' || c == '\\' || c == '$' || c == '^') {
            expression.push_back('\\');
            expression.push_back(c);
        } else if (c == '[' && i + 1 < length && wildcard.at(i + 1) == '^') {
            // Copied as a pair so that ^ still negates the class; the branch above would have
            // escaped it into an ordinary member.
            expression.push_back('[');
            expression.push_back('^');
            ++i;
        } else {
            expression.push_back(c);
        }
    }
    expression.push_back('$');
    return VString(expression.data(), uint(expression.size()));
}

// Turns a pattern into program words, with the bounds of the buffer tested before every write.
class Compiler {
public:
    // The pattern is held by reference and must outlive the compiler.
    Compiler(const VString& pattern, bool caseSensitive)
        : m_pattern(pattern)
        , m_length(pattern.length())
        , m_caseSensitive(caseSensitive)
    {}

    int run()
    {
        while (m_pos < m_length && m_error == 0)
            item();
        if (m_error == 0)
            put(End);
        return m_error;
    }

    const uint* words() const { return m_words; }
    uint size() const { return m_used; }

private:
    // What the previous item allows a repetition to do.
    enum class Previous { None, Repeatable, Fixed };

    ushort charAt(uint i) const { return m_pattern.at(i).code(); }

    // With 1024 as the limit, m_used + n may reach 1022, and the end word makes 1023. Call this
    // before put(), which tests nothing itself.
    bool room(uint n)
    {
        if (m_used + n + 1 >= MaxProgramWords) {
            m_error = ErrorTooLong;
            return false;
        }
        return true;
    }

    void put(uint word)
    {
        // The end word always has room: room() keeps one word back for it.
        m_words[m_used++] = word;
    }

    // Must run before the item's first put(): repeat() takes everything from m_itemStart to m_used
    // as the item to be repeated.
    void startItem(Previous kind)
    {
        m_itemStart = m_used;
        m_previous = kind;
    }

    void item()
    {
        const ushort c = charAt(m_pos);
        if (c > 0xFF) {
            ++m_pos;
            literal(c, false);
            return;
        }
        switch (c) {
        case '$':
            ++m_pos;
            if (m_pos == m_length)
                single(LineEnd, Previous::Fixed);
            else
                literal(c, true);
            return;
        case '^':
            ++m_pos;
            // m_pos has already moved on, so 1 means that ^ was the first character. Anywhere else
            // it is a literal, as $ is anywhere but at the end.
            if (m_pos == 1)
                single(LineStart, Previous::Fixed);
            else
                literal(c, true);
            return;
        case '.':
            ++m_pos;
            single(AnyChar, Previous::Repeatable);
            return;
        case '*':
        case '+':
        case '?':
            ++m_pos;
            repeat(c);
            return;
        case '[':
            characterClass();
            return;
        default:
            break;
        }
        // Plain characters and escapes meet here. An escaped operator such as \* comes back as a
        // code and becomes a literal, while \< and \> become Fixed, because a test that consumes
        // no character cannot be repeated.
        const uint value = escaped();
        if (value <= 0xFFFF)
            literal(ushort(value), true);
        else
            single(value, value == Space || value == Digit ? Previous::Repeatable : Previous::Fixed);
    }

    void single(uint word, Previous kind)
    {
        if (!room(1))
            return;
        startItem(kind);
        put(word);
    }

    // Folding the program's side once means that literalAt() has to fold only the character from
    // the text.
    void literal(ushort c, bool mayFold)
    {
        if (mayFold && !m_caseSensitive)
            c = asciiLower(c);
        single(Literal | c, Previous::Repeatable);
    }

    // X* and X? put the repetition word before X and a 0 word after it; X+ becomes X X*.
    void repeat(ushort op)
    {
        // Rejects an operator with nothing to repeat, as in *a, and one after an anchor, as in ^*.
        if (m_previous != Previous::Repeatable) {
            m_error = ErrorSyntax;
            return;
        }
        uint start = m_itemStart;
        const uint length = m_used - start;
        // The item is copied and the copy becomes the closure: a+ turns from [a] into [a, a] and
        // then into [a, Closure, a, 0].
        if (op == '+') {
            if (!room(length))
                return;
            for (uint i = 0; i < length; ++i)
                put(m_words[start + i]);
            start += length;
        }
        // Two words are added: the operator in front of the item and the 0 behind it.
        if (!room(2))
            return;
        // The regions overlap, so this has to be memmove. The item moves up by one word, m_used
        // follows it, and put() then writes the closing 0 directly after it.
        std::memmove(m_words + start + 1, m_words + start, length * sizeof(uint));
        m_words[start] = op == '?' ? Option : Closure;
        m_used += 1;
        put(End);
        m_itemStart = start;
        // A second operator, as in a**, is therefore a syntax error. It also guarantees that a
        // repeated item matches exactly one character, on which runOf() and itemAt() rely.
        m_previous = Previous::Fixed;
    }

    void characterClass()
    {
        ++m_pos;
        if (m_pos >= m_length) {
            m_error = ErrorSyntax;
            return;
        }
        bool negated = false;
        if (charAt(m_pos) == '^') {
            negated = true;
            if (++m_pos >= m_length) {
                m_error = ErrorSyntax;
                return;
            }
        }
        if (!room(1))
            return;
        startItem(Previous::Repeatable);
        // Holds the place of the class word, whose count is known only after the closing bracket.
        // For [0-9_] the result is Class | 2, 0x00300039, 0x005F005F.
        put(0);
        uint count = 0;
        // A ] in first place is a member, not the end, so []a] matches ] or a. Running out of
        // pattern before the closing bracket is a syntax error.
        for (bool first = true;; first = false) {
            if (m_pos >= m_length) {
                m_error = ErrorSyntax;
                return;
            }
            if (!first && charAt(m_pos) == ']') {
                ++m_pos;
                break;
            }
            if (!classMember(count))
                return;
        }
        m_words[m_itemStart] = (negated ? NegatedClass : Class) | count;
    }

    bool classEntry(uint word, uint& count)
    {
        if (!room(1))
            return false;
        put(word);
        ++count;
        return true;
    }

    bool classMember(uint& count)
    {
        uint low = escaped();
        if (low == Space || low == Digit)
            return classEntry(low, count);
        // Word tests have no meaning inside a class, so \< and \> stand for the bare characters
        // there.
        if (low == WordStart || low == WordEnd)
            low = low == WordStart ? '<' : '>';
        uint high = low;
        // A hyphen directly before the closing bracket is not a range: [a-] holds a and the
        // hyphen.
        if (m_pos + 1 < m_length && charAt(m_pos) == '-' && charAt(m_pos + 1) != ']') {
            ++m_pos;
            const uint other = escaped();
            if (other > 0xFFFF) {
                // A class word cannot end a range: take the three as members of their own.
                return classEntry(low << 16 | low, count) && classEntry('-' << 16 | '-', count) &&
                       classEntry(other == Space || other == Digit ? other : low << 16 | low, count);
            }
            high = other;
            // A reversed range such as [z-a] is accepted. The swap also keeps entries apart from
            // Space and Digit: in a range the low half is never smaller than the high half, while
            // in those two words it is.
            if (high < low)
                std::swap(low, high);
        }
        return classEntry(low << 16 | high, count);
    }

    // One character of the pattern with its escape: a code, or the white-space, digit or word words.
    uint escaped()
    {
        // The caller must ensure that m_pos is inside the pattern; at least one character is
        // always consumed.
        const ushort c = charAt(m_pos++);
        if (c != '\\')
            return c;
        // A lone backslash at the end of the pattern stands for itself.
        if (m_pos >= m_length)
            return '\\';
        const ushort next = charAt(m_pos++);
        // The letter is lowered first, so \S means the same as \s and not its opposite.
        switch (asciiLower(next)) {
        case 'b':
            return 8;
        case 'f':
            return 12;
        case 'n':
            return 10;
        case 'r':
            return 13;
        case 't':
            return 9;
        case 's':
            return Space;
        case 'd':
            return Digit;
        case '<':
            return WordStart;
        case '>':
            return WordEnd;
        case 'x': {
            // At most four digits are read, so the value stays within 0xFFFF and cannot be
            // mistaken for a class word. \x41 gives 4 * 16 + 1 = 65; with no digit after the x the
            // value is 0.
            uint value = 0;
            for (int digits = 0; digits < 4 && m_pos < m_length && velto_hex_value(charAt(m_pos)) >= 0; ++digits)
                value = value * 16 + uint(velto_hex_value(charAt(m_pos++)));
            return value;
        }
        default:
            break;
        }
        // Up to three octal digits, the first included: \101 gives (1 * 8 + 0) * 8 + 1 = 65.
        if (next >= '0' && next <= '7') {
            uint value = next - '0';
            for (int digits = 1; digits < 3 && m_pos < m_length; ++digits) {
                const ushort d = charAt(m_pos);
                if (d < '0' || d > '7')
                    break;
                value = value * 8 + (d - '0');
                ++m_pos;
            }
            return value;
        }
        return next;
    }

    const VString& m_pattern;
    const uint m_length;
    const bool m_caseSensitive;
    uint m_pos = 0;
    int m_error = 0;
    // Not initialised; only the first m_used words hold anything, and only those are copied out.
    uint m_words[MaxProgramWords];
    uint m_used = 0;
    uint m_itemStart = 0;
    Previous m_previous = Previous::None;
};

// Matches a program at one position of a text by backtracking over closures and options.
class Matcher {
public:
    /// \a previous, when given, stands in for the character before \a from in the word tests.
    Matcher(const uint* program, const VString& text, uint lineStart, bool caseSensitive, uint from,
            const VChar* previous)
        : m_program(program)
        , m_text(text)
        , m_length(text.length())
        , m_lineStart(lineStart)
        , m_caseSensitive(caseSensitive)
    {
        if (previous && from > 0) {
            m_replacedPos = from - 1;
            m_replacedIsWord = isWordCode(previous->code());
        }
        // Steps by wordsOf() because the 0 that closes a closure, or a class entry for character
        // 0, would otherwise look like the end of the program.
        for (const uint* p = program; *p != End; p += wordsOf(p)) {
            if (*p == Closure || *p == Option)
                ++m_branches;
        }
    }

    /// The number of characters matched from \a pos, or -1.
    int matchAt(uint pos) { return run(m_program, pos); }

    /// How many characters in a row from \a pos match \a item, the item that a closure repeats.
    uint runOf(const uint* item, uint pos) const
    {
        // A dot matches every character, so the run reaches to the end of the text without a loop.
        // This needs pos <= m_length.
        if (*item == AnyChar)
            return m_length - pos;
        uint count = 0;
        while (itemAt(item, pos + count))
            ++count;
        return count;
    }

    bool literalAt(uint word, uint pos) const
    {
        if (pos >= m_length)
            return false;
        // Without case sensitivity the literal is already in lower case, so only the text's
        // character is folded; a literal above 0xFF is compared exactly in both modes.
        const ushort literal = ushort(word & 0xFFFF);
        const ushort c = m_text.at(pos).code();
        if (!m_caseSensitive && literal <= 0xFF)
            return c <= 0xFF && asciiLower(c) == literal;
        return c == literal;
    }

private:
    static uint wordsOf(const uint* p)
    {
        if (*p == Closure || *p == Option)
            return 1 + itemWords(p + 1) + 1;
        return itemWords(p);
    }

    static bool isWordCode(ushort c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    }

    bool isWordChar(uint pos) const
    {
        if (pos == m_replacedPos)
            return m_replacedIsWord;
        return pos < m_length && isWordCode(m_text.at(pos).code());
    }

    // Needs pos < m_length, which itemAt() has checked. Codes are compared as they stand, without
    // the folding that literalAt() does.
    bool classAt(const uint* item, uint pos) const
    {
        const VChar c = m_text.at(pos);
        const uint code = c.code();
        const uint count = *item & 0xFFFF;
        bool found = false;
        for (uint i = 1; i <= count && !found; ++i) {
            const uint entry = item[i];
            if (entry == Space)
                found = c.isSpace();
            else if (entry == Digit)
                found = c.isDigit();
            else
                found = code >= (entry >> 16) && code <= (entry & 0xFFFF);
        }
        return (*item & HighMask) == NegatedClass ? !found : found;
    }

    // One character against a one-character item.
    bool itemAt(const uint* item, uint pos) const
    {
        if (pos >= m_length)
            return false;
        const uint word = *item;
        if ((word & HighMask) == Literal)
            return literalAt(word, pos);
        if (isClassWord(word))
            return classAt(item, pos);
        if (word == Space)
            return m_text.at(pos).isSpace();
        if (word == Digit)
            return m_text.at(pos).isDigit();
        return word == AnyChar;
    }

    // The rest of the program after a closure or an option. Its result depends only on the place
    // in the program and the text position, so failures are remembered: without that, patterns
    // such as *a*a*a*b take time exponential in the number of closures.
    int rest(const uint* p, uint pos)
    {
        // With a single closure or option, what follows it cannot branch again, so remembering
        // failures would only cost time.
        if (m_branches < 2)
            return run(p, pos);
        // Place in the program in the high half, text position in the low half. The set stays
        // valid across matchAt() calls because text, line start and program do not change during a
        // Matcher's life.
        const VUInt64 key = VUInt64(p - m_program) << 32 | pos;
        if (m_failed.count(key))
            return -1;
        const int matched = run(p, pos);
        // Only failures are stored, since a success is passed straight up and ends the search.
        if (matched < 0)
            m_failed.insert(key);
        return matched;
    }

    // Returns the length counted from its own start, so callers add what they consumed before it.
    // Plain items advance in the loop; only closures and options recurse, through rest(), so the
    // depth is bounded by their number and not by the length of the text.
    int run(const uint* p, uint pos)
    {
        const uint start = pos;
        for (;;) {
            const uint word = *p;
            switch (word) {
            case End:
                return int(pos - start);
            case LineStart:
                if (pos != m_lineStart)
                    return -1;
                ++p;
                continue;
            case LineEnd:
                if (pos != m_length)
                    return -1;
                ++p;
                continue;
            case WordStart:
                // At the line start the character before pos is not looked at, so a word can begin
                // there even when the search starts in the middle of a text.
                if (!isWordChar(pos) || (pos > m_lineStart && isWordChar(pos - 1)))
                    return -1;
                ++p;
                continue;
            case WordEnd:
                if (isWordChar(pos) || pos == m_lineStart || pos == 0 || !isWordChar(pos - 1))
                    return -1;
                ++p;
                continue;
            case Closure: {
                const uint* item = p + 1;
                const uint* next = item + itemWords(item) + 1;
                const uint count = runOf(item, pos);
                // Longest run first, down to zero characters. For a*ab on aab the run is 2: k = 2
                // fails because no a is left, k = 1 matches ab, and the result is 0 + 1 + 2 = 3.
                for (uint k = count + 1; k-- > 0;) {
                    const int matched = rest(next, pos + k);
                    if (matched >= 0)
                        return int(pos - start + k) + matched;
                }
                return -1;
            }
            case Option: {
                const uint* item = p + 1;
                const uint* next = item + itemWords(item) + 1;
                // Taking the character is tried first; the item is skipped only if the rest then
                // fails.
                if (itemAt(item, pos)) {
                    const int matched = rest(next, pos + 1);
                    if (matched >= 0)
                        return int(pos - start + 1) + matched;
                }
                const int matched = rest(next, pos);
                return matched >= 0 ? int(pos - start) + matched : -1;
            }
            default:
                if (!itemAt(p, pos))
                    return -1;
                ++pos;
                p += itemWords(p);
                continue;
            }
        }
    }

    const uint* m_program;
    const VString& m_text;
    const uint m_length;
    const uint m_lineStart;
    const bool m_caseSensitive;
    int m_branches = 0;
    // Places from which the rest of the program is known to fail, as keys built by rest().
    std::unordered_set<VUInt64> m_failed;
    // The position whose character VString::replace has replaced, and whether the replacement is a
    // word character; no position when nothing stands in.
    uint m_replacedPos = NoPosition;
    bool m_replacedIsWord = false;
};

} // namespace

VRegExp::VRegExp() = default;

VRegExp::VRegExp(const VString& pattern, bool caseSensitive, bool wildcard)
    : m_pattern(pattern)
    , m_caseSensitive(caseSensitive)
    , m_wildcard(wildcard)
{
    compile();
}

VRegExp::VRegExp(const VRegExp& other)
    : m_pattern(other.m_pattern)
    , m_error(other.m_error)
    , m_caseSensitive(other.m_caseSensitive)
    , m_wildcard(other.m_wildcard)
{
    // If the allocation fails, the copy has the pattern but no program, and its searches return
    // -1.
    if (other.m_program) {
        m_program = new (std::nothrow) uint[other.m_programSize];
        velto_check_allocation(m_program == nullptr, "tools\\vregexp", __LINE__);
        if (m_program) {
            std::copy(other.m_program, other.m_program + other.m_programSize, m_program);
            m_programSize = other.m_programSize;
        }
    }
}

VRegExp& VRegExp::operator=(const VRegExp& other)
{
    if (this == &other)
        return *this;
    // The copy is complete before this object changes. After the swaps it holds the old array and
    // frees it on return.
    VRegExp copy(other);
    std::swap(m_pattern, copy.m_pattern);
    std::swap(m_program, copy.m_program);
    std::swap(m_programSize, copy.m_programSize);
    m_error = copy.m_error;
    m_caseSensitive = copy.m_caseSensitive;
    m_wildcard = copy.m_wildcard;
    return *this;
}

VRegExp::~VRegExp() { delete[] m_program; }

// Keeps the case and wildcard flags and compiles the new pattern under them.
VRegExp& VRegExp::operator=(const VString& pattern)
{
    m_pattern = pattern;
    compile();
    return *this;
}

void VRegExp::compile()
{
    // The old program goes first, so no early return below can leave words that belong to a
    // previous pattern.
    delete[] m_program;
    m_program = nullptr;
    m_programSize = 0;
    if (m_pattern.isEmpty()) {
        m_error = ErrorEmpty;
        return;
    }
    m_error = 0;
    const VString expression = m_wildcard ? wildcardToExpression(m_pattern) : m_pattern;
    Compiler compiler(expression, m_caseSensitive);
    m_error = compiler.run();
    if (m_error != 0)
        return;
    m_program = new (std::nothrow) uint[compiler.size()];
    velto_check_allocation(m_program == nullptr, "tools\\vregexp", __LINE__);
    if (!m_program)
        return;
    std::copy(compiler.words(), compiler.words() + compiler.size(), m_program);
    m_programSize = compiler.size();
}

int VRegExp::match(const VString& text, int index, int* len, bool indexIsStart) const
{
    return run(text, index, len, indexIsStart, nullptr);
}

// The given character counts only for the word tests. The line start stays at 0, so ^ does not
// match at a later index.
int VRegExp::matchAfter(const VString& text, int index, int* len, VChar previous) const
{
    return run(text, index, len, false, &previous);
}

int VRegExp::run(const VString& text, int index, int* len, bool indexIsStart, const VChar* previous) const
{
    if (len)
        *len = 0;
    // As a uint, a negative index exceeds the length and is rejected too. An index equal to the
    // length is valid, as an empty match can lie there.
    if (m_error != 0 || !m_program || uint(index) > text.length())
        return -1;
    const uint from = uint(index);
    Matcher matcher(m_program, text, indexIsStart ? from : 0, m_caseSensitive, from, previous);
    // A leading ^ can hold at one position only, so no later start is tried.
    if (m_program[0] == LineStart) {
        const int matched = matcher.matchAt(from);
        if (matched < 0)
            return -1;
        if (len)
            *len = matched;
        return index;
    }
    uint pos = from;
    const uint length = text.length();
    // Skips quickly to the first place where the leading literal occurs. If there is none, pos
    // equals length and one attempt fails below.
    if ((m_program[0] & HighMask) == Literal) {
        while (pos < length && !matcher.literalAt(m_program[0], pos))
            ++pos;
    }
    // The end of the text is a start as well: a* on an empty text returns 0 with length 0. For a*b
    // on aaac the attempt at 0 covers starts 0 to 3, so pos goes to 3 and the loop continues at 4.
    for (; pos <= length; ++pos) {
        const int matched = matcher.matchAt(pos);
        if (matched >= 0) {
            if (len)
                *len = matched;
            return int(pos);
        }
        // A leading closure has just tried the rest of the program after every character of its run;
        // a start inside the run would try a part of those same places again, so it fails too.
        if (m_program[0] == Closure)
            pos += matcher.runOf(m_program + 1, pos);
    }
    return -1;
}
