// MIME sources, drag objects and the clipboard, the last against another program that uses the Windows API alone.

#include <doctest.h>
#include <vapplication.h>
#include <vbitmap.h>
#include <vclipboard.h>
#include <vdragobject.h>
#include <vfileinfo.h>
#include <vimage.h>
#include <vmime.h>
#include <vtest.h>

#include "tools/win/vwinsystem_p.h"
#include "exchange/vdragmanager_p.h"
#include "exchange/vmimeconverter_p.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A std::string cannot be made from a null pointer, so a null string becomes "". Null and empty
// look alike in the result; tests that care use isNull().
std::string str(const VString& s)
{
    const VCString utf8 = s.toUtf8();
    return utf8.data() ? utf8.data() : "";
}

// Goes by size and not by a terminator, so zero bytes inside the data and at its end are kept and
// compared.
std::string bytes(const VByteArray& a) { return a.data() ? std::string(a.data(), a.size()) : std::string(); }

VByteArray array(const std::string& s)
{
    VByteArray a;
    a.duplicate(s.data(), uint(s.size()));
    return a;
}

// Two digits a byte, as the peer prints them: "a\r\n" gives "610d0a". The loop variable must be
// unsigned, as a negative char would be widened to eight digits and cut short by the buffer.
std::string hex(const std::string& s)
{
    std::string out;
    char buffer[3];
    for (unsigned char c : s) {
        std::snprintf(buffer, sizeof buffer, "%02x", c);
        out += buffer;
    }
    return out;
}

// The 0xRRGGBB colour of a pixel, at any depth.
unsigned pixelAt(const VImage& image, int x, int y)
{
    const VImage deep = image.convertDepth(32);
    return reinterpret_cast<const unsigned*>(deep.scanLine(y))[x] & 0xffffff;
}

// For 32-bit images only: unlike pixelAt it does not convert, and at a lower depth it would write
// over neighbouring pixels.
void setPixel(VImage& image, int x, int y, unsigned argb) { reinterpret_cast<unsigned*>(image.scanLine(y))[x] = argb; }

// The name must match exactly, case included. The result is null when there is no such converter,
// so callers REQUIRE it before use.
VMimeConverter* converterNamed(const char* name)
{
    for (VMimeConverter* c : VMimeConverter::all()) {
        if (!std::strcmp(c->convertorName(), name))
            return c;
    }
    return nullptr;
}

// ---- The other program ----

struct PeerRun {
    // Shared between peer() and the thread it starts. The thread writes result first and done
    // last; the waiting side only polls done until then.
    std::string commandLine;
    vtest::ProcessResult result;
    volatile LONG done = 0;
};

DWORD WINAPI runPeerThread(void* parameter)
{
    auto* run = static_cast<PeerRun*>(parameter);
    std::string program = vtest::programPath();
    // Keeps the directory with its last backslash, so the peer is looked for beside the test
    // program. A path without a backslash is emptied altogether, as npos + 1 is 0.
    program.erase(program.rfind('\\') + 1);
    program += VELTO_CLIPBOARD_PEER;
    run->result = vtest::runProgram(program, run->commandLine);
    // Set only after the result is complete. The interlocked write also keeps the two in this
    // order for the thread that polls.
    InterlockedExchange(&run->done, 1);
    return 0;
}

// Runs the peer while this thread goes on handling messages, as it must to render what it put on the clipboard.
vtest::ProcessResult peer(const char* verb, const char* what)
{
    // Lives on this stack frame, so the function must not return while the thread can still write
    // to it.
    PeerRun run;
    run.commandLine = std::string("clipboard_peer ") + verb + " " + what;
    HANDLE thread = CreateThread(nullptr, 0, runPeerThread, &run, 0, nullptr);
    REQUIRE(thread);
    vtest::waitUntil([&] { return run.done != 0; }, 40000);
    // Needed even when the wait above ran out of time, because the thread still holds a pointer to
    // run.
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    std::string& out = run.result.out;
    // Carriage returns are dropped so that the expected texts can end in a plain "\n". Those in
    // the clipboard data are not affected, as they arrive as the digits "0d".
    out.erase(std::remove(out.begin(), out.end(), '\r'), out.end());
    return run.result;
}

