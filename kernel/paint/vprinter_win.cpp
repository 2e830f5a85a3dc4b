/*
 * Runs print jobs on a Windows printer context and keeps the settings that go with them. The print
 * dialog call, silent in the constructor and visible in setup(), supplies the context and the
 * settings, which readSettings() copies into the members. A painter's commands then arrive in
 * cmd(): the begin command opens the document and its first page, pictures are converted to
 * device-independent bitmaps and sent from here, and the end command closes or aborts the job. The
 * job state and the context decide together what is allowed, so both are checked before GDI is
 * called for a page or a picture.
 */
#include <vapplication.h>
#include <vimage.h>
#include <vpainter.h>
#include <vprinter.h>
#include <vwidget.h>
#include <vwmatrix.h>

#include "../../tools/win/vwincalls_p.h"
#include "../../tools/win/vwinhandle_p.h"
#include "../../tools/win/vwinsystem_p.h"
#include "vpainter_p.h"
#include "vpixmap_p.h"

#include <commdlg.h>

#include <vector>

namespace {

// The printer settings and names that the dialog calls leave in the record, freed whatever way the calls end.
// PrintDlg may replace either block, so the owners take whichever the record holds at the end.
class DialogMemory {
public:
    // The record must outlive this object, so declare it first: the handles are read only in the
    // destructor.
    explicit DialogMemory(PRINTDLGW* record) : m_record(record) {}
    ~DialogMemory()
    {
        // The 32-bit record is packed: its handles are copied, never bound to a reference.
        const VGlobalMemory settings = VGlobalMemory::orNone(m_record->hDevMode);
        const VGlobalMemory names = VGlobalMemory::orNone(m_record->hDevNames);
        m_record->hDevMode = nullptr;
        m_record->hDevNames = nullptr;
    }
    // A copy would free the same two blocks a second time.
    DialogMemory(const DialogMemory&) = delete;
    DialogMemory& operator=(const DialogMemory&) = delete;

private:
    PRINTDLGW* m_record;
};

struct PaperCode {
    short paper;
    VPrinter::PageSize size;
};

// Several Windows codes share one page size: the small, extra, plus and transverse variants lose
// their distinction here.
constexpr PaperCode PaperCodes[] = {
    {DMPAPER_LETTER, VPrinter::Letter},
    {DMPAPER_LETTERSMALL, VPrinter::Letter},
    {DMPAPER_TABLOID, VPrinter::Tabloid},
    {DMPAPER_LEDGER, VPrinter::Ledger},
    {DMPAPER_LEGAL, VPrinter::Legal},
    {DMPAPER_EXECUTIVE, VPrinter::Executive},
    {DMPAPER_A3, VPrinter::A3},
    {DMPAPER_A4, VPrinter::A4},
    {DMPAPER_A4SMALL, VPrinter::A4},
    {DMPAPER_A5, VPrinter::A5},
    {DMPAPER_B4, VPrinter::B4},
    {DMPAPER_B5, VPrinter::B5},
    {DMPAPER_FOLIO, VPrinter::Folio},
    {DMPAPER_ENV_10, VPrinter::Comm10E},
    {DMPAPER_ENV_DL, VPrinter::DLE},
    {DMPAPER_ENV_C5, VPrinter::C5E},
    {DMPAPER_LETTER_EXTRA, VPrinter::Letter},
    {DMPAPER_LEGAL_EXTRA, VPrinter::Legal},
    {DMPAPER_TABLOID_EXTRA, VPrinter::Tabloid},
    {DMPAPER_A4_EXTRA, VPrinter::A4},
    {DMPAPER_LETTER_TRANSVERSE, VPrinter::Letter},
    {DMPAPER_A4_TRANSVERSE, VPrinter::A4},
    {DMPAPER_LETTER_EXTRA_TRANSVERSE, VPrinter::Letter},
    {DMPAPER_A_PLUS, VPrinter::A4},
    {DMPAPER_B_PLUS, VPrinter::A3},
    {DMPAPER_LETTER_PLUS, VPrinter::Letter},
    {DMPAPER_A4_PLUS, VPrinter::A4},
    {DMPAPER_A5_TRANSVERSE, VPrinter::A5},
    {DMPAPER_B5_TRANSVERSE, VPrinter::B5},
    {DMPAPER_A3_EXTRA, VPrinter::A3},
    {DMPAPER_A5_EXTRA, VPrinter::A5},
    {DMPAPER_B5_EXTRA, VPrinter::B5},
    {DMPAPER_A2, VPrinter::A2},
    {DMPAPER_A3_TRANSVERSE, VPrinter::A3},
    {DMPAPER_A3_EXTRA_TRANSVERSE, VPrinter::A3},
};

} // namespace

