#include <vimage.h>
#include <vpixmap.h>

// Pixmaps made from XPM text compiled into the program.

VPixmap::VPixmap(const char* xpm[]) : VPixmap(const_cast<const char* const*>(xpm)) {}

VPixmap::VPixmap(const char* const xpm[]) : VPixmap()
{
    const VImage image(xpm);
    if (!image.isNull())
        convertFromImage(image, Auto);
}
