#include <vimage.h>
#include <vimageio.h>
#include <vpixmap.h>

// Pixmaps read from image files and from compiled XPM text.

VPixmap::VPixmap(const char* xpm[]) : VPixmap(const_cast<const char* const*>(xpm)) {}

VPixmap::VPixmap(const char* const xpm[]) : VPixmap()
{
    const VImage image(xpm);
    if (!image.isNull())
        convertFromImage(image, Auto);
}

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
