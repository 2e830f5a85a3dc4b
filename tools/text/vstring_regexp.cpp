#include <vregexp.h>
#include <vstring.h>

// The result is built in one pass over the original text, which is what replacing in place and scanning
// on after the replacement would meet: the text after the resume position is the original's. Only the
// character before that position differs, and only word boundaries look at it, so the search is told
// what stands there now: the end of the replacement, or nothing when all before it was removed. A match
// found at the start again after an empty replacement is not taken, so an anchored expression is
// replaced once.
VString& VString::replace(const VRegExp& rx, const VString& s)
{
    if (isEmpty())
        return *this;
    const VString text(*this);
    const uint len = text.length();
    VString result;
    uint position = 0;
    while (position < len) {
        int matchLength = 0;
        int at;
        if (position == 0) {
            at = rx.match(text, 0, &matchLength, false);
        } else {
            // With nothing before it the resume position starts the text, where no word continues.
            const VChar previous = result.isEmpty() ? VChar(' ') : result.at(result.length() - 1);
            at = rx.matchAfter(text, int(position), &matchLength, previous);
        }
        if (at < 0)
            break;
        result += text.mid(position, uint(at) - position);
        result += s;
        position = uint(at) + uint(matchLength);
        if (matchLength == 0)
            break;
    }
    result += text.mid(position);
    if (result.isNull())
        result = "";
    return *this = result;
}
