#ifndef VDRAGDECODE_P_H
#define VDRAGDECODE_P_H

// What the drag objects share with their decoders.

#include <vbytearray.h>

class VTextCodec;

/// Whether the MIME type \a text (which may be null) begins with \a prefix, ignoring case.
bool velto_mime_type_begins(const char* text, const char* prefix);
/// The codec a text type names with "charset=" (found by name), or the locale's codec without one; null when
/// the name fits no codec.
VTextCodec* velto_codec_for_text_type(const char* mimeType);
/// The bytes of \a data before its first zero byte.
VByteArray velto_bytes_before_zero(const VByteArray& data);

#endif
