#include <doctest.h>
#include <vfont.h>
#include <vpainter.h>
#include <vpixmap.h>
#include <vprinter.h>

#include "paintsurface.h"
#include "vfileprinter.h"
#include "vtest.h"

#include <windows.h>
#include <winspool.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// A PostScript printer of Wine's own driver whose jobs go to a file in the test's folder, made the default
// printer while the object lives.
class TestPrinter {
public:
    explicit TestPrinter(const vtest::TempDir& dir) : m_output(dir.filePath("job.ps"))
    {
        REQUIRE(vtest::installFilePrinter(m_output));
        m_port = vtest::unixName(m_output);
    }
    ~TestPrinter() { vtest::removeFilePrinter(); }

    const std::string& output() const { return m_output; }
    const std::string& unixOutput() const { return m_port; }

private:
    std::string m_output;
    std::string m_port;
};

// Cancels every dialog this thread activates, by a posted command, and counts them.
class DialogCanceller {
public:
    DialogCanceller()
    {
        s_count = 0;
        m_hook = SetWindowsHookExW(WH_CBT, hook, nullptr, GetCurrentThreadId());
    }
    ~DialogCanceller() { UnhookWindowsHookEx(m_hook); }
    static int count() { return s_count; }

private:
    static LRESULT CALLBACK hook(int code, WPARAM wParam, LPARAM lParam)
    {
        if (code == HCBT_ACTIVATE) {
            ++s_count;
            PostMessageW(reinterpret_cast<HWND>(wParam), WM_COMMAND, IDCANCEL, 0);
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    HHOOK m_hook;
    static inline int s_count = 0;
};

// What Ghostscript reads of the PostScript file's text. Wine does not see a Unix program end, so the test
// waits for the text file instead of the process.
std::string textOf(const vtest::TempDir& dir, const TestPrinter& printer, const char* lastLine)
{
    std::string command = "Z:\\usr\\bin\\gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=txtwrite -sOutputFile=" +
                          vtest::unixName(dir.filePath("job.txt")) + " " + printer.unixOutput();
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    REQUIRE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // The driver names the space glyph so that the text comes back with no-break spaces.
    std::string text;
    vtest::waitUntil(
        [&] {
            text = dir.read("job.txt");
            for (size_t at; (at = text.find("\xc2\xa0")) != std::string::npos;)
                text.replace(at, 2, " ");
            return text.find(lastLine) != std::string::npos;
        },
        20000);
    return text;
}

// The bounding box Ghostscript finds on the first page, in points: x0, y0, x1, y1; \a fine receives the
// same in fractions of a point when given.
bool boundingBoxOf(const vtest::TempDir& dir, const TestPrinter& printer, int box[4], double* fine = nullptr)
{
    std::string command = "Z:\\bin\\sh -c \"gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=bbox " + printer.unixOutput() +
                          " 2>" + vtest::unixName(dir.filePath("bbox.tmp")) + " && mv " +
                          vtest::unixName(dir.filePath("bbox.tmp")) + " " + vtest::unixName(dir.filePath("bbox.txt")) +
                          "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    REQUIRE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::string text;
    if (!vtest::waitUntil([&] { return !(text = dir.read("bbox.txt")).empty(); }, 20000))
        return false;
    if (std::sscanf(text.c_str(), "%%%%BoundingBox: %d %d %d %d", &box[0], &box[1], &box[2], &box[3]) != 4)
        return false;
    const size_t at = text.find("%%HiResBoundingBox:");
    return !fine || (at != std::string::npos && std::sscanf(text.c_str() + at, "%%%%HiResBoundingBox: %lf %lf %lf %lf",
                                                            &fine[0], &fine[1], &fine[2], &fine[3]) == 4);
}

} // namespace

TEST_CASE("printer settings keep their parts and refuse changes during a job")
{
    const PaintSystem system;
    VPrinter printer;
    printer.setPageOrder(VPrinter::LastPageFirst);
    printer.setPageSize(VPrinter::A5);
    CHECK(printer.pageOrder() == VPrinter::LastPageFirst);
    CHECK(printer.pageSize() == VPrinter::A5);
    CHECK(printer.colorMode() == VPrinter::Color);
    printer.setColorMode(VPrinter::GrayScale);
    CHECK(printer.colorMode() == VPrinter::GrayScale);
    CHECK(printer.pageSize() == VPrinter::A5);
    printer.setOutputFileName("out.ps");
    CHECK(printer.outputToFile());
    printer.setOutputFileName("");
    CHECK_FALSE(printer.outputToFile());
    CHECK(VPrinter::pageSizeFromPaper(DMPAPER_STATEMENT) == VPrinter::A4);
    CHECK(VPrinter::pageSizeFromPaper(DMPAPER_ENV_DL) == VPrinter::DLE);
    CHECK(VPrinter::pageSizeFromPaper(DMPAPER_A2) == VPrinter::A2);
    CHECK_FALSE(printer.newPage());
}

TEST_CASE("a printer job of several pages reaches the PostScript file with its text")
{
    const PaintSystem system;
    const vtest::TempDir dir;
    const TestPrinter installed(dir);
    VPrinter printer;
    REQUIRE(printer.handle() != nullptr);
    CHECK(printer.printerName() == VString(vtest::FilePrinterName));
    const VPaintDeviceMetrics metrics(&printer);
    CHECK(metrics.logicalDpiY() == 300);
    CHECK(metrics.width() > 0);
    CHECK(metrics.widthMM() > 0);

    printer.setDocName("Velto job");
    VPainter p;
    REQUIRE(p.begin(&printer));
    {
        const vtest::ExpectWarning warning("VPrinter::setDocName: Cannot do this during printing");
        printer.setDocName("Another name");
    }
    CHECK(printer.docName() == VString("Velto job"));
    {
        // The painter draws on the printer's context: setup may not take it away now.
        const DialogCanceller canceller;
        CHECK_FALSE(printer.setup());
        CHECK(DialogCanceller::count() == 0);
    }
    p.setFont(VFont("Helvetica", 12));
    p.drawText(200, 300, "Velto first page");
    CHECK(printer.newPage());
    p.drawText(200, 300, "Velto second page");
    CHECK(printer.newPage());
    p.drawText(200, 300, "Velto third page");
    CHECK(p.end());
    CHECK_FALSE(printer.newPage());

    CHECK(vtest::waitUntil([&] { return dir.read("job.ps").find("%%EOF") != std::string::npos; }));
    const std::string ps = dir.read("job.ps");
    CHECK(ps.find("%%Pages: 3") != std::string::npos);
    const std::string text = textOf(dir, installed, "Velto third page");
    const size_t first = text.find("Velto first page");
    const size_t second = text.find("Velto second page");
    const size_t third = text.find("Velto third page");
    CHECK(first != std::string::npos);
    CHECK(second != std::string::npos);
    CHECK(third != std::string::npos);
    CHECK(first < second);
    CHECK(second < third);
}

TEST_CASE("a cancelled print dialog starts no job")
{
    const PaintSystem system;
    const vtest::TempDir dir;
    const TestPrinter installed(dir);
    VPrinter printer;
    const DialogCanceller canceller;
    // The dialog makes objects of its own the first time it is shown: the count is taken after one round.
    CHECK_FALSE(printer.setup());
    const int before = vtest::liveGdiObjects();
    const int shown = DialogCanceller::count();
    CHECK(shown > 0);
    CHECK_FALSE(printer.setup());
    CHECK(DialogCanceller::count() > shown);
    CHECK(printer.handle() == nullptr);
    // Without a context the begin asks again; cancelled, the painter does not begin.
    const int asked = DialogCanceller::count();
    VPainter p;
    CHECK_FALSE(p.begin(&printer));
    CHECK(DialogCanceller::count() > asked);
    CHECK_FALSE(p.isActive());
    CHECK_FALSE(printer.aborted());
    CHECK_FALSE(printer.newPage());
    CHECK(vtest::liveGdiObjects() == before);
    CHECK(dir.read("job.ps").empty());
}

TEST_CASE("pixmaps print scaled by the painter's transformation")
{
    const PaintSystem system;
    VPixmap pm(100, 50);
    pm.fill(black);
    struct Case {
        const char* name;
        void (*transform)(VPainter&);
        int width; // points, at 300 dots per inch
        int height;
    };
    const Case cases[] = {
        {"scaled by 2 and 3", [](VPainter& p) { p.scale(2, 3); }, 48, 36},
        // A window without width or height leaves both axes unscaled.
        {"an empty window", [](VPainter& p) { p.setWindow(0, 0, 0, 0); }, 24, 12},
    };
    for (const Case& c : cases) {
        const std::string name = c.name;
        CAPTURE(name);
        const vtest::TempDir dir;
        const TestPrinter installed(dir);
        VPrinter printer;
        VPainter p;
        REQUIRE(p.begin(&printer));
        c.transform(p);
        p.drawPixmap(150, 100, pm);
        CHECK(p.end());
        CHECK(vtest::waitUntil([&] { return dir.read("job.ps").find("%%EOF") != std::string::npos; }));
        int box[4] = {};
        REQUIRE(boundingBoxOf(dir, installed, box));
        // The box rounds outwards.
        CHECK(vAbs(box[2] - box[0] - c.width) <= 2);
        CHECK(vAbs(box[3] - box[1] - c.height) <= 2);
    }
}

TEST_CASE("a printed pixmap lands where the painter maps its position, rounded half away from zero")
{
    const PaintSystem system;
    // Scaled by 1.5, (101, 101) maps to 151.5, which rounds to 152: the same corner as a pixmap of the scaled
    // size drawn at (152, 152) without a transformation.
    double corner[2][4] = {};
    for (int scaled = 0; scaled < 2; ++scaled) {
        CAPTURE(scaled);
        const vtest::TempDir dir;
        const TestPrinter installed(dir);
        VPrinter printer;
        VPixmap pm(scaled ? 10 : 15, scaled ? 10 : 15);
        pm.fill(black);
        VPainter p;
        REQUIRE(p.begin(&printer));
        if (scaled) {
            p.scale(1.5, 1.5);
            p.drawPixmap(101, 101, pm);
        } else {
            p.drawPixmap(152, 152, pm);
        }
        CHECK(p.end());
        CHECK(vtest::waitUntil([&] { return dir.read("job.ps").find("%%EOF") != std::string::npos; }));
        int box[4] = {};
        REQUIRE(boundingBoxOf(dir, installed, box, corner[scaled]));
    }
    // A printer pixel is 0.24 points.
    for (int i = 0; i < 4; ++i) {
        CAPTURE(i);
        CHECK(std::fabs(corner[1][i] - corner[0][i]) < 0.1);
    }
}

TEST_CASE("on Windows 95 the printer goes through the ANSI dialog and document calls, the name in the code page")
{
    const PaintSystem system;
    const vtest::TempDir dir;
    const TestPrinter installed(dir);
    const vtest::WindowsVersionOverride windows95(2);
    VPrinter printer;
    REQUIRE(printer.handle() != nullptr);
    CHECK(printer.printerName() == VString(vtest::FilePrinterName));
    CHECK(printer.pageSize() == VPrinter::A4);
    // The euro sign has a byte in the western ANSI code page, and none in Latin-1.
    printer.setDocName(VString("Velto 95 job ") + VChar(ushort(0x20ac)));
    VPainter p;
    REQUIRE(p.begin(&printer));
    p.drawText(200, 300, "Velto old first");
    CHECK(printer.newPage());
    p.drawText(200, 300, "Velto old second");
    CHECK(p.end());
    CHECK(vtest::waitUntil([&] { return dir.read("job.ps").find("%%EOF") != std::string::npos; }));
    // The driver writes the title's bytes above 127 in octal.
    const char* title = GetACP() == 1252 ? "%%Title: (Velto 95 job \\200)" : "%%Title: (Velto 95 job ";
    CHECK(dir.read("job.ps").find(title) != std::string::npos);
    const std::string text = textOf(dir, installed, "Velto old second");
    CHECK(text.find("Velto old first") != std::string::npos);
    CHECK(text.find("Velto old second") != std::string::npos);
}

TEST_CASE("a job the spooler cannot deliver ends with failure, and the printer is idle again")
{
    const PaintSystem system;
    const vtest::TempDir dir;
    const TestPrinter installed(dir);
    // A folder where the job's file should go: the document cannot be written out when it ends.
    REQUIRE(CreateDirectoryA(installed.output().c_str(), nullptr));
    VPrinter printer;
    VPainter p;
    REQUIRE(p.begin(&printer));
    p.drawText(200, 300, "Velto lost");
    CHECK_FALSE(p.end());
    CHECK_FALSE(p.isActive());
    CHECK_FALSE(printer.aborted());
    printer.setDocName("Velto again");
    CHECK(printer.docName() == VString("Velto again"));
    CHECK(RemoveDirectoryA(installed.output().c_str()));
}