VPrinter::PageSize VPrinter::pageSizeFromPaper(int paper)
{
    for (const PaperCode& code : PaperCodes) {
        if (code.paper == paper)
            return code.size;
    }
    // A paper code outside the table counts as A4.
    return A4;
}

// PD_RETURNDEFAULT fetches the default printer without showing a dialog, and needs both memory
// handles null on entry, which the zeroed record ensures. When the call fails the object stays
// without a context, and beginDocument() later falls back on setup().
VPrinter::VPrinter() : VPaintDevice(Printer | ExternalDevice)
{
    PRINTDLGW pd = {};
    pd.lStructSize = sizeof(pd);
    pd.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
    const DialogMemory memory(&pd);
    if (VWin::printDialog(&pd))
        readSettings(&pd);
}

VPrinter::~VPrinter() { deleteContext(); }

void VPrinter::deleteContext()
{
    if (m_hdc)
        DeleteDC(m_hdc);
    m_hdc = nullptr;
    // The origin shift belongs to the deleted context; the next one starts unshifted and needs its
    // own.
    m_offsetApplied = false;
}

// The dialog's DEVMODE and DEVNAMES stay with the caller's DialogMemory, which frees them on every path.
void VPrinter::readSettings(void* printDialog)
{
    auto* pd = static_cast<PRINTDLGW*>(printDialog);
    m_outputToFile = (pd->Flags & PD_PRINTTOFILE) != 0;
    m_fromPage = short(pd->nFromPage);
    m_toPage = short(pd->nToPage);
    m_numCopies = short(pd->nCopies);
    // Ownership of the context passes to this object. An earlier one is not released here, so
    // setup() calls deleteContext() beforehand.
    m_hdc = pd->hDC;
    short orientation = 0;
    short paper = 0;
    // Without readable printer settings the orientation and page size keep their present values.
    if (pd->hDevMode && VWin::printerOrientationAndPaper(pd->hDevMode, &orientation, &paper)) {
        setOrientation(orientation != DMORIENT_PORTRAIT ? Landscape : Portrait);
        setPageSize(pageSizeFromPaper(paper));
    }
    VString device;
    VString driver;
    if (pd->hDevNames && VWin::printerNames(pd->hDevNames, &device, &driver)) {
        setPrinterName(device);
        setPrintProgram(driver);
    }
}

bool VPrinter::setup(VWidget* parent)
{
    // The active painter draws on the context: it stays until the job ends.
    if (m_state == Printing)
        return false;
    VWidget* owner = parent ? parent->topLevelWidget() : VApplication::mainWidget();
    // From here until readSettings() there is no context, so after a cancelled dialog metric()
    // answers 0 and the next beginDocument() shows the dialog again.
    deleteContext();

    PRINTDLGW pd = {};
    pd.lStructSize = sizeof(pd);
    // The first call only fetches the default printer's settings block, so that the orientation
    // can be written into it before the second call shows the dialog with the same record.
    pd.Flags = PD_RETURNDEFAULT;
    const DialogMemory memory(&pd);
    if (!VWin::printDialog(&pd))
        return false;

    // Assigned, not added: a PD_RETURNDEFAULT left in the flags would keep the dialog from
    // appearing.
    pd.Flags = PD_RETURNDC;
    if (m_outputToFile)
        pd.Flags |= PD_PRINTTOFILE;
    pd.hwndOwner = owner ? owner->winId() : nullptr;
    // The page range is cut to the limits: pages 2 to 20 within 1 to 10 become 2 to 10. Pages 12
    // to 20 would become 12 to 10, and such an empty range is passed as 0 to 0.
    pd.nFromPage = WORD(vMax(m_fromPage, m_minPage));
    pd.nToPage = WORD(vMin(m_toPage, m_maxPage));
    if (pd.nToPage < pd.nFromPage) {
        pd.nFromPage = 0;
        pd.nToPage = 0;
    }
    pd.nMinPage = WORD(m_minPage);
    pd.nMaxPage = WORD(m_maxPage);
    pd.nCopies = WORD(m_numCopies);
    if (pd.hDevMode)
        VWin::setPrinterOrientation(pd.hDevMode, m_orientation == Landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT);
    if (!VWin::printDialog(&pd))
        return false;
    const bool ok = pd.hDC != nullptr;
    readSettings(&pd);
    return ok;
}

