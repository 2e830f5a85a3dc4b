#include <vglobal.h>

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::size_t MessageBufferSize = 512;
constexpr std::size_t SourceNameSize = 128;

// The place that the checks of vSysInfo name in their messages.
constexpr const char* SysInfoSource = "tools\\vglobal";
constexpr int WordSizeCheckLine = 72;
constexpr int ByteOrderCheckLine = 73;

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

// Messages name a source as its layer folder and its base name: "tools/collections/vgcache.cpp", as the
// compiler gives it, becomes "tools\\vgcache". A name already in that form stays as it is.
const char* sourceName(const char* file, char (&name)[SourceNameSize])
{
    if (!file)
        return "(null)";
    const char* layerEnd = file;
    while (*layerEnd && *layerEnd != '/' && *layerEnd != '\\')
        ++layerEnd;
    const char* base = file;
    const char* extension = nullptr;
    for (const char* p = file; *p; ++p) {
        if (*p == '/' || *p == '\\') {
            base = p + 1;
            extension = nullptr;
        } else if (*p == '.') {
            extension = p;
        }
    }
    const int layerLength = int(layerEnd - file);
    const int baseLength = int((extension ? extension : base + __builtin_strlen(base)) - base);
    if (base == file)
        std::snprintf(name, sizeof name, "%.*s", baseLength, base);
    else
        std::snprintf(name, sizeof name, "%.*s\\%.*s", layerLength, file, baseLength, base);
    return name;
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
    if (failed) {
        char name[SourceNameSize];
        vFatal("In file %s, line %d: Out of memory", sourceName(file, name), line);
    }
    return true;
}

void velto_assert_failed(const char* condition, const char* file, int line)
{
    char name[SourceNameSize];
    vWarning("ASSERT: \"%s\" in %s (%d)", condition, sourceName(file, name), line);
}

bool vSysInfo(int* wordSize, bool* bigEndian)
{
    if (!wordSize)
        velto_assert_failed("wordSize != 0", SysInfoSource, WordSizeCheckLine);
    if (!bigEndian)
        velto_assert_failed("bigEndian != 0", SysInfoSource, ByteOrderCheckLine);
    // The results would be written through the null pointer; nothing is written instead.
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
