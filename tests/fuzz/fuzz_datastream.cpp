// A data stream reading arbitrary bytes as the integers and strings that the input's own bytes ask for.
// Strings must come back null or holding exactly their length and a 0, and nothing may be allocated for
// bytes that never arrive.
#include <vbuffer.h>
#include <vbytearray.h>
#include <vdatastream.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    VByteArray bytes;
    bytes.duplicate(reinterpret_cast<const char*>(data + 1), uint(size - 1));
    VBuffer buffer(bytes);
    buffer.open(IoModeRead);
    VDataStream stream(&buffer);
    stream.setByteOrder(data[0] & 1);
    for (int step = 0; step < 64 && !stream.atEnd(); ++step) {
        switch (((data[0] >> 1) + step) & 3) {
        case 0: {
            short value = 0;
            stream >> value;
            break;
        }
        case 1: {
            int value = 0;
            stream >> value;
            break;
        }
        default: {
            char* text = nullptr;
            uint length = 0;
            const int before = buffer.at();
            stream.readBytes(text, length);
            if (text) {
                if (length > size || text[length] != '\0' || buffer.at() - before != int(length) + 4)
                    __builtin_trap();
                delete[] text;
            }
            break;
        }
        }
    }
    return 0;
}
