// Text streams reading arbitrary bytes line by line, in the encoding the first byte picks: over a buffer,
// which reads whole lines from the device, and over a sequential device, which reads byte by byte. Both
// must give the same lines and leave the device at the same positions, and reading must come to an end.
#include <vbuffer.h>
#include <vbytearray.h>
#include <vstring.h>
#include <vtextstream.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

class SequentialBuffer : public VBuffer {
public:
    explicit SequentialBuffer(const VByteArray& array) : VBuffer(array) {}
    bool open(int mode) override
    {
        const bool opened = VBuffer::open(mode);
        setType(IoTypeSequential);
        return opened;
    }
};

struct Line {
    VString text;
    int position;
};

std::vector<Line> readAll(VIODevice& device, int encoding, std::size_t size)
{
    std::vector<Line> lines;
    VTextStream stream(&device);
    stream.setEncoding(encoding);
    for (;;) {
        const VString line = stream.readLine();
        lines.push_back({line, device.at()});
        if (line.isNull())
            break;
        // Every line but the null one uses at least one byte, so a reader that loops for longer is stuck.
        if (lines.size() > size + 1 || line.length() > size)
            __builtin_trap();
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int encoding = data[0] % 6;
    VByteArray bytes;
    bytes.duplicate(reinterpret_cast<const char*>(data + 1), uint(size - 1));

    VBuffer direct(bytes);
    direct.open(IoModeRead);
    SequentialBuffer sequential(bytes);
    sequential.open(IoModeRead);
    const std::vector<Line> a = readAll(direct, encoding, size);
    const std::vector<Line> b = readAll(sequential, encoding, size);
    if (a.size() != b.size())
        __builtin_trap();
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].text != b[i].text || a[i].position != b[i].position)
            __builtin_trap();
    }
    return 0;
}