std::string peerRead(const char* what)
{
    const vtest::ProcessResult result = peer("read", what);
    CHECK(result.exitCode == 0);
    return result.out;
}

void peerWrite(const char* what) { CHECK(peer("write", what).exitCode == 0); }

} // namespace

// ---- MIME sources and drag objects ----

TEST_CASE("a text drag offers the text in four encodings and decodes only the subtype asked for")
{
    vtest::application();
    VTextDrag drag(VString("a"));
    // The formats are numbered from 0 and a null ends the list, here at 4. Type names compare
    // without regard to case.
    CHECK(std::string(drag.format(0)) == "text/plain;charset=utf8");
    CHECK(std::string(drag.format(2)) == "text/plain;charset=utf16");
    CHECK(std::string(drag.format(3)) == "text/plain");
    CHECK(drag.format(4) == nullptr);
    CHECK(drag.provides("TEXT/PLAIN"));
    CHECK(bytes(drag.encodedData("TEXT/PLAIN;charset=UTF8")) == "a");
    CHECK(drag.encodedData("image/png").isEmpty());

    VString text;
    // The subtype works both ways: a given one must match, so "html" is refused for plain text,
    // while an empty one accepts any text and is set to the subtype found.
    VCString subtype("html");
    CHECK_FALSE(VTextDrag::decode(&drag, text, subtype));
    VCString any;
    CHECK(VTextDrag::decode(&drag, text, any));
    CHECK(str(text) == "a");
    CHECK(any == "plain");
    CHECK(VTextDrag::canDecode(&drag));
}

TEST_CASE("a drag object's pixmap sits 10 pixels right of and below the pointer unless given a hot spot")
{
    vtest::application();
    VStoredDrag drag("application/x-test");
    drag.setPixmap(VPixmap(4, 4));
    // The hot spot is the pointer's place measured from the picture's corner, so a picture to the
    // right of and below the pointer has negative values.
    CHECK(drag.pixmapHotSpot() == VPoint(-10, -10));
    drag.setPixmap(VPixmap(4, 4), VPoint(2, 3));
    CHECK(drag.pixmapHotSpot() == VPoint(2, 3));
    drag.setEncodedData(array("xyz"));
    CHECK(bytes(drag.encodedData("APPLICATION/X-TEST")) == "xyz");
    CHECK(drag.encodedData("text/plain").isEmpty());
}

