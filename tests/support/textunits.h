#ifndef TEXTUNITS_H
#define TEXTUNITS_H

// A string's UTF-16 units as a standard string of a 16-bit character type (std::u16string, or std::wstring
// on Windows), and back, so that tests read and build texts without the conversions under test.

#include <vstring.h>

namespace vtest {

template <typename Units>
Units units(const VString& s)
{
    Units out;
    for (uint i = 0; i < s.length(); ++i)
        out += typename Units::value_type(s.at(i).code());
    return out;
}

template <typename Units>
VString fromUnits(const Units& s)
{
    VString out("");
    for (auto c : s)
        out += VChar(ushort(c));
    return out;
}

} // namespace vtest

#endif
