#include <vbuffer.h>
#include <vimage.h>
#include <vimageio.h>

// Images read from memory and the format look-ups, through the image I/O.

bool VImage::readFromData(const uchar* buf, uint len, const char* format)
{
    // The bytes are lent to the buffer, not copied.
    VByteArray array;
    array.setRawData(reinterpret_cast<const char*>(buf), len);
    bool ok = false;
    VImage image;
    {
        VBuffer buffer(array);
        if (buffer.open(IoModeRead)) {
            VImageIO io(&buffer, format);
            ok = io.read();
            image = io.image();
        }
    }
    array.resetRawData(reinterpret_cast<const char*>(buf), len);
    if (ok)
        *this = image;
    return ok;
}

bool VImage::readFromData(const VByteArray& data, const char* format)
{
    return readFromData(reinterpret_cast<const uchar*>(data.data()), data.size(), format);
}

const char* VImage::detectFormat(const VString& fileName) { return VImageIO::detectFormat(fileName); }

VStrList VImage::inputFormats() { return VImageIO::inputFormats(); }

VStrList VImage::outputFormats() { return VImageIO::outputFormats(); }
