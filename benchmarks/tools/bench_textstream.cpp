// Times reading a 7 MB text file line by line, as the editor loads a document, and counts what it costs:
// device calls and allocations must come per line, not per character. Prints what it measured; exits with
// 1 when a bound is broken.

#include <vbuffer.h>
#include <vbytearray.h>
#include <vfile.h>
#include <vtextstream.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

namespace {

// Counts the requests that reach operator new below; code calling malloc directly is not counted.
// A plain long, so it is only right while one thread allocates.
long allocations = 0;

} // namespace

// Replaces the global allocator for the whole program, so the toolkit's inline code and the
// standard library's strings are counted alike. A zero-byte request asks malloc for 1, because
// malloc(0) may return null, which would be taken here for exhausted memory and abort.
void* operator new(std::size_t size)
{
    ++allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    std::abort();
}

// The array and nothrow forms forward to the one above, so each request counts once. The nothrow
// forms therefore abort on exhausted memory too and do not return null.
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return operator new(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t DocumentBytes = 7 * 1024 * 1024;
// Bounds per line: a line is a few device calls and the allocations of its string.
constexpr double MostDeviceCallsPerLine = 6;
constexpr double MostAllocationsPerLine = 4;

// A buffer that counts the calls a stream makes of it.
class CountingBuffer : public VBuffer {
public:
    // Each override counts first and then passes the call on; the comma expression yields the base
    // class's result unchanged.
    explicit CountingBuffer(const VByteArray& array) : VBuffer(array) {}
    long calls = 0;
    int readBlock(char* data, uint length) override { return ++calls, VBuffer::readBlock(data, length); }
    int readLine(char* data, uint maximum) override { return ++calls, VBuffer::readLine(data, maximum); }
    int getch() override { return ++calls, VBuffer::getch(); }
    int ungetch(int byte) override { return ++calls, VBuffer::ungetch(byte); }
    // The const_cast lets a const query count as well; it is valid because the buffer measured is
    // not itself a const object.
    bool atEnd() const override { return ++const_cast<CountingBuffer*>(this)->calls, VBuffer::atEnd(); }
};

std::string document(bool wide)
{
    std::string text;
    // The little-endian byte order mark; each character below is then followed by a zero high
    // byte.
    if (wide)
        text = "\xff\xfe";
    for (int i = 0; text.size() < DocumentBytes; ++i) {
        const std::string line = "line " + std::to_string(i) + " of an ordinary document, much like source code\r\n";
        for (char c : line) {
            text += c;
            if (wide)
                text += '\0';
        }
    }
    return text;
}

struct Reading {
    long lines = 0;
    long characters = 0;
    double seconds = 0;
};

Reading readLines(VIODevice& device)
{
    Reading reading;
    VTextStream stream(&device);
    const auto start = Clock::now();
    while (!stream.atEnd()) {
        reading.characters += long(stream.readLine().length());
        ++reading.lines;
    }
    reading.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return reading;
}

bool measure(const char* what, bool wide)
{
    const std::string text = document(wide);
    VByteArray bytes;
    bytes.duplicate(text.data(), uint(text.size()));
    CountingBuffer buffer(bytes);
    buffer.open(IoModeRead);
    // Taken after the text and the buffer are built, so that only the stream and its reading are
    // charged to the lines.
    const long allocationsBefore = allocations;
    const Reading reading = readLines(buffer);
    const double calls = double(buffer.calls) / double(reading.lines);
    const double allocated = double(allocations - allocationsBefore) / double(reading.lines);
    std::printf("%-36s %ld lines, %ld characters: %.1f ms, %.2f device calls and %.2f allocations a line\n", what,
                reading.lines, reading.characters, reading.seconds * 1e3, calls, allocated);
    // Had no line been read, the quotients would be infinite or NaN and the comparisons would
    // fail.
    return calls <= MostDeviceCallsPerLine && allocated <= MostAllocationsPerLine;
}

bool measureFile()
{
    char folder[1024];
    std::snprintf(folder, sizeof folder, "%s", std::getenv("TEMP") ? std::getenv("TEMP") : ".");
    const std::string path = std::string(folder) + "\\velto-bench-document.txt";
    const std::string text = document(false);
    // Binary mode keeps each "\r\n" as written; text mode would turn it into "\r\r\n" on Windows.
    if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), out);
        std::fclose(out);
    }
    VFile file(path.c_str());
    if (!file.open(IoModeRead))
        return false;
    const Reading reading = readLines(file);
    // Closed before removal, since Windows normally refuses to delete an open file.
    file.close();
    VFile::remove(path.c_str());
    std::printf("%-36s %ld lines, %ld characters: %.1f ms\n", "a 7 MB file in the default encoding", reading.lines,
                reading.characters, reading.seconds * 1e3);
    return reading.characters > 0;
}

} // namespace

int main()
{
    bool within = measure("7 MB of Latin-1 text in a buffer", false);
    // The call stands left of && so that it runs and prints even after an earlier failure.
    within = measure("7 MB of UTF-16 text in a buffer", true) && within;
    within = measureFile() && within;
    if (!within)
        std::printf("a bound is broken\n");
    return within ? 0 : 1;
}
