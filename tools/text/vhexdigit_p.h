#ifndef VHEXDIGIT_P_H
#define VHEXDIGIT_P_H

/// The value of the hexadecimal digit \a code, in either case; -1 for any other character.
constexpr int velto_hex_value(unsigned code)
{
    if (code >= '0' && code <= '9')
        return int(code - '0');
    if (code >= 'a' && code <= 'f')
        return int(code - 'a' + 10);
    if (code >= 'A' && code <= 'F')
        return int(code - 'A' + 10);
    return -1;
}

#endif
