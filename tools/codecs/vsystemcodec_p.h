#ifndef VSYSTEMCODEC_P_H
#define VSYSTEMCODEC_P_H

#include "vtextcodec_p.h"

// The platform half of the system codec: the Windows ANSI code page, or elsewhere the C library's
// locale encoding.

/// Exactly \a len bytes in the locale encoding (0 bytes become U+0000).
VString velto_locale_decode(const char* chars, int len);
/// The first \a lenInOut characters (all when negative or too many); \a lenInOut receives the length
/// of the text up to its terminating 0.
VCString velto_locale_encode(const VString& uc, int& lenInOut);
/// A decoder that keeps an incomplete character until the rest of it arrives.
VTextDecoder* velto_make_locale_decoder();

#endif
