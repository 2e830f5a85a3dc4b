#include <vapplication.h>
#include <vfile.h>
#include <vimagedecoder.h>
#include <vimageio.h>
#include <vregexp.h>

#include <cstring>
#include <vector>

#include "vimageformats_p.h"
#include "../exchange/vmimeconverter_p.h"

// The registry of image formats and the read and write operations over it.

namespace {

struct Handler {
    VCString format;
    VRegExp header;
    int textMode; // 0 binary, 1 translated when reading, 2 translated when reading and writing
    VImageIOHandler read;
    VImageIOHandler write;
    bool obsolete;
};

// The most recently defined handler comes first.
std::vector<Handler*>* handlers = nullptr;

#ifdef _WIN32
// A program that links the image formats exchanges images through the clipboard and drag and drop in every one
// of them; the converters learn it here, before the program starts. Data exchange exists on Windows alone.
[[maybe_unused]] const bool imageExchange = (velto_image_exchange = velto_image_exchange_calls(), true);
#endif

void cleanUpHandlers()
{
    if (!handlers)
        return;
    for (Handler* h : *handlers)
        delete h;
    delete handlers;
    handlers = nullptr;
}

void addHandler(const char* format, const char* header, const char* flags, VImageIOHandler read, VImageIOHandler write)
{
    auto* h = new Handler{format, VRegExp(header), 0, read, write, false};
    V_CHECK_PTR(h);
    const char* f = flags ? flags : "";
    if (std::strchr(f, 'T'))
        h->textMode = 2;
    if (std::strchr(f, 't'))
        h->textMode = 1;
    h->obsolete = std::strchr(f, 'O') != nullptr;
    handlers->insert(handlers->begin(), h);
}

void ensureHandlers()
{
    if (handlers)
        return;
    handlers = new std::vector<Handler*>;
    V_CHECK_PTR(handlers);
    vAddPostRoutine(cleanUpHandlers);
    addHandler("BMP", "^BM", nullptr, velto_read_bmp, velto_write_bmp);
    addHandler("PBM", "^P1", "t", velto_read_pnm, velto_write_pnm);
    addHandler("PBMRAW", "^P4", "O", velto_read_pnm, velto_write_pnm);
    addHandler("PGM", "^P2", "t", velto_read_pnm, velto_write_pnm);
    addHandler("PGMRAW", "^P5", "O", velto_read_pnm, velto_write_pnm);
    addHandler("PPM", "^P3", "t", velto_read_pnm, velto_write_pnm);
    addHandler("PPMRAW", "^P6", "O", velto_read_pnm, velto_write_pnm);
    addHandler("XBM", "^#define", "T", velto_read_xbm, velto_write_xbm);
    addHandler("XPM", "/\\*.XPM.\\*/", "T", velto_read_xpm, velto_write_xpm);
    velto_png_init();
}

Handler* findHandler(const char* format)
{
    ensureHandlers();
    for (Handler* h : *handlers)
        if (h->format == format)
            return h;
    return nullptr;
}

bool isPortableMap(const Handler* h) { return h->read == velto_read_pnm; }

void insertSorted(VStrList& list, const char* name)
{
    uint i = 0;
    for (char* s = list.first(); s; s = list.next(), ++i) {
        const int c = std::strcmp(s, name);
        if (c == 0)
            return;
        if (c > 0)
            break;
    }
    list.insertAt(i, name);
}

} // namespace

void VImageIO::defineHandler(const char* format, const char* header, const char* flags, VImageIOHandler read,
                             VImageIOHandler write)
{
    ensureHandlers();
    addHandler(format, header, flags, read, write);
}

const char* VImageIO::detectFormat(const VString& fileName)
{
    VFile file(fileName);
    if (!file.open(IoModeRead))
        return nullptr;
    const char* format = detectFormat(&file);
    file.close();
    return format;
}

const char* VImageIO::detectFormat(VIODevice* device)
{
    ensureHandlers();
    if (!device)
        return nullptr;
    const int start = device->at();
    char buf[15];
    const int n = device->readBlock(buf, 14);
    const char* result = n > 0 ? VImageDecoder::formatName(reinterpret_cast<const uchar*>(buf), n) : nullptr;
    if (device->status() == 0 && n > 0) {
        // Zero bytes would end the text early: they become 1.
        for (int i = 0; i < n; ++i)
            if (buf[i] == 0)
                buf[i] = 1;
        VString text;
        text.setLatin1(buf, n);
        for (Handler* h : *handlers) {
            if (h->header.match(text) >= 0) {
                result = h->format.data();
                break;
            }
        }
    }
    device->at(start);
    return result;
}

bool VImageIO::read()
{
    VFile file;
    VIODevice* device = m_device;
    m_status = 1;
    if (!device) {
        if (m_fileName.isEmpty())
            return false;
        file.setName(m_fileName);
        if (!file.open(IoModeRead))
            return false;
        device = &file;
    }
    if (m_format.isEmpty()) {
        const char* detected = detectFormat(device);
        if (!detected)
            return false;
        m_format = detected;
    }
    Handler* h = findHandler(m_format.data());
    if (device == &file && h) {
        // Portable maps are binary whatever their kind; other text formats are read translated.
        if (h->textMode != 0 && !isPortableMap(h)) {
            file.close();
            if (!file.open(IoModeRead | IoModeTranslate))
                return false;
        } else {
            file.at(0);
        }
    }
    VIODevice* saved = m_device;
    m_device = device;
    m_status = 1;
    // Formats without a reader of their own are read by incremental decoding.
    if (h && h->read)
        h->read(this);
    else
        velto_image_read_incremental(this);
    m_device = saved;
    if (device == &file)
        file.close();
    return m_status == 0;
}

bool VImageIO::write()
{
    m_status = 1;
    if (m_format.isEmpty())
        return false;
    Handler* h = findHandler(m_format.data());
    if (!h || !h->write) {
        vWarning("VImageIO::write: No such image format handler: %s", m_format.data());
        return false;
    }
    if (m_image.isNull())
        return false;
    VFile file;
    VIODevice* device = m_device;
    if (!device) {
        if (m_fileName.isEmpty())
            return false;
        file.setName(m_fileName);
        if (!file.open(IoModeWrite | IoModeTruncate | (h->textMode == 2 ? IoModeTranslate : 0)))
            return false;
        device = &file;
    }
    VIODevice* saved = m_device;
    m_device = device;
    m_status = 1;
    h->write(this);
    m_device = saved;
    if (device == &file) {
        file.close();
        if (file.status() != 0 && m_status == 0)
            m_status = 1;
    }
    return m_status == 0;
}

VStrList VImageIO::inputFormats()
{
    ensureHandlers();
    VStrList list = VImageDecoder::inputFormats();
    for (Handler* h : *handlers)
        if (h->read && !h->obsolete)
            insertSorted(list, h->format.data());
    return list;
}

VStrList VImageIO::outputFormats()
{
    ensureHandlers();
    VStrList list;
    for (Handler* h : *handlers)
        if (h->write && !h->obsolete)
            insertSorted(list, h->format.data());
    return list;
}
