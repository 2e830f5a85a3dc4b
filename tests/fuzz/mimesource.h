#ifndef FUZZ_MIMESOURCE_H
#define FUZZ_MIMESOURCE_H

// Data as a drop or the clipboard offers it: the same bytes under each of a few MIME types.

#include <vbytearray.h>
#include <vcstring.h>
#include <vmime.h>

#include <cstddef>
#include <vector>

class OfferedData : public VMimeSource {
public:
    std::vector<VCString> types;
    VByteArray data;

    const char* format(int n) const override
    {
        return n >= 0 && std::size_t(n) < types.size() ? types[std::size_t(n)].data() : nullptr;
    }

    VByteArray encodedData(const char* type) const override { return provides(type) ? data : VByteArray(); }
};

#endif