bool VPrinter::newPage()
{
    if (!m_hdc || m_state != Printing)
        return false;
    // Before NT the page change resets the context: the painter sets every attribute again afterwards.
    const bool resets = !VWin::keepsPrinterContextAcrossPages() && m_painter && m_painter->isActive();
    if (resets)
        m_painter->save();
    // StartPage() is not tried when EndPage() fails. Either failure aborts the whole job, and the
    // Aborted state makes cmd() refuse further drawing until the end command clears it.
    const bool ok = EndPage(m_hdc) > 0 && StartPage(m_hdc) > 0;
    if (!ok) {
        AbortDoc(m_hdc);
        m_state = Aborted;
    }
    // Runs after a failure too, so that the save() above stays matched.
    if (resets)
        m_painter->restore();
    return ok;
}

// Opens the job in the order GDI requires, document before page. Each failure drops the context,
// so the next attempt starts again from the dialog instead of reusing a context that refused.
bool VPrinter::beginDocument()
{
    if (m_state == Idle && !m_hdc)
        setup(nullptr);
    if (m_state != Idle || !m_hdc)
        return false;
    if (VWin::startDocument(m_hdc, m_docName) <= 0) {
        deleteContext();
        return false;
    }
    if (StartPage(m_hdc) <= 0) {
        // The document is already open at this point, so it has to be aborted before its context
        // is deleted.
        AbortDoc(m_hdc);
        deleteContext();
        return false;
    }
    // Printer coordinates start at the printable area. With offsets of 100 and 80, moving the
    // origin to (-100, -80) puts (0, 0) at the paper's corner. The context survives endDocument(),
    // and the flag keeps a second job on it from being shifted twice.
    if (m_fullPage && !m_offsetApplied) {
        OffsetViewportOrgEx(m_hdc, -GetDeviceCaps(m_hdc, PHYSICALOFFSETX), -GetDeviceCaps(m_hdc, PHYSICALOFFSETY),
                            nullptr);
        m_offsetApplied = true;
    }
    setPrinting();
    return true;
}

// Closes the last page and then the document, aborting when either step fails. The state and the
// painter are reset in every case, also after an aborted job, which returns false. The context is
// kept for the next job.
bool VPrinter::endDocument()
{
    bool ok = false;
    if (m_state == Printing && m_hdc) {
        ok = EndPage(m_hdc) > 0;
        ok = ok && EndDoc(m_hdc) > 0;
        if (!ok)
            AbortDoc(m_hdc);
    }
    clearPrinting();
    m_painter = nullptr;
    return ok;
}

bool VPrinter::cmd(int command, VPainter* painter, VPaintCommandParam* parameters)
{
    if (command == CmdBegin) {
        const bool ok = beginDocument();
        if (ok)
            m_painter = painter;
        return ok;
    }
    if (command == CmdEnd)
        return endDocument();
    if (m_state != Printing)
        return false;
    if (!m_hdc) {
        m_state = Aborted;
        return false;
    }
    // Pictures are finished here and answered with false whether or not printPicture() succeeded;
    // other commands get true while printing, with nothing drawn.
    if (command == CmdDrawPixmap || command == CmdDrawImage) {
        printPicture(command, painter, parameters);
        return false;
    }
    return true;
}