TEST_CASE("a drag pointer shows the arrow over the picture, at the system's cursor size on Windows 95 and 98")
{
    vtest::application();
    const VPixmap copyArrow = velto_drag_cursor_pixmap(1);
    // The sample points and sizes below are worked out from an arrow of 24 x 30, so another size
    // must stop the test here.
    REQUIRE(copyArrow.size() == VSize(24, 30));
    const COLORREF red = RGB(255, 0, 0);
    const COLORREF grey = RGB(128, 128, 128);
    // The picture begins at (10, 10). The point (5, 25) lies left of it and shows background, (15,
    // 12) lies in both the picture and the arrow's rectangle, and (40, 15) lies in the picture
    // alone.
    struct Shown {
        VSize size;
        bool colour;
        VPoint hotSpot;
        COLORREF at5x25;
        COLORREF at15x12;
        COLORREF at40x15;
    };
    // The cursor for \a picture 10 pixels right of and below the arrow's tip, drawn on grey so that what it leaves
    // out shows grey.
    const auto show = [&](const VPixmap& picture) {
        HCURSOR cursor = velto_make_drag_cursor(copyArrow, picture, VPoint(-10, -10));
        REQUIRE(cursor);
        ICONINFO info{};
        REQUIRE(GetIconInfo(cursor, &info));
        BITMAP mask{};
        GetObjectW(info.hbmMask, sizeof mask, &mask);
        // A monochrome cursor has no colour bitmap; its mask holds two masks one above the other,
        // so the cursor's height is half of the bitmap's.
        Shown shown{VSize(mask.bmWidth, info.hbmColor ? mask.bmHeight : mask.bmHeight / 2),
                    info.hbmColor != nullptr,
                    VPoint(int(info.xHotspot), int(info.yHotspot)),
                    0,
                    0,
                    0};
        // GetIconInfo hands out copies of the bitmaps, which the caller has to delete.
        DeleteObject(info.hbmMask);
        if (info.hbmColor)
            DeleteObject(info.hbmColor);
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bits = CreateCompatibleBitmap(screen, 64, 64);
        HGDIOBJ old = SelectObject(dc, bits);
        const RECT all{0, 0, 64, 64};
        HBRUSH background = CreateSolidBrush(grey);
        FillRect(dc, &all, background);
        DeleteObject(background);
        // With no size given and no DI_DEFAULTSIZE, the cursor is drawn at its own size, so the
        // sample points need no scaling.
        DrawIconEx(dc, 0, 0, cursor, 0, 0, 0, nullptr, DI_NORMAL);
        shown.at5x25 = GetPixel(dc, 5, 25);
        shown.at15x12 = GetPixel(dc, 15, 12);
        shown.at40x15 = GetPixel(dc, 40, 15);
        // The bitmap must leave the device context first, as a selected bitmap cannot be deleted.
        SelectObject(dc, old);
        DeleteObject(bits);
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
        DestroyIcon(cursor);
        return shown;
    };

    // On NT, the cursor is as large as the picture: 40 x 20, with the arrow 50 x 30.
    const auto onNT = [&](const VPixmap& picture) {
        const vtest::WindowsVersionOverride nt(VWinVersion::NT5);
        return show(picture);
    };
    VPixmap picture(40, 20);
    picture.fill(VColor(255, 0, 0));
    const Shown nt = onNT(picture);
    // The width is 10 + 40 = 50. The height is 30, both for the arrow and for the picture's 10 +
    // 20.
    CHECK(nt.size == VSize(50, 30));
    CHECK(nt.colour);
    CHECK(nt.hotSpot == VPoint(0, 0));
    CHECK(nt.at5x25 == grey);
    // Beside the arrow, inside the rectangle of the arrow's picture: the arrow's mask adds to the picture's.
    CHECK(nt.at15x12 == red);
    CHECK(nt.at40x15 == red);

    // A black-and-white picture gives a monochrome cursor that looks the same.
    VBitmap ink(40, 20);
    ink.fill(color1);
    const Shown mono = onNT(ink);
    CHECK(mono.size == VSize(50, 30));
    CHECK_FALSE(mono.colour);
    CHECK(mono.at5x25 == grey);
    CHECK(mono.at15x12 == RGB(0, 0, 0));
    CHECK(mono.at40x15 == RGB(0, 0, 0));

    const int cursorWidth = GetSystemMetrics(SM_CXCURSOR);
    const int cursorHeight = GetSystemMetrics(SM_CYCURSOR);
    // With a cursor 32 wide, the picture's right edge at 50 stands out by 18, so it moves from x =
    // 10 to x = -8 and covers x = 5. That holds up to a width of 44. A height of at least 30 means
    // no move upwards.
    REQUIRE(cursorWidth < 45);
    REQUIRE(cursorHeight >= 30);
    const vtest::WindowsVersionOverride windows98(VWinVersion::Windows98);
    const Shown dos = show(picture);
    CHECK(dos.size == VSize(cursorWidth, cursorHeight));
    CHECK(dos.hotSpot == VPoint(0, 0));
    // The picture moved left by what stood out, so that its right side stays in view.
    CHECK(dos.at5x25 == red);
}

TEST_CASE("an image drag offers PNG first, BMP next unless the image has 32 bits, and reads back")
{
    vtest::application();
    // Eight bits with a table of two colours, so a BMP is offered in second place.
    VImage small(3, 2, 8, 2);
    small.setColor(0, 0xffff0000);
    small.setColor(1, 0xff0000ff);
    small.fill(1);
    VImageDrag eight(small);
    CHECK(std::string(eight.format(0)) == "image/png");
    CHECK(std::string(eight.format(1)) == "image/bmp");
    VImage deep(2, 2, 32);
    deep.fill(0xff00ff00);
    VImageDrag full(deep);
    CHECK(std::string(full.format(0)) == "image/png");
    bool ppm = false;
    // Runs until format() returns null. A full-colour image must be offered as PPM, but never as
    // PBM, which holds only black and white.
    for (int i = 0; const char* f = full.format(i); ++i) {
        CHECK(std::string(f) != "image/pbm");
        ppm = ppm || std::string(f) == "image/ppm";
    }
    CHECK(ppm);
    VImage back;
    CHECK(VImageDrag::decode(&full, back));
    CHECK(back.width() == 2);
    CHECK(pixelAt(back, 1, 1) == 0x00ff00);
}

