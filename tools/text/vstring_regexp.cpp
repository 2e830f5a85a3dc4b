#include <vregexp.h>
#include <vstring.h>

namespace {

bool isWordChar(VChar c)
{
    const uchar cell = c.cell();
    return c.row() == 0 && ((cell >= 'a' && cell <= 'z') || (cell >= 'A' && cell <= 'Z') ||
                            (cell >= '0' && cell <= '9') || cell == '_');
}

} // namespace

// The result is built in one pass over the original text, which is what replacing in place and scanning
// on after the replacement would meet: the text after the resume position is the original's. Only the
// character before that position differs, and only word boundaries look at it; where it would change
// their answer, the search runs on that character followed by the rest. A match found at the start
// again after an empty replacement is not taken, so an anchored expression is replaced once.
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
        const bool contextDiffers = position > 0 &&
            (result.isEmpty() ? isWordChar(text.at(position - 1))
                              : isWordChar(result.at(result.length() - 1)) != isWordChar(text.at(position - 1)));
        if (contextDiffers) {
            const VChar before = result.isEmpty() ? VChar(' ') : result.at(result.length() - 1);
            const VString context = VString(before) + text.mid(position);
            at = rx.match(context, 1, &matchLength, false);
            if (at >= 0)
                at += int(position) - 1;
        } else {
            at = rx.match(text, int(position), &matchLength, false);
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