// Expects one of the two picture commands, with the position in the first parameter and the
// matching picture in the second; with another command both pointers would be null and the size
// lookup would fail. Position and scale are worked out here, because the bitmap calls receive a
// target rectangle already in device units.
bool VPrinter::printPicture(int command, VPainter* painter, VPaintCommandParam* parameters)
{
    const VPoint point = *parameters[0].point;
    const VPixmap* pixmap = command == CmdDrawPixmap ? parameters[1].pixmap : nullptr;
    const VImage* image = command == CmdDrawImage ? parameters[1].image : nullptr;
    const int w = pixmap ? pixmap->width() : image->width();
    const int h = pixmap ? pixmap->height() : image->height();
    const int depth = pixmap ? pixmap->depth() : image->depth();
    if (w == 0 || h == 0 || depth == 0)
        return false;

    VPoint target = point;
    if (painter && (painter->hasWorldXForm() || painter->hasViewXForm()))
        target = VPainterAccess::mapPoint(painter, point);
    double sx = 1;
    double sy = 1;
    if (painter && painter->hasWorldXForm()) {
        // Only the diagonal of the matrix counts, so pictures are scaled but neither rotated nor
        // sheared.
        sx = painter->worldMatrix().m11();
        sy = painter->worldMatrix().m22();
    }
    if (painter && painter->hasViewXForm()) {
        const VRect win = painter->window();
        const VRect view = painter->viewport();
        // A window without width or height would scale to infinity: that axis stays unscaled.
        if (win.width() != 0)
            sx *= double(view.width()) / win.width();
        if (win.height() != 0)
            sy *= double(view.height()) / win.height();
    }
    // A picture 50 wide, with a window 200 wide shown in a viewport of 600, gets sx = 3 and prints
    // 150 wide.
    const int tw = vRound(w * sx);
    const int th = vRound(h * sy);

    // Depths between 2 and 8 are sent as 8 bits and deeper ones as 32. Bitmap rows are padded to
    // four bytes: 10 pixels at 8 bits take (80 + 31) / 32 * 4 = 12 bytes.
    const int bits = depth == 1 ? 1 : depth <= 8 ? 8 : 32;
    const int bytesPerLine = (bits * w + 31) / 32 * 4;
    VDibInfo info(w, h, bits, bits == 1 ? 2 : bits == 8 ? 256 : 0, bytesPerLine * h);
    // A positive height declares rows stored bottom-up. Reading the bits and drawing them use this
    // same header, so the row order agrees.
    if (pixmap && VPixmapAccess::data(*pixmap)->bitmap && !VWin::readsBitmapBitsTopDown())
        info.header.biHeight = h;

    // Declared outside the branch because pixels points into it until the drawing calls are done.
    std::vector<uchar> buffer;
    const uchar* pixels = nullptr;
    if (pixmap) {
        buffer.resize(size_t(bytesPerLine) * size_t(h));
        const VScopedOwnBitmap own(pixmap);
        if (!GetDIBits(velto_display_dc(), pixmap->hbm(), 0, UINT(h), buffer.data(),
                       reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS))
            return false;
        pixels = buffer.data();
    } else {
        // An image's pixels are used in place, so only its colours are added to the header; for a
        // pixmap GetDIBits() fills in the colour table itself.
        info.setColors(*image);
        pixels = image->pixelData();
    }

    const int caps = GetDeviceCaps(m_hdc, RASTERCAPS);
    const auto* bmi = reinterpret_cast<const BITMAPINFO*>(&info);
    // Stretching straight from memory is preferred, as it needs no intermediate bitmap on the
    // device.
    if (caps & RC_STRETCHDIB) {
        StretchDIBits(m_hdc, target.x(), target.y(), tw, th, 0, 0, w, h, pixels, bmi, DIB_RGB_COLORS, SRCCOPY);
    } else if (caps & RC_STRETCHBLT) {
        const VScopedMemoryDC memory(m_hdc);
        const VGdiObject<HBITMAP> bitmap(CreateDIBitmap(m_hdc, &info.header, CBM_INIT, pixels, bmi, DIB_RGB_COLORS));
        // Declared last so that it ends first, before the bitmap and the memory context it
        // connects.
        const VScopedSelection selected(memory.get(), bitmap.get());
        StretchBlt(m_hdc, target.x(), target.y(), tw, th, memory.get(), 0, 0, w, h, SRCCOPY);
    }
    return true;
}