TEST_CASE("URI lists are written with CR LF, read without comments, and map to local files")
{
    vtest::application();
    VUriDrag drag;
    VStrList uris;
    uris.append("a");
    uris.append("b");
    drag.setUris(uris);
    CHECK(bytes(drag.encodedData("text/uri-list")) == "a\r\nb\r\n");
    // The comment and the empty line are skipped, and the last entry counts although no line end
    // follows it.
    drag.setEncodedData(array("#c\r\nx\r\n\r\ny"));
    VStrList read;
    CHECK(VUriDrag::decode(&drag, read));
    REQUIRE(read.count() == 2);
    CHECK(std::string(read.at(0)) == "x");
    CHECK(std::string(read.at(1)) == "y");

    struct Case {
        const char* uri;
        const char* file; // null: not a local file
    };
    // A drive written "C|" becomes "C:", the scheme matches in any case, and escapes are decoded.
    // A URI that names a host, or is not a file URI at all, gives a null string.
    const Case cases[] = {
        {"file:/C|/x", "C:/x"},     {"file:///usr/x", "/usr/x"}, {"http://host/x", nullptr},
        {"file://host/x", nullptr}, {"FILE:/a%20b", "/a b"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.uri);
        const VString file = VUriDrag::uriToLocalFile(c.uri);
        if (c.file)
            CHECK(str(file) == c.file);
        else
            CHECK(file.isNull());
    }
    CHECK(std::string(VUriDrag::unicodeUriToUri(VString("100%")).data()) == "100%25");
    // Backslashes become slashes, the drive's colon becomes an escaped '|' (%7c), and the blank
    // becomes %20.
    CHECK(std::string(VUriDrag::localFileToUri(VString("C:\\docs\\a b.txt")).data()) == "file:///C%7c/docs/a%20b.txt");
    // Escapes decode once, as UTF-8; a '%' without two hexadecimal digits after it stays as it is.
    const Case decoded[] = {
        {"a%c3%a4%4", "a\xc3\xa4%4"}, {"100%25", "100%"}, {"%zz%4g%", "%zz%4g%"}, {"%2541", "%41"}, {"%%41", "%A"},
        {"%C3%A4", "\xc3\xa4"},
    };
    for (const Case& c : decoded) {
        CAPTURE(c.uri);
        CHECK(str(VUriDrag::uriToUnicodeUri(c.uri)) == c.file);
    }
    CHECK(str(VUriDrag::uriToLocalFile("file:///tmp/50%off%2")) == "/tmp/50%off%2");
}

