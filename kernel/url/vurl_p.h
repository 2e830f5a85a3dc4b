#ifndef VURL_P_H
#define VURL_P_H

// Shared by the URL classes: slash handling, the exact text of a URL for a protocol handler, and what the URL
// value asks of the protocol registry and the file system (kept apart, so that parsing builds without either).

class VString;
class VUrl;

// Turns every backslash into '/'; without allowMultiple a '/' or backslash right after a '/' is dropped too.
void velto_url_slashify(VString& url, bool allowMultiple = true);

// Whether a text (with '/' separators) starts with a drive letter and its colon.
bool velto_url_is_drive_path(const VString& text);

// A text without a protocol: a plain name, a relative path or an absolute local path. Such texts name local
// entries literally.
bool velto_url_is_plain_local_text(const VString& text);

// A text that parses back to exactly url's protocol, authority and path: the separators that parsing would act
// on in a path ('%', '#', '?') are %XX-encoded, nothing else is. Reference and query are left out.
VString velto_url_exact_text(const VUrl& url);

// Whether the protocol registry exists and holds a protocol other than "file".
bool velto_url_other_protocols_registered();

// Folds ".", ".." and repeated separators without asking the file system.
VString velto_url_clean_dir_path(const VString& path);

// An existing local directory as its canonical path with a final '/', an existing file as its directory's
// canonical path and its name; any other path unchanged.
VString velto_url_local_path(const VString& path);

#endif