// Answers for the whole sheet when full page is set, otherwise for the printable area, matching
// the origin that beginDocument() chooses.
int VPrinter::metric(int m) const
{
    if (!m_hdc)
        return 0;
    switch (m) {
    case MetricWidth:
        return GetDeviceCaps(m_hdc, m_fullPage ? PHYSICALWIDTH : HORZRES);
    case MetricHeight:
        return GetDeviceCaps(m_hdc, m_fullPage ? PHYSICALHEIGHT : VERTRES);
    case MetricWidthMM:
        if (!m_fullPage)
            return GetDeviceCaps(m_hdc, HORZSIZE);
        // Physical sizes come in device pixels: 4960 pixels at 600 per inch give 4960 * 25.4 /
        // 600, rounded to 210 mm. The lower limit of 1 prevents a division by zero.
        return vRound(GetDeviceCaps(m_hdc, PHYSICALWIDTH) * 25.4 / vMax(GetDeviceCaps(m_hdc, LOGPIXELSX), 1));
    case MetricHeightMM:
        if (!m_fullPage)
            return GetDeviceCaps(m_hdc, VERTSIZE);
        return vRound(GetDeviceCaps(m_hdc, PHYSICALHEIGHT) * 25.4 / vMax(GetDeviceCaps(m_hdc, LOGPIXELSY), 1));
    case MetricNumColors:
        return GetDeviceCaps(m_hdc, NUMCOLORS);
    case MetricDepth:
        return GetDeviceCaps(m_hdc, PLANES);
    case MetricDpiX:
        return GetDeviceCaps(m_hdc, LOGPIXELSX);
    case MetricDpiY:
        return GetDeviceCaps(m_hdc, LOGPIXELSY);
    default:
        vWarning("VPrinter::metric: Invalid metric command");
        return 0;
    }
}

// ---- Settings ----

namespace {

// Takes any state other than 0 as printing, warns with the setter's name and tells it to keep the
// old value.
bool refusedWhilePrinting(int state, const char* function)
{
    if (state == 0)
        return false;
    vWarning("VPrinter::%s: Cannot do this during printing", function);
    return true;
}

} // namespace

void VPrinter::setPrinterName(const VString& name)
{
    if (!refusedWhilePrinting(m_state, "setPrinterName"))
        m_printerName = name;
}

void VPrinter::setOutputToFile(bool enable)
{
    if (!refusedWhilePrinting(m_state, "setOutputToFile"))
        m_outputToFile = enable;
}

void VPrinter::setOutputFileName(const VString& fileName)
{
    if (refusedWhilePrinting(m_state, "setOutputFileName"))
        return;
    m_outputFileName = fileName;
    // The name also switches the mode: an empty one turns printing to a file off.
    m_outputToFile = !fileName.isEmpty();
}

void VPrinter::setDocName(const VString& name)
{
    if (!refusedWhilePrinting(m_state, "setDocName"))
        m_docName = name;
}

// The order and limits of the pages are not checked here; setup() cuts the range when it fills the
// dialog.
void VPrinter::setFromTo(int fromPage, int toPage)
{
    if (refusedWhilePrinting(m_state, "setFromTo"))
        return;
    m_fromPage = short(fromPage);
    m_toPage = short(toPage);
}

void VPrinter::setPrintProgram(const VString& program) { m_printProgram = program; }

void VPrinter::setCreator(const VString& creator) { m_creator = creator; }

void VPrinter::setPrinterOption(const VString& option) { m_printerOption = option; }

// Reaches the driver only through setup(), so a change does not affect a context that is already
// open.
void VPrinter::setOrientation(Orientation orientation) { m_orientation = orientation; }

void VPrinter::setFullPage(bool fullPage) { m_fullPage = fullPage; }

void VPrinter::setMinMax(int minPage, int maxPage)
{
    m_minPage = short(minPage);
    m_maxPage = short(maxPage);
}

void VPrinter::setNumCopies(int copies) { m_numCopies = short(copies); }

VPrinter::PageSize VPrinter::pageSize() const { return PageSize(m_pageWord & PageSizeMask); }

void VPrinter::setPageSize(PageSize size)
{
    // Page size, page order and colour mode share one word. Masking the new size as well keeps an
    // oversized value from spilling into the bits of the others.
    m_pageWord = (m_pageWord & ~int(PageSizeMask)) | (int(size) & int(PageSizeMask));
}

VPrinter::PageOrder VPrinter::pageOrder() const
{
    return (m_pageWord & LastPageFirstBit) ? LastPageFirst : FirstPageFirst;
}

void VPrinter::setPageOrder(PageOrder order)
{
    m_pageWord = order == LastPageFirst ? m_pageWord | LastPageFirstBit : m_pageWord & ~LastPageFirstBit;
}

VPrinter::ColorMode VPrinter::colorMode() const { return (m_pageWord & GrayScaleBit) ? GrayScale : Color; }

void VPrinter::setColorMode(ColorMode mode)
{
    m_pageWord = mode == GrayScale ? m_pageWord | GrayScaleBit : m_pageWord & ~GrayScaleBit;
}
