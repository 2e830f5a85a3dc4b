// Codec look-up by name over arbitrary hints, with no accuracy and with the three quarters of the hint's
// length that the drag-and-drop code asks for. The codec found scores above the accuracy and no codec scores
// higher; the normalised name holds only lower-case letters and digits in single-blank-separated runs.
#include <vcstring.h>
#include <vstring.h>
#include <vtextcodec.h>

#include "check.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

const std::vector<VTextCodec*>& allCodecs()
{
    static const std::vector<VTextCodec*> list = [] {
        static const int mibs[] = {2084, 4, 5, 6, 7, 8, 82, 10, 85, 12, 18, 17, 16, 38, 2027, 2026, 106, 1000, 11, 9};
        std::vector<VTextCodec*> found;
        for (int mib : mibs) {
            found.push_back(VTextCodec::codecForMib(mib));
            check(found.back() != nullptr);
        }
        // ISO 8859-15 shares its number with the locale's codec, which comes first once it exists.
        found.push_back(VTextCodec::codecForMib(0));
        check(std::strcmp(found.back()->name(), "ISO 8859-15") == 0);
        found.push_back(VTextCodec::codecForLocale());
        return found;
    }();
    return list;
}

void checkLookUp(const char* hint, int accuracy)
{
    const VTextCodec* found = VTextCodec::codecForName(hint, accuracy);
    const int best = found ? found->heuristicNameMatch(hint) : accuracy;
    check(!found || best > accuracy);
    for (const VTextCodec* codec : allCodecs())
        check(codec->heuristicNameMatch(hint) <= best);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string hint(reinterpret_cast<const char*>(data), size);
    const char* text = hint.c_str();
    checkLookUp(text, 0);
    checkLookUp(text, 3 * int(std::strlen(text)) / 4);

    const VString normal = VTextCodec::lettersAndNumbers(text);
    for (uint i = 0; i < normal.length(); ++i) {
        const VChar c = normal.at(i);
        if (c == ' ')
            check(i > 0 && i + 1 < normal.length() && normal.at(i - 1) != ' ');
        else
            check((c.isLetter() || c.isNumber()) && c.row() == 0 && c.lower() == c);
    }
    check(VTextCodec::simpleNameMatch(text, text) == int(std::strlen(text)));
    return 0;
}
