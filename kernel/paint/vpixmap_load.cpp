#include <vimage.h>
#include <vpixmap.h>

// Image files are read by the image I/O of the image layer, which is not part of the library yet: until it is,
// loading reports failure and leaves the pixmap as it is.

bool VPixmap::load(const VString&, const char*, ColorMode) { return false; }

bool VPixmap::load(const VString&, const char*, int) { return false; }
