#ifndef VPRINTER_H
#define VPRINTER_H

/// VPrinter: the system printer as a paint device. Printing a document is setup(), VPainter::begin on the
/// printer, drawing with newPage() between pages, and VPainter::end(), which says whether the job went out.

#include <vpaintdevice.h>
#include <vstring.h>

class VWidget;

class VPrinter : public VPaintDevice {
public:
    enum Orientation { Portrait = 0, Landscape = 1 };
    enum PageSize {
        A4 = 0,
        B5,
        Letter,
        Legal,
        Executive,
        A0,
        A1,
        A2,
        A3,
        A5,
        A6,
        A7,
        A8,
        A9,
        B0,
        B1,
        B10,
        B2,
        B3,
        B4,
        B6,
        B7,
        B8,
        B9,
        C5E,
        Comm10E,
        DLE,
        Folio,
        Ledger,
        Tabloid
    };
    enum PageOrder { FirstPageFirst = 0, LastPageFirst = 1 };
    enum ColorMode { GrayScale = 0, Color = 1 };

    /// The default printer's settings and device context, taken from the print dialog without showing it;
    /// no context when there is no default printer.
    VPrinter();
    ~VPrinter() override;

    /// Shows the print dialog, owned by \a parent's window; true when the user chose to print and a device
    /// context was made. Refused (false) while printing.
    bool setup(VWidget* parent = nullptr);
    /// Ends the page and starts the next; false when not printing or when the page change failed (the job is
    /// then aborted).
    bool newPage();
    /// True after a failed start or page change, until the painter ends.
    bool aborted() const { return m_state == Aborted; }

    VString printerName() const { return m_printerName; }
    virtual void setPrinterName(const VString& name);
    bool outputToFile() const { return m_outputToFile; }
    virtual void setOutputToFile(bool enable);
    VString outputFileName() const { return m_outputFileName; }
    /// Also switches output to file on for a non-empty name, off for an empty one.
    virtual void setOutputFileName(const VString& fileName);
    /// The printer driver's name.
    VString printProgram() const { return m_printProgram; }
    virtual void setPrintProgram(const VString& program);
    VString creator() const { return m_creator; }
    virtual void setCreator(const VString& creator);
    /// The title of the print job.
    VString docName() const { return m_docName; }
    virtual void setDocName(const VString& name);
    VString printerSelectionOption() const { return m_printerOption; }
    virtual void setPrinterOption(const VString& option);

    Orientation orientation() const { return Orientation(m_orientation); }
    virtual void setOrientation(Orientation orientation);
    PageSize pageSize() const;
    virtual void setPageSize(PageSize size);
    PageOrder pageOrder() const;
    virtual void setPageOrder(PageOrder order);
    ColorMode colorMode() const;
    virtual void setColorMode(ColorMode mode);
    /// With full page on, coordinates and metrics cover the whole sheet, not only its printable area.
    bool fullPage() const { return m_fullPage; }
    virtual void setFullPage(bool fullPage);

    int fromPage() const { return m_fromPage; }
    int toPage() const { return m_toPage; }
    /// The page range to print; refused while printing.
    virtual void setFromTo(int fromPage, int toPage);
    int minPage() const { return m_minPage; }
    int maxPage() const { return m_maxPage; }
    /// The pages the print dialog offers.
    virtual void setMinMax(int minPage, int maxPage);
    int numCopies() const { return m_numCopies; }
    virtual void setNumCopies(int copies);

    /// The page size code for a Windows paper code (DMPAPER_...); 0 (A4) for codes without one.
    static PageSize pageSizeFromPaper(int paper);

protected:
    bool cmd(int command, VPainter* painter, VPaintCommandParam* parameters) override;
    int metric(int metric) const override;
    virtual void setPrinting() { m_state = Printing; }
    virtual void clearPrinting() { m_state = Idle; }

private:
    enum State { Idle = 0, Printing = 1, Aborted = 2 };
    enum PageWord { PageSizeMask = 0xff, LastPageFirstBit = 0x100, GrayScaleBit = 0x200 };
    struct Dialog;
    bool beginDocument();
    bool endDocument();
    void deleteContext();
    bool printPicture(int command, VPainter* painter, VPaintCommandParam* parameters);
    void readSettings(void* printDialog);

    int m_state = Idle;
    VString m_printerName;
    VString m_printerOption;
    VString m_outputFileName;
    bool m_outputToFile = false;
    VString m_printProgram;
    VString m_docName;
    VString m_creator;
    int m_orientation = Portrait;
    int m_pageWord = 0;
    bool m_fullPage = false;
    short m_fromPage = 0;
    short m_toPage = 0;
    short m_minPage = 0;
    short m_maxPage = 0;
    short m_numCopies = 1;
    bool m_offsetApplied = false;
    VPainter* m_painter = nullptr;
};

#endif