TEST_CASE("the source factory finds stored sources, then files by absolute name or on its path")
{
    vtest::application();
    vtest::TempDir dir;
    REQUIRE(dir.write("b\\x.txt", "from b"));
    REQUIRE(dir.write("notes.HTM", "<p>"));
    VString root = VString(dir.path().c_str());
    // The temporary directory comes with backslashes, while the factory's names and paths in this
    // test use slashes.
    for (uint i = 0; i < root.length(); ++i) {
        if (root.at(i) == '\\')
            root[int(i)] = VChar('/');
    }
    VMimeSourceFactory factory;
    // No path is set yet, so the file in b is not found by its bare name.
    CHECK(factory.data(VString("x.txt")) == nullptr);
    VStringList path;
    // The directory a was never made, so the search must go on to the next entry. The second entry
    // also ends in a slash, which must do no harm.
    path.append(root + "/a");
    path.append(root + "/b/");
    factory.setFilePath(path);
    const VMimeSource* found = factory.data(VString("x.txt"));
    REQUIRE(found);
    CHECK(std::string(found->format(0)) == "text/plain");
    CHECK(bytes(found->encodedData("text/plain")) == "from b");
    const VMimeSource* html = factory.data(root + "/notes.HTM");
    REQUIRE(html);
    CHECK(std::string(html->format(0)) == "application/octet-stream");

    // Stored under the same name as the file in b, and found ahead of it from now on.
    auto* text = new VTextDrag(VString("stored"));
    factory.setData(VString("x.txt"), text);
    CHECK(factory.data(VString("x.txt")) == text);
    // The same source again must stay, and a new one replaces (and deletes) it.
    factory.setData(VString("x.txt"), text);
    CHECK(factory.data(VString("x.txt")) == text);
    // This deletes the earlier drag, so text must not be used from here on; the lookup below goes
    // by name.
    factory.setText(VString("x.txt"), VString("other"));
    VString decoded;
    CHECK(VTextDrag::decode(factory.data(VString("x.txt")), decoded));
    CHECK(str(decoded) == "other");

    // The file system puts its drive in front.
    const std::string absolute = str(factory.makeAbsolute(VString("pic.png"), VString("/docs/help/index.html")));
    // Compares only the last 18 characters, the length of "/docs/help/pic.png", and so leaves out
    // the drive.
    CHECK(absolute.substr(absolute.size() - 18) == "/docs/help/pic.png");
    // An empty name gives the context itself. A relative context, as in the next line, cannot make
    // a name absolute, and the name comes back unchanged.
    CHECK(str(factory.makeAbsolute(VString(""), VString("/docs/a.html"))) == "/docs/a.html");
    CHECK(str(factory.makeAbsolute(VString("pic.png"), VString("rel/a.html"))) == "pic.png");
}

// ---- Converters ----

TEST_CASE("the text converter maps types to clipboard formats and converts line ends and byte orders")
{
    vtest::application();
    VMimeConverter* text = converterNamed("Text");
    REQUIRE(text);
    CHECK(text->cfFor("text/plain;charset=iso8859-1") == 0);
    CHECK(text->cfFor("TEXT/PLAIN") == CfText);
    CHECK(text->cfFor("text/plain;charset=utf16") == CfUnicodeText);
    // A lone line feed gains a carriage return, an existing pair is not doubled, and a zero ends
    // the text: 8 bytes in all. The length is passed because a plain literal would end at its
    // first zero.
    CHECK(bytes(text->convertFromMime(array("a\nb\r\nc"), "text/plain", CfText)) == std::string("a\r\nb\r\nc\0", 8));
    // The text ends at the first zero, so what a larger memory block holds after it is left out.
    CHECK(bytes(text->convertToMime(array(std::string("x\r\ny\0junk", 9)), "text/plain", CfText)) ==
          std::string("x\ny\0", 4));
    // The byte-order mark fe ff announces high bytes first. The clipboard wants low bytes first
    // and no mark, so each pair is swapped and a two-byte zero is added.
    CHECK(bytes(text->convertFromMime(array(std::string("\xfe\xff\0a\0b", 6)), "", CfUnicodeText)) ==
          std::string("a\0b\0\0\0", 6));
    // The other way round, the mark ff fe goes in front and the two-byte zero at the end is
    // dropped. The literal is split because "\xfe" followed directly by "a" would be read as one
    // longer escape.
    CHECK(bytes(text->convertToMime(array(std::string("a\0\0b\0\0", 6)), "", CfUnicodeText)) == std::string("\xff\xfe"
                                                                                                            "a\0\0b",
                                                                                                            6));
    VMimeConverter* image = converterNamed("Image");
    REQUIRE(image);
    CHECK(image->cfFor("image/png") == CfDib);
    // The type has to begin with "image/", slash included; sharing the first five letters is not
    // enough.
    CHECK(image->cfFor("imagexpng") == 0);
    CHECK(image->cfFor("image") == 0);
}

