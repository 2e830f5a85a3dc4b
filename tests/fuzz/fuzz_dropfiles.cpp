// Dropped-files blocks as the clipboard and drops deliver them: arbitrary bytes, the header's offset and
// wide flag included. The names become a URI list; the block written back from that list, with wide and
// with code-page names, reads back, and from the second time on the list no longer changes.
#include <vbytearray.h>
#include <vpoint.h>

#include "check.h"
#include "exchange/vmimeconverter_p.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

bool same(const VByteArray& a, const VByteArray& b)
{
    return a.size() == b.size() && (a.size() == 0 || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

VByteArray uriList(const VByteArray& block) { return velto_dropfiles_to_uri_list(block.data(), block.size()); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const VByteArray first = velto_dropfiles_to_uri_list(reinterpret_cast<const char*>(data), uint(size));
    for (const bool wide : {true, false}) {
        const VByteArray block = velto_uri_list_to_dropfiles(first, VPoint(-1, 2), wide);
        check(block.size() >= velto_dropfiles_block_size(0));
        const VByteArray second = uriList(block);
        const VByteArray third = uriList(velto_uri_list_to_dropfiles(second, VPoint(0, 0), wide));
        check(same(second, third));
    }
    return 0;
}
