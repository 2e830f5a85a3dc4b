#ifndef VIMAGEIO_H
#define VIMAGEIO_H

/// VImageIO: one read or write of an image in a named format, on a device or a named file, and the
/// registry of format handlers behind it.

#include <vcstring.h>
#include <vimage.h>
#include <vstring.h>
#include <vstrlist.h>

class VIODevice;
class VImageIO;

/// A format's read or write function: it works on the operation's device and sets its status (0: success).
using VImageIOHandler = void (*)(VImageIO*);

class VImageIO {
public:
    VImageIO(VIODevice* device, const char* format) : m_format(format), m_device(device) {}
    VImageIO(const VString& fileName, const char* format) : m_format(format), m_fileName(fileName) {}
    ~VImageIO() = default;
    VImageIO(const VImageIO&) = delete;
    VImageIO& operator=(const VImageIO&) = delete;

    const VImage& image() const { return m_image; }
    void setImage(const VImage& image) { m_image = image; }
    int status() const { return m_status; }
    void setStatus(int status) { m_status = status; }
    const char* format() const { return m_format.data(); }
    void setFormat(const char* format) { m_format = format; }
    VIODevice* ioDevice() const { return m_device; }
    void setIODevice(VIODevice* device) { m_device = device; }
    const VString& fileName() const { return m_fileName; }
    void setFileName(const VString& fileName) { m_fileName = fileName; }
    const char* parameters() const { return m_parameters.data(); }
    void setParameters(const char* parameters) { m_parameters = parameters; }
    const VString& description() const { return m_description; }
    void setDescription(const VString& description) { m_description = description; }

    /// Reads the image; true on success (status 0). An empty format is detected from the data.
    bool read();
    /// Writes the image; true on success (status 0).
    bool write();

    /// Registers a format: \a header is a pattern matched anywhere in a file's first bytes; \a flags holds
    /// "t" (text mode when reading a named file), "T" (text mode when reading and writing) and "O" (obsolete:
    /// readable and writable by name, but not listed).
    static void defineHandler(const char* format, const char* header, const char* flags, VImageIOHandler read,
                              VImageIOHandler write);
    /// The format of a file or of the data at a device's position (which is kept); null when unknown.
    static const char* detectFormat(const VString& fileName);
    static const char* detectFormat(VIODevice* device);
    /// The names of the formats that can be read or written, sorted.
    static VStrList inputFormats();
    static VStrList outputFormats();

private:
    VImage m_image;
    int m_status = 0;
    VCString m_format;
    VIODevice* m_device = nullptr;
    VString m_fileName;
    VCString m_parameters;
    VString m_description;
};

#endif