TEST_CASE("malformed dropped-file blocks give what lies inside them, quickly and without reading beyond")
{
    vtest::application();
    // Builds the 20 bytes of a DROPFILES structure: the offset of the names at byte 0, and at byte
    // 16 the flag for wide characters.
    auto header = [](std::uint32_t offset, std::uint32_t wide) {
        std::string h(20, '\0');
        std::memcpy(&h[0], &offset, 4);
        std::memcpy(&h[16], &wide, 4);
        return h;
    };
    struct Case {
        const char* what;
        std::string block;
        std::string uris;
    };
    // An offset that points into the header or past the block gives no names. The huge one would
    // wrap in 32-bit sums: 0xfffffff0 + 20 is 4. A name without a terminator ends with the block,
    // and half a wide character is dropped.
    const Case cases[] = {
        {"empty", std::string(), ""},
        {"short header", std::string(12, '\0'), ""},
        {"offset inside the header", header(4, 0) + "C:\\a", ""},
        {"offset past the end", header(4000, 0) + "C:\\a", ""},
        {"huge offset", header(0xfffffff0u, 1), ""},
        {"name without terminator", header(20, 0) + "C:\\a", "file:///C%7c/a\r\n"},
        {"wide name cut in half", header(20, 1) + std::string("C\0:\0\\\0b", 7), "file:///C%7c/\r\n"},
        {"two names", header(20, 0) + std::string("C:\\a\0D:\\b\0\0", 11), "file:///C%7c/a\r\nfile:///D%7c/b\r\n"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        CHECK(bytes(velto_dropfiles_to_uri_list(c.block.data(), uint(c.block.size()))) == c.uris);
    }
    // What we write has the customary size, zeroed after the names.
    const VByteArray block = velto_uri_list_to_dropfiles(array("file:///C%7c/a.txt\r\n"), VPoint(5, 6), true);
    // 62 bytes: 20 of header, 16 for the eight wide characters of C:\a.txt, 2 for the zero after
    // them, and 24 more zeros.
    CHECK(block.size() == 2 * (22 + 9));
    CHECK(bytes(block).substr(20) == std::string("C\0:\0\\\0a\0.\0t\0x\0t\0\0\0", 18) + std::string(62 - 38, '\0'));
    // In the code page's names, one that it cannot spell is left out rather than given as a look-alike: the a
    // with macron would become an a, naming C:\bat.txt.
    const VByteArray ansi =
        velto_uri_list_to_dropfiles(array("file:///C%7c/b%c4%81t.txt\r\nfile:///C%7c/a.txt\r\n"), VPoint(0, 0), false);
    CHECK(bytes(velto_dropfiles_to_uri_list(ansi.data(), ansi.size())) == "file:///C%7c/a.txt\r\n");
}

// ---- The clipboard, between programs ----

TEST_CASE("text put on the clipboard reaches another program as code-page and Unicode text")
{
    vtest::application();
    VApplication::clipboard()->setText(VString("a\nb"));
    // The code-page text has CR LF and a final zero. The Unicode text in the next line keeps the
    // bare line feed, 0a00, and ends in a two-byte zero.
    CHECK(peerRead("text") == "610d0a6200\n");
    CHECK(peerRead("unicode") == "61000a0062000000\n");
}

TEST_CASE("text, Unicode text, a picture, files and a registered format from another program are read")
{
    vtest::application();
    VClipboard* clipboard = VApplication::clipboard();
    peerWrite("text");
    CHECK(str(clipboard->text()) == "x\ny");

    peerWrite("unicode");
    CHECK(str(clipboard->text()) == "\xc3\xa4\xe2\x82\xac"
                                    "x");

    peerWrite("bitmap");
    CHECK(std::string(clipboard->data()->format(0)) == "image/bmp");
    CHECK(clipboard->data()->format(5) == nullptr);
    VImage image;
    REQUIRE(VImageDrag::decode(clipboard->data(), image));
    CHECK(image.width() == 2);
    CHECK(image.height() == 2);
    // Four different colours, so that a picture turned upside down, mirrored, or read with red and
    // blue exchanged fails at least one check.
    CHECK(pixelAt(image, 0, 1) == 0xff0000);
    CHECK(pixelAt(image, 1, 1) == 0x00ff00);
    CHECK(pixelAt(image, 0, 0) == 0x0000ff);
    CHECK(pixelAt(image, 1, 0) == 0xffffff);

    peerWrite("files");
    CHECK(bytes(clipboard->data()->encodedData("text/uri-list")) ==
          "file:///C%7c/a.txt\r\nfile:///C%7c/dir/b%20c.txt\r\n");
    VStringList files;
    CHECK(VUriDrag::decodeLocalFiles(clipboard->data(), files));
    CHECK(files.count() == 2);

    peerWrite("registered");
    // The first 10 bytes only, as a global memory block may be larger than what was asked for. The
    // zero in the middle shows that the data is not cut off like a string.
    CHECK(bytes(clipboard->data()->encodedData("application/x-velto-peer")).substr(0, 10) ==
          std::string("peer\0bytes", 10));
}

TEST_CASE("a program without the image formats does not offer a bitmap on the clipboard that it cannot convert")
{
    vtest::application();
    VClipboard* clipboard = VApplication::clipboard();
    peerWrite("bitmap");
    // As in a program that links no image code: the image registry never handed its conversions over.
    const VImageExchangeCalls linked = velto_image_exchange;
    // Replaces the conversions with an empty set. The answers are collected first and the real set
    // is put back before anything is checked, so later tests find it in place.
    velto_image_exchange = VImageExchangeCalls();
    const char* first = clipboard->data()->format(0);
    const bool provided = clipboard->data()->provides("image/bmp");
    const VByteArray data = clipboard->data()->encodedData("image/bmp");
    velto_image_exchange = linked;
    CHECK(first == nullptr);
    CHECK_FALSE(provided);
    CHECK(data.isEmpty());
    // The clipboard was not written again in between: what it offers follows the conversions
    // present when it is asked.
    CHECK(std::string(clipboard->data()->format(0)) == "image/bmp");
}

TEST_CASE("a picture, files and a registered format put on the clipboard reach another program")
{
    vtest::application();
    VClipboard* clipboard = VApplication::clipboard();
    VImage image(2, 1, 32);
    setPixel(image, 0, 0, 0xffff0000);
    setPixel(image, 1, 0, 0xff0000ff);
    clipboard->setData(new VImageDrag(image));
    // GetPixel gives 0x00BBGGRR.
    const std::string out = peerRead("bitmap");
    CHECK(out.substr(0, 4) == "2 1 ");
    // Red is 0xff0000 in the image and 0000ff in the peer's output, so this is the red pixel
    // followed by the blue one.
    CHECK(out.find("0000ff ff0000") != std::string::npos);

    auto* uris = new VUriDrag;
    VStringList names;
    names.append(VString("file:///C|/dir/a.txt"));
    uris->setUnicodeUris(names);
    clipboard->setData(uris);
    // The peer sees the path C:\dir\a.txt in wide characters: 12 characters, 24 bytes. The '|' of
    // the URI has become a colon.
    CHECK(peerRead("files") == hex(std::string("C\0:\0\\\0d\0i\0r\0\\\0a\0.\0t\0x\0t\0", 24)) + "\n");

    auto* custom = new VStoredDrag("application/x-velto-peer");
    custom->setEncodedData(array("ours"));
    clipboard->setData(custom);
    // Eight digits are the four bytes of "ours"; whatever the memory block holds after them is not
    // compared.
    CHECK(peerRead("registered").substr(0, 8) == hex("ours"));
}

VTEST_CHILD("clipboard text outlives the program")
{
    int argc = 0;
    VApplication app(argc, nullptr);
    // Nobody asks for the text while this process lives. It has to be handed over to the system by
    // the time app is destroyed on return.
    VApplication::clipboard()->setText(VString("kept after exit"));
    return 0;
}

TEST_CASE("what a program put on the clipboard and nobody asked for yet is still there after it ended")
{
    vtest::application();
    const vtest::ProcessResult child = vtest::runChild("clipboard text outlives the program");
    // If the child failed, the clipboard could still hold data from an earlier test, and the reads
    // below would say nothing.
    REQUIRE(child.exitCode == 0);
    // 15 characters and a zero make 16 bytes; as Unicode text they make 32. Both formats must have
    // been left behind, not just the one stored first.
    CHECK(peerRead("text") == hex(std::string("kept after exit", 16)) + "\n");
    CHECK(peerRead("unicode") == hex(std::string("k\0e\0p\0t\0 \0a\0f\0t\0e\0r\0 \0e\0x\0i\0t\0\0\0", 32)) + "\n");
}
