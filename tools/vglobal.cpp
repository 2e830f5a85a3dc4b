#include <vglobal.h>

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::size_t MessageBufferSize = 512;

VMsgHandler messageHandler = nullptr;

struct SystemInfo {
    bool done = false;
    int wordSize = 0;
    bool bigEndian = false;
};
SystemInfo systemInfo;

void deliver(int type, const char* format, va_list args)
{
    if (messageHandler) {
        // vsnprintf cuts at the buffer's end, which keeps quoted file names from running past it.
        char buffer[MessageBufferSize];
        std::vsnprintf(buffer, sizeof buffer, format, args);
        messageHandler(type, buffer);
        return;
    }
    std::vfprintf(stderr, format, args);
    std::fputs("\n", stderr);
    std::fflush(stderr);
}

} // namespace

void vWarning(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    deliver(VWarningMsg, format, args);
    va_end(args);
}

void vFatal(const char* format, ...)
{
    const bool handled = messageHandler != nullptr;
    va_list args;
    va_start(args, format);
    deliver(VFatalMsg, format, args);
    va_end(args);
    if (!handled)
        std::exit(1);
}

VMsgHandler vInstallMessageHandler(VMsgHandler handler)
{
    const VMsgHandler previous = messageHandler;
    messageHandler = handler;
    return previous;
}

bool velto_check_allocation(bool failed, const char* file, int line)
{
    if (failed)
        vFatal("In file %s, line %d: Out of memory", file, line);
    return true;
}

void velto_assert_failed(const char* condition, const char* file, int line)
{
    vWarning("ASSERT: \"%s\" in %s (%d)", condition, file, line);
}

bool vSysInfo(int* wordSize, bool* bigEndian)
{
    V_ASSERT(wordSize != 0);
    V_ASSERT(bigEndian != 0);
    if (!wordSize || !bigEndian)
        return false;
    if (systemInfo.done) {
        *wordSize = systemInfo.wordSize;
        *bigEndian = systemInfo.bigEndian;
        return true;
    }
    systemInfo.done = true;

    int bits = 0;
    for (uint n = UINT_MAX; n != 0; n /= 2)
        ++bits;
    systemInfo.wordSize = bits;
    if (bits != 16 && bits != 32 && bits != 64) {
        vFatal("vSysInfo: Unsupported system word size %d", bits);
        return false;
    }
    const uint probe = 1;
    systemInfo.bigEndian = *reinterpret_cast<const uchar*>(&probe) == 0;

    *wordSize = systemInfo.wordSize;
    *bigEndian = systemInfo.bigEndian;
    return true;
}
