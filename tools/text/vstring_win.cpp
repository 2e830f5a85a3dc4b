/*
 * Converts strings to and from the two text forms Windows uses: wide characters and the ANSI code
 * page. The wide functions copy characters unchanged, either into one shared holder or into memory
 * the caller owns. The code page functions try a stack buffer first and measure for a larger one
 * only when the system reports that it was too small. toLocal8Bit and fromLocal8Bit rest on these,
 * the latter passing on zero-terminated text only.
 */
#include "vstring_p.h"

#include <vcstring.h>

#include <cstring>
#include <cwchar>
#include <new>
#include <vector>

#include <windows.h>

namespace {

constexpr int MultiByteBufferSize = 4096;
constexpr uint FirstWideBufferSize = 256;

// Relies on VChar having the size and layout of a 16-bit WCHAR.
const WCHAR* wide(const VChar* p) { return reinterpret_cast<const WCHAR*>(p); }

// The text behind the last velto_win_wide_text result: the copy keeps the characters alive, the buffer
// holds the zero-terminated form.
struct WideText {
    VString copy;
    std::vector<wchar_t> buffer;
};

WideText& wideText()
{
    // A single instance serves all callers, so a later call can overwrite or release what an
    // earlier result points to.
    static WideText text;
    return text;
}

} // namespace

// The result belongs to the shared holder and must be used or copied before the next call. Without
// terminate it points straight at the string's characters, with no promise of a closing zero.
const wchar_t* velto_win_wide_text(const VString& s, bool terminate)
{
    WideText& text = wideText();
    text.copy = s;
    if (!terminate)
        return reinterpret_cast<const wchar_t*>(text.copy.unicode());
    const std::size_t needed = std::size_t(s.length()) + 1;
    if (text.buffer.empty())
        text.buffer.resize(FirstWideBufferSize);
    // The buffer grows to the longest text seen and never shrinks. Old contents need not survive,
    // as they are overwritten next.
    if (needed > text.buffer.size())
        text.buffer.assign(needed, 0);
    if (s.length())
        std::memcpy(text.buffer.data(), s.unicode(), std::size_t(s.length()) * sizeof(wchar_t));
    text.buffer[s.length()] = 0;
    return text.buffer.data();
}

// The caller owns the array and frees it with delete[]. Null comes back when memory runs out.
wchar_t* velto_win_wide_text_copy(const VString& s)
{
    wchar_t* copy = new (std::nothrow) wchar_t[std::size_t(s.length()) + 1];
    V_CHECK_PTR(copy);
    if (!copy)
        return nullptr;
    if (s.length())
        std::memcpy(copy, s.unicode(), std::size_t(s.length()) * sizeof(wchar_t));
    copy[s.length()] = 0;
    return copy;
}

VString velto_win_from_wide_text(const wchar_t* p)
{
    if (!p)
        return VString();
    return VString(reinterpret_cast<const VChar*>(p), uint(std::wcslen(p)));
}

// Converts the first len characters, or the whole string when len is negative or too large. A
// failed conversion warns and gives "".
VCString velto_win_to_multibyte(const VString& s, int len)
{
    // A length past the end would make the system read beyond the characters.
    if (len < 0 || uint(len) > s.length())
        len = int(s.length());
    if (len == 0)
        return VCString();
    // Short texts, the common case, convert on the stack and cost one allocation of their own size.
    char stackBuffer[MultiByteBufferSize];
    BOOL usedDefault = FALSE;
    int n = WideCharToMultiByte(CP_ACP, 0, wide(s.unicode()), len, stackBuffer, MultiByteBufferSize - 1, nullptr,
                                &usedDefault);
    if (n > 0) {
        // The size includes the terminator. It is written by hand because a conversion given an
        // explicit length does not add one.
        VCString result(n + 1);
        if (result.isNull())
            return VCString("");
        std::memcpy(result.data(), stackBuffer, std::size_t(n));
        result.data()[n] = 0;
        return result;
    }
    if (GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
        // With no output buffer the call just returns the bytes needed, so the next one can fill
        // an exact fit.
        const int needed = WideCharToMultiByte(CP_ACP, 0, wide(s.unicode()), len, nullptr, 0, nullptr, &usedDefault);
        VCString result(needed > 0 ? needed + 1 : 0);
        if (needed > 0 && !result.isNull())
            n = WideCharToMultiByte(CP_ACP, 0, wide(s.unicode()), len, result.data(), needed, nullptr, &usedDefault);
        // n is still 0 if measuring or allocating failed, which leads on to the warning.
        if (n > 0) {
            result.data()[n] = 0;
            return result;
        }
    }
    vWarning("WideCharToMultiByte cannot convert multibyte text (error %d): %s (UTF8)", int(GetLastError()),
             s.toUtf8().data());
    return VCString("");
}

// A len of -1 means zero-terminated input, and the count returned by the system then includes the
// terminator.
VString velto_win_from_multibyte(const char* s, int len)
{
    if (!s || len == 0)
        return VString();
    WCHAR stackBuffer[MultiByteBufferSize];
    std::vector<WCHAR> heapBuffer;
    WCHAR* buffer = stackBuffer;
    int n = MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, s, len, stackBuffer, MultiByteBufferSize);
    // The stack buffer holds 4096 wide characters, terminator included; longer text is measured
    // and converted again on the heap.
    if (n == 0 && GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
        const int needed = MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, s, len, nullptr, 0);
        if (needed > 0) {
            heapBuffer.resize(std::size_t(needed));
            buffer = heapBuffer.data();
            n = MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, s, len, buffer, needed);
        }
        if (n == 0 && GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
            vWarning("Size changed in MultiByteToWideChar");
            return VString();
        }
    }
    if (n == 0) {
        vWarning("MultiByteToWideChar cannot convert multibyte text");
        return VString();
    }
    // The length counts the terminator; a text given without one keeps its last character.
    if (buffer[n - 1] == 0)
        --n;
    // For "abc" passed with -1, n was 4 and is now 3.
    return VString(reinterpret_cast<const VChar*>(buffer), uint(n));
}

VCString VString::toLocal8Bit() const { return velto_win_to_multibyte(*this, -1); }

VString VString::fromLocal8Bit(const char* local8Bit, int len)
{
    if (!local8Bit)
        return VString();
    if (len < 0)
        return velto_win_from_multibyte(local8Bit, -1);
    // The text ends at the first zero within len: "ab\0cd" with 5 converts two characters.
    const void* zero = std::memchr(local8Bit, 0, std::size_t(len));
    const std::size_t n = zero ? std::size_t(static_cast<const char*>(zero) - local8Bit) : std::size_t(len);
    // The copy supplies the terminator that -1 requires, as the caller's bytes may have none. It
    // also means a length of 0 is converted as "" instead of taking the early return for empty
    // input.
    std::vector<char> terminated(local8Bit, local8Bit + n);
    terminated.push_back(0);
    return velto_win_from_multibyte(terminated.data(), -1);
}
