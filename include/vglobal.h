#ifndef VGLOBAL_H
#define VGLOBAL_H

/// Basic types, diagnostics and the internal consistency checks shared by every part of Velto.

#include <cstddef>
#include <cstdint>

#define VELTO_VERSION_STR "1.0.0"
#define VELTO_VERSION 0x010000

using uchar = unsigned char;
using ushort = unsigned short;
using uint = unsigned int;
using ulong = unsigned long;

using VInt8 = std::int8_t;
using VUInt8 = std::uint8_t;
using VInt16 = std::int16_t;
using VUInt16 = std::uint16_t;
using VInt32 = std::int32_t;
using VUInt32 = std::uint32_t;
using VInt64 = std::int64_t;
using VUInt64 = std::uint64_t;

template <typename T>
constexpr const T& vMin(const T& a, const T& b)
{
    return b < a ? b : a;
}
template <typename T>
constexpr const T& vMax(const T& a, const T& b)
{
    return a < b ? b : a;
}
template <typename T>
constexpr T vAbs(const T& v)
{
    return v < T(0) ? -v : v;
}
constexpr int vRound(double d) { return d >= 0.0 ? int(d + 0.5) : int(d - 0.5); }

#if defined(__clang__)
#define V_PRINTF_FORMAT(f, a) __attribute__((format(printf, f, a)))
#elif defined(__GNUC__)
#define V_PRINTF_FORMAT(f, a) __attribute__((format(gnu_printf, f, a)))
#else
#define V_PRINTF_FORMAT(f, a)
#endif

// Guards and walks put their own address into the object they watch and take it out again in their
// destructor. GCC's dangling-pointer analysis cannot see the destructor, so such a store is exempted.
#if defined(__GNUC__) && !defined(__clang__)
#define V_STACK_REGISTRATION_BEGIN                                                                                     \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wdangling-pointer\"")
#define V_STACK_REGISTRATION_END _Pragma("GCC diagnostic pop")
#else
#define V_STACK_REGISTRATION_BEGIN
#define V_STACK_REGISTRATION_END
#endif

/// Kind of message passed to a message handler.
enum VMsgType {
    VWarningMsg = 1, ///< something was misused or went wrong; the program carries on
    VFatalMsg = 2    ///< the program cannot go on; the handler is expected to end it
};

/// A process-wide receiver of formatted warnings and fatal messages.
using VMsgHandler = void (*)(int type, const char* text);

/// Formats a warning printf-style. With a handler installed the text (cut at 511 characters) goes to it;
/// otherwise it is written to standard error followed by a newline.
void vWarning(const char* format, ...) V_PRINTF_FORMAT(1, 2);

/// Like vWarning, with the fatal type. Without a handler the process ends with exit code 1 after the text;
/// with one, vFatal returns when the handler returns.
void vFatal(const char* format, ...) V_PRINTF_FORMAT(1, 2);

/// Installs the process-wide message handler (null removes it) and returns the previous one.
VMsgHandler vInstallMessageHandler(VMsgHandler handler);

/// Called after a checked allocation: when \a failed is set, reports "Out of memory" for \a file and
/// \a line as a fatal message. Always returns true.
bool velto_check_allocation(bool failed, const char* file, int line);

/// Gives the machine word size in bits and whether the byte order is big-endian. Returns false, writing
/// nothing, when either pointer is null or the word size is not one Velto supports.
bool vSysInfo(int* wordSize, bool* bigEndian);

/// Reports a failed internal consistency check; never fatal.
void velto_assert_failed(const char* condition, const char* file, int line);

/// Checks an internal condition and warns "ASSERT: ..." with the file and line when it fails.
#define V_ASSERT(x) ((x) ? (void)0 : velto_assert_failed(#x, __FILE__, __LINE__))

/// Checks the result of an allocation; \a p is evaluated once.
#define V_CHECK_PTR(p) velto_check_allocation((p) == nullptr, __FILE__, __LINE__)

#endif
