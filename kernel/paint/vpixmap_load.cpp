#include <vimage.h>
#include <vimageio.h>
#include <vpixmap.h>

// Pixmaps read from image files, through the image registry. Those made from compiled XPM text have a file
// of their own, so that a program whose pictures are all compiled in does not link the registry.

namespace {

bool readImage(const VString& fileName, const char* format, VImage& image)
{
    VImageIO io(fileName, format);
    if (!io.read())
        return false;
    image = io.image();
    return true;
}

} // namespace

bool VPixmap::load(const VString& fileName, const char* format, ColorMode mode)
{
    VImage image;
    if (!readImage(fileName, format, image))
        return false;
    detach();
    return convertFromImage(image, mode);
}

bool VPixmap::load(const VString& fileName, const char* format, int conversionFlags)
{
    VImage image;
    if (!readImage(fileName, format, image))
        return false;
    detach();
    return convertFromImage(image, conversionFlags);
}
