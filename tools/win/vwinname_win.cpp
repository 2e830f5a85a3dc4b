#include "vwinname_p.h"

const wchar_t* velto_wide_name(const VString& name)
{
    return reinterpret_cast<const wchar_t*>(velto_win_wide_text(name, true));
}

VString velto_win95_name(const VString& name)
{
    if (name.length() < 2 || name.at(0) != '/' || name.at(1) != '/')
        return name;
    VString adjusted = name;
    adjusted[0] = '\\';
    adjusted[1] = '\\';
    const int serverEnd = adjusted.find('/', 2);
    if (serverEnd >= 0)
        adjusted[serverEnd] = '\\';
    return adjusted;
}

VCString velto_ansi_name(const VString& name)
{
    const VString adjusted = velto_win95_name(name);
    const VCString ansi = velto_win_to_multibyte(adjusted, -1);
    // What does not read back as the name is not the name.
    if (ansi.isNull() || velto_win_from_multibyte(ansi.data(), -1) != adjusted)
        return VCString();
    return ansi;
}

VString velto_from_ansi_name(const char* name) { return velto_win_from_multibyte(name, -1); }
